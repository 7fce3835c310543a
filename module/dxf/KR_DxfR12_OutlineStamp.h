#ifndef KR_DXFR12_OUTLINESTAMP_H
#define KR_DXFR12_OUTLINESTAMP_H

#include <QList>
#include <QPolygonF>

class QBrush;
class QPainter;
class QPen;

// Painting of outlines that show smaller than two pixels across. A drawing
// shown whole holds tens of thousands of them, mostly copies of a few parts
// in other places, and stroking each one's pieces costs several times more
// than copying the pixels of a picture of it. A form is placed in eighths of
// a pixel, which moves it by a sixteenth at most; a form seen a second time
// gets a picture, so that forms seen once cost no more than painting them.
class KR_DxfR12_OutlineStamp
{
public:
    // Paints pPieces, closed straight pieces in device coordinates, with
    // pPen, pBrush and pFillRule on pPainter, whose world transform must be
    // the identity: from a picture where one is kept, otherwise as the
    // painter draws them. A brush that the pen covers is left out. The
    // painter's pen and brush are left as they come or set to these.
    static void func_Paint(QPainter* pPainter, const QList<QPolygonF>& pPieces, Qt::FillRule pFillRule,
                           const QPen& pPen, const QBrush& pBrush);
};

#endif // KR_DXFR12_OUTLINESTAMP_H
