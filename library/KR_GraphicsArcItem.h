#ifndef KR_GRAPHICSARCITEM_H
#define KR_GRAPHICSARCITEM_H

#include "KR_Library_global.h"

#include <QGraphicsEllipseItem>
#include <QPointF>

// A circular arc with the exact bounding box of the arc (not of its circle).
// The caller sets the base's rectangle and angles for painting and the
// fields here for the box, all in scene coordinates (y down).
class KR_LIBRARY_EXPORT KR_GraphicsArcItem : public QGraphicsEllipseItem
{
public:
    KR_GraphicsArcItem(double pX, double pY, double pWidth, double pHeight, QGraphicsItem* parent = nullptr);

    void func_SetAngles(double pStartAngle, double pEndAngle, double pSpanAngle);
    void func_SetRadius(double pRadius);
    void func_SetPoints(QPointF pStartPoint, QPointF pEndPoint, QPointF pCenter);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    double var_StartAngle = 0.0;
    double var_EndAngle = 0.0;
    double var_SpanAngle = 0.0;
    double var_Radius = 0.0;
    QPointF var_StartPoint;
    QPointF var_EndPoint;
    QPointF var_Center;
};

#endif // KR_GRAPHICSARCITEM_H
