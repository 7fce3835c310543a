#ifndef KR_PROXYMODEL_FEEDER_H
#define KR_PROXYMODEL_FEEDER_H

#include "KR_ProxyModel.h"

// A view of the feeder's programs of one line id (column 3; "0" the heap).
// Programs with reworks sort first, then by priority, then by reference.
class TQUENLOW_EXPORT KR_ProxyModel_Feeder : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_Feeder(QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

#endif // KR_PROXYMODEL_FEEDER_H
