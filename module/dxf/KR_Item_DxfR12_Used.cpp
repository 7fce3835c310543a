/*
 * Counts how many users a row has and shows a check while there is at least one; the cell cannot
 * be edited.
 */
#include "KR_Item_DxfR12_Used.h"

#include "KR_DxfR12_Icons.h"

KR_Item_DxfR12_Used::KR_Item_DxfR12_Used()
{
    func_SetDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    func_SetTextFromValue(false);
    setEditable(false);
}

void KR_Item_DxfR12_Used::setData(const QVariant& pValue, int pRole)
{
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != ROLE_VALUE) {
        KR_Item_DxfR12::setData(pValue, pRole);
        return;
    }
    // Example: true, true, false leave a count of 1, still checked; a false at count 0 changes
    // nothing, so the count never goes negative.
    if (pValue.toBool())
        ++var_Count;
    else if (var_Count > 0)
        --var_Count;
    if (var_Count > 0) {
        QStandardItem::setData(KR_DxfR12_Icons::func_Check(), Qt::DecorationRole);
        var_Value = true;
    } else {
        QStandardItem::setData(QIcon(), Qt::DecorationRole);
        var_Value = false;
    }
    QStandardItem::setData(QString(), Qt::DisplayRole);
}
