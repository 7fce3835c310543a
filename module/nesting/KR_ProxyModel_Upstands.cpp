/*
 * Splits the upstand group rows between two proxies by width: mode 0 keeps the rows whose column 4
 * width is a standard width, and any other mode keeps the rest. The width list is static and
 * shared by every instance, so one call sets it for both proxies. Each proxy only applies a new
 * list when its own filter runs again.
 */
#include "KR_ProxyModel_Upstands.h"

#include "KR_ProxyModel_Nesting.h"

namespace Nesting
{
QList<double> KR_ProxyModel_Upstands::var_StdWidths;

KR_ProxyModel_Upstands::KR_ProxyModel_Upstands(QObject* parent, int pMode)
    : QSortFilterProxyModel(parent), var_Mode(pMode)
{
    setSortRole(Qt::UserRole + 1);
}

QVariant KR_ProxyModel_Upstands::headerData(int section, Qt::Orientation orientation, int role) const
{
    return func_NestingHeaderData(this, section, orientation, role);
}

void KR_ProxyModel_Upstands::func_SetStdWidths(const QList<double>& pWidths)
{
    var_StdWidths = pWidths;
}

bool KR_ProxyModel_Upstands::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // With no standard widths known, mode 0 shows nothing and every other mode shows every row.
    if (var_StdWidths.isEmpty())
        return var_Mode != 0;
    const bool found =
        var_StdWidths.contains(sourceModel()->index(source_row, 4, source_parent).data(Qt::UserRole).toDouble());
    return var_Mode == 0 ? found : !found;
}

bool KR_ProxyModel_Upstands::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    const int column = source_left.column();
    if (column == source_right.column() && column >= 3 && column <= 5)
        return source_left.data(Qt::UserRole).toDouble() < source_right.data(Qt::UserRole).toDouble();
    return QSortFilterProxyModel::lessThan(source_left, source_right);
}
} // namespace Nesting
