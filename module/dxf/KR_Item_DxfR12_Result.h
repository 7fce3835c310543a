#ifndef KR_ITEM_DXFR12_RESULT_H
#define KR_ITEM_DXFR12_RESULT_H

#include "KR_Item_DxfR12.h"

// Pass (check icon) or failure (delete icon) of a drawing test.
class KR_Item_DxfR12_Result : public KR_Item_DxfR12
{
public:
    KR_Item_DxfR12_Result();

    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_DXFR12_RESULT_H
