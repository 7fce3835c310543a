#include "KR_ProxyModel_SlabStock.h"

#include "KR_Item_SlabBase.h"
#include "KR_Model_SlabStock.h"

KR_ProxyModel_SlabStock::KR_ProxyModel_SlabStock(QObject* pParent) : KR_ProxyModel(pParent) {}

bool KR_ProxyModel_SlabStock::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (!var_FilterActive || var_Filters.isEmpty())
        return true;
    const int column = var_Filters.firstKey();
    const QString text =
        sourceModel()->index(source_row, column, source_parent).data(KR_Item_SlabBase::ROLE_VALUE).toString().trimmed();
    return var_Filters.first().contains(text, Qt::CaseSensitive);
}

bool KR_ProxyModel_SlabStock::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    if (!source_left.isValid() || !source_right.isValid() || source_left.column() != source_right.column())
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    switch (source_left.column()) {
    case KR_Model_SlabStock::COL_COLOUR: return func_LessThan_ColourSKU(source_left, source_right);
    case KR_Model_SlabStock::COL_LEN:
    case KR_Model_SlabStock::COL_WTH:
    case KR_Model_SlabStock::COL_THK: {
        const double left = source_left.data(KR_Item_SlabBase::ROLE_VALUE).toDouble();
        const double right = source_right.data(KR_Item_SlabBase::ROLE_VALUE).toDouble();
        if (left != right)
            return left < right;
        return func_LessThan_ColourSKU(source_left, source_right);
    }
    default: return QSortFilterProxyModel::lessThan(source_left, source_right);
    }
}

bool KR_ProxyModel_SlabStock::func_LessThan_ColourSKU(const QModelIndex& pLeft, const QModelIndex& pRight) const
{
    const auto text = [](const QModelIndex& pIndex, int pColumn) {
        return pIndex.sibling(pIndex.row(), pColumn).data(KR_Item_SlabBase::ROLE_VALUE).toString().trimmed();
    };
    QString left = text(pLeft, KR_Model_SlabStock::COL_COLOUR);
    QString right = text(pRight, KR_Model_SlabStock::COL_COLOUR);
    if (left == right) {
        left = text(pLeft, KR_Model_SlabStock::COL_SKU);
        right = text(pRight, KR_Model_SlabStock::COL_SKU);
    }
    return left.compare(right, Qt::CaseSensitive) < 0;
}
