/*
 * A corner vertex marker: the base square plus a filled ball beyond one corner, turned about the
 * centre so the ball points along var_Angle. Its bounding rectangle is grown beyond the square to
 * take in the ball and the turn.
 */
#include "KR_DxfR12_TangRect.h"

#include <QPainter>

#include <cmath>

KR_DxfR12_TangRect::KR_DxfR12_TangRect(const QPointF& pCentre, double pHalfSize, double pAngle, QObject* pParent,
                                       QGraphicsItem* pParentItem)
    : KR_DxfR12_Rect(pCentre, pHalfSize, pParent, pParentItem)
    , var_Angle(pAngle)
{
    func_GrowRect();
}

KR_DxfR12_TangRect::KR_DxfR12_TangRect(double pX, double pY, double pW, double pH, double pAngle, QObject* pParent,
                                       QGraphicsItem* pParentItem)
    : KR_DxfR12_Rect(pX, pY, pW, pH, pParent, pParentItem)
    , var_Angle(pAngle)
{
    func_GrowRect();
}

void KR_DxfR12_TangRect::func_GrowRect()
{
    // The square grows by the square root of two times the half size on every side. With half size
    // 1.5, the 3-wide square becomes about 7.24 wide.
    const double grow = std::sqrt(2.0) * var_HalfSize;
    const QRectF square = rect();
    var_Rect = QRectF(square.x() - grow, square.y() - grow, square.width() + 2.0 * grow,
                      square.height() + 2.0 * grow);
}

void KR_DxfR12_TangRect::func_SetHalfSize(double pHalfSize)
{
    // The base call resets var_Rect to the plain square, so the growth has to be applied again
    // afterwards.
    KR_DxfR12_Rect::func_SetHalfSize(pHalfSize);
    prepareGeometryChange();
    func_GrowRect();
}

QPointF KR_DxfR12_TangRect::func_BallCentre() const
{
    // Both coordinates get the same offset, putting the ball on the diagonal from the centre. Half
    // size 1.5 gives about 2.12 + 0.75 = 2.87.
    const double offset = std::sqrt(2.0) * var_HalfSize + rect().width() / 4.0;
    return QPointF(var_Centre.x() + offset, var_Centre.y() + offset);
}

void KR_DxfR12_TangRect::paint(QPainter* pPainter, const QStyleOptionGraphicsItem*, QWidget*)
{
    pPainter->setPen(pen());
    pPainter->setBrush(brush());
    pPainter->drawRect(rect());

    QPen ballPen = pen();
    // Width 0 gives a cosmetic one-pixel outline, so the ball's edge does not grow with the marker
    // pen.
    ballPen.setWidth(0);
    pPainter->setBrush(QBrush(pen().color(), Qt::SolidPattern));
    pPainter->setPen(ballPen);
    // The ball's diameter is half the square's width, so its radius is a quarter: 0.75 for a
    // 3-wide square.
    const double diameter = rect().width() / 2.0;
    pPainter->drawEllipse(func_BallCentre(), diameter / 2.0, diameter / 2.0);

    setTransformOriginPoint(var_Centre);
    // The ball starts on the down-right diagonal. Turning it counterclockwise on screen by 45 +
    // var_Angle degrees leaves it at var_Angle, counted counterclockwise from the x axis.
    setRotation(-(45.0 + var_Angle));
}
