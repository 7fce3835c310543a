#ifndef KR_ITEM_PART_EDGE_H
#define KR_ITEM_PART_EDGE_H

#include "KR_Item_Part.h"

namespace Order
{
// An edge cell (AB, BC, CD, AD): true is polished, shown as an icon only.
class TQUENLOW_EXPORT KR_Item_Part_Edge : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Edge(int pColumn);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};
} // namespace Order

#endif // KR_ITEM_PART_EDGE_H
