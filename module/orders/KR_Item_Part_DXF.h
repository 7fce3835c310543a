#ifndef KR_ITEM_PART_DXF_H
#define KR_ITEM_PART_DXF_H

#include "KR_Item_Part.h"

namespace Order
{
// The drawing-state cell: 1 passed, 2 warning, 3 failed, shown as an icon.
class TQUENLOW_EXPORT KR_Item_Part_DXF : public KR_Item_Part
{
public:
    explicit KR_Item_Part_DXF(int pColumn);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};
} // namespace Order

#endif // KR_ITEM_PART_DXF_H
