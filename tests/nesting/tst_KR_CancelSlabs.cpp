/*
 * Tests slab cancelling from request to database and back. initTestCase builds a scratch MySQL
 * schema for this process, holding a fixture table, a MyISAM call log and a stored procedure, then
 * loads one TovikQuenlow_CLI_Socket module against that schema. Each requests row empties the log,
 * runs command 1011 with a pipe-separated request and checks four things: the module's answer
 * maps, the order in which the procedure was called, that no semaphores are held and that the
 * module's connection is closed. unreachableDatabase points that connection at port 1 and restores
 * the port afterwards. parseRequest checks the splitting on its own, and cleanupTestCase unloads
 * the module and drops the schema.
 */
#include "KR_CancelSlabs.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_CLI_Socket.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using Answers = QMap<int, QByteArray>;

// Slab cancelling through the per-connection module, against a scratch
// schema whose procedure refuses slabs named BAD*, fails with a database
// error for slabs named GONE* and lists the parts of a fixture table
// (duplicates and all).
class tst_KR_CancelSlabs : public QObject
{
    Q_OBJECT

    QString var_Schema;
    // Created once in initTestCase and shared by every test function, so the rows run one after
    // another against the same loaded module. cleanupTestCase utilizes it before destroying it.
    std::unique_ptr<TovikQuenlow_CLI_Socket> var_Module;

    // Runs on the "admin" connection opened in initTestCase, not on the module's connection. On
    // failure it logs the server error with the statement and returns false, so the calling
    // QVERIFY fails with context.
    bool exec(const QString& pText)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        if (query.exec(pText))
            return true;
        qWarning().noquote() << query.lastError().text() << "in" << pText;
        return false;
    }

    // Reads the procedure's log ordered by id, which is the order of the calls. For the request
    // "S3|BAD2|S1" the test expects BAD2, S1, S3. If the query fails, the list is empty.
    QStringList calls()
    {
        QStringList slabs;
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        query.exec(QStringLiteral("SELECT slab FROM %1.calls ORDER BY id").arg(var_Schema));
        while (query.next())
            slabs.append(query.value(0).toString());
        return slabs;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // The process id in the name keeps runs that share one server apart.
        var_Schema = QStringLiteral("kr_tst_cancelslabs_%1").arg(QCoreApplication::applicationPid());
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("admin"), QString(), &error).isOpen(), qPrintable(error));
        // Dropping first clears a schema left behind by an aborted run, which would otherwise make
        // CREATE DATABASE fail.
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.fixture_parts (slab VARCHAR(64), `date` DATE NULL, "
                                    "`order` VARCHAR(64), part VARCHAR(64), n INT AUTO_INCREMENT PRIMARY KEY)")
                         .arg(var_Schema)));
        // The log of calls outlives the rollback of a slab that failed.
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.calls (id INT AUTO_INCREMENT PRIMARY KEY, slab VARCHAR(64)) "
                                    "ENGINE=MyISAM")
                         .arg(var_Schema)));
        // The procedure logs the slab before it can signal, so failing slabs still show up in
        // calls. BAD* raises SQLSTATE 45000 with MyError_1, and GONE* raises 42S02 with errno
        // 1146. Any other slab fills tmp_CancelledSlabParts from its fixture rows in insertion
        // order (n).
        QVERIFY(exec(QStringLiteral(
                         "CREATE PROCEDURE %1.proc_Nesting_CancelSlab(IN p_slab_id VARCHAR(64)) BEGIN "
                         "INSERT INTO %1.calls (slab) VALUES (p_slab_id); "
                         "DROP TEMPORARY TABLE IF EXISTS tmp_CancelledSlabParts; "
                         "CREATE TEMPORARY TABLE tmp_CancelledSlabParts (`date` DATE NULL, `order` VARCHAR(64), "
                         "part VARCHAR(64)); "
                         "IF p_slab_id LIKE 'BAD%%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1'; END IF; "
                         "IF p_slab_id LIKE 'GONE%%' THEN SIGNAL SQLSTATE '42S02' SET MYSQL_ERRNO = 1146, "
                         "MESSAGE_TEXT = 'Table gone'; END IF; "
                         "INSERT INTO tmp_CancelledSlabParts SELECT `date`, `order`, part FROM %1.fixture_parts "
                         "WHERE slab = p_slab_id ORDER BY n; END")
                         .arg(var_Schema)));
        // S1 repeats part B under order 100240 and spans two dates, and S3 has a NULL date. The
        // expected 1013 text for S1 keeps B once and before A, and lists 2024-03-14 before
        // 2024-03-15.
        QVERIFY(exec(QStringLiteral(
                         "INSERT INTO %1.fixture_parts (slab, `date`, `order`, part) VALUES "
                         "('S1', '2024-03-15', '100240', 'B'), ('S1', '2024-03-15', '100240', 'A'), "
                         "('S1', '2024-03-15', '100240', 'B'), ('S1', '2024-03-14', '100231', 'U1'), "
                         "('S1', '2024-03-15', '100241', 'S1'), "
                         "('S2', '2024-03-15', '100250', 'A'), ('S3', NULL, '900', 'X')")
                         .arg(var_Schema)));

        // The module must see the scratch schema name before it is loaded.
        TQuenlow_NS::var_DatabaseName = var_Schema;
        // Opening the module's named connection here fails the setup early if the server is wrong.
        // Closing it right away means the module starts with the connection closed, as each
        // requests row later requires.
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow_Server"), var_Schema, &error).isOpen(),
                 qPrintable(error));
        QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_Server")).close();
        // Called before the module is constructed, so the runs start from the same semaphore
        // state.
        TovikQuenlow_CLI_Socket::func_DeleteSemaphores();
        var_Module = std::make_unique<TovikQuenlow_CLI_Socket>(nullptr, QStringLiteral("TovikQuenlow"),
                                                               KR_Static_NS::CONSOLE_SOCKET, QString());
        // The descriptor and user name are set before func_LoadModule, which comes next.
        var_Module->func_SetSocketDescricptor(31);
        var_Module->func_SetUserPersonalName(QStringLiteral("Anna"));
        QVERIFY(var_Module->func_LoadModule(nullptr));
        QVERIFY2(var_Module->func_LoadData(), qPrintable(var_Module->func_GetLastError()));
    }

    void cleanupTestCase()
    {
        // The module exists only if initTestCase got as far as creating it.
        if (var_Module)
            var_Module->func_UtilizeModule();
        var_Module.reset();
        // The drop runs only if the admin connection was registered. A failure is logged and
        // ignored.
        if (QSqlDatabase::contains(QStringLiteral("admin")))
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<Answers>("toClient");
        // Blanks are trimmed, empty items are dropped and the repeated S2 is called once, in
        // sorted order. 1012 joins the succeeding slabs with '|'. 1013 writes each slab as name,
        // then "!date" per date, then "?order,parts" per order, with '$' between slabs. S3's NULL
        // date leaves nothing after its '!'.
        QTest::newRow("sorted, each once") << QByteArray("S2| S1|S2||S3") << QStringList{"S1", "S2", "S3"}
            << Answers{{1012, "S1|S2|S3"},
                       {1013, "S1!2024-03-14?100231,U1!2024-03-15?100240,B,A?100241,S1$S2!2024-03-15?100250,A$S3!?900,X"},
                       {1015, ""}};
        // BAD2 sorts first and is called, but it is left out of 1012 and 1013 and listed under
        // 1015. No 1011 text is expected for an error the procedure raises itself.
        QTest::newRow("a failing slab") << QByteArray("S3|BAD2|S1") << QStringList{"BAD2", "S1", "S3"}
            << Answers{{1012, "S1|S3"},
                       {1013, "S1!2024-03-14?100231,U1!2024-03-15?100240,B,A?100241,S1$S3!?900,X"},
                       {1015, "BAD2"}};
        // A slab with no fixture rows still counts as cancelled; its 1013 entry is just "S9!".
        QTest::newRow("no parts") << QByteArray("S9") << QStringList{"S9"}
                                  << Answers{{1012, "S9"}, {1013, "S9!"}, {1015, ""}};
        // Both GONE slabs share one 1011 message, named in sorted order and followed by the server
        // text and the Qt driver text. S9 still succeeds after them.
        QTest::newRow("a database error, said once for the slabs it failed")
            << QByteArray("GONE2|S9|GONE1") << QStringList{"GONE1", "GONE2", "S9"}
            << Answers{{1011, "Slabs GONE1, GONE2 are not cancelled: a table or procedure is missing from the database: Table gone "
                              "QMYSQL: Unable to execute statement"},
                       {1012, "S9"}, {1013, "S9!"}, {1015, "GONE1|GONE2"}};
        // When every slab fails, 1012 and 1013 are still present as empty strings.
        QTest::newRow("all failing") << QByteArray("BAD1|BAD2") << QStringList{"BAD1", "BAD2"}
                                     << Answers{{1012, ""}, {1013, ""}, {1015, "BAD1|BAD2"}};
        // A request of blanks calls nothing, yet all three answers are still sent, each empty.
        QTest::newRow("empty") << QByteArray(" | ") << QStringList{} << Answers{{1012, ""}, {1013, ""}, {1015, ""}};
    }
    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, calls);
        QFETCH(Answers, toClient);
        QVERIFY(exec(QStringLiteral("DELETE FROM %1.calls").arg(var_Schema)));
        // This returns 1 for every row here, against 4 in unreachableDatabase. Entry 1 of
        // var_Map_ModuleAnswer holds the client answers, and entry 0 must be exactly {1039: ""}.
        QCOMPARE(var_Module->func_ExecuteCommand(1011, request, -1), 1);
        QCOMPARE(var_Module->var_Map_ModuleAnswer.value(1), toClient);
        QCOMPARE(var_Module->var_Map_ModuleAnswer.value(0), (Answers{{1039, ""}}));
        QCOMPARE(this->calls(), calls);
        // Whatever the outcome, the module must release its semaphores and close its connection.
        // Passing false to database() keeps the check from reopening the connection.
        QVERIFY(var_Module->func_HeldSemaphores().isEmpty());
        QVERIFY(!QSqlDatabase::database(var_Module->func_ConnectionName(), false).isOpen());
    }

    // A database that cannot be opened: every slab failed, the office told
    // why, no reload.
    void unreachableDatabase()
    {
        // The module's own named connection, which it opens for each command.
        const QString name = var_Module->func_ConnectionName();
        {
            // The scope releases this handle before the command runs. The port change is stored
            // under the connection name, so the module's next open fails.
            QSqlDatabase database = QSqlDatabase::database(name, false);
            database.setPort(1);
        }
        QByteArray request("S1|S2");
        QCOMPARE(var_Module->func_ExecuteCommand(1011, request, -1), 4);
        Answers toClient = var_Module->var_Map_ModuleAnswer.value(1);
        // The 1011 text is taken out and only its prefix is checked, since the driver's reason
        // varies. Everything left is then compared exactly.
        const QByteArray said = toClient.take(1011);
        QVERIFY2(said.startsWith("Slabs S1, S2 are not cancelled: the database cannot be reached: "), said.constData());
        QCOMPARE(toClient, (Answers{{1012, ""}, {1013, ""}, {1015, "S1|S2"}}));
        // Unlike the requests rows, entry 0 stays empty and no 1039 answer is sent.
        QCOMPARE(var_Module->var_Map_ModuleAnswer.value(0), Answers{});
        {
            // Restoring the real port leaves the connection usable for the tests that follow.
            QSqlDatabase database = QSqlDatabase::database(name, false);
            database.setPort(KR_TestDb::port());
        }
    }

    void parseRequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("slabs");
        // The ordering is by code unit, so the uppercase names come before the lowercase ones.
        QTest::newRow("sorted case-sensitive") << QByteArray("b|B|a|A") << QStringList{"A", "B", "a", "b"};
        // Items are trimmed, repeats collapse and empty items are dropped.
        QTest::newRow("blanks and repeats") << QByteArray(" S2 |S1| S2||") << QStringList{"S1", "S2"};
        // Request bytes are decoded as UTF-8.
        QTest::newRow("utf-8") << QByteArray("Sl\xc3\xa1""b") << QStringList{QString::fromUtf8("Sl\xc3\xa1""b")};
        // A null array gives an empty list.
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void parseRequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, slabs);
        QCOMPARE(KR_CancelSlabs::func_ParseRequest(request), slabs);
    }
};

QTEST_GUILESS_MAIN(tst_KR_CancelSlabs)
#include "tst_KR_CancelSlabs.moc"
