/*
 * Proxy over KR_Model_Feeder that shows only the rows whose line id in column 3 is in its filter
 * set. It sorts rows flagged for reworks first, then by priority on the PROGRAM column, then by
 * KR_ProxyModel's own comparison.
 */
#include "KR_ProxyModel_Feeder.h"

KR_ProxyModel_Feeder::KR_ProxyModel_Feeder(QObject* parent)
    : KR_ProxyModel(parent)
{
    setSortRole(Qt::UserRole + 1);
}

bool KR_ProxyModel_Feeder::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString line = sourceModel()->index(sourceRow, 3, sourceParent).data(Qt::DisplayRole).toString();
    // With the filter off every row passes; the line id is read either way.
    if (!var_FilterActive)
        return true;
    // A row passes only if its line id text is one of those stored for column 3 in var_Filters.
    return var_Filters.value(3).contains(line);
}

bool KR_ProxyModel_Feeder::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int column = left.column();
    if (column == 3)
        return KR_ProxyModel::lessThan(left, right);
    const QModelIndex leftProgram = left.sibling(left.row(), 0);
    const QModelIndex rightProgram = right.sibling(right.row(), 0);
    const bool leftReworks = leftProgram.data(Qt::UserRole + 5).toBool();
    const bool rightReworks = rightProgram.data(Qt::UserRole + 5).toBool();
    // Returning leftReworks makes a flagged row compare as smaller, so it leads in ascending order
    // and trails in descending order.
    if (leftReworks != rightReworks)
        return leftReworks;
    // Priority breaks ties only on the PROGRAM column. For example, priorities 2 and 5 without
    // reworks put 2 first in ascending order. Other columns go to the base comparison after the
    // reworks check.
    if (column == 0) {
        const int leftPriority = leftProgram.data(Qt::UserRole + 7).toInt();
        const int rightPriority = rightProgram.data(Qt::UserRole + 7).toInt();
        if (leftPriority != rightPriority)
            return leftPriority < rightPriority;
    }
    return KR_ProxyModel::lessThan(left, right);
}
