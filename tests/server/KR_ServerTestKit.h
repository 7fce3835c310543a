#ifndef KR_SERVERTESTKIT_H
#define KR_SERVERTESTKIT_H

// Helpers of the server tests: a schema of the test's own, the server program
// run as a process with its own registry and settings folder, and a plain
// TCP peer that speaks the frames.

#include "KR_TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <optional>

namespace KR_ServerTestKit
{
inline QString sourceDir() { return qEnvironmentVariable("KR_SOURCE_DIR"); }
inline QString binDir() { return qEnvironmentVariable("KR_BIN_DIR"); }
inline QString serverProgram() { return binDir() + QStringLiteral("/KR_Server_Cli"); }

// A name no other test run uses at the same time.
inline QString uniqueName(const QString& pPrefix)
{
    static int counter = 0;
    return QStringLiteral("%1%2_%3").arg(pPrefix).arg(QCoreApplication::applicationPid()).arg(++counter);
}

// A TCP port that nothing listens on right now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline QString sqlText(const QString& pText)
{
    QString text = pText;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A schema of the test's own with every migration applied, dropped at the end.
class TestSchema
{
public:
    ~TestSchema() { drop(); }

    bool create(const QString& pName, QString* pError)
    {
        var_Name = pName;
        var_Connection = QStringLiteral("kit_") + pName;
        QString error;
        QSqlDatabase admin = KR_TestDb::open(var_Connection, QString(), &error);
        if (!admin.isOpen())
            return fail(pError, error);
        QSqlQuery query(admin);
        if (!query.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(pName))
            || !query.exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(pName)))
            return fail(pError, query.lastError().text());
        var_Created = true;
        QDir migrations(sourceDir() + QStringLiteral("/db/migrations"));
        const QStringList files = migrations.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            return fail(pError, QStringLiteral("no migrations in ") + migrations.path());
        for (const QString& file : files) {
            if (!runSqlFile(migrations.filePath(file), pName, &error))
                return fail(pError, file + QStringLiteral(": ") + error);
        }
        admin.setDatabaseName(pName);
        admin.close();
        if (!admin.open())
            return fail(pError, admin.lastError().text());
        return grantAccounts(pError);
    }

    // The server's account and those of mysql_accounts get their rights on
    // this schema as scripts/db.sh gives them (again after rows or objects
    // were added).
    bool grantAccounts(QString* pError = nullptr) { return KR_TestDb::grantAccounts(var_Name, pError); }

    // Runs an SQL file (demo data, for one) on the schema.
    bool applySql(const QString& pFile, QString* pError)
    {
        QString error;
        if (runSqlFile(pFile, var_Name, &error))
            return true;
        return fail(pError, pFile + QStringLiteral(": ") + error);
    }

    // The demo plant: every file of db/demo in name order, up to the first
    // that fails; then its accounts get their rights.
    bool applyDemo(QString* pError)
    {
        const QDir demo(sourceDir() + QStringLiteral("/db/demo"));
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            if (!applySql(demo.filePath(file), pError))
                return false;
        }
        return grantAccounts(pError);
    }

    bool exec(const QString& pSql, QString* pError = nullptr)
    {
        QSqlQuery query(QSqlDatabase::database(var_Connection));
        if (query.exec(pSql))
            return true;
        if (pError)
            *pError = query.lastError().text() + QStringLiteral(" in ") + pSql;
        else
            qWarning().noquote() << query.lastError().text() << "in" << pSql;
        return false;
    }

    QVariant value(const QString& pSql)
    {
        QSqlQuery query(QSqlDatabase::database(var_Connection));
        if (query.exec(pSql) && query.next())
            return query.value(0);
        return QVariant();
    }

    // An instance, listening on 127.0.0.1 and a free port unless told.
    bool addInstance(const QString& pInstance, bool pWithModule = true, const QString& pIp = QStringLiteral("127.0.0.1"),
                     int pPort = 0)
    {
        bool ok = exec(QStringLiteral("INSERT INTO instances (name, listen_ip, listen_port, description) VALUES (%1, %2, %3, 'test')")
                           .arg(sqlText(pInstance), sqlText(pIp), QString::number(pPort)));
        if (ok && pWithModule)
            ok = exec(QStringLiteral("INSERT INTO instance_modules (instance, ord, module_name, database_name) "
                                     "VALUES (%1, 1, 'TovikQuenlow', %2)")
                          .arg(sqlText(pInstance), sqlText(var_Name)));
        return ok;
    }

    // A user with a database account, allowed in the instance from any address.
    bool addUser(const QString& pUser, const QString& pType, const QString& pInstance,
                 const QString& pPerson = QString(), const QString& pPassword = QStringLiteral("pw"),
                 bool pWithModule = true, const QString& pIpPattern = QStringLiteral("%"),
                 const QString& pProfile = QStringLiteral("OFFICE"))
    {
        const QString person = pPerson.isEmpty() ? QStringLiteral("Person ") + pUser : pPerson;
        const QString account = QStringLiteral("acc_") + pUser;
        bool ok = exec(QStringLiteral("INSERT INTO mysql_accounts (mysql_user, pwd, profile) VALUES (%1, %2, %3)")
                           .arg(sqlText(account), sqlText(pPassword), sqlText(pProfile)))
                  && exec(QStringLiteral("INSERT INTO users (user_name, person_name, user_type, accepted, mysql_ip, mysql_user) "
                                         "VALUES (%1, %2, %3, 1, '127.0.0.9', %4)")
                              .arg(sqlText(pUser), sqlText(person), sqlText(pType), sqlText(account)))
                  && exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) VALUES (%1, %2)")
                              .arg(sqlText(pUser), sqlText(pInstance)))
                  && exec(QStringLiteral("INSERT INTO user_allowed_ips (user_name, ip_pattern) VALUES (%1, %2)")
                              .arg(sqlText(pUser), sqlText(pIpPattern)));
        if (ok && pWithModule)
            ok = exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                     "VALUES (%1, %2, 1, 'TovikQuenlow', %3)")
                          .arg(sqlText(pUser), sqlText(pInstance), sqlText(var_Name)));
        return ok;
    }

    bool setServerSetting(const QString& pKey, const QString& pValue)
    {
        return exec(QStringLiteral("DELETE FROM server_settings WHERE `key` = %1").arg(sqlText(pKey)))
               && exec(QStringLiteral("INSERT INTO server_settings (`key`, `value`, description) VALUES (%1, %2, 'test')")
                           .arg(sqlText(pKey), sqlText(pValue)));
    }

    void drop()
    {
        if (!var_Created)
            return;
        var_Created = false;
        {
            QSqlQuery query(QSqlDatabase::database(var_Connection));
            query.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(var_Name));
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }

    QString name() const { return var_Name; }

private:
    // The mariadb client fed the file, on the schema pSchema; its error output
    // goes to pError.
    static bool runSqlFile(const QString& pFile, const QString& pSchema, QString* pError)
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MYSQL_PWD"), KR_TestDb::password());
        client.setProcessEnvironment(environment);
        client.setStandardInputFile(pFile);
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("-h") + KR_TestDb::host(),
                      QStringLiteral("-P") + QString::number(KR_TestDb::port()),
                      QStringLiteral("-u") + KR_TestDb::user(), pSchema});
        if (client.waitForFinished(60000) && client.exitCode() == 0)
            return true;
        *pError = QString::fromLocal8Bit(client.readAllStandardError());
        return false;
    }

private:
    static bool fail(QString* pError, const QString& pText)
    {
        if (pError)
            *pError = pText;
        return false;
    }

    QString var_Name;
    QString var_Connection;
    bool var_Created = false;
};

// One line of the server's log: its level tag and its text.
struct LogLine
{
    QString tag;
    QString text;
};

// The server program run as a process in a folder of its own.
class ServerRun
{
public:
    ServerRun() { var_Process.setProcessChannelMode(QProcess::SeparateChannels); }
    ~ServerRun() { kill(); }

    QString instance;
    QString version = QStringLiteral("3.1.0");
    QString qtVersion = QStringLiteral("6.4.2");
    QString dbHost = KR_TestDb::host();
    int dbPort = KR_TestDb::port();
    QString database;
    QString dbUser = KR_TestDb::serverUser();
    QString dbPassword = KR_TestDb::serverPassword();
    bool writeServerIni = true;
    bool writeCommonIni = true;
    // Seconds of the database time-outs ("MYSQL_SERVER/TimeOut"); 0 leaves the default.
    int dbTimeOut = 0;
    // The process's descriptor limit (soft and hard); 0 leaves it.
    int fileLimit = 0;
    // The process's file size limit in bytes (a write past it fails instead
    // of ending the process); 0 leaves it.
    qint64 fileSizeLimit = 0;
    // How often the server sums up the repeated events it counts instead of
    // logging them (milliseconds); 0 leaves its minute.
    int logPeriodMs = 0;
    // How long a newer connection of a user waits for the older one it
    // replaced to let go of what it holds (milliseconds); 0 leaves the
    // server's own.
    int releaseWaitMs = 0;
    QString moduleIni = QStringLiteral("[GENERAL]\n");

    QString appData() const { return var_Dir.path() + QStringLiteral("/appdata"); }
    QString settingsFolder() const { return appData() + QStringLiteral("/settings/") + instance; }
    QString logFolder() const { return appData() + QStringLiteral("/logs/KR_Client_") + instance; }

    // The registry stand-in, the two ini files and the module's ini file.
    void writeFiles()
    {
        QDir().mkpath(settingsFolder());
        writeText(registryPath(), QStringLiteral("[General]\nVersion=\"%1\"\nQt%20Version=\"%2\"\nAppDataPath=%3\n")
                                      .arg(version, qtVersion, appData()));
        QFile::remove(settingsFolder() + QStringLiteral("/KR_Server_Settings.ini"));
        QFile::remove(appData() + QStringLiteral("/settings/Korvane.ini"));
        if (writeServerIni) {
            writeText(settingsFolder() + QStringLiteral("/KR_Server_Settings.ini"),
                      QStringLiteral("[MYSQL_SERVER]\nIP=%1\nPort=%2\nDatabase=%3\nUser=%4\nPassword=%5\n")
                              .arg(dbHost, QString::number(dbPort), database, dbUser, dbPassword)
                          + (dbTimeOut > 0 ? QStringLiteral("TimeOut=%1\n").arg(dbTimeOut) : QString()));
        }
        if (writeCommonIni)
            writeText(appData() + QStringLiteral("/settings/Korvane.ini"), QStringLiteral("[GENERAL]\n"));
        writeText(settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), moduleIni);
    }

    QString registryPath() const { return var_Dir.path() + QStringLiteral("/Korvane_Registry.ini"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KORVANE_REGISTRY"), registryPath());
        if (logPeriodMs > 0)
            environment.insert(QStringLiteral("KR_TEST_LOG_PERIOD_MS"), QString::number(logPeriodMs));
        if (releaseWaitMs > 0)
            environment.insert(QStringLiteral("KR_TEST_RELEASE_WAIT_MS"), QString::number(releaseWaitMs));
        return environment;
    }

    bool start(const QStringList& pArguments = QStringList())
    {
        var_Process.setProcessEnvironment(environment());
        if (fileLimit > 0 || fileSizeLimit > 0) {
            const rlim_t limit = rlim_t(fileLimit);
            const rlim_t sizeLimit = rlim_t(fileSizeLimit);
            var_Process.setChildProcessModifier([limit, sizeLimit] {
                if (limit > 0) {
                    const struct rlimit value = {limit, limit};
                    ::setrlimit(RLIMIT_NOFILE, &value);
                }
                if (sizeLimit > 0) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const struct rlimit value = {sizeLimit, sizeLimit};
                    ::setrlimit(RLIMIT_FSIZE, &value);
                }
            });
        }
        var_Process.start(serverProgram(), pArguments.isEmpty() ? QStringList{QStringLiteral("-i"), instance} : pArguments);
        return var_Process.waitForStarted(30000);
    }

    // Runs the program to its end; the exit code, or -1 when it did not end.
    int runToEnd(const QStringList& pArguments, int pTimeout = 30000)
    {
        if (!start(pArguments))
            return -1;
        if (!var_Process.waitForFinished(pTimeout))
            return -1;
        return var_Process.exitStatus() == QProcess::NormalExit ? var_Process.exitCode() : -1;
    }

    QString consoleText()
    {
        var_Console += QString::fromLocal8Bit(var_Process.readAllStandardError() + var_Process.readAllStandardOutput());
        return var_Console;
    }

    QStringList logFiles() const
    {
        return QDir(logFolder()).entryList({QStringLiteral("ServerLog_*.txt")}, QDir::Files, QDir::Name);
    }

    // The ports of every start of the server so far, from all its log files
    // (a restart within the same second writes into the same file).
    QList<quint16> listeningPorts() const
    {
        static const QRegularExpression pattern(QStringLiteral("Server is listenning\\. Interface: .*:(\\d+)\\. Version: "));
        QList<quint16> ports;
        const QDir logs(logFolder());
        for (const QString& name : logFiles()) {
            QFile file(logs.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : file.readAll().split('\n')) {
                const auto match = pattern.match(QString::fromUtf8(line));
                if (match.hasMatch())
                    ports.append(static_cast<quint16>(match.captured(1).toUInt()));
            }
        }
        return ports;
    }

    QList<LogLine> log() const
    {
        const QStringList files = logFiles();
        return files.isEmpty() ? QList<LogLine>() : logOf(files.last());
    }

    // Where the log stands: the lines written after it are those a test
    // caused once it took the mark (logSince).
    struct LogMark
    {
        QString file; // the last log file then, empty when there was none
        qsizetype lines = 0;
    };
    LogMark logMark() const
    {
        const QStringList files = logFiles();
        return files.isEmpty() ? LogMark() : LogMark{files.last(), logOf(files.last()).size()};
    }
    // The texts of the lines written since pMark, also into the files of the
    // starts that followed it (a file removed since is skipped).
    QStringList logSince(const LogMark& pMark) const
    {
        QStringList texts;
        for (const QString& name : logFiles()) {
            if (!pMark.file.isEmpty() && name < pMark.file)
                continue;
            const QList<LogLine> lines = logOf(name);
            for (qsizetype i = name == pMark.file ? pMark.lines : 0; i < lines.size(); ++i)
                texts << lines.at(i).text;
        }
        return texts;
    }

    // The lines of one log file.
    QList<LogLine> logOf(const QString& pName) const
    {
        QList<LogLine> lines;
        QFile file(logFolder() + QLatin1Char('/') + pName);
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        static const QRegularExpression pattern(
            QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\d\\d-\\d\\d-\\d{4} (INF |WRN |CRT |DBG |FTL )(.{8}): (.*)$"));
        for (const QByteArray& raw : file.readAll().split('\n')) {
            if (raw.isEmpty())
                continue;
            const auto match = pattern.match(QString::fromUtf8(raw));
            if (match.hasMatch())
                lines.append({match.captured(1).trimmed(), match.captured(3)});
            else
                lines.append({QStringLiteral("?"), QString::fromUtf8(raw)});
        }
        return lines;
    }

    QStringList logTexts() const
    {
        QStringList texts;
        for (const LogLine& line : log())
            texts << line.text;
        return texts;
    }

    QString logText() const { return logTexts().join(QLatin1Char('\n')); }

    // Waits for a log line matching the pattern; its text, or empty.
    QString waitForLog(const QRegularExpression& pPattern, int pTimeout = 30000) const
    {
        LogLine line;
        return waitLogSince(0, pPattern, &line, pTimeout) ? line.text : QString();
    }

    // Waits for a log line from index pFrom on matching the pattern; the line
    // goes to pLine.
    bool waitLogSince(int pFrom, const QRegularExpression& pPattern, LogLine* pLine = nullptr, int pTimeout = 30000) const
    {
        return QTest::qWaitFor(
            [&] {
                const QList<LogLine> lines = log().mid(pFrom);
                for (const LogLine& line : lines) {
                    if (pPattern.match(line.text).hasMatch()) {
                        if (pLine)
                            *pLine = line;
                        return true;
                    }
                }
                return false;
            },
            pTimeout);
    }

    // Waits until the server listens and returns the port it listens on.
    quint16 waitListening(int pTimeout = 30000)
    {
        static const QRegularExpression pattern(QStringLiteral("^Server is listenning\\. Interface: (.*):(\\d+)\\. Version: "));
        const QString line = waitForLog(pattern, pTimeout);
        const auto match = pattern.match(line);
        port = match.hasMatch() ? static_cast<quint16>(match.captured(2).toUInt()) : 0;
        listenAddress = match.hasMatch() ? match.captured(1) : QString();
        return port;
    }

    void signal(int pSignal) const
    {
        if (var_Process.processId() > 0)
            ::kill(static_cast<pid_t>(var_Process.processId()), pSignal);
    }
    // Lets a server held with SIGSTOP go on when it goes, whatever the test
    // that held it does meanwhile.
    struct Thaw
    {
        const ServerRun* var_Server;
        ~Thaw() { var_Server->signal(SIGCONT); }
    };
    // Whether every thread of the server is stopped by now: a stop signal
    // reaches the threads of a process one by one.
    bool stopped() const
    {
        const qint64 pid = var_Process.processId();
        if (pid <= 0)
            return false;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (threads.isEmpty())
            return false;
        for (const QString& thread : threads) {
            QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly))
                continue; // a thread that has ended meanwhile
            const QByteArray text = stat.readAll();
            const int name = text.lastIndexOf(')');
            if (name < 0 || text.mid(name + 2, 1) != "T")
                return false;
        }
        return true;
    }

    // Waits for the end; the exit code, or -1 when it did not end normally.
    int waitFinished(int pTimeout = 30000)
    {
        if (var_Process.state() != QProcess::NotRunning && !var_Process.waitForFinished(pTimeout))
            return -1;
        return var_Process.exitStatus() == QProcess::NormalExit ? var_Process.exitCode() : -1;
    }

    bool isRunning() const { return var_Process.state() == QProcess::Running; }

    void kill()
    {
        if (var_Process.state() != QProcess::NotRunning) {
            var_Process.kill();
            var_Process.waitForFinished(30000);
        }
    }

    QProcess& process() { return var_Process; }

    quint16 port = 0;
    QString listenAddress;

private:
    static void writeText(const QString& pPath, const QString& pText)
    {
        QFile file(pPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(pText.toUtf8());
    }

    QTemporaryDir var_Dir;
    QProcess var_Process;
    QString var_Console;
};

// A received frame.
struct Frame
{
    int command = -1;
    QByteArray data;
};

// A plain TCP peer of the server.
class TestPeer
{
public:
    ~TestPeer() { var_Socket.abort(); }

    // pFrom: the address the connection comes from (another loopback
    // address stands for another machine); null: any.
    bool connectTo(quint16 pPort, const QHostAddress& pAddress = QHostAddress::LocalHost,
                   const QHostAddress& pFrom = QHostAddress())
    {
        if (!pFrom.isNull() && !var_Socket.bind(pFrom))
            return false;
        var_Socket.connectToHost(pAddress, pPort);
        return var_Socket.waitForConnected(30000);
    }

    // Sends the bytes whole, waiting up to 30 s for the server to take them.
    // A wait for written bytes ends once some are written: what the system
    // did not take then would stay in the socket until it is waited on again,
    // which a test that reads another peer meanwhile never does.
    bool sendRaw(const QByteArray& pBytes)
    {
        var_Socket.write(pBytes);
        QElapsedTimer timer;
        timer.start();
        while (var_Socket.bytesToWrite() > 0 && var_Socket.state() == QAbstractSocket::ConnectedState) {
            const int left = 30000 - static_cast<int>(timer.elapsed());
            if (left <= 0)
                break;
            var_Socket.waitForBytesWritten(qMin(left, 100));
        }
        return var_Socket.bytesToWrite() == 0;
    }

    bool send(int pCommand, const QByteArray& pData = QByteArray())
    {
        return sendRaw(QByteArray("#") + QByteArray::number(pCommand) + '#' + pData + ';');
    }

    // The next frame, waiting up to pTimeout.
    std::optional<Frame> next(int pTimeout = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // An event loop run since the last call (a QTRY wait, a dialog)
            // may have read bytes in already: waitForReadyRead waits only
            // for new ones.
            var_Buffer += var_Socket.readAll();
            if (auto frame = takeFrame())
                return frame;
            const int left = pTimeout - static_cast<int>(timer.elapsed());
            if (left <= 0 || var_Socket.state() != QAbstractSocket::ConnectedState)
                break;
            var_Socket.waitForReadyRead(qMin(left, 100));
        }
        var_Buffer += var_Socket.readAll();
        return takeFrame();
    }

    // The next frame of the command, skipping others.
    std::optional<Frame> nextOf(int pCommand, int pTimeout = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < pTimeout) {
            auto frame = next(pTimeout - static_cast<int>(timer.elapsed()));
            if (!frame)
                return std::nullopt;
            if (frame->command == pCommand)
                return frame;
        }
        return std::nullopt;
    }

    // Waits until the server has closed the connection.
    bool waitClosed(int pTimeout = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (var_Socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < pTimeout) {
            if (var_Socket.waitForReadyRead(50))
                var_Buffer += var_Socket.readAll();
        }
        return var_Socket.state() != QAbstractSocket::ConnectedState;
    }

    bool isConnected() const { return var_Socket.state() == QAbstractSocket::ConnectedState; }

    // Waits for the greeting and answers it with an identity.
    bool identify(const QString& pInstance, const QString& pUser, const QString& pVersion = QStringLiteral("3.0.9"))
    {
        const auto greeting = next();
        if (!greeting || greeting->command != 0 || !greeting->data.isEmpty())
            return false;
        return send(0, QStringLiteral("%1|%2|%3|%4|%5").arg(pInstance, pUser, QStringLiteral("%2"), QStringLiteral("%3"),
                                                            pVersion).toUtf8());
    }

    // Connects, identifies and waits for the acceptance (2, or 7 for a PLC).
    std::optional<Frame> login(quint16 pPort, const QString& pInstance, const QString& pUser,
                               const QHostAddress& pFrom = QHostAddress())
    {
        if (!connectTo(pPort, QHostAddress::LocalHost, pFrom) || !identify(pInstance, pUser))
            return std::nullopt;
        return next();
    }

    QTcpSocket& socket() { return var_Socket; }

private:
    std::optional<Frame> takeFrame()
    {
        for (;;) {
            const int end = var_Buffer.indexOf(';');
            if (end < 0)
                return std::nullopt;
            const QByteArray message = var_Buffer.left(end).trimmed();
            var_Buffer.remove(0, end + 1);
            const QList<QByteArray> parts = message.split('#');
            if (parts.size() != 3 || !parts.first().isEmpty())
                continue;
            bool ok = false;
            Frame frame;
            frame.command = parts.at(1).trimmed().toInt(&ok);
            if (!ok)
                continue;
            frame.data = parts.at(2).trimmed();
            return frame;
        }
    }

    QTcpSocket var_Socket;
    QByteArray var_Buffer;
};

// Whether the texts appear in this order (other lines may lie between).
inline bool containsInOrder(const QStringList& pLines, const QStringList& pExpected, QString* pMissing = nullptr)
{
    int at = 0;
    for (const QString& expected : pExpected) {
        while (at < pLines.size() && pLines.at(at) != expected)
            ++at;
        if (at == pLines.size()) {
            if (pMissing)
                *pMissing = expected;
            return false;
        }
        ++at;
    }
    return true;
}
} // namespace KR_ServerTestKit

#endif // KR_SERVERTESTKIT_H
