#ifndef KR_ITEM_SLABSTOCK_STOCKGUI_H
#define KR_ITEM_SLABSTOCK_STOCKGUI_H

#include "KR_Item_SlabStock_StockCli.h"

#include <QBrush>

// The STK cell of the GUI programs: aligned right, gray when the stock is
// below 1, with the two storages' quantities in its tooltip.
class TQUENLOW_EXPORT KR_Item_SlabStock_StockGUI : public KR_Item_SlabStock_StockCli
{
public:
    KR_Item_SlabStock_StockGUI();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // The tooltip of the two storages' quantities, and the colour of a value set.
    static QString func_ToolTip(int pStock1, int pStock2);
    static QBrush func_Foreground(const QVariant& pValue);
};

#endif // KR_ITEM_SLABSTOCK_STOCKGUI_H
