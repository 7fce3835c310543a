#ifndef KR_TESTDB_H
#define KR_TESTDB_H

// Test access to the build's own MariaDB (started by scripts/test.sh).
// A test that needs it calls KR_REQUIRE_DB(): with KR_TEST_SKIP_DB=1 the test
// skips and says so; otherwise a missing or unreachable database fails it.
// The account of user()/password() only sets up and inspects: the programs
// a test starts connect with the accounts scripts/db.sh makes (serverUser(),
// the program accounts of the schema's mysql_accounts), which grantAccounts()
// gives their rights on a schema of the test's own.

#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QTest>

namespace KR_TestDb
{
inline QString env(const char* pName, const QString& pDefault = QString())
{
    const QString value = QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(pName));
    return value.isEmpty() ? pDefault : value;
}

inline bool skipRequested() { return env("KR_TEST_DB_SKIP", env("KR_TEST_SKIP_DB")) == QLatin1String("1"); }
inline QString host() { return env("KR_TEST_DB_HOST", QStringLiteral("127.0.0.1")); }
inline int port() { return env("KR_TEST_DB_PORT", QStringLiteral("3408")).toInt(); }
inline QString schema() { return env("KR_TEST_DB_NAME", QStringLiteral("korvane")); }
inline QString user() { return env("KR_TEST_DB_USER"); }
inline QString password() { return env("KR_TEST_DB_PASSWORD"); }
// The server's account, as scripts/db.sh makes it.
inline QString serverUser() { return env("KR_DB_SERVER_USER", QStringLiteral("krserver")); }
inline QString serverPassword() { return env("KR_DB_SERVER_PASSWORD", QStringLiteral("GrevTask!Mo_Depot&7153x")); }

// "scripts/db.sh accounts" on pSchema: the server's account and those of the
// schema's mysql_accounts are made and get their rights on it, as a plant's
// get them; their rights on other schemas stay.
inline bool grantAccounts(const QString& pSchema, QString* pError = nullptr)
{
    // The script reaches the database through its socket, in the folder
    // of the test database's own.
    const QString socket = env("KR_TEST_DB_SOCKET");
    if (socket.isEmpty()) {
        if (pError)
            *pError = QStringLiteral("KR_TEST_DB_SOCKET is not set: run the tests through scripts/test.sh");
        return false;
    }
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KR_DB_NAME"), pSchema);
    environment.insert(QStringLiteral("KR_DB_PORT"), QString::number(port()));
    environment.insert(QStringLiteral("KR_DB_DIR"), QFileInfo(socket).absolutePath());
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"), {env("KR_SOURCE_DIR") + QStringLiteral("/scripts/db.sh"), QStringLiteral("accounts")});
    if (script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return true;
    if (pError)
        *pError = QStringLiteral("scripts/db.sh accounts: ") + QString::fromLocal8Bit(script.readAll());
    return false;
}

// Adds (or replaces) a QMYSQL connection to the test database under an
// account and opens it.
inline QSqlDatabase openAs(const QString& pConnection, const QString& pSchema, const QString& pUser, const QString& pPassword,
                           QString* pError = nullptr)
{
    if (QSqlDatabase::contains(pConnection))
        QSqlDatabase::removeDatabase(pConnection);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), pConnection);
    database.setHostName(host());
    database.setPort(port());
    database.setDatabaseName(pSchema);
    database.setUserName(pUser);
    database.setPassword(pPassword);
    if (!database.open() && pError)
        *pError = database.lastError().text();
    return database;
}

// The same under the tests' own account.
inline QSqlDatabase open(const QString& pConnection, const QString& pSchema = schema(), QString* pError = nullptr)
{
    return openAs(pConnection, pSchema, user(), password(), pError);
}

// The same under a program account of pSchema's mysql_accounts (its
// password from there), as the program opens it after its log-in: a test of
// a program's code in its own process runs with the rights the plant gives
// that program. The schema's accounts must have their rights on it
// (scripts/db.sh demo, or grantAccounts()).
inline QSqlDatabase openAsProgram(const QString& pConnection, const QString& pSchema, const QString& pAccount,
                                  QString* pError = nullptr)
{
    const QString lookup = pConnection + QStringLiteral("_account");
    QVariant secret;
    {
        QSqlDatabase admin = openAs(lookup, pSchema, user(), password(), pError);
        QSqlQuery query(admin);
        if (admin.isOpen() && query.prepare(QStringLiteral("SELECT pwd FROM mysql_accounts WHERE mysql_user = ?"))) {
            query.addBindValue(pAccount);
            if (query.exec() && query.next())
                secret = query.value(0);
            else if (pError)
                *pError = QStringLiteral("%1 is not in mysql_accounts of %2 %3").arg(pAccount, pSchema, query.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(lookup);
    if (!secret.isValid()) {
        if (QSqlDatabase::contains(pConnection))
            QSqlDatabase::removeDatabase(pConnection);
        return QSqlDatabase();
    }
    return openAs(pConnection, pSchema, pAccount, secret.toString(), pError);
}

// The office client's account of the demo plant.
inline QString officeUser() { return QStringLiteral("kr_office"); }
inline QSqlDatabase openAsOffice(const QString& pConnection, const QString& pSchema = schema(), QString* pError = nullptr)
{
    return openAsProgram(pConnection, pSchema, officeUser(), pError);
}
// Ends the session of pDatabase as the database ends one: KILL from a second
// connection of the same account (an account may end its own sessions). The
// program's connection still reads as open afterwards.
inline bool endSession(const QSqlDatabase& pDatabase, QString* pError = nullptr)
{
    QVariant id;
    {
        QSqlQuery query(pDatabase);
        if (query.exec(QStringLiteral("SELECT CONNECTION_ID()")) && query.next())
            id = query.value(0);
        else if (pError)
            *pError = QStringLiteral("CONNECTION_ID(): ") + query.lastError().text();
    }
    if (!id.isValid())
        return false;
    const QString second = pDatabase.connectionName() + QStringLiteral("_ender");
    bool ended = false;
    {
        QSqlDatabase killer = QSqlDatabase::cloneDatabase(pDatabase, second);
        if (killer.open()) {
            QSqlQuery query(killer);
            ended = query.exec(QStringLiteral("KILL %1").arg(id.toULongLong()));
            if (!ended && pError)
                *pError = QStringLiteral("KILL: ") + query.lastError().text();
        } else if (pError) {
            *pError = QStringLiteral("second connection: ") + killer.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(second);
    return ended;
}

// Ends every session of the account pUser on the schema pSchema but the
// asking one, as a restart of the database or a night's idle time-out ends
// them, from a connection of that account: the sessions of a program a test
// started in a process of its own. Other schemas' sessions (other tests)
// stay. The count ended, or -1 with the error.
inline int endSessionsOf(const QString& pSchema, const QString& pUser, const QString& pPassword,
                         QString* pError = nullptr)
{
    const QString name = QStringLiteral("KR_TestDb_ender_%1").arg(quintptr(&pSchema));
    int ended = -1;
    {
        QSqlDatabase own = openAs(name, pSchema, pUser, pPassword, pError);
        if (own.isOpen()) {
            QList<qulonglong> ids;
            QSqlQuery query(own);
            query.prepare(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                         "WHERE USER = ? AND DB = ? AND ID <> CONNECTION_ID()"));
            query.addBindValue(pUser);
            query.addBindValue(pSchema);
            if (query.exec()) {
                while (query.next())
                    ids.append(query.value(0).toULongLong());
                ended = 0;
                for (qulonglong id : std::as_const(ids)) {
                    QSqlQuery kill(own);
                    // A session may have ended meanwhile (1094: unknown thread).
                    if (kill.exec(QStringLiteral("KILL %1").arg(id)) || kill.lastError().nativeErrorCode() == QLatin1String("1094"))
                        ++ended;
                }
            } else if (pError) {
                *pError = query.lastError().text();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ended;
}
} // namespace KR_TestDb

// Use at the top of a test function (or initTestCase) that needs the database.
#define KR_REQUIRE_DB()                                                                                         \
    do {                                                                                                        \
        if (KR_TestDb::skipRequested())                                                                         \
            QSKIP("KR_TEST_SKIP_DB=1: database tests skipped on request");                                      \
        if (KR_TestDb::user().isEmpty())                                                                        \
            QFAIL("KR_TEST_DB_USER is not set: run the tests through scripts/test.sh, or set KR_TEST_SKIP_DB=1"); \
    } while (false)

#endif // KR_TESTDB_H
