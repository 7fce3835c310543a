/*
 * Part-type cell that shows a warning icon when its effective value is not one of the known types.
 * The known types are read from the registry model into a list that all such cells share.
 */
#include "KR_Item_Part_Type.h"

#include "KR_OrderIcons.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QMutexLocker>

namespace Order
{
QStringList var_PartTypes;

KR_Item_Part_Type::KR_Item_Part_Type(int pColumn)
    : KR_Item_Part(pColumn)
{
    // Later cells reuse the list; while it is empty, each new cell tries the load again.
    if (!var_PartTypes.isEmpty())
        return;
    // Without the part-type model the list stays empty.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES);
    if (!model)
        return;
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < model->rowCount(); ++row)
        var_PartTypes.append(model->index(row, 0).data(Qt::DisplayRole).toString().trimmed());
}

void KR_Item_Part_Type::setData(const QVariant& value, int role)
{
    KR_Item_Part::setData(value, role);
    if (!func_IsSourceRole(role))
        return;
    func_SetOwnData(QVariant(), Qt::DecorationRole);
    // The type names were trimmed but the value is not, and the match is exact and case-sensitive.
    if (!var_PartTypes.contains(data(ROLE_VALUE).toString(), Qt::CaseSensitive))
        func_SetOwnData(var_IconWarning, Qt::DecorationRole);
}
} // namespace Order
