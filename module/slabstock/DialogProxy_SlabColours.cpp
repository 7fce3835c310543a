/*
 * Sort proxy for the slab colours list that orders rows by the column var_Columns maps to
 * "sorting" and breaks ties by the "name" column; every other column sorts as the base proxy does.
 */
#include "DialogProxy_SlabColours.h"

namespace SlabStockDialog
{
DialogProxy_SlabColours::DialogProxy_SlabColours(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Every field starts at -1, and no source column has that number, so until a caller sets the
    // real columns every column sorts as the base proxy does.
    for (const char* key : {"id", "code", "minix", "name", "sorting"})
        var_Columns.insert(QString::fromLatin1(key), -1);
}

bool DialogProxy_SlabColours::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const
{
    const int priority = var_Columns.value(QStringLiteral("sorting"), 0);
    if (source_left.column() != priority)
        return QSortFilterProxyModel::lessThan(source_left, source_right);
    // The priority is compared as unsigned numbers; when they tie, the names are compared as
    // QString does, so "Alpha" comes before "Beta" and the check is case-sensitive.
    const quint32 left = source_left.data(Qt::DisplayRole).toUInt();
    const quint32 right = source_right.data(Qt::DisplayRole).toUInt();
    if (left != right)
        return left < right;
    const int name = var_Columns.value(QStringLiteral("name"), 0);
    const QString leftName = source_left.sibling(source_left.row(), name).data(Qt::DisplayRole).toString();
    const QString rightName = source_right.sibling(source_right.row(), name).data(Qt::DisplayRole).toString();
    return leftName < rightName;
}
} // namespace SlabStockDialog
