#ifndef KR_DXFR12_RECT_H
#define KR_DXFR12_RECT_H

#include <QGraphicsRectItem>
#include <QObject>

// A square vertex marker, painted from a picture where one matches.
class KR_DxfR12_Rect : public QGraphicsRectItem, public QObject
{
public:
    KR_DxfR12_Rect(const QPointF& pCentre, double pHalfSize, QObject* pParent = nullptr,
                   QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_Rect(double pX, double pY, double pW, double pH, QObject* pParent = nullptr,
                   QGraphicsItem* pParentItem = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;
    // Same centre, new half size.
    virtual void func_SetHalfSize(double pHalfSize);

    QPointF var_Centre;
    double var_HalfSize = 0.0;
    QRectF var_Rect;
};

#endif // KR_DXFR12_RECT_H
