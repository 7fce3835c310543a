/*
 * Holds a polyline's vertexes, each a point with a bulge. It builds from them one closed scene
 * path of straight segments and arcs, along with the path's rectangle, and paints that path.
 * func_BuildPath must run after the last func_AddVertex, since boundingRect, shape and paint use
 * only what it stored. A table model of the vertexes, one row of x, y and bulge each, is made on
 * first request and then kept in step with added vertexes. Drawing y is negated throughout, so up
 * in the drawing becomes up on screen.
 */
#include "KR_DxfR12_PolylineItem.h"

#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_SmallPaint.h"
#include "KR_Item_DxfR12_Double.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtMath>

#include <algorithm>
#include <cmath>

KR_DxfR12_PolylineItem::KR_DxfR12_PolylineItem(QGraphicsItem* pParentItem)
    : QGraphicsPathItem(pParentItem)
    , var_Rect(0.0, 0.0, 0.0, 0.0)
{
}

KR_DxfR12_PolylineItem::~KR_DxfR12_PolylineItem() = default;

void KR_DxfR12_PolylineItem::func_AddVertex(const QPointF& pPoint, double pBulge)
{
    const Vertex vertex{pPoint.x(), pPoint.y(), pBulge};
    var_Vertexes.append(vertex);
    // Only a model already made is updated; one made later is filled from every vertex at once.
    if (var_Model)
        func_AppendRow(*var_Model, vertex);
}

QStandardItemModel* KR_DxfR12_PolylineItem::func_Model()
{
    if (!var_Model) {
        var_Model = std::make_unique<QStandardItemModel>(0, 3);
        for (const Vertex& vertex : std::as_const(var_Vertexes))
            func_AppendRow(*var_Model, vertex);
    }
    return var_Model.get();
}

void KR_DxfR12_PolylineItem::func_AppendRow(QStandardItemModel& pModel, const Vertex& pVertex)
{
    QList<QStandardItem*> row;
    const double values[3] = {pVertex.var_X, pVertex.var_Y, pVertex.var_Bulge};
    for (double value : values) {
        // The model takes ownership of the cells once the row is appended.
        auto* cell = new KR_Item_DxfR12_Double;
        cell->setData(value, KR_Item_DxfR12::ROLE_VALUE);
        row.append(cell);
    }
    pModel.appendRow(row);
}

void KR_DxfR12_PolylineItem::func_BuildPath()
{
    const int count = var_Vertexes.size();
    // With no vertexes, the path and rectangle built before are kept.
    if (count == 0)
        return;
    var_Path = QPainterPath();
    // A null rectangle is ignored by |=, so the first segment's rectangle replaces it rather than
    // pulling in the origin.
    var_Rect = QRectF(0.0, 0.0, 0.0, 0.0);
    double px = 0.0;
    double py = 0.0;
    double bulge = 0.0;
    // One step more than there are vertexes: the last step returns to vertex 0 with the last
    // vertex's bulge, closing the outline.
    for (int i = 0; i <= count; ++i) {
        const int row = i < count ? i : 0;
        const Vertex& vertex = var_Vertexes.at(row);
        const double x = vertex.var_X;
        const double y = vertex.var_Y;
        if (i == 0) {
            var_Path.moveTo(x, -y);
        } else if (bulge == 0.0 || (x == px && y == py)) {
            // A straight segment; a bulge on a chord of zero length adds nothing.
            var_Path.lineTo(x, -y);
            var_Rect |= QRectF(std::min(x, px), -std::max(y, py), std::fabs(x - px), std::fabs(y - py));
        } else {
            const double dx = x - px;
            const double dy = y - py;
            const double chord = std::sqrt(dx * dx + dy * dy);
            // The chord's direction in degrees from 0 to 360. atan gives -90 to 90, so a chord
            // pointing left gains 180 and one pointing down and right gains 360; e.g. dx -1, dy 1
            // gives -45 + 180 = 135. dx 0 gives 90 or 270.
            double direction = qRadiansToDegrees(std::atan(dy / dx));
            if (dx < 0.0)
                direction += 180.0;
            else if (dy < 0.0)
                direction += 360.0;
            // The bulge is the tangent of a quarter of the included angle, and its sign gives the
            // turn. E.g. bulge 1 on a chord of 2 gives 180 degrees and a radius of 2 * 2 / 4 = 1.
            const double included = qRadiansToDegrees(4.0 * std::atan(bulge));
            const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
            // The centre lies off the chord by 90 degrees less half the included angle; for a half
            // circle it is the chord's middle.
            const double toCentre = included >= 0.0 ? direction + (90.0 - std::fabs(included) / 2.0)
                                                    : direction - (90.0 - std::fabs(included) / 2.0);
            const QPointF centre = func_GetPolarPoint(toCentre, QPointF(px, py), radius);
            const QPointF sceneCentre(centre.x(), -centre.y());
            // Seen from the centre, the previous vertex lies opposite the direction to the centre.
            // With y negated, arcTo's counterclockwise angles match the drawing's, so the angles
            // carry over unchanged.
            const double startAngle = toCentre + 180.0;
            var_Path.arcTo(QRectF(sceneCentre.x() - radius, sceneCentre.y() - radius, 2.0 * radius, 2.0 * radius),
                           startAngle, included);
            // The lower angle comes first, so a negative arc is passed from startAngle + included
            // up to startAngle.
            var_Rect |= included >= 0.0 ? func_GetArcRect(sceneCentre, radius, startAngle, startAngle + included)
                                        : func_GetArcRect(sceneCentre, radius, startAngle + included, startAngle);
        }
        px = x;
        py = y;
        // A vertex's bulge shapes the segment that leaves it.
        bulge = vertex.var_Bulge;
    }
}

QRectF KR_DxfR12_PolylineItem::boundingRect() const
{
    // The path's rectangle as last built, leaving out the pen's width.
    return var_Rect;
}

QPainterPath KR_DxfR12_PolylineItem::shape() const
{
    return var_Path;
}

void KR_DxfR12_PolylineItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // When the small-paint helper returns true, the item is done; otherwise the whole path is
    // drawn.
    if (KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(pPainter, var_Rect, pen()))
        return;
    pPainter->setPen(pen());
    pPainter->setBrush(brush());
    pPainter->drawPath(var_Path);
}
