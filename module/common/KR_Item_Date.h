#ifndef KR_ITEM_DATE_H
#define KR_ITEM_DATE_H

#include "KR_Item_Base.h"

// A cell holding a QDate, shown as "dd-MM-yyyy" ("00-00-0000" when not valid).
class TQUENLOW_EXPORT KR_Item_Date : public KR_Item_Base
{
public:
    KR_Item_Date();

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_DATE_H
