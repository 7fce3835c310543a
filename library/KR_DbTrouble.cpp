#include "KR_DbTrouble.h"

#include "KR_Static.h"

#include <QSqlError>

bool KR_DbTrouble::func_WaitedTimeOut(qint64 pWaitedMs)
{
    return pWaitedMs >= qint64(qMax(1, KR_Static::var_SqlTimeOut)) * 1000 * 95 / 100;
}

KR_DbTrouble::Kind KR_DbTrouble::func_OfOpen(const QSqlError& pError, qint64 pWaitedMs)
{
    if (func_WaitedTimeOut(pWaitedMs))
        return DB_TIMED_OUT;
    // The database's own refusal of the connection (a changed password, an
    // unknown schema, too many connections) comes with its own number.
    const QString code = pError.nativeErrorCode();
    if (!code.isEmpty() && !KR_Static::func_IsConnectionLost(pError))
        return DB_ANSWERED;
    return DB_UNREACHABLE;
}

KR_DbTrouble::Kind KR_DbTrouble::func_OfStatement(const QSqlError& pError, qint64 pWaitedMs)
{
    const QString code = pError.nativeErrorCode();
    // A lock wait and a statement's own time limit, given up by the database.
    if (code == QLatin1String("1205") || code == QLatin1String("1969"))
        return DB_TIMED_OUT;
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
    case DB_ANSWERED: break;
    }
    return QStringLiteral("the database answered with an error");
}
