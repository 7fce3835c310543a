// KR_Client and KR_Terminal as processes: command lines, version text,
// missing settings files and the single-instance guard. No server runs; the
// programs that start stay under the lost-connection dialog.

#include "KR_GuiTestKit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace KR_GuiTestKit;

// Starts the built programs as child processes through ProgramRun. Each child gets an environment
// that points at a registry file inside var_Dir, and the checks read the child's exit code, its
// output and the logs it writes.
class tst_GuiStartup : public QObject
{
    Q_OBJECT

private:
    // Holds the registry file, the "appdata" tree with settings and logs, and the "runtime"
    // folder.
    QTemporaryDir var_Dir;
    // Taken once in initTestCase and written into every program file. Nothing listens there, so
    // the started programs stay at the lost-connection dialog.
    quint16 var_DeadPort = 0;

    // KR_BIN_DIR must name the folder of the built programs; if it is unset, the path becomes "/"
    // plus the name.
    QString program(const QString& pName) const { return qEnvironmentVariable("KR_BIN_DIR") + QLatin1Char('/') + pName; }
    QString appData() const { return var_Dir.filePath(QStringLiteral("appdata")); }
    // For example, "demo" gives <appdata>/settings/demo. This matches the folder the registry's
    // AppDataPath leads the programs to.
    QString settingsFolder(const QString& pInstance) const { return appData() + QStringLiteral("/settings/") + pInstance; }

    // The version is written in quotes, and AppDataPath always points at appData(). versionText
    // rewrites this file per row and puts "1.2.3" back afterwards.
    void writeRegistry(const QString& pVersion)
    {
        writeText(var_Dir.filePath(QStringLiteral("Korvane_Registry.ini")),
                  QStringLiteral("[General]\nVersion=\"%1\"\nAppDataPath=%2\n").arg(pVersion, appData()));
    }

    // Builds a copy of the test's own environment, so every child finds the registry in var_Dir
    // and runs without a display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVANE_REGISTRY"), var_Dir.filePath(QStringLiteral("Korvane_Registry.ini")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The checks below expect each box to appear on standard error as
        // "KR_MessageBox|kind|title|text" and never to wait for a click.
        environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
        // The programs' single-copy locks lie in a folder of this test's own,
        // so that a suite of another checkout running the same instances at
        // the same time neither blocks them nor is blocked.
        const QString runtime = var_Dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        // The XDG base directory rules ask for a runtime folder that only its owner can use, and
        // Qt checks this before it uses XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return environment;
    }

    // An installation of the instance whose server nobody runs.
    void install(const QString& pInstance)
    {
        // Both programs of the instance get a settings file that points at the dead port.
        writeProgramIni(settingsFolder(pInstance), QStringLiteral("KR_Client_Settings.ini"), var_DeadPort);
        writeProgramIni(settingsFolder(pInstance), QStringLiteral("KR_Terminal_Settings.ini"), var_DeadPort);
        // The product file lies in the settings root and is shared by every instance.
        writeText(appData() + QStringLiteral("/settings/Korvane.ini"), QStringLiteral("[GENERAL]\n"));
    }

    // The session banners in every log whose name starts with pPrefix (two
    // runs started within one second share a file).
    static int sessionsStarted(const QString& pLogFolder, const QString& pPrefix)
    {
        int count = 0;
        // Only files named pPrefix*.txt directly in the folder are counted. A missing folder gives
        // an empty list and so a count of 0.
        const QStringList files = QDir(pLogFolder).entryList({pPrefix + QStringLiteral("*.txt")}, QDir::Files);
        for (const QString& name : files) {
            QFile file(pLogFolder + QLatin1Char('/') + name);
            // A file that can't be opened adds nothing to the count.
            if (file.open(QIODevice::ReadOnly))
                count += int(file.readAll().count("~ START SESSION ~~~~~~~~~~~~~~~~~~~~~"));
        }
        return count;
    }

    // Started and past its settings: the pCount-th session banner is in the logs.
    static bool waitStarted(const QString& pLogFolder, const QString& pPrefix, int pCount = 1)
    {
        // Polls every 50 ms for up to 20 s. QTest::qWait keeps the event loop running between
        // polls, which lets ProgramRun collect the children's output.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (sessionsStarted(pLogFolder, pPrefix) >= pCount)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        // Taken once, so every program file and every check uses the same dead port.
        var_DeadPort = KR_ServerTestKit::freePort();
        // The titles checked in singleInstance end in "(v1.2.3)" because of this registry version.
        writeRegistry(QStringLiteral("1.2.3"));
    }

    // Each row gives a program, its arguments and a piece of text that standard error must
    // contain. Every row is expected to end with exit code 1.
    void commandLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("client, nothing") << "KR_Client" << QStringList() << "Error: Must specify an argument.";
        QTest::newRow("client, user only") << "KR_Client" << QStringList({"-u", "office"})
                                           << "Error: Invalid format argument. Must be an instance name";
        // An empty value after -i counts the same as no instance at all.
        QTest::newRow("client, empty instance") << "KR_Client" << QStringList({"-i", "", "-u", "office"})
                                                << "Error: Invalid format argument. Must be an instance name";
        QTest::newRow("client, no user") << "KR_Client" << QStringList({"--instance", "demo"})
                                         << "Error: Invalid format argument. Must be an user name";
        QTest::newRow("terminal, no sub-module") << "KR_Terminal" << QStringList({"-i", "demo", "-u", "line1"})
                                                 << "Error: Invalid format argument. Must be a submodule name";
        QTest::newRow("terminal, no user") << "KR_Terminal" << QStringList({"-i", "demo", "-s", "LINE"})
                                           << "Error: Invalid format argument. Must be an user name";
        // Refusals of the parser itself do not start with "Error:", so commandLine does not ask
        // them for the help text.
        QTest::newRow("unknown option") << "KR_Client" << QStringList({"-i", "demo", "-u", "office", "--bogus"})
                                        << "Unknown option 'bogus'.";
        QTest::newRow("option without value") << "KR_Client" << QStringList({"-u", "office", "-i"})
                                              << "Missing value after '-i'.";
        // KR_Client has no -s option, so the parser refuses it, even though the rest of the line
        // is complete.
        QTest::newRow("client has no sub-module") << "KR_Client" << QStringList({"-i", "demo", "-s", "LINE", "-u", "office"})
                                                  << "Unknown option 's'.";
    }

    void commandLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        ProgramRun run;
        QVERIFY(run.start(this->program(program), arguments, environment()));
        // waitFinished gives the exit code, which is 1 for every refused command line.
        QCOMPARE(run.waitFinished(), 1);
        QVERIFY2(run.errorText().contains(message), qPrintable(run.errorText()));
        // The refusals of the checks come with the help text.
        if (message.startsWith(QLatin1String("Error:")))
            QVERIFY(run.outputText().contains(QStringLiteral("--instance <name>")));
    }

    // Only three numbers are accepted. The spaces around " 300.1.2 " are expected to be trimmed,
    // and each number keeps only its low 8 bits: 300 = 256 + 44, so it shows as 44.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three numbers") << "1.2.3" << "Korvane 1.2.3";
        QTest::newRow("two numbers") << "1.2" << "Korvane Invalid";
        QTest::newRow("four numbers") << "1.2.3.4" << "Korvane Invalid";
        QTest::newRow("low 8 bits") << " 300.1.2 " << "Korvane 44.1.2";
    }

    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        writeRegistry(version);
        ProgramRun run;
        QVERIFY(run.start(program(QStringLiteral("KR_Client")), {QStringLiteral("--version")}, environment()));
        // --version prints the text on standard output and ends with code 0, without needing any
        // settings file.
        QCOMPARE(run.waitFinished(), 0);
        QCOMPARE(run.outputText().trimmed(), shown);
        // Puts back the version that singleInstance expects in its titles.
        writeRegistry(QStringLiteral("1.2.3"));
    }

    // The two flags say which of the two files exist. file and folder are the missing file and the
    // folder, relative to the check's own directory, that the box must name.
    void missingSettings_data()
    {
        QTest::addColumn<bool>("programFile");
        QTest::addColumn<bool>("productFile");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        // With both files missing, only the program file is expected to be named.
        QTest::newRow("both missing") << false << false << "KR_Client_Settings.ini" << "settings/lone";
        QTest::newRow("product file missing") << true << false << "Korvane.ini" << "settings";
    }

    void missingSettings()
    {
        QFETCH(bool, programFile);
        QFETCH(bool, productFile);
        QFETCH(QString, file);
        QFETCH(QString, folder);
        // Has its own directory and registry, so the shared installation under var_Dir stays
        // untouched.
        QTemporaryDir dir;
        const QString registry = dir.filePath(QStringLiteral("Korvane_Registry.ini"));
        writeText(registry, QStringLiteral("[General]\nVersion=1.2.3\nAppDataPath=%1\n").arg(dir.path()));
        if (programFile)
            writeProgramIni(dir.filePath(QStringLiteral("settings/lone")), QStringLiteral("KR_Client_Settings.ini"), var_DeadPort);
        if (productFile)
            writeText(dir.filePath(QStringLiteral("settings/Korvane.ini")), QStringLiteral("[GENERAL]\n"));
        QProcessEnvironment env = environment();
        // Replaces the registry path that environment() set.
        env.insert(QStringLiteral("KORVANE_REGISTRY"), registry);
        ProgramRun run;
        QVERIFY(run.start(program(QStringLiteral("KR_Client")), {QStringLiteral("-i"), QStringLiteral("lone"),
                                                                 QStringLiteral("-u"), QStringLiteral("office")}, env));
        QCOMPARE(run.waitFinished(), 1);
        // Exactly one box is expected, even when both files are missing.
        QCOMPARE(run.errorText().count(QStringLiteral("KR_MessageBox|")), 1);
        // The box names the file, the folder it was looked for in and the registry file.
        const QString box = QStringLiteral("KR_MessageBox|warning|KR_Client|The '%1' file doesn't exist.\n"
                                           "It was looked for in the folder '%2'.\n"
                                           "The settings folder is \"settings\" under \"AppDataPath\" of the registry file '%3' "
                                           "(the environment variable KORVANE_REGISTRY names that file).")
                                .arg(file, dir.filePath(folder), registry);
        QVERIFY2(run.errorText().contains(box), qPrintable(run.errorText()));
        // The log lies under the AppDataPath of this check's own registry, in
        // logs/KR_Client_<instance>, with a name that starts with the user.
        const QStringList log = logTexts(dir.filePath(QStringLiteral("logs/KR_Client_lone")), QStringLiteral("ClientLog_office_"));
        QVERIFY(log.contains(QStringLiteral("~ START SESSION ~~~~~~~~~~~~~~~~~~~~~")));
        // The session is expected to have started in the log, but the program ends without writing
        // the end banner.
        QVERIFY(!log.contains(QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~")));
    }

    // A second copy for the same keys is refused; other keys run side by side.
    void singleInstance()
    {
        // Every copy in this check uses the dead port, so each one that gets past its guard keeps
        // running at the lost-connection dialog.
        install(QStringLiteral("solo"));
        const QString clientLogs = appData() + QStringLiteral("/logs/KR_Client_solo");
        const QString terminalLogs = appData() + QStringLiteral("/logs/KR_Terminal_solo");
        const QStringList client = {QStringLiteral("-i"), QStringLiteral("solo"), QStringLiteral("-u"), QStringLiteral("office")};

        ProgramRun first;
        QVERIFY(first.start(program(QStringLiteral("KR_Client")), client, environment()));
        // The banner shows that the first copy is past its settings. The check waits for it, so
        // that the first copy is the one already running when the second copy starts.
        QVERIFY(waitStarted(clientLogs, QStringLiteral("ClientLog_office_")));

        ProgramRun second;
        QVERIFY(second.start(program(QStringLiteral("KR_Client")), client, environment()));
        // The refused copy ends with code 1. The title in its box has no person, the same form
        // that programTitle expects before the log-in.
        QCOMPARE(second.waitFinished(), 1);
        QVERIFY2(second.errorText().contains(
                     QStringLiteral("KR_MessageBox|information|KR_Client|The application 'solo [--office--] (v1.2.3)' already is running")),
                 qPrintable(second.errorText()));

        // Another user of the same instance is a different key and runs side by side with the
        // first copy.
        ProgramRun otherUser;
        QVERIFY(otherUser.start(program(QStringLiteral("KR_Client")),
                                {QStringLiteral("-i"), QStringLiteral("solo"), QStringLiteral("-u"), QStringLiteral("office2")},
                                environment()));
        QVERIFY(waitStarted(clientLogs, QStringLiteral("ClientLog_office2_")));

        // For KR_Terminal the sub-module is part of the key: LINE and CNC run together, while a
        // second LINE is refused under the title "solo_LINE [--line1--]".
        const auto terminal = [](const QString& pSubModule) {
            return QStringList{QStringLiteral("-i"), QStringLiteral("solo"), QStringLiteral("-s"), pSubModule,
                               QStringLiteral("-u"), QStringLiteral("line1")};
        };
        ProgramRun line;
        QVERIFY(line.start(program(QStringLiteral("KR_Terminal")), terminal(QStringLiteral("LINE")), environment()));
        QVERIFY(waitStarted(terminalLogs, QStringLiteral("TerminalLog_LINE_line1_")));
        ProgramRun cnc;
        QVERIFY(cnc.start(program(QStringLiteral("KR_Terminal")), terminal(QStringLiteral("CNC")), environment()));
        QVERIFY(waitStarted(terminalLogs, QStringLiteral("TerminalLog_CNC_line1_")));
        ProgramRun lineAgain;
        QVERIFY(lineAgain.start(program(QStringLiteral("KR_Terminal")), terminal(QStringLiteral("LINE")), environment()));
        QCOMPARE(lineAgain.waitFinished(), 1);
        QVERIFY2(lineAgain.errorText().contains(
                     QStringLiteral("KR_MessageBox|information|KR_Terminal|The application 'solo_LINE [--line1--] (v1.2.3)' already is running")),
                 qPrintable(lineAgain.errorText()));

        // None of the four copies was stopped by another copy's guard.
        QVERIFY(first.isRunning() && otherUser.isRunning() && line.isRunning() && cnc.isRunning());
        // A copy that was killed leaves no guard behind.
        first.kill();
        // The killed copy had no chance to clean up, yet the new copy with the same keys must get
        // past the guard.
        ProgramRun afterKill;
        QVERIFY(afterKill.start(program(QStringLiteral("KR_Client")), client, environment()));
        // Past the guard, the new copy opens its log: the second session of that user.
        QVERIFY2(waitStarted(clientLogs, QStringLiteral("ClientLog_office_"), 2), qPrintable(afterKill.errorText()));
        // The banner alone would not show that the copy was still alive after it passed the guard.
        QVERIFY2(afterKill.isRunning(), qPrintable(afterKill.errorText()));
    }
};

// The test itself needs no widgets; the children bring their own platform through QT_QPA_PLATFORM.
QTEST_GUILESS_MAIN(tst_GuiStartup)
#include "tst_GuiStartup.moc"
