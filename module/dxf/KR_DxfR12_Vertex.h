#ifndef KR_DXFR12_VERTEX_H
#define KR_DXFR12_VERTEX_H

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class KR_DxfR12_LinkGraph;

// An end point shared by entities, with its marker in the scene. A vertex
// is never copied: it stays in place for the links and loops that point at
// it, and it alone deletes its marker. A drawing holds about one vertex per
// entity, so a vertex is a plain object: the drawing drives every vertex
// through one call each (no connections of its own).
class KR_DxfR12_Vertex
{
public:
    KR_DxfR12_Vertex();
    ~KR_DxfR12_Vertex();

    // Equal when both coordinates differ by less than the drawing precision.
    bool operator==(const KR_DxfR12_Vertex& pOther) const;

    void func_SetPoint(const QPointF& pPoint);
    void func_SetJoint(double pJoint);
    // Appends the id unless the vertex holds it already.
    void func_AddEntity(int pId);
    // Ids of pFirst, in its order, that pSecond also holds.
    static QList<int> func_GetCommonEntities(const KR_DxfR12_Vertex* pFirst, const KR_DxfR12_Vertex* pSecond);

    // The link graph of a running loop building (null otherwise) and the
    // vertex's place in it.
    void func_SetLinkGraph(KR_DxfR12_LinkGraph* pGraph, int pIndex);
    int func_LinkIndex(const KR_DxfR12_LinkGraph* pGraph) const;

    QPointF var_Point;
    QList<int> var_EntityIDs;
    // Owned by the vertex; null again when the scene holding it deletes it.
    QGraphicsItem* var_Marker = nullptr;
    double var_Joint = -2.0;

    void slot_Draw(QGraphicsScene* pScene, QSizeF pViewSize);
    void slot_SetVisible(bool pValue);
    // The link protocol of the loop building, run on this vertex.
    void slot_Deactivate(KR_DxfR12_Vertex* pSender, QList<KR_DxfR12_Vertex*>* pLoop = nullptr);

private:
    Q_DISABLE_COPY(KR_DxfR12_Vertex)

    KR_DxfR12_LinkGraph* var_Graph = nullptr;
    int var_GraphIndex = -1;

public:
    // Beside the index above: one vertex per entity, packed.
    bool var_Visible = false;
};

// The vertices of a drawing, each owned exactly once.
using KR_DxfR12_Vertexes = std::vector<std::unique_ptr<KR_DxfR12_Vertex>>;

#endif // KR_DXFR12_VERTEX_H
