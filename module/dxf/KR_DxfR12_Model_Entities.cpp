/*
 * Keeps the LINE, ARC, CIRCLE and POLYLINE entities of a DXF R12 drawing as rows of a 13-column
 * item model whose cells are mostly not kept. func_ParseEntity builds an entity's cells from its
 * group-code pairs once, to create its graphics item and switch and to note its ends, tangencies,
 * names and numbers in a Lazy record. It then deletes those cells, packs the kept pairs into the
 * shared byte store var_Pairs and inserts an empty row. The overridden accessors answer from the
 * Lazy record, build throw-away cells for one row (func_Peek), or make the row's real cells from
 * the stored pairs (func_MakeRow), replaying the layer values and precisions recorded at the read.
 * func_CreateVertexes joins the rows' ends into vertices and func_CreateLoops turns cycles of
 * those vertices into loops of switches.
 */
#include "KR_DxfR12_Model_Entities.h"

#include "Dxf_R12.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_AciColours.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_ArcItem.h"
#include "KR_DxfR12_CircleItem.h"
#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_LineItem.h"
#include "KR_DxfR12_LinkGraph.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Number.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_PolylineItem.h"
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

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QHash>
#include <QPen>
#include <QSet>

#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Alignment given to the coordinate, follow flag, polyline flag, vertex list and SeqEnd cells by
// func_CreateRow.
constexpr int centred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int ROLE_WRITE = KR_Item_DxfR12::ROLE_WRITE;
constexpr int ROLE_HASCHILDREN = KR_Item_DxfR12::ROLE_HASCHILDREN;
constexpr int ROLE_CODE = KR_Item_DxfR12::ROLE_CODE;
constexpr int ROLE_VALUE = KR_Item_DxfR12::ROLE_VALUE;
// Role under which func_MakeRow stores the pack on a made metadata cell; func_Pack reads it back
// when that cell is not a KR_Item_DxfR12_MetaData.
constexpr int ROLE_PACK = Qt::UserRole + 5;

// Cosmetic pen of an entity: its colour, width 0, round caps and joins.
// Entities share the pens of equal colour and style.
QPen entityPen(int pColour, Qt::PenStyle pStyle)
{
    // One cache for the whole program, shared by every model, so entities of equal colour and
    // style get copies of one pen.
    static QHash<int, QPen> pens;
    // Colours outside the ACI range 0..255 all map to -1 and share one pen. The key packs colour
    // and style: colour 7 with Qt::DashLine (2) gives 7 * 4 + 2 = 30, and keys stay distinct while
    // the style is below 4, as the solid, dash and dot styles used here are.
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

// A missing cell reads as 0.0; otherwise the cell's ROLE_VALUE goes through
// KR_DxfR12_Number::func_ToDouble.
double valueOf(const QStandardItem* pCell)
{
    return pCell ? KR_DxfR12_Number::func_ToDouble(pCell->data(ROLE_VALUE)) : 0.0;
}

// A missing cell reads as an empty string.
QString displayOf(const QStandardItem* pCell)
{
    return pCell ? pCell->data(Qt::DisplayRole).toString() : QString();
}

// Appends what displayOf gives, without the copies for number cells.
void appendDisplay(QString& pText, const QStandardItem* pCell)
{
    // Number cells write their text straight into pText; any other cell, or a null one, goes
    // through displayOf.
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
    // The step is the drawing precision as it is when the finder is made. Vertices are appended
    // straight into the caller's list and the cells hold positions in it, so that list must not be
    // reordered while the finder is in use.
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
        // A NaN or infinite coordinate would give a cell that matches no stored cell, so such a
        // point is rejected at once.
        if (!std::isfinite(pPoint.x()) || !std::isfinite(pPoint.y()))
            return -1;
        // Cells are floored multiples of the step: with a step of 0.01, the point (1.234, -0.005)
        // falls in cell (123, -1).
        const double cellX = std::floor(pPoint.x() / var_Step);
        const double cellY = std::floor(pPoint.y() / var_Step);
        int first = -1;
        // Each list runs from newest to oldest, so the smallest matching index is kept across all
        // nine cells, not the first one met.
        for (double dx = -1.0; dx <= 1.0; dx += 1.0) {
            for (double dy = -1.0; dy <= 1.0; dy += 1.0) {
                const auto found = var_Cells.constFind(Cell{cellX + dx, cellY + dy});
                if (found == var_Cells.constEnd())
                    continue;
                // Indices above the best found so far are not compared, which saves the equality
                // test on most entries of a crowded cell.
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
        // The new vertex's index is the list size before the push, which keeps var_Next the same
        // length as the caller's list.
        const int index = int(var_Vertexes.size());
        var_Vertexes.push_back(std::move(vertex));
        // A vertex starts with no successor; a non-finite one keeps -1 and is never linked into
        // any cell, so func_Find never returns it.
        var_Next.push_back(-1);
        // A point that is not finite equals nothing, itself included.
        if (std::isfinite(pPoint.x()) && std::isfinite(pPoint.y())) {
            // Each cell lists its vertices, most recent first.
            int& first = var_Cells[Cell{std::floor(pPoint.x() / var_Step), std::floor(pPoint.y() / var_Step)}].var_Index;
            // Prepend: the new vertex points at the former head, e.g. a cell holding 4 then
            // receiving 9 lists 9, 4.
            var_Next[size_t(index)] = first;
            first = index;
        }
        return index;
    }

private:
    // Defaults to -1 so that operator[] on a new cell yields an empty list.
    struct CellHead
    {
        int var_Index = -1;
    };
    // The floored values stay doubles, so coordinates beyond the int range still get a cell.
    struct Cell
    {
        double x;
        double y;
        // Exact comparison holds because both sides are floored results of the same division.
        bool operator==(const Cell& pOther) const { return x == pOther.x && y == pOther.y; }
    };
    // Adding 0.0 turns -0.0 into +0.0, so two cells that operator== finds equal also hash alike.
    friend size_t qHash(const Cell& pCell, size_t pSeed) { return qHashMulti(pSeed, pCell.x + 0.0, pCell.y + 0.0); }

    // The caller's list; the finder appends to it and reads points from it.
    KR_DxfR12_Vertexes& var_Vertexes;
    double var_Step;
    // First vertex of each cell; a new cell starts at -1, the end of its list.
    QHash<Cell, CellHead> var_Cells;
    // For each vertex index, the next older vertex in the same cell, or -1 at the end of a list.
    std::vector<int> var_Next;
};
} // namespace

// Starts with no rows and 13 columns; pLayers gives each entity its layer's line type and colour
// while it is read, and may be null.
KR_DxfR12_Model_Entities::KR_DxfR12_Model_Entities(QObject* pParent, KR_DxfR12_Model_Layers* pLayers)
    : QStandardItemModel(0, 13, pParent)
    , var_Model_Layers(pLayers)
{
    // Captions in the order of the columns that func_CreateRow fills.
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
    // Rows that others insert, remove or move: the rows read here follow.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& pParent, int pFirst, int pLast) {
        // func_FinishRow pushes its own Lazy record before inserting, and sets var_Appending so
        // that record is not doubled here; child rows have a valid parent and leave var_Lazy
        // alone.
        if (pParent.isValid() || var_Appending)
            return;
        // Cells made for an answer (func_Peek) belong to a row number;
        // rows moved by others are made first (below).
        func_DropPeek();
        // Rows inserted by others come with their own cells, so their records are marked made and
        // never rebuilt. Inserting rows 5 to 6 shifts the records of the former rows 5 onward up
        // by two, keeping var_Lazy aligned with row numbers; pFirst is clamped to the list's end.
        Lazy made;
        made.var_Made = true;
        var_Lazy.insert(var_Lazy.begin() + std::min<qsizetype>(pFirst, qsizetype(var_Lazy.size())),
                        size_t(pLast - pFirst + 1), made);
    });
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& pParent, int pFirst, int pLast) {
                // Removals of child rows, or of rows beyond the records, leave var_Lazy as it is.
                if (pParent.isValid() || pFirst < 0 || size_t(pFirst) >= var_Lazy.size())
                    return;
                func_DropPeek();
                // Removed rows that were never made still own their switch and loop, which are
                // released before the records go.
                func_ReleaseLazy(pFirst, pLast);
                // The end is clamped, so a removal reaching past the records erases only the
                // records that exist.
                const size_t last = std::min(size_t(pLast) + 1, var_Lazy.size());
                var_Lazy.erase(var_Lazy.begin() + pFirst, var_Lazy.begin() + qsizetype(last));
            });
    // Moves, layout changes and column changes could take cells away from the row number of their
    // record, so every row is made first; afterwards each record is marked made and only its pack
    // data is read.
    const auto makeAll = [this]() { func_MakeAll(); };
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, makeAll);
    connect(this, &QAbstractItemModel::rowsAboutToBeMoved, this, makeAll);
    connect(this, &QAbstractItemModel::columnsAboutToBeInserted, this, makeAll);
    connect(this, &QAbstractItemModel::columnsAboutToBeRemoved, this, makeAll);
    connect(this, &QAbstractItemModel::columnsAboutToBeMoved, this, makeAll);
    // The switches of unmade rows are released while the records still exist; once reset, the
    // records and the pair store are emptied, while the name and reading tables are kept.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this]() {
        func_DropPeek();
        func_ReleaseLazy(0, int(var_Lazy.size()) - 1);
    });
    connect(this, &QAbstractItemModel::modelReset, this, [this]() {
        var_Lazy.clear();
        var_Pairs.clear();
    });

    // The drawing's signals reach every entity's switch, in the order of
    // the rows, through one connection each.
    if (auto* drawing = qobject_cast<KR_DxfR12*>(pParent)) {
        // func_Actives is rebuilt for each signal, so rows added or removed in the meantime are
        // followed.
        connect(drawing, &KR_DxfR12::signal_EntitiesSetActive, this, [this](bool pValue) {
            for (KR_DxfR12_Active* active : func_Actives())
                active->slot_SetActivate(pValue);
        });
        connect(drawing, &KR_DxfR12::signal_EntitiesSetHighlight, this, [this](bool pValue) {
            for (KR_DxfR12_Active* active : func_Actives())
                active->slot_SetHighlight(pValue);
        });
    }
}

// Reads each row's pack through func_Pack, so rows are not made; rows without a switch are
// skipped.
QList<KR_DxfR12_Active*> KR_DxfR12_Model_Entities::func_Actives() const
{
    QList<KR_DxfR12_Active*> actives;
    actives.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        if (KR_DxfR12_Active* active = func_Pack(row).var_Active)
            actives.append(active);
    }
    return actives;
}

// Peek cells go first, then the switches and loops of unmade rows, deleted at once, then the
// switches owned by made metadata cells, then the graphics items still held and finally the
// proxies, deferred.
KR_DxfR12_Model_Entities::~KR_DxfR12_Model_Entities()
{
    func_DropPeek();
    func_ReleaseLazy(0, int(var_Lazy.size()) - 1, true);
    func_DeleteSwitches();
    // In the order made; each leaves its scene.
    for (QGraphicsItem* item : var_Items)
        delete item;
    var_Items.clear();
    if (var_Proxy_Active)
        var_Proxy_Active->deleteLater();
    if (var_Proxy_Visible)
        var_Proxy_Visible->deleteLater();
}

// Only cells already made are looked at, through the base class, so no row is made while the model
// is being torn down.
void KR_DxfR12_Model_Entities::func_DeleteSwitches()
{
    QList<KR_Item_DxfR12_MetaData*> cells;
    for (int row = 0; row < QStandardItemModel::rowCount(); ++row) {
        if (auto* cell = dynamic_cast<KR_Item_DxfR12_MetaData*>(QStandardItemModel::item(row, COL_METADATA)))
            cells.append(cell);
    }
    KR_Item_DxfR12_MetaData::func_DeleteOwned(cells);
}

// Items in pScene are dropped from var_Items, so the destructor no longer deletes them and they
// are left to that scene.
void KR_DxfR12_Model_Entities::func_GiveItemsTo(const QGraphicsScene* pScene)
{
    var_Items.erase(std::remove_if(var_Items.begin(), var_Items.end(),
                                   [pScene](const QGraphicsItem* pItem) { return pItem->scene() == pScene; }),
                    var_Items.end());
}

// Made on first request, parented to this model and filtering on the metadata column; later calls
// return the same proxy.
KR_DxfR12_Proxy_Active* KR_DxfR12_Model_Entities::func_ProxyActive()
{
    if (!var_Proxy_Active) {
        var_Proxy_Active = new KR_DxfR12_Proxy_Active(this, COL_METADATA);
        var_Proxy_Active->setSourceModel(this);
    }
    return var_Proxy_Active;
}

// Made on first request like func_ProxyActive, with the same parent and column.
KR_DxfR12_Proxy_Visible* KR_DxfR12_Model_Entities::func_ProxyVisible()
{
    if (!var_Proxy_Visible) {
        var_Proxy_Visible = new KR_DxfR12_Proxy_Visible(this, COL_METADATA);
        var_Proxy_Visible->setSourceModel(this);
    }
    return var_Proxy_Visible;
}

// One-entry cache: consecutive equal values, such as a layer name repeated from entity to entity,
// share one QString instead of decoding again.
QString KR_DxfR12_Model_Entities::func_Text(const QByteArray& pValue)
{
    if (pValue != var_LastBytes) {
        // A deep copy: a value may point into a text that ends with the read.
        var_LastBytes = QByteArray(pValue.constData(), pValue.size());
        var_LastText = QString::fromUtf8(pValue);
    }
    return var_LastText;
}

// Builds the 13 cells of a top row for an entity of type pType. Columns 0 to 4 are always
// writable; radius and angles only for arcs and circles, follow flag, polyline flag, vertex list
// and SeqEnd only for polylines, whose two flags start at 1.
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
    // The group code of each column, e.g. colour 62 and radius 40; -1 marks columns read from
    // several codes or none.
    static constexpr int codes[13] = {0, 8, 6, 62, -1, 40, 50, 51, 66, 70, -1, -1, -1};
    for (int column = 0; column < 13; ++column)
        row[column]->setData(codes[column], ROLE_CODE);
    for (int column : {COL_COORDS, COL_VERTEXES, COL_SEQEND})
        row[column]->setData(true, ROLE_HASCHILDREN);
    for (int column : {COL_COORDS, COL_FOLLOW, COL_FLAG, COL_VERTEXES, COL_SEQEND})
        row[column]->setData(centred, Qt::TextAlignmentRole);
    return row;
}

// One point row: x, y and z carry codes 10, 20 and 30 plus pIndex, so pIndex 1 gives 11, 21 and
// 31. The fourth cell holds the tangency angle, has no code set and is not marked writable.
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

// The seven cells of a vertex row with codes 0, 8, 6, 10, 20, 30 and 42 (bulge). A bare row gets
// only its codes; otherwise the first three start as empty text and the rest at 0.0, all writable.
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

// The name, layer and line type cells of a SEQEND row; the layer cell starts with value 0, the
// others with empty text.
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

// An empty entity emits nothing; types other than line, arc, circle and polyline emit
// signal_AddedEntity with a null item and add no row.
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

// Writes one pair into the row under construction. pHeader (a polyline header) limits it to names,
// layer, colour, flags and points, leaving radius and angles alone.
void KR_DxfR12_Model_Entities::func_ApplyPair(QList<QStandardItem*>& pRow, QList<QList<QStandardItem*>>& pCoords,
                                              QString& pLayer, const DxfPair& pPair, double pScale, bool pHeader)
{
    const int code = pPair.var_Code;
    switch (code) {
    case 0: pRow[COL_TYPE]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 6: pRow[COL_LTYPE]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 8: {
        pLayer = func_Text(pPair.var_Value);
        pRow[COL_LAYER]->setData(pLayer, Qt::EditRole);
        // The layer's values as they were when the entity was read, also
        // when its cells are made later.
        QPair<QString, int> answer(QString(), -1);
        // A replay consumes the answers stored at the read in order, and any missing one leaves
        // ("", -1). A first read asks the layer model, if there is one, and records the answer for
        // func_StorePairs.
        if (var_Replaying) {
            if (var_AnswerIndex < var_Answers.size())
                answer = var_Answers[var_AnswerIndex++];
        } else {
            if (var_Model_Layers) {
                answer.first = var_Model_Layers->func_GetLayerLType(pLayer);
                answer.second = var_Model_Layers->func_GetLayerColour(pLayer);
            }
            var_Answers.append(answer);
        }
        // The layer's values overwrite what a 6 or 62 pair set earlier, while such a pair after
        // the 8 pair overwrites them in turn, so the order of pairs decides.
        pRow[COL_LTYPE]->setData(answer.first, Qt::EditRole);
        pRow[COL_COLOUR]->setData(answer.second, Qt::EditRole);
        return;
    }
    case 62: pRow[COL_COLOUR]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 66: pRow[COL_FOLLOW]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    case 70: pRow[COL_FLAG]->setData(func_Text(pPair.var_Value), Qt::EditRole); return;
    default: break;
    }
    // Points 0 to 7; 38 (elevation) and 39 (thickness) are no coordinates.
    if (code >= 10 && code <= 37) {
        // Code 21 gives point 1, axis 1 (its y); code 30 gives point 0, axis 2.
        const int index = code % 10;
        const int axis = code / 10 - 1;
        // Missing point rows are created up to the index, so a code 11 arriving before any code 10
        // creates rows 0 and 1.
        while (pCoords.size() <= index)
            pCoords.append(func_CreateRow_Coords(int(pCoords.size())));
        // pScale is 1 for metric drawings and millimetres per inch for imperial ones.
        pCoords[index][axis]->setData(KR_DxfR12_Number::func_ToDouble(pPair.var_Value) * pScale, ROLE_VALUE);
        return;
    }
    if (pHeader)
        return;
    switch (code) {
    case 40:
        pRow[COL_RADIUS]->setData(KR_DxfR12_Number::func_ToDouble(pPair.var_Value) * pScale, ROLE_VALUE);
        break;
    // Angles are kept as their text; the cell turns it into its value.
    case 50: pRow[COL_START_ANGLE]->setData(QString::fromUtf8(pPair.var_Value), ROLE_VALUE); break;
    case 51: pRow[COL_END_ANGLE]->setData(QString::fromUtf8(pPair.var_Value), ROLE_VALUE); break;
    default: break;
    }
}

// Moves each point row under the coordinates cell and builds the shown text, e.g. a line gives
// "(x0; y0) - (x1; y1) - T[a0; a1]". The reserve is an estimate of 24 characters per point.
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
    // With no points and no tangency the empty text set by func_CreateRow stays.
    if (!text.isEmpty())
        pRow[COL_COORDS]->setData(text, Qt::DisplayRole);
}

// var_Answers is emptied first so that only this entity's layer answers are stored with its pairs.
QGraphicsItem* KR_DxfR12_Model_Entities::func_ParseLineArcCircle(const QList<DxfPair>& pEntity, int pType,
                                                                int pUnits)
{
    const double scale = pUnits == TQuenlow_NS::IMPERIAL ? TQuenlow_NS::func_MMperInch() : 1.0;
    QList<QStandardItem*> row;
    QString layer;
    var_Answers.clear();
    func_BuildLineArcCircle(pEntity, pType, scale, row, layer);
    // The switch is made for every entity of these types, even one whose graphics item is not
    // created.
    auto* active = new KR_DxfR12_Active(pType);
    return func_FinishRow(row, active, pType, layer, pEntity, scale);
}

// Used both at the first read and when a row's cells are rebuilt from its stored pairs, so it must
// depend only on the pairs, the scale and the replayed answers.
void KR_DxfR12_Model_Entities::func_BuildLineArcCircle(const QList<DxfPair>& pEntity, int pType, double pScale,
                                                       QList<QStandardItem*>& pRow, QString& pLayer)
{
    QList<QStandardItem*>& row = pRow;
    row = func_CreateRow(pType);
    QList<QList<QStandardItem*>> coords;
    for (const DxfPair& pair : pEntity)
        func_ApplyPair(row, coords, pLayer, pair, pScale, false);

    QString tangency;
    // An arc's first point row holds its centre; start and end points follow from centre, radius
    // and angles, so an arc ends with three point rows: centre, start and end.
    if (pType == Dxf_R12::ARC && !coords.isEmpty()) {
        const QPointF centre(valueOf(coords[0][0]), valueOf(coords[0][1]));
        const double radius = valueOf(row[COL_RADIUS]);
        const double startAngle = valueOf(row[COL_START_ANGLE]);
        const double endAngle = valueOf(row[COL_END_ANGLE]);
        const QPointF start = func_GetPolarPoint(startAngle, centre, radius);
        const QPointF end = func_GetPolarPoint(endAngle, centre, radius);
        // Each end's tangency comes from a helper point 100 units away at the end's polar angle
        // plus 270 degrees: measured from the helper to the start point, and from the end point to
        // its helper.
        const double startTangency = func_GetAngle(func_GetPolarPoint(startAngle + 270.0, start, 100.0), start);
        const double endTangency = func_GetAngle(end, func_GetPolarPoint(endAngle + 270.0, end, 100.0));
        const QPointF points[2] = {start, end};
        const double tangencies[2] = {startTangency, endTangency};
        for (int i = 0; i < 2; ++i) {
            // The derived points get indices 1 and 2 and are not writable, since they are computed
            // from the arc's values.
            QList<QStandardItem*> point = func_CreateRow_Coords(i + 1);
            for (QStandardItem* cell : point)
                cell->setData(false, ROLE_WRITE);
            point[0]->setData(points[i].x(), ROLE_VALUE);
            point[1]->setData(points[i].y(), ROLE_VALUE);
            point[3]->setData(tangencies[i], ROLE_VALUE);
            coords.append(point);
        }
        // The last two rows are the derived start and end, whose fourth cells hold the tangencies.
        tangency = QStringLiteral("T[%1; %2]").arg(displayOf(coords[coords.size() - 2][3]),
                                                   displayOf(coords[coords.size() - 1][3]));
    } else if (pType == Dxf_R12::LINE && coords.size() >= 2) {
        // A line's tangency at each end is the direction towards the other end; with fewer than
        // two points it gets no tangency.
        const QPointF start(valueOf(coords[0][0]), valueOf(coords[0][1]));
        const QPointF end(valueOf(coords[1][0]), valueOf(coords[1][1]));
        coords[0][3]->setData(func_GetAngle(start, end), ROLE_VALUE);
        coords[1][3]->setData(func_GetAngle(end, start), ROLE_VALUE);
        tangency = QStringLiteral("T[%1; %2]").arg(displayOf(coords[0][3]), displayOf(coords[1][3]));
    }
    func_SetCoordinates(row, coords, tangency);
}

// Splits a polyline's pairs into records, each starting at a code 0 pair. Records of names other
// than POLYLINE, VERTEX and SEQEND are dropped with their pairs, e.g. POLYLINE, 8, VERTEX, 10,
// ATTRIB, 1, SEQEND gives [POLYLINE, 8], [VERTEX, 10], [SEQEND]. Pairs before the first code 0
// form a record of their own.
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

// As func_ParseLineArcCircle, for a polyline and its vertices.
QGraphicsItem* KR_DxfR12_Model_Entities::func_ParsePolyline(const QList<DxfPair>& pEntity, int pUnits)
{
    const double scale = pUnits == TQuenlow_NS::IMPERIAL ? TQuenlow_NS::func_MMperInch() : 1.0;
    QList<QStandardItem*> row;
    QString layer;
    var_Answers.clear();
    func_BuildPolyline(pEntity, scale, row, layer);
    auto* active = new KR_DxfR12_Active(Dxf_R12::POLYLINE);
    return func_FinishRow(row, active, Dxf_R12::POLYLINE, layer, pEntity, scale);
}

// The header record fills the top cells, the first SEQEND record fills the SeqEnd child row, and
// every remaining record, in order, becomes a vertex row.
void KR_DxfR12_Model_Entities::func_BuildPolyline(const QList<DxfPair>& pEntity, double pScale,
                                                  QList<QStandardItem*>& pRow, QString& pLayer)
{
    QList<QStandardItem*>& row = pRow;
    row = func_CreateRow(Dxf_R12::POLYLINE);
    QList<QStandardItem*> seqEnd = func_CreateRow_SeqEnd();
    QString seqEndText = QStringLiteral("0:%1; 8:%2; 6:%3");
    QString countText = QStringLiteral("%1 pcs.");
    const double scale = pScale;

    QList<QList<DxfPair>> records = func_SplitPolyline(pEntity);
    // Removes and returns the first record whose first value is pName, or an empty list when none
    // matches.
    const auto takeFirst = [&records](const char* pName) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i].first().var_Value == pName)
                return records.takeAt(i);
        }
        return QList<DxfPair>();
    };
    const QList<DxfPair> header = takeFirst("POLYLINE");
    const QList<DxfPair> end = takeFirst("SEQEND");

    QString& layer = pLayer;
    QList<QList<QStandardItem*>> coords;
    for (const DxfPair& pair : header)
        func_ApplyPair(row, coords, layer, pair, scale, true);

    for (const DxfPair& pair : end) {
        // Only the name, layer and line type of SEQEND are kept, in cells 0, 1 and 2.
        const int cell = pair.var_Code == 0 ? 0 : (pair.var_Code == 8 ? 1 : (pair.var_Code == 6 ? 2 : -1));
        if (cell < 0)
            continue;
        const QString text = func_Text(pair.var_Value);
        seqEnd[cell]->setData(text, Qt::EditRole);
        // Fills the placeholder of that cell, e.g. "0:SEQEND; 8:L1; 6:%3" when no 6 pair is
        // present; a missing pair leaves its placeholder in the text.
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
                // Codes 10, 20 and 30 land in cells 3, 4 and 5.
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
    // E.g. four vertices give "4 pcs.".
    countText.replace(QStringLiteral("%1"), QString::number(vertexCount));

    if (vertexCount > 0) {
        const QStandardItem* vertexes = row[COL_VERTEXES];
        // A flag value of exactly 1 makes the end the first vertex, so a closed polyline starts
        // and ends at vertex 0; any other value ends at the last vertex, e.g. of four vertices,
        // vertex 3.
        const bool closed = row[COL_FLAG]->data(ROLE_VALUE).toInt() == 1;
        const int lastRow = closed ? 0 : vertexCount - 1;
        const int sources[2] = {0, lastRow};
        for (int i = 0; i < 2; ++i) {
            // These point rows follow any points of the header, whose pairs may already have made
            // point rows.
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
}

// Turns the built cells into a graphics item, a pack and a Lazy record, deletes the cells and
// inserts an empty row for the record. The entity's id is the row count before the insert, i.e.
// its first row number.
QGraphicsItem* KR_DxfR12_Model_Entities::func_FinishRow(QList<QStandardItem*>& pRow, KR_DxfR12_Active* pActive,
                                                        int pType, const QString& pLayer,
                                                        const QList<DxfPair>& pEntity, double pScale)
{
    QGraphicsItem* item = func_CreateEntityItem(pRow, pType);
    // Only items actually made become selectable; a row may have no item.
    if (item)
        item->setFlag(QGraphicsItem::ItemIsSelectable);
    KR_DxfR12_MDPack pack;
    pack.var_ID = rowCount();
    pack.var_Item = item;
    pack.var_Active = pActive;
    // The switch learns its item here; func_CreateVertexes later checks it and its visibility.
    pActive->var_Item = item;

    // The row keeps what the drawing needs at once (its pack, line type,
    // ends and tangencies) and the pairs it was read from; its cells, made
    // here for the graphics item and the ends, are made again from the
    // pairs when they are asked for.
    Lazy lazy;
    lazy.var_ID = pack.var_ID;
    lazy.var_Item = pack.var_Item;
    lazy.var_Active = pack.var_Active;
    lazy.var_Loop = pack.var_Loop;
    lazy.var_Type = qint8(pType);
    // The line type is stored as an index into var_Names; type and layer keep their shown text
    // through func_ShownName, which may mark them as empty or not kept.
    lazy.var_LType = func_Name(pRow[COL_LTYPE]->data(ROLE_VALUE).toString());
    lazy.var_Layer = func_ShownName(pRow[COL_LAYER]);
    lazy.var_TypeName = func_ShownName(pRow[COL_TYPE]);
    const QString type = pRow[COL_TYPE]->data(ROLE_VALUE).toString();
    lazy.var_Loopable = type == QLatin1String("CIRCLE") || type == QLatin1String("POLYLINE");
    const QStandardItem* coords = pRow[COL_COORDS];
    lazy.var_Start = coords->data(KR_Item_DxfR12_Coords::ROLE_START).toPointF();
    lazy.var_End = coords->data(KR_Item_DxfR12_Coords::ROLE_END).toPointF();
    // The number of point rows decides what is read: from two rows on, the last two hold the end
    // tangencies; one row (a circle) or three (an arc) have the centre in row 0.
    const int points = coords->rowCount();
    if (points >= 2) {
        lazy.var_StartAngle = valueOf(coords->child(points - 2, 3));
        lazy.var_EndAngle = valueOf(coords->child(points - 1, 3));
    }
    if (points == 1 || points == 3) {
        const QStandardItem* x = coords->child(0, 0);
        const QStandardItem* y = coords->child(0, 1);
        lazy.var_Centre = QPointF(x ? x->data(ROLE_VALUE).toDouble() : 0.0, y ? y->data(ROLE_VALUE).toDouble() : 0.0);
    }
    // Radius and the two angles set one bit each when present: an arc sets all three (7), a circle
    // only bit 0 (1), a line none.
    for (int number = 0; number < 3; ++number) {
        const QVariant value = pRow[COL_RADIUS + number]->data(ROLE_VALUE);
        if (value.isNull())
            continue;
        lazy.var_Numbers[number] = KR_DxfR12_Number::func_ToDouble(value);
        lazy.var_NumbersSet |= quint8(1u << number);
    }
    lazy.var_Reading = func_ReadingIndex(pScale);
    func_StorePairs(lazy, pEntity);
    // The top cells are not in the model, so deleting them also deletes their child rows.
    qDeleteAll(pRow);
    pRow.clear();

    // Keeps the metadata column present before the first row is inserted.
    if (columnCount() < COL_METADATA + 1)
        setColumnCount(COL_METADATA + 1);
    // The record is pushed before insertRow, so it is already in place when the rowsInserted
    // handler skips this insert.
    var_Lazy.push_back(lazy);
    var_Appending = true;
    insertRow(rowCount());
    var_Appending = false;
    // The layer form of the signal is emitted only for entities with a layer name.
    if (!pLayer.isEmpty())
        emit signal_AddedEntity(pLayer, pActive);
    return item;
}

// Makes the graphics item for a built row, or null for a short row, an unknown type, or a line,
// arc or circle missing its points. The line type picks the pen style without regard to case:
// DASHED, CONTINUOUS, and dotted for any other name.
QGraphicsItem* KR_DxfR12_Model_Entities::func_CreateEntityItem(const QList<QStandardItem*>& pRow, int pType)
{
    if (pRow.size() <= COL_METADATA)
        return nullptr;
    const QString lineType = pRow[COL_LTYPE]->data(ROLE_VALUE).toString().toUpper();
    const Qt::PenStyle style = lineType == QLatin1String("DASHED")
                                   ? Qt::DashLine
                                   : (lineType == QLatin1String("CONTINUOUS") ? Qt::SolidLine : Qt::DotLine);
    const QPen pen = entityPen(pRow[COL_COLOUR]->data(ROLE_VALUE).toInt(), style);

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
            // Drawing y is negated because the scene's y axis points down.
            auto* line = new KR_DxfR12_LineItem(start.x(), -start.y(), end.x(), -end.y());
            line->setPen(pen);
            item = line;
        }
        break;
    case Dxf_R12::ARC:
        if (coords->rowCount() >= 1) {
            const QPointF centre = point(0);
            auto* arc = new KR_DxfR12_ArcItem(QPointF(centre.x(), -centre.y()), valueOf(pRow[COL_RADIUS]));
            arc->func_SetAngles(valueOf(pRow[COL_START_ANGLE]), valueOf(pRow[COL_END_ANGLE]));
            arc->setPen(pen);
            item = arc;
        }
        break;
    case Dxf_R12::CIRCLE:
        if (coords->rowCount() >= 1) {
            const QPointF centre = point(0);
            auto* circle = new KR_DxfR12_CircleItem(QPointF(centre.x(), -centre.y()), valueOf(pRow[COL_RADIUS]));
            circle->setPen(pen);
            item = circle;
        }
        break;
    case Dxf_R12::POLYLINE: {
        // A polyline item is made even with no vertices; each vertex carries its bulge.
        auto* polyline = new KR_DxfR12_PolylineItem;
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
    // The model keeps every item it makes until it is given to a scene or the model is destroyed.
    if (item)
        var_Items.push_back(item);
    return item;
}

// An unmade row without a metadata cell answers from its record; a metadata cell answers from its
// own pack, another cell from ROLE_PACK; a row with neither gives a default pack.
KR_DxfR12_MDPack KR_DxfR12_Model_Entities::func_Pack(int pRow) const
{
    const QStandardItem* cell = QStandardItemModel::item(pRow, COL_METADATA);
    if (!cell && func_IsLazy(pRow))
        return var_Lazy[size_t(pRow)].func_Pack();
    if (const auto* metaData = dynamic_cast<const KR_Item_DxfR12_MetaData*>(cell))
        return metaData->func_Pack();
    return cell ? cell->data(ROLE_PACK).value<KR_DxfR12_MDPack>() : KR_DxfR12_MDPack();
}

// Rows beyond the records, such as ones added without a record, are never lazy.
bool KR_DxfR12_Model_Entities::func_IsLazy(int pRow) const
{
    return pRow >= 0 && size_t(pRow) < var_Lazy.size() && !var_Lazy[size_t(pRow)].var_Made;
}

// Unmade rows round their exact ends and angles to the shown precisions, so they give the same
// values the made cells' rounded roles would give.
KR_DxfR12_Model_Entities::Ends KR_DxfR12_Model_Entities::func_Ends(int pRow, bool pAngles) const
{
    Ends ends;
    if (func_IsLazy(pRow)) {
        // What the cells would answer: the shown values of the points and
        // tangencies.
        const Lazy& lazy = var_Lazy[size_t(pRow)];
        const double precision = TQuenlow_NS::func_DxfPrecision();
        ends.var_Start = QPointF(KR_Item_DxfR12_Double::func_Shown(lazy.var_Start.x(), precision),
                                 KR_Item_DxfR12_Double::func_Shown(lazy.var_Start.y(), precision));
        ends.var_End = QPointF(KR_Item_DxfR12_Double::func_Shown(lazy.var_End.x(), precision),
                               KR_Item_DxfR12_Double::func_Shown(lazy.var_End.y(), precision));
        if (pAngles) {
            const double tangency = TQuenlow_NS::func_DxfTangencyPrecision();
            ends.var_StartAngle = KR_Item_DxfR12_Double::func_Shown(lazy.var_StartAngle, tangency);
            ends.var_EndAngle = KR_Item_DxfR12_Double::func_Shown(lazy.var_EndAngle, tangency);
        }
        return ends;
    }
    const QStandardItem* coords = QStandardItemModel::item(pRow, COL_COORDS);
    if (!coords)
        return ends;
    ends.var_Start = coords->data(KR_Item_DxfR12_Coords::ROLE_START_ROUNDED).toPointF();
    ends.var_End = coords->data(KR_Item_DxfR12_Coords::ROLE_END_ROUNDED).toPointF();
    if (pAngles) {
        ends.var_StartAngle = coords->data(KR_Item_DxfR12_Coords::ROLE_START_ANGLE).toDouble();
        ends.var_EndAngle = coords->data(KR_Item_DxfR12_Coords::ROLE_END_ANGLE).toDouble();
    }
    return ends;
}

// Interns a name: "0", "CONTINUOUS", "0" give indices 0, 1 and 0.
qint32 KR_DxfR12_Model_Entities::func_Name(const QString& pName)
{
    const auto found = var_NameIndex.constFind(pName);
    if (found != var_NameIndex.constEnd())
        return found.value();
    const qint32 index = qint32(var_Names.size());
    var_Names.append(pName);
    var_NameIndex.insert(pName, index);
    return index;
}

// No shown value gives NO_TEXT and a string is interned; any other type gives NOT_KEPT, so
// func_LazyData declines and the row's cells get built to answer.
qint32 KR_DxfR12_Model_Entities::func_ShownName(const QStandardItem* pCell)
{
    const QVariant shown = pCell->data(Qt::DisplayRole);
    if (!shown.isValid())
        return NO_TEXT;
    if (shown.typeId() == QMetaType::QString)
        return func_Name(shown.toString());
    return NOT_KEPT;
}

// Answers the roles an unmade row can give from its record; for anything else pAnswered comes back
// false and the caller builds the cells.
QVariant KR_DxfR12_Model_Entities::func_LazyData(const Lazy& pLazy, int pRow, int pColumn, int pRole,
                                                 bool& pAnswered) const
{
    pAnswered = true;
    const bool shown = pRole == Qt::DisplayRole || pRole == Qt::EditRole;
    const auto name = [this, &pAnswered](qint32 pName) {
        if (pName == NOT_KEPT) {
            pAnswered = false;
            return QVariant();
        }
        return pName == NO_TEXT ? QVariant() : QVariant(var_Names.value(pName));
    };
    switch (pColumn) {
    case COL_METADATA:
        switch (pRole) {
        case KR_Item_DxfR12_MetaData::ROLE_PACK:
        case KR_Item_DxfR12_MetaData::ROLE_ITEM:
        case KR_Item_DxfR12_MetaData::ROLE_ACTIVE:
        case KR_Item_DxfR12_MetaData::ROLE_LOOP: return QVariant::fromValue(pLazy.func_Pack());
        // Read from the switch at each call, so it follows the switch's current state.
        case KR_Item_DxfR12_MetaData::ROLE_ACTIVE_FLAG: return pLazy.var_Active ? pLazy.var_Active->var_Active : false;
        case KR_Item_DxfR12_MetaData::ROLE_ID: return pLazy.var_ID;
        default: break;
        }
        break;
    case COL_TYPE:
        if (shown)
            return name(pLazy.var_TypeName);
        break;
    case COL_LAYER:
        // The object detection reads the layer of every row in a loop.
        if (shown)
            return name(pLazy.var_Layer);
        break;
    case COL_LTYPE:
        // An index with no name gives an empty string.
        if (shown || pRole == ROLE_VALUE)
            return var_Names.value(pLazy.var_LType);
        break;
    case COL_COORDS: {
        // The points the drawing's outlines and holes are measured from.
        const double precision = TQuenlow_NS::func_DxfPrecision();
        switch (pRole) {
        case KR_Item_DxfR12_Coords::ROLE_START:
        case KR_Item_DxfR12_Coords::ROLE_START_EXACT: return pLazy.var_Start;
        case KR_Item_DxfR12_Coords::ROLE_END: return pLazy.var_End;
        // The rounded ends are worked out again for each request.
        case KR_Item_DxfR12_Coords::ROLE_START_ROUNDED: return func_Ends(pRow, false).var_Start;
        case KR_Item_DxfR12_Coords::ROLE_END_ROUNDED: return func_Ends(pRow, false).var_End;
        case KR_Item_DxfR12_Coords::ROLE_START_ANGLE: return func_Ends(pRow, true).var_StartAngle;
        case KR_Item_DxfR12_Coords::ROLE_END_ANGLE: return func_Ends(pRow, true).var_EndAngle;
        case KR_Item_DxfR12_Coords::ROLE_CENTRE_ROUNDED:
            return QPointF(KR_Item_DxfR12_Double::func_Shown(pLazy.var_Centre.x(), precision),
                           KR_Item_DxfR12_Double::func_Shown(pLazy.var_Centre.y(), precision));
        default: break;
        }
        break;
    }
    case COL_RADIUS:
    case COL_START_ANGLE:
    case COL_END_ANGLE: {
        const int number = pColumn - COL_RADIUS;
        if (!shown)
            break;
        // A number never set shows as empty text rather than being declined; a set one is
        // formatted at the current precision.
        if (!(pLazy.var_NumbersSet & (1u << number)))
            return QString();
        return KR_Item_DxfR12_Double::func_Text(pLazy.var_Numbers[number], TQuenlow_NS::func_DxfPrecision());
    }
    default: break;
    }
    pAnswered = false;
    return QVariant();
}

// Returns the index of the precisions and scale in use for this read, adding them on first use: a
// metric read gives 0, an imperial read then adds 1. Once 255 are kept, index 0 is returned for
// every new one.
quint8 KR_DxfR12_Model_Entities::func_ReadingIndex(double pScale)
{
    const Reading current{TQuenlow_NS::var_DxfPrecision, TQuenlow_NS::var_DxfTangencyPrecision, pScale};
    const qsizetype found = var_Readings.indexOf(current);
    if (found >= 0)
        return quint8(found);
    if (var_Readings.size() >= 255)
        return 0;
    var_Readings.append(current);
    return quint8(var_Readings.size() - 1);
}

KR_DxfR12_MDPack KR_DxfR12_Model_Entities::Lazy::func_Pack() const
{
    KR_DxfR12_MDPack pack;
    pack.var_ID = var_ID;
    pack.var_Item = var_Item;
    pack.var_Active = var_Active;
    pack.var_Loop = var_Loop;
    return pack;
}

namespace
{
// Pairs the cells are made from; the rest of an entity's pairs change
// nothing in them.
bool kept(int pCode)
{
    switch (pCode) {
    case 0:
    case 6:
    case 8:
    case 40:
    case 42:
    case 50:
    case 51:
    case 62:
    case 66:
    case 70: return true;
    default: return pCode >= 10 && pCode <= 37;
    }
}

// Stored pairs: the code (1 byte; every kept code is below 128), the length
// of the value (1 byte, or 255 and 4 bytes) and the value; a layer's line
// type and colour as read follow as a pair of code ANSWER, with the colour
// and the index of the line type name. A value of digits, signs, points,
// exponents and spaces only (numbers, mostly) is kept two characters a
// byte, its code marked PACKED; its length counts the characters.
constexpr quint8 ANSWER = 0xFF;
// A length byte of 255 says a 4-byte length follows.
constexpr quint8 LONG = 0xFF;
// High bit of the code byte; kept codes stay below it.
constexpr quint8 PACKED = 0x80;
// Indexed by nibble value and the inverse of nibbleOf, which must agree with it: "-1.5" packs as
// 0xB1, 0xA5.
constexpr char NIBBLES[] = "0123456789.-+eE ";

int nibbleOf(char pChar)
{
    if (pChar >= '0' && pChar <= '9')
        return pChar - '0';
    switch (pChar) {
    case '.': return 10;
    case '-': return 11;
    case '+': return 12;
    case 'e': return 13;
    case 'E': return 14;
    case ' ': return 15;
    default: return -1;
    }
}

// Only values of 1 to 254 characters qualify, since the packed length byte counts characters;
// empty values are stored plain with length 0.
bool packable(const char* pData, qsizetype pSize)
{
    if (pSize <= 0 || pSize >= LONG)
        return false;
    for (qsizetype i = 0; i < pSize; ++i) {
        if (nibbleOf(pData[i]) < 0)
            return false;
    }
    return true;
}

// Bytes a value takes in the store: "12.5" takes 2 + 2 = 4, "LINE" 2 + 4 = 6, a 300-byte text 6 +
// 300.
qsizetype storedSize(const char* pData, qsizetype pSize)
{
    if (packable(pData, pSize))
        return 2 + (pSize + 1) / 2;
    return (pSize < LONG ? 2 : 6) + pSize;
}

// Answers are never packed, as their values are raw integers.
void appendPair(QByteArray& pStore, quint8 pCode, const char* pData, quint32 pSize)
{
    char head[6];
    head[0] = char(pCode);
    qsizetype length = 2;
    if (pCode != ANSWER && packable(pData, qsizetype(pSize))) {
        head[0] = char(pCode | PACKED);
        head[1] = char(quint8(pSize));
        pStore.append(head, 2);
        for (quint32 i = 0; i < pSize; i += 2) {
            const int high = nibbleOf(pData[i]);
            // An odd length pads the last low nibble with 0, e.g. "7" becomes 0x70; unpacking
            // reads only the stated count of characters, so the pad is never read.
            const int low = i + 1 < pSize ? nibbleOf(pData[i + 1]) : 0;
            pStore.append(char((high << 4) | low));
        }
        return;
    }
    if (pSize < LONG) {
        head[1] = char(quint8(pSize));
    } else {
        head[1] = char(LONG);
        // The long length is copied in host byte order and read back the same way by
        // func_BuildCells.
        std::memcpy(head + 2, &pSize, 4);
        length = 6;
    }
    pStore.append(head, length);
    pStore.append(pData, qsizetype(pSize));
}

// Rebuilds pSize characters from pSize / 2 rounded up bytes, high nibble first.
QByteArray unpacked(const char* pData, quint32 pSize)
{
    QByteArray text(qsizetype(pSize), Qt::Uninitialized);
    for (quint32 i = 0; i < pSize; ++i) {
        const quint8 byte = quint8(pData[i / 2]);
        text[qsizetype(i)] = NIBBLES[(i % 2 == 0) ? (byte >> 4) : (byte & 0x0F)];
    }
    return text;
}
} // namespace

void KR_DxfR12_Model_Entities::func_Reserve(const QList<DxfPair>& pEntities)
{
    // The rows and stored pairs the entities of a section will take, so
    // that their blocks are allocated once.
    qsizetype rows = 0;
    qsizetype bytes = 0;
    bool polyline = false;
    bool skipping = true;
    for (const DxfPair& pair : pEntities) {
        if (pair.var_Code == 0) {
            const QByteArray& name = pair.var_Value;
            // These names start rows exactly as func_ParseEntity makes them.
            if (name == "LINE" || name == "ARC" || name == "CIRCLE" || name == "POLYLINE") {
                ++rows;
                polyline = name == "POLYLINE";
                skipping = false;
            } else if (!polyline || (name != "VERTEX" && name != "SEQEND")) {
                skipping = !polyline;
            } else if (name == "SEQEND") {
                polyline = false;
            }
        }
        if (!skipping && kept(pair.var_Code))
            bytes += storedSize(pair.var_Value.constData(), pair.var_Value.size());
    }
    // A layer's answer per row.
    bytes += rows * (2 + 2 * qsizetype(sizeof(qint32)));
    var_Lazy.reserve(var_Lazy.size() + size_t(rows));
    var_Items.reserve(var_Items.size() + size_t(rows));
    var_Pairs.reserve(var_Pairs.size() + bytes);
}

void KR_DxfR12_Model_Entities::func_StorePairs(Lazy& pLazy, const QList<DxfPair>& pEntity)
{
    // The row's pairs are one contiguous run of the store, from var_Offset for var_Size bytes.
    pLazy.var_Offset = var_Pairs.size();
    for (const DxfPair& pair : pEntity) {
        if (kept(pair.var_Code))
            appendPair(var_Pairs, quint8(pair.var_Code), pair.var_Value.constData(), quint32(pair.var_Value.size()));
    }
    for (const auto& answer : std::as_const(var_Answers)) {
        // The colour comes first, then the index of the line type name; func_BuildCells reads them
        // in that order.
        const qint32 values[2] = {answer.second, func_Name(answer.first)};
        appendPair(var_Pairs, ANSWER, reinterpret_cast<const char*>(values), sizeof(values));
    }
    // Emptied so the next entity starts with no answers of its own.
    var_Answers.clear();
    pLazy.var_Size = quint32(var_Pairs.size() - pLazy.var_Offset);
}

// const so that the const accessors can make rows; making changes only cells and records.
void KR_DxfR12_Model_Entities::func_Make(int pRow) const
{
    if (func_IsLazy(pRow))
        const_cast<KR_DxfR12_Model_Entities*>(this)->func_MakeRow(pRow);
}

void KR_DxfR12_Model_Entities::func_MakeAll() const
{
    for (int row = 0; row < int(var_Lazy.size()); ++row)
        func_Make(row);
}

void KR_DxfR12_Model_Entities::func_MakeRow(int pRow)
{
    // Marked made first, so any accessor reached while the cells are built or set sees the row as
    // made and does not make it again.
    Lazy& lazy = var_Lazy[size_t(pRow)];
    lazy.var_Made = true;
    // Peek cells may belong to this row and would then outlive its made cells.
    func_DropPeek();
    QList<QStandardItem*> cells = func_BuildCells(pRow);

    // Nobody is told: what the model shows does not change.
    const QSignalBlocker blocker(this);
    for (int column = 0; column < int(cells.size()); ++column) {
        // A cell already set by someone else is kept, and the built one is deleted.
        if (QStandardItemModel::item(pRow, column)) {
            delete cells[column];
            continue;
        }
        if (column == COL_METADATA)
            cells[column]->setData(QVariant::fromValue(lazy.func_Pack()), ROLE_PACK);
        setItem(pRow, column, cells[column]);
    }
}

// Builds all cells of one unmade row for reading and keeps them until another row is peeked, a row
// is made, rows are inserted or removed, or the model is reset; the returned pointer is valid only
// until then. A column beyond the row gives null.
const QStandardItem* KR_DxfR12_Model_Entities::func_Peek(int pRow, int pColumn) const
{
    if (var_PeekRow != pRow) {
        func_DropPeek();
        var_PeekCells = const_cast<KR_DxfR12_Model_Entities*>(this)->func_BuildCells(pRow);
        var_PeekRow = pRow;
    }
    return var_PeekCells.value(pColumn);
}

void KR_DxfR12_Model_Entities::func_DropPeek() const
{
    qDeleteAll(var_PeekCells);
    var_PeekCells.clear();
    var_PeekRow = -1;
}

QList<QStandardItem*> KR_DxfR12_Model_Entities::func_BuildCells(int pRow)
{
    const Lazy& lazy = var_Lazy[size_t(pRow)];

    // The pairs point into the store, which stays as it is meanwhile.
    QList<DxfPair> pairs;
    QList<QPair<QString, int>> answers;
    const char* data = var_Pairs.constData() + lazy.var_Offset;
    const char* end = data + lazy.var_Size;
    // Decodes records until fewer than 2 bytes are left.
    while (end - data >= 2) {
        const quint8 code = quint8(data[0]);
        quint32 size = quint8(data[1]);
        data += 2;
        if (size == LONG) {
            std::memcpy(&size, data, 4);
            data += 4;
        }
        // ANSWER is tested before PACKED, since 0xFF has the packed bit set too.
        if (code == ANSWER) {
            qint32 values[2] = {-1, -1};
            std::memcpy(values, data, sizeof(values));
            answers.append({var_Names.value(values[1]), values[0]});
        } else if (code & PACKED) {
            pairs.append(DxfPair{int(code & ~PACKED), unpacked(data, size)});
            data += (size + 1) / 2;
            continue;
        } else {
            pairs.append(DxfPair{int(code), QByteArray::fromRawData(data, qsizetype(size))});
        }
        data += size;
    }

    // The texts as they were made at the read, with its precisions.
    const Reading reading = var_Readings.value(lazy.var_Reading);
    const double precision = TQuenlow_NS::var_DxfPrecision;
    const double tangency = TQuenlow_NS::var_DxfTangencyPrecision;
    // With no readings recorded the current precisions stay.
    if (!var_Readings.isEmpty()) {
        TQuenlow_NS::var_DxfPrecision = reading.var_Precision;
        TQuenlow_NS::var_DxfTangencyPrecision = reading.var_Tangency;
    }
    // Replayed by func_ApplyPair at each layer pair, in the order they were stored.
    var_Answers = answers;
    var_AnswerIndex = 0;
    var_Replaying = true;
    QList<QStandardItem*> cells;
    QString layer;
    if (lazy.var_Type == Dxf_R12::POLYLINE)
        func_BuildPolyline(pairs, reading.var_Scale, cells, layer);
    else
        func_BuildLineArcCircle(pairs, lazy.var_Type, reading.var_Scale, cells, layer);
    var_Replaying = false;
    var_Answers.clear();
    TQuenlow_NS::var_DxfPrecision = precision;
    TQuenlow_NS::var_DxfTangencyPrecision = tangency;
    return cells;
}

// Deletes, at once when pNow is set or deferred otherwise, the switches and loops of rows in
// pFirst..pLast that were never made and have no metadata cell; made rows pass theirs to their
// cells.
void KR_DxfR12_Model_Entities::func_ReleaseLazy(int pFirst, int pLast, bool pNow)
{
    // Rows whose metadata cell was never made still own their switches.
    for (int row = std::max(pFirst, 0); row <= pLast && size_t(row) < var_Lazy.size(); ++row) {
        const Lazy& lazy = var_Lazy[size_t(row)];
        if (lazy.var_Made || QStandardItemModel::item(row, COL_METADATA))
            continue;
        if (pNow) {
            // The group first: it leaves the switches it holds.
            delete lazy.var_Loop;
            delete lazy.var_Active;
            continue;
        }
        if (lazy.var_Active)
            lazy.var_Active->deleteLater();
        if (lazy.var_Loop)
            lazy.var_Loop->deleteLater();
    }
}

// Makes the row first, so item() on an unmade row always returns its real cell.
QStandardItem* KR_DxfR12_Model_Entities::item(int pRow, int pColumn) const
{
    func_Make(pRow);
    return QStandardItemModel::item(pRow, pColumn);
}

// Only top-level indices need making; a child index implies its row was already made.
QStandardItem* KR_DxfR12_Model_Entities::itemFromIndex(const QModelIndex& pIndex) const
{
    if (func_IsTop(pIndex))
        func_Make(pIndex.row());
    return QStandardItemModel::itemFromIndex(pIndex);
}

// Makes the row before its cell is taken, so the cell taken is the real one.
QStandardItem* KR_DxfR12_Model_Entities::takeItem(int pRow, int pColumn)
{
    func_Make(pRow);
    return QStandardItemModel::takeItem(pRow, pColumn);
}

// Makes the row before it is taken, so its cells come out whole.
QList<QStandardItem*> KR_DxfR12_Model_Entities::takeRow(int pRow)
{
    func_Make(pRow);
    return QStandardItemModel::takeRow(pRow);
}

// A column spans every row, so all rows are made first.
QList<QStandardItem*> KR_DxfR12_Model_Entities::takeColumn(int pColumn)
{
    func_MakeAll();
    return QStandardItemModel::takeColumn(pColumn);
}

// A top-level index carries the root item as its internal pointer, the same parent multiData reads
// from it.
bool KR_DxfR12_Model_Entities::func_IsTop(const QModelIndex& pIndex) const
{
    return pIndex.isValid() && pIndex.model() == this && pIndex.internalPointer() == invisibleRootItem();
}

QVariant KR_DxfR12_Model_Entities::data(const QModelIndex& pIndex, int pRole) const
{
    // Only an unmade row whose cell is not set is answered from its record; anything the record
    // cannot answer makes the row.
    if (func_IsTop(pIndex) && func_IsLazy(pIndex.row())
        && !QStandardItemModel::item(pIndex.row(), pIndex.column())) {
        // The roles the drawing reads of every row are answered without
        // making the row's cells.
        bool answered = false;
        const QVariant value =
            func_LazyData(var_Lazy[size_t(pIndex.row())], pIndex.row(), pIndex.column(), pRole, answered);
        if (answered)
            return value;
        func_Make(pIndex.row());
    }
    return QStandardItemModel::data(pIndex, pRole);
}

void KR_DxfR12_Model_Entities::multiData(const QModelIndex& pIndex, QModelRoleDataSpan pRoleDataSpan) const
{
    // A cell that is there answers data() of each role itself.
    const QStandardItem* cell = nullptr;
    if (pIndex.isValid() && pIndex.model() == this) {
        // The parent item is read from the index directly, without going through item(), which
        // would make the row.
        if (const auto* parent = static_cast<const QStandardItem*>(pIndex.internalPointer()))
            cell = parent->child(pIndex.row(), pIndex.column());
    }
    if (!cell && func_IsTop(pIndex) && func_IsLazy(pIndex.row())) {
        // A row not made yet answers as data() would once made, from cells
        // made for the answer and not kept: the views measure and paint
        // rows without keeping their cells.
        const Lazy& lazy = var_Lazy[size_t(pIndex.row())];
        const QStandardItem* made = nullptr;
        bool built = false;
        for (QModelRoleData& roleData : pRoleDataSpan) {
            bool answered = false;
            QVariant value = func_LazyData(lazy, pIndex.row(), pIndex.column(), roleData.role(), answered);
            if (!answered) {
                if (!built) {
                    // The cells are built once per call, only when a role the record cannot answer
                    // is asked; they stay in the peek cache afterwards.
                    made = func_Peek(pIndex.row(), pIndex.column());
                    built = true;
                }
                value = made ? made->data(roleData.role()) : QVariant();
            }
            roleData.setData(value);
        }
        return;
    }
    // A made cell answers each role directly; otherwise data() decides.
    for (QModelRoleData& roleData : pRoleDataSpan)
        roleData.setData(cell ? cell->data(roleData.role()) : data(pIndex, roleData.role()));
}

// Edits make the row first so they land in real cells and are kept.
bool KR_DxfR12_Model_Entities::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole)
{
    if (func_IsTop(pIndex))
        func_Make(pIndex.row());
    return QStandardItemModel::setData(pIndex, pValue, pRole);
}

// Makes the row first so all its roles come from real cells.
QMap<int, QVariant> KR_DxfR12_Model_Entities::itemData(const QModelIndex& pIndex) const
{
    if (func_IsTop(pIndex))
        func_Make(pIndex.row());
    return QStandardItemModel::itemData(pIndex);
}

// Makes the row first so the roles are written into real cells.
bool KR_DxfR12_Model_Entities::setItemData(const QModelIndex& pIndex, const QMap<int, QVariant>& pRoles)
{
    if (func_IsTop(pIndex))
        func_Make(pIndex.row());
    return QStandardItemModel::setItemData(pIndex, pRoles);
}

// Makes the row first so the real cell is cleared.
bool KR_DxfR12_Model_Entities::clearItemData(const QModelIndex& pIndex)
{
    if (func_IsTop(pIndex))
        func_Make(pIndex.row());
    return QStandardItemModel::clearItemData(pIndex);
}

// Child rows exist only in made cells, so a top parent's row is made before counting; counting the
// top rows makes nothing.
int KR_DxfR12_Model_Entities::rowCount(const QModelIndex& pParent) const
{
    if (func_IsTop(pParent))
        func_Make(pParent.row());
    return QStandardItemModel::rowCount(pParent);
}

int KR_DxfR12_Model_Entities::columnCount(const QModelIndex& pParent) const
{
    if (func_IsTop(pParent))
        func_Make(pParent.row());
    return QStandardItemModel::columnCount(pParent);
}

// An unmade cell outside the coordinates, vertex list and SeqEnd columns has no children, and the
// row is not made to learn that.
bool KR_DxfR12_Model_Entities::hasChildren(const QModelIndex& pParent) const
{
    if (func_IsTop(pParent) && func_IsLazy(pParent.row())
        && !QStandardItemModel::item(pParent.row(), pParent.column())) {
        // Only these cells are made with child rows.
        const int column = pParent.column();
        if (column != COL_COORDS && column != COL_VERTEXES && column != COL_SEQEND)
            return false;
        func_Make(pParent.row());
    }
    return QStandardItemModel::hasChildren(pParent);
}

// Child indices need the parent cell, so its row is made first.
QModelIndex KR_DxfR12_Model_Entities::index(int pRow, int pColumn, const QModelIndex& pParent) const
{
    if (func_IsTop(pParent))
        func_Make(pParent.row());
    return QStandardItemModel::index(pRow, pColumn, pParent);
}

// Every top-level row among the indices is made so its cells can be encoded.
QMimeData* KR_DxfR12_Model_Entities::mimeData(const QModelIndexList& pIndexes) const
{
    for (const QModelIndex& index : pIndexes) {
        if (func_IsTop(index))
            func_Make(index.row());
    }
    return QStandardItemModel::mimeData(pIndexes);
}

// Sorting moves cells between rows, so all rows are made first.
void KR_DxfR12_Model_Entities::sort(int pColumn, Qt::SortOrder pOrder)
{
    func_MakeAll();
    QStandardItemModel::sort(pColumn, pOrder);
}

// Returns -1 when no row has the id. After row 3 is removed, entity 7 sits at row 6: row 7 no
// longer holds id 7, and the scan finds row 6.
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

// Null when the entity is not found or has no switch.
KR_DxfR12_Active* KR_DxfR12_Model_Entities::func_GetEntityActive(int pEntityID) const
{
    const int row = func_GetEntityRow(pEntityID);
    return row < 0 ? nullptr : func_Pack(row).var_Active;
}

// Compares with the rounded ends, start first, so an entity starting and ending at one point gives
// its start angle; a point at neither end gives 0.0.
double KR_DxfR12_Model_Entities::func_GetEntityTangency(int pEntityID, const QPointF& pPoint) const
{
    const int row = func_GetEntityRow(pEntityID);
    if (row < 0)
        return 0.0;
    const Ends ends = func_Ends(row, true);
    if (func_ComparePoints(pPoint, ends.var_Start))
        return ends.var_StartAngle;
    if (func_ComparePoints(pPoint, ends.var_End))
        return ends.var_EndAngle;
    return 0.0;
}

// Rebuilds pVertexes from the rows; pLoops is appended to, not cleared. Visible circles and
// polylines become loops at once, every other visible entity adds its two ends, and each vertex
// shared by exactly two entities gets a joint angle.
void KR_DxfR12_Model_Entities::func_CreateVertexes(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops)
{
    pVertexes.clear();
    const int rows = rowCount();
    // Two ends per row at most.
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
    // Ids are read for every row, hidden ones included, so tangency lookups match
    // func_GetEntityRow.
    std::vector<int> ids(size_t(rows), -1);
    const auto readPoints = [this, &ends](int pRow) -> RowEnds& {
        RowEnds& row = ends[size_t(pRow)];
        if (!row.var_Points) {
            const Ends read = func_Ends(pRow, true);
            row.var_Start = read.var_Start;
            row.var_End = read.var_End;
            row.var_StartAngle = read.var_StartAngle;
            row.var_EndAngle = read.var_EndAngle;
            row.var_Points = true;
            row.var_Angles = true;
        }
        return row;
    };

    for (int row = 0; row < rows; ++row) {
        const KR_DxfR12_MDPack pack = func_Pack(row);
        ids[size_t(row)] = pack.var_ID;
        // Entities without a switch or graphics item, or whose item is hidden, take no part.
        if (!pack.var_Active || !pack.var_Active->var_Item || !pack.var_Active->var_Item->isVisible())
            continue;
        bool loopable = false;
        // An unmade row's type comes from its record, a made one's from its type cell, so no row
        // is made here.
        if (func_IsLazy(row) && !QStandardItemModel::item(row, COL_TYPE)) {
            loopable = var_Lazy[size_t(row)].var_Loopable;
        } else if (const QStandardItem* cell = QStandardItemModel::item(row, COL_TYPE)) {
            const QString type = cell->data(ROLE_VALUE).toString();
            loopable = type == QLatin1String("CIRCLE") || type == QLatin1String("POLYLINE");
        }
        if (loopable) {
            auto* loop = new KR_DxfR12_Loop;
            // The loop is filled from the entity's own item, with the model's parent passed along
            // with it.
            loop->func_SetFillSource(pack.var_Active->var_Item, parent());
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
        // A non-finite end still gets a vertex appended for it, but no entity is listed on it.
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
    // Same rule as func_GetEntityTangency, with each row's ends read once.
    const auto tangency = [&](int pEntityID, const QPointF& pPoint) {
        const int row = entityRow(pEntityID);
        if (row < 0)
            return 0.0;
        RowEnds& cached = readPoints(row);
        if (func_ComparePoints(pPoint, cached.var_Start))
            return cached.var_StartAngle;
        if (func_ComparePoints(pPoint, cached.var_End))
            return cached.var_EndAngle;
        return 0.0;
    };

    // The drawing passes its vertex signals on to its vertices itself.
    for (const auto& vertex : pVertexes) {
        // Vertices with one entity, or three or more, get no joint here.
        if (vertex->var_EntityIDs.size() != 2)
            continue;
        const double first = tangency(vertex->var_EntityIDs[0], vertex->var_Point);
        const double second = tangency(vertex->var_EntityIDs[1], vertex->var_Point);
        const double difference = std::fabs(first - second);
        // Tangencies 180 degrees apart, within the tangency precision, meet straight and get -1.
        // Otherwise, first 0 and second 90 differ by 90, so the joint is 45 + 180 = 225; first 10
        // and second 300 differ by 290, so it is 155.
        if (func_CompareValues(difference, 180.0, TQuenlow_NS::func_DxfTangencyPrecision())) {
            vertex->func_SetJoint(-1.0);
        } else {
            const double bisector = (first + second) / 2.0;
            vertex->func_SetJoint(difference >= 180.0 ? bisector : bisector + 180.0);
        }
    }
}

// Appends a loop for each cycle of vertices found by the link graph whose consecutive vertices
// share entities with switches; loops with no switch are deleted, deferred.
void KR_DxfR12_Model_Entities::func_CreateLoops(KR_DxfR12_Vertexes& pVertexes, QList<KR_DxfR12_Loop*>& pLoops)
{
    QList<QList<KR_DxfR12_Vertex*>> cycles;
    {
        // The graph lives only in this block and is gone before any loop is made.
        KR_DxfR12_LinkGraph graph(pVertexes);
        cycles = graph.func_TraceCycles();
    }
    for (const QList<KR_DxfR12_Vertex*>& cycle : cycles) {
        auto* loop = new KR_DxfR12_Loop;
        bool connected = false;
        // Walks consecutive vertices, not closing from the last back to the first, and stops at
        // the first pair sharing no entity or more than two.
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
            // Two entities sharing both vertices close the loop by themselves, so the walk ends
            // after connecting both.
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
