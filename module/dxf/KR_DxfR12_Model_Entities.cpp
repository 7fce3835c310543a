#include "KR_DxfR12_Model_Entities.h"

#include "Dxf_R12.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_AciColours.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Arc.h"
#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_Line.h"
#include "KR_DxfR12_LinkGraph.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Number.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Polyline.h"
#include "KR_DxfR12_Proxy_Active.h"
#include "KR_DxfR12_Proxy_Visible.h"
#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"
#include "KR_Item_DxfR12.h"
#include "KR_Item_DxfR12_Angle.h"
#include "KR_Item_DxfR12_Colour.h"
#include "KR_Item_DxfR12_Coords.h"
#include "KR_Item_DxfR12_Double.h"
#include "KR_Item_DxfR12_MetaData.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int ROLE_WRITE = KR_Item_DxfR12::ROLE_WRITE;
constexpr int ROLE_HASCHILDREN = KR_Item_DxfR12::ROLE_HASCHILDREN;
constexpr int ROLE_CODE = KR_Item_DxfR12::ROLE_CODE;
constexpr int ROLE_VALUE = KR_Item_DxfR12::ROLE_VALUE;
constexpr int ROLE_PACK = Qt::UserRole + 5;

// Cosmetic pen of an entity: its colour, width 0, round caps and joins.
// Entities share the pens of equal colour and style.
QPen entityPen(int pColour, Qt::PenStyle pStyle)
{
    static QHash<int, QPen> pens;
    const int colour = (pColour >= 0 && pColour <= 255) ? pColour : -1;
    const int key = colour * 4 + int(pStyle);
    const auto found = pens.constFind(key);
    if (found != pens.constEnd())
        return found.value();
    QPen pen(func_GetAciColour(colour));
    pen.setCosmetic(true);
    pen.setWidth(0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(pStyle);
    pens.insert(key, pen);
    return pen;
}

double valueOf(const QStandardItem* pCell)
{
    return pCell ? KR_DxfR12_Number::func_ToDouble(pCell->data(ROLE_VALUE)) : 0.0;
}

QString displayOf(const QStandardItem* pCell)
{
    return pCell ? pCell->data(Qt::DisplayRole).toString() : QString();
}

// Appends what displayOf gives, without the copies for number cells.
void appendDisplay(QString& pText, const QStandardItem* pCell)
{
    if (const auto* number = dynamic_cast<const KR_Item_DxfR12_Double*>(pCell))
        number->func_AppendText(pText);
    else
        pText += displayOf(pCell);
}

// Finds the first vertex equal to a point: the points are kept in cells
// of the size of the drawing precision, so an equal vertex lies in the
// point's cell or in one of its eight neighbours.
class VertexFinder
{
public:
    VertexFinder(KR_DxfR12_Vertexes& pVertexes, int pExpected)
        : var_Vertexes(pVertexes)
        , var_Step(TQuenlow_NS::func_DxfPrecision())
    {
        var_Cells.reserve(pExpected);
        var_Next.reserve(size_t(pExpected));
        var_Vertexes.reserve(size_t(pExpected));
    }

    // Index of the first equal vertex; -1 for none.
    int func_Find(const QPointF& pPoint) const
    {
        if (!std::isfinite(pPoint.x()) || !std::isfinite(pPoint.y()))
            return -1;
        const double cellX = std::floor(pPoint.x() / var_Step);
        const double cellY = std::floor(pPoint.y() / var_Step);
        int first = -1;
        for (double dx = -1.0; dx <= 1.0; dx += 1.0) {
            for (double dy = -1.0; dy <= 1.0; dy += 1.0) {
                const auto found = var_Cells.constFind(Cell{cellX + dx, cellY + dy});
                if (found == var_Cells.constEnd())
                    continue;
                for (int index = found.value().var_Index; index >= 0; index = var_Next[size_t(index)]) {
                    if ((first < 0 || index < first)
                        && func_ComparePoints(var_Vertexes[size_t(index)]->var_Point, pPoint))
                        first = index;
                }
            }
        }
        return first;
    }

    // Index of the first equal vertex, appending one when there is none.
    int func_FindOrAppend(const QPointF& pPoint)
    {
        const int found = func_Find(pPoint);
        if (found >= 0)
            return found;
        auto vertex = std::make_unique<KR_DxfR12_Vertex>();
        vertex->func_SetPoint(pPoint);
        const int index = int(var_Vertexes.size());
        var_Vertexes.push_back(std::move(vertex));
        var_Next.push_back(-1);
        // A point that is not finite equals nothing, itself included.
        if (std::isfinite(pPoint.x()) && std::isfinite(pPoint.y())) {
            // Each cell lists its vertices, most recent first.
            int& first = var_Cells[Cell{std::floor(pPoint.x() / var_Step), std::floor(pPoint.y() / var_Step)}].var_Index;
            var_Next[size_t(index)] = first;
            first = index;
        }
        return index;
    }

private:
    struct CellHead
    {
        int var_Index = -1;
    };
    struct Cell
    {
        double x;
        double y;
        bool operator==(const Cell& pOther) const { return x == pOther.x && y == pOther.y; }
    };
    friend size_t qHash(const Cell& pCell, size_t pSeed) { return qHashMulti(pSeed, pCell.x + 0.0, pCell.y + 0.0); }

    KR_DxfR12_Vertexes& var_Vertexes;
    double var_Step;
    // First vertex of each cell; a new cell starts at -1, the end of its list.
    QHash<Cell, CellHead> var_Cells;
    std::vector<int> var_Next;
};
} // namespace

KR_DxfR12_Model_Entities::KR_DxfR12_Model_Entities(QObject* pParent, KR_DxfR12_Model_Layers* pLayers)
    : QStandardItemModel(0, 13, pParent)
    , var_Model_Layers(pLayers)
{
    const QStringList headers = {QStringLiteral("Entity Type"),
                                 QStringLiteral("Layer Name"),
                                 QStringLiteral("LineType"),
                                 QStringLiteral("Colour"),
                                 QStringLiteral("Coordinates - [Tangency]"),
                                 QStringLiteral("Radius"),
                                 QStringLiteral("Start Angle"),
                                 QStringLiteral("End Angle"),
                                 QStringLiteral("Entities Follow Flag"),
                                 QStringLiteral("Polyline Flag"),
                                 QStringLiteral("Vertex List"),
                                 QStringLiteral("SeqEnd"),
                                 QStringLiteral("MetaData")};
    for (int column = 0; column < headers.size(); ++column)
        setHeaderData(column, Qt::Horizontal, headers[column], Qt::EditRole);
    var_Proxy_Active = new KR_DxfR12_Proxy_Active(this, COL_METADATA);
    var_Proxy_Active->setSourceModel(this);
    var_Proxy_Visible = new KR_DxfR12_Proxy_Visible(this, COL_METADATA);
    var_Proxy_Visible->setSourceModel(this);
}

KR_DxfR12_Model_Entities::~KR_DxfR12_Model_Entities()
{
    var_Proxy_Active->deleteLater();
    var_Proxy_Visible->deleteLater();
}

QString KR_DxfR12_Model_Entities::func_Text(const QByteArray& pValue)
{
    if (pValue != var_LastBytes) {
        // A deep copy: a value may point into a text that ends with the read.
        var_LastBytes = QByteArray(pValue.constData(), pValue.size());
        var_LastText = QString::fromUtf8(pValue);
    }
    return var_LastText;
}

QList<QStandardItem*> KR_DxfR12_Model_Entities::func_CreateRow(int pType)
{
    QList<QStandardItem*> row;
    row.reserve(13);
    row << new KR_Item_DxfR12 << new KR_Item_DxfR12 << new KR_Item_DxfR12 << new KR_Item_DxfR12_Colour
        << new KR_Item_DxfR12_Coords << new KR_Item_DxfR12_Double << new KR_Item_DxfR12_Double
        << new KR_Item_DxfR12_Double << new KR_Item_DxfR12 << new KR_Item_DxfR12 << new KR_Item_DxfR12
        << new KR_Item_DxfR12 << new KR_Item_DxfR12_MetaData;
    for (int column = 0; column <= 4; ++column)
        row[column]->setData(true, ROLE_WRITE);
    for (int column : {0, 1, 2, 4})
        row[column]->setData(QString(), Qt::DisplayRole);

    const bool arc = pType == Dxf_R12::ARC;
    const bool circle = pType == Dxf_R12::CIRCLE;
    const bool polyline = pType == Dxf_R12::POLYLINE;
    if (arc || circle) {
        row[COL_RADIUS]->setData(true, ROLE_WRITE);
        row[COL_RADIUS]->setData(0.0, ROLE_VALUE);
    }
    if (arc) {
        for (int column : {COL_START_ANGLE, COL_END_ANGLE}) {
            row[column]->setData(true, ROLE_WRITE);
            row[column]->setData(0.0, ROLE_VALUE);
        }
    }
    if (polyline) {
        for (int column : {COL_FOLLOW, COL_FLAG}) {
            row[column]->setData(true, ROLE_WRITE);
            row[column]->setData(1, ROLE_VALUE);
        }
        for (int column : {COL_VERTEXES, COL_SEQEND}) {
            row[column]->setData(true, ROLE_WRITE);
            row[column]->setData(QString(), Qt::DisplayRole);
        }
    }
    static constexpr int codes[13] = {0, 8, 6, 62, -1, 40, 50, 51, 66, 70, -1, -1, -1};
    for (int column = 0; column < 13; ++column)
        row[column]->setData(codes[column], ROLE_CODE);
    for (int column : {COL_COORDS, COL_VERTEXES, COL_SEQEND})
        row[column]->setData(true, ROLE_HASCHILDREN);
    for (int column : {COL_COORDS, COL_FOLLOW, COL_FLAG, COL_VERTEXES, COL_SEQEND})
        row[column]->setData(centred, Qt::TextAlignmentRole);
    return row;
}

QList<QStandardItem*> KR_DxfR12_Model_Entities::func_CreateRow_Coords(int pIndex)
{
    QList<QStandardItem*> row;
    row.reserve(4);
    for (int axis = 0; axis < 3; ++axis) {
        auto* cell = new KR_Item_DxfR12_Double;
        cell->setData(10 * (axis + 1) + pIndex, ROLE_CODE);
        cell->setData(true, ROLE_WRITE);
        cell->setData(0.0, ROLE_VALUE);
        row.append(cell);
    }
    auto* tangency = new KR_Item_DxfR12_Angle;
    tangency->setData(0.0, ROLE_VALUE);
    row.append(tangency);
    return row;
}

QList<QStandardItem*> KR_DxfR12_Model_Entities::func_CreateRow_Vertex(bool pBare)
{
    static constexpr int codes[7] = {0, 8, 6, 10, 20, 30, 42};
    QList<QStandardItem*> row;
    row.reserve(7);
    for (int i = 0; i < 7; ++i) {
        auto* cell = new KR_Item_DxfR12;
        cell->setData(codes[i], ROLE_CODE);
        if (!pBare) {
            cell->setData(true, ROLE_WRITE);
            if (i < 3)
                cell->setData(QString(), Qt::DisplayRole);
            else
                cell->setData(0.0, ROLE_VALUE);
        }
        row.append(cell);
    }
    return row;
}

QList<QStandardItem*> KR_DxfR12_Model_Entities::func_CreateRow_SeqEnd()
{
    static constexpr int codes[3] = {0, 8, 6};
    QList<QStandardItem*> row;
    for (int i = 0; i < 3; ++i) {
        auto* cell = new KR_Item_DxfR12;
        cell->setData(codes[i], ROLE_CODE);
        cell->setData(true, ROLE_WRITE);
        if (i == 1)
            cell->setData(0, ROLE_VALUE);
        else
            cell->setData(QString(), Qt::DisplayRole);
        row.append(cell);
    }
    return row;
}

void KR_DxfR12_Model_Entities::func_ParseEntity(const QList<DxfPair>& pEntity, int pType, int pUnits)
{
    if (pEntity.isEmpty())
        return;
    QGraphicsItem* item = nullptr;
    if (pType == Dxf_R12::LINE || pType == Dxf_R12::ARC || pType == Dxf_R12::CIRCLE)
        item = func_ParseLineArcCircle(pEntity, pType, pUnits);
    else if (pType == Dxf_R12::POLYLINE)
        item = func_ParsePolyline(pEntity, pUnits);
    emit signal_AddedEntity(item);
}

void KR_DxfR12_Model_Entities::func_ApplyPair(QList<QStandardItem*>& pRow, QList<QList<QStandardItem*>>& pCoords,
                                              QString& pLayer, const DxfPair& pPair, double pScale, bool pHeader)
{
    const int code = pPair.var_Code;
    switch (code) {
    case 0: pRow[COL_TYPE]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 6: pRow[COL_LTYPE]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 8:
        pLayer = func_Text(pPair.var_Value);
        pRow[COL_LAYER]->setData(pLayer, Qt::EditRole);
        pRow[COL_LTYPE]->setData(var_Model_Layers ? var_Model_Layers->func_GetLayerLType(pLayer) : QString(),
                                 Qt::EditRole);
        pRow[COL_COLOUR]->setData(var_Model_Layers ? var_Model_Layers->func_GetLayerColour(pLayer) : -1,
                                  Qt::EditRole);
        return;
    case 62: pRow[COL_COLOUR]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 66: pRow[COL_FOLLOW]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 70: pRow[COL_FLAG]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    default: break;
    }
    // Points 0 to 7; 38 (elevation) and 39 (thickness) are no coordinates.
    if (code >= 10 && code <= 37) {
        const int index = code % 10;
        const int axis = code / 10 - 1;
        while (pCoords.size() <= index)
            pCoords.append(func_CreateRow_Coords(int(pCoords.size())));
        pCoords[index][axis]->setData(KR_DxfR12_Number::func_ToDouble(pPair.var_Value) * pScale, ROLE_VALUE);
        return;
    }
    if (pHeader)
        return;
    switch (code) {
    case 40:
        pRow[COL_RADIUS]->setData(KR_DxfR12_Number::func_ToDouble(pPair.var_Value) * pScale, ROLE_VALUE);
        break;
    case 50: pRow[COL_START_ANGLE]->setData(QString::fromUtf8(pPair.var_Value), ROLE_VALUE); break;
    case 51: pRow[COL_END_ANGLE]->setData(QString::fromUtf8(pPair.var_Value), ROLE_VALUE); break;
    default: break;
    }
}

void KR_DxfR12_Model_Entities::func_SetCoordinates(QList<QStandardItem*>& pRow,
                                                   const QList<QList<QStandardItem*>>& pCoords,
                                                   const QString& pTangency)
{
    // "(x; y)" of every point, then the tangency text, joined by " - ".
    QString text;
    text.reserve(int(pCoords.size()) * 24 + pTangency.size() + 3);
    for (const QList<QStandardItem*>& point : pCoords) {
        if (!text.isEmpty())
            text += QLatin1String(" - ");
        text += QLatin1Char('(');
        appendDisplay(text, point[0]);
        text += QLatin1String("; ");
        appendDisplay(text, point[1]);
        text += QLatin1Char(')');
        pRow[COL_COORDS]->appendRow(point);
    }
    if (!pTangency.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1String(" - ");
        text += pTangency;
    }
    if (!text.isEmpty())
        pRow[COL_COORDS]->setData(text, Qt::DisplayRole);
}

QGraphicsItem* KR_DxfR12_Model_Entities::func_ParseLineArcCircle(const QList<DxfPair>& pEntity, int pType,
                                                                int pUnits)
{
    QList<QStandardItem*> row = func_CreateRow(pType);
    auto* active = new KR_DxfR12_Active(pType);
    QString layer;
    QList<QList<QStandardItem*>> coords;
    const double scale = pUnits == TQuenlow_NS::IMPERIAL ? TQuenlow_NS::func_MMperInch() : 1.0;
    for (const DxfPair& pair : pEntity)
        func_ApplyPair(row, coords, layer, pair, scale, false);

    QString tangency;
    if (pType == Dxf_R12::ARC && !coords.isEmpty()) {
        const QPointF centre(valueOf(coords[0][0]), valueOf(coords[0][1]));
        const double radius = valueOf(row[COL_RADIUS]);
        const double startAngle = valueOf(row[COL_START_ANGLE]);
        const double endAngle = valueOf(row[COL_END_ANGLE]);
        const QPointF start = func_GetPolarPoint(startAngle, centre, radius);
        const QPointF end = func_GetPolarPoint(endAngle, centre, radius);
        const double startTangency = func_GetAngle(func_GetPolarPoint(startAngle + 270.0, start, 100.0), start);
        const double endTangency = func_GetAngle(end, func_GetPolarPoint(endAngle + 270.0, end, 100.0));
        const QPointF points[2] = {start, end};
        const double tangencies[2] = {startTangency, endTangency};
        for (int i = 0; i < 2; ++i) {
            QList<QStandardItem*> point = func_CreateRow_Coords(i + 1);
            for (QStandardItem* cell : point)
                cell->setData(false, ROLE_WRITE);
            point[0]->setData(points[i].x(), ROLE_VALUE);
            point[1]->setData(points[i].y(), ROLE_VALUE);
            point[3]->setData(tangencies[i], ROLE_VALUE);
            coords.append(point);
        }
        tangency = QStringLiteral("T[%1; %2]").arg(displayOf(coords[coords.size() - 2][3]),
                                                   displayOf(coords[coords.size() - 1][3]));
    } else if (pType == Dxf_R12::LINE && coords.size() >= 2) {
        const QPointF start(valueOf(coords[0][0]), valueOf(coords[0][1]));
        const QPointF end(valueOf(coords[1][0]), valueOf(coords[1][1]));
        coords[0][3]->setData(func_GetAngle(start, end), ROLE_VALUE);
        coords[1][3]->setData(func_GetAngle(end, start), ROLE_VALUE);
        tangency = QStringLiteral("T[%1; %2]").arg(displayOf(coords[0][3]), displayOf(coords[1][3]));
    }
    func_SetCoordinates(row, coords, tangency);
    return func_FinishRow(row, active, pType, layer);
}

QList<QList<DxfPair>> KR_DxfR12_Model_Entities::func_SplitPolyline(const QList<DxfPair>& pEntity)
{
    QList<QList<DxfPair>> records;
    QList<DxfPair> pending;
    bool dropping = false;
    for (const DxfPair& pair : pEntity) {
        if (pair.var_Code == 0) {
            const bool listed = pair.var_Value == "POLYLINE" || pair.var_Value == "VERTEX"
                                || pair.var_Value == "SEQEND";
            if (!pending.isEmpty())
                records.append(pending);
            pending.clear();
            dropping = !listed;
            if (listed)
                pending.append(pair);
        } else if (!dropping) {
            pending.append(pair);
        }
    }
    if (!pending.isEmpty())
        records.append(pending);
    return records;
}

QGraphicsItem* KR_DxfR12_Model_Entities::func_ParsePolyline(const QList<DxfPair>& pEntity, int pUnits)
{
    QList<QStandardItem*> row = func_CreateRow(Dxf_R12::POLYLINE);
    QList<QStandardItem*> seqEnd = func_CreateRow_SeqEnd();
    auto* active = new KR_DxfR12_Active(Dxf_R12::POLYLINE);
    QString seqEndText = QStringLiteral("0:%1; 8:%2; 6:%3");
    QString countText = QStringLiteral("%1 pcs.");
    const double scale = pUnits == TQuenlow_NS::IMPERIAL ? TQuenlow_NS::func_MMperInch() : 1.0;

    QList<QList<DxfPair>> records = func_SplitPolyline(pEntity);
    const auto takeFirst = [&records](const char* pName) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i].first().var_Value == pName)
                return records.takeAt(i);
        }
        return QList<DxfPair>();
    };
    const QList<DxfPair> header = takeFirst("POLYLINE");
    const QList<DxfPair> end = takeFirst("SEQEND");

    QString layer;
    QList<QList<QStandardItem*>> coords;
    for (const DxfPair& pair : header)
        func_ApplyPair(row, coords, layer, pair, scale, true);

    for (const DxfPair& pair : end) {
        const int cell = pair.var_Code == 0 ? 0 : (pair.var_Code == 8 ? 1 : (pair.var_Code == 6 ? 2 : -1));
        if (cell < 0)
            continue;
        const QString text = func_Text(pair.var_Value);
        seqEnd[cell]->setData(text, Qt::EditRole);
        seqEndText.replace(QLatin1Char('%') + QString::number(cell + 1), text, Qt::CaseSensitive);
    }
    row[COL_SEQEND]->appendRow(seqEnd);

    for (const QList<DxfPair>& record : records) {
        QList<QStandardItem*> vertex = func_CreateRow_Vertex(false);
        for (const DxfPair& pair : record) {
            switch (pair.var_Code) {
            case 0: vertex[0]->setData(func_Text(pair.var_Value), Qt::EditRole); break;
            case 8: vertex[1]->setData(func_Text(pair.var_Value), Qt::EditRole); break;
            case 6: vertex[2]->setData(func_Text(pair.var_Value), Qt::EditRole); break;
            case 10:
            case 20:
            case 30:
                vertex[2 + pair.var_Code / 10]->setData(KR_DxfR12_Number::func_ToDouble(pair.var_Value) * scale,
                                                        ROLE_VALUE);
                break;
            case 42: vertex[6]->setData(QString::fromUtf8(pair.var_Value), ROLE_VALUE); break;
            default: break;
            }
        }
        row[COL_VERTEXES]->appendRow(vertex);
    }
    const int vertexCount = row[COL_VERTEXES]->rowCount();
    countText.replace(QStringLiteral("%1"), QString::number(vertexCount));

    if (vertexCount > 0) {
        const QStandardItem* vertexes = row[COL_VERTEXES];
        const bool closed = row[COL_FLAG]->data(ROLE_VALUE).toInt() == 1;
        const int lastRow = closed ? 0 : vertexCount - 1;
        const int sources[2] = {0, lastRow};
        for (int i = 0; i < 2; ++i) {
            QList<QStandardItem*> point = func_CreateRow_Coords(i + 1);
            for (QStandardItem* cell : point)
                cell->setData(false, ROLE_WRITE);
            point[0]->setData(valueOf(vertexes->child(sources[i], 3)), ROLE_VALUE);
            point[1]->setData(valueOf(vertexes->child(sources[i], 4)), ROLE_VALUE);
            coords.append(point);
        }
    }
    func_SetCoordinates(row, coords, QString());
    row[COL_VERTEXES]->setData(countText, Qt::DisplayRole);
    row[COL_SEQEND]->setData(seqEndText, Qt::DisplayRole);
    return func_FinishRow(row, active, Dxf_R12::POLYLINE, layer);
}

QGraphicsItem* KR_DxfR12_Model_Entities::func_FinishRow(QList<QStandardItem*>& pRow, KR_DxfR12_Active* pActive,
                                                        int pType, const QString& pLayer)
{
    if (auto* drawing = qobject_cast<KR_DxfR12*>(parent())) {
        connect(drawing, &KR_DxfR12::signal_EntitiesSetActive, pActive, &KR_DxfR12_Active::slot_SetActivate);
        connect(drawing, &KR_DxfR12::signal_EntitiesSetHighlight, pActive, &KR_DxfR12_Active::slot_SetHighlight);
    }
    QGraphicsItem* item = func_CreateEntityItem(pRow, pType);
    if (item)
        item->setFlag(QGraphicsItem::ItemIsSelectable);
    KR_DxfR12_MDPack pack;
    pack.var_ID = rowCount();
    pack.var_Item = item;
    pack.var_Active = pActive;
    pRow[COL_METADATA]->setData(QVariant::fromValue(pack), ROLE_PACK);
    appendRow(pRow);
    if (!pLayer.isEmpty())
        emit signal_AddedEntity(pLayer, pActive);
    return item;
}

QGraphicsItem* KR_DxfR12_Model_Entities::func_CreateEntityItem(const QList<QStandardItem*>& pRow, int pType)
{
    if (pRow.size() <= COL_METADATA)
        return nullptr;
    const QString lineType = pRow[COL_LTYPE]->data(ROLE_VALUE).toString().toUpper();
    const Qt::PenStyle style = lineType == QLatin1String("DASHED")
                                   ? Qt::DashLine
                                   : (lineType == QLatin1String("CONTINUOUS") ? Qt::SolidLine : Qt::DotLine);
    const QPen pen = entityPen(pRow[COL_COLOUR]->data(ROLE_VALUE).toInt(), style);

    QObject* owner = parent();
    const QStandardItem* coords = pRow[COL_COORDS];
    const auto point = [coords](int pRowIndex) {
        return QPointF(valueOf(coords->child(pRowIndex, 0)), valueOf(coords->child(pRowIndex, 1)));
    };
    QGraphicsItem* item = nullptr;
    switch (pType) {
    case Dxf_R12::LINE:
        if (coords->rowCount() >= 2) {
            const QPointF start = point(0);
            const QPointF end = point(1);
            auto* line = new KR_DxfR12_Line(start.x(), -start.y(), end.x(), -end.y(), owner);
            line->setPen(pen);
            item = line;
        }
        break;
    case Dxf_R12::ARC:
        if (coords->rowCount() >= 1) {
            const QPointF centre = point(0);
            auto* arc = new KR_DxfR12_Arc(QPointF(centre.x(), -centre.y()), valueOf(pRow[COL_RADIUS]), owner);
            arc->func_SetAngles(valueOf(pRow[COL_START_ANGLE]), valueOf(pRow[COL_END_ANGLE]));
            arc->setPen(pen);
            item = arc;
        }
        break;
    case Dxf_R12::CIRCLE:
        if (coords->rowCount() >= 1) {
            const QPointF centre = point(0);
            auto* circle = new KR_DxfR12_Circle(QPointF(centre.x(), -centre.y()), valueOf(pRow[COL_RADIUS]), owner);
            circle->setPen(pen);
            item = circle;
        }
        break;
    case Dxf_R12::POLYLINE: {
        auto* polyline = new KR_DxfR12_Polyline(owner);
        const QStandardItem* vertexes = pRow[COL_VERTEXES];
        for (int i = 0; i < vertexes->rowCount(); ++i) {
            polyline->func_AddVertex(QPointF(valueOf(vertexes->child(i, 3)), valueOf(vertexes->child(i, 4))),
                                     valueOf(vertexes->child(i, 6)));
        }
        polyline->func_BuildPath();
        polyline->setPen(pen);
        item = polyline;
        break;
    }
    default: break;
    }
    return item;
}

KR_DxfR12_MDPack KR_DxfR12_Model_Entities::func_Pack(int pRow) const
{
    const QStandardItem* cell = item(pRow, COL_METADATA);
    if (const auto* metaData = dynamic_cast<const KR_Item_DxfR12_MetaData*>(cell))
        return metaData->func_Pack();
    return cell ? cell->data(ROLE_PACK).value<KR_DxfR12_MDPack>() : KR_DxfR12_MDPack();
}

int KR_DxfR12_Model_Entities::func_GetEntityRow(int pEntityID) const
{
    // An entity's id is the row number it got; the scan covers the rest.
    if (pEntityID >= 0 && pEntityID < rowCount() && func_Pack(pEntityID).var_ID == pEntityID)
        return pEntityID;
    for (int row = 0; row < rowCount(); ++row) {
        if (func_Pack(row).var_ID == pEntityID)
            return row;
    }
    return -1;
}

KR_DxfR12_Active* KR_DxfR12_Model_Entities::func_GetEntityActive(int pEntityID) const
{
    const int row = func_GetEntityRow(pEntityID);
    return row < 0 ? nullptr : func_Pack(row).var_Active;
}

double KR_DxfR12_Model_Entities::func_GetEntityTangency(int pEntityID, const QPointF& pPoint) const
{
    const int row = func_GetEntityRow(pEntityID);
    if (row < 0)
        return 0.0;
    const QStandardItem* coords = item(row, COL_COORDS);
    if (func_ComparePoints(pPoint, coords->data(KR_Item_DxfR12_Coords::ROLE_START_ROUNDED).toPointF()))
        return coords->data(KR_Item_DxfR12_Coords::ROLE_START_ANGLE).toDouble();
    if (func_ComparePoints(pPoint, coords->data(KR_Item_DxfR12_Coords::ROLE_END_ROUNDED).toPointF()))
        return coords->data(KR_Item_DxfR12_Coords::ROLE_END_ANGLE).toDouble();
    return 0.0;
}

void KR_DxfR12_Model_Entities::func_CreateVertexes(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops)
{
    pVertexes.clear();
    auto* drawing = qobject_cast<KR_DxfR12*>(parent());
    const int rows = rowCount();
    VertexFinder finder(pVertexes, 2 * rows);
    // Rounded ends and tangencies of the rows, read once each: the same
    // values func_GetEntityRow and func_GetEntityTangency give.
    struct RowEnds
    {
        bool var_Points = false;
        bool var_Angles = false;
        QPointF var_Start;
        QPointF var_End;
        double var_StartAngle = 0.0;
        double var_EndAngle = 0.0;
    };
    std::vector<RowEnds> ends;
    ends.resize(size_t(rows));
    std::vector<int> ids(size_t(rows), -1);
    const auto readPoints = [this, &ends](int pRow) -> RowEnds& {
        RowEnds& row = ends[size_t(pRow)];
        if (!row.var_Points) {
            const QStandardItem* coords = item(pRow, COL_COORDS);
            row.var_Start = coords->data(KR_Item_DxfR12_Coords::ROLE_START_ROUNDED).toPointF();
            row.var_End = coords->data(KR_Item_DxfR12_Coords::ROLE_END_ROUNDED).toPointF();
            row.var_Points = true;
        }
        return row;
    };

    for (int row = 0; row < rows; ++row) {
        const KR_DxfR12_MDPack pack = func_Pack(row);
        ids[size_t(row)] = pack.var_ID;
        if (!pack.var_Active || !pack.var_Active->var_Item || !pack.var_Active->var_Item->isVisible())
            continue;
        const QString type = item(row, COL_TYPE)->data(ROLE_VALUE).toString();
        if (type == QLatin1String("CIRCLE") || type == QLatin1String("POLYLINE")) {
            auto* fill = new KR_DxfR12_PathItem(pack.var_Active->var_Item->shape(), parent());
            fill->setVisible(false);
            auto* loop = new KR_DxfR12_Loop;
            loop->var_PathItem = fill;
            loop->func_ConnectActive(pack.var_Active);
            pLoops.append(loop);
            continue;
        }
        const RowEnds& points = readPoints(row);
        const QPointF start = points.var_Start;
        const QPointF end = points.var_End;
        // The first vertex equal to a point stays the one found or appended
        // for it; a point that is not finite equals no vertex.
        const int startIndex = finder.func_FindOrAppend(start);
        const int endIndex = finder.func_FindOrAppend(end);
        if (std::isfinite(start.x()) && std::isfinite(start.y()))
            pVertexes[size_t(startIndex)]->func_AddEntity(pack.var_ID);
        if (std::isfinite(end.x()) && std::isfinite(end.y()))
            pVertexes[size_t(endIndex)]->func_AddEntity(pack.var_ID);
    }

    // An entity's id is the row number it got; the scan covers the rest.
    const auto entityRow = [&ids, rows](int pEntityID) {
        if (pEntityID >= 0 && pEntityID < rows && ids[size_t(pEntityID)] == pEntityID)
            return pEntityID;
        const auto found = std::find(ids.begin(), ids.end(), pEntityID);
        return found == ids.end() ? -1 : int(found - ids.begin());
    };
    const auto tangency = [&](int pEntityID, const QPointF& pPoint) {
        const int row = entityRow(pEntityID);
        if (row < 0)
            return 0.0;
        RowEnds& cached = readPoints(row);
        if (!cached.var_Angles) {
            const QStandardItem* coords = item(row, COL_COORDS);
            cached.var_StartAngle = coords->data(KR_Item_DxfR12_Coords::ROLE_START_ANGLE).toDouble();
            cached.var_EndAngle = coords->data(KR_Item_DxfR12_Coords::ROLE_END_ANGLE).toDouble();
            cached.var_Angles = true;
        }
        if (func_ComparePoints(pPoint, cached.var_Start))
            return cached.var_StartAngle;
        if (func_ComparePoints(pPoint, cached.var_End))
            return cached.var_EndAngle;
        return 0.0;
    };

    for (const auto& vertex : pVertexes) {
        if (drawing) {
            connect(drawing, &KR_DxfR12::signal_DrawVertex, vertex.get(), &KR_DxfR12_Vertex::slot_Draw);
            connect(drawing, &KR_DxfR12::signal_SetVisibleVertex, vertex.get(), &KR_DxfR12_Vertex::slot_SetVisible);
        }
        if (vertex->var_EntityIDs.size() != 2)
            continue;
        const double first = tangency(vertex->var_EntityIDs[0], vertex->var_Point);
        const double second = tangency(vertex->var_EntityIDs[1], vertex->var_Point);
        const double difference = std::fabs(first - second);
        if (func_CompareValues(difference, 180.0, TQuenlow_NS::func_DxfTangencyPrecision())) {
            vertex->func_SetJoint(-1.0);
        } else {
            const double bisector = (first + second) / 2.0;
            vertex->func_SetJoint(difference >= 180.0 ? bisector : bisector + 180.0);
        }
    }
}

void KR_DxfR12_Model_Entities::func_CreateLoops(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops)
{
    QList<QList<KR_DxfR12_Vertex*>> cycles;
    {
        KR_DxfR12_LinkGraph graph(pVertexes);
        cycles = graph.func_TraceCycles();
    }
    for (const QList<KR_DxfR12_Vertex*>& cycle : cycles) {
        auto* loop = new KR_DxfR12_Loop;
        bool connected = false;
        for (qsizetype i = 0; i + 1 < cycle.size(); ++i) {
            const QList<int> common = KR_DxfR12_Vertex::func_GetCommonEntities(cycle[i], cycle[i + 1]);
            if (common.isEmpty() || common.size() > 2)
                break;
            for (int id : common) {
                if (KR_DxfR12_Active* active = func_GetEntityActive(id)) {
                    loop->func_ConnectActive(active);
                    connected = true;
                }
            }
            if (common.size() == 2)
                break;
        }
        if (connected) {
            loop->var_Vertexes = cycle;
            pLoops.append(loop);
        } else {
            loop->deleteLater();
        }
    }
}
