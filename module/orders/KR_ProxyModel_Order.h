#ifndef KR_PROXYMODEL_ORDER_H
#define KR_PROXYMODEL_ORDER_H

#include "TovikQuenlow_global.h"

#include <QSortFilterProxyModel>

namespace Order
{
// The order table's sorting proxy: lengths, widths and thicknesses (columns 3
// to 5) sort by number, everything else by text.
class TQUENLOW_EXPORT KR_ProxyModel_Order : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_Order(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;
};
} // namespace Order

#endif // KR_PROXYMODEL_ORDER_H
