#ifndef KR_STOCKICONS_H
#define KR_STOCKICONS_H

// Icons of the QTY cell that tell apart, for tests that look at which one a
// cell shows (the office client loads the real ones).

#include "KR_Item_SlabStock_GUI.h"

#include <QIcon>
#include <QPixmap>

namespace KR_StockIcons
{
inline QIcon icon(Qt::GlobalColor pColour)
{
    QPixmap pixmap(4, 4);
    pixmap.fill(pColour);
    return QIcon(pixmap);
}

inline void set()
{
    KR_Item_SlabStock_GUI::var_IconStockNegative = icon(Qt::red);
    KR_Item_SlabStock_GUI::var_IconStockZero = icon(Qt::yellow);
    KR_Item_SlabStock_GUI::var_IconStockLow = icon(Qt::blue);
}
} // namespace KR_StockIcons

#endif // KR_STOCKICONS_H
