/*
 * Integration tests for the TQuenlow_NS model loaders against a MySQL schema made per run.
 * initTestCase creates views over KR_TestDb's schema, plus small layers and diameters tables, then
 * points TQuenlow_NS::var_DatabaseName at the new schema. KR_MessageBox output goes to a recorder
 * that keeps "title|text" in var_Boxes, and init empties it before each test. Loaded models sit in
 * a registry under integer keys, read through func_GetSqlModel. Most tests clear the registry
 * first so the load creates models parented to var_Module or a local module. Some tests make the
 * database unreachable by setting the connection's port to 1, and they restore the port before
 * asserting.
 */
#include "Dock_SlabsStock.h"
#include "KR_BoxWatch.h"
#include "KR_Item_SlabStock_GUI.h"
#include "KR_MessageBox.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_Layers.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QDialog>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>

// The lookup loaders against views of a schema of the test's own, most of
// them over the demo plant's views.
class tst_TQuenlow_Loaders : public QObject
{
    Q_OBJECT

    const QString var_Schema = QStringLiteral("kr_tst_loaders");
    QStringList var_Boxes;
    QObject var_Module;

    // Fills %1 with the test schema and %2 with KR_TestDb's schema and runs the statement on the
    // "admin" connection. On failure it logs the statement and the database error, so a failing
    // QVERIFY shows its cause.
    bool exec(const QString& pText)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        if (query.exec(pText.arg(var_Schema, KR_TestDb::schema())))
            return true;
        qWarning() << pText << query.lastError().text();
        return false;
    }

    // Every box is recorded in var_Boxes and answered OK.
    void installRecorder()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
    }

    // Probes only the seven keys the loaders fill and returns those whose model exists, in
    // ascending order; keys 4 and 5 are never probed.
    static QList<int> keys()
    {
        QList<int> keys;
        for (int key : {0, 1, 2, 3, 6, 7, 8}) {
            if (TQuenlow_NS::func_GetSqlModel(key))
                keys << key;
        }
        return keys;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("admin"), QString(), &error).isOpen(), qPrintable(error));
        // Dropping first lets a run start clean after an aborted one left the schema behind.
        QVERIFY(exec("DROP DATABASE IF EXISTS %1"));
        QVERIFY(exec("CREATE DATABASE %1"));
        // Each view selects everything from the same-named view in KR_TestDb's schema. The inner
        // arg maps %1 and %2 to themselves and %3 to the view name, leaving the placeholders for
        // exec to fill.
        for (const char* view : {"view_slabs_stock", "view_part_types", "view_nestedslabs_feeder",
                                 "view_orders_errors", "view_parts_errors"})
            QVERIFY(exec(QStringLiteral("CREATE VIEW %1.%3 AS SELECT * FROM %2.%3").arg("%1", "%2",
                                                                                         QLatin1String(view))));
        // Fifteen columns, the last being UPS_PLISH, which sevenKeysFilledOnceAndReloadedInPlace
        // reads as header 14 of key 2.
        QVERIFY(exec("CREATE TABLE %1.layers (NAME VARCHAR(20), SAW INT, POLISH INT, WATER INT, CNC INT, GROOVES INT, "
                     "SINK_POLISH INT, SINK_INSET INT, SINK_BELFAST INT, HOB INT, TAPHOLE INT, POWER_SOCKET INT, "
                     "RECESS INT, ZPL_CUTTS INT, UPS_PLISH INT)"));
        // EDGE sets only POLISH and UPS_PLISH, so layerLists expects EDGE alone in the polish and
        // ups-polish lists and empty saw and hob lists.
        QVERIFY(exec("INSERT INTO %1.layers VALUES ('PLAIN',0,0,0,0,0,0,0,0,0,0,0,0,0,0), "
                     "('EDGE',0,1,0,0,0,0,0,0,0,0,0,0,0,1)"));
        QVERIFY(exec("CREATE VIEW %1.view_machining_layers AS SELECT * FROM %1.layers"));
        QVERIFY(exec("CREATE TABLE %1.diameters (DIAMETER VARCHAR(10))"));
        // The test expects this table to become {12.0, 35.5, 0.0}, so 'abc' comes out as 0.0 after
        // the numeric values.
        QVERIFY(exec("INSERT INTO %1.diameters VALUES ('35.5'), ('abc'), ('12')"));
        QVERIFY(exec("CREATE VIEW %1.view_tapholediameters AS SELECT * FROM %1.diameters"));
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), var_Schema, &error).isOpen(),
                 qPrintable(error));
        QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")).close();
        TQuenlow_NS::var_DatabaseName = var_Schema;
        installRecorder();
    }

    void cleanupTestCase()
    {
        // Runs even when initTestCase stopped early, so the drop happens only if the admin
        // connection was ever added.
        TQuenlow_NS::func_ClearSqlModels();
        KR_MessageBox::func_SetHandler({});
        if (QSqlDatabase::contains(QStringLiteral("admin")))
            exec("DROP DATABASE IF EXISTS %1");
    }

    void init() { var_Boxes.clear(); }

    void sevenKeysFilledOnceAndReloadedInPlace()
    {
        TQuenlow_NS::func_ClearSqlModels();
        // The icon is emptied so the test can see that creating the slab-stock model sets it.
        KR_Item_SlabStock_GUI::var_IconStockLow = QIcon();
        TQuenlow_NS::func_LoadOfficeClientModels(&var_Module);
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(keys(), QList<int>({0, 1, 2, 3, 6, 7, 8}));
        QVERIFY(qobject_cast<KR_SqlQueryModel_SlabStock*>(TQuenlow_NS::func_GetSqlModel(0)));
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(0)->parent(), &var_Module);
        QVERIFY(!KR_Item_SlabStock_GUI::var_IconStockLow.isNull());
        QVERIFY(!KR_Item_SlabStock_GUI::var_IconStockZero.isNull());
        QVERIFY(!KR_Item_SlabStock_GUI::var_IconStockNegative.isNull());
        QVERIFY(TQuenlow_NS::func_GetSqlModel(0)->rowCount() > 0);
        QVERIFY(!TQuenlow_NS::var_LineFolderFilters.isEmpty());
        // After a load, the line folder filters equal the slab templates.
        QCOMPARE(TQuenlow_NS::var_LineFolderFilters, TQuenlow_NS::func_GetSlabTemplates());
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(2)->headerData(14, Qt::Horizontal).toString(),
                 QStringLiteral("UPS_PLISH"));
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(1)->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("S MINI MAXI UPSTAND"));
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(8)->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("DESCRIPTION"));
        QCOMPARE(TQuenlow_NS::var_TapHoleDiameters, QList<double>({12.0, 35.5, 0.0}));

        // Records each key's model so the reload can be checked to reuse the same objects rather
        // than make new ones.
        QList<KR_SqlQueryModel*> before;
        for (int key : keys())
            before << TQuenlow_NS::func_GetSqlModel(key);
        KR_Item_SlabStock_GUI::var_IconStockLow = QIcon();
        TQuenlow_NS::func_LoadOfficeClientModels(&var_Module);
        QList<KR_SqlQueryModel*> after;
        for (int key : keys())
            after << TQuenlow_NS::func_GetSqlModel(key);
        QCOMPARE(after, before);
        QVERIFY(KR_Item_SlabStock_GUI::var_IconStockLow.isNull()); // set only when the model is created
        QCOMPARE(TQuenlow_NS::var_Layers_Machining, QStringList({"EDGE", "PLAIN"}));
        QVERIFY(!QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false).isOpen());
    }

    // A module destroyed before the registry is cleared takes its models
    // along: the registry forgets them and the next load makes new ones.
    void modelsGoWithTheirModule()
    {
        // Starts from an empty registry so the local module owns every model created inside the
        // block.
        TQuenlow_NS::func_ClearSqlModels();
        {
            QObject module;
            TQuenlow_NS::func_LoadOfficeClientModels(&module);
            QCOMPARE(keys(), QList<int>({0, 1, 2, 3, 6, 7, 8}));
        }
        // Once the module is destroyed, every key reads as null, so the registry holds no dangling
        // model pointers.
        QCOMPARE(keys(), QList<int>());
        TQuenlow_NS::func_LoadOfficeClientModels(&var_Module);
        QCOMPARE(keys(), QList<int>({0, 1, 2, 3, 6, 7, 8}));
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(0)->parent(), &var_Module);
        QVERIFY(TQuenlow_NS::func_GetSqlModel(0)->rowCount() > 0);
        QCOMPARE(var_Boxes, QStringList());
    }

    // The layer lists of the office client's and the CNC terminal's copies.
    void layerLists_data()
    {
        QTest::addColumn<bool>("officeClient");
        QTest::newRow("office client") << true;
        QTest::newRow("cnc terminal") << false;
    }
    void layerLists()
    {
        QFETCH(bool, officeClient);
        TQuenlow_NS::func_ClearSqlModels();
        // "BEFORE" shows which lists the loader rewrites: both variants reset saw, but only the
        // office-client variant rewrites ups-polish; the terminal variant leaves it as it was.
        TQuenlow_NS::var_Layers_UpsPolish = QStringList{"BEFORE"};
        TQuenlow_NS::var_Layers_Saw = QStringList{"BEFORE"};
        QVERIFY(TQuenlow_NS::func_LoadModel_MachiningLayers(
            &var_Module, officeClient ? TQuenlow_NS::LOADER_OFFICE_CLIENT : TQuenlow_NS::LOADER_TERMINAL));
        QCOMPARE(TQuenlow_NS::var_Layers_Machining, QStringList({"EDGE", "PLAIN"}));
        QCOMPARE(TQuenlow_NS::var_Layers_Polish, QStringList({"EDGE"}));
        QCOMPARE(TQuenlow_NS::var_Layers_Saw, QStringList());
        QCOMPARE(TQuenlow_NS::var_Layers_Hob, QStringList());
        QCOMPARE(TQuenlow_NS::var_Layers_UpsPolish, officeClient ? QStringList{"EDGE"} : QStringList{"BEFORE"});
    }

    void failedReloadKeepsTheLastGoodLists()
    {
        TQuenlow_NS::func_ClearSqlModels();
        QVERIFY(TQuenlow_NS::func_LoadModel_MachiningLayers(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT));
        QVERIFY(TQuenlow_NS::func_LoadModel_TapHoleDiameters(&var_Module));
        KR_SqlQueryModel* layers = TQuenlow_NS::func_GetSqlModel(2);
        // Renaming the tables makes the views over them fail. The tables are renamed back before
        // any assertion, so a failing check cannot leave the schema broken for later tests.
        QVERIFY(exec("RENAME TABLE %1.layers TO %1.layers_gone, %1.diameters TO %1.diameters_gone"));
        const bool layersLoaded
            = TQuenlow_NS::func_LoadModel_MachiningLayers(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT);
        const bool diametersLoaded = TQuenlow_NS::func_LoadModel_TapHoleDiameters(&var_Module);
        QVERIFY(exec("RENAME TABLE %1.layers_gone TO %1.layers, %1.diameters_gone TO %1.diameters"));
        QVERIFY(!layersLoaded && !diametersLoaded);
        // Each failed loader shows one box, and the first carries the title tmp_MySqlDB.
        QCOMPARE(var_Boxes.size(), 2);
        QVERIFY(var_Boxes.at(0).startsWith(QStringLiteral("tmp_MySqlDB|")));
        // The failed reload keeps the same model object but leaves it with no rows, while the
        // derived lists keep their last good values.
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(2), layers);
        QCOMPARE(layers->rowCount(), 0);
        QCOMPARE(TQuenlow_NS::var_Layers_Machining, QStringList({"EDGE", "PLAIN"}));
        QCOMPARE(TQuenlow_NS::var_Layers_UpsPolish, QStringList({"EDGE"}));
        QCOMPARE(TQuenlow_NS::var_TapHoleDiameters, QList<double>({12.0, 35.5, 0.0}));
    }

    // A load while the database cannot be reached fails and says so with the
    // database's words; a model made by it still ends a fetch of it whole.
    void loadWhileAway_data()
    {
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("first load, database away") << false << false;
        QTest::newRow("reload, database away") << true << false;
        QTest::newRow("first load, database there") << false << true;
    }
    void loadWhileAway()
    {
        QFETCH(bool, made);
        QFETCH(bool, reachable);
        TQuenlow_NS::func_ClearSqlModels();
        if (made)
            TQuenlow_NS::func_LoadOfficeClientModels(&var_Module);
        // false fetches the connection without opening it, so the port can be changed first.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
        const int port = db.port();
        if (!reachable)
            db.setPort(1);
        QSqlError openError;
        // The error from this open attempt is the text each loader's box is expected to repeat in
        // the away rows.
        KR_Static::func_OpenDatabase(db, &openError);
        // Closed so that each loader has to open the connection on its own.
        db.close();
        // Drops any box from the setup load or the probe above, so only the loaders' boxes are
        // compared.
        var_Boxes.clear();
        const QList<std::function<bool()>> loaders = {
            [this] { return TQuenlow_NS::func_LoadModel_SlabsStock(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT); },
            [this] { return TQuenlow_NS::func_LoadModel_PartTypes(&var_Module); },
            [this] { return TQuenlow_NS::func_LoadModel_MachiningLayers(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT); },
            [this] { return TQuenlow_NS::func_LoadModel_TapHoleDiameters(&var_Module); },
            [this] { return TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(&var_Module); },
            [this] { return TQuenlow_NS::func_LoadModel_OrdersErrors(&var_Module); },
            [this] { return TQuenlow_NS::func_LoadModel_PartsErrors(&var_Module); }};
        QList<bool> loaded;
        for (const auto& load : loaders)
            loaded << load();
        // The port is restored before the comparisons so a failure does not break later tests.
        db.setPort(port);
        QCOMPARE(loaded, QList<bool>(loaders.size(), reachable));
        const QStringList boxes = reachable ? QStringList()
                                            : QStringList(loaders.size(), QStringLiteral("tmp_MySqlDB|") + openError.text());
        QCOMPARE(var_Boxes, boxes);
        QCOMPARE(keys(), QList<int>({0, 1, 2, 3, 6, 7, 8}));
        // A model made during a failed load still reports nothing more to fetch.
        for (int key : keys())
            QVERIFY2(!TQuenlow_NS::func_GetSqlModel(key)->canFetchMore(), qPrintable(QString::number(key)));
        // Without a connection a model keeps the rows it holds.
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(0)->rowCount() > 0, made || reachable);
    }

    // The whole load of the office client, or of the CNC terminal, while the
    // database cannot be reached says it once, above the window the user
    // works in: a dialog that stays on top, else the main window; while the
    // program's window is disabled (it loads), in a box of its own that the
    // user can close.
    void wholeLoadWhileAway_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("cnc");
        QTest::newRow("the main window") << "main" << false;
        QTest::newRow("a dialog that stays on top") << "dialog" << false;
        QTest::newRow("the main window disabled") << "disabled" << false;
        QTest::newRow("the CNC terminal's window") << "main" << true;
    }
    void wholeLoadWhileAway()
    {
        QFETCH(QString, window);
        QFETCH(bool, cnc);
        QMainWindow main;
        main.show();
        QDialog dialog(&main);
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (window == QLatin1String("dialog"))
            dialog.show();
        main.setEnabled(window != QLatin1String("disabled"));
        // The expected parent of the one box: the main window, the stay-on-top dialog, or none
        // while the main window is disabled.
        QWidget* const parent = window == QLatin1String("main") ? &main
                                : window == QLatin1String("dialog") ? static_cast<QWidget*>(&dialog)
                                                                    : nullptr;
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
        const int port = db.port();
        db.setPort(1);
        QList<KR_BoxWatch::Shown> shown;
        {
            // The watch records the boxes shown while it lives, and its list is copied out before
            // the closing brace ends it.
            KR_BoxWatch boxes([] {});
            if (cnc)
                TQuenlow_NS::func_LoadCncTerminalModels(&var_Module);
            else
                TQuenlow_NS::func_LoadOfficeClientModels(&var_Module);
            shown = boxes.shown;
        }
        // Puts the recorder back as the message handler for the tests that follow.
        installRecorder();
        db.setPort(port);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("tmp_MySqlDB"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("Can't connect")), qPrintable(shown.first().text));
        QCOMPARE(shown.first().parent.data(), parent);
        // Even when the main window is disabled, the box shown is enabled, so the user can close
        // it.
        QVERIFY(shown.first().enabled);
    }

    // The slab-stock dock bound to the demo stock.
    void slabStockDock()
    {
        TQuenlow_NS::func_ClearSqlModels();
        QVERIFY(TQuenlow_NS::func_LoadModel_SlabsStock(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT));
        KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(0);
        Dock_SlabsStock dock;
        QSignalSpy sent(&dock, &Dock_SlabsStock::signal_SendSocketData);
        dock.func_InicializeDock();
        QAbstractItemModel* shown = dock.var_TableView_Stock->model();
        QCOMPARE(shown, dock.var_TableView_StockFix->model());
        // The filter starts on its first material, and the shared table model then shows only rows
        // whose column 1, trimmed, is that material.
        QVERIFY(dock.var_CBox_MaterialFilter->count() > 1);
        const QString first = dock.var_CBox_MaterialFilter->itemText(0);
        QCOMPARE(dock.var_CBox_MaterialFilter->currentText(), first);
        const auto materials = [&]() {
            QSet<QString> set;
            for (int row = 0; row < shown->rowCount(); ++row)
                set << shown->index(row, 1).data().toString().trimmed();
            return set;
        };
        QCOMPARE(materials(), QSet<QString>({first}));
        QVERIFY(dock.var_TableView_Stock->isColumnHidden(1) && !dock.var_TableView_Stock->isColumnHidden(0));
        QVERIFY(dock.var_TableView_StockFix->isColumnHidden(0) && !dock.var_TableView_StockFix->isColumnHidden(10));

        // Clearing empties the combo selection and shows every row of the model.
        dock.var_Button_ClearFilter->click();
        QCOMPARE(dock.var_CBox_MaterialFilter->currentIndex(), -1);
        QVERIFY(materials().size() > 1);
        QCOMPARE(shown->rowCount(), model->rowCount());
        // Padding around the text still selects the same material.
        dock.slot_MaterialFilterChanged(QStringLiteral("  ") + first + QStringLiteral(" "));
        QCOMPARE(materials(), QSet<QString>({first}));

        QString during;
        bool buttonsDuring = true;
        // Catches the label and the buttons' state at the start of an update (started is true).
        connect(model, &KR_SqlQueryModel::signal_UpdateModel, &dock, [&](bool started) {
            if (started) {
                during = dock.var_TimeAfterUpdate->text();
                buttonsDuring = dock.var_Frame_Buttons->isEnabled();
            }
        });
        // Filled at the binding, the label shows when.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d-\\d\\d-\\d{4}$"))
                    .match(dock.var_TimeAfterUpdate->text())
                    .hasMatch());
        // A reload shows "Updating..." and disables the button frame while it runs, then enables
        // the frame and writes a new timestamp.
        QVERIFY(TQuenlow_NS::func_LoadModel_SlabsStock(&var_Module, TQuenlow_NS::LOADER_OFFICE_CLIENT));
        QCOMPARE(during, QStringLiteral("Updating..."));
        QVERIFY(!buttonsDuring);
        QVERIFY(dock.var_Frame_Buttons->isEnabled());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d-\\d\\d-\\d{4}$"))
                    .match(dock.var_TimeAfterUpdate->text())
                    .hasMatch());
        // Neither filtering nor reloading sends socket data.
        QCOMPARE(sent.count(), 0);
        QVERIFY(dock.var_Button_List->isEnabled());
    }
};

QTEST_MAIN(tst_TQuenlow_Loaders)
#include "tst_TQuenlow_Loaders.moc"
