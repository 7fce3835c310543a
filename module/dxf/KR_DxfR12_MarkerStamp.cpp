/*
 * Paints small rectangle and ellipse markers by stamping cached pictures instead of drawing them.
 * func_Paint checks that the painter, pen and brush allow a picture, maps the marker to device
 * pixels, splits its place into whole pixels and a sixteenth-pixel step, then looks the picture up
 * by every setting that shapes it, making it on a miss. The picture is drawn with the world
 * transform reset and then restored. A false result leaves the painting to the caller.
 */
#include "KR_DxfR12_MarkerStamp.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <utility>

namespace
{
// Places within a pixel a picture is made for, each way.
constexpr int STEPS = 16;
// Largest marker, in pixels, kept as pictures; larger ones are painted.
constexpr double LARGEST = 64.0;
// Bytes of pictures kept before the store starts again (a zoom makes new
// ones): a few thousand pictures of markers of usual size.
constexpr qsizetype KEPT = 16 * 1024 * 1024;

// Every setting that changes the picture; equal keys give equal images. Sizes are device pixels
// compared exactly, so any zoom makes new keys.
struct Key
{
    int var_Shape;
    bool var_Antialiased;
    QRgba64 var_PenColour;
    double var_PenWidth;
    int var_Join;
    int var_Cap;
    double var_MiterLimit;
    int var_BrushStyle;
    // Left at its default for NoBrush, so the colour of an unused brush does not split the store.
    QRgba64 var_BrushColour;
    double var_Width;
    double var_Height;
    int var_StepX;
    int var_StepY;

    bool operator==(const Key& pOther) const
    {
        return var_Shape == pOther.var_Shape && var_Antialiased == pOther.var_Antialiased
               && var_PenColour == pOther.var_PenColour && var_PenWidth == pOther.var_PenWidth
               && var_Join == pOther.var_Join && var_Cap == pOther.var_Cap
               && var_MiterLimit == pOther.var_MiterLimit && var_BrushStyle == pOther.var_BrushStyle
               && var_BrushColour == pOther.var_BrushColour && var_Width == pOther.var_Width
               && var_Height == pOther.var_Height && var_StepX == pOther.var_StepX
               && var_StepY == pOther.var_StepY;
    }
};

// Hashes the same fields operator== compares, colours as their 64-bit values.
size_t qHash(const Key& pKey, size_t pSeed = 0)
{
    return qHashMulti(pSeed, pKey.var_Shape, pKey.var_Antialiased, quint64(pKey.var_PenColour), pKey.var_PenWidth,
                      pKey.var_Join, pKey.var_Cap, pKey.var_MiterLimit, pKey.var_BrushStyle,
                      quint64(pKey.var_BrushColour), pKey.var_Width, pKey.var_Height, pKey.var_StepX,
                      pKey.var_StepY);
}

QImage makePicture(const Key& pKey, const QPen& pPen, const QBrush& pBrush, int pMargin)
{
    // Room for the marker, the border on each side and one pixel for the step. Example: width 5.3
    // with border 2 gives 6 + 4 + 1 = 11 pixels.
    QImage image(int(std::ceil(pKey.var_Width)) + 2 * pMargin + 1, int(std::ceil(pKey.var_Height)) + 2 * pMargin + 1,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, pKey.var_Antialiased);
    painter.setPen(pPen);
    painter.setBrush(pBrush);
    // Example: step 4 shifts the shape a quarter pixel past the border.
    const QRectF rect(pMargin + double(pKey.var_StepX) / STEPS, pMargin + double(pKey.var_StepY) / STEPS,
                      pKey.var_Width, pKey.var_Height);
    if (pKey.var_Shape == KR_DxfR12_MarkerStamp::ELLIPSE)
        painter.drawEllipse(rect);
    else
        painter.drawRect(rect);
    return image;
}
} // namespace

bool KR_DxfR12_MarkerStamp::func_Paint(QPainter* pPainter, Shape pShape, const QRectF& pRect, const QPen& pPen,
                                       const QBrush& pBrush)
{
    if (!KR_DxfR12_SmallPaint::func_Picturable(pPainter, pPen, pBrush))
        return false;
    // The picture is placed with the world transform alone.
    const QTransform world = pPainter->worldTransform();
    const QTransform transform = pPainter->combinedTransform();
    // Only scale and translation with positive scales, and no transform beyond the world one, keep
    // the marker an upright rectangle in device pixels that one picture can stand for.
    if (transform != world || transform.type() > QTransform::TxScale || transform.m11() <= 0.0
        || transform.m22() <= 0.0)
        return false;
    const QRectF device = transform.mapRect(pRect);
    // Markers under one pixel both ways, or over LARGEST either way, are declined.
    if (std::max(device.width(), device.height()) < 1.0 || device.width() > LARGEST || device.height() > LARGEST)
        return false;

    // The picture's place: whole pixels, and the rest in steps.
    double left = std::floor(device.x());
    double top = std::floor(device.y());
    // Example: x 10.97 gives left 10 and step lround(15.52) = 16, which wraps to step 0 at left
    // 11.
    int stepX = int(std::lround((device.x() - left) * STEPS));
    int stepY = int(std::lround((device.y() - top) * STEPS));
    if (stepX == STEPS) {
        stepX = 0;
        left += 1.0;
    }
    if (stepY == STEPS) {
        stepY = 0;
        top += 1.0;
    }
    const Key key{pShape,
                  pPainter->testRenderHint(QPainter::Antialiasing),
                  pPen.color().rgba64(),
                  pPen.widthF(),
                  int(pPen.joinStyle()),
                  int(pPen.capStyle()),
                  pPen.miterLimit(),
                  int(pBrush.style()),
                  pBrush.style() == Qt::NoBrush ? QRgba64() : pBrush.color().rgba64(),
                  device.width(),
                  device.height(),
                  stepX,
                  stepY};
    // The picture's border, also taken off the drawing place below so the shape lands where the
    // marker is.
    const int border = KR_DxfR12_SmallPaint::func_PictureBorder(pPen);
    // Painting happens in the thread that owns the widgets; a store per
    // thread keeps any other painting thread apart.
    thread_local QHash<Key, QImage> pictures;
    thread_local qsizetype kept = 0;
    auto found = pictures.constFind(key);
    if (found == pictures.cend()) {
        QImage made = makePicture(key, pPen, pBrush, border);
        // When the new picture would pass KEPT, the whole store is emptied first; the count covers
        // image bytes only.
        if (kept + made.sizeInBytes() > KEPT) {
            pictures.clear();
            kept = 0;
        }
        kept += made.sizeInBytes();
        found = pictures.insert(key, std::move(made));
    }
    // An identity world transform draws the picture pixel for pixel; the check above made the
    // combined transform equal the world one, so this leaves plain device coordinates.
    pPainter->setWorldTransform(QTransform());
    // The picture's border and step put the shape at left + stepX/16, which is device.x to within
    // half a step.
    pPainter->drawImage(QPointF(left - border, top - border), *found);
    pPainter->setWorldTransform(world);
    return true;
}
