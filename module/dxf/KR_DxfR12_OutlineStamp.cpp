#include "KR_DxfR12_OutlineStamp.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QBrush>
#include <QByteArray>
#include <QEvent>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>

namespace
{
// Steps per pixel a form's middle is placed in, and its points are taken in
// around that middle: copies of a part keep their form to well within a
// step, and its places fall into few steps.
constexpr int PLACE_STEPS = 8;
constexpr int FORM_STEPS = 256;
// Forms this wide or wider are painted as they are.
constexpr double FORM_LARGEST = 64.0;
// Bytes of keys and pictures the store keeps (a zoom makes new forms), and
// the bytes a form takes beside its key's and picture's own: its record,
// the key's header and the nodes that hold it in the store.
constexpr qsizetype FORM_BYTES = 16 * 1024 * 1024;
constexpr qsizetype FORM_RECORD = 128;

void drawPieces(QPainter* pPainter, const QList<QPolygonF>& pPieces, Qt::FillRule pFillRule)
{
    if (pPieces.size() == 1 && pPieces.first().size() > 2 && pPieces.first().isClosed()) {
        pPainter->drawPolygon(pPieces.first(), pFillRule);
        return;
    }
    QPainterPath flat;
    flat.setFillRule(pFillRule);
    for (const QPolygonF& piece : pPieces)
        flat.addPolygon(piece);
    pPainter->drawPath(flat);
}

// Paints the placed pieces of a form whose pixel is at pLeft, pTop.
void paintPlaced(QPainter* pPainter, const QList<QPolygonF>& pPlaced, Qt::FillRule pFillRule, const QPen& pPen,
                 const QBrush& pBrush, double pLeft, double pTop)
{
    pPainter->setPen(pPen);
    pPainter->setBrush(pBrush);
    pPainter->translate(pLeft, pTop);
    drawPieces(pPainter, pPlaced, pFillRule);
    pPainter->resetTransform();
}

// Writes values one after another into a key made as long as they are.
struct KeyWriter
{
    char* var_Out;

    template <typename T>
    void operator()(const T& pValue)
    {
        std::memcpy(var_Out, &pValue, sizeof(T));
        var_Out += sizeof(T);
    }
};

// Starts a new paint of the store on each paint of a watched viewport.
class PaintWatcher : public QObject
{
public:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

// The forms of one painting thread, the most recently used first in the
// order of ages.
struct Store
{
    struct Form
    {
        QImage var_Picture;
        qsizetype var_Bytes = 0;
        // The paint that used it last.
        quint64 var_Paint = 0;
        std::list<QByteArray>::iterator var_Age;
    };

    QHash<QByteArray, Form> var_Forms;
    std::list<QByteArray> var_Ages;
    qsizetype var_Bytes = 0;
    qsizetype var_Pictures = 0;
    qsizetype var_Budget = FORM_BYTES;
    quint64 var_Paint = 0;
    quint64 var_PictureHits = 0;
    QSet<const QObject*> var_Viewers;
    std::unique_ptr<PaintWatcher> var_Watcher;
    // The key and the placed pieces of the form at hand.
    QByteArray var_Key;
    QList<QPolygonF> var_Snapped;

    // Marks pForm used by the current paint.
    void func_Use(Form& pForm)
    {
        pForm.var_Paint = var_Paint;
        var_Ages.splice(var_Ages.begin(), var_Ages, pForm.var_Age);
    }

    // Lets the least recently used forms go until pBytes more fit in the
    // budget, but none the current paint has used; true when they fit.
    bool func_MakeRoom(qsizetype pBytes)
    {
        while (var_Bytes + pBytes > var_Budget && !var_Ages.empty()) {
            const auto oldest = var_Forms.find(var_Ages.back());
            if (oldest->var_Paint == var_Paint)
                break;
            var_Bytes -= oldest->var_Bytes;
            if (!oldest->var_Picture.isNull())
                --var_Pictures;
            var_Forms.erase(oldest);
            var_Ages.pop_back();
        }
        return var_Bytes + pBytes <= var_Budget;
    }

    void func_Add(const QByteArray& pKey)
    {
        Form form;
        form.var_Bytes = pKey.size() + FORM_RECORD;
        form.var_Paint = var_Paint;
        form.var_Age = var_Ages.insert(var_Ages.begin(), pKey);
        var_Bytes += form.var_Bytes;
        var_Forms.insert(pKey, form);
    }

    void func_Free()
    {
        var_Forms = {};
        var_Ages.clear();
        var_Bytes = 0;
        var_Pictures = 0;
        var_Key = {};
        var_Snapped = {};
    }
};

// Painting happens in the thread that owns the widgets; a store per thread
// keeps any other painting thread apart.
Store& store()
{
    thread_local Store forms;
    return forms;
}

bool PaintWatcher::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Paint)
        ++store().var_Paint;
    return QObject::eventFilter(pWatched, pEvent);
}
} // namespace

void KR_DxfR12_OutlineStamp::func_Watch(QGraphicsView* pViewer)
{
    Store& forms = store();
    if (!pViewer || forms.var_Viewers.contains(pViewer))
        return;
    if (!forms.var_Watcher)
        forms.var_Watcher = std::make_unique<PaintWatcher>();
    forms.var_Viewers.insert(pViewer);
    pViewer->viewport()->installEventFilter(forms.var_Watcher.get());
    QObject::connect(pViewer, &QObject::destroyed, forms.var_Watcher.get(), [pViewer]() {
        Store& left = store();
        left.var_Viewers.remove(pViewer);
        if (left.var_Viewers.isEmpty())
            left.func_Free();
    });
}

KR_DxfR12_OutlineStamp::Usage KR_DxfR12_OutlineStamp::func_Usage()
{
    const Store& forms = store();
    Usage usage;
    usage.var_Forms = forms.var_Forms.size();
    usage.var_Pictures = forms.var_Pictures;
    usage.var_Bytes = forms.var_Bytes;
    usage.var_PictureHits = forms.var_PictureHits;
    return usage;
}

qsizetype KR_DxfR12_OutlineStamp::func_SetBudget(qsizetype pBytes)
{
    Store& forms = store();
    const qsizetype before = forms.var_Budget;
    forms.var_Budget = pBytes;
    forms.func_MakeRoom(0);
    return before;
}

void KR_DxfR12_OutlineStamp::func_Paint(QPainter* pPainter, const QList<QPolygonF>& pPieces, Qt::FillRule pFillRule,
                                        const QPen& pPen, const QBrush& pBrush)
{
    if (pPieces.isEmpty())
        return;
    QRectF extent = pPieces.first().boundingRect();
    for (const QPolygonF& piece : pPieces)
        extent |= piece.boundingRect();
    const double across = std::max(extent.width(), extent.height());
    // A pen at least as wide as the form covers all its inside: its brush
    // shows nowhere.
    const QBrush fill = std::max(1.0, pPen.widthF()) >= across ? QBrush() : pBrush;
    // A form a picture would not paint as the painter does (the picture is
    // placed with no transform at all) is painted as it is; so is a large
    // one, or one smaller than a step, which a pen may not paint at all once
    // taken as a point.
    if (!pPainter->combinedTransform().isIdentity() || !KR_DxfR12_SmallPaint::func_Picturable(pPainter, pPen, fill)
        || across >= FORM_LARGEST || across < 1.0 / FORM_STEPS) {
        pPainter->setPen(pPen);
        pPainter->setBrush(pBrush);
        drawPieces(pPainter, pPieces, pFillRule);
        return;
    }

    // The form: everything that makes its pixels. Its middle is placed in
    // steps within the pixel it falls in, and its points are taken in finer
    // steps around it.
    const QPointF middle = extent.center();
    const double placeX = std::round(middle.x() * PLACE_STEPS) / PLACE_STEPS;
    const double placeY = std::round(middle.y() * PLACE_STEPS) / PLACE_STEPS;
    const double left = std::floor(placeX);
    const double top = std::floor(placeY);
    const bool antialiased = pPainter->testRenderHint(QPainter::Antialiasing);
    Store& forms = store();
    QByteArray& key = forms.var_Key;
    QList<QPolygonF>& snapped = forms.var_Snapped;
    qsizetype length = sizeof(bool) + 2 * sizeof(QRgba64) + 2 * sizeof(double) + 4 * sizeof(int) + 2 * sizeof(qint32);
    for (const QPolygonF& piece : pPieces)
        length += sizeof(qint32) + piece.size() * 2 * sizeof(qint32);
    key.resize(length);
    KeyWriter write{key.data()};
    write(antialiased);
    write(pPen.color().rgba64());
    write(pPen.widthF());
    write(int(pPen.joinStyle()));
    write(int(pPen.capStyle()));
    write(pPen.miterLimit());
    write(int(fill.style()));
    write(fill.style() == Qt::NoBrush ? QRgba64() : fill.color().rgba64());
    write(int(pFillRule));
    write(qint32(std::lround((placeX - left) * PLACE_STEPS)));
    write(qint32(std::lround((placeY - top) * PLACE_STEPS)));
    snapped.resize(pPieces.size());
    for (qsizetype index = 0; index < pPieces.size(); ++index) {
        const QPolygonF& piece = pPieces.at(index);
        QPolygonF& form = snapped[index];
        form.resize(piece.size());
        write(qint32(piece.size()));
        for (qsizetype point = 0; point < piece.size(); ++point) {
            const qint32 x = qint32(std::lround((piece.at(point).x() - middle.x()) * FORM_STEPS));
            const qint32 y = qint32(std::lround((piece.at(point).y() - middle.y()) * FORM_STEPS));
            write(x);
            write(y);
            form[point] = QPointF(placeX - left + double(x) / FORM_STEPS, placeY - top + double(y) / FORM_STEPS);
        }
    }

    auto found = forms.var_Forms.find(key);
    if (found == forms.var_Forms.end()) {
        // Seen once: painted, and remembered for a picture next time.
        if (forms.func_MakeRoom(key.size() + FORM_RECORD))
            forms.func_Add(key);
        paintPlaced(pPainter, snapped, pFillRule, pPen, fill, left, top);
        return;
    }
    forms.func_Use(*found);
    // The picture holds the form and the pen's reach around it, and a pixel
    // of smoothing, from whole pixels.
    QRectF reach = snapped.first().boundingRect();
    for (const QPolygonF& form : snapped)
        reach |= form.boundingRect();
    const int border = KR_DxfR12_SmallPaint::func_PictureBorder(pPen);
    const int pictureLeft = int(std::floor(reach.left())) - border;
    const int pictureTop = int(std::floor(reach.top())) - border;
    if (found->var_Picture.isNull()) {
        const QSize size(int(std::ceil(reach.right())) + border + 1 - pictureLeft,
                         int(std::ceil(reach.bottom())) + border + 1 - pictureTop);
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (!forms.func_MakeRoom(bytes)) {
            paintPlaced(pPainter, snapped, pFillRule, pPen, fill, left, top);
            return;
        }
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            painter.setPen(pPen);
            painter.setBrush(fill);
            painter.translate(-pictureLeft, -pictureTop);
            drawPieces(&painter, snapped, pFillRule);
        }
        // Making room may have moved the forms kept.
        found = forms.var_Forms.find(key);
        found->var_Bytes += picture.sizeInBytes();
        forms.var_Bytes += picture.sizeInBytes();
        ++forms.var_Pictures;
        found->var_Picture = std::move(picture);
    }
    ++forms.var_PictureHits;
    pPainter->drawImage(QPointF(left + pictureLeft, top + pictureTop), found->var_Picture);
}
