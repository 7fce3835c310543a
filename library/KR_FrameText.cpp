/*
 * Each ';', '#' and '|' in a copy of the text is swapped for exactly one other character, so the
 * length stays the same and the text can no longer end a frame or add a "#".
 */
#include "KR_FrameText.h"

QString KR_FrameText::func_SafeField(const QString& pText)
{
    QString text = pText;
    for (QChar& c : text) {
        if (c == QLatin1Char(';'))
            c = QLatin1Char(',');
        else if (c == QLatin1Char('#'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('|'))
            c = QLatin1Char('/');
    }
    return text;
}

// The same swap done per byte; bytes outside ASCII never match and pass unchanged.
QByteArray KR_FrameText::func_SafeField(const QByteArray& pText)
{
    QByteArray text = pText;
    for (char& c : text) {
        if (c == ';')
            c = ',';
        else if (c == '#')
            c = ' ';
        else if (c == '|')
            c = '/';
    }
    return text;
}
