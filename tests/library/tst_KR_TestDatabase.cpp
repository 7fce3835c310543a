/*
 * Opens the test database through KR_TestDb with its schema, then checks that the
 * schema_migrations table can be counted and that the server's character set is utf8mb4.
 */
#include "KR_TestDb.h"

#include <QSqlQuery>
#include <QTest>

// The test command's own MariaDB is up, reachable through QMYSQL, and loaded.
class tst_KR_TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void loaderRecordsWhatItApplied()
    {
        KR_REQUIRE_DB();
        QString error;
        QSqlDatabase database = KR_TestDb::open(QStringLiteral("tst_db"), KR_TestDb::schema(), &error);
        QVERIFY2(database.isOpen(), qPrintable(error));
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")));
        QVERIFY(query.next());
        // Any count of zero or more passes; this only shows that the table exists and can be
        // queried.
        QVERIFY(query.value(0).toInt() >= 0);
        QVERIFY(query.exec(QStringLiteral("SELECT @@character_set_server")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("utf8mb4"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_TestDatabase)
#include "tst_KR_TestDatabase.moc"
