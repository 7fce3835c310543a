#ifndef KR_DBTROUBLE_H
#define KR_DBTROUBLE_H

#include "KR_Library_global.h"

#include <QString>

class QSqlError;

// What a failed step of a unit of work met at the database, told from its
// error and from how long it waited for it: the driver reports a time-out
// and a lost connection alike (2013), so the wait tells them apart.
class KR_LIBRARY_EXPORT KR_DbTrouble
{
public:
    enum Kind
    {
        DB_ANSWERED = 0,    // the database answered with an error of its own
        DB_UNREACHABLE = 1, // no connection could be made (refused, unreachable)
        DB_LOST = 2,        // the connection was lost (a restart, a KILL)
        DB_TIMED_OUT = 3    // given up after the time-out (a row lock held, a hung database)
    };

    // Whether a step that failed after waiting pWaitedMs was given up by the
    // connection's time-out (KR_Static::var_SqlTimeOut: the client waits that
    // long, no longer).
    static bool func_WaitedTimeOut(qint64 pWaitedMs);
    // A connection that could not be opened, with pError, after pWaitedMs.
    static Kind func_OfOpen(const QSqlError& pError, qint64 pWaitedMs);
    // A statement on an open connection that failed with pError after
    // pWaitedMs.
    static Kind func_OfStatement(const QSqlError& pError, qint64 pWaitedMs);
    // What a line says of it: "the database cannot be reached", "the
    // connection to the database was lost", "the database did not answer in
    // time", "the database answered with an error".
    static QString func_Text(Kind pKind);
};

#endif // KR_DBTROUBLE_H
