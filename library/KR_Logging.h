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
// excepted), the Unicode line and paragraph separators, the bidirectional
// controls and marks, the byte order mark and the characters that show as
// nothing (soft hyphen, zero width space, word joiner, invisible operators)
// are written as "\r", "\n", "\xHH" or "\uHHHH", so text a peer sent cannot
// start a line of its own nor show otherwise than the line holds it.
KR_LIBRARY_EXPORT QString func_EscapeLogText(const QString& pText);

// A value from outside as a message names it: whole while it takes at most
// pRoom characters as the log writes it (an escaped character takes its
// escape's), else its start within that room, never half a character, and
// "…".
KR_LIBRARY_EXPORT QString func_LogValue(const QString& pValue, qsizetype pRoom);

#endif // KR_LOGGING_H
