#ifndef KR_DXFR12_CIRCLE_H
#define KR_DXFR12_CIRCLE_H

#include <QGraphicsEllipseItem>
#include <QObject>

// A CIRCLE entity, or the marker of a smooth vertex.
class KR_DxfR12_Circle : public QGraphicsEllipseItem, public QObject
{
public:
    KR_DxfR12_Circle(const QPointF& pCentre, double pRadius, QObject* pParent = nullptr,
                     QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_Circle(double pX, double pY, double pW, double pH, QObject* pParent = nullptr,
                     QGraphicsItem* pParentItem = nullptr);

    QRectF boundingRect() const override;

    QPointF var_Centre;
    double var_Radius = 0.0;
    QRectF var_Rect;
};

#endif // KR_DXFR12_CIRCLE_H
