/*
 * Builds the scene outline of a closed vertex chain from the entity model: for each pair of
 * neighbouring vertices it finds an entity they share, draws a straight segment for a LINE and an
 * arc for an ARC, and adds nothing for other types. The DXF y axis is flipped for the scene by
 * negating y.
 */
#include "KR_DxfR12_LoopPath.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Vertex.h"

#include <QRectF>

namespace KR_DxfR12_LoopPath
{
QPainterPath func_GetLoopPath(const KR_DxfR12_Model_Entities* pEntities, const QList<KR_DxfR12_Vertex*>& pVertexes)
{
    QPainterPath path;
    const qsizetype count = pVertexes.size();
    if (count <= 2 || !pEntities)
        return path;
    const auto scenePoint = [](const QPointF& pPoint) { return QPointF(pPoint.x(), -pPoint.y()); };
    path.moveTo(scenePoint(pVertexes[0]->var_Point));
    QList<int> used;
    for (qsizetype i = 1; i < count; ++i) {
        const QList<int> common = KR_DxfR12_Vertex::func_GetCommonEntities(pVertexes[i], pVertexes[i - 1]);
        if (common.isEmpty())
            continue;
        // Two vertices sharing two entities take the first unless it was already used, then the
        // last. Example: chain A, B, A sharing ids {5, 8} draws 5 on the way out and 8 on the way
        // back.
        const int id = used.contains(common.first()) ? common.last() : common.first();
        used.append(id);
        const int row = pEntities->func_GetEntityRow(id);
        if (row < 0)
            continue;
        // The type its record was read as, which its type cell shows.
        const auto pack = pEntities->index(row, KR_DxfR12_Model_Entities::COL_METADATA)
                              .data(Qt::UserRole + 5)
                              .value<KR_DxfR12_MDPack>();
        // A row without a switch gives -1 and adds no segment.
        const int type = pack.var_Active ? pack.var_Active->var_Type : -1;
        if (type == Dxf_R12::LINE) {
            path.lineTo(scenePoint(pVertexes[i]->var_Point));
        } else if (type == Dxf_R12::ARC) {
            const QModelIndex coords = pEntities->index(row, KR_DxfR12_Model_Entities::COL_COORDS);
            const QPointF centre = coords.data(Qt::UserRole + 12).toPointF();
            const QPointF start = coords.data(Qt::UserRole + 6).toPointF();
            const auto shown = [pEntities, row](int pColumn) {
                // Radius and angles come from the shown text; text that does not parse gives 0.
                return pEntities->index(row, pColumn).data(Qt::DisplayRole).toString().toDouble();
            };
            const double radius = shown(KR_DxfR12_Model_Entities::COL_RADIUS);
            const double startAngle = shown(KR_DxfR12_Model_Entities::COL_START_ANGLE);
            const double endAngle = shown(KR_DxfR12_Model_Entities::COL_END_ANGLE);
            // arcTo angles run counter-clockwise on screen, which matches the DXF sense once y is
            // flipped.
            const QRectF square(centre.x() - radius, -centre.y() - radius, 2.0 * radius, 2.0 * radius);
            // An arc runs counter-clockwise from its start angle to its end
            // angle; an end below the start lies one turn further on.
            const double sweep = endAngle < startAngle ? endAngle + 360.0 - startAngle : endAngle - startAngle;
            // When the previous vertex is the arc's start point the arc is drawn from start to
            // end, otherwise backwards from the end angle; the points are compared exactly.
            // Example: start 350, end 10 sweeps 10 + 360 - 350 = 20 degrees.
            if (scenePoint(pVertexes[i - 1]->var_Point) == scenePoint(start))
                path.arcTo(square, startAngle, sweep);
            else
                path.arcTo(square, endAngle, -sweep);
        }
    }
    return path;
}
} // namespace KR_DxfR12_LoopPath
