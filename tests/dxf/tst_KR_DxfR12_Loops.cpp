/*
 * Checks how the reader joins entity ends into vertices and finds closed loops among them, from
 * small drawings given as DXF text. Helpers build the text, load it with read, find a vertex by
 * its exact point, and learn which entities a loop drives by switching it active and reading the
 * entity model. ReferenceVertex and referenceCycles model the linking as real signal connections
 * with nested slot calls. workListCycles runs KR_DxfR12_LinkGraph on the same entity ids, and one
 * slot requires both to give the same cycles in the same order. Marker slots draw vertices into a
 * KR_DxfR12_Scene and check each marker's kind, pen, size and reuse.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_LinkGraph.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Rect.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_TangRect.h"
#include "KR_DxfR12_Vertex.h"

#include <QGraphicsScene>
#include <QPen>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cmath>
#include <memory>
#include <typeinfo>

namespace
{
using Pairs = QList<QPair<int, QByteArray>>;

// The link protocol told as nested synchronous calls over real signal
// connections: the reference the explicit work list must follow.
class ReferenceVertex : public QObject
{
    Q_OBJECT

public:
    // The degree is the number of connections the signal still has: one per shared entity id, so
    // two entities to the same neighbour count twice.
    int func_Degree() const { return receivers(SIGNAL(signal_Deactivate(QObject*, QList<int>*))); }

    // Position in the vertex list; this index is what a trace records.
    int var_Index = -1;
    QList<int> var_Ids;

signals:
    void signal_Deactivate(QObject* pSender, QList<int>* pLoop = nullptr);

public slots:
    // Handles the loss of one link. A call from a neighbour removes one link between the pair; a
    // call with no sender removes nothing here and starts a pass to all neighbours.
    void slot_Deactivate(QObject* pSender, QList<int>* pLoop = nullptr)
    {
        auto* sender = static_cast<ReferenceVertex*>(pSender);
        if (sender) {
            const int before = func_Degree();
            // disconnect removes every connection between the pair, parallel ones included; if
            // more than one went, a single pair is reconnected, so the degree falls by exactly
            // one.
            disconnect(this, &ReferenceVertex::signal_Deactivate, sender, &ReferenceVertex::slot_Deactivate);
            disconnect(sender, &ReferenceVertex::signal_Deactivate, this, &ReferenceVertex::slot_Deactivate);
            if (before - func_Degree() != 1) {
                connect(this, &ReferenceVertex::signal_Deactivate, sender, &ReferenceVertex::slot_Deactivate);
                connect(sender, &ReferenceVertex::signal_Deactivate, this, &ReferenceVertex::slot_Deactivate);
            }
        }
        if (pLoop)
            pLoop->append(var_Index);
        // A vertex left with two links had three and is a junction, so the pass stops there. With
        // one link left it passes on to that neighbour, and with none the signal reaches nobody.
        if (sender && func_Degree() == 2)
            return;
        // Delivery is synchronous, so a whole chain runs as nested calls, one level per vertex.
        emit signal_Deactivate(this, pLoop);
    }
};

QList<QList<int>> referenceCycles(const QList<QList<int>>& pIds)
{
    std::vector<std::unique_ptr<ReferenceVertex>> vertexes;
    for (int i = 0; i < pIds.size(); ++i) {
        vertexes.push_back(std::make_unique<ReferenceVertex>());
        vertexes.back()->var_Index = i;
        vertexes.back()->var_Ids = pIds[i];
    }
    // Each id links this vertex to the first other vertex that holds it; an id no other vertex
    // holds, such as an entity with both ends on this vertex, links nothing.
    for (auto& vertex : vertexes) {
        for (int id : vertex->var_Ids) {
            for (auto& other : vertexes) {
                if (other != vertex && other->var_Ids.contains(id)) {
                    QObject::connect(vertex.get(), &ReferenceVertex::signal_Deactivate, other.get(),
                                     &ReferenceVertex::slot_Deactivate);
                    break;
                }
            }
        }
    }
    const auto first = [&vertexes](auto pTest) -> ReferenceVertex* {
        for (auto& vertex : vertexes) {
            if (pTest(vertex->func_Degree()))
                return vertex.get();
        }
        return nullptr;
    };
    // First, free ends are peeled: a vertex of degree 1 drops its link, and each neighbour left
    // with one link passes the pass on.
    while (ReferenceVertex* vertex = first([](int pDegree) { return pDegree == 1; }))
        vertex->slot_Deactivate(nullptr, nullptr);
    // Then every vertex that still has one link, or three or more, gives up all of them, which
    // breaks the loops through junctions.
    while (ReferenceVertex* vertex = first([](int pDegree) { return pDegree != 0 && pDegree != 2; }))
        vertex->slot_Deactivate(nullptr, nullptr);
    QList<QList<int>> cycles;
    // What remains has degree 2 and lies on simple cycles; each trace starts at the first such
    // vertex in index order and is kept only if it returns to its start.
    while (ReferenceVertex* vertex = first([](int pDegree) { return pDegree == 2; })) {
        QList<int> chain;
        vertex->slot_Deactivate(nullptr, &chain);
        // A cycle lists its start at both ends, so a square gives five entries.
        if (chain.size() > 1 && chain.first() == chain.last())
            cycles.append(chain);
    }
    return cycles;
}

QList<QList<int>> workListCycles(const QList<QList<int>>& pIds)
{
    // Same ids on real vertices; func_AddEntity keeps each id once.
    KR_DxfR12_Vertexes vertexes;
    for (const QList<int>& ids : pIds) {
        vertexes.push_back(std::make_unique<KR_DxfR12_Vertex>());
        for (int id : ids)
            vertexes.back()->func_AddEntity(id);
    }
    KR_DxfR12_LinkGraph graph(vertexes);
    QList<QList<int>> cycles;
    // Traced vertices are mapped back to their indexes by pointer, so both results can be compared
    // list for list.
    for (const QList<KR_DxfR12_Vertex*>& chain : graph.func_TraceCycles()) {
        QList<int> indexes;
        for (KR_DxfR12_Vertex* vertex : chain) {
            for (size_t i = 0; i < vertexes.size(); ++i) {
                if (vertexes[i].get() == vertex)
                    indexes.append(int(i));
            }
        }
        cycles.append(indexes);
    }
    return cycles;
}

// Four lines counter-clockwise from (pX, pY) in DXF coordinates: bottom, right, top, left; first
// in a drawing they become entities 0 to 3.
Pairs rectangle(double pX, double pY, double pW, double pH, const QByteArray& pLayer = "0")
{
    return KR_DxfTest::func_Line(pX, pY, pX + pW, pY, pLayer) + KR_DxfTest::func_Line(pX + pW, pY, pX + pW, pY + pH, pLayer)
           + KR_DxfTest::func_Line(pX + pW, pY + pH, pX, pY + pH, pLayer) + KR_DxfTest::func_Line(pX, pY + pH, pX, pY, pLayer);
}

std::unique_ptr<KR_DxfR12> read(const QByteArray& pText)
{
    auto drawing = std::make_unique<KR_DxfR12>();
    // The load's result is not checked here.
    drawing->func_LoadDxfData(pText, 0);
    return drawing;
}

KR_DxfR12_Vertex* vertexAt(KR_DxfR12& pDrawing, const QPointF& pPoint)
{
    for (const auto& vertex : pDrawing.var_Vertexes) {
        // The stored point is compared exactly, so callers pass coordinates exactly as the reader
        // keeps them; returns nullptr when no vertex matches.
        if (vertex->var_Point == pPoint)
            return vertex.get();
    }
    return nullptr;
}

// The entity ids a loop drives, found by switching it active.
QSet<int> loopEntities(KR_DxfR12& pDrawing, KR_DxfR12_Loop* pLoop)
{
    // Every entity is switched inactive first, so only those the loop turns on are counted.
    emit pDrawing.signal_EntitiesSetActive(false);
    pLoop->slot_SetActive(true);
    QSet<int> ids;
    KR_DxfR12_Model_Entities* model = pDrawing.var_Model_Entities;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 12 holds, under Qt::UserRole + 5, a pack with the entity's id and a pointer to
        // its active flag; a missing pointer counts as inactive.
        const auto pack = model->item(row, 12)->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
        if (pack.var_Active && pack.var_Active->var_Active)
            ids.insert(pack.var_ID);
    }
    return ids;
}

// A regular polygon of radius 1000 round the origin, written as one ENTITIES section of LINE
// entities on layer 0; an open one leaves out the last side. For example, 4 closed segments run
// through about (1000, 0), (0, 1000), (-1000, 0), (0, -1000) and back.
QByteArray polygon(int pSegments, bool pClosed)
{
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    const auto at = [pSegments](int pIndex) {
        const double angle = 2.0 * M_PI * pIndex / pSegments;
        return QPointF(1000.0 * std::cos(angle), 1000.0 * std::sin(angle));
    };
    const int count = pClosed ? pSegments : pSegments - 1;
    for (int i = 0; i < count; ++i) {
        const QPointF from = at(i);
        const QPointF to = at((i + 1) % pSegments);
        // Group codes 10 and 20 give the start, 11 and 21 the end, each written with six decimals.
        text += "  0\nLINE\n  8\n0\n 10\n" + QByteArray::number(from.x(), 'f', 6) + "\n 20\n"
                + QByteArray::number(from.y(), 'f', 6) + "\n 11\n" + QByteArray::number(to.x(), 'f', 6) + "\n 21\n"
                + QByteArray::number(to.y(), 'f', 6) + "\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
}
} // namespace

// Vertices where entities meet and the loops among them.
class tst_KR_DxfR12_Loops : public QObject
{
    Q_OBJECT

private slots:
    void closedRectangle()
    {
        auto drawing = read(KR_DxfTest::func_Entities(rectangle(0, 0, 10, 5)));
        QCOMPARE(int(drawing->var_Vertexes.size()), 4);
        for (const auto& vertex : drawing->var_Vertexes)
            QCOMPARE(vertex->var_EntityIDs.size(), 2);
        // The joint is the corner's outward bisector in degrees: at (0, 0) the sides go right and
        // up, so it points to 225. At (10, 5) it reads 405, which is 45 plus a full turn, so
        // values are not brought below 360.
        QCOMPARE(vertexAt(*drawing, QPointF(0, 0))->var_Joint, 225.0);
        QCOMPARE(vertexAt(*drawing, QPointF(10, 0))->var_Joint, 315.0);
        QCOMPARE(vertexAt(*drawing, QPointF(10, 5))->var_Joint, 405.0);
        QCOMPARE(vertexAt(*drawing, QPointF(0, 5))->var_Joint, 135.0);
        QCOMPARE(drawing->var_Loops.size(), 1);
        KR_DxfR12_Loop* loop = drawing->var_Loops.first();
        // Four corners, plus the start repeated at the end.
        QCOMPARE(loop->var_Vertexes.size(), 5);
        QCOMPARE(loop->var_Vertexes.first(), loop->var_Vertexes.last());
        QCOMPARE(loopEntities(*drawing, loop), (QSet<int>{0, 1, 2, 3}));
        // No fill item exists until one is asked for.
        QVERIFY(!loop->var_PathItem);

        // Corner markers: green squares with a ball along the bisector.
        KR_DxfR12_Scene scene;
        scene.setSceneRect(0, 0, 100, 100);
        KR_DxfR12_Vertex* corner = vertexAt(*drawing, QPointF(0, 0));
        // A 100 by 100 view of a 100 by 100 scene gives a marker of half size 1.5.
        corner->slot_Draw(&scene, QSizeF(100, 100));
        auto* marker = dynamic_cast<KR_DxfR12_TangRect*>(corner->var_Marker);
        QVERIFY(marker);
        QCOMPARE(marker->var_Angle, 225.0);
        QCOMPARE(marker->pen().color(), QColor(0, 128, 0));
        QCOMPARE(marker->pen().width(), 2);
        QCOMPARE(marker->zValue(), 1.0);
        QCOMPARE(marker->var_HalfSize, 1.5);
        // A new marker starts hidden until the vertex is made visible.
        QVERIFY(!marker->isVisible());
        // Drawing again into the same scene reuses the marker, so the scene still holds one item.
        corner->slot_Draw(&scene, QSizeF(100, 100));
        QCOMPARE(scene.items().size(), 1);
    }

    void rectangleWithATail()
    {
        auto drawing = read(KR_DxfTest::func_Entities(rectangle(0, 0, 10, 5) + KR_DxfTest::func_Line(10, 5, 20, 20)));
        KR_DxfR12_Vertex* corner = vertexAt(*drawing, QPointF(10, 5));
        KR_DxfR12_Vertex* end = vertexAt(*drawing, QPointF(20, 20));
        // The corner now joins three entities, and the tail's far end only one.
        QCOMPARE(corner->var_EntityIDs.size(), 3);
        QCOMPARE(end->var_EntityIDs.size(), 1);
        KR_DxfR12_Scene scene;
        scene.setSceneRect(0, 0, 10, 10);
        corner->slot_Draw(&scene, QSizeF(10, 10));
        end->slot_Draw(&scene, QSizeF(10, 10));
        // A junction of three gets a red square at z 4, above the corner markers' z 1; a free end
        // gets an orange square without the ball.
        QCOMPARE(static_cast<KR_DxfR12_Rect*>(corner->var_Marker)->pen().color(), QColor(255, 0, 0));
        QCOMPARE(corner->var_Marker->zValue(), 4.0);
        QCOMPARE(static_cast<KR_DxfR12_Rect*>(end->var_Marker)->pen().color(), QColor(255, 181, 106));
        QVERIFY(!dynamic_cast<KR_DxfR12_TangRect*>(end->var_Marker));
        QCOMPARE(drawing->var_Loops.size(), 1);
        // Peeling the tail leaves the corner with two links, so the rectangle is still one loop,
        // without entity 4.
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops.first()), (QSet<int>{0, 1, 2, 3}));
    }

    void sharedCornerOrEdgeGivesNoLoop_data()
    {
        QTest::addColumn<Pairs>("entities");
        QTest::newRow("shared corner") << rectangle(0, 0, 10, 10) + rectangle(10, 10, 10, 10);
        QTest::newRow("shared edge")
            << rectangle(0, 0, 10, 10) + KR_DxfTest::func_Line(10, 0, 20, 0) + KR_DxfTest::func_Line(20, 0, 20, 10)
                   + KR_DxfTest::func_Line(20, 10, 10, 10);
    }
    void sharedCornerOrEdgeGivesNoLoop()
    {
        QFETCH(Pairs, entities);
        auto drawing = read(KR_DxfTest::func_Entities(entities));
        // With a shared corner, the common vertex joins four entities and nothing can be peeled,
        // so that junction breaks both squares; with a shared edge, the edge's two ends join three
        // entities each, with the same result.
        QVERIFY(drawing->var_Loops.isEmpty());
    }

    void circleOfTwoArcs()
    {
        auto drawing = read(KR_DxfTest::func_Entities(KR_DxfTest::func_Arc(0, 0, 10, 0, 180)
                                                      + KR_DxfTest::func_Arc(0, 0, 10, 180, 360)));
        // The two half arcs meet at (10, 0) and (-10, 0).
        QCOMPARE(int(drawing->var_Vertexes.size()), 2);
        KR_DxfR12_Scene scene;
        for (const auto& vertex : drawing->var_Vertexes) {
            // Where two arcs meet, the joint is -1 and the marker is round.
            QCOMPARE(vertex->var_Joint, -1.0);
            vertex->slot_Draw(&scene, QSizeF(10, 10));
            QVERIFY(dynamic_cast<KR_DxfR12_Circle*>(vertex->var_Marker));
        }
        QCOMPARE(drawing->var_Loops.size(), 1);
        QCOMPARE(drawing->var_Loops.first()->var_Vertexes.size(), 3);
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops.first()), (QSet<int>{0, 1}));
    }

    void lineEndingOnAnotherLineDoesNotJoin()
    {
        auto drawing = read(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 10, 0) + KR_DxfTest::func_Line(5, 0, 5, 5)));
        QCOMPARE(int(drawing->var_Vertexes.size()), 4);
        // (5, 0) lies inside the first line, not at its end, so only entity 1 has a vertex there.
        QCOMPARE(vertexAt(*drawing, QPointF(5, 0))->var_EntityIDs, QList<int>{1});
        // A free line end reports a joint of -2.
        QCOMPARE(vertexAt(*drawing, QPointF(0, 0))->var_Joint, -2.0);
    }

    void closePointsShareAVertex()
    {
        auto drawing = read(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 10, 0)
                                                      + KR_DxfTest::func_Line(10.0004, 0.0003, 10, 10)
                                                      + KR_DxfTest::func_Line(10, 10.0016, 0, 0)));
        // Four vertices: (0, 0) for the first and last lines, the shared (10, 0), and separate
        // ones at (10, 10) and (10, 10.002).
        QCOMPARE(int(drawing->var_Vertexes.size()), 4);
        // (10.0004, 0.0003) is within 0.001 of (10, 0) on both axes and joins it; the vertex is
        // found at (10, 0).
        KR_DxfR12_Vertex* shared = vertexAt(*drawing, QPointF(10, 0));
        QVERIFY(shared);
        QCOMPARE(shared->var_EntityIDs, (QList<int>{0, 1}));
        // 10.0016 is 0.0016 from 10, too far to join, and the test finds that end's vertex at
        // exactly (10, 10.002).
        QVERIFY(vertexAt(*drawing, QPointF(10, 10.002)));
        // With that gap the triangle has two free ends and so no loop.
        QVERIFY(drawing->var_Loops.isEmpty());
    }

    // The first equal vertex is found as a scan of the whole list finds it,
    // also where closeness does not carry over (a close to b, b close to c).
    void verticesAsAFullScanFindsThem()
    {
        QRandomGenerator random(77);
        // Around 10, 10.001 - 10 is below 0.001 in doubles while 10.002 - 10
        // is not: closeness does not carry over.
        const double steps[] = {10.0,   10.0004, 10.0009, 10.0011, 10.0016, 10.0019,
                                10.0024, 10.0031, 9.9994,  11.0,    11.0008};
        Pairs entities;
        for (int i = 0; i < 400; ++i) {
            // The fixed seed 77 gives the same 400 lines on every run.
            const auto coordinate = [&]() { return steps[random.bounded(int(std::size(steps)))]; };
            entities += KR_DxfTest::func_Line(coordinate(), coordinate(), coordinate(), coordinate());
        }
        auto drawing = read(KR_DxfTest::func_Entities(entities));
        QList<QPointF> points;
        QList<QList<int>> ids;
        // The reference: the first earlier point within 0.001 on both axes, found by scanning all
        // of them in order.
        const auto first = [&points](const QPointF& pPoint) {
            for (int i = 0; i < points.size(); ++i) {
                if (std::fabs(points[i].x() - pPoint.x()) < 0.001 && std::fabs(points[i].y() - pPoint.y()) < 0.001)
                    return i;
            }
            return -1;
        };
        const KR_DxfR12_Model_Entities* model = drawing->var_Model_Entities;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QPointF start = model->item(row, 4)->data(Qt::UserRole + 6).toPointF();
            const QPointF end = model->item(row, 4)->data(Qt::UserRole + 9).toPointF();
            // Both ends are registered before any ids are added, so a line whose two ends fall on
            // one vertex lists its row there only once.
            for (const QPointF& point : {start, end}) {
                if (first(point) < 0) {
                    points.append(point);
                    ids.append(QList<int>());
                }
            }
            for (const QPointF& point : {start, end}) {
                if (!ids[first(point)].contains(row))
                    ids[first(point)].append(row);
            }
        }
        // Order, points and id lists must all agree, vertex by vertex.
        QCOMPARE(int(drawing->var_Vertexes.size()), points.size());
        // Ensures the random draw really produced many distinct vertices.
        QVERIFY(points.size() > 10);
        for (int i = 0; i < points.size(); ++i) {
            QCOMPARE(drawing->var_Vertexes[size_t(i)]->var_Point, points[i]);
            QCOMPARE(drawing->var_Vertexes[size_t(i)]->var_EntityIDs, ids[i]);
        }
    }

    void fullArcHasOneVertex()
    {
        auto drawing = read(KR_DxfTest::func_Entities(KR_DxfTest::func_Arc(0, 0, 10, 0, 360)));
        // The start and end of a full circle coincide: one vertex, with entity 0 listed once, and
        // no loop, since the arc links that vertex only to itself.
        QCOMPARE(int(drawing->var_Vertexes.size()), 1);
        QCOMPARE(drawing->var_Vertexes.front()->var_EntityIDs, QList<int>{0});
        QVERIFY(drawing->var_Loops.isEmpty());
    }

    void circlesAndPolylinesAreLoops()
    {
        const Pairs openPolyline = {{0, "POLYLINE"}, {8, "0"}, {70, "0"}, {0, "VERTEX"}, {10, "0"}, {20, "0"},
                                    {0, "VERTEX"},   {10, "5"}, {20, "0"}, {0, "SEQEND"}};
        // The LAYER entry named OFF has colour -1; a negative colour marks a layer as off in DXF,
        // and the circle on it (row 2) forms no loop.
        const Pairs tables = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "OFF"},
                              {62, "-1"},     {0, "ENDTAB"}, {0, "ENDSEC"}};
        auto drawing = read(KR_DxfTest::func_Text(tables) + KR_DxfTest::func_Entities(
                                KR_DxfTest::func_Circle(0, 0, 5) + openPolyline + KR_DxfTest::func_Circle(9, 9, 1, "OFF")
                                + rectangle(20, 20, 1, 1)));
        // The three loops are the circle of row 0, the open polyline of row 1 and the square of
        // rows 3 to 6.
        QCOMPARE(drawing->var_Loops.size(), 3);
        // Circle and polyline loops first, in row order, then the chains.
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops[0]), QSet<int>{0});
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops[1]), QSet<int>{1});
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops[2]), (QSet<int>{3, 4, 5, 6}));
        // The fill item is created on request, hidden, outside any scene and owned by the drawing.
        auto* fill = dynamic_cast<KR_DxfR12_PathItem*>(drawing->var_Loops[0]->func_PathItem());
        QVERIFY(fill);
        QVERIFY(!fill->isVisible());
        QVERIFY(!fill->scene());
        QCOMPARE(fill->parent(), drawing.get());
        // (1, -1) lies inside the radius-5 circle round the origin.
        QVERIFY(fill->path().contains(QPointF(1, -1)));
        // A circle loop has no vertices of its own.
        QVERIFY(drawing->var_Loops[0]->var_Vertexes.isEmpty());
    }

    void markersFollowTheLastVisibility()
    {
        auto drawing = read(KR_DxfTest::func_Entities(KR_DxfTest::func_Line(0, 0, 10, 0)));
        KR_DxfR12_Scene scene;
        KR_DxfR12_Vertex* vertex = drawing->var_Vertexes.front().get();
        // Visibility set before a marker exists is not carried over: the first draw still makes
        // the marker hidden.
        vertex->slot_SetVisible(true);
        vertex->slot_Draw(&scene, QSizeF(10, 10));
        QVERIFY(!vertex->var_Marker->isVisible());
        // Once the marker exists, this call reaches it.
        vertex->slot_SetVisible(true);
        QVERIFY(vertex->var_Marker->isVisible());
        vertex->slot_Draw(&scene, QSizeF(10, 10));
        QVERIFY(vertex->var_Marker->isVisible());
        vertex->slot_SetVisible(false);
        QVERIFY(!vertex->var_Marker->isVisible());
        // A view without size draws markers of no size, not of endless size.
        scene.setSceneRect(0, 0, 10, 10);
        vertex->slot_Draw(&scene, QSizeF(0, 0));
        QCOMPARE(vertex->var_Marker->boundingRect().size(), QSizeF(0, 0));
    }

    // Drawing the markers again for another view size resizes each marker
    // where it is (round, square and corner markers alike): the scene keeps
    // one marker per vertex, and each has the geometry a marker drawn anew
    // for that size has.
    void markersRedrawnInPlace()
    {
        // Rectangle corners, the tail's ends and the arc joints give the three marker kinds:
        // corner, square and round.
        auto drawing = read(KR_DxfTest::func_Entities(rectangle(0, 0, 10, 5) + KR_DxfTest::func_Line(10, 5, 20, 20)
                                                      + KR_DxfTest::func_Arc(50, 0, 10, 0, 180)
                                                      + KR_DxfTest::func_Arc(50, 0, 10, 180, 360)));
        KR_DxfR12_Scene scene;
        scene.setSceneRect(0, 0, 100, 100);
        KR_DxfR12_Scene fresh;
        fresh.setSceneRect(0, 0, 100, 100);
        QSet<QString> kinds;
        for (const auto& vertex : drawing->var_Vertexes) {
            vertex->slot_SetVisible(true);
            vertex->slot_Draw(&scene, QSizeF(100, 100));
            vertex->slot_SetVisible(true);
            QGraphicsItem* marker = vertex->var_Marker;
            const QPointer<QObject> alive = dynamic_cast<QObject*>(marker);
            QVERIFY(alive);
            // Same scene, smaller view: the same item is resized and stays alive and visible.
            vertex->slot_Draw(&scene, QSizeF(20, 20));
            QVERIFY(alive);
            QCOMPARE(vertex->var_Marker, marker);
            QVERIFY(marker->isVisible());
            const QRectF bounds = marker->boundingRect();
            const QRectF shape = static_cast<QAbstractGraphicsShapeItem*>(marker)->shape().boundingRect();
            const QPen pen = static_cast<QAbstractGraphicsShapeItem*>(marker)->pen();
            const qreal z = marker->zValue();
            kinds.insert(QString::fromLatin1(typeid(*marker).name()));

            // A different scene gets a new marker, whose geometry, pen and z for size 20 serve as
            // the reference.
            vertex->slot_Draw(&fresh, QSizeF(20, 20));
            QVERIFY(vertex->var_Marker != marker);
            QCOMPARE(vertex->var_Marker->boundingRect(), bounds);
            QCOMPARE(static_cast<QAbstractGraphicsShapeItem*>(vertex->var_Marker)->shape().boundingRect(), shape);
            QCOMPARE(static_cast<QAbstractGraphicsShapeItem*>(vertex->var_Marker)->pen(), pen);
            QCOMPARE(vertex->var_Marker->zValue(), z);
        }
        QCOMPARE(kinds.size(), 3);
        // Drawing into the other scene left nothing behind in the first, and the new scene holds
        // one marker per vertex.
        QCOMPARE(scene.items().size(), 0);
        QCOMPARE(int(fresh.items().size()), int(drawing->var_Vertexes.size()));
    }

    void commonEntities()
    {
        KR_DxfR12_Vertex first;
        KR_DxfR12_Vertex second;
        // func_AddEntity keeps insertion order and ignores a repeated id.
        for (int id : {4, 1, 7, 1})
            first.func_AddEntity(id);
        for (int id : {7, 4, 9})
            second.func_AddEntity(id);
        QCOMPARE(first.var_EntityIDs, (QList<int>{4, 1, 7}));
        // Common ids come back in the first vertex's order.
        QCOMPARE(KR_DxfR12_Vertex::func_GetCommonEntities(&first, &second), (QList<int>{4, 7}));
        first.func_SetPoint(QPointF(1, 1));
        second.func_SetPoint(QPointF(1.0005, 0.9995));
        // Equality allows differences below 0.001; here the points differ by 0.0005 on each axis.
        QVERIFY(first == second);
    }

    // The work list follows the nested deliveries over real connections
    // step for step: the same cycles, in the same order, vertex by vertex.
    void workListFollowsNestedDelivery()
    {
        QRandomGenerator random(20241212);
        int found = 0;
        for (int round = 0; round < 600; ++round) {
            // Some cycles, then chords, parallel entities, tails and entities
            // with both ends on one vertex between random vertices.
            const int vertexCount = 2 + int(random.bounded(11));
            QList<QList<int>> ids(vertexCount);
            int id = 0;
            const auto join = [&ids, &id](int pA, int pB) {
                ids[pA].append(id);
                if (pB != pA)
                    ids[pB].append(id);
                ++id;
            };
            // The 2 to 12 vertices are split into runs of 2 to 5, each closed into a cycle. A last
            // run of one vertex becomes an entity with both ends on that vertex, and a run of two
            // becomes two parallel entities.
            for (int start = 0; start < vertexCount;) {
                const int length = 2 + int(random.bounded(4));
                const int end = std::min(vertexCount, start + length);
                for (int v = start; v < end; ++v)
                    join(v, v + 1 < end ? v + 1 : start);
                start = end;
            }
            // Then 0 to 3 entities are added between random vertices, which may be the same
            // vertex.
            const int extra = int(random.bounded(4));
            for (int i = 0; i < extra; ++i)
                join(int(random.bounded(vertexCount)), int(random.bounded(vertexCount)));
            // Each round compares whole lists: the same cycles, in the same order, with the same
            // vertices.
            const QList<QList<int>> expected = referenceCycles(ids);
            const QList<QList<int>> traced = workListCycles(ids);
            QVERIFY2(traced == expected, qPrintable(QStringLiteral("round %1").arg(round)));
            found += int(expected.size());
        }
        // Over 600 rounds more than 300 cycles must appear, so the comparison is not passing on
        // empty lists.
        QVERIFY(found > 300);
        QVERIFY(found > 100);
    }

    void longOutlineIsOneLoop()
    {
        // Sides are about 0.628 long (2π·1000/10000), far beyond the 0.001 joining distance, so
        // every corner becomes its own vertex.
        auto drawing = read(polygon(10000, true));
        QCOMPARE(drawing->var_Model_Entities->rowCount(), 10000);
        QCOMPARE(int(drawing->var_Vertexes.size()), 10000);
        QCOMPARE(drawing->var_Loops.size(), 1);
        // 10000 corners plus the repeated start.
        QCOMPARE(drawing->var_Loops.first()->var_Vertexes.size(), 10001);
        QCOMPARE(loopEntities(*drawing, drawing->var_Loops.first()).size(), 10000);
    }

    // A chain of any length is peeled or traced without deep recursion.
    void veryLongChains()
    {
        // 300000 vertices: vertex i holds entities i and i + 1, so entity k links vertices k - 1
        // and k; when closed, entity 0 also links the last vertex back to the first.
        const int count = 300000;
        for (bool closed : {false, true}) {
            KR_DxfR12_Vertexes vertexes;
            for (int i = 0; i < count; ++i) {
                vertexes.push_back(std::make_unique<KR_DxfR12_Vertex>());
                if (i > 0 || closed)
                    vertexes.back()->func_AddEntity(i);
                if (i < count - 1 || closed)
                    vertexes.back()->func_AddEntity(i + 1 == count ? 0 : i + 1);
            }
            KR_DxfR12_LinkGraph graph(vertexes);
            const QList<QList<KR_DxfR12_Vertex*>> cycles = graph.func_TraceCycles();
            // The open chain is peeled away entirely; the closed one is a single cycle of count +
            // 1 entries.
            QCOMPARE(cycles.size(), closed ? 1 : 0);
            if (closed)
                QCOMPARE(cycles.first().size(), count + 1);
            // Tracing uses up the links, so the first vertex ends with degree 0 either way.
            QCOMPARE(graph.func_Degree(vertexes.front().get()), 0);
        }
    }
};

QTEST_MAIN(tst_KR_DxfR12_Loops)
#include "tst_KR_DxfR12_Loops.moc"
