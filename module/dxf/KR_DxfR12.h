#ifndef KR_DXFR12_H
#define KR_DXFR12_H

#include "DxfPair.h"
#include "KR_DxfR12_Vertex.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

class QAbstractItemModel;
class QGraphicsItem;
class QGraphicsScene;
class QIODevice;
class QGraphicsView;
class KR_DxfR12_Loop;
class KR_DxfR12_Model_Entities;
class KR_DxfR12_Model_Layers;
class KR_DxfR12_Model_LTypes;
class KR_DxfR12_Scene;

// One DXF R12 drawing in memory: its line types, layers and entities as
// models, a scene with one item per entity, the vertices where entities
// meet and the closed loops among them.
class KR_DxfR12 : public QObject
{
    Q_OBJECT

public:
    KR_DxfR12();
    ~KR_DxfR12() override;

    virtual QRectF func_GetDrawingRect() const;
    // Run at the end of every read.
    virtual void func_Analize();

    void func_SetGraphicsView(QGraphicsView* pView);
    // The vertex markers drawn for the view and shown or hidden, as
    // slot_DrawVertexes() and then slot_SetVisibleVertexes(pVisible) leave
    // them: each marker is made shown or hidden at once.
    void func_DrawVertexes(bool pVisible);
    // Sets the scene rectangle to the drawing and returns the rectangle to
    // fit into the view, with the view margin around the drawing.
    QRectF func_GetViewRect();
    // Extents of the visible entities.
    QRectF func_CalculateDrawingRect();
    QRectF func_GetVertexesRect() const;
    QStringList func_GetUsedLayers() const;

    // The text of the drawing file pPath; false for a file that is not
    // there, or that cannot be opened, which is said in a box.
    static bool func_ReadDxfFile(const QString& pPath, QByteArray& pData);
    // Reads a drawing file; false when it does not exist or cannot be read.
    bool func_LoadDxfFile(const QString& pPath, int pUnits);
    // Reads a drawing held in memory.
    bool func_LoadDxfData(const QByteArray& pData, int pUnits);
    void func_ReadTables(const QList<DxfPair>& pTables);
    void func_ReadLTypes(const QList<DxfPair>& pLTypes);
    void func_ReadLayers(const QList<DxfPair>& pLayers);
    void func_ReadEntities(const QList<DxfPair>& pEntities, int pUnits);

    // Writes the drawing; true when the file was replaced. A failure is
    // shown in a "Save DXF" box and leaves the file as it was.
    bool func_SaveDxfFile(const QString& pPath, int pUnits);
    void func_WriteModelRows(QIODevice* pDevice, const QAbstractItemModel* pModel, const DxfPair& pHeader,
                             int pUnits);
    // Builders: entities added as if read, on a layer's line type and colour.
    void func_AddLine(const QString& pLayer, const QPointF& pStart, const QPointF& pEnd, int pUnits);
    void func_AddRectangle(const QString& pLayer, const QPointF& pOrigin, double pWidth, double pHeight, int pUnits);
    void func_AddCircle(const QString& pLayer, const QPointF& pCentre, double pRadius, int pUnits);
    void func_AddArc(const QString& pLayer, const QPointF& pCentre, double pRadius, double pStartAngle,
                     double pEndAngle, int pUnits);

    KR_DxfR12_Model_LTypes* var_Model_LTypes = nullptr;
    KR_DxfR12_Model_Layers* var_Model_Layers = nullptr;
    KR_DxfR12_Model_Entities* var_Model_Entities = nullptr;
    KR_DxfR12_Scene* var_Scene = nullptr;
    QGraphicsView* var_View = nullptr;
    KR_DxfR12_Vertexes var_Vertexes;
    QList<KR_DxfR12_Loop*> var_Loops;
    QRectF var_DrawingRect;

signals:
    void signal_EntitiesSetActive(bool pValue);
    void signal_EntitiesSetHighlight(bool pValue);
    void signal_DrawVertex(QGraphicsScene* pScene, QSizeF pViewSize);
    void signal_SetVisibleVertex(bool pValue);

public slots:
    void slot_DrawVertexes();
    void slot_SetVisibleVertexes(bool pValue);
    void slot_Highlight_LType(QString pLTypeName);
    void slot_Highlight_Layer(QString pLayerName);
    void slot_Highlight_Entity(int pEntityID);
    void slot_Highlight_Objects(QList<KR_DxfR12_Loop*>& pLoopList);
    void slot_EntityInserted(QGraphicsItem* pEntityItem);
    void slot_SceneMouseDblClicked(QPointF pEventPos);

private:
    // Physical size of the view in millimetres.
    QSizeF func_ViewSize() const;
    // Tables, entities, extents, vertices, loops and analysis of a text.
    void func_ReadData(const QByteArray& pData, int pUnits);
};

#endif // KR_DXFR12_H
