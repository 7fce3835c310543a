#ifndef KR_ITEM_SLABSTOCK_CLI_H
#define KR_ITEM_SLABSTOCK_CLI_H

#include "KR_Item_SlabDublicate.h"

// The server's RES and QTY cells.
class TQUENLOW_EXPORT KR_Item_SlabStock_CLI : public SlabStock::KR_Item_SlabDublicate
{
public:
    KR_Item_SlabStock_CLI();
};

#endif // KR_ITEM_SLABSTOCK_CLI_H
