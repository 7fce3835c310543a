// The saw program analyser: cutting moves, cut length, file loading and drawing.

#include "KR_PGM_Scene.h"
#include "PGM_Analyzer.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using PGM_Analyzer::KR_PGM_Base;
using PGM_Analyzer::KR_PGM_Scene;

namespace
{
// The analyser counts moves only on lines after a start-marker line and before an end-marker line;
// the parse rows below show which spellings of these markers still match.
const char* const kStart = "$ START ,Lama";
const char* const kEnd = "$ END ,Lama";

// Lines joined with line feeds, the first and last framed by the block markers.
QByteArray func_Block(const QList<QByteArray>& pLines)
{
    // The marker lines are added as well, so each text built here is one closed block that starts
    // from the origin.
    QByteArray text = QByteArray(kStart) + '\n';
    for (const QByteArray& line : pLines)
        text += line + '\n';
    return text + kEnd + '\n';
}
} // namespace

class tst_KR_PGM_Analyzer : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void loadFile();
    void drawScene();
};

// Each row gives a program text and what parsing it must yield: the number of cutting segments,
// their summed length and the end point of the last one.
void tst_KR_PGM_Analyzer::parse_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("segments");
    QTest::addColumn<double>("cutLength");
    // End point of the last segment (ignored without segments).
    QTest::addColumn<double>("lastX");
    QTest::addColumn<double>("lastY");

    QTest::newRow("empty") << QByteArray() << 0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("no start marker") << QByteArray("G01 X100 Y0\nG01 X100 Y50\n") << 0 << 0.0 << 0.0 << 0.0;
    // From the origin, G0 X100 Y0 cuts 100 and G01 X100 Y50 cuts 50, so two segments total 150 and
    // end at (100,50).
    QTest::newRow("G0 and G01 are cuts") << func_Block({"G0 X100 Y0", "G01 X100 Y50"}) << 2 << 150.0 << 100.0 << 50.0;
    // The moves to Z5 and back to Z0 bring the position to (200,0) but add no segment; only the
    // Y30 move, 30 long, counts.
    QTest::newRow("Z off the plane") << func_Block({"G01 X100 Z5", "G01 X200 Z0", "G01 Y30"}) << 1 << 30.0 << 200.0
                                     << 30.0;
    // Only G01 X10 cuts, 10 long: G1, g01 and G00 are not taken as move words, and a G01 with no
    // axis word adds nothing.
    QTest::newRow("other G words and bare G01 do not move")
        << func_Block({"G01 X10", "G1 X100", "g01 X100", "G00 X100", "G01"}) << 1 << 10.0 << 10.0 << 0.0;
    QTest::newRow("no G word, no move") << func_Block({"X50 Y20"}) << 0 << 0.0 << 0.0 << 0.0;
    // After G91 each X is added to the position, 0 to 10 to 20, giving two cuts of 10.
    QTest::newRow("G91 relative") << func_Block({"G91", "G01 X10", "G01 X10"}) << 2 << 20.0 << 20.0 << 0.0;
    // The relative X10 reaches (10,0); after G90 the X15 is absolute, a cut of 5, so 15 in all.
    QTest::newRow("G90 back to absolute") << func_Block({"G91", "G01 X10", "G90", "G01 X15"}) << 2 << 15.0 << 15.0
                                          << 0.0;
    // The G158 offset is added to the programmed X: X10 lands at 1010, one cut of 1010 from the
    // origin.
    QTest::newRow("G158 offset") << func_Block({"G158 X1000", "G01 X10 Y0"}) << 1 << 1010.0 << 1010.0 << 0.0;
    // From (5,0), G158 X1000 shifts X even though the next move names only Y50, so it goes to
    // (1005,50), a cut of hypot(1000,50).
    QTest::newRow("G158 pending on an axis not given")
        << func_Block({"G01 X5", "G158 X1000", "G01 Y50"}) << 2 << 5.0 + std::hypot(1000.0, 50.0) << 1005.0 << 50.0;
    // Both offsets are added at the next move: X5 plus 1000 and the unchanged Y 0 plus 7 end at
    // (1005,7).
    QTest::newRow("G158 keeps the position") << func_Block({"G01 X5", "G158 X1000 Y7", "G01 X5"}) << 2
                                             << 5.0 + std::hypot(1000.0, 7.0) << 1005.0 << 7.0;
    // A G91 after G01 on the same line leaves the mode absolute, so X20 on the next line moves
    // from 10 to 20: 10 + 10.
    QTest::newRow("G91 after the move word has no effect") << func_Block({"G01 X10 G91", "G01 X20"}) << 2 << 20.0
                                                           << 20.0 << 0.0;
    // When an axis is named twice on a line, the later value is used.
    QTest::newRow("last axis word counts") << func_Block({"G01 X5 X7"}) << 1 << 7.0 << 7.0 << 0.0;
    // Words are split where a letter follows a number, so N10G01X100Y0 still reads as one move to
    // X100.
    QTest::newRow("words without separators") << func_Block({"N10G01X100Y0"}) << 1 << 100.0 << 100.0 << 0.0;
    // Axis letters may be lower-case and values may carry a sign or begin at the point: the cut to
    // (-12.5,0.5) is hypot(12.5,0.5).
    QTest::newRow("lower-case axes, signs and bare fractions")
        << func_Block({"G01 x-12.5 y.5"}) << 1 << std::hypot(12.5, 0.5) << -12.5 << 0.5;
    // The G01 X10 on the marker line itself is not parsed; only Y10 on the next line cuts.
    QTest::newRow("start marker line does not move")
        << QByteArray("$ START ,Lama G01 X10\nG01 Y10\n$ END ,Lama\n") << 1 << 10.0 << 0.0 << 10.0;
    // G91 from the first block still holds in the second; the X500 between the blocks is skipped,
    // so 10 + 10 = 20.
    QTest::newRow("state runs on across blocks")
        << QByteArray("$ START ,Lama\nG91\nG01 X10\n$ END ,Lama\nG01 X500\n$ START ,Lama\nG01 X10\n$ END ,Lama\n") << 2
        << 20.0 << 20.0 << 0.0;
    // The start marker matches with extra spaces and a shortened name, CR LF and tabs are
    // accepted, and a block with no end runs to the end of the text: 30 then 40, 70 in all.
    QTest::newRow("loose markers, CR LF, unclosed block")
        << QByteArray("  $   START ,Lam \r\nG01\tX30\r\nG01 X30 Y40\r\n") << 2 << 70.0 << 30.0 << 40.0;
    // A line that begins like the end marker closes the block even with extra letters, so the G01
    // X20 after it is ignored.
    QTest::newRow("end marker closes") << QByteArray("$ START ,Lama\nG01 X10\n$ END ,Lamaaa\nG01 X20\n") << 1
                                       << 10.0 << 10.0 << 0.0;
}

// Each row is parsed into a fresh object; every segment's fields and its length against its own
// end points are checked, then the cut length and a repeated parse.
void tst_KR_PGM_Analyzer::parse()
{
    QFETCH(QByteArray, program);
    QFETCH(int, segments);
    QFETCH(double, cutLength);
    QFETCH(double, lastX);
    QFETCH(double, lastY);

    KR_PGM_Base pgm(nullptr);
    pgm.func_ParsePgm(program);
    QCOMPARE(pgm.var_Segments.size(), segments);
    for (const PGM_Analyzer::PgmSegment& segment : pgm.var_Segments)
    {
        // Every segment produced here carries type 1 and reserved 0.
        QCOMPARE(segment.var_Type, 1);
        QCOMPARE(segment.var_Reserved, 0);
        QVERIFY(segment.var_Length > 0.0);
        QCOMPARE(segment.var_Length, std::hypot(segment.var_EndX - segment.var_StartX,
                                                segment.var_EndY - segment.var_StartY));
    }
    if (segments > 0)
    {
        QCOMPARE(pgm.var_Segments.last().var_EndX, lastX);
        QCOMPARE(pgm.var_Segments.last().var_EndY, lastY);
    }
    // The free function totals the same program text without an object.
    QCOMPARE(PGM_Analyzer::func_GetPgmCutLength(program), cutLength);
    // A second parse starts over.
    pgm.func_ParsePgm(program);
    QCOMPARE(pgm.var_Segments.size(), segments);
    // Parsing alone never sets a slab size; it stays (-1,-1).
    QCOMPARE(pgm.var_SlabSize, QSizeF(-1.0, -1.0));
}

void tst_KR_PGM_Analyzer::loadFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.pgm"));
    KR_PGM_Base pgm(nullptr);
    // A file that cannot be opened makes the load fail and leaves the slab size unset.
    QVERIFY(!pgm.func_LoadPgmFile(QSizeF(3000, 1400), missing));
    QCOMPARE(pgm.var_SlabSize, QSizeF(-1.0, -1.0));
    // Given a path it cannot read, the free function returns 0.
    QCOMPARE(PGM_Analyzer::func_GetPgmCutLength(missing), 0.0);

    const QString path = dir.filePath(QStringLiteral("slab.pgm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(func_Block({"G0 X100 Y0", "G01 X100 Y50"}));
    file.close();
    // A successful load stores the slab size it was given together with the parsed segments.
    QVERIFY(pgm.func_LoadPgmFile(QSizeF(3000, 1400), path));
    QCOMPARE(pgm.var_SlabSize, QSizeF(3000, 1400));
    QCOMPARE(pgm.var_Segments.size(), 2);
    QCOMPARE(PGM_Analyzer::func_GetPgmCutLength(path), 150.0);
}

void tst_KR_PGM_Analyzer::drawScene()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("slab.pgm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(func_Block({"G01 X100 Y0", "G01 X100 Y50"}));
    file.close();

    KR_PGM_Scene scene(nullptr);
    QVERIFY(scene.func_LoadPgmFile(QSizeF(3000.7, 1400.2), path));
    // The scene is the slab plus 200 on each side: x from -200 to 3200 (3400 wide), y from -1600
    // to 200 (1800 high), because Y is drawn negative.
    QCOMPARE(scene.var_Scene.sceneRect(), QRectF(-200, -1600, 3400, 1800));
    QList<QGraphicsLineItem*> lines;
    QList<QGraphicsRectItem*> rects;
    for (QGraphicsItem* item : scene.var_Scene.items())
    {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
            lines.append(line);
        else if (auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item))
            rects.append(rect);
    }
    QCOMPARE(rects.size(), 1);
    // The 3000.7 by 1400.2 slab is drawn as a 3000 by 1400 rectangle above the origin, so the
    // fractions are dropped and program Y is flipped.
    QCOMPARE(rects.first()->rect(), QRectF(0, -1400, 3000, 1400));
    QCOMPARE(rects.first()->pen().color(), QColor(Qt::lightGray));
    QCOMPARE(lines.size(), 2);
    bool upward = false;
    for (QGraphicsLineItem* line : lines)
    {
        QCOMPARE(line->pen().color(), QColor(Qt::darkGreen));
        // The G01 X100 Y50 move appears as (100,0) to (100,-50), with its Y flipped.
        if (line->line() == QLineF(100, 0, 100, -50))
            upward = true;
    }
    QVERIFY(upward);

    // A second load replaces the drawing.
    QVERIFY(scene.func_LoadPgmFile(QSizeF(1000, 500), path));
    // After the reload only one rectangle and two lines remain, so the earlier items were removed.
    QCOMPARE(scene.var_Scene.items().size(), 3);
}

QTEST_MAIN(tst_KR_PGM_Analyzer)
#include "tst_KR_PGM_Analyzer.moc"
