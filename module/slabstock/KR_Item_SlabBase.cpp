/*
 * Routes the display, edit and ROLE_VALUE roles to the one member var_Value, so all three read
 * what any of them last stored; QStandardItem keeps every other role.
 */
#include "KR_Item_SlabBase.h"

KR_Item_SlabBase::KR_Item_SlabBase() = default;

QVariant KR_Item_SlabBase::data(int role) const
{
    if (func_IsValueRole(role))
        return var_Value;
    return QStandardItem::data(role);
}

void KR_Item_SlabBase::setData(const QVariant& value, int role)
{
    if (func_IsValueRole(role)) {
        var_Value = value;
        return;
    }
    QStandardItem::setData(value, role);
}
