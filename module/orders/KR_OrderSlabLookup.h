#ifndef KR_ORDERSLABLOOKUP_H
#define KR_ORDERSLABLOOKUP_H

#include "TovikQuenlow_global.h"

#include <QString>

namespace Order
{
// The SKU of the first slab of the stock with this material, colour and
// thickness; empty when none matches or the stock is not loaded.
TQUENLOW_EXPORT QString func_GetPartSlabSKU(const QString& pMaterial, const QString& pColour, double pThickness);
} // namespace Order

#endif // KR_ORDERSLABLOOKUP_H
