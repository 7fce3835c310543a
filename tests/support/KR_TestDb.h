#ifndef KR_TESTDB_H
#define KR_TESTDB_H

// Test access to the build's own MariaDB (started by scripts/test.sh).
// A test that needs it calls KR_REQUIRE_DB(): with KR_TEST_SKIP_DB=1 the test
// skips and says so; otherwise a missing or unreachable database fails it.

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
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

// Adds (or replaces) a QMYSQL connection to the test database and opens it.
inline QSqlDatabase open(const QString& pConnection, const QString& pSchema = schema(), QString* pError = nullptr)
{
    if (QSqlDatabase::contains(pConnection))
        QSqlDatabase::removeDatabase(pConnection);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), pConnection);
    database.setHostName(host());
    database.setPort(port());
    database.setDatabaseName(pSchema);
    database.setUserName(user());
    database.setPassword(password());
    if (!database.open() && pError)
        *pError = database.lastError().text();
    return database;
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
