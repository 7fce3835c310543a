/*
 * A right-aligned length cell that starts at 0.0. Its display and edit text come from
 * func_NumberToText at var_PrecisionOrder, while the user roles return the stored number.
 */
#include "KR_Item_Size.h"

#include "TQuenlow_NS.h"

KR_Item_Size::KR_Item_Size()
{
    var_Value = 0.0;
    QStandardItem::setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

QVariant KR_Item_Size::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return TQuenlow_NS::func_NumberToText(var_Value.toDouble(), TQuenlow_NS::var_PrecisionOrder);
    return KR_Item_Base::data(role);
}
