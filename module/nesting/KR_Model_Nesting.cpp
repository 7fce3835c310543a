/*
 * Holds the nesting parts, one row per part in thirteen columns, and feeds three filtering proxies
 * that invalidate each time an update ends. Callers wrap their changes in func_BeginUpdate and
 * func_EndUpdate, or use func_Clear, so the proxies re-filter once after a batch. setData resets
 * the status cell and a path cache when a custom role on the path column is written. The delete
 * methods remove matching rows through the private func_Delete and return what they removed as a
 * date, order and parts map.
 */
#include "KR_Model_Nesting.h"

#include "KR_Item_Date.h"
#include "KR_Item_Size.h"
#include "KR_NestingItem_MetaData.h"
#include "KR_NestingItem_Path.h"
#include "KR_NestingItem_Qty.h"
#include "KR_NestingItem_Status.h"
#include "KR_ProxyModel_Nesting.h"

KR_Model_Nesting::KR_Model_Nesting(QObject* parent) : QStandardItemModel(0, COL_COUNT, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("DATE"), QStringLiteral("ORDER"), QStringLiteral("PART"),
                               QStringLiteral("TYPE"), QStringLiteral("SKU"), QStringLiteral("COLOUR"),
                               QStringLiteral("PATH"), QStringLiteral("LENGHT"), QStringLiteral("WIDTH"),
                               QStringLiteral("THICK"), QStringLiteral("QTY"), QStringLiteral("STATUS"),
                               QStringLiteral("METADATA")});
    // Exactly three proxies, keyed 0 to 2; func_SetProxyTypes looks one up by key and does nothing
    // for any other key.
    for (int id = 0; id < 3; ++id)
        var_Proxies.insert(id, new Nesting::KR_ProxyModel_Nesting(this));
    for (Nesting::KR_ProxyModel_Nesting* proxy : std::as_const(var_Proxies)) {
        proxy->setSourceModel(this);
        // A proxy invalidates only when an update ends (pStarted false); the start signal does
        // nothing here.
        connect(this, &KR_Model_Nesting::signal_UpdateModel, proxy, [proxy](bool pStarted) {
            if (!pStarted)
                proxy->invalidate();
        });
    }
}

KR_Model_Nesting::~KR_Model_Nesting()
{
    // The proxies are released with deleteLater, so their deletion waits for the event loop
    // instead of happening inside this destructor.
    for (Nesting::KR_ProxyModel_Nesting* proxy : std::as_const(var_Proxies))
        proxy->deleteLater();
}

bool KR_Model_Nesting::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only roles above Qt::UserRole on the path column take the extra steps; every call still ends
    // in the base setData. Example: writing role UserRole+7 to the path resets status roles 5 and
    // 6 to 0, empties status role 11 and empties path role 10. Writing role UserRole+9 leaves the
    // status cell alone and only empties path role 10.
    if (role > Qt::UserRole && index.column() == COL_PATH) {
        if (role != Qt::UserRole + 9) {
            QStandardItem* status = item(index.row(), COL_STATUS);
            if (status) {
                status->setData(0, Qt::UserRole + 5);
                status->setData(0, Qt::UserRole + 6);
                status->setData(QString(), Qt::UserRole + 11);
            }
        }
        // Path role 10 is emptied on every custom-role write to the path, whichever role was
        // written.
        if (QStandardItem* path = itemFromIndex(index)) {
            path->setData(value, role);
            path->setData(QString(), Qt::UserRole + 10);
        }
    }
    return QStandardItemModel::setData(index, value, role);
}

QList<QStandardItem*> KR_Model_Nesting::func_CreateRow()
{
    // The metadata cell starts with role 6 as an empty string and role 5 as 0, rather than leaving
    // them unset.
    auto* metadata = new Nesting::KR_Item_MetaData();
    metadata->setData(QString(), Qt::UserRole + 6);
    metadata->setData(0, Qt::UserRole + 5);
    // Thirteen cells in COL_* order; callers append this list as one row.
    return {new KR_Item_Date(),
            new KR_Item_Base(),
            new KR_Item_Base(),
            new KR_Item_Base(),
            new KR_Item_Base(),
            new KR_Item_Base(),
            new Nesting::KR_Item_Path(),
            new KR_Item_Size(),
            new KR_Item_Size(),
            new KR_Item_Size(),
            new Nesting::KR_Item_Qty(),
            new Nesting::KR_Item_Status(),
            metadata};
}

void KR_Model_Nesting::func_BeginUpdate() { emit signal_UpdateModel(true); }

void KR_Model_Nesting::func_EndUpdate()
{
    emit signal_UpdateModel(false);
    emit signal_ModelIsNotEmpty(rowCount() != 0);
}

void KR_Model_Nesting::func_Clear()
{
    emit signal_UpdateModel(true);
    removeRows(0, rowCount());
    func_EndUpdate();
}

void KR_Model_Nesting::func_SetProxyTypes(int pProxy, const QStringList& pTypes)
{
    if (Nesting::KR_ProxyModel_Nesting* proxy = var_Proxies.value(pProxy))
        proxy->func_SetTypes(pTypes);
}

Nesting::KR_Nesting_MDPack KR_Model_Nesting::func_GetMetaData(int pRow) const
{
    // Any out-of-range row, including a negative one, gives a default-built pack instead of
    // reading an invalid index.
    if (pRow < 0 || pRow >= rowCount())
        return Nesting::KR_Nesting_MDPack();
    return index(pRow, COL_METADATA).data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
}

template <typename Match> void KR_Model_Nesting::func_Delete(const Match& pMatch, Nesting::KR_MAP_MANIFESTS& pResult)
{
    // After each removal the scan restarts at row 0, so no row is skipped when the indexes shift.
    // Example: rows A, B and C, where A and C match. A is removed at row 0 and the scan restarts.
    // B fails at row 0, C is now at row 1 and is removed, the scan restarts, B fails again and the
    // loop ends.
    for (int row = 0; row < rowCount();) {
        if (!pMatch(row)) {
            ++row;
            continue;
        }
        // Date, order and part are read before removeRows, because the index no longer refers to
        // this row once it is removed.
        const QDate date = index(row, COL_DATE).data(Qt::UserRole).toDate();
        const QString order = index(row, COL_ORDER).data(Qt::UserRole).toString();
        const QString part = index(row, COL_PART).data(Qt::UserRole).toString();
        removeRows(row, 1);
        // operator[] creates the date and order entries on demand; a part that several removed
        // rows share is listed once.
        QStringList& parts = pResult[date][order];
        if (!parts.contains(part))
            parts.append(part);
        row = 0;
    }
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteManifests(const Nesting::KR_MAP_MANIFESTS& pMap)
{
    Nesting::KR_MAP_MANIFESTS result;
    // Each date key of pMap removes every row with that date; the orders and parts under the key
    // are not looked at.
    for (auto date = pMap.cbegin(); date != pMap.cend(); ++date) {
        func_Delete([&](int pRow) { return index(pRow, COL_DATE).data(Qt::UserRole).toDate() == date.key(); },
                    result);
    }
    return result;
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteOrders(const Nesting::KR_MAP_MANIFESTS& pMap)
{
    Nesting::KR_MAP_MANIFESTS result;
    for (auto date = pMap.cbegin(); date != pMap.cend(); ++date) {
        // Rows must match both the date and the order key; the part lists of pMap are ignored
        // here.
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            func_Delete(
                [&](int pRow) {
                    return index(pRow, COL_DATE).data(Qt::UserRole).toDate() == date.key()
                           && index(pRow, COL_ORDER).data(Qt::UserRole).toString() == order.key();
                },
                result);
        }
    }
    return result;
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteParts(const Nesting::KR_MAP_MANIFESTS& pMap)
{
    Nesting::KR_MAP_MANIFESTS result;
    for (auto date = pMap.cbegin(); date != pMap.cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            // An order whose part list is empty removes nothing at this level.
            for (const QString& part : order.value()) {
                func_Delete(
                    [&](int pRow) {
                        return index(pRow, COL_DATE).data(Qt::UserRole).toDate() == date.key()
                               && index(pRow, COL_ORDER).data(Qt::UserRole).toString() == order.key()
                               && index(pRow, COL_PART).data(Qt::UserRole).toString() == part;
                    },
                    result);
            }
        }
    }
    return result;
}

template <typename T>
Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteByValue(int pColumn, const QList<T>& pList)
{
    Nesting::KR_MAP_MANIFESTS result;
    // Each value of pList is compared with value<T>() of the column's UserRole data. For thickness
    // this is exact double equality, so 2.0 matches only a stored 2.0.
    for (const T& value : pList)
        func_Delete([&](int pRow) { return index(pRow, pColumn).data(Qt::UserRole).template value<T>() == value; },
                    result);
    return result;
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteTypes(const QStringList& pList)
{
    return func_DeleteByValue<QString>(COL_TYPE, pList);
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteSKUs(const QStringList& pList)
{
    return func_DeleteByValue<QString>(COL_SKU, pList);
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteColours(const QStringList& pList)
{
    return func_DeleteByValue<QString>(COL_COLOUR, pList);
}

Nesting::KR_MAP_MANIFESTS KR_Model_Nesting::func_DeleteThicknesses(const QList<double>& pList)
{
    return func_DeleteByValue<double>(COL_THICK, pList);
}
