/*
 * Checks KR_MinixProjectFolder::func_Rebuild on temporary folders. The rebuild fills a folder
 * named after the order, inside the root set under MINIX/Folder/Orders, from the saved order's
 * folder. initTestCase runs once: it registers the module settings, the CSV settings, the part
 * types, the stock and the message-box recorder, and it builds the saved order's source files.
 * Before each test, init resets the root to an old order folder that holds only stale.txt, and it
 * builds a fresh two-part model and order data; cleanup deletes both. Each test rebuilds, then
 * checks the resulting tree, the boxes shown and that the root holds nothing but the order's
 * folder.
 */
#include "KR_MinixProjectFolder.h"
#include "KR_ModuleSettings.h"
#include "KR_OrderData.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_Static.h"
#include "KR_TestFiles.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace KR_OrderSaveFixtures;

namespace
{
// Every key this test puts into KR_Static::var_SqlSettings starts with this prefix, for example
// kPrefix + ORDER/CSV/Separator.
const QString kPrefix = QStringLiteral("TovikQuenlow/");

// Copies as asked, then reports a failure.
class FailingCopy : public KR_MinixProjectFolder
{
public:
    using KR_MinixProjectFolder::KR_MinixProjectFolder;

protected:
    bool func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget) override
    {
        // The base class copy runs first, so the files do reach the target. Only the result and
        // the error text are then turned into a failure, so a failure that comes after a complete
        // copy can be checked.
        KR_MinixProjectFolder::func_CopyFiles(pError, pSources, pTarget);
        pError = QStringLiteral("No space left on device");
        return false;
    }
};
} // namespace

// The MINIX project folder of a saved order, on temporary folders.
class tst_KR_MinixProjectFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owned here. initTestCase registers its raw pointer under TovikQuenlow and cleanupTestCase
    // removes it, so the registry never holds a pointer to a destroyed object.
    std::unique_ptr<QSettings> var_Settings;
    // Filled by the handler that recordBoxes installs. init clears it, so each test counts only
    // the boxes it caused.
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Created in init with this object as parent and deleted in cleanup, so every test function
    // starts from the same two parts.
    Order::KR_Model_Order* var_Model = nullptr;
    KR_OrderData* var_Data = nullptr;

    // The root that init stores under MINIX/Folder/Orders. project() is the folder inside it named
    // after var_OrderName.
    QString minixRoot() const { return var_Dir.filePath(QStringLiteral("minix")); }
    QString project() const { return var_Dir.filePath(QStringLiteral("minix/T23M")); }

    static KR_MinixProjectFolder::Switches all()
    {
        // Every switch on, in the field order the Switches aggregate takes: saveOrder, saveL55,
        // savePdf, saveImages, saveDxf, saveCsv.
        return {true, true, true, true, true, true};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        recordBoxes(&var_Boxes, &var_Answer);
        // The INI file sits in the temporary directory, so settings written by one test function
        // stay there for the next one unless they are set again, as init does for the root.
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Separator"), QStringLiteral(";"));
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Export_FirstRowTitles"), true);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Export_ValueIsFramed"), false);
        KR_OrderFixtures::registerPartTypes();
        registerStock({{QStringLiteral("S20W"), QStringLiteral("White"), 20, QStringLiteral("Q1")}});
        // The saved order's folder that func_Rebuild copies from. T23M.B.dxf belongs to no part in
        // the model and Csv/T23M.csv is the whole-order file, so neither shows up in any expected
        // listing.
        QVERIFY(KR_TestFiles::makeTree(var_Dir.path(),
                                       {"orders/03-02-2031/T23M/T23M.prj", "orders/03-02-2031/T23M/T23M_print.pdf",
                                        "orders/03-02-2031/T23M/Images/a.jpg", "orders/03-02-2031/T23M/T23M.A.dxf",
                                        "orders/03-02-2031/T23M/T23M.U1.dxf", "orders/03-02-2031/T23M/T23M.B.dxf",
                                        "orders/03-02-2031/T23M/Csv/T23M.csv"}));
    }

    void cleanupTestCase()
    {
        // Removes the handler recordBoxes installed, so nothing writes into var_Boxes after this
        // object is gone.
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        KR_OrderFixtures::clearRegistry();
    }

    // A (polished left and right, a slab with a code) and U1 (polished top
    // and bottom, a SKU the stock lacks); an old project folder with a file
    // no switch copies.
    void init()
    {
        var_Boxes.clear();
        // Reset before every test because partRowDateAndUnits switches this global to imperial.
        TQuenlow_NS::var_UnitsExportCsvOrder = TQuenlow_NS::METRIC;
        var_Settings->setValue(QStringLiteral("MINIX/Folder/Orders"), minixRoot());
        // The root is removed completely and then rebuilt with only T23M/stale.txt. Every test
        // therefore starts from the same old folder and from an otherwise empty root.
        QDir(minixRoot()).removeRecursively();
        QVERIFY(KR_TestFiles::makeTree(var_Dir.path(), {"minix/T23M/stale.txt"}));
        var_Model = new Order::KR_Model_Order(this);
        Part a {QStringLiteral("A"), QStringLiteral("IFS-A"), 3000, 600, 20, QStringLiteral("White"),
                QStringLiteral("S20W"), QStringLiteral("Worktop")};
        a.ab = true;
        a.cd = true;
        addPart(*var_Model, a);
        Part upstand {QStringLiteral("U1"), QStringLiteral("IFS-U1"), 2400.5, 150, 20, QStringLiteral("White"),
                      QStringLiteral("S99"), QStringLiteral("Upstand")};
        upstand.bc = true;
        upstand.ad = true;
        addPart(*var_Model, upstand);
        var_Data = new KR_OrderData(this);
        var_Data->var_OrderName = QStringLiteral("T23M");
        var_Data->var_ManifestDate = QDate(2031, 2, 3);
        // The source of the copy. The project file, the drawings PDF and the images folder all
        // hang off this path, and all exist in the tree built by initTestCase.
        var_Data->var_OrderFolder = var_Dir.filePath(QStringLiteral("orders/03-02-2031/T23M"));
        var_Data->var_ProjectFile = var_Data->var_OrderFolder + QStringLiteral("/T23M.prj");
        var_Data->var_DrawingsPdf = var_Data->var_OrderFolder + QStringLiteral("/T23M_print.pdf");
        var_Data->var_ImagesFolder = var_Data->var_OrderFolder + QStringLiteral("/Images");
    }

    void cleanup()
    {
        // Both objects have this object as parent, but deleting them here stops them from piling
        // up as children across test functions.
        delete var_Model;
        delete var_Data;
    }

    void switches_data()
    {
        // Each row gives the five switches that follow order saving, plus the listing
        // KR_TestFiles::listTree should return, in which folders end with a slash. The csv switch
        // writes one file per part named order_part.csv, for example T23M_A.csv, instead of
        // copying Csv/T23M.csv. The dxf switch brings only the drawings of A and U1.
        QTest::addColumn<bool>("l55");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("dxf");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("everything") << true << true << true << true << true
                                    << QStringList({"Images/", "Images/a.jpg", "T23M.A.dxf", "T23M.U1.dxf", "T23M.prj",
                                                    "T23M_A.csv", "T23M_U1.csv", "T23M_print.pdf"});
        QTest::newRow("part files only") << false << false << false << false << true
                                         << QStringList({"T23M_A.csv", "T23M_U1.csv"});
        QTest::newRow("project and drawings") << true << false << false << true << false
                                              << QStringList({"T23M.A.dxf", "T23M.U1.dxf", "T23M.prj"});
        QTest::newRow("PDF and images") << false << true << true << false << false
                                        << QStringList({"Images/", "Images/a.jpg", "T23M_print.pdf"});
        QTest::newRow("nothing") << false << false << false << false << false << QStringList();
    }

    // The folder holds what the switches ask and nothing of the old one; no
    // hidden folder is left beside it.
    void switches()
    {
        QFETCH(bool, l55);
        QFETCH(bool, pdf);
        QFETCH(bool, images);
        QFETCH(bool, dxf);
        QFETCH(bool, csv);
        QFETCH(QStringList, files);
        KR_MinixProjectFolder minix(var_Model, var_Data, nullptr);
        // Order saving is on in every row. stale.txt is in no expected listing, so the rebuild
        // replaces the old folder instead of adding to it.
        QVERIFY(minix.func_Rebuild({true, l55, pdf, images, dxf, csv}));
        QCOMPARE(var_Boxes.size(), 0);
        QCOMPARE(KR_TestFiles::listTree(project()), files);
        // Hidden entries are listed too, so any leftover temporary folder beside T23M fails this
        // check.
        QCOMPARE(QDir(minixRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"T23M"}));
    }

    void readSwitches()
    {
        // The keys are removed first so that values from earlier tests do not leak in; with none
        // set, every switch reads false. Save_Order is then stored as a bool and Save_DXF as the
        // string true, and both read as on, while keys left unset stay off. The keys are removed
        // again at the end for the tests that follow.
        const QStringList keys {"Save_Order", "Save_L55", "Save_PDF", "Save_Images", "Save_DXF", "Save_CSV"};
        for (const QString& key : keys)
            KR_Static::var_SqlSettings.remove(kPrefix + QStringLiteral("ORDER/MINIX/") + key);
        KR_MinixProjectFolder::Switches read = KR_MinixProjectFolder::func_ReadSwitches();
        QVERIFY(!read.saveOrder && !read.saveL55 && !read.savePdf && !read.saveImages && !read.saveDxf && !read.saveCsv);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/MINIX/Save_Order"), true);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/MINIX/Save_DXF"), QStringLiteral("true"));
        read = KR_MinixProjectFolder::func_ReadSwitches();
        QVERIFY(read.saveOrder && read.saveDxf && !read.saveCsv && !read.saveL55);
        for (const QString& key : keys)
            KR_Static::var_SqlSettings.remove(kPrefix + QStringLiteral("ORDER/MINIX/") + key);
    }

    void partFilesMatchGoldenFiles()
    {
        KR_MinixProjectFolder minix(var_Model, var_Data, nullptr);
        QVERIFY(minix.func_Rebuild({true, false, false, false, false, true}));
        // KR_SOURCE_DIR must point at the source tree in the environment. With only order saving
        // and csv on, each part file is compared in full with its stored golden copy.
        const QString golden = qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/tests/orders/golden/");
        for (const char* file : {"T23M_A.csv", "T23M_U1.csv"})
            QCOMPARE(KR_TestFiles::readFile(project() + QLatin1Char('/') + QLatin1String(file)),
                     KR_TestFiles::readFile(golden + QLatin1String(file)));
    }

    void partRowDateAndUnits()
    {
        // An invalid manifest date is written as 00-00-0000 in column 9. With imperial CSV units,
        // the sizes of row 0 (part A: 3000, 600 and 20 mm) come out divided by func_MMperInch(),
        // so the length is 3000 / func_MMperInch() inches.
        var_Data->var_ManifestDate = QDate();
        TQuenlow_NS::var_UnitsExportCsvOrder = TQuenlow_NS::IMPERIAL;
        KR_MinixProjectFolder minix(var_Model, var_Data, nullptr);
        const QList<QVariant> row = minix.func_PartCsvRow(0);
        QCOMPARE(row.at(9).toString(), QStringLiteral("00-00-0000"));
        QCOMPARE(row.at(5).toDouble(), 3000 / TQuenlow_NS::func_MMperInch());
        QCOMPARE(row.at(6).toDouble(), 600 / TQuenlow_NS::func_MMperInch());
        QCOMPARE(row.at(7).toDouble(), 20 / TQuenlow_NS::func_MMperInch());
    }

    // A failure keeps the old folder as it was and leaves nothing beside it.
    void failureKeepsOldFolder_data()
    {
        // The title of the single box tells which step failed: copying the project, or writing the
        // per-part CSV files.
        QTest::addColumn<bool>("failCopy");
        QTest::addColumn<QString>("title");
        QTest::newRow("a failing copy") << true << "COPYING PROJECT TO MINIX";
        QTest::newRow("a part file that cannot be written") << false << "CREATING CSV FILES";
    }

    void failureKeepsOldFolder()
    {
        QFETCH(bool, failCopy);
        QFETCH(QString, title);
        if (!failCopy) {
            // A file name longer than the file system allows.
            const QString longName(250, QLatin1Char('L'));
            addPart(*var_Model, {longName, QStringLiteral("IFS-L"), 1000, 600, 20, QStringLiteral("White"),
                                 QStringLiteral("S20W"), QStringLiteral("Worktop")});
        }
        std::unique_ptr<KR_MinixProjectFolder> minix(failCopy ? new FailingCopy(var_Model, var_Data, nullptr)
                                                               : new KR_MinixProjectFolder(var_Model, var_Data, nullptr));
        // All switches are on, so the copy step and the CSV step both run before the failure is
        // seen.
        QVERIFY(!minix->func_Rebuild(all()));
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, title);
        QVERIFY(!var_Boxes.first().text.isEmpty());
        // Only stale.txt is left: the partly built content is dropped and the old folder keeps its
        // contents.
        QCOMPARE(KR_TestFiles::listTree(project()), QStringList({"stale.txt"}));
        QCOMPARE(QDir(minixRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"T23M"}));
    }

    void refusedNames_data()
    {
        // An empty root means the setting is unset, minix means the existing root, and anything
        // else is a path under the temporary directory that is never created. A part is added only
        // when part is not empty.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("part");
        QTest::newRow("no MINIX folder set") << "" << "T23M" << "";
        QTest::newRow("MINIX folder missing (share not mounted)") << "absent" << "T23M" << "";
        QTest::newRow("an order named ..") << "minix" << ".." << "";
        QTest::newRow("an order with a separator") << "minix" << "T23M/x" << "";
        QTest::newRow("a part with a separator") << "minix" << "T23M" << "../P";
        QTest::newRow("a part with a wildcard") << "minix" << "T23M" << "P*";
    }

    void refusedNames()
    {
        QFETCH(QString, root);
        QFETCH(QString, order);
        QFETCH(QString, part);
        var_Settings->setValue(QStringLiteral("MINIX/Folder/Orders"),
                               root.isEmpty() ? QString() : root == QLatin1String("minix") ? minixRoot() : var_Dir.filePath(root));
        var_Data->var_OrderName = order;
        if (!part.isEmpty())
            addPart(*var_Model, {part, QStringLiteral("IFS"), 1000, 600, 20, QStringLiteral("White"),
                                 QStringLiteral("S20W"), QStringLiteral("Worktop")});
        // Each case fails with one box titled Save Order, before anything in the root is touched.
        KR_MinixProjectFolder minix(var_Model, var_Data, nullptr);
        QVERIFY(!minix.func_Rebuild(all()));
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Save Order"));
        // The existing root is unchanged by every refusal, including the names .. and T23M/x,
        // which would lead outside T23M.
        QCOMPARE(KR_TestFiles::listTree(minixRoot()), QStringList({"T23M/", "T23M/stale.txt"}));
        // A refused rebuild does not create a missing root.
        QVERIFY(!QFileInfo::exists(var_Dir.filePath(QStringLiteral("absent"))));
    }
};

QTEST_MAIN(tst_KR_MinixProjectFolder)
#include "tst_KR_MinixProjectFolder.moc"
