#include "KR_DbProxy.h"
#include "KR_ServerTestKit.h"
#include "KR_SocketModuleBase.h"
#include "KR_TimerBound.h"

#include <QScopeGuard>
#include <QSet>

using namespace KR_ServerTestKit;

// The server under hostile or broken peers and a hung database: one server,
// reaching its schema through a proxy the test can freeze, with a low
// descriptor limit so that its connection cap is within reach.
class tst_KR_ServerHostile : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    std::unique_ptr<KR_DbProxy> var_Proxy;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Lines;

    // Longer than the refusal during a database outage (two time-outs).
    static const int var_DefaultTimeOut = 4000;
    static const int var_FileLimit = 320;
    static const int var_DbTimeOut = 1;
    // How often the server sums up what it does not log one by one.
    static const int var_LogPeriod = 5000;

    std::map<QString, std::unique_ptr<TestPeer>> var_Peers;

    std::unique_ptr<TestPeer> login(const QString& pUser, int pExpected = 2)
    {
        auto peer = std::make_unique<TestPeer>();
        const auto answer = peer->login(var_Run.port, var_Instance, pUser);
        if (!answer || answer->command != pExpected)
            return nullptr;
        return peer;
    }

    // The user's accepted connection, logged in once and kept for the whole
    // run (a new login right after a close could still meet the old one).
    TestPeer* peer(const QString& pUser)
    {
        std::unique_ptr<TestPeer>& kept = var_Peers[pUser];
        if (!kept || !kept->isConnected())
            kept = login(pUser);
        return kept.get();
    }

    // Waits for a frame of the command with the data, skipping others.
    static bool receives(TestPeer* pPeer, int pCommand, const QByteArray& pData, int pTimeout = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < pTimeout) {
            const auto frame = pPeer->nextOf(pCommand, pTimeout - int(timer.elapsed()));
            if (!frame)
                return false;
            if (frame->data == pData)
                return true;
        }
        return false;
    }

    // A server of its own with the same low descriptor limit, for a flood
    // counted from a known start: its own instance, with users pUsers
    // (name, type), reaching the database through pProxy, with pLayouts as
    // its layouts folder.
    bool startSmallServer(ServerRun& pRun, KR_DbProxy& pProxy, const QString& pLayouts,
                          const QList<QPair<QString, QString>>& pUsers)
    {
        const QString instance = uniqueName(QStringLiteral("hs"));
        if (!var_Schema.addInstance(instance))
            return false;
        for (const auto& user : pUsers) {
            if (!var_Schema.addUser(user.first, user.second, instance))
                return false;
        }
        if (!var_Schema.grantAccounts() || !pProxy.listen())
            return false;
        pRun.instance = instance;
        pRun.database = var_Schema.name();
        pRun.dbHost = QStringLiteral("127.0.0.1");
        pRun.dbPort = pProxy.port();
        pRun.dbTimeOut = 60;
        pRun.fileLimit = var_FileLimit;
        pRun.moduleIni = QStringLiteral("[GENERAL]\n[NETWORK]\nFolder/Layouts=%1\n").arg(pLayouts);
        pRun.writeFiles();
        return pRun.start() && pRun.waitListening() > 0;
    }

    // Unidentified connections from four addresses, each below its cap.
    static bool connectFlood(quint16 pPort, int pCount, std::vector<std::unique_ptr<QTcpSocket>>& pFlood)
    {
        for (int i = 0; i < pCount; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            if (!socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i % 4))))
                return false;
            socket->connectToHost(QHostAddress::LocalHost, pPort);
            if (!socket->waitForConnected(5000))
                return false;
            pFlood.push_back(std::move(socket));
        }
        return true;
    }

    static qsizetype closedCount(const std::vector<std::unique_ptr<QTcpSocket>>& pFlood)
    {
        return std::count_if(pFlood.cbegin(), pFlood.cend(), [](const std::unique_ptr<QTcpSocket>& pSocket) {
            return pSocket->state() == QAbstractSocket::UnconnectedState;
        });
    }

    // One try of a newcomer: the connection, when it is greeted, with its
    // identity sent. At the connection limit the server closes a newcomer at
    // once while it is still making room, and a program tries again.
    std::unique_ptr<TestPeer> newcomerTry(const QHostAddress& pFrom, const QString& pUser)
    {
        auto newcomer = std::make_unique<TestPeer>();
        if (newcomer->connectTo(var_Run.port, QHostAddress::LocalHost, pFrom) && newcomer->identify(var_Instance, pUser))
            return newcomer;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrv_hostile_")), &error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("ho"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("DEFAULT/SocketTimeOut"), QString::number(var_DefaultTimeOut)));
        for (const char* type : {"CLIENT", "TERMINAL", "PLC"})
            QVERIFY(var_Schema.setServerSetting(QStringLiteral("%1/SocketTimeOut").arg(QLatin1String(type)), "0"));
        for (const char* user : {"ca", "cb", "cu", "cf", "cz", "cr", "cs", "cn", "co"})
            QVERIFY(var_Schema.addUser(QString::fromLatin1(user), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("ta"), QStringLiteral("TERMINAL"), var_Instance, QString(),
                                   QStringLiteral("pw"), true, QStringLiteral("%"), QStringLiteral("LINE")));
        QVERIFY(var_Schema.addUser(QStringLiteral("ti"), QStringLiteral("TERMINAL"), var_Instance, QString(),
                                   QStringLiteral("pw"), true, QStringLiteral("%"), QStringLiteral("INFO")));
        QVERIFY(var_Schema.addUser(QStringLiteral("pipe"), QStringLiteral("CLIENT"), var_Instance, QString(),
                                   QStringLiteral("se|cret")));
        QVERIFY(var_Schema.addUser(QStringLiteral("hash"), QStringLiteral("CLIENT"), var_Instance,
                                   QStringLiteral("Anna #1")));
        // A row left by a server that was killed.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifest_activity (job, `order`, user) VALUES ('PROJECT', 'O1', 'gone')")));

        // A line folder with its backup folder for the file requests.
        QVERIFY(QDir().mkpath(var_Lines.filePath(QStringLiteral("L1/backup/old"))));
        QVERIFY(QDir().mkpath(var_Lines.filePath(QStringLiteral("L1/P1"))));

        var_Proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(var_Proxy->listen());
        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.dbHost = QStringLiteral("127.0.0.1");
        var_Run.dbPort = var_Proxy->port();
        var_Run.dbTimeOut = var_DbTimeOut;
        var_Run.fileLimit = var_FileLimit;
        var_Run.logPeriodMs = var_LogPeriod;
        var_Run.moduleIni = QStringLiteral("[GENERAL]\n[DEPARTMENTS]\nSAW/L1/Path=%1\n").arg(var_Lines.filePath(QStringLiteral("L1")));
        var_Run.writeFiles();
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
    }

    void cleanupTestCase()
    {
        if (var_Proxy)
            var_Proxy->freeze(false);
        if (!var_Run.isRunning())
            return;
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
    }

    // The journal holds only live connections: the server empties it at start.
    void activityJournalEmptiedAtStart()
    {
        QTRY_COMPARE_WITH_TIMEOUT(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity")).toInt(), 0,
                                  10000);
    }

    // Pings do not keep an unidentified peer, and it may not send a long run
    // of bytes without a frame end.
    void unidentifiedPeers()
    {
        QElapsedTimer timer;
        timer.start();
        TestPeer pinging;
        QVERIFY(pinging.connectTo(var_Run.port));
        QVERIFY(pinging.next());
        while (pinging.isConnected() && timer.elapsed() < var_DefaultTimeOut + 5000) {
            pinging.send(6);
            pinging.waitClosed(200);
        }
        QVERIFY2(!pinging.isConnected(), "a pinging peer stays unidentified for ever");
        // Not before its time-out: the server's is a precise timer.
        QVERIFY2(timer.elapsed() >= KR_TimerBound::leastElapsed(var_DefaultTimeOut, Qt::PreciseTimer),
                 qPrintable(QString::number(timer.elapsed())));

        TestPeer talker;
        QVERIFY(talker.connectTo(var_Run.port));
        QVERIFY(talker.next());
        talker.sendRaw(QByteArray(70 * 1024, 'a'));
        // Well before its time-out would close it.
        QVERIFY2(talker.waitClosed(var_DefaultTimeOut / 2), "70 KiB without a frame end before the identification");
    }

    // Past the cap the unidentified connection that has waited longest is
    // closed for each new one, with one warning for the whole flood and their
    // count once a period, so that a peer logs in while the flood holds the
    // server's every connection; the flood comes from several addresses,
    // each below its own cap.
    void floodPastTheCap()
    {
        const int logAt = var_Run.log().size();
        QElapsedTimer elapsed;
        elapsed.start();
        const QRegularExpression atCap(QStringLiteral("^Connection limit \\(\\d+\\) reached, (\\d+) of them not yet identified"));
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        const auto connectFlood = [&](int pCount) {
            for (int i = 0; i < pCount; ++i) {
                auto socket = std::make_unique<QTcpSocket>();
                if (!socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i % 4))))
                    return false;
                socket->connectToHost(QHostAddress::LocalHost, var_Run.port);
                if (!socket->waitForConnected(5000))
                    return false;
                flood.push_back(std::move(socket));
            }
            return true;
        };
        QVERIFY(connectFlood(120));

        // A newcomer from another address gets in, twice, with the flood
        // still coming between, once the server has taken in what came so
        // far: every connection it serves (its cap at its descriptor limit)
        // is the flood's.
        const qsizetype cap = (var_FileLimit - 64) / 4;
        const auto settled = [&] {
            const auto closed = std::count_if(flood.cbegin(), flood.cend(), [](const std::unique_ptr<QTcpSocket>& pSocket) {
                return pSocket->state() == QAbstractSocket::UnconnectedState;
            });
            return closed >= qsizetype(flood.size()) - cap;
        };
        for (const char* user : {"cn", "co"}) {
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
            std::unique_ptr<TestPeer> newcomer;
            QTRY_VERIFY2_WITH_TIMEOUT(
                (newcomer = newcomerTry(QHostAddress(QStringLiteral("127.0.0.3")), QString::fromLatin1(user))) != nullptr,
                "no greeting at the cap", 20000);
            const auto answer = newcomer->next();
            QVERIFY2(answer, "closed at the cap");
            QCOMPARE(answer->command, 2);
            QVERIFY(connectFlood(40));
        }
        // The server has taken in the last of the flood too.
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
        // The first ones have been closed without a word past the greeting.
        QVERIFY(flood.front()->waitForDisconnected(30000) || flood.front()->state() == QAbstractSocket::UnconnectedState);
        // One warning for the whole flood.
        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, atCap, &line));
        QCOMPARE(line.tag, QStringLiteral("WRN"));
        QVERIFY2(atCap.match(line.text).captured(1).toInt() > 32, qPrintable(line.text));
        const QStringList lines = var_Run.logTexts().mid(logAt);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Connection limit"))).size(), 1);
        flood.clear();
        QVERIFY(var_Run.isRunning());
        // The connections closed at the cap are summed up once a period, not
        // logged one by one.
        const QRegularExpression closedAtCap(
            QStringLiteral("^(\\d+) more connections closed at the connection limit \\(\\d+\\) in the last \\d+ s"));
        const auto summed = [&](const QRegularExpression& pPattern) {
            int count = 0;
            for (const QString& text : var_Run.logTexts().mid(logAt)) {
                const auto match = pPattern.match(text);
                if (match.hasMatch())
                    count += match.captured(1).toInt();
            }
            return count;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(summed(closedAtCap) + 1 >= 200 - int(cap), qPrintable(var_Run.logText()),
                                  2 * var_LogPeriod + 20000);
        // So are the closes of the flood's connections the server held: only
        // the first three of them are logged (again after a period without
        // one).
        const QRegularExpression closedUnaccepted(QStringLiteral("^(\\d+) more connections closed before they were accepted"));
        QTRY_VERIFY2_WITH_TIMEOUT(summed(closedUnaccepted) > 0, qPrintable(var_Run.logText()), 2 * var_LogPeriod + 20000);
        const QStringList closedLines =
            var_Run.logTexts().mid(logAt).filter(QRegularExpression(QStringLiteral("^  Closed User: .* - Unknown\\.+ - ")));
        QVERIFY2(closedLines.size() <= 3 * (1 + elapsed.elapsed() / var_LogPeriod), qPrintable(QStringLiteral("%1 lines, the first: %2")
                                                        .arg(closedLines.size())
                                                        .arg(closedLines.value(0))));
        // Kept once accepted, so the waiting loop's checks log in only until then.
        QTRY_VERIFY_WITH_TIMEOUT(peer(QStringLiteral("cf")) != nullptr, 20000);
    }

    // Unidentified connections from one address stop well below the cap:
    // a peer from another address logs in during the flood, and one from
    // the flood's address once it has gone.
    void floodFromOneAddress()
    {
        const int logAt = var_Run.log().size();
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        for (int i = 0; i < 80; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, var_Run.port);
            QVERIFY(socket->waitForConnected(5000));
            flood.push_back(std::move(socket));
        }
        std::unique_ptr<TestPeer> newcomer;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (newcomer = newcomerTry(QHostAddress(QStringLiteral("127.0.0.2")), QStringLiteral("cs"))) != nullptr,
            "no greeting during the flood", 20000);
        const auto answer = newcomer->next();
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        LogLine line;
        QVERIFY(var_Run.waitLogSince(
            logAt, QRegularExpression(QStringLiteral("^Unidentified connections from 127\\.0\\.0\\.1 at their limit \\(32\\)")),
            &line));
        QCOMPARE(line.tag, QStringLiteral("WRN"));

        // Once the flood has gone, that address logs in again.
        flood.clear();
        newcomer->socket().abort();
        QTRY_VERIFY_WITH_TIMEOUT(peer(QStringLiteral("cs")) != nullptr, 20000);
    }

    // A peer whose identity has arrived while the database holds its
    // identification up is never closed to make room for a flood: once the
    // database answers, it gets in.
    void identifyingPeerNotEvicted()
    {
        QTemporaryDir layouts;
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        ServerRun run;
        QVERIFY(startSmallServer(run, proxy, layouts.path(), {{QStringLiteral("hn"), QStringLiteral("CLIENT")}}));
        auto thaw = qScopeGuard([&] { proxy.freeze(false); });
        proxy.freeze(true);
        const qint64 held = proxy.held();
        TestPeer newcomer;
        QVERIFY(newcomer.socket().bind(QHostAddress(QStringLiteral("127.0.0.4"))));
        QVERIFY(newcomer.connectTo(run.port));
        QVERIFY2(newcomer.identify(run.instance, QStringLiteral("hn")), "no greeting");
        // The identification waits on the database.
        QTRY_VERIFY_WITH_TIMEOUT(proxy.held() > held, 20000);

        std::vector<std::unique_ptr<QTcpSocket>> flood;
        QVERIFY(connectFlood(run.port, 100, flood));
        const qsizetype cap = (var_FileLimit - 64) / 4;
        // The flood has been taken in (the newcomer is the connection that
        // has waited longest).
        QTRY_VERIFY_WITH_TIMEOUT(closedCount(flood) >= qsizetype(flood.size()) - cap, 20000);
        QVERIFY2(newcomer.isConnected(), "closed to make room while it is being identified");
        proxy.freeze(false);
        thaw.dismiss();
        const auto answer = newcomer.next(20000);
        QVERIFY2(answer, "closed to make room while it is being identified");
        QCOMPARE(answer->command, 2);
        flood.clear();
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // A flood of refused identifications, then a trickle of probes that
    // never identify (a monitoring probe, a device retrying): a real peer's
    // refusal is in the log within a summary period, and the flood's
    // refusals, all of one text, take their first three lines and a count.
    void refusalDuringATrickleAfterAFlood()
    {
        QTemporaryDir layouts;
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        ServerRun run;
        run.logPeriodMs = 3000;
        QVERIFY(startSmallServer(run, proxy, layouts.path(), {{QStringLiteral("hr"), QStringLiteral("CLIENT")}}));
        const int logAt = run.log().size();
        const QByteArray oldVersion("#0#fl|flood|%2|%3|1.0.0;");
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        for (int i = 0; i < 56; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QVERIFY(socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(20 + i % 8))));
            socket->connectToHost(QHostAddress::LocalHost, run.port);
            QVERIFY(socket->waitForConnected(5000));
            socket->write(oldVersion);
            flood.push_back(std::move(socket));
        }
        // Every one is refused and closed.
        QTRY_VERIFY_WITH_TIMEOUT(closedCount(flood) == qsizetype(flood.size()), 20000);

        // Probes come and go every 700 ms, before and after the real peer.
        std::vector<std::unique_ptr<TestPeer>> probes;
        QElapsedTimer trickle;
        trickle.start();
        qint64 nextProbe = 0;
        const auto probe = [&] {
            if (trickle.elapsed() < nextProbe)
                return;
            nextProbe += 700;
            probes.push_back(std::make_unique<TestPeer>());
            probes.back()->connectTo(run.port);
            if (probes.size() > 1)
                probes.at(probes.size() - 2)->socket().abort();
        };
        (void)QTest::qWaitFor([&] {
            probe();
            return trickle.elapsed() >= 2000;
        }, 5000);
        TestPeer peer;
        QVERIFY(peer.connectTo(run.port));
        QVERIFY(peer.identify(QStringLiteral("nodemo"), QStringLiteral("hr")));
        const auto answer = peer.next();
        QVERIFY(answer);
        QCOMPARE(answer->data, QByteArray("The instance [nodemo] not in database"));
        QElapsedTimer refused;
        refused.start();
        const QRegularExpression refusal(QStringLiteral("^The instance \\[nodemo\\] not in database$"));
        const bool logged = QTest::qWaitFor([&] {
            probe();
            return !run.logTexts().mid(logAt).filter(refusal).isEmpty();
        }, run.logPeriodMs + 2000);
        QVERIFY2(logged, qPrintable(QStringLiteral("not in the log %1 ms after the refusal:\n%2")
                                        .arg(refused.elapsed())
                                        .arg(run.logTexts().mid(logAt).join(QLatin1Char('\n')))));
        const QStringList lines = run.logTexts().mid(logAt);
        QVERIFY2(lines.filter(QStringLiteral("Client version 1.0.0")).size() <= 4, qPrintable(lines.join(QLatin1Char('\n'))));
        flood.clear();
        probes.clear();
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // Bursts from one address after another past their limit of unidentified
    // connections: the first few are logged, the others summed up once a
    // period, naming the last address and how many; so are the closes of
    // their connections.
    void burstsAtTheAddressLimit()
    {
        QTemporaryDir layouts;
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        ServerRun run;
        run.logPeriodMs = 10000;
        // A low limit, so that the bursts stay far below the connection cap
        // whatever the server has still to close of the bursts before.
        const int limit = 4;
        {
            const QString key = QStringLiteral("DEFAULT/MaxUnidentifiedPerAddress");
            const QVariant before =
                var_Schema.value(QStringLiteral("SELECT `value` FROM server_settings WHERE `key` = %1").arg(sqlText(key)));
            QVERIFY(var_Schema.setServerSetting(key, QString::number(limit)));
            const auto restore = qScopeGuard([&] {
                if (before.isNull())
                    var_Schema.exec(QStringLiteral("DELETE FROM server_settings WHERE `key` = %1").arg(sqlText(key)));
                else
                    var_Schema.setServerSetting(key, before.toString());
            });
            QVERIFY(startSmallServer(run, proxy, layouts.path(), {}));
        }
        const int bursts = 6;
        const int logAt = run.log().size();
        QElapsedTimer elapsed;
        elapsed.start();
        for (int burst = 0; burst < bursts; ++burst) {
            const QHostAddress from(QStringLiteral("127.0.0.%1").arg(40 + burst));
            std::vector<std::unique_ptr<QTcpSocket>> sockets;
            for (int i = 0; i < limit + 4; ++i) {
                auto socket = std::make_unique<QTcpSocket>();
                QVERIFY(socket->bind(from));
                socket->connectToHost(QHostAddress::LocalHost, run.port);
                QVERIFY(socket->waitForConnected(5000));
                sockets.push_back(std::move(socket));
            }
            // Each is greeted or closed without a word; those past the limit
            // are closed.
            const auto greeted = [](QTcpSocket& pSocket) {
                return pSocket.bytesAvailable() > 0 || pSocket.waitForReadyRead(10);
            };
            int closed = 0;
            for (const std::unique_ptr<QTcpSocket>& socket : sockets) {
                QVERIFY(QTest::qWaitFor([&] { return greeted(*socket) || socket->state() == QAbstractSocket::UnconnectedState; },
                                        20000));
                if (socket->bytesAvailable() == 0)
                    ++closed;
            }
            QVERIFY2(closed > 0, qPrintable(from.toString()));
        }
        const QRegularExpression written(QStringLiteral("^Unidentified connections from 127\\.0\\.0\\.4\\d at their limit "
                                                        "\\(%1\\): new connections from there are closed\\.$")
                                             .arg(limit));
        const QRegularExpression summary(QStringLiteral("^(\\d+) more times unidentified connections from an address reached "
                                                        "their limit \\(%1\\) in the last \\d+ s, and new connections from "
                                                        "there were closed, not logged one by one; (all from|from \\d+ "
                                                        "addresses, the last) (127\\.0\\.0\\.\\d+)\\.$")
                                             .arg(limit));
        const auto summed = [&] {
            int count = 0;
            QString last;
            for (const QString& text : run.logTexts().mid(logAt)) {
                const auto match = summary.match(text);
                if (match.hasMatch()) {
                    count += match.captured(1).toInt();
                    last = match.captured(3);
                }
            }
            return std::pair{count, last};
        };
        const auto writtenLines = [&] { return int(run.logTexts().mid(logAt).filter(written).size()); };
        QTRY_VERIFY2_WITH_TIMEOUT(writtenLines() + summed().first >= bursts,
                                  qPrintable(run.logTexts().mid(logAt).join(QLatin1Char('\n'))), 2 * run.logPeriodMs + 20000);
        QCOMPARE(writtenLines() + summed().first, bursts);
        QVERIFY2(writtenLines() <= 3 * (1 + elapsed.elapsed() / run.logPeriodMs),
                 qPrintable(QStringLiteral("%1 lines in %2 ms").arg(writtenLines()).arg(elapsed.elapsed())));
        QCOMPARE(summed().second, QStringLiteral("127.0.0.%1").arg(40 + bursts - 1));

        // The closes of the bursts' connections name their addresses too.
        const QRegularExpression closes(QStringLiteral("^\\d+ more connections closed before they were accepted in the last "
                                                       "\\d+ s, not logged one by one; (all from|from \\d+ addresses, the "
                                                       "last) 127\\.0\\.0\\.4\\d\\.$"));
        QVERIFY2(run.waitLogSince(logAt, closes, nullptr, 2 * run.logPeriodMs + 20000),
                 qPrintable(run.logTexts().mid(logAt).join(QLatin1Char('\n'))));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // The system cannot hand a connection over (the server is out of
    // descriptors): the listener tries again a moment later, with a few
    // lines and then a count once a period, and takes the connection once
    // it can. A server without a module: nothing but the listener is short
    // of descriptors meanwhile.
    void acceptErrorsBounded()
    {
        ServerRun run;
        run.instance = uniqueName(QStringLiteral("ha"));
        QVERIFY(var_Schema.addInstance(run.instance, false));
        run.database = var_Schema.name();
        run.fileLimit = var_FileLimit;
        run.logPeriodMs = 3000;
        run.writeFiles();
        QVERIFY(run.start());
        QVERIFY2(run.waitListening() > 0, qPrintable(run.logText()));
        const pid_t pid = static_cast<pid_t>(run.process().processId());
        // The listener's spare connection threads have all started: a thread
        // cannot start without a descriptor.
        const int spare = qBound(1, (var_FileLimit - 64) / 4 / 16, 32);
        const auto spareThreads = [pid] {
            int threads = 0;
            const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
            for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile name(tasks.filePath(task + QStringLiteral("/comm")));
                if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "QThread")
                    ++threads;
            }
            return threads;
        };
        QTRY_VERIFY_WITH_TIMEOUT(spareThreads() >= spare, 20000);
        struct rlimit normal = {};
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, nullptr, &normal), 0);
        const auto restore = qScopeGuard([&] { ::prlimit(pid, RLIMIT_NOFILE, &normal, nullptr); });
        // The limit at the server's lowest free descriptor: nothing new opens.
        int lowest = 0;
        {
            QSet<int> open;
            const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
            for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                open.insert(name.toInt());
            while (open.contains(lowest))
                ++lowest;
        }
        const int logAt = run.log().size();
        const struct rlimit low = {rlim_t(lowest), normal.rlim_max};
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, &low, nullptr), 0);
        QElapsedTimer elapsed;
        elapsed.start();
        TestPeer peer;
        QVERIFY(peer.connectTo(run.port));

        const QRegularExpression written(QStringLiteral("^A connection could not be accepted \\(\\d+\\): "));
        const QRegularExpression summary(QStringLiteral("^(\\d+) more connections could not be accepted in the last \\d+ s, "
                                                        "not logged one by one; the last: \\(\\d+\\): .+$"));
        const auto lines = [&] { return int(run.logTexts().mid(logAt).filter(written).size()); };
        QVERIFY2(run.waitLogSince(logAt, summary, nullptr, 2 * run.logPeriodMs + 20000),
                 qPrintable(QStringLiteral("no count after %1 lines in %2 ms").arg(lines()).arg(elapsed.elapsed())));
        QVERIFY2(lines() <= 3 * (1 + elapsed.elapsed() / run.logPeriodMs),
                 qPrintable(QStringLiteral("%1 lines in %2 ms").arg(lines()).arg(elapsed.elapsed())));
        ::prlimit(pid, RLIMIT_NOFILE, &normal, nullptr);
        const auto greeting = peer.next(20000);
        QVERIFY2(greeting && greeting->command == 0, qPrintable(run.logText()));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // The files a connection holds open for its peer take descriptors: with
    // a terminal holding the most files it may have offered, the flood finds
    // the cap that much earlier.
    void openFilesCountAgainstTheCap()
    {
        QTemporaryDir layouts;
        QFile layout(layouts.filePath(QStringLiteral("L2.pdf")));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        QVERIFY(layout.write("%PDF-1.4 layout %%EOF") > 0);
        layout.close();
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        ServerRun run;
        QVERIFY(startSmallServer(run, proxy, layouts.path(),
                                 {{QStringLiteral("hf"), QStringLiteral("TERMINAL")}, {QStringLiteral("hw"), QStringLiteral("TERMINAL")}}));
        TestPeer holder;
        TestPeer witness;
        for (auto [peer, user] : {std::pair{&holder, "hf"}, std::pair{&witness, "hw"}}) {
            const auto answer = peer->login(run.port, run.instance, QString::fromLatin1(user));
            QVERIFY(answer);
            QCOMPARE(answer->command, 2);
        }
        // The first is offered, the others wait behind it, every one open.
        const int files = KR_SocketModuleBase::var_MaxOfferedFiles;
        for (int i = 0; i < files; ++i)
            QVERIFY(holder.send(1030, "L2"));
        // The relay comes after the requests: once the witness has it, the
        // files are open.
        QVERIFY(holder.send(5, "1027|opened"));
        const auto relayed = witness.nextOf(1027, 20000);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("opened"));

        const int logAt = run.log().size();
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        QVERIFY(connectFlood(run.port, 100, flood));
        const QRegularExpression atCap(QStringLiteral("^Connection limit \\((\\d+)\\) reached, (\\d+) of them not yet identified"));
        LogLine line;
        QVERIFY(run.waitLogSince(logAt, atCap, &line, 20000));
        const auto match = atCap.match(line.text);
        const int cap = match.captured(1).toInt();
        QCOMPARE(cap, (var_FileLimit - 64) / 4);
        // Two connections accepted, and the files' descriptors.
        QCOMPARE(match.captured(2).toInt(), cap - 2 - files / 4);
        flood.clear();
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // Relays carry module commands only.
    void relayedApplicationCommandsDropped_data()
    {
        QTest::addColumn<QByteArray>("relay");
        QTest::newRow("acceptance") << QByteArray("2|x|1|2|3|4|5|6|0");
        QTest::newRow("raw mode") << QByteArray("9|file|12");
        QTest::newRow("greeting") << QByteArray("0|");
        QTest::newRow("no number") << QByteArray("abc|x");
    }
    void relayedApplicationCommandsDropped()
    {
        QFETCH(QByteArray, relay);
        TestPeer* sender = peer(QStringLiteral("ca"));
        TestPeer* receiver = peer(QStringLiteral("cb"));
        QVERIFY(sender && receiver);
        const int logAt = var_Run.log().size();
        QVERIFY(sender->send(5, relay));
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^Relay of command .* dropped"))));
        const QByteArray marker = "after " + QByteArray(QTest::currentDataTag());
        QVERIFY(sender->send(5, "1010|" + marker));
        // Logins closed by earlier cases reload the journal (1040) meanwhile.
        const auto frame = receiver->nextOf(1010);
        QVERIFY(frame);
        QCOMPARE(frame->command, 1010);
        QCOMPARE(frame->data, marker);
    }

    // The duplicate check uses the name as the database stores it: from
    // another address the variant is refused, from the same address it
    // takes the place of the earlier connection.
    void caseVariantsAreDuplicates_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("from");
        QTest::newRow("upper") << QStringLiteral("CU") << QStringLiteral("127.0.0.2");
        QTest::newRow("mixed") << QStringLiteral("Cu") << QStringLiteral("127.0.0.2");
        QTest::newRow("trailing blank") << QStringLiteral("cu ") << QStringLiteral("127.0.0.2");
        QTest::newRow("upper, same address") << QStringLiteral("CU") << QStringLiteral("127.0.0.1");
    }
    void caseVariantsAreDuplicates()
    {
        QFETCH(QString, variant);
        QFETCH(QString, from);
        TestPeer* first = peer(QStringLiteral("cu"));
        QVERIFY(first);
        TestPeer second;
        const auto answer = second.login(var_Run.port, var_Instance, variant, QHostAddress(from));
        QVERIFY(answer);
        if (from != QLatin1String("127.0.0.1")) {
            QCOMPARE(answer->command, 1);
            QVERIFY2(answer->data.contains("already connected"), answer->data.constData());
            QVERIFY(second.waitClosed());
            // The first is still served: a relay it sends comes back.
            const QByteArray still = "still " + QByteArray(QTest::currentDataTag());
            QVERIFY(first->send(5, "1010|" + still));
            QVERIFY(receives(first, 1010, still));
            QVERIFY(first->isConnected());
            return;
        }
        QCOMPARE(answer->command, 2);
        const auto told = first->nextOf(1);
        QVERIFY(told);
        QCOMPARE(told->data, QByteArray("The user cu logged in again from this address, so this program was disconnected."));
        QVERIFY(first->waitClosed());
        QVERIFY(second.isConnected());
    }

    // A value that would break the acceptance frame refuses the identification.
    void frameBreakingValuesRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("field");
        QTest::newRow("password with |") << QStringLiteral("pipe") << QStringLiteral("database password");
        QTest::newRow("person name with #") << QStringLiteral("hash") << QStringLiteral("person name");
    }
    void frameBreakingValuesRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, field);
        const int logAt = var_Run.log().size();
        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, user);
        QVERIFY(answer);
        QCOMPARE(answer->command, 1);
        QVERIFY2(answer->data.contains(field.toUtf8()), answer->data.constData());
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("The %1 of the user \\[%2\\]").arg(field, user))));
        QVERIFY(!var_Run.logTexts().mid(logAt).join(QLatin1Char('\n')).contains(QStringLiteral("se|cret")));
    }

    // A module command is served only for the user types whose screens send
    // it; a refusal is logged and takes the command's own refusal form where
    // it has one. Served: the answer of the command (answer command).
    void commandsByUserType_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("served");
        QTest::addColumn<int>("answerCommand"); // -1: no answer
        QTest::addColumn<QByteArray>("answer");
        const QByteArray none;
        QTest::newRow("terminal cancels slabs") << "ti" << 1011 << QByteArray("S1|S2") << false << 1011
                                                << QByteArray("Cannot cancel slabs. Not allowed for this user.");
        QTest::newRow("terminal reserves the feeder") << "ta" << 1022 << QByteArray("1") << false << 1022
                                                      << QByteArray("-2|System_Error");
        QTest::newRow("terminal takes the download lock") << "ta" << 1007 << QByteArray("1") << false << 1007
                                                          << QByteArray("-2|System_Error");
        QTest::newRow("office moves a program") << "ca" << 1032 << QByteArray("SAW|L1|P1") << false << 1032
                                                << QByteArray("Not allowed for this user.");
        QTest::newRow("info terminal moves a program") << "ti" << 1032 << QByteArray("SAW|L1|P1") << false << 1032
                                                       << QByteArray("Not allowed for this user.");
        QTest::newRow("line terminal reserves an order") << "ta" << 1004 << QByteArray("2026-01-05|T1|1") << false << -1
                                                         << none;
        QTest::newRow("info terminal reserves an order") << "ti" << 1004 << QByteArray("2026-01-05|T1|1") << false << -1
                                                         << none;
        QTest::newRow("info terminal reserves for nesting") << "ti" << 1005 << QByteArray("2026-01-05?T1,A|1") << false
                                                            << -1 << none;
        QTest::newRow("line terminal switches the manifests' update") << "ta" << 1033 << QByteArray("1") << false << -1
                                                                      << none;
        QTest::newRow("info terminal switches the reworks' update") << "ti" << 1035 << QByteArray("1") << false << -1
                                                                    << none;
        QTest::newRow("office reserves an order") << "ca" << 1004 << QByteArray("2026-01-05|T2|1") << true << 1004
                                                  << QByteArray("2026-01-05|T2|0|Person ca");
        QTest::newRow("office reserves for nesting") << "ca" << 1005 << QByteArray("2026-01-05?T3,A|1") << true << 1005
                                                     << none;
        QTest::newRow("office switches the manifests' update") << "ca" << 1033 << QByteArray("0") << true << 1034
                                                               << QByteArray("0");
        QTest::newRow("office switches the reworks' update") << "ca" << 1035 << QByteArray("0") << true << 1036
                                                             << QByteArray("0");
        QTest::newRow("no screen sends 1040") << "ca" << 1040 << none << false << -1 << none;
        QTest::newRow("no screen sends an answer") << "ta" << 1012 << QByteArray("S1") << false << -1 << none;
    }
    void commandsByUserType()
    {
        QFETCH(QString, user);
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(bool, served);
        QFETCH(int, answerCommand);
        QFETCH(QByteArray, answer);
        TestPeer* sender = peer(user);
        QVERIFY(sender);
        const int logAt = var_Run.log().size();
        QVERIFY(sender->send(command, data));
        if (answerCommand >= 0) {
            const auto frame = sender->nextOf(answerCommand);
            QVERIFY(frame);
            QCOMPARE(frame->data, answer);
        }
        const QRegularExpression refusal(QStringLiteral("^Command %1 refused").arg(command));
        LogLine line;
        if (served) {
            QVERIFY(!var_Run.waitLogSince(logAt, refusal, &line, 0));
            return;
        }
        QVERIFY(var_Run.waitLogSince(logAt, refusal, &line));
        QCOMPARE(line.tag, QStringLiteral("WRN"));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = 'T1'")).toInt(), 0);
        QVERIFY(QFileInfo::exists(var_Lines.filePath(QStringLiteral("L1/P1"))));
    }

    // A reservation does not outlive its holder when the database hangs as
    // the holder leaves: the removal is tried again until it goes through.
    void reservationRemovedAfterAHungDatabase()
    {
        const QByteArray order("2026-01-06|R1|");
        auto holder = login(QStringLiteral("cr"));
        QVERIFY(holder);
        QVERIFY(holder->send(1004, order + "1"));
        auto answer = holder->nextOf(1004);
        QVERIFY(answer);
        QCOMPARE(answer->data, order + "0|Person cr");

        var_Proxy->freeze(true);
        auto thaw = qScopeGuard([this] { var_Proxy->freeze(false); });
        const int logAt = var_Run.log().size();
        holder.reset();
        // The removal fails (the driver's text is logged), then the database is back.
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("QMYSQL: Unable to")), nullptr, 30000));
        var_Proxy->freeze(false);
        thaw.dismiss();
        QTRY_COMPARE_WITH_TIMEOUT(
            var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = 'Person cr'")).toInt(), 0,
            30000);
        // The late success is logged, and the failure once.
        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^The reservations of Person cr have been removed")),
                                     &line));
        QCOMPARE(line.tag, QStringLiteral("INF"));
        QCOMPARE(var_Run.logTexts()
                     .mid(logAt)
                     .filter(QRegularExpression(QStringLiteral("^The reservations of Person cr could not be removed")))
                     .size(),
                 1);

        TestPeer* other = peer(QStringLiteral("cb"));
        QVERIFY(other);
        QVERIFY(other->send(1004, order + "1"));
        answer = other->nextOf(1004);
        QVERIFY(answer);
        QCOMPARE(answer->data, order + "0|Person cb");
    }

    // An order reservation while the database hangs is refused within the
    // database's time-outs (its status unknown), not left to the office's own
    // wait; the next one after the database is back is answered as usual.
    void reservationWhileTheDatabaseHangs()
    {
        const QByteArray order("2026-01-07|H1|");
        TestPeer* office = peer(QStringLiteral("ca"));
        QVERIFY(office);
        var_Proxy->freeze(true);
        auto thaw = qScopeGuard([this] { var_Proxy->freeze(false); });
        const int logAt = var_Run.log().size();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(office->send(1004, order + "1"));
        const int bound = 4 * var_DbTimeOut * 1000 + 4000;
        QVERIFY2(receives(office, 1004, order + "4|Person ca", bound), qPrintable(QString::number(timer.elapsed())));
        QVERIFY(var_Run.waitLogSince(
            logAt, QRegularExpression(QStringLiteral("^The order reservation \\{2026-01-07\\|H1\\} of Person ca is refused: "
                                                     "the database did not answer in time\\.$"))));

        var_Proxy->freeze(false);
        thaw.dismiss();
        QVERIFY(office->send(1004, order + "1"));
        QVERIFY(receives(office, 1004, order + "0|Person ca", 20000));
        QVERIFY(office->send(1004, order + "0"));
    }

    // The backup folder is no program to move into itself.
    void backupRefused()
    {
        TestPeer* terminal = peer(QStringLiteral("ta"));
        QVERIFY(terminal);
        QVERIFY(terminal->send(1032, "SAW|L1|backup"));
        const auto frame = terminal->nextOf(1032);
        QVERIFY(frame);
        QCOMPARE(frame->data, QByteArray("No Program backup"));
        QVERIFY(QFileInfo(var_Lines.filePath(QStringLiteral("L1/backup/old"))).isDir());
        QVERIFY(!QFileInfo::exists(var_Lines.filePath(QStringLiteral("L1/backup/backup"))));
    }

    // A name with CR LF from an unidentified peer stays one escaped log line.
    void forgedLogLine()
    {
        const int logAt = var_Run.log().size();
        TestPeer peer;
        QVERIFY(peer.connectTo(var_Run.port));
        QVERIFY(peer.next());
        const QByteArray forged = "[12:00:00.000] 01-01-2026 INF     Info: forged";
        QVERIFY(peer.sendRaw("#0#" + var_Instance.toUtf8() + "|evil\r\n" + forged + "|%2|%3|3.0.9;"));
        QVERIFY(peer.waitClosed());
        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("evil\\\\r\\\\n\\[12:00:00")), &line));
        // A forged line would parse as a line of its own with the text "forged".
        for (const LogLine& each : var_Run.log().mid(logAt))
            QVERIFY2(!each.text.startsWith(QStringLiteral("forged")), qPrintable(each.text));
    }

    // A peer's frame may hold megabytes: every path that names a value of it
    // in the log names it by its start, so that no line holds more than a
    // little of it.
    void oversizeValuesBoundedInTheLog_data()
    {
        QTest::addColumn<QString>("user");            // empty: a peer not yet identified
        QTest::addColumn<QList<QByteArray>>("frames"); // "$BIG": a long value
        QTest::addColumn<int>("size");                 // its length: a frame's most
        QTest::addColumn<bool>("hung");                // the database hangs while they come
        QTest::addColumn<QStringList>("said");         // the starts of the lines the frames make
        // The second identity comes while the database looks the first up;
        // a peer not yet identified may have 64 KiB unread, both frames may
        // be among them.
        QTest::newRow("identity of a user and an instance, sent twice")
            << QString() << QList<QByteArray>{"#0#$BIG|$BIG|%2|%3|3.0.9;", "#0#$BIG|$BIG|%2|%3|3.0.9;"} << 15000 << true
            << QStringList{"^Identification fail\\. \\(The user \\(\\d{5}\\) Q", "^ *Closed User: \\(\\d{5}\\) CLIENT\\.+ - Q"};
        QTest::newRow("cancel of a slab") << QStringLiteral("ca") << QList<QByteArray>{"#1011#S1|$BIG;"} << (2 << 20) << false
                                          << QStringList{"^Slabs? Q"};
        QTest::newRow("feeder move of a line and programs")
            << QStringLiteral("ca") << QList<QByteArray>{"#1022#1;", "#1025#R1|$BIG|P1,$BIG;", "#1022#0;"}
            << (2 << 20) << false
            << QStringList{"^FEEDER - Feeder to line Q"};
    }
    void oversizeValuesBoundedInTheLog()
    {
        QFETCH(QString, user);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(int, size);
        QFETCH(bool, hung);
        QFETCH(QStringList, said);
        const int logAt = var_Run.log().size();
        var_Proxy->freeze(hung);
        auto thaw = qScopeGuard([this] { var_Proxy->freeze(false); });
        TestPeer unidentified;
        TestPeer* sender = &unidentified;
        if (user.isEmpty()) {
            QVERIFY(unidentified.connectTo(var_Run.port));
            QVERIFY(unidentified.next());
        } else {
            sender = peer(user);
            QVERIFY(sender);
        }
        const QByteArray big(size, 'Q');
        for (QByteArray frame : std::as_const(frames))
            QVERIFY(sender->sendRaw(frame.replace("$BIG", big)));
        const auto lines = [&] {
            QStringList texts;
            for (const LogLine& line : var_Run.log().mid(logAt))
                texts << line.text.left(300);
            return texts.join(QLatin1Char('\n'));
        };
        for (const QString& pattern : std::as_const(said))
            QVERIFY2(var_Run.waitLogSince(logAt, QRegularExpression(pattern)), qPrintable(pattern + QLatin1Char('\n') + lines()));
        for (const LogLine& line : var_Run.log().mid(logAt))
            QVERIFY2(line.text.size() <= 2000, qPrintable(QStringLiteral("a line of %1 characters: %2")
                                                              .arg(line.text.size())
                                                              .arg(line.text.left(200))));
    }

    // A hung database (frozen like a stopped server): a new peer is greeted
    // at once and closed within the time-outs without a refusal (it is to
    // try again), accepted peers go on relaying, and identification works
    // again once the database is back.
    void hungDatabase()
    {
        TestPeer* sender = peer(QStringLiteral("ca"));
        TestPeer* receiver = peer(QStringLiteral("cb"));
        QVERIFY(sender && receiver);
        var_Proxy->freeze(true);
        auto thaw = qScopeGuard([this] { var_Proxy->freeze(false); });

        QElapsedTimer timer;
        timer.start();
        TestPeer newcomer;
        QVERIFY(newcomer.connectTo(var_Run.port));
        const auto greeting = newcomer.next(2000);
        QVERIFY(greeting);
        QCOMPARE(greeting->command, 0);
        QVERIFY(newcomer.send(0, QStringLiteral("%1|cz|%2|%3|3.0.9").arg(var_Instance, QStringLiteral("%2"), QStringLiteral("%3")).toUtf8()));
        TestPeer second;
        QVERIFY(second.connectTo(var_Run.port));
        QVERIFY(second.identify(var_Instance, QStringLiteral("cu")));

        // While both wait for the database, the relays flow.
        QVERIFY(sender->send(5, "1010|during"));
        QVERIFY(receives(receiver, 1010, "during", 2000));

        // Both are closed within the time-outs (connect, read, one retry).
        const int bound = 4 * var_DbTimeOut * 1000 + 4000;
        QVERIFY2(newcomer.waitClosed(bound), qPrintable(QString::number(timer.elapsed())));
        QVERIFY(second.waitClosed(bound));
        QVERIFY(timer.elapsed() < bound);
        for (TestPeer* closed : {&newcomer, &second}) {
            const auto frame = closed->next(0);
            QVERIFY2(!frame, frame ? frame->data.constData() : "");
        }

        var_Proxy->freeze(false);
        thaw.dismiss();
        // Kept once accepted, so the waiting loop's checks log in only until then.
        QTRY_VERIFY_WITH_TIMEOUT(peer(QStringLiteral("cz")) != nullptr, 20000);
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerHostile)
#include "tst_KR_ServerHostile.moc"
