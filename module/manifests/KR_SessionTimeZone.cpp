/*
 * Sets a database session's time zone from this computer's zone, either by its name or as a
 * "+hh:mm" offset text.
 */
#include "KR_SessionTimeZone.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

namespace Manifests
{
QString func_UtcOffsetText(const QDateTime& pLocal)
{
    const int seconds = pLocal.offsetFromUtc();
    // Example: -12600 s gives 210 minutes, hence "-03:30"; the sign is taken before the absolute
    // value.
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace
{
bool setZone(const QSqlDatabase& pDatabase, const QString& pZone)
{
    if (pZone.isEmpty())
        return false;
    QSqlQuery query(pDatabase);
    // The bind value is added only after prepare succeeds (comma operator), and then the statement
    // runs.
    return query.prepare(QStringLiteral("SET time_zone = ?;")) && (query.addBindValue(pZone), query.exec());
}
} // namespace

bool func_SetLocalTimeZone(const QSqlDatabase& pDatabase, QDate pNear)
{
    if (setZone(pDatabase, QString::fromUtf8(QTimeZone::systemTimeZoneId())))
        return true;
    // An invalid pNear falls back to today, and the zone's offset at noon of that day is used.
    const QDate day = pNear.isValid() ? pNear : QDate::currentDate();
    return setZone(pDatabase, func_UtcOffsetText(QDateTime(day, QTime(12, 0))));
}
} // namespace Manifests
