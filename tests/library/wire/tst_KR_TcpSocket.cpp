/*
 * Tests KR_TcpSocket over real loopback connections, with one end on the class and the other on a
 * plain QTcpSocket read through KR_WirePeer. A QTcpServer subclass only records accepted
 * descriptors, and each test attaches a TestServerSocket to one of them. That subclass records
 * what the base hands to its execute and before-send hooks, and var_Allow decides whether a send
 * goes through. The tests cover frame parsing across reads, file announcements holding the queue,
 * the cap on data pending without a frame end, receiver-mask filtering, acceptance handling,
 * client-side sends and closing.
 */
#include "KR_TcpSocket.h"
#include "KR_WirePeer.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{
// A server-side end as the server's connection socket builds it on the base:
// attached to an accepted descriptor, recording what the hooks see.
class TestServerSocket : public KR_TcpSocket
{
    Q_OBJECT
public:
    // The descriptor is stored in the base's field and also handed to the inner QTcpSocket, which
    // takes over the already accepted connection; the tests read it back through
    // func_SocketDescriptor.
    explicit TestServerSocket(qintptr pDescriptor) : KR_TcpSocket(QStringLiteral("Unauthorized"), SERVER_SIDE)
    {
        var_SocketDescriptor = pDescriptor;
        var_TcpSocket->setSocketDescriptor(pDescriptor);
    }
    // Returns the bytes the frame reader still holds after parsing, so the tests can see an
    // unfinished frame waiting.
    QByteArray func_Rest() const { return var_FrameReader.func_Buffer(); }
    // Also false when the inner socket is null, not only when it is disconnected.
    bool func_Connected() const { return var_TcpSocket && var_TcpSocket->state() == QAbstractSocket::ConnectedState; }

    // Every frame the base passes to the execute hook, in arrival order, with its data.
    KR_Frames var_Executed;
    KR_Frames var_BeforeSend;
    // Returned by the before-send hook; a test sets it false to check that a refused frame never
    // reaches the wire.
    bool var_Allow = true;

protected:
    void func_ExecuteCommand(int pCommand, QByteArray& pData) override { var_Executed.append({pCommand, pData}); }
    bool func_BeforeSendData(int pCommand, QByteArray& pData) override
    {
        var_BeforeSend.append({pCommand, pData});
        return var_Allow;
    }
};

// A client-side end on the bare base.
class TestClientSocket : public KR_TcpSocket
{
    Q_OBJECT
public:
    // Uses the same base as the server-side end but built as CLIENT_SIDE; func_Connect blocks for
    // up to five seconds.
    TestClientSocket() : KR_TcpSocket(QStringLiteral("I|U"), CLIENT_SIDE) {}
    bool func_Connect(quint16 pPort)
    {
        var_TcpSocket->connectToHost(QHostAddress::LocalHost, pPort);
        return var_TcpSocket->waitForConnected(5000);
    }
};

// Overriding incomingConnection keeps the raw descriptor and creates no QTcpSocket for it, so a
// TestServerSocket can take the descriptor over.
class DescriptorServer : public QTcpServer
{
public:
    QList<qintptr> var_Descriptors;

protected:
    void incomingConnection(qintptr pDescriptor) override { var_Descriptors << pDescriptor; }
};

// Members are destroyed in reverse order, so the server-side end goes first, then the peer, then
// the QTcpSocket whose pointer the peer holds.
struct Connection
{
    std::unique_ptr<QTcpSocket> var_PeerSocket;
    std::unique_ptr<KR_WirePeer> var_Peer;
    std::unique_ptr<TestServerSocket> var_Side;
};

// Builds the receiver flags from a raw 32-bit mask; the cast through int is what QFlag takes.
KR_Static_NS::DataReceivers func_Receivers(quint32 pValue)
{
    return KR_Static_NS::DataReceivers(QFlag(int(pValue)));
}

// The acceptance payload without its trailing user type; tests append "|" and a type.
const QByteArray var_Acceptance = "Person|127.0.0.1|3306|user|pwd|TovikQuenlow,db|60000";
} // namespace

class tst_KR_TcpSocket : public QObject
{
    Q_OBJECT

    DescriptorServer var_Server;

    // On any timeout this returns an empty Connection with a null var_Side, which is why every
    // test checks var_Side first.
    Connection func_Connect()
    {
        Connection connection;
        connection.var_PeerSocket = std::make_unique<QTcpSocket>();
        connection.var_PeerSocket->connectToHost(QHostAddress::LocalHost, var_Server.serverPort());
        if (!connection.var_PeerSocket->waitForConnected(5000))
            return {};
        QDeadlineTimer deadline(5000);
        // qWait runs the event loop, which is what lets incomingConnection record the descriptor.
        while (var_Server.var_Descriptors.isEmpty() && !deadline.hasExpired())
            QTest::qWait(2);
        if (var_Server.var_Descriptors.isEmpty())
            return {};
        // takeFirst pairs this peer with the oldest recorded descriptor and removes it, so later
        // connections get their own.
        connection.var_Side = std::make_unique<TestServerSocket>(var_Server.var_Descriptors.takeFirst());
        connection.var_Peer = std::make_unique<KR_WirePeer>(connection.var_PeerSocket.get());
        return connection;
    }

    // A mask that addresses this one connection: its descriptor times 32 plus 16, leaving the low
    // bits for types; descriptor 7 gives 7 * 32 + 16 = 240.
    static KR_Static_NS::DataReceivers func_Own(const Connection& pConnection)
    {
        return func_Receivers(quint32(pConnection.var_Side->func_SocketDescriptor()) * 32 + 16);
    }

private slots:
    // Listens on a free loopback port; serverPort gives it to every later connect.
    void initTestCase() { QVERIFY(var_Server.listen(QHostAddress::LocalHost)); }

    // Several frames, blanks and dropped forms in one read reach the hook in
    // order; a frame split over two reads waits for its end.
    void framesFromThePeer()
    {
        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        // As the expected list shows, only "#1025#a|b|c;", "#6#;" and "#5#x ;" (without its
        // blanks) pass; the other forms and the empty ";" are dropped, and "#1025#ab" has no end
        // yet.
        c.var_Peer->func_Write("  #1025#a|b|c;#6#;#5#a#b;5#x;#x#y;#5;;;; \r\n #5#x ;\r\n#1025#ab");
        // QTRY is needed because the bytes arrive asynchronously; a stable remainder means the
        // whole read was parsed.
        QTRY_COMPARE(c.var_Side->func_Rest(), QByteArray("#1025#ab"));
        const KR_Frames first{{1025, "a|b|c"}, {6, ""}, {5, "x"}};
        QCOMPARE(c.var_Side->var_Executed, first);
        // Completing the buffered frame yields one frame whose data joins both reads, and nothing
        // stays buffered.
        c.var_Peer->func_Write("c;");
        QTRY_COMPARE(c.var_Side->var_Executed.size(), 4);
        QCOMPARE(c.var_Side->var_Executed.last(), qMakePair(1025, QByteArray("abc")));
        QVERIFY(c.var_Side->func_Rest().isEmpty());
    }

    // The base's answer to a file announcement stops the analysis: the frames
    // behind it wait for the next read.
    void fileAnnouncementHoldsTheQueue()
    {
        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        c.var_Peer->func_Write("#9#f.txt|3;#1#a;");
        // Waits until the peer has written everything, then gives the side 50 ms to prove it
        // executed nothing, not even the frame that followed.
        QTRY_VERIFY(c.var_PeerSocket->bytesToWrite() == 0);
        QTest::qWait(50);
        QVERIFY(c.var_Side->var_Executed.isEmpty());
        // The next read releases the held frame, then the new one; the announcement itself never
        // reaches the hook.
        c.var_Peer->func_Write("#2#b;");
        const KR_Frames expected{{1, "a"}, {2, "b"}};
        QTRY_COMPARE(c.var_Side->var_Executed, expected);
    }

    // A peer that sends more than the cap without a ";" is dropped; the same
    // volume in complete frames is not.
    void peerWithoutFrameEndIsDropped()
    {
        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        QSignalSpy states(c.var_Side.get(), &KR_TcpSocket::signal_SocketStateChanged);
        // The expected warning is registered before any data is sent, because the drop can happen
        // during the loop.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without the end of a frame, connection dropped"));
        const QByteArray chunk(1024 * 1024, 'a');
        // Integer division plus one makes the total exceed the cap by up to one chunk, whatever
        // the cap is.
        const int chunks = int(KR_FrameReader::var_DefaultMaxPending / chunk.size()) + 1;
        // The loop stops early once the side has dropped the connection.
        for (int i = 0; i < chunks && c.var_PeerSocket->state() == QAbstractSocket::ConnectedState; ++i) {
            c.var_PeerSocket->write(chunk);
            // Throttles writing to under four chunks in the peer's buffer, so the side reads as
            // the data comes; it also exits when disconnected.
            QTRY_VERIFY(c.var_PeerSocket->bytesToWrite() < chunk.size() * 4
                        || c.var_PeerSocket->state() != QAbstractSocket::ConnectedState);
        }
        QTRY_COMPARE(c.var_PeerSocket->state(), QAbstractSocket::UnconnectedState);
        // Exactly one state change is reported, carrying the new state and the side's descriptor.
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(states.first().at(0).value<QAbstractSocket::SocketState>(), QAbstractSocket::UnconnectedState);
        QCOMPARE(states.first().at(1).toInt(), int(c.var_Side->func_SocketDescriptor()));
        QVERIFY(c.var_Side->var_Executed.isEmpty());
    }
    void largeVolumeInFramesIsKept()
    {
        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        const QByteArray frame = "#1001#" + QByteArray(1024 * 1024, 'x') + ";";
        // Each frame is just over 1 MiB, so the total passes the cap by about four frames, yet
        // each ends with ";" and the connection must stay.
        const int frames = int(KR_FrameReader::var_DefaultMaxPending / (1024 * 1024)) + 4;
        for (int i = 0; i < frames; ++i) {
            c.var_PeerSocket->write(frame);
            QTRY_VERIFY(c.var_PeerSocket->bytesToWrite() < frame.size() * 4);
        }
        QTRY_COMPARE(c.var_Side->var_Executed.size(), frames);
        QVERIFY(c.var_Side->func_Connected());
        // The last frame's data arrives whole, with no byte lost to the cap.
        QCOMPARE(c.var_Side->var_Executed.last().second.size(), 1024 * 1024);
    }

    // Which server-side connections write a frame for a receiver mask: one
    // unidentified connection and one accepted client, terminal and PLC.
    void receiverFilter_data()
    {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<QChar>("socketOf");
        QTest::addColumn<QString>("reached");
        // socketOf: the connection whose descriptor is addressed with bit 16;
        // lower case: its descriptor without bit 16; X: no such descriptor.
        QTest::newRow("0 reaches nobody") << 0u << QChar('-') << "";
        QTest::newRow("1 unidentified") << 1u << QChar('-') << "U";
        QTest::newRow("2 clients, no unidentified") << 2u << QChar('-') << "C";
        QTest::newRow("3 unidentified and clients") << 3u << QChar('-') << "UC";
        QTest::newRow("4 terminals") << 4u << QChar('-') << "T";
        QTest::newRow("8 PLCs") << 8u << QChar('-') << "P";
        QTest::newRow("6 clients and terminals") << 6u << QChar('-') << "CT";
        QTest::newRow("15 everybody") << 15u << QChar('-') << "UCTP";
        QTest::newRow("16 alone is descriptor 0") << 16u << QChar('-') << "";
        QTest::newRow("the unidentified connection") << 0u << QChar('U') << "U";
        QTest::newRow("the client connection") << 0u << QChar('C') << "C";
        QTest::newRow("the terminal connection") << 0u << QChar('T') << "T";
        QTest::newRow("the PLC connection") << 0u << QChar('P') << "P";
        QTest::newRow("the terminal connection and clients") << 2u << QChar('T') << "CT";
        QTest::newRow("descriptor without bit 16") << 0u << QChar('c') << "";
        QTest::newRow("unknown descriptor") << 0u << QChar('X') << "";
    }
    void receiverFilter()
    {
        QFETCH(quint32, bits);
        QFETCH(QChar, socketOf);
        QFETCH(QString, reached);

        // Index order matches the connections: no acceptance for U, then types "0", "2" and "1"
        // for C, T and P.
        const QString names = QStringLiteral("UCTP");
        const QList<QByteArray> types{QByteArray(), "0", "2", "1"};
        std::vector<Connection> connections;
        for (int i = 0; i < 4; ++i) {
            connections.push_back(func_Connect());
            Connection& c = connections.back();
            QVERIFY(c.var_Side);
            if (!types.at(i).isEmpty()) {
                // The acceptance is addressed to this connection alone through func_Own.
                c.var_Side->slot_SendSocketData(CMDs::APP_IDENTITY_ACCEPTED, var_Acceptance + '|' + types.at(i),
                                                func_Own(c));
                // A PLC's acceptance reaches the wire as another command, so its peer waits for
                // APP_PLC_COMMANDS instead.
                QVERIFY(c.var_Peer->func_WaitFrame(i == 3 ? CMDs::APP_PLC_COMMANDS : CMDs::APP_IDENTITY_ACCEPTED));
            }
        }
        // Each connection's mask must now match its type before the probe is sent.
        QCOMPARE(connections[0].var_Side->func_Receivers(), int(KR_Static_NS::DR_UNIDENTIFIED));
        QCOMPARE(connections[1].var_Side->func_Receivers(), int(KR_Static_NS::DR_CLIENT));
        QCOMPARE(connections[2].var_Side->func_Receivers(), int(KR_Static_NS::DR_TERMINAL));
        QCOMPARE(connections[3].var_Side->func_Receivers(), int(KR_Static_NS::DR_PLC));

        quint32 receivers = bits;
        // '-' and 'X' are not in names and give -1; lower case finds the same index but adds no
        // 16, so descriptor 9 with 'C' gives 9 * 32 + 16 = 304, with 'c' only 288.
        const int index = names.indexOf(socketOf.toUpper());
        if (index >= 0) {
            const quint32 descriptor = quint32(connections[size_t(index)].var_Side->func_SocketDescriptor());
            receivers |= descriptor * 32 + (socketOf.isUpper() ? 16 : 0);
        } else if (socketOf == QChar('X')) {
            qintptr highest = 0;
            for (const Connection& c : connections)
                highest = qMax(highest, c.var_Side->func_SocketDescriptor());
            // A descriptor 100 above the highest of the four cannot belong to any of them.
            receivers |= quint32(highest + 100) * 32 + 16;
        }

        // Every connection gets the probe through its own filter, then a
        // marker that reaches all of them.
        for (Connection& c : connections) {
            // The marker sets every bit; one TCP stream keeps order, so once the marker has
            // arrived any probe meant for that peer has arrived too.
            c.var_Side->slot_SendSocketData(1000, "probe", func_Receivers(receivers));
            c.var_Side->slot_SendSocketData(1001, "marker", func_Receivers(0xffffffffu));
        }
        QString got;
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            QVERIFY(c.var_Peer->func_WaitFrame(1001));
            if (c.var_Peer->var_Frames.contains(qMakePair(1000, QByteArray("probe"))))
                got += names.at(qsizetype(i));
        }
        QCOMPARE(got, reached);
    }

    // The server-side writer takes the user type off the acceptance, sets
    // the connection's type and mask, and turns a PLC's acceptance into 7.
    void acceptance_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("addressed");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("wireCommand");
        QTest::addColumn<QByteArray>("wireData");
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("receivers");

        // Expected masks are 1 unidentified, 2 client, 4 terminal, 8 PLC. The refused row still
        // changes type and mask although nothing is written, while the not-addressed row, sent to
        // clients while the connection is unidentified, changes nothing.
        const QByteArray a = var_Acceptance;
        QTest::newRow("client") << a + "|0" << true << true << 2 << a << 0 << 2;
        QTest::newRow("terminal") << a + "|2" << true << true << 2 << a << 2 << 4;
        QTest::newRow("PLC gets 7 with empty data") << a + "|1" << true << true << 7 << QByteArray() << 1 << 8;
        QTest::newRow("type not a number reads 0") << a + "|x" << true << true << 2 << a << 0 << 2;
        QTest::newRow("type with blanks") << a + "| 2 " << true << true << 2 << a << 2 << 4;
        QTest::newRow("negative type changes nothing") << a + "|-1" << true << true << 2 << a << 0 << 1;
        QTest::newRow("unknown type keeps the mask") << a + "|5" << true << true << 2 << a << 5 << 1;
        QTest::newRow("empty acceptance") << QByteArray() << true << true << 2 << QByteArray() << 0 << 2;
        QTest::newRow("not addressed changes nothing") << a + "|2" << false << true << -1 << QByteArray() << 0 << 1;
        QTest::newRow("refused by the hook is not written") << a + "|1" << true << false << -1 << QByteArray() << 1 << 8;
    }
    void acceptance()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, addressed);
        QFETCH(bool, allowed);
        QFETCH(int, wireCommand);
        QFETCH(QByteArray, wireData);
        QFETCH(int, userType);
        QFETCH(int, receivers);

        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        // The refusal applies only to the acceptance; resetting var_Allow lets the marker through.
        c.var_Side->var_Allow = allowed;
        c.var_Side->slot_SendSocketData(CMDs::APP_IDENTITY_ACCEPTED, data,
                                        addressed ? func_Own(c) : func_Receivers(KR_Static_NS::DR_CLIENT));
        c.var_Side->var_Allow = true;
        c.var_Side->slot_SendSocketData(1001, "marker", func_Own(c));
        QVERIFY(c.var_Peer->func_WaitFrame(1001));

        KR_Frames expected;
        if (wireCommand >= 0)
            expected.append({wireCommand, wireData});
        expected.append({1001, "marker"});
        // Since the marker follows on the same stream, the peer's frames must match exactly, with
        // no extra or missing acceptance.
        QCOMPARE(c.var_Peer->var_Frames, expected);
        QCOMPARE(c.var_Side->func_UserType(), userType);
        QCOMPARE(c.var_Side->func_Receivers(), receivers);
        // When the acceptance is not addressed, the hook's records are not checked.
        if (addressed) {
            // The hook sees the acceptance as command 2 without the type.
            QVERIFY(!c.var_Side->var_BeforeSend.isEmpty());
            QCOMPARE(c.var_Side->var_BeforeSend.first().first, int(CMDs::APP_IDENTITY_ACCEPTED));
            // Even for a PLC the hook sees command 2, so the change to 7 happens after the hook.
            QCOMPARE(c.var_Side->var_BeforeSend.first().second, data.isEmpty() ? QByteArray() : var_Acceptance);
        }
    }

    // A client-side end writes every frame, whatever the receivers.
    void clientSideIgnoresReceivers()
    {
        TestClientSocket client;
        QVERIFY(client.func_Connect(var_Server.serverPort()));
        QTRY_VERIFY(!var_Server.var_Descriptors.isEmpty());
        TestServerSocket side(var_Server.var_Descriptors.takeFirst());
        // Includes 0, which reaches nobody on a server-side end, and an unknown descriptor; the
        // commands come out as 1000, 1001, 1008, 1016 and 1984, all distinct.
        for (quint32 receivers : {0u, 1u, 8u, 16u, 999u * 32 + 16})
            client.slot_SendSocketData(int(1000 + receivers % 1000), "x", func_Receivers(receivers));
        QTRY_COMPARE(side.var_Executed.size(), 5);
        // 999 * 32 + 16 = 31984, so the last command is 1000 + 984.
        QCOMPARE(side.var_Executed.at(4).first, 1000 + int((999u * 32 + 16) % 1000));
    }

    // Only -1 or the socket's own descriptor close it and end the worker;
    // afterwards the writer writes nothing.
    void closeTcpSocket()
    {
        Connection c = func_Connect();
        QVERIFY(c.var_Side);
        QSignalSpy finished(c.var_Side.get(), &KR_ThreadBase::signal_FinishedThread);
        QSignalSpy states(c.var_Side.get(), &KR_TcpSocket::signal_SocketStateChanged);
        const int own = int(c.var_Side->func_SocketDescriptor());

        // A descriptor other than its own leaves the socket open: no finished signal, and the next
        // frame still arrives.
        c.var_Side->slot_CloseTcpSocket(own + 1);
        QCOMPARE(finished.size(), 0);
        c.var_Side->slot_SendSocketData(1001, "still open", func_Own(c));
        QVERIFY(c.var_Peer->func_WaitFrame(1001));

        // A frame queued just before the close must still reach the peer, as checked after the
        // disconnect.
        c.var_Side->slot_SendSocketData(1002, "flushed before the close", func_Own(c));
        c.var_Side->slot_CloseTcpSocket(own);
        // QCOMPARE, not QTRY: the finished and state signals are emitted during the close call
        // itself.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.first().at(1).toInt(), own);
        QTRY_COMPARE(c.var_PeerSocket->state(), QAbstractSocket::UnconnectedState);
        // The peer reads its remaining frames after the disconnect, where the flushed frame is
        // found.
        c.var_Peer->func_Pump();
        QVERIFY(c.var_Peer->var_Frames.contains(qMakePair(1002, QByteArray("flushed before the close"))));
        QVERIFY(!c.var_Side->func_Connected());
        // A send after the close is exercised with nothing expected on the wire.
        c.var_Side->slot_SendSocketData(1003, "nowhere", func_Own(c));

        Connection all = func_Connect();
        QVERIFY(all.var_Side);
        QSignalSpy finishedAll(all.var_Side.get(), &KR_ThreadBase::signal_FinishedThread);
        // -1 closes the socket whatever its descriptor.
        all.var_Side->slot_CloseTcpSocket(-1);
        QCOMPARE(finishedAll.size(), 1);
        QTRY_COMPARE(all.var_PeerSocket->state(), QAbstractSocket::UnconnectedState);
    }
};

// GUILESS_MAIN gives a QCoreApplication event loop, which qWait, QTRY and queued signals need.
QTEST_GUILESS_MAIN(tst_KR_TcpSocket)
#include "tst_KR_TcpSocket.moc"
