#ifndef KR_SESSIONTIMEZONE_H
#define KR_SESSIONTIMEZONE_H

#include "TovikQuenlow_global.h"

#include <QDateTime>
#include <QString>

class QSqlDatabase;

namespace Manifests
{
// The UTC offset of a local time as the database writes it, "+13:00" or "-03:30".
TQUENLOW_EXPORT QString func_UtcOffsetText(const QDateTime& pLocal);

// Sets the time zone of an open connection's session to this computer's
// zone, so that the statistics count stored UTC times by local days: the
// zone's name when the server holds its time zone tables (exact across
// daylight-saving changes), else the zone's UTC offset at noon of pNear, the
// day the statistic is about. False when neither is accepted (the session
// keeps the server's zone).
TQUENLOW_EXPORT bool func_SetLocalTimeZone(const QSqlDatabase& pDatabase, QDate pNear);
} // namespace Manifests

#endif // KR_SESSIONTIMEZONE_H
