#ifndef KR_DXFR12_LINE_H
#define KR_DXFR12_LINE_H

#include <QGraphicsLineItem>
#include <QObject>

// A LINE entity in the scene; its bounding rectangle is computed once.
class KR_DxfR12_Line : public QGraphicsLineItem, public QObject
{
public:
    KR_DxfR12_Line(double pX1, double pY1, double pX2, double pY2, QObject* pParent = nullptr,
                   QGraphicsItem* pParentItem = nullptr);

    QRectF boundingRect() const override;

    QRectF var_Rect;
};

#endif // KR_DXFR12_LINE_H
