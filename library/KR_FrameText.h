#ifndef KR_FRAMETEXT_H
#define KR_FRAMETEXT_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QString>

// Makes free text (error messages, driver texts, names) safe for one field of
// a frame: ";" becomes ",", "#" a blank and "|" becomes "/".
class KR_LIBRARY_EXPORT KR_FrameText
{
public:
    static QString func_SafeField(const QString& pText);
    static QByteArray func_SafeField(const QByteArray& pText);
};

#endif // KR_FRAMETEXT_H
