/*
 * Formats a RES or QTY cell each time a value role is stored. setData passes the value as an int
 * to func_Format, which asks the static func_FormatOf for the alignment, font, foreground and
 * icon. It stores these as the item's own roles before KR_Item_SlabStock_CLI stores the value
 * itself.
 */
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
    // The font already on the item is the base, so repeated formatting changes only its weight and
    // italic; a default QFont is used while none is set.
    const Format format = func_FormatOf(var_Column, pValue, stored.isValid() ? stored.value<QFont>() : QFont());
    QStandardItem::setData(format.var_Alignment, Qt::TextAlignmentRole);
    QStandardItem::setData(format.var_Font, Qt::FontRole);
    QStandardItem::setData(format.var_Foreground, Qt::ForegroundRole);
    QStandardItem::setData(format.var_Icon, Qt::DecorationRole);
}

KR_Item_SlabStock_GUI::Format KR_Item_SlabStock_GUI::func_FormatOf(int pColumn, int pValue, QFont pFont)
{
    QColor colour = Qt::gray;
    QIcon icon;
    Qt::Alignment alignment = Qt::AlignRight;
    // QTY is bold, and its colour, italic and icon follow the amount; for example, 3 falls in 1 to
    // 5, giving darkCyan italic with the low icon.
    if (pColumn == 10) {
        pFont.setWeight(QFont::Bold);
        if (pValue < 1) {
            colour = Qt::red;
            pFont.setItalic(true);
            icon = pValue == 0 ? var_IconStockZero : var_IconStockNegative;
        } else if (pValue <= 5) {
            colour = Qt::darkCyan;
            pFont.setItalic(true);
            icon = var_IconStockLow;
        } else {
            colour = Qt::darkGreen;
            pFont.setItalic(false);
        }
    } else if (pValue >= 1) {
        colour = Qt::blue;
    } else {
        alignment = Qt::AlignHCenter;
    }
    return {int(alignment), pFont, QBrush(colour, Qt::SolidPattern), icon};
}
