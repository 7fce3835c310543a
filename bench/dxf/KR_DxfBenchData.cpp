/*
 * Builds DXF R12 text in memory for the reading benchmarks. Writer appends group code and value
 * pairs to one byte array and gives each entity a rising hexadecimal handle. line, arc, circle,
 * text and polyline build on pair, and part combines them into one worktop. Each public function
 * writes the header and tables first, then opens ENTITIES, adds entities, and closes with ENDSEC
 * and EOF in that order. The sized variants keep adding entities until the text nears the byte
 * count asked for.
 */
#include "KR_DxfBenchData.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>

namespace
{
class Writer
{
public:
    void pair(int pCode, const QByteArray& pValue)
    {
        // The group code is right-justified to three characters: code 8 becomes "  8" and code 10
        // becomes " 10".
        var_Text += QByteArray::number(pCode).rightJustified(3, ' ');
        var_Text += '\n';
        var_Text += pValue;
        var_Text += '\n';
    }
    // Doubles get six decimals; for example, 17.5 becomes "17.500000".
    void pair(int pCode, double pValue) { pair(pCode, QByteArray::number(pValue, 'f', 6)); }
    // Integers are right-justified to six characters; for example, 1 becomes "     1".
    void pair(int pCode, int pValue) { pair(pCode, QByteArray::number(pValue).rightJustified(6, ' ')); }
    // Pre-increment from 0x20 makes the first handle "21", and 0x2a is written in upper case as
    // "2A".
    void handle() { pair(5, QByteArray::number(++var_Handle, 16).toUpper()); }

    void line(const char* pLayer, double pX1, double pY1, double pX2, double pY2)
    {
        pair(0, "LINE");
        handle();
        pair(8, pLayer);
        pair(10, pX1);
        pair(20, pY1);
        pair(30, 0.0);
        pair(11, pX2);
        pair(21, pY2);
        pair(31, 0.0);
    }
    void arc(const char* pLayer, double pX, double pY, double pRadius, double pStart, double pEnd)
    {
        pair(0, "ARC");
        handle();
        pair(8, pLayer);
        pair(10, pX);
        pair(20, pY);
        pair(30, 0.0);
        pair(40, pRadius);
        pair(50, pStart);
        pair(51, pEnd);
    }
    void circle(const char* pLayer, double pX, double pY, double pRadius)
    {
        pair(0, "CIRCLE");
        handle();
        pair(8, pLayer);
        pair(10, pX);
        pair(20, pY);
        pair(30, 0.0);
        pair(40, pRadius);
    }
    void text(const char* pLayer, double pX, double pY, const QByteArray& pText)
    {
        pair(0, "TEXT");
        handle();
        pair(8, pLayer);
        pair(10, pX);
        pair(20, pY);
        pair(30, 0.0);
        pair(40, 25.0);
        pair(1, pText);
    }
    // A rectangle with rounded corners of radius r: four lines, four arcs.
    void roundedRect(const char* pLayer, double pX, double pY, double pW, double pH, double pR)
    {
        // The lines stop pR short of each corner so that their ends meet the arcs. For example,
        // the bottom-right arc is centred at (pX + pW - pR, pY + pR) and runs from 270 to 360
        // degrees.
        line(pLayer, pX + pR, pY, pX + pW - pR, pY);
        arc(pLayer, pX + pW - pR, pY + pR, pR, 270.0, 360.0);
        line(pLayer, pX + pW, pY + pR, pX + pW, pY + pH - pR);
        arc(pLayer, pX + pW - pR, pY + pH - pR, pR, 0.0, 90.0);
        line(pLayer, pX + pW - pR, pY + pH, pX + pR, pY + pH);
        arc(pLayer, pX + pR, pY + pH - pR, pR, 90.0, 180.0);
        line(pLayer, pX, pY + pH - pR, pX, pY + pR);
        arc(pLayer, pX + pR, pY + pR, pR, 180.0, 270.0);
    }
    void polyline(const char* pLayer, const QList<QPointF>& pPoints, double pBulge)
    {
        pair(0, "POLYLINE");
        handle();
        pair(8, pLayer);
        // Group 66 = 1 says that vertices follow and group 70 = 1 marks the polyline closed; the
        // bulge 0 at each vertex keeps the segments straight.
        pair(66, 1);
        pair(10, 0.0);
        pair(20, 0.0);
        pair(30, 0.0);
        pair(70, 1);
        for (const auto& point : pPoints) {
            pair(0, "VERTEX");
            handle();
            pair(8, pLayer);
            pair(10, point.x());
            pair(20, point.y());
            pair(30, 0.0);
            pair(42, pBulge);
        }
        pair(0, "SEQEND");
        handle();
        pair(8, pLayer);
    }

    // One worktop part at (pX, pY).
    void part(double pX, double pY, int pNumber)
    {
        // The outline is 3000 by 600. The sink (x + 400 to 1160, y + 100 to 500) and the hob (x +
        // 1600 to 2160, y + 80 to 570) lie inside it.
        roundedRect("EDGE_CUT", pX, pY, 3000.0, 600.0, 5.0);
        roundedRect("SINK_CUT", pX + 400.0, pY + 100.0, 760.0, 400.0, 20.0);
        roundedRect("HOB_CUT", pX + 1600.0, pY + 80.0, 560.0, 490.0, 10.0);
        circle("TAP_HOLE", pX + 780.0, pY + 540.0, 17.5);
        circle("TAP_HOLE", pX + 860.0, pY + 540.0, 17.5);
        // There are six drill holes from x + 2300 to x + 2800, 100 apart.
        for (int i = 0; i < 6; ++i)
            circle("DRILL", pX + 2300.0 + i * 100.0, pY + 300.0, 4.0);
        polyline("POWER_SOCKET",
                 {{pX + 2500.0, pY + 450.0}, {pX + 2580.0, pY + 450.0}, {pX + 2580.0, pY + 530.0},
                  {pX + 2500.0, pY + 530.0}},
                 0.0);
        // This line repeats the straight part of the bottom edge on its own layer.
        line("POLISH", pX, pY, pX + 3000.0, pY);
        // The label sits at y + 650, above the 600-high outline.
        text("TEXT", pX + 100.0, pY + 650.0, "PART " + QByteArray::number(pNumber));
    }

    void header()
    {
        pair(0, "SECTION");
        pair(2, "HEADER");
        pair(9, "$ACADVER");
        pair(1, "AC1009");
        // Each of these thirteen point variables gets three zero coordinates.
        const char* names[] = {"$INSBASE", "$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$VIEWCTR", "$UCSORG",
                               "$UCSXDIR", "$UCSYDIR", "$PUCSORG", "$PINSBASE", "$PEXTMIN", "$PEXTMAX"};
        for (const char* name : names) {
            pair(9, name);
            pair(10, 0.0);
            pair(20, 0.0);
            pair(30, 0.0);
        }
        // A header of the size CAD programs write (about 10 KB).
        for (int i = 0; i < 560; ++i) {
            pair(9, "$VAR" + QByteArray::number(i));
            pair(70, i % 3);
        }
        pair(0, "ENDSEC");
    }

    void tables()
    {
        pair(0, "SECTION");
        pair(2, "TABLES");
        pair(0, "TABLE");
        pair(2, "VPORT");
        pair(70, 1);
        pair(0, "VPORT");
        pair(2, "*ACTIVE");
        pair(70, 0);
        pair(10, 0.0);
        pair(20, 0.0);
        pair(0, "ENDTAB");
        pair(0, "TABLE");
        pair(2, "LTYPE");
        pair(70, 3);
        pair(0, "LTYPE");
        pair(2, "CONTINUOUS");
        pair(70, 0);
        pair(3, "Solid line");
        pair(72, 65);
        pair(73, 0);
        pair(40, 0.0);
        pair(0, "LTYPE");
        pair(2, "DASHED");
        pair(70, 0);
        pair(3, "Dashed __ __ __");
        pair(72, 65);
        pair(73, 2);
        // The pattern length is the sum of the magnitudes of the group 49 entries, where a
        // negative entry is a gap: 0.5 + 0.25 = 0.75 here, and 0.5 + 0.25 + 0 + 0.25 = 1.0 for
        // DASHDOT.
        pair(40, 0.75);
        pair(49, 0.5);
        pair(49, -0.25);
        pair(0, "LTYPE");
        pair(2, "DASHDOT");
        pair(70, 0);
        pair(3, "Dash dot __ . __ .");
        pair(72, 65);
        pair(73, 4);
        pair(40, 1.0);
        pair(49, 0.5);
        pair(49, -0.25);
        pair(49, 0.0);
        pair(49, -0.25);
        pair(0, "ENDTAB");
        pair(0, "TABLE");
        pair(2, "LAYER");
        pair(70, 8);
        const char* layers[] = {"0",        "EDGE_CUT", "SINK_CUT", "HOB_CUT",
                                "TAP_HOLE", "DRILL",    "POLISH",   "POWER_SOCKET"};
        int colour = 1;
        for (const char* layer : layers) {
            pair(0, "LAYER");
            pair(2, layer);
            pair(70, 0);
            // colour is incremented after it is written, so the check below sees the next value.
            // POLISH writes 7 and then tests 8, so it alone of these eight layers gets DASHED.
            pair(62, colour++);
            pair(6, colour == 8 ? "DASHED" : "CONTINUOUS");
        }
        pair(0, "LAYER");
        pair(2, "TEXT");
        pair(70, 0);
        // A negative colour in group 62 marks the layer as off; the TEXT layer keeps colour 7.
        pair(62, -7);
        pair(6, "CONTINUOUS");
        pair(0, "ENDTAB");
        pair(0, "ENDSEC");
        pair(0, "SECTION");
        // The BLOCKS section is written empty.
        pair(2, "BLOCKS");
        pair(0, "ENDSEC");
    }

    QByteArray var_Text;
    int var_Handle = 0x20;
};
} // namespace

namespace KR_DxfBenchData
{
QByteArray func_TypicalPart()
{
    Writer writer;
    writer.header();
    writer.tables();
    writer.pair(0, "SECTION");
    writer.pair(2, "ENTITIES");
    writer.part(0.0, 0.0, 1);
    // There are 24 extra drill holes along y = 60, from x = 100 to 100 + 23 × 110 = 2630.
    for (int i = 0; i < 24; ++i)
        writer.circle("DRILL", 100.0 + i * 110.0, 60.0, 3.0);
    writer.pair(0, "ENDSEC");
    writer.pair(0, "EOF");
    return writer.var_Text;
}

QByteArray func_LargeDrawing(qsizetype pBytes)
{
    Writer writer;
    writer.header();
    writer.tables();
    writer.pair(0, "SECTION");
    writer.pair(2, "ENTITIES");
    int number = 0;
    // The size is checked before each part, so the text can pass pBytes by up to one whole part.
    // The 19 bytes of the closing ENDSEC and EOF pairs are then added.
    while (writer.var_Text.size() < pBytes - 32) {
        // There are 20 parts per row, 3200 apart in x (3000 wide plus a gap) and 800 apart in y.
        // For example, number 23 goes to column 3, row 1, at (9600, 800) and is labelled PART 24.
        writer.part(double(number % 20) * 3200.0, double(number / 20) * 800.0, number + 1);
        ++number;
    }
    writer.pair(0, "ENDSEC");
    writer.pair(0, "EOF");
    return writer.var_Text;
}

QByteArray func_PlainLines(qsizetype pBytes)
{
    Writer writer;
    writer.header();
    writer.tables();
    writer.pair(0, "SECTION");
    writer.pair(2, "ENTITIES");
    int number = 0;
    while (writer.var_Text.size() < pBytes - 32) {
        // Short lines on a grid, none touching another.
        const double x = double(number % 500) * 20.0;
        const double y = double(number / 500) * 20.0;
        writer.line("EDGE_CUT", x, y, x + 10.0 + double(number % 7), y + 5.0);
        ++number;
    }
    writer.pair(0, "ENDSEC");
    writer.pair(0, "EOF");
    return writer.var_Text;
}
} // namespace KR_DxfBenchData
