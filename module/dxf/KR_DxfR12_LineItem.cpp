/*
 * A line item whose bounding box is fixed at construction and whose painting goes first to the
 * shared small-paint helper.
 */
#include "KR_DxfR12_LineItem.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

KR_DxfR12_LineItem::KR_DxfR12_LineItem(double pX1, double pY1, double pX2, double pY2, QGraphicsItem* pParentItem)
    : QGraphicsLineItem(pX1, pY1, pX2, pY2, pParentItem)
    , var_Rect(std::min(pX1, pX2), std::min(pY1, pY2), std::fabs(pX2 - pX1), std::fabs(pY2 - pY1))
{
}

QRectF KR_DxfR12_LineItem::boundingRect() const
{
    return var_Rect;
}

void KR_DxfR12_LineItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    // A selected item keeps Qt's painting, selection frame included.
    const bool selected = pOption && (pOption->state & QStyle::State_Selected);
    // Unselected lines go to the helper first; Qt paints them only when the helper returns false.
    if (selected || !KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(pPainter, var_Rect, pen()))
        QGraphicsLineItem::paint(pPainter, pOption, pWidget);
}
