/*
 * Keeps two descriptions of one arc. paint draws from the base ellipse's rectangle and angles,
 * while boundingRect computes the box from the angles, radius, end points and centre set through
 * the func_Set methods. Each setter calls prepareGeometryChange before changing the fields, so the
 * scene drops the old box first.
 */
#include "KR_GraphicsArcItem.h"

#include "KR_GraphicsMath.h"

#include <QPainter>

#include <algorithm>

KR_GraphicsArcItem::KR_GraphicsArcItem(double pX, double pY, double pWidth, double pHeight, QGraphicsItem* parent)
    : QGraphicsEllipseItem(pX, pY, pWidth, pHeight, parent)
{
}

void KR_GraphicsArcItem::func_SetAngles(double pStartAngle, double pEndAngle, double pSpanAngle)
{
    prepareGeometryChange();
    var_StartAngle = pStartAngle;
    var_EndAngle = pEndAngle;
    var_SpanAngle = pSpanAngle;
}

void KR_GraphicsArcItem::func_SetRadius(double pRadius)
{
    prepareGeometryChange();
    var_Radius = pRadius;
}

void KR_GraphicsArcItem::func_SetPoints(QPointF pStartPoint, QPointF pEndPoint, QPointF pCenter)
{
    prepareGeometryChange();
    var_StartPoint = pStartPoint;
    var_EndPoint = pEndPoint;
    var_Center = pCenter;
}

QRectF KR_GraphicsArcItem::boundingRect() const
{
    // The box starts as the rectangle spanned by the two end points. It is widened to the circle's
    // edge on each axis direction the arc crosses.
    double left = std::min(var_StartPoint.x(), var_EndPoint.x());
    double right = std::max(var_StartPoint.x(), var_EndPoint.x());
    double top = std::min(var_StartPoint.y(), var_EndPoint.y());
    double bottom = std::max(var_StartPoint.y(), var_EndPoint.y());

    // Axis directions the arc passes, as quadrant numbers: leaving quadrant k
    // passes k * 90 degrees (4 stands for 0 degrees).
    bool passed[5] = {false, false, false, false, false};
    const int startQuadrant = KR_GraphicsMath::func_GetQuadrant(var_StartAngle);
    const int endQuadrant = KR_GraphicsMath::func_GetQuadrant(var_EndAngle);
    // Quadrant 0 marks an angle that is not finite; the box then stays the end points' rectangle.
    if (startQuadrant != 0 && endQuadrant != 0) {
        if (startQuadrant == endQuadrant) {
            // A start and end in the same quadrant mean either a short arc inside it, which
            // crosses no axis, or one over 90 degrees going nearly all the way round, which
            // crosses all four.
            if (var_SpanAngle > 90.0)
                passed[1] = passed[2] = passed[3] = passed[4] = true;
        } else {
            // Walks the quadrants counter-clockwise, wrapping 4 to 1. Example: start in 4, end in
            // 2 marks passed[4] (0 degrees) and passed[1] (90 degrees).
            for (int quadrant = startQuadrant; quadrant != endQuadrant; quadrant = quadrant % 4 + 1)
                passed[quadrant] = true;
        }
    }

    if (passed[4])
        right = var_Center.x() + var_Radius;
    // y grows downward, so 90 degrees is the top edge, at centre y minus the radius.
    if (passed[1])
        top = var_Center.y() - var_Radius;
    if (passed[2])
        left = var_Center.x() - var_Radius;
    if (passed[3])
        bottom = var_Center.y() + var_Radius;
    return QRectF(left, top, right - left, bottom - top);
}

void KR_GraphicsArcItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    Q_UNUSED(pOption)
    Q_UNUSED(pWidget)
    pPainter->setPen(pen());
    pPainter->setBrush(brush());
    // The base's angles are in sixteenths of a degree; the box fields play no part in drawing.
    pPainter->drawArc(rect(), startAngle(), spanAngle());
}
