#ifndef KR_DXFR12_PROXY_ACTIVE_H
#define KR_DXFR12_PROXY_ACTIVE_H

#include "KR_DxfR12_Proxy_Base.h"

// The entity rows that are visible and whose switch is active. Call
// invalidateFilter() before reading.
class KR_DxfR12_Proxy_Active : public KR_DxfR12_Proxy_Base
{
    Q_OBJECT

public:
    KR_DxfR12_Proxy_Active(QObject* pParent, int pColumn);

    using QSortFilterProxyModel::invalidateFilter;

protected:
    bool filterAcceptsRow(int pSourceRow, const QModelIndex& pSourceParent) const override;
};

#endif // KR_DXFR12_PROXY_ACTIVE_H
