/*
 * Splits a two-level strips report into a standard and a non-standard view. Top-level rows are
 * groups whose column 5 text decides the view, and child rows carry a flag in column 5. A group's
 * quantity columns and tick are not read from the source but derived from the children this proxy
 * shows, and ticking a group writes the tick to each shown child.
 */
#include "KR_ProxyModel_StripReport.h"

#include "KR_Item_Strip.h"
#include "TQuenlow_SlabStock.h"

KR_ProxyModel_StripReport::KR_ProxyModel_StripReport(QObject* parent, bool pStandard)
    : QSortFilterProxyModel(parent)
    , var_IsStandard(pStandard)
{
}

bool KR_ProxyModel_StripReport::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    const QModelIndex kind = sourceModel()->index(source_row, 5, source_parent);
    if (!source_parent.isValid()) {
        const QString text = kind.data(Qt::DisplayRole).toString();
        // Groups marked "STD" or "NON" appear in one view only; any other text keeps the group in
        // both views.
        if (text == QLatin1String("STD"))
            return var_IsStandard;
        if (text == QLatin1String("NON"))
            return !var_IsStandard;
        return true;
    }
    // For child rows, the column 5 display value read as a bool must match the view.
    return kind.data(Qt::DisplayRole).toBool() == var_IsStandard;
}

bool KR_ProxyModel_StripReport::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    // Children keep their source order (row, then column); groups are ordered by the integer
    // func_GetSlabValue_ByColour returns for their display text and column 11, a non-numeric value
    // counting as 0.
    if (source_left.parent().isValid())
        return source_left < source_right;
    const int left = TQuenlow_NS::func_GetSlabValue_ByColour(source_left.data(Qt::DisplayRole).toString(), 11).toInt();
    const int right = TQuenlow_NS::func_GetSlabValue_ByColour(source_right.data(Qt::DisplayRole).toString(), 11).toInt();
    return left < right;
}

Qt::CheckState KR_ProxyModel_StripReport::func_GroupCheckState(const QModelIndex& pGroup) const
{
    const QModelIndex group = pGroup.sibling(pGroup.row(), 0);
    const int rows = rowCount(group);
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (index(row, 0, group).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ++checked;
    }
    // Only children passing the filter are counted, and a group without shown children reads as
    // unchecked. For example, 2 of 3 ticked gives PartiallyChecked.
    if (checked == 0)
        return Qt::Unchecked;
    return checked < rows ? Qt::PartiallyChecked : Qt::Checked;
}

QVariant KR_ProxyModel_StripReport::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && !index.parent().isValid()) {
        const int column = index.column();
        // Columns 2 to 4 of a group sum ROLE_STRIPS_QTY of its shown children in the same column:
        // 0 gives "---", 1 gives "1 strip" and 3 gives "3 strips".
        if (role == Qt::DisplayRole && column >= 2 && column <= 4) {
            const QModelIndex group = index.sibling(index.row(), 0);
            qint64 sum = 0;
            for (int row = 0, rows = rowCount(group); row < rows; ++row)
                sum += this->index(row, column, group).data(KR_Item_Strip::ROLE_STRIPS_QTY).toLongLong();
            if (sum == 0)
                return QStringLiteral("---");
            return (sum == 1 ? QStringLiteral("%1 strip") : QStringLiteral("%1 strips")).arg(sum);
        }
        if (role == Qt::CheckStateRole && column == 0)
            return int(func_GroupCheckState(index));
    }
    return QSortFilterProxyModel::data(index, role);
}

void KR_ProxyModel_StripReport::func_GroupChanged(const QModelIndex& pGroup)
{
    // Writes an empty decoration to the group's column 0 through the base setData; its result is
    // not used.
    QSortFilterProxyModel::setData(pGroup.sibling(pGroup.row(), 0), QVariant(), Qt::DecorationRole);
}

bool KR_ProxyModel_StripReport::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check states get the group handling; every other role goes straight to the base.
    if (role != Qt::CheckStateRole)
        return QSortFilterProxyModel::setData(index, value, role);
    if (index.parent().isValid()) {
        // The child's own result is not checked; true is returned and the parent group is passed
        // to func_GroupChanged.
        QSortFilterProxyModel::setData(index, value, role);
        func_GroupChanged(index.parent());
        return true;
    }
    const QModelIndex group = index.sibling(index.row(), 0);
    // Children hidden by the filter keep their tick, and the group's derived state then follows
    // the shown ones only.
    for (int row = 0, rows = rowCount(group); row < rows; ++row)
        QSortFilterProxyModel::setData(this->index(row, 0, group), value, Qt::CheckStateRole);
    func_GroupChanged(group);
    return true;
}
