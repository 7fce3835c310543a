/*
 * Qt Test cases for Dialog_Strips, run against a throwaway MySQL schema whose view and two stored
 * procedures return fixed rows, and once against the demo schema. initTestCase builds the schema
 * and opens the application's main connection on it. It also registers a slab-stock model read
 * from the schema and writes the nesting settings, and every later test depends on that state.
 * Each test builds a dialog through open(), then drives its buttons, proxies and date editor and
 * checks the report model, check states, label counts, summary PDFs, label previews and message
 * boxes. The dialog-runner and label-printer hooks stand in for modal exec and printer lookup, and
 * each test that sets them clears them again.
 */
#include "Dialog_Strips.h"
#include "Dialog_ZplPrintPreview.h"
#include "KR_Item_Strip.h"
#include "KR_LabelPrint.h"
#include "KR_ManifestReports.h"
#include "KR_ManifestsTestKit.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_BoxRecorder.h"
#include "KR_TestDb.h"
#include "KR_TestFiles.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QScopeGuard>

#include <QDateEdit>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QImage>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace KR_ManifestsTestKit;

namespace
{
const QDate kDay(2026, 5, 4);     // the fixture's mixed manifest
const QDate kEmpty(2026, 5, 5);   // no upstands
const QDate kLong(2026, 5, 6);    // one colour with many orders
// The fixture procedure compares against exactly this date and raises its error before building
// any result, so loading it gives a database error rather than an empty report.
const QDate kFails(2030, 1, 1);   // the procedure fails

// An invalid index yields an empty string, because the invalid QVariant it returns converts to an
// empty QString.
QString text(const QModelIndex& pIndex) { return pIndex.data(Qt::DisplayRole).toString(); }

// The group row of a view whose colour reads pColour.
QModelIndex group(const QAbstractItemModel* pModel, const QString& pColour)
{
    // Scans only the top-level rows in column 0, and the first exact, case-sensitive match wins.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        if (text(pModel->index(row, 0)) == pColour)
            return pModel->index(row, 0);
    }
    // Returns an invalid index when no group matches; used as a parent, that index addresses the
    // top level instead of a group.
    return QModelIndex();
}

// Reads column 0 of the top-level rows in the view's own order, which for a proxy is its sorted
// order.
QStringList groupTexts(const QAbstractItemModel* pModel)
{
    QStringList result;
    for (int row = 0; row < pModel->rowCount(); ++row)
        result.append(text(pModel->index(row, 0)));
    return result;
}

// Reads one column of every child of pGroup; with an invalid pGroup it reads the top-level rows,
// which load() uses to read the groups' kind column.
QStringList childTexts(const QAbstractItemModel* pModel, const QModelIndex& pGroup, int pColumn)
{
    QStringList result;
    for (int row = 0; row < pModel->rowCount(pGroup); ++row)
        result.append(text(pModel->index(row, pColumn, pGroup)));
    return result;
}
} // namespace

// The strips report against a small fixture schema whose procedures hand
// back fixed rows, and once against the demo plant.
class tst_Dialog_Strips : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // The fixture schema's name; the SQL passed to sql() writes it as %1.
    QString var_Schema;
    // Holds the PDFs and PNGs the tests write; the directory is removed with the test object.
    QTemporaryDir var_Dir;

    // Runs one statement on the setup connection with the fixture schema supplied for %1, and
    // returns whether it succeeded.
    bool sql(const QString& pSql) { return exec(var_Db, var_Schema, pSql); }

    // The unique_ptr deletes the dialog when the test that made it ends, so no dialog outlives its
    // test.
    std::unique_ptr<Dialog_Strips> open(QDate pDate)
    {
        return std::make_unique<Dialog_Strips>(pDate);
    }

    // A QVERIFY failure here returns only from this helper, but QtTest still records the failure
    // for the running test.
    void loadStock(const QString& pSchema)
    {
        // The registry is cleared first, so any model registered earlier under MODEL_SLABS_STOCK
        // for another schema is gone before the new one is set.
        TQuenlow_NS::func_ClearSqlModels();
        auto* stock = new KR_SqlQueryModel_SlabStock();
        // The dialog takes each SKU's colour and sorting number from this model. A SKU missing
        // from it ends up in a group with an empty colour.
        QVERIFY(stock->func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(pSchema)));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
    }

    void setSetting(const QString& pKey, const QVariant& pValue)
    {
        // Writes straight into the in-memory settings map under the key func_SettingKey builds;
        // the tests pass every value as a string.
        KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(pKey), pValue);
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        // The suffix keeps the fixture apart from the demo schema that demoPlant reads.
        var_Schema = KR_TestDb::schema() + QStringLiteral("_strips");
        QString error;
        // The setup connection runs all fixture statements, and demoPlant also uses it for its
        // query.
        var_Db = KR_TestDb::open(QStringLiteral("setup"), QString(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // Dropping first means a schema left over from an aborted earlier run cannot make the
        // CREATE fail.
        QVERIFY(sql("DROP DATABASE IF EXISTS %1"));
        QVERIFY(sql("CREATE DATABASE %1"));
        // The slab stock: White and Grey share a sorting number; "ARCTIC WHITE"
        // is White written in other letters.
        QVERIFY(sql("CREATE TABLE %1.slab_rows (sku VARCHAR(32), material VARCHAR(45), colour VARCHAR(50), "
                    "code VARCHAR(3), template VARCHAR(45), lenght DOUBLE, width DOUBLE, thickness DOUBLE, "
                    "stock_1 INT, stock_2 INT, reserved INT, sorting INT, id INT AUTO_INCREMENT PRIMARY KEY)"));
        // The view renames the stock columns to the names the stock model reads. total_qty is
        // stock_1 plus stock_2 less reserved, and the column name lenght is kept as spelled.
        QVERIFY(sql("CREATE VIEW %1.view_slabs_stock AS SELECT sorting, stock_2 AS stock_2_qty, "
                    "stock_1 AS stock_1_qty, sku, material, colour, code, template, lenght, width, thickness, "
                    "reserved AS reserved_qty, stock_1 + stock_2 - reserved AS total_qty FROM %1.slab_rows"));
        // Nero's sorting number 2 puts it ahead of White in the mini view. The unknown SKU has no
        // row here, so its group sorts as 0, ahead of every other group.
        QVERIFY(sql("INSERT INTO %1.slab_rows (sku, material, colour, code, template, lenght, width, thickness, "
                    "stock_1, stock_2, reserved, sorting) VALUES "
                    "('SKU-W20','Quartz','Arctic White','AW','QZ*',3050,1440,20,1,0,0,5),"
                    "('SKU-AW2','Quartz','ARCTIC WHITE','AW','QZ*',3050,1440,20,1,0,0,5),"
                    "('SKU-G20','Quartz','Grey','GR','QZ*',3050,1440,20,1,0,0,5),"
                    "('SKU-N20','Quartz','Nero','NE','QZ*',3050,1440,20,1,0,0,2)"));
        // The procedures' results, row by row.
        QVERIFY(sql("CREATE TABLE %1.strip_rows (seq INT PRIMARY KEY, manifest DATE, sku VARCHAR(32), "
                    "`order` VARCHAR(64), height INT, nested_parts_qty INT, nested_parts TEXT, nested_lenghts TEXT, "
                    "cancelled_parts_qty INT, cancelled_parts TEXT, cancelled_lenghts TEXT, hold_parts_qty INT, "
                    "hold_parts TEXT, hold_lenghts TEXT, is_standard TINYINT(1))"));
        // The procedure drops and rebuilds the session temporary table tmpTable_Summary with the
        // date's strip_rows in seq order, and p_order is never used. For 2030-01-01 the SIGNAL
        // fires after the drop and before the create, so no result table exists.
        QVERIFY(sql("CREATE PROCEDURE %1.proc_UpstandStrips_FullList(IN p_manifest DATE, IN p_order VARCHAR(64)) "
                    "BEGIN DROP TEMPORARY TABLE IF EXISTS tmpTable_Summary; "
                    "IF p_manifest = '2030-01-01' THEN "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The report failed'; END IF; "
                    "CREATE TEMPORARY TABLE tmpTable_Summary AS SELECT sku, `order`, height, nested_parts_qty, "
                    "nested_parts, nested_lenghts, cancelled_parts_qty, cancelled_parts, cancelled_lenghts, "
                    "hold_parts_qty, hold_parts, hold_lenghts, is_standard FROM strip_rows "
                    "WHERE manifest = p_manifest ORDER BY seq; END"));
        // One row per part of an order. Its columns come back in the label preview rows that the
        // labels test compares.
        QVERIFY(sql("CREATE TABLE %1.info_rows (seq INT PRIMARY KEY, manifest DATE, `order` VARCHAR(64), "
                    "part VARCHAR(64), ifs VARCHAR(64), type VARCHAR(32), is_upstand TINYINT(1), sku VARCHAR(32), "
                    "lenght DOUBLE, width DOUBLE, thick DOUBLE, bc_polished TINYINT(1), ad_polished TINYINT(1), "
                    "ab_details VARCHAR(255), bc_details VARCHAR(255), cd_details VARCHAR(255), "
                    "ad_details VARCHAR(255), zpl_objects TEXT, full_path VARCHAR(255), zone VARCHAR(32))"));
        // p_part is ignored, so one call returns every part of the order in seq order. That order
        // is what makes a part's first row win when a name appears twice.
        QVERIFY(sql("CREATE PROCEDURE %1.proc_OrderInfo(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64)) "
                    "BEGIN DROP TEMPORARY TABLE IF EXISTS tmpTable_OrderInfoData; "
                    "CREATE TEMPORARY TABLE tmpTable_OrderInfoData AS SELECT * FROM info_rows "
                    "WHERE manifest = p_date AND `order` = p_order ORDER BY seq; END"));

        QVERIFY(sql("INSERT INTO %1.strip_rows VALUES "
                    // standard White: two strips of three parts nested, a cancelled quantity of 0, one held part
                    "(1,'2026-05-04','SKU-W20','A1',100,3,'U1,U2,U3','1500,1400,900',0,'X9','100',1,'U9','700',1),"
                    // mini Nero: lists of unequal size, then a name twice
                    "(2,'2026-05-04','SKU-N20','B1',60,2,'M1,M2','600',0,'','',2,'M3,M3','500,500',0),"
                    // mini White in other letters: joins White, which becomes BOTH
                    "(3,'2026-05-04','SKU-AW2','C1',60,1,'N1,','800,',0,'','',0,'','',0),"
                    // standard Grey, same sorting as White, after it in the result
                    "(4,'2026-05-04','SKU-G20','D1',100,1,'G1','1000',0,'','',0,'','',1),"
                    // a SKU the stock does not know: empty colour, no strips
                    "(5,'2026-05-04','SKU-NONE','E1',100,1,'Z1','1000',0,'','',0,'','',1)"));
        // The recursive CTE makes 90 standard rows for kLong, one part each. For example, i = 7
        // gives seq 107, order 'L007' (LPAD to three digits) and part 'P7', 1000 mm long. Ninety
        // orders are enough to push the summary onto more than one page.
        QVERIFY(sql("INSERT INTO %1.strip_rows "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90) "
                    "SELECT 100 + i, '2026-05-06', 'SKU-W20', CONCAT('L', LPAD(i, 3, '0')), 100, 1, "
                    "CONCAT('P', i), '1000', 0, '', '', 0, '', '', 1 FROM n"));
        // U1 appears twice, at seq 1 and at seq 3 with IFS-SECOND, to show that the first row is
        // used. U3 is a worktop with is_upstand 0. No rows exist for U9 (held), for D1's G1 or for
        // any part of B1.
        QVERIFY(sql("INSERT INTO %1.info_rows VALUES "
                    "(1,'2026-05-04','A1','U1','IFS-U1','UPSTAND',1,'SKU-W20',1500,100,20,1,0,'Raw','Polish','Raw','Raw','','POLISH,FINISH','Z1'),"
                    "(2,'2026-05-04','A1','U2','IFS-U2','UPSTAND',1,'SKU-W20',1400,100,20,0,1,'Raw','Raw','Raw','Polish','SOCKET','SAW','Z2'),"
                    "(3,'2026-05-04','A1','U1','IFS-SECOND','UPSTAND',1,'SKU-W20',1,1,1,0,0,'','','','','','',''),"
                    "(4,'2026-05-04','A1','U3','IFS-U3','WORKTOP',0,'SKU-W20',900,100,20,0,0,'','','','','','','Z3'),"
                    "(5,'2026-05-04','E1','Z1','IFS-Z1','UPSTAND',1,'SKU-NONE',1000,100,20,0,0,'','','','','','','Z1'),"
                    "(6,'2026-05-04','C1','N1','IFS-N1','UPSTAND',1,'SKU-AW2',800,60,20,0,0,'','','','','','','Z1')"));

        // The database name is set before the main connection opens, so code that names the schema
        // finds the fixture.
        TQuenlow_NS::var_DatabaseName = var_Schema;
        // This opens the application's main connection under its usual name, with the fixture as
        // its default schema; loadFailure later changes this connection's port.
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), var_Schema, &error).isOpen(), qPrintable(error));
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
        loadStock(var_Schema);
        // Usable strip length 3000 (3050 less 50); 10 mm margin and a 4 mm blade.
        setSetting(QStringLiteral("DXF/SlabMaxLenght"), QStringLiteral("50"));
        // With a 3000 mm strip, the load test expects U1 and U2 (2900 mm of parts) to share one
        // strip and U3 (900 mm more, 3800 in all) to start a second.
        setSetting(QStringLiteral("NESTING/UPSTANDS/ExtraSpace"), QStringLiteral("10"));
        setSetting(QStringLiteral("NESTING/SawBladeThickness"), QStringLiteral("4"));
    }

    void cleanupTestCase()
    {
        // An empty function puts back the default runner, so a hook cannot leak past this test
        // object.
        Dialog_Strips::func_SetDialogRunner({});
        func_SetLabelPrinterSource({});
        TQuenlow_NS::func_ClearSqlModels();
        // initTestCase can stop before the connection opens; the schema is dropped only when the
        // connection is open.
        if (var_Db.isOpen())
            sql("DROP DATABASE IF EXISTS %1");
    }

    // The strip cell: "---" and grey without strips, counts in fields of 3 and 2.
    void stripItem()
    {
        // appendRow hands the item to the model, which deletes it when the model goes out of
        // scope.
        QStandardItemModel model;
        auto* item = new KR_Item_Strip();
        model.appendRow(item);
        QCOMPARE(item->text(), QStringLiteral("---"));
        QCOMPARE(item->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QCOMPARE(item->data(KR_Item_Strip::ROLE_STRIPS_QTY).toLongLong(), 0);
        // Each ROLE_ADD_STRIP adds one strip holding the given part names. The text gives the
        // strip count in a field of 3 and the part count in a field of 2.
        item->setData(QStringList{"A", "B", "C"}, KR_Item_Strip::ROLE_ADD_STRIP);
        QCOMPARE(item->text(), QStringLiteral("  1 ( 3 parts)"));
        QCOMPARE(item->data(Qt::ForegroundRole).value<QBrush>().style(), Qt::NoBrush);
        item->setData(QStringList{"D"}, KR_Item_Strip::ROLE_ADD_STRIP);
        // Editing the text is ignored; the text is always computed from the strips held.
        item->setData(QStringLiteral("ignored"), Qt::EditRole);
        QCOMPARE(item->data(Qt::EditRole).toString(), QStringLiteral("  2 ( 4 parts)"));
        QCOMPARE(item->data(KR_Item_Strip::ROLE_STRIPS_QTY).toLongLong(), 2);
        QCOMPARE(item->data(KR_Item_Strip::ROLE_PART_NAMES).toStringList(), (QStringList{"A", "B", "C", "D"}));
        // Two strips with 4 parts, plus ten more of 2 parts each, give 12 strips and 24 parts, and
        // both fields are then full.
        for (int i = 0; i < 10; ++i)
            item->setData(QStringList{"X", "Y"}, KR_Item_Strip::ROLE_ADD_STRIP);
        QCOMPARE(item->text(), QStringLiteral(" 12 (24 parts)"));
    }

    // Groups by colour (letter case ignored), their kinds, what each view
    // shows and in which order, strips packed per state, label quantities.
    void load()
    {
        auto dialog = open(kDay);
        KR_Model_StripReport& model = dialog->var_Model_StripReport;
        // Groups follow the result's first sight of each colour: White (A1), Nero (B1), Grey (D1)
        // and the empty colour (E1). C1's "ARCTIC WHITE" joins the first spelling seen.
        QCOMPARE(groupTexts(&model), (QStringList{"Arctic White", "Nero", "Grey", ""}));
        QCOMPARE(childTexts(&model, model.index(0, 0), 0), (QStringList{"A1", "C1"}));
        // Column 5 is the group's kind. White has a standard order (A1) and a mini order (C1), so
        // it reads BOTH; Nero has only mini rows; Grey and the unknown SKU have only standard
        // rows.
        QCOMPARE(childTexts(&model, QModelIndex(), 5), (QStringList{"BOTH", "NON", "STD", "STD"}));

        // The two proxies split one source model by order kind, so a BOTH group shows different
        // children in each view.
        const KR_ProxyModel_StripReport* std = &model.var_Proxy_STD;
        const KR_ProxyModel_StripReport* non = &model.var_Proxy_NON;
        // Colour sorting number: the unknown colour (0) first; White and Grey
        // (both 5) in the order of the result.
        QCOMPARE(groupTexts(std), (QStringList{"", "Arctic White", "Grey"}));
        QCOMPARE(groupTexts(non), (QStringList{"Nero", "Arctic White"}));
        const QModelIndex white = group(std, "Arctic White");
        QCOMPARE(childTexts(std, white, 0), (QStringList{"A1"}));
        QCOMPARE(childTexts(non, group(non, "Arctic White"), 0), (QStringList{"C1"}));

        // A1: [U1, U2] and [U3] nested, the cancelled quantity 0 ignores its list, one held part.
        QCOMPARE(childTexts(std, white, 2), (QStringList{"  2 ( 3 parts)"}));
        QCOMPARE(childTexts(std, white, 3), (QStringList{"---"}));
        QCOMPARE(childTexts(std, white, 4), (QStringList{"  1 ( 1 parts)"}));
        QCOMPARE(childTexts(std, white, 1), (QStringList{"100"}));
        const QModelIndex a1 = std->index(0, 2, white);
        QCOMPARE(a1.data(KR_Item_Strip::ROLE_PART_NAMES).toStringList(), (QStringList{"U1", "U2", "U3"}));
        // Group totals over the view's own orders only.
        QCOMPARE(text(white.siblingAtColumn(2)), QStringLiteral("2 strips"));
        QCOMPARE(text(white.siblingAtColumn(3)), QStringLiteral("---"));
        QCOMPARE(text(white.siblingAtColumn(4)), QStringLiteral("1 strip"));
        QCOMPARE(text(group(non, "Arctic White").siblingAtColumn(2)), QStringLiteral("1 strip"));
        // Unequal lists give no strips; a name twice is packed once; an
        // unknown SKU gives none.
        const QModelIndex nero = group(non, "Nero");
        QCOMPARE(childTexts(non, nero, 2), (QStringList{"---"}));
        // Held parts: two names match two lengths in count, but the repeated M3 is packed once,
        // giving 1 part.
        QCOMPARE(childTexts(non, nero, 4), (QStringList{"  1 ( 1 parts)"}));
        QCOMPARE(childTexts(std, group(std, ""), 2), (QStringList{"---"}));

        // 5 matches the parts placed in strips in standard orders: A1's 3 nested, A1's 1 held and
        // D1's 1. 2 is C1's 1 plus B1's 1 held part.
        QCOMPARE(dialog->var_LEdit_StdLabelsQty->text(), QStringLiteral("5"));
        QCOMPARE(dialog->var_LEdit_MiniMaxiLabelsQty->text(), QStringLiteral("2"));
        // Groups start collapsed.
        QVERIFY(!dialog->var_TreeView_STD_Summary->isExpanded(white));

        // Another date without rows empties both views.
        dialog->var_ManifestDate->setDate(kEmpty);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(dialog->var_LEdit_StdLabelsQty->text(), QStringLiteral("0"));
        QCOMPARE(dialog->var_LEdit_MiniMaxiLabelsQty->text(), QStringLiteral("0"));
    }

    // A report that could not be read is said once, above the dialog on
    // screen, with the database's words, and shows no rows and no label
    // counts (not even the fields' grey "0"); also when it fails as the
    // dialog opens, before it is on screen. A date without upstands shows
    // empty views and counts of 0, without a box.
    void loadFailure_data()
    {
        // For each row: the date to load, whether the connection can reach the server, whether the
        // failure happens while the dialog opens, the words the box must contain (empty means no
        // box), and what both quantity fields must show.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("labels");
        // kLong has rows, so an empty view after a connection failure can only come from the
        // failure, never from the data.
        QTest::newRow("database away") << kLong << false << false << "Unable to connect" << "";
        QTest::newRow("procedure fails") << kFails << true << false << "The report failed" << "";
        QTest::newRow("date without rows") << kEmpty << true << false << "" << "0";
        QTest::newRow("opening, database away") << kLong << false << true << "Unable to connect" << "";
        QTest::newRow("opening, procedure fails") << kFails << true << true << "The report failed" << "";
    }
    void loadFailure()
    {
        QFETCH(QDate, date);
        QFETCH(bool, reachable);
        QFETCH(bool, opening);
        QFETCH(QString, words);
        QFETCH(QString, labels);
        // What a quantity field shows: its text, else its grey placeholder.
        const auto shownQty = [](const QLineEdit* pField) {
            return pField->text().isEmpty() ? pField->placeholderText() : pField->text();
        };
        // Collects every message box shown while it exists, with its parent, its parent's class
        // and visibility, its title and its text.
        BoxWatch boxes;
        // Starting at -1 makes the later comparison with 0 fail if seen is never called.
        int rows = -1;
        QStringList shownLabels;
        // Takes its snapshot while the dialog exists: from runDialog in the opening rows, and
        // straight after the date change in the others.
        const auto seen = [&](Dialog_Strips* pDialog) {
            rows = pDialog->var_Model_StripReport.rowCount();
            shownLabels = QStringList{shownQty(pDialog->var_LEdit_StdLabelsQty), shownQty(pDialog->var_LEdit_MiniMaxiLabelsQty)};
        };
        std::unique_ptr<Dialog_Strips> dialog;
        if (opening) {
            // As the manifest page opens it: constructed, then run modally.
            QSqlDatabase main = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
            const int port = main.port();
            // The guard puts the port back even when a later QVERIFY returns early, so later tests
            // still reach the server.
            const auto restore = qScopeGuard([&]() { main.setPort(port); });
            if (!reachable)
                main.setPort(1);
            runDialog<Dialog_Strips>(boxes, [date]() { Manifests::func_ExecStrips(date); }, seen);
            // Released by its opener, with its connection.
            QTRY_VERIFY(!QSqlDatabase::contains(Dialog_Strips::var_ConnectionName));
        } else {
            // The dialog opens on kDay first, so a failed reload has 4 rows to drop, which shows
            // that a failure clears earlier rows.
            dialog = open(kDay);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QCOMPARE(dialog->var_Model_StripReport.rowCount(), 4);
            if (!reachable)
                QSqlDatabase::database(Dialog_Strips::var_ConnectionName, false).setPort(1);
            dialog->var_ManifestDate->setDate(date);
            // Confirms the editor accepted the new date; if it had been refused, no reload would
            // run and the test would check stale state.
            QCOMPARE(dialog->var_ManifestDate->date(), date);
            seen(dialog.get());
        }
        QCOMPARE(rows, 0);
        QCOMPARE(shownLabels, QStringList({labels, labels}));
        if (words.isEmpty()) {
            QCOMPARE(boxes.shown.size(), 0);
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).parentClass, QStringLiteral("Dialog_Strips"));
        // The opening rows have no dialog pointer, so only the parent's class is checked there.
        QVERIFY(!dialog || boxes.shown.at(0).parent.data() == dialog.get());
        // The box must appear once the dialog is visible, even when loading fails inside its
        // constructor.
        QVERIFY2(boxes.shown.at(0).parentVisible, "the box showed before its dialog was on screen");
        QCOMPARE(boxes.shown.at(0).title, QStringLiteral("Strips Report"));
        QVERIFY2(boxes.shown.at(0).text.contains(words), qPrintable(boxes.shown.at(0).text));
    }

    // The dialog's first date is the editor's own: nothing loads until Refresh.
    void initialDate()
    {
        // 2000-01-01 is QDateEdit's default date, so passing it changes nothing, no dateChanged
        // fires and nothing loads.
        auto dialog = open(QDate(2000, 1, 1));
        QCOMPARE(dialog->var_Model_StripReport.rowCount(), 0);
        dialog->var_ManifestDate->setDate(kDay);
        QCOMPARE(dialog->var_Model_StripReport.rowCount(), 4);
        // The rows are removed straight from the model, so only Refresh can bring back the 4 rows
        // checked next.
        dialog->var_Model_StripReport.removeRows(0, 4);
        dialog->var_Button_Refresh->click();
        QCOMPARE(dialog->var_Model_StripReport.rowCount(), 4);
    }

    // Group ticks follow the orders each view shows.
    void ticks()
    {
        auto dialog = open(kDay);
        KR_ProxyModel_StripReport* std = &dialog->var_Model_StripReport.var_Proxy_STD;
        KR_ProxyModel_StripReport* non = &dialog->var_Model_StripReport.var_Proxy_NON;
        // Reads the check state as an int, so the comparisons with Qt::CheckState values are plain
        // integer comparisons.
        const auto state = [](const QModelIndex& pIndex) { return pIndex.data(Qt::CheckStateRole).toInt(); };
        const QModelIndex stdWhite = group(std, "Arctic White");
        const QModelIndex nonWhite = group(non, "Arctic White");
        QCOMPARE(state(stdWhite), int(Qt::Unchecked));

        // Ticking White in the mini view ticks C1 only.
        QVERIFY(non->setData(nonWhite, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(nonWhite), int(Qt::Checked));
        QCOMPARE(state(non->index(0, 0, nonWhite)), int(Qt::Checked));
        QCOMPARE(state(stdWhite), int(Qt::Unchecked));
        QCOMPARE(state(std->index(0, 0, stdWhite)), int(Qt::Unchecked));

        // Select all / deselect all of the standard view.
        dialog->var_Button_SelectAll_STD->click();
        for (const QString& colour : {QString(), QStringLiteral("Arctic White"), QStringLiteral("Grey")})
            QCOMPARE(state(group(std, colour)), int(Qt::Checked));
        // A1 and C1 are separate rows, so unticking the mini view leaves the standard White group
        // ticked.
        dialog->var_Button_DeselectAll_NON->click();
        QCOMPARE(state(nonWhite), int(Qt::Unchecked));
        QCOMPARE(state(stdWhite), int(Qt::Checked));
        dialog->var_Button_DeselectAll_STD->click();
        QCOMPARE(state(stdWhite), int(Qt::Unchecked));

        // Some of a group's orders ticked: partially checked.
        dialog.reset();
        auto long_ = open(kLong);
        KR_ProxyModel_StripReport* view = &long_->var_Model_StripReport.var_Proxy_STD;
        const QModelIndex many = group(view, "Arctic White");
        QCOMPARE(view->rowCount(many), 90);
        // One of 90 children ticked makes the group partially checked.
        QVERIFY(view->setData(view->index(3, 0, many), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(many), int(Qt::PartiallyChecked));
        // The label count does not depend on ticks: 90 orders with 1 part each.
        QCOMPARE(long_->var_LEdit_StdLabelsQty->text(), QStringLiteral("90"));
    }

    // The summary as a PDF: both sections from page 1, a colour going on
    // over a page with its band repeated, an empty section's notes and total.
    void summary()
    {
        // Every kLong order is standard, so the mini section comes out empty.
        auto dialog = open(kLong);
        dialog->var_Button_SelectAll_STD->click();
        const QString pdf = var_Dir.filePath(QStringLiteral("summary.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Dialog_Strips::func_SetUpSummaryPrinter(&printer);
        dialog->slot_PrintStrips_PaintRequested(&printer);
        // The resolution is checked after painting, so the summary must leave the printer at 600
        // dpi.
        QCOMPARE(printer.resolution(), 600);

        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pdfPageCount(pdf), int(pages.size()));
        // At least two standard pages plus one mini page.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        const QString& last = pages.last();
        // Every page but the last belongs to the standard section and carries its page number and
        // the manifest date as dd-MM-yyyy.
        for (int page = 0; page < pages.size() - 1; ++page) {
            QVERIFY(pages.at(page).contains(QStringLiteral("STANDARD UPSTANDS")));
            QVERIFY2(pages.at(page).contains(QStringLiteral("Page: %1").arg(page + 1)), qPrintable(pages.at(page)));
            QVERIFY(pages.at(page).contains(QStringLiteral("Manifest: 06-05-2026")));
            QVERIFY(pages.at(page).contains(QStringLiteral("Arctic White")));
        }
        QVERIFY(pages.at(0).contains(QStringLiteral("L001")));
        QVERIFY(pages.at(0).contains(QStringLiteral("90 strips")));
        QVERIFY(pages.at(1).contains(QStringLiteral("L090")));
        // The continued band names the colour without the totals.
        QCOMPARE(pages.at(1).count(QStringLiteral("90 strips")), 0);
        // The section's total and notes come on its last page, not on the first.
        QVERIFY(pages.at(pages.size() - 2).contains(QStringLiteral("Total amount of strips: 90")));
        QVERIFY(pages.at(pages.size() - 2).contains(QStringLiteral("NOTES:")));
        QVERIFY(last.contains(QStringLiteral("MINI / MAXI UPSTANDS")));
        // The mini section starts its page numbering at 1 again.
        QVERIFY(last.contains(QStringLiteral("Page: 1")));
        QVERIFY(last.contains(QStringLiteral("NOTES:")));
        QVERIFY(last.contains(QStringLiteral("Total amount of strips: 0")));
        for (const char* title : {"COLOUR", "ORDER", "HEIGHT", "NESTED", "CANCELLED", "ON HOLD"})
            QVERIFY(pages.at(0).contains(QLatin1String(title)));
    }

    // The summary to a PDF file on a full disk: refused under "Print Summary",
    // the file there before kept, no partial file left.
    void summaryOnFullDisk()
    {
        KR_TestFiles::FullDisk disk;
        KR_REQUIRE_FULL_DISK(disk);
        const QString pdf = disk.filePath(QStringLiteral("summary.pdf"));
        // The file is written before the disk fills, so there is an earlier file that must
        // survive.
        QVERIFY(KR_TestFiles::writeFile(pdf, "old"));
        QVERIFY(disk.fill());
        QList<KR_BoxRecorder::Box> boxes;
        const QMessageBox::StandardButton answer = QMessageBox::Ok;
        // Records each box and answers it with Ok.
        KR_BoxRecorder::recordBoxes(&boxes, &answer);
        // The guard removes the handler even if a check fails, so later boxes show as usual.
        const auto restore = qScopeGuard([] { KR_MessageBox::func_SetHandler(nullptr); });
        auto dialog = open(kLong);
        dialog->var_Button_SelectAll_STD->click();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Dialog_Strips::func_SetUpSummaryPrinter(&printer);
        dialog->slot_PrintStrips_PaintRequested(&printer);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Print Summary"));
        // The failure leaves the printer's output file name unchanged.
        QCOMPARE(printer.outputFileName(), pdf);
        // Only the filler and the earlier file remain, so no partial or temporary file is left
        // behind.
        QCOMPARE(KR_TestFiles::listTree(disk.path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("summary.pdf")}));
        QCOMPARE(KR_TestFiles::readFile(pdf), QByteArray("old"));
    }

    // Rows as the trees show them; bands of the mini section without totals;
    // unticked orders left out; the click path through the print dialog.
    void summaryRows()
    {
        auto dialog = open(kDay);
        KR_ProxyModel_StripReport* std = &dialog->var_Model_StripReport.var_Proxy_STD;
        // Only A1, the first child of White, is ticked in the standard view; D1 stays unticked.
        QVERIFY(std->setData(std->index(0, 0, group(std, "Arctic White")), Qt::Checked, Qt::CheckStateRole));
        dialog->var_Button_SelectAll_NON->click();
        const QString pdf = var_Dir.filePath(QStringLiteral("rows.pdf"));
        int previews = 0;
        // The print dialog is given the PDF output and accepted; the preview is counted, made to
        // paint, then rejected. The PDF appears at pdf, so the preview paints into the printer the
        // print dialog set up.
        Dialog_Strips::func_SetDialogRunner([&](QDialog* pDialog) {
            if (auto* chooser = qobject_cast<QPrintDialog*>(pDialog)) {
                chooser->printer()->setOutputFormat(QPrinter::PdfFormat);
                chooser->printer()->setOutputFileName(pdf);
                return int(QDialog::Accepted);
            }
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(pDialog)) {
                ++previews;
                emit preview->paintRequested(preview->printer());
            }
            return int(QDialog::Rejected);
        });
        // The button runs the print dialog and then the preview, both through the runner.
        dialog->var_Button_PrintSummary->click();
        Dialog_Strips::func_SetDialogRunner({});
        QCOMPARE(previews, 1);

        const QStringList pages = pdfPages(pdf);
        // One standard page and one mini page.
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains(QStringLiteral("A1")));
        QVERIFY(pages.at(0).contains(QStringLiteral("2 ( 3 parts)")));
        QVERIFY(pages.at(0).contains(QStringLiteral("1 ( 1 parts)")));
        QVERIFY(pages.at(0).contains(QStringLiteral("2 strips")));
        // 3 is A1's 2 nested strips plus its 1 held strip.
        QVERIFY(pages.at(0).contains(QStringLiteral("Total amount of strips: 3")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("D1")));
        // Grey has no ticked orders, so its band is left out as well.
        QVERIFY(!pages.at(0).contains(QStringLiteral("Grey")));
        QVERIFY(pages.at(1).contains(QStringLiteral("C1")));
        QVERIFY(pages.at(1).contains(QStringLiteral("B1")));
        QVERIFY(pages.at(1).contains(QStringLiteral("Nero")));
        // The mini band for White omits the "1 strip" that its tree row shows.
        QVERIFY(!pages.at(1).contains(QStringLiteral("1 strip")));
        // 2 is C1's 1 nested strip plus B1's 1 held strip.
        QVERIFY(pages.at(1).contains(QStringLiteral("Total amount of strips: 2")));

        // A refused print dialog prints nothing.
        QFile::remove(pdf);
        // Rejecting the print dialog means the preview is never reached.
        Dialog_Strips::func_SetDialogRunner([](QDialog*) { return int(QDialog::Rejected); });
        dialog->var_Button_PrintSummary->click();
        Dialog_Strips::func_SetDialogRunner({});
        QVERIFY(!QFile::exists(pdf));
    }

    // A colour block whose rows fit the page but whose spare row would not
    // ends above the footer: on the printed page the footer's line is whole.
    void summaryBlockAboveFooter()
    {
        auto dialog = open(kLong);
        const QString pdf = var_Dir.filePath(QStringLiteral("footer.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Dialog_Strips::func_SetUpSummaryPrinter(&printer);
        // The resolution is set explicitly, so the pixel sums below match the report's
        // coordinates.
        printer.setResolution(600);
        // The page's content area (below the column titles, above the footer)
        // and a font whose spare row would reach well into the footer.
        const QRect paint = printer.pageLayout().paintRectPixels(600);
        const QPageSize size = printer.pageLayout().pageSize();
        // b is pixels per millimetre. For example, a page 210 mm and 4961 px wide at 600 dpi gives
        // b = 24, and then m = 17.
        const int b = qRound(double(size.sizePixels(600).width()) / size.size(QPageSize::Millimeter).width());
        const int m = qRound(0.7 * b);
        // footerTop is the y at which the test expects the footer's line; it depends on the page
        // height, 5 mm and the margin m.
        const int footerTop = paint.height() - 1 - 5 * b + m;
        // avail is the height from the top of the content area to 2m above the footer, counted
        // inclusively. These formulas mirror the layout the test expects the report to use.
        const int avail = (footerTop - 2 * m) - (23 * b - 3 + m) + 1;
        int rows = 0;
        // Finds the smallest font where the band and fit rows fill avail, while one more row would
        // overshoot it by more than 2m + b. For example, avail 5000, rowH 100 and b 24 give groupH
        // 138 and fit 48, but an overshoot of 38 is not above 58, so the next size is tried. fit
        // must stay within the 90 orders available.
        for (int points = 8; points <= 24 && rows == 0; ++points) {
            const int rowH = QFontMetrics(QFont(dialog->var_ReportFont.family(), points), &printer).lineSpacing();
            const int groupH = int(rowH + 1.6 * b);
            const int fit = (avail - groupH) / rowH;
            if (groupH + (fit + 1) * rowH - avail > 2 * m + b && fit <= 90) {
                dialog->var_ReportFont.setPointSize(points);
                rows = fit;
            }
        }
        QVERIFY(rows > 0);
        KR_ProxyModel_StripReport* std = &dialog->var_Model_StripReport.var_Proxy_STD;
        const QModelIndex white = group(std, QStringLiteral("Arctic White"));
        // Exactly rows orders are ticked, so the block fits the page and the next row would not.
        for (int row = 0; row < rows; ++row)
            QVERIFY(std->setData(std->index(row, 0, white), Qt::Checked, Qt::CheckStateRole));
        dialog->slot_PrintStrips_PaintRequested(&printer);
        QVERIFY(pdfPageCount(pdf) >= 2);

        const QString png = var_Dir.filePath(QStringLiteral("footer"));
        QProcess raster;
        // pdftoppm rasterises page 1 at 150 dpi into one file; -singlefile names it footer.png.
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                                                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                  QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, png});
        // Fails if the tool is missing, takes longer than 30 seconds or exits with an error.
        QVERIFY(raster.waitForFinished(30000) && raster.exitCode() == 0);
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        const double scale = 150.0 / 600.0;
        // 10 mm at 150 dpi is 59 px, the page margin the test assumes.
        const int margin = qRound(10 * 150 / 25.4);
        const int lineY = margin + qRound(footerTop * scale);
        const int left = margin + 2;
        // Two pixels are trimmed at each end, so antialiased ends do not count against the line.
        const int right = margin + qRound((paint.width() - 1) * scale) - 2;
        int green = 0;
        for (int x = left; x <= right; ++x) {
            bool found = false;
            // A column counts when any pixel within 2 px of lineY is clearly green: green above
            // red by more than 60 and above blue by more than 30.
            for (int y = lineY - 2; y <= lineY + 2 && !found; ++y) {
                const QRgb pixel = image.pixel(x, y);
                found = qGreen(pixel) > qRed(pixel) + 60 && qGreen(pixel) > qBlue(pixel) + 30;
            }
            green += found ? 1 : 0;
        }
        // At least 95% of the columns must be green, so the footer's line is not covered.
        QVERIFY2(green >= 0.95 * (right - left + 1), qPrintable(QStringLiteral("%1 of %2").arg(green).arg(right - left + 1)));
    }

    // A report font so large that a colour block never fits a page: the
    // block is placed anyway and the printing ends.
    void summaryHugeFont()
    {
        auto dialog = open(kDay);
        dialog->var_Button_SelectAll_STD->click();
        // At 220 pt no colour block fits a page.
        dialog->var_ReportFont.setPointSize(220);
        const QString pdf = var_Dir.filePath(QStringLiteral("huge.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Dialog_Strips::func_SetUpSummaryPrinter(&printer);
        dialog->slot_PrintStrips_PaintRequested(&printer);
        const int pages = pdfPageCount(pdf);
        // The page count bound shows that printing ends rather than adding pages without limit.
        QVERIFY2(pages >= 2 && pages <= 12, qPrintable(QString::number(pages)));
    }

    void labelKind_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("kind");
        // The value is trimmed and matched without regard to case; an inner blank or any other
        // value gives 0.
        QTest::newRow("upstand 1") << "UPSTAND_1" << 1;
        QTest::newRow("upstand 2 trimmed, lower case") << "  upstand_2 " << 2;
        QTest::newRow("other") << "UPSTAND_3" << 0;
        QTest::newRow("inner blank") << "UPSTAND _1" << 0;
        QTest::newRow("missing") << QString() << 0;
    }
    void labelKind()
    {
        QFETCH(QString, setting);
        QFETCH(int, kind);
        QCOMPARE(Dialog_Strips::func_LabelKind(setting), kind);
    }

    // One label per part name of the ticked rows found in the order's
    // result (its first row of that name), none for a row without strips.
    void labels()
    {
        // The key is spelled as the dialog reads it. Per labelKind, this value gives kind 2.
        setSetting(QStringLiteral("ZPL/UseForUsptands"), QStringLiteral(" upstand_2"));
        setSetting(QStringLiteral("ZPL/Upstand/PageSize/Width"), QStringLiteral("40"));
        setSetting(QStringLiteral("ZPL/Upstand/PageSize/Height"), QStringLiteral("150"));
        const QString pdf = var_Dir.filePath(QStringLiteral("labels.pdf"));
        // Each request for a label printer gets a new printer writing to labels.pdf.
        func_SetLabelPrinterSource([pdf](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        QList<QStringList> rows;
        int kind = -1;
        // Copies the preview's kind and every cell of its model, then rejects the preview so
        // nothing prints.
        Dialog_Strips::func_SetDialogRunner([&](QDialog* pDialog) {
            auto* preview = qobject_cast<Dialog_ZplPrintPreview*>(pDialog);
            if (!preview)
                return int(QDialog::Rejected);
            kind = preview->var_LabelKind;
            rows.clear();
            for (int row = 0; row < preview->var_Model->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < LABEL_COLUMNS; ++column)
                    cells.append(preview->var_Model->index(row, column).data(Qt::DisplayRole).toString());
                rows.append(cells);
            }
            return int(QDialog::Rejected);
        });

        auto dialog = open(kDay);
        // Nothing ticked: the preview opens without labels.
        dialog->var_Button_PrintLabels_STD->click();
        QCOMPARE(kind, 2);
        QCOMPARE(rows.size(), 0);

        dialog->var_Button_SelectAll_STD->click();
        dialog->var_Button_PrintLabels_STD->click();
        // A1: U1, U2, U3 found, U9 not; D1's order has no rows; E1 holds no strips.
        QCOMPARE(rows.size(), 3);
        // The first row uses U1's first info row, IFS-U1 and not IFS-SECOND. The polish flags 1
        // and 0 read "true" and "false"; column 10 is zpl_objects and column 11 is full_path.
        QCOMPARE(rows.at(0), (QStringList{"04-05-2026", "A1", "U1", "IFS-U1", "2", "UPSTAND", "SKU-W20", "1500", "100",
                                          "20", "", "POLISH,FINISH", "true", "false", "Raw", "Polish", "Raw", "Raw",
                                          "1", "Z1"}));
        QCOMPARE(rows.at(1).at(2), QStringLiteral("U2"));
        QCOMPARE(rows.at(1).at(10), QStringLiteral("SOCKET"));
        QCOMPARE(rows.at(2).at(2), QStringLiteral("U3"));
        // Column 4 reads 2 for U1 and 0 for U3, whose info row has is_upstand 0.
        QCOMPARE(rows.at(2).at(4), QStringLiteral("0"));
        QCOMPARE(rows.at(2).at(19), QStringLiteral("Z3"));

        // The mini view: C1's N1 (its list's empty entry dropped).
        dialog->var_Button_SelectAll_NON->click();
        dialog->var_Button_PrintLabel_MiniMaxi->click();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).mid(1, 3), (QStringList{"C1", "N1", "IFS-N1"}));

        // Without a label printer nothing opens.
        func_SetLabelPrinterSource([](const QString&) { return nullptr; });
        rows.clear();
        kind = -1;
        dialog->var_Button_PrintLabels_STD->click();
        QCOMPARE(kind, -1);
        func_SetLabelPrinterSource({});
        Dialog_Strips::func_SetDialogRunner({});
    }

    // Labels whose parts could not be read are said once, over the dialog,
    // and no preview opens; an order the result does not know opens it
    // without labels.
    void labelsFailure_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("reachable");
        // readable false renames info_rows away, so proc_OrderInfo's SELECT fails when it runs and
        // the server reports that the table doesn't exist.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("words");
        QTest::newRow("database away") << "A1" << false << true << "Unable to connect";
        QTest::newRow("procedure fails") << "A1" << true << false << "doesn't exist";
        QTest::newRow("order without rows") << "D1" << true << true << "";
    }
    void labelsFailure()
    {
        QFETCH(QString, order);
        QFETCH(bool, reachable);
        QFETCH(bool, readable);
        QFETCH(QString, words);
        const QString pdf = var_Dir.filePath(QStringLiteral("failed-labels.pdf"));
        func_SetLabelPrinterSource([pdf](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        QList<int> previews;
        Dialog_Strips::func_SetDialogRunner([&](QDialog* pDialog) {
            if (auto* preview = qobject_cast<Dialog_ZplPrintPreview*>(pDialog))
                previews.append(preview->var_Model->rowCount());
            return int(QDialog::Rejected);
        });
        // The guard clears both hooks and renames the table back even when a check returns early.
        const auto restore = qScopeGuard([this, readable]() {
            func_SetLabelPrinterSource({});
            Dialog_Strips::func_SetDialogRunner({});
            if (!readable)
                sql("RENAME TABLE %1.info_rows_gone TO %1.info_rows");
        });
        auto dialog = open(kDay);
        KR_ProxyModel_StripReport* std = &dialog->var_Model_StripReport.var_Proxy_STD;
        // Only the standard rows whose order matches are ticked.
        for (int row = 0; row < std->rowCount(); ++row) {
            const QModelIndex group = std->index(row, 0);
            for (int child = 0; child < std->rowCount(group); ++child) {
                if (text(std->index(child, 0, group)) == order)
                    QVERIFY(std->setData(std->index(child, 0, group), Qt::Checked, Qt::CheckStateRole));
            }
        }
        if (!reachable)
            QSqlDatabase::database(Dialog_Strips::var_ConnectionName, false).setPort(1);
        if (!readable)
            QVERIFY(sql("RENAME TABLE %1.info_rows TO %1.info_rows_gone"));
        BoxWatch boxes;
        dialog->var_Button_PrintLabels_STD->click();
        if (words.isEmpty()) {
            // An order with no info rows still opens one preview, with no rows and no box.
            QCOMPARE(previews, QList<int>({0}));
            QCOMPARE(boxes.shown.size(), 0);
            return;
        }
        QCOMPARE(previews, QList<int>());
        QCOMPARE(boxes.shown.size(), 1);
        // The box is parented to the dialog that ran the lookup.
        QCOMPARE(boxes.shown.at(0).parent.data(), static_cast<QWidget*>(dialog.get()));
        QCOMPARE(boxes.shown.at(0).title, QStringLiteral("Print Labels"));
        QVERIFY2(boxes.shown.at(0).text.contains(words), qPrintable(boxes.shown.at(0).text));
    }

    // The demo plant's manifest of today: standard and mini / maxi upstands.
    void demoPlant()
    {
        const QString schema = KR_TestDb::schema();
        QString error;
        // The main connection, the database name and the stock model all move to the demo schema.
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), schema, &error).isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = schema;
        loadStock(schema);
        QSqlQuery query(var_Db);
        // Runs on the setup connection to find the manifest date of the demo order that the checks
        // below expect in both views.
        QVERIFY(query.exec(QStringLiteral("SELECT manifest FROM %1.orders WHERE `order` = '100240'").arg(schema)));
        QVERIFY(query.next());
        auto dialog = open(query.value(0).toDate());
        const KR_ProxyModel_StripReport* std = &dialog->var_Model_StripReport.var_Proxy_STD;
        const KR_ProxyModel_StripReport* non = &dialog->var_Model_StripReport.var_Proxy_NON;
        QVERIFY(std->rowCount() > 0);
        QVERIFY(non->rowCount() > 0);
        QStringList stdOrders, nonOrders;
        for (int row = 0; row < std->rowCount(); ++row)
            stdOrders += childTexts(std, std->index(row, 0), 0);
        for (int row = 0; row < non->rowCount(); ++row)
            nonOrders += childTexts(non, non->index(row, 0), 0);
        QVERIFY2(stdOrders.contains(QStringLiteral("100240")), qPrintable(stdOrders.join(',')));
        QVERIFY2(nonOrders.contains(QStringLiteral("100240")), qPrintable(nonOrders.join(',')));
        QVERIFY(dialog->var_LEdit_StdLabelsQty->text().toInt() > 0);

        // Puts back the fixture's database name, main connection and stock model.
        TQuenlow_NS::var_DatabaseName = var_Schema;
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), var_Schema, &error).isOpen(), qPrintable(error));
        loadStock(var_Schema);
    }
};

// Generates main(), which creates the application object and runs the private slots in declaration
// order, from initTestCase to cleanupTestCase.
QTEST_MAIN(tst_Dialog_Strips)
#include "tst_Dialog_Strips.moc"
