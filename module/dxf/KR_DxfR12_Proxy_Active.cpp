/*
 * Filters entity rows down to those whose pack, read from column var_Column, has a visible item
 * and an active switch.
 */
#include "KR_DxfR12_Proxy_Active.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_MDPack.h"

#include <QGraphicsItem>

KR_DxfR12_Proxy_Active::KR_DxfR12_Proxy_Active(QObject* pParent, int pColumn)
    : KR_DxfR12_Proxy_Base(pParent, pColumn)
{
}

bool KR_DxfR12_Proxy_Active::filterAcceptsRow(int pSourceRow, const QModelIndex& pSourceParent) const
{
    // The pack is read under Qt::UserRole + 5. A row lacking either its item or its switch is
    // dropped.
    const QModelIndex index = sourceModel()->index(pSourceRow, var_Column, pSourceParent);
    const auto pack = index.data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
    return pack.var_Item && pack.var_Item->isVisible() && pack.var_Active && pack.var_Active->var_Active;
}
