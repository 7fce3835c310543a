/*
 * Tests for the DXF R12 reader and drawing object. Each test loads a fixture file or in-memory DXF
 * text into a KR_DxfR12, then checks its line-type, layer and entity models, the loops and
 * vertexes it finds, its extents, and its view, zoom and highlight slots. The anonymous-namespace
 * helpers turn models into string lists that compare in one QCOMPARE and reach the scene item kept
 * in an entity row. The View subclass gives a fixed physical size, so results that depend on scale
 * come out the same on any screen. Every slot builds its own drawing, so no drawing state carries
 * from one test to the next.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Line.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_DxfR12_Scene.h"

#include <QFile>
#include <QGraphicsView>
#include <QPen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{
using Pairs = QList<QPair<int, QByteArray>>;
// Role under which the model items keep their values; the helpers read this role rather than the
// displayed text.
constexpr int ROLE_VALUE = Qt::UserRole + 4;

// On a failed load this only warns and still returns the drawing, so a test then fails on its
// empty models rather than on a null pointer; pUnits is passed through, with 0 as the default.
std::unique_ptr<KR_DxfR12> readFixture(const QString& pName, int pUnits = 0)
{
    auto drawing = std::make_unique<KR_DxfR12>();
    if (!drawing->func_LoadDxfFile(KR_DxfTest::func_Fixture(pName), pUnits))
        qWarning("cannot read %s", qPrintable(pName));
    return drawing;
}

QStringList column(const QStandardItemModel* pModel, int pColumn)
{
    // Values come in row order, so a comparison against this list checks the order as well as the
    // contents.
    QStringList texts;
    for (int row = 0; row < pModel->rowCount(); ++row)
        texts.append(pModel->item(row, pColumn)->data(ROLE_VALUE).toString());
    return texts;
}

// Entity type and points of every row: "LINE 0,0 10,0".
QStringList entities(const KR_DxfR12& pDrawing)
{
    QStringList texts;
    const KR_DxfR12_Model_Entities* model = pDrawing.var_Model_Entities;
    for (int row = 0; row < model->rowCount(); ++row) {
        QString text = model->item(row, 0)->text();
        // Column 4 of an entity row holds its points as child rows, with x in child column 0 and y
        // in child column 1.
        const QStandardItem* coords = model->item(row, 4);
        for (int point = 0; point < coords->rowCount(); ++point) {
            text += QStringLiteral(" %1,%2")
                        .arg(coords->child(point, 0)->data(ROLE_VALUE).toDouble())
                        .arg(coords->child(point, 1)->data(ROLE_VALUE).toDouble());
        }
        texts.append(text);
    }
    return texts;
}

KR_DxfR12_MDPack pack(const KR_DxfR12& pDrawing, int pRow)
{
    // Column 12 carries a KR_DxfR12_MDPack under Qt::UserRole + 5; its var_Item is the scene item
    // drawn for that entity.
    return pDrawing.var_Model_Entities->item(pRow, 12)->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
}

double penWidth(const KR_DxfR12& pDrawing, int pRow)
{
    QGraphicsItem* item = pack(pDrawing, pRow).var_Item;
    // Lines are QGraphicsLineItem; any other item is cast to QAbstractGraphicsShapeItem without a
    // check, so every entity item must be one of these two kinds.
    if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
        return line->pen().widthF();
    return static_cast<QAbstractGraphicsShapeItem*>(item)->pen().widthF();
}

// A view of a fixed physical size.
class View : public QGraphicsView
{
public:
    // Only the size in millimetres is given here; the size in pixels is the widget's own.
    View(int pWidthMM, int pHeightMM)
        : var_WidthMM(pWidthMM)
        , var_HeightMM(pHeightMM)
    {
    }

protected:
    // Only PdmWidthMM and PdmHeightMM are replaced; every other metric, pixel sizes included,
    // comes from QGraphicsView, so units per millimetre follow from both together.
    int metric(PaintDeviceMetric pMetric) const override
    {
        if (pMetric == PdmWidthMM)
            return var_WidthMM;
        if (pMetric == PdmHeightMM)
            return var_HeightMM;
        return QGraphicsView::metric(pMetric);
    }

private:
    int var_WidthMM;
    int var_HeightMM;
};

bool near(const QRectF& pA, const QRectF& pB)
{
    // Each edge may differ by up to 1e-3, because view rectangles come out of floating-point
    // scaling, for example 3103.448 in width.
    return std::fabs(pA.x() - pB.x()) < 1e-3 && std::fabs(pA.y() - pB.y()) < 1e-3
           && std::fabs(pA.width() - pB.width()) < 1e-3 && std::fabs(pA.height() - pB.height()) < 1e-3;
}
} // namespace

// The reader and the drawing object.
class tst_KR_DxfR12_Reader : public QObject
{
    Q_OBJECT

private slots:
    // A missing path fails quietly with no message box. A path that exists but cannot be read as a
    // file, here a directory, fails with exactly one box titled "Dxf File Loading", a non-empty
    // text and no entity rows.
    void missingAndUnreadableFiles()
    {
        KR_DxfTest::BoxRecorder boxes;
        KR_DxfR12 missing;
        QVERIFY(!missing.func_LoadDxfFile(KR_DxfTest::func_Fixture(QStringLiteral("no_such_file.dxf")), 0));
        QVERIFY(boxes.var_Boxes.isEmpty());
        QTemporaryDir folder;
        KR_DxfR12 unreadable;
        QVERIFY(!unreadable.func_LoadDxfFile(folder.path(), 0));
        QCOMPARE(boxes.var_Boxes.size(), 1);
        QCOMPARE(boxes.var_Boxes.first().first, QStringLiteral("Dxf File Loading"));
        QVERIFY(!boxes.var_Boxes.first().second.isEmpty());
        QCOMPARE(unreadable.var_Model_Entities->rowCount(), 0);
    }

    void typicalPart()
    {
        // Fifteen entity rows give fifteen scene items, one item for each entity.
        auto drawing = readFixture(QStringLiteral("part_rectangle.dxf"));
        // Line types sorted by name; layers in file order.
        QCOMPARE(column(drawing->var_Model_LTypes, 0), (QStringList{"CONTINUOUS", "DASHED"}));
        QCOMPARE(column(drawing->var_Model_Layers, 0),
                 (QStringList{"0", "EDGE_CUT", "SINK", "HOLES", "SOCKET", "HIDDEN", "TEXT"}));
        QCOMPARE(drawing->var_Model_Entities->rowCount(), 15);
        // Used layers keep the file order of the layer table and leave out the layers "0" and
        // "TEXT", which no entity in this fixture uses.
        QCOMPARE(drawing->func_GetUsedLayers(), (QStringList{"EDGE_CUT", "SINK", "HOLES", "SOCKET", "HIDDEN"}));
        // The outline, the sink (lines and arcs), the hole and the socket.
        QCOMPARE(drawing->var_Loops.size(), 4);
        // Only loop-forming geometry adds vertexes here; the twelve are shared among the four
        // loops.
        QCOMPARE(int(drawing->var_Vertexes.size()), 12);
        // The circle on the hidden layer counts neither for loops nor extents.
        QCOMPARE(drawing->func_GetDrawingRect(), QRectF(0, -400, 600, 400));
        QCOMPARE(drawing->var_Scene->items().size(), 15);
        // Row 14 gets a scene item, but the item is hidden.
        QVERIFY(!pack(*drawing, 14).var_Item->isVisible());
    }

    void bothEntriesReadTheSame_data()
    {
        QTest::addColumn<QString>("file");
        // The list covers line endings, blank values, data after EOF, skipped entities, polylines
        // and tables, so each of these parses the same from a path and from bytes.
        for (const char* file : {"part_rectangle.dxf", "part_rectangle_crlf.dxf", "whitespace.dxf", "after_eof.dxf",
                                 "skipped_entities.dxf", "polyline_then_line.dxf", "tables.dxf"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void bothEntriesReadTheSame()
    {
        QFETCH(QString, file);
        auto fromFile = readFixture(file);
        QFile source(KR_DxfTest::func_Fixture(file));
        QVERIFY(source.open(QIODevice::ReadOnly));
        KR_DxfR12 fromData;
        // func_LoadDxfData takes the file's raw bytes; the results must match the file reader in
        // entities, layer names and loop count.
        QVERIFY(fromData.func_LoadDxfData(source.readAll(), 0));
        QCOMPARE(entities(fromData), entities(*fromFile));
        QCOMPARE(column(fromData.var_Model_Layers, 0), column(fromFile->var_Model_Layers, 0));
        QCOMPARE(fromData.var_Loops.size(), fromFile->var_Loops.size());
    }

    void crlfReadsAsLf()
    {
        auto lf = readFixture(QStringLiteral("part_rectangle.dxf"));
        auto crlf = readFixture(QStringLiteral("part_rectangle_crlf.dxf"));
        QCOMPARE(entities(*crlf), entities(*lf));
        QCOMPARE(column(crlf->var_Model_Layers, 0), column(lf->var_Model_Layers, 0));
        // Column 2 of the line types is compared too, so a trailing CR must not end up inside the
        // read values.
        QCOMPARE(column(crlf->var_Model_LTypes, 2), column(lf->var_Model_LTypes, 2));
    }

    void whitespace()
    {
        auto drawing = readFixture(QStringLiteral("whitespace.dxf"));
        // A blank value drops its pair; the lines after it still pair up.
        QCOMPARE(column(drawing->var_Model_LTypes, 2), QStringList{QString()});
        // After a dropped blank value the next code and value still pair up: the first line type's
        // column 3 reads 66.
        QCOMPARE(drawing->var_Model_LTypes->item(0, 3)->data(ROLE_VALUE).toInt(), 66);
        QCOMPARE(column(drawing->var_Model_Layers, 0), (QStringList{"TWO BLANKS", "TAB NAME"}));
        QCOMPARE(drawing->var_Model_Layers->item(0, 4)->data(ROLE_VALUE).toInt(), 3);
        QCOMPARE(entities(*drawing), (QStringList{"LINE 1.5,2.5 4,-2", "LINE 0,0 1,1"}));
        // The entity row shows its layer name as text, and its column 3 matches the layer's column
        // 4 value of 3.
        QCOMPARE(drawing->var_Model_Entities->item(0, 1)->text(), QStringLiteral("TWO BLANKS"));
        QCOMPARE(drawing->var_Model_Entities->item(0, 3)->data(ROLE_VALUE).toInt(), 3);
    }

    void sections_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // An empty expected list means no entity rows at all, since section names are matched
        // exactly and an unterminated section yields nothing.
        QTest::newRow("lower-case section name") << "lowercase_entities.dxf" << QStringList();
        QTest::newRow("after EOF, second replaces first") << "after_eof.dxf" << QStringList{"LINE 0,0 2,0", "LINE 2,0 2,2"};
        QTest::newRow("section without its end") << "unterminated.dxf" << QStringList();
        QTest::newRow("unknown entities skipped")
            << "skipped_entities.dxf" << QStringList{"LINE 0,0 10,0", "LINE 10,0 10,10", "CIRCLE 5,5"};
        // The polyline row lists its own point first and then its two vertexes, and the LINE after
        // SEQEND is read as a separate entity.
        QTest::newRow("polyline then line")
            << "polyline_then_line.dxf" << QStringList{"POLYLINE 0,0 0,0 10,0", "LINE 0,0 0,20"};
    }
    void sections()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QCOMPARE(entities(*readFixture(file)), expected);
    }

    void polylineOfTwoVertexes()
    {
        auto drawing = readFixture(QStringLiteral("polyline_then_line.dxf"));
        // Column 10 holds a polyline's vertexes as child rows, with child column 3 a coordinate
        // and child column 6 a value kept as text.
        const QStandardItem* vertexes = drawing->var_Model_Entities->item(0, 10);
        QCOMPARE(vertexes->rowCount(), 2);
        QCOMPARE(vertexes->child(0, 6)->data(ROLE_VALUE).toString(), QStringLiteral("1.0"));
        QCOMPARE(vertexes->child(1, 3)->data(ROLE_VALUE).toDouble(), 10.0);
        // Column 11 keeps the SEQEND record's pairs as "code:value" entries joined by "; ".
        QCOMPARE(drawing->var_Model_Entities->item(0, 11)->text(), QStringLiteral("0:SEQEND; 8:PL; 6:%3"));
    }

    void tablesBeforeEntitiesWhateverTheOrder()
    {
        // In this fixture the ENTITIES section comes before TABLES, yet the entity rows still
        // carry values that depend on the tables.
        auto drawing = readFixture(QStringLiteral("entities_first.dxf"));
        const KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        QCOMPARE(model->item(0, 3)->data(ROLE_VALUE).toInt(), 1);
        QCOMPARE(model->item(0, 2)->data(ROLE_VALUE).toString(), QStringLiteral("DASHED"));
        QCOMPARE(model->item(1, 3)->data(ROLE_VALUE).toInt(), 4);
        QCOMPARE(model->item(1, 2)->data(ROLE_VALUE).toString(), QStringLiteral("CONTINUOUS"));
        QCOMPARE(drawing->func_GetUsedLayers(), QStringList{QStringLiteral("RED")});
    }

    void layerValuesReplaceEarlierOwnValues()
    {
        // Codes 6 (line type) and 62 (colour) appear before 8 (layer); the expected values show
        // that the layer code does not wipe out the entity's own 6 and 62.
        auto drawing = readFixture(QStringLiteral("order_6_62_before_8.dxf"));
        const KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        QCOMPARE(model->item(0, 2)->data(ROLE_VALUE).toString(), QStringLiteral("DASHED"));
        QCOMPARE(model->item(0, 3)->data(ROLE_VALUE).toInt(), 5);
        QCOMPARE(model->item(1, 2)->data(ROLE_VALUE).toString(), QStringLiteral("CONTINUOUS"));
        QCOMPARE(model->item(1, 3)->data(ROLE_VALUE).toInt(), 1);
    }

    void imperial()
    {
        // Units mode 1 scales lengths by 25.4, so the circle's centre reads 25.4,50.8 and the
        // other lengths expected below are multiples of 25.4.
        auto drawing = readFixture(QStringLiteral("imperial.dxf"), 1);
        const KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        QCOMPARE(entities(*drawing).first(), QStringLiteral("CIRCLE 25.4,50.8"));
        QCOMPARE(model->item(0, 5)->data(ROLE_VALUE).toDouble(), 12.7);
        QCOMPARE(model->item(1, 6)->data(ROLE_VALUE).toString(), QStringLiteral("30.0"));
        QCOMPARE(model->item(1, 7)->data(ROLE_VALUE).toString(), QStringLiteral("120.0"));
        QCOMPARE(model->item(1, 5)->data(ROLE_VALUE).toDouble(), 50.8);
        QCOMPARE(model->item(2, 10)->child(0, 3)->data(ROLE_VALUE).toDouble(), 25.4);
        QCOMPARE(model->item(2, 10)->child(0, 6)->data(ROLE_VALUE).toString(), QStringLiteral("0.5"));
        QCOMPARE(drawing->var_Model_LTypes->item(1, 5)->data(ROLE_VALUE).toDouble(), 0.75);
    }

    void lineTypeElementsAndLayerOff()
    {
        auto drawing = readFixture(QStringLiteral("tables.dxf"));
        const KR_DxfR12_Model_LTypes* lineTypes = drawing->var_Model_LTypes;
        // Line types come out sorted by name, and their column 6 holds the dash elements as child
        // rows, with child columns 0 and 1 as the two numbers of an element.
        QCOMPARE(column(lineTypes, 0), (QStringList{"ALPHA", "EARLY", "ZIGZAG"}));
        QCOMPARE(lineTypes->item(2, 6)->child(0, 0)->data(ROLE_VALUE).toDouble(), 0.5);
        QCOMPARE(lineTypes->item(2, 6)->child(0, 1)->data(ROLE_VALUE).toDouble(), -0.25);
        QCOMPARE(lineTypes->item(1, 6)->child(0, 0)->data(ROLE_VALUE).toDouble(), 0.3);
        QCOMPARE(lineTypes->item(1, 6)->child(0, 1)->data(ROLE_VALUE).toDouble(), 0.0);
        // ALPHA has no elements, so its column 6 has no child rows.
        QCOMPARE(lineTypes->item(0, 6)->rowCount(), 0);
        const KR_DxfR12_Model_Layers* layers = drawing->var_Model_Layers;
        QCOMPARE(layers->item(0, 1)->data(ROLE_VALUE).toBool(), false);
        // A negative colour number marks a layer as off in DXF; the layer's column 1 reads false
        // and its colour stays -7.
        QCOMPARE(layers->item(0, 4)->data(ROLE_VALUE).toInt(), -7);
        // Entities on the layer that is off are hidden and left out.
        QVERIFY(!pack(*drawing, 0).var_Item->isVisible());
        QVERIFY(!pack(*drawing, 1).var_Item->isVisible());
        QVERIFY(pack(*drawing, 2).var_Item->isVisible());
        QVERIFY(drawing->var_Loops.isEmpty());
        QCOMPARE(int(drawing->var_Vertexes.size()), 2);
        // Only the visible line at x = 0 counts, so the extents have zero width. With y negated,
        // 0..10 becomes -10..0.
        QCOMPARE(drawing->func_GetDrawingRect(), QRectF(0, -10, 0, 10));
    }

    void thicknessKeepsGeometry()
    {
        auto drawing = readFixture(QStringLiteral("thickness.dxf"));
        // Thickness does not change the points; the arc row lists its centre and then two points.
        QCOMPARE(entities(*drawing), (QStringList{"LINE 0,0 100,0", "ARC 100,50 100,0 100,100", "LINE 100,100 0,100",
                                                  "LINE 0,100 0,0", "CIRCLE 50,50"}));
        // The outline of lines and an arc closes.
        QCOMPARE(drawing->var_Loops.size(), 2);
    }

    void utf8Names()
    {
        auto drawing = readFixture(QStringLiteral("utf8_names.dxf"));
        // Layer names are decoded as UTF-8, so the umlauts survive into both the model and the
        // used-layer list.
        QCOMPARE(column(drawing->var_Model_Layers, 0), QStringList{QStringLiteral("K\u00fcche_Sp\u00fcle")});
        QCOMPARE(drawing->func_GetUsedLayers(), QStringList{QStringLiteral("K\u00fcche_Sp\u00fcle")});
        QCOMPARE(drawing->var_Model_Entities->item(0, 3)->data(ROLE_VALUE).toInt(), 4);
    }

    void emptyAndOddData()
    {
        KR_DxfR12 empty;
        // Empty input counts as a successful load with no rows and a zero rectangle.
        QVERIFY(empty.func_LoadDxfData(QByteArray(), 0));
        QCOMPARE(empty.var_Model_Entities->rowCount(), 0);
        QCOMPARE(empty.func_GetDrawingRect(), QRectF(0, 0, 0, 0));
        // A last line without a partner and a SECTION at the very end.
        KR_DxfR12 odd;
        // The trailing "  2" has no value line and is dropped, and the open SECTION at the end
        // adds nothing, so only the line remains.
        QVERIFY(odd.func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 1, 0)) + "  0\nSECTION\n  2", 0));
        QCOMPARE(odd.var_Model_Entities->rowCount(), 1);
        KR_DxfR12 tables;
        // A TABLE with no name code adds no layers.
        QVERIFY(tables.func_LoadDxfData("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  0\nENDSEC\n", 0));
        QCOMPARE(tables.var_Model_Layers->rowCount(), 0);
    }

    // A value that is no finite number reads as 0: the extents stay those
    // of the drawing, never NaN.
    void valuesThatAreNoNumber_data()
    {
        // Each row is one entity written after a valid line from 0,0 to 10,10; every row has a
        // value that is NaN, infinite or too large to hold.
        QTest::addColumn<Pairs>("entity");
        QTest::newRow("nan coordinate") << Pairs{{0, "LINE"}, {10, "nan"}, {20, "2"}, {11, "3"}, {21, "4"}};
        QTest::newRow("inf coordinate") << Pairs{{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "inf"}};
        QTest::newRow("nan radius") << Pairs{{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "NaN"}};
        QTest::newRow("overflowing radius") << Pairs{{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "1e999"}};
        QTest::newRow("nan angle")
            << Pairs{{0, "ARC"}, {10, "5"}, {20, "5"}, {40, "2"}, {50, "nan"}, {51, "90"}};
        QTest::newRow("inf angle") << Pairs{{0, "ARC"}, {10, "5"}, {20, "5"}, {40, "2"}, {50, "0"}, {51, "-inf"}};
        QTest::newRow("inf bulge") << Pairs{{0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"},   {20, "1"}, {42, "inf"},
                                            {0, "VERTEX"},   {10, "2"},     {20, "2"}, {0, "SEQEND"}};
    }
    void valuesThatAreNoNumber()
    {
        QFETCH(Pairs, entity);
        KR_DxfR12 drawing;
        drawing.func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 10, 10) + entity), 0);
        // The odd entity still gets its own row, so there are two rows.
        QCOMPARE(drawing.var_Model_Entities->rowCount(), 2);
        // Its bad values read as 0 and stay inside the valid line's box, so the extents stay
        // (0,-10,10,10) with y negated.
        QCOMPARE(drawing.func_GetDrawingRect(), QRectF(0, -10, 10, 10));
    }

    void unknownTablesAreSkipped()
    {
        KR_DxfR12 drawing;
        // Only entries of the LAYER table become layers: the STYLE table is skipped, and a LAYER
        // record inside the VIEW table is ignored.
        drawing.func_LoadDxfData(KR_DxfTest::func_Text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"},
                                                        {0, "STYLE"},   {2, "STANDARD"}, {0, "ENDTAB"}, {0, "TABLE"},
                                                        {2, "LAYER"},   {70, "1"}, {0, "LAYER"}, {2, "A"},
                                                        {0, "ENDTAB"},  {0, "TABLE"}, {2, "VIEW"}, {0, "LAYER"},
                                                        {2, "NOT_A_LAYER"}, {0, "ENDTAB"}, {0, "ENDSEC"}}),
                                 0);
        QCOMPARE(column(drawing.var_Model_Layers, 0), QStringList{QStringLiteral("A")});
    }

    void newDrawing()
    {
        KR_DxfR12 drawing;
        QCOMPARE(drawing.func_GetDrawingRect(), QRectF(0, 0, 0, 0));
        // With nothing loaded, all three rectangles are zero-sized at the origin, and no view is
        // set.
        QCOMPARE(drawing.func_CalculateDrawingRect(), QRectF(0, 0, 0, 0));
        QCOMPARE(drawing.func_GetVertexesRect(), QRectF(0, 0, 0, 0));
        QVERIFY(drawing.func_GetUsedLayers().isEmpty());
        QVERIFY(!drawing.var_View);
    }

    void viewRectangleAndZoom()
    {
        KR_DxfTest::ShellValues restore;
        KR_DxfR12 drawing;
        // The line from 0,0 to 3000,600 gives extents (0,-600,3000,600), because y is negated.
        drawing.func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 3000, 600)), 0);
        QCOMPARE(drawing.func_GetDrawingRect(), QRectF(0, -600, 3000, 600));
        View view(300, 200);
        drawing.func_SetGraphicsView(&view);
        view.setScene(drawing.var_Scene);
        const QRectF rect = drawing.func_GetViewRect();
        // The view rectangle adds the same 51.724 margin on every side of the 3000 by 600 extents,
        // giving 3103.448 by 703.448.
        QVERIFY(near(rect, QRectF(-51.724, -651.724, 3103.448, 703.448)));
        QCOMPARE(drawing.var_Scene->sceneRect(), QRectF(0, -600, 3000, 600));

        // Each double-click halves the scene rectangle around the clicked point: two clicks turn
        // 3000 by 600 into 750 by 150, centred on 1000,-300 (625 + 375 = 1000).
        drawing.slot_SceneMouseDblClicked(QPointF(1000, -300));
        drawing.slot_SceneMouseDblClicked(QPointF(1000, -300));
        QCOMPARE(drawing.var_Scene->sceneRect(), QRectF(625, -375, 750, 150));
        // Asking for the view rectangle resets the scene rectangle to the drawing extents.
        drawing.func_GetViewRect();
        QCOMPARE(drawing.var_Scene->sceneRect(), QRectF(0, -600, 3000, 600));

        // Markers are drawn for the view's size and shown on request.
        drawing.slot_DrawVertexes();
        // Two markers of 3 mm on screen: 15 drawing units at this scale.
        QCOMPARE(drawing.func_GetVertexesRect(), QRectF(-15, -615, 3030, 630));
        // Markers are built hidden, and slot_SetVisibleVertexes turns them on and off.
        QVERIFY(!drawing.var_Vertexes.front()->var_Marker->isVisible());
        drawing.slot_SetVisibleVertexes(true);
        QVERIFY(drawing.var_Vertexes.front()->var_Marker->isVisible());
        drawing.slot_SetVisibleVertexes(false);
        QVERIFY(!drawing.var_Vertexes.front()->var_Marker->isVisible());
        // Without a view a double-click changes nothing.
        KR_DxfR12 other;
        // Without a view the double-click slot leaves the scene rectangle as it is.
        other.var_Scene->setSceneRect(0, 0, 10, 10);
        other.slot_SceneMouseDblClicked(QPointF(1, 1));
        QCOMPARE(other.var_Scene->sceneRect(), QRectF(0, 0, 10, 10));
    }

    void highlighting()
    {
        auto drawing = readFixture(QStringLiteral("part_rectangle.dxf"));
        // Line types compare without regard to case.
        drawing->slot_Highlight_LType(QStringLiteral("dashed"));
        // Highlighted items are drawn with a 4.0 pen, and all others with a 0.0 pen.
        QCOMPARE(penWidth(*drawing, 13), 4.0);
        QCOMPARE(penWidth(*drawing, 0), 0.0);
        // Layers compare exactly; every entity of the layer is highlighted.
        drawing->slot_Highlight_Layer(QStringLiteral("EDGE_CUT"));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(penWidth(*drawing, row), 4.0);
        QCOMPARE(penWidth(*drawing, 13), 0.0);
        drawing->slot_Highlight_Layer(QStringLiteral("edge_cut"));
        // The layer match is case-sensitive, and a name that matches nothing clears the earlier
        // highlight.
        QCOMPARE(penWidth(*drawing, 0), 0.0);
        drawing->slot_Highlight_Entity(12);
        QCOMPARE(penWidth(*drawing, 12), 4.0);
        // An entity row that does not exist clears the previous highlight and highlights nothing.
        drawing->slot_Highlight_Entity(99);
        QCOMPARE(penWidth(*drawing, 12), 0.0);
        // A null entry in the list is passed too; only the last loop's entities end up
        // highlighted, eight of them for its nine vertexes.
        QList<KR_DxfR12_Loop*> loops = {drawing->var_Loops.last(), nullptr};
        drawing->slot_Highlight_Objects(loops);
        int highlighted = 0;
        for (int row = 0; row < drawing->var_Model_Entities->rowCount(); ++row)
            highlighted += penWidth(*drawing, row) > 0.0 ? 1 : 0;
        QCOMPARE(highlighted, 8);
        QCOMPARE(drawing->var_Loops.last()->var_Vertexes.size(), 9);
    }

    void extentsFollowVisibility()
    {
        auto drawing = readFixture(QStringLiteral("part_rectangle.dxf"));
        for (int row = 0; row < 4; ++row)
            pack(*drawing, row).var_Item->setVisible(false);
        // Hiding the four outline items shrinks the freshly calculated rectangle, while the stored
        // extents from loading stay at (0,-400,600,400).
        const QRectF inner = drawing->func_CalculateDrawingRect();
        QVERIFY(inner.width() < 600);
        QCOMPARE(drawing->func_GetDrawingRect(), QRectF(0, -400, 600, 400));
    }
};

QTEST_MAIN(tst_KR_DxfR12_Reader)
#include "tst_KR_DxfR12_Reader.moc"
