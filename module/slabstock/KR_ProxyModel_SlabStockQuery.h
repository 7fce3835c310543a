#ifndef KR_PROXYMODEL_SLABSTOCKQUERY_H
#define KR_PROXYMODEL_SLABSTOCKQUERY_H

#include "KR_ProxyModel.h"

#include <QPointer>

class KR_SqlQueryModel_SlabStock;

// The view's own fields of the slab stock (its query model's proxy 0),
// sorted as QSortFilterProxyModel sorts them, but comparing the query
// model's copy of the cells where they are instead of copies of them.
class TQUENLOW_EXPORT KR_ProxyModel_SlabStockQuery : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_SlabStockQuery(QObject* pParent = nullptr);

    void setSourceModel(QAbstractItemModel* pSourceModel) override;

protected:
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    // The source model when it is the slab stock's query model, found once.
    QPointer<const KR_SqlQueryModel_SlabStock> var_QueryModel;
};

#endif // KR_PROXYMODEL_SLABSTOCKQUERY_H
