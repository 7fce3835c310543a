/*
 * Constructors for the arc item that is also a QObject: the geometry goes to KR_DxfR12_ArcItem and
 * the owner to QObject.
 */
#include "KR_DxfR12_Arc.h"

KR_DxfR12_Arc::KR_DxfR12_Arc(const QPointF& pCentre, double pRadius, QObject* pParent, QGraphicsItem* pParentItem)
    : KR_DxfR12_ArcItem(pCentre, pRadius, pParentItem)
    , QObject(pParent)
{
}

KR_DxfR12_Arc::KR_DxfR12_Arc(double pX, double pY, double pW, double pH, QObject* pParent, QGraphicsItem* pParentItem)
    : KR_DxfR12_ArcItem(pX, pY, pW, pH, pParentItem)
    , QObject(pParent)
{
}
