#ifndef KR_ITEM_PRGINFO_PART_H
#define KR_ITEM_PRGINFO_PART_H

#include "KR_Item_PrgInfo.h"

// A list of part numbers shown joined with ", ". Setting role 259 adds a
// number: the list stays sorted, without duplicates or empty entries.
class TQUENLOW_EXPORT KR_Item_PrgInfo_Part : public KR_Item_PrgInfo
{
public:
    static constexpr int ROLE_APPEND = Qt::UserRole + 3;

    explicit KR_Item_PrgInfo_Part(int pItemType);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_PRGINFO_PART_H
