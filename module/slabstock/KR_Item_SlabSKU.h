#ifndef KR_ITEM_SLABSKU_H
#define KR_ITEM_SLABSKU_H

#include "KR_Item_SlabBase.h"

namespace SlabStock
{
// The SKU cell of a slab row; its mark tells whether the row was met in the
// last reload (1 when made).
class TQUENLOW_EXPORT KR_Item_SlabSKU : public KR_Item_SlabBase
{
public:
    KR_Item_SlabSKU();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    int var_Mark = 1;
};
} // namespace SlabStock

#endif // KR_ITEM_SLABSKU_H
