#include "KR_DxfR12_Circle.h"

KR_DxfR12_Circle::KR_DxfR12_Circle(const QPointF& pCentre, double pRadius, QObject* pParent,
                                   QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pCentre.x() - pRadius, pCentre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius, pParentItem)
    , QObject(pParent)
    , var_Centre(pCentre)
    , var_Radius(pRadius)
    , var_Rect(pCentre.x() - pRadius, pCentre.y() - pRadius, 2.0 * pRadius, 2.0 * pRadius)
{
    setStartAngle(0);
    setSpanAngle(5760);
}

KR_DxfR12_Circle::KR_DxfR12_Circle(double pX, double pY, double pW, double pH, QObject* pParent,
                                   QGraphicsItem* pParentItem)
    : QGraphicsEllipseItem(pX, pY, pW, pH, pParentItem)
    , QObject(pParent)
    , var_Centre(pX + pW / 2.0, pY + pW / 2.0)
    , var_Radius(pW / 2.0)
    , var_Rect(pX, pY, pW, pW)
{
    setStartAngle(0);
    setSpanAngle(5760);
}

QRectF KR_DxfR12_Circle::boundingRect() const
{
    return var_Rect;
}
