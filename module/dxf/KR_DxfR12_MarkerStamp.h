#ifndef KR_DXFR12_MARKERSTAMP_H
#define KR_DXFR12_MARKERSTAMP_H

#include <QRectF>

class QBrush;
class QPainter;
class QPen;

// Painting of vertex markers from pictures made once. A drawing shows tens
// of thousands of markers of one size and a few pens, and stroking each
// one's outline costs several times more than copying its pixels. A
// picture is made for each size, pen, brush and place within the pixel
// (in steps of a sixteenth of a pixel), so a marker lands less than a
// thirty-second of a pixel from where the painter would have drawn it.
class KR_DxfR12_MarkerStamp
{
public:
    enum Shape
    {
        ELLIPSE,
        RECTANGLE
    };

    // Paints pShape filling pRect (item coordinates) with pPen and pBrush as
    // pPainter would, from the picture, and returns true. Returns false,
    // painting nothing, where a picture would not match: a painter that is
    // not a plain raster one at a device pixel ratio of 1, opacity other
    // than full, a transform other than positive scaling and moving, a pen
    // other than a solid cosmetic one, a brush other than none or solid, or
    // a marker smaller than a pixel or larger than pictures are kept for.
    static bool func_Paint(QPainter* pPainter, Shape pShape, const QRectF& pRect, const QPen& pPen,
                           const QBrush& pBrush);
};

#endif // KR_DXFR12_MARKERSTAMP_H
