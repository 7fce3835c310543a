/*
 * Reads the stored value as a double: the display and edit roles give it as text in the slab-stock
 * precision, and ROLE_VALUE gives the number itself.
 */
#include "KR_Item_SlabStock_CBox.h"

#include "TQuenlow_NS.h"

KR_Item_SlabStock_CBox::KR_Item_SlabStock_CBox() = default;

QVariant KR_Item_SlabStock_CBox::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TQuenlow_NS::func_NumberToText(var_Value.toDouble(), TQuenlow_NS::var_PrecisionSlabStock);
    case ROLE_VALUE: return var_Value.toDouble();
    default: return QStandardItem::data(role);
    }
}
