#ifndef KR_DXFR12_CIRCLE_H
#define KR_DXFR12_CIRCLE_H

#include "KR_DxfR12_CircleItem.h"

#include <QObject>

// The circle item owned by a QObject: deleted with its owner. It marks a
// smooth vertex, painted from a picture where one matches.
class KR_DxfR12_Circle : public KR_DxfR12_CircleItem, public QObject
{
public:
    KR_DxfR12_Circle(const QPointF& pCentre, double pRadius, QObject* pParent = nullptr,
                     QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_Circle(double pX, double pY, double pW, double pH, QObject* pParent = nullptr,
                     QGraphicsItem* pParentItem = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;
};

#endif // KR_DXFR12_CIRCLE_H
