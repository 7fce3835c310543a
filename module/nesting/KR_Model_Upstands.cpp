/*
 * Keeps the upstand strips in seven columns, with two proxies built with ids 0 and 1 over the same
 * rows. func_Clear brackets the removal of all rows with signal_UpdateModel. func_GetProxy returns
 * a proxy by id, or nullptr for any other id.
 */
#include "KR_Model_Upstands.h"

#include "KR_Item_Size.h"
#include "KR_NestingItem_Qty.h"
#include "KR_ProxyModel_Upstands.h"

KR_Model_Upstands::KR_Model_Upstands(QObject* parent)
    : QStandardItemModel(0, 7, parent), var_Proxy0(new Nesting::KR_ProxyModel_Upstands(this, 0)),
      var_Proxy1(new Nesting::KR_ProxyModel_Upstands(this, 1))
{
    setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("SKU"), QStringLiteral("COLOUR"),
                               QStringLiteral("LENGHT"), QStringLiteral("WIDTH"), QStringLiteral("THICK"),
                               QStringLiteral("QTY")});
    var_Proxy0->setSourceModel(this);
    var_Proxy1->setSourceModel(this);
}

KR_Model_Upstands::~KR_Model_Upstands()
{
    // Both proxies are released with deleteLater, so their deletion waits for the event loop.
    var_Proxy0->deleteLater();
    var_Proxy1->deleteLater();
}

QList<QStandardItem*> KR_Model_Upstands::func_CreateRow()
{
    auto* id = new KR_Item_Base();
    // The ID starts as 0 in UserRole rather than unset.
    id->setData(0, Qt::UserRole);
    return {id, new KR_Item_Base(), new KR_Item_Base(), new KR_Item_Size(), new KR_Item_Size(), new KR_Item_Size(),
            new Nesting::KR_Item_Qty()};
}

void KR_Model_Upstands::func_Clear()
{
    emit signal_UpdateModel(true);
    removeRows(0, rowCount());
    emit signal_UpdateModel(false);
}

Nesting::KR_ProxyModel_Upstands* KR_Model_Upstands::func_GetProxy(int pId) const
{
    // Any id other than 0 or 1 gives nullptr, so callers must check the result.
    return pId == 0 ? var_Proxy0 : (pId == 1 ? var_Proxy1 : nullptr);
}
