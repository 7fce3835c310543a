/*
 * Edge cell that shows no text, only an icon chosen from its effective value.
 */
#include "KR_Item_Part_Edge.h"

#include "KR_OrderIcons.h"

namespace Order
{
KR_Item_Part_Edge::KR_Item_Part_Edge(int pColumn)
    : KR_Item_Part(pColumn)
{
    func_SetOwnData(var_IconEdgeRaw, Qt::DecorationRole);
}

QVariant KR_Item_Part_Edge::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    return KR_Item_Part::data(role);
}

void KR_Item_Part_Edge::setData(const QVariant& value, int role)
{
    KR_Item_Part::setData(value, role);
    // After any source change the icon follows ROLE_VALUE: true is polished, while false or
    // invalid is raw.
    if (func_IsSourceRole(role))
        func_SetOwnData(data(ROLE_VALUE).toBool() ? var_IconEdgePolished : var_IconEdgeRaw, Qt::DecorationRole);
}
} // namespace Order
