#ifndef KR_DXFR12_MODEL_ENTITIES_H
#define KR_DXFR12_MODEL_ENTITIES_H

#include "DxfPair.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Vertex.h"

#include <QList>
#include <QPointF>
#include <QStandardItemModel>

class QGraphicsItem;
class KR_DxfR12_Active;
class KR_DxfR12_Loop;
class KR_DxfR12_Model_Layers;
class KR_DxfR12_Proxy_Active;
class KR_DxfR12_Proxy_Visible;

// The entities of one drawing: one row per LINE, ARC, CIRCLE or POLYLINE,
// with its points, vertices and end record in child rows, and its graphics
// item and switch in the metadata column.
class KR_DxfR12_Model_Entities : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Columns
    {
        COL_TYPE = 0,
        COL_LAYER = 1,
        COL_LTYPE = 2,
        COL_COLOUR = 3,
        COL_COORDS = 4,
        COL_RADIUS = 5,
        COL_START_ANGLE = 6,
        COL_END_ANGLE = 7,
        COL_FOLLOW = 8,
        COL_FLAG = 9,
        COL_VERTEXES = 10,
        COL_SEQEND = 11,
        COL_METADATA = 12
    };

    KR_DxfR12_Model_Entities(QObject* pParent, KR_DxfR12_Model_Layers* pLayers);
    ~KR_DxfR12_Model_Entities() override;

    // Appends one entity record; pType a DXF_ENTITIES value, pUnits the
    // units of its numbers.
    void func_ParseEntity(const QList<DxfPair>& pEntity, int pType, int pUnits);
    QGraphicsItem* func_ParseLineArcCircle(const QList<DxfPair>& pEntity, int pType, int pUnits);
    QGraphicsItem* func_ParsePolyline(const QList<DxfPair>& pEntity, int pUnits);
    // The POLYLINE, VERTEX and SEQEND records of a polyline.
    static QList<QList<DxfPair>> func_SplitPolyline(const QList<DxfPair>& pEntity);
    // The graphics item of a row, or null.
    QGraphicsItem* func_CreateEntityItem(const QList<QStandardItem*>& pRow, int pType);

    static QList<QStandardItem*> func_CreateRow(int pType);
    static QList<QStandardItem*> func_CreateRow_Coords(int pIndex);
    static QList<QStandardItem*> func_CreateRow_Vertex(bool pBare);
    static QList<QStandardItem*> func_CreateRow_SeqEnd();

    KR_DxfR12_Active* func_GetEntityActive(int pEntityID) const;
    // Tangency at whichever displayed end of the entity equals pPoint; 0
    // when neither does.
    double func_GetEntityTangency(int pEntityID, const QPointF& pPoint) const;
    // Row of an entity id; -1 for none.
    int func_GetEntityRow(int pEntityID) const;

    // Joins the end points of the visible lines and arcs into vertices and
    // makes a loop of every visible circle and polyline.
    void func_CreateVertexes(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops);
    // Finds the closed chains of entities among the vertices.
    void func_CreateLoops(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops);

    KR_DxfR12_Model_Layers* var_Model_Layers = nullptr;
    KR_DxfR12_Proxy_Active* var_Proxy_Active = nullptr;
    KR_DxfR12_Proxy_Visible* var_Proxy_Visible = nullptr;

signals:
    void signal_AddedEntity(QGraphicsItem* pEntityItem);
    void signal_AddedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);
    void signal_RemovedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);

private:
    // One pair of a LINE, ARC, CIRCLE or POLYLINE header record.
    void func_ApplyPair(QList<QStandardItem*>& pRow, QList<QList<QStandardItem*>>& pCoords, QString& pLayer,
                        const DxfPair& pPair, double pScale, bool pHeader);
    // Appends the point rows under the coordinates cell and sets its text.
    static void func_SetCoordinates(QList<QStandardItem*>& pRow, const QList<QList<QStandardItem*>>& pCoords,
                                    const QString& pTangency);
    QGraphicsItem* func_FinishRow(QList<QStandardItem*>& pRow, KR_DxfR12_Active* pActive, int pType,
                                  const QString& pLayer);
    KR_DxfR12_MDPack func_Pack(int pRow) const;
    QString func_Text(const QByteArray& pValue);

    // Last decoded value: layer and type names repeat from entity to entity.
    QByteArray var_LastBytes;
    QString var_LastText;
};

#endif // KR_DXFR12_MODEL_ENTITIES_H
