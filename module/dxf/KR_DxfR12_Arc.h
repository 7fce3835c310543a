#ifndef KR_DXFR12_ARC_H
#define KR_DXFR12_ARC_H

#include "KR_DxfR12_ArcItem.h"

#include <QObject>

// The arc item owned by a QObject: deleted with its owner.
class KR_DxfR12_Arc : public KR_DxfR12_ArcItem, public QObject
{
public:
    KR_DxfR12_Arc(const QPointF& pCentre, double pRadius, QObject* pParent = nullptr,
                  QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_Arc(double pX, double pY, double pW, double pH, QObject* pParent = nullptr,
                  QGraphicsItem* pParentItem = nullptr);
};

#endif // KR_DXFR12_ARC_H
