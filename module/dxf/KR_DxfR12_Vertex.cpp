#include "KR_DxfR12_Vertex.h"

#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_LinkGraph.h"
#include "KR_DxfR12_Rect.h"
#include "KR_ModuleSettings.h"
#include "KR_DxfR12_TangRect.h"

#include <QGraphicsScene>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

KR_DxfR12_Vertex::KR_DxfR12_Vertex() = default;

KR_DxfR12_Vertex::~KR_DxfR12_Vertex()
{
    delete var_Marker;
}

bool KR_DxfR12_Vertex::operator==(const KR_DxfR12_Vertex& pOther) const
{
    return func_ComparePoints(var_Point, pOther.var_Point);
}

void KR_DxfR12_Vertex::func_SetPoint(const QPointF& pPoint)
{
    var_Point = pPoint;
}

void KR_DxfR12_Vertex::func_SetJoint(double pJoint)
{
    var_Joint = pJoint;
}

void KR_DxfR12_Vertex::func_AddEntity(int pId)
{
    if (var_EntityIDs.contains(pId))
        return;
    // Most vertices join two entities: room for exactly two at first.
    if (var_EntityIDs.isEmpty())
        var_EntityIDs.reserve(2);
    var_EntityIDs.append(pId);
}

QList<int> KR_DxfR12_Vertex::func_GetCommonEntities(const KR_DxfR12_Vertex* pFirst, const KR_DxfR12_Vertex* pSecond)
{
    QList<int> common;
    if (!pFirst || !pSecond)
        return common;
    for (int id : pFirst->var_EntityIDs) {
        if (pSecond->var_EntityIDs.contains(id))
            common.append(id);
    }
    return common;
}

void KR_DxfR12_Vertex::func_SetLinkGraph(KR_DxfR12_LinkGraph* pGraph, int pIndex)
{
    var_Graph = pGraph;
    var_GraphIndex = pIndex;
}

int KR_DxfR12_Vertex::func_LinkIndex(const KR_DxfR12_LinkGraph* pGraph) const
{
    return pGraph == var_Graph ? var_GraphIndex : -1;
}

namespace
{
// A marker that clears its vertex's pointer to it as it goes, whoever
// deletes it (the vertex, or a scene that ends first): cheaper than a
// connection per marker, of which a drawing holds tens of thousands.
template <typename Shape>
class Marker : public Shape
{
public:
    template <typename... Args>
    explicit Marker(KR_DxfR12_Vertex* pVertex, Args&&... pArgs)
        : Shape(std::forward<Args>(pArgs)...)
        , var_Vertex(pVertex)
    {
    }
    ~Marker() override
    {
        if (var_Vertex->var_Marker == static_cast<QGraphicsItem*>(this))
            var_Vertex->var_Marker = nullptr;
    }

private:
    KR_DxfR12_Vertex* var_Vertex;
};

// The pen of the markers of vertices of kind pKind (no, one, two, more
// entities). A drawing has a marker per vertex: the pens are made once for
// the pen thickness set, not once per marker.
const QPen& markerPen(int pKind)
{
    static int thickness = -1;
    static QPen pens[4];
    if (thickness != TQuenlow_NS::var_DxfVertexPenThickness) {
        thickness = TQuenlow_NS::var_DxfVertexPenThickness;
        const QColor colours[4] = {QColor(0, 0, 255), QColor(255, 181, 106), QColor(0, 128, 0), QColor(255, 0, 0)};
        for (int kind = 0; kind < 4; ++kind) {
            QPen pen(colours[kind]);
            pen.setCosmetic(true);
            pen.setWidth(thickness);
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(0.0);
            pens[kind] = pen;
        }
    }
    return pens[pKind];
}

// Gives a marker the size pSize when it is of the kind a vertex with the
// joint pJoint draws; false otherwise.
bool resizeMarker(QGraphicsItem* pMarker, double pJoint, double pSize)
{
    if (pJoint == -1.0) {
        auto* circle = dynamic_cast<KR_DxfR12_Circle*>(pMarker);
        if (circle)
            circle->func_SetRadius(pSize);
        return circle;
    }
    auto* square = dynamic_cast<KR_DxfR12_Rect*>(pMarker);
    auto* corner = dynamic_cast<KR_DxfR12_TangRect*>(pMarker);
    if (!square || (pJoint > -1.0) != bool(corner) || (corner && corner->var_Angle != pJoint))
        return false;
    square->func_SetHalfSize(pSize);
    return true;
}
} // namespace

void KR_DxfR12_Vertex::slot_Draw(QGraphicsScene* pScene, QSizeF pViewSize)
{
    // A marker leaves its scene as it is deleted. One replaced goes once
    // its successor is made: the two are never the same object.
    std::unique_ptr<QGraphicsItem> replaced;
    if (var_Marker && (!pScene || var_Marker->scene() != pScene)) {
        replaced.reset(var_Marker);
        var_Marker = nullptr;
    }
    if (!pScene)
        return;

    // Vertices of no, one, two and more entities.
    const int kind = int(std::min<qsizetype>(var_EntityIDs.size(), 3));
    static constexpr qreal depths[4] = {3.0, 2.0, 1.0, 4.0};
    const qreal z = depths[kind];

    const QRectF sceneRect = pScene->sceneRect();
    const double scale = std::max(sceneRect.width() / pViewSize.width(), sceneRect.height() / pViewSize.height());
    double size = scale * TQuenlow_NS::var_DxfVertexDiameter * 0.5;
    // A view without size gives no scale: no marker of endless size.
    if (!std::isfinite(size))
        size = 0.0;
    const QPointF centre(var_Point.x(), -var_Point.y());

    // A marker already in the scene takes the new size in place: taking
    // every marker out of a large scene and adding a new one costs far more
    // than the markers themselves.
    if (var_Marker && !resizeMarker(var_Marker, var_Joint, size)) {
        replaced.reset(var_Marker);
        var_Marker = nullptr;
    }
    const bool made = !var_Marker;
    if (made) {
        if (var_Joint == -1.0)
            var_Marker = new Marker<KR_DxfR12_Circle>(this, centre, size);
        else if (var_Joint > -1.0)
            var_Marker = new Marker<KR_DxfR12_TangRect>(this, centre, size, var_Joint);
        else
            var_Marker = new Marker<KR_DxfR12_Rect>(this, centre, size);
    }
    static_cast<QAbstractGraphicsShapeItem*>(var_Marker)->setPen(markerPen(kind));
    var_Marker->setVisible(var_Visible);
    var_Marker->setZValue(z);
    if (made)
        pScene->addItem(var_Marker);
}

void KR_DxfR12_Vertex::slot_SetVisible(bool pValue)
{
    if (!var_Marker)
        return;
    var_Marker->setVisible(pValue);
    var_Visible = pValue;
}

void KR_DxfR12_Vertex::slot_Deactivate(KR_DxfR12_Vertex* pSender, QList<KR_DxfR12_Vertex*>* pLoop)
{
    if (var_Graph)
        var_Graph->func_Deactivate(this, pSender, pLoop);
}
