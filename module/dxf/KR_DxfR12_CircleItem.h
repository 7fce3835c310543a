#ifndef KR_DXFR12_CIRCLEITEM_H
#define KR_DXFR12_CIRCLEITEM_H

#include <QGraphicsEllipseItem>

// A CIRCLE entity, or the marker of a smooth vertex.
// A plain graphics item, no QObject: a drawing holds one per entity, owned
// by the entity model (or whoever made it).
class KR_DxfR12_CircleItem : public QGraphicsEllipseItem
{
public:
    KR_DxfR12_CircleItem(const QPointF& pCentre, double pRadius, QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_CircleItem(double pX, double pY, double pW, double pH, QGraphicsItem* pParentItem = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;
    // Same centre, new radius.
    void func_SetRadius(double pRadius);

    QPointF var_Centre;
    double var_Radius = 0.0;
    QRectF var_Rect;
};

#endif // KR_DXFR12_CIRCLEITEM_H
