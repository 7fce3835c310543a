/*
 * Checks KR_Static::func_OpenDatabase on a MySQL connection whose session the server killed or
 * timed out. Such a connection is opened again on a new session, the given SET statements are run
 * again, and a live session is left alone. Other cases check that a failed open returns false with
 * an error and leaves the connection closed. The last case checks which native error codes
 * KR_Static::func_IsConnectionLost counts as a lost connection. Connections come from KR_TestDb
 * and are removed by name at the end of each case.
 */
#include "KR_Static.h"
#include "KR_TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// A program's connection at the start of a unit of work: one whose session
// the database ended is opened again, with the caller's session settings.
class tst_KR_OpenDatabase : public QObject
{
    Q_OBJECT

    static QVariant single(const QSqlDatabase& pDatabase, const QString& pSql)
    {
        // An invalid QVariant comes back when the statement fails or has no row; it converts to 0,
        // which the callers check against.
        QSqlQuery query(pDatabase);
        return query.exec(pSql) && query.next() ? query.value(0) : QVariant();
    }

    // Whether the session pId is still in the list the account sees.
    static bool sessionListed(const QSqlDatabase& pOther, qulonglong pId)
    {
        QSqlQuery query(pOther);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"));
        query.addBindValue(pId);
        // Only a query that ran and counted zero rows says the session is gone. A failed query
        // counts as still listed, so the wait below cannot end early.
        return !(query.exec() && query.next() && query.value(0).toInt() == 0);
    }

private slots:
    void initTestCase() { KR_REQUIRE_DB(); }

    void endedSessionIsReplaced_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("killed") << "kill";
        QTest::newRow("idle time-out") << "timeout";
        QTest::newRow("killed, opened again from closed") << "closed";
    }
    void endedSessionIsReplaced()
    {
        QFETCH(QString, how);
        const QString name = QStringLiteral("tst_open_") + how;
        QString error;
        QSqlDatabase program =
            KR_TestDb::openAs(name, KR_TestDb::schema(), KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
        QVERIFY2(program.isOpen(), qPrintable(error));
        // Closed first, so the first call opens the connection from closed.
        program.close();
        // Two session settings whose values can be read back after a new session is opened.
        const QStringList settings{QStringLiteral("SET SESSION innodb_lock_wait_timeout = 3"),
                                   QStringLiteral("SET time_zone = '+03:00'")};
        QSqlError sqlError;
        QVERIFY2(KR_Static::func_OpenDatabase(program, &sqlError, settings), qPrintable(sqlError.text()));
        const qulonglong first = single(program, QStringLiteral("SELECT CONNECTION_ID()")).toULongLong();
        QVERIFY(first > 0);

        if (how == QLatin1String("timeout")) {
            // One second of idling lets the server end the session soon.
            QVERIFY(QSqlQuery(program).exec(QStringLiteral("SET SESSION wait_timeout = 1")));
            // A second connection watches the process list, since the program's own session is
            // about to end.
            QSqlDatabase other = KR_TestDb::openAs(name + QStringLiteral("_watch"), KR_TestDb::schema(),
                                                   KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
            QVERIFY2(other.isOpen(), qPrintable(error));
            // The database ends the idle session on its own: wait until it is gone.
            QTRY_VERIFY_WITH_TIMEOUT(!sessionListed(other, first), 30000);
        } else {
            QVERIFY2(KR_TestDb::endSession(program, &error), qPrintable(error));
        }
        // As the program meets it: the connection still says open, and a
        // statement on it fails.
        QVERIFY(program.isOpen());
        // The connection has not noticed the end yet; only a statement shows it.
        QVERIFY(!QSqlQuery(program).exec(QStringLiteral("SELECT 1")));
        // This row checks opening again after the caller has closed the connection.
        if (how == QLatin1String("closed"))
            program.close();

        QVERIFY2(KR_Static::func_OpenDatabase(program, &sqlError, settings), qPrintable(sqlError.text()));
        const qulonglong second = single(program, QStringLiteral("SELECT CONNECTION_ID()")).toULongLong();
        QVERIFY(second > 0);
        // A different id shows a new session; the settings read back below show they ran on it.
        QVERIFY(second != first);
        QCOMPARE(single(program, QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(), 3);
        QCOMPARE(single(program, QStringLiteral("SELECT @@SESSION.time_zone")).toString(), QStringLiteral("+03:00"));

        // A live session is kept as it is.
        QVERIFY(KR_Static::func_OpenDatabase(program, &sqlError, settings));
        // The same id, so no new session was opened.
        QCOMPARE(single(program, QStringLiteral("SELECT CONNECTION_ID()")).toULongLong(), second);
        program.close();
        // The handle is dropped before removeDatabase, which expects no copy of the connection to
        // be in use.
        program = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        QSqlDatabase::removeDatabase(name + QStringLiteral("_watch"));
    }

    void failureIsSaid_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("setting");
        QTest::newRow("no database there") << 1 << QString();
        QTest::newRow("a setting refused") << 0 << QStringLiteral("SET SESSION no_such_variable = 1");
    }
    void failureIsSaid()
    {
        QFETCH(int, port);
        QFETCH(QString, setting);
        const QString name = QStringLiteral("tst_open_fail");
        {
            QSqlDatabase program = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            // Port 0 in the data means the test server's own port; the "no database there" row
            // uses port 1.
            KR_Static::func_SetMySQLDatabase(program, KR_TestDb::host(), port ? port : KR_TestDb::port(), KR_TestDb::schema(),
                                             KR_TestDb::serverUser(), KR_TestDb::serverPassword());
            QSqlError sqlError;
            // The unreachable row has no setting; in the other row, the refused SET alone must
            // make the call fail.
            QVERIFY(!KR_Static::func_OpenDatabase(program, &sqlError, setting.isEmpty() ? QStringList() : QStringList{setting}));
            QVERIFY(sqlError.isValid());
            QVERIFY(!sqlError.text().trimmed().isEmpty());
            // A failed call leaves the connection closed, even when only a setting failed.
            QVERIFY(!program.isOpen());
            // Not reaching the server counts as a lost connection; a refused statement on a live
            // server does not.
            if (port)
                QVERIFY(KR_Static::func_IsConnectionLost(sqlError));
            else
                QVERIFY(!KR_Static::func_IsConnectionLost(sqlError));
        }
        QSqlDatabase::removeDatabase(name);
    }

    void lostErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lost");
        QTest::newRow("gone away") << "2006" << true;
        QTest::newRow("lost") << "2013" << true;
        QTest::newRow("cannot connect") << "2002" << true;
        QTest::newRow("killed") << "1927" << true;
        QTest::newRow("lock wait") << "1205" << false;
        QTest::newRow("raised refusal") << "1644" << false;
        QTest::newRow("five digits") << "20000" << false;
        QTest::newRow("none") << "" << false;
    }
    void lostErrors()
    {
        QFETCH(QString, code);
        QFETCH(bool, lost);
        // The code is passed as the native error code. A code longer than the listed four-digit
        // ones, and an empty code, are not counted as lost.
        QCOMPARE(KR_Static::func_IsConnectionLost(QSqlError(QString(), QStringLiteral("x"), QSqlError::StatementError, code)),
                 lost);
    }
};

QTEST_GUILESS_MAIN(tst_KR_OpenDatabase)
#include "tst_KR_OpenDatabase.moc"
