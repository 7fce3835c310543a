/*
 * Encodes a text as a QR code with libqrencode and paints its dark modules as black squares onto a
 * new image. recLevel maps the class's error-correction levels to the library's, with L for any
 * other value.
 */
#include "QZXing.h"

#include <QColor>
#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace
{
QRecLevel recLevel(QZXing::EncodeErrorCorrectionLevel pLevel)
{
    switch (pLevel) {
    case QZXing::EncodeErrorCorrectionLevel_M:
        return QR_ECLEVEL_M;
    case QZXing::EncodeErrorCorrectionLevel_Q:
        return QR_ECLEVEL_Q;
    case QZXing::EncodeErrorCorrectionLevel_H:
        return QR_ECLEVEL_H;
    default:
        return QR_ECLEVEL_L;
    }
}
} // namespace

QImage QZXing::encodeData(const QString& pData, EncoderFormat pFormat, QSize pImageSize,
                          EncodeErrorCorrectionLevel pLevel, bool pBorder, bool pTransparent)
{
    if (pFormat != EncoderFormat_QR_CODE || pImageSize.isEmpty())
        return QImage();
    const QByteArray bytes = pData.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes; the deleter frees
    // the code on every return.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          recLevel(pLevel)),
        QRcode_free);
    if (!code)
        return QImage();

    const int quiet = pBorder ? 4 : 0;
    const int symbol = code->width;
    const int modules = symbol + 2 * quiet;
    QImage image(pImageSize, QImage::Format_ARGB32);
    image.fill(pTransparent ? QColor(Qt::transparent) : QColor(Qt::white));

    // Whole pixels per module where the image is large enough; otherwise the
    // modules are spread over the pixels as evenly as they go.
    const int side = qMin(pImageSize.width(), pImageSize.height());
    // With 240 pixels and a 21-module symbol without border, step is 240 / 21 = 11, so the symbol
    // takes 231 pixels and starts at 4.5. With the border, 29 modules give step 8, and the symbol
    // starts at 4 + 32 = 36.
    const double step = side >= modules ? double(side / modules) : double(side) / modules;
    const double left = (pImageSize.width() - step * modules) / 2.0 + step * quiet;
    const double top = (pImageSize.height() - step * modules) / 2.0 + step * quiet;

    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < symbol; ++y) {
        for (int x = 0; x < symbol; ++x) {
            if (!(code->data[y * symbol + x] & 1))
                continue;
            const QPointF from(left + x * step, top + y * step);
            const QPointF to(left + (x + 1) * step, top + (y + 1) * step);
            // Both corners are rounded from the same grid, so neighbouring modules meet without
            // gaps or overlaps.
            painter.drawRect(QRectF(QPointF(qRound(from.x()), qRound(from.y())),
                                    QPointF(qRound(to.x()), qRound(to.y()))));
        }
    }
    painter.end();
    return image;
}
