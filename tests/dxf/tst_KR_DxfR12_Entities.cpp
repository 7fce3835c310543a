/*
 * Tests the DXF R12 entity model. Each test feeds group-code/value pairs to func_ParseEntity, or a
 * whole entity section to func_LoadDxfData. It then checks the model rows, the point rows under
 * the coordinate cell, the graphics items shown in the drawing's scene and the switch objects kept
 * in each row's metadata pack. A row can answer data before its QStandardItem cells exist, so
 * several tests compare what an index answers while the row is unmade with what the cells hold
 * once item() makes them. They also check that making them emits nothing. Other tests cover layer
 * defaults, inch scaling, polyline closing and splitting, pens, and how switches and layer groups
 * are destroyed along with their rows or drawing.
 */
#include "KR_DxfTest.h"

#include "Dxf_R12.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Arc.h"
#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_Line.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Polyline.h"
#include "KR_DxfR12_Scene.h"

#include <QPen>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{
using Pairs = QList<QPair<int, QByteArray>>;
// Role under which cells keep the parsed value as a number or string; the displayed text is read
// separately through text() or DisplayRole.
constexpr int ROLE_VALUE = Qt::UserRole + 4;

// A drawing whose layer table holds EDGE_CUT (colour 5, DASHED).
std::unique_ptr<KR_DxfR12> drawingWithLayer()
{
    // The layer record gives colour 62=5 and line type 6=DASHED, which the tests expect entities
    // on EDGE_CUT to take when they don't set their own values after naming the layer.
    auto drawing = std::make_unique<KR_DxfR12>();
    drawing->var_Model_Layers->func_AddLayer(
        KR_DxfTest::func_Pairs({{2, "EDGE_CUT"}, {70, "0"}, {62, "5"}, {6, "DASHED"}}));
    return drawing;
}

// Column 4 holds one child row per point, with x in child column 0 and y in child column 1, both
// under ROLE_VALUE; item() makes the row's cells if they are not made yet.
QPointF point(const KR_DxfR12_Model_Entities* pModel, int pRow, int pPoint)
{
    const QStandardItem* coords = pModel->item(pRow, 4);
    return QPointF(coords->child(pPoint, 0)->data(ROLE_VALUE).toDouble(),
                   coords->child(pPoint, 1)->data(ROLE_VALUE).toDouble());
}

// Tangency is kept in degrees in column 3 of the point's child row; a line from (0,0) to (10,0)
// gives 0 at its start and 180 at its end.
double tangency(const KR_DxfR12_Model_Entities* pModel, int pRow, int pPoint)
{
    return pModel->item(pRow, 4)->child(pPoint, 3)->data(ROLE_VALUE).toDouble();
}

// Column 12 keeps the pack of ID, graphics item, switch and loop under Qt::UserRole + 5;
// rowsChangedByOthers reads the same column and role through an index so the cells stay unmade.
KR_DxfR12_MDPack pack(const KR_DxfR12_Model_Entities* pModel, int pRow)
{
    return pModel->item(pRow, 12)->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
}
} // namespace

// Entity rows, their graphics items and switches.
class tst_KR_DxfR12_Entities : public QObject
{
    Q_OBJECT

private slots:
    // The spies below record graphics items only once their type is known.
    void initTestCase() { qRegisterMetaType<QGraphicsItem*>(); }

    void layerGivesDefaults_data()
    {
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("lineType");
        // The entity's own colour 1 follows code 8, so it survives, while the line type, never
        // given, comes from the layer.
        QTest::newRow("own colour after layer")
            << Pairs{{0, "LINE"}, {8, "EDGE_CUT"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}} << 1
            << "DASHED";
        // Colour 1 and CONTINUOUS come before code 8, and the layer's 5 and DASHED replace them,
        // so the order of codes in the record matters.
        QTest::newRow("colour before layer is replaced")
            << Pairs{{0, "LINE"}, {62, "1"}, {6, "CONTINUOUS"}, {8, "EDGE_CUT"}, {10, "0"}, {11, "1"}} << 5
            << "DASHED";
        // BYLAYER and 256 come after the layer: the line type text stays BYLAYER while colour 256
        // resolves to the layer's 5.
        QTest::newRow("line type after layer")
            << Pairs{{0, "LINE"}, {8, "EDGE_CUT"}, {6, "BYLAYER"}, {62, "256"}, {10, "0"}, {11, "1"}} << 5
            << "BYLAYER";
        // A layer name missing from the table yields colour -1 and an empty line type, unlike the
        // record with no code 8 below, which yields 0.
        QTest::newRow("unknown layer") << Pairs{{0, "LINE"}, {8, "NOPE"}, {10, "0"}, {11, "1"}} << -1 << "";
        QTest::newRow("no layer") << Pairs{{0, "LINE"}, {10, "0"}, {11, "1"}} << 0 << "";
    }
    void layerGivesDefaults()
    {
        QFETCH(Pairs, pairs);
        QFETCH(int, colour);
        QFETCH(QString, lineType);
        auto drawing = drawingWithLayer();
        KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        // Type 0 is the LINE type and units 0 leave numbers unscaled, as in every test that passes
        // these values.
        model->func_ParseEntity(KR_DxfTest::func_Pairs(pairs), 0, 0);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("LINE"));
        // Column 3 holds the resolved colour and column 2 the line type, both as values rather
        // than display text.
        QCOMPARE(model->item(0, 3)->data(ROLE_VALUE).toInt(), colour);
        QCOMPARE(model->item(0, 2)->data(ROLE_VALUE).toString(), lineType);
    }

    void entitiesAnnouncedToLayersAndScene()
    {
        auto drawing = drawingWithLayer();
        KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        // signal_AddedEntity is overloaded: this form carries the graphics item of each entity,
        // and the next form carries a layer name and switch for entities that name a layer.
        QSignalSpy items(model, qOverload<QGraphicsItem*>(&KR_DxfR12_Model_Entities::signal_AddedEntity));
        QSignalSpy layers(model, qOverload<QString, KR_DxfR12_Active*>(&KR_DxfR12_Model_Entities::signal_AddedEntity));
        // An empty pair list makes no row and announces nothing.
        model->func_ParseEntity({}, 0, 0);
        QCOMPARE(items.count(), 0);
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "LINE"}, {10, "0"}, {11, "1"}}), 0, 0);
        QCOMPARE(items.count(), 1);
        QVERIFY(items.last().first().value<QGraphicsItem*>());
        // The announced item is the same pointer kept in row 0's pack.
        QCOMPARE(items.last().first().value<QGraphicsItem*>(), pack(model, 0).var_Item);
        // The line has no code 8, so no layer is told of it.
        QCOMPARE(layers.count(), 0);
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {8, "EDGE_CUT"}, {10, "1"}, {40, "2"}}), 2, 0);
        QCOMPARE(layers.count(), 1);
        QCOMPARE(layers.last().first().toString(), QStringLiteral("EDGE_CUT"));
        QVERIFY(drawing->func_GetUsedLayers() == QStringList{QStringLiteral("EDGE_CUT")});
        // Both the line's item and the circle's item are in the drawing's scene.
        QCOMPARE(drawing->var_Scene->items().size(), 2);

        // An unknown type appends no row but is announced with no item.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "TEXT"}, {10, "1"}}), 7, 0);
        // The count goes from 2 to 3 because the TEXT record, passed as type 7, is announced with
        // a null item.
        QCOMPARE(items.count(), 3);
        QCOMPARE(items.last().first().value<QGraphicsItem*>(), nullptr);
        QCOMPARE(model->rowCount(), 2);

        const KR_DxfR12_MDPack circle = pack(model, 1);
        // IDs follow parse order from 0, so the circle read second has ID 1.
        QCOMPARE(circle.var_ID, 1);
        // A circle gets a graphics item and a switch that points back at that item, but no loop.
        QVERIFY(circle.var_Item && circle.var_Active && !circle.var_Loop);
        QCOMPARE(circle.var_Active->var_Item, circle.var_Item);
        QVERIFY(circle.var_Item->flags() & QGraphicsItem::ItemIsSelectable);
        QCOMPARE(circle.var_Item->parentItem(), nullptr);
        // The entity model owns the items; the drawing's scene shows them.
        QCOMPARE(circle.var_Item->scene(), static_cast<QGraphicsScene*>(drawing->var_Scene));
        // func_GetEntityRow maps an ID to the row that holds it and gives -1 for an ID that no row
        // has.
        QCOMPARE(model->func_GetEntityRow(1), 1);
        QCOMPARE(model->func_GetEntityRow(5), -1);
        QCOMPARE(model->func_GetEntityActive(1), circle.var_Active);

        // The drawing's signals reach every switch.
        emit drawing->signal_EntitiesSetActive(true);
        QVERIFY(pack(model, 0).var_Active->var_Active && circle.var_Active->var_Active);
        emit drawing->signal_EntitiesSetHighlight(true);
        QCOMPARE(static_cast<QGraphicsEllipseItem*>(circle.var_Item)->pen().widthF(), 4.0);
    }

    void lineTangencyAndText()
    {
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // func_Line(0, 0, 10, 0) builds the pairs of a LINE from (0,0) to (10,0).
        model->func_ParseEntity(KR_DxfTest::func_Pairs(KR_DxfTest::func_Line(0, 0, 10, 0)), 0, 0);
        QCOMPARE(tangency(model, 0, 0), 0.0);
        QCOMPARE(tangency(model, 0, 1), 180.0);
        // The text shows each point with three decimals in a field 8 wide and the two tangencies
        // with two decimals, joined by " - ".
        QCOMPARE(model->item(0, 4)->text(),
                 QStringLiteral("(   0.000;    0.000) - (  10.000;    0.000) - T[    0.00;   180.00]"));
        QCOMPARE(model->item(0, 4)->rowCount(), 2);
        // Each point row keeps the group code it came from under Qt::UserRole + 3: here 11, for
        // the line's second point.
        QCOMPARE(model->item(0, 4)->child(1, 0)->data(Qt::UserRole + 3).toInt(), 11);
        // Points read from the file carry true under Qt::UserRole + 1, unlike the points an arc
        // computes in the next test.
        QVERIFY(model->item(0, 4)->child(1, 2)->data(Qt::UserRole + 1).toBool());
        auto* line = static_cast<KR_DxfR12_LineItem*>(pack(model, 0).var_Item);
        QCOMPARE(line->line(), QLineF(0, 0, 10, 0));
        // With no line type and no layer the pen is dotted and cosmetic, so its width ignores the
        // view's zoom.
        QCOMPARE(line->pen().style(), Qt::DotLine);
        QVERIFY(line->pen().isCosmetic());
    }

    void arcEndsAndTangencies()
    {
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // Arc with centre (5,5), radius 10, from 0 to 90 degrees, passed as type 1.
        model->func_ParseEntity(KR_DxfTest::func_Pairs(KR_DxfTest::func_Arc(5, 5, 10, 0, 90)), 1, 0);
        // There are three point rows: the centre, then start (5+10·cos0, 5+10·sin0) = (15,5) and
        // end (5+10·cos90, 5+10·sin90) = (5,15).
        QCOMPARE(model->item(0, 4)->rowCount(), 3);
        QCOMPARE(point(model, 0, 0), QPointF(5, 5));
        QCOMPARE(point(model, 0, 1), QPointF(15, 5));
        QCOMPARE(point(model, 0, 2), QPointF(5, 15));
        // The test expects tangency 90 at the start point (15,5) and 0 at the end point (5,15).
        QCOMPARE(tangency(model, 0, 1), 90.0);
        QCOMPARE(tangency(model, 0, 2), 0.0);
        // The computed points are not written.
        QVERIFY(!model->item(0, 4)->child(1, 0)->data(Qt::UserRole + 1).toBool());
        QVERIFY(model->item(0, 4)->child(0, 0)->data(Qt::UserRole + 1).toBool());
        QVERIFY(model->item(0, 4)->text().endsWith(QStringLiteral(" - T[   90.00;     0.00]")));
        auto* arc = static_cast<KR_DxfR12_ArcItem*>(pack(model, 0).var_Item);
        // The scene item keeps y negated: centre (5,5) becomes (5,-5) and end point (5,15) becomes
        // (5,-15).
        QCOMPARE(arc->var_Centre, QPointF(5, -5));
        QCOMPARE(arc->var_EndPoint, QPointF(5, -15));
        // Column 6 keeps the start angle as read, here the text "0".
        QCOMPARE(model->item(0, 6)->data(ROLE_VALUE).toString(), QStringLiteral("0"));
    }

    void entitiesWithoutPoints()
    {
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        QSignalSpy items(model, qOverload<QGraphicsItem*>(&KR_DxfR12_Model_Entities::signal_AddedEntity));
        // A LINE with only its first point, an ARC and a CIRCLE with no centre each still get a
        // row and a switch.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "LINE"}, {10, "1"}, {20, "1"}}), 0, 0);
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "ARC"}, {40, "1"}, {50, "0"}, {51, "90"}}), 1, 0);
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {40, "1"}}), 2, 0);
        QCOMPARE(model->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!pack(model, row).var_Item);
            QVERIFY(pack(model, row).var_Active);
            // Each of the three is still announced, with a null item.
            QCOMPARE(items.at(row).first().value<QGraphicsItem*>(), nullptr);
        }
        // The arc with no centre gets no point rows at all, not even computed ones.
        QCOMPARE(model->item(1, 4)->rowCount(), 0);
    }

    void imperialScaling()
    {
        // Created before the TQuenlow_NS settings are changed below and kept in scope until the
        // test ends.
        KR_DxfTest::ShellValues restore;
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // Units 1 scale lengths by 25.4: centre (1,2) becomes (25.4,50.8), and z 0.5 and radius
        // 0.5 each become 12.7.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {30, "0.5"}, {40, "0.5"}}),
                                2, 1);
        QCOMPARE(point(model, 0, 0), QPointF(25.4, 50.8));
        // Child column 2 of the centre row holds z (code 30); column 5 of the row holds the
        // radius.
        QCOMPARE(model->item(0, 4)->child(0, 2)->data(ROLE_VALUE).toDouble(), 12.7);
        QCOMPARE(model->item(0, 5)->data(ROLE_VALUE).toDouble(), 12.7);
        model->func_ParseEntity(KR_DxfTest::func_Pairs(KR_DxfTest::func_Arc(0, 0, 1, 30, 60)), 1, 1);
        // Angles are not lengths, so start angle 30 stays 30 in inches.
        QCOMPARE(model->item(1, 6)->data(ROLE_VALUE).toDouble(), 30.0);
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {0, "VERTEX"}, {10, "1"}, {20, "2"}, {42, "0.5"},
                                                        {0, "SEQEND"}}),
                                3, 1);
        const QStandardItem* vertex = model->item(2, 10);
        // Vertex x 1 becomes 25.4 in column 3 of the vertex child, while bulge 0.5 (code 42) in
        // column 6 stays 0.5, since a bulge is a ratio.
        QCOMPARE(vertex->child(0, 3)->data(ROLE_VALUE).toDouble(), 25.4);
        QCOMPARE(vertex->child(0, 6)->data(ROLE_VALUE).toDouble(), 0.5);
        // A missing conversion setting does not flatten the drawing.
        TQuenlow_NS::var_MMperInch = 0.0;
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {10, "1"}, {40, "1"}}), 2, 1);
        QCOMPARE(point(model, 3, 0), QPointF(25.4, 0));
        // Metric numbers stay as they are.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {10, "1"}, {40, "1"}}), 2, 0);
        // The same circle with units 0 keeps x at 1.
        QCOMPARE(point(model, 4, 0), QPointF(1, 0));
    }

    // Elevation (38) and thickness (39), as CAD programs write them, leave
    // the points of a line or an arc alone.
    void thicknessKeepsGeometry()
    {
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // Elevation 38, thickness 39 and extrusion 210/230 add no point rows, so only the two
        // points from 10/20 and 11/21 remain.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "LINE"}, {39, "18"}, {38, "2"}, {10, "1"}, {20, "2"},
                                                        {11, "3"}, {21, "4"}, {210, "0"}, {230, "1"}}),
                                0, 0);
        // Code 39 appended to an arc record leaves its three point rows as they are.
        model->func_ParseEntity(KR_DxfTest::func_Pairs(KR_DxfTest::func_Arc(0, 0, 10, 0, 90) + Pairs{{39, "18"}}), 1, 0);
        QCOMPARE(model->item(0, 4)->rowCount(), 2);
        // The coordinate cell also keeps the first point under Qt::UserRole + 5 and the last under
        // Qt::UserRole + 8: (1,2) and (3,4) for the line, and for the arc its start (10,0) and end
        // (0,10) rather than its centre.
        QCOMPARE(model->item(0, 4)->data(Qt::UserRole + 5).toPointF(), QPointF(1, 2));
        QCOMPARE(model->item(0, 4)->data(Qt::UserRole + 8).toPointF(), QPointF(3, 4));
        QCOMPARE(model->item(1, 4)->rowCount(), 3);
        QCOMPARE(model->item(1, 4)->data(Qt::UserRole + 5).toPointF(), QPointF(10, 0));
        QCOMPARE(model->item(1, 4)->data(Qt::UserRole + 8).toPointF(), QPointF(0, 10));
        // Points other than 0 and 1 are still kept.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "LINE"}, {10, "1"}, {11, "2"}, {37, "5"}}), 0, 0);
        // With code 37 after the two points the test expects eight point rows, with the value 5 in
        // column 2 of the last one.
        QCOMPARE(model->item(2, 4)->rowCount(), 8);
        QCOMPARE(model->item(2, 4)->child(7, 2)->data(ROLE_VALUE).toDouble(), 5.0);
    }

    void polylineEndRows_data()
    {
        QTest::addColumn<Pairs>("flag");
        QTest::addColumn<QPointF>("end");
        // Flag 70=1 closes the polyline, so the end row repeats the first vertex (0,0).
        QTest::newRow("closed") << Pairs{{70, "1"}} << QPointF(0, 0);
        // The test expects 129 to be treated as open, so the end row is the last vertex (10,5).
        QTest::newRow("129 counts as open") << Pairs{{70, "129"}} << QPointF(10, 5);
        // With no code 70 the polyline stays closed and ends at (0,0).
        QTest::newRow("no flag keeps the starting 1") << Pairs{} << QPointF(0, 0);
    }
    void polylineEndRows()
    {
        QFETCH(Pairs, flag);
        QFETCH(QPointF, end);
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // The header has 66=1 and point (0,0,0), then three vertices, the second with vertex flag
        // 32, and a SEQEND that repeats layer P.
        const Pairs pairs = Pairs{{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}} + flag
                            + Pairs{{0, "VERTEX"}, {8, "P"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "10"}, {20, "0"},
                                    {70, "32"}, {0, "VERTEX"}, {10, "10"}, {20, "5"}, {0, "SEQEND"}, {8, "P"}};
        model->func_ParseEntity(KR_DxfTest::func_Pairs(pairs), 3, 0);
        const QStandardItem* coords = model->item(0, 4);
        QCOMPARE(coords->rowCount(), 3);
        QCOMPARE(point(model, 0, 1), QPointF(0, 0));
        QCOMPARE(point(model, 0, 2), end);
        // Only the first point row is flagged as read from the file; the second, equal to the
        // first vertex, is not.
        QVERIFY(coords->child(0, 0)->data(Qt::UserRole + 1).toBool());
        QVERIFY(!coords->child(1, 0)->data(Qt::UserRole + 1).toBool());
        // Column 10 shows the vertex count as text and has one child per vertex; column 11 shows
        // the SEQEND record, with its layer in child column 1.
        QCOMPARE(model->item(0, 10)->text(), QStringLiteral("3 pcs."));
        QCOMPARE(model->item(0, 10)->rowCount(), 3);
        QCOMPARE(model->item(0, 11)->text(), QStringLiteral("0:SEQEND; 8:P; 6:%3"));
        QCOMPARE(model->item(0, 11)->child(0, 1)->text(), QStringLiteral("P"));
        auto* polyline = static_cast<KR_DxfR12_PolylineItem*>(pack(model, 0).var_Item);
        // The bounding rect spans x 0..10 and y -5..0 because vertex y 5 is negated in the scene.
        QCOMPARE(polyline->boundingRect(), QRectF(0, -5, 10, 5));
    }

    void polylineRecords()
    {
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // No header point, a stray record inside, an end record without
        // layer and line type.
        model->func_ParseEntity(KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {70, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"},
                                                        {0, "ATTRIB"}, {10, "99"}, {20, "99"}, {0, "VERTEX"},
                                                        {10, "2"}, {20, "1"}, {0, "SEQEND"}}),
                                3, 0);
        // The ATTRIB record between the vertices is skipped, leaving two vertices.
        QCOMPARE(model->item(0, 10)->text(), QStringLiteral("2 pcs."));
        QCOMPARE(model->item(0, 11)->text(), QStringLiteral("0:SEQEND; 8:%2; 6:%3"));
        QCOMPARE(model->item(0, 4)->rowCount(), 2);
        // Without a header point the first and last points are the two vertices, (1,1) and (2,1).
        QCOMPARE(model->item(0, 4)->data(Qt::UserRole + 5).toPointF(), QPointF(1, 1));
        QCOMPARE(model->item(0, 4)->data(Qt::UserRole + 8).toPointF(), QPointF(2, 1));

        // The test expects func_SplitPolyline to split at each code 0 and drop the TEXT record:
        // POLYLINE with its layer, the bare VERTEX, then SEQEND ending in layer B.
        const QList<QList<DxfPair>> records = KR_DxfR12_Model_Entities::func_SplitPolyline(
            KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {8, "A"}, {0, "VERTEX"}, {0, "TEXT"}, {1, "x"}, {0, "SEQEND"}, {8, "B"}}));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].size(), 2);
        QCOMPARE(records[1].size(), 1);
        QCOMPARE(records[2].last().var_Value, QByteArray("B"));
    }

    // A row's cells are made when first asked for: they show what the read
    // showed (the layer's values and the precision of the read), and
    // making them tells nobody of a change.
    void cellsMadeLaterShowTheRead()
    {
        KR_DxfTest::ShellValues restore;
        auto drawing = drawingWithLayer();
        KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        model->func_ParseEntity(
            KR_DxfTest::func_Pairs({{0, "LINE"}, {8, "EDGE_CUT"}, {10, "0.12345"}, {20, "0"}, {11, "1"}, {21, "0"}}), 0,
            0);
        // The spy starts after the parse, so only a change caused by the layer edit or by making
        // the cells would count.
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        // Edits column 4 of the layer row after the read; the entity row is still expected to show
        // the 5 it read.
        drawing->var_Model_Layers->setData(drawing->var_Model_Layers->index(0, 4), 1, Qt::EditRole);
        // A coarser precision set after the read must not change the text, which still shows
        // 0.123.
        TQuenlow_NS::var_DxfPrecision = 0.1;
        // The index is asked before item() makes any cell, and it already answers the layer's
        // DASHED.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("DASHED"));
        QCOMPARE(model->item(0, 3)->data(ROLE_VALUE).toInt(), 5);
        QCOMPARE(model->item(0, 2)->data(ROLE_VALUE).toString(), QStringLiteral("DASHED"));
        QCOMPARE(model->item(0, 4)->text(),
                 QStringLiteral("(   0.123;    0.000) - (   1.000;    0.000) - T[    0.00;   180.00]"));
        // Neither making the cells nor the layer edit may emit dataChanged on the entity model.
        QCOMPARE(changes.count(), 0);
    }

    // The values a row keeps for its cells come back as they were read:
    // numbers of any length and form, and names that look like numbers.
    void storedValuesComeBackAsRead_data()
    {
        QTest::addColumn<QByteArray>("x");
        QTest::addColumn<QByteArray>("layer");
        QTest::addColumn<double>("value");
        QTest::newRow("one digit") << QByteArray("7") << QByteArray("0") << 7.0;
        // Layer name 2024 looks like a number and must come back as the same text.
        QTest::newRow("exponent") << QByteArray("1.5E+02") << QByteArray("2024") << 150.0;
        QTest::newRow("small exponent") << QByteArray("-2.5e-1") << QByteArray("A-1") << -0.25;
        // Padding around a number is read past, while a space inside a layer name is kept.
        QTest::newRow("spaces") << QByteArray(" 12.5 ") << QByteArray("EDGE CUT") << 12.5;
        QTest::newRow("long") << QByteArray("1234567890.0123456") << QByteArray("12.5") << 1234567890.0123456;
        // A 300-character value and name exceed what one length byte can count; "0." followed by
        // 300 zeros and a 1 equals 1e-301.
        QTest::newRow("longer than a length byte")
            << (QByteArray("0.") + QByteArray(300, '0') + "1") << QByteArray(300, '9') << 1e-301;
    }
    void storedValuesComeBackAsRead()
    {
        QFETCH(QByteArray, x);
        QFETCH(QByteArray, layer);
        QFETCH(double, value);
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        model->func_ParseEntity(
            KR_DxfTest::func_Pairs({{0, "LINE"}, {8, layer}, {10, x}, {20, "3"}, {11, "1"}, {21, "0"}}), 0, 0);
        // Column 1 shows the layer name exactly as it was read.
        QCOMPARE(model->item(0, 1)->text(), QString::fromUtf8(layer));
        QCOMPARE(model->item(0, 4)->child(0, 0)->data(ROLE_VALUE).toDouble(), value);
        QCOMPARE(model->item(0, 4)->child(0, 1)->data(ROLE_VALUE).toDouble(), 3.0);
    }

    // The layer a row shows is answered before its cells are made, the
    // same as the made cell shows it.
    void layerShownBeforeCellsAreMade_data()
    {
        QTest::addColumn<QList<DxfPair>>("entity");
        QTest::addColumn<int>("type");
        QTest::newRow("line") << KR_DxfTest::func_Pairs({{0, "LINE"}, {8, "EDGE CUT"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})
                              << int(Dxf_R12::LINE);
        QTest::newRow("no layer") << KR_DxfTest::func_Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})
                                  << int(Dxf_R12::LINE);
        // A layer name made only of digits.
        QTest::newRow("number name") << KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {8, "2024"}, {10, "0"}, {20, "0"}, {40, "5"}})
                                     << int(Dxf_R12::CIRCLE);
        // The vertices and the SEQEND name other layers; the row is still expected to answer the
        // same layer through the index and from its cell.
        QTest::newRow("polyline") << KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {8, "SINK"}, {66, "1"}, {70, "1"},
                                                             {0, "VERTEX"}, {8, "OTHER"}, {10, "0"}, {20, "0"},
                                                             {0, "VERTEX"}, {8, "OTHER"}, {10, "5"}, {20, "0"},
                                                             {0, "SEQEND"}, {8, "LAST"}})
                                  << int(Dxf_R12::POLYLINE);
    }
    void layerShownBeforeCellsAreMade()
    {
        QFETCH(QList<DxfPair>, entity);
        QFETCH(int, type);
        KR_DxfR12 drawing;
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        model->func_ParseEntity(entity, type, 0);
        // Asked through the index, so no cell is made, as the next check confirms.
        const QVariant shown = model->index(0, KR_DxfR12_Model_Entities::COL_LAYER).data();
        // invisibleRootItem()->child() gives null while the row's cells are unmade.
        QVERIFY(!model->invisibleRootItem()->child(0, KR_DxfR12_Model_Entities::COL_LAYER));
        const QVariant made = model->item(0, KR_DxfR12_Model_Entities::COL_LAYER)->data(Qt::DisplayRole);
        // A row with no layer must answer invalid in both ways, not an empty string in one of
        // them.
        QCOMPARE(shown.isValid(), made.isValid());
        QCOMPARE(shown, made);
    }

    // What a row answers before its cells are made is what its cells answer
    // once made, for every column, role and flag; the roles the drawing's
    // outlines, holes and objects read of every row are among them.
    void rowsAnswerAsTheirCells_data()
    {
        QTest::addColumn<QList<DxfPair>>("entity");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("units");
        // A precision step set after the read; 0 keeps the read's.
        QTest::addColumn<double>("precision");
        // The line uses unusual number forms: 0.12345 for the coarse step, 1e1 and the padded "
        // 7.5 ".
        const auto line = KR_DxfTest::func_Pairs({{0, "LINE"}, {8, "EDGE_CUT"}, {62, "3"}, {10, "0.12345"}, {20, "-2"},
                                                  {11, "1e1"}, {21, " 7.5 "}});
        // The arc's layer is a digit name, its radius 10.0005 is finer than a coarse step, its
        // start angle has an exponent and padding, and its end angle goes beyond 360.
        const auto arc = KR_DxfTest::func_Pairs({{0, "ARC"}, {8, "2024"}, {6, "DASHED"}, {10, "5"}, {20, "5"},
                                                 {40, "10.0005"}, {50, " 1.5E+01"}, {51, "400"}});
        const auto circle = KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {30, "0.5"}, {40, "0.5"}});
        const auto closed = KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {8, "SINK"}, {66, "1"}, {70, "1"},
                                                    {0, "VERTEX"}, {8, "SINK"}, {10, "0"}, {20, "0"}, {42, "0.5"},
                                                    {0, "VERTEX"}, {8, "SINK"}, {10, "5"}, {20, "0"},
                                                    {0, "VERTEX"}, {8, "SINK"}, {10, "5"}, {20, "5"},
                                                    {0, "SEQEND"}, {8, "SINK"}});
        // Open polyline with a header point (0,0) ahead of its two vertices.
        const auto open = KR_DxfTest::func_Pairs({{0, "POLYLINE"}, {66, "1"}, {70, "0"}, {10, "0"}, {20, "0"},
                                                  {0, "VERTEX"}, {10, "1"}, {20, "2"},
                                                  {0, "VERTEX"}, {10, "3"}, {20, "4"}, {0, "SEQEND"}});
        QTest::newRow("line") << line << int(Dxf_R12::LINE) << 0 << 0.0;
        QTest::newRow("line, coarser precision") << line << int(Dxf_R12::LINE) << 0 << 0.1;
        QTest::newRow("arc") << arc << int(Dxf_R12::ARC) << 0 << 0.0;
        // Units given as TQuenlow_NS::IMPERIAL, with a 0.01 step set after the first read.
        QTest::newRow("arc in inches") << arc << int(Dxf_R12::ARC) << int(TQuenlow_NS::IMPERIAL) << 0.01;
        QTest::newRow("arc without points")
            << KR_DxfTest::func_Pairs({{0, "ARC"}, {40, "1"}, {50, "0"}, {51, "90"}}) << int(Dxf_R12::ARC) << 0 << 0.0;
        QTest::newRow("circle") << circle << int(Dxf_R12::CIRCLE) << 0 << 0.0;
        QTest::newRow("closed polyline") << closed << int(Dxf_R12::POLYLINE) << 0 << 0.0;
        QTest::newRow("open polyline, header point") << open << int(Dxf_R12::POLYLINE) << 0 << 0.0;
    }
    void rowsAnswerAsTheirCells()
    {
        QFETCH(QList<DxfPair>, entity);
        QFETCH(int, type);
        QFETCH(int, units);
        QFETCH(double, precision);
        KR_DxfTest::ShellValues restore;
        auto drawing = drawingWithLayer();
        KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        const QStandardItem* root = model->invisibleRootItem();
        // Every standard role up to InitialSortOrderRole plus the first thirteen user roles.
        QList<int> roles;
        for (int role = Qt::DisplayRole; role <= Qt::InitialSortOrderRole; ++role)
            roles << role;
        for (int role = Qt::UserRole; role <= Qt::UserRole + 12; ++role)
            roles << role;

        // Each answer is asked of a row whose cells are not made yet: a
        // row made by an answer gives way to a new one read alike.
        struct Answer
        {
            int var_Row;
            int var_Column;
            int var_Role;
            QVariant var_Value;
        };
        // kept collects answers given by rows that were still unmade; keptRoles records which
        // column/role pairs got such an answer at least once.
        QList<Answer> kept;
        QSet<QPair<int, int>> keptRoles;
        QList<Qt::ItemFlags> flags;
        // -1 forces a parse before the first question.
        int row = -1;
        for (int column = 0; column < model->columnCount(); ++column) {
            for (int role : std::as_const(roles)) {
                // A fresh copy is parsed whenever the last question made the current row's cells,
                // so every kept answer comes from an unmade row.
                if (row < 0 || root->child(row, 0)) {
                    model->func_ParseEntity(entity, type, units);
                    row = model->rowCount() - 1;
                    // The precision is changed only after the first parse, so later copies are
                    // read with the new step, and their unmade answers must still match the cells.
                    if (precision > 0.0 && row == 0) {
                        TQuenlow_NS::var_DxfPrecision = precision;
                        TQuenlow_NS::var_DxfTangencyPrecision = precision;
                    }
                    // The flags are asked while the fresh row is unmade and are checked against
                    // its cells after the loop.
                    flags.clear();
                    for (int each = 0; each < model->columnCount(); ++each)
                        flags << model->flags(model->index(row, each));
                }
                const QVariant value = model->index(row, column).data(role);
                // An answer that made the cells is not kept, since it no longer shows how the
                // unmade row behaves.
                if (!root->child(row, 0)) {
                    kept.append({row, column, role, value});
                    keptRoles.insert({column, role});
                }
            }
        }
        for (const Answer& answer : std::as_const(kept)) {
            const QVariant made = model->item(answer.var_Row, answer.var_Column)->data(answer.var_Role);
            const QByteArray where = QByteArray::number(answer.var_Column) + '/' + QByteArray::number(answer.var_Role);
            QVERIFY2(answer.var_Value.metaType() == made.metaType(), where.constData());
            // Packs are compared field by field, on their ID, item, switch and loop.
            if (made.metaType() == QMetaType::fromType<KR_DxfR12_MDPack>()) {
                const auto lazy = answer.var_Value.value<KR_DxfR12_MDPack>();
                const auto cell = made.value<KR_DxfR12_MDPack>();
                QVERIFY2(lazy.var_ID == cell.var_ID && lazy.var_Item == cell.var_Item
                             && lazy.var_Active == cell.var_Active && lazy.var_Loop == cell.var_Loop,
                         where.constData());
                continue;
            }
            QVERIFY2(answer.var_Value == made, where.constData());
        }
        // Only the last parsed row's flags are compared, that row having been made by the loop
        // above.
        for (int column = 0; column < model->columnCount(); ++column)
            QCOMPARE(model->flags(model->index(row, column)), flags.value(column));

        using Entities = KR_DxfR12_Model_Entities;
        // Each column/role pair the drawing reads from every row must have been answered at least
        // once by an unmade row, or the test names the missing pair.
        const QList<QPair<int, int>> read = {
            {Entities::COL_TYPE, Qt::DisplayRole},     {Entities::COL_LAYER, Qt::DisplayRole},
            {Entities::COL_LTYPE, Qt::DisplayRole},    {Entities::COL_RADIUS, Qt::DisplayRole},
            {Entities::COL_START_ANGLE, Qt::DisplayRole}, {Entities::COL_END_ANGLE, Qt::DisplayRole},
            {Entities::COL_COORDS, Qt::UserRole + 6},  {Entities::COL_COORDS, Qt::UserRole + 7},
            {Entities::COL_COORDS, Qt::UserRole + 9},  {Entities::COL_COORDS, Qt::UserRole + 10},
            {Entities::COL_COORDS, Qt::UserRole + 12}, {Entities::COL_METADATA, Qt::UserRole + 5}};
        for (const auto& pair : read)
            QVERIFY2(keptRoles.contains(pair),
                     (QByteArray::number(pair.first) + '/' + QByteArray::number(pair.second)).constData());

        // All roles asked at once (as views ask, to measure and paint) of
        // a row not made yet leave it so, and answer as its cells once made.
        model->func_ParseEntity(entity, type, units);
        // A new unmade copy is asked all roles at once through multiData.
        const int lazyRow = model->rowCount() - 1;
        QList<QList<QModelRoleData>> lazyAnswers;
        for (int column = 0; column < model->columnCount(); ++column) {
            QList<QModelRoleData> asked;
            for (int role : std::as_const(roles))
                asked << QModelRoleData(role);
            model->index(lazyRow, column).multiData(asked);
            lazyAnswers << asked;
        }
        // multiData over every column and role must leave the row unmade.
        QVERIFY(!root->child(lazyRow, 0));
        for (int column = 0; column < model->columnCount(); ++column) {
            for (const QModelRoleData& each : std::as_const(lazyAnswers[column])) {
                const QVariant made = model->item(lazyRow, column)->data(each.role());
                const QByteArray where = QByteArray::number(column) + '/' + QByteArray::number(each.role());
                QVERIFY2(each.data().metaType() == made.metaType(), where.constData());
                // For packs only the switch is compared in this check.
                if (made.metaType() == QMetaType::fromType<KR_DxfR12_MDPack>())
                    QVERIFY2(each.data().value<KR_DxfR12_MDPack>().var_Active
                                 == made.value<KR_DxfR12_MDPack>().var_Active, where.constData());
                else
                    QVERIFY2(each.data() == made, where.constData());
            }
        }

        // All roles asked at once answer as each alone, of a made row's
        // cells and of the point rows below them.
        QVERIFY(model->item(row, 0));
        QModelIndexList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column);
        // The made row's cells plus the first point row under its coordinate cell.
        cells << model->index(0, 0, model->index(row, Entities::COL_COORDS));
        for (const QModelIndex& index : std::as_const(cells)) {
            QList<QModelRoleData> asked;
            for (int role : std::as_const(roles))
                asked << QModelRoleData(role);
            index.multiData(asked);
            for (const QModelRoleData& each : std::as_const(asked)) {
                // Each role asked alone must give the same type and value as in the batch.
                const QVariant alone = index.data(each.role());
                const QByteArray where = QByteArray::number(index.column()) + '/' + QByteArray::number(each.role());
                QVERIFY2(each.data().metaType() == alone.metaType(), where.constData());
                if (alone.metaType() == QMetaType::fromType<KR_DxfR12_MDPack>())
                    QVERIFY2(each.data().value<KR_DxfR12_MDPack>().var_Active
                                 == alone.value<KR_DxfR12_MDPack>().var_Active, where.constData());
                else
                    QVERIFY2(each.data() == alone, where.constData());
            }
        }
    }

    // Rows inserted, removed or sorted by others keep the rows read in step.
    void rowsChangedByOthers()
    {
        KR_DxfR12 drawing;
        // Three entities are loaded and left unmade: a line, the circle with ID 1, and another
        // line.
        drawing.func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 1, 0)
                                                           + KR_DxfTest::func_Circle(5, 5, 1)
                                                           + KR_DxfTest::func_Line(2, 2, 3, 3)),
                                 0);
        KR_DxfR12_Model_Entities* model = drawing.var_Model_Entities;
        // Reads the pack through the index, so asking never makes the cells.
        const auto lazyPack = [model](int pRow) {
            return model->index(pRow, 12).data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
        };
        // The third row's switch; the QPointer turns null once the switch is deleted.
        QPointer<KR_DxfR12_Active> last = lazyPack(2).var_Active;
        QVERIFY(last);

        // A row inserted by other code shifts the read rows down by one, and the unmade data
        // follows, so row 3 still answers the last line's switch.
        model->insertRow(0, QList<QStandardItem*>{new QStandardItem(QStringLiteral("MINE"))});
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->item(2, 0)->text(), QStringLiteral("CIRCLE"));
        QCOMPARE(lazyPack(3).var_Active, last.data());
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("MINE"));

        // A row removed before its cells were made takes its switch along.
        model->removeRow(3);
        // Lets the deferred deletions run before the QPointer is checked.
        KR_DxfTest::func_DeleteDeferred();
        QVERIFY(!last);

        // Sorting by type text orders CIRCLE, LINE, MINE; the circle's coordinate cell has one
        // point row and the line's has two.
        model->sort(0);
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("CIRCLE"));
        QCOMPARE(model->item(0, 4)->rowCount(), 1);
        QCOMPARE(model->item(1, 0)->text(), QStringLiteral("LINE"));
        QCOMPARE(model->item(1, 4)->rowCount(), 2);
        QCOMPARE(model->item(2, 0)->text(), QStringLiteral("MINE"));
        // ID 1 still finds the circle's switch, whose item matches row 0 after the sort.
        QCOMPARE(drawing.var_Model_Entities->func_GetEntityActive(1)->var_Item, lazyPack(0).var_Item);

        QPointer<KR_DxfR12_Active> circle = lazyPack(0).var_Active;
        // clear() removes every row, and after the deferred deletions the circle's switch is gone
        // too.
        model->clear();
        KR_DxfTest::func_DeleteDeferred();
        QVERIFY(!circle);
        QCOMPARE(model->rowCount(), 0);
    }

    // A drawing that goes takes the switches and groups of its rows along
    // at once (no deletion is left for the event loop).
    void switchesGoWithTheDrawing()
    {
        auto drawing = std::make_unique<KR_DxfR12>();
        drawing->func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 1, 0)
                                                            + KR_DxfTest::func_Circle(5, 5, 1)
                                                            + KR_DxfTest::func_Line(2, 2, 3, 3)),
                                  0);
        const KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        // QPointer tracks whether each switch still exists.
        QList<QPointer<QObject>> owned;
        for (int row : {0, 1})
            owned << pack(model, row).var_Active;
        QCOMPARE(owned.size(), 2);
        // The test expects every switch to be gone right after reset(), with no event loop run in
        // between.
        drawing.reset();
        for (const QPointer<QObject>& object : std::as_const(owned))
            QVERIFY(object.isNull());
    }

    // A layer's group goes with the drawing at once, before the switches
    // it holds.
    void layerGroupsGoWithTheDrawing()
    {
        auto drawing = drawingWithLayer();
        drawing->func_LoadDxfData(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 1, 0, "EDGE_CUT")
                                                            + KR_DxfTest::func_Line(1, 0, 2, 0, "EDGE_CUT")),
                                  0);
        // Column 6 of the layer row holds a pack whose var_Loop is the layer's group.
        const QStandardItem* cell = drawing->var_Model_Layers->item(0, 6);
        QVERIFY(cell);
        const QPointer<QObject> group = cell->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop;
        const QPointer<QObject> active = pack(drawing->var_Model_Entities, 1).var_Active;
        QVERIFY(group);
        QVERIFY(active);
        // The test expects both the group and a switch on that layer to be gone straight after the
        // reset.
        drawing.reset();
        QVERIFY(group.isNull());
        QVERIFY(active.isNull());
    }

    void pens_data()
    {
        QTest::addColumn<QByteArray>("lineType");
        QTest::addColumn<int>("style");
        // Line type matching ignores case, so "dashed" still gives a dash pen.
        QTest::newRow("dashed") << QByteArray("dashed") << int(Qt::DashLine);
        QTest::newRow("continuous") << QByteArray("CONTINUOUS") << int(Qt::SolidLine);
        // BYLAYER, with no layer table in this drawing, gives the same dotted pen that a missing
        // line type gives.
        QTest::newRow("by layer") << QByteArray("BYLAYER") << int(Qt::DotLine);
    }
    void pens()
    {
        QFETCH(QByteArray, lineType);
        QFETCH(int, style);
        KR_DxfR12 drawing;
        drawing.var_Model_Entities->func_ParseEntity(
            KR_DxfTest::func_Pairs({{0, "CIRCLE"}, {6, lineType}, {62, "1"}, {10, "0"}, {40, "1"}}), 2, 0);
        auto* circle = static_cast<KR_DxfR12_CircleItem*>(pack(drawing.var_Model_Entities, 0).var_Item);
        QCOMPARE(int(circle->pen().style()), style);
        // Colour 1 gives pure red, with round caps and joins.
        QCOMPARE(circle->pen().color(), QColor(255, 0, 0));
        QCOMPARE(circle->pen().capStyle(), Qt::RoundCap);
        QCOMPARE(circle->pen().joinStyle(), Qt::RoundJoin);
        // Width 0, which Qt draws as a one-pixel line.
        QCOMPARE(circle->pen().widthF(), 0.0);
    }
};

// QTEST_MAIN makes the application object the scene and signals need, then runs each private slot
// in order.
QTEST_MAIN(tst_KR_DxfR12_Entities)
#include "tst_KR_DxfR12_Entities.moc"
