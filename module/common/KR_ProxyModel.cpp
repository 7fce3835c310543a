/*
 * Proxy base that numbers rows from 1 and keeps per-column accepted values. Only func_UpdateFilter
 * re-filters, and only when var_FilterActive is set, so filter edits take effect after that call.
 */
#include "KR_ProxyModel.h"

KR_ProxyModel::KR_ProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

KR_ProxyModel::~KR_ProxyModel() = default;

QVariant KR_ProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0 is shown as 1, counting proxy rows in their sorted, filtered order.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void KR_ProxyModel::func_UpdateFilter()
{
    if (var_FilterActive)
        invalidate();
}

void KR_ProxyModel::func_SetFilter(int pColumn, const QStringList& pValues) { var_Filters.insert(pColumn, pValues); }

void KR_ProxyModel::func_SetFirstFilter(const QStringList& pValues)
{
    if (var_Filters.isEmpty())
        return;
    // QMap keys are ordered, so firstKey is the lowest filtered column.
    func_SetFilter(var_Filters.firstKey(), pValues);
}

void KR_ProxyModel::func_RemoveFilter(int pColumn) { var_Filters.remove(pColumn); }
