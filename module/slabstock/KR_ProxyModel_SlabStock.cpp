/*
 * Filters and sorts the slab stock model. filterAcceptsRow keeps a row when its trimmed value in
 * the lowest filtered column is among the accepted texts. lessThan orders colour cells by colour
 * then SKU, and size cells numerically with colour and SKU breaking ties. Other columns go through
 * func_CompareValues, which compares the slab model's stored texts and sorting numbers in place
 * when possible; otherwise it falls back to QSortFilterProxyModel. setSourceModel caches the cast
 * source once for all comparisons.
 */
#include "KR_ProxyModel_SlabStock.h"

#include "KR_Item_SlabBase.h"
#include "KR_Model_SlabStock.h"

KR_ProxyModel_SlabStock::KR_ProxyModel_SlabStock(QObject* pParent) : KR_ProxyModel(pParent) {}

void KR_ProxyModel_SlabStock::setSourceModel(QAbstractItemModel* pSourceModel)
{
    // This is null when the source is another model type; every fast path then gives
    // var_NoFastCompare.
    var_SlabModel = qobject_cast<const KR_Model_SlabStock*>(pSourceModel);
    KR_ProxyModel::setSourceModel(pSourceModel);
}

int KR_ProxyModel_SlabStock::func_CompareValues(const QModelIndex& pLeft, const QModelIndex& pRight, bool pTrimmed) const
{
    // Sorting compares each row with many others: texts and the sorting
    // numbers are compared where the slab model keeps them, as
    // QSortFilterProxyModel would compare copies of them. A size cell shows
    // its value as text, so it is not compared here.
    const KR_Model_SlabStock* model = var_SlabModel.data();
    // Locale-aware sorting is left to the base class, because the direct path uses plain QString
    // comparison.
    if (!model || pLeft.model() != model || pRight.model() != model || isSortLocaleAware())
        return var_NoFastCompare;
    const int column = pLeft.column();
    // A null text means the cell has no stored text; both sides need one, or the fast path is
    // abandoned.
    if (const QString* leftText = model->func_Text(pLeft.row(), column)) {
        const QString* rightText = model->func_Text(pRight.row(), pRight.column());
        if (!rightText)
            return var_NoFastCompare;
        // The trimmed comparison is always case-sensitive, like the fallback in
        // func_LessThan_ColourSKU; the untrimmed one follows the proxy's case setting.
        const int compared = pTrimmed
                                 ? QStringView(*leftText).trimmed().compare(QStringView(*rightText).trimmed(), Qt::CaseSensitive)
                                 : leftText->compare(*rightText, sortCaseSensitivity());
        // The result is reduced to -1, 0 or 1 so that it can never collide with var_NoFastCompare
        // (2).
        return compared < 0 ? -1 : (compared > 0 ? 1 : 0);
    }
    // Sorting numbers are compared only untrimmed, and only when both cells are in the sorting
    // column.
    if (column == KR_Model_SlabStock::COL_SORTING && pRight.column() == column && !pTrimmed) {
        const int leftNumber = *model->func_WholeNumber(pLeft.row(), column);
        const int rightNumber = *model->func_WholeNumber(pRight.row(), column);
        return leftNumber < rightNumber ? -1 : (rightNumber < leftNumber ? 1 : 0);
    }
    return var_NoFastCompare;
}

bool KR_ProxyModel_SlabStock::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (!var_FilterActive || var_Filters.isEmpty())
        return true;
    // No value is accepted from an empty list.
    if (var_Filters.first().isEmpty())
        return false;
    // Only the first filter entry in key order is consulted.
    const int column = var_Filters.firstKey();
    if (const KR_Model_SlabStock* model = var_SlabModel.data()) {
        if (const QString* text = model->func_Text(source_row, column))
            return var_Filters.first().contains(text->trimmed(), Qt::CaseSensitive);
    }
    // This path serves other source models and cells without stored text: the value role is read
    // as text and trimmed before the lookup.
    const QString text =
        sourceModel()->index(source_row, column, source_parent).data(KR_Item_SlabBase::ROLE_VALUE).toString().trimmed();
    return var_Filters.first().contains(text, Qt::CaseSensitive);
}

bool KR_ProxyModel_SlabStock::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    // Invalid indexes, or cells from different columns, get the base comparison.
    if (!source_left.isValid() || !source_right.isValid() || source_left.column() != source_right.column())
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    switch (source_left.column()) {
    case KR_Model_SlabStock::COL_COLOUR: return func_LessThan_ColourSKU(source_left, source_right);
    case KR_Model_SlabStock::COL_LEN:
    case KR_Model_SlabStock::COL_WTH:
    case KR_Model_SlabStock::COL_THK: {
        const double left = source_left.data(KR_Item_SlabBase::ROLE_VALUE).toDouble();
        const double right = source_right.data(KR_Item_SlabBase::ROLE_VALUE).toDouble();
        // For example, lengths 3000 and 2500 put 2500 first; equal lengths fall through to colour,
        // then SKU.
        if (left != right)
            return left < right;
        return func_LessThan_ColourSKU(source_left, source_right);
    }
    default: {
        // The fast path is taken only when the sort role is a value role; otherwise the base class
        // reads the sort role itself.
        if (KR_Item_SlabBase::func_IsValueRole(sortRole())) {
            const int compared = func_CompareValues(source_left, source_right, false);
            if (compared != var_NoFastCompare)
                return compared < 0;
        }
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    }
    }
}

bool KR_ProxyModel_SlabStock::func_LessThan_ColourSKU(const QModelIndex& pLeft, const QModelIndex& pRight) const
{
    const auto text = [](const QModelIndex& pIndex, int pColumn) {
        return pIndex.sibling(pIndex.row(), pColumn).data(KR_Item_SlabBase::ROLE_VALUE).toString().trimmed();
    };
    // Colour decides first and SKU only on equal colours; equal SKUs return false, meaning not
    // less.
    for (int column : {KR_Model_SlabStock::COL_COLOUR, KR_Model_SlabStock::COL_SKU}) {
        const int compared = func_CompareValues(pLeft.sibling(pLeft.row(), column), pRight.sibling(pRight.row(), column), true);
        // If either column can't be compared in place, both are compared again below from the
        // value role.
        if (compared == var_NoFastCompare)
            break;
        if (compared != 0 || column == KR_Model_SlabStock::COL_SKU)
            return compared < 0;
    }
    QString left = text(pLeft, KR_Model_SlabStock::COL_COLOUR);
    QString right = text(pRight, KR_Model_SlabStock::COL_COLOUR);
    // The SKU texts are compared only when the trimmed colours are equal.
    if (left == right) {
        left = text(pLeft, KR_Model_SlabStock::COL_SKU);
        right = text(pRight, KR_Model_SlabStock::COL_SKU);
    }
    return left.compare(right, Qt::CaseSensitive) < 0;
}
