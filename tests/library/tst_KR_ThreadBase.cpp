/*
 * Tests the KR_ThreadBase life cycle. A worker is passed to func_CreateStartThread, moved to the
 * thread that call returns, and started; it emits signal_Started and runs func_Start in that
 * thread. On slot_Stop it emits signal_Finished with its constructor name and then
 * signal_FinishedThread, after which both thread and worker are deleted. Further tests check that
 * KR_ThreadError shows a box only for GUI app types, and that a worker paused by
 * func_PauseThreadByError resumes once the main thread's handler answers.
 */
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_ThreadBase.h"
#include "KR_ThreadError.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace
{
// Records which overrides ran and the thread func_Start ran in, so the tests can check both order
// and thread.
class Worker : public KR_ThreadBase
{
    Q_OBJECT
public:
    explicit Worker(const QString& pName) : KR_ThreadBase(nullptr, pName) {}
    QStringList var_Events;
    QThread* var_StartThread = nullptr;

public slots:
    void slot_PauseThenReport()
    {
        // Blocks the worker thread until the main thread acknowledges; the emit below happens only
        // after it resumes.
        func_PauseThreadByError(QStringLiteral("Title"), QStringLiteral("Error text"));
        emit signal_Data(QByteArrayLiteral("resumed"));
    }

protected:
    void func_Start() override
    {
        var_StartThread = QThread::currentThread();
        var_Events << QStringLiteral("start");
    }
    void func_Stop() override { var_Events << QStringLiteral("stop"); }
};

class PlainWorker : public KR_ThreadBase
{
    Q_OBJECT
public:
    // The object name is deliberately different from the constructor name. The test expects
    // signal_Finished to carry "Plain", the constructor's name, not the objectName.
    PlainWorker() : KR_ThreadBase(nullptr, QStringLiteral("Plain")) { setObjectName(QStringLiteral("Other")); }
};
} // namespace

class tst_KR_ThreadBase : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and every data row, so the shared handler and app
    // type never leak into the next one.
    void cleanup()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
    }

    // A worker without overrides still starts, stops in order, and is deleted
    // with its thread; signal_Finished carries the given name.
    void lifeCycleOfAPlainWorker()
    {
        auto* worker = new PlainWorker();
        QPointer<PlainWorker> workerGuard(worker);
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        QPointer<QThread> threadGuard(thread);
        // The thread has no parent; it is deleted by its own shutdown, as the null threadGuard
        // below shows.
        QVERIFY(thread->parent() == nullptr);

        QStringList order;
        // The connections are made before start so that signal_Started cannot fire before anyone
        // is listening.
        connect(worker, &KR_ThreadBase::signal_Started, this, [&] { order << "started"; });
        connect(worker, &KR_ThreadBase::signal_Finished, this, [&](QString pName) { order << "finished:" + pName; });
        connect(worker, &KR_ThreadBase::signal_FinishedThread, this, [&] { order << "finishedThread"; });
        // The worker must move before start so that func_Start runs in the new thread, not in the
        // test's thread.
        worker->moveToThread(thread);
        thread->start();

        QTRY_COMPARE(order, QStringList{"started"});
        // A queued call makes slot_Stop run in the worker's own thread.
        QMetaObject::invokeMethod(worker, "slot_Stop", Qt::QueuedConnection);
        QTRY_VERIFY(threadGuard.isNull());
        QTRY_VERIFY(workerGuard.isNull());
        // The order required is start, then finish with the constructor name, then
        // thread-finished.
        QCOMPARE(order, (QStringList{"started", "finished:Plain", "finishedThread"}));
    }

    void startAndStopRunInTheWorkersThread()
    {
        auto* worker = new Worker(QStringLiteral("W"));
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        QSignalSpy finished(worker, &KR_ThreadBase::signal_Finished);
        QSignalSpy started(worker, &KR_ThreadBase::signal_Started);
        QPointer<QThread> threadGuard(thread);
        worker->moveToThread(thread);
        thread->start();
        QTRY_COMPARE(started.count(), 1);
        // Confirms that func_Start ran in the created thread.
        QCOMPARE(worker->var_StartThread, thread);
        QMetaObject::invokeMethod(worker, "slot_Stop", Qt::QueuedConnection);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("W"));
        QTRY_VERIFY(threadGuard.isNull());
    }

    // The error box appears only in GUI programs; the worker is acknowledged in every case.
    void errorObjectShowsBoxOnlyInGuiTypes_data()
    {
        QTest::addColumn<int>("appType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("server") << int(KR_Static_NS::CONSOLE_SERVER) << false;
        QTest::newRow("socket") << int(KR_Static_NS::CONSOLE_SOCKET) << false;
        QTest::newRow("client") << int(KR_Static_NS::GUI_CLIENT) << true;
        QTest::newRow("terminal") << int(KR_Static_NS::GUI_TERMINAL) << true;
        QTest::newRow("plc") << int(KR_Static_NS::GUI_PLC) << true;
    }
    void errorObjectShowsBoxOnlyInGuiTypes()
    {
        QFETCH(int, appType);
        QFETCH(bool, shown);
        KR_Static::var_AppType = KR_Static_NS::AppType(appType);
        QStringList boxes;
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                           QMessageBox::StandardButtons pButtons) {
            // Only INFORMATION boxes with a single Ok button are recorded; any other kind of box
            // would not appear in boxes.
            if (pKind == KR_MessageBox::INFORMATION && pButtons == QMessageBox::Ok)
                boxes << pTitle + "/" + pText;
            return QMessageBox::Ok;
        });
        KR_ThreadError error;
        QSignalSpy feedback(&error, &KR_ThreadError::signal_ErrorFeedback);
        // Called directly in the main thread. signal_ErrorFeedback must fire exactly once for
        // every app type, whether or not a box is shown.
        error.slot_Error(QStringLiteral("T"), QStringLiteral("E"));
        QCOMPARE(feedback.count(), 1);
        // GUI types show exactly one "T/E" box, and console types show none.
        QCOMPARE(boxes, shown ? QStringList{"T/E"} : QStringList{});
    }

    // A worker paused on an error resumes when the main thread acknowledges it.
    void pauseOnErrorResumesAfterAcknowledgement()
    {
        // A GUI type makes the pause path show the box, which the handler below answers with Ok.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        QStringList boxes;
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                           QMessageBox::StandardButtons) {
            boxes << pTitle + "/" + pText;
            return QMessageBox::Ok;
        });
        auto* worker = new Worker(QStringLiteral("P"));
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        QPointer<QThread> threadGuard(thread);
        QSignalSpy data(worker, &KR_ThreadBase::signal_Data);
        worker->moveToThread(thread);
        thread->start();
        QMetaObject::invokeMethod(worker, "slot_PauseThenReport", Qt::QueuedConnection);
        // signal_Data arrives only after func_PauseThreadByError returns, so receiving it proves
        // that the acknowledgement resumed the worker.
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(0).toByteArray(), QByteArrayLiteral("resumed"));
        QCOMPARE(boxes, QStringList{"Title/Error text"});
        // Stops the worker so its thread ends and is deleted before the slot returns.
        QMetaObject::invokeMethod(worker, "slot_Stop", Qt::QueuedConnection);
        QTRY_VERIFY(threadGuard.isNull());
    }
};

QTEST_MAIN(tst_KR_ThreadBase)
#include "tst_KR_ThreadBase.moc"
