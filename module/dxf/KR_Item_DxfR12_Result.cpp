/*
 * Shows a bool as a check icon or a delete icon with empty text; the cell cannot be edited.
 */
#include "KR_Item_DxfR12_Result.h"

#include "KR_DxfR12_Icons.h"

KR_Item_DxfR12_Result::KR_Item_DxfR12_Result()
{
    func_SetDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    func_SetTextFromValue(false);
    setEditable(false);
}

void KR_Item_DxfR12_Result::setData(const QVariant& pValue, int pRole)
{
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != ROLE_VALUE) {
        KR_Item_DxfR12::setData(pValue, pRole);
        return;
    }
    // Only the icon and the emptied text change; the value passed is read just to choose the icon.
    QStandardItem::setData(pValue.toBool() ? KR_DxfR12_Icons::func_Check() : KR_DxfR12_Icons::func_Delete(),
                           Qt::DecorationRole);
    QStandardItem::setData(QString(), Qt::DisplayRole);
}
