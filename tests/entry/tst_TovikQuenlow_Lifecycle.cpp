/*
 * Runs the TovikQuenlow module, loaded from a shared library by name, through its load and unload
 * sequence against a test schema with a module_settings table and a view over it. Each test first
 * resets the module's unit statics, then writes settings rows through the "admin" connection. It
 * then creates the module for a given role, calls func_LoadModule then func_LoadData, and checks
 * the signals and the statics the load sets. One test checks how missing or non-positive unit
 * values are handled; another checks that loading fails when the schema is absent.
 */
#include "KR_ClientModuleBase.h"
#include "KR_MessageBox.h"
#include "KR_ModuleLoader.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every role of the module loaded by name goes through the programs' whole
// sequence: ini file, database settings, loaded report, unload.
class tst_TovikQuenlow_Lifecycle : public QObject
{
    Q_OBJECT

    const QString var_Schema = QStringLiteral("kr_tst_module_lifecycle");
    QTemporaryDir var_Settings;
    QString var_Modules;

    // Runs pText on the "admin" connection; on failure it logs the statement and the database's
    // error, so a failed QVERIFY shows a reason.
    bool exec(const QString& pText)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        if (query.exec(pText))
            return true;
        qWarning() << pText << query.lastError().text();
        return false;
    }

    // Replaces every settings row: the DELETE runs first, then one INSERT per pair, relying on the
    // table's column order (key, value). It returns false at the first statement that fails.
    bool setSettings(const QList<QPair<QString, QString>>& pRows)
    {
        if (!exec(QStringLiteral("DELETE FROM %1.module_settings").arg(var_Schema)))
            return false;
        for (const auto& row : pRows) {
            QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
            query.prepare(QStringLiteral("INSERT INTO %1.module_settings VALUES (?, ?)").arg(var_Schema));
            query.addBindValue(row.first);
            query.addBindValue(row.second);
            if (!query.exec())
                return false;
        }
        return true;
    }

    // Puts the statics back to known values before each test, so that a changed value proves the
    // module read it; these are also the values the missing-settings test expects to be kept.
    static void resetStatics()
    {
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        TQuenlow_NS::var_MMperInch = 25.4;
        TQuenlow_NS::var_ImperialDenominator = 16;
        TQuenlow_NS::var_ImperialOptimise = true;
        TQuenlow_NS::var_PrecisionSlabStock = 0.1;
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        KR_Static::var_SqlSettings.clear();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // The GUI roles' lookup loaders find no views in this schema; their boxes are answered here.
        KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString&, const QString&,
                                          QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        QVERIFY(var_Settings.isValid());
        // The module's ini file is looked for in this folder, so it gets the one written just
        // below.
        KR_Static::var_Path_Settings = var_Settings.path();
        QFile ini(var_Settings.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[APPLICATIONS]\nExplorer=xdg-open\n");
        ini.close();
        // Loaded modules are looked for under $KR_BIN_DIR/modules; with the variable unset the
        // path is just "/modules".
        var_Modules = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KR_BIN_DIR"))
                      + QStringLiteral("/modules");

        QString error;
        // The admin connection opens without a schema because it creates the schema itself; the
        // schema is dropped first so rows left by an earlier run cannot leak in.
        QVERIFY2(KR_TestDb::open(QStringLiteral("admin"), QString(), &error).isOpen(), qPrintable(error));
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.module_settings (`key` VARCHAR(100) PRIMARY KEY, "
                                    "`value` VARCHAR(255))").arg(var_Schema)));
        // The view exposes the lowercase columns under the names KEY and VALUE.
        QVERIFY(exec(QStringLiteral("CREATE VIEW %1.view_module_settings AS SELECT `key` AS `KEY`, "
                                    "`value` AS `VALUE` FROM %1.module_settings").arg(var_Schema)));
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_Settings"), QString(), &error).isOpen(), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The admin connection exists only if initTestCase got far enough to open it, so nothing
        // is dropped after an early skip.
        if (QSqlDatabase::contains(QStringLiteral("admin")))
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
    }

    // loadedAtOnce means signal_ModuleLoaded has already been emitted when func_LoadData returns;
    // readsPrecision means the PRECISION keys are applied. Only the terminal roles set
    // loadedAtOnce, and only the server and office client roles set readsPrecision.
    void everyRoleLoadsAndUnloads_data()
    {
        QTest::addColumn<KR_Static_NS::AppType>("type");
        QTest::addColumn<QString>("subModule");
        QTest::addColumn<bool>("loadedAtOnce");
        QTest::addColumn<bool>("readsPrecision");
        using namespace KR_Static_NS;
        QTest::newRow("server") << CONSOLE_SERVER << "" << false << true;
        QTest::newRow("office client") << GUI_CLIENT << "" << false << true;
        QTest::newRow("line") << GUI_TERMINAL << "LINE" << true << false;
        QTest::newRow("cnc") << GUI_TERMINAL << "CNC" << true << false;
        QTest::newRow("info") << GUI_TERMINAL << "INFO" << true << false;
        QTest::newRow("empty") << GUI_TERMINAL << "" << true << false;
    }
    void everyRoleLoadsAndUnloads()
    {
        QFETCH(KR_Static_NS::AppType, type);
        QFETCH(QString, subModule);
        QFETCH(bool, loadedAtOnce);
        QFETCH(bool, readsPrecision);
        resetStatics();
        // Each value differs from its reset value, so every comparison below can only pass if the
        // value was read.
        QVERIFY(setSettings({{"UNITS/Display", "IMPERIAL_FEET"},
                             {"UNITS/IMPERIAL/MMperInch", "25.0"},
                             {"UNITS/IMPERIAL/Denominator", "8"},
                             {"UNITS/IMPERIAL/Optimise", "false"},
                             {"UNITS/PRECISION/SlabStock", "1"},
                             {"UNITS/PRECISION/Order", "0.01"}}));

        QMainWindow window;
        QString error;
        std::unique_ptr<KR_ModuleBase> module(KR_ModuleLoader::func_CreateModuleAs<KR_ModuleBase>(
            QStringLiteral("TovikQuenlow"), error, &window, type, subModule, var_Schema, var_Modules));
        QVERIFY2(module, qPrintable(error));
        QSignalSpy loaded(module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        QVERIFY2(module->func_LoadModule(&window), qPrintable(module->func_GetLastError()));
        QVERIFY2(module->func_LoadData(), qPrintable(module->func_GetLastError()));
        // Terminal roles signal during func_LoadData; the server and office client roles signal
        // later, so for them the spy waits up to 30 s.
        QCOMPARE(loaded.count(), loadedAtOnce ? 1 : 0);
        QVERIFY(loaded.count() == 1 || loaded.wait(30000));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);

        // Settings are kept in var_SqlSettings under keys prefixed with the module name.
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("TovikQuenlow/UNITS/Display")).toString(),
                 QStringLiteral("IMPERIAL_FEET"));
        QCOMPARE(TQuenlow_NS::var_UnitsDisplay, int(TQuenlow_NS::IMPERIAL_FEET));
        QCOMPARE(TQuenlow_NS::var_MMperInch, 25.0);
        QCOMPARE(TQuenlow_NS::var_ImperialDenominator, 8);
        QCOMPARE(TQuenlow_NS::var_ImperialOptimise, false);
        // Terminal roles leave both precisions at their reset value of 0.1.
        QCOMPARE(TQuenlow_NS::var_PrecisionSlabStock, readsPrecision ? 1.0 : 0.1);
        QCOMPARE(TQuenlow_NS::var_PrecisionOrder, readsPrecision ? 0.01 : 0.1);

        // A model registered before the unload must be removed from the registry and deleted by
        // it; QTRY polls because the deletion may come after the unload signal.
        QPointer<KR_SqlQueryModel> registered = new KR_SqlQueryModel();
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES, registered);
        QSignalSpy unloaded(module.get(), &KR_ModuleBase::signal_ModuleUnloaded);
        module->slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        QVERIFY(unloaded.count() == 1 || unloaded.wait(30000)); // the server module stops its workers first
        QCOMPARE(unloaded.count(), 1);
        QCOMPARE(unloaded.at(0).at(0).toString(), QStringLiteral("TovikQuenlow"));
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
        QTRY_VERIFY(registered.isNull());
    }

    // Settings that divide keep their initial value when missing or not
    // positive; the others read 0 or false.
    void missingOrNonPositiveUnitSettings_data()
    {
        QTest::addColumn<QString>("mmPerInch");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("precision");
        QTest::newRow("missing") << QString() << QString() << QString();
        QTest::newRow("zero") << "0" << "0" << "0";
        QTest::newRow("negative") << "-25.4" << "-16" << "-0.1";
        QTest::newRow("not a number") << "abc" << "x" << "nan";
    }
    void missingOrNonPositiveUnitSettings()
    {
        QFETCH(QString, mmPerInch);
        QFETCH(QString, denominator);
        QFETCH(QString, precision);
        resetStatics();
        // Starting from IMPERIAL_INCHES lets the METRIC_MM check below show that "1" overwrote the
        // value rather than left it alone.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::IMPERIAL_INCHES;
        QList<QPair<QString, QString>> rows{{"UNITS/Display", "1"}};
        // Only the "missing" row has null strings; every other row writes all four keys, with one
        // precision value shared by both precision keys.
        if (!mmPerInch.isNull())
            rows << qMakePair(QStringLiteral("UNITS/IMPERIAL/MMperInch"), mmPerInch)
                 << qMakePair(QStringLiteral("UNITS/IMPERIAL/Denominator"), denominator)
                 << qMakePair(QStringLiteral("UNITS/PRECISION/Order"), precision)
                 << qMakePair(QStringLiteral("UNITS/PRECISION/SlabStock"), precision);
        QVERIFY(setSettings(rows));
        QString error;
        std::unique_ptr<KR_ModuleBase> module(KR_ModuleLoader::func_CreateModuleAs<KR_ModuleBase>(
            QStringLiteral("TovikQuenlow"), error, nullptr, KR_Static_NS::CONSOLE_SERVER, QString(), var_Schema,
            var_Modules));
        QVERIFY(module);
        QVERIFY(module->func_LoadModule(nullptr));
        QVERIFY(module->func_LoadData());
        QCOMPARE(TQuenlow_NS::var_UnitsDisplay, int(TQuenlow_NS::METRIC_MM)); // "1" names no key
        QCOMPARE(TQuenlow_NS::var_MMperInch, 25.4);
        QCOMPARE(TQuenlow_NS::var_ImperialDenominator, 16);
        QCOMPARE(TQuenlow_NS::var_ImperialOptimise, false);
        QCOMPARE(TQuenlow_NS::var_PrecisionOrder, 0.1);
        QCOMPARE(TQuenlow_NS::var_PrecisionSlabStock, 0.1);
        // Worked example: 254*3+12.7 = 774.7 mm, and 774.7/25.4 = 30.5 in = 2 ft 6.5 in. The kept
        // denominator of 16 gives 8/16, left unreduced because Optimise read false.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::IMPERIAL_FEET;
        QCOMPARE(TQuenlow_NS::func_NumberToText(254.0 * 3 + 12.7, 0.1), QStringLiteral("2' 6 8/16\""));
    }

    // A schema that does not exist still lets func_LoadModule succeed; the failure shows only in
    // func_LoadData, with error text set.
    void loadingFailsWithoutTheModuleView()
    {
        QString error;
        std::unique_ptr<KR_ModuleBase> module(KR_ModuleLoader::func_CreateModuleAs<KR_ModuleBase>(
            QStringLiteral("TovikQuenlow"), error, nullptr, KR_Static_NS::CONSOLE_SERVER, QString(),
            QStringLiteral("kr_tst_no_such_schema"), var_Modules));
        QVERIFY(module);
        QSignalSpy loaded(module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        QVERIFY(module->func_LoadModule(nullptr));
        QVERIFY(!module->func_LoadData());
        QVERIFY(!module->func_GetLastError().isEmpty());
        // The 200 ms wait confirms that no late loaded signal follows the failed load.
        QVERIFY(!loaded.wait(200));
    }
};

QTEST_MAIN(tst_TovikQuenlow_Lifecycle)
#include "tst_TovikQuenlow_Lifecycle.moc"
