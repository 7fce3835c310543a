#ifndef KR_ITEM_LEFT_H
#define KR_ITEM_LEFT_H

#include "KR_Item_Base.h"

// The holiday days left of a staff row, drawn as one blue box.
class TQUENLOW_EXPORT KR_Item_Left : public KR_Item_Base
{
public:
    KR_Item_Left();

    QVariant data(int role = Qt::UserRole + 1) const override;
    // As the base class, and the view repaints the cell.
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_LEFT_H
