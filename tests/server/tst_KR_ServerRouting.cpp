#include "KR_ServerTestKit.h"
#include "KR_TimerBound.h"

#include <QRandomGenerator>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace KR_ServerTestKit;

// Relays, time-outs per user type and robustness of a running server.
class tst_KR_ServerRouting : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Layouts;
    QByteArray var_SmallLayout;
    QByteArray var_BigLayout;

    static const int var_DefaultTimeOut = 2500;
    static const int var_TerminalTimeOut = 2000;
    // The pace of a slow link, in bytes a second.
    static const int var_SlowLinkBytesPerSecond = 1024 * 1024;
    static const int var_ManyPeers = 200;
    // Enough peers that a relay is written in several slices at once.
    static const int var_SlicedPeers = 300;

    static QString manyUser(int pIndex) { return QStringLiteral("m%1").arg(pIndex, 3, 10, QLatin1Char('0')); }
    static QString slicedUser(int pIndex) { return QStringLiteral("s%1").arg(pIndex, 3, 10, QLatin1Char('0')); }

    std::unique_ptr<TestPeer> login(const QString& pUser, int pExpected = 2)
    {
        auto peer = std::make_unique<TestPeer>();
        const auto answer = peer->login(var_Run.port, var_Instance, pUser);
        if (!answer || answer->command != pExpected)
            return nullptr;
        return peer;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrv_route_")), &error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("rt"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("DEFAULT/SocketTimeOut"), QString::number(var_DefaultTimeOut)));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("CLIENT/SocketTimeOut"), QStringLiteral("0")));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("TERMINAL/SocketTimeOut"), QString::number(var_TerminalTimeOut)));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("PLC/SocketTimeOut"), QStringLiteral("0")));
        for (const char* user : {"ca", "cb", "cc", "cd"})
            QVERIFY(var_Schema.addUser(QString::fromLatin1(user), QStringLiteral("CLIENT"), var_Instance));
        for (const char* user : {"ta", "tb", "tc", "td", "te", "tf", "tg"})
            QVERIFY(var_Schema.addUser(QString::fromLatin1(user), QStringLiteral("TERMINAL"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("pa"), QStringLiteral("PLC"), var_Instance));
        for (int i = 0; i < var_ManyPeers; ++i)
            QVERIFY(var_Schema.addUser(manyUser(i), QStringLiteral("CLIENT"), var_Instance));
        for (int i = 0; i < var_SlicedPeers; ++i)
            QVERIFY(var_Schema.addUser(slicedUser(i), QStringLiteral("CLIENT"), var_Instance));

        QVERIFY(var_Layouts.isValid());
        var_SmallLayout = "%PDF-1.4 layout %%EOF";
        QFile layout(var_Layouts.filePath(QStringLiteral("L2.pdf")));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        QCOMPARE(layout.write(var_SmallLayout), var_SmallLayout.size());
        layout.close();
        // A layout that takes longer than a terminal's time-out to read on
        // the slow link below.
        var_BigLayout = "%PDF-1.4 " + QByteArray(var_SlowLinkBytesPerSecond * 3, 'B') + " %%EOF";
        QFile big(var_Layouts.filePath(QStringLiteral("BIG.pdf")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QCOMPARE(big.write(var_BigLayout), var_BigLayout.size());
        big.close();

        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.moduleIni = QStringLiteral("[GENERAL]\n[NETWORK]\nFolder/Layouts=%1\n").arg(var_Layouts.path());
        var_Run.writeFiles();
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
    }

    void cleanupTestCase()
    {
        if (!var_Run.isRunning())
            return;
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
    }

    // A relay goes to every connection of the sender's user type, the sender
    // included, with the last field under the first field's command; a relay
    // or a module command from a peer not accepted yet goes nowhere.
    void relays()
    {
        auto clientA = login(QStringLiteral("ca"));
        auto clientB = login(QStringLiteral("cb"));
        auto terminalA = login(QStringLiteral("ta"));
        auto terminalB = login(QStringLiteral("tb"));
        auto plc = login(QStringLiteral("pa"), 7);
        QVERIFY(clientA && clientB && terminalA && terminalB && plc);
        TestPeer stranger;
        QVERIFY(stranger.connectTo(var_Run.port));
        QVERIFY(stranger.next());

        QVERIFY(terminalA->send(5, "1027|ignored|payload"));
        for (TestPeer* peer : {terminalA.get(), terminalB.get()}) {
            const auto frame = peer->next();
            QVERIFY(frame);
            QCOMPARE(frame->command, 1027);
            QCOMPARE(frame->data, QByteArray("payload"));
        }
        QVERIFY(clientA->send(5, "1010|to clients"));
        for (TestPeer* peer : {clientA.get(), clientB.get()}) {
            const auto frame = peer->nextOf(1010);
            QVERIFY(frame);
            QCOMPARE(frame->command, 1010);
            QCOMPARE(frame->data, QByteArray("to clients"));
        }
        // Not accepted: dropped, the connection stays.
        QVERIFY(stranger.send(5, "1027|from nobody"));
        QVERIFY(stranger.send(1027, "x"));
        // Its identity after them is the first answer it gets; then a relay
        // of each user type is the first frame that reaches each peer.
        QVERIFY(stranger.send(0, QStringLiteral("%1|cd|%2|%3|3.0.9").arg(var_Instance, QStringLiteral("%2"), QStringLiteral("%3")).toUtf8()));
        const auto accepted = stranger.next();
        QVERIFY(accepted);
        QCOMPARE(accepted->command, 2);
        QVERIFY(stranger.isConnected());
        for (TestPeer* sender : {clientA.get(), terminalA.get(), plc.get()})
            QVERIFY(sender->send(5, sender == clientA.get() ? "1010|mark" : "1027|mark"));
        for (TestPeer* peer : {clientA.get(), clientB.get(), terminalA.get(), terminalB.get(), plc.get()}) {
            const auto frame = peer->next();
            QVERIFY(frame);
            QCOMPARE(frame->data, QByteArray("mark"));
        }
        QVERIFY(plc->isConnected());
    }

    // Relays to many peers reach every peer exactly once, whole and in the
    // order sent; so do relays to a peer that does not read meanwhile, more
    // than its connection can hold.
    void relaysToManyPeers()
    {
        std::vector<std::unique_ptr<TestPeer>> peers;
        for (int i = 0; i < var_ManyPeers; ++i) {
            peers.push_back(login(manyUser(i)));
            QVERIFY2(peers.back(), qPrintable(manyUser(i)));
        }
        const int relays = 30;
        const auto payload = [](int pSequence) {
            const QByteArray text = QByteArray::number(pSequence) + ':';
            return pSequence % 10 == 9 ? text + QByteArray(200 * 1024, 'x') : text;
        };
        for (int i = 0; i < relays; ++i)
            QVERIFY(peers.front()->send(5, "1010|" + payload(i)));
        QVERIFY(peers.front()->send(5, "1010|end"));
        for (int p = 0; p < var_ManyPeers; ++p) {
            for (int i = 0; i <= relays; ++i) {
                // Journal reloads (1040) of closed logins may come between.
                const auto frame = peers.at(p)->nextOf(1010, 30000);
                QVERIFY2(frame, qPrintable(QStringLiteral("peer %1, relay %2").arg(p).arg(i)));
                QCOMPARE(frame->command, 1010);
                QCOMPARE(frame->data, i < relays ? payload(i) : QByteArray("end"));
            }
        }
        // Two of them stay: clients, which no time-out closes while they
        // are silent, however long the transfer takes on a busy machine.
        const std::unique_ptr<TestPeer> sender = std::move(peers.at(0));
        const std::unique_ptr<TestPeer> reader = std::move(peers.at(1));
        peers.clear();
        const int large = 24;
        const auto largePayload = [](int pSequence) {
            return QByteArray::number(pSequence) + ':' + QByteArray(1024 * 1024, char('a' + pSequence % 26));
        };
        for (int i = 0; i < large; ++i)
            QVERIFY(sender->send(5, "1010|" + largePayload(i)));
        QVERIFY(sender->send(5, "1010|end"));
        for (TestPeer* peer : {reader.get(), sender.get()}) {
            for (int i = 0; i <= large; ++i) {
                // The closed peers' journal reloads (1040) come between.
                const auto frame = peer->nextOf(1010, 30000);
                QVERIFY2(frame, qPrintable(QStringLiteral("relay %1").arg(i)));
                QVERIFY2(frame->data == (i < large ? largePayload(i) : QByteArray("end")), qPrintable(QString::number(i)));
            }
        }
    }

    // Bursts of relays from several senders at once reach each of many peers
    // exactly once, each sender's in its order, and every peer in the same
    // order; also past what a peer's connection holds while it does not read.
    void relayBurstsToManyPeers()
    {
        std::vector<std::unique_ptr<TestPeer>> peers;
        for (int i = 0; i < var_SlicedPeers; ++i) {
            peers.push_back(login(slicedUser(i)));
            QVERIFY2(peers.back(), qPrintable(slicedUser(i)));
        }
        const int senders = 4;
        const int perSender = 25;
        const auto payload = [](int pSender, int pSequence) {
            const QByteArray tag = QByteArray::number(pSender) + ':' + QByteArray::number(pSequence) + ':';
            return pSender < 2 && pSequence == 12 ? tag + QByteArray(128 * 1024, 'y') : tag;
        };
        for (int i = 0; i < perSender; ++i) {
            for (int s = 0; s < senders; ++s)
                QVERIFY(peers.at(s)->send(5, "1010|" + payload(s, i)));
        }
        QList<QByteArray> first;
        for (int p = 0; p < var_SlicedPeers; ++p) {
            QList<QByteArray> order;
            QList<int> nextOfSender(senders, 0);
            for (int i = 0; i < senders * perSender; ++i) {
                // Journal reloads (1040) of closed logins may come between.
                const auto frame = peers.at(p)->nextOf(1010, 30000);
                QVERIFY2(frame, qPrintable(QStringLiteral("peer %1, frame %2").arg(p).arg(i)));
                const int sender = frame->data.left(frame->data.indexOf(':')).toInt();
                QVERIFY(sender >= 0 && sender < senders);
                QVERIFY2(frame->data == payload(sender, nextOfSender[sender]),
                         qPrintable(QStringLiteral("peer %1: %2").arg(p).arg(QString::fromLatin1(frame->data.left(20)))));
                ++nextOfSender[sender];
                order << frame->data.left(16);
            }
            if (p == 0)
                first = order;
            QCOMPARE(order, first);
        }
        for (const auto& peer : peers) {
            while (const auto frame = peer->next(0))
                QVERIFY2(frame->command != 1010, frame->data.left(16).constData());
        }
    }

    // While the main thread is held up, the system queues the handshakes of
    // far more peers than a thousand instead of dropping those past it.
    void handshakesQueuedWhileBusy()
    {
        const int count = 1200;
        std::vector<int> sockets;
        const auto closeAll = qScopeGuard([&] {
            var_Run.signal(SIGCONT);
            for (int socket : sockets)
                ::close(socket);
        });
        var_Run.signal(SIGSTOP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(var_Run.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            QVERIFY(socket >= 0);
            sockets.push_back(socket);
            const int result = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
            QVERIFY(result == 0 || errno == EINPROGRESS);
        }
        const auto connected = [&] {
            std::vector<pollfd> polls;
            for (int socket : sockets)
                polls.push_back({socket, POLLOUT, 0});
            ::poll(polls.data(), polls.size(), 0);
            return int(std::count_if(polls.begin(), polls.end(), [](const pollfd& p) { return p.revents == POLLOUT; }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(connected(), count, 30000);
        // Going on, the server takes them all and still serves.
        var_Run.signal(SIGCONT);
        for (int socket : std::exchange(sockets, {}))
            ::close(socket);
        // The check keeps the first peer that gets in: a fresh login at every
        // try would close the last one's connection and could be refused while
        // the server still holds that user.
        std::unique_ptr<TestPeer> served;
        const auto servedOnce = [&] {
            if (!served)
                served = login(QStringLiteral("cd"));
            return served != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(servedOnce(), 30000);
    }

    // Silent peers are closed after their type's time-out; 0 means never.
    void timeOuts()
    {
        QElapsedTimer timer;
        timer.start();
        TestPeer silent;
        QVERIFY(silent.connectTo(var_Run.port));
        TestPeer chatty; // module commands before acceptance do not keep it
        QVERIFY(chatty.connectTo(var_Run.port));
        auto client = login(QStringLiteral("cc"));
        auto terminal = login(QStringLiteral("tc"));
        QVERIFY(client && terminal);

        // The terminal pings and stays beyond its time-out.
        QElapsedTimer pinging;
        pinging.start();
        QElapsedTimer lastPing;
        while (pinging.elapsed() < var_TerminalTimeOut + 600) {
            // Counted from before the ping: the server may read it at once.
            lastPing.start();
            QVERIFY(terminal->send(6));
            if (chatty.isConnected())
                chatty.send(1027, "x");
            QTest::qWait(200);
            QVERIFY(terminal->isConnected());
        }
        QVERIFY(silent.waitClosed(var_DefaultTimeOut + 20000));
        QVERIFY(chatty.waitClosed(3000));
        // Not before their time-out: the server's is a precise timer.
        QVERIFY2(timer.elapsed() >= KR_TimerBound::leastElapsed(var_DefaultTimeOut, Qt::PreciseTimer),
                 qPrintable(QString::number(timer.elapsed())));

        // Then it falls silent and is closed, its time-out after its last
        // ping (the waits above count in its silence).
        QVERIFY(terminal->waitClosed(var_TerminalTimeOut + 20000));
        QVERIFY2(lastPing.elapsed() >= KR_TimerBound::leastElapsed(var_TerminalTimeOut, Qt::PreciseTimer),
                 qPrintable(QString::number(lastPing.elapsed())));
        QVERIFY(client->isConnected());
        QVERIFY(client->send(6));
        // A relay sent after the ping comes back: the client is still served.
        QVERIFY(client->send(5, "1010|still on"));
        const auto relayed = client->nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("still on"));
        QVERIFY(client->isConnected());
    }

    // A terminal that leaves a file's offer unanswered is closed after its
    // type's time-out from the offer, however it pings and asks meanwhile;
    // one that answers the offer, late within that time, stays on pinging.
    void unansweredOfferTimesOut()
    {
        auto holder = login(QStringLiteral("td"));
        auto fetcher = login(QStringLiteral("te"));
        QVERIFY(holder && fetcher);
        // Counted from before the requests: the offers come later.
        QElapsedTimer offered;
        offered.start();
        for (TestPeer* peer : {holder.get(), fetcher.get()})
            QVERIFY(peer->send(1030, "L2"));
        const auto offer = holder->nextOf(9);
        QVERIFY(offer);
        const auto fetcherOffer = fetcher->nextOf(9);
        QVERIFY(fetcherOffer);
        QCOMPARE(fetcherOffer->data, offer->data);

        bool answered = false;
        while (holder->isConnected() && offered.elapsed() < 2 * var_TerminalTimeOut + 3000) {
            // (It may be closed at any of these.)
            holder->send(6);
            holder->send(1030, "missing");
            if (!answered && offered.elapsed() > var_TerminalTimeOut * 3 / 4) {
                // Its file is written straight after the answer: the socket
                // is read raw from here on.
                QVERIFY(fetcher->send(10, fetcherOffer->data));
                answered = true;
            }
            QVERIFY(fetcher->send(6));
            holder->waitClosed(200);
        }
        QVERIFY2(!holder->isConnected(), "a terminal that never fetches its offered file stays while it pings");
        QVERIFY2(offered.elapsed() >= KR_TimerBound::leastElapsed(var_TerminalTimeOut, Qt::PreciseTimer),
                 qPrintable(QString::number(offered.elapsed())));
        QVERIFY(answered);
        // Past the time-out counted from its own offer, the fetcher is still on.
        while (offered.elapsed() < var_TerminalTimeOut + 1000) {
            QVERIFY(fetcher->send(6));
            QVERIFY2(!fetcher->waitClosed(200), "a terminal that answered its offer is closed while it pings");
        }
        QVERIFY(fetcher->isConnected());
    }

    void slowLinkFileThenSecondOffer_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("reads");
        QTest::newRow("reads on") << "tf" << true;
        QTest::newRow("stops reading") << "tg" << false;
    }

    // A terminal on a slow link fetches a layout that takes longer than its
    // time-out to read, asks for a second one at once and pings meanwhile:
    // while it reads, the second offer waits behind the file without cutting
    // it off, and both files arrive whole. One that stops reading is closed
    // at its time-out however it pings.
    void slowLinkFileThenSecondOffer()
    {
        QFETCH(QString, user);
        QFETCH(bool, reads);
        auto peer = login(user);
        QVERIFY(peer);
        QVERIFY(peer->send(1030, "BIG"));
        const auto offer = peer->nextOf(9);
        QVERIFY(offer);
        QCOMPARE(offer->data, "BIG.pdf|" + QByteArray::number(var_BigLayout.size()));
        // The file's bytes follow the answer at once: from here on the
        // terminal's side is read and written raw, as a slow link carries it,
        // with little kept on its side, so that what leaves the server is
        // about what the terminal has read.
        const int socket = int(peer->socket().socketDescriptor());
        const int small = 16 * 1024;
        // (The test's own waits let Qt's socket read no more than that.)
        peer->socket().setReadBufferSize(small);
        QCOMPARE(::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small)), 0);
        const auto sendRaw = [socket](const QByteArray& pBytes) {
            return ::send(socket, pBytes.constData(), size_t(pBytes.size()), MSG_NOSIGNAL) == pBytes.size();
        };
        const int logAt = var_Run.log().size();
        // Counted from before the answer: the server may read it at once.
        QElapsedTimer link;
        link.start();
        QVERIFY(sendRaw("#10#" + offer->data + ";#1030#L2;"));

        QElapsedTimer pinged;
        pinged.start();
        const auto ping = [&] {
            if (pinged.elapsed() >= var_TerminalTimeOut / 4) {
                sendRaw("#6#;");
                pinged.restart();
            }
        };
        if (!reads) {
            // What the server has written is on its way to the terminal
            // still: the close shows in the server's log.
            const QRegularExpression closed(QStringLiteral("^  Closed User: .* - %1\\.+ - ").arg(user));
            while (!var_Run.waitLogSince(logAt, closed, nullptr, 50) && link.elapsed() < 3 * var_TerminalTimeOut + 3000)
                ping();
            QVERIFY2(var_Run.waitLogSince(logAt, closed, nullptr, 0),
                     qPrintable(QStringLiteral("a terminal that reads nothing stays while it pings (%1 ms)").arg(link.elapsed())));
            QVERIFY2(link.elapsed() >= KR_TimerBound::leastElapsed(var_TerminalTimeOut, Qt::PreciseTimer),
                     qPrintable(QString::number(link.elapsed())));
            return;
        }

        QByteArray stream;
        qint64 taken = 0;
        QByteArray secondOffer;
        bool ended = false;
        const qsizetype bigSize = var_BigLayout.size();
        while (!ended && link.elapsed() < 30000) {
            ping();
            // The link's pace: no more than it carries by now; meanwhile
            // only the connection's end is waited for.
            const qint64 allowed = var_SlowLinkBytesPerSecond * link.elapsed() / 1000 - taken;
            pollfd poll = {socket, short(allowed > 0 ? POLLIN : 0), 0};
            if (::poll(&poll, 1, allowed > 0 ? 20 : 10) <= 0)
                continue;
            QByteArray chunk(int(qBound(qint64(1), allowed, qint64(64 * 1024))), Qt::Uninitialized);
            const ssize_t got = ::recv(socket, chunk.data(), size_t(chunk.size()), MSG_DONTWAIT);
            if (got <= 0) {
                ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                continue;
            }
            taken += got;
            stream.append(chunk.constData(), got);
            const qsizetype offerEnd = secondOffer.isEmpty() && stream.size() > bigSize ? stream.indexOf(';', bigSize) : -1;
            if (offerEnd > 0) {
                QVERIFY2(stream.left(bigSize) == var_BigLayout, "the first file is not the layout offered");
                secondOffer = stream.mid(bigSize, offerEnd - bigSize);
                QCOMPARE(secondOffer, "#9#L2.pdf|" + QByteArray::number(var_SmallLayout.size()));
                QVERIFY2(link.elapsed() > var_TerminalTimeOut,
                         qPrintable(QStringLiteral("the file came in %1 ms, within the time-out").arg(link.elapsed())));
                stream.remove(0, offerEnd + 1);
                QVERIFY(sendRaw("#10#" + secondOffer.mid(3) + ';'));
            }
            if (!secondOffer.isEmpty() && stream.size() >= var_SmallLayout.size())
                break;
        }
        QVERIFY2(!secondOffer.isEmpty(),
                 qPrintable(QStringLiteral("%1 of the file's %2 bytes read in %3 ms; %4")
                                .arg(qMin<qint64>(taken, bigSize))
                                .arg(bigSize)
                                .arg(link.elapsed())
                                .arg(ended ? QStringLiteral("the connection was closed") : QStringLiteral("still connected"))));
        QVERIFY2(stream == var_SmallLayout, stream.left(40).constData());
        // It stays on: a relay sent after its ping comes back, and nothing before it.
        QVERIFY(sendRaw("#6#;#5#1027|on;"));
        QByteArray after;
        while (!after.contains(';') && link.elapsed() < 60000) {
            pollfd poll = {socket, POLLIN | POLLRDHUP, 0};
            if (::poll(&poll, 1, 100) <= 0)
                continue;
            char bytes[256];
            const ssize_t got = ::recv(socket, bytes, sizeof(bytes), MSG_DONTWAIT);
            if (got <= 0)
                break;
            after.append(bytes, int(got));
        }
        QCOMPARE(after, QByteArray("#1027#on;"));
    }

    // Garbage, connect-disconnect loops and peers vanishing mid-frame leave
    // the server serving.
    void robustness()
    {
        auto witness = login(QStringLiteral("cb"));
        QVERIFY(witness);

        QRandomGenerator random(20240611);
        for (int i = 0; i < 20; ++i) {
            TestPeer peer;
            QVERIFY(peer.connectTo(var_Run.port));
            QByteArray garbage(4096, Qt::Uninitialized);
            for (char& byte : garbage)
                byte = static_cast<char>(random.bounded(256));
            peer.sendRaw(garbage);
            peer.sendRaw("#;##;#x#y;#5#a#b;;;;#999999999999999999999#z;#-7#;");
        }
        {
            TestPeer flood; // a long run without a frame end
            QVERIFY(flood.connectTo(var_Run.port));
            for (int i = 0; i < 64; ++i)
                flood.sendRaw(QByteArray(64 * 1024, 'a'));
        }
        for (int i = 0; i < 200; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, var_Run.port);
            QVERIFY(socket.waitForConnected(5000));
            if (i % 2)
                socket.abort();
            else
                socket.disconnectFromHost();
        }
        for (int i = 0; i < 20; ++i) {
            TestPeer peer;
            QVERIFY(peer.connectTo(var_Run.port));
            QVERIFY(peer.next());
            peer.sendRaw(QStringLiteral("#0#%1|ca|%2").arg(var_Instance, QStringLiteral("%2")).toUtf8());
            peer.socket().abort();
        }

        QVERIFY(var_Run.isRunning());
        QVERIFY(witness->isConnected());
        QVERIFY(witness->send(5, "1010|alive"));
        // Closed logins reload everybody's journal (1040) on the way.
        const auto frame = witness->nextOf(1010);
        QVERIFY(frame);
        QCOMPARE(frame->data, QByteArray("alive"));
        auto fresh = login(QStringLiteral("ca"));
        QVERIFY(fresh);
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerRouting)
#include "tst_KR_ServerRouting.moc"
