#ifndef KR_ITEM_SLABSTOCK_CBOX_H
#define KR_ITEM_SLABSTOCK_CBOX_H

#include "KR_Item_SlabBase.h"

// One thickness of a combo box's model, shown in the display units.
class TQUENLOW_EXPORT KR_Item_SlabStock_CBox : public KR_Item_SlabBase
{
public:
    KR_Item_SlabStock_CBox();

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_SLABSTOCK_CBOX_H
