#ifndef KR_CODE128_H
#define KR_CODE128_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QString>

class QPainter;
class QRect;

// Bar and space widths of the Code 128 symbols by value (0 to 106; 107 is empty).
extern TQUENLOW_EXPORT const QString var_Code128Patterns[108];

// A Code 128 symbol (code sets B and C) and its painting.
class TQUENLOW_EXPORT KR_Code128
{
public:
    KR_Code128();

    // Encodes the text into var_Widths and keeps it in var_Text.
    void func_SetText(const QString& pText);
    // Widths in modules of start, data, check and stop; empty for an empty
    // text or one of more than 100 characters.
    static QByteArray func_Encode(const QString& pText);
    // Consecutive digits from pIndex on, rounded down to an even count.
    static int func_DigitRun(const QString& pText, int pIndex);
    // The pattern of a symbol value; the empty entry for any other value.
    static QString func_Pattern(int pValue);
    // The symbol's width in pixels.
    int func_Width() const;
    // Paints the bars from the rectangle's left edge, with the text if shown.
    void func_Paint(QPainter* pPainter, const QRect& pRect) const;

    QByteArray var_Widths;
    bool var_ShowText = true;
    bool var_TextAbove = false;
    float var_Height = 10.0f;
    QString var_Text;
    int var_ModuleWidth = 1;
};

#endif // KR_CODE128_H
