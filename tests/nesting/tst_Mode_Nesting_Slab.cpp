// The nesting page's SLAB step on returned slab folders in a temporary folder,
// checked against the demo plant's recorded slabs and slab stock, and the
// enabling chain of the page's toolbar steps.

#include "KR_NestingFixture.h"

#include "KR_MessageBox.h"
#include "KR_NestedSlabs.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_TestDb.h"
#include "Mode_Nesting.h"
#include "TQuenlow_Registry.h"

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>

using namespace KR_NestingFixture;

namespace
{
// The manifest date of every fixture row; formatted dd-MM-yyyy it gives the "05-03-2024" that the
// strip labels carry and that SLAB_DATES must hold.
const QDate kDate(2024, 3, 5);
// A short program written as the .pgm of one slab; the page must keep exactly these bytes as that
// slab's SLAB_PROGRAM.
const QByteArray kCut10000("$ START ,Lama\nG01 X10000\n$ END ,Lama\n");

// One label list row: part name, X, Y, angle, then the slab 3000 x 1400.
QByteArray labelRow(const char* pName, double pX, double pY, int pAngle)
{
    // Fields are joined by ';' to match PROMETEC_CSV/Separator set in initTestCase. For example,
    // labelRow("100_A", 10.5, 20, 0) gives "100_A;10.5;20;0;1400;3000\n", which the page turns
    // into the position "10.5,20,0" and a slab size of 3000 x 1400.
    return QStringLiteral("%1;%2;%3;%4;1400;3000\n").arg(QLatin1String(pName)).arg(pX).arg(pY).arg(pAngle).toUtf8();
}

// Builds pRoot/pSlabID with an optional pSlabID.csv and pSlabID.pgm. A null array leaves out its
// file, so a slab folder can lack either file or both. Returns false on the first folder or write
// failure.
bool makeSlab(const QString& pRoot, const QString& pSlabID, const QByteArray& pCsv, const QByteArray& pProgram)
{
    // mkpath is relative to pRoot, so the slab folder lands directly under the standing folder.
    if (!QDir(pRoot).mkpath(pSlabID))
        return false;
    const QString folder = QDir(pRoot).filePath(pSlabID);
    // Only isNull is tested, not isEmpty, so QZWHT20_9105 gets a bare folder with neither file.
    if (!pCsv.isNull() && !func_WriteFile(QStringLiteral("%1/%2.csv").arg(folder, pSlabID), pCsv))
        return false;
    return pProgram.isNull() || func_WriteFile(QStringLiteral("%1/%2.pgm").arg(folder, pSlabID), pProgram);
}

// The SLAB step's result for one row, read back by role. count is the number of labels matched,
// and flag reads 2 when the row matched a slab and 1 when it did not. detail reads -1 except for
// strip parts, where it holds the strip set's number on the slab. slabs maps a slab ID to its
// label positions, "x,y,angle" joined by '|'.
struct RowResult
{
    int count;
    int flag;
    int detail;
    QVariantMap slabs;
};

// Takes the quantity and status column indexes as parameters, so the same reader serves the
// nesting model and the stock model. The row must have items in both columns.
RowResult rowResult(const QStandardItemModel& pModel, int pRow, int pQty, int pStatus)
{
    const QStandardItem* status = pModel.item(pRow, pStatus);
    return {pModel.item(pRow, pQty)->data(Qt::UserRole + 5).toInt(), status->data(Qt::UserRole + 7).toInt(),
            status->data(Qt::UserRole + 8).toInt(), status->data(Qt::UserRole + 9).toMap()};
}
} // namespace

// Drives Mode_Nesting pages built in the test itself. Slab folders come from the temporary folder,
// and message boxes are captured rather than shown.
class tst_Mode_Nesting_Slab : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Parented to the test object and registered in KR_Static::var_Settings, so every page reads
    // its local folders from here. toolbarChain adds EST's folders for one run and removes them
    // afterwards.
    QSettings* var_Ini = nullptr;
    // NestingData/Standing, the folder named by StandingPrograms, where slabsToParts writes the
    // slab folders the SLAB step scans.
    QString var_Standing;
    // Each message box as "title|text", filled by the handler set in initTestCase and cleared by
    // init before every test function.
    QStringList var_Boxes;

    // A page with the fixture rows: production A (QZWHT20) and D (no labels,
    // old slab data), upstand parts B and C (QZWHT30) in two strip sets of
    // one group 100 wide, stock part SG1/P1 under QZWHT20 and QZBLK20.
    void fillPage(Mode_Nesting& pPage)
    {
        KR_Model_Nesting& nesting = *pPage.var_Model_Nesting;
        // The additions are bracketed by func_BeginUpdate and func_EndUpdate, as the page's models
        // expect for bulk changes.
        nesting.func_BeginUpdate();
        // A has a quantity of 5 and a size of 1000 x 600; its three labels on QZWHT20_9101 make
        // the 1,800,000 in that slab's used area.
        const int a = func_AddPart(nesting, kDate, "100", "A", QString(), "QZWHT20", 5, QString(), {}, false);
        nesting.item(a, KR_Model_Nesting::COL_LENGHT)->setData(1000.0, Qt::UserRole);
        nesting.item(a, KR_Model_Nesting::COL_WIDTH)->setData(600.0, Qt::UserRole);
        func_AddPart(nesting, kDate, "100", "B", QString(), "QZWHT30", 1, QString(), {}, false);
        func_AddPart(nesting, kDate, "100", "C", QString(), "QZWHT30", 1, QString(), {}, false);
        // D starts with the data of an earlier SLAB run (flag 2, detail 4, one slab, count 1), so
        // the test can show that a new run clears them to 0, 1, -1 and an empty map.
        const int d = func_AddPart(nesting, kDate, "100", "D", QString(), "QZWHT20", 1, QString(), {}, false);
        QStandardItem* status = nesting.item(d, KR_Model_Nesting::COL_STATUS);
        status->setData(2, Qt::UserRole + 7);
        status->setData(4, Qt::UserRole + 8);
        status->setData(QVariantMap{{"QZWHT20_0001", "1,1,0"}}, Qt::UserRole + 9);
        nesting.item(d, KR_Model_Nesting::COL_QTY)->setData(1, Qt::UserRole + 5);
        nesting.func_EndUpdate();

        // The upstand group that B and C belong to; the area expectation counts each of its strip
        // sets as 3000 x 100.
        func_AddGroup(*pPage.var_Model_Upstands, 1, "QZWHT30", 3000, 100, 30);
        // The order of these two strip rows numbers the sets on the slab: B's set gets detail 0
        // and C's gets detail 1.
        func_AddStrip(*pPage.var_Model_Strips, 1, kDate, "100", {"B"});
        func_AddStrip(*pPage.var_Model_Strips, 1, kDate, "100", {"C"});

        KR_Model_StockProducts& stock = *pPage.var_Model_StockProducts;
        // The same stock part under two SKUs. Only the QZWHT20 row (row 0) matches the SG1_P1
        // label on QZWHT20_9101; the QZBLK20 row (row 1) must stay unmatched.
        for (const char* sku : {"QZWHT20", "QZBLK20"}) {
            const int row = func_AddStock(stock, "SG1", "P1", sku, 1, QString(), {}, false);
            // 500 x 400 gives the 200,000 that the stock part adds to QZWHT20_9101's used area.
            stock.item(row, KR_Model_StockProducts::COL_LENGHT)->setData(500.0, Qt::UserRole);
            stock.item(row, KR_Model_StockProducts::COL_WIDTH)->setData(400.0, Qt::UserRole);
        }
    }

    // Returns the first row whose part value equals pPart, or -1 if there is none; the fixture's
    // part names are unique within order 100.
    int nestingRow(const Mode_Nesting& pPage, const QString& pPart) const
    {
        for (int row = 0; row < pPage.var_Model_Nesting->rowCount(); ++row) {
            if (pPage.var_Model_Nesting->item(row, KR_Model_Nesting::COL_PART)->data(Qt::UserRole) == pPart)
                return row;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // The folder tree and the ini must exist before any page is built, since the page reads
        // them from KR_Static.
        QVERIFY(var_Dir.isValid());
        const QString data = var_Dir.filePath("NestingData");
        var_Standing = data + "/Standing";
        QVERIFY(QDir().mkpath(data + "/Sessions"));
        QVERIFY(QDir().mkpath(var_Standing));
        var_Ini = new QSettings(var_Dir.filePath("module.ini"), QSettings::IniFormat, this);
        var_Ini->setValue("MODE_NESTING/Folder/Local/NestingData", data);
        var_Ini->setValue("MODE_NESTING/Folder/Local/Sessions", "Sessions");
        var_Ini->setValue("MODE_NESTING/Folder/Local/StandingPrograms", "Standing");
        KR_Static::var_Settings.insert(QString::fromLatin1(TQuenlow_NS::var_ModuleName), var_Ini);
        // Must match the ';' that labelRow writes, or no label row would split into its fields.
        func_SetSetting("PROMETEC_CSV/Separator", ";");
        func_SetSetting("NESTING/SLAB_ANALIZE/SKU_Filter", "false");
        func_SetSetting("DXF/SlabMaxLenght", "50");
        func_SetSetting("DXF/SlabMaxWidth", "40");
        // Each box is recorded and answered Ok, so no dialog blocks the test and each test can
        // count the boxes it caused.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + '|' + pText;
            return QMessageBox::Ok;
        });
    }

    void cleanupTestCase()
    {
        // The settings object itself is deleted with its parent, the test object; only its
        // registry entry is removed here.
        TQuenlow_NS::func_ClearSqlModels();
        KR_MessageBox::func_SetHandler(nullptr);
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
    }

    void init() { var_Boxes.clear(); }

    void slabsToParts()
    {
        // Skips this test function when no test database is available; toolbarChain and
        // emptyPageSteps need no database.
        KR_REQUIRE_DB();
        QString error;
        // The page's connection, under the office client's account.
        QSqlDatabase db = KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        // Restored at this value after the forced failure further down.
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        // The stock view, registered as MODEL_SLABS_STOCK, lets the step tell recorded slabs such
        // as QZWHT20_0001 apart from returned ones.
        auto* slabStock = new KR_SqlQueryModel_SlabStock();
        QVERIFY(slabStock->func_SetQuery(db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(KR_TestDb::schema())));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, slabStock);

        // Recorded in the demo plant: left out, though its label would fit A.
        QVERIFY(makeSlab(var_Standing, "QZWHT20_0001", labelRow("100_A", 1, 1, 0), QByteArray()));
        // Three labels of A, two strip sets of the QZWHT30 group (found
        // through the same colour), the stock part and an extra upstand.
        QVERIFY(makeSlab(var_Standing, "QZWHT20_9101",
                         labelRow("100_A", 10.5, 20, 0) + labelRow("100_A", 110, 20, 90) + labelRow("100_A", 210, 20, 0)
                             + labelRow("05-03-2024_100_100_Ups", 500, 700, 0)
                             + labelRow("05-03-2024_100_100_Ups", 500, 900, 0) + labelRow("SG1_P1", 800, 100, 180)
                             + labelRow("120_Upstand", 2900, 1380, 0),
                         kCut10000));
        // Two more labels of A bring its count to 3 + 2 = 5, equal to its quantity.
        QVERIFY(makeSlab(var_Standing, "QZWHT20_9102", labelRow("100_A", 5, 5, 0) + labelRow("100_A", 6, 6, 0),
                         QByteArray()));
        // Nothing but extra upstands: kept without any part.
        QVERIFY(makeSlab(var_Standing, "QZWHT30_9103",
                         labelRow("120_Upstand", 100, 100, 0) + labelRow("120_Upstand", 100, 300, 0), QByteArray()));
        // Its only label names a part not on the page, so the closing message must name it with
        // "no part matched".
        QVERIFY(makeSlab(var_Standing, "QZWHT20_9104", labelRow("999_Z", 1, 1, 0), QByteArray()));
        // A folder without a label list; the closing message must name it.
        QVERIFY(makeSlab(var_Standing, "QZWHT20_9105", QByteArray(), QByteArray()));
        // An SKU of no listed part: not scanned.
        QVERIFY(makeSlab(var_Standing, "CSBEI12_9106", labelRow("100_A", 1, 1, 0), QByteArray()));

        {
            // The page lives in this block so it is destroyed before the connection is closed.
            Mode_Nesting page(nullptr);
            page.func_InicializeMode();
            fillPage(page);
            QSignalSpy done(&page, &Mode_Nesting::signal_ActionActive_SLAB);
            QSignalSpy stopped(&page, &Mode_Nesting::signal_ProgressBar_Stop);
            // One run must emit the SLAB done signal once and stop the progress bar once, leaving
            // the page enabled.
            page.slot_TriggeredAction_Slab();
            QCOMPARE(done.count(), 1);
            QCOMPARE(stopped.count(), 1);
            QVERIFY(page.isEnabled());

            const KR_Model_Nesting& nesting = *page.var_Model_Nesting;
            const auto production = [&](const QString& pPart) {
                return rowResult(nesting, nestingRow(page, pPart), KR_Model_Nesting::COL_QTY,
                                 KR_Model_Nesting::COL_STATUS);
            };
            const RowResult a = production("A");
            QCOMPARE(a.count, 5);
            QCOMPARE(a.flag, 2);
            QCOMPARE(a.detail, -1);
            // Positions are kept in the label list's file order, and the 90 degree angle is kept
            // as written.
            QCOMPARE(a.slabs, (QVariantMap{{"QZWHT20_9101", "10.5,20,0|110,20,90|210,20,0"},
                                           {"QZWHT20_9102", "5,5,0|6,6,0"}}));
            // Strip sets numbered on their slab in the strip rows' order.
            const RowResult b = production("B");
            const RowResult c = production("C");
            QCOMPARE(b.slabs, (QVariantMap{{"QZWHT20_9101", "500,700,0"}}));
            QCOMPARE(c.slabs, (QVariantMap{{"QZWHT20_9101", "500,900,0"}}));
            QCOMPARE(QList<int>({b.count, b.flag, b.detail, c.count, c.flag, c.detail}), QList<int>({1, 2, 0, 1, 2, 1}));
            // The earlier slab data of D are gone.
            const RowResult d = production("D");
            // D had no labels, so its earlier slab data are replaced by count 0, flag 1 and detail
            // -1.
            QCOMPARE(QList<int>({d.count, d.flag, d.detail}), QList<int>({0, 1, -1}));
            QVERIFY(d.slabs.isEmpty());

            const KR_Model_StockProducts& stock = *page.var_Model_StockProducts;
            const RowResult white = rowResult(stock, 0, KR_Model_StockProducts::COL_QTY, KR_Model_StockProducts::COL_STATUS);
            const RowResult black = rowResult(stock, 1, KR_Model_StockProducts::COL_QTY, KR_Model_StockProducts::COL_STATUS);
            QCOMPARE(white.slabs, (QVariantMap{{"QZWHT20_9101", "800,100,180"}}));
            QCOMPARE(QList<int>({white.count, white.flag, white.detail}), QList<int>({1, 2, -1}));
            QCOMPARE(QList<int>({black.count, black.flag, black.detail}), QList<int>({0, 1, -1}));
            QVERIFY(black.slabs.isEmpty());

            // Only three folders are kept: 9101 and 9102 with parts, and 9103 for its extra
            // upstands alone. 0001 is recorded, 9104 and 9105 are left out, and CSBEI12 is not
            // scanned.
            QCOMPARE(page.var_SlabData.keys(), (QStringList{"QZWHT20_9101", "QZWHT20_9102", "QZWHT30_9103"}));
            const QVariantList s1 = page.var_SlabData.value("QZWHT20_9101");
            // Read from the last two fields of the labels, "1400;3000".
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_SIZE).toSizeF(), QSizeF(3000, 1400));
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_THICKNESS).toDouble(), 20.0);
            // A 3 x 1000 x 600, two strips 3000 x 100, the stock part 500 x 400,
            // the upstand 120 x usable length (3050 - 50).
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 1800000.0 + 600000 + 200000 + 360000);
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble(), 295400.0);
            // The scrap is the slab area less used and machining: 3000 x 1400 = 4,200,000, then
            // 4,200,000 - 2,960,000 - 295,400 = 944,600.
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_AREA_SCRAP).toDouble(), 4200000.0 - 2960000 - 295400);
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_STRIP_SETS).toInt(), 2);
            // The unmatched "120_Upstand" label is kept as its own position string, not as a part.
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_UPSTAND_LABELS).toString(), QStringLiteral("2900,1380,0"));
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_DATES).toStringList(), QStringList{"05-03-2024"});
            QCOMPARE(s1.value(KR_NestedSlabs::SLAB_PROGRAM).toByteArray(), kCut10000);
            QCOMPARE(page.var_SlabData.value("QZWHT30_9103").value(KR_NestedSlabs::SLAB_EXTRA_UPSTANDS).toInt(), 2);

            // One message at the end names the slabs left out.
            QCOMPARE(var_Boxes.size(), 1);
            // One SLAB box lists only the slabs left out with a reason; recorded, kept and
            // unscanned slabs do not appear in it.
            QVERIFY2(var_Boxes.first().startsWith("SLAB|"), qPrintable(var_Boxes.first()));
            QVERIFY(var_Boxes.first().contains("QZWHT20_9104: no part matched"));
            QVERIFY(var_Boxes.first().contains("QZWHT20_9105: "));
            for (const char* absent : {"QZWHT20_0001", "9101", "9102", "9103", "CSBEI12_9106"})
                QVERIFY2(!var_Boxes.first().contains(absent), absent);

            // A failing check keeps none of the folders: nothing is assigned twice.
            var_Boxes.clear();
            // A missing schema makes the slab check's query fail; the name is restored straight
            // after so the rest of the test sees the real schema.
            TQuenlow_NS::var_DatabaseName = KR_TestDb::schema() + QStringLiteral("_missing");
            page.slot_TriggeredAction_Slab();
            TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
            // The run still ends with the done signal, but every assignment from the previous run
            // is dropped and no folder is kept.
            QCOMPARE(done.count(), 2);
            QVERIFY(page.var_SlabData.isEmpty());
            QCOMPARE(production("A").count, 0);
            QCOMPARE(production("A").flag, 1);
            QVERIFY(production("B").slabs.isEmpty());
            // The failing query's "Save Order" box comes first, then the SLAB box naming 9101 as
            // not checked.
            QCOMPARE(var_Boxes.size(), 2);
            QVERIFY2(var_Boxes.at(0).startsWith("Save Order|"), qPrintable(var_Boxes.at(0)));
            QVERIFY(var_Boxes.at(1).contains("QZWHT20_9101: not checked"));
        }
        // Opened with open set to false so that a missing connection is not reopened just to be
        // closed.
        QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false).close();
    }

    // Each step of the chain opens the next one; the steps run from the toolbar.
    void toolbarChain()
    {
        // No database is needed: each step is either emitted directly or triggered on an empty or
        // one-part page.
        Mode_Nesting page(nullptr);
        // A missing action counts as disabled, so openSteps also reports steps whose action is
        // absent.
        const auto enabled = [&page](const char* pName) {
            QAction* action = page.func_GetAction(QLatin1String(pName));
            return action && action->isEnabled();
        };
        const QList<const char*> chain{"Manifest_Action_Analize", "Manifest_Action_CSV", "Manifest_Action_EST",
                                       "Manifest_Action_Slab",    "Manifest_Action_ZPL", "Manifest_Action_Save"};
        const auto openSteps = [&]() {
            QStringList names;
            for (const char* name : chain) {
                if (enabled(name))
                    names << QLatin1String(name).mid(16);
            }
            return names;
        };
        // These actions stay enabled on an empty page, unlike the chain's steps.
        for (const char* name : {"Manifest_Action_Session", "Manifest_Action_Finished", "Manifest_Action_Clear",
                                 "Manifest_Action_Stock", "Manifest_Action_Cancel"})
            QVERIFY2(enabled(name), name);
        QCOMPARE(openSteps(), QStringList());

        // Extra upstands alone need no analysis.
        page.var_Model_ExtraUpstands->func_BeginUpdate();
        func_AddExtra(*page.var_Model_ExtraUpstands, "QZWHT20", 3000, 100, 20, true);
        page.var_Model_ExtraUpstands->func_EndUpdate();
        QCOMPARE(openSteps(), QStringList{"CSV"});
        page.var_Model_Nesting->func_BeginUpdate();
        // Once a part is listed, CSV closes and only Analize opens, since the part must be
        // analysed first.
        func_AddPart(*page.var_Model_Nesting, kDate, "100", "A", QString(), "QZWHT20", 1, QString(), {}, false);
        page.var_Model_Nesting->func_EndUpdate();
        QCOMPARE(openSteps(), QStringList{"Analize"});
        // Emitting the done signals stands in for running the steps; each one opens the next.
        emit page.signal_ActionActive_ANALIZE(true);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV"}));
        emit page.signal_ActionActive_CSV(true);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST"}));

        // EST and SLAB run from their actions and open their successors; a
        // refused EST (a part not analysed) opens nothing.
        QSignalSpy sorted(&page, &Mode_Nesting::signal_ActionActive_EST);
        // The part has not been analysed, so EST emits nothing and the open steps stay as they
        // were.
        page.func_GetAction("Manifest_Action_EST")->trigger();
        QCOMPARE(sorted.count(), 0);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST"}));
        // EST's output folders are added only for this run and removed afterwards, so later tests
        // do not inherit them.
        for (const char* folder : {"Nested_Parts", "Nested_Parts_Backup", "Nested_Parts_WaterJet", "Nested_Parts_CNC"})
            var_Ini->setValue(QStringLiteral("MODE_NESTING/Folder/Local/") + folder, folder);
        // With this path value set on the part's path column, the second EST run is accepted and
        // emits its done signal once.
        page.var_Model_Nesting->item(0, KR_Model_Nesting::COL_PATH)->setData(2, Qt::UserRole);
        page.func_GetAction("Manifest_Action_EST")->trigger();
        for (const char* folder : {"Nested_Parts", "Nested_Parts_Backup", "Nested_Parts_WaterJet", "Nested_Parts_CNC"})
            var_Ini->remove(QStringLiteral("MODE_NESTING/Folder/Local/") + folder);
        QCOMPARE(sorted.count(), 1);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST", "Slab"}));
        QSignalSpy assigned(&page, &Mode_Nesting::signal_ActionActive_SLAB);
        // The SLAB action's run opens ZPL, just as EST's run opened Slab.
        page.func_GetAction("Manifest_Action_Slab")->trigger();
        QCOMPARE(assigned.count(), 1);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST", "Slab", "ZPL"}));
        emit page.signal_ActionActive_ZPL(true);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST", "Slab", "ZPL", "Save"}));

        // Clear closes every step of the chain again.
        page.func_GetAction("Manifest_Action_Clear")->trigger();
        QCOMPARE(openSteps(), QStringList());
    }

    // A page that a save left empty offers no step after the analysis; parts
    // listed again find the steps as far as they had come.
    void emptyPageSteps_data()
    {
        // extra picks what refills the emptied page: an extra upstand when true, the same part
        // again when false.
        QTest::addColumn<bool>("extra");
        QTest::addColumn<QStringList>("refilled");
        QTest::newRow("parts again") << false << QStringList{"Analize", "CSV", "EST", "Slab", "ZPL", "Save"};
        QTest::newRow("extra upstands") << true << QStringList{"CSV", "EST", "Slab", "ZPL", "Save"};
    }

    void emptyPageSteps()
    {
        QFETCH(bool, extra);
        QFETCH(QStringList, refilled);
        Mode_Nesting page(nullptr);
        const auto openSteps = [&page]() {
            QStringList names;
            for (const char* name : {"Manifest_Action_Analize", "Manifest_Action_CSV", "Manifest_Action_EST",
                                     "Manifest_Action_Slab", "Manifest_Action_ZPL", "Manifest_Action_Save"}) {
                if (page.func_GetAction(QLatin1String(name))->isEnabled())
                    names << QLatin1String(name).mid(16);
            }
            return names;
        };
        const auto listPart = [&page]() {
            page.var_Model_Nesting->func_BeginUpdate();
            func_AddPart(*page.var_Model_Nesting, kDate, "100", "A", QString(), "QZWHT20", 1, QString(), {}, false);
            page.var_Model_Nesting->func_EndUpdate();
        };
        listPart();
        // Pointers to the member signals emit every done signal in chain order, opening all six
        // steps.
        for (auto done : {&Mode_Nesting::signal_ActionActive_ANALIZE, &Mode_Nesting::signal_ActionActive_CSV,
                          &Mode_Nesting::signal_ActionActive_EST, &Mode_Nesting::signal_ActionActive_SLAB,
                          &Mode_Nesting::signal_ActionActive_ZPL})
            emit(page.*done)(true);
        QCOMPARE(openSteps(), (QStringList{"Analize", "CSV", "EST", "Slab", "ZPL", "Save"}));

        page.var_Model_Nesting->func_BeginUpdate();
        // Removing every row, as a save leaves the page, must close every step, even though their
        // done signals were emitted.
        page.var_Model_Nesting->removeRows(0, page.var_Model_Nesting->rowCount());
        page.var_Model_Nesting->func_EndUpdate();
        QCOMPARE(openSteps(), QStringList());

        // An extra upstand alone reopens every step but Analize; a listed part reopens all six, as
        // far as the chain had come.
        if (extra) {
            page.var_Model_ExtraUpstands->func_BeginUpdate();
            func_AddExtra(*page.var_Model_ExtraUpstands, "QZWHT20", 3000, 100, 20, true);
            page.var_Model_ExtraUpstands->func_EndUpdate();
        } else {
            listPart();
        }
        QCOMPARE(openSteps(), refilled);
    }
};

// Builds the test's main function, which creates the application object and runs every private
// slot in order.
QTEST_MAIN(tst_Mode_Nesting_Slab)
#include "tst_Mode_Nesting_Slab.moc"
