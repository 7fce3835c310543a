/*
 * Adds the stock cell's GUI look: data builds the tooltip from the two quantities on each read,
 * and setData colours the cell from the given value before the base stores it.
 */
#include "KR_Item_SlabStock_StockGUI.h"

KR_Item_SlabStock_StockGUI::KR_Item_SlabStock_StockGUI() { setTextAlignment(Qt::AlignRight); }

QVariant KR_Item_SlabStock_StockGUI::data(int role) const
{
    if (role == Qt::ToolTipRole)
        return func_ToolTip(var_Stock1, var_Stock2);
    return KR_Item_SlabStock_StockCli::data(role);
}

void KR_Item_SlabStock_StockGUI::setData(const QVariant& value, int role)
{
    if (func_IsValueRole(role))
        QStandardItem::setData(func_Foreground(value), Qt::ForegroundRole);
    KR_Item_SlabStock_StockCli::setData(value, role);
}

QString KR_Item_SlabStock_StockGUI::func_ToolTip(int pStock1, int pStock2)
{
    return QStringLiteral("Stock 1: %1\nStock 2: %2").arg(pStock1).arg(pStock2);
}

// A value below 1, or one that is not a number (toInt gives 0), is gray; 1 and up is black.
QBrush KR_Item_SlabStock_StockGUI::func_Foreground(const QVariant& pValue)
{
    return QBrush(pValue.toInt() < 1 ? Qt::gray : Qt::black, Qt::SolidPattern);
}
