/*
 * Keeps the strip parts in four columns, with three proxies over the same rows that func_GetProxy
 * returns by id 0 to 2. func_Clear brackets the removal of all rows with signal_UpdateModel.
 * Nothing in this file connects the proxies to that signal.
 */
#include "KR_Model_Strips.h"

#include "KR_Item_Date.h"
#include "KR_ProxyModel_Strips.h"

KR_Model_Strips::KR_Model_Strips(QObject* parent) : QStandardItemModel(0, 4, parent)
{
    setHorizontalHeaderLabels(
        {QStringLiteral("GROUP_ID"), QStringLiteral("DATE"), QStringLiteral("ORDER"), QStringLiteral("PARTS")});
    for (int id = 0; id < 3; ++id) {
        auto* proxy = new Nesting::KR_ProxyModel_Strips(this);
        proxy->setSourceModel(this);
        var_Proxies.append(proxy);
    }
}

KR_Model_Strips::~KR_Model_Strips()
{
    for (Nesting::KR_ProxyModel_Strips* proxy : std::as_const(var_Proxies))
        proxy->deleteLater();
}

QList<QStandardItem*> KR_Model_Strips::func_CreateRow()
{
    auto* group = new KR_Item_Base();
    // The group id starts as 0 in UserRole rather than unset.
    group->setData(0, Qt::UserRole);
    return {group, new KR_Item_Date(), new KR_Item_Base(), new KR_Item_Base()};
}

void KR_Model_Strips::func_Clear()
{
    emit signal_UpdateModel(true);
    removeRows(0, rowCount());
    emit signal_UpdateModel(false);
}

Nesting::KR_ProxyModel_Strips* KR_Model_Strips::func_GetProxy(int pId) const
{
    // Any id outside 0 to 2 returns nullptr, so callers must check the result.
    return var_Proxies.value(pId, nullptr);
}
