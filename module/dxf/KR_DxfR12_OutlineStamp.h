#ifndef KR_DXFR12_OUTLINESTAMP_H
#define KR_DXFR12_OUTLINESTAMP_H

#include <QList>
#include <QPolygonF>
#include <QtGlobal>

class QBrush;
class QGraphicsView;
class QPainter;
class QPen;

// Painting of outlines that show smaller than two pixels across. A drawing
// shown whole holds tens of thousands of them, mostly copies of a few parts
// in other places, and stroking each one's pieces costs several times more
// than copying the pixels of a picture of it. A form is placed in eighths of
// a pixel, which moves it by a sixteenth at most; a form seen a second time
// gets a picture, so that forms seen once cost no more than painting them.
//
// The forms and pictures are kept in a store per painting thread, within a
// budget of bytes that counts the forms' keys as well as their pictures.
// When it is full, the forms least recently used by an earlier paint of a
// viewer go first; those the current paint has used stay until it is over,
// and forms that find no room then are painted as they are. The store is
// freed when the last viewer it watches is gone.
class KR_DxfR12_OutlineStamp
{
public:
    // What the store of the calling thread holds, and how many forms it has
    // painted from pictures so far.
    struct Usage
    {
        qsizetype var_Forms = 0;
        qsizetype var_Pictures = 0;
        qsizetype var_Bytes = 0;
        quint64 var_PictureHits = 0;
    };

    // Paints pPieces, closed straight pieces in device coordinates, with
    // pPen, pBrush and pFillRule on pPainter, whose world transform must be
    // the identity: from a picture where one is kept, otherwise as the
    // painter draws them. A brush that the pen covers is left out. The
    // painter's pen and brush are left as they come or set to these.
    static void func_Paint(QPainter* pPainter, const QList<QPolygonF>& pPieces, Qt::FillRule pFillRule,
                           const QPen& pPen, const QBrush& pBrush);
    // Watches pViewer, a view that shows outlines: each paint of its
    // viewport starts a new paint of the store, and once every watched
    // viewer is gone the store is freed.
    static void func_Watch(QGraphicsView* pViewer);
    static Usage func_Usage();
    // Sets the store's budget in bytes and returns the one before; forms
    // beyond it are let go at once as far as the rules above allow.
    static qsizetype func_SetBudget(qsizetype pBytes);
};

#endif // KR_DXFR12_OUTLINESTAMP_H
