/*
 * Filters and sorts a parts table for the manifest views. Each setter compares its new value with
 * the stored one and, only on a change, runs func_Refilter, which emits
 * signal_ProxyFiltering(true, 0), stores the value, re-runs the row filter and emits
 * signal_ProxyFiltering(false, visible rows). filterAcceptsRow reads every criterion from the
 * source cells, and lessThan orders column 0 by date, order and a third key, while other columns
 * sort on UserRole + 7.
 */
#include "KR_ProxyModel_Parts.h"

namespace Manifests
{
KR_ProxyModel_Parts::KR_ProxyModel_Parts(QObject* parent, bool allOrders)
    : QSortFilterProxyModel(parent)
    , var_AllOrders(allOrders)
{
    // Role the base comparison uses for every pair that is not two column 0 cells; lessThan
    // handles those itself.
    setSortRole(Qt::UserRole + 7);
}

// The change runs between the two signals, so a listener sees the begin signal before any filter
// field changes, and the end signal carries the row count after refiltering.
template <typename Change> void KR_ProxyModel_Parts::func_Refilter(Change pChange)
{
    emit signal_ProxyFiltering(true, 0);
    pChange();
    invalidateRowsFilter();
    emit signal_ProxyFiltering(false, rowCount());
}

void KR_ProxyModel_Parts::func_InvalidateFilter()
{
    emit signal_ProxyFiltering(true, 0);
    invalidateRowsFilter();
    // Unlike func_Refilter, this also re-sorts on column 0 ascending, so the date, order and
    // third-key order of lessThan is applied again.
    sort(0, Qt::AscendingOrder);
    emit signal_ProxyFiltering(false, rowCount());
}

void KR_ProxyModel_Parts::func_SetFilter(bool pShowFinished)
{
    if (pShowFinished != var_ShowFinished)
        func_Refilter([&] { var_ShowFinished = pShowFinished; });
}

void KR_ProxyModel_Parts::func_SetFilter(const QString& pMaterial, const QString& pColour)
{
    if (pMaterial != var_Material || pColour != var_Colour)
        func_Refilter([&] {
            var_Material = pMaterial;
            var_Colour = pColour;
        });
}

void KR_ProxyModel_Parts::func_SetFilter(const QSize& pSize)
{
    if (pSize != var_BoundBox)
        func_Refilter([&] { var_BoundBox = pSize; });
}

void KR_ProxyModel_Parts::func_SetManifestOrder(const QDate& pDate, const QString& pOrder)
{
    if (pDate != var_Manifest || pOrder != var_Order)
        func_Refilter([&] {
            var_Manifest = pDate;
            var_Order = pOrder;
        });
}

bool KR_ProxyModel_Parts::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    const QAbstractItemModel* model = sourceModel();
    auto cell = [&](int pColumn, int pRole) { return model->index(source_row, pColumn, source_parent).data(pRole); };
    // Rows whose column 9 UserRole value is a non-empty text are hidden unless var_ShowFinished is
    // set; an empty material or colour filter matches every row.
    if (!var_ShowFinished && !cell(9, Qt::UserRole).toString().isEmpty())
        return false;
    if (!var_Material.isEmpty() && cell(4, Qt::UserRole + 8).toString() != var_Material)
        return false;
    if (!var_Colour.isEmpty() && cell(4, Qt::UserRole + 9).toString() != var_Colour)
        return false;
    // A negative side (the default -1 x -1) turns the box test off. Either orientation may fit:
    // for a 100 x 50 box, length 40 and width 90 fail 40<=100 && 90<=50 but pass 90<=100 &&
    // 40<=50, so the row stays.
    if (var_BoundBox.width() >= 0 && var_BoundBox.height() >= 0) {
        const double length = cell(5, Qt::UserRole).toDouble();
        const double width = cell(6, Qt::UserRole).toDouble();
        const double W = var_BoundBox.width();
        const double H = var_BoundBox.height();
        if (!((length <= W && width <= H) || (width <= W && length <= H)))
            return false;
    }
    // With all orders, the date and order of column 0 are not checked; otherwise both must equal
    // var_Manifest and var_Order exactly.
    if (var_AllOrders)
        return true;
    return cell(0, Qt::UserRole + 8).toDate() == var_Manifest && cell(0, Qt::UserRole + 9).toString() == var_Order;
}

bool KR_ProxyModel_Parts::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    // Pairs with any column other than 0 fall back to the base comparison on the sort role.
    if (source_left.column() != 0 || source_right.column() != 0)
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    const QDate leftDate = source_left.data(Qt::UserRole + 8).toDate();
    const QDate rightDate = source_right.data(Qt::UserRole + 8).toDate();
    if (leftDate != rightDate)
        return leftDate < rightDate;
    const int order = QString::compare(source_left.data(Qt::UserRole + 9).toString(),
                                       source_right.data(Qt::UserRole + 9).toString(), Qt::CaseSensitive);
    if (order != 0)
        return order < 0;
    return QString::compare(source_left.data(Qt::UserRole + 10).toString(),
                            source_right.data(Qt::UserRole + 10).toString(), Qt::CaseSensitive)
           < 0;
}

QVariant KR_ProxyModel_Parts::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers number the shown rows from 1 in proxy order, whatever their source rows.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}
} // namespace Manifests
