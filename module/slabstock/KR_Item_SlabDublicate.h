#ifndef KR_ITEM_SLABDUBLICATE_H
#define KR_ITEM_SLABDUBLICATE_H

#include "KR_Item_SlabBase.h"

namespace SlabStock
{
// A slab cell whose value may repeat from row to row; its mark tells the
// distinct-value proxies that it is the first of its value (0 when made).
class TQUENLOW_EXPORT KR_Item_SlabDublicate : public KR_Item_SlabBase
{
public:
    KR_Item_SlabDublicate();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    int var_Mark = 0;
};
} // namespace SlabStock

#endif // KR_ITEM_SLABDUBLICATE_H
