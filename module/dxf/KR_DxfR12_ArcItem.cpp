/*
 * Draws an ARC entity on top of an ellipse item. func_SetAngles must run before the item draws or
 * hit-tests anything, because until then its path is empty. After that call, boundingRect returns
 * the arc's own extent, shape returns the lazily built outline, and paint may hand off to the
 * small-size painter.
 */
#include "KR_DxfR12_ArcItem.h"

#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_SmallPaint.h"

#include <QPainter>

KR_DxfR12_ArcItem::KR_DxfR12_ArcItem(const QPointF& pCentre, double pRadius, QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pCentre.x() - pRadius, pCentre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius, pParentItem)
    , var_Centre(pCentre)
    , var_Radius(pRadius)
{
}

// The radius comes from the width alone; pH sizes only the base ellipse rectangle.
KR_DxfR12_ArcItem::KR_DxfR12_ArcItem(double pX, double pY, double pW, double pH, QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pX, pY, pW, pH, pParentItem)
    , var_Centre(pX + pW / 2.0, pY + pH / 2.0)
    , var_Radius(pW / 2.0)
{
}

void KR_DxfR12_ArcItem::func_SetAngles(double pStartAngle, double pEndAngle)
{
    // Scene y grows downwards: the sine term is subtracted.
    const QPointF start = func_GetPolarPoint(pStartAngle, QPointF(0.0, 0.0), var_Radius);
    const QPointF end = func_GetPolarPoint(pEndAngle, QPointF(0.0, 0.0), var_Radius);
    var_StartPoint = QPointF(var_Centre.x() + start.x(), var_Centre.y() - start.y());
    var_EndPoint = QPointF(var_Centre.x() + end.x(), var_Centre.y() - end.y());
    var_StartAngle = pStartAngle;
    var_EndAngle = pEndAngle;
    // A negative difference wraps past 360. For example, start 350 and end 10 give a span of 20.
    var_SpanAngle = pStartAngle <= pEndAngle ? pEndAngle - pStartAngle : 360.0 + pEndAngle - pStartAngle;
    // The bounding rectangle covers only the swept part and not the whole circle, so views cull
    // and repaint less.
    var_Rect = func_GetArcRect(var_Centre, var_Radius, pStartAngle, pEndAngle);
    var_Angled = true;
}

QPainterPath KR_DxfR12_ArcItem::func_Path() const
{
    QPainterPath path;
    // Before func_SetAngles the path is empty, so the shape hits nothing and paint draws nothing.
    if (!var_Angled)
        return path;
    path.moveTo(var_StartPoint);
    // arcTo takes degrees and measures counter-clockwise as seen on screen, which matches DXF
    // direction with y pointing down.
    path.arcTo(rect(), var_StartAngle, var_SpanAngle);
    return path;
}

QRectF KR_DxfR12_ArcItem::boundingRect() const
{
    return var_Rect;
}

QPainterPath KR_DxfR12_ArcItem::shape() const
{
    return func_Path();
}

void KR_DxfR12_ArcItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // When the arc is smaller than about a pixel, the small-paint helper draws it and the full
    // path is never built.
    if (KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(pPainter, var_Rect, pen()))
        return;
    pPainter->setPen(pen());
    pPainter->setBrush(brush());
    pPainter->drawPath(func_Path());
}
