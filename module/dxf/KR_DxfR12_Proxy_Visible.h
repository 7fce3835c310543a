#ifndef KR_DXFR12_PROXY_VISIBLE_H
#define KR_DXFR12_PROXY_VISIBLE_H

#include "KR_DxfR12_Proxy_Base.h"

// The entity rows whose graphics item is visible. Call invalidateFilter()
// before reading: later changes of visibility are not followed.
class KR_DxfR12_Proxy_Visible : public KR_DxfR12_Proxy_Base
{
    Q_OBJECT

public:
    KR_DxfR12_Proxy_Visible(QObject* pParent, int pColumn);

    using QSortFilterProxyModel::invalidateFilter;

protected:
    bool filterAcceptsRow(int pSourceRow, const QModelIndex& pSourceParent) const override;
};

#endif // KR_DXFR12_PROXY_VISIBLE_H
