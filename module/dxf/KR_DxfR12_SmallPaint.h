#ifndef KR_DXFR12_SMALLPAINT_H
#define KR_DXFR12_SMALLPAINT_H

#include <QRectF>

class QBrush;
class QPainter;
class QPen;

// Painting of items that the view shows a few pixels across or less: a
// zoomed out drawing holds tens of thousands of them, and stroking each
// one's curves costs far more than the few pixels it covers.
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
    // Whether a picture made with pPen and pBrush and copied by pPainter
    // shows what pPainter would paint, as far as the painter, pen and brush
    // tell (the caller checks the transform): a plain raster painter at a
    // device pixel ratio of 1, full opacity, drawing over; a solid cosmetic
    // pen; no brush or a solid one.
    static bool func_Picturable(const QPainter* pPainter, const QPen& pPen, const QBrush& pBrush);
    // Empty pixels around a shape in a picture painted with pPen: the pen's
    // reach (a mitred corner's included) and a pixel of smoothing.
    static int func_PictureBorder(const QPen& pPen);
};

#endif // KR_DXFR12_SMALLPAINT_H
