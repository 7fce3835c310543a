#ifndef KR_ITEM_PRGINFO_DATE_H
#define KR_ITEM_PRGINFO_DATE_H

#include "KR_Item_PrgInfo.h"

// A date cell shown as "dd-MM-yyyy"; empty while it holds no date.
class TQUENLOW_EXPORT KR_Item_PrgInfo_Date : public KR_Item_PrgInfo
{
public:
    explicit KR_Item_PrgInfo_Date(int pItemType);

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_PRGINFO_DATE_H
