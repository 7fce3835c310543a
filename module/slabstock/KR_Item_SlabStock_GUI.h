#ifndef KR_ITEM_SLABSTOCK_GUI_H
#define KR_ITEM_SLABSTOCK_GUI_H

#include "KR_Item_SlabStock_CLI.h"

#include <QIcon>

// The RES (column 9) and QTY (column 10) cells of the GUI programs: storing
// the value also sets their font, colour, alignment and icon.
class TQUENLOW_EXPORT KR_Item_SlabStock_GUI : public KR_Item_SlabStock_CLI
{
public:
    explicit KR_Item_SlabStock_GUI(int pColumn);

    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    int var_Column;

    // Icons of the QTY cell; empty until the office client loads them.
    static QIcon var_IconStockNegative;
    static QIcon var_IconStockZero;
    static QIcon var_IconStockLow;

private:
    void func_Format(int pValue);
};

#endif // KR_ITEM_SLABSTOCK_GUI_H
