#ifndef KR_LOGGING_H
#define KR_LOGGING_H

#include "KR_Library_global.h"

#include <QLoggingCategory>

// The four categories every component logs in; names padded to eight characters.
KR_LIBRARY_EXPORT const QLoggingCategory& logDebug();
KR_LIBRARY_EXPORT const QLoggingCategory& logInfo();
KR_LIBRARY_EXPORT const QLoggingCategory& logWarning();
KR_LIBRARY_EXPORT const QLoggingCategory& logCritical();

#endif // KR_LOGGING_H
