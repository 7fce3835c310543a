#include "KR_ClientTcpSocket.h"
#include "KR_Static.h"
#include "KR_TimerBound.h"
#include "KR_WirePeer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QThread>

#include <memory>

#ifdef Q_OS_LINUX
#include <linux/filter.h>
#include <sys/socket.h>
#endif

namespace
{
// Collects, in the test's thread, what the client socket tells its program.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QStringList var_Events;
    KR_Frames var_Data;
    QList<QPair<QString, QByteArray>> var_Files;
    QList<int> var_States;
    QList<int> var_Errors;
    // Connection attempts that found no server.
    int var_Unreachable = 0;
    // A file's progress ("<name> <received>/<size>") and its arrival ("file <name>").
    QStringList var_Arrivals;

public slots:
    void slot_Data(int pCommand, QByteArray pData, int)
    {
        var_Events << QStringLiteral("data %1").arg(pCommand);
        var_Data.append({pCommand, pData});
    }
    void slot_File(QString pFileName, QByteArray pData)
    {
        var_Events << QStringLiteral("file ") + pFileName;
        var_Files.append({pFileName, pData});
        var_Arrivals << QStringLiteral("file ") + pFileName;
    }
    void slot_Progress(QString pFileName, qint64 pReceived, qint64 pSize)
    {
        var_Arrivals << QStringLiteral("%1 %2/%3").arg(pFileName).arg(pReceived).arg(pSize);
    }
    void slot_State(QAbstractSocket::SocketState pState, int) { var_States << int(pState); }
    void slot_Error(int pError, int) { var_Errors << pError; }
    void slot_Unreachable() { ++var_Unreachable; }
};

// The socket in a thread of its own, wired as the GUI programs wire it.
class ClientRun
{
public:
    ClientRun(quint16 pPort, const QString& pInstance = QStringLiteral("I1"), const QString& pUser = QStringLiteral("U1"))
    {
        var_Client = new KR_ClientTcpSocket(pInstance, pUser);
        var_Client->var_ServerAddress = QHostAddress(QHostAddress::LocalHost);
        var_Client->var_ServerPort = pPort;
        var_Thread = KR_ThreadBase::func_CreateStartThread(var_Client);
        QObject::connect(var_Client, &KR_TcpSocket::signal_SocketData, &var_Recorder, &Recorder::slot_Data);
        QObject::connect(var_Client, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, &var_Recorder, &Recorder::slot_File);
        QObject::connect(var_Client, &KR_ClientTcpSocket::signal_FTP_Progress, &var_Recorder, &Recorder::slot_Progress);
        QObject::connect(var_Client, &KR_TcpSocket::signal_SocketStateChanged, &var_Recorder, &Recorder::slot_State);
        QObject::connect(var_Client, &KR_TcpSocket::signal_SocketError, &var_Recorder, &Recorder::slot_Error);
        QObject::connect(var_Client, &KR_ClientTcpSocket::signal_ServerUnreachable, &var_Recorder,
                         &Recorder::slot_Unreachable);
        var_Client->moveToThread(var_Thread);
        var_Thread->start();
    }
    ~ClientRun()
    {
        if (!var_Thread)
            return;
        QMetaObject::invokeMethod(var_Client, "slot_CloseTcpSocket", Qt::QueuedConnection, Q_ARG(int, -1));
        QDeadlineTimer deadline(5000);
        while (var_Thread && !deadline.hasExpired())
            QTest::qWait(5);
    }

    // Queued by name, as the main window's connection does, receivers included.
    void func_Send(int pCommand, const QByteArray& pData)
    {
        QVERIFY(QMetaObject::invokeMethod(var_Client, "slot_SendSocketData", Qt::QueuedConnection, Q_ARG(int, pCommand),
                                          Q_ARG(QByteArray, pData),
                                          Q_ARG(KR_Static_NS::DataReceivers, KR_Static_NS::DR_PLC)));
    }

    // Reads a value in the socket's own thread.
    template <typename F>
    auto func_Read(F pRead)
    {
        decltype(pRead()) value{};
        QMetaObject::invokeMethod(var_Client, [&]() { value = pRead(); }, Qt::BlockingQueuedConnection);
        return value;
    }
    int func_Status()
    {
        return func_Read([this]() { return int(var_Client->func_SocketStatus()); });
    }
    // The reconnection timer (the socket's one direct QTimer child): -1 when
    // it does not run, else its interval.
    int func_ReconnectInterval()
    {
        return func_Read([this]() {
            const QList<QTimer*> timers = var_Client->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
            for (const QTimer* timer : timers) {
                if (timer->isActive())
                    return timer->interval();
            }
            return -1;
        });
    }
    int func_PingInterval()
    {
        return func_Read([this]() { return var_Client->func_PingTimer() ? var_Client->func_PingTimer()->interval() : 0; });
    }

    KR_ClientTcpSocket* var_Client;
    QPointer<QThread> var_Thread;
    Recorder var_Recorder;
};

// A relay on loopback between the client and the stand-in server. Silenced,
// it stops forwarding both ways without closing anything, and its end toward
// the client drops every segment the client sends before the system takes
// it (a socket filter): nothing the client writes is acknowledged and no
// keep-alive probe is answered, as when a cable is pulled behind a switch.
// A relay that only stopped reading would still have its system acknowledge
// everything. Connections made afterwards are forwarded again, and so are
// the silenced ones once the relay resumes.
class Relay : public QObject
{
    Q_OBJECT
public:
    explicit Relay(quint16 pTarget) : var_Target(pTarget)
    {
        connect(&var_Listener, &QTcpServer::newConnection, this, &Relay::slot_Accept);
    }
    bool func_Listen() { return var_Listener.listen(QHostAddress::LocalHost); }
    quint16 func_Port() const { return var_Listener.serverPort(); }

    // Silences every connection made so far; false when the system refused.
    bool func_Silence()
    {
#ifdef Q_OS_LINUX
        for (Link& link : var_Links) {
            link.var_Silent = true;
            if (!link.var_Outer)
                continue;
            sock_filter dropAll = BPF_STMT(BPF_RET | BPF_K, 0);
            sock_fprog program{1, &dropAll};
            if (setsockopt(int(link.var_Outer->socketDescriptor()), SOL_SOCKET, SO_ATTACH_FILTER, &program,
                           sizeof program)
                != 0)
                return false;
        }
        return true;
#else
        return false;
#endif
    }

    // Ends the silence: the client's segments are taken again and what
    // waited is forwarded both ways; false when the system refused.
    bool func_Resume()
    {
#ifdef Q_OS_LINUX
        for (qsizetype index = 0; index < var_Links.size(); ++index) {
            Link& link = var_Links[index];
            if (!link.var_Silent || !link.var_Outer)
                continue;
            const int unused = 0;
            if (setsockopt(int(link.var_Outer->socketDescriptor()), SOL_SOCKET, SO_DETACH_FILTER, &unused,
                           sizeof unused)
                != 0)
                return false;
            link.var_Silent = false;
            func_Forward(index, true);
            func_Forward(index, false);
        }
        return true;
#else
        return false;
#endif
    }

private slots:
    void slot_Accept()
    {
        while (QTcpSocket* outer = var_Listener.nextPendingConnection()) {
            outer->setParent(this);
            auto* inner = new QTcpSocket(this);
            inner->connectToHost(QHostAddress::LocalHost, var_Target);
            if (!inner->waitForConnected(3000)) {
                outer->abort();
                continue;
            }
            const qsizetype index = var_Links.size();
            var_Links.append({outer, inner, false});
            connect(outer, &QTcpSocket::readyRead, this, [this, index]() { func_Forward(index, true); });
            connect(inner, &QTcpSocket::readyRead, this, [this, index]() { func_Forward(index, false); });
            connect(outer, &QTcpSocket::disconnected, this, [this, index]() { func_Close(index, false); });
            connect(inner, &QTcpSocket::disconnected, this, [this, index]() { func_Close(index, true); });
            func_Forward(index, true);
        }
    }

private:
    struct Link
    {
        QPointer<QTcpSocket> var_Outer;
        QPointer<QTcpSocket> var_Inner;
        bool var_Silent;
    };

    void func_Forward(qsizetype pIndex, bool pFromOuter)
    {
        const Link& link = var_Links.at(pIndex);
        if (link.var_Silent || !link.var_Outer || !link.var_Inner)
            return;
        QTcpSocket* from = pFromOuter ? link.var_Outer.data() : link.var_Inner.data();
        QTcpSocket* to = pFromOuter ? link.var_Inner.data() : link.var_Outer.data();
        to->write(from->readAll());
    }
    // A close passes on, as long as the link carries anything.
    void func_Close(qsizetype pIndex, bool pCloseOuter)
    {
        const Link& link = var_Links.at(pIndex);
        QTcpSocket* other = pCloseOuter ? link.var_Outer.data() : link.var_Inner.data();
        if (!link.var_Silent && other)
            other->disconnectFromHost();
    }

    QTcpServer var_Listener;
    quint16 var_Target;
    QList<Link> var_Links;
};

const QByteArray var_Acceptance = "Person|127.0.0.1|3306|user|pwd|TovikQuenlow,db|";
} // namespace

class tst_KR_ClientTcpSocket : public QObject
{
    Q_OBJECT

    QTcpServer var_Server;
    std::vector<std::unique_ptr<QTcpSocket>> var_Sockets;

    KR_WirePeer func_Accept(int pTimeout = 30000)
    {
        QTcpSocket* socket = func_WaitConnection(var_Server, pTimeout);
        if (socket) {
            socket->setParent(nullptr);
            var_Sockets.emplace_back(socket);
        }
        return KR_WirePeer(socket);
    }

    // Identity request and answer, then the acceptance with the ping interval.
    static bool func_Login(KR_WirePeer& pPeer, const QByteArray& pInterval)
    {
        pPeer.func_Write("#0#;");
        if (!pPeer.func_WaitFrame(CMDs::APP_IDENTITY))
            return false;
        pPeer.func_Write("#2#" + var_Acceptance + pInterval + ";");
        return pPeer.func_WaitFrame(CMDs::APP_PING);
    }

private slots:
    void initTestCase() { QVERIFY(var_Server.listen(QHostAddress::LocalHost)); }
    void cleanup()
    {
        var_Sockets.clear();
        while (var_Server.hasPendingConnections())
            delete var_Server.nextPendingConnection();
        KR_Static::var_AppVersion = VersionTriple();
    }

    void identity_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("version 1.2.3") << 1 << "I1" << "U1" << QByteArray("I1|U1|%2|%3|1.2.3");
        QTest::newRow("version 0.0.0") << 0 << "I1" << "U1" << QByteArray("I1|U1|%2|%3|Invalid");
        QTest::newRow("percent signs in names stay") << 1 << "I%4" << "U%1" << QByteArray("I%4|U%1|%2|%3|1.2.3");
        QTest::newRow("non-ASCII names as UTF-8") << 1 << QString::fromUtf8("Säge") << "U1"
                                                  << QByteArray("S\xc3\xa4ge|U1|%2|%3|1.2.3");
    }
    void identity()
    {
        QFETCH(int, major);
        QFETCH(QString, instance);
        QFETCH(QString, user);
        QFETCH(QByteArray, answer);
        if (major) {
            KR_Static::var_AppVersion.major = 1;
            KR_Static::var_AppVersion.minor = 2;
            KR_Static::var_AppVersion.patch = 3;
        }
        ClientRun run(var_Server.serverPort(), instance, user);
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::UNDEFINED));
        peer.func_Write("#0#;#1001#marker;");
        QByteArray data;
        QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY, &data));
        QCOMPARE(data, answer);
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::UNAUTHORIZED));
        // The program sees the marker but never the identity request.
        QTRY_COMPARE(run.var_Recorder.var_Data.size(), 1);
        QCOMPARE(run.var_Recorder.var_Data.first(), qMakePair(1001, QByteArray("marker")));
    }

    // Field 6 of a seven-field acceptance is the ping interval; one ping goes
    // out at once in every case.
    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("interval");
        const QByteArray a = var_Acceptance;
        QTest::newRow("seven fields, 60000") << a + "60000" << 60000;
        QTest::newRow("seven fields, 0") << a + "0" << 0;
        QTest::newRow("six fields") << QByteArray("Person|127.0.0.1|3306|user|pwd|60000") << 0;
        QTest::newRow("eight fields") << a + "60000|1" << 0;
        QTest::newRow("interval not a number") << a + "soon" << 0;
        QTest::newRow("interval negative") << a + "-5" << 0;
    }
    void acceptance()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, interval);
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        peer.func_Write("#0#;");
        QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY));
        peer.func_Write("#2#" + data + ";");
        QVERIFY(peer.func_WaitFrame(CMDs::APP_PING));
        QTRY_COMPARE(run.var_Recorder.var_Data.size(), 1);
        QCOMPARE(run.var_Recorder.var_Data.first(), qMakePair(2, data));
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::AUTHORIZED));
        QCOMPARE(run.func_Read([&run]() { return run.var_Client->func_Receivers(); }), int(KR_Static_NS::DR_CLIENT));
        QCOMPARE(run.func_PingInterval(), interval);
        // Frames arrive in order: once a frame sent afterwards is here, so is
        // every ping sent before it.
        run.func_Send(1040, "marker");
        QVERIFY(peer.func_WaitFrame(1040));
        QCOMPARE(peer.var_Frames.count(qMakePair(int(CMDs::APP_PING), QByteArray())), 1);
    }

    // The ping timer counts from the last frame written: while the program
    // writes more often than the interval no ping goes out. (An interval that
    // a round trip on a busy machine stays well within.)
    void pingsOnlyWhenIdle()
    {
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        QVERIFY(func_Login(peer, "2000"));
        // Each frame is sent once the one before has arrived, for twice the interval.
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 4000) {
            run.func_Send(1040, "busy");
            QVERIFY(peer.func_WaitFrame(1040));
        }
        run.func_Send(1040, "last");
        QByteArray data;
        do {
            QVERIFY(peer.func_WaitFrame(1040, &data));
        } while (data != "last");
        const qsizetype lastBusy = peer.var_Frames.size();
        QCOMPARE(peer.var_Frames.count(qMakePair(int(CMDs::APP_PING), QByteArray())), 1);
        // Idle: the pings come back.
        QVERIFY(peer.func_WaitFrame(CMDs::APP_PING, nullptr, 30000));
        QVERIFY(peer.var_Frames.size() > lastBusy);
    }

    // A lost connection of an accepted client is reopened after about 100 ms
    // and identified anew; an unfinished frame of the old connection does not
    // spoil the new one.
    void reconnectAfterDrop_data()
    {
        QTest::addColumn<QByteArray>("unfinished");
        QTest::newRow("between frames") << QByteArray();
        QTest::newRow("inside a frame") << QByteArray("#1025#ab");
    }
    void reconnectAfterDrop()
    {
        QFETCH(QByteArray, unfinished);
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        QVERIFY(func_Login(peer, "0"));
        if (!unfinished.isEmpty()) {
            // The marker before it shows that the client has read the bytes.
            peer.func_Write("#1001#read;" + unfinished);
            QTRY_COMPARE(run.var_Recorder.var_Data.size(), 2);
        }
        // Counted from before the close: the client may see it at once.
        QElapsedTimer lost;
        lost.start();
        peer.func_Socket()->abort();
        KR_WirePeer again = func_Accept(30000);
        QVERIFY(again.func_Socket());
        const qint64 elapsed = lost.elapsed();
        // The client's connect timer is a coarse one.
        QVERIFY2(elapsed >= KR_TimerBound::leastElapsed(100, Qt::CoarseTimer) && elapsed < 900,
                 qPrintable(QString::number(elapsed)));
        const QList<int> states{QAbstractSocket::ConnectedState, QAbstractSocket::UnconnectedState,
                                QAbstractSocket::ConnectedState};
        QTRY_COMPARE(run.var_Recorder.var_States, states);
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::UNDEFINED));
        QVERIFY(func_Login(again, "0"));
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::AUTHORIZED));
    }

    // A refusal followed by the server's close leaves the client away, also
    // one that comes after the acceptance (the server closes a connection
    // whose user logged in again from the same machine).
    void noReconnectAfterRefusal_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("status");
        QTest::newRow("identification failed") << int(CMDs::APP_IDENTITY_FAILED) << false
                                               << int(KR_ClientTcpSocket::UNAUTHORIZED);
        QTest::newRow("version failed") << int(CMDs::APP_VERSION_FAILED) << false << int(KR_ClientTcpSocket::UNAUTHORIZED);
        QTest::newRow("identification failed after the acceptance")
            << int(CMDs::APP_IDENTITY_FAILED) << true << int(KR_ClientTcpSocket::UNDEFINED);
    }
    void noReconnectAfterRefusal()
    {
        QFETCH(int, command);
        QFETCH(bool, accepted);
        QFETCH(int, status);
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        if (accepted) {
            QVERIFY(func_Login(peer, "0"));
        } else {
            peer.func_Write("#0#;");
            QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY));
        }
        peer.func_Write("#" + QByteArray::number(command) + "#Identification fail.;");
        peer.func_Socket()->disconnectFromHost();
        QTRY_COMPARE(run.var_Recorder.var_Data.size(), accepted ? 2 : 1);
        QCOMPARE(run.var_Recorder.var_Data.last(), qMakePair(command, QByteArray("Identification fail.")));
        QTRY_COMPARE(run.var_Recorder.var_States.size(), 2);
        // The lost connection has been handled: no new attempt is scheduled.
        QCOMPARE(run.func_ReconnectInterval(), -1);
        QVERIFY(!var_Server.hasPendingConnections());
        QCOMPARE(run.func_Status(), status);
    }

    // A server that closes every connection before accepting it (at its
    // limit, or without its database) is tried again at once the first
    // time, then once a second; an acceptance brings the quick retry back.
    void slowerRetriesAfterRepeatedCloses_data()
    {
        QTest::addColumn<bool>("identified");
        QTest::newRow("closed after the identity") << true;
        QTest::newRow("closed before the identity request") << false;
    }
    void slowerRetriesAfterRepeatedCloses()
    {
        QFETCH(bool, identified);
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        QList<qint64> pauses;
        for (int close = 0; close < 3; ++close) {
            if (identified) {
                peer.func_Write("#0#;");
                QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY));
            }
            QElapsedTimer closed;
            closed.start();
            peer.func_Socket()->abort();
            peer = func_Accept(30000);
            QVERIFY(peer.func_Socket());
            pauses << closed.elapsed();
        }
        const QString text = QStringLiteral("%1 %2 %3 ms").arg(pauses.at(0)).arg(pauses.at(1)).arg(pauses.at(2));
        // The client's connect timer is a coarse one.
        const qint64 second = KR_TimerBound::leastElapsed(1000, Qt::CoarseTimer);
        QVERIFY2(pauses.at(0) < 900 && pauses.at(1) >= second && pauses.at(2) >= second, qPrintable(text));
        QVERIFY(run.var_Recorder.var_Data.isEmpty());

        QVERIFY(func_Login(peer, "0"));
        QElapsedTimer lost;
        peer.func_Socket()->abort();
        lost.start();
        KR_WirePeer again = func_Accept(30000);
        QVERIFY(again.func_Socket());
        QVERIFY2(lost.elapsed() < 900, qPrintable(QString::number(lost.elapsed())));
    }

    // Closed during the identification without a refusal (a server making
    // room in a flood closes waiting connections without a word): the
    // client tries again as after a lost connection, and gets in.
    void reconnectAfterCloseWithoutRefusal_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::newRow("closed") << false;
        QTest::newRow("aborted") << true;
    }
    void reconnectAfterCloseWithoutRefusal()
    {
        QFETCH(bool, abort);
        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        peer.func_Write("#0#;");
        QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY));
        QTRY_COMPARE(run.func_Status(), int(KR_ClientTcpSocket::UNAUTHORIZED));
        if (abort)
            peer.func_Socket()->abort();
        else
            peer.func_Socket()->disconnectFromHost();
        KR_WirePeer again = func_Accept(30000);
        QVERIFY2(again.func_Socket(), "no new attempt after a close without a refusal");
        const QList<int> states{QAbstractSocket::ConnectedState, QAbstractSocket::UnconnectedState,
                                QAbstractSocket::ConnectedState};
        QTRY_COMPARE(run.var_Recorder.var_States, states);
        QVERIFY(run.var_Recorder.var_Data.isEmpty());
        QVERIFY(func_Login(again, "0"));
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::AUTHORIZED));
    }

    // A link that goes silent both ways without a close is noticed within
    // about two ping intervals, and with short pings within about ten
    // seconds, and handled as a lost connection: the client is accepted
    // again over a new one. Before the acceptance, with no ping interval
    // known yet, it is noticed within 20 s. A link that is only quiet (the
    // server never answers pings), slow (a file arriving at 0.3 MB/s for
    // longer than those intervals) or silent for a few seconds and then back
    // (a weak Wi-Fi link retransmitting) keeps its connection.
    void silentLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("within");
        const int ping = 1000;
        // Ten seconds after the first unanswered ping, and a margin for a loaded machine.
        QTest::newRow("silent both ways") << "silent" << true << 10000 + 2 * ping + 6000;
        QTest::newRow("silent before the acceptance") << "silent" << false << 20000 + 3000;
        QTest::newRow("quiet, pings only") << "quiet" << true << 0;
        QTest::newRow("slow file") << "slow" << true << 0;
        QTest::newRow("silent for three pings, then back") << "hiccup" << true << 0;
    }
    void silentLink()
    {
#ifndef Q_OS_LINUX
        QSKIP("The silent link is made with a Linux socket filter.");
#endif
        QFETCH(QString, link);
        QFETCH(bool, accepted);
        QFETCH(int, within);
        const int ping = 1000;
        Relay relay(var_Server.serverPort());
        QVERIFY(relay.func_Listen());
        ClientRun run(relay.func_Port());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        if (accepted) {
            QVERIFY(func_Login(peer, QByteArray::number(ping)));
        } else {
            peer.func_Write("#0#;");
            QVERIFY(peer.func_WaitFrame(CMDs::APP_IDENTITY));
        }

        if (link == "silent") {
            // The next ping goes into the silence.
            if (accepted)
                QVERIFY(peer.func_WaitFrame(CMDs::APP_PING, nullptr, 3 * ping));
            QVERIFY(relay.func_Silence());
            KR_WirePeer again = func_Accept(within);
            QVERIFY2(again.func_Socket(),
                     qPrintable(QStringLiteral("no new connection within %1 ms of the link going silent").arg(within)));
            QVERIFY(func_Login(again, QByteArray::number(ping)));
            const QList<int> states{QAbstractSocket::ConnectedState, QAbstractSocket::UnconnectedState,
                                    QAbstractSocket::ConnectedState};
            QTRY_COMPARE(run.var_Recorder.var_States, states);
            QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::AUTHORIZED));
            return;
        }

        // Alive for longer than a silent link is given (above).
        if (link == "slow") {
            const int size = 45 * 30000;
            peer.func_Write("#9#layout.pdf|" + QByteArray::number(size) + ";");
            QVERIFY(peer.func_WaitFrame(CMDs::APP_FTP_REQUEST));
            // 30,000 bytes every 100 ms: four and a half ping intervals.
            int sent = 0;
            QTimer pace;
            pace.setInterval(100);
            connect(&pace, &QTimer::timeout, this, [&] {
                peer.func_Write(QByteArray(30000, 'x'));
                sent += 30000;
                if (sent >= size)
                    pace.stop();
            });
            pace.start();
            QTRY_COMPARE_WITH_TIMEOUT(run.var_Recorder.var_Files.size(), 1, 30000);
            QCOMPARE(run.var_Recorder.var_Files.first().second.size(), size);
        } else if (link == "hiccup") {
            QVERIFY(peer.func_WaitFrame(CMDs::APP_PING, nullptr, 3 * ping));
            QVERIFY(relay.func_Silence());
            bool resumed = false;
            QTimer::singleShot(3 * ping, this, [&] { resumed = relay.func_Resume(); });
            QTRY_VERIFY_WITH_TIMEOUT(resumed, 30000);
            // The pings sent into the silence arrive late, and the next ones in time.
            for (int i = 0; i < 6; ++i)
                QVERIFY(peer.func_WaitFrame(CMDs::APP_PING, nullptr, 10 * ping));
        } else {
            // Four more pings, none of them answered.
            for (int i = 0; i < 4; ++i)
                QVERIFY(peer.func_WaitFrame(CMDs::APP_PING, nullptr, 3 * ping));
        }
        QVERIFY(!var_Server.hasPendingConnections());
        QCOMPARE(run.var_Recorder.var_States, QList<int>{QAbstractSocket::ConnectedState});
        QCOMPARE(run.func_Status(), int(KR_ClientTcpSocket::AUTHORIZED));
        // Still the same connection, both ways.
        peer.func_Write("#1039#still;");
        QTRY_COMPARE(run.var_Recorder.var_Data.last(), qMakePair(1039, QByteArray("still")));
        run.func_Send(1040, "here");
        QVERIFY(peer.func_WaitFrame(1040));
    }

    // A server that is not there yet is tried again every second, and a
    // refused connection is not reported as an error, only as a try that
    // found no server.
    void connectsWhenTheServerComesUp()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        ClientRun run(port);
        // The first attempt has failed: the next one is due in a second.
        QTRY_COMPARE_WITH_TIMEOUT(run.func_ReconnectInterval(), 1000, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.var_Recorder.var_Unreachable > 0, 10000);
        QTcpServer late;
        QVERIFY(late.listen(QHostAddress::LocalHost, port));
        QElapsedTimer up;
        up.start();
        QVERIFY(func_WaitConnection(late, 30000));
        // Within two tries' pace of a second.
        QVERIFY2(up.elapsed() < 1900, qPrintable(QString::number(up.elapsed())));
        QTRY_COMPARE(run.var_Recorder.var_States, QList<int>{QAbstractSocket::ConnectedState});
        QVERIFY(run.var_Recorder.var_Errors.isEmpty());
    }

    // Raw mode keeps exactly the announced bytes; frames queued behind the
    // announcement and bytes behind the file are analysed afterwards. The
    // program is told of the offer, of bytes as they arrive, and of the
    // whole file before it gets it.
    void fileTransfer_data()
    {
        QTest::addColumn<QByteArray>("announcement");
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<KR_Frames>("after");

        QByteArray content;
        for (int i = 0; content.size() < 1000; ++i)
            content += "#6#;|\n" + QByteArray::number(i);
        content.truncate(1000);

        QTest::newRow("1000 bytes in 600 and 400, frames queued behind")
            << QByteArray("#9#plan.pgm|1000;#1030#after;") << QList<QByteArray>{content.left(600), content.mid(600)}
            << "plan.pgm" << 1000 << KR_Frames{{1030, "after"}};
        QList<QByteArray> tenReads;
        for (int i = 0; i < 10; ++i)
            tenReads << content.mid(i * 100, 100);
        QTest::newRow("1000 bytes in ten reads") << QByteArray("#9#plan.pgm|1000;") << tenReads << "plan.pgm" << 1000
                                                 << KR_Frames();
        QTest::newRow("frames right behind the file in the same read")
            << QByteArray("#9#plan.pgm|1000;")
            << QList<QByteArray>{content.left(300), content.mid(300) + "#1031#next;#1032#x", QByteArray("y;")}
            << "plan.pgm" << 1000 << KR_Frames{{1031, "next"}, {1032, "xy"}};
        QTest::newRow("empty file completes at once")
            << QByteArray("#9#empty.txt|0;#1030#after;") << QList<QByteArray>() << "empty.txt" << 0
            << KR_Frames{{1030, "after"}};
        QTest::newRow("size not a number completes at once")
            << QByteArray("#9# name.txt |abc;#1030#after;") << QList<QByteArray>() << "name.txt" << 0
            << KR_Frames{{1030, "after"}};
    }
    void fileTransfer()
    {
        QFETCH(QByteArray, announcement);
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(KR_Frames, after);

        ClientRun run(var_Server.serverPort());
        KR_WirePeer peer = func_Accept();
        QVERIFY(peer.func_Socket());
        peer.func_Write(announcement);
        QByteArray request;
        QVERIFY(peer.func_WaitFrame(CMDs::APP_FTP_REQUEST, &request));
        QCOMPARE(request, announcement.mid(3, announcement.indexOf(';') - 3).trimmed());

        QByteArray sent;
        for (qsizetype i = 0; i < reads.size(); ++i) {
            // Each read reaches the client on its own: the one before has been taken.
            if (i > 0 && sent.size() < size)
                QTRY_COMPARE(run.func_Read([&run]() { return run.var_Client->func_FtpReceived(); }), int(sent.size()));
            else if (i > 0)
                QTRY_COMPARE(run.var_Recorder.var_Files.size(), 1);
            // Nothing before the file is complete, not even the queued frames.
            QCoreApplication::sendPostedEvents();
            if (sent.size() < size)
                QVERIFY(run.var_Recorder.var_Events.isEmpty());
            peer.func_Write(reads.at(i));
            sent += reads.at(i);
        }
        QTRY_COMPARE(run.var_Recorder.var_Data.size(), after.size());
        QTRY_COMPARE(run.var_Recorder.var_Files.size(), 1);
        QCOMPARE(run.var_Recorder.var_Files.first().first, name);
        QCOMPARE(run.var_Recorder.var_Files.first().second.size(), size);
        QCOMPARE(run.var_Recorder.var_Files.first().second, sent.left(size));
        QCOMPARE(run.var_Recorder.var_Data, after);
        QCOMPARE(run.var_Recorder.var_Events.first(), QStringLiteral("file ") + name);
        const QStringList arrivals = run.var_Recorder.var_Arrivals;
        const QString whole = QStringLiteral("%1 %2/%2").arg(name).arg(size);
        QVERIFY2(arrivals.size() >= (size > 0 ? 3 : 2), qPrintable(arrivals.join(QLatin1Char(','))));
        QCOMPARE(arrivals.first(), QStringLiteral("%1 0/%2").arg(name).arg(size));
        QCOMPARE(arrivals.mid(arrivals.size() - 2), (QStringList{whole, QStringLiteral("file ") + name}));
        qint64 received = 0;
        for (const QString& arrival : arrivals.mid(0, arrivals.size() - 1)) {
            const qint64 count = arrival.section(QLatin1Char(' '), -1).section(QLatin1Char('/'), 0, 0).toLongLong();
            QVERIFY2(count >= received, qPrintable(arrivals.join(QLatin1Char(','))));
            received = count;
        }

        // Frame mode is back.
        peer.func_Write("#1039#back;");
        QTRY_COMPARE(run.var_Recorder.var_Data.size(), after.size() + 1);
        QCOMPARE(run.var_Recorder.var_Data.last(), qMakePair(1039, QByteArray("back")));
    }
};

QTEST_GUILESS_MAIN(tst_KR_ClientTcpSocket)
#include "tst_KR_ClientTcpSocket.moc"
