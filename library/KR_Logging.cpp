#include "KR_Logging.h"

Q_LOGGING_CATEGORY(logDebug, "   Debug", QtDebugMsg)
Q_LOGGING_CATEGORY(logInfo, "    Info", QtDebugMsg)
Q_LOGGING_CATEGORY(logWarning, " Warning", QtDebugMsg)
Q_LOGGING_CATEGORY(logCritical, "Critical", QtDebugMsg)
