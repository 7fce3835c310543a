#ifndef KR_ITEM_PART_SIZE_H
#define KR_ITEM_PART_SIZE_H

#include "KR_Item_Part.h"

namespace Order
{
// Length, width and thickness cells: the value as a number in the display units.
class TQUENLOW_EXPORT KR_Item_Part_Size : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Size(int pColumn);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Order

#endif // KR_ITEM_PART_SIZE_H
