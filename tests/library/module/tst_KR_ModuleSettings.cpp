/*
 * Tests how KR_ModuleBase::func_ReadSqlSettings merges a module's rows into the shared map
 * KR_Static::var_SqlSettings. initTestCase uses the "admin" connection to rebuild schema
 * var_Schema, with a module_settings table, the view_module_settings view and four seed rows, and
 * cleanupTestCase drops the schema again. Before each test, init empties the map and makes sure
 * the "MySQL_Settings" connection exists and is closed. The later tests damage that connection on
 * purpose, first with a wrong password and then by removing it.
 */
#include "KR_ModuleBase.h"
#include "KR_Static.h"
#include "KR_TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The module's database-held settings, read from view_module_settings of a
// scratch schema that this test builds.
class tst_KR_ModuleSettings : public QObject
{
    Q_OBJECT

    const QString var_Schema = QStringLiteral("kr_tst_module_settings");

    // Logs the statement together with the driver's error, so a failing QVERIFY shows which SQL
    // broke.
    bool exec(QSqlQuery& pQuery, const QString& pText)
    {
        if (pQuery.exec(pText))
            return true;
        qWarning() << pText << pQuery.lastError().text();
        return false;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QSqlDatabase admin = KR_TestDb::open(QStringLiteral("admin"), QString(), &error);
        QVERIFY2(admin.isOpen(), qPrintable(error));
        QSqlQuery query(admin);
        // Dropping the schema first keeps a schema left by an aborted run from making CREATE fail.
        QVERIFY(exec(query, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
        QVERIFY(exec(query, QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
        QVERIFY(exec(query, QStringLiteral("CREATE TABLE %1.module_settings (`key` VARCHAR(100) PRIMARY KEY, "
                                           "`value` VARCHAR(255))").arg(var_Schema)));
        // The view renames the columns to upper-case KEY and VALUE, the names the module is
        // expected to read.
        QVERIFY(exec(query, QStringLiteral("CREATE VIEW %1.view_module_settings AS SELECT `key` AS `KEY`, "
                                           "`value` AS `VALUE` FROM %1.module_settings").arg(var_Schema)));
        // The seed rows cover a nested key, a decimal kept as text, a value with ; # | characters
        // and a NULL value, and each is checked in rowsBecomeModuleSettings.
        QVERIFY(exec(query, QStringLiteral("INSERT INTO %1.module_settings VALUES ('UNITS/Display', '1'), "
                                           "('UNITS/IMPERIAL/MMperInch', '25.4'), ('NESTING/Note', 'a;b#c|d'), "
                                           "('EMPTY/Key', NULL)").arg(var_Schema)));
    }

    void cleanupTestCase()
    {
        // The guard covers the case where initTestCase stopped before the admin connection was
        // added.
        if (QSqlDatabase::contains(QStringLiteral("admin"))) {
            QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
            query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
        }
    }

    void init()
    {
        // The map is static and shared by every test, so it is emptied to keep one test's rows
        // from showing in the next.
        KR_Static::var_SqlSettings.clear();
        QString error;
        QSqlDatabase settings = KR_TestDb::open(QStringLiteral("MySQL_Settings"), QString(), &error);
        QVERIFY2(settings.isOpen(), qPrintable(error));
        // Closed again, so each test starts with a registered but closed connection, and any open
        // state seen afterwards comes from the module.
        settings.close();
    }

    // Every row becomes "<module>/<KEY>" with its value as text, and the
    // connection is left closed.
    void rowsBecomeModuleSettings()
    {
        KR_ModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SERVER, var_Schema);
        // The value "0" under the module's own key must be overwritten by the database's "1",
        // while the key of the other module must stay as it is.
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/UNITS/Display"), QStringLiteral("0"));
        KR_Static::var_SqlSettings.insert(QStringLiteral("Other/UNITS/Display"), QStringLiteral("2"));
        QVERIFY2(module.func_ReadSqlSettings(), qPrintable(module.func_GetLastError()));
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("TovikQuenlow/UNITS/Display")),
                 QVariant(QStringLiteral("1")));
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("TovikQuenlow/UNITS/IMPERIAL/MMperInch")).toString(),
                 QStringLiteral("25.4"));
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("TovikQuenlow/NESTING/Note")).toString(),
                 QStringLiteral("a;b#c|d"));
        // The NULL value is checked only for presence: the key is still created.
        QVERIFY(KR_Static::var_SqlSettings.contains(QStringLiteral("TovikQuenlow/EMPTY/Key")));
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("Other/UNITS/Display")).toString(),
                 QStringLiteral("2"));
        // Passing false fetches the connection without opening it, so isOpen shows the state the
        // module left.
        QVERIFY(!QSqlDatabase::database(QStringLiteral("MySQL_Settings"), false).isOpen());
    }

    void failingQueryGivesTheDriverText()
    {
        // The schema does not exist, so the query fails and the driver's text, which names the
        // schema, must reach func_GetLastError.
        KR_ModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SERVER,
                             QStringLiteral("kr_tst_no_such_schema"));
        QVERIFY(!module.func_ReadSqlSettings());
        QVERIFY(module.func_GetLastError().contains(QStringLiteral("kr_tst_no_such_schema")));
        QVERIFY(!QSqlDatabase::database(QStringLiteral("MySQL_Settings"), false).isOpen());
        // A failed read adds nothing to the map.
        QVERIFY(KR_Static::var_SqlSettings.isEmpty());
    }

    void connectionThatDoesNotOpen()
    {
        {
            // QSqlDatabase copies share one connection, so the wrong password set on this copy
            // applies to the connection the module uses; the scope releases the copy first.
            QSqlDatabase settings = QSqlDatabase::database(QStringLiteral("MySQL_Settings"), false);
            settings.setPassword(QStringLiteral("wrong password"));
        }
        KR_ModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT, var_Schema);
        QVERIFY(!module.func_ReadSqlSettings());
        QVERIFY(!module.func_GetLastError().isEmpty());
        QVERIFY(KR_Static::var_SqlSettings.isEmpty());
    }

    void noSettingsConnectionAtAll()
    {
        // The connection is no longer registered at all, and the read must still fail without
        // adding settings.
        QSqlDatabase::removeDatabase(QStringLiteral("MySQL_Settings"));
        KR_ModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT, var_Schema);
        QVERIFY(!module.func_ReadSqlSettings());
        QVERIFY(KR_Static::var_SqlSettings.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_KR_ModuleSettings)
#include "tst_KR_ModuleSettings.moc"
