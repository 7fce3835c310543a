#ifndef KR_LOGGING_H
#define KR_LOGGING_H

#include "KR_Library_global.h"

#include <QLoggingCategory>
#include <QString>

// The four categories every component logs in; names padded to eight characters.
KR_LIBRARY_EXPORT const QLoggingCategory& logDebug();
KR_LIBRARY_EXPORT const QLoggingCategory& logInfo();
KR_LIBRARY_EXPORT const QLoggingCategory& logWarning();
KR_LIBRARY_EXPORT const QLoggingCategory& logCritical();

// A message as one log line: CR, LF and the other control characters (tab
// excepted) and the Unicode line and paragraph separators are written as
// "\r", "\n", "\xHH" or "\uHHHH", so text a peer sent cannot start a line of
// its own.
KR_LIBRARY_EXPORT QString func_EscapeLogText(const QString& pText);

#endif // KR_LOGGING_H
