#ifndef QZXING_H
#define QZXING_H

#include "TovikQuenlow_global.h"

#include <QImage>
#include <QSize>
#include <QString>

// The one encoder call the labels use: a QR code of a text as an image,
// written on libqrencode.
class TQUENLOW_EXPORT QZXing
{
public:
    enum EncoderFormat
    {
        EncoderFormat_INVALID = 0,
        EncoderFormat_QR_CODE = 1
    };

    enum EncodeErrorCorrectionLevel
    {
        EncodeErrorCorrectionLevel_L = 0,
        EncodeErrorCorrectionLevel_M = 1,
        EncodeErrorCorrectionLevel_Q = 2,
        EncodeErrorCorrectionLevel_H = 3
    };

    // The symbol of pData (UTF-8, byte mode) drawn black on white into an
    // image of pImageSize pixels, each module a whole block of pixels where
    // the image is large enough, the symbol centred. With pBorder a quiet
    // zone of four modules is kept around the symbol, without it none. With
    // pTransparent the light modules are transparent. A null image when the
    // text cannot be encoded, the format is not a QR code or the size is empty.
    static QImage encodeData(const QString& pData, EncoderFormat pFormat = EncoderFormat_QR_CODE,
                             QSize pImageSize = QSize(240, 240),
                             EncodeErrorCorrectionLevel pLevel = EncodeErrorCorrectionLevel_L, bool pBorder = false,
                             bool pTransparent = false);
};

#endif // QZXING_H
