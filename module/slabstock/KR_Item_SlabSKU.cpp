/*
 * Answers and stores ROLE_MARK in its own int, converted with toInt, ahead of KR_Item_SlabBase,
 * which handles every other role, the value among them.
 */
#include "KR_Item_SlabSKU.h"

namespace SlabStock
{
KR_Item_SlabSKU::KR_Item_SlabSKU() = default;

QVariant KR_Item_SlabSKU::data(int role) const
{
    if (role == ROLE_MARK)
        return var_Mark;
    return KR_Item_SlabBase::data(role);
}

void KR_Item_SlabSKU::setData(const QVariant& value, int role)
{
    if (role == ROLE_MARK) {
        var_Mark = value.toInt();
        return;
    }
    KR_Item_SlabBase::setData(value, role);
}
} // namespace SlabStock
