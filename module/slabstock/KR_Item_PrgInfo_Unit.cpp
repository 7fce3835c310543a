/*
 * Shows the stored number as text in the order precision for the display and edit roles, and an
 * empty string while no value is held; KR_Item_PrgInfo answers every other role.
 */
#include "KR_Item_PrgInfo_Unit.h"

#include "TQuenlow_NS.h"

KR_Item_PrgInfo_Unit::KR_Item_PrgInfo_Unit(int pItemType)
    : KR_Item_PrgInfo(pItemType)
{
}

QVariant KR_Item_PrgInfo_Unit::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (!var_Value.isValid())
            return QString();
        return TQuenlow_NS::func_NumberToText(var_Value.toDouble(), TQuenlow_NS::var_PrecisionOrder);
    }
    return KR_Item_PrgInfo::data(role);
}
