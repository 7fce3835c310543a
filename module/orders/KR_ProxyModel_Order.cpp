/*
 * Sorts the order table by comparing ROLE_VALUE as numbers for columns 3 to 5 when both indexes
 * are in the same column. All other comparisons use the default.
 */
#include "KR_ProxyModel_Order.h"

#include "KR_Item_Part.h"

namespace Order
{
KR_ProxyModel_Order::KR_ProxyModel_Order(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

bool KR_ProxyModel_Order::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    const int column = source_left.column();
    if (column == source_right.column() && column >= 3 && column <= 5)
        return source_left.data(ROLE_VALUE).toDouble() < source_right.data(ROLE_VALUE).toDouble();
    return QSortFilterProxyModel::lessThan(source_left, source_right);
}
} // namespace Order
