#ifndef KR_ITEM_DXFR12_ANGLE_H
#define KR_ITEM_DXFR12_ANGLE_H

#include "KR_Item_DxfR12_Double.h"

// An angle shown with the decimals of the tangency precision.
class KR_Item_DxfR12_Angle : public KR_Item_DxfR12_Double
{
public:
    KR_Item_DxfR12_Angle();

    QVariant data(int pRole = Qt::UserRole + 1) const override;

protected:
    double func_Precision() const override;
};

#endif // KR_ITEM_DXFR12_ANGLE_H
