/*
 * Analyses a drawing into machining objects and checks it. func_Analize runs four steps in order:
 * the loops in var_Loops are sorted into object categories (drilled and cut holes, sinks, hobs,
 * power sockets, the external box, unknown) by layer and shape; groove and Belfast layers become
 * further sink objects; the box size is read; and each object's outline is put into the scene.
 * Which entities belong to a loop is read through switches: a signal turns every entity off, a
 * loop or layer group turns its own on, and the active-entity proxy, re-filtered, lists them. The
 * tests and queries read the object and test models that detection filled.
 */
#include "KR_DxfR12_Tovik.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_LoopPath.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Proxy_Active.h"
#include "KR_DxfR12_Scene.h"
#include "TQuenlow_Layers.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QLineF>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace
{
// Roles and columns shared with the entity and layer models. Value cells keep their raw value
// under ROLE_VALUE, and the metadata pack sits under ROLE_PACK.
constexpr int ROLE_VALUE = Qt::UserRole + 4;
constexpr int ROLE_PACK = Qt::UserRole + 5;
constexpr int COL_TYPE = KR_DxfR12_Model_Entities::COL_TYPE;
constexpr int COL_LAYER = KR_DxfR12_Model_Entities::COL_LAYER;
constexpr int COL_RADIUS = KR_DxfR12_Model_Entities::COL_RADIUS;
constexpr int COL_METADATA = KR_DxfR12_Model_Entities::COL_METADATA;

KR_DxfR12_MDPack packOf(const QModelIndex& pIndex)
{
    return pIndex.data(ROLE_PACK).value<KR_DxfR12_MDPack>();
}

// Reads a top-level cell's display text. A row past the end gives an invalid index and so an empty
// string.
QString displayOf(const QAbstractItemModel* pModel, int pRow, int pColumn)
{
    return pModel->index(pRow, pColumn).data(Qt::DisplayRole).toString();
}

// Whether a row takes part in the detection now: its switch is active and
// its item visible, as the active-entity proxy filters.
bool isActiveRow(const KR_DxfR12_MDPack& pPack)
{
    return pPack.var_Item && pPack.var_Item->isVisible() && pPack.var_Active && pPack.var_Active->var_Active;
}

// The DXF_ENTITIES value of an entity row, from its switch (the type its
// record was read as, which its type cell shows); -1 without a switch.
int typeOf(const KR_DxfR12_MDPack& pPack)
{
    return pPack.var_Active ? pPack.var_Active->var_Type : -1;
}

// Duplicates go first, then the sort. Each name appears once, ordered case-sensitively by code
// unit.
QStringList uniqueSorted(QStringList pNames)
{
    pNames.removeDuplicates();
    std::sort(pNames.begin(), pNames.end());
    return pNames;
}
} // namespace

// Slab and box sizes start at -1 by -1. func_SetSlabSize and func_Test_MaxSize read a negative
// side as not set yet.
KR_DxfR12_Tovik::KR_DxfR12_Tovik()
    : KR_DxfR12()
    , var_SlabSize(-1.0, -1.0)
    , var_BoxSize(-1.0, -1.0)
{
    var_Model_Objects = new KR_DxfR12_Model_Objects(this);
    var_Model_Tests = new KR_DxfR12_Model_Tests(this);
}

KR_DxfR12_Tovik::~KR_DxfR12_Tovik()
{
    var_Model_Objects->deleteLater();
    var_Model_Tests->deleteLater();
}

void KR_DxfR12_Tovik::slot_SetVisibleDimentions(bool pValue)
{
    Q_UNUSED(pValue)
}

void KR_DxfR12_Tovik::func_Analize()
{
    // The order counts. Detection takes every loop out of var_Loops, the layer pass adds more
    // sinks, the box size reads the box found first, and drawing needs every object in place.
    func_DetectObjects();
    func_DetectLayerObjects();
    func_CalculateBoxSize();
    func_DrawObjects();
}

void KR_DxfR12_Tovik::func_DeactivateAll()
{
    emit signal_EntitiesSetActive(false);
    // The proxy does not follow switch changes by itself, so it is re-filtered after each one.
    var_Model_Entities->func_ProxyActive()->invalidateFilter();
}

void KR_DxfR12_Tovik::func_Isolate(KR_DxfR12_Loop* pLoop)
{
    emit signal_EntitiesSetActive(false);
    // A null loop leaves every entity off, as func_DeactivateAll does.
    if (pLoop)
        emit pLoop->signal_SetActive(true);
    var_Model_Entities->func_ProxyActive()->invalidateFilter();
}

void KR_DxfR12_Tovik::func_AddObject(int pCategory, const QString& pName, KR_DxfR12_Loop* pLoop)
{
    // The row is made for its category: the name goes in cell 0 and a pack holding only the loop
    // in cell 1. It is appended under the category's top row, whose row number is the category
    // value itself.
    QList<QStandardItem*> row = KR_DxfR12_Model_Objects::func_CreateRow(pCategory);
    row[0]->setData(pName, Qt::DisplayRole);
    KR_DxfR12_MDPack pack;
    pack.var_Loop = pLoop;
    row[1]->setData(QVariant::fromValue(pack), ROLE_PACK);
    var_Model_Objects->item(pCategory, 0)->appendRow(row);
}

QList<int> KR_DxfR12_Tovik::func_LoopRows(KR_DxfR12_Loop* pLoop, const QList<int>& pClosedRows, int& pClosedIndex)
{
    // Isolating a loop by switching every entity and re-filtering costs the
    // whole drawing per loop. The loop's own entities are found among few
    // candidates instead: the entities ending at the vertices of a chain,
    // or for a single circle or polyline the next one in row order. Which
    // of them the loop switches is still read from the switches themselves;
    // a candidate that does not answer falls back to every row.
    QList<int> rows;
    // Uses the same test as the active-entity proxy, read straight from the pack, so no
    // re-filtering is needed per candidate.
    const auto rowActive = [this](int pRow) {
        return isActiveRow(var_Model_Entities->func_Pack(pRow));
    };
    // The loop's signal turns its own entities on, and they are turned off again before returning.
    // Each loop therefore starts from the all-off state func_DetectObjects set up.
    emit pLoop->signal_SetActive(true);
    bool found = false;
    if (!pLoop->var_Vertexes.isEmpty()) {
        QSet<int> candidates;
        // A vertex's entity IDs name the entities that meet there. IDs without a row are skipped,
        // and the set drops an entity shared by two vertices to one entry.
        for (const KR_DxfR12_Vertex* vertex : std::as_const(pLoop->var_Vertexes)) {
            for (int id : vertex->var_EntityIDs) {
                const int row = var_Model_Entities->func_GetEntityRow(id);
                if (row >= 0)
                    candidates.insert(row);
            }
        }
        QList<int> sorted(candidates.begin(), candidates.end());
        // Sorted so that the loop's rows come back in model order.
        std::sort(sorted.begin(), sorted.end());
        for (int row : std::as_const(sorted)) {
            if (rowActive(row))
                rows.append(row);
        }
        found = !rows.isEmpty();
    } else if (pClosedIndex < pClosedRows.size() && rowActive(pClosedRows[pClosedIndex])) {
        rows.append(pClosedRows[pClosedIndex++]);
        found = true;
    }
    if (!found) {
        // The fallback scans every row: costly, but it finds whatever the loop turned on.
        for (int row = 0; row < var_Model_Entities->rowCount(); ++row) {
            if (rowActive(row))
                rows.append(row);
        }
        // When the fallback finds exactly one closed row for a vertexless loop, the index jumps
        // past it, so the next such loop tries the row after. Example: closed rows [4, 9, 12] at
        // index 0, and the loop lights row 9, so the index becomes 2.
        if (pLoop->var_Vertexes.isEmpty() && rows.size() == 1 && pClosedRows.contains(rows.first()))
            pClosedIndex = int(pClosedRows.indexOf(rows.first())) + 1;
    }
    emit pLoop->signal_SetActive(false);
    return rows;
}

void KR_DxfR12_Tovik::func_DetectObjects()
{
    using namespace TQuenlow_NS;
    // All entities go off first, so each check in func_LoopRows sees only the loop's own entities.
    emit signal_EntitiesSetActive(false);

    // The rows of the visible circles and polylines, each of which got a
    // loop of its own, in the order of the loops.
    QList<int> closedRows;
    const int rowCount = var_Model_Entities->rowCount();
    for (int row = 0; row < rowCount; ++row) {
        const KR_DxfR12_MDPack pack = var_Model_Entities->func_Pack(row);
        // Only circles and polylines can be a loop of their own. Their visibility is read from the
        // switch's item.
        if (typeOf(pack) != Dxf_R12::CIRCLE && typeOf(pack) != Dxf_R12::POLYLINE)
            continue;
        if (pack.var_Active->var_Item && pack.var_Active->var_Item->isVisible())
            closedRows.append(row);
    }
    int closedIndex = 0;
    // loopRows is indexed like var_Loops, and a null loop keeps an empty list. The indexes stay
    // valid because the passes below only null slots, never remove them.
    std::vector<QList<int>> loopRows(size_t(var_Loops.size()));
    for (qsizetype i = 0; i < var_Loops.size(); ++i) {
        if (var_Loops[i])
            loopRows[size_t(i)] = func_LoopRows(var_Loops[i], closedRows, closedIndex);
    }
    // The distinct layer names of each loop's rows, read once.
    std::vector<QStringList> loopLayers(loopRows.size());
    std::vector<bool> layersRead(loopRows.size(), false);
    // Each loop's layer list is built on first use and reused by every later pass. A loop with no
    // rows gets an empty list.
    const auto layersOf = [this, &loopRows, &loopLayers, &layersRead](qsizetype pLoop) -> const QStringList& {
        if (!layersRead[size_t(pLoop)]) {
            QStringList layers;
            for (int row : loopRows[size_t(pLoop)])
                layers.append(displayOf(var_Model_Entities, row, COL_LAYER));
            layers.removeDuplicates();
            loopLayers[size_t(pLoop)] = layers;
            layersRead[size_t(pLoop)] = true;
        }
        return loopLayers[size_t(pLoop)];
    };

    // Collects the qualifying loops first, then makes their objects.
    const auto pass = [this](int pCategory, const auto& pQualifies, const auto& pName) {
        QList<qsizetype> taken;
        for (qsizetype i = 0; i < var_Loops.size(); ++i) {
            if (var_Loops[i] && pQualifies(i))
                taken.append(i);
        }
        int number = 1;
        for (qsizetype i : std::as_const(taken)) {
            func_AddObject(pCategory, pName(number++, i), var_Loops[i]);
            // Nulling the slot hands the loop to the object model and keeps it out of every later
            // pass, including the box search and the unknown objects.
            var_Loops[i] = nullptr;
        }
    };
    const auto diameterOf = [this, &loopRows](qsizetype pLoop) {
        // Called only for loops with exactly one row: the drilled-hole test checks the row count
        // before it asks for the diameter. The radius cell's text is doubled, so radius 4 gives 8.
        const int row = loopRows[size_t(pLoop)].first();
        return 2.0 * displayOf(var_Model_Entities, row, COL_RADIUS).toDouble();
    };

    // 1: drilled holes.
    pass(
        KR_DxfR12_Model_Objects::HOLES_DRILLED,
        [&](qsizetype i) {
            const QList<int>& rows = loopRows[size_t(i)];
            if (rows.size() != 1)
                return false;
            // A drilled hole is a single circle on a tap-hole layer whose diameter matches one of
            // var_TapHoleDiameters exactly. Anything else here is left for the cut-hole pass.
            if (!var_Layers_TapHole.contains(displayOf(var_Model_Entities, rows.first(), COL_LAYER)))
                return false;
            if (typeOf(var_Model_Entities->func_Pack(rows.first())) != Dxf_R12::CIRCLE)
                return false;
            return var_TapHoleDiameters.contains(diameterOf(i));
        },
        [&](int pNumber, qsizetype i) {
            // Example: the second hole taken, of radius 4, is named "(2) - Hole - D: 8.0mm".
            return QStringLiteral("(%1) - Hole - D: %2mm").arg(pNumber).arg(QString::number(diameterOf(i), 'f', 1));
        });

    // 2 to 6: loops drawn entirely on one layer of a list.
    const auto onlyLayerIn = [&](const QStringList& pList) {
        // pList is copied into the test, and the loop's layers come from the cache. A loop whose
        // entities lie on two layers, or on none, never qualifies.
        return [&, pList](qsizetype i) {
            const QStringList& layers = layersOf(i);
            return layers.size() == 1 && pList.contains(layers.first());
        };
    };
    const auto named = [](const QString& pPattern) {
        return [pPattern](int pNumber, qsizetype) { return pPattern.arg(pNumber); };
    };
    // The order of passes counts. A tap-hole loop not taken as drilled becomes a cut hole here,
    // and a loop on a layer of several lists is taken by the first pass that lists it.
    pass(KR_DxfR12_Model_Objects::HOLES_CUTTED, onlyLayerIn(var_Layers_TapHole), named(QStringLiteral("(%1) - Hole")));
    // Polished and inset sinks both go to SINKS. Each pass restarts at 1, so two sinks can both
    // carry the number 1.
    pass(KR_DxfR12_Model_Objects::SINKS, onlyLayerIn(var_Layers_SinkPolish),
         named(QStringLiteral("(%1) - Polished Sink")));
    pass(KR_DxfR12_Model_Objects::SINKS, onlyLayerIn(var_Layers_SinkInset), named(QStringLiteral("(%1) - Inset Sink")));
    pass(KR_DxfR12_Model_Objects::HOBS, onlyLayerIn(var_Layers_Hob), named(QStringLiteral("(%1) - Hob")));
    pass(KR_DxfR12_Model_Objects::POWER_SOCKETS, onlyLayerIn(var_Layers_PowerSocket),
         named(QStringLiteral("(%1) - PowerSocket")));

    // 7: the external box, the first loop of the largest area.
    double largest = 0.0;
    // The box is chosen among the loops the earlier passes left. Only a strictly larger area
    // replaces the current one, so of equal areas the earlier loop wins.
    qsizetype box = -1;
    for (qsizetype i = 0; i < var_Loops.size(); ++i) {
        KR_DxfR12_Loop* loop = var_Loops[i];
        if (!loop)
            continue;
        // Every remaining loop gets var_Rect here, the union of its items' bounding rectangles. A
        // loop without rows keeps the empty rectangle and an area of 0.
        QRectF rect(0.0, 0.0, 0.0, 0.0);
        bool first = true;
        for (int row : loopRows[size_t(i)]) {
            const KR_DxfR12_MDPack pack = var_Model_Entities->func_Pack(row);
            const QRectF itemRect = pack.var_Item ? pack.var_Item->boundingRect() : QRectF();
            rect = first ? itemRect : (rect | itemRect);
            first = false;
        }
        loop->var_Rect = rect;
        const double area = rect.width() * rect.height();
        // Since largest starts at 0, a zero area never wins. With no loop of positive area, box
        // stays -1 and no box is made.
        if (area > largest) {
            largest = area;
            box = i;
        }
    }
    if (box >= 0) {
        const QRectF rect = var_Loops[box]->var_Rect;
        // At most one box is made, always numbered 1. Its sides are rounded to whole units: 1200.4
        // by 600.6 reads "1200mm x 601mm".
        func_AddObject(KR_DxfR12_Model_Objects::EXTERNAL_BOX,
                       QStringLiteral("(%1) - External Box - Size: %2mm x %3mm")
                           .arg(1)
                           .arg(QString::number(rect.width(), 'f', 0), QString::number(rect.height(), 'f', 0)),
                       var_Loops[box]);
        var_Loops[box] = nullptr;
    }

    // 8: every loop left.
    int unknown = 1;
    // takeFirst empties var_Loops, so after detection every loop is held by the object model.
    while (!var_Loops.isEmpty()) {
        KR_DxfR12_Loop* loop = var_Loops.takeFirst();
        if (loop)
            func_AddObject(KR_DxfR12_Model_Objects::UNKNOWN, QStringLiteral("(%1) - Unkown").arg(unknown++), loop);
    }
    func_DeactivateAll();
}

void KR_DxfR12_Tovik::func_DetectLayerObjects()
{
    using namespace TQuenlow_NS;
    KR_DxfR12_Proxy_Active* proxy = var_Model_Entities->func_ProxyActive();
    // Two scans: Belfast sink layers first, then groove layers. Each listed name gives at most one
    // object, and the counter restarts with each scan.
    for (int scan = 0; scan < 2; ++scan) {
        const bool grooves = scan == 1;
        const QStringList& names = grooves ? var_Layers_Grooves : var_Layers_SinkBelfast;
        int counter = 1;
        for (const QString& name : names) {
            emit signal_EntitiesSetActive(false);
            // The layer row's pack in column 6 holds a loop grouping that layer's entities, and
            // its signal turns them on. Only the first row with the name is used; a name with no
            // row leaves everything off.
            for (int row = 0; row < var_Model_Layers->rowCount(); ++row) {
                if (displayOf(var_Model_Layers, row, 0) != name)
                    continue;
                if (KR_DxfR12_Loop* group = packOf(var_Model_Layers->index(row, 6)).var_Loop)
                    emit group->signal_SetActive(true);
                break;
            }
            proxy->invalidateFilter();
            // A listed layer without entities does not end the scan: the
            // layers after it may still be drawn.
            if (proxy->rowCount() == 0)
                continue;
            auto* loop = new KR_DxfR12_Loop;
            int connected = 0;
            for (int row = 0; row < proxy->rowCount(); ++row) {
                // For grooves, rows are taken only up to the first one whose type is not LINE, in
                // proxy order. The rows after it are not connected.
                if (grooves && proxy->index(row, COL_TYPE).data(Qt::DisplayRole).toString() != QLatin1String("LINE"))
                    break;
                // Each connected switch counts towards the object, and the count shows in a
                // groove's name.
                if (KR_DxfR12_Active* active = packOf(proxy->index(row, COL_METADATA)).var_Active) {
                    loop->func_ConnectActive(active);
                    ++connected;
                }
            }
            // Nothing connected, for example a groove layer whose first row is not a LINE, means
            // no object. The new loop is deleted through the event loop.
            if (connected < 1) {
                loop->deleteLater();
                continue;
            }
            // The counter rises only when an object is made, so names stay consecutive. A third
            // groove object with 5 lines reads "(3) - Grooves x5".
            const QString objectName = grooves ? QStringLiteral("(%1) - Grooves x%2").arg(counter).arg(connected)
                                                : QStringLiteral("(%1) - Belfast Sink").arg(counter);
            func_AddObject(KR_DxfR12_Model_Objects::SINKS, objectName, loop);
            ++counter;
        }
    }
    func_DeactivateAll();
}

void KR_DxfR12_Tovik::func_CalculateBoxSize()
{
    // Starts from the null rectangle, which QRectF::united passes over, so one box gives its own
    // size and several give their union. With no box the size is 0 by 0.
    QRectF box(0.0, 0.0, 0.0, 0.0);
    for (KR_DxfR12_Loop* loop : var_Model_Objects->func_GetLoops(KR_DxfR12_Model_Objects::EXTERNAL_BOX)) {
        if (loop)
            box = box.united(loop->var_Rect);
    }
    var_BoxSize = QSizeF(box.width(), box.height());
}

void KR_DxfR12_Tovik::func_DrawObjects()
{
    // The pen is cosmetic, so the outline stays 4 pixels wide at every zoom (2 for unknown
    // objects).
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    pen.setWidthF(4.0);
    // The Z values stack the objects: the box at -3 under the other objects at -2, with unknown
    // objects at -1 above both.
    func_DrawObjectRow(var_Model_Objects->index(KR_DxfR12_Model_Objects::EXTERNAL_BOX, 0), pen,
                       QBrush(QColor(230, 230, 230), Qt::SolidPattern), -3);
    for (int category = 0; category < var_Model_Objects->rowCount(); ++category) {
        // The box and the unknown objects are drawn outside this loop with their own brushes, so
        // each category is drawn once.
        if (category == KR_DxfR12_Model_Objects::EXTERNAL_BOX || category == KR_DxfR12_Model_Objects::UNKNOWN)
            continue;
        func_DrawObjectRow(var_Model_Objects->index(category, 0), pen, QBrush(Qt::white, Qt::SolidPattern), -2);
    }
    pen.setWidthF(2.0);
    func_DrawObjectRow(var_Model_Objects->index(KR_DxfR12_Model_Objects::UNKNOWN, 0), pen,
                       QBrush(QColor(255, 0, 0), Qt::Dense6Pattern), -1);
}

void KR_DxfR12_Tovik::func_DrawObjectRow(const QModelIndex& pCategory, const QPen& pPen, const QBrush& pBrush,
                                         int pZValue)
{
    // A category's children keep their pack in column 1, as func_AddObject wrote it.
    for (int row = 0; row < var_Model_Objects->rowCount(pCategory); ++row) {
        KR_DxfR12_Loop* loop = packOf(var_Model_Objects->index(row, 1, pCategory)).var_Loop;
        if (!loop)
            continue;
        QAbstractGraphicsShapeItem* item = nullptr;
        // A chain loop gets a new path item built from its vertices. A single circle or polyline
        // loop reuses its own path item, if that is a shape item; otherwise the loop is skipped.
        if (!loop->var_Vertexes.isEmpty()) {
            auto* path = new KR_DxfR12_PathItem(this);
            path->setPath(KR_DxfR12_LoopPath::func_GetLoopPath(var_Model_Entities, loop->var_Vertexes));
            item = path;
        } else {
            item = dynamic_cast<QAbstractGraphicsShapeItem*>(loop->func_PathItem());
        }
        if (!item)
            continue;
        item->setPen(pPen);
        item->setBrush(pBrush);
        item->setZValue(pZValue);
        item->setVisible(true);
        // The loop keeps the item it was drawn with.
        loop->var_PathItem = item;
        // A reused item may already be in the scene, in which case it is not added again.
        if (item->scene() != var_Scene)
            var_Scene->addItem(item);
    }
}

// ---- Drawing tests ----

bool KR_DxfR12_Tovik::func_RunTests()
{
    // Eight results for rows 0 to 7 of the test model. Column 0 gets the pass flag and column 2
    // the message, both under ROLE_VALUE; a passed test writes an empty message.
    QList<bool> results(8, true);
    const auto write = [this, &results](int pRow, bool pResult, const QString& pMessage) {
        results[pRow] = pResult;
        var_Model_Tests->setData(var_Model_Tests->index(pRow, 2), pMessage, ROLE_VALUE);
        var_Model_Tests->setData(var_Model_Tests->index(pRow, 0), pResult, ROLE_VALUE);
    };
    // Rows 0 to 6 map to the tests in this order. Row 7, the out-of-box test, is written after
    // them without a message.
    for (int row = 0; row < 7; ++row) {
        QString message;
        bool result = true;
        switch (row) {
        case 0: result = func_Test_ExternalBox(message); break;
        case 1: result = func_Test_Polyline(message); break;
        case 2: result = func_Test_UnknownObjects(message); break;
        case 3: result = func_Test_ZeroMultiEntities(message); break;
        case 4: result = func_Test_HiddenLayers(message); break;
        case 5: result = func_Test_NonMachiningLayers(message); break;
        default: result = func_Test_MaxSize(message); break;
        }
        write(row, result, message);
    }
    write(7, func_Test_EntitiesOutOfBox(), QString());
    // True only when all eight results are true.
    return !results.contains(false);
}

void KR_DxfR12_Tovik::func_SetSlabSize(QSizeF pSize)
{
    // Row 6, column 1 names the size test, and the slab size is appended to its text. Example:
    // "Max Size" with 3000 by 1400 reads "Max Size 3000mm x 1400mm".
    const QModelIndex name = var_Model_Tests->index(6, 1);
    QString text = name.data(Qt::DisplayRole).toString();
    // A size named by an earlier call is replaced, not followed by another.
    static const QRegularExpression sized(QStringLiteral("^(.*) \\S+mm x \\S+mm$"));
    // The old tail is stripped only after an earlier call. On the first call the text is kept
    // whole, even if it already ends like a size.
    if (var_SlabSize.width() >= 0.0 || var_SlabSize.height() >= 0.0) {
        const QRegularExpressionMatch match = sized.match(text);
        if (match.hasMatch())
            text = match.captured(1);
    }
    var_SlabSize = pSize;
    var_Model_Tests->setData(name, text + QStringLiteral(" %1mm x %2mm").arg(pSize.width()).arg(pSize.height()),
                             Qt::DisplayRole);
}

bool KR_DxfR12_Tovik::func_Test_ExternalBox(QString& pMessage)
{
    // Passes when the box category has at least one child.
    if (var_Model_Objects->rowCount(var_Model_Objects->index(KR_DxfR12_Model_Objects::EXTERNAL_BOX, 0)) > 0)
        return true;
    pMessage = QStringLiteral("Can't Find an External Box");
    return false;
}

bool KR_DxfR12_Tovik::func_Test_Polyline(QString& pMessage)
{
    emit signal_EntitiesSetActive(true);
    int count = 0;
    // Counts by the type each switch holds, over every row, visible or not. A single polyline
    // fails the test.
    for (int row = 0; row < var_Model_Entities->rowCount(); ++row) {
        if (typeOf(var_Model_Entities->func_Pack(row)) == Dxf_R12::POLYLINE)
            ++count;
    }
    if (count == 0)
        return true;
    pMessage = QStringLiteral("Found Polylines: %1 pcs.").arg(count);
    return false;
}

bool KR_DxfR12_Tovik::func_Test_UnknownObjects(QString& pMessage)
{
    const int count = var_Model_Objects->rowCount(var_Model_Objects->index(KR_DxfR12_Model_Objects::UNKNOWN, 0));
    if (count == 0)
        return true;
    pMessage = QStringLiteral("Found Uknown Objets: %1 pcs.").arg(count);
    return false;
}

bool KR_DxfR12_Tovik::func_Test_ZeroMultiEntities(QString& pMessage)
{
    int zero = 0;
    int multi = 0;
    // Vertices met by one or two entities pass. Those met by none, or by three or more, are
    // counted.
    for (const auto& vertex : var_Vertexes) {
        if (vertex->var_EntityIDs.isEmpty())
            ++zero;
        else if (vertex->var_EntityIDs.size() >= 3)
            ++multi;
    }
    if (zero == 0 && multi == 0)
        return true;
    pMessage = QStringLiteral("Found Zero = %1; Multi = %2").arg(zero).arg(multi);
    return false;
}

bool KR_DxfR12_Tovik::func_Test_HiddenLayers(QString& pMessage)
{
    int count = 0;
    for (int row = 0; row < var_Model_Layers->rowCount(); ++row) {
        // Each layer whose flag in column 1 is not set counts as hidden.
        if (!var_Model_Layers->index(row, 1).data(ROLE_VALUE).toBool())
            ++count;
    }
    if (count == 0)
        return true;
    pMessage = QStringLiteral("Found Hidden Layers: %1 pcs.").arg(count);
    return false;
}

bool KR_DxfR12_Tovik::func_Test_NonMachiningLayers(QString& pMessage)
{
    int count = 0;
    for (int row = 0; row < var_Model_Layers->rowCount(); ++row) {
        // Only layers with the column 2 flag set count, and only when their name is missing from
        // the machining list (compared case-sensitively).
        if (var_Model_Layers->index(row, 2).data(ROLE_VALUE).toBool()
            && !TQuenlow_NS::var_Layers_Machining.contains(displayOf(var_Model_Layers, row, 0)))
            ++count;
    }
    if (count == 0)
        return true;
    pMessage = QStringLiteral("Found NonMachining Layers: %1 pcs.").arg(count);
    return false;
}

bool KR_DxfR12_Tovik::func_Test_MaxSize(QString& pMessage)
{
    // A negative side means func_SetSlabSize has not been called. That fails the test rather than
    // skipping it.
    if (var_SlabSize.width() < 0.0 || var_SlabSize.height() < 0.0) {
        pMessage = QStringLiteral("No Slab Size Set");
        return false;
    }
    const QList<KR_DxfR12_Loop*> boxes = var_Model_Objects->func_GetLoops(KR_DxfR12_Model_Objects::EXTERNAL_BOX);
    QStringList complaints;
    for (KR_DxfR12_Loop* loop : boxes) {
        if (!loop)
            continue;
        const double width = loop->var_Rect.width();
        const double height = loop->var_Rect.height();
        // Width is compared with width and height with height only, so a box that would fit the
        // slab turned by 90 degrees still fails.
        if (width > var_SlabSize.width() || height > var_SlabSize.height())
            complaints.append(QStringLiteral("Box %1mm x %2mm - Too Big").arg(width).arg(height));
    }
    // A list holding only null loops counts as boxes found and passes, since it makes no
    // complaint.
    if (boxes.isEmpty()) {
        pMessage = QStringLiteral("No External Box Found To Compare");
        return false;
    }
    if (complaints.isEmpty())
        return true;
    // Example: "Slab 3000mm x 1400mm; Box 3100mm x 900mm - Too Big".
    pMessage = QStringLiteral("Slab %1mm x %2mm; ").arg(var_SlabSize.width()).arg(var_SlabSize.height())
               + complaints.join(QStringLiteral("; "));
    return false;
}

bool KR_DxfR12_Tovik::func_Test_EntitiesOutOfBox()
{
    return true;
}

// ---- Queries ----

bool KR_DxfR12_Tovik::func_GetPolishedEdges(bool* pAB, bool* pBC, bool* pCD, bool* pAD)
{
    *pAB = *pBC = *pCD = *pAD = false;
    // Only a drawing of exactly four entities, all LINE rows, can be read as a rectangle of edges.
    // Anything else returns false with all four flags false.
    if (var_Model_Entities->rowCount() != 4)
        return false;
    // The centre of var_DrawingRect, with its y negated, is compared with the points held in the
    // coordinate cells.
    const QPointF centre(var_DrawingRect.x() + var_DrawingRect.width() / 2.0,
                         -(var_DrawingRect.y() + var_DrawingRect.height() / 2.0));
    const auto within = [](double pValue, double pLow, double pHigh) { return pValue >= pLow && pValue <= pHigh; };
    QMap<QString, bool> sides;
    for (int row = 0; row < 4; ++row) {
        if (displayOf(var_Model_Entities, row, COL_TYPE) != QLatin1String("LINE"))
            return false;
        const QModelIndex coords = var_Model_Entities->index(row, KR_DxfR12_Model_Entities::COL_COORDS);
        // The start and end points come from the coordinate cell under roles UserRole + 5 and
        // UserRole + 8.
        const QPointF start = coords.data(Qt::UserRole + 5).toPointF();
        const QPointF end = coords.data(Qt::UserRole + 8).toPointF();
        const QPointF middle = (start + end) / 2.0;
        const QLineF toMiddle(centre, middle);
        const double angle = toMiddle.angle();
        // Each line must run at right angles to the line from the centre to its midpoint, within
        // half a degree either way, so that every line faces the centre.
        const double turn = toMiddle.angleTo(QLineF(start, end));
        if (!within(turn, 89.5, 90.5) && !within(turn, 269.5, 270.5))
            return false;
        QString side;
        // QLineF::angle counts counterclockwise from 3 o'clock. 0 is CD, 90 (12 o'clock) AD, 180
        // AB and 270 BC; any other direction rejects the drawing.
        if (angle > 359.5 || angle < 0.5)
            side = QStringLiteral("CD");
        else if (angle > 89.5 && angle < 90.5)
            side = QStringLiteral("AD");
        else if (angle > 179.5 && angle < 180.5)
            side = QStringLiteral("AB");
        else if (angle > 269.5 && angle < 270.5)
            side = QStringLiteral("BC");
        else
            return false;
        // A side is polished when its line's layer is in the polish list, ignoring case. Two lines
        // facing the same way overwrite one entry, leaving fewer than four sides.
        sides[side] = TQuenlow_NS::var_Layers_UpsPolish.contains(displayOf(var_Model_Entities, row, COL_LAYER),
                                                                Qt::CaseInsensitive);
    }
    // Fewer than four distinct sides returns true with every flag still false.
    if (sides.size() < 4)
        return true;
    // When AB is not polished but AD is, the pairs AB and AD, and BC and CD, swap their values.
    if (!sides.value(QStringLiteral("AB")) && sides.value(QStringLiteral("AD"))) {
        *pAB = sides.value(QStringLiteral("AD"));
        *pBC = sides.value(QStringLiteral("CD"));
        *pCD = sides.value(QStringLiteral("BC"));
        *pAD = sides.value(QStringLiteral("AB"));
    } else {
        *pAB = sides.value(QStringLiteral("AB"));
        *pBC = sides.value(QStringLiteral("BC"));
        *pCD = sides.value(QStringLiteral("CD"));
        *pAD = sides.value(QStringLiteral("AD"));
    }
    return true;
}

QStringList KR_DxfR12_Tovik::func_GetOuterLayers()
{
    // For each box, every entity is switched on except the box's own. The proxy then lists the
    // layers of the visible entities outside that box.
    QStringList layers;
    KR_DxfR12_Proxy_Active* proxy = var_Model_Entities->func_ProxyActive();
    for (KR_DxfR12_Loop* loop : var_Model_Objects->func_GetLoops(KR_DxfR12_Model_Objects::EXTERNAL_BOX)) {
        emit signal_EntitiesSetActive(true);
        if (loop)
            emit loop->signal_SetActive(false);
        proxy->invalidateFilter();
        for (int row = 0; row < proxy->rowCount(); ++row)
            layers.append(proxy->index(row, COL_LAYER).data(Qt::DisplayRole).toString());
    }
    emit signal_EntitiesSetActive(false);
    return uniqueSorted(layers);
}

QStringList KR_DxfR12_Tovik::func_GetObjectLayers(int pTypeMask)
{
    QStringList layers;
    KR_DxfR12_Proxy_Active* proxy = var_Model_Entities->func_ProxyActive();
    for (KR_DxfR12_Loop* loop : var_Model_Objects->func_GetLoops(KR_DxfR12_Model_Objects::EXTERNAL_BOX)) {
        func_Isolate(loop);
        for (int row = 0; row < proxy->rowCount(); ++row) {
            // The type is read from the type cell's raw value. Only types 0 to 3 are tested, and
            // bit n of pTypeMask selects type n.
            const int type =
                Dxf_R12::func_GetEnumValue_DXF_ENTITIES(proxy->index(row, COL_TYPE).data(ROLE_VALUE).toString());
            if (type >= 0 && type <= 3 && (pTypeMask & (1 << type)))
                layers.append(proxy->index(row, COL_LAYER).data(Qt::DisplayRole).toString());
        }
    }
    emit signal_EntitiesSetActive(false);
    return uniqueSorted(layers);
}

bool KR_DxfR12_Tovik::func_HasPolishLayer()
{
    // 15 sets bits 0 to 3, which selects every type the mask can select.
    const QStringList layers = func_GetObjectLayers(15);
    return std::any_of(layers.begin(), layers.end(),
                       [](const QString& pLayer) { return TQuenlow_NS::var_Layers_Polish.contains(pLayer); });
}

void KR_DxfR12_Tovik::func_GetMachiningFlags(bool* pCnc, bool* pWater, bool* pBoth)
{
    using namespace TQuenlow_NS;
    *pCnc = *pWater = *pBoth = false;
    // Layers are split by list membership: in both the CNC and water lists, in CNC only, or in
    // water only.
    QStringList cncOnly;
    QStringList waterOnly;
    QStringList both;
    for (const QString& layer : var_Layers_CNC) {
        if (var_Layers_Water.contains(layer))
            both.append(layer);
        else
            cncOnly.append(layer);
    }
    for (const QString& layer : var_Layers_Water) {
        if (!var_Layers_CNC.contains(layer))
            waterOnly.append(layer);
    }
    both.removeDuplicates();
    // The box's own layers can set only the CNC and both flags. Water-only is read from the outer
    // layers alone.
    for (const QString& layer : func_GetObjectLayers(15)) {
        *pCnc = *pCnc || cncOnly.contains(layer);
        *pBoth = *pBoth || both.contains(layer);
    }
    for (const QString& layer : func_GetOuterLayers()) {
        *pWater = *pWater || waterOnly.contains(layer);
        *pCnc = *pCnc || cncOnly.contains(layer);
        *pBoth = *pBoth || both.contains(layer);
    }
}

QStringList KR_DxfR12_Tovik::func_GetSinksAndHobs()
{
    QStringList kinds;
    for (int category : {int(KR_DxfR12_Model_Objects::SINKS), int(KR_DxfR12_Model_Objects::HOBS)}) {
        const QModelIndex parent = var_Model_Objects->index(category, 0);
        for (int row = 0; row < var_Model_Objects->rowCount(parent); ++row) {
            const QString name = var_Model_Objects->index(row, 0, parent).data(Qt::DisplayRole).toString();
            // The kind is the text after the last '-' of the name. "(2) - Polished Sink" gives
            // "Polished Sink", and "(1) - Grooves x5" gives "Grooves x5".
            kinds.append(name.split(QLatin1Char('-')).last().trimmed());
        }
    }
    return kinds;
}

QStringList KR_DxfR12_Tovik::func_GetZplFeatures()
{
    QStringList features = func_GetSinksAndHobs();
    const QStringList used = func_GetUsedLayers();
    // "Cutts" is added once when any used layer is in the ZPL cuts list.
    if (std::any_of(used.begin(), used.end(),
                    [](const QString& pLayer) { return TQuenlow_NS::var_Layers_ZplCutts.contains(pLayer); }))
        features.append(QStringLiteral("Cutts"));
    return features;
}
