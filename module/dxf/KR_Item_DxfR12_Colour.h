#ifndef KR_ITEM_DXFR12_COLOUR_H
#define KR_ITEM_DXFR12_COLOUR_H

#include "KR_Item_DxfR12.h"

// A colour number: shows its magnitude in white on the number's colour and
// keeps the signed number (negative: layer off) as its value.
class KR_Item_DxfR12_Colour : public KR_Item_DxfR12
{
public:
    KR_Item_DxfR12_Colour();

    QVariant data(int pRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_DXFR12_COLOUR_H
