/*
 * Runs the server program as a separate process and checks its exit codes, console text and log
 * lines through start-up, validation, listening and shutdown. One test schema is created in
 * initTestCase and shared by every test, and each test registers its own instance name from
 * uniqueName so that runs do not collide. A typical test calls prepare, then start, then waits for
 * listening or for the end, sends a signal, and compares the log against the opening and closing
 * banners and the expected stage lines. checkValidationFailure holds the exact log shape of a run
 * that stops during validation.
 */
#include "KR_ServerTestKit.h"

using namespace KR_ServerTestKit;

// Start-up, validation and shutdown of the server program, run as a process.
class tst_KR_ServerStartup : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase; tests that need it call KR_REQUIRE_DB themselves, so rows
    // without a database can still run.
    TestSchema var_Schema;

    // The log's banner rules are 74 characters wide and the shutdown rule is 54, so the expected
    // lines are built at those widths.
    const QString var_Rule74 = QString(74, QLatin1Char('='));
    const QString var_Tilde74 = QString(74, QLatin1Char('~'));
    const QString var_Rule54 = QString(54, QLatin1Char('='));

    QStringList openingBanner() const
    {
        // "= START SESSION " is 16 characters, so leftJustified pads it with 58 '=' to the
        // banner's 74.
        return {var_Rule74, QStringLiteral("= START SESSION ").leftJustified(74, QLatin1Char('=')), var_Tilde74};
    }
    QStringList closingBanner() const
    {
        // "= END SESSION " is 14 characters and gets 60 '=' of padding; the closing banner mirrors
        // the opening one in reverse order.
        return {var_Tilde74, QStringLiteral("= END SESSION ").leftJustified(74, QLatin1Char('=')), var_Rule74};
    }

    // A run of a new instance known to the test schema.
    void prepare(ServerRun& pRun, bool pKnown = true, bool pWithModule = false)
    {
        // A fresh name for each call keeps an instance from an earlier test from answering for
        // this one.
        pRun.instance = uniqueName(QStringLiteral("st"));
        pRun.database = var_Schema.name();
        // With pKnown false the caller registers the instance itself, for example with its own
        // listen address and port.
        if (pKnown)
            QVERIFY(var_Schema.addInstance(pRun.instance, pWithModule));
        // The files are written only after the instance name is set, so they refer to that name;
        // callers that change the run afterwards must call writeFiles again.
        pRun.writeFiles();
    }

    // The lines of a failed validation, after the opening banner.
    void checkValidationFailure(ServerRun& pRun, const QStringList& pSteps)
    {
        // Validation failures end the program with exit code 1.
        QCOMPARE(pRun.waitFinished(), 1);
        // The whole log must match exactly: the banner, the header, the given steps, the dashed
        // line and the failure line, with nothing between them.
        QStringList expected = openingBanner();
        expected << QStringLiteral("Server validation:") << pSteps << QStringLiteral("\t-------------------------------------")
                 << QStringLiteral("\tServer validation failed.");
        QCOMPARE(pRun.logTexts(), expected);
        // The final "failed" line must carry the critical tag.
        QCOMPARE(pRun.log().last().tag, QStringLiteral("CRT"));
    }

private slots:
    void initTestCase()
    {
        // The program must exist even when the database tests are skipped, because commandLine and
        // missingIniFile never touch the database.
        QVERIFY2(QFileInfo::exists(serverProgram()), qPrintable(serverProgram()));
        // When a skip is requested, no schema is created, and each database test skips itself
        // through KR_REQUIRE_DB.
        if (KR_TestDb::skipRequested())
            return;
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrv_start_")), &error), qPrintable(error));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("console");
        // The first two rows also expect the usage text; option-parser errors, which start with
        // "Unknown" or "Missing", do not.
        QTest::newRow("no option") << QStringList() << "Error: Must specify an argument.";
        QTest::newRow("empty instance") << QStringList{"-i", ""} << "Error: Invalid format argument. Must be an instance name";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("missing value") << QStringList{"--instance"} << "Missing value after '--instance'.";
    }
    // Command-line errors end the program with 1 before anything is logged.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, console);
        ServerRun run;
        run.instance = QStringLiteral("cli");
        run.writeFiles();
        // The process is started directly instead of through start() so that the row's raw
        // arguments reach it unchanged, but it still gets the run's environment.
        run.process().setProcessEnvironment(run.environment());
        run.process().start(serverProgram(), arguments);
        QVERIFY(run.process().waitForFinished(10000));
        QCOMPARE(run.process().exitCode(), 1);
        const QString text = run.consoleText();
        QVERIFY2(text.contains(console), qPrintable(text));
        // The usage line is required only for the program's own argument errors, not for the
        // parser's "Unknown option" and "Missing value" messages.
        if (!console.startsWith(QLatin1String("Unknown")) && !console.startsWith(QLatin1String("Missing")))
            QVERIFY2(text.contains(QStringLiteral("Executes the KR_Server instance with the given name.")), qPrintable(text));
        // If there is no logs folder, nothing was logged before the exit.
        QVERIFY(!QDir(run.appData() + QStringLiteral("/logs")).exists());
    }

    void missingIniFile_data()
    {
        QTest::addColumn<bool>("serverIni");
        QTest::addColumn<bool>("commonIni");
        QTest::addColumn<QString>("details");
        // Each row leaves out one of the two ini files and expects the matching detail text on the
        // first validation step.
        QTest::newRow("server ini") << false << true << "The 'KR_Server_Settings.ini' file doesn't exist.";
        QTest::newRow("common ini") << true << false << "The 'Korvane.ini' file doesn't exist.";
    }
    void missingIniFile()
    {
        QFETCH(bool, serverIni);
        QFETCH(bool, commonIni);
        QFETCH(QString, details);
        ServerRun run;
        run.instance = uniqueName(QStringLiteral("ini"));
        run.writeServerIni = serverIni;
        run.writeCommonIni = commonIni;
        run.dbPort = freePort(); // no database is touched
        run.writeFiles();
        QVERIFY(run.start());
        // The missing file fails the very first step, so no database step follows it in the log.
        checkValidationFailure(run, {QStringLiteral("\t[FAILED] - Init file. Details: ") + details});
    }

    void unknownInstance()
    {
        KR_REQUIRE_DB();
        ServerRun run;
        // The instance is deliberately not added to the schema, so validation gets past the ini
        // file and the connection and then fails on the settings step.
        prepare(run, false);
        QVERIFY(run.start());
        checkValidationFailure(run, {QStringLiteral("\t[  OK  ] - Init file."),
                                     QStringLiteral("\t[  OK  ] - MySQL server connection. %1:%2")
                                         .arg(run.dbHost).arg(run.dbPort),
                                     QStringLiteral("\t[FAILED] - Server settings. Details: Wrong the instance name. {%1}")
                                         .arg(run.instance)});
    }

    void databaseNotReachable_data()
    {
        QTest::addColumn<bool>("portClosed");
        QTest::newRow("nothing listens") << true;
        QTest::newRow("wrong password") << false;
    }
    // The driver's text is logged; the password never is.
    void databaseNotReachable()
    {
        QFETCH(bool, portClosed);
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run);
        // With a free port nothing answers at all; otherwise the real port is reached and only the
        // password is wrong.
        if (portClosed)
            run.dbPort = freePort();
        // The password includes the test's pid so that it is a string the log could contain only
        // by leaking it, which the check at the end looks for.
        run.dbPassword = QStringLiteral("Wr0ng-Secret-%1").arg(QCoreApplication::applicationPid());
        // The files are written again after prepare so that the changed port and password reach
        // the program.
        run.writeFiles();
        QVERIFY(run.start());
        const int exitCode = run.waitFinished();
        // QVERIFY2 is used instead of QCOMPARE so that a wrong exit code prints the log with it.
        QVERIFY2(exitCode == 1, qPrintable(QStringLiteral("exit code %1\n%2").arg(exitCode).arg(run.logText())));
        const QList<LogLine> log = run.log();
        // Eight lines is the least that reaches the failure line: three banner lines, the header,
        // the Init step, the connection step, the dashed line and the final failure line.
        QVERIFY(log.size() >= 8);
        QCOMPARE(log.at(4).text, QStringLiteral("\t[  OK  ] - Init file."));
        QVERIFY2(log.at(5).text.startsWith(QStringLiteral("\t[FAILED] - MySQL server connection. Details: ")),
                 qPrintable(log.at(5).text));
        // The fixed prefix is 46 characters (tab, "[FAILED]", " - ", the 24-character step name
        // and " Details: "), so a longer line proves the driver's text follows.
        QVERIFY(log.at(5).text.size() > 46);
        QCOMPARE(log.at(5).tag, QStringLiteral("CRT"));
        QCOMPARE(log.last().text, QStringLiteral("\tServer validation failed."));
        QVERIFY(!run.logText().contains(run.dbPassword));
    }

    // A full run: the start-up lines, a second copy refused, another
    // instance beside it, and SIGTERM ending with the shutdown lines.
    void startRefuseSecondCopyAndStop()
    {
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run, true, true);
        QVERIFY(run.start());
        QVERIFY(run.waitListening() > 0);
        // The instance added by prepare listens on the loopback address.
        QCOMPARE(run.listenAddress, QStringLiteral("127.0.0.1"));

        QStringList expected = openingBanner();
        expected << QStringLiteral("Server validation:") << QStringLiteral("\t[  OK  ] - Init file.")
                 << QStringLiteral("\t[  OK  ] - MySQL server connection. %1:%2").arg(run.dbHost).arg(run.dbPort)
                 << QStringLiteral("\t[  OK  ] - Server settings.") << QStringLiteral("\t-------------------------------------")
                 << QStringLiteral("\tServer has been validated successfully.")
                 << QStringLiteral("Module 'TovikQuenlow' has been loaded.")
                 << QStringLiteral("Server is listenning. Interface: 127.0.0.1:%1. Version: 3.1.0. Qt Version: 6.4.2").arg(run.port)
                 << var_Rule54;
        QString missing;
        // The rule after the listening line is a line of its own, written after it.
        QTRY_VERIFY2_WITH_TIMEOUT(containsInOrder(run.logTexts(), expected, &missing), qPrintable(missing + "\n" + run.logText()),
                                  30000);
        // The first nine lines are the banner (3) and the validation block (6) and must match
        // exactly; the module, listening and rule lines after them were checked only for order
        // above.
        QCOMPARE(run.logTexts().mid(0, 9), expected.mid(0, 9));

        // A second copy of the same instance ends at once and writes no log.
        ServerRun second;
        second.instance = run.instance;
        second.database = var_Schema.name();
        second.writeFiles();
        // The second copy is run to completion with the same instance name and must fail with 1.
        QCOMPARE(second.runToEnd({QStringLiteral("--instance"), run.instance}), 1);
        QVERIFY2(second.consoleText().contains(QStringLiteral("The application 'Korvane' already is running")),
                 qPrintable(second.consoleText()));
        // If there are no log files, the second copy stopped before logging anything, so it cannot
        // have written into the first one's log.
        QVERIFY(second.logFiles().isEmpty());
        QVERIFY(run.isRunning());

        // Another instance runs beside it.
        ServerRun other;
        prepare(other);
        QVERIFY(other.start());
        QVERIFY(other.waitListening() > 0);

        // A connection open at shutdown gets its "Closed" line.
        TestPeer peer;
        QVERIFY(peer.connectTo(run.port));
        // Waiting for the greeting makes sure the server has taken the connection before the
        // shutdown starts.
        QVERIFY(peer.next().has_value());

        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
        QVERIFY(peer.waitClosed());
        QStringList shutdown{var_Rule54, QStringLiteral("Server stopped to be listenning."),
                             QStringLiteral("Closing connections:")};
        const QStringList texts = run.logTexts();
        // The connection's "Closed" line must come right after "Closing connections:".
        const int closing = texts.indexOf(QStringLiteral("Closing connections:"));
        QVERIFY(closing > 0);
        QVERIFY2(texts.value(closing + 1).startsWith(QStringLiteral("  Closed User: (")), qPrintable(run.logText()));
        // A peer that never logged in is listed with Unknown fields for its user and a zero-padded
        // loopback address.
        QVERIFY2(texts.value(closing + 1).contains(QStringLiteral("CLIENT.... - Unknown............. - Unknown....................... - Unknown; "
                                                                     "127.000.000.001:")),
                 qPrintable(texts.value(closing + 1)));
        // The peer never sent a version, so the line ends with "vInvalid".
        QVERIFY2(texts.value(closing + 1).endsWith(QStringLiteral("; vInvalid")), qPrintable(texts.value(closing + 1)));
        shutdown << QStringLiteral("All connections have been closed.") << QStringLiteral("Unloading Modules:")
                 << QStringLiteral("<=> Module 'TovikQuenlow' has been unloaded.")
                 << QStringLiteral("All modules have been unloaded.") << closingBanner();
        // The search starts two lines before "Closing connections:" because the shutdown list
        // begins with the 54-character rule and the "stopped" line that come before it.
        QVERIFY2(containsInOrder(texts.mid(closing - 2), shutdown, &missing), qPrintable(missing + "\n" + run.logText()));
        // The closing banner must be the last three lines of the log.
        QCOMPARE(texts.mid(texts.size() - 3), closingBanner());

        // Stopping one instance must leave the other running.
        QVERIFY(other.isRunning());
        other.signal(SIGTERM);
        QCOMPARE(other.waitFinished(), 0);
    }

    void shutdownSignals_data()
    {
        QTest::addColumn<QList<int>>("sent");
        // Two SIGINTs check that a repeated signal does not start a second shutdown: the "stopped"
        // line must appear only once.
        QTest::newRow("two SIGINTs") << QList<int>{SIGINT, SIGINT};
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
        QTest::newRow("SIGABRT from another process") << QList<int>{SIGABRT};
        QTest::newRow("SIGILL from another process") << QList<int>{SIGILL};
    }
    // Each signal starts one orderly shutdown; with no connection and no
    // module the stages follow each other directly.
    void shutdownSignals()
    {
        QFETCH(QList<int>, sent);
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run);
        QVERIFY(run.start());
        QVERIFY(run.waitListening() > 0);
        for (int number : std::as_const(sent))
            run.signal(number);
        QCOMPARE(run.waitFinished(), 0);
        const QStringList texts = run.logTexts();
        QCOMPARE(texts.count(QStringLiteral("Server stopped to be listenning.")), 1);
        QStringList expected{var_Rule54,
                             QStringLiteral("Server stopped to be listenning."),
                             QStringLiteral("Closing connections:"),
                             QStringLiteral("All connections have been closed."),
                             QStringLiteral("Unloading Modules:"),
                             QStringLiteral("All modules have been unloaded.")};
        expected << closingBanner();
        // With no connection and no module, no "Closed" or unload lines fall between the stages,
        // so the log's tail must equal the list exactly.
        QCOMPARE(texts.mid(texts.size() - expected.size()), expected);
    }

    // A killed server leaves nothing behind that refuses the next start.
    void restartAfterKill()
    {
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run);
        QVERIFY(run.start());
        QVERIFY(run.waitListening() > 0);
        run.signal(SIGKILL);
        // The exit code is not checked here; the test is about whether the next start succeeds.
        run.waitFinished();

        ServerRun again;
        again.instance = run.instance;
        again.database = var_Schema.name();
        again.writeFiles();
        QVERIFY(again.start());
        // On failure, both the console and the log of the second start are printed.
        QVERIFY2(again.waitListening() > 0, qPrintable(again.consoleText() + again.logText()));
        again.signal(SIGTERM);
        QCOMPARE(again.waitFinished(), 0);
    }

    void listenAddress_data()
    {
        QTest::addColumn<QString>("ip");
        // The three rows are a padded mixed-case word, a wildcard sign and an empty value, each
        // meant to listen on all interfaces.
        QTest::newRow("any in capitals with blanks") << " ANY ";
        QTest::newRow("percent") << "%";
        QTest::newRow("empty") << "";
    }
    // Every form of "any" listens.
    void listenAddress()
    {
        QFETCH(QString, ip);
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run, false);
        // The instance is registered here, not in prepare, so that the row's address can be given.
        QVERIFY(var_Schema.addInstance(run.instance, false, ip, 0));
        QVERIFY(run.start());
        QVERIFY(run.waitListening() > 0);
        TestPeer peer;
        QVERIFY(peer.connectTo(run.port));
        // A greeting proves the server really accepts connections on that address.
        QVERIFY(peer.next().has_value());
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
        QVERIFY(run.logTexts().contains(QStringLiteral("Server stopped to be listenning.")));
    }

    void listenFailure_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("portHeld");
        QTest::addColumn<bool>("withModule");
        QTest::addColumn<QString>("critical");
        // The rows cover an address that cannot be parsed and a port that another socket holds,
        // each with and without a module.
        QTest::newRow("not an address") << "300.1.2.3" << false << false << "IP address (300.1.2.3) is not valid.";
        QTest::newRow("not an address, with a module")
            << "300.1.2.3" << false << true << "IP address (300.1.2.3) is not valid.";
        QTest::newRow("port in use") << "127.0.0.1" << true << false << "The bound address is already in use";
        QTest::newRow("port in use, with a module")
            << "127.0.0.1" << true << true << "The bound address is already in use";
    }
    // A server that cannot listen logs why, stops in order by itself and
    // ends with 1; the program that holds the port keeps it. Its module never
    // starts: the reservations of the plant that runs on the port stay.
    void listenFailure()
    {
        QFETCH(QString, ip);
        QFETCH(bool, portHeld);
        QFETCH(bool, withModule);
        QFETCH(QString, critical);
        KR_REQUIRE_DB();
        QTcpServer holder;
        // The holder takes a free loopback port, which the instance is then told to use.
        if (portHeld)
            QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        // The running plant's journal: an order open for editing and a part
        // reserved for nesting.
        const QString journalSql = QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('/', id, job, manifest, `order`, part, user) ORDER BY id SEPARATOR ';') "
            "FROM manifest_activity");
        // Emptying the table first makes the journal consist of exactly the two rows inserted
        // next.
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE FROM manifest_activity")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES "
                                               "('PROJECT', '2026-03-02', '100241', '', 'Office One'), "
                                               "('NESTING', '2026-03-02', '100242', 'A1', 'Office Two')")));
        const QString journal = var_Schema.value(journalSql).toString();
        // One separator means both rows are in the journal before the run.
        QCOMPARE(journal.count(QLatin1Char(';')), 1);
        ServerRun run;
        prepare(run, false, withModule);
        QVERIFY(var_Schema.addInstance(run.instance, withModule, ip, portHeld ? holder.serverPort() : 0));
        QVERIFY(run.start());
        QCOMPARE(run.waitFinished(), 1);
        // The journal must be unchanged after the failed run, so the module never touched it.
        QCOMPARE(var_Schema.value(journalSql).toString(), journal);
        const QList<LogLine> log = run.log();
        const QStringList texts = run.logTexts();
        // The critical line must come after the banner, so its index must be above zero.
        const int line = texts.indexOf(critical);
        QVERIFY2(line > 0, qPrintable(run.logText()));
        QCOMPARE(log.at(line).tag, QStringLiteral("CRT"));
        QVERIFY(!run.logText().contains(QStringLiteral("Server is listenning")));
        QVERIFY2(!run.logText().contains(QStringLiteral("Module 'TovikQuenlow'")), qPrintable(run.logText()));
        // Even a server that never listened logs the "stopped" and unload stages before the
        // closing banner.
        QStringList expected{QStringLiteral("Server stopped to be listenning."), QStringLiteral("All modules have been unloaded.")};
        expected << closingBanner();
        QString missing;
        QVERIFY2(containsInOrder(texts.mid(line), expected, &missing), qPrintable(missing + "\n" + run.logText()));
        // The failed bind must not have disturbed the holder's listening socket.
        if (portHeld)
            QVERIFY(holder.isListening());
    }

    // A peer that connects while the module is loading waits: it is greeted
    // once the module has loaded and the server has said that it listens.
    void earlyPeerWaitsForTheModule()
    {
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run, false, true);
        // The port is picked in advance so the test can connect before the server logs that it
        // listens.
        const quint16 port = freePort();
        QVERIFY(var_Schema.addInstance(run.instance, true, QStringLiteral("127.0.0.1"), port));
        QVERIFY(run.start());
        TestPeer peer;
        // The connection is retried until the server's socket accepts it, which may happen while
        // the module is still loading.
        QTRY_VERIFY_WITH_TIMEOUT(peer.connectTo(port), 30000);
        // This records whether the connection came before the listening line; it is only reported
        // and does not affect the result.
        const bool early = !run.logText().contains(QStringLiteral("Server is listenning"));
        const auto greeting = peer.next(30000);
        // Command 0 is the greeting; it must arrive even if the peer connected early.
        QVERIFY2(greeting && greeting->command == 0, qPrintable(run.logText()));
        QString missing;
        QVERIFY2(containsInOrder(run.logTexts(),
                                 {QStringLiteral("Module 'TovikQuenlow' has been loaded."),
                                  QStringLiteral("Server is listenning. Interface: 127.0.0.1:%1. Version: 3.1.0. Qt Version: 6.4.2")
                                      .arg(port)},
                                 &missing),
                 qPrintable(missing + "\n" + run.logText()));
        if (!early)
            qInfo("The peer got in only after the server listened.");
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    void registryVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("logged");
        // Examples: a trailing blank is trimmed, two parts are logged as Invalid, and 300 keeps
        // its low 8 bits, 300 - 256 = 44.
        QTest::newRow("trailing blank") << "2.10.7 " << "2.10.7";
        QTest::newRow("two parts") << "2.10" << "Invalid";
        QTest::newRow("low 8 bits") << "300.1.1" << "44.1.1";
    }
    void registryVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, logged);
        KR_REQUIRE_DB();
        ServerRun run;
        run.version = version;
        prepare(run);
        QVERIFY(run.start());
        QVERIFY(run.waitListening() > 0);
        // The version is escaped because its dots would otherwise match any character, and the
        // pattern is anchored at the end of the line.
        QVERIFY2(!run.waitForLog(QRegularExpression(QStringLiteral("Version: %1\\. Qt Version: 6\\.4\\.2$")
                                                        .arg(QRegularExpression::escape(logged))))
                      .isEmpty(),
                 qPrintable(run.logText()));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    void failingModule_data()
    {
        QTest::addColumn<QStringList>("modules");
        // Rows with a database name that does not exist make the module fail to read its database
        // settings.
        QTest::addColumn<QString>("database"); // the modules'; empty: the test schema
        QTest::addColumn<bool>("moduleIni");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("unloaded");
        // The rows cover a library that does not exist, a name with a path in it, a missing
        // settings file, an unreadable database, and a failure before or after a module that
        // loads.
        QTest::newRow("missing library") << QStringList{"NoSuchModule"} << "" << true << "\tModule 'NoSuchModule' Error: "
                                         << QStringList();
        QTest::newRow("not a plain name") << QStringList{"../TovikQuenlow"} << "" << true
                                          << "\tModule '../TovikQuenlow' Error: " << QStringList();
        QTest::newRow("second of two after a failure") << QStringList{"NoSuchModule", "TovikQuenlow"} << "" << true
                                                       << "\tModule 'NoSuchModule' Error: " << QStringList();
        QTest::newRow("its settings file missing")
            << QStringList{"TovikQuenlow"} << "" << false
            << "\tModule TovikQuenlow Error: The 'Module_Settings_TovikQuenlow.ini' file doesn't exist." << QStringList();
        QTest::newRow("its database settings not readable") << QStringList{"TovikQuenlow"} << "krsrv_nosuch" << true
                                                            << "\tModule TovikQuenlow Error: " << QStringList();
        QTest::newRow("second of two after one loaded") << QStringList{"TovikQuenlow", "NoSuchModule"} << "" << true
                                                        << "\tModule 'NoSuchModule' Error: " << QStringList{"TovikQuenlow"};
    }
    // A module that does not load ends the chain: nothing after it loads, the
    // server does not listen, and it stops in order by itself, unloading
    // the modules that did load, and ends with 1, so that whatever started
    // it can start it again.
    void failingModule()
    {
        QFETCH(QStringList, modules);
        QFETCH(QString, database);
        QFETCH(bool, moduleIni);
        QFETCH(QString, error);
        QFETCH(QStringList, unloaded);
        KR_REQUIRE_DB();
        ServerRun run;
        prepare(run);
        // The module's settings file is removed after prepare has written it, so only that file is
        // missing.
        if (!moduleIni)
            QVERIFY(QFile::remove(run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini")));
        // The modules are inserted with ord 1, 2 and so on, in the row's list order; an empty
        // database field means the test schema.
        for (int i = 0; i < modules.size(); ++i) {
            QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO instance_modules (instance, ord, module_name, database_name) "
                                                   "VALUES (%1, %2, %3, %4)")
                                        .arg(sqlText(run.instance), QString::number(i + 1), sqlText(modules.at(i)),
                                             sqlText(database.isEmpty() ? var_Schema.name() : database))));
        }
        QVERIFY(run.start());
        const int exitCode = run.waitFinished();
        // QVERIFY2 prints the exit code together with the log when the check fails.
        QVERIFY2(exitCode == 1, qPrintable(QStringLiteral("exit code %1\n%2").arg(exitCode).arg(run.logText())));
        const QList<LogLine> log = run.log();
        const QStringList texts = run.logTexts();
        // The first module error line is the failure being checked; it must come after the banner.
        const int failed = texts.indexOf(QRegularExpression(QStringLiteral("^\\tModule .* Error: .*")));
        QVERIFY2(failed > 0, qPrintable(run.logText()));
        // The line must start with the row's text and carry some detail after "Error: ".
        QVERIFY2(texts.at(failed).startsWith(error) && !texts.at(failed).endsWith(QStringLiteral("Error: ")),
                 qPrintable(texts.at(failed)));
        QCOMPARE(log.at(failed).tag, QStringLiteral("CRT"));
        QVERIFY(!run.logText().contains(QStringLiteral("Server is listenning")));
        // The load line must appear before the failure exactly when the row expects a module to be
        // unloaded.
        QCOMPARE(texts.mid(0, failed).contains(QStringLiteral("Module 'TovikQuenlow' has been loaded.")), !unloaded.isEmpty());
        QStringList expected{QStringLiteral("Server stopped to be listenning."), QStringLiteral("Unloading Modules:")};
        for (const QString& module : std::as_const(unloaded))
            expected << QStringLiteral("<=> Module '%1' has been unloaded.").arg(module);
        expected << QStringLiteral("All modules have been unloaded.") << closingBanner();
        QString missing;
        QVERIFY2(containsInOrder(texts.mid(failed), expected, &missing), qPrintable(missing + "\n" + run.logText()));
        // When nothing loaded, "Unloading Modules:" must be followed directly by the closing line,
        // with no unload lines in between.
        if (unloaded.isEmpty())
            QCOMPARE(texts.value(texts.indexOf(QStringLiteral("Unloading Modules:")) + 1),
                     QStringLiteral("All modules have been unloaded."));
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerStartup)
#include "tst_KR_ServerStartup.moc"
