/*
 * Sorts a database failure into a KR_DbTrouble kind and words it. func_OfCode looks the native
 * error code up in a fixed table. func_OfOpen and func_OfStatement start from that lookup. For the
 * codes the table leaves open, they use func_WaitedTimeOut to tell a time-out from an unreachable
 * or lost database. func_Text gives the line shown for a kind.
 */
#include "KR_DbTrouble.h"

#include "KR_Static.h"

#include <QHash>
#include <QSqlError>

bool KR_DbTrouble::func_WaitedTimeOut(qint64 pWaitedMs)
{
    // The setting is read as seconds and compared in milliseconds, with 95 per cent of it enough
    // to count as a time-out. A setting of 30 gives 28500 ms. Multiplying before dividing keeps
    // the integer arithmetic exact, and qMax turns a zero or negative setting into 1 second, so
    // the threshold is 950 ms rather than 0.
    return pWaitedMs >= qint64(qMax(1, KR_Static::var_SqlTimeOut)) * 1000 * 95 / 100;
}

KR_DbTrouble::Kind KR_DbTrouble::func_OfCode(const QString& pCode)
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, Kind> kinds{
        // A lock wait or the statement's time given up by the database.
        {QStringLiteral("1205"), DB_TIMED_OUT},
        {QStringLiteral("1969"), DB_TIMED_OUT},
        {QStringLiteral("1213"), DB_DEADLOCK},
        // --read-only, innodb_read_only, a read-only transaction.
        {QStringLiteral("1290"), DB_READ_ONLY},
        {QStringLiteral("1836"), DB_READ_ONLY},
        {QStringLiteral("1792"), DB_READ_ONLY},
        {QStringLiteral("1036"), DB_READ_ONLY},
        // A table, a procedure, a view's table.
        {QStringLiteral("1146"), DB_MISSING},
        {QStringLiteral("1305"), DB_MISSING},
        {QStringLiteral("1356"), DB_MISSING},
        // On a table, a column, a routine, a database; a global privilege.
        {QStringLiteral("1142"), DB_NO_RIGHTS},
        {QStringLiteral("1143"), DB_NO_RIGHTS},
        {QStringLiteral("1370"), DB_NO_RIGHTS},
        {QStringLiteral("1044"), DB_NO_RIGHTS},
        {QStringLiteral("1227"), DB_NO_RIGHTS},
        // Password or plugin refused, host not allowed or blocked.
        {QStringLiteral("1045"), DB_LOGIN_REFUSED},
        {QStringLiteral("1698"), DB_LOGIN_REFUSED},
        {QStringLiteral("1130"), DB_LOGIN_REFUSED},
        {QStringLiteral("1129"), DB_LOGIN_REFUSED},
        {QStringLiteral("1049"), DB_UNKNOWN_DATABASE},
        // max_connections, max_user_connections.
        {QStringLiteral("1040"), DB_TOO_MANY_CONNECTIONS},
        {QStringLiteral("1203"), DB_TOO_MANY_CONNECTIONS},
        // Disk full, table full, out of memory.
        {QStringLiteral("1021"), DB_NO_ROOM},
        {QStringLiteral("1114"), DB_NO_ROOM},
        {QStringLiteral("1037"), DB_NO_ROOM},
        {QStringLiteral("1038"), DB_NO_ROOM},
        {QStringLiteral("1041"), DB_NO_ROOM},
        {QStringLiteral("1317"), DB_INTERRUPTED},
        // The database shutting down ends the session.
        {QStringLiteral("1053"), DB_LOST},
    };
    // Any code missing from the table gives DB_ANSWERED.
    return kinds.value(pCode, DB_ANSWERED);
}

KR_DbTrouble::Kind KR_DbTrouble::func_OfOpen(const QSqlError& pError, qint64 pWaitedMs)
{
    const Kind named = func_OfCode(pError.nativeErrorCode());
    // No statement ran on an open, so DB_LOST is treated like an unnamed code and the wait
    // decides. As a result, func_OfOpen returns neither DB_ANSWERED nor DB_LOST.
    if (named != DB_ANSWERED && named != DB_LOST)
        return named;
    return func_WaitedTimeOut(pWaitedMs) ? DB_TIMED_OUT : DB_UNREACHABLE;
}

KR_DbTrouble::Kind KR_DbTrouble::func_OfStatement(const QSqlError& pError, qint64 pWaitedMs)
{
    const Kind named = func_OfCode(pError.nativeErrorCode());
    // A named code wins over the wait: a deadlock stays DB_DEADLOCK however long the step waited.
    if (named != DB_ANSWERED)
        return named;
    // An unnamed error on a live connection is the data's own; only a lost connection goes on to
    // the wait check.
    if (!KR_Static::func_IsConnectionLost(pError))
        return DB_ANSWERED;
    return func_WaitedTimeOut(pWaitedMs) ? DB_TIMED_OUT : DB_LOST;
}

QString KR_DbTrouble::func_Text(Kind pKind)
{
    switch (pKind) {
    case DB_UNREACHABLE: return QStringLiteral("the database cannot be reached");
    case DB_LOST: return QStringLiteral("the connection to the database was lost");
    case DB_TIMED_OUT: return QStringLiteral("the database did not answer in time");
    case DB_DEADLOCK: return QStringLiteral("the database ended it to break a deadlock");
    case DB_READ_ONLY: return QStringLiteral("the database is read-only");
    case DB_MISSING: return QStringLiteral("a table or procedure is missing from the database");
    case DB_NO_RIGHTS: return QStringLiteral("the database account lacks a right it needs");
    case DB_LOGIN_REFUSED: return QStringLiteral("the database refused the log-in");
    case DB_UNKNOWN_DATABASE: return QStringLiteral("the database named in the settings does not exist");
    case DB_TOO_MANY_CONNECTIONS: return QStringLiteral("the database has too many connections");
    case DB_NO_ROOM: return QStringLiteral("the database is out of disk space or memory");
    case DB_INTERRUPTED: return QStringLiteral("the database broke the statement off");
    // DB_ANSWERED, and any value outside the enum, fall through to the general line below.
    case DB_ANSWERED: break;
    }
    return QStringLiteral("the database answered with an error");
}
