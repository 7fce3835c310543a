#ifndef KR_ITEM_PART_COLOUR_H
#define KR_ITEM_PART_COLOUR_H

#include "KR_Item_Part.h"

namespace Order
{
// The colour cell: a warning icon while two of CSV, SQL, DXF and NEW disagree.
class TQUENLOW_EXPORT KR_Item_Part_Colour : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Colour(int pColumn);

    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};
} // namespace Order

#endif // KR_ITEM_PART_COLOUR_H
