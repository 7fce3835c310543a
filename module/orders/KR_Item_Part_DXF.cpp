/*
 * Keeps the drawing state as the DXF source and shows it only as an icon; the cell's text is
 * always empty.
 */
#include "KR_Item_Part_DXF.h"

#include "KR_OrderIcons.h"

namespace Order
{
KR_Item_Part_DXF::KR_Item_Part_DXF(int pColumn)
    : KR_Item_Part(pColumn)
{
}

QVariant KR_Item_Part_DXF::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    return KR_Item_Part::data(role);
}

void KR_Item_Part_DXF::setData(const QVariant& value, int role)
{
    if (role != ROLE_DXF) {
        KR_Item_Part::setData(value, role);
        return;
    }
    const int state = value.toInt();
    // The state is stored directly, outside the base rules, so setting it neither clears NEW nor
    // refreshes colour or tooltip.
    var_Values[ROLE_DXF - ROLE_DEF] = QVariant(state);
    switch (state) {
    case 1: func_SetOwnData(var_IconDxfOk, Qt::DecorationRole); break;
    case 2: func_SetOwnData(var_IconDxfWarning, Qt::DecorationRole); break;
    case 3: func_SetOwnData(var_IconDxfError, Qt::DecorationRole); break;
    // Any other value, 0 or a non-number included, shows the none icon.
    default: func_SetOwnData(var_IconDxfNone, Qt::DecorationRole); break;
    }
}
} // namespace Order
