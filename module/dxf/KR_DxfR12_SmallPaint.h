#ifndef KR_DXFR12_SMALLPAINT_H
#define KR_DXFR12_SMALLPAINT_H

#include <QRectF>

class QPainter;
class QPen;

// Painting of an item that the view shows smaller than a pixel: a zoomed
// out drawing holds tens of thousands of them, and stroking each one's
// curves costs far more than the single pixel it covers.
class KR_DxfR12_SmallPaint
{
public:
    // Paints pRect's centre as a point with pPen and returns true when pRect
    // (the item's outline, pen left out) spans less than a pixel either way
    // on pPainter; returns false, painting nothing, otherwise (and for an
    // item drawn without a pen).
    static bool func_PaintIfBelowPixel(QPainter* pPainter, const QRectF& pRect, const QPen& pPen);
    // How far pPen, stroked pWidth wide, may paint beyond the outline it
    // strokes: a mitred corner reaches out to the miter limit in pen widths,
    // other joins and caps to within half a width times the square root of
    // two.
    static double func_PenReach(const QPen& pPen, double pWidth);
};

#endif // KR_DXFR12_SMALLPAINT_H
