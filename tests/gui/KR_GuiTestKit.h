#ifndef KR_GUITESTKIT_H
#define KR_GUITESTKIT_H

// Helpers of the GUI program tests: the programs' settings files beside a
// server run, a program run as a process with its output read line by line,
// and the program's log.

#include "KR_ServerTestKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace KR_GuiTestKit
{
inline void writeText(const QString& pPath, const QString& pText)
{
    QDir().mkpath(QFileInfo(pPath).absolutePath());
    QFile file(pPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(pText.toUtf8());
}

// The program's ini file in the instance's settings folder.
inline void writeProgramIni(const QString& pSettingsFolder, const QString& pFileName, quint16 pServerPort,
                            const QString& pExtra = QString())
{
    writeText(pSettingsFolder + QLatin1Char('/') + pFileName,
              QStringLiteral("[KR_SERVER]\nIP=127.0.0.1\nPort=%1\n[STYLE]\nSTYLE_NAME=default\n%2")
                  .arg(pServerPort)
                  .arg(pExtra));
}

// The lines of the newest log file in a folder whose name starts with pPrefix,
// without time and level.
inline QStringList logTexts(const QString& pFolder, const QString& pPrefix)
{
    QStringList texts;
    const QStringList files = QDir(pFolder).entryList({pPrefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return texts;
    QFile file(pFolder + QLatin1Char('/') + files.last());
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    static const QRegularExpression pattern(
        QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\d\\d-\\d\\d-\\d{4} (INF |WRN |CRT |DBG |FTL )(.{8}): (.*)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const auto match = pattern.match(QString::fromUtf8(raw));
        if (match.hasMatch())
            texts << match.captured(3);
    }
    return texts;
}

// A GUI program (or the test driver) run as a process.
class ProgramRun
{
public:
    ~ProgramRun() { kill(); }

    bool start(const QString& pProgram, const QStringList& pArguments, const QProcessEnvironment& pEnvironment)
    {
        var_Process.setProcessEnvironment(pEnvironment);
        var_Process.start(pProgram, pArguments);
        return var_Process.waitForStarted(10000);
    }

    // Waits for an output line matching the pattern (lines already seen count).
    QString waitForLine(const QRegularExpression& pPattern, int pTimeout = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            readLines();
            for (int i = var_Checked; i < var_Lines.size(); ++i) {
                if (pPattern.match(var_Lines.at(i)).hasMatch()) {
                    var_Checked = i + 1;
                    return var_Lines.at(i);
                }
            }
            if (timer.elapsed() > pTimeout || var_Process.state() == QProcess::NotRunning)
                return QString();
            var_Process.waitForReadyRead(50);
        }
    }

    void send(const QByteArray& pCommand)
    {
        var_Process.write(pCommand + '\n');
        var_Process.waitForBytesWritten(5000);
    }

    int waitFinished(int pTimeout = 30000)
    {
        if (var_Process.state() != QProcess::NotRunning && !var_Process.waitForFinished(pTimeout))
            return -1;
        readLines();
        return var_Process.exitStatus() == QProcess::NormalExit ? var_Process.exitCode() : -1;
    }

    bool isRunning() const { return var_Process.state() == QProcess::Running; }
    qint64 processId() const { return var_Process.processId(); }
    // Sends a POSIX signal to the program (SIGTERM, as a service manager stops it).
    void signal(int pSignal) const
    {
        if (var_Process.processId() > 0)
            ::kill(static_cast<pid_t>(var_Process.processId()), pSignal);
    }
    QStringList lines()
    {
        readLines();
        return var_Lines;
    }
    QString errorText()
    {
        readLines();
        return var_Error;
    }
    QString outputText()
    {
        readLines();
        return var_Lines.join(QLatin1Char('\n'));
    }

    void kill()
    {
        if (var_Process.state() != QProcess::NotRunning) {
            var_Process.kill();
            var_Process.waitForFinished(10000);
        }
    }

private:
    // What the program has written so far, its pipes read to the end (the
    // event loop may not have read them yet).
    void readLines()
    {
        if (var_Process.state() == QProcess::Running)
            var_Process.waitForReadyRead(0);
        var_Pending += var_Process.readAllStandardOutput();
        int end;
        while ((end = var_Pending.indexOf('\n')) >= 0) {
            var_Lines << QString::fromUtf8(var_Pending.left(end));
            var_Pending.remove(0, end + 1);
        }
        var_Error += QString::fromUtf8(var_Process.readAllStandardError());
    }

    QProcess var_Process;
    QByteArray var_Pending;
    QStringList var_Lines;
    QString var_Error;
    int var_Checked = 0;
};
// The demo plant behind a server of its own, for office clients run through
// the test driver: the office users reach the database with the office
// account, every user may log in to the instance, and the network folders are
// the demo's.
class DemoOffice
{
public:
    KR_ServerTestKit::TestSchema var_Schema;
    QTemporaryDir var_Network;
    std::unique_ptr<KR_ServerTestKit::ServerRun> var_Server;
    QString var_Instance;

    // pPrefix names the test's schema and instance; false with the reason.
    bool func_SetUp(const QString& pPrefix, QString* pError)
    {
        using namespace KR_ServerTestKit;
        const auto fail = [pError](const QString& pText) {
            *pError = pText;
            return false;
        };
        if (!var_Network.isValid())
            return fail(QStringLiteral("no temporary folder"));
        if (!var_Schema.create(uniqueName(pPrefix + QStringLiteral("_")), pError) || !var_Schema.applyDemo(pError))
            return false;
        var_Instance = uniqueName(pPrefix);
        if (!var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort())
            || !var_Schema.exec(QStringLiteral("UPDATE users SET mysql_user = 'kr_office', mysql_ip = %1 "
                                               "WHERE user_name IN ('office', 'office2')")
                                    .arg(sqlText(KR_TestDb::host())))
            || !var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(var_Instance)))
            || !var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))))
            return fail(QStringLiteral("the instance's users could not be set up"));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        var_Server->writeFiles();
        QProcess script;
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), var_Network.path(),
                                              var_Server->settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"),
                                              binDir()});
        if (!script.waitForFinished(30000) || script.exitCode() != 0)
            return fail(QStringLiteral("demo-network.sh: ") + QString::fromUtf8(script.readAllStandardError()));
        if (!var_Server->start() || var_Server->waitListening() == 0)
            return fail(var_Server->consoleText());
        writeProgramIni(var_Server->settingsFolder(), QStringLiteral("KR_Client_Settings.ini"), var_Server->port);
        return true;
    }

    void func_TearDown()
    {
        if (var_Server)
            var_Server->kill();
    }

    // The office client (the test driver pDriver) logged in as pUser, once its
    // module has loaded and its window takes input. The window's first state
    // line is the one before the log-in; the window is then disabled while
    // the module loads its data, and a disabled window takes no click. The
    // driver prints a state change before the watched actions of the same
    // moment, so once the cutting page's action is there the last state line
    // tells the window's state.
    bool func_StartClient(ProgramRun& pClient, const QString& pDriver, const QString& pUser) const;
};

// The last output line of the program that starts with pPrefix.
inline QString lastLine(ProgramRun& pClient, const QString& pPrefix)
{
    const QStringList lines = pClient.lines();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->startsWith(pPrefix))
            return *it;
    }
    return QString();
}

// The first line the command gets back that starts with pAnswer.
inline QString ask(ProgramRun& pClient, const QByteArray& pCommand, const QString& pAnswer)
{
    pClient.send(pCommand);
    return pClient.waitForLine(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pAnswer)));
}

inline bool DemoOffice::func_StartClient(ProgramRun& pClient, const QString& pDriver, const QString& pUser) const
{
    QProcessEnvironment environment = var_Server->environment();
    // A screen larger than any size the tests give the window ("resize"): a
    // window restored to such a size lies within its screen as it is.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + KR_ServerTestKit::sourceDir()
                           + QStringLiteral("/tests/support/KR_TestLargeScreen.json"));
    environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
    if (!pClient.start(pDriver, {QStringLiteral("-i"), var_Instance, QStringLiteral("-u"), pUser}, environment))
        return false;
    pClient.send("watch Cutting_Action_Edit");
    if (pClient.waitForLine(QRegularExpression(QStringLiteral("^ACTION Cutting_Action_Edit enabled=1 text=Start Edit$")), 30000)
            .isEmpty())
        return false;
    return QTest::qWaitFor(
        [&pClient]() { return lastLine(pClient, QStringLiteral("STATE ")).startsWith(QStringLiteral("STATE enabled=1 dialog=0 ")); },
        30000);
}

} // namespace KR_GuiTestKit

#endif // KR_GUITESTKIT_H
