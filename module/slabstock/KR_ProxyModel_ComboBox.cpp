#include "KR_ProxyModel_ComboBox.h"

#include "KR_Item_SlabBase.h"

#include <QMutex>
#include <QMutexLocker>

QMap<int, QVariantList> KR_ProxyModel_ComboBox::var_ComboValues;
QMap<int, int> KR_ProxyModel_ComboBox::var_ComboState;

namespace
{
// The class-wide maps are shared by the models of every thread.
QMutex var_Mutex_Combo;
} // namespace

KR_ProxyModel_ComboBox::KR_ProxyModel_ComboBox(QObject* pParent, int pColumn)
    : KR_ProxyModel(pParent), var_Column(pColumn)
{
    var_FilterActive = true;
    func_SetFilter(pColumn, QStringList());
    QMutexLocker locker(&var_Mutex_Combo);
    if (!var_ComboValues.contains(pColumn))
        var_ComboValues.insert(pColumn, QVariantList());
    if (!var_ComboState.contains(pColumn))
        var_ComboState.insert(pColumn, 0);
}

bool KR_ProxyModel_ComboBox::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (var_Updating || !var_FilterActive)
        return true;
    const QModelIndex cell = sourceModel()->index(source_row, var_Column, source_parent);
    QMutexLocker locker(&var_Mutex_Combo);
    switch (var_ComboState.value(var_Column)) {
    case 0: {
        const QVariant value = cell.data(KR_Item_SlabBase::ROLE_VALUE);
        QVariantList& values = var_ComboValues[var_Column];
        if (values.contains(value))
            return false;
        values.append(value);
        sourceModel()->setData(cell, 1, KR_Item_SlabBase::ROLE_MARK);
        return true;
    }
    case 1: return cell.data(KR_Item_SlabBase::ROLE_MARK).toInt() != 0;
    default: return true;
    }
}

void KR_ProxyModel_ComboBox::slot_ModelUpdate(bool pStarted)
{
    if (pStarted) {
        var_Updating = true;
        // Meanwhile every row passes and the whole is filtered and sorted
        // again at the end: the rows that arrive are not sorted meanwhile.
        if (sortColumn() >= 0) {
            var_SortColumn = sortColumn();
            var_SortOrder = sortOrder();
            sort(-1, var_SortOrder);
        }
        func_ClearComboValues();
        QMutexLocker locker(&var_Mutex_Combo);
        var_ComboState[var_Column] = 0;
        return;
    }
    var_Updating = false;
    // The proxy filters lazily: rowCount() runs the filter now, while the
    // column is still collecting, so that the first row of each value is marked.
    invalidate();
    rowCount();
    if (var_SortColumn >= 0)
        sort(std::exchange(var_SortColumn, -1), var_SortOrder);
    func_ClearComboValues();
    QMutexLocker locker(&var_Mutex_Combo);
    var_ComboState[var_Column] = 1;
}

void KR_ProxyModel_ComboBox::func_ClearComboValues()
{
    QMutexLocker locker(&var_Mutex_Combo);
    var_ComboValues[var_Column].clear();
}
