#include "KR_ClientTcpSocket.h"
#include "KR_DbProxy.h"
#include "KR_IdentifyWorker.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"

#include <QPointer>
#include <QScopeGuard>

using namespace KR_ServerTestKit;

// Identification of clients, terminals and PLCs by a running server.
class tst_KR_ServerIdentification : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    // An instance the users of var_Instance are not allowed in.
    QString var_Other;
    const QString var_NotAccepted = QStringLiteral("Identification fail. (Not accepted user, no modules or not accepted IP)");

    // The log lines written since pFrom (an index into the log).
    QStringList logSince(int pFrom) const { return var_Run.logTexts().mid(pFrom); }

    // Starts a server of a new instance (its name from pPrefix) that reaches
    // the database through the proxy on pProxyPort with time-outs of pTimeOut
    // seconds, gives it the user pUser (a terminal unless pType says), and
    // lets that user log in and out once.
    void startBehindProxy(ServerRun& pRun, quint16 pProxyPort, const QString& pPrefix, const QString& pUser,
                          int pTimeOut = 1, const QStringList& pMoreUsers = {},
                          const QString& pType = QStringLiteral("TERMINAL"))
    {
        pRun.instance = uniqueName(pPrefix);
        pRun.database = var_Schema.name();
        pRun.dbHost = QStringLiteral("127.0.0.1");
        pRun.dbPort = pProxyPort;
        pRun.dbTimeOut = pTimeOut;
        QVERIFY(var_Schema.addInstance(pRun.instance));
        QVERIFY(var_Schema.addUser(pUser, pType, pRun.instance));
        for (const QString& user : pMoreUsers)
            QVERIFY(var_Schema.addUser(user, QStringLiteral("TERMINAL"), pRun.instance));
        pRun.writeFiles();
        QVERIFY(pRun.start());
        QVERIFY2(pRun.waitListening() > 0, qPrintable(pRun.logText()));
        // The identification's connections are open, as on a server that
        // has run for a while.
        TestPeer peer;
        const auto answer = peer.login(pRun.port, pRun.instance, pUser);
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        peer.socket().abort();
        QVERIFY(pRun.waitLogSince(0, QRegularExpression(QStringLiteral("^  Closed User: .* - %1\\.* - ").arg(pUser))));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrv_ident_")), &error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("id"));
        var_Other = uniqueName(QStringLiteral("other"));
        const QString& other = var_Other;
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.addInstance(other));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("CLIENT/PingTimeOut"), QStringLiteral("20000")));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("TERMINAL/PingTimeOut"), QStringLiteral("30000")));
        QVERIFY(var_Schema.setServerSetting(QStringLiteral("PLC/PingTimeOut"), QStringLiteral("40000")));

        QVERIFY(var_Schema.addUser(QStringLiteral("c1"), QStringLiteral("CLIENT"), var_Instance, QString(),
                                   QStringLiteral("Secret-c1-Pass")));
        QVERIFY(var_Schema.addUser(QStringLiteral("c2"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("c3"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("t1"), QStringLiteral("TERMINAL"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("p1"), QStringLiteral("PLC"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("nomods"), QStringLiteral("CLIENT"), var_Instance, QString(),
                                   QStringLiteral("pw"), false));
        QVERIFY(var_Schema.addUser(QStringLiteral("outsider"), QStringLiteral("CLIENT"), other));
        QVERIFY(var_Schema.addUser(QStringLiteral("ipblocked"), QStringLiteral("CLIENT"), var_Instance, QString(),
                                   QStringLiteral("pw"), true, QStringLiteral("10.%")));
        QVERIFY(var_Schema.addUser(QStringLiteral("ghost"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("Unknown"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("pct"), QStringLiteral("CLIENT"), var_Instance,
                                   QStringLiteral("Ann %6 %0 %2"), QStringLiteral("p%6w%7%5")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) "
                                               "VALUES ('typeless', 'No Type', NULL, 1, '127.0.0.9', 'acc_c2')")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances VALUES ('typeless', %1)").arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_allowed_ips VALUES ('typeless', '%')")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules VALUES ('typeless', %1, 1, 'TovikQuenlow', %2)")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        QVERIFY(var_Schema.addUser(QStringLiteral("badmod"), QStringLiteral("CLIENT"), var_Instance, QString(),
                                   QStringLiteral("pw"), false));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules VALUES ('badmod', %1, 1, 'NoSuchModule', %2)")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        // A user the person lookup does not know; the others' rows as the
        // schema's own lookup gives them, so that an identification logs
        // nothing of a field it misses.
        QVERIFY(var_Schema.exec(QStringLiteral(
            "CREATE OR REPLACE PROCEDURE proc_get_user_by_name(IN p_user VARCHAR(64)) READS SQL DATA "
            "SELECT u.person_name, u.mysql_ip, COALESCE(a.mysql_user, '') AS mysql_user, COALESCE(a.pwd, '') AS pwd, "
            "u.user_name, COALESCE(a.profile, '') AS profile "
            "FROM users u LEFT JOIN mysql_accounts a ON a.mysql_user = u.mysql_user "
            "WHERE u.user_name = p_user AND u.accepted = 1 AND u.user_name <> 'ghost'")));
        // The server's account gets its right on the new procedure, as a plant's does.
        QVERIFY2(var_Schema.grantAccounts(&error), qPrintable(error));

        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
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

    void refusals_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("level");
        const QString I = QStringLiteral("$I");
        QTest::newRow("three fields") << I + "|c1|%2" << 1 << "Identification fail\\. \\(Wrong Data\\)" << "CRT";
        QTest::newRow("four fields: unknown version") << I + "|c1|%2|%3" << 12
                                                      << "Version Check Failed\\. \\(Unknown Version\\)" << "CRT";
        QTest::newRow("version of two numbers") << I + "|c1|%2|%3|3.1" << 12
                                                << "Version Check Failed\\. \\(Unknown Version\\)" << "CRT";
        QTest::newRow("other major number")
            << I + "|c1|%2|%3|2.9.9" << 12 << "Version Check Failed\\. Server version 3\\.1\\.0 : Client version 2\\.9\\.9"
            << "CRT";
        QTest::newRow("unknown user") << I + "|nobody|%2|%3|3.0.9" << 1
                                      << "The user \\[nobody\\] not in accepted clients list" << "CRT";
        QTest::newRow("unknown instance") << "nowhere|c1|%2|%3|3.0.9" << 1
                                          << "The instance \\[nowhere\\] not in database" << "CRT";
        QTest::newRow("user not in the instance") << I + "|outsider|%2|%3|3.0.9" << 1
                                                  << "The user \\[outsider\\] not allowed in the instance \\[$I\\]" << "CRT";
        QTest::newRow("user without modules") << I + "|nomods|%2|%3|3.0.9" << 1 << "Empty user's in instance modules list"
                                              << "CRT";
        QTest::newRow("address not accepted") << I + "|ipblocked|%2|%3|3.0.9" << 1
                                              << QRegularExpression::escape(var_NotAccepted) << "CRT";
        QTest::newRow("no person row") << I + "|ghost|%2|%3|3.0.9" << 1 << QRegularExpression::escape(var_NotAccepted)
                                       << "CRT";
        QTest::newRow("user named Unknown") << I + "|Unknown|%2|%3|3.0.9" << 1
                                            << "Identification fail\\. \\(The user \\(\\d{5}\\) Unknown already connected\\)\\)"
                                            << "WRN";
        QTest::newRow("quotes stay values") << I + "|x' OR 'a'='a|%2|%3|3.0.9" << 1
                                            << "The user \\[x' OR 'a'='a\\] not in accepted clients list" << "CRT";
    }
    // Every refusal reaches the peer with its text, is logged at its level,
    // and the server closes the connection.
    void refusals()
    {
        QFETCH(QString, identity);
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(QString, level);
        identity.replace(QStringLiteral("$I"), var_Instance);
        text.replace(QStringLiteral("$I"), var_Instance);

        const int logAt = var_Run.log().size();
        TestPeer peer;
        QVERIFY(peer.connectTo(var_Run.port));
        const auto greeting = peer.next();
        QVERIFY(greeting);
        QCOMPARE(greeting->command, 0);
        QVERIFY(greeting->data.isEmpty());
        QVERIFY(peer.send(0, identity.toUtf8()));
        const auto answer = peer.next();
        QVERIFY(answer);
        QCOMPARE(answer->command, command);
        const QRegularExpression whole(QLatin1Char('^') + text + QLatin1Char('$'));
        QVERIFY2(whole.match(QString::fromUtf8(answer->data)).hasMatch(), answer->data.constData());
        QVERIFY(peer.waitClosed());

        LogLine line;
        QVERIFY2(var_Run.waitLogSince(logAt, whole, &line),
                 qPrintable(var_Run.logText()));
        QCOMPARE(line.tag, level);
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: "))));
        QVERIFY(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM users")).toInt() > 5);
    }

    // An accepted client gets the seven fields; the answer is never logged.
    void acceptedClient()
    {
        const int logAt = var_Run.log().size();
        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, QStringLiteral("c1"));
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        const QStringList fields = QString::fromUtf8(answer->data).split(QLatin1Char('|'));
        const QStringList expected{QStringLiteral("Person c1"), QStringLiteral("127.0.0.9"), QString::number(var_Run.dbPort),
                                   QStringLiteral("acc_c1"), QStringLiteral("Secret-c1-Pass"),
                                   QStringLiteral("TovikQuenlow,") + var_Schema.name(), QStringLiteral("20000")};
        QCOMPARE(fields, expected);

        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^Accepted User: ")), &line));
        const QRegularExpression description(
            QStringLiteral("^Accepted User: \\(\\d{5}\\) CLIENT\\.{4} - c1\\.{18} - Person c1\\.{21} - %1; 127\\.000\\.000\\.001:\\d+; v3\\.0\\.9$")
                .arg(QRegularExpression::escape(var_Instance)));
        QVERIFY2(description.match(line.text).hasMatch(), qPrintable(line.text));
        QCOMPARE(line.tag, QStringLiteral("INF"));

        QVERIFY(peer.send(6));
        // A relay sent after the ping comes back: the ping is served and the connection stays.
        QVERIFY(peer.send(5, "1010|after the ping"));
        const auto relayed = peer.nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("after the ping"));
        QVERIFY(peer.isConnected());
        peer.socket().disconnectFromHost();
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: \\(\\d{5}\\) CLIENT\\.{4} - c1\\.+ - Person c1"))));
        QVERIFY(!logSince(logAt).join(QLatin1Char('\n')).contains(QStringLiteral("Secret-c1-Pass")));
    }

    // A frame that arrives in pieces is read whole, and the frame behind it
    // in the same read as well.
    void identityInPieces()
    {
        TestPeer peer;
        QVERIFY(peer.connectTo(var_Run.port));
        const auto greeting = peer.next();
        QVERIFY(greeting);
        QCOMPARE(greeting->command, 0);
        const QByteArray frame = QStringLiteral("#0#%1|c3|%2|%3|3.0.9;").arg(var_Instance).toUtf8();
        const int third = int(frame.size() / 3);
        QVERIFY(peer.sendRaw(frame.left(third)));
        QVERIFY(peer.sendRaw(frame.mid(third, third)));
        QVERIFY(peer.sendRaw(frame.mid(2 * third) + "#6#;"));
        const auto answer = peer.next();
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        QCOMPARE(QString::fromUtf8(answer->data).section(QLatin1Char('|'), 0, 0), QStringLiteral("Person c3"));
        QVERIFY(peer.isConnected());
    }

    // Values holding placeholders reach the client as they are.
    void placeholdersInValues()
    {
        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, QStringLiteral("pct"));
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        const QStringList fields = QString::fromUtf8(answer->data).split(QLatin1Char('|'));
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields.at(0), QStringLiteral("Ann %6 %0 %2"));
        QCOMPARE(fields.at(4), QStringLiteral("p%6w%7%5"));
        QCOMPARE(fields.at(6), QStringLiteral("20000"));
    }

    // No user type: accepted with type -1 and ping interval 0.
    void userWithoutType()
    {
        const int logAt = var_Run.log().size();
        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, QStringLiteral("typeless"));
        QVERIFY(answer);
        QCOMPARE(answer->command, 2);
        const QStringList fields = QString::fromUtf8(answer->data).split(QLatin1Char('|'));
        QCOMPARE(fields.size(), 7);
        QCOMPARE(fields.at(0), QStringLiteral("No Type"));
        QCOMPARE(fields.at(6), QStringLiteral("0"));
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^Accepted User: \\(\\d{5}\\) \\.{10} - typeless"))));
    }

    // A PLC gets command 7 in place of the acceptance, and command 2 for its
    // list; a list from a peer not accepted yet is dropped.
    void plc()
    {
        TestPeer early;
        QVERIFY(early.connectTo(var_Run.port));
        QVERIFY(early.next());
        QVERIFY(early.send(7, "1025"));
        // Its identity after the list: the acceptance is the first answer, and
        // nothing for the list came before it.
        QVERIFY(early.send(0, QStringLiteral("%1|p1|%2|%3|3.0.9").arg(var_Instance, QStringLiteral("%2"), QStringLiteral("%3")).toUtf8()));
        const auto first = early.next();
        QVERIFY(first);
        QCOMPARE(first->command, 7);
        QVERIFY(early.isConnected());

        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, QStringLiteral("p1"));
        QVERIFY(answer);
        QCOMPARE(answer->command, 7);
        QVERIFY(answer->data.isEmpty());
        QVERIFY(peer.send(7, "1025|1026$Saw one| abc "));
        const auto registered = peer.next();
        QVERIFY(registered);
        QCOMPARE(registered->command, 2);
        QVERIFY(registered->data.isEmpty());
    }

    // A second login of a connected user from another address is refused
    // with the new connection's descriptor; the first stays. A second
    // identity on an accepted connection is a duplicate too.
    void duplicateUser()
    {
        const int logAt = var_Run.log().size();
        TestPeer first;
        const auto accepted = first.login(var_Run.port, var_Instance, QStringLiteral("c2"));
        QVERIFY(accepted);
        QCOMPARE(accepted->command, 2);

        TestPeer second;
        const auto refused =
            second.login(var_Run.port, var_Instance, QStringLiteral("c2"), QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(refused);
        QCOMPARE(refused->command, 1);
        const QRegularExpression text(QStringLiteral("^Identification fail\\. \\(The user \\((\\d{5})\\) c2 already connected\\)\\)$"));
        QVERIFY2(text.match(QString::fromUtf8(refused->data)).hasMatch(), refused->data.constData());
        QVERIFY(second.waitClosed());
        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, text, &line));
        QCOMPARE(line.tag, QStringLiteral("WRN"));

        QVERIFY(first.send(5, "1010|still here"));
        // The refused login's close may reload the journal (1040) first.
        const auto relayed = first.nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->command, 1010);
        QCOMPARE(relayed->data, QByteArray("still here"));

        QVERIFY(first.send(0, QStringLiteral("%1|c2|%2|%3|3.0.9").arg(var_Instance, QStringLiteral("%2"), QStringLiteral("%3")).toUtf8()));
        const auto again = first.nextOf(1);
        QVERIFY(again);
        QVERIFY(text.match(QString::fromUtf8(again->data)).hasMatch());
        QVERIFY(first.waitClosed());
    }

    // A machine whose link dropped unseen (its old connection left silent)
    // logs in again from its address: it gets in, and the old connection
    // is told why and closed, with a log line.
    void loginAgainFromTheSameAddress()
    {
        const int logAt = var_Run.log().size();
        TestPeer old;
        const auto first = old.login(var_Run.port, var_Instance, QStringLiteral("t1"));
        QVERIFY(first);
        QCOMPARE(first->command, 2);

        TestPeer again;
        const auto accepted = again.login(var_Run.port, var_Instance, QStringLiteral("t1"));
        QVERIFY(accepted);
        QVERIFY2(accepted->command == 2, accepted->data.constData());
        const QRegularExpression why(QStringLiteral("^The user t1 logged in again \\((\\d{5})\\) from the same address "
                                                    "as \\((\\d{5})\\): the older connection \\(\\2\\) is closed\\.$"));
        LogLine line;
        QVERIFY2(var_Run.waitLogSince(logAt, why, &line), qPrintable(var_Run.logText()));
        QCOMPARE(line.tag, QStringLiteral("WRN"));
        const QString oldDescriptor = why.match(line.text).captured(2);
        const auto told = old.nextOf(1);
        QVERIFY(told);
        QCOMPARE(told->data, QByteArray("The user t1 logged in again from this address, so this program was disconnected."));
        QVERIFY(old.waitClosed());
        QVERIFY(var_Run.waitLogSince(
            logAt, QRegularExpression(QStringLiteral("^  Closed User: \\(%1\\) TERMINAL\\.* - t1\\.+ - ").arg(oldDescriptor))));

        QVERIFY(again.send(5, "1010|in again"));
        const auto relayed = again.nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("in again"));
        QVERIFY(again.isConnected());
    }

    // A second login of a connected terminal from its address takes the
    // working connection's place only once the identification has accepted
    // it. One that is refused, or that the database cannot identify, leaves
    // the working connection served: no refusal, no close.
    void loginAgainDecidedByTheIdentification_data()
    {
        QTest::addColumn<QString>("instance"); // $I: the server's own; $O: another
        QTest::addColumn<bool>("databaseFails");
        QTest::addColumn<QString>("refusal"); // the newcomer's; empty: none
        QTest::addColumn<bool>("replaces");
        QTest::newRow("wrong instance") << "nodemo" << false << "The instance [nodemo] not in database" << false;
        QTest::newRow("empty instance") << "" << false << "The instance [] not in database" << false;
        QTest::newRow("instance the user is not allowed in")
            << "$O" << false << "The user [$U] not allowed in the instance [$O]" << false;
        QTest::newRow("database failing during the newcomer's identification") << "$I" << true << "" << false;
        QTest::newRow("good re-login") << "$I" << false << "" << true;
    }
    void loginAgainDecidedByTheIdentification()
    {
        QFETCH(QString, instance);
        QFETCH(bool, databaseFails);
        QFETCH(QString, refusal);
        QFETCH(bool, replaces);
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        ServerRun run;
        const QString user = uniqueName(QStringLiteral("ag"));
        startBehindProxy(run, proxy.port(), QStringLiteral("again"), user);
        if (QTest::currentTestFailed())
            return;
        for (QString* text : {&instance, &refusal}) {
            text->replace(QStringLiteral("$I"), run.instance);
            text->replace(QStringLiteral("$O"), var_Other);
            text->replace(QStringLiteral("$U"), user);
        }

        TestPeer working;
        const auto accepted = working.login(run.port, run.instance, user);
        QVERIFY(accepted);
        QCOMPARE(accepted->command, 2);
        if (databaseFails)
            proxy.stop();

        const int logAt = run.log().size();
        TestPeer newcomer;
        QVERIFY(newcomer.connectTo(run.port));
        QVERIFY(newcomer.identify(instance, user));
        const auto answer = newcomer.next(30000);
        if (replaces) {
            QVERIFY(answer);
            QVERIFY2(answer->command == 2, answer->data.constData());
            const auto told = working.nextOf(1);
            QVERIFY(told);
            QVERIFY(working.waitClosed());
            QVERIFY(newcomer.send(5, "1010|in again"));
            const auto relayed = newcomer.nextOf(1010);
            QVERIFY(relayed);
            QCOMPARE(relayed->data, QByteArray("in again"));
        } else {
            if (refusal.isEmpty()) {
                QVERIFY2(!answer, answer ? answer->data.constData() : "");
                QVERIFY(run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: "))));
            } else {
                QVERIFY(answer);
                QCOMPARE(answer->command, 1);
                QCOMPARE(QString::fromUtf8(answer->data), refusal);
            }
            QVERIFY(newcomer.waitClosed());
            // The working connection is still served, and was told nothing.
            QVERIFY(working.send(5, "1010|still here"));
            std::optional<Frame> frame;
            while ((frame = working.next()) && frame->command != 1010)
                QVERIFY2(frame->command != 1, frame->data.constData());
            QVERIFY2(frame, qPrintable(run.logText()));
            QCOMPARE(frame->data, QByteArray("still here"));
            QVERIFY(working.isConnected());
            QVERIFY(!run.logText().contains(QStringLiteral("logged in again")));
        }
        if (databaseFails)
            QVERIFY(proxy.listen(run.dbPort));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // An office program logs in again from its address while its older
    // connection holds the feeder lock and that connection's thread is busy
    // with a request (a database call that hangs). The newer connection is
    // accepted once the older one has let go of the lock, and gets it when
    // it asks. An older one that does not let go within the wait keeps the
    // user out no longer: the newer one is accepted, with a log line, finds
    // the lock held until the older one ends, and gets it then.
    void loginAgainWhileTheOlderHoldsALock_data()
    {
        QTest::addColumn<int>("waitMs"); // 0: the server's own wait
        QTest::newRow("the older lets go within the wait") << 0;
        QTest::newRow("the older is held past the wait") << 2000;
    }
    void loginAgainWhileTheOlderHoldsALock()
    {
        QFETCH(int, waitMs);
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        ServerRun run;
        run.releaseWaitMs = waitMs;
        const QString user = uniqueName(QStringLiteral("lk"));
        // The database's time-outs far past the test: the held call ends
        // only when the test lets it go.
        startBehindProxy(run, proxy.port(), QStringLiteral("lock"), user, 120, {}, QStringLiteral("CLIENT"));
        if (QTest::currentTestFailed())
            return;
        const QByteArray taken = "1|Person " + user.toUtf8();
        const QByteArray held = "-1|Person " + user.toUtf8();

        TestPeer older;
        const auto accepted = older.login(run.port, run.instance, user);
        QVERIFY(accepted);
        QCOMPARE(accepted->command, 2);
        QVERIFY(older.send(1022, "1"));
        const auto reserved = older.nextOf(1022);
        QVERIFY(reserved);
        QCOMPARE(reserved->data, taken);
        proxy.holdOn("proc_Nesting_CancelSlab");
        QVERIFY(older.send(1011, "S1"));
        QVERIFY(QTest::qWaitFor([&] { return proxy.swallowed() > 0; }, 30000));

        const int logAt = run.log().size();
        TestPeer newer;
        QVERIFY(newer.connectTo(run.port));
        QVERIFY(newer.identify(run.instance, user));
        const QRegularExpression waits(QStringLiteral("^The user %1 \\(\\d{5}\\) is accepted once its older connection "
                                                      "\\(\\d{5}\\) has let go of what it holds\\.$")
                                           .arg(user));
        const QRegularExpression overdue(
            QStringLiteral("^The older connection \\(\\d{5}\\) of the user %1 has not let go of what it holds "
                           "within 2 s of its close: the user's newer connection waits for it no longer\\.$")
                .arg(user));
        const auto logged = [&](const QRegularExpression& pPattern) {
            return !run.logTexts().mid(logAt).filter(pPattern).isEmpty();
        };
        // The older connection's call is let go only once the server says
        // that the newer one waits for it: a newer one served before that
        // is served while the older one still holds the lock.
        QVERIFY(QTest::qWaitFor(
            [&] { return logged(waits) || newer.socket().bytesAvailable() > 0 || newer.socket().waitForReadyRead(20); },
            30000));
        if (logged(waits) && waitMs == 0)
            proxy.letGo();
        const auto answer = newer.next();
        QVERIFY2(answer, qPrintable(run.logText()));
        QVERIFY2(answer->command == 2, answer->data.constData());
        QVERIFY(newer.send(1022, "1"));
        const auto lock = newer.nextOf(1022);
        QVERIFY(lock);
        if (waitMs == 0) {
            QCOMPARE(lock->data, taken);
            QVERIFY(older.waitClosed());
            QVERIFY2(!logged(overdue), qPrintable(run.logText()));
        } else {
            QVERIFY2(run.waitLogSince(logAt, overdue), qPrintable(run.logText()));
            QCOMPARE(lock->data, held);
            proxy.letGo();
            QVERIFY(older.waitClosed());
            // Free once the older connection has ended.
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             const auto again = newer.send(1022, "1") ? newer.nextOf(1022) : std::nullopt;
                             return again && again->data == taken;
                         },
                         30000),
                     qPrintable(run.logText()));
        }
        QVERIFY(newer.isConnected());
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // Two logins of one user from one address are identified at once (the
    // older still waits for the database as the newer arrives): whichever
    // the database answers first, the newer stays and the older is told and
    // closed.
    void twoLoginsFromOneAddressAtOnce()
    {
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        ServerRun run;
        const QString user = uniqueName(QStringLiteral("tw"));
        // The database's time-outs well past the wait below: the older's
        // query, held meanwhile, is still answered once the proxy thaws.
        startBehindProxy(run, proxy.port(), QStringLiteral("twice"), user, 30);
        if (QTest::currentTestFailed())
            return;

        TestPeer older;
        TestPeer newer;
        QVERIFY(older.connectTo(run.port));
        QVERIFY(newer.connectTo(run.port));
        proxy.freeze(true);
        QVERIFY(older.identify(run.instance, user));
        QVERIFY(QTest::qWaitFor([&] { return proxy.held() > 0; }, 10000));
        const qint64 held = proxy.held();
        QVERIFY(newer.identify(run.instance, user));
        // Both wait for the database, unless one worker takes them in turn.
        // Not for long: a worker whose connection was not open yet is
        // connecting through the frozen proxy, and the database drops a
        // connection whose handshake is not done within its connect_timeout
        // (10 s).
        QTest::qWaitFor([&] { return proxy.held() > held; }, 3000);
        proxy.freeze(false);

        const auto accepted = newer.next();
        QVERIFY2(accepted, qPrintable(run.logText()));
        QVERIFY2(accepted->command == 2, accepted->data.constData());
        QVERIFY(older.nextOf(1));
        QVERIFY(older.waitClosed());
        QVERIFY(newer.send(5, "1010|newer"));
        const auto relayed = newer.nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("newer"));
        QVERIFY(newer.isConnected());
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // An identity of the user from another address that the database has
    // not answered yet keeps no one out: the newcomer's identification goes
    // on. Of two the database accepts, the first accepted stays and the
    // other is refused as it is accepted, as a duplicate.
    void identityBeingIdentifiedElsewhere_data()
    {
        QTest::addColumn<QString>("otherInstance"); // $I: the server's own
        QTest::newRow("the other refused by the database") << "nodemo";
        QTest::newRow("both accepted by the database") << "$I";
    }
    void identityBeingIdentifiedElsewhere()
    {
        QFETCH(QString, otherInstance);
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        ServerRun run;
        const QString user = uniqueName(QStringLiteral("el"));
        startBehindProxy(run, proxy.port(), QStringLiteral("elsewhere"), user, 10);
        if (QTest::currentTestFailed())
            return;
        otherInstance.replace(QStringLiteral("$I"), run.instance);

        TestPeer other;
        TestPeer newcomer;
        QVERIFY(other.connectTo(run.port, QHostAddress::LocalHost, QHostAddress(QStringLiteral("127.0.0.2"))));
        QVERIFY(newcomer.connectTo(run.port, QHostAddress::LocalHost, QHostAddress(QStringLiteral("127.0.0.1"))));
        proxy.freeze(true);
        auto thaw = qScopeGuard([&] { proxy.freeze(false); });
        QVERIFY(other.identify(otherInstance, user));
        QVERIFY(QTest::qWaitFor([&] { return proxy.held() > 0; }, 10000));
        const qint64 held = proxy.held();
        QVERIFY(newcomer.identify(run.instance, user));
        // Its identification reaches the database too, unless it waits
        // behind the other's in one worker; an answer now would be one the
        // database did not give.
        const auto answered = [&] { return newcomer.socket().bytesAvailable() > 0 || newcomer.socket().waitForReadyRead(20); };
        (void)QTest::qWaitFor([&] { return answered() || proxy.held() > held; }, 5000);
        if (answered()) {
            const auto early = newcomer.next(0);
            QFAIL(qPrintable(QStringLiteral("answered while the database held every identification: %1")
                                 .arg(early ? QString::fromUtf8(early->data) : QString())));
        }
        proxy.freeze(false);
        thaw.dismiss();

        const auto newcomerAnswer = newcomer.next(30000);
        const auto otherAnswer = other.next(30000);
        QVERIFY(newcomerAnswer && otherAnswer);
        TestPeer* accepted = &newcomer;
        TestPeer* refused = &other;
        if (otherInstance == QLatin1String("nodemo")) {
            QVERIFY2(newcomerAnswer->command == 2, newcomerAnswer->data.constData());
            QCOMPARE(otherAnswer->command, 1);
            QCOMPARE(otherAnswer->data, QByteArray("The instance [nodemo] not in database"));
        } else {
            QVERIFY2((newcomerAnswer->command == 2) != (otherAnswer->command == 2),
                     qPrintable(QStringLiteral("%1 and %2").arg(newcomerAnswer->command).arg(otherAnswer->command)));
            if (otherAnswer->command == 2)
                std::swap(accepted, refused);
            const Frame& refusal = refused == &newcomer ? *newcomerAnswer : *otherAnswer;
            QCOMPARE(refusal.command, 1);
            const QRegularExpression duplicate(QStringLiteral("^Identification fail\\. \\(The user \\(\\d{5}\\) %1 already "
                                                              "connected\\)\\)$")
                                                   .arg(user));
            QVERIFY2(duplicate.match(QString::fromUtf8(refusal.data)).hasMatch(), refusal.data.constData());
        }
        QVERIFY(refused->waitClosed());
        QVERIFY(accepted->send(5, "1010|stays"));
        const auto relayed = accepted->nextOf(1010);
        QVERIFY(relayed);
        QCOMPARE(relayed->data, QByteArray("stays"));
        QVERIFY(accepted->isConnected());
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // A per-connection module that does not load: the peer is refused with
    // the module's error instead of waiting, and the failure is logged.
    void socketModuleFails()
    {
        const int logAt = var_Run.log().size();
        TestPeer peer;
        const auto answer = peer.login(var_Run.port, var_Instance, QStringLiteral("badmod"));
        QVERIFY(answer);
        QCOMPARE(answer->command, 1);
        QVERIFY2(answer->data.contains("NoSuchModule"), answer->data.constData());
        QVERIFY(peer.waitClosed());
        LogLine line;
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^\\tModule 'NoSuchModule' Error: .+")), &line));
        QCOMPARE(line.tag, QStringLiteral("CRT"));
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: \\(\\d{5}\\) CLIENT\\.{4} - badmod"))));
    }

    // The worker answers a request that waited while the database could not
    // be reached with that failure at once, but tries the database for one
    // queued after the failure, however soon after it. A failure to reach
    // the database is no refusal.
    void workerTriesAgainRightAfterAFailure()
    {
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        const quint16 proxyPort = proxy.port();
        const QString source = QStringLiteral("worker_source");
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), source);
            database.setHostName(QStringLiteral("127.0.0.1"));
            database.setPort(proxyPort);
            database.setDatabaseName(var_Schema.name());
            database.setUserName(KR_TestDb::serverUser());
            database.setPassword(KR_TestDb::serverPassword());
        }
        const auto removeSource = qScopeGuard([&] { QSqlDatabase::removeDatabase(source); });
        KR_IdentifyWorker worker(source, var_Schema.name(), QStringLiteral("worker_own"));
        worker.slot_Open();
        const auto close = qScopeGuard([&] { worker.slot_Close(); });
        QList<KR_IdentifyResult> results;
        connect(&worker, &KR_IdentifyWorker::signal_Identified, this, [&](KR_IdentifyResult pResult) { results << pResult; });

        KR_IdentifyRequest request;
        request.var_Instance = var_Instance;
        request.var_UserName = QStringLiteral("c2");
        request.var_PeerAddress = QStringLiteral("127.0.0.1");
        const quint64 waited = KR_IdentifyWorker::func_NextTurn();
        proxy.stop();
        request.var_Queued = KR_IdentifyWorker::func_NextTurn();
        worker.slot_Identify(request);
        QCOMPARE(results.size(), 1);
        QVERIFY(!results.last().var_Accepted);
        QVERIFY(results.last().var_Unreachable);
        const QString failure = results.last().var_Text;
        QVERIFY2(failure.contains(QStringLiteral("connect")), qPrintable(failure));
        // A request queued right after the failure, as the database returns.
        const auto after = KR_IdentifyWorker::func_NextTurn();

        QVERIFY(proxy.listen(proxyPort));
        // Queued before the failure ended: its answer at once.
        request.var_Queued = waited;
        worker.slot_Identify(request);
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.last().var_Text, failure);
        QVERIFY(results.last().var_Unreachable);
        // The one queued after it: the database, which is back.
        request.var_Queued = after;
        worker.slot_Identify(request);
        QCOMPARE(results.size(), 3);
        QVERIFY2(results.last().var_Accepted, qPrintable(results.last().var_Text));
        QCOMPARE(results.last().var_PersonalName, QStringLiteral("Person c2"));
    }

    // An identification the database does not answer while it answers
    // others queued after it (a statement hung in one session): its close
    // has no line of its own, and it is counted and summed up once a period
    // with its peer's address.
    void unansweredBehindLaterAnswers()
    {
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        ServerRun run;
        run.logPeriodMs = 2000;
        const QString user = uniqueName(QStringLiteral("lt"));
        const QString hung = uniqueName(QStringLiteral("hungx"));
        startBehindProxy(run, proxy.port(), QStringLiteral("later"), user, 3, {hung});
        if (QTest::currentTestFailed())
            return;
        const QHostAddress from(QStringLiteral("127.0.0.7"));
        proxy.holdOn(hung.toUtf8());
        const int logAt = run.log().size();
        TestPeer waiting;
        QVERIFY(waiting.connectTo(run.port, QHostAddress::LocalHost, from));
        QVERIFY(waiting.identify(run.instance, hung));
        QVERIFY(QTest::qWaitFor([&] { return proxy.swallowed() > 0; }, 10000));

        // Identifications queued after it: those another worker takes are
        // answered (refused) at once.
        std::vector<std::unique_ptr<TestPeer>> later;
        for (int i = 0; i < 8; ++i) {
            auto peer = std::make_unique<TestPeer>();
            QVERIFY(peer->connectTo(run.port, QHostAddress::LocalHost, from));
            QVERIFY(peer->identify(QStringLiteral("nodemo"), user));
            later.push_back(std::move(peer));
        }
        const auto anyAnswered = [&] {
            return std::any_of(later.cbegin(), later.cend(), [](const std::unique_ptr<TestPeer>& pPeer) {
                return pPeer->socket().bytesAvailable() > 0 || pPeer->socket().waitForReadyRead(5);
            });
        };
        QVERIFY(QTest::qWaitFor(anyAnswered, 20000));
        QVERIFY2(waiting.isConnected(), "not answered before a later identification was");

        // Closed once its time-outs are over, without a refusal.
        QVERIFY(waiting.waitClosed(60000));
        const auto frame = waiting.next(0);
        QVERIFY2(!frame, frame ? frame->data.constData() : "");
        const QRegularExpression counted(QStringLiteral("^Identifications that failed because the database did not answer "
                                                        "in time, queued before others the database answered: \\d+ in the "
                                                        "last \\d+ s, and their connections closed, not logged one by one; "
                                                        "the last: .+; all from 127\\.0\\.0\\.7$"));
        QVERIFY2(run.waitLogSince(logAt, counted, nullptr, 2 * run.logPeriodMs + 20000),
                 qPrintable(run.logTexts().mid(logAt).join(QLatin1Char('\n'))));
        proxy.holdOn(QByteArray());
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // The database stops, or holds every byte past its read time-out, while
    // terminals identify: the server logs the failure and closes each
    // connection without a refusal; the terminals try again and get in once
    // the database answers. Of their tries while it is away the first few
    // are logged and the others summed up once a period (a short one here),
    // whatever their number, and the database's return is logged once; each
    // says the failure as what it is.
    void databaseGoesAwayAndReturns_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("terminals");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("periodsAway");
        QTest::addColumn<QString>("trouble");
        QTest::newRow("stopped") << false << 5 << 3000 << 3 << "the database cannot be reached";
        QTest::newRow("held past its read time-out") << true << 5 << 3000 << 3 << "the database did not answer in time";
    }
    void databaseGoesAwayAndReturns()
    {
        QFETCH(bool, held);
        QFETCH(int, terminals);
        QFETCH(int, period);
        QFETCH(int, periodsAway);
        QFETCH(QString, trouble);
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listen());
        const quint16 proxyPort = proxy.port();

        ServerRun run;
        QStringList users;
        for (int i = 0; i < terminals; ++i)
            users << uniqueName(QStringLiteral("dbt"));
        run.logPeriodMs = period;
        startBehindProxy(run, proxyPort, QStringLiteral("dbgone"), users.first(), 1, users.mid(1));
        if (QTest::currentTestFailed())
            return;
        const QString anyUser = QStringLiteral("(%1)").arg(users.join(QLatin1Char('|')));

        const int logAt = run.log().size();
        if (held)
            proxy.freeze(true);
        else
            proxy.stop();
        KR_Static::var_AppVersion = func_VersionFromString(QStringLiteral("3.0.9"));
        // The commands each terminal received.
        QList<QList<int>> commands(terminals);
        // Gone before the lists, and the connections with it.
        QObject receiver;
        QList<QPointer<KR_ClientTcpSocket>> sockets;
        QList<QPointer<QThread>> threads;
        const auto stop = qScopeGuard([&] {
            for (const QPointer<KR_ClientTcpSocket>& socket : std::as_const(sockets))
                QMetaObject::invokeMethod(socket, "slot_CloseTcpSocket", Qt::QueuedConnection, Q_ARG(int, -1));
            // Waited for even when the test has failed (a QTRY would give up at once).
            (void)QTest::qWaitFor([&threads] {
                return std::all_of(threads.cbegin(), threads.cend(), [](const QPointer<QThread>& pThread) { return pThread.isNull(); });
            }, 5000);
        });
        for (int i = 0; i < terminals; ++i) {
            auto* terminal = new KR_ClientTcpSocket(run.instance, users.at(i));
            terminal->var_ServerAddress = QHostAddress(QHostAddress::LocalHost);
            terminal->var_ServerPort = run.port;
            QPointer<QThread> thread = KR_ThreadBase::func_CreateStartThread(terminal);
            connect(terminal, &KR_TcpSocket::signal_SocketData, &receiver,
                    [&commands, i](int pCommand, QByteArray, int) { commands[i] << pCommand; });
            terminal->moveToThread(thread);
            sockets << terminal;
            threads << thread;
            thread->start();
        }

        // Their connections are closed after the time-outs, with the
        // database's failure in the log and no refusal.
        QVERIFY2(run.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed User: .* - %1\\.* - ").arg(anyUser)),
                                  nullptr, 30000),
                 qPrintable(run.logText()));
        const QStringList failures = [&] {
            QStringList texts;
            for (const LogLine& line : run.log().mid(logAt)) {
                if (line.tag == QLatin1String("CRT"))
                    texts << line.text;
            }
            return texts;
        }();
        QVERIFY2(!failures.isEmpty(), qPrintable(run.logText()));

        // The database stays away for some periods: each is summed up in a
        // line of its own. Besides, the first three tries and their closes
        // are logged (again after a period without a try), and the module
        // logs its own failures to remove the reservations of the user that
        // left (with growing pauses).
        const QRegularExpression summary(QStringLiteral("^(\\d+) more identifications failed in the last \\d+ s because %1, "
                                                        "and their connections closed, not logged one by one; the last: ")
                                             .arg(QRegularExpression::escape(trouble)));
        const int bound = 2 * 3 + 2 * (periodsAway + 1) + 8;
        const auto linesAway = [&] { return run.logTexts().mid(logAt); };
        (void)QTest::qWaitFor([&] {
            const QStringList lines = linesAway();
            return lines.filter(summary).size() >= periodsAway || lines.size() > bound;
        }, periodsAway * period + 30000);
        const QStringList away = linesAway();
        // A database that refuses connections is not said to be silent.
        if (!held) {
            const QStringList silent = away.filter(QStringLiteral("did not answer"));
            QVERIFY2(silent.isEmpty(), qPrintable(silent.value(0)));
        }
        QVERIFY2(away.size() <= bound, qPrintable(QStringLiteral("%1 lines while the database was away, the last: %2")
                                                      .arg(away.size())
                                                      .arg(away.value(away.size() - 1))));
        QVERIFY2(away.filter(summary).size() >= periodsAway, qPrintable(away.join(QLatin1Char('\n'))));
        for (const QList<int>& received : std::as_const(commands))
            QVERIFY2(received.isEmpty(), qPrintable(QString::number(received.value(0))));

        if (held)
            proxy.freeze(false);
        else
            QVERIFY(proxy.listen(proxyPort));
        const auto accepted = [&] {
            return std::all_of(commands.cbegin(), commands.cend(),
                               [](const QList<int>& pReceived) { return pReceived.contains(CMDs::APP_IDENTITY_ACCEPTED); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(accepted(), 30000);
        for (const QList<int>& received : std::as_const(commands))
            QVERIFY2(!received.contains(CMDs::APP_IDENTITY_FAILED), qPrintable(run.logText()));
        const QRegularExpression acceptance(QStringLiteral("^Accepted User: \\(\\d{5}\\) TERMINAL\\.* - %1").arg(anyUser));
        QTRY_COMPARE_WITH_TIMEOUT(run.logTexts().mid(logAt).filter(acceptance).size(), terminals, 30000);
        // The return is logged once, with how many failed and why; nothing of
        // the outage is lost, and nothing more of it is logged.
        const QStringList lines = run.logTexts().mid(logAt);
        const QRegularExpression back(QStringLiteral("^The database answers identifications again, after \\d+ s in which (\\d+) "
                                                     "of them failed: \\1 because %1\\.$")
                                          .arg(QRegularExpression::escape(trouble)));
        const QStringList returns = lines.filter(back);
        QCOMPARE(returns.size(), 1);
        const QStringList outage = lines.mid(0, lines.indexOf(returns.first()) + 1);
        QVERIFY2(outage.size() <= bound + 1, qPrintable(outage.join(QLatin1Char('\n'))));
        qint64 summed = 1;
        for (const QString& line : outage.filter(summary))
            summed += summary.match(line).captured(1).toLongLong();
        QVERIFY2(back.match(returns.first()).captured(1).toLongLong() >= summed, qPrintable(outage.join(QLatin1Char('\n'))));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerIdentification)
#include "tst_KR_ServerIdentification.moc"
