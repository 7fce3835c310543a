#ifndef KR_OWNDATABASE_H
#define KR_OWNDATABASE_H

// A MariaDB of a test's own, run through scripts/db.sh on a free port in a
// temporary folder, for tests that stop and start the database under the
// programs: the shared test database is never restarted. The database is
// stopped by its recorded process id, and a watcher stops it should the
// test end without doing so.

#include "KR_ServerTestKit.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <csignal>

class KR_OwnDatabase
{
public:
    explicit KR_OwnDatabase(const QString& pSchema) : var_Schema(pSchema)
    {
        var_Folder = var_Dir.filePath(QStringLiteral("db"));
        var_Port = freePort();
    }

    // A port nothing listens on, below the range the system gives outgoing
    // connections: the database is stopped and started again on its port,
    // and a port of that range may be taken meanwhile by any connection of
    // the machine.
    static int freePort()
    {
        QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
        const int low = range.open(QIODevice::ReadOnly) ? range.readAll().simplified().split(' ').value(0).toInt() : 0;
        for (int attempt = 0; low > 10001 && attempt < 200; ++attempt) {
            QTcpServer probe;
            const int port = 10000 + QRandomGenerator::global()->bounded(low - 10000);
            if (probe.listen(QHostAddress::LocalHost, quint16(port)))
                return port;
        }
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    bool isValid() const { return var_Dir.isValid() && var_Port > 0; }
    int port() const { return var_Port; }
    QString schema() const { return var_Schema; }
    QString folder() const { return var_Folder; }

    // scripts/db.sh with pArguments on this database; its output to pOutput.
    bool db(const QStringList& pArguments, QString* pOutput = nullptr, int pTimeout = 180000) const
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KR_DB_DIR"), var_Folder);
        environment.insert(QStringLiteral("KR_DB_PORT"), QString::number(var_Port));
        environment.insert(QStringLiteral("KR_DB_NAME"), var_Schema);
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("bash"),
                     QStringList{qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/scripts/db.sh")} + pArguments);
        const bool done = script.waitForFinished(pTimeout) && script.exitStatus() == QProcess::NormalExit
                          && script.exitCode() == 0;
        const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
        if (pOutput)
            *pOutput = output;
        if (!done)
            qWarning().noquote() << "db.sh" << pArguments.join(QLatin1Char(' ')) << output;
        return done;
    }

    // One statement on the schema through the database's own client; its
    // first value, or null.
    QVariant value(const QString& pSql) const
    {
        QString output;
        if (!db({QStringLiteral("client"), QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), pSql}, &output, 30000))
            return QVariant();
        const QString first = output.section(QLatin1Char('\n'), 0, 0);
        return first.isEmpty() ? QVariant() : QVariant(first);
    }
    bool exec(const QString& pSql) const { return db({QStringLiteral("client"), QStringLiteral("-e"), pSql}, nullptr, 30000); }

    // The server instance pInstance on 127.0.0.1 and a port of its own
    // choice, with the module on this schema and every user of the plant on
    // it (the PLCs without the module).
    bool addInstance(const QString& pInstance) const
    {
        const QString instance = KR_ServerTestKit::sqlText(pInstance);
        const QString schema = KR_ServerTestKit::sqlText(var_Schema);
        return exec(QStringLiteral("INSERT INTO instances (name, listen_ip, listen_port, description) VALUES (%1, '127.0.0.1', 0, 'test');"
                                   "INSERT INTO instance_modules (instance, ord, module_name, database_name) VALUES (%1, 1, 'TovikQuenlow', %2);"
                                   "INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users;"
                                   "INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                   "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC';")
                        .arg(instance, schema));
    }

    // The tests' variables of this database (host, port, schema, the tests'
    // own account, the socket) set in this process, so that the tests'
    // helpers reach it instead of the shared one.
    bool useForTests() const
    {
        QString output;
        if (!db({QStringLiteral("env")}, &output, 60000))
            return false;
        int set = 0;
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("export KR_TEST_DB_")))
                continue;
            const QString assignment = line.mid(7);
            const int equals = assignment.indexOf(QLatin1Char('='));
            if (equals > 0 && qputenv(assignment.left(equals).toLatin1().constData(), assignment.mid(equals + 1).toLocal8Bit()))
                ++set;
        }
        return set >= 5;
    }

    qint64 pid() const
    {
        QFile file(var_Folder + QStringLiteral("/mysqld.pid"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    // Whether pPid is a database of this folder.
    bool ours(qint64 pPid) const
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pPid));
        return pPid > 0 && cmdline.open(QIODevice::ReadOnly)
               && cmdline.readAll().contains(QFile::encodeName(var_Folder + QLatin1Char('/')));
    }

    // The database started, and a watcher that stops it by its process id
    // should the test end without doing so.
    bool start() const
    {
        if (!db({QStringLiteral("start")}))
            return false;
        const qint64 started = pid();
        if (!ours(started))
            return false;
        const QString watch = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                             "if { tr '\\0' ' ' < /proc/%2/cmdline; } 2>/dev/null | grep -qF -- '%3/'; then kill -TERM %2; fi")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(started)
                                  .arg(var_Folder);
        return QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), watch});
    }

    // The database started with the schema and the demo plant.
    bool startDemo() const { return isValid() && start() && db({QStringLiteral("demo")}); }

    // Stops the database by its recorded process id and waits for its end.
    bool stop() const
    {
        const qint64 running = pid();
        if (!ours(running))
            return true;
        ::kill(static_cast<pid_t>(running), SIGTERM);
        return QTest::qWaitFor([&] { return !ours(running); }, 60000);
    }

private:
    QTemporaryDir var_Dir;
    QString var_Folder;
    QString var_Schema;
    int var_Port = 0;
};

#endif // KR_OWNDATABASE_H
