/*
 * Holds a flat table of part rows, each of kind 2, with two key indexes over their root cells. One
 * index is keyed by date, order and part; the other, keyed by date and order, gathers all parts of
 * an order. The indexes follow top-level row insertion and removal and are rebuilt on reset,
 * layout change or move. A user tick on a part emits the checked share of its order's parts, in
 * the argument shape the manifests model's slot_Checked takes. slot_Checked here applies a whole
 * order's state to its parts through a role that emits nothing.
 */
#include "KR_Model_Parts.h"

#include <algorithm>
#include <functional>

#include "KR_ManifestItem_Activity.h"
#include "KR_ManifestItem_Colour.h"
#include "KR_ManifestItem_File.h"
#include "KR_ManifestItem_Root.h"
#include "KR_ManifestItem_Size.h"
#include "KR_ManifestItem_Status.h"
#include "KR_ManifestItem_Thick.h"

#include <QDateTime>

namespace Manifests
{
namespace
{
// Roles read from the root cells; ROLE_CHECK_SILENT is not intercepted by the setData override.
// COLUMN_ACTIVITY is the ninth column, the one headed ACTIVITY.
constexpr int ROLE_KIND = Qt::UserRole + 1;
constexpr int ROLE_DATE = Qt::UserRole + 8;
constexpr int ROLE_ORDER = Qt::UserRole + 9;
constexpr int ROLE_PART = Qt::UserRole + 10;
constexpr int ROLE_CHECK_SILENT = Qt::UserRole + 14;
constexpr int COLUMN_ACTIVITY = 8;
} // namespace

// Both indexes read their keys from the same root-cell roles and rank cells sharing a key by row.
KR_Model_Parts::KR_Model_Parts(QObject* parent)
    : QStandardItemModel(0, 10, parent)
    , var_ProxyOrder(this, false)
    , var_ProxyAll(this, true)
    , var_PartIndex(
          [](const QStandardItem* pItem) {
              return KR_PartKey{pItem->data(ROLE_DATE).toDate(), pItem->data(ROLE_ORDER).toString(),
                                pItem->data(ROLE_PART).toString()};
          },
          [](const QStandardItem* a, const QStandardItem* b) { return a->row() < b->row(); })
    , var_OrderIndex(
          [](const QStandardItem* pItem) {
              return qMakePair(pItem->data(ROLE_DATE).toDate(), pItem->data(ROLE_ORDER).toString());
          },
          [](const QStandardItem* a, const QStandardItem* b) { return a->row() < b->row(); })
{
    setHorizontalHeaderLabels({QString(), QStringLiteral("STATUS"), QStringLiteral("DXF"), QStringLiteral("TYPE"),
                               QStringLiteral("COLOUR"), QStringLiteral("LENGHT"), QStringLiteral("WIDTH"),
                               QStringLiteral("THICK"), QStringLiteral("ACTIVITY"), QStringLiteral("SLAB")});
    var_ProxyOrder.setSourceModel(this);
    var_ProxyAll.setSourceModel(this);
    // Parts live only at top level, so insertions under a parent are ignored; each new row is
    // indexed before it is marked.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& pParent, int pFirst, int pLast) {
        if (!pParent.isValid()) {
            func_IndexRows(pFirst, pLast, true);
            func_MarkAddedRows(pFirst, pLast);
        }
    });
    // Rows are unindexed before removal, while the cells can still be read.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& pParent, int pFirst, int pLast) {
                if (!pParent.isValid())
                    func_IndexRows(pFirst, pLast, false);
            });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { func_Reindex(); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { func_Reindex(); });
    connect(this, &QAbstractItemModel::rowsMoved, this, [this] { func_Reindex(); });
}

KR_Model_Parts::~KR_Model_Parts()
{
    // The proxies are detached and signals blocked, so clearing the rows reaches neither the
    // proxies nor the index handlers.
    var_ProxyOrder.setSourceModel(nullptr);
    var_ProxyAll.setSourceModel(nullptr);
    blockSignals(true);
    clear();
}

QList<QStandardItem*> KR_Model_Parts::func_CreateRow()
{
    // Every part cell carries kind 2, which the setData override looks for. Columns 5 and 6,
    // length and width, both use the size item; columns 3 and 9 are plain base items.
    const int kind = 2;
    return {new KR_ManifestItem_Root(kind),   new KR_ManifestItem_Status(kind), new KR_ManifestItem_File(kind),
            new KR_ManifestItem_Base(kind),   new KR_ManifestItem_Colour(kind), new KR_ManifestItem_Size(kind),
            new KR_ManifestItem_Size(kind),   new KR_ManifestItem_Thick(kind),  new KR_ManifestItem_Activity(kind),
            new KR_ManifestItem_Base(kind)};
}

void KR_Model_Parts::func_IndexRows(int pFirst, int pLast, bool pAdd)
{
    for (int row = pFirst; row <= pLast; ++row) {
        QStandardItem* cell = item(row, 0);
        if (!cell)
            continue;
        if (pAdd) {
            var_PartIndex.func_Add(cell);
            var_OrderIndex.func_Add(cell);
        } else {
            var_PartIndex.func_Remove(cell);
            var_OrderIndex.func_Remove(cell);
        }
    }
}

void KR_Model_Parts::func_Reindex()
{
    var_PartIndex.func_Clear();
    var_OrderIndex.func_Clear();
    // With no rows the range is 0 to -1, and nothing is added.
    func_IndexRows(0, rowCount() - 1, true);
}

void KR_Model_Parts::func_KeyChanged(QStandardItem* pItem)
{
    // Only root cells are indexed, so a change to any other cell is ignored.
    if (!var_PartIndex.func_Contains(pItem))
        return;
    var_PartIndex.func_Rekey(pItem);
    // Both keys read the same roles, so both indexes are rekeyed whichever of them changed.
    var_OrderIndex.func_Rekey(pItem);
}

QList<QStandardItem*> KR_Model_Parts::func_OrderParts(const QDate& pDate, const QString& pOrder) const
{
    return var_OrderIndex.func_FindAll(qMakePair(pDate, pOrder));
}

KR_ManifestItem_Root* KR_Model_Parts::func_FindPart(const QDate& pDate, const QString& pOrder,
                                                    const QString& pPart) const
{
    return static_cast<KR_ManifestItem_Root*>(var_PartIndex.func_Find(KR_PartKey{pDate, pOrder, pPart}));
}

void KR_Model_Parts::func_RemovePart(const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    if (KR_ManifestItem_Root* cell = func_FindPart(pDate, pOrder, pPart))
        removeRow(cell->row());
}

void KR_Model_Parts::func_RemoveOrderParts(const QDate& pDate, const QString& pOrder)
{
    QList<int> rows;
    // Row numbers are gathered first, because removing rows shifts the rows below them.
    for (QStandardItem* cell : func_OrderParts(pDate, pOrder))
        rows.append(cell->row());
    func_RemoveRows(rows);
}

void KR_Model_Parts::func_RemoveDateParts(const QDate& pDate)
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem* cell = item(row, 0);
        // There is no index by date alone, so every row is checked.
        if (cell && cell->data(ROLE_DATE).toDate() == pDate)
            rows.append(row);
    }
    func_RemoveRows(rows);
}

void KR_Model_Parts::func_RemoveRows(QList<int> pRows)
{
    // Removing from the bottom up keeps the row numbers still to be removed valid. For rows {2, 3,
    // 4, 7}, sorting gives 7, 4, 3, 2. Row 7 has no neighbour, so removeRows(7, 1) runs; then 4,
    // 3, 2 form a run, and removeRows(2, 3) runs.
    std::sort(pRows.begin(), pRows.end(), std::greater<int>());
    int index = 0;
    while (index < pRows.size()) {
        int last = index;
        // The run grows while the next row is exactly one less.
        while (last + 1 < pRows.size() && pRows.at(last + 1) == pRows.at(last) - 1)
            ++last;
        // pRows.at(last) is the lowest row of the run.
        removeRows(pRows.at(last), last - index + 1);
        index = last + 1;
    }
}

QList<QStandardItem*> KR_Model_Parts::func_GetPartRow(const QDate& pDate, const QString& pOrder,
                                                      const QString& pPart) const
{
    QList<QStandardItem*> cells;
    if (KR_ManifestItem_Root* cell = func_FindPart(pDate, pOrder, pPart)) {
        const int row = cell->row();
        // Returns the ten cells in column order, or an empty list when the part is not found.
        for (int column = 0; column < 10; ++column)
            cells << item(row, column);
    }
    return cells;
}

void KR_Model_Parts::func_SetCheckable(bool pCheckable)
{
    var_Checkable = pCheckable;
    for (int row = 0; row < rowCount(); ++row) {
        if (QStandardItem* cell = item(row, 0)) {
            cell->setCheckable(pCheckable);
            // Written on the item, not through the model's setData, so no signal_Checked is
            // emitted.
            cell->setData(Qt::Unchecked, ROLE_CHECK_SILENT);
        }
    }
}

// A part added while the check boxes are on gets an unticked one; the parts
// already there keep their checks.
void KR_Model_Parts::func_MarkAddedRows(int pFirst, int pLast)
{
    // Set only by func_SetCheckable.
    if (!var_Checkable)
        return;
    for (int row = pFirst; row <= pLast; ++row) {
        if (QStandardItem* cell = item(row, 0)) {
            cell->setCheckable(true);
            cell->setData(Qt::Unchecked, ROLE_CHECK_SILENT);
        }
    }
}

void KR_Model_Parts::func_ClearActivity(const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    for (QStandardItem* cell : func_OrderParts(pDate, pOrder)) {
        // An empty pPart matches every part of the order.
        if (!pPart.isEmpty() && cell->data(ROLE_PART).toString() != pPart)
            continue;
        if (QStandardItem* activity = item(cell->row(), COLUMN_ACTIVITY)) {
            // The three roles are reset to an empty string, zero and a null date-time.
            activity->setData(QString(), Qt::UserRole + 8);
            activity->setData(0, Qt::UserRole + 9);
            activity->setData(QDateTime(), Qt::UserRole + 10);
        }
    }
}

bool KR_Model_Parts::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a check write on the root cell of a part row is intercepted.
    if (index.column() != 0 || role != Qt::CheckStateRole || index.data(ROLE_KIND).toInt() != 2)
        return QStandardItemModel::setData(index, value, role);
    // Any non-zero value counts as ticked, so PartiallyChecked becomes Checked.
    const Qt::CheckState state = value.toInt() == 0 ? Qt::Unchecked : Qt::Checked;
    const QDate date = index.data(ROLE_DATE).toDate();
    const QString order = index.data(ROLE_ORDER).toString();
    // The share is counted after this write, so it includes the new state.
    if (!QStandardItemModel::setData(index, int(state), Qt::CheckStateRole))
        return false;
    const QList<QStandardItem*> parts = func_OrderParts(date, order);
    int checked = 0;
    for (const QStandardItem* cell : parts)
        checked += cell->checkState() == Qt::Checked;
    // Four parts with one checked give PartiallyChecked; none checked gives Unchecked, and all
    // four give Checked.
    const Qt::CheckState share = checked == 0                   ? Qt::Unchecked
                                 : checked == int(parts.size()) ? Qt::Checked
                                                                : Qt::PartiallyChecked;
    emit signal_Checked(date, order, share);
    return true;
}

void KR_Model_Parts::slot_Checked(QDate pManifest, QStringList pOrders, bool pChecked)
{
    const int state = pChecked ? Qt::Checked : Qt::Unchecked;
    // Removing duplicates keeps an order's parts from being written twice.
    pOrders.removeDuplicates();
    for (const QString& order : std::as_const(pOrders))
        for (QStandardItem* cell : func_OrderParts(pManifest, order))
            setData(cell->index(), state, ROLE_CHECK_SILENT);
}
} // namespace Manifests
