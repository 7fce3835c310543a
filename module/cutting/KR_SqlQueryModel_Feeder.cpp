/*
 * SQL query model whose result rows are copied into a KR_Model_Feeder by func_FillModel. Proxies
 * built on that item model show either the heap (line id "0") or one line's programs.
 * func_FillModel fetches every row, finds each field's position by name, appends one program per
 * row, and then refreshes proxy 0's filter.
 */
#include "KR_SqlQueryModel_Feeder.h"

#include "KR_Model_Feeder.h"
#include "KR_ProxyModel_Feeder.h"

#include <QSqlRecord>

KR_SqlQueryModel_Feeder::KR_SqlQueryModel_Feeder(QObject* parent)
    : KR_SqlQueryModel(parent)
{
    // The model is a child of this object, and every proxy from func_CreateLineProxy uses it as
    // its source.
    var_ItemModel = new KR_Model_Feeder(this);
    var_KeepRows = false;
    // Replaces whatever proxy 1 the base set up with the heap proxy. deleteLater frees the old
    // proxy once control returns to the event loop, not at once.
    KR_ProxyModel* old = var_Proxies.value(1, nullptr);
    if (old)
        old->deleteLater();
    var_Proxies.insert(1, func_CreateLineProxy(QStringLiteral("0")));
}

KR_Model_Feeder* KR_SqlQueryModel_Feeder::func_GetFeederModel() const
{
    // The static_cast relies on the constructor having set var_ItemModel to a KR_Model_Feeder.
    return static_cast<KR_Model_Feeder*>(var_ItemModel);
}

KR_ProxyModel_Feeder* KR_SqlQueryModel_Feeder::func_CreateLineProxy(const QString& pLineId)
{
    auto* proxy = new KR_ProxyModel_Feeder(this);
    // Turns the filter on with pLineId as the only accepted line id, then sorts by column 0 so
    // reworks, then priority, set the order.
    proxy->var_FilterActive = true;
    proxy->func_SetFilter(3, {pLineId});
    proxy->setSourceModel(var_ItemModel);
    proxy->sort(0, Qt::AscendingOrder);
    return proxy;
}

void KR_SqlQueryModel_Feeder::func_FillModel()
{
    // Fetches every batch, so rowCount covers the whole result and not only the first fetched
    // rows.
    while (canFetchMore())
        fetchMore();
    // Field positions by name once; a missing field reads as an empty value.
    const QSqlRecord names = record();
    const int reference = names.indexOf(QStringLiteral("reference"));
    const int lineId = names.indexOf(QStringLiteral("line_id"));
    const int status = names.indexOf(QStringLiteral("status"));
    const int priority = names.indexOf(QStringLiteral("priority"));
    const int reworks = names.indexOf(QStringLiteral("reworks"));
    const int manifests = names.indexOf(QStringLiteral("manifests"));
    KR_Model_Feeder* model = func_GetFeederModel();
    const auto text = [](const QSqlRecord& pRow, int pField) {
        return pField < 0 ? QString() : pRow.value(pField).toString();
    };
    for (int row = 0; row < rowCount(); ++row) {
        const QSqlRecord values = record(row);
        // A missing priority field gives 0. A missing reworks field gives false, and a present one
        // is true when its number is nonzero. The other missing fields give empty texts, so a
        // missing status reads as blocked.
        model->func_AppendProgram(text(values, reference), text(values, lineId), text(values, status),
                                  priority < 0 ? 0 : values.value(priority).toInt(),
                                  reworks >= 0 && values.value(reworks).toULongLong() != 0,
                                  text(values, manifests));
    }
    // Proxy 0, if there is one, applies its filter again to the rows just added.
    if (KR_ProxyModel* proxy = func_GetProxy(0))
        proxy->func_UpdateFilter();
}
