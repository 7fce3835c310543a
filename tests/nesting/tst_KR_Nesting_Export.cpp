// The session folder written for the nesting program: import list, part,
// strip and upstand drawings, one-row order CSVs; and the stock rows and
// extra upstands that enter the lists.

#include "KR_NestingFixture.h"

#include "KR_Csv.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_MessageBox.h"
#include "KR_Nesting_ImportCsv.h"
#include "KR_Nesting_Names.h"
#include "KR_Nesting_StockRows.h"
#include "KR_OrderFolder.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace KR_NestingFixture;

namespace
{
// The fixed date appears in session paths and names as "05-03-2024".
const QDate var_Date(2024, 3, 5);
// These are the 20 values of the production part's order row. The 1000.0 written back as "1000"
// shows how numbers are printed in the order CSV.
const QVariantList var_PartValues{"123", "1", "Q1", "B1", 1, 1000.0, 600.0, 20.0, "White", "05/03/2024",
                                  "R1",  "",  "",   "",   "", "Worktop", "+", "", "", ""};

// Paths are made relative to the folder and sorted, so comparisons do not depend on the order in
// which the directory iterator visits files.
QStringList filesUnder(const QString& pFolder)
{
    QStringList files;
    QDirIterator it(pFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(pFolder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray readAll(const QString& pPath)
{
    QFile file(pPath);
    // A file that cannot be opened reads as an empty array, so a missing file compares as empty
    // instead of failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every value of a ";" line framed with a double quote.
QString framed(const QString& pLine)
{
    // Empty values are framed as well: "a;;b" becomes "\"a\";\"\";\"b\"".
    QStringList values = pLine.split(QLatin1Char(';'));
    for (QString& value : values)
        value = QLatin1Char('"') + value + QLatin1Char('"');
    return values.join(QLatin1Char(';'));
}

// Routes every message box to a recorder that stores "title|text" and answers Ok, so runs never
// block. The handler captures this, so a Boxes must outlive every run in its test; the destructor
// removes the handler.
struct Boxes
{
    Boxes()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes.append(pTitle + QLatin1Char('|') + pText);
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { KR_MessageBox::func_SetHandler(nullptr); }
    QStringList var_Boxes;
};

// The fixture lists: one production part, one stock part, a standard strip
// group (3 + 1 strips), a mini-maxi group of 98.5 mm, one extra upstand.
struct Lists
{
    explicit Lists(const QString& pDrawings)
        : nesting(nullptr), stock(nullptr), upstands(nullptr), strips(nullptr), extra(nullptr)
    {
        // The standard widths are static, so each fixture starts again from 100 mm only. The 98.5
        // group is therefore not one of them.
        Nesting::KR_ProxyModel_Upstands::func_SetStdWidths({100.0});
        part = pDrawings + QStringLiteral("/part.dxf");
        // The drawing file is written before the part row that refers to it is added.
        func_WriteFile(part, func_PartDrawing(true, false));
        func_AddPart(nesting, var_Date, "123", "1", "Worktop", "Q1", 0, part, var_PartValues, true);
        // Detected route 2 marks the part as analysed. The "route" case in leftOut writes 0 here
        // and the run is refused with "You have non analized parts".
        nesting.setData(nesting.index(0, KR_Model_Nesting::COL_PATH), 2, Qt::UserRole + 6);
        // The stock part has quantity 2. Its values are built for 20 mm thickness, metric units
        // and 25.4 mm per inch, and put "Stock" first, which the stock order row below starts
        // with.
        Dialog_StockProduction::KR_RowData data{"WT", "600", "Q1", "IFS9", 600, 300, 2};
        func_AddStock(stock, "WT", "600", "Q1", 2, part, KR_Nesting_StockRows::func_ValueList(data, 20, 0, 25.4),
                      true);
        stock.item(0, KR_Model_StockProducts::COL_PATH)->setData(8, Qt::UserRole + 6);
        // The arguments are group id, SKU, length, width and thickness, as the strip rows
        // "Standard;;Q1;;3;3000;100;20" show.
        func_AddGroup(upstands, 7, "Q1", 3000, 100, 20);
        func_AddGroup(upstands, 8, "Q2", 2000, 98.5, 30);
        // Three strips of order 123 in group 7 merge into one drawing with quantity 3. Order 124
        // gives a second drawing with quantity 1, and order 125 in group 8 gives a third.
        for (int i = 0; i < 3; ++i)
            func_AddStrip(strips, 7, var_Date, "123", {"1", "2"});
        func_AddStrip(strips, 7, var_Date, "124", {"1"});
        func_AddStrip(strips, 8, var_Date, "125", {"4"});
        func_AddExtra(extra, "Q1", 3000, 150, 20, false);
    }

    // The production list is the first proxy of the nesting model. The three flags decide whether
    // the standard strip groups, the other strip groups and the extra upstands are exported.
    KR_Nesting_ImportCsv::Lists lists(bool pStd = true, bool pNonStd = true, bool pExtra = true)
    {
        KR_Nesting_ImportCsv::Lists lists;
        lists.var_Production = nesting.var_Proxies.value(0);
        lists.var_Stock = &stock;
        lists.var_Upstands = &upstands;
        lists.var_Strips = &strips;
        lists.var_Extra = &extra;
        lists.var_IncludeStd = pStd;
        lists.var_IncludeNonStd = pNonStd;
        lists.var_IncludeExtra = pExtra;
        return lists;
    }

    QString part;
    KR_Model_Nesting nesting;
    KR_Model_StockProducts stock;
    KR_Model_Upstands upstands;
    KR_Model_Strips strips;
    KR_Model_ExtraUpstands extra;
};

// pUnits 0 means millimetres and 1 means inches. ToolKit "8" is the kerf written for strips and
// upstands, and UpstandQty 4 is the quantity written for each extra upstand.
KR_Nesting_ImportCsv::Settings settings(int pUnits = 0, bool pFramed = false, bool pTitles = false,
                                        const QString& pFrame = QString())
{
    KR_Nesting_ImportCsv::Settings settings;
    settings.var_Separator = QStringLiteral(";");
    settings.var_Frame = pFrame;
    settings.var_ValueIsFramed = pFramed;
    settings.var_FirstRowTitles = pTitles;
    settings.var_OrderSeparator = QStringLiteral(";");
    settings.var_CsvUnits = pUnits;
    settings.var_MMperInch = 25.4;
    settings.var_ToolKit = QStringLiteral("8");
    settings.var_UpstandQty = 4;
    return settings;
}

// This time names the import list NestingImport_10-20-30.csv.
const QTime var_Time(10, 20, 30);

// What ezdxf reads of the drawings: {path: {"entities": [...]}}.
QJsonObject ezdxfDump(const QStringList& pPaths)
{
    // Runs the ezdxf helper script with "dump" and the drawing paths. A timeout of 120 s or a
    // non-zero exit returns an object whose only key, "error", holds the script's stderr.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(KR_DXF_EZDXF_SCRIPT), QStringLiteral("dump")} + pPaths);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QJsonObject{{"error", QString::fromUtf8(process.readAllStandardError())}};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}
} // namespace

class tst_KR_Nesting_Export : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The order CSV settings here (";", no title row, no framing, all rows read) are the ones
        // the one-row order CSVs and the order reader below rely on.
        KR_DxfPartFixture::func_SetLayerLists();
        func_FillNestingRoutes();
        func_SetSetting("ORDER/CSV/Separator", ";");
        func_SetSetting("ORDER/CSV/Export_FirstRowTitles", "false");
        func_SetSetting("ORDER/CSV/Export_ValueIsFramed", "false");
        func_SetSetting("ORDER/CSV/ReadRowCount", "-1");
    }

    // The part kerf is 10 in millimetres and 0.39370 in inches (10 / 25.4 rounded to five places).
    // This applies to the production and stock rows alike, while strips and upstands keep the kerf
    // "8". The frame column only affects the title row.
    void importList_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("framing");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("kerf");
        QTest::newRow("metric") << 0 << false << false << QString() << "10";
        QTest::newRow("imperial: both part kinds carry inches") << 1 << false << false << QString() << "0.39370";
        QTest::newRow("framed with titles") << 0 << true << true << "\"" << "10";
        QTest::newRow("titles framed, values not") << 0 << false << true << "\"" << "10";
        QTest::newRow("titles without a frame") << 0 << false << true << QString() << "10";
    }
    void importList()
    {
        QFETCH(int, units);
        QFETCH(bool, framing);
        QFETCH(bool, titles);
        QFETCH(QString, frame);
        QFETCH(QString, kerf);
        QTemporaryDir dir;
        Boxes boxes;
        Lists lists(dir.path());
        const QString session = dir.filePath("session");
        QDir().mkpath(session);
        KR_Nesting_ImportCsv run(lists.lists(), settings(units, framing, titles, frame));
        QVERIFY(run.func_Run(nullptr, session, var_Time));
        QCOMPARE(boxes.var_Boxes, QStringList());
        QCOMPARE(run.var_ImportPath, session + "/NestingImport_10-20-30.csv");

        // Every import row ends with the same twelve fixed values.
        const QString tail = QStringLiteral(";;0;0;1;90;180;1;0;0;;");
        // Rows come in the order production, stock, strips by group and order, then extra
        // upstands.
        QStringList lines{session + "/05-03-2024/123/123_1.dxf;Worktop;;;;;1;" + kerf + tail,
                          session + "/Stock/Q1/WT_600.dxf;;;;;;2;" + kerf + tail,
                          session + "/Strips_Q1/05-03-2024_123_100_Ups.dxf;Strip;;;;;3;8" + tail,
                          session + "/Strips_Q1/05-03-2024_124_100_Ups.dxf;Strip;;;;;1;8" + tail,
                          session + "/Strips_Q2/05-03-2024_125_98.5_Ups.dxf;Strip;;;;;1;8" + tail,
                          session + "/Upstands/Q1/150_Upstand.dxf;Upstand;;;;;4;8" + tail};
        if (framing) {
            for (QString& line : lines)
                line = framed(line);
        }
        // The title row is framed whenever a frame is set, even when values are not framed.
        if (titles) {
            // The title text is compared as the code writes it, spelling included.
            const QString title = QStringLiteral("File Path;Name;Lenght;Width;Thickness;SKU;Qty;Kerf;Label;Undefined 1;"
                                                 "Mirror;Rotation;Step;Angles;Priority;Undefined 2;Undefined 3;"
                                                 "Undefined 4;Undefined 5");
            lines.prepend(frame.isEmpty() ? title : framed(title));
        }
        // Every line ends in CRLF, the last one included.
        QCOMPARE(QString::fromUtf8(readAll(run.var_ImportPath)), lines.join("\r\n") + "\r\n");
    }

    void sessionFolder()
    {
        QTemporaryDir dir;
        Boxes boxes;
        Lists lists(dir.path());
        const QString session = dir.filePath("session");
        QDir().mkpath(session);
        KR_Nesting_ImportCsv run(lists.lists(), settings());
        QVERIFY(run.func_Run(nullptr, session, var_Time));
        QCOMPARE(filesUnder(session),
                 (QStringList{"05-03-2024/123/123_1.csv", "05-03-2024/123/123_1.dxf", "NestingImport_10-20-30.csv",
                              "Stock/Q1/WT_600.csv", "Stock/Q1/WT_600.dxf", "Strips_Q1/05-03-2024_123_100_Ups.csv",
                              "Strips_Q1/05-03-2024_123_100_Ups.dxf", "Strips_Q1/05-03-2024_124_100_Ups.csv",
                              "Strips_Q1/05-03-2024_124_100_Ups.dxf", "Strips_Q2/05-03-2024_125_98.5_Ups.csv",
                              "Strips_Q2/05-03-2024_125_98.5_Ups.dxf", "Upstands/Q1/150_Upstand.csv",
                              "Upstands/Q1/150_Upstand.dxf"}));
        // Six drawings are saved and seven CSVs written: one order CSV per drawing plus the import
        // list.
        QCOMPARE(run.var_DrawingsSaved, 6);
        QCOMPARE(run.var_CsvFilesWritten, 7);

        // One-row order CSVs.
        const QList<QPair<QString, QByteArray>> rows{
            {"05-03-2024/123/123_1.csv", "123;1;Q1;B1;1;1000;600;20;White;05/03/2024;R1;;;;;Worktop;+;;;\r\n"},
            {"Stock/Q1/WT_600.csv", "Stock;600;Q1;IFS9;2;600;300;20;;;;;;;;WT;;;;\r\n"},
            {"Strips_Q1/05-03-2024_123_100_Ups.csv", "Standard;;Q1;;3;3000;100;20;;05-03-2024;;;;;;;;+;;\r\n"},
            {"Strips_Q1/05-03-2024_124_100_Ups.csv", "Standard;;Q1;;1;3000;100;20;;05-03-2024;;;;;;;;+;;\r\n"},
            {"Strips_Q2/05-03-2024_125_98.5_Ups.csv", "Standard;;Q2;;1;2000;98.5;30;;05-03-2024;;;;;;;;+;;\r\n"},
            {"Upstands/Q1/150_Upstand.csv", "Standard;;Q1;;4;3000;150;20;;;;;;;;;;+;;\r\n"}};
        // Each order CSV holds one row. Strip rows start with "Standard", carry the date at index
        // 9 and a "+" at index 17. The stock row carries the part name "WT" at index 15.
        for (const auto& row : rows)
            QCOMPARE(readAll(session + QLatin1Char('/') + row.first), row.second);

        // The import list and an order CSV read back by our CSV reader.
        KR_Csv reader(KR_Csv::CSV_IMPORT);
        reader.func_SetColumns(KR_Nesting_ImportCsv::func_ImportColumns(), KR_Csv::CSV_IMPORT);
        reader.func_SetSeparator(";", KR_Csv::CSV_IMPORT);
        reader.func_SetFiles({run.var_ImportPath}, KR_Csv::CSV_IMPORT);
        QVERIFY(reader.func_Work());
        // The CSV is read without titles, so all six rows are data and row 5 is the extra upstand.
        const QList<QList<QVariant>> read = reader.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows;
        QCOMPARE(read.size(), 6);
        QCOMPARE(read.at(5).value(0).toString(), session + "/Upstands/Q1/150_Upstand.dxf");
        QCOMPARE(read.at(5).value(6).toString(), QStringLiteral("4"));
        // This reader takes the ORDER/CSV settings set in initTestCase, and the unique_ptr owns
        // it.
        std::unique_ptr<KR_Csv> order(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_IMPORT));
        order->func_SetFiles({session + "/Strips_Q2/05-03-2024_125_98.5_Ups.csv"}, KR_Csv::CSV_IMPORT);
        QVERIFY(order->func_Work());
        QCOMPARE(order->func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.size(), 1);
        QCOMPARE(order->func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.at(0).value(6).toDouble(), 98.5);

        // Drawings read back by our reader: the strip is L x (W + 0.5).
        KR_DxfR12 strip;
        QVERIFY(strip.func_LoadDxfFile(session + "/Strips_Q1/05-03-2024_123_100_Ups.dxf", 0));
        QCOMPARE(strip.var_Model_Entities->rowCount(), 4);
        // A 3000 x 100 strip reads back 100.5 wide, 0.5 more than its width.
        QCOMPARE(strip.func_CalculateDrawingRect().size(), QSizeF(3000, 100.5));
        KR_DxfR12 part;
        QVERIFY(part.func_LoadDxfFile(session + "/05-03-2024/123/123_1.dxf", 0));
        QCOMPARE(part.var_Model_Entities->rowCount(), 5);

        // ... and by ezdxf.
        const QString stripPath = session + "/Upstands/Q1/150_Upstand.dxf";
        const QString partPath = session + "/Stock/Q1/WT_600.dxf";
        // The extra upstand and the stock part are read by ezdxf in a single process run.
        const QJsonObject dump = ezdxfDump({stripPath, partPath});
        QVERIFY2(!dump.contains("error"), qPrintable(dump.value("error").toString()));
        const QJsonArray stripEntities = dump.value(stripPath).toObject().value("entities").toArray();
        QCOMPARE(stripEntities.size(), 4);
        // The maxima start at 0, so only points beyond the origin can raise them. For the 150 mm
        // upstand the largest y is expected at 150.5.
        double maxX = 0, maxY = 0;
        for (const QJsonValue& entity : stripEntities) {
            QCOMPARE(entity.toObject().value("type").toString(), QStringLiteral("LINE"));
            QCOMPARE(entity.toObject().value("layer").toString(), QStringLiteral("DEFAULT"));
            for (const QJsonValue& point : entity.toObject().value("points").toArray()) {
                maxX = std::max(maxX, point.toArray().at(0).toDouble());
                maxY = std::max(maxY, point.toArray().at(1).toDouble());
            }
        }
        QCOMPARE(maxX, 3000.0);
        QCOMPARE(maxY, 150.5);
        QCOMPARE(dump.value(partPath).toObject().value("entities").toArray().size(), 5);
    }

    // Refusals and the items left out: nothing of them is nested.
    void leftOut_data()
    {
        // When written is true, only the production part is left out and the stock files listed in
        // others are still produced. When it is false the run stops and no file appears.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("files");
        const QStringList others{"NestingImport_10-20-30.csv", "Stock/Q1/WT_600.csv", "Stock/Q1/WT_600.dxf"};
        QTest::newRow("drawing cannot be saved") << "unsaveable" << true
                                                 << "CREATING CSV FILES|Not exported (1):\n123_1: the drawing could not be saved"
                                                 << others;
        QTest::newRow("no drawing loaded") << "unloaded" << true
                                           << "CREATING CSV FILES|Not exported (1):\n123_1: no drawing loaded" << others;
        QTest::newRow("order climbing out") << "climbing" << true
                                            << "CREATING CSV FILES|Not exported (1):\n../x_1: not a plain file name"
                                            << others;
        QTest::newRow("empty list") << "empty" << false << "CREATING CSV FILES|Nothing to export" << QStringList();
        QTest::newRow("empty import separator") << "separator" << false
                                                << "CREATING CSV FILES|The separator of NESTING/IMPORT_CSV is empty"
                                                << QStringList();
        QTest::newRow("empty order separator") << "orderSeparator" << false
                                               << "CREATING CSV FILES|The separator of ORDER/CSV is empty"
                                               << QStringList();
        QTest::newRow("part without a route") << "route" << false
                                              << "NESTING - Create import CSV|You have non analized parts"
                                              << QStringList();
        QTest::newRow("no session") << "session" << false
                                    << "NESTING - Create import CSV|The session folder isn't created" << QStringList();
    }
    void leftOut()
    {
        QFETCH(QString, change);
        QFETCH(bool, written);
        QFETCH(QString, box);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        Boxes boxes;
        Lists lists(dir.path());
        QString session = dir.filePath("top/session");
        QDir().mkpath(session);
        KR_Nesting_ImportCsv::Settings chosen = settings();
        // Only the production part and the stock part are exported here.
        KR_Nesting_ImportCsv::Lists chosenLists = lists.lists(false, false, false);
        KR_Model_Nesting& nesting = lists.nesting;
        if (change == "unsaveable") {
            // A folder where the drawing goes; the order CSV of an earlier run beside it.
            QDir().mkpath(session + "/05-03-2024/123/123_1.dxf");
            func_WriteFile(session + "/05-03-2024/123/123_1.csv", "old");
        } else if (change == "unloaded") {
            // A false value in UserRole + 7 of the metadata cell is read as "no drawing loaded".
            nesting.item(0, KR_Model_Nesting::COL_METADATA)->setData(false, Qt::UserRole + 7);
        } else if (change == "climbing") {
            // An order of "../x" would make the name "../x_1" climb out of its folder, so it is
            // refused.
            nesting.item(0, KR_Model_Nesting::COL_ORDER)->setData("../x", Qt::UserRole);
        } else if (change == "empty") {
            // Every row is removed and the strip groups are included, but with no strips left
            // there is nothing to export.
            nesting.removeRows(0, nesting.rowCount());
            lists.stock.removeRows(0, lists.stock.rowCount());
            lists.strips.removeRows(0, lists.strips.rowCount());
            chosenLists = lists.lists(true, true, false);
        } else if (change == "separator") {
            chosen.var_Separator.clear();
        } else if (change == "orderSeparator") {
            chosen.var_OrderSeparator.clear();
        } else if (change == "route") {
            nesting.setData(nesting.index(0, KR_Model_Nesting::COL_PATH), 0, Qt::UserRole + 6);
        } else if (change == "session") {
            // This folder is never created, so the run is refused before anything is written.
            session = dir.filePath("top/missing");
        }
        KR_Nesting_ImportCsv run(chosenLists, chosen);
        QCOMPARE(run.func_Run(nullptr, session, var_Time), written);
        QVERIFY(boxes.var_Boxes.contains(box));
        if (change == "unsaveable") {
            QVERIFY(QFileInfo(session + "/05-03-2024/123/123_1.dxf").isDir());
            QVERIFY(!QFileInfo::exists(session + "/05-03-2024/123/123_1.csv"));
        } else {
            QCOMPARE(filesUnder(session), files);
        }
        // Nothing beside the session folder.
        QCOMPARE(QDir(dir.filePath("top")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"session"});
        // A run that wrote a list holds only the stock row, one line.
        if (written)
            QCOMPARE(readAll(run.var_ImportPath).count('\n'), 1);
    }

    // The width is printed without trailing zeros: 100 as "100", 98.5 as "98.5". A null date
    // prints as "00-00-0000".
    void names_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<QString>("upstand");
        QTest::newRow("whole millimetres") << 100.0 << "05-03-2024_123_100_Ups" << "100_Upstand";
        QTest::newRow("half a millimetre, as the label matching reads it") << 98.5 << "05-03-2024_123_98.5_Ups"
                                                                           << "98.5_Upstand";
        QTest::newRow("four inches") << 101.6 << "05-03-2024_123_101.6_Ups" << "101.6_Upstand";
        QTest::newRow("zero") << 0.0 << "05-03-2024_123_0_Ups" << "0_Upstand";
    }
    void names()
    {
        QFETCH(double, width);
        QFETCH(QString, strip);
        QFETCH(QString, upstand);
        QCOMPARE(KR_Nesting_Names::func_StripName(var_Date, "123", width), strip);
        QCOMPARE(KR_Nesting_Names::func_UpstandName(width), upstand);
        QCOMPARE(KR_Nesting_Names::func_StripName(QDate(), "123", width).left(11), QStringLiteral("00-00-0000_"));
    }

    void imperialStripRow()
    {
        QTemporaryDir dir;
        Boxes boxes;
        KR_Model_Upstands upstands(nullptr);
        KR_Model_Strips strips(nullptr);
        Nesting::KR_ProxyModel_Upstands::func_SetStdWidths({101.6});
        func_AddGroup(upstands, 3, "Q1", 2540, 101.6, 25.4);
        func_AddStrip(strips, 3, var_Date, "9", {"1"});
        KR_Nesting_ImportCsv::Lists lists;
        lists.var_Upstands = &upstands;
        lists.var_Strips = &strips;
        lists.var_IncludeStd = true;
        // In inches the order row carries 2540 mm as 100, 101.6 as 4 and 25.4 as 1. The drawing
        // stays in millimetres: 2540 by 102.1, the width plus 0.5.
        KR_Nesting_ImportCsv run(lists, settings(1));
        QVERIFY(run.func_Run(nullptr, dir.path(), var_Time));
        QCOMPARE(readAll(dir.filePath("Strips_Q1/05-03-2024_9_101.6_Ups.csv")),
                 QByteArray("Standard;;Q1;;1;100;4;1;;05-03-2024;;;;;;;;+;;\r\n"));
        KR_DxfR12 drawing;
        QVERIFY(drawing.func_LoadDxfFile(dir.filePath("Strips_Q1/05-03-2024_9_101.6_Ups.dxf"), 0));
        QCOMPARE(drawing.func_CalculateDrawingRect().size(), QSizeF(2540, 102.1));
    }

    void stockRows()
    {
        KR_Model_StockProducts model(nullptr);
        using Row = Dialog_StockProduction::KR_RowData;
        // Rows come out in SKU order, so Q1 is row 0 although Q2 was added first. "../up" is
        // refused and returned as "../up 1", and the two valid parts give two rows.
        KR_Nesting_StockRows::StockMap map;
        map["Q2"] = {Row{"WT", "600", "Q2", "I1", 600, 300, 1}};
        map["Q1"] = {Row{"WT", "600", "Q1", "I1", 600, 300, 2}, Row{"../up", "1", "Q1", "I2", 10, 10, 1}};
        QCOMPARE(KR_Nesting_StockRows::func_StockToNesting(&model, &map, "P:/Stock"), QStringList{"../up 1"});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(0, KR_Model_StockProducts::COL_SKU)->data(Qt::UserRole).toString(), QStringLiteral("Q1"));
        // The drawing path is the stock folder, then the name as a folder, then "name.size.dxf".
        QCOMPARE(model.func_GetMetaData(0).path, QStringLiteral("P:/Stock/WT/WT.600.dxf"));
        QCOMPARE(model.func_GetMetaData(0).values.size(), 20);
        // The same part again tops up its row and resets its cells.
        model.item(0, KR_Model_StockProducts::COL_STATUS)->setData(2, Qt::UserRole + 5);
        QMap<QString, QList<Row>> again;
        again["Q1"] = {Row{"WT", "600", "Q1", "I1", 600, 300, 5}};
        KR_Nesting_StockRows::func_StockToNesting(&model, &again, "P:/Stock");
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(0, KR_Model_StockProducts::COL_QTY)->data(Qt::UserRole).toInt(), 7);
        QCOMPARE(model.item(0, KR_Model_StockProducts::COL_STATUS)->data(Qt::UserRole + 5).toInt(), 3);

        Dialog_StockProduction::KR_RowData data{"WT", "600", "Q1", "I1", 254, 127, 1};
        // With units 1 and 25.4 mm per inch, 254 becomes 10, 127 becomes 5 and the thickness 19
        // becomes 19 / 25.4.
        const QVariantList inches = KR_Nesting_StockRows::func_ValueList(data, 19, 1, 25.4);
        QCOMPARE(inches.at(5).toDouble(), 10.0);
        QCOMPARE(inches.at(6).toDouble(), 5.0);
        QCOMPARE(inches.at(7).toDouble(), 19 / 25.4);
        QCOMPARE(inches.at(0).toString(), QStringLiteral("Stock"));
        QCOMPARE(inches.at(15).toString(), QStringLiteral("WT"));
    }

    void extraUpstands()
    {
        // The shared display units are set to millimetres before the widths are read.
        TQuenlow_NS::var_UnitsDisplay = 0;
        KR_Model_Upstands upstands(nullptr);
        Nesting::KR_ProxyModel_Upstands::func_SetStdWidths({75.0, 120.0});
        func_AddGroup(upstands, 1, "Q1", 3000, 120, 20);
        func_AddGroup(upstands, 2, "Q1", 3000, 75, 20);
        const QMap<double, QString> widths =
            KR_Nesting_StockRows::func_GetExtraWidths(" 50,75,,100 ", upstands.func_GetProxy(0));
        // The widths come back as map keys in ascending order, with 75 appearing once although it
        // is both listed and a group width.
        QCOMPARE(widths.keys(), (QList<double>{0, 50, 75, 100, 120}));

        KR_Model_ExtraUpstands extra(nullptr);
        // The same SKU and width added twice stay one row, which keeps the true flag of the second
        // call in column 5. Width 100 adds the second row.
        KR_Nesting_StockRows::func_AddExtraUpstand(&extra, "Q1", 75, false);
        KR_Nesting_StockRows::func_AddExtraUpstand(&extra, "Q1", 75, true);
        KR_Nesting_StockRows::func_AddExtraUpstand(&extra, "Q1", 100, true);
        QCOMPARE(extra.rowCount(), 2);
        QCOMPARE(extra.item(0, 5)->data(Qt::UserRole).toBool(), true);
        // An SKU the slab stock does not know.
        QCOMPARE(extra.item(0, 2)->data(Qt::UserRole).toDouble(), -1.0);
    }
};

QTEST_MAIN(tst_KR_Nesting_Export)
#include "tst_KR_Nesting_Export.moc"
