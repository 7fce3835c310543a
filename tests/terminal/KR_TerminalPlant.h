#ifndef KR_TERMINALPLANT_H
#define KR_TERMINALPLANT_H

// The demo plant for whole terminal programs: a schema of its own with the
// demo data, the demo network folders and module ini file, the real server,
// and a CNC terminal program whose barcode scanner is a pseudo-terminal made
// by socat. Used by the process tests and the terminal benchmark.

#include "KR_GuiTestKit.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace KR_TerminalPlant
{
using namespace KR_ServerTestKit;
using namespace KR_GuiTestKit;

class Plant
{
public:
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    QTemporaryDir var_Dir;
    QString var_Instance;
    QString var_Network;
    QProcess var_Socat;
    QString var_ScannerPath;
    QString var_FeedPath;
    ProgramRun var_Terminal;
    // Runs on the schema after the users are made and before the server
    // starts (settings the server reads at its start); false stops the set-up.
    std::function<bool(TestSchema&)> var_BeforeServer;
    // The server's descriptor limit (0 leaves it): a low one brings its
    // connection cap within a test's reach.
    int var_ServerFileLimit = 0;
    // How often the server sums up the repeated events it does not log one
    // by one (milliseconds; 0 leaves its minute).
    int var_ServerLogPeriodMs = 0;

    ~Plant()
    {
        if (var_Terminal.isRunning())
            var_Terminal.kill();
        if (var_Socat.state() != QProcess::NotRunning) {
            var_Socat.terminate();
            var_Socat.waitForFinished(5000);
        }
        if (var_Server)
            var_Server->kill();
    }

    QString network(const QString& pRelative) const { return var_Network + QLatin1Char('/') + pRelative; }

    // Schema, network folders, server and scanner; false with the reason.
    bool setUp(QString* pError)
    {
        if (!var_Dir.isValid())
            return fail(pError, QStringLiteral("no temporary folder"));
        if (!var_Schema.create(uniqueName(QStringLiteral("term_")), pError) || !var_Schema.applyDemo(pError))
            return false;
        var_Instance = uniqueName(QStringLiteral("tm"));
        if (!var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()))
            return fail(pError, QStringLiteral("instance"));
        // Each terminal reaches the database with its profile's account, as
        // the demo plant's terminals do.
        const QList<QPair<QString, QString>> users{{QStringLiteral("tst_cnc"), QStringLiteral("kr_cnc")},
                                                   {QStringLiteral("tst_line"), QStringLiteral("kr_line")}};
        bool ok = true;
        for (const auto& [user, account] : users) {
            ok = ok
                 && var_Schema.exec(QStringLiteral("INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, "
                                                   "mysql_user) VALUES (%1, 'Casey CNC', 'TERMINAL', 1, %2, %3)")
                                        .arg(sqlText(user), sqlText(KR_TestDb::host()), sqlText(account)))
                 && var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) VALUES (%1, %2)")
                                        .arg(sqlText(user), sqlText(var_Instance)))
                 && var_Schema.exec(QStringLiteral("INSERT INTO user_allowed_ips (user_name, ip_pattern) VALUES (%1, '%')")
                                        .arg(sqlText(user)))
                 && var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, "
                                                   "database_name) VALUES (%1, %2, 1, 'TovikQuenlow', %3)")
                                        .arg(sqlText(user), sqlText(var_Instance), sqlText(var_Schema.name())));
        }
        if (!ok)
            return fail(pError, QStringLiteral("users"));

        var_Network = var_Dir.filePath(QStringLiteral("network"));
        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        // The label templates go beside the server program, where it reads them.
        QProcess demo;
        demo.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), var_Network, ini,
                                            binDir()});
        if (!demo.waitForFinished(60000) || demo.exitCode() != 0)
            return fail(pError, QStringLiteral("demo-network.sh: ") + QString::fromUtf8(demo.readAllStandardError()));
        QFile iniFile(ini);
        if (!iniFile.open(QIODevice::ReadOnly))
            return fail(pError, QStringLiteral("module ini"));

        if (var_BeforeServer && !var_BeforeServer(var_Schema))
            return fail(pError, QStringLiteral("preparing the schema"));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        var_Server->moduleIni = QString::fromUtf8(iniFile.readAll());
        var_Server->fileLimit = var_ServerFileLimit;
        var_Server->logPeriodMs = var_ServerLogPeriodMs;
        var_Server->writeFiles();
        if (!var_Server->start() || var_Server->waitListening() == 0)
            return fail(pError, var_Server->consoleText());

        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            return fail(pError, QStringLiteral("socat is needed for the scanner (scripts/packages.txt lists it)"));
        var_ScannerPath = var_Dir.filePath(QStringLiteral("scanner"));
        var_FeedPath = var_Dir.filePath(QStringLiteral("feed"));
        var_Socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        var_Socat.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + var_ScannerPath,
                                QStringLiteral("pty,raw,echo=0,link=") + var_FeedPath});
        if (!var_Socat.waitForStarted())
            return fail(pError, QStringLiteral("socat does not start"));
        (void)QTest::qWaitFor([this]() { return QFile::exists(var_ScannerPath) && QFile::exists(var_FeedPath); }, 30000);
        if (!QFile::exists(var_ScannerPath))
            return fail(pError, QStringLiteral("no pseudo-terminal"));
        writeProgramIni(var_Server->settingsFolder(), QStringLiteral("KR_Terminal_Settings.ini"), var_Server->port,
                        QStringLiteral("[BARCODE_SCANNER]\nPORT=%1\nBAUDRATE=9600\n").arg(var_ScannerPath));
        return true;
    }

    QString terminalLogFolder() const { return var_Server->appData() + QStringLiteral("/logs/KR_Terminal_") + var_Instance; }

    // Whether the terminal holds its scanner's port open. It empties the
    // port as it opens it, so a code written before is lost: a test scans
    // only once this holds, never on the word that its module has loaded.
    bool scannerHeld() const
    {
        const QString port = QFileInfo(var_ScannerPath).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(var_Terminal.processId()));
        if (port.isEmpty() || var_Terminal.processId() <= 0)
            return false;
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) == port)
                return true;
        }
        return false;
    }

    // The terminal program of the given kind, logged in with its module
    // loaded and its scanner's port held.
    bool startTerminal(const QString& pKind, const QString& pUser, QString* pError)
    {
        QProcessEnvironment environment = var_Server->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
        if (!var_Terminal.start(binDir() + QStringLiteral("/KR_Terminal"),
                                {QStringLiteral("-i"), var_Instance, QStringLiteral("-s"), pKind, QStringLiteral("-u"), pUser},
                                environment))
            return fail(pError, QStringLiteral("KR_Terminal does not start"));
        const QString prefix = QStringLiteral("TerminalLog_%1_%2_").arg(pKind, pUser);
        const auto loaded = [&]() {
            return logTexts(terminalLogFolder(), prefix).contains(QStringLiteral("<=> Module 'TovikQuenlow' has been loaded."));
        };
        // Waits with the event loop running until the log says so or the terminal has ended.
        (void)QTest::qWaitFor([&]() { return (loaded() && scannerHeld()) || !var_Terminal.isRunning(); }, 30000);
        if (!loaded())
            return fail(pError, QStringLiteral("module not loaded: ") + var_Terminal.errorText());
        if (!scannerHeld())
            return fail(pError, QStringLiteral("scanner port not held: ") + var_Terminal.errorText());
        return true;
    }

    // The terminal's errors and the end of its log and of the server's, for failure messages.
    QString diagnostics()
    {
        QStringList log = logTexts(terminalLogFolder(), QString());
        return var_Terminal.errorText() + QStringLiteral("\n--- terminal log:\n") + log.mid(qMax(0, log.size() - 40)).join('\n')
               + QStringLiteral("\n--- server log:\n") + var_Server->logText().right(3000);
    }

    // Writes one code to the scanner, ended by its carriage return.
    bool scan(const QByteArray& pCode) const
    {
        QFile feed(var_FeedPath);
        if (!feed.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        return feed.write(pCode + '\r') == pCode.size() + 1;
    }

private:
    static bool fail(QString* pError, const QString& pText)
    {
        if (pError)
            *pError = pText;
        return false;
    }
};
} // namespace KR_TerminalPlant

#endif // KR_TERMINALPLANT_H
