#ifndef KR_ITEM_SLABBASE_H
#define KR_ITEM_SLABBASE_H

#include "TovikQuenlow_global.h"

#include <QStandardItem>
#include <QVariant>

// A slab-stock cell whose value is a member: the display, edit and stored
// roles read and replace it without change notifications; every other role
// is QStandardItem's own.
class TQUENLOW_EXPORT KR_Item_SlabBase : public QStandardItem
{
public:
    // The stored value and the first-of-value (or seen) mark.
    static constexpr int ROLE_VALUE = Qt::UserRole + 1;
    static constexpr int ROLE_MARK = Qt::UserRole + 2;

    KR_Item_SlabBase();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // Whether the role is one of the three that hold the value.
    static bool func_IsValueRole(int pRole)
    {
        return pRole == Qt::DisplayRole || pRole == Qt::EditRole || pRole == ROLE_VALUE;
    }

    QVariant var_Value;
};

#endif // KR_ITEM_SLABBASE_H
