#ifndef KR_ITEM_PRGINFO_UNIT_H
#define KR_ITEM_PRGINFO_UNIT_H

#include "KR_Item_PrgInfo.h"

// A length in millimetres, shown in the display units with the order
// precision; empty while it holds no value.
class TQUENLOW_EXPORT KR_Item_PrgInfo_Unit : public KR_Item_PrgInfo
{
public:
    explicit KR_Item_PrgInfo_Unit(int pItemType);

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_PRGINFO_UNIT_H
