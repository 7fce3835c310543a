#ifndef KR_ITEM_SLABSTOCK_SIZECLI_H
#define KR_ITEM_SLABSTOCK_SIZECLI_H

#include "KR_Item_SlabDublicate.h"

// A length, width or thickness cell: millimetres stored as a double, shown
// in the display units with the slab-stock precision.
class TQUENLOW_EXPORT KR_Item_SlabStock_SizeCLI : public SlabStock::KR_Item_SlabDublicate
{
public:
    KR_Item_SlabStock_SizeCLI();

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_SLABSTOCK_SIZECLI_H
