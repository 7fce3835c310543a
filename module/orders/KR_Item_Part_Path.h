#ifndef KR_ITEM_PART_PATH_H
#define KR_ITEM_PART_PATH_H

#include "KR_Item_Part.h"

#include <QList>

namespace Order
{
// The machining-path cell: the route key (TQuenlow_NS::var_OrderPaths), the
// routes the drawing allows and the one it suggests. Editable only with a
// choice of two routes or more.
class TQUENLOW_EXPORT KR_Item_Part_Path : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Path(int pColumn);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QList<int> var_Paths;
    int var_AutoPath = 0;
};
} // namespace Order

#endif // KR_ITEM_PART_PATH_H
