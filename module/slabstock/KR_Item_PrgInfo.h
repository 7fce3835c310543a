#ifndef KR_ITEM_PRGINFO_H
#define KR_ITEM_PRGINFO_H

#include "TovikQuenlow_global.h"

#include <QStandardItem>
#include <QVariant>

// A cell of the program-information table: it keeps one value, shown as it
// is and returned raw in role 258.
class TQUENLOW_EXPORT KR_Item_PrgInfo : public QStandardItem
{
public:
    // The role of a cell's raw value.
    static constexpr int ROLE_RAW = Qt::UserRole + 2;

    // pItemType: 0 a part row, 1 a strip-group row.
    explicit KR_Item_PrgInfo(int pItemType);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    int var_ItemType = 0;
    QVariant var_Value;
};

#endif // KR_ITEM_PRGINFO_H
