#ifndef KR_ITEM_PART_TYPE_H
#define KR_ITEM_PART_TYPE_H

#include "KR_Item_Part.h"

#include <QStringList>

namespace Order
{
// The known part types (registry model 1), filled by the first type cell made
// while the list is empty.
extern TQUENLOW_EXPORT QStringList var_PartTypes;

// The type cell: a warning icon while its type is not a known part type.
class TQUENLOW_EXPORT KR_Item_Part_Type : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Type(int pColumn);

    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};
} // namespace Order

#endif // KR_ITEM_PART_TYPE_H
