#ifndef KR_DXFR12_PROXY_LAYERS_H
#define KR_DXFR12_PROXY_LAYERS_H

#include "KR_DxfR12_Proxy_Base.h"

// Layers sorted by their On or Used flag (set first), then by name.
class KR_DxfR12_Proxy_Layers : public KR_DxfR12_Proxy_Base
{
    Q_OBJECT

public:
    KR_DxfR12_Proxy_Layers(QObject* pParent, int pColumn);

protected:
    bool lessThan(const QModelIndex& pLeft, const QModelIndex& pRight) const override;
};

#endif // KR_DXFR12_PROXY_LAYERS_H
