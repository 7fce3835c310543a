#include "KR_Item_SlabStock_StockGUI.h"

#include <QBrush>

KR_Item_SlabStock_StockGUI::KR_Item_SlabStock_StockGUI() { setTextAlignment(Qt::AlignRight); }

QVariant KR_Item_SlabStock_StockGUI::data(int role) const
{
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Stock 1: %1\nStock 2: %2").arg(var_Stock1).arg(var_Stock2);
    return KR_Item_SlabStock_StockCli::data(role);
}

void KR_Item_SlabStock_StockGUI::setData(const QVariant& value, int role)
{
    if (func_IsValueRole(role))
        QStandardItem::setData(QBrush(value.toInt() < 1 ? Qt::gray : Qt::black, Qt::SolidPattern), Qt::ForegroundRole);
    KR_Item_SlabStock_StockCli::setData(value, role);
}
