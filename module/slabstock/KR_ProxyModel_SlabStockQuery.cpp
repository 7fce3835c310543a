/*
 * Sorts the query model's own cells by reading the QVariants in its cell copy in place. Strings,
 * ints, long longs and doubles of the same type are compared as held values. Every other case goes
 * to QSortFilterProxyModel::lessThan.
 */
#include "KR_ProxyModel_SlabStockQuery.h"

#include "KR_SqlQueryModel_SlabStock.h"

namespace
{
template <typename T>
const T& func_Held(const QVariant* pValue)
{
    // This reads the stored value without conversion, so it is valid only when the variant's type
    // is T; lessThan checks that before calling.
    return *static_cast<const T*>(pValue->constData());
}
} // namespace

KR_ProxyModel_SlabStockQuery::KR_ProxyModel_SlabStockQuery(QObject* pParent) : KR_ProxyModel(pParent) {}

void KR_ProxyModel_SlabStockQuery::setSourceModel(QAbstractItemModel* pSourceModel)
{
    var_QueryModel = qobject_cast<const KR_SqlQueryModel_SlabStock*>(pSourceModel);
    KR_ProxyModel::setSourceModel(pSourceModel);
}

bool KR_ProxyModel_SlabStockQuery::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    const KR_SqlQueryModel_SlabStock* model = var_QueryModel.data();
    // The copy holds only the display/edit value, so other roles and locale-aware sorting take the
    // base path.
    if (model && source_left.model() == model && source_right.model() == model && (sortRole() == Qt::DisplayRole || sortRole() == Qt::EditRole)
        && !isSortLocaleAware()) {
        const QVariant* left = model->func_Cell(source_left.row(), source_left.column());
        const QVariant* right = model->func_Cell(source_right.row(), source_right.column());
        // The types the view's fields come as, compared as QSortFilterProxyModel
        // compares two values of one type.
        if (left && right && left->metaType() == right->metaType()) {
            // Mixed types, or types other than these four, fall through to the base comparison.
            switch (left->metaType().id()) {
            case QMetaType::QString:
                return func_Held<QString>(left).compare(func_Held<QString>(right), sortCaseSensitivity()) < 0;
            case QMetaType::Int: return func_Held<int>(left) < func_Held<int>(right);
            case QMetaType::LongLong: return func_Held<qlonglong>(left) < func_Held<qlonglong>(right);
            case QMetaType::Double: return func_Held<double>(left) < func_Held<double>(right);
            default: break;
            }
        }
    }
    return QSortFilterProxyModel::lessThan(source_left, source_right);
}
