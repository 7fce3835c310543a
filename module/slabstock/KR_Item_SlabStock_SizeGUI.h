#ifndef KR_ITEM_SLABSTOCK_SIZEGUI_H
#define KR_ITEM_SLABSTOCK_SIZEGUI_H

#include "KR_Item_SlabStock_SizeCLI.h"

// The size cell of the GUI programs: aligned right.
class TQUENLOW_EXPORT KR_Item_SlabStock_SizeGUI : public KR_Item_SlabStock_SizeCLI
{
public:
    KR_Item_SlabStock_SizeGUI();
};

#endif // KR_ITEM_SLABSTOCK_SIZEGUI_H
