#ifndef KR_ITEM_DXFR12_ONOFF_H
#define KR_ITEM_DXFR12_ONOFF_H

#include "KR_Item_DxfR12.h"

// An on/off flag shown as a sun icon.
class KR_Item_DxfR12_OnOff : public KR_Item_DxfR12
{
public:
    KR_Item_DxfR12_OnOff();

    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_DXFR12_ONOFF_H
