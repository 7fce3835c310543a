/*
 * Tests the manifest statistic dialog and the slab area statistic dialog against three schemas.
 * The first is a fake one whose procedures return fixed rows or fail on chosen dates. The second
 * is the demo plant's own schema. The third is an empty copy of six of its tables, filled with a
 * few rows and run through copies of its two statistic procedures. initTestCase builds the fake
 * and copied schemas through the setup connection var_Db. useSchema reopens the
 * 'MySQL_TovikQuenlow' connection on the schema under test and must run before each dialog is
 * built. Failure tests use BoxWatch and runDialog to answer message boxes and to read a modally
 * run dialog; further slots check that the called database objects exist and check the number and
 * UTC-offset texts.
 */
#include "Dialog_ManifestInfo.h"
#include "Dialog_SlabAreaStatistic.h"
#include "KR_ManifestReports.h"
#include "KR_ManifestsTestKit.h"
#include "KR_SessionTimeZone.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace KR_ManifestsTestKit;

namespace
{
const QDate kFake(2026, 5, 4);    // the fake procedures' date with rows
// One part row titled 'TOTAL' but no slab rows.
const QDate kFakeEmpty(2026, 5, 5);
const QDate kCallFails(2030, 1, 1); // the fake procedures fail
const QDate kPartsFail(2030, 1, 2); // the parts table is not made
const QDate kAreaEmpty(2031, 1, 1); // from here the area tables are empty
const QDate kLocal(2026, 7, 1);   // the copied schema's manifest

// Display texts of one model row, column by column, so a whole row compares as a single list.
QStringList rowTexts(const QStandardItemModel* pModel, int pRow)
{
    QStringList texts;
    for (int column = 0; column < pModel->columnCount(); ++column)
        texts.append(pModel->index(pRow, column).data(Qt::DisplayRole).toString());
    return texts;
}

// Texts of one child row under a tree group item. A column without an item gives an empty string,
// so sparse rows such as the area total still line up by column.
QStringList childTexts(const QStandardItem* pGroup, int pRow)
{
    QStringList texts;
    for (int column = 0; column < pGroup->columnCount(); ++column)
        texts.append(pGroup->child(pRow, column) ? pGroup->child(pRow, column)->text() : QString());
    return texts;
}

// A cell styled as a total must be right-aligned, bold and on a solid grey 0xc0 background; all
// three must hold, so a plain right-aligned number is not a total.
bool isTotalCell(const QModelIndex& pIndex)
{
    return pIndex.data(Qt::TextAlignmentRole).toInt() == int(Qt::AlignRight)
        && pIndex.data(Qt::FontRole).value<QFont>().weight() == QFont::Bold
        && pIndex.data(Qt::BackgroundRole).value<QBrush>() == QBrush(QColor(0xc0, 0xc0, 0xc0), Qt::SolidPattern);
}
} // namespace

// The manifest statistic and the slab area statistic: fixed rows from fake
// procedures, the schema's own procedures on the demo plant and on a copy
// of its tables, and the objects the manifest pages call.
class tst_Dialog_ManifestStatistics : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // The scratch schema names are set in initTestCase and dropped again in cleanupTestCase.
    QString var_Fake;
    QString var_Local;

    // Runs one statement on the setup connection, with '%1' replaced by pSchema.
    bool sql(const QString& pSchema, const QString& pSql) { return exec(var_Db, pSchema, pSql); }

    // Reopens the dialogs' connection on pSchema and sets the global database name, so a dialog
    // built afterwards reads that schema.
    void useSchema(const QString& pSchema)
    {
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), pSchema, &error).isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = pSchema;
    }

    // A procedure of the migrated schema, created again in pSchema.
    bool copyProcedure(const QString& pSchema, const QString& pName)
    {
        QSqlQuery query(var_Db);
        // SHOW CREATE PROCEDURE returns the full definition in its 'Create Procedure' column; if
        // there is no row, the procedure is missing and false is returned.
        if (!query.exec(QStringLiteral("SHOW CREATE PROCEDURE %1.%2").arg(KR_TestDb::schema(), pName)) || !query.next())
            return false;
        QString create = query.value(QStringLiteral("Create Procedure")).toString();
        // Without a DEFINER clause, MySQL makes the current user the definer of the copy.
        create.replace(QRegularExpression(QStringLiteral("DEFINER=\\S+ ")), QString());
        // Qualifying the name makes the copy land in pSchema. Unqualified table names in a
        // routine's body resolve in the routine's own schema, so the copy reads the copied tables.
        create.replace(QStringLiteral("PROCEDURE `%1`").arg(pName), QStringLiteral("PROCEDURE %1.`%2`").arg(pSchema, pName));
        QSqlQuery make(var_Db);
        if (!make.exec(create)) {
            qWarning() << make.lastError().text();
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("setup"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // The local-day cases below depend on the process running in Auckland time.
        QCOMPARE(QString::fromUtf8(qgetenv("TZ")), QStringLiteral("Pacific/Auckland"));

        // Fake procedures that hand back fixed rows.
        var_Fake = KR_TestDb::schema() + QStringLiteral("_stat_fake");
        // The schema is dropped first, so leftovers from a previous run cannot break the CREATE
        // statements.
        QVERIFY(sql(var_Fake, "DROP DATABASE IF EXISTS %1"));
        QVERIFY(sql(var_Fake, "CREATE DATABASE %1"));
        QVERIFY(sql(var_Fake, "CREATE TABLE %1.slab_rows (seq INT PRIMARY KEY, manifest DATE, `date` DATE, slabs_qty INT, "
                              "cnc_qty INT, jet_qty INT, parts_qty INT, reworks_qty INT, strip_sets INT)"));
        QVERIFY(sql(var_Fake, "CREATE TABLE %1.part_rows (seq INT PRIMARY KEY, manifest DATE, title VARCHAR(32), "
                              "orders VARCHAR(32), parts INT, worktops INT, upstands INT)"));
        // Two slab rows for 2026-05-04, whose column sums 3, 3, 3, 11, 1 and 3 make the total the
        // dialog has to add.
        QVERIFY(sql(var_Fake, "INSERT INTO %1.slab_rows VALUES (1,'2026-05-04','2026-05-02',2,3,1,7,1,0),"
                              "(2,'2026-05-04','2026-05-03',1,0,2,4,0,3)"));
        // The titles 'Total' and 'TOTAL ' sit next to the exact 'TOTAL', so that only the exact
        // title gets the total style; '007' checks that orders stays text.
        QVERIFY(sql(var_Fake, "INSERT INTO %1.part_rows VALUES (1,'2026-05-04','NESTED','007',5,3,2),"
                              "(2,'2026-05-04','Total','1',1,1,0),(3,'2026-05-04','TOTAL ','2',2,2,0),"
                              "(4,'2026-05-04','TOTAL','9',8,6,2),(5,'2026-05-05','TOTAL','0',0,0,0)"));
        // A slab row on the date where the parts table is never created.
        QVERIFY(sql(var_Fake, "INSERT INTO %1.slab_rows VALUES (3,'2030-01-02','2030-01-02',1,1,0,1,0,0)"));
        // Builds the two temporary tables the dialog reads. They are dropped first because
        // temporary tables last for the whole session, and a date change calls the procedure
        // again. On 2030-01-01 the procedure signals an error; on 2030-01-02 the parts table is
        // not created, so reading it fails.
        QVERIFY(sql(var_Fake, "CREATE PROCEDURE %1.proc_Statistic_Manifest(IN p_manifest DATE) BEGIN "
                              "DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabStatistic; "
                              "DROP TEMPORARY TABLE IF EXISTS tmpTable_ManifestStatistic; "
                              "IF p_manifest = '2030-01-01' THEN "
                              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The statistic failed'; END IF; "
                              "CREATE TEMPORARY TABLE tmpTable_SlabStatistic AS SELECT `date`, slabs_qty, cnc_qty, "
                              "jet_qty, parts_qty, reworks_qty, strip_sets FROM slab_rows WHERE manifest = p_manifest ORDER BY seq; "
                              "IF p_manifest <> '2030-01-02' THEN "
                              "CREATE TEMPORARY TABLE tmpTable_ManifestStatistic AS SELECT title, orders, parts, worktops, "
                              "upstands FROM part_rows WHERE manifest = p_manifest ORDER BY seq; END IF; END"));
        // One table holds all four groups; grp picks which temporary table copies each row.
        QVERIFY(sql(var_Fake, "CREATE TABLE %1.area_rows (seq INT PRIMARY KEY, grp VARCHAR(8), `day` DATE, sku VARCHAR(32), "
                              "qty INT, thick DOUBLE, total_area DOUBLE, used_area DOUBLE, machining_area DOUBLE, "
                              "scrap_area DOUBLE, used_area_proc DOUBLE, machining_area_proc DOUBLE, scrap_area_proc DOUBLE)"));
        // The total row's values need formatting: 1234567, 12.3456789 and 33.333333 show how many
        // significant digits are kept.
        QVERIFY(sql(var_Fake, "INSERT INTO %1.area_rows VALUES "
                              "(1,'total',NULL,NULL,3,NULL,1234567,12.5,12.3456789,0.25,85,33.333333,100),"
                              "(2,'thick',NULL,NULL,2,20,10,5,1,4,50,10,40),(3,'thick',NULL,NULL,1,30,5,5,0,0,100,0,0),"
                              "(4,'sku',NULL,'QZWHT20',2,20,10,5,1,4,50,10,40),"
                              "(5,'day','2026-05-02','QZWHT20',2,20,10,5,1,4,50,10,40)"));
        // From 2030-01-01 the procedure fails, from 2030-01-02 the SKU table
        // is missing (its SELECT fails), from 2031-01-01 the tables are empty.
        QVERIFY(sql(var_Fake, "CREATE PROCEDURE %1.proc_Statistic_SlabsArea(IN p_from DATE, IN p_to DATE) BEGIN "
                              "IF p_from = '2030-01-01' THEN "
                              "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The statistic failed'; END IF; "
                              "CREATE TEMPORARY TABLE tmp_Total_Grp_Total AS SELECT qty, total_area, used_area, machining_area, "
                              "scrap_area, used_area_proc, machining_area_proc, scrap_area_proc FROM area_rows "
                              "WHERE grp = 'total' AND p_from < '2031-01-01' ORDER BY seq; "
                              "CREATE TEMPORARY TABLE tmp_Total_Grp_Thick AS SELECT * FROM area_rows "
                              "WHERE grp = 'thick' AND p_from < '2031-01-01' ORDER BY seq; "
                              "IF p_from < '2030-01-01' OR p_from >= '2031-01-01' THEN "
                              "CREATE TEMPORARY TABLE tmp_Total_Grp_Sku AS SELECT * FROM area_rows "
                              "WHERE grp = 'sku' AND p_from < '2031-01-01' ORDER BY seq; "
                              "END IF; "
                              "CREATE TEMPORARY TABLE tmp_Grp_Day_Sku AS SELECT * FROM area_rows "
                              "WHERE grp = 'day' AND p_from < '2031-01-01' ORDER BY seq; END"));

        // The schema's own statistic procedures over a copy of its tables.
        var_Local = KR_TestDb::schema() + QStringLiteral("_stat_local");
        // var_Local gets empty copies of six tables, made with CREATE TABLE ... LIKE, so its
        // statistics see only the rows inserted below.
        QVERIFY(sql(var_Local, "DROP DATABASE IF EXISTS %1"));
        QVERIFY(sql(var_Local, "CREATE DATABASE %1"));
        for (const char* table : {"orders", "order_parts", "part_types", "nested_slabs", "nested_parts", "reworks"})
            QVERIFY(sql(var_Local, QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2").arg(var_Local, QLatin1String(table), KR_TestDb::schema())));
        QVERIFY(copyProcedure(var_Local, QStringLiteral("proc_Statistic_Manifest")));
        QVERIFY(copyProcedure(var_Local, QStringLiteral("proc_Statistic_SlabsArea")));
        QVERIFY(sql(var_Local, "INSERT INTO %1.part_types (name, is_upstand) VALUES ('WORKTOP', 0)"));
        QVERIFY(sql(var_Local, "INSERT INTO %1.orders (manifest, `order`, type, status) VALUES ('2026-07-01', 'T1', 'KITCHEN', 'PLANNED')"));
        // A cross join of the single order with two literal rows creates parts A and B, each 3000
        // x 1400 x 20.
        QVERIFY(sql(var_Local, "INSERT INTO %1.order_parts (order_id, part, type, sku, lenght, width, thick, ifs, default_path) "
                               "SELECT id, p.part, 'WORKTOP', 'QZWHT20', 3000, 1400, 20, p.part, 'CNC' FROM %1.orders, "
                               "(SELECT 'A' AS part UNION ALL SELECT 'B') p"));
        // Auckland is 12 hours ahead in July: 11:00 UTC is 23:00 on 30 June,
        // 12:30 UTC is half past midnight on 1 July.
        QVERIFY(sql(var_Local, "INSERT INTO %1.nested_slabs (reference, sku, lenght, width, thick, total, used, mach, scrap, created_at) VALUES "
                               "('S-LATE', 'QZWHT20', 3000, 1400, 20, 4200000, 2000000, 100000, 2100000, '2026-06-30 11:00:00'),"
                               "('S-AFTER', 'QZWHT20', 3000, 1400, 20, 4200000, 3000000, 100000, 1100000, '2026-06-30 12:30:00')"));
        // Part A is nested on S-LATE and part B on S-AFTER, at the same UTC times as their slabs,
        // so each local day gets one slab and one part.
        QVERIFY(sql(var_Local, "INSERT INTO %1.nested_parts (part_id, slab_ref, strip_set, path, full_path, positions, created_at) "
                               "SELECT p.id, IF(p.part = 'A', 'S-LATE', 'S-AFTER'), -1, 'CNC', 'CNC', '', "
                               "IF(p.part = 'A', '2026-06-30 11:00:00', '2026-06-30 12:30:00') FROM %1.order_parts p"));
    }

    void cleanupTestCase()
    {
        // The results of the drops are ignored, so cleanup goes on even if one of them fails.
        if (var_Db.isOpen()) {
            sql(var_Fake, "DROP DATABASE IF EXISTS %1");
            sql(var_Local, "DROP DATABASE IF EXISTS %1");
        }
    }

    // The objects the manifest and order pages call, with the result columns they read.
    void objects_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // '100240' is a demo plant order; views and manifestInfoDemo use the same order.
        QTest::newRow("order info") << "CALL %1.proc_OrderInfo(CURDATE(), '100240', NULL)" << "tmpTable_OrderInfoData"
                                    << QStringList{"part", "ifs", "is_upstand", "type", "sku", "lenght", "width", "thick",
                                                   "zpl_objects", "full_path", "bc_polished", "ad_polished", "ab_details",
                                                   "bc_details", "cd_details", "ad_details", "zone"};
        // One call can fill several temporary tables; this row checks the second table of
        // proc_OrderInfo.
        QTest::newRow("order info, order") << "CALL %1.proc_OrderInfo(CURDATE(), '100240', NULL)" << "tmpTable_Orders"
                                           << QStringList{"fixed_by_us", "sent_to_fix", "suspend_status"};
        QTest::newRow("manifest slabs") << "CALL %1.proc_Statistic_Manifest(CURDATE())" << "tmpTable_SlabStatistic"
                                        << QStringList{"date", "slabs_qty", "cnc_qty", "jet_qty", "parts_qty",
                                                       "reworks_qty", "strip_sets"};
        QTest::newRow("manifest parts") << "CALL %1.proc_Statistic_Manifest(CURDATE())" << "tmpTable_ManifestStatistic"
                                        << QStringList{"title", "orders", "parts", "worktops", "upstands"};
        const QStringList areas = {"qty", "total_area", "used_area", "machining_area", "scrap_area", "used_area_proc",
                                   "machining_area_proc", "scrap_area_proc"};
        // A three-day range that ends today.
        const QString range = QStringLiteral("CALL %1.proc_Statistic_SlabsArea(CURDATE() - INTERVAL 3 DAY, CURDATE())");
        QTest::newRow("area total") << range << "tmp_Total_Grp_Total" << areas;
        QTest::newRow("area thick") << range << "tmp_Total_Grp_Thick" << (areas + QStringList{"thick"});
        QTest::newRow("area sku") << range << "tmp_Total_Grp_Sku" << (areas + QStringList{"sku", "thick"});
        QTest::newRow("area day") << range << "tmp_Grp_Day_Sku" << (areas + QStringList{"day", "sku", "thick"});
        QTest::newRow("strips") << "CALL %1.proc_UpstandStrips_FullList(CURDATE(), NULL)" << "tmpTable_Summary"
                                << QStringList{"sku", "order", "height", "nested_parts_qty", "nested_parts",
                                               "nested_lenghts", "cancelled_parts_qty", "cancelled_parts",
                                               "cancelled_lenghts", "hold_parts_qty", "hold_parts", "hold_lenghts",
                                               "is_standard"};
        // An empty column list only checks that the call and the SELECT succeed.
        QTest::newRow("order statistic") << "CALL %1.proc_Statistic_Order(CURDATE(), '100240')" << "tmpTable_Summary"
                                         << QStringList();
    }
    void objects()
    {
        QFETCH(QString, call);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QSqlQuery query(var_Db);
        // The call runs on var_Db, and temporary tables belong to their session, so the following
        // SELECT has to use the same connection.
        QVERIFY2(query.exec(call.arg(KR_TestDb::schema())), qPrintable(query.lastError().text()));
        QVERIFY2(query.exec(QStringLiteral("SELECT * FROM %1.`%2`").arg(KR_TestDb::schema(), table)),
                 qPrintable(query.lastError().text()));
        // The record of the SELECT carries the column names even when the table has no rows, so an
        // empty result still passes.
        const QSqlRecord record = query.record();
        for (const QString& column : columns)
            QVERIFY2(record.indexOf(column) >= 0, qPrintable(column));
    }

    // The views and the colour function of the manifest pages.
    void views()
    {
        QSqlQuery query(var_Db);
        for (const char* view : {"view_manifest_summary", "view_manifest_activity"})
            QVERIFY2(query.exec(QStringLiteral("SELECT * FROM %1.%2 LIMIT 1").arg(KR_TestDb::schema(), QLatin1String(view))),
                     qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("SELECT %1.func_GetOrderData_MinixColour(CURDATE(), '100240')").arg(KR_TestDb::schema())));
        QVERIFY(query.next());
        // A NULL result also gives an empty string here, so it fails as well.
        QVERIFY(!query.value(0).toString().isEmpty());
    }

    // Slab rows with the dialog's own total row; the parts table styles only
    // the row titled exactly "TOTAL"; ORDERS as delivered.
    void manifestInfo()
    {
        useSchema(var_Fake);
        // The constructor loads kFake at once: the two slab rows plus the added total, and four
        // part rows.
        auto dialog = std::make_unique<Dialog_ManifestInfo>(kFake);
        const QStandardItemModel* slabs = dialog->var_Model_SlabStatistic;
        const QStandardItemModel* parts = dialog->var_Model_PartsStatistic;
        QCOMPARE(slabs->rowCount(), 3);
        // Dates show as day-month-year, so 2026-05-02 becomes '02-05-2026'.
        QCOMPARE(rowTexts(slabs, 0), (QStringList{"02-05-2026", "2", "3", "1", "7", "1", "0"}));
        // Each total is the sum of the two rows; for parts, 7 + 4 = 11.
        QCOMPARE(rowTexts(slabs, 2), (QStringList{"TOTAL", "3", "3", "3", "11", "1", "3"}));
        // The total's parts cell holds an int, not text.
        QCOMPARE(slabs->index(2, 4).data(Qt::DisplayRole).userType(), QMetaType::Int);
        for (int column = 0; column < 7; ++column) {
            QVERIFY(isTotalCell(slabs->index(2, column)));
            QVERIFY(!isTotalCell(slabs->index(0, column)));
        }
        // The date column of a data row has no alignment set, while the numbers are right-aligned.
        QVERIFY(!slabs->index(0, 0).data(Qt::TextAlignmentRole).isValid());
        QCOMPARE(slabs->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));

        // All four part rows are kept as delivered; the dialog adds no total row of its own to
        // parts.
        QCOMPARE(parts->rowCount(), 4);
        QCOMPARE(rowTexts(parts, 0), (QStringList{"NESTED", "007", "5", "3", "2"}));
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!parts->index(row, 0).data(Qt::TextAlignmentRole).isValid());
            QVERIFY(!isTotalCell(parts->index(row, 1)));
            QCOMPARE(parts->index(row, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        }
        // Only row 3, titled exactly 'TOTAL', is styled in every column.
        for (int column = 0; column < 5; ++column)
            QVERIFY(isTotalCell(parts->index(3, column)));

        // A date without slab rows: only the total, all zero.
        dialog->var_DateEdit_Manifest->setDate(kFakeEmpty);
        // Changing the date reloads the data: kFakeEmpty has no slab rows, so only the zero total
        // is left, and the single part row is its 'TOTAL'.
        QCOMPARE(slabs->rowCount(), 1);
        QCOMPARE(rowTexts(slabs, 0), (QStringList{"TOTAL", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(parts->rowCount(), 1);

        // Destroying the dialog removes its named database connection.
        dialog.reset();
        QVERIFY(!QSqlDatabase::contains(Dialog_ManifestInfo::var_ConnectionName));

        // The editor's initial date or an invalid one loads nothing.
        for (const QDate& date : {QDate(2000, 1, 1), QDate()}) {
            Dialog_ManifestInfo initial(date);
            // An invalid date leaves the editor at 2000-01-01, and neither date fills the model.
            QCOMPARE(initial.var_DateEdit_Manifest->date(), QDate(2000, 1, 1));
            QCOMPARE(initial.var_Model_SlabStatistic->rowCount(), 0);
        }
    }

    // The demo plant's manifest of today as its own procedure counts it.
    void manifestInfoDemo()
    {
        useSchema(KR_TestDb::schema());
        QSqlQuery query(var_Db);
        // The date is read from the demo schema, so the test follows whatever manifest that order
        // is on.
        QVERIFY(query.exec(QStringLiteral("SELECT manifest FROM orders WHERE `order` = '100240'")));
        QVERIFY(query.next());
        Dialog_ManifestInfo dialog(query.value(0).toDate());
        const QStandardItemModel* slabs = dialog.var_Model_SlabStatistic;
        const QStandardItemModel* parts = dialog.var_Model_PartsStatistic;
        // At least one part row plus the TOTAL row.
        QVERIFY(parts->rowCount() >= 2);
        const int last = parts->rowCount() - 1;
        QCOMPARE(parts->index(last, 0).data().toString(), QStringLiteral("TOTAL"));
        QVERIFY(isTotalCell(parts->index(last, 2)));
        QVERIFY(!isTotalCell(parts->index(0, 2)));
        // The last slab row is the dialog's total; each count column must equal the sum of the
        // rows above it. Column 0 holds the date, so it is skipped.
        const int total = slabs->rowCount() - 1;
        QVERIFY(total >= 1);
        for (int column = 1; column < 7; ++column) {
            int sum = 0;
            for (int row = 0; row < total; ++row)
                sum += slabs->index(row, column).data().toInt();
            QCOMPARE(slabs->index(total, column).data().toInt(), sum);
        }
    }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // As the rows show, a value is written with at most six significant digits and no trailing
        // zeros: 1234567 becomes '1.23457e+06' and 12.3456789 becomes '12.3457'.
        QTest::newRow("area") << "%1 m2" << 12.5 << "12.5 m2";
        QTest::newRow("big area") << "%1 m2" << 1234567.0 << "1.23457e+06 m2";
        QTest::newRow("six digits") << "%1 m2" << 12.3456789 << "12.3457 m2";
        QTest::newRow("whole share") << "%1 %" << 85.0 << "85 %";
        QTest::newRow("third") << "%1 %" << 33.333333 << "33.3333 %";
        QTest::newRow("thickness") << "%1 mm" << 20.0 << "20 mm";
        QTest::newRow("zero") << "%1 m2" << 0.0 << "0 m2";
    }
    void numberTexts()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Dialog_SlabAreaStatistic::func_NumberText(pattern, value), text);
    }

    // Four groups filled from the four results; a second OK gives the same
    // tree; a failing SELECT leaves its group and the later ones empty.
    void slabArea()
    {
        useSchema(var_Fake);
        Dialog_SlabAreaStatistic dialog;
        // The four group items exist before any run, each with no children.
        QCOMPARE(dialog.var_Model_SlabsArea->rowCount(), 4);
        QCOMPARE(dialog.var_Item_GroupDay->text(), QStringLiteral("Grouped By Day"));
        QCOMPARE(dialog.var_Date_From->date(), QDate::currentDate());
        // The from-date starts today and cannot go earlier than 2020-01-01.
        QCOMPARE(dialog.var_Date_From->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog.var_Item_GroupTotal->rowCount(), 0);
        dialog.var_Date_From->setDate(QDate(2026, 5, 1));
        dialog.var_Date_To->setDate(QDate(2026, 5, 31));
        // OK is clicked twice; the second run must not add children on top of the first.
        for (int run = 0; run < 2; ++run) {
            dialog.var_Button_OK->click();
            QCOMPARE(dialog.var_Item_GroupTotal->rowCount(), 1);
            QCOMPARE(dialog.var_Item_GroupThick->rowCount(), 2);
            QCOMPARE(dialog.var_Item_GroupSku->rowCount(), 1);
            QCOMPARE(dialog.var_Item_GroupDay->rowCount(), 1);
        }
        // In the total row, columns 0 to 2, the thickness column 4 and the last column are empty;
        // qty 3 is followed by the areas in m2 and the shares in %.
        QCOMPARE(childTexts(dialog.var_Item_GroupTotal, 0),
                 (QStringList{"", "", "", "3", "", "1.23457e+06 m2", "12.5 m2", "12.3457 m2", "0.25 m2", "85 %",
                              "33.3333 %", "100 %", ""}));
        // The second thickness row: qty 1, 30 mm, total area 5 m2.
        QCOMPARE(childTexts(dialog.var_Item_GroupThick, 1).mid(3, 3), (QStringList{"1", "30 mm", "5 m2"}));
        // In the day group, column 1 is the date and column 2 the SKU, followed by qty and
        // thickness.
        QCOMPARE(childTexts(dialog.var_Item_GroupDay, 0).mid(1, 4), (QStringList{"02-05-2026", "QZWHT20", "2", "20 mm"}));
        // Text columns are left-aligned and numbers right-aligned, both vertically centred.
        QCOMPARE(dialog.var_Item_GroupDay->child(0, 1)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(dialog.var_Item_GroupDay->child(0, 3)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(dialog.var_TreeView->isExpanded(dialog.var_Model_SlabsArea->indexFromItem(dialog.var_Item_GroupDay)));
    }

    // A statistic that could not be read is said once, above the dialog on
    // screen, with the database's words, and none of it is shown; also when
    // it fails as the dialog opens, before it is on screen. A date without
    // rows still shows its zero total, without a box.
    void manifestInfoFailure_data()
    {
        // date is the date set to trigger the load. reachable false sets port 1, so the connection
        // fails. opening makes the failure happen inside the dialog's constructor. words must
        // appear in the box. slabRows is the count expected in both models.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("slabRows");
        QTest::newRow("database away") << kFakeEmpty << false << false << "Unable to connect" << 0;
        QTest::newRow("procedure fails") << kCallFails << true << false << "The statistic failed" << 0;
        // The slab table has a row on this date, yet both models end empty: no part of a failed
        // statistic is shown.
        QTest::newRow("parts select fails") << kPartsFail << true << false << "tmpTable_ManifestStatistic' doesn't exist" << 0;
        // Both models keep one row: the slab total and the single 'TOTAL' part row.
        QTest::newRow("date without rows") << kFakeEmpty << true << false << "" << 1;
        QTest::newRow("opening, database away") << kFakeEmpty << false << true << "Unable to connect" << 0;
        QTest::newRow("opening, procedure fails") << kCallFails << true << true << "The statistic failed" << 0;
    }
    void manifestInfoFailure()
    {
        QFETCH(QDate, date);
        QFETCH(bool, reachable);
        QFETCH(bool, opening);
        QFETCH(QString, words);
        QFETCH(int, slabRows);
        useSchema(var_Fake);
        // BoxWatch polls every 5 ms from before the dialog is made, so every box is recorded and
        // answered.
        BoxWatch boxes;
        QList<int> rows;
        // Records the row counts of both models, either from runDialog while the dialog runs
        // modally or directly afterwards.
        const auto seen = [&](Dialog_ManifestInfo* pDialog) {
            rows = {pDialog->var_Model_SlabStatistic->rowCount(), pDialog->var_Model_PartsStatistic->rowCount()};
        };
        std::unique_ptr<Dialog_ManifestInfo> dialog;
        if (opening) {
            // As the office's Tools menu opens it: constructed, then run modally.
            QSqlDatabase main = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
            const int port = main.port();
            // The scope guard restores the port when the block ends, even if a check fails, so
            // later tests can still reach the database.
            const auto restore = qScopeGuard([&]() { main.setPort(port); });
            if (!reachable)
                main.setPort(1);
            // runDialog waits until a box has been shown above the visible dialog, or 30 seconds
            // have passed, before calling seen and rejecting the dialog; so the rows are read
            // after the failure.
            runDialog<Dialog_ManifestInfo>(boxes, [date]() { Manifests::func_ExecManifestInfo(date); }, seen);
            // Released by its opener, with its connection.
            QTRY_VERIFY(!QSqlDatabase::contains(Dialog_ManifestInfo::var_ConnectionName));
        } else {
            // The dialog opens on kFake, so the first load succeeds with three rows before the
            // failure is set up.
            dialog = std::make_unique<Dialog_ManifestInfo>(kFake);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QCOMPARE(dialog->var_Model_SlabStatistic->rowCount(), 3);
            if (!reachable)
                QSqlDatabase::database(Dialog_ManifestInfo::var_ConnectionName, false).setPort(1);
            // The test expects the reload and its answered box to be finished when setDate
            // returns.
            dialog->var_DateEdit_Manifest->setDate(date);
            // The editor keeps the new date even when the load fails.
            QCOMPARE(dialog->var_DateEdit_Manifest->date(), date);
            seen(dialog.get());
        }
        QCOMPARE(rows, QList<int>({slabRows, slabRows}));
        if (words.isEmpty()) {
            QCOMPARE(boxes.shown.size(), 0);
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).parentClass, QStringLiteral("Dialog_ManifestInfo"));
        // Without opening, the box must belong to this very dialog; after opening, the dialog is
        // already gone, so only its class is checked.
        QVERIFY(!dialog || boxes.shown.at(0).parent.data() == dialog.get());
        // The box must appear only once the dialog is on screen, even when the load fails inside
        // the constructor.
        QVERIFY2(boxes.shown.at(0).parentVisible, "the box showed before its dialog was on screen");
        QCOMPARE(boxes.shown.at(0).title, QStringLiteral("Manifest Info"));
        QVERIFY2(boxes.shown.at(0).text.contains(words), qPrintable(boxes.shown.at(0).text));
    }

    // The same for the slab area statistic: a run that failed fills no group;
    // a range without rows shows four groups without children, without a box.
    void slabAreaFailure_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("words");
        QTest::newRow("database away") << QDate(2026, 5, 1) << false << "Unable to connect";
        QTest::newRow("procedure fails") << kCallFails << true << "The statistic failed";
        QTest::newRow("a select fails") << kPartsFail << true << "tmp_Total_Grp_Sku' doesn't exist";
        QTest::newRow("range without rows") << kAreaEmpty << true << "";
    }
    void slabAreaFailure()
    {
        QFETCH(QDate, from);
        QFETCH(bool, reachable);
        QFETCH(QString, words);
        useSchema(var_Fake);
        Dialog_SlabAreaStatistic dialog;
        // A first, good run fills the groups, so empty groups afterwards show that the failed run
        // cleared them.
        dialog.var_Date_From->setDate(QDate(2026, 5, 1));
        // The to-date stays at 2031-05-31, so every from-date in the rows lies inside the range.
        dialog.var_Date_To->setDate(QDate(2031, 5, 31));
        dialog.var_Button_OK->click();
        QCOMPARE(dialog.var_Item_GroupTotal->rowCount(), 1);
        if (!reachable)
            QSqlDatabase::database(Dialog_SlabAreaStatistic::var_ConnectionName, false).setPort(1);
        dialog.var_Date_From->setDate(from);
        // BoxWatch starts only now, so it counts only the boxes of the second run.
        BoxWatch boxes;
        dialog.var_Button_OK->click();
        const QList<int> children = {dialog.var_Item_GroupTotal->rowCount(), dialog.var_Item_GroupThick->rowCount(),
                                     dialog.var_Item_GroupSku->rowCount(), dialog.var_Item_GroupDay->rowCount()};
        // Every case, whether a failure or a range without rows, leaves all four groups without
        // children.
        QCOMPARE(children, QList<int>({0, 0, 0, 0}));
        if (words.isEmpty()) {
            QCOMPARE(boxes.shown.size(), 0);
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.at(0).parent.data(), static_cast<QWidget*>(&dialog));
        QCOMPARE(boxes.shown.at(0).title, QStringLiteral("STATISTIC - Slabs Area"));
        QVERIFY2(boxes.shown.at(0).text.contains(words), qPrintable(boxes.shown.at(0).text));
    }

    void offsetText_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("text");
        // On 2026-07-01 Auckland is on standard time, +12:00, and St John's is on daylight time,
        // -02:30.
        QTest::newRow("auckland winter") << "Pacific/Auckland" << "+12:00";
        QTest::newRow("newfoundland") << "America/St_Johns" << "-02:30";
        QTest::newRow("utc") << "UTC" << "+00:00";
    }
    void offsetText()
    {
        QFETCH(QString, zone);
        QFETCH(QString, text);
        // A fixed date pins the offset, whatever daylight saving is in force when the test runs.
        const QDateTime time(QDate(2026, 7, 1), QTime(12, 0), QTimeZone(zone.toUtf8()));
        // The text is the sign, two-digit hours, a colon and the minutes.
        QCOMPARE(Manifests::func_UtcOffsetText(time), text);
    }

    // Away from UTC a slab nested just after local midnight counts on that
    // local day, in both statistics.
    void localDays()
    {
        useSchema(var_Local);
        Dialog_ManifestInfo info(kLocal);
        const QStandardItemModel* slabs = info.var_Model_SlabStatistic;
        // Two day rows plus the total: the slab created at 11:00 UTC counts on 30 June local time,
        // the one at 12:30 UTC on 1 July.
        QCOMPARE(slabs->rowCount(), 3);
        QCOMPARE(rowTexts(slabs, 0).mid(0, 5), (QStringList{"30-06-2026", "1", "1", "0", "1"}));
        QCOMPARE(rowTexts(slabs, 1).mid(0, 5), (QStringList{"01-07-2026", "1", "1", "0", "1"}));

        Dialog_SlabAreaStatistic area;
        area.var_Date_From->setDate(kLocal);
        area.var_Date_To->setDate(kLocal);
        area.var_Button_OK->click();
        // Only S-AFTER falls on 1 July, so qty is 1 and the total area of 4200000 shows as 4.2 m2;
        // the thickness column is empty in the total row.
        QCOMPARE(childTexts(area.var_Item_GroupTotal, 0).mid(3, 3), (QStringList{"1", "", "4.2 m2"}));
        QCOMPARE(childTexts(area.var_Item_GroupDay, 0).mid(1, 2), (QStringList{"01-07-2026", "QZWHT20"}));
        // S-AFTER's used area of 3000000 shows as 3 m2.
        QCOMPARE(childTexts(area.var_Item_GroupTotal, 0).at(6), QStringLiteral("3 m2"));
        // 30 June in local time picks S-LATE instead, whose used area of 2000000 shows as 2 m2.
        area.var_Date_From->setDate(kLocal.addDays(-1));
        area.var_Date_To->setDate(kLocal.addDays(-1));
        area.var_Button_OK->click();
        QCOMPARE(childTexts(area.var_Item_GroupTotal, 0).at(6), QStringLiteral("2 m2"));
    }
};

// QTEST_MAIN creates the full QApplication that the dialogs need.
QTEST_MAIN(tst_Dialog_ManifestStatistics)
#include "tst_Dialog_ManifestStatistics.moc"
