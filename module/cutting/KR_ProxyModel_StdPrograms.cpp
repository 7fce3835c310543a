/*
 * Sort and filter proxy over the standing programs. Each row reads its program values from column
 * 0 and its manifest lists from column 1, and must pass every filter that is set. Column 0 sorts
 * by reworks count, highest first, then by a slab stock field. Column 1 sorts by earliest manifest
 * date, with undated rows first. Rows are numbered by their place in the proxy.
 */
#include "KR_ProxyModel_StdPrograms.h"

#include "KR_Item_StdPrg.h"
#include "TQuenlow_SlabStock.h"

KR_ProxyModel_StdPrograms::KR_ProxyModel_StdPrograms(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

KR_ProxyModel_StdPrograms::~KR_ProxyModel_StdPrograms() = default;

QVariant KR_ProxyModel_StdPrograms::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Numbers rows by their position in the proxy, so after sorting or filtering they still read
    // 1, 2, 3 instead of source row numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool KR_ProxyModel_StdPrograms::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex program = sourceModel()->index(sourceRow, 0, sourceParent);
    const QModelIndex manifests = sourceModel()->index(sourceRow, 1, sourceParent);
    // Material and colour must match exactly, including letter case.
    if (!var_Filter_Material.isEmpty() && program.data(Qt::UserRole + 3).toString() != var_Filter_Material)
        return false;
    if (!var_Filter_Colour.isEmpty() && program.data(Qt::UserRole + 4).toString() != var_Filter_Colour)
        return false;
    // Both sides at one precision, so a 12.7 mm slab is found.
    if (!var_Filter_Thickness.isEmpty()
        && KR_Item_StdPrg::func_ThicknessText(program.data(Qt::UserRole + 5).toDouble())
               != KR_Item_StdPrg::func_ThicknessText(var_Filter_Thickness.toDouble()))
        return false;
    // The date filter passes a row if any one of its manifest dates equals the filter date.
    if (var_Filter_Manifest.isValid()) {
        bool found = false;
        const QVariantList dates = manifests.data(Qt::UserRole + 2).toList();
        for (const QVariant& date : dates)
            found = found || date.toDate() == var_Filter_Manifest;
        if (!found)
            return false;
    }
    // The order filter needs an exact text match against every order under every date of the row.
    if (!var_Filter_Order.isEmpty()) {
        bool found = false;
        const QVariantList orders = manifests.data(Qt::UserRole + 3).toList();
        for (const QVariant& order : orders)
            found = found || order.toString() == var_Filter_Order;
        if (!found)
            return false;
    }
    return true;
}

bool KR_ProxyModel_StdPrograms::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (left.column() == 0) {
        // More reworks sort first in ascending order; for example, a row with 3 comes before a row
        // with 1.
        const int leftReworks = left.data(Qt::UserRole + 6).toInt();
        const int rightReworks = right.data(Qt::UserRole + 6).toInt();
        if (leftReworks != rightReworks)
            return leftReworks > rightReworks;
        // Ties on reworks fall back to the slab stock's field 11 for each row's SKU, compared as
        // integers.
        const int leftSort = TQuenlow_NS::func_GetSlabValue_BySKU(left.data(Qt::UserRole + 2).toString(), 11).toInt();
        const int rightSort = TQuenlow_NS::func_GetSlabValue_BySKU(right.data(Qt::UserRole + 2).toString(), 11).toInt();
        return leftSort < rightSort;
    }
    if (left.column() == 1) {
        const QDate leftDate = left.data(Qt::UserRole + 1).toDate();
        const QDate rightDate = right.data(Qt::UserRole + 1).toDate();
        // Undated rows sort before dated ones. Two undated rows compare false both ways, so they
        // count as equal.
        if (!leftDate.isValid() || !rightDate.isValid())
            return !leftDate.isValid() && rightDate.isValid();
        return leftDate < rightDate;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
