#ifndef KR_ITEM_SIZE_H
#define KR_ITEM_SIZE_H

#include "KR_Item_Base.h"

// A cell holding a length in millimetres, shown in the module's display units
// at the order precision; sorting and the user role see the millimetres.
class TQUENLOW_EXPORT KR_Item_Size : public KR_Item_Base
{
public:
    KR_Item_Size();

    QVariant data(int role = Qt::UserRole + 1) const override;
};

#endif // KR_ITEM_SIZE_H
