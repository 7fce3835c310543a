#ifndef KR_DXFR12_LINEITEM_H
#define KR_DXFR12_LINEITEM_H

#include <QGraphicsLineItem>

// A LINE entity in the scene; its bounding rectangle is computed once.
// A plain graphics item, no QObject: a drawing holds one per entity, owned
// by the entity model (or whoever made it).
class KR_DxfR12_LineItem : public QGraphicsLineItem
{
public:
    KR_DxfR12_LineItem(double pX1, double pY1, double pX2, double pY2, QGraphicsItem* pParentItem = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    QRectF var_Rect;
};

#endif // KR_DXFR12_LINEITEM_H
