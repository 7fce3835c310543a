#ifndef KR_ITEM_SLABSTOCK_STOCKGUI_H
#define KR_ITEM_SLABSTOCK_STOCKGUI_H

#include "KR_Item_SlabStock_StockCli.h"

// The STK cell of the GUI programs: aligned right, gray when the stock is
// below 1, with the two storages' quantities in its tooltip.
class TQUENLOW_EXPORT KR_Item_SlabStock_StockGUI : public KR_Item_SlabStock_StockCli
{
public:
    KR_Item_SlabStock_StockGUI();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};

#endif // KR_ITEM_SLABSTOCK_STOCKGUI_H
