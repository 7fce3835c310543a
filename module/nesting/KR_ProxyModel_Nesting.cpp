/*
 * A sort/filter proxy over the nesting production list. It filters rows by the part type in column
 * 3 and numbers the vertical header from 1. It sorts listed columns by their own value first and
 * then by date, order and part. It also hands out each visible row's metadata pack from column 12.
 */
#include "KR_ProxyModel_Nesting.h"

#include <QDate>

namespace Nesting
{
QVariant func_NestingHeaderData(const QSortFilterProxyModel* pProxy, int section, Qt::Orientation orientation,
                                int role)
{
    // Row numbers follow the proxy's order, so section 0 shows 1. Other requests go to the base
    // class by a qualified call.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return uint(section + 1);
    return pProxy->QSortFilterProxyModel::headerData(section, orientation, role);
}

namespace
{
// -1 left first, 1 right first, 0 equal.
template <typename T> int compare(const T& pLeft, const T& pRight)
{
    if (pLeft < pRight)
        return -1;
    if (pRight < pLeft)
        return 1;
    return 0;
}

int compareText(const QString& pLeft, const QString& pRight)
{
    const int result = QString::compare(pLeft, pRight, Qt::CaseSensitive);
    // Reduces QString::compare to -1, 0 or 1 so it fits into the tie-break lists.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

struct RowKeys
{
    QDate date;
    qulonglong order;
    QString part;
};

RowKeys keys(const QAbstractItemModel* pModel, int pRow, const QModelIndex& pParent)
{
    // Column 0 gives a date and column 2 a part text. Column 1 is compared as a number, so order
    // "9" sorts before "10", and text that is not a number counts as 0.
    return {pModel->index(pRow, 0, pParent).data(Qt::UserRole).toDate(),
            pModel->index(pRow, 1, pParent).data(Qt::UserRole).toString().toULongLong(),
            pModel->index(pRow, 2, pParent).data(Qt::UserRole).toString()};
}

QString slabKeys(const QModelIndex& pIndex)
{
    // QVariantMap keys come out sorted, so the same set of slabs always gives the same text.
    return pIndex.data(Qt::UserRole + 9).toMap().keys().join(QStringLiteral(" | "));
}
} // namespace

KR_ProxyModel_Nesting::KR_ProxyModel_Nesting(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Columns that lessThan does not handle itself sort by UserRole + 1.
    setSortRole(Qt::UserRole + 1);
}

QVariant KR_ProxyModel_Nesting::headerData(int section, Qt::Orientation orientation, int role) const
{
    return func_NestingHeaderData(this, section, orientation, role);
}

void KR_ProxyModel_Nesting::func_SetTypes(const QStringList& pTypes)
{
    var_Types = pTypes;
    // Re-runs the filter so a new type list applies at once.
    invalidateFilter();
}

KR_Nesting_MDPack KR_ProxyModel_Nesting::func_GetMetaData(int pRow) const
{
    // A row outside the proxy's range returns an empty pack. Otherwise the pack stored in column
    // 12 under UserRole + 10 is returned.
    if (pRow < 0 || pRow >= rowCount())
        return KR_Nesting_MDPack();
    return index(pRow, 12).data(Qt::UserRole + 10).value<KR_Nesting_MDPack>();
}

bool KR_ProxyModel_Nesting::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // An empty type list accepts every row.
    if (var_Types.isEmpty())
        return true;
    return var_Types.contains(sourceModel()->index(source_row, 3, source_parent).data(Qt::UserRole).toString());
}

bool KR_ProxyModel_Nesting::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    const int column = source_left.column();
    // Different columns, or a column outside the list, fall back to the base comparison with the
    // sort role.
    if (column != source_right.column() || !QList<int>{0, 1, 2, 6, 7, 8, 9, 11}.contains(column))
        return QSortFilterProxyModel::lessThan(source_left, source_right);

    const RowKeys left = keys(sourceModel(), source_left.row(), source_left.parent());
    const RowKeys right = keys(sourceModel(), source_right.row(), source_right.parent());
    const int byDate = compare(left.date, right.date);
    const int byOrder = compare(left.order, right.order);
    const int byPart = compareText(left.part, right.part);

    QList<int> order;
    switch (column) {
    case 0:
        order = {byDate, byOrder, byPart};
        break;
    case 1:
        order = {byOrder, byDate, byPart};
        break;
    case 2:
        order = {byPart, byDate, byOrder};
        break;
    case 6:
        // Column 6 compares integers, and ties fall to date, order, then part.
        order = {compare(source_left.data(Qt::UserRole).toInt(), source_right.data(Qt::UserRole).toInt()), byDate,
                 byOrder, byPart};
        break;
    case 11:
        order = {compareText(slabKeys(source_left), slabKeys(source_right)), byDate, byOrder, byPart};
        break;
    default: {
        bool leftOk = false;
        bool rightOk = false;
        const double leftValue = source_left.data(Qt::UserRole).toDouble(&leftOk);
        const double rightValue = source_right.data(Qt::UserRole).toDouble(&rightOk);
        // For columns 7, 8 and 9, a non-numeric value on either side gives false both ways, so
        // such a row counts as equal to every other.
        if (!leftOk || !rightOk)
            return false;
        order = {compare(leftValue, rightValue), byDate, byOrder, byPart};
    }
    }
    // The first non-zero result decides. Rows equal on every key give false.
    for (const int result : order)
        if (result != 0)
            return result < 0;
    return false;
}
} // namespace Nesting
