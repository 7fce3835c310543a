/*
 * Keeps a two-level tree of date rows (kind 0) with order rows (kind 1) beneath them, plus two key
 * indexes. The indexes are updated from the model's own insert, remove, reset, layout and move
 * signals, so looking up a date, or a date and an order, needs no walk of the tree. The setData
 * override handles the check boxes. Ticking an order recounts its date, and ticking a date pushes
 * its state down to its orders; either case emits signal_Checked, while slot_Checked takes
 * part-model shares back in without emitting. The download selection is filled from the proxy's
 * visible rows and handed out once by func_GetDownloadSelection.
 */
#include "KR_Model_Manifests.h"

#include "KR_ManifestItem_Activity.h"
#include "KR_ManifestItem_Colour.h"
#include "KR_ManifestItem_File.h"
#include "KR_ManifestItem_Finish.h"
#include "KR_ManifestItem_Notes.h"
#include "KR_ManifestItem_Root.h"
#include "KR_ManifestItem_Status.h"
#include "KR_ManifestItem_Thick.h"

namespace Manifests
{
namespace
{
// Data roles read from and written to the cells. ROLE_CHECK_SILENT passes straight through the
// setData override to the base class, while ROLE_CHECK_SUMMARY is intercepted.
constexpr int ROLE_KIND = Qt::UserRole + 1;
constexpr int ROLE_DATE = Qt::UserRole + 8;
constexpr int ROLE_ORDER = Qt::UserRole + 9;
constexpr int ROLE_PARTS = Qt::UserRole + 13;
constexpr int ROLE_CHECK_SILENT = Qt::UserRole + 14;
constexpr int ROLE_CHECK_SUMMARY = Qt::UserRole + 15;

bool isTopLevel(const QStandardItem* pItem)
{
    return !pItem->parent();
}

// Position of a cell as a walk from the top meets it.
QPair<int, int> position(const QStandardItem* pItem)
{
    if (const QStandardItem* parent = pItem->parent())
        return {parent->row(), pItem->row()};
    // An order at row 2 under the date at row 1 gives (1, 2), and that date gives (1, -1), so a
    // date ranks before all of its orders.
    return {pItem->row(), -1};
}
} // namespace

// The date index keys each cell by its ROLE_DATE and ranks cells sharing a key by row. The order
// index keys an order by its parent's date and its own ROLE_ORDER, ranking by position across the
// whole tree, since orders under different date rows can share a key.
KR_Model_Manifests::KR_Model_Manifests(QObject* parent)
    : QStandardItemModel(0, 8, parent)
    , var_Proxy(this)
    , var_DateIndex([](const QStandardItem* pItem) { return pItem->data(ROLE_DATE).toDate(); },
                    [](const QStandardItem* a, const QStandardItem* b) { return a->row() < b->row(); })
    , var_OrderIndex(
          [](const QStandardItem* pItem) {
              const QStandardItem* parent = pItem->parent();
              // A cell with no parent would get a null date here, but only non-top-level cells are
              // added to this index.
              return qMakePair(parent ? parent->data(ROLE_DATE).toDate() : QDate(), pItem->data(ROLE_ORDER).toString());
          },
          [](const QStandardItem* a, const QStandardItem* b) { return position(a) < position(b); })
{
    setHorizontalHeaderLabels({QString(), QStringLiteral("STATUS"), QStringLiteral("FINISHED"), QStringLiteral("FILE"),
                               QStringLiteral("COLOURS"), QStringLiteral("THICK"), QStringLiteral("ACTIVITY"),
                               QStringLiteral("NOTES")});
    var_Proxy.setSourceModel(this);
    // Connected before func_MarkAddedRows, and Qt runs slots in connection order, so the new rows
    // are already indexed when they are marked.
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& pParent, int pFirst, int pLast) { func_IndexRows(pParent, pFirst, pLast, true); });
    connect(this, &QAbstractItemModel::rowsInserted, this, &KR_Model_Manifests::func_MarkAddedRows);
    // Unindexing happens before the removal, so the cells, their parents and their keys can still
    // be read.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& pParent, int pFirst, int pLast) { func_IndexRows(pParent, pFirst, pLast, false); });
    // Reset, layout change and move can shift rows wholesale, so the indexes are rebuilt rather
    // than patched.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { func_Reindex(); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { func_Reindex(); });
    connect(this, &QAbstractItemModel::rowsMoved, this, [this] { func_Reindex(); });
}

KR_Model_Manifests::~KR_Model_Manifests()
{
    var_DownloadSelection.clear();
    // Detaches the proxy so it does not follow the rows being cleared below.
    var_Proxy.setSourceModel(nullptr);
    // The rows go before the indexes do, without telling them.
    blockSignals(true);
    clear();
}

QList<QStandardItem*> KR_Model_Manifests::func_CreateRow(int pKind)
{
    return {new KR_ManifestItem_Root(pKind),   new KR_ManifestItem_Status(pKind), new KR_ManifestItem_Finish(pKind),
            new KR_ManifestItem_File(pKind),   new KR_ManifestItem_Colour(pKind), new KR_ManifestItem_Thick(pKind),
            new KR_ManifestItem_Activity(pKind), new KR_ManifestItem_Notes(pKind)};
}

void KR_Model_Manifests::func_IndexRows(const QModelIndex& pParent, int pFirst, int pLast, bool pAdd)
{
    // For a top-level insertion pParent is invalid, and the rows are children of the invisible
    // root.
    QStandardItem* parentItem = pParent.isValid() ? itemFromIndex(pParent) : invisibleRootItem();
    // Only column-0 cells hold the indexed children; inserts under other columns are ignored.
    if (pParent.isValid() && pParent.column() != 0)
        return;
    for (int row = pFirst; row <= pLast; ++row) {
        QStandardItem* item = parentItem->child(row, 0);
        if (!item)
            continue;
        if (isTopLevel(item)) {
            pAdd ? var_DateIndex.func_Add(item) : var_DateIndex.func_Remove(item);
            // A date row inserted with orders already attached brings no insertion signal for
            // those orders, so they are indexed here along with it; on removal the same loop drops
            // them.
            for (int child = 0; child < item->rowCount(); ++child)
                if (QStandardItem* order = item->child(child, 0))
                    pAdd ? var_OrderIndex.func_Add(order) : var_OrderIndex.func_Remove(order);
        } else {
            pAdd ? var_OrderIndex.func_Add(item) : var_OrderIndex.func_Remove(item);
        }
    }
}

void KR_Model_Manifests::func_Reindex()
{
    var_DateIndex.func_Clear();
    var_OrderIndex.func_Clear();
    // With no rows the range is 0 to -1, and nothing is added.
    func_IndexRows(QModelIndex(), 0, rowCount() - 1, true);
}

void KR_Model_Manifests::func_KeyChanged(QStandardItem* pItem)
{
    // Only column-0 cells are in either index.
    if (pItem->column() != 0)
        return;
    // A date row is never in the order index, because func_IndexRows puts top-level cells only in
    // the date index.
    if (var_DateIndex.func_Contains(pItem)) {
        var_DateIndex.func_Rekey(pItem);
        // An order's key holds its date row's date.
        for (int child = 0; child < pItem->rowCount(); ++child)
            if (QStandardItem* order = pItem->child(child, 0))
                var_OrderIndex.func_Rekey(order);
    } else if (var_OrderIndex.func_Contains(pItem)) {
        var_OrderIndex.func_Rekey(pItem);
    }
}

KR_ManifestItem_Root* KR_Model_Manifests::func_FindManifest(const QDate& pDate) const
{
    // Returns the cell the date index holds for the date, or null; column 0 of every row is made
    // by func_CreateRow as a KR_ManifestItem_Root.
    return static_cast<KR_ManifestItem_Root*>(var_DateIndex.func_Find(pDate));
}

void KR_Model_Manifests::func_RemoveManifest(const QDate& pDate)
{
    if (KR_ManifestItem_Root* item = func_FindManifest(pDate))
        removeRow(item->row());
}

void KR_Model_Manifests::func_RemoveEmptyManifest(const QDate& pDate)
{
    KR_ManifestItem_Root* item = func_FindManifest(pDate);
    // A date row that still has orders is kept.
    if (item && item->rowCount() == 0)
        removeRow(item->row());
}

KR_ManifestItem_Root* KR_Model_Manifests::func_FindOrder(const QDate& pDate, const QString& pOrder) const
{
    return static_cast<KR_ManifestItem_Root*>(var_OrderIndex.func_Find(qMakePair(pDate, pOrder)));
}

void KR_Model_Manifests::func_RemoveOrder(const QDate& pDate, const QString& pOrder)
{
    if (KR_ManifestItem_Root* item = func_FindOrder(pDate, pOrder))
        item->parent()->removeRow(item->row());
}

void KR_Model_Manifests::func_RemoveOrderWithoutParts(const QDate& pDate, const QString& pOrder)
{
    KR_ManifestItem_Root* item = func_FindOrder(pDate, pOrder);
    // A missing ROLE_PARTS value also reads as 0, so such an order is removed too.
    if (item && item->data(ROLE_PARTS).toInt() == 0)
        item->parent()->removeRow(item->row());
}

QList<QStandardItem*> KR_Model_Manifests::func_GetOrderRow(const QDate& pDate, const QString& pOrder) const
{
    QList<QStandardItem*> cells;
    KR_ManifestItem_Root* item = func_FindOrder(pDate, pOrder);
    if (!item)
        return cells;
    QStandardItem* parent = item->parent();
    // The siblings are taken from the parent by row, giving the eight cells in column order; a
    // missing cell appears as null.
    for (int column = 0; column < 8; ++column)
        cells << parent->child(item->row(), column);
    return cells;
}

void KR_Model_Manifests::func_SetCheckable(bool pCheckable)
{
    // Stored for func_MarkAddedRows, which marks later rows only while this is true.
    var_Checkable = pCheckable;
    for (int row = 0; row < rowCount(); ++row) {
        QStandardItem* date = item(row, 0);
        if (!date)
            continue;
        date->setCheckable(pCheckable);
        // Written on the item directly, not through this model's setData, so the reset sends no
        // signal_Checked.
        date->setData(Qt::Unchecked, ROLE_CHECK_SILENT);
        for (int child = 0; child < date->rowCount(); ++child) {
            if (QStandardItem* order = date->child(child, 0)) {
                order->setCheckable(pCheckable);
                order->setData(Qt::Unchecked, ROLE_CHECK_SILENT);
            }
        }
    }
}

// A row added while the check boxes are on gets an unticked one, and so do
// the orders a new date brings along; the rows already there keep their
// checks, and the date an order joins sums up its orders again.
void KR_Model_Manifests::func_MarkAddedRows(const QModelIndex& pParent, int pFirst, int pLast)
{
    // Inserts under a parent other than column 0 carry no check boxes.
    if (!var_Checkable || (pParent.isValid() && pParent.column() != 0))
        return;
    QStandardItem* parentItem = pParent.isValid() ? itemFromIndex(pParent) : invisibleRootItem();
    const auto mark = [](QStandardItem* pItem) {
        pItem->setCheckable(true);
        pItem->setData(Qt::Unchecked, ROLE_CHECK_SILENT);
    };
    for (int row = pFirst; row <= pLast; ++row) {
        QStandardItem* item = parentItem->child(row, 0);
        if (!item)
            continue;
        mark(item);
        // Orders attached before their date joined the model bring no insertion signal, so they
        // are marked along with it.
        for (int child = 0; child < item->rowCount(); ++child)
            if (QStandardItem* order = item->child(child, 0))
                mark(order);
    }
    if (pParent.isValid())
        setData(pParent, QVariant(), ROLE_CHECK_SUMMARY);
}

bool KR_Model_Manifests::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only column-0 check and summary writes are intercepted; everything else goes to the base
    // class unchanged.
    if (index.column() != 0 || (role != Qt::CheckStateRole && role != ROLE_CHECK_SUMMARY))
        return QStandardItemModel::setData(index, value, role);
    const int kind = index.data(ROLE_KIND).toInt();
    if (role == ROLE_CHECK_SUMMARY) {
        // Only a date row recounts; an order stores the given summary as it is.
        if (kind != 0)
            return QStandardItemModel::setData(index, value, role);
        const int n = rowCount(index);
        int unchecked = 0;
        int checked = 0;
        for (int row = 0; row < n; ++row) {
            const int state = this->index(row, 0, index).data(Qt::CheckStateRole).toInt();
            unchecked += state == Qt::Unchecked;
            checked += state == Qt::Checked;
        }
        // Three orders with one checked and two unchecked give PartiallyChecked. With no orders n
        // is 0, unchecked equals n, and the date reads Unchecked.
        const Qt::CheckState state = unchecked == n ? Qt::Unchecked : checked == n ? Qt::Checked : Qt::PartiallyChecked;
        return QStandardItemModel::setData(index, int(state), ROLE_CHECK_SUMMARY);
    }
    // Any non-zero value counts as ticked, so a PartiallyChecked write from a view becomes
    // Checked.
    const Qt::CheckState state = value.toInt() == 0 ? Qt::Unchecked : Qt::Checked;
    if (kind == 1) {
        const QModelIndex dateIndex = index.parent();
        const QDate date = dateIndex.data(ROLE_DATE).toDate();
        const QString order = index.data(ROLE_ORDER).toString();
        // If the base write fails, nothing is recounted or emitted.
        if (!QStandardItemModel::setData(index, int(state), Qt::CheckStateRole))
            return false;
        // Recounts the parent date, so its summary already matches the changed order before
        // listeners hear of it.
        setData(dateIndex, int(state), ROLE_CHECK_SUMMARY);
        emit signal_Checked(date, {order}, state == Qt::Checked);
        return true;
    }
    if (kind == 0) {
        const QDate date = index.data(ROLE_DATE).toDate();
        if (!QStandardItemModel::setData(index, int(state), Qt::CheckStateRole))
            return false;
        QStringList orders;
        for (int row = 0; row < rowCount(index); ++row) {
            const QModelIndex orderIndex = this->index(row, 0, index);
            // The state is pushed down through the silent role, which the override hands to the
            // base class, so each order changes without a signal of its own; one signal then names
            // them all.
            setData(orderIndex, int(state), ROLE_CHECK_SILENT);
            orders << orderIndex.data(ROLE_ORDER).toString();
        }
        emit signal_Checked(date, orders, state == Qt::Checked);
        return true;
    }
    // Rows of any other kind take the write unchanged.
    return QStandardItemModel::setData(index, value, role);
}

void KR_Model_Manifests::slot_Checked(QDate pManifest, QString pOrder, Qt::CheckState pCheckState)
{
    // The first date row of that date, and the first order under it only.
    KR_ManifestItem_Root* date = func_FindManifest(pManifest);
    if (!date)
        return;
    QStandardItem* order = nullptr;
    // Orders with the same key under another date row of the same date are skipped.
    for (QStandardItem* candidate : var_OrderIndex.func_FindAll(qMakePair(pManifest, pOrder)))
        if (candidate->parent() == date && (!order || candidate->row() < order->row()))
            order = candidate;
    if (!order)
        return;
    // Both writes use the summary role, which never emits signal_Checked, so the state does not
    // echo back to the sender. The order stores the share as given, while the date ignores the
    // value and recounts its orders.
    setData(order->index(), int(pCheckState), ROLE_CHECK_SUMMARY);
    setData(date->index(), int(pCheckState), ROLE_CHECK_SUMMARY);
}

void KR_Model_Manifests::func_SetDownloadSelection(const QDate& pDate, const QString& pOrder)
{
    var_DownloadSelection.clear();
    // Records whether one order or a whole date was asked for.
    var_DownloadOneOrder = !pOrder.isEmpty();
    if (var_DownloadOneOrder) {
        var_DownloadSelection.insert(pDate, {pOrder});
    } else {
        // Walks the proxy, so orders hidden by its filter stay out, and only the first visible
        // date row with that date is taken.
        for (int row = 0; row < var_Proxy.rowCount(); ++row) {
            const QModelIndex date = var_Proxy.index(row, 0);
            if (date.data(ROLE_DATE).toDate() != pDate)
                continue;
            QStringList orders;
            for (int child = 0; child < var_Proxy.rowCount(date); ++child)
                orders << var_Proxy.index(child, 0, date).data(ROLE_ORDER).toString();
            var_DownloadSelection.insert(pDate, orders);
            break;
        }
    }
    // Drops a date with no listed orders, such as a visible date whose orders are all filtered
    // out, so the map ends up empty rather than holding an empty list.
    for (auto it = var_DownloadSelection.begin(); it != var_DownloadSelection.end();)
        it = it->isEmpty() ? var_DownloadSelection.erase(it) : std::next(it);
}

QMap<QDate, QStringList> KR_Model_Manifests::func_GetDownloadSelection()
{
    QMap<QDate, QStringList> selection;
    // Swapping leaves the member empty, so a second call returns an empty map until the selection
    // is set again.
    selection.swap(var_DownloadSelection);
    return selection;
}
} // namespace Manifests
