/*
 * Narrows the strip rows to the strips of one group. Each source row keeps its group id in the
 * UserRole of column 0, and a new id reruns the filter at once through invalidateFilter.
 */
#include "KR_ProxyModel_Strips.h"

#include "KR_ProxyModel_Nesting.h"

namespace Nesting
{
KR_ProxyModel_Strips::KR_ProxyModel_Strips(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting reads UserRole + 1, not the shown text.
    setSortRole(Qt::UserRole + 1);
}

QVariant KR_ProxyModel_Strips::headerData(int section, Qt::Orientation orientation, int role) const
{
    return func_NestingHeaderData(this, section, orientation, role);
}

void KR_ProxyModel_Strips::func_SetGroupFilter(int pGroupId)
{
    var_GroupFilter = pGroupId;
    invalidateFilter();
}

bool KR_ProxyModel_Strips::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (var_GroupFilter < 0)
        return true;
    if (var_GroupFilter == 0)
        return false;
    return sourceModel()->index(source_row, 0, source_parent).data(Qt::UserRole).toInt() == var_GroupFilter;
}
} // namespace Nesting
