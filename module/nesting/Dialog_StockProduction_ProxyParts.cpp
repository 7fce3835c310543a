/*
 * Narrows the parts model to the variants of one group and part. slot_SetFilter only stores the
 * pair, so rows are tested again only after slot_InvalidateFilter; callers send the two in that
 * order.
 */
#include "Dialog_StockProduction_ProxyParts.h"

namespace Dialog_StockProduction
{
KR_DialogProxy_Parts::KR_DialogProxy_Parts(QObject* parent) : KR_ProxyModel(parent) {}

void KR_DialogProxy_Parts::slot_SetFilter(QString pGroup, QString pPart)
{
    var_FilterGroup = pGroup;
    var_FilterPart = pPart;
}

void KR_DialogProxy_Parts::slot_InvalidateFilter() { invalidateFilter(); }

bool KR_DialogProxy_Parts::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    Q_UNUSED(source_parent)
    if (var_FilterGroup.isEmpty() || var_FilterPart.isEmpty())
        return false;
    const auto text = [this, source_row](int pColumn) {
        return sourceModel()->index(source_row, pColumn).data(Qt::UserRole).toString();
    };
    return text(0) == var_FilterGroup && text(1) == var_FilterPart;
}
} // namespace Dialog_StockProduction
