#include "KR_Item_SlabStock_GUI.h"

#include <QBrush>
#include <QFont>

QIcon KR_Item_SlabStock_GUI::var_IconStockNegative;
QIcon KR_Item_SlabStock_GUI::var_IconStockZero;
QIcon KR_Item_SlabStock_GUI::var_IconStockLow;

KR_Item_SlabStock_GUI::KR_Item_SlabStock_GUI(int pColumn) : var_Column(pColumn) {}

void KR_Item_SlabStock_GUI::setData(const QVariant& value, int role)
{
    if (func_IsValueRole(role))
        func_Format(value.toInt());
    KR_Item_SlabStock_CLI::setData(value, role);
}

void KR_Item_SlabStock_GUI::func_Format(int pValue)
{
    const QVariant stored = QStandardItem::data(Qt::FontRole);
    QFont font = stored.isValid() ? stored.value<QFont>() : QFont();
    QColor colour = Qt::gray;
    QIcon icon;
    Qt::Alignment alignment = Qt::AlignRight;
    if (var_Column == 10) {
        font.setWeight(QFont::Bold);
        if (pValue < 1) {
            colour = Qt::red;
            font.setItalic(true);
            icon = pValue == 0 ? var_IconStockZero : var_IconStockNegative;
        } else if (pValue <= 5) {
            colour = Qt::darkCyan;
            font.setItalic(true);
            icon = var_IconStockLow;
        } else {
            colour = Qt::darkGreen;
            font.setItalic(false);
        }
    } else if (pValue >= 1) {
        colour = Qt::blue;
    } else {
        alignment = Qt::AlignHCenter;
    }
    QStandardItem::setData(int(alignment), Qt::TextAlignmentRole);
    QStandardItem::setData(font, Qt::FontRole);
    QStandardItem::setData(QBrush(colour, Qt::SolidPattern), Qt::ForegroundRole);
    QStandardItem::setData(icon, Qt::DecorationRole);
}
