/*
 * Serves a size as a double under ROLE_VALUE, as precision text under the display and edit roles,
 * and its mark under ROLE_MARK; storing is left to KR_Item_SlabDublicate.
 */
#include "KR_Item_SlabStock_SizeCLI.h"

#include "TQuenlow_NS.h"

KR_Item_SlabStock_SizeCLI::KR_Item_SlabStock_SizeCLI() = default;

QVariant KR_Item_SlabStock_SizeCLI::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TQuenlow_NS::func_NumberToText(var_Value.toDouble(), TQuenlow_NS::var_PrecisionSlabStock);
    case ROLE_VALUE: return var_Value.toDouble();
    case ROLE_MARK: return var_Mark;
    default: return QStandardItem::data(role);
    }
}
