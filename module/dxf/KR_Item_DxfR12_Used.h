#ifndef KR_ITEM_DXFR12_USED_H
#define KR_ITEM_DXFR12_USED_H

#include "KR_Item_DxfR12.h"

// Counts its users: true adds one, false takes one away (never below zero);
// shows a check while the count is above zero.
class KR_Item_DxfR12_Used : public KR_Item_DxfR12
{
public:
    KR_Item_DxfR12_Used();

    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;

private:
    int var_Count = 0;
};

#endif // KR_ITEM_DXFR12_USED_H
