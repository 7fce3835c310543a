#ifndef KR_DXFR12_TANGRECT_H
#define KR_DXFR12_TANGRECT_H

#include "KR_DxfR12_Rect.h"

// A corner vertex marker: a square with a ball pointing along var_Angle.
class KR_DxfR12_TangRect : public KR_DxfR12_Rect
{
public:
    KR_DxfR12_TangRect(const QPointF& pCentre, double pHalfSize, double pAngle, QObject* pParent = nullptr,
                       QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_TangRect(double pX, double pY, double pW, double pH, double pAngle, QObject* pParent = nullptr,
                       QGraphicsItem* pParentItem = nullptr);

    void func_SetHalfSize(double pHalfSize) override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    // Centre of the ball before the rotation.
    QPointF func_BallCentre() const;

    double var_Angle = 0.0;

private:
    void func_GrowRect();
};

#endif // KR_DXFR12_TANGRECT_H
