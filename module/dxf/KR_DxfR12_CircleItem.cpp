/*
 * Implements a circle item whose bounding rectangle is kept in var_Rect next to its centre and
 * radius. func_SetRadius keeps that rectangle and Qt's ellipse rectangle in step. Painting hands
 * sub-pixel circles to the small-size painter unless the item is selected.
 */
#include "KR_DxfR12_CircleItem.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QPen>
#include <QStyleOptionGraphicsItem>

KR_DxfR12_CircleItem::KR_DxfR12_CircleItem(const QPointF& pCentre, double pRadius, QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pCentre.x() - pRadius, pCentre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius, pParentItem)
    , var_Centre(pCentre)
    , var_Radius(pRadius)
    , var_Rect(pCentre.x() - pRadius, pCentre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius)
{
    // Qt ellipse angles are in sixteenths of a degree, so a span of 5760 is the full 360-degree
    // circle.
    setStartAngle(0);
    setSpanAngle(5760);
}

KR_DxfR12_CircleItem::KR_DxfR12_CircleItem(double pX, double pY, double pW, double pH, QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pX, pY, pW, pH, pParentItem)
    , var_Centre(pX + pW / 2.0, pY + pW / 2.0)
    , var_Radius(pW / 2.0)
    , var_Rect(pX, pY, pW, pW)
{
    setStartAngle(0);
    setSpanAngle(5760);
}

void KR_DxfR12_CircleItem::func_SetRadius(double pRadius)
{
    // Qt must hear about the change before the bounding rectangle changes, or stale areas stay on
    // screen.
    prepareGeometryChange();
    var_Radius = pRadius;
    var_Rect = QRectF(var_Centre.x() - pRadius, var_Centre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius);
    setRect(var_Rect);
}

QRectF KR_DxfR12_CircleItem::boundingRect() const
{
    return var_Rect;
}

void KR_DxfR12_CircleItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    // A selected item keeps Qt's painting, selection frame included.
    const bool selected = pOption && (pOption->state & QStyle::State_Selected);
    // When the small-size painter takes a sub-pixel circle, it returns true and the ellipse is not
    // drawn again.
    if (selected || !KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(pPainter, var_Rect, pen()))
        QGraphicsEllipseItem::paint(pPainter, pOption, pWidget);
}
