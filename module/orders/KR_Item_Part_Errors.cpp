/*
 * Error-flag cell. On construction it loads every part-error id from the registry model and holds
 * each one as unset under both kinds. The get, set and list calls then hand the map to
 * KR_ErrorFlags. Since setting touches only existing entries, an id that was not in the model when
 * the item was made cannot be flagged through func_SetError.
 */
#include "KR_Item_Part_Errors.h"

#include "KR_ErrorFlags.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QMutexLocker>

namespace Order
{
KR_Item_Part_Errors::KR_Item_Part_Errors(int pColumn)
    : KR_Item_Part(pColumn)
{
    // Both kinds exist even without the model, so each kind lookup finds a map.
    var_Errors.insert(0, {});
    var_Errors.insert(1, {});
    // Without the part-error model the item holds no ids.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PARTS_ERRORS);
    KR_ProxyModel* proxy = model ? model->func_GetProxy(0) : nullptr;
    if (!proxy)
        return;
    // Every batch is fetched so that no id is left out.
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const uint id = proxy->index(row, 0).data(Qt::DisplayRole).toUInt();
        var_Errors[0].insert(id, false);
        var_Errors[1].insert(id, false);
    }
}

QVariant KR_Item_Part_Errors::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    return KR_Item_Part::data(role);
}

void KR_Item_Part_Errors::func_SetError(int pKind, uint pErrorId, bool pSet)
{
    KR_ErrorFlags::func_Set(var_Errors, pKind, pErrorId, pSet);
}

bool KR_Item_Part_Errors::func_GetError(int pKind, uint pErrorId) const
{
    return KR_ErrorFlags::func_Get(var_Errors, pKind, pErrorId);
}

QList<uint> KR_Item_Part_Errors::func_GetErrorIdNumbers(int pKind, bool pSet) const
{
    return KR_ErrorFlags::func_IdNumbers(var_Errors, pKind, pSet);
}

QStringList KR_Item_Part_Errors::func_GetErrorIds(int pKind, bool pSet) const
{
    return KR_ErrorFlags::func_Ids(var_Errors, pKind, pSet);
}
} // namespace Order
