#ifndef KR_SQLQUERYMODEL_H
#define KR_SQLQUERYMODEL_H

#include "TovikQuenlow_global.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>

class KR_ProxyModel;

// A query model over a SELECT that also owns an item model built from the
// result by a subclass, and a numbered set of proxies (id 0 on itself).
class TQUENLOW_EXPORT KR_SqlQueryModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    explicit KR_SqlQueryModel(QObject* parent = nullptr);
    ~KR_SqlQueryModel() override;

    // Builds or updates var_ItemModel from the result; empty here.
    virtual void func_FillModel();

    // Runs pQuery (an empty text runs the stored one again) on pDb and refills.
    bool func_SetQuery(QSqlDatabase& pDb, const QString& pQuery);
    QSqlError func_GetLastError() const;
    // The proxy registered under the id; null when there is none.
    KR_ProxyModel* func_GetProxy(int pId) const;

    QString var_Query;
    QStandardItemModel* var_ItemModel = nullptr;
    QMap<int, KR_ProxyModel*> var_Proxies;
    bool var_KeepRows = false;

signals:
    void signal_UpdateModel(bool pStarted);
};

#endif // KR_SQLQUERYMODEL_H
