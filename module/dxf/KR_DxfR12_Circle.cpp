#include "KR_DxfR12_Circle.h"

KR_DxfR12_Circle::KR_DxfR12_Circle(const QPointF& pCentre, double pRadius, QObject* pParent, QGraphicsItem* pParentItem)
    : KR_DxfR12_CircleItem(pCentre, pRadius, pParentItem)
    , QObject(pParent)
{
}

KR_DxfR12_Circle::KR_DxfR12_Circle(double pX, double pY, double pW, double pH, QObject* pParent,
                                   QGraphicsItem* pParentItem)
    : KR_DxfR12_CircleItem(pX, pY, pW, pH, pParentItem)
    , QObject(pParent)
{
}
