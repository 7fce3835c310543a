// The returned slab folders of the nesting program: scan, database check and
// balancing, on temporary folders with the check and the stock given as functions.
#include "KR_NestedSlabs.h"

#include <QDir>
#include <QFile>
#include <QSizeF>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Builds slab folders in a temporary directory and runs KR_NestedSlabs over them, with fixed stock
// functions in place of a database. Each folder holds an ID.csv label list and, optionally, an
// ID.pgm saw program; kCut10000 is a one-cut program whose single G01 move the tests count as a
// cut length of 10000. func_AnalizeSlabs lists the folders, asks var_Check about each one when it
// is set, and fills var_SlabData records indexed by the SLAB_ keys along with a label map per SKU.
// func_Balance then keeps only the slab IDs it is given, clamps their areas, and reports every
// dropped folder through var_Skipped and func_SkippedText.
const QByteArray kCut10000("$ START ,Lama\nG01 X10000\n$ END ,Lama\n");

bool func_Write(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    // True only when the file opened and every byte was written, so a short write also counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size();
}

// A slab folder with its label list and (when pProgram is not null) its program.
bool func_MakeSlab(const QString& pRoot, const QString& pSlabID, const QByteArray& pCsv, const QByteArray& pProgram)
{
    if (!QDir(pRoot).mkpath(pSlabID))
        return false;
    const QString folder = QDir(pRoot).filePath(pSlabID);
    // A null pCsv writes no label list at all, while an empty but non-null one writes an empty
    // file; the two cases produce different skip reasons.
    if (!pCsv.isNull() && !func_Write(QStringLiteral("%1/%2.csv").arg(folder, pSlabID), pCsv))
        return false;
    // A null pProgram leaves the folder without a .pgm, which is how tests build slabs that have
    // no cut length.
    return pProgram.isNull() || func_Write(QStringLiteral("%1/%2.pgm").arg(folder, pSlabID), pProgram);
}

// A scanner with fixed settings and stock: usable length 3000 and thickness 20
// for SKUs beginning with "Q", unknown otherwise.
void func_Setup(KR_NestedSlabs& pSlabs)
{
    pSlabs.var_Settings = KR_NestedSlabs::Settings();
    pSlabs.var_Settings.var_Separator = QStringLiteral(";");
    // -1 is the stock's mark for an unknown SKU; partKinds expects it to give no upstand area,
    // never a negative one.
    pSlabs.var_UsableLength = [](const QString& pSKU) { return pSKU.startsWith(QLatin1Char('Q')) ? 3000.0 : -1.0; };
    pSlabs.var_Thickness = [](const QString& pSKU) { return pSKU.startsWith(QLatin1Char('Q')) ? 20.0 : 0.0; };
    // Without a check function the scan keeps every folder; the second run of failedCheckInScan
    // relies on this.
    pSlabs.var_Check = nullptr;
}
} // namespace

class tst_KR_NestedSlabs : public QObject
{
    Q_OBJECT

private slots:
    void areas_data();
    void areas();
    void partKinds_data();
    void partKinds();
    void folders();
    void check_data();
    void check();
    void failedCheckInScan();
    void balancing_data();
    void balancing();
    void unreadableAndUnmatched();
};

void tst_KR_NestedSlabs::areas_data()
{
    // CSV fields are name;x;y;angle;height;width, as the expected sizes show (1400;3000 becomes
    // 3000 x 1400); label is the x, y and angle of the last row named P1.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("labelsInInches");
    QTest::addColumn<bool>("programsInInches");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("machining");
    QTest::addColumn<QList<double>>("label");

    // 3000 x 1400, margins 30, blade 3.5, cut 10000.
    QTest::newRow("millimetres") << QByteArray("P1;10.12345;20;90;1400;3000\n") << kCut10000 << false << false
                                 << QSizeF(3000, 1400) << 295400.0 << QList<double>{10.123, 20.0, 90.0};
    // Millimetres row: total 4,200,000, inner 2940 x 1340 = 3,939,600, border 260,400, plus 3.5 x
    // 10000 = 35,000 gives 295,400, and x 10.12345 is kept to three decimals as 10.123. With no
    // .pgm only the 260,400 border remains.
    QTest::newRow("no program: no cut") << QByteArray("P1;10;20;0;1400;3000\n") << QByteArray() << false << false
                                        << QSizeF(3000, 1400) << 3000.0 * 1400 - 2940.0 * 1340
                                        << QList<double>{10.0, 20.0, 0.0};
    // Labels in inches: size and position converted, the angle is not.
    QTest::newRow("labels in inches") << QByteArray("P1;1.5;2;45;50;100\n") << kCut10000 << true << false
                                      << QSizeF(2540, 1270) << 2540.0 * 1270 - 2480.0 * 1210 + 3.5 * 10000
                                      << QList<double>{38.1, 50.8, 45.0};
    // A program in inches converts only the cut length.
    QTest::newRow("program in inches") << QByteArray("P1;10;20;0;1400;3000\n")
                                       << QByteArray("$ START ,Lama\nG01 X100\n$ END ,Lama\n") << false << true
                                       << QSizeF(3000, 1400) << 3000.0 * 1400 - 2940.0 * 1340 + 3.5 * 2540
                                       << QList<double>{10.0, 20.0, 0.0};
    // The size comes from the last row.
    QTest::newRow("last row's size") << QByteArray("P1;1;2;0;1000;2000\nP1;3;4;0;1400;3000\n") << kCut10000 << false
                                     << false << QSizeF(3000, 1400) << 295400.0 << QList<double>{3.0, 4.0, 0.0};
}

void tst_KR_NestedSlabs::areas()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, program);
    QFETCH(bool, labelsInInches);
    QFETCH(bool, programsInInches);
    QFETCH(QSizeF, size);
    QFETCH(double, machining);
    QFETCH(QList<double>, label);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // func_MakeSlab skips the .pgm only for a null array, so an empty program is turned into a
    // null one here.
    QVERIFY(func_MakeSlab(dir.path(), QStringLiteral("Q1_0001"), csv, program.isEmpty() ? QByteArray() : program));

    KR_NestedSlabs slabs;
    func_Setup(slabs);
    slabs.var_Settings.var_LabelsInInches = labelsInInches;
    slabs.var_Settings.var_ProgramsInInches = programsInInches;
    KR_NestedSlabs::SlabLabels labels;
    // Only folders for SKU Q1 are scanned; labels receives SKU, then slab, then label name, then
    // its rows.
    slabs.func_AnalizeSlabs(dir.path(), {QStringLiteral("Q1")}, &labels);

    QCOMPARE(slabs.var_SlabData.keys(), QStringList{QStringLiteral("Q1_0001")});
    const QVariantList record = slabs.var_SlabData.value(QStringLiteral("Q1_0001"));
    // Every record has exactly SLAB_KEYS entries, read by index through the SLAB_ constants.
    QCOMPARE(record.size(), int(KR_NestedSlabs::SLAB_KEYS));
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_SKU).toString(), QStringLiteral("Q1"));
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_SIZE).toSizeF(), size);
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_THICKNESS).toDouble(), 20.0);
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_AREA_TOTAL).toDouble(), size.width() * size.height());
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble(), machining);
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_PROGRAM).toByteArray(), program);
    // A label name maps to a list of rows, and last() is the latest one; the "last row's size"
    // case checks that a repeated P1 ends with {3, 4, 0}.
    QCOMPARE(labels.value(QStringLiteral("Q1")).value(QStringLiteral("Q1_0001")).value(QStringLiteral("P1")).last(),
             label);

    // Balancing keeps the figures of a slab within its total.
    slabs.func_Balance({QStringLiteral("Q1_0001")});
    const QVariantList balanced = slabs.var_SlabData.value(QStringLiteral("Q1_0001"));
    // Used area is zero here, so machining stays whole and scrap is the rest: for example
    // 4,200,000 - 295,400 = 3,904,600.
    QCOMPARE(balanced.at(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble(), machining);
    QCOMPARE(balanced.at(KR_NestedSlabs::SLAB_AREA_SCRAP).toDouble(), size.width() * size.height() - machining);
    // Nothing was dropped, so the skipped text is empty rather than just a heading.
    QCOMPARE(slabs.func_SkippedText(), QString());
}

void tst_KR_NestedSlabs::partKinds_data()
{
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<double>("used");
    QTest::addColumn<int>("upstands");
    QTest::addColumn<int>("strips");

    // The numeric prefix is the upstand width: 120 x usable length 3000 = 360,000 used area.
    QTest::newRow("width upstand") << "Q1" << QByteArray("120_Upstand;1;1;0;1400;3000\n") << 360000.0 << 1 << 0;
    // A non-numeric prefix still counts as an upstand but adds no area.
    QTest::newRow("named upstand") << "Q1" << QByteArray("ABC_Upstand;1;1;0;1400;3000\n") << 0.0 << 1 << 0;
    // An SKU the stock lacks has no usable length: counted, no area (never negative).
    QTest::newRow("unknown SKU") << "X9" << QByteArray("120_Upstand;1;1;0;1400;3000\n") << 0.0 << 1 << 0;
    // The two dated "_Ups" labels count as strip labels and O1_P1 as an ordinary part; only
    // 60_Upstand adds area, 60 x 3000 = 180,000.
    QTest::newRow("strips and parts") << "Q1"
                                      << QByteArray("12-05-2026_O1_Ups;1;1;0;1400;3000\nO1_P1;1;1;0;1400;3000\n"
                                                    "12-05-2026_O2_Ups;1;1;0;1400;3000\n60_Upstand;1;1;0;1400;3000\n")
                                      << 180000.0 << 1 << 2;
}

void tst_KR_NestedSlabs::partKinds()
{
    QFETCH(QString, sku);
    QFETCH(QByteArray, csv);
    QFETCH(double, used);
    QFETCH(int, upstands);
    QFETCH(int, strips);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is named SKU_7, so the slab's SKU is the text before the underscore.
    const QString slabID = sku + QStringLiteral("_7");
    QVERIFY(func_MakeSlab(dir.path(), slabID, csv, kCut10000));

    KR_NestedSlabs slabs;
    func_Setup(slabs);
    KR_NestedSlabs::SlabLabels labels;
    // An empty SKU list scans every sub-folder, as the folders test shows.
    slabs.func_AnalizeSlabs(dir.path(), {}, &labels);

    const QVariantList record = slabs.var_SlabData.value(slabID);
    QCOMPARE(record.size(), int(KR_NestedSlabs::SLAB_KEYS));
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), used);
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_EXTRA_UPSTANDS).toInt(), upstands);
    QCOMPARE(record.at(KR_NestedSlabs::SLAB_STRIP_LABELS).toInt(), strips);
    // Every label name in these rows is distinct, so the number of names equals the number of CSV
    // lines.
    QCOMPARE(labels.value(sku).value(slabID).size(), csv.count('\n'));
}

void tst_KR_NestedSlabs::folders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Names ending in "file" become plain files, so the listing can be shown to skip them.
    for (const QString name : {"A.B_2", "a.b_1", "A.BC_1", "C_1", "A.B_file"})
        QVERIFY(name.endsWith(QLatin1String("file")) ? func_Write(dir.filePath(name), "x") : QDir(dir.path()).mkdir(name));

    // The filter of A.B also lists folders of A.BC, not those of a.b; files are never listed.
    QCOMPARE(KR_NestedSlabs::func_ListSlabFolders(dir.path(), {"A.B", "A.B"}), (QStringList{"A.B_2", "A.BC_1"}));
    // Folders from several SKUs are merged into one sorted list.
    QCOMPARE(KR_NestedSlabs::func_ListSlabFolders(dir.path(), {"C", "A.BC"}), (QStringList{"A.BC_1", "C_1"}));
    // No SKU: every sub-folder, sorted ignoring case.
    QCOMPARE(KR_NestedSlabs::func_ListSlabFolders(dir.path(), {}), (QStringList{"a.b_1", "A.B_2", "A.BC_1", "C_1"}));
    // A missing root yields an empty list rather than an error.
    QVERIFY(KR_NestedSlabs::func_ListSlabFolders(dir.filePath("missing"), {}).isEmpty());
}

void tst_KR_NestedSlabs::check_data()
{
    QTest::addColumn<QString>("answers"); // one letter a folder: n new, k known, f failed
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QString>("error");

    QTest::newRow("all new") << "nnn" << QStringList{"S_1", "S_2", "S_3"} << QStringList() << QString();
    // A folder the check reports as known is dropped silently, without a skip entry.
    QTest::newRow("known dropped") << "nkn" << QStringList{"S_1", "S_3"} << QStringList() << QString();
    // Fail closed: the failing folder and those after it are dropped, listed once.
    QTest::newRow("failure drops the unchecked") << "nfn" << QStringList{"S_1"}
                                                 << QStringList{"S_2: not checked", "S_3: not checked"}
                                                 << QStringLiteral("Lost connection");
    // Failing on the first folder leaves nothing kept and every folder listed as not checked.
    QTest::newRow("failure first") << "fnn" << QStringList()
                                   << QStringList{"S_1: not checked", "S_2: not checked", "S_3: not checked"}
                                   << QStringLiteral("Lost connection");
}

void tst_KR_NestedSlabs::check()
{
    QFETCH(QString, answers);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, skipped);
    QFETCH(QString, error);

    const QStringList folders{"S_1", "S_2", "S_3"};
    QStringList asked;
    KR_NestedSlabs slabs;
    func_Setup(slabs);
    // The fake check answers with the letter at the folder's position; 'f' also fills the error
    // text that func_CheckSlabFolders stores in var_CheckError.
    slabs.var_Check = [&](const QString& pSlabID, QString* pError) {
        asked.append(pSlabID);
        const QChar answer = answers.at(folders.indexOf(pSlabID));
        if (answer == QLatin1Char('f'))
        {
            *pError = QStringLiteral("Lost connection");
            return KR_NestedSlabs::CHECK_FAILED;
        }
        return answer == QLatin1Char('n') ? KR_NestedSlabs::CHECK_NEW : KR_NestedSlabs::CHECK_KNOWN;
    };
    QCOMPARE(slabs.func_CheckSlabFolders(folders), kept);
    QCOMPARE(slabs.var_Skipped, skipped);
    QCOMPARE(slabs.var_CheckError, error);
    // Nothing is asked after a failure.
    const int failed = answers.indexOf(QLatin1Char('f'));
    // For "nfn" the index of f is 1, so only 2 folders are asked; with no failure all 3 are.
    QCOMPARE(asked.size(), failed < 0 ? folders.size() : failed + 1);
}

void tst_KR_NestedSlabs::failedCheckInScan()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString id : {"Q1_1", "Q1_2", "Q1_3"})
        QVERIFY(func_MakeSlab(dir.path(), id, "P1;1;1;0;1400;3000\n", kCut10000));

    KR_NestedSlabs slabs;
    func_Setup(slabs);
    // The failure falls on the middle folder, so Q1_1 is kept and Q1_2 and Q1_3 become not
    // checked.
    slabs.var_Check = [](const QString& pSlabID, QString* pError) {
        if (pSlabID == QLatin1String("Q1_2"))
        {
            *pError = QStringLiteral("MySQL server has gone away");
            return KR_NestedSlabs::CHECK_FAILED;
        }
        return KR_NestedSlabs::CHECK_NEW;
    };
    KR_NestedSlabs::SlabLabels labels;
    slabs.func_AnalizeSlabs(dir.path(), {"Q1"}, &labels);
    QCOMPARE(slabs.var_SlabData.keys(), QStringList{"Q1_1"});
    // Labels are gathered only for folders that passed the check.
    QCOMPARE(labels.value("Q1").keys(), QStringList{"Q1_1"});
    QCOMPARE(slabs.var_CheckError, QStringLiteral("MySQL server has gone away"));

    // Balancing afterwards lists each slab once.
    slabs.func_Balance({"Q1_1"});
    // The check's skip entries already sit in var_Skipped, and func_Balance must not add them a
    // second time.
    QCOMPARE(slabs.func_SkippedText(), QStringLiteral("Slabs skipped:\nQ1_2: not checked\nQ1_3: not checked"));

    // A second run starts from scratch.
    slabs.var_Check = nullptr;
    labels.clear();
    // A new scan resets var_SlabData, var_Skipped and var_CheckError before filling them again.
    slabs.func_AnalizeSlabs(dir.path(), {"Q1"}, &labels);
    QCOMPARE(slabs.var_SlabData.keys(), (QStringList{"Q1_1", "Q1_2", "Q1_3"}));
    QVERIFY(slabs.var_Skipped.isEmpty());
    QVERIFY(slabs.var_CheckError.isEmpty());
}

void tst_KR_NestedSlabs::balancing_data()
{
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("machining");
    QTest::addColumn<double>("usedAfter");
    QTest::addColumn<double>("machiningAfter");
    QTest::addColumn<double>("scrap");

    // Total 4,200,000.
    QTest::newRow("within the total") << 1000000.0 << 295400.0 << 1000000.0 << 295400.0 << 2904600.0;
    // Only 200,000 remains after a used area of 4,000,000, so machining is cut to that and scrap
    // to 0.
    QTest::newRow("machining cut to the rest") << 4000000.0 << 295400.0 << 4000000.0 << 200000.0 << 0.0;
    // A used area above the total is cut to 4,200,000, which leaves nothing for machining or
    // scrap.
    QTest::newRow("used cut to the total") << 5000000.0 << 295400.0 << 4200000.0 << 0.0 << 0.0;
}

void tst_KR_NestedSlabs::balancing()
{
    QFETCH(double, used);
    QFETCH(double, machining);
    QFETCH(double, usedAfter);
    QFETCH(double, machiningAfter);
    QFETCH(double, scrap);

    KR_NestedSlabs slabs;
    func_Setup(slabs);
    QVariantList record;
    // The record is built by position: SKU, size, thickness, total 4,200,000, then the row's used
    // and machining areas, in the order of the SLAB_ indices this test reads back.
    record << "Q1" << QSizeF(3000, 1400) << 20.0 << 4200000.0 << used << machining << 0.0 << 0 << 0 << 0 << 0
           << QString() << QStringList() << 0 << QByteArray();
    slabs.var_SlabData.insert("Q1_1", record);
    // The slab is listed as kept, so only the area clamping acts on it.
    slabs.func_Balance({"Q1_1"});
    const QVariantList balanced = slabs.var_SlabData.value("Q1_1");
    QCOMPARE(balanced.at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), usedAfter);
    QCOMPARE(balanced.at(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble(), machiningAfter);
    QCOMPARE(balanced.at(KR_NestedSlabs::SLAB_AREA_SCRAP).toDouble(), scrap);
}

void tst_KR_NestedSlabs::unreadableAndUnmatched()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(func_MakeSlab(dir.path(), "Q1_1", "P1;1;1;0;1400;3000\n", kCut10000));
    QVERIFY(func_MakeSlab(dir.path(), "Q1_2", QByteArray(), kCut10000)); // no label list
    QVERIFY(func_MakeSlab(dir.path(), "Q1_3", "\n", kCut10000));         // no rows
    QVERIFY(func_MakeSlab(dir.path(), "Q1_4", "P2;1;1;0;1400;3000\n", QByteArray()));

    KR_NestedSlabs slabs;
    func_Setup(slabs);
    KR_NestedSlabs::SlabLabels labels;
    slabs.func_AnalizeSlabs(dir.path(), {"Q1"}, &labels);
    // A record is made for every folder, even one whose label list cannot be read.
    QCOMPARE(slabs.var_SlabData.size(), 4);
    // Unread label lists leave the record as made.
    for (const QString id : {"Q1_2", "Q1_3"})
    {
        const QVariantList record = slabs.var_SlabData.value(id);
        // Without readable labels the size keeps its invalid default of -1 x -1 and the total
        // stays 0, while the program is still read.
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_SIZE).toSizeF(), QSizeF(-1, -1));
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_AREA_TOTAL).toDouble(), 0.0);
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_PROGRAM).toByteArray(), kCut10000);
    }
    // A folder without a .pgm gets an empty program.
    QVERIFY(slabs.var_SlabData.value("Q1_4").at(KR_NestedSlabs::SLAB_PROGRAM).toByteArray().isEmpty());

    slabs.func_Balance({"Q1_1"});
    // Only the listed slab survives; every other record is removed.
    QCOMPARE(slabs.var_SlabData.keys(), QStringList{"Q1_1"});
    QCOMPARE(slabs.var_Skipped.size(), 3);
    // Skip entries follow folder order: a read failure carries the CSV reader's prefix and
    // message, an empty list gives "no labels", and a readable slab left out of the kept list
    // gives "no part matched".
    QVERIFY(slabs.var_Skipped.at(0).startsWith("Q1_2: PROMETEC CSV: "));
    QCOMPARE(slabs.var_Skipped.at(1), QStringLiteral("Q1_3: no labels"));
    QCOMPARE(slabs.var_Skipped.at(2), QStringLiteral("Q1_4: no part matched"));
}

QTEST_GUILESS_MAIN(tst_KR_NestedSlabs)
#include "tst_KR_NestedSlabs.moc"
