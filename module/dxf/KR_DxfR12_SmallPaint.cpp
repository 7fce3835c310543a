/*
 * Helpers for painting tiny items cheaply. One paints a single point in place of an item that
 * spans less than a pixel; the others check whether a cached picture may be copied in place of
 * painting, and how much border it needs.
 */
#include "KR_DxfR12_SmallPaint.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

bool KR_DxfR12_SmallPaint::func_PaintIfBelowPixel(QPainter* pPainter, const QRectF& pRect, const QPen& pPen)
{
    // Gives the pixels per scene unit under the painter's transform. At 0.01, an item 50 units
    // wide with a 20-unit pen spans 0.7 pixel and is drawn as a point.
    const double pixels = QStyleOptionGraphicsItem::levelOfDetailFromTransform(pPainter->worldTransform());
    // A pen wider than nothing in the drawing's own units widens the item.
    if (pPen.style() == Qt::NoPen)
        return false;
    // A cosmetic pen's width is in pixels, not scene units, so it adds nothing to the scaled size.
    const double width = pPen.isCosmetic() ? 0.0 : pPen.widthF();
    if ((std::max(pRect.width(), pRect.height()) + width) * pixels >= 1.0)
        return false;
    pPainter->setPen(pPen);
    // The point uses the item's own pen, so it keeps the item's colour.
    pPainter->drawPoint(pRect.center());
    return true;
}

double KR_DxfR12_SmallPaint::func_PenReach(const QPen& pPen, double pWidth)
{
    const bool mitred = pPen.joinStyle() == Qt::MiterJoin || pPen.joinStyle() == Qt::SvgMiterJoin;
    // Miter limits below 1 count as 1, so the reach is never less than the width.
    return mitred ? pWidth * std::max(1.0, pPen.miterLimit()) : pWidth;
}

bool KR_DxfR12_SmallPaint::func_Picturable(const QPainter* pPainter, const QPen& pPen, const QBrush& pBrush)
{
    const QPaintEngine* engine = pPainter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || pPainter->device()->devicePixelRatio() != 1.0)
        return false;
    if (pPainter->opacity() != 1.0 || pPainter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    if (pPen.style() != Qt::SolidLine || !pPen.isCosmetic() || pPen.brush().style() != Qt::SolidPattern)
        return false;
    return pBrush.style() == Qt::NoBrush || pBrush.style() == Qt::SolidPattern;
}

int KR_DxfR12_SmallPaint::func_PictureBorder(const QPen& pPen)
{
    // Pen widths under 1 count as 1. A 2-wide round pen gives ceil(2) + 2 = 4 pixels; a 2-wide
    // mitred pen with limit 2 gives 4 + 2 = 6.
    return int(std::ceil(func_PenReach(pPen, std::max(1.0, pPen.widthF())))) + 2;
}
