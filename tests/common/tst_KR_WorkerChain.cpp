/*
 * Checks that KR_WorkerChain starts its workers in ascending place order and stops them in
 * descending order. It asks each worker to stop only after the previous worker's thread object has
 * been destroyed. build gives each place a Worker on its own thread, and that worker's func_Start,
 * func_Stop and thread destruction append to a shared log. build also connects the chain's signals
 * to log entries, so each test compares the log's order with the expected one. Places left empty
 * are skipped, and signal_StopWorker reaches a worker's slot_Stop only when the index matches that
 * worker's place.
 */
#include "KR_ThreadBase.h"
#include "KR_WorkerChain.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// Workers start one after another and stop in the reverse order, each stop
// after the previous worker's thread has gone.
class tst_KR_WorkerChain : public QObject
{
    Q_OBJECT

    QStringList var_Log;
    // The workers' overrides and the log readers may run on different threads, so every access to
    // var_Log goes through this mutex.
    QMutex var_Mutex;

    void log(const QString& pText)
    {
        QMutexLocker locker(&var_Mutex);
        var_Log.append(pText);
    }

    QStringList peekLog()
    {
        QMutexLocker locker(&var_Mutex);
        return var_Log;
    }

    QStringList takeLog()
    {
        QMutexLocker locker(&var_Mutex);
        // Reading and clearing under one lock means no entry appended in between is lost.
        return std::exchange(var_Log, QStringList());
    }

    class Worker : public KR_ThreadBase
    {
    public:
        // The place number doubles as the worker's name, which its log entries carry.
        Worker(int pIndex, tst_KR_WorkerChain* pTest) : KR_ThreadBase(nullptr, QString::number(pIndex)), var_Test(pTest) {}

    protected:
        void func_Start() override { var_Test->log(QStringLiteral("start ") + var_Name); }
        void func_Stop() override { var_Test->log(QStringLiteral("stop ") + var_Name); }

    private:
        tst_KR_WorkerChain* var_Test;
    };

    // Places workers at the listed places of a chain of three.
    QList<QThread*> build(KR_WorkerChain& pChain, const QList<int>& pPlaces)
    {
        // One slot per place of a chain of three. Places not listed keep nullptr, and pPlaces must
        // stay within 0 to 2.
        QList<QThread*> threads{nullptr, nullptr, nullptr};
        for (int place : pPlaces) {
            auto* worker = new Worker(place, this);
            QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
            worker->moveToThread(thread);
            // With this as context, the lambda runs on the test object's thread once the worker's
            // thread object is destroyed.
            connect(thread, &QObject::destroyed, this, [this, place] { log(QStringLiteral("gone %1").arg(place)); });
            // Every worker hears every index; with the worker as context the check runs in the
            // worker's thread, and only the matching place stops.
            connect(&pChain, &KR_WorkerChain::signal_StopWorker, worker, [worker, place](int pIndex) {
                if (pIndex == place)
                    worker->slot_Stop();
            });
            pChain.func_SetWorker(place, worker);
            threads[place] = thread;
        }
        connect(&pChain, &KR_WorkerChain::signal_AllStarted, this, [this] { log(QStringLiteral("all started")); });
        connect(&pChain, &KR_WorkerChain::signal_AllStopped, this, [this] { log(QStringLiteral("all stopped")); });
        return threads;
    }

private slots:
    void startAndStopOrder_data()
    {
        QTest::addColumn<QList<int>>("places");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("stopped");
        // Each stop follows the previous place's "gone", so a worker is asked to stop only after
        // the thread above it has been destroyed.
        QTest::newRow("three workers") << QList<int>{0, 1, 2}
                                       << QStringList{"start 0", "start 1", "start 2", "all started"}
                                       << QStringList{"stop 2", "gone 2", "stop 1", "gone 1", "stop 0", "gone 0", "all stopped"};
        QTest::newRow("middle missing") << QList<int>{0, 2} << QStringList{"start 0", "start 2", "all started"}
                                        << QStringList{"stop 2", "gone 2", "stop 0", "gone 0", "all stopped"};
        QTest::newRow("only the last") << QList<int>{2} << QStringList{"start 2", "all started"}
                                       << QStringList{"stop 2", "gone 2", "all stopped"};
        QTest::newRow("none") << QList<int>{} << QStringList{"all started"} << QStringList{"all stopped"};
    }
    void startAndStopOrder()
    {
        QFETCH(QList<int>, places);
        QFETCH(QStringList, started);
        QFETCH(QStringList, stopped);
        // Drops entries left from earlier rows.
        takeLog();
        KR_WorkerChain chain(3);
        build(chain, places);
        QSignalSpy allStarted(&chain, &KR_WorkerChain::signal_AllStarted);
        chain.func_Start();
        // func_Start must not emit signal_AllStarted synchronously; the signal arrives later
        // through the event loop.
        QCOMPARE(allStarted.count(), 0); // never from inside func_Start
        QVERIFY(allStarted.wait(30000));
        QCOMPARE(takeLog(), started);

        QSignalSpy allStopped(&chain, &KR_WorkerChain::signal_AllStopped);
        chain.func_Stop();
        // With no workers, signal_AllStopped may already have been emitted inside func_Stop, so
        // the count is checked before waiting.
        QVERIFY(allStopped.count() == 1 || allStopped.wait(30000));
        // Gives late entries time to arrive, so an extra or duplicate entry after "all stopped"
        // would fail the comparison.
        QTest::qWait(50);
        QCOMPARE(takeLog(), stopped);
        QCOMPARE(allStopped.count(), 1);
    }

    // A worker that ended on its own neither moves the chain nor is waited for.
    void workerEndedEarly()
    {
        takeLog();
        KR_WorkerChain chain(3);
        const QList<QThread*> threads = build(chain, {0, 1, 2});
        QSignalSpy allStarted(&chain, &KR_WorkerChain::signal_AllStarted);
        chain.func_Start();
        QVERIFY(allStarted.wait(30000));
        takeLog();

        // Emitting the stop signal directly ends worker 1 outside the chain's stop sequence.
        emit chain.signal_StopWorker(1);
        QTRY_COMPARE(peekLog(), (QStringList{"stop 1", "gone 1"}));
        takeLog();
        QTest::qWait(50);
        // Nothing else follows: the chain does not go on to stop the next worker because one
        // ended.
        QVERIFY(takeLog().isEmpty());

        QSignalSpy allStopped(&chain, &KR_WorkerChain::signal_AllStopped);
        chain.func_Stop();
        QVERIFY(allStopped.wait(30000));
        // Worker 1 is skipped, neither asked again nor waited for.
        QCOMPARE(takeLog(), (QStringList{"stop 2", "gone 2", "stop 0", "gone 0", "all stopped"}));
    }

    // Stopping before the chain has started still ends with every worker stopped.
    void stopBeforeStart()
    {
        takeLog();
        KR_WorkerChain chain(3);
        build(chain, {0, 1});
        QSignalSpy allStopped(&chain, &KR_WorkerChain::signal_AllStopped);
        chain.func_Stop();
        QVERIFY(allStopped.wait(30000));
        const QStringList log = takeLog();
        // Worker 1 must stop before worker 0 although func_Start was never called; the log is
        // printed if the check fails.
        QVERIFY2(log.indexOf(QStringLiteral("stop 1")) < log.indexOf(QStringLiteral("stop 0")), qPrintable(log.join(',')));
        QCOMPARE(log.last(), QStringLiteral("all stopped"));
        QVERIFY(!log.contains(QStringLiteral("all started")));
    }
};

QTEST_GUILESS_MAIN(tst_KR_WorkerChain)
#include "tst_KR_WorkerChain.moc"
