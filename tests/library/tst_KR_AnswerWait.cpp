#include "KR_AnswerWait.h"
#include "KR_ClientModuleBase.h"
#include "KR_MessageBox.h"
#include "KR_ModeBase.h"
#include "KR_TcpSocketStatus.h"
#include "KR_TimerBound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{
class Module : public KR_ClientModuleBase
{
    Q_OBJECT
public:
    Module() : KR_ClientModuleBase(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT, QString()) {}
};

// A page with the program's status beside it, as the main window wires them.
struct Screen
{
    Module var_Module;
    KR_ModeBase var_Page{&var_Module};
    KR_TcpSocketStatus var_Status;
    QLabel* var_Message = nullptr;

    Screen()
    {
        QObject::connect(&var_Module, &KR_ClientModuleBase::signal_ServerWaiting, &var_Status,
                         &KR_TcpSocketStatus::slot_ServerWaiting);
        QObject::connect(&var_Module, &KR_ClientModuleBase::signal_ServerNotAnswering, &var_Status,
                         &KR_TcpSocketStatus::slot_ServerNotAnswering);
        var_Status.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 0);
        var_Message = var_Status.findChild<QLabel*>(QStringLiteral("var_Message"));
    }
    QString status() const { return var_Message ? var_Message->text() : QString(); }
};
} // namespace

// A screen's wait for the server: shown after a moment, ended by the answer
// or the time-out; a late answer closes the box that said none came.
class tst_KR_AnswerWait : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { KR_MessageBox::func_SetHandler({}); }

    void waitShows_data()
    {
        QTest::addColumn<bool>("timesOut");
        QTest::addColumn<bool>("ownCursor");
        QTest::newRow("answered") << false << false;
        QTest::newRow("answered, the screen's own cursor back") << false << true;
        QTest::newRow("timed out") << true << false;
    }
    void waitShows()
    {
        QFETCH(bool, timesOut);
        QFETCH(bool, ownCursor);
        QStringList boxes;
        KR_MessageBox::func_SetHandler([&boxes](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                                QMessageBox::StandardButtons) {
            boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
        Screen screen;
        if (ownCursor)
            screen.var_Page.setCursor(Qt::PointingHandCursor);
        auto* wait = new KR_AnswerWait(&screen.var_Page);
        wait->var_BusyDelay = 50;
        // The time-out well past the busy delay: a starved test sees the wait
        // shown before it gives up.
        wait->var_TimeOut = timesOut ? 2000 : 60000;
        connect(wait, &KR_AnswerWait::signal_TimedOut, this,
                [&]() { wait->func_TellNoAnswer(&screen.var_Page, QStringLiteral("Order")); });
        QSignalSpy waiting(&screen.var_Module, &KR_ClientModuleBase::signal_ServerWaiting);

        // A quick answer shows nothing.
        wait->func_Start();
        QCOMPARE(screen.status(), QStringLiteral("Connected"));
        wait->func_Stop();
        wait->func_Start();
        QTRY_COMPARE_WITH_TIMEOUT(screen.status(), QStringLiteral("Waiting for the server\u2026"), 10000);
        QCOMPARE(screen.var_Page.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(waiting.count(), 1);
        QVERIFY(wait->func_IsShowingBusy());

        if (timesOut) {
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 10000);
            QCOMPARE(boxes, QStringList{"Order|The server did not answer within 2 s."});
            QCOMPARE(screen.status(), QStringLiteral("Not answering"));
        } else {
            wait->func_Stop();
            QCOMPARE(screen.status(), QStringLiteral("Connected"));
        }
        QCOMPARE(waiting.count(), 2);
        QCOMPARE(waiting.at(0).at(0).toBool(), true);
        QCOMPARE(waiting.at(1).at(0).toBool(), false);
        QVERIFY(!wait->func_IsShowingBusy());
        QCOMPARE(screen.var_Page.cursor().shape(), ownCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    // The wait gives up only on silence: bytes arriving start its time again,
    // and once they stop it gives up a full time after the last of them.
    // Bytes while no wait runs (before it, after the answer or after the
    // time-out) start none.
    void givesUpOnlyOnSilence_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("afterTimeOut");
        QTest::addColumn<int>("arrivals");
        QTest::addColumn<int>("timeOuts");
        QTest::newRow("silent") << true << false << false << 0 << 1;
        QTest::newRow("bytes for four times the wait, then silence") << true << false << false << 20 << 1;
        QTest::newRow("bytes while no wait runs") << false << false << false << 10 << 0;
        QTest::newRow("bytes after the answer") << true << true << false << 10 << 0;
        QTest::newRow("bytes after the time-out") << true << false << true << 10 << 1;
    }
    void givesUpOnlyOnSilence()
    {
        QFETCH(bool, started);
        QFETCH(bool, answered);
        QFETCH(bool, afterTimeOut);
        QFETCH(int, arrivals);
        QFETCH(int, timeOuts);
        const int timeOut = 500;
        Screen screen;
        auto* wait = new KR_AnswerWait(&screen.var_Page);
        wait->var_TimeOut = timeOut;
        QElapsedTimer clock;
        clock.start();
        // When the wait was started or bytes last arrived, and how long
        // before each time-out that was.
        qint64 lastSign = 0;
        QList<qint64> silences;
        connect(wait, &KR_AnswerWait::signal_TimedOut, this, [&]() { silences << clock.elapsed() - lastSign; });
        if (started)
            wait->func_Start();
        if (answered)
            wait->func_Stop();
        if (afterTimeOut)
            QTRY_COMPARE_WITH_TIMEOUT(silences.size(), 1, 30000);

        // Bytes five times a wait, each marked before it reaches the wait.
        QTimer bytes;
        bytes.setInterval(timeOut / 5);
        int arrived = 0;
        connect(&bytes, &QTimer::timeout, this, [&]() {
            if (arrived == arrivals) {
                bytes.stop();
                return;
            }
            ++arrived;
            if (wait->func_IsWaiting())
                lastSign = clock.elapsed();
            wait->slot_Arriving();
        });
        bytes.start();
        QTRY_VERIFY_WITH_TIMEOUT(!bytes.isActive(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(silences.size(), timeOuts, 30000);
        // Once no wait runs, no time-out can come.
        QTRY_VERIFY_WITH_TIMEOUT(!wait->func_IsWaiting(), 30000);
        QCOMPARE(silences.size(), timeOuts);
        // The wait's timer is a coarse one: it may end up to 5 % early, and
        // the clock loses up to 1 ms more.
        const qint64 least = KR_TimerBound::leastElapsed(timeOut, Qt::CoarseTimer);
        for (const qint64 silence : std::as_const(silences))
            QVERIFY2(silence >= least,
                     qPrintable(QStringLiteral("gave up after %1 ms without bytes (least %2)").arg(silence).arg(least)));
    }

    // The answer comes while the box says it did not: the box closes.
    void lateAnswerClosesTheBox()
    {
        Screen screen;
        auto* wait = new KR_AnswerWait(&screen.var_Page);
        wait->var_TimeOut = 50;
        bool told = false;
        connect(wait, &KR_AnswerWait::signal_TimedOut, this, [&]() {
            wait->func_TellNoAnswer(&screen.var_Page, QStringLiteral("Order"));
            told = true;
        });
        // The box is watched from a timer, as it blocks while open; one that
        // stays open despite the answer is closed after a while.
        QPointer<QMessageBox> seen;
        bool stayedOpen = false;
        QTimer watch;
        watch.setInterval(10);
        QElapsedTimer since;
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box != seen) {
                seen = box;
                QCOMPARE(box->windowTitle(), QStringLiteral("Order"));
                QCOMPARE(box->text(), QStringLiteral("The server did not answer within 0.05 s."));
                since.start();
                wait->func_Stop();
            } else if (since.elapsed() > 5000) {
                stayedOpen = true;
                box->reject();
            }
        });
        watch.start();
        wait->func_Start();
        QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
        QVERIFY(seen.isNull() || !seen->isVisible());
        QVERIFY(!stayedOpen);
        QVERIFY(!wait->func_IsWaiting());
    }

    // A late answer closes the box its wait opened and no other: the
    // screen's own box with the same parent and title, open beneath it,
    // stays for the user to read.
    void lateAnswerClosesOnlyItsBox()
    {
        Screen screen;
        auto* wait = new KR_AnswerWait(&screen.var_Page);
        wait->var_TimeOut = 50;
        bool told = false;
        connect(wait, &KR_AnswerWait::signal_TimedOut, this, [&]() {
            wait->func_TellNoAnswer(&screen.var_Page, QStringLiteral("Order"));
            told = true;
        });
        QPointer<QMessageBox> own;
        QPointer<QMessageBox> noAnswer;
        bool sawNoAnswer = false;
        bool ownOpenAfterAnswer = false;
        bool ownClosedByTest = false;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!own) {
                // The screen's box is up: the request goes out under it.
                own = box;
                wait->func_Start();
            } else if (box != own && !sawNoAnswer) {
                sawNoAnswer = true;
                noAnswer = box;
                QCOMPARE(box->text(), QStringLiteral("The server did not answer within 0.05 s."));
                wait->func_Stop();
                ownOpenAfterAnswer = own && own->isVisible();
                QVERIFY(!box->isVisible());
            } else if (box == own && sawNoAnswer && told) {
                ownClosedByTest = true;
                box->accept();
            }
        });
        watch.start();
        KR_MessageBox::func_Warning(&screen.var_Page, QStringLiteral("Order"), QStringLiteral("Unread text"));
        watch.stop();
        QVERIFY(told);
        QVERIFY(sawNoAnswer);
        QVERIFY(noAnswer.isNull() || !noAnswer->isVisible());
        QVERIFY(ownOpenAfterAnswer);
        QVERIFY(ownClosedByTest);
    }

    // A lost connection does not make the status forget a wait still on
    // screen: when the connection is back it shows the wait as the busy
    // cursor does, whether the screen asks again (the wait restarts) or not.
    void waitOutlivesLostConnection_data()
    {
        QTest::addColumn<bool>("restarted");
        QTest::newRow("asked again") << true;
        QTest::newRow("still waiting") << false;
    }
    void waitOutlivesLostConnection()
    {
        QFETCH(bool, restarted);
        Screen screen;
        auto* wait = new KR_AnswerWait(&screen.var_Page);
        wait->var_BusyDelay = 0;
        wait->var_TimeOut = 60000;
        wait->func_Start();
        QTRY_COMPARE_WITH_TIMEOUT(screen.status(), KR_AnswerWait::func_WaitingText(), 10000);

        screen.var_Status.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 0);
        QCOMPARE(screen.status(), QStringLiteral("Disconnected"));
        screen.var_Status.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 0);
        if (restarted)
            wait->func_Start();
        QCOMPARE(screen.var_Page.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(screen.status(), KR_AnswerWait::func_WaitingText());

        wait->func_Stop();
        QCOMPARE(screen.status(), QStringLiteral("Connected"));
        QCOMPARE(screen.var_Page.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(tst_KR_AnswerWait)
#include "tst_KR_AnswerWait.moc"
