#include "KR_DbProxy.h"
#include "KR_ServerTestKit.h"
#include "KR_SocketModuleBase.h"

#include <QFileInfo>
#include <QSettings>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <thread>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace KR_ServerTestKit;

namespace
{
// The frames' commands used here.
enum Command
{
    Identity = 0,
    IdentityFailed = 1,
    IdentityAccepted = 2,
    Relay = 5,
    FtpError = 8,
    FtpFile = 9
};

// A peer on a plain socket, which reads only when and as much as the test
// says; with a small receive buffer the server's output to it piles up as to
// a slow or stalled machine on the floor.
class RawPeer
{
public:
    ~RawPeer()
    {
        if (var_Socket >= 0)
            ::close(var_Socket);
    }

    // pSmall: a small receive buffer, as of a slow or stalled peer.
    bool connectTo(quint16 pPort, bool pSmall)
    {
        var_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        if (pSmall)
            ::setsockopt(var_Socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(pPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(var_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            return false;
        return ::fcntl(var_Socket, F_SETFL, ::fcntl(var_Socket, F_GETFL) | O_NONBLOCK) == 0;
    }

    bool send(const QByteArray& pBytes)
    {
        qsizetype at = 0;
        while (at < pBytes.size()) {
            const ssize_t written = ::send(var_Socket, pBytes.constData() + at, size_t(pBytes.size() - at), MSG_NOSIGNAL);
            if (written > 0) {
                at += written;
                continue;
            }
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            pollfd poll = {var_Socket, POLLOUT, 0};
            if (::poll(&poll, 1, 10000) <= 0)
                return false;
        }
        return true;
    }

    // Reads at most pMax bytes as soon as there are some (up to pTimeout);
    // false on a time-out, at the end or on an error.
    bool read(int pMax, int pTimeout = 10000)
    {
        pollfd poll = {var_Socket, POLLIN, 0};
        if (::poll(&poll, 1, pTimeout) <= 0)
            return false;
        QByteArray chunk(pMax, Qt::Uninitialized);
        const ssize_t got = ::recv(var_Socket, chunk.data(), size_t(pMax), 0);
        if (got <= 0) {
            var_Ended = true;
            return false;
        }
        var_Received += got;
        var_Buffer.append(chunk.constData(), got);
        return true;
    }

    // Reads until the server closes the connection; false when it stays.
    bool readToEnd(int pTimeout = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!var_Ended && timer.elapsed() < pTimeout)
            discard(100);
        return var_Ended;
    }

    // The frames and raw files at the front of what was read, in their order;
    // a file's bytes follow its announcement (command 9, "name|size") at
    // once. False, with the reason, when the bytes are not whole frames.
    bool take(QList<Frame>& pFrames, QList<QByteArray>& pFiles, QString& pError)
    {
        for (;;) {
            if (var_FileLeft > 0) {
                const qsizetype part = qMin<qsizetype>(var_FileLeft, var_Buffer.size());
                var_File += var_Buffer.left(part);
                var_Buffer.remove(0, part);
                var_FileLeft -= part;
                if (var_FileLeft > 0)
                    return true;
                pFiles << std::exchange(var_File, QByteArray());
                continue;
            }
            if (var_Buffer.isEmpty())
                return true;
            const qsizetype end = var_Buffer.indexOf(';');
            if (!var_Buffer.startsWith('#') || (end >= 0 && var_Buffer.left(end).count('#') != 2)) {
                pError = QStringLiteral("not a whole frame: %1").arg(QString::fromLatin1(var_Buffer.left(60)));
                return false;
            }
            if (end < 0)
                return true;
            const QList<QByteArray> parts = var_Buffer.left(end).split('#');
            var_Buffer.remove(0, end + 1);
            Frame frame;
            frame.command = parts.at(1).toInt();
            frame.data = parts.at(2);
            pFrames << frame;
            if (frame.command == FtpFile)
                var_FileLeft = frame.data.mid(frame.data.lastIndexOf('|') + 1).toLongLong();
        }
    }

    // The greeting, the identity and the acceptance (command 2).
    bool login(quint16 pPort, const QString& pInstance, const QString& pUser, bool pSmall = true)
    {
        if (!connectTo(pPort, pSmall))
            return false;
        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        const auto nextFrame = [&]() -> std::optional<Frame> {
            while (frames.isEmpty()) {
                if (!take(frames, files, error) || (frames.isEmpty() && !read(4096)))
                    return std::nullopt;
            }
            return frames.takeFirst();
        };
        const auto greeting = nextFrame();
        if (!greeting || greeting->command != Identity)
            return false;
        if (!send("#0#" + pInstance.toUtf8() + '|' + pUser.toUtf8() + "|%2|%3|3.0.9;"))
            return false;
        const auto accepted = nextFrame();
        return accepted && accepted->command == IdentityAccepted;
    }

    // Reads until a frame of the command has come (the frames before it and
    // it go to pFrames, files to pFiles); false on a time-out or broken bytes.
    bool readUntil(int pCommand, QList<Frame>& pFrames, QList<QByteArray>& pFiles, QString& pError, int pTimeout = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            if (!take(pFrames, pFiles, pError))
                return false;
            if (std::any_of(pFrames.cbegin(), pFrames.cend(), [&](const Frame& pFrame) { return pFrame.command == pCommand; }))
                return true;
            if (timer.elapsed() > pTimeout || (!read(256 * 1024, 1000) && (var_Ended || timer.elapsed() > pTimeout))) {
                pError = QStringLiteral("no frame %1 (%2 bytes read)").arg(pCommand).arg(var_Received);
                return false;
            }
        }
    }

    qint64 received() const { return var_Received; }
    bool ended() const { return var_Ended; }
    // Bytes read and not yet taken as a whole frame or file.
    qsizetype unread() const { return var_Buffer.size() + var_File.size(); }
    // Reads and drops whatever comes within pTimeout.
    void discard(int pTimeout)
    {
        read(256 * 1024, pTimeout);
        var_Buffer.clear();
    }

private:
    int var_Socket = -1;
    QByteArray var_Buffer;
    QByteArray var_File;
    qint64 var_FileLeft = 0;
    qint64 var_Received = 0;
    bool var_Ended = false;
};
// Reads and drops what a peer is sent, on a thread of its own, until it
// goes out of scope (or the peer's connection ends).
class Drain
{
public:
    explicit Drain(RawPeer& pPeer)
        : var_Thread([this, &pPeer] {
              while (!var_Done && !pPeer.ended())
                  pPeer.discard(100);
          })
    {
    }
    ~Drain()
    {
        var_Done = true;
        var_Thread.join();
    }
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;

private:
    std::atomic<bool> var_Done{false};
    std::thread var_Thread;
};
} // namespace

// What the server writes to its peers: frames that reach a slow peer whole
// whatever the connection's thread writes meanwhile, a bound on what a peer
// that does not read may cost, and nothing said for peers never accepted.
class tst_KR_ServerOutput : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Layouts;
    // The server's way to the database, which a test can hold up.
    std::unique_ptr<KR_DbProxy> var_Proxy;
    QByteArray var_SmallLayout;
    QByteArray var_OtherLayout;
    QByteArray var_BigLayout;

    static const qint64 var_MaxUnsent = 8 * 1024 * 1024;

    std::unique_ptr<TestPeer> login(const QString& pUser)
    {
        auto peer = std::make_unique<TestPeer>();
        const auto answer = peer->login(var_Run.port, var_Instance, pUser);
        if (!answer || answer->command != IdentityAccepted)
            return nullptr;
        return peer;
    }

    int activityRows(const QString& pUser)
    {
        return var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = %1").arg(sqlText(pUser)))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Layouts.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrv_out_")), &error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("out"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        for (const char* type : {"CLIENT", "TERMINAL"})
            QVERIFY(var_Schema.setServerSetting(QStringLiteral("%1/SocketTimeOut").arg(QLatin1String(type)), QStringLiteral("0")));
        for (const char* user : {"office", "leaver", "slowoffice", "relayoffice"})
            QVERIFY(var_Schema.addUser(QString::fromLatin1(user), QStringLiteral("CLIENT"), var_Instance));
        for (const char* user : {"slow", "sender", "relayer", "witness", "stalled", "fetcher", "filesender", "bigreader", "bigsender", "bigstalled", "asker",
                                 "holder", "edgereader", "changed0", "changed1", "changed2", "changed3", "changed4", "changed5"})
            QVERIFY(var_Schema.addUser(QString::fromLatin1(user), QStringLiteral("TERMINAL"), var_Instance));

        // A layout without a frame's marks, so that a stray byte shows.
        var_SmallLayout = "%PDF-1.4 " + QByteArray(3000, 'L') + " %%EOF";
        QFile layout(var_Layouts.filePath(QStringLiteral("L2.pdf")));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        QCOMPARE(layout.write(var_SmallLayout), var_SmallLayout.size());
        layout.close();
        var_OtherLayout = "%PDF-1.4 " + QByteArray(2000, 'M') + " %%EOF";
        QFile other(var_Layouts.filePath(QStringLiteral("L3.pdf")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        QCOMPARE(other.write(var_OtherLayout), var_OtherLayout.size());
        other.close();
        // A layout larger than the bound on what a connection may hold unsent.
        var_BigLayout = "%PDF-1.4 ";
        while (var_BigLayout.size() < var_MaxUnsent + var_MaxUnsent / 2)
            var_BigLayout += QByteArray::number(var_BigLayout.size()) + ' ';
        QFile big(var_Layouts.filePath(QStringLiteral("BIG.pdf")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QCOMPARE(big.write(var_BigLayout), var_BigLayout.size());
        big.close();

        var_Proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(var_Proxy->listen());
        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.dbHost = QStringLiteral("127.0.0.1");
        var_Run.dbPort = var_Proxy->port();
        var_Run.dbTimeOut = 60;
        var_Run.writeFiles();
        QSettings module(var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), QSettings::IniFormat);
        module.setValue(QStringLiteral("NETWORK/Folder/Layouts"), var_Layouts.path());
        module.sync();
        QSettings server(var_Run.settingsFolder() + QStringLiteral("/KR_Server_Settings.ini"), QSettings::IniFormat);
        server.setValue(QStringLiteral("CONNECTIONS/MaxUnsentBytes"), var_MaxUnsent);
        server.sync();
        QCOMPARE(server.status(), QSettings::NoError);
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

    // Connections refused or never identified leave no user behind: no
    // journal entry is removed and the office clients get no reload for
    // them, while a real user's leaving still does both.
    void refusedConnectionsCleanNothing()
    {
        auto office = login(QStringLiteral("office"));
        QVERIFY(office);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifest_activity (job, `order`, user) VALUES "
                                               "('PROJECT', 'U1', 'Unknown'), ('PROJECT', 'X1', 'Person leaver')")));
        const int logAt = var_Run.log().size();
        int refused = 0;
        for (const char* name : {"nobody1", "nobody2", "nobody3", "office"}) {
            TestPeer peer;
            // The connected user logs in again from another machine.
            const QHostAddress from(qstrcmp(name, "office") == 0 ? QStringLiteral("127.0.0.2") : QString());
            const auto answer = peer.login(var_Run.port, var_Instance, QString::fromLatin1(name), from);
            QVERIFY(answer);
            QCOMPARE(answer->command, int(IdentityFailed));
            QVERIFY(peer.waitClosed());
            ++refused;
        }
        {
            TestPeer silent;
            QVERIFY(silent.connectTo(var_Run.port));
            QVERIFY(silent.next());
            ++refused;
        }
        // Every one of them has ended before the real user leaves.
        const auto closed = [&] {
            const QStringList lines = var_Run.logTexts().mid(logAt);
            return int(std::count_if(lines.begin(), lines.end(),
                                     [](const QString& pLine) { return pLine.startsWith(QStringLiteral("  Closed User: ")); }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(closed(), refused, 20000);
        {
            auto leaver = login(QStringLiteral("leaver"));
            QVERIFY(leaver);
        }
        QTRY_COMPARE_WITH_TIMEOUT(activityRows(QStringLiteral("Person leaver")), 0, 20000);
        QCOMPARE(activityRows(QStringLiteral("Unknown")), 1);

        // Reloads sent before the real user's entries were gone arrive before
        // a relay sent now: at most that user's own.
        QVERIFY(office->send(Relay, "1010|mark"));
        int reloads = 0;
        for (;;) {
            const auto frame = office->next();
            QVERIFY(frame);
            if (frame->command == 1010)
                break;
            if (frame->command == 1040)
                ++reloads;
        }
        QVERIFY2(reloads <= 1, qPrintable(QString::number(reloads)));
    }

    // Relays written to an office client while its connection's thread waits
    // on the database for the client's own command, more than the connection
    // takes at once: the answer, written when the database is back, follows
    // the relay cut short instead of landing inside it.
    void answerAfterCutRelay()
    {
        RawPeer slow;
        QVERIFY(slow.login(var_Run.port, var_Instance, QStringLiteral("slowoffice")));
        RawPeer sender;
        QVERIFY(sender.login(var_Run.port, var_Instance, QStringLiteral("relayoffice"), false));
        const auto payload = [](int pRelay) { return QByteArray::number(pRelay) + ':' + QByteArray(1024 * 1024, 'c'); };
        const int relays = 6;
        QByteArray echoes;
        for (int i = 0; i < relays; ++i)
            echoes += "#1010#" + payload(i) + ';';

        var_Proxy->freeze(true);
        auto thaw = qScopeGuard([&] { var_Proxy->freeze(false); });
        // A slab cancel asks the database: the connection's thread waits.
        QVERIFY(slow.send("#1011#NOSUCH;"));
        std::thread writer([&] {
            for (int i = 0; i < relays; ++i)
                sender.send("#5#1010|" + payload(i) + ';');
        });
        const auto joinWriter = qScopeGuard([&] { writer.join(); });
        // The sender has its own copies once every relay has been written to
        // the slow client as far as its connection takes it.
        QVERIFY(QTest::qWaitFor(
            [&] {
                sender.discard(10);
                return sender.received() >= qint64(echoes.size());
            },
            30000));
        thaw.dismiss();
        var_Proxy->freeze(false);

        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        int received = 0;
        int answers = 0;
        while (received < relays || answers == 0) {
            QVERIFY2(slow.read(64 * 1024), qPrintable(QStringLiteral("relay %1").arg(received)));
            QVERIFY2(slow.take(frames, files, error), qPrintable(QStringLiteral("relay %1: %2").arg(received).arg(error)));
            for (const Frame& frame : std::exchange(frames, {})) {
                if (frame.command == 1010) {
                    QVERIFY2(frame.data == payload(received), qPrintable(QString::number(received)));
                    ++received;
                } else if (frame.command >= 1012 && frame.command <= 1015) {
                    ++answers;
                }
            }
        }
    }

    // A peer that reads slowly, asking for files and sending module commands
    // all the while, receives relays up to a mebibyte from another peer, more
    // than its connection holds, so that some are written to it in part:
    // every frame and file arrives whole, each in its order.
    void slowPeerGetsWholeFrames()
    {
        RawPeer slow;
        QVERIFY(slow.login(var_Run.port, var_Instance, QStringLiteral("slow")));
        RawPeer sender;
        QVERIFY(sender.login(var_Run.port, var_Instance, QStringLiteral("sender"), false));
        // The sender reads its own copies on the side.
        const Drain echo(sender);

        const QList<int> sizes{1024 * 1024, 1024 * 1024, 700 * 1024, 1024 * 1024, 64 * 1024};
        const auto payload = [&](int pRelay) {
            return QByteArray::number(pRelay) + ':' + QByteArray(sizes.at(pRelay % sizes.size()), char('a' + pRelay % 26));
        };
        const QList<QPair<int, QByteArray>> answers{{int(FtpError), QByteArray("No File missing.pdf")},
                                                    {int(FtpFile), "L2.pdf|" + QByteArray::number(var_SmallLayout.size())},
                                                    {1007, QByteArray("-2|System_Error")}};
        // Module commands behind pings, so that the connection's thread is
        // busy reading them when the relays come.
        const int bursts = 12;
        QByteArray requests;
        for (int b = 0; b < bursts; ++b)
            requests += QByteArray("#6#;").repeated(8000) + "#1030#missing;#1030#L2;#10#;#1007#1;";

        const int rounds = 6;
        int received = 0;
        for (int round = 0; round < rounds; ++round) {
            std::atomic<bool> sent{false};
            std::thread writer([&] {
                for (int i = 0; i < sizes.size(); ++i)
                    sender.send("#5#1027|" + payload(round * sizes.size() + i) + ';');
                sent = true;
            });
            const auto joinWriter = qScopeGuard([&] { writer.join(); });
            QVERIFY(slow.send(requests));
            // The slow peer reads only once the relays are on their way, so
            // that they fill what the system holds for its connection.
            QTRY_VERIFY_WITH_TIMEOUT(sent, 30000);

            QList<QPair<int, QByteArray>> own;
            QList<QByteArray> files;
            const int expected = (round + 1) * sizes.size();
            while (received < expected || own.size() < bursts * answers.size() || files.size() < bursts) {
                QVERIFY2(slow.read(4096), qPrintable(QStringLiteral("relay %1").arg(received)));
                QList<Frame> frames;
                QString error;
                QVERIFY2(slow.take(frames, files, error), qPrintable(QStringLiteral("relay %1: %2").arg(received).arg(error)));
                for (const Frame& frame : std::as_const(frames)) {
                    if (frame.command == 1027) {
                        QVERIFY2(frame.data == payload(received), qPrintable(QStringLiteral("relay %1: %2")
                                                                                 .arg(received)
                                                                                 .arg(QString::fromLatin1(frame.data.left(20)))));
                        ++received;
                    } else {
                        own.append({frame.command, frame.data});
                    }
                }
            }
            QVERIFY(sent);
            for (int b = 0; b < bursts; ++b)
                QCOMPARE(own.mid(b * answers.size(), answers.size()), answers);
            QCOMPARE(files, QList<QByteArray>(bursts, var_SmallLayout));
        }
    }

    // A terminal fetches layouts while another terminal relays to it, and
    // answers each offer only once a relay has gone out after it, with a file
    // request of its own just before: every file arrives byte for byte and
    // the relay and the answer whole after it.
    void filesNotCutByOtherFrames()
    {
        RawPeer fetcher;
        QVERIFY(fetcher.login(var_Run.port, var_Instance, QStringLiteral("fetcher"), false));
        RawPeer sender;
        QVERIFY(sender.login(var_Run.port, var_Instance, QStringLiteral("filesender"), false));
        const QByteArray offer = "L2.pdf|" + QByteArray::number(var_SmallLayout.size());
        for (int round = 0; round < 20; ++round) {
            QList<Frame> frames;
            QList<QByteArray> files;
            QString error;
            QVERIFY(fetcher.send("#1030#L2;"));
            QVERIFY2(fetcher.readUntil(FtpFile, frames, files, error), qPrintable(error));
            QCOMPARE(frames.last().data, offer);
            frames.clear();

            // The relay reaches every terminal before the offer is answered:
            // the sender has its own copy.
            const QByteArray mark = "mark " + QByteArray::number(round);
            QVERIFY(sender.send("#5#1010|" + mark + ';'));
            QList<Frame> echoes;
            QList<QByteArray> none;
            bool echoed = false;
            while (!echoed) {
                QVERIFY2(sender.readUntil(1010, echoes, none, error), qPrintable(error));
                echoed = std::any_of(echoes.cbegin(), echoes.cend(), [&](const Frame& pFrame) { return pFrame.data == mark; });
                echoes.clear();
            }

            QVERIFY(fetcher.send("#1030#missing;#10#" + offer + ';'));
            bool relayed = false;
            while (!relayed) {
                QVERIFY2(fetcher.readUntil(1010, frames, files, error),
                         qPrintable(QStringLiteral("round %1: %2").arg(round).arg(error)));
                relayed = std::any_of(frames.cbegin(), frames.cend(), [&](const Frame& pFrame) { return pFrame.data == mark; });
            }
            QCOMPARE(files.size(), 1);
            QVERIFY2(files.first() == var_SmallLayout,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromLatin1(files.first().left(40)))));
            // The answer may come before or after the relay: another thread
            // of the server hands relays to the connections.
            QVERIFY2(fetcher.readUntil(FtpError, frames, files, error), qPrintable(error));
            const auto answer =
                std::find_if(frames.cbegin(), frames.cend(), [](const Frame& pFrame) { return pFrame.command == FtpError; });
            QCOMPARE(answer->data, QByteArray("No File missing.pdf"));
            QCOMPARE(files.size(), 1);
        }
    }

    // Files asked for one after another before the first offer is answered:
    // each answer fetches the file of its own offer, in the order asked.
    // Past the files a connection may have offered and not fetched, a
    // request is answered with an error, in its place among the answers.
    void offersAnsweredInTheirOrder()
    {
        RawPeer asker;
        QVERIFY(asker.login(var_Run.port, var_Instance, QStringLiteral("asker"), false));
        const int asked = KR_SocketModuleBase::var_MaxOfferedFiles + 1;
        QByteArray requests;
        QList<QByteArray> expected;
        for (int i = 0; i < asked; ++i) {
            const bool small = i % 3 != 1;
            requests += small ? "#1030#L2;" : "#1030#L3;";
            if (i + 1 < asked)
                expected.append(small ? var_SmallLayout : var_OtherLayout);
        }
        QVERIFY(asker.send(requests));
        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        for (int i = 0; i + 1 < asked; ++i) {
            QVERIFY2(asker.readUntil(FtpFile, frames, files, error), qPrintable(QStringLiteral("offer %1: %2").arg(i).arg(error)));
            QCOMPARE(frames.size(), 1);
            const Frame offer = frames.takeFirst();
            QCOMPARE(offer.data, (expected.at(i) == var_SmallLayout ? QByteArray("L2.pdf|") : QByteArray("L3.pdf|"))
                                     + QByteArray::number(expected.at(i).size()));
            QVERIFY(asker.send("#10#" + offer.data + ';'));
        }
        QVERIFY2(asker.readUntil(FtpError, frames, files, error), qPrintable(error));
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().data, QByteArray::number(KR_SocketModuleBase::var_MaxOfferedFiles)
                                          + " files offered are not fetched yet: L3.pdf is not offered");
        QCOMPARE(files.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(files.at(i) == expected.at(i), qPrintable(QStringLiteral("file %1: %2").arg(i).arg(QString::fromLatin1(files.at(i).left(12)))));
        // Nothing is left offered: the next request is offered at once.
        QVERIFY(asker.send("#1030#L3;"));
        QVERIFY2(asker.readUntil(FtpFile, frames, files, error), qPrintable(error));
        QCOMPARE(frames.last().data, "L3.pdf|" + QByteArray::number(var_OtherLayout.size()));
    }

    void layoutChangedBeforeItsFetch_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("rewritten");
        // Done to the file without writing it: "rename" (archived under
        // another name), "chmod" (its rights changed).
        QTest::addColumn<QString>("touched");
        const QByteArray offered = "%PDF-1.4 " + QByteArray(991, 'O');
        QTest::newRow("unchanged") << "changed0" << QByteArray() << QString();
        QTest::newRow("grown, a frame written in") << "changed1" << offered + "#1010#injected;" + QByteArray(501, 'G') << QString();
        QTest::newRow("shrunk") << "changed2" << offered.left(400) << QString();
        QTest::newRow("same size, other bytes") << "changed3" << "%PDF-1.4 " + QByteArray(991, 'S') << QString();
        QTest::newRow("renamed away") << "changed4" << QByteArray() << "rename";
        QTest::newRow("rights changed") << "changed5" << QByteArray() << "chmod";
    }

    // A layout of 1000 bytes is saved over in place, archived or given other
    // rights between its offer and the terminal's answer: exactly the offered
    // bytes follow the offer and the frames after them stay frames, or the
    // connection is closed with nothing after the offer; no byte of the file
    // is ever read as a frame, and a file whose bytes stay is sent.
    void layoutChangedBeforeItsFetch()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, rewritten);
        QFETCH(QString, touched);
        const QByteArray offered = "%PDF-1.4 " + QByteArray(991, 'O');
        const QString name = QStringLiteral("C_%1").arg(user);
        const QString path = var_Layouts.filePath(name + QStringLiteral(".pdf"));
        {
            QFile layout(path);
            QVERIFY(layout.open(QIODevice::WriteOnly));
            QCOMPARE(layout.write(offered), offered.size());
            // Saved well before it is asked for, as layouts are.
            QVERIFY(layout.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }

        RawPeer peer;
        QVERIFY(peer.login(var_Run.port, var_Instance, user, false));
        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        QVERIFY(peer.send("#1030#" + name.toUtf8() + ';'));
        QVERIFY2(peer.readUntil(FtpFile, frames, files, error), qPrintable(error));
        const QByteArray offer = frames.last().data;
        QCOMPARE(offer, name.toUtf8() + ".pdf|1000");
        frames.clear();

        if (!rewritten.isEmpty()) {
            QFile layout(path);
            QVERIFY(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(layout.write(rewritten), rewritten.size());
        }
        if (!touched.isEmpty()) {
            // Later than the offer by the file system's clock, which ticks
            // coarsely, as an exporter's rename or chmod is.
            const QDateTime offeredAt = QFileInfo(path).metadataChangeTime();
            const QString probe = var_Layouts.filePath(name + QStringLiteral(".probe"));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    QFile file(probe);
                    return file.open(QIODevice::WriteOnly) && file.write("p") == 1 && file.flush()
                           && QFileInfo(probe).metadataChangeTime() > offeredAt;
                },
                10000));
            QVERIFY(QFile::remove(probe));
            if (touched == QLatin1String("rename"))
                QVERIFY(QFile::rename(path, var_Layouts.filePath(name + QStringLiteral(".archived"))));
            else
                QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }
        const int logAt = var_Run.log().size();
        QVERIFY(peer.send("#10#" + offer + ";#1030#missing;"));
        bool answered = false;
        QElapsedTimer timer;
        timer.start();
        while (!answered && !peer.ended() && timer.elapsed() < 20000) {
            peer.read(64 * 1024, 1000);
            QVERIFY2(peer.take(frames, files, error), qPrintable(error));
            answered = std::any_of(frames.cbegin(), frames.cend(), [](const Frame& pFrame) { return pFrame.command == FtpError; });
        }
        QVERIFY2(std::none_of(frames.cbegin(), frames.cend(), [](const Frame& pFrame) { return pFrame.command == 1010; }),
                 "a byte of the file was read as a frame");
        if (answered) {
            QCOMPARE(files.size(), 1);
            QVERIFY2(files.first() == offered, qPrintable(QString::fromLatin1(files.first().left(40))));
            QCOMPARE(frames.size(), 1);
            QCOMPARE(frames.first().data, QByteArray("No File missing.pdf"));
        } else {
            // Failed where the terminal sees it: the connection is gone, and
            // nothing came after the offer.
            QVERIFY2(!rewritten.isEmpty(), "the unchanged layout was not sent");
            QVERIFY2(peer.ended(), qPrintable(QStringLiteral("neither the answer nor the end came; %1 bytes wait").arg(peer.unread())));
            QVERIFY(files.isEmpty());
            QVERIFY(frames.isEmpty());
            QCOMPARE(peer.unread(), qsizetype(0));
            QVERIFY(var_Run.waitLogSince(
                logAt, QRegularExpression(QStringLiteral("^\\(\\d{5}\\) %1 - Person %1; .*the connection is closed: the file .*%2\\.pdf")
                                              .arg(user, name))));
        }
    }

    // A file larger than the bound goes whole to a peer that reads it slowly
    // while relays come; a peer that asked for it and reads nothing is still
    // closed once the relays waiting besides the file pass the bound.
    void slowReaderGetsLargeFile()
    {
        RawPeer sender;
        QVERIFY(sender.login(var_Run.port, var_Instance, QStringLiteral("bigsender"), false));
        // The sender reads its own copies on the side.
        const Drain echo(sender);
        const QByteArray offer = "BIG.pdf|" + QByteArray::number(var_BigLayout.size());
        const auto relay = [](int pRelay) { return QByteArray::number(pRelay) + ':' + QByteArray(1000, 'r'); };

        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        {
        RawPeer reader;
        QVERIFY(reader.login(var_Run.port, var_Instance, QStringLiteral("bigreader")));
        QVERIFY(reader.send("#1030#BIG;"));
        QVERIFY2(reader.readUntil(FtpFile, frames, files, error), qPrintable(error));
        QCOMPARE(frames.last().data, offer);
        frames.clear();
        QVERIFY(reader.send("#10#" + offer + ';'));
        // A relay for every half mebibyte the reader takes, in chunks of a
        // few kibibytes, the first before it reads any of the file.
        int relays = 0;
        qint64 readAt = reader.received();
        int got = 0;
        while (files.isEmpty() || got < relays) {
            if (reader.received() >= readAt) {
                QVERIFY(sender.send("#5#1010|" + relay(relays++) + ';'));
                readAt += 512 * 1024;
            }
            QVERIFY2(reader.read(4096), qPrintable(QStringLiteral("after %1 bytes, %2 relays: %3")
                                                       .arg(reader.received())
                                                       .arg(relays)
                                                       .arg(var_Run.logTexts().filter(QStringLiteral("bigreader")).join('\n'))));
            QVERIFY2(reader.take(frames, files, error), qPrintable(error));
            for (const Frame& frame : std::exchange(frames, {})) {
                if (frame.command == 1010)
                    QCOMPARE(frame.data, relay(got++));
            }
        }
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first() == var_BigLayout);
        QVERIFY(relays > 10);
        }
        files.clear();

        const int logAt = var_Run.log().size();
        RawPeer stalled;
        QVERIFY(stalled.login(var_Run.port, var_Instance, QStringLiteral("bigstalled")));
        QVERIFY(stalled.send("#1030#BIG;"));
        QVERIFY2(stalled.readUntil(FtpFile, frames, files, error), qPrintable(error));
        QVERIFY(stalled.send("#10#" + offer + ';'));
        const QRegularExpression closed(QStringLiteral("^\\(\\d{5}\\) bigstalled - Person bigstalled; .*the connection is closed"));
        const QByteArray large(1024 * 1024, 's');
        for (int i = 0; i < 40 && !var_Run.waitLogSince(logAt, closed, nullptr, 200); ++i)
            QVERIFY(sender.send("#5#1010|" + large + ';'));
        QVERIFY2(var_Run.waitLogSince(logAt, closed), qPrintable(var_Run.logTexts().mid(logAt).join('\n')));
        QVERIFY(stalled.readToEnd());
    }

    // What waits behind an offered file counts against the bound: a peer
    // that leaves an offer unanswered and asks for large answers is closed
    // once they pass it, while one that asks for answers just below it
    // before it answers the offer of a file larger than the bound, and then
    // reads slowly, gets the file and every answer whole.
    void heldAnswersCountAgainstTheBound()
    {
        const QByteArray offer = "BIG.pdf|" + QByteArray::number(var_BigLayout.size());
        QList<Frame> frames;
        QList<QByteArray> files;
        QString error;
        {
            // Answers of just below a mebibyte each, up to just below the bound.
            const int answers = int(var_MaxUnsent / (1024 * 1024));
            const auto name = [](int pAnswer) {
                return QByteArray::number(pAnswer) + QByteArray(1024 * 1024 - 8 * 1024, 'e');
            };
            RawPeer reader;
            QVERIFY(reader.login(var_Run.port, var_Instance, QStringLiteral("edgereader")));
            const int logAt = var_Run.log().size();
            QVERIFY(reader.send("#1030#BIG;"));
            QVERIFY2(reader.readUntil(FtpFile, frames, files, error), qPrintable(error));
            QCOMPARE(frames.last().data, offer);
            frames.clear();
            for (int i = 0; i < answers; ++i)
                QVERIFY(reader.send("#1030#" + name(i) + ';'));
            QVERIFY(reader.send("#10#" + offer + ';'));
            int got = 0;
            while (files.isEmpty() || got < answers) {
                QVERIFY2(reader.read(64 * 1024), qPrintable(QStringLiteral("after %1 bytes, %2 answers: %3")
                                                                .arg(reader.received())
                                                                .arg(got)
                                                                .arg(var_Run.logTexts().mid(logAt).join('\n'))));
                QVERIFY2(reader.take(frames, files, error), qPrintable(error));
                for (const Frame& frame : std::exchange(frames, {})) {
                    QCOMPARE(frame.command, int(FtpError));
                    QVERIFY2(frame.data == "No File " + name(got) + ".pdf", qPrintable(QString::number(got)));
                    QVERIFY2(!files.isEmpty(), "an answer before the file");
                    ++got;
                }
            }
            QCOMPARE(files.size(), 1);
            QVERIFY(files.first() == var_BigLayout);
        }
        files.clear();

        const int logAt = var_Run.log().size();
        RawPeer holder;
        QVERIFY(holder.login(var_Run.port, var_Instance, QStringLiteral("holder")));
        QVERIFY(holder.send("#1030#L2;"));
        QVERIFY2(holder.readUntil(FtpFile, frames, files, error), qPrintable(error));
        const QRegularExpression closed(QStringLiteral("^\\(\\d{5}\\) holder - Person holder; .*the connection is closed"));
        const QByteArray ask = "#6#;#1030#" + QByteArray(1024 * 1024, 'h') + ';';
        for (int i = 0; i < 40 && !var_Run.waitLogSince(logAt, closed, nullptr, 200); ++i) {
            if (!holder.send(ask))
                break;
        }
        QVERIFY2(var_Run.waitLogSince(logAt, closed), "answers held behind an unanswered offer pass the bound");
        QVERIFY(holder.readToEnd());
    }

    // A peer that stops reading is closed once more than the bound waits for
    // it, with a line that names it; the others go on receiving.
    void stalledPeerClosedAtBound()
    {
        auto sender = login(QStringLiteral("relayer"));
        QVERIFY(sender);
        auto witness = login(QStringLiteral("witness"));
        QVERIFY(witness);
        RawPeer stalled;
        QVERIFY(stalled.login(var_Run.port, var_Instance, QStringLiteral("stalled")));
        const int logAt = var_Run.log().size();

        const QRegularExpression closed(QStringLiteral("^\\(\\d{5}\\) stalled - Person stalled; .*the connection is closed"));
        const int relays = 40;
        const auto payload = [](int pRelay) { return QByteArray::number(pRelay) + ':' + QByteArray(1024 * 1024, 'z'); };
        for (int i = 0; i < relays; ++i) {
            QVERIFY(sender->send(Relay, "1027|" + payload(i)));
            for (TestPeer* peer : {sender.get(), witness.get()}) {
                const auto frame = peer->nextOf(1027, 30000);
                QVERIFY2(frame, qPrintable(QString::number(i)));
                QVERIFY2(frame->data == payload(i), qPrintable(QString::number(i)));
            }
        }
        LogLine line;
        QVERIFY2(var_Run.waitLogSince(logAt, closed, &line), qPrintable(var_Run.logTexts().mid(logAt).join('\n')));
        QCOMPARE(line.tag, QStringLiteral("WRN"));
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: .* stalled\\.+ "))));
        // What it still gets is what the system held on the way, not all.
        QVERIFY(stalled.readToEnd());
        QVERIFY2(stalled.received() < qint64(relays) * 1024 * 1024, qPrintable(QString::number(stalled.received())));

        QVERIFY(sender->send(Relay, "1027|after"));
        const auto after = witness->nextOf(1027);
        QVERIFY(after);
        QCOMPARE(after->data, QByteArray("after"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerOutput)
#include "tst_KR_ServerOutput.moc"
