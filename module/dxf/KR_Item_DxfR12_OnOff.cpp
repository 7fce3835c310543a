/*
 * Stores an on/off flag as a bool and shows it as a sun icon with no text.
 */
#include "KR_Item_DxfR12_OnOff.h"

#include "KR_DxfR12_Icons.h"

KR_Item_DxfR12_OnOff::KR_Item_DxfR12_OnOff()
{
    func_SetDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    func_SetTextFromValue(false);
}

void KR_Item_DxfR12_OnOff::setData(const QVariant& pValue, int pRole)
{
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != ROLE_VALUE) {
        KR_Item_DxfR12::setData(pValue, pRole);
        return;
    }
    // The text is emptied so only the icon shows. Any value is reduced to a bool, which becomes
    // the cell's value.
    QStandardItem::setData(QString(), Qt::DisplayRole);
    const bool on = pValue.toBool();
    var_Value = on;
    QStandardItem::setData(on ? KR_DxfR12_Icons::func_SunOn() : KR_DxfR12_Icons::func_SunOff(), Qt::DecorationRole);
}
