#ifndef KR_ITEM_SLABSTOCK_GUI_H
#define KR_ITEM_SLABSTOCK_GUI_H

#include "KR_Item_SlabStock_CLI.h"

#include <QBrush>
#include <QFont>
#include <QIcon>

// The RES (column 9) and QTY (column 10) cells of the GUI programs: storing
// the value also sets their font, colour, alignment and icon.
class TQUENLOW_EXPORT KR_Item_SlabStock_GUI : public KR_Item_SlabStock_CLI
{
public:
    explicit KR_Item_SlabStock_GUI(int pColumn);

    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // How a cell of the column shows pValue; the font is pFont changed.
    struct Format
    {
        int var_Alignment;
        QFont var_Font;
        QBrush var_Foreground;
        QIcon var_Icon;
    };
    static Format func_FormatOf(int pColumn, int pValue, QFont pFont);

    int var_Column;

    // Icons of the QTY cell; empty until the office client loads them.
    static QIcon var_IconStockNegative;
    static QIcon var_IconStockZero;
    static QIcon var_IconStockLow;

private:
    void func_Format(int pValue);
};

#endif // KR_ITEM_SLABSTOCK_GUI_H
