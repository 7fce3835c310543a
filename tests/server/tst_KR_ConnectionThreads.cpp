#include "KR_ConnectionThreads.h"

#include <QTest>
#include <QThread>

#include <atomic>

// The threads the listener hands to new connections.
class tst_KR_ConnectionThreads : public QObject
{
    Q_OBJECT

private:
    // Takes about pBytes of the calling thread's stack.
    static int func_UseStack(int pBytes)
    {
        volatile char block[16 * 1024];
        for (int i = 0; i < int(sizeof(block)); i += 64)
            block[i] = char(i);
        const int rest = pBytes - int(sizeof(block));
        return block[64] + (rest > 0 ? func_UseStack(rest) : 0);
    }

private slots:
    // A connection's deepest work (its modules' commands, their SQL, file
    // sends) fits in 64 KiB of stack; each thread handed out, ready or
    // started when none was, holds four times that.
    void roomForTheDeepestWork()
    {
        KR_ConnectionThreads threads(1);
        threads.start();
        QList<QThread*> taken;
        for (int i = 0; i < 4; ++i)
            taken << threads.func_Take();
        for (QThread* thread : std::as_const(taken)) {
            QCOMPARE(thread->thread(), QThread::currentThread());
            QVERIFY(thread->isRunning());
            auto* context = new QObject();
            context->moveToThread(thread);
            std::atomic<bool> done{false};
            QMetaObject::invokeMethod(context, [&done] {
                func_UseStack(256 * 1024);
                done = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(done.load(), 30000);
            thread->quit();
            QVERIFY(thread->wait(30000));
            delete context;
            delete thread;
        }
    }
};

QTEST_GUILESS_MAIN(tst_KR_ConnectionThreads)
#include "tst_KR_ConnectionThreads.moc"
