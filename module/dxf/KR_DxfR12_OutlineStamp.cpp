#include "KR_DxfR12_OutlineStamp.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QBrush>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Steps per pixel a form's middle is placed in, and its points are taken in
// around that middle: copies of a part keep their form to well within a
// step, and its places fall into few steps.
constexpr int PLACE_STEPS = 8;
constexpr int FORM_STEPS = 256;
// Forms this wide or wider are painted as they are.
constexpr double FORM_LARGEST = 64.0;
// Forms remembered, seen once or pictured, before the store starts again;
// and bytes of pictures kept before it does (a zoom makes new forms).
constexpr qsizetype FORMS = 16384;
constexpr qsizetype FORM_BYTES = 16 * 1024 * 1024;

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
} // namespace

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
    // Painting happens in the thread that owns the widgets; a store per
    // thread keeps any other painting thread apart.
    thread_local QByteArray key;
    thread_local QList<QPolygonF> snapped;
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

    thread_local QHash<QByteArray, QImage> forms;
    thread_local qsizetype kept = 0;
    auto found = forms.find(key);
    if (found == forms.end()) {
        // Seen once: painted, and remembered for a picture next time.
        if (forms.size() >= FORMS) {
            forms.clear();
            kept = 0;
        }
        forms.insert(key, QImage());
        pPainter->setPen(pPen);
        pPainter->setBrush(fill);
        pPainter->translate(left, top);
        drawPieces(pPainter, snapped, pFillRule);
        pPainter->resetTransform();
        return;
    }
    // The picture holds the form and the pen's reach around it, and a pixel
    // of smoothing, from whole pixels.
    QRectF reach = snapped.first().boundingRect();
    for (const QPolygonF& form : snapped)
        reach |= form.boundingRect();
    const int border = KR_DxfR12_SmallPaint::func_PictureBorder(pPen);
    const int pictureLeft = int(std::floor(reach.left())) - border;
    const int pictureTop = int(std::floor(reach.top())) - border;
    if (found->isNull()) {
        QImage picture(int(std::ceil(reach.right())) + border + 1 - pictureLeft,
                       int(std::ceil(reach.bottom())) + border + 1 - pictureTop, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            painter.setPen(pPen);
            painter.setBrush(fill);
            painter.translate(-pictureLeft, -pictureTop);
            drawPieces(&painter, snapped, pFillRule);
        }
        if (kept + picture.sizeInBytes() > FORM_BYTES) {
            forms.clear();
            kept = 0;
            found = forms.insert(key, picture);
        } else {
            *found = picture;
        }
        kept += picture.sizeInBytes();
    }
    pPainter->drawImage(QPointF(left + pictureLeft, top + pictureTop), *found);
}
