/*
 * Query model that reruns its SELECT, refills the subclass's item model, and owns proxies by id.
 * Proxy 0 is created here over the query rows. func_SetQuery brackets each run with
 * signal_UpdateModel(true) and signal_UpdateModel(false).
 */
#include "KR_SqlQueryModel.h"

#include "KR_ProxyModel.h"

KR_SqlQueryModel::KR_SqlQueryModel(QObject* parent)
    : QSqlQueryModel(parent)
{
    auto* proxy = new KR_ProxyModel(this);
    proxy->setSourceModel(this);
    // Proxy 0 starts sorted ascending on column 0.
    proxy->sort(0, Qt::AscendingOrder);
    var_Proxies.insert(0, proxy);
}

KR_SqlQueryModel::~KR_SqlQueryModel()
{
    if (var_ItemModel)
        var_ItemModel->deleteLater();
    for (KR_ProxyModel* proxy : std::as_const(var_Proxies)) {
        if (proxy)
            proxy->deleteLater();
    }
}

void KR_SqlQueryModel::func_FillModel() {}

bool KR_SqlQueryModel::func_SetQuery(QSqlDatabase& pDb, const QString& pQuery)
{
    emit signal_UpdateModel(true);
    if (!pQuery.isEmpty())
        var_Query = pQuery;
    // Rows of var_ItemModel are dropped unless var_KeepRows is set, so func_FillModel starts empty
    // by default.
    clear();
    if (var_ItemModel && !var_KeepRows)
        var_ItemModel->removeRows(0, var_ItemModel->rowCount());
    setQuery(var_Query, pDb);
    // On a query error, func_FillModel is skipped and the end signal still goes out; the caller
    // reads the cause through func_GetLastError.
    if (lastError().isValid()) {
        emit signal_UpdateModel(false);
        return false;
    }
    func_FillModel();
    emit signal_UpdateModel(false);
    return true;
}

QSqlError KR_SqlQueryModel::func_GetLastError() const { return lastError(); }

KR_ProxyModel* KR_SqlQueryModel::func_GetProxy(int pId) const { return var_Proxies.value(pId, nullptr); }
