#include "KR_DxfR12.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_DxfR12_OutlineStamp.h"
#include "KR_DxfR12_PairReader.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Writer.h"
#include "KR_ModuleSettings.h"
#include "KR_MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace
{
// Deletes the scene of a drawing, and the vertices, as the drawing's last
// child: whatever an earlier child still put in the scene goes with it.
class SceneOwner : public QObject
{
public:
    SceneOwner(QObject* pParent, KR_DxfR12_Scene* pScene, KR_DxfR12_Vertexes pVertexes)
        : QObject(pParent)
        , var_Scene(pScene)
        , var_Vertexes(std::move(pVertexes))
    {
    }
    ~SceneOwner() override
    {
        var_Vertexes.clear();
        delete var_Scene;
    }

private:
    KR_DxfR12_Scene* var_Scene;
    KR_DxfR12_Vertexes var_Vertexes;
};

constexpr int ROLE_VALUE = Qt::UserRole + 4;
constexpr int ROLE_PACK = Qt::UserRole + 5;

// Entity record types by their first pair; -1 for a name that is no entity.
int entityOf(const QByteArray& pName)
{
    if (pName == "LINE")
        return Dxf_R12::LINE;
    if (pName == "ARC")
        return Dxf_R12::ARC;
    if (pName == "CIRCLE")
        return Dxf_R12::CIRCLE;
    if (pName == "POLYLINE")
        return Dxf_R12::POLYLINE;
    return -1;
}
} // namespace

KR_DxfR12::KR_DxfR12()
    : QObject(nullptr)
    , var_DrawingRect(0.0, 0.0, 0.0, 0.0)
{
    var_Model_LTypes = new KR_DxfR12_Model_LTypes(this);
    var_Model_Layers = new KR_DxfR12_Model_Layers(this);
    var_Model_Entities = new KR_DxfR12_Model_Entities(this, var_Model_Layers);
    var_Scene = new KR_DxfR12_Scene(this);

    connect(var_Model_Entities, qOverload<QString, KR_DxfR12_Active*>(&KR_DxfR12_Model_Entities::signal_AddedEntity),
            var_Model_Layers, &KR_DxfR12_Model_Layers::slot_AddedEntity);
    connect(var_Model_Entities, &KR_DxfR12_Model_Entities::signal_RemovedEntity, var_Model_Layers,
            &KR_DxfR12_Model_Layers::slot_RemovedEntity);
    connect(var_Model_Entities, qOverload<QGraphicsItem*>(&KR_DxfR12_Model_Entities::signal_AddedEntity), this,
            &KR_DxfR12::slot_EntityInserted);
    connect(var_Scene, &KR_DxfR12_Scene::signal_MouseDblClicked, this, &KR_DxfR12::slot_SceneMouseDblClicked);
    // The vertices hear the drawing through one connection: one per vertex
    // and signal would cost more than the vertex.
    connect(this, &KR_DxfR12::signal_DrawVertex, this, [this](QGraphicsScene* pScene, QSizeF pViewSize) {
        for (const auto& vertex : var_Vertexes)
            vertex->slot_Draw(pScene, pViewSize);
    });
    connect(this, &KR_DxfR12::signal_SetVisibleVertex, this, [this](bool pValue) {
        for (const auto& vertex : var_Vertexes)
            vertex->slot_SetVisible(pValue);
    });
}

KR_DxfR12::~KR_DxfR12()
{
    // The drawing's own groups go at once, while the switches they hold
    // are still there to leave.
    qDeleteAll(var_Loops);
    var_Loops.clear();
    // The scene polishes newly added items from the event loop; until then
    // each item removed from it is searched for in the list of items to
    // polish. Polishing them now keeps the removals below linear. A scene
    // still without a rectangle of its own would first measure all its
    // items for it: it gets one, as it is going.
    var_Scene->setSceneRect(QRectF(0.0, 0.0, 1.0, 1.0));
    QCoreApplication::sendPostedEvents(var_Scene, QEvent::MetaCall);
    // The scene deletes all its items in one pass (entity items, vertex
    // markers, object outlines), its list of items emptied first: items
    // leaving a scene without an index one at a time would each move the
    // rest of that list.
    var_Model_Entities->func_GiveItemsTo(var_Scene);
    // The outline items in the scene are also the drawing's QObject
    // children: each deleted by the scene would leave the list of children
    // from its middle and move the rest. The drawing's other children move
    // behind them, in their order, in one walk of the list; the outlines,
    // now in front, then leave it from the front, at no cost each.
    const qsizetype count = children().size();
    qsizetype outlines = 0;
    for (qsizetype walked = 0; walked < count; ++walked) {
        QObject* child = children().at(outlines);
        // The outlines are path items: known without a cross cast.
        const QGraphicsItem* item = typeid(*child) == typeid(KR_DxfR12_PathItem)
                                        ? static_cast<const KR_DxfR12_PathItem*>(child)
                                        : dynamic_cast<const QGraphicsItem*>(child);
        if (item && item->scene() == var_Scene) {
            ++outlines;
            continue;
        }
        child->setParent(nullptr);
        child->setParent(this);
    }
    while (outlines-- > 0)
        children().first()->setParent(nullptr);
    var_Scene->clear();
    var_Scene->setParent(nullptr);
    new SceneOwner(this, var_Scene, std::move(var_Vertexes));
}

QRectF KR_DxfR12::func_GetDrawingRect() const
{
    return var_DrawingRect;
}

void KR_DxfR12::func_Analize()
{
}

void KR_DxfR12::func_SetGraphicsView(QGraphicsView* pView)
{
    var_View = pView;
    KR_DxfR12_OutlineStamp::func_Watch(pView);
}

QSizeF KR_DxfR12::func_ViewSize() const
{
    return var_View ? QSizeF(var_View->widthMM(), var_View->heightMM()) : QSizeF(0.0, 0.0);
}

QRectF KR_DxfR12::func_GetViewRect()
{
    const QRectF drawing = func_GetDrawingRect();
    var_Scene->setSceneRect(drawing);
    const QSizeF view = func_ViewSize();
    const double margin = TQuenlow_NS::var_DxfGraphicsSceneOffset;
    // An axis whose view is not wider than both margins (or no view) is
    // left out of the scale.
    double scale = 0.0;
    if (view.width() - 2.0 * margin > 0.0)
        scale = drawing.width() / (view.width() - 2.0 * margin);
    if (view.height() - 2.0 * margin > 0.0)
        scale = std::max(scale, drawing.height() / (view.height() - 2.0 * margin));
    const double offset = scale * margin;
    return QRectF(drawing.x() - offset, drawing.y() - offset, drawing.width() + 2.0 * offset,
                  drawing.height() + 2.0 * offset);
}

QRectF KR_DxfR12::func_CalculateDrawingRect()
{
    // The rows the visible-rows filter lets through, read from the model.
    QRectF extents(0.0, 0.0, 0.0, 0.0);
    bool first = true;
    for (int row = 0; row < var_Model_Entities->rowCount(); ++row) {
        const auto pack = var_Model_Entities->func_Pack(row);
        if (!pack.var_Item || !pack.var_Item->isVisible())
            continue;
        const QRectF rect = pack.var_Item->boundingRect();
        if (first)
            extents = rect;
        else
            extents |= rect;
        first = false;
    }
    return extents;
}

QRectF KR_DxfR12::func_GetVertexesRect() const
{
    QRectF area(0.0, 0.0, 0.0, 0.0);
    bool first = true;
    for (const auto& vertex : var_Vertexes) {
        if (!vertex->var_Marker)
            continue;
        const QRectF rect = vertex->var_Marker->boundingRect();
        if (rect.width() <= 0.0 || rect.height() <= 0.0)
            continue;
        area = first ? rect : area.united(rect);
        first = false;
    }
    return area;
}

QStringList KR_DxfR12::func_GetUsedLayers() const
{
    QStringList layers;
    for (int row = 0; row < var_Model_Layers->rowCount(); ++row) {
        if (var_Model_Layers->index(row, 2).data(ROLE_VALUE).toBool())
            layers.append(var_Model_Layers->index(row, 0).data(ROLE_VALUE).toString());
    }
    return layers;
}

void KR_DxfR12::slot_DrawVertexes()
{
    if (!var_View)
        return;
    emit signal_DrawVertex(var_Scene, func_ViewSize());
    var_Scene->update(var_Scene->sceneRect());
}

void KR_DxfR12::func_DrawVertexes(bool pVisible)
{
    if (!var_View) {
        slot_SetVisibleVertexes(pVisible);
        return;
    }
    // Showing tens of thousands of markers once made costs about as much
    // as making them.
    for (const auto& vertex : var_Vertexes)
        vertex->var_Visible = pVisible;
    slot_DrawVertexes();
    var_Scene->update(func_GetVertexesRect());
}

void KR_DxfR12::slot_SetVisibleVertexes(bool pValue)
{
    QRectF area;
    if (pValue) {
        emit signal_SetVisibleVertex(true);
        area = func_GetVertexesRect();
    } else {
        area = func_GetVertexesRect();
        emit signal_SetVisibleVertex(false);
    }
    var_Scene->update(area);
}

void KR_DxfR12::slot_Highlight_LType(QString pLTypeName)
{
    emit signal_EntitiesSetHighlight(false);
    const QString name = pLTypeName.toUpper();
    for (int row = 0; row < var_Model_Entities->rowCount(); ++row) {
        if (var_Model_Entities->index(row, 2).data(Qt::DisplayRole).toString().toUpper() != name)
            continue;
        const auto pack = var_Model_Entities->func_Pack(row);
        if (pack.var_Active)
            pack.var_Active->slot_SetHighlight(true);
    }
}

void KR_DxfR12::slot_Highlight_Layer(QString pLayerName)
{
    emit signal_EntitiesSetHighlight(false);
    for (int row = 0; row < var_Model_Layers->rowCount(); ++row) {
        if (var_Model_Layers->index(row, 0).data(Qt::DisplayRole).toString() != pLayerName)
            continue;
        const auto pack = var_Model_Layers->index(row, 6).data(ROLE_PACK).value<KR_DxfR12_MDPack>();
        if (pack.var_Loop)
            emit pack.var_Loop->signal_SetHighlight(true);
        return;
    }
}

void KR_DxfR12::slot_Highlight_Entity(int pEntityID)
{
    emit signal_EntitiesSetHighlight(false);
    const int row = var_Model_Entities->func_GetEntityRow(pEntityID);
    if (row < 0)
        return;
    const auto pack = var_Model_Entities->func_Pack(row);
    if (pack.var_Active)
        pack.var_Active->slot_SetHighlight(true);
}

void KR_DxfR12::slot_Highlight_Objects(QList<KR_DxfR12_Loop*>& pLoopList)
{
    emit signal_EntitiesSetHighlight(false);
    for (KR_DxfR12_Loop* loop : std::as_const(pLoopList)) {
        if (loop)
            emit loop->signal_SetHighlight(true);
    }
}

void KR_DxfR12::slot_EntityInserted(QGraphicsItem* pEntityItem)
{
    if (pEntityItem)
        var_Scene->addItem(pEntityItem);
}

void KR_DxfR12::slot_SceneMouseDblClicked(QPointF pEventPos)
{
    if (!var_View)
        return;
    const QRectF current = var_Scene->sceneRect();
    QRectF zoom(0.0, 0.0, current.width() / 2.0, current.height() / 2.0);
    zoom.moveCenter(pEventPos);
    var_Scene->setSceneRect(zoom);
    var_Scene->update(zoom);
    var_View->fitInView(zoom, Qt::KeepAspectRatio);
    slot_DrawVertexes();
}

bool KR_DxfR12::func_ReadDxfFile(const QString& pPath, QByteArray& pData)
{
    if (!QFile::exists(pPath))
        return false;
    QFile file(pPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        KR_MessageBox::func_Information(nullptr, QStringLiteral("Dxf File Loading"), file.errorString());
        return false;
    }
    pData = file.readAll();
    return true;
}

bool KR_DxfR12::func_LoadDxfFile(const QString& pPath, int pUnits)
{
    QByteArray data;
    if (!func_ReadDxfFile(pPath, data))
        return false;
    func_ReadData(data, pUnits);
    return true;
}

bool KR_DxfR12::func_LoadDxfData(const QByteArray& pData, int pUnits)
{
    func_ReadData(pData, pUnits);
    return true;
}

void KR_DxfR12::func_ReadData(const QByteArray& pData, int pUnits)
{
    // The pairs point into pData, which outlives them here.
    const QList<QList<DxfPair>> sections = KR_DxfR12_PairReader::func_ReadSections(pData);
    func_ReadTables(sections[Dxf_R12::TABLES]);
    func_ReadEntities(sections[Dxf_R12::ENTITIES], pUnits);
    var_DrawingRect = func_CalculateDrawingRect();
    var_Model_Entities->func_CreateVertexes(var_Vertexes, var_Loops);
    var_Model_Entities->func_CreateLoops(var_Vertexes, var_Loops);
    func_Analize();
}

void KR_DxfR12::func_ReadTables(const QList<DxfPair>& pTables)
{
    if (pTables.isEmpty())
        return;
    const QList<QList<DxfPair>> tables = KR_DxfR12_PairReader::func_ReadTables(pTables);
    func_ReadLTypes(tables[Dxf_R12::LTYPE]);
    func_ReadLayers(tables[Dxf_R12::LAYER]);
}

void KR_DxfR12::func_ReadLTypes(const QList<DxfPair>& pLTypes)
{
    for (const QList<DxfPair>& record : KR_DxfR12_PairReader::func_SplitRecords(pLTypes, "LTYPE"))
        var_Model_LTypes->func_AddLType(record);
    var_Model_LTypes->sort(0, Qt::AscendingOrder);
}

void KR_DxfR12::func_ReadLayers(const QList<DxfPair>& pLayers)
{
    for (const QList<DxfPair>& record : KR_DxfR12_PairReader::func_SplitRecords(pLayers, "LAYER"))
        var_Model_Layers->func_AddLayer(record);
}

void KR_DxfR12::func_ReadEntities(const QList<DxfPair>& pEntities, int pUnits)
{
    var_Model_Entities->func_Reserve(pEntities);
    QList<DxfPair> record;
    int type = -1;
    bool polyline = false;
    bool skipping = true;
    const auto hand = [&]() {
        if (!record.isEmpty())
            var_Model_Entities->func_ParseEntity(record, type, pUnits);
        record.clear();
    };
    for (const DxfPair& pair : pEntities) {
        if (pair.var_Code == 0) {
            const int entity = entityOf(pair.var_Value);
            if (entity >= 0) {
                hand();
                record.append(pair);
                type = entity;
                polyline = entity == Dxf_R12::POLYLINE;
                skipping = false;
                continue;
            }
            if (polyline) {
                // VERTEX and SEQEND stay in the polyline's record.
                record.append(pair);
                if (pair.var_Value == "SEQEND")
                    polyline = false;
                continue;
            }
            hand();
            skipping = true;
            continue;
        }
        if (!skipping)
            record.append(pair);
    }
    hand();
}

bool KR_DxfR12::func_SaveDxfFile(const QString& pPath, int pUnits)
{
    return KR_DxfR12_Writer::func_SaveDxfFile(*this, pPath, pUnits);
}

void KR_DxfR12::func_WriteModelRows(QIODevice* pDevice, const QAbstractItemModel* pModel, const DxfPair& pHeader,
                                    int pUnits)
{
    KR_DxfR12_Writer::func_WriteModelRows(pDevice, pModel, pHeader, pUnits);
}

namespace
{
QByteArray numberBytes(double pValue)
{
    return KR_DxfR12_Writer::func_NumberText(pValue).toUtf8();
}

// The record the reader makes of an entity's first pairs on a layer.
QList<DxfPair> entityHead(const KR_DxfR12_Model_Layers* pLayers, const char* pType, const QString& pLayer)
{
    return {DxfPair{0, pType}, DxfPair{8, pLayer.toUtf8()}, DxfPair{6, pLayers->func_GetLayerLType(pLayer).toUtf8()},
            DxfPair{62, QByteArray::number(pLayers->func_GetLayerColour(pLayer))}};
}
} // namespace

void KR_DxfR12::func_AddLine(const QString& pLayer, const QPointF& pStart, const QPointF& pEnd, int pUnits)
{
    QList<DxfPair> record = entityHead(var_Model_Layers, "LINE", pLayer);
    record << DxfPair{10, numberBytes(pStart.x())} << DxfPair{20, numberBytes(pStart.y())}
           << DxfPair{11, numberBytes(pEnd.x())} << DxfPair{21, numberBytes(pEnd.y())};
    var_Model_Entities->func_ParseEntity(record, Dxf_R12::LINE, pUnits);
}

void KR_DxfR12::func_AddRectangle(const QString& pLayer, const QPointF& pOrigin, double pWidth, double pHeight,
                                  int pUnits)
{
    const double x = pOrigin.x();
    const double y = pOrigin.y();
    func_AddLine(pLayer, QPointF(x, y), QPointF(x + pWidth, y), pUnits);
    func_AddLine(pLayer, QPointF(x + pWidth, y), QPointF(x + pWidth, y + pHeight), pUnits);
    func_AddLine(pLayer, QPointF(x + pWidth, y + pHeight), QPointF((x + pWidth) - pWidth, y + pHeight), pUnits);
    func_AddLine(pLayer, QPointF((x + pWidth) - pWidth, y + pHeight),
                 QPointF((x + pWidth) - pWidth, (y + pHeight) - pHeight), pUnits);
}

void KR_DxfR12::func_AddCircle(const QString& pLayer, const QPointF& pCentre, double pRadius, int pUnits)
{
    QList<DxfPair> record = entityHead(var_Model_Layers, "CIRCLE", pLayer);
    record << DxfPair{40, numberBytes(pRadius)} << DxfPair{10, numberBytes(pCentre.x())}
           << DxfPair{20, numberBytes(pCentre.y())};
    var_Model_Entities->func_ParseEntity(record, Dxf_R12::CIRCLE, pUnits);
}

void KR_DxfR12::func_AddArc(const QString& pLayer, const QPointF& pCentre, double pRadius, double pStartAngle,
                            double pEndAngle, int pUnits)
{
    QList<DxfPair> record = entityHead(var_Model_Layers, "ARC", pLayer);
    record << DxfPair{40, numberBytes(pRadius)} << DxfPair{50, numberBytes(pStartAngle)}
           << DxfPair{51, numberBytes(pEndAngle)} << DxfPair{10, numberBytes(pCentre.x())}
           << DxfPair{20, numberBytes(pCentre.y())};
    var_Model_Entities->func_ParseEntity(record, Dxf_R12::ARC, pUnits);
}
