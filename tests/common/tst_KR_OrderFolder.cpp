/*
 * Drives the order-folder helpers against real temporary directories. It covers finding the
 * project file and DXF drawings, the order CSV column lists, import and export setup, and copying
 * an order folder into the dated store. Settings come from two places the code under test reads:
 * the global SQL settings map under the module prefix, and a module ini whose
 * NETWORK/Folder/Orders key names the store root. makeTree builds the trees, with a trailing slash
 * marking a folder and "a->b" a link, and each file holds its own relative path. Snapshot
 * comparisons therefore show both which files exist and which source each copy came from.
 */
#include "KR_TestFiles.h"
#include "KR_OrderFolder.h"
#include "KR_Static.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace KR_TestFiles;

namespace
{


// A listing with every file's content, to see that nothing changed.
QStringList snapshot(const QString& pRoot)
{
    // An entry ending in '/' is a folder and is listed by name only, as is any file that cannot be
    // opened.
    QStringList result;
    for (const QString& entry : listTree(pRoot)) {
        QFile file(pRoot + QLatin1Char('/') + entry);
        if (!entry.endsWith(QLatin1Char('/')) && file.open(QIODevice::ReadOnly))
            result.append(entry + QLatin1Char('=') + QString::fromUtf8(file.readAll()));
        else
            result.append(entry);
    }
    return result;
}


// Every SQL setting key is looked up under this module prefix.
const QString kPrefix = QStringLiteral("TovikQuenlow/");
} // namespace

class tst_KR_OrderFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir var_Ini;
    // Registered by raw pointer in KR_Static::var_Settings, so it must outlive that registration.
    std::unique_ptr<QSettings> var_Settings;

    void setSql(const QString& pKey, const QVariant& pValue)
    {
        // An invalid value removes the key, so a row can test a missing setting. The map is global
        // and keeps values between tests, so each test sets every key it relies on.
        if (pValue.isValid())
            KR_Static::var_SqlSettings.insert(kPrefix + pKey, pValue);
        else
            KR_Static::var_SqlSettings.remove(kPrefix + pKey);
    }
    // The store root; an empty value stands for no store at all.
    void setStore(const QString& pRoot) { var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), pRoot); }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Ini.isValid());
        var_Settings = std::make_unique<QSettings>(var_Ini.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")),
                                                   QSettings::IniFormat);
        // The code under test finds this ini by the module name.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
    }
    // Removed here, before the unique_ptr member destroys the QSettings along with the test
    // object.
    void cleanupTestCase() { KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow")); }

    // ---- project file and drawings ------------------------------------------------
    void findProjectFile_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QVariant>("extensions");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");

        // Extensions are comma-separated and tried in the order of the setting, not in file-name
        // order; case is ignored, and the result keeps the file's case on disk.
        QTest::newRow("first extension of the setting, case ignored")
            << QStringList {"ORD1.PRJ", "ORD1.dwg"} << QVariant("prj,dwg") << "ORD1" << "ORD1.PRJ";
        QTest::newRow("first extension of the setting, not the first file by name")
            << QStringList {"ORD1.abc", "ORD1.prj"} << QVariant("prj,abc") << "ORD1" << "ORD1.prj";
        QTest::newRow("extension matched without regard to case")
            << QStringList {"ord1.PRJ"} << QVariant("prj") << "ORD1" << "ord1.PRJ";
        // An empty setting gives one empty extension, so only the base name followed by a point
        // matches, not the bare base name.
        QTest::newRow("empty setting: base name and a point")
            << QStringList {"ORD1", "ORD1.", "ORD1.prj"} << QVariant("") << "ORD1" << "ORD1.";
        // With the key absent, no extension matches ORD1.prj, so nothing is found.
        QTest::newRow("missing setting behaves as empty")
            << QStringList {"ORD1.prj"} << QVariant() << "ORD1" << "";
        // Items are not trimmed: " dwg" matches only a file whose name has that space.
        QTest::newRow("items used as written")
            << QStringList {"ORD1.prj", "ORD1. dwg"} << QVariant(" dwg") << "ORD1" << "ORD1. dwg";
        // The base name must match the whole stem, so neither a longer name nor one with a prefix
        // counts.
        QTest::newRow("another order's file does not match")
            << QStringList {"ORD10.prj", "XORD1.prj"} << QVariant("prj") << "ORD1" << "";
        QTest::newRow("folders are not project files")
            << QStringList {"ORD1.prj/", "ORD1.dwg"} << QVariant("prj,dwg") << "ORD1" << "ORD1.dwg";
        // The base name is taken literally, so "*" is not a wildcard.
        QTest::newRow("wildcard in the base name finds nothing")
            << QStringList {"ORD1.prj"} << QVariant("prj") << "ORD*" << "";
        QTest::newRow("empty base name finds nothing") << QStringList {".prj"} << QVariant("prj") << "" << "";
    }
    void findProjectFile()
    {
        QFETCH(QStringList, entries);
        QFETCH(QVariant, extensions);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        setSql(QStringLiteral("ORDER/PROJECT_FILE/Extentions"), extensions);
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), entries));
        const QString result = TQuenlow_NS::func_FindProjectFile(dir.path(), base);
        // A hit is the absolute path inside the folder; no hit is a null QString.
        QCOMPARE(result, expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    void getProjectFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("order folder") << "ORD7" << "ORD7/ORD7.prj";
        QTest::newRow("trailing slash") << "ORD7/" << "ORD7/ORD7.prj";
        // The base name is the folder name up to its first point, so "ORD8.v2" looks for ORD8.prj.
        QTest::newRow("base name up to the first point") << "ORD8.v2" << "ORD8.v2/ORD8.prj";
        // A path to a file instead of a folder finds nothing, as does a path that does not exist.
        QTest::newRow("file path") << "ORD7/ORD7.prj" << "";
        QTest::newRow("missing path") << "ORD9" << "";
    }
    void getProjectFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        setSql(QStringLiteral("ORDER/PROJECT_FILE/Extentions"), QStringLiteral("prj"));
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), {"ORD7/ORD7.prj", "ORD8.v2/ORD8.prj"}));
        QCOMPARE(TQuenlow_NS::func_GetProjectFile(dir.filePath(path)),
                 expected.isEmpty() ? QString() : dir.filePath(expected));
    }

    void dxfFiles()
    {
        // Patterns are separated by '|' and are matched after the folder's own name.
        setSql(QStringLiteral("DXF/FileNameFilter"), QStringLiteral("_*.dxf|-*.DXF"));
        QTemporaryDir dir;
        // Only ORD1-c.dxf, ORD1_A.DXF and ORD1_b.dxf pass. ORD2_A.dxf belongs to another order,
        // the .txt and .prj fail the patterns, and ORD1_dir.dxf is a folder. Case is ignored both
        // ways: ORD1_A.DXF matches "_*.dxf" and ORD1-c.dxf matches "-*.DXF".
        QVERIFY(makeTree(dir.path(), {"ORD1/ORD1_b.dxf", "ORD1/ORD1_A.DXF", "ORD1/ORD1-c.dxf", "ORD1/ORD2_A.dxf",
                                      "ORD1/ORD1_d.txt", "ORD1/ORD1_dir.dxf/", "ORD1/ORD1.prj"}));
        const QString folder = dir.filePath(QStringLiteral("ORD1"));
        // Results are full paths sorted by name, with '-' before '_'.
        QCOMPARE(TQuenlow_NS::func_GetDxfFiles(folder),
                 (QStringList {folder + "/ORD1-c.dxf", folder + "/ORD1_A.DXF", folder + "/ORD1_b.dxf"}));
        // A folder that does not exist gives an empty list.
        QCOMPARE(TQuenlow_NS::func_GetDxfFiles(dir.filePath(QStringLiteral("none"))), QStringList());
    }

    // ---- order CSV columns and settings ---------------------------------------------
    void orderCsvColumns_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QList<int>>("types");
        // Type codes of the first list, one for each of the twenty titles.
        const QList<int> typed {10, 10, 10, 10, 2, 6, 6, 6, 10, 14, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
        QTest::newRow("typed list") << 0 << typed;
        QTest::newRow("text list") << 1 << QList<int>(20, 10);
        // Any list number other than 0 or 1, negatives included, gives no columns.
        QTest::newRow("other value") << 2 << QList<int>();
        QTest::newRow("negative") << -1 << QList<int>();
    }
    void orderCsvColumns()
    {
        QFETCH(int, list);
        QFETCH(QList<int>, types);
        // Titles are compared exactly as the code spells them.
        static const QStringList titles {"Order ID",   "Plan ID",          "SKU",           "IFS Barcode ID",
                                         "Qty",        "Lenght",           "Width",         "Thickness",
                                         "Colour",     "Instalation Date", "Run Number",    "Corner A",
                                         "Corner B",   "Corner C",         "Corner D",      "Worktop Type",
                                         "Polished Left", "Polished Top",  "Polished Right", "Polished Bottom"};
        const QList<KR_CsvModel::ModelColumn> columns = TQuenlow_NS::func_GetOrderCsvColumns(list);
        QCOMPARE(columns.size(), types.size());
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i).var_Title, titles.at(i));
            QCOMPARE(columns.at(i).var_Type, types.at(i));
            // Each column reads its own position in the file, with a factor of 1.0.
            QCOMPARE(columns.at(i).var_Column, i);
            QCOMPARE(columns.at(i).var_Factor, 1.0);
        }
    }

    void csvSettingsModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("importColumns");
        QTest::addColumn<int>("exportColumns");
        // -1 stands for no model on that side.
        QTest::newRow("import") << 0 << 20 << -1;
        QTest::newRow("export") << 1 << -1 << 20;
        QTest::newRow("import and export") << 2 << 20 << 20;
        QTest::newRow("other mode") << 5 << -1 << -1;
    }
    void csvSettingsModes()
    {
        QFETCH(int, mode);
        QFETCH(int, importColumns);
        QFETCH(int, exportColumns);
        // The test takes ownership of the returned object, which must exist in every mode, even
        // one with no model.
        std::unique_ptr<KR_Csv> csv(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CsvMode(mode)));
        QVERIFY(csv);
        KR_CsvModel* in = csv->func_GetCsvModel(KR_Csv::CSV_IMPORT);
        KR_CsvModel* out = csv->func_GetCsvModel(KR_Csv::CSV_EXPORT);
        QCOMPARE(in ? int(in->var_Columns.size()) : -1, importColumns);
        QCOMPARE(out ? int(out->var_Columns.size()) : -1, exportColumns);
        // Import uses the first list and export the second, as the type of the Qty column shows.
        if (in)
            QCOMPARE(in->var_Columns.at(4).var_Type, 2);
        if (out)
            QCOMPARE(out->var_Columns.at(4).var_Type, 10);
    }

    // The settings reach the sides they belong to.
    void csvSettingsApplied()
    {
        // Settings are given as text; both "true" and "1" are read as true.
        setSql(QStringLiteral("ORDER/CSV/Separator"), QStringLiteral(";"));
        setSql(QStringLiteral("ORDER/CSV/ReadRowCount"), QStringLiteral("3"));
        setSql(QStringLiteral("ORDER/CSV/Import_FirstRowTitles"), QStringLiteral("true"));
        setSql(QStringLiteral("ORDER/CSV/Import_ValueIsFramed"), QStringLiteral("1"));
        setSql(QStringLiteral("ORDER/CSV/Import_ValueFrame"), QStringLiteral("'"));
        setSql(QStringLiteral("ORDER/CSV/Export_FirstRowTitles"), QStringLiteral("1"));
        setSql(QStringLiteral("ORDER/CSV/Export_ValueIsFramed"), QStringLiteral("true"));
        setSql(QStringLiteral("ORDER/CSV/Export_ValueFrame"), QStringLiteral("\""));

        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.csv"));
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        // A title line and three data lines, all ending in CR LF; some values are framed in single
        // quotes and others are not.
        QByteArray data = "titles\r\n";
        for (int i = 0; i < 3; ++i)
            data += "'ORD" + QByteArray::number(i) + "';P;SKU;B;'2';1200.5;600;20;Nero;2024-05-01;R1;A;B;C;D;W;L;T;R;B\r\n";
        {
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        std::unique_ptr<KR_Csv> csv(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_IMPORT_EXPORT));
        csv->func_SetFiles({in}, KR_Csv::CSV_IMPORT);
        csv->func_SetFiles({out}, KR_Csv::CSV_EXPORT);
        QVERIFY(csv->func_Import());
        const KR_CsvModel* model = csv->func_GetCsvModel(KR_Csv::CSV_IMPORT);
        QCOMPARE(model->var_Rows.size(), 2); // three lines read, the first the titles
        QCOMPARE(model->var_Rows.at(0).at(0).toString(), QStringLiteral("ORD0"));
        // The frame is stripped and the quantity is read as a number, 2.0, as is the length,
        // 1200.5.
        QCOMPARE(model->var_Rows.at(0).at(4), QVariant(2.0));
        QCOMPARE(model->var_Rows.at(0).at(5), QVariant(1200.5));
        // The date column keeps its text.
        QCOMPARE(model->var_Rows.at(0).at(9), QVariant(QStringLiteral("2024-05-01")));

        // The export side: text columns, framed, titles framed.
        std::unique_ptr<KR_Csv> writer(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_EXPORT));
        // A separate export-only object writes twenty text values to the same out file.
        writer->func_SetFiles({out}, KR_Csv::CSV_EXPORT);
        QList<QVariant> row;
        for (int i = 0; i < 20; ++i)
            row.append(QStringLiteral("v%1").arg(i));
        writer->func_AddData(row, KR_Csv::CSV_EXPORT);
        QVERIFY(writer->func_Work());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves the '\r' of each CR LF ending, hence the check for "\"v19\"\r".
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The ';' separator and the '"' frame reach the export side, title row included.
        QVERIFY(lines.at(0).startsWith("\"Order ID\";\"Plan ID\";"));
        QVERIFY(lines.at(1).startsWith("\"v0\";\"v1\";"));
        QVERIFY(lines.at(1).endsWith("\"v19\"\r"));
    }

    // ---- copying an order folder into the store -------------------------------------
    void copyOrderFolder_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected");

        // The project file goes to the target root, the order's CSV (not other.csv) into Csv, and
        // the .jpg and .JPEG photos into Images. The DXF, notes.txt and the loose p0.jpg are left
        // out when the subfolders exist.
        QTest::newRow("project, CSV and photographs from their subfolders")
            << QStringList {"work/ORD1/ORD1.prj", "work/ORD1/ORD1_A.dxf", "work/ORD1/Csv/ORD1.csv",
                            "work/ORD1/Csv/other.csv", "work/ORD1/Images/p1.jpg", "work/ORD1/Images/p2.JPEG",
                            "work/ORD1/Images/notes.txt", "work/ORD1/p0.jpg"}
            << "work/ORD1"
            << QStringList {"Csv/", "Csv/ORD1.csv=work/ORD1/Csv/ORD1.csv", "Images/",
                            "Images/p1.jpg=work/ORD1/Images/p1.jpg", "Images/p2.JPEG=work/ORD1/Images/p2.JPEG",
                            "ORD1.prj=work/ORD1/ORD1.prj"};
        // Without Csv and Images subfolders, the CSV and photos come from the source folder
        // itself; Csv/ and Images/ are created either way.
        QTest::newRow("without subfolders the source folder itself")
            << QStringList {"work/ORD1/ORD1.prj", "work/ORD1/ORD1.csv", "work/ORD1/a.jpg", "work/ORD1/b.txt"}
            << "work/ORD1"
            << QStringList {"Csv/", "Csv/ORD1.csv=work/ORD1/ORD1.csv", "Images/", "Images/a.jpg=work/ORD1/a.jpg",
                            "ORD1.prj=work/ORD1/ORD1.prj"};
        // An existing target is replaced completely: old.txt and the old project file are gone.
        QTest::newRow("old target replaced as a whole")
            << QStringList {"work/ORD1/ORD1.prj", "store/01-02-2024/ORD1/old.txt",
                            "store/01-02-2024/ORD1/ORD1.prj"}
            << "work/ORD1"
            << QStringList {"Csv/", "Images/", "ORD1.prj=work/ORD1/ORD1.prj"};
        QTest::newRow("trailing slash on the source")
            << QStringList {"work/ORD1/ORD1.prj"} << "work/ORD1/"
            << QStringList {"Csv/", "Images/", "ORD1.prj=work/ORD1/ORD1.prj"};
    }
    void copyOrderFolder()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        setSql(QStringLiteral("ORDER/PROJECT_FILE/Extentions"), QStringLiteral("prj"));
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, entries));
        setStore(root + "/store");
        // Recorded so the copy can be shown to leave the source unchanged.
        const QStringList sourceBefore = snapshot(root + "/work");

        // The target is the store root, then the date folder, then the order folder.
        QVERIFY(TQuenlow_NS::func_CopyOrderFolder(root + "/" + source, QStringLiteral("01-02-2024"),
                                                  QStringLiteral("ORD1")));
        QCOMPARE(snapshot(root + "/store/01-02-2024/ORD1"), expected);
        // The pattern keeps only direct children of the date folder, so any working folder left
        // beside ORD1 would show up.
        QCOMPARE(listTree(root + "/store/01-02-2024").filter(QRegularExpression(QStringLiteral("^[^/]+/?$"))),
                 QStringList {"ORD1/"}); // no temporary folders left
        QCOMPARE(snapshot(root + "/work"), sourceBefore);
    }

    // Refused before anything is touched: source and old target stay as they were.
    void copyOrderFolderRefused_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("order");

        // A shared tree: two orders, an existing target holding a project file and a CSV, an empty
        // sibling date folder x and a folder outside the store.
        const QStringList tree {"work/ORD1/ORD1.prj", "work/ORD2/ORD2.prj", "work/ORD2/ORD1.prj",
                                "store/d/ORD1/ORD1.prj", "store/d/ORD1/Csv/ORD1.csv", "store/x/", "outside/"};
        // work/ORD2 holds an ORD1.prj, yet the folder name must equal the order.
        QTest::newRow("source named differently from the order") << tree << "store" << "work/ORD2" << "d" << "ORD1";
        QTest::newRow("source is the target") << tree << "store" << "store/d/ORD1" << "d" << "ORD1";
        QTest::newRow("source is the target, trailing slash") << tree << "store" << "store/d/ORD1/" << "d" << "ORD1";
        // "store/x/../d/ORD1" spells the target by way of x, so only the resolved path shows that
        // it is the same folder.
        QTest::newRow("source is the target, dot-dot") << tree << "store" << "store/x/../d/ORD1" << "d" << "ORD1";
        QTest::newRow("source is the target through a link")
            << (tree + QStringList {"alias/ORD1->../store/d/ORD1"}) << "store" << "alias/ORD1" << "d" << "ORD1";
        // store2/d links to work, so the target store2/d/ORD1 would be the source itself.
        QTest::newRow("store reached through a link to the source")
            << (tree + QStringList {"store2/d->../work"}) << "store2" << "work/ORD1" << "d" << "ORD1";
        // The store lies inside the source, so the target would be copied into itself.
        QTest::newRow("target inside the source")
            << (tree + QStringList {"work/ORD1/net/"}) << "work/ORD1/net" << "work/ORD1" << "d" << "ORD1";
        QTest::newRow("no project file") << (tree + QStringList {"work/ORD3/ORD3.txt"}) << "store" << "work/ORD3"
                                         << "d" << "ORD3";
        QTest::newRow("missing source") << tree << "store" << "work/ORD4" << "d" << "ORD4";
        // The order and the date must each be a single plain folder name. ".", "..", separators,
        // back slashes, colons, wildcards and an empty date are all refused.
        QTest::newRow("order is dot-dot") << tree << "store" << "work/ORD1" << "d" << "..";
        QTest::newRow("order is a point") << tree << "store" << "work/ORD1" << "d" << ".";
        // With store/d as the store, date ".." would put the target directly into store.
        QTest::newRow("date is dot-dot") << tree << "store/d" << "work/ORD1" << ".." << "ORD1";
        QTest::newRow("date with a separator") << tree << "store" << "work/ORD1" << "../outside" << "ORD1";
        QTest::newRow("date with a back slash") << tree << "store" << "work/ORD1" << "d\\x" << "ORD1";
        QTest::newRow("order with a colon") << tree << "store" << "work/ORD1" << "d" << "C:ORD1";
        QTest::newRow("order with a wildcard") << tree << "store" << "work/ORD1" << "d" << "ORD*";
        QTest::newRow("empty date") << tree << "store" << "work/ORD1" << "" << "ORD1";
        // A date folder that links out of the store is refused even though its name is plain.
        QTest::newRow("date folder is a link out of the store")
            << (tree + QStringList {"store/e->../outside"}) << "store" << "work/ORD1" << "e" << "ORD1";
        // No store root is configured at all.
        QTest::newRow("no store setting") << tree << "" << "work/ORD1" << "d" << "ORD1";
    }
    void copyOrderFolderRefused()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, store);
        QFETCH(QString, source);
        QFETCH(QString, date);
        QFETCH(QString, order);
        setSql(QStringLiteral("ORDER/PROJECT_FILE/Extentions"), QStringLiteral("prj"));
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, entries));
        // An empty store keeps the setting empty instead of turning it into the temporary root
        // plus a slash.
        setStore(store.isEmpty() ? store : root + "/" + store);
        // The whole tree, including the old target and the folder outside the store, must be
        // unchanged after the refusal.
        const QStringList before = snapshot(root);

        QVERIFY(!TQuenlow_NS::func_CopyOrderFolder(root + "/" + source, date, order));
        QCOMPARE(snapshot(root), before);
    }

    // A copy that fails half-way keeps the old target and the source.
    void copyOrderFolderFailsHalfWay()
    {
        setSql(QStringLiteral("ORDER/PROJECT_FILE/Extentions"), QStringLiteral("prj"));
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, {"local/ORD1/ORD1.prj", "local/ORD1/Csv/ORD1.csv", "store/d/ORD1/ORD1.prj",
                                "store/d/ORD1/Images/old.jpg"}));
        {
            QFile photo(root + "/local/ORD1/Images/big.jpg");
            QVERIFY(QDir().mkpath(root + "/local/ORD1/Images"));
            QVERIFY(photo.open(QIODevice::WriteOnly));
            // A 256 KiB photo, four times the 64 KiB limit set below.
            QCOMPARE(photo.write(QByteArray(256 * 1024, 'p')), qint64(256 * 1024));
        }
        setStore(root + "/store");
        const QStringList before = snapshot(root);
        // Starting from true means only a real false return passes the check.
        bool result = true;
        {
            // The limit holds only inside this scope, so the snapshot afterwards can read files
            // freely; within it the photo cannot be copied in full.
            FileSizeLimit limit(64 * 1024);
            result = TQuenlow_NS::func_CopyOrderFolder(root + "/local/ORD1", QStringLiteral("d"), QStringLiteral("ORD1"));
        }
        QVERIFY(!result);
        // The old target keeps Images/old.jpg, and no partial copy or working folder is left
        // behind.
        QCOMPARE(snapshot(root), before);
    }
};

// Only a QCoreApplication is needed for files and settings.
QTEST_GUILESS_MAIN(tst_KR_OrderFolder)
#include "tst_KR_OrderFolder.moc"
