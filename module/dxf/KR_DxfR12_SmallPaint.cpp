#include "KR_DxfR12_SmallPaint.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

bool KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(QPainter* pPainter, const QRectF& pRect, const QPen& pPen)
{
    const double pixels = QStyleOptionGraphicsItem::levelOfDetailFromTransform(pPainter->worldTransform());
    // A pen wider than nothing in the drawing's own units widens the item.
    if (pPen.style() == Qt::NoPen)
        return false;
    const double width = pPen.isCosmetic() ? 0.0 : pPen.widthF();
    if ((std::max(pRect.width(), pRect.height()) + width) * pixels >= 1.0)
        return false;
    pPainter->setPen(pPen);
    pPainter->drawPoint(pRect.center());
    return true;
}

double KR_DxfR12_SmallPaint::func_PenReach(const QPen& pPen, double pWidth)
{
    const bool mitred = pPen.joinStyle() == Qt::MiterJoin || pPen.joinStyle() == Qt::SvgMiterJoin;
    return mitred ? pWidth * std::max(1.0, pPen.miterLimit()) : pWidth;
}
