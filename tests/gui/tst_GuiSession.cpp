// The office client run as a process (the test driver runs KR_Client's own
// start-up) against the server program, the module and the test database.

#include "KR_DbProxy.h"
#include "KR_GuiTestKit.h"

#include <QDate>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace KR_ServerTestKit;
using namespace KR_GuiTestKit;

class tst_GuiSession : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    QString var_Instance;
    const QString var_User = QStringLiteral("office");
    const QString var_Person = QStringLiteral("Olivia Office");

    QString clientLogFolder() const
    {
        return var_Server->appData() + QStringLiteral("/logs/KR_Client_") + var_Instance;
    }
    QStringList clientLog() const { return logTexts(clientLogFolder(), QStringLiteral("ClientLog_") + var_User); }

    QString title() const { return QStringLiteral("%1 [--%2--] %3 (v3.1.0)").arg(var_Instance, var_User, var_Person); }

    QRegularExpression state(bool pEnabled, bool pDialog, const QString& pTitle) const
    {
        return QRegularExpression(QStringLiteral("^STATE enabled=%1 dialog=%2 title=%3$")
                                      .arg(pEnabled ? 1 : 0)
                                      .arg(pDialog ? 1 : 0)
                                      .arg(QRegularExpression::escape(pTitle)));
    }

    int acceptedCount() const
    {
        int count = 0;
        const QStringList files = QDir(var_Server->logFolder()).entryList({QStringLiteral("ServerLog_*.txt")}, QDir::Files);
        for (const QString& name : files) {
            QFile file(var_Server->logFolder() + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                count += file.readAll().count(QByteArray("Accepted User: "));
        }
        return count;
    }

    // The driver started.
    bool launchClient(ProgramRun& pClient)
    {
        QProcessEnvironment environment = var_Server->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
        return pClient.start(QStringLiteral(KR_GUI_DRIVER), {QStringLiteral("-i"), var_Instance, QStringLiteral("-u"), var_User},
                             environment);
    }

    // The driver started and logged in: window enabled, title with the person.
    bool startClient(ProgramRun& pClient)
    {
        return launchClient(pClient) && !pClient.waitForLine(state(true, false, title()), 30000).isEmpty();
    }

    // The program's next connections, taken at the listener, asked for the
    // program's identity and closed before any acceptance (as a server whose
    // database does not answer does), then the listener closed: the dialog
    // of that number says the program waits through every try, and that
    // there is no connection only once a try finds nothing to connect to.
    void closeBeforeAcceptance(ProgramRun& pClient, QTcpServer& pListener, const QString& pDialog, int pTries)
    {
        const QRegularExpression waiting(
            QStringLiteral("^DIALOG %1 The server was reached: waiting for it to accept this program$").arg(pDialog));
        const QRegularExpression lost(QStringLiteral("^DIALOG %1 No connection with the server$").arg(pDialog));
        QString first;
        for (int attempt = 0; attempt < pTries;) {
            QVERIFY(pListener.waitForNewConnection(20000));
            std::unique_ptr<QTcpSocket> connection(pListener.nextPendingConnection());
            if (attempt == 0 && first.isEmpty()) {
                first = pClient.waitForLine(waiting);
                QVERIFY2(!first.isEmpty(), qPrintable(pClient.outputText()));
            }
            connection->write("#0#;");
            QByteArray answer;
            QDeadlineTimer deadline(20000);
            while (!answer.contains(';') && !deadline.hasExpired() && connection->state() == QAbstractSocket::ConnectedState) {
                connection->waitForReadyRead(100);
                answer += connection->readAll();
            }
            // On a busy machine the program may have given up a connection
            // it was still making and made another: that one is taken next.
            if (answer.isEmpty() && connection->state() != QAbstractSocket::ConnectedState)
                continue;
            QVERIFY2(answer.startsWith("#0#"), answer.constData());
            connection->abort();
            ++attempt;
        }
        // The program's answer comes after what it showed while the
        // listener took its connections.
        pClient.send("property var_StatusBar objectName");
        const QString mark = pClient.waitForLine(QRegularExpression(QStringLiteral("^PROPERTY var_StatusBar ")));
        QVERIFY2(!mark.isEmpty(), qPrintable(pClient.outputText()));
        const QStringList lines = pClient.lines();
        for (int i = int(lines.indexOf(first)); i < lines.indexOf(mark); ++i)
            QVERIFY2(!lost.match(lines.at(i)).hasMatch(), qPrintable(pClient.outputText()));
        pListener.close();
        QVERIFY2(!pClient.waitForLine(lost).isEmpty(), qPrintable(pClient.outputText()));
    }

    // The server started again: the program is accepted, its window enabled
    // and the dialog gone; from line pFrom until then every dialog line is of
    // dialog pDialog and every state line one that pWaiting allows.
    void acceptedUnderOneDialog(ProgramRun& pClient, int pFrom, const QString& pDialog,
                                const std::function<bool(const QString&)>& pWaiting)
    {
        QVERIFY(var_Server->start());
        const QString back = pClient.waitForLine(state(true, false, title()), 30000);
        QVERIFY2(!back.isEmpty(), qPrintable(pClient.outputText()));
        const QStringList lines = pClient.lines();
        const QString seen = lines.mid(pFrom).join(QLatin1Char('\n'));
        for (int i = pFrom; i < lines.indexOf(back, pFrom); ++i) {
            const QString& line = lines.at(i);
            QVERIFY2(!line.startsWith(QLatin1String("STATE ")) || pWaiting(line), qPrintable(seen));
            QVERIFY2(!line.startsWith(QLatin1String("DIALOG ")) || line.section(QLatin1Char(' '), 1, 1) == pDialog, qPrintable(seen));
        }
    }

    // The server stopped and started again: the client, accepted again,
    // waits until the handling of that acceptance is over (every box of it
    // has been shown and closed).
    void acceptedAgain(ProgramRun& pClient)
    {
        var_Server->kill();
        QVERIFY2(!pClient.waitForLine(state(false, true, title())).isEmpty(), qPrintable(pClient.outputText()));
        QVERIFY(var_Server->start());
        QVERIFY2(!pClient.waitForLine(state(true, false, title()), 30000).isEmpty(), qPrintable(pClient.outputText()));
        pClient.send("idle");
        QVERIFY2(!pClient.waitForLine(QRegularExpression(QStringLiteral("^IDLE$")), 30000).isEmpty(),
                 qPrintable(pClient.outputText()));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("gui_")), &error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("gi"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        // The client and the terminal reach the database with the accounts of
        // their profiles, made as scripts/db.sh makes a plant's.
        const QString account = QStringLiteral("'acc_gui_office'");
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO mysql_accounts (mysql_user, pwd, profile) VALUES "
                                               "('acc_gui_office', 'pw', 'OFFICE'), ('acc_gui_line', 'pw', 'LINE')")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) "
                                               "VALUES (%1, %2, 'CLIENT', 1, %3, %4)")
                                    .arg(sqlText(var_User), sqlText(var_Person), sqlText(KR_TestDb::host()), account)));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) VALUES (%1, %2)")
                                    .arg(sqlText(var_User), sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_allowed_ips (user_name, ip_pattern) VALUES (%1, '%')")
                                    .arg(sqlText(var_User))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "VALUES (%1, %2, 1, 'TovikQuenlow', %3)")
                                    .arg(sqlText(var_User), sqlText(var_Instance), sqlText(var_Schema.name()))));

        // A line terminal.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) "
                                               "VALUES ('line1', 'Liam Line', 'TERMINAL', 1, %1, 'acc_gui_line')")
                                    .arg(sqlText(KR_TestDb::host()))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) VALUES ('line1', %1)")
                                    .arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_allowed_ips (user_name, ip_pattern) VALUES ('line1', '%')")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "VALUES ('line1', %1, 1, 'TovikQuenlow', %2)")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));

        QVERIFY2(var_Schema.grantAccounts(&error), qPrintable(error));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        // The office client's nesting page starts its session folder under these.
        const QString nesting = var_Server->settingsFolder() + QStringLiteral("/nesting");
        QDir().mkpath(nesting + QStringLiteral("/Sessions"));
        // The line terminal needs a PDF viewer that exists, or it says so.
        var_Server->moduleIni = QStringLiteral("[GENERAL]\n\n[MODE_NESTING]\nFolder\\Local\\NestingData=%1\n"
                                               "Folder\\Local\\Sessions=Sessions\n\n[APPLICATIONS]\npdf=%2\n")
                                    .arg(nesting, QCoreApplication::applicationFilePath());
        var_Server->writeFiles();
        QVERIFY(var_Server->start());
        QVERIFY2(var_Server->waitListening() != 0, qPrintable(var_Server->consoleText()));
        writeProgramIni(var_Server->settingsFolder(), QStringLiteral("KR_Client_Settings.ini"), var_Server->port);
        writeProgramIni(var_Server->settingsFolder(), QStringLiteral("KR_Terminal_Settings.ini"), var_Server->port);
    }

    void cleanupTestCase()
    {
        if (var_Server)
            var_Server->kill();
    }

    // Log-in, a server restart, the exit question answered No, then Yes.
    void sessionSurvivesServerRestart()
    {
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        QVERIFY(clientLog().contains(QStringLiteral("<=> Module 'TovikQuenlow' has been loaded.")));
        QCOMPARE(acceptedCount(), 1);

        // The server goes: the window is disabled under the dialog.
        var_Server->kill();
        QVERIFY2(!client.waitForLine(state(false, true, title())).isEmpty(), qPrintable(client.outputText()));

        // It comes back: the client reconnects, is accepted again, the dialog goes.
        QVERIFY(var_Server->start());
        QVERIFY(!client.waitForLine(state(true, false, title()), 30000).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(acceptedCount(), 2, 20000);
        QVERIFY(!client.outputText().contains(QStringLiteral("BOX|")));

        client.send("answer no");
        client.send("exit");
        QVERIFY(!client.waitForLine(QRegularExpression(QStringLiteral("^DONE exit$"))).isEmpty());
        QVERIFY(client.outputText().contains(QStringLiteral("BOX|question|%1|Do you want to exit?").arg(title())));
        // The answer is taken before "DONE": a shutdown would have logged its first line by now.
        QVERIFY(client.isRunning());
        QVERIFY(!clientLog().contains(QStringLiteral("Closing connection:")));

        client.send("answer yes");
        client.send("exit");
        QCOMPARE(client.waitFinished(), 0);
        QString missing;
        QVERIFY2(containsInOrder(clientLog(),
                                 {QStringLiteral("Closing connection:"), QStringLiteral("All connections has been closed."),
                                  QStringLiteral("Unloading Modules:"),
                                  QStringLiteral("<=> Module 'TovikQuenlow' is being unloaded..."),
                                  QStringLiteral("<=> Module 'TovikQuenlow' has been unloaded."),
                                  QStringLiteral("All modules has been unloaded."),
                                  QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"),
                                  QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~"),
                                  QStringLiteral("=====================================")},
                                 &missing),
                 qPrintable(missing + QLatin1Char('\n') + clientLog().join(QLatin1Char('\n'))));
    }

    // The order page's request is out when the server stops answering and
    // then goes: once the client is connected again, the status shows the
    // wait the page still shows (its busy cursor) until its time-out, not
    // "Connected".
    void waitShownAfterReconnection()
    {
        if (!var_Server->isRunning()) {
            QVERIFY(var_Server->start());
            QVERIFY(var_Server->waitListening() != 0);
        }
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        // (The status may have said so before the window was enabled.)
        QTRY_VERIFY_WITH_TIMEOUT(client.outputText().split(QLatin1Char('\n')).contains(QStringLiteral("STATUS Connected")), 20000);

        var_Server->signal(SIGSTOP);
        client.send(QStringLiteral("invoke Mode_Order slot_OrderSelected_OutSide %1 100240")
                        .arg(QDate::currentDate().toString(Qt::ISODate))
                        .toUtf8());
        QVERIFY2(!client.waitForLine(QRegularExpression(QStringLiteral("^STATUS Waiting for the server\u2026$"))).isEmpty(),
                 qPrintable(client.outputText()));

        // The server goes (killed while stopped) and comes back.
        var_Server->kill();
        QVERIFY(!client.waitForLine(QRegularExpression(QStringLiteral("^STATUS Disconnected$"))).isEmpty());
        QVERIFY(var_Server->start());
        const QString back = client.waitForLine(QRegularExpression(QStringLiteral("^STATUS (?!Disconnected$)")), 30000);
        QCOMPARE(back, QStringLiteral("STATUS Waiting for the server\u2026"));
        // The wait ends with its time-out, and the status with it.
        QVERIFY(!client.waitForLine(QRegularExpression(QStringLiteral("^BOX\\|warning\\|Order\\|The server did not answer")),
                                    40000)
                     .isEmpty());
        QVERIFY(!client.waitForLine(QRegularExpression(QStringLiteral("^STATUS Not answering$"))).isEmpty());
    }

    // The real terminal program logs in and loads its module.
    void terminalLogsIn()
    {
        if (!var_Server->isRunning()) {
            QVERIFY(var_Server->start());
            QVERIFY(var_Server->waitListening() != 0);
        }
        QProcessEnvironment environment = var_Server->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
        ProgramRun terminal;
        QVERIFY(terminal.start(qEnvironmentVariable("KR_BIN_DIR") + QStringLiteral("/KR_Terminal"),
                               {QStringLiteral("-i"), var_Instance, QStringLiteral("-s"), QStringLiteral("LINE"),
                                QStringLiteral("-u"), QStringLiteral("line1")},
                               environment));
        const QString folder = var_Server->appData() + QStringLiteral("/logs/KR_Terminal_") + var_Instance;
        QTRY_VERIFY_WITH_TIMEOUT(logTexts(folder, QStringLiteral("TerminalLog_LINE_line1_"))
                                     .contains(QStringLiteral("<=> Module 'TovikQuenlow' has been loaded.")),
                                 20000);
        QVERIFY2(!terminal.errorText().contains(QStringLiteral("KR_MessageBox|")), qPrintable(terminal.errorText()));
        QVERIFY(var_Server->logText().contains(QStringLiteral("Liam Line")));
    }

    // The server running again, if a test before stopped it.
    bool serverRunning()
    {
        return var_Server->isRunning() || (var_Server->start() && var_Server->waitListening() != 0);
    }

    // The lost-connection dialog has the keyboard: Return and Enter typed on
    // it leave the program running, and it gets in again by itself.
    void returnOnLostConnectionDialog()
    {
        QVERIFY(serverRunning());
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        var_Server->kill();
        QVERIFY(!client.waitForLine(state(false, true, title())).isEmpty());
        for (const QByteArray& key : {QByteArray("return"), QByteArray("enter")}) {
            client.send("key " + key);
            QVERIFY2(!client.waitForLine(QRegularExpression(QStringLiteral("^DONE key %1$").arg(QString::fromLatin1(key))))
                          .isEmpty(),
                     qPrintable(client.outputText()));
            QVERIFY2(!clientLog().contains(QStringLiteral("Closing connection:")), qPrintable(clientLog().join(QLatin1Char('\n'))));
        }
        QVERIFY(client.isRunning());
        QVERIFY2(!client.outputText().contains(QStringLiteral("FAILED")), qPrintable(client.outputText()));

        QVERIFY(var_Server->start());
        QVERIFY2(!client.waitForLine(state(true, false, title()), 30000).isEmpty(), qPrintable(client.outputText()));
    }

    // Connected again to something that does not accept it (the server
    // without its database, or one that does not answer): one dialog stays
    // up, saying what the program waits for, through every try, until the
    // server accepts the program.
    void waitsUnderTheDialogForAcceptance()
    {
        QVERIFY(serverRunning());
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        var_Server->kill();
        const QString lost = client.waitForLine(QRegularExpression(QStringLiteral("^DIALOG \\d+ No connection with the server$")));
        QVERIFY2(!lost.isEmpty(), qPrintable(client.outputText()));
        const int from = int(client.lines().lastIndexOf(lost));
        const QString dialog = lost.section(QLatin1Char(' '), 1, 1);

        // A listener in the server's place that takes connections and accepts none.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, var_Server->port));
        closeBeforeAcceptance(client, silent, dialog, 2);
        if (QTest::currentTestFailed())
            return;

        acceptedUnderOneDialog(client, from, dialog,
                               [](const QString& pLine) { return pLine.contains(QLatin1String(" dialog=1 ")); });
    }

    // Started while the server takes connections but closes them before any
    // acceptance (its database out): one dialog stays up, the window
    // disabled under it, through every try, until the first acceptance;
    // then the module loads and the window is enabled.
    void firstStartWaitsUnderTheDialog()
    {
        if (var_Server->isRunning())
            var_Server->kill();
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, var_Server->port));
        ProgramRun client;
        QVERIFY(launchClient(client));
        const QString lost = client.waitForLine(QRegularExpression(QStringLiteral("^DIALOG \\d+ No connection with the server$")));
        QVERIFY2(!lost.isEmpty(), qPrintable(client.outputText() + client.errorText()));
        const QString dialog = lost.section(QLatin1Char(' '), 1, 1);
        closeBeforeAcceptance(client, silent, dialog, 3);
        if (QTest::currentTestFailed())
            return;

        // Disabled throughout; without the dialog only once accepted, while the module loads.
        const QString acceptedTitle = title();
        acceptedUnderOneDialog(client, int(client.lines().indexOf(lost)), dialog, [&acceptedTitle](const QString& pLine) {
            return pLine.startsWith(QLatin1String("STATE enabled=0 "))
                   && (pLine.contains(QLatin1String(" dialog=1 ")) || pLine.endsWith(acceptedTitle));
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(clientLog().contains(QStringLiteral("<=> Module 'TovikQuenlow' has been loaded.")));
        QVERIFY2(!client.outputText().contains(QStringLiteral("BOX|")), qPrintable(client.outputText()));
    }

    // The same user logs in again from this machine: the program that was
    // working says that it was disconnected for that, not that its log-in
    // failed or that the network is down, and the dialog that stays says it.
    void replacedByASecondLogin()
    {
        QVERIFY(serverRunning());
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        TestPeer again;
        const auto accepted = again.login(var_Server->port, var_Instance, var_User);
        QVERIFY(accepted);
        QVERIFY2(accepted->command == 2, accepted->data.constData());

        const QString why = QStringLiteral("The user office logged in again from this address, so this program was disconnected.");
        const QString box = client.waitForLine(
            QRegularExpression(QStringLiteral("^BOX\\|\\w+\\|[^|]*\\|%1$").arg(QRegularExpression::escape(why))));
        QVERIFY2(!box.isEmpty(), qPrintable(client.outputText()));
        QCOMPARE(box, QStringLiteral("BOX|warning|Disconnected|") + why);
        QVERIFY(!client.waitForLine(state(false, true, title())).isEmpty());
        QVERIFY2(!client.waitForLine(QRegularExpression(QStringLiteral("^DIALOG \\d+ %1$").arg(QRegularExpression::escape(why))))
                      .isEmpty(),
                 qPrintable(client.outputText()));
        // The dialog never said anything else.
        const QStringList lines = client.lines();
        for (int i = int(lines.lastIndexOf(box)); i < lines.size(); ++i)
            QVERIFY2(!lines.at(i).startsWith(QLatin1String("DIALOG ")) || lines.at(i).endsWith(why), qPrintable(lines.at(i)));
    }

    // Accepted again after the server's restart, the office client reads
    // its lookup models once; with its database out of reach, that load says
    // so in one box above the window, which the user can close.
    void acceptedAgainLoadsOnce()
    {
        QVERIFY(serverRunning());
        // The client reaches the database at another loopback address,
        // through a forwarder the test takes away while the server keeps its own.
        const QString address = QStringLiteral("127.0.0.2");
        KR_DbProxy proxy(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(proxy.listenAt(address, quint16(KR_TestDb::port())));
        const QByteArray loaded("view_tapholediameters");
        QCOMPARE(proxy.forwarded(loaded), 0);
        const QString user = QStringLiteral("UPDATE users SET mysql_ip = %1 WHERE user_name = %2");
        QVERIFY(var_Schema.exec(user.arg(sqlText(address), sqlText(var_User))));
        const auto restore
            = qScopeGuard([&]() { var_Schema.exec(user.arg(sqlText(KR_TestDb::host()), sqlText(var_User))); });
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        QCOMPARE(proxy.forwarded(loaded), 1);
        client.send("boxes shown");
        QVERIFY(!client.waitForLine(QRegularExpression(QStringLiteral("^DONE boxes shown$"))).isEmpty());

        acceptedAgain(client);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(proxy.forwarded(loaded), 2);

        proxy.stop();
        const int from = int(client.lines().size());
        acceptedAgain(client);
        if (QTest::currentTestFailed())
            return;
        const QStringList shown = client.lines().mid(from).filter(QRegularExpression(QStringLiteral("^SHOWN\\|")));
        QCOMPARE(shown.size(), 1);
        const QRegularExpression aboveTheWindow(
            QStringLiteral("^SHOWN\\|tmp_MySqlDB\\|Can't connect[^|]*127\\.0\\.0\\.2[^|]*\\|MainWindow\\|enabled=1$"));
        QVERIFY2(aboveTheWindow.match(shown.first()).hasMatch(), qPrintable(shown.first()));
    }

    // "CLOSE THE PROGRAM" ends the program without the question.
    void closeFromLostConnection()
    {
        if (!var_Server->isRunning()) {
            QVERIFY(var_Server->start());
            QVERIFY(var_Server->waitListening() != 0);
        }
        ProgramRun client;
        QVERIFY2(startClient(client), qPrintable(client.outputText() + client.errorText()));
        var_Server->kill();
        QVERIFY(!client.waitForLine(state(false, true, title())).isEmpty());
        client.send("close-program");
        QCOMPARE(client.waitFinished(), 0);
        QVERIFY(!client.outputText().contains(QStringLiteral("BOX|")));
        QString missing;
        QVERIFY2(containsInOrder(clientLog(), {QStringLiteral("Closing connection:"), QStringLiteral("All modules has been unloaded."),
                                               QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~")},
                                 &missing),
                 qPrintable(missing));
    }
};

QTEST_GUILESS_MAIN(tst_GuiSession)
#include "tst_GuiSession.moc"
