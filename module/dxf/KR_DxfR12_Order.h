#ifndef KR_DXFR12_ORDER_H
#define KR_DXFR12_ORDER_H

#include "KR_DxfR12_Tovik.h"

// A part drawing of the order screen: one per part of the open order.
class KR_DxfR12_Order : public KR_DxfR12_Tovik
{
    Q_OBJECT

public:
    KR_DxfR12_Order();
};

#endif // KR_DXFR12_ORDER_H
