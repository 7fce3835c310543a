/*
 * Constructs an order drawing by constructing its base, adding nothing else.
 */
#include "KR_DxfR12_Order.h"

KR_DxfR12_Order::KR_DxfR12_Order()
    : KR_DxfR12_Tovik()
{
}
