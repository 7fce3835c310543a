/*
 * A square vertex marker whose boundingRect reports its own copy of the square, var_Rect, so a
 * subclass can widen the bounds without changing the drawn rect(). Painting tries the marker stamp
 * first and falls back to Qt's rectangle painting.
 */
#include "KR_DxfR12_Rect.h"

#include "KR_DxfR12_MarkerStamp.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

// Built from a centre and half size. A half size of 1.5 around (10, 20) gives (8.5, 18.5, 3, 3),
// set both on the item and in var_Rect.
KR_DxfR12_Rect::KR_DxfR12_Rect(const QPointF& pCentre, double pHalfSize, QObject* pParent,
                               QGraphicsItem* pParentItem)
    : QGraphicsRectItem(pCentre.x() - pHalfSize, pCentre.y() - pHalfSize, 2.0 * pHalfSize, 2.0 * pHalfSize,
                        pParentItem)
    , QObject(pParent)
    , var_Centre(pCentre)
    , var_HalfSize(pHalfSize)
    , var_Rect(pCentre.x() - pHalfSize, pCentre.y() - pHalfSize, 2.0 * pHalfSize, 2.0 * pHalfSize)
{
}

// The corner-and-size form, with the half size taken from the width.
KR_DxfR12_Rect::KR_DxfR12_Rect(double pX, double pY, double pW, double pH, QObject* pParent,
                               QGraphicsItem* pParentItem)
    : QGraphicsRectItem(pX, pY, pW, pH, pParentItem)
    , QObject(pParent)
    , var_Centre(pX + pW / 2.0, pY + pW / 2.0)
    , var_HalfSize(pW / 2.0)
    , var_Rect(pX, pY, pW, pH)
{
}

void KR_DxfR12_Rect::func_SetHalfSize(double pHalfSize)
{
    // Called before var_Rect changes. boundingRect reads var_Rect directly, and the scene must be
    // told of the old extent first.
    prepareGeometryChange();
    var_HalfSize = pHalfSize;
    var_Rect = QRectF(var_Centre.x() - pHalfSize, var_Centre.y() - pHalfSize, 2.0 * pHalfSize, 2.0 * pHalfSize);
    setRect(var_Rect);
}

QRectF KR_DxfR12_Rect::boundingRect() const
{
    return var_Rect;
}

void KR_DxfR12_Rect::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    // A selected item keeps Qt's painting, selection frame included.
    const bool selected = pOption && (pOption->state & QStyle::State_Selected);
    // When func_Paint returns false, no stamp was painted and Qt paints the rectangle itself.
    if (selected || !KR_DxfR12_MarkerStamp::func_Paint(pPainter, KR_DxfR12_MarkerStamp::RECTANGLE, rect(), pen(), brush()))
        QGraphicsRectItem::paint(pPainter, pOption, pWidget);
}
