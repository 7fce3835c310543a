/*
 * Answers and stores ROLE_MARK in the int var_Mark, converted with toInt so a non-number becomes
 * 0, ahead of KR_Item_SlabBase, which handles every other role.
 */
#include "KR_Item_SlabDublicate.h"

namespace SlabStock
{
KR_Item_SlabDublicate::KR_Item_SlabDublicate() = default;

QVariant KR_Item_SlabDublicate::data(int role) const
{
    if (role == ROLE_MARK)
        return var_Mark;
    return KR_Item_SlabBase::data(role);
}

void KR_Item_SlabDublicate::setData(const QVariant& value, int role)
{
    if (role == ROLE_MARK) {
        var_Mark = value.toInt();
        return;
    }
    KR_Item_SlabBase::setData(value, role);
}
} // namespace SlabStock
