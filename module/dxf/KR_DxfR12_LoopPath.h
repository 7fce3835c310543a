#ifndef KR_DXFR12_LOOPPATH_H
#define KR_DXFR12_LOOPPATH_H

#include <QList>
#include <QPainterPath>

class KR_DxfR12_Model_Entities;
class KR_DxfR12_Vertex;

// The outline of a closed chain of lines and arcs.
namespace KR_DxfR12_LoopPath
{
// The outline in scene coordinates of a chain of vertices whose last vertex
// repeats the first; empty for fewer than three vertices.
QPainterPath func_GetLoopPath(const KR_DxfR12_Model_Entities* pEntities, const QList<KR_DxfR12_Vertex*>& pVertexes);
} // namespace KR_DxfR12_LoopPath

#endif // KR_DXFR12_LOOPPATH_H
