#ifndef KR_DXFR12_MODEL_ENTITIES_H
#define KR_DXFR12_MODEL_ENTITIES_H

#include "DxfPair.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Vertex.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QStandardItemModel>

#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class KR_DxfR12_Active;
class KR_DxfR12_Loop;
class KR_DxfR12_Model_Layers;
class KR_DxfR12_Proxy_Active;
class KR_DxfR12_Proxy_Visible;

// The entities of one drawing: one row per LINE, ARC, CIRCLE or POLYLINE,
// with its points, vertices and end record in child rows, and its graphics
// item and switch in the metadata column.
//
// A row read from a drawing keeps its pack, line type, ends and the pairs
// it was read from; its cells are made from them when first asked for
// (item(), itemFromIndex(), an index below the row, data() of any other
// role), the same cells the read would have made. Code that walks
// invisibleRootItem() itself sees no cells in rows not yet made: ask the
// model for them.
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

    // Makes room for the entities of a section read next.
    void func_Reserve(const QList<DxfPair>& pEntities);
    // Appends one entity record; pType a DXF_ENTITIES value, pUnits the
    // units of its numbers.
    void func_ParseEntity(const QList<DxfPair>& pEntity, int pType, int pUnits);
    QGraphicsItem* func_ParseLineArcCircle(const QList<DxfPair>& pEntity, int pType, int pUnits);
    QGraphicsItem* func_ParsePolyline(const QList<DxfPair>& pEntity, int pUnits);
    // The POLYLINE, VERTEX and SEQEND records of a polyline.
    static QList<QList<DxfPair>> func_SplitPolyline(const QList<DxfPair>& pEntity);
    // The graphics item of a row, or null; the model owns it (deleted with
    // the model, after the rows) until it gives it to its scene.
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
    // The pack of a row's metadata cell, as its ROLE_PACK answers, without
    // making the row.
    KR_DxfR12_MDPack func_Pack(int pRow) const;

    // The graphics items that pScene holds become the scene's to delete.
    void func_GiveItemsTo(const QGraphicsScene* pScene);

    // Joins the end points of the visible lines and arcs into vertices and
    // makes a loop of every visible circle and polyline.
    void func_CreateVertexes(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops);
    // Finds the closed chains of entities among the vertices.
    void func_CreateLoops(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops);

    // The cells of a row are made when first asked for.
    QStandardItem* item(int pRow, int pColumn = 0) const;
    QStandardItem* itemFromIndex(const QModelIndex& pIndex) const;
    QStandardItem* takeItem(int pRow, int pColumn = 0);
    QList<QStandardItem*> takeRow(int pRow);
    QList<QStandardItem*> takeColumn(int pColumn);

    QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
    // The roles data() gives, asked of a made cell at once.
    void multiData(const QModelIndex& pIndex, QModelRoleDataSpan pRoleDataSpan) const override;
    bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& pIndex) const override;
    bool setItemData(const QModelIndex& pIndex, const QMap<int, QVariant>& pRoles) override;
    bool clearItemData(const QModelIndex& pIndex) override;
    int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& pParent = QModelIndex()) const override;
    QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
    QMimeData* mimeData(const QModelIndexList& pIndexes) const override;
    void sort(int pColumn, Qt::SortOrder pOrder = Qt::AscendingOrder) override;

    // The rows of active entities and of shown entities, each made when
    // first asked for (most drawings are read and shown without them).
    KR_DxfR12_Proxy_Active* func_ProxyActive();
    KR_DxfR12_Proxy_Visible* func_ProxyVisible();

    KR_DxfR12_Model_Layers* var_Model_Layers = nullptr;

signals:
    void signal_AddedEntity(QGraphicsItem* pEntityItem);
    void signal_AddedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);
    void signal_RemovedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);

private:
    static constexpr qint32 NO_TEXT = -1;
    static constexpr qint32 NOT_KEPT = -2;
    // A row read from a drawing (packed: one per entity).
    struct Lazy
    {
        qint64 var_Offset = 0;
        // The row's pack.
        QGraphicsItem* var_Item = nullptr;
        KR_DxfR12_Active* var_Active = nullptr;
        KR_DxfR12_Loop* var_Loop = nullptr;
        // The start and end points and tangencies as the cells hold them.
        QPointF var_Start;
        QPointF var_End;
        double var_StartAngle = 0.0;
        double var_EndAngle = 0.0;
        // The centre point as the cells hold it; (0, 0) for rows without.
        QPointF var_Centre;
        // Radius, start and end angle as their cells read them, for the
        // columns whose bit in var_NumbersSet is set (others show no text).
        double var_Numbers[3] = {0.0, 0.0, 0.0};
        quint32 var_Size = 0;
        // Index in var_Names of the line type the row shows.
        qint32 var_LType = -1;
        // Index in var_Names of the layer the row shows; NO_TEXT when it
        // shows none, NOT_KEPT when only its cell can tell.
        qint32 var_Layer = -1;
        // The same for the entity type the row shows.
        qint32 var_TypeName = -1;
        qint32 var_ID = -1;
        qint8 var_Type = -1;
        // Index in var_Readings: precisions and scale of the read.
        quint8 var_Reading = 0;
        quint8 var_NumbersSet = 0;
        bool var_Made = false;
        bool var_Loopable = false;

        KR_DxfR12_MDPack func_Pack() const;
    };
    // The settings a row was read with.
    struct Reading
    {
        double var_Precision = 0.0;
        double var_Tangency = 0.0;
        double var_Scale = 1.0;
        bool operator==(const Reading& pOther) const
        {
            return var_Precision == pOther.var_Precision && var_Tangency == pOther.var_Tangency
                   && var_Scale == pOther.var_Scale;
        }
    };
    // Rounded ends and tangencies, as the coordinates cell answers them.
    struct Ends
    {
        QPointF var_Start;
        QPointF var_End;
        double var_StartAngle = 0.0;
        double var_EndAngle = 0.0;
    };

    void func_BuildLineArcCircle(const QList<DxfPair>& pEntity, int pType, double pScale,
                                 QList<QStandardItem*>& pRow, QString& pLayer);
    void func_BuildPolyline(const QList<DxfPair>& pEntity, double pScale, QList<QStandardItem*>& pRow,
                            QString& pLayer);
    bool func_IsLazy(int pRow) const;
    bool func_IsTop(const QModelIndex& pIndex) const;
    Ends func_Ends(int pRow, bool pAngles) const;
    qint32 func_Name(const QString& pName);
    // The index in var_Names of the text a cell shows; NO_TEXT or NOT_KEPT.
    qint32 func_ShownName(const QStandardItem* pCell);
    // The roles a lazy row answers from what it keeps; an invalid value
    // (with pAnswered false) for the rest.
    QVariant func_LazyData(const Lazy& pLazy, int pRow, int pColumn, int pRole, bool& pAnswered) const;
    quint8 func_ReadingIndex(double pScale);
    void func_StorePairs(Lazy& pLazy, const QList<DxfPair>& pEntity);
    void func_Make(int pRow) const;
    void func_MakeAll() const;
    void func_MakeRow(int pRow);
    // The cells of a row as its pairs make them, not in the model.
    QList<QStandardItem*> func_BuildCells(int pRow);
    // A cell of a row not made yet, made for an answer and kept only until
    // another row is asked for or the rows change.
    const QStandardItem* func_Peek(int pRow, int pColumn) const;
    void func_DropPeek() const;
    // Deletes the switches of rows whose cells were never made: at once when
    // the model goes, later otherwise (a caller may still hold them).
    void func_ReleaseLazy(int pFirst, int pLast, bool pNow = false);
    // Deletes the switches and groups the made rows' cells hold.
    void func_DeleteSwitches();

    // One pair of a LINE, ARC, CIRCLE or POLYLINE header record.
    void func_ApplyPair(QList<QStandardItem*>& pRow, QList<QList<QStandardItem*>>& pCoords, QString& pLayer,
                        const DxfPair& pPair, double pScale, bool pHeader);
    // Appends the point rows under the coordinates cell and sets its text.
    static void func_SetCoordinates(QList<QStandardItem*>& pRow, const QList<QList<QStandardItem*>>& pCoords,
                                    const QString& pTangency);
    QGraphicsItem* func_FinishRow(QList<QStandardItem*>& pRow, KR_DxfR12_Active* pActive, int pType,
                                  const QString& pLayer, const QList<DxfPair>& pEntity, double pScale);
    // The switches of the rows, in row order.
    QList<KR_DxfR12_Active*> func_Actives() const;
    QString func_Text(const QByteArray& pValue);

    KR_DxfR12_Proxy_Active* var_Proxy_Active = nullptr;
    KR_DxfR12_Proxy_Visible* var_Proxy_Visible = nullptr;

    // Last decoded value: layer and type names repeat from entity to entity.
    QByteArray var_LastBytes;
    QString var_LastText;

    // The graphics items made, in the order made.
    std::vector<QGraphicsItem*> var_Items;
    // One entry per row; the pairs of all rows in one block.
    std::vector<Lazy> var_Lazy;
    QByteArray var_Pairs;
    // Line type and layer names of the rows and of the layers' answers.
    QStringList var_Names;
    QHash<QString, qint32> var_NameIndex;
    // Drawing and tangency precisions and scales the rows were read with.
    QList<Reading> var_Readings;
    // The layers' line types and colours of the entity being read (or made).
    QList<QPair<QString, int>> var_Answers;
    qsizetype var_AnswerIndex = 0;
    bool var_Replaying = false;
    bool var_Appending = false;
    mutable QList<QStandardItem*> var_PeekCells;
    mutable int var_PeekRow = -1;
};

#endif // KR_DXFR12_MODEL_ENTITIES_H
