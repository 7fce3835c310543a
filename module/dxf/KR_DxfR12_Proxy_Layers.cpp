/*
 * A sorting proxy for the layer table. Columns 1 and 2 sort by their flag, with ties broken by the
 * layer name in column 0. Any other column uses Qt's default comparison.
 */
#include "KR_DxfR12_Proxy_Layers.h"

KR_DxfR12_Proxy_Layers::KR_DxfR12_Proxy_Layers(QObject* pParent, int pColumn)
    : KR_DxfR12_Proxy_Base(pParent, pColumn)
{
}

bool KR_DxfR12_Proxy_Layers::lessThan(const QModelIndex& pLeft, const QModelIndex& pRight) const
{
    // Both indexes must lie in the same flag column. A mixed pair, or any other column, falls
    // through to Qt's ordering.
    if (pLeft.isValid() && pRight.isValid() && pLeft.column() == pRight.column()
        && (pLeft.column() == 1 || pLeft.column() == 2)) {
        const bool leftFlag = pLeft.data(Qt::UserRole + 4).toBool();
        const bool rightFlag = pRight.data(Qt::UserRole + 4).toBool();
        // Returning the left flag puts a set flag first, so flagged layers come ahead of unflagged
        // ones.
        if (leftFlag != rightFlag)
            return leftFlag;
        const QString leftName = sourceModel()->index(pLeft.row(), 0, pLeft.parent()).data(Qt::DisplayRole).toString();
        const QString rightName
            = sourceModel()->index(pRight.row(), 0, pRight.parent()).data(Qt::DisplayRole).toString();
        // The comparison is case-sensitive by code unit, so "Z" sorts before "a".
        return QString::compare(leftName, rightName, Qt::CaseSensitive) < 0;
    }
    return QSortFilterProxyModel::lessThan(pLeft, pRight);
}
