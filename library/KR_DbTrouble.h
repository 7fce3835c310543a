#ifndef KR_DBTROUBLE_H
#define KR_DBTROUBLE_H

#include "KR_Library_global.h"

#include <QString>

class QSqlError;

// What a failed step of a unit of work met at the database, told from its
// error and from how long it waited for it: the driver reports a time-out
// and a lost connection alike (2013), so the wait tells them apart. Every
// kind but DB_ANSWERED is the database's, never the data's the step carried:
// the work waits or is refused with the database's words.
class KR_LIBRARY_EXPORT KR_DbTrouble
{
public:
    enum Kind
    {
        DB_ANSWERED = 0,              // the database answered with an error of its own (the data's)
        DB_UNREACHABLE = 1,           // no connection could be made (refused, unreachable)
        DB_LOST = 2,                  // the connection was lost (a restart, a KILL)
        DB_TIMED_OUT = 3,             // given up after the time-out (a row lock held, a hung database)
        DB_DEADLOCK = 5,              // ended by the database to break a deadlock
        DB_READ_ONLY = 6,             // the database takes no writes
        DB_MISSING = 7,               // a table, view or procedure is missing (an update under way)
        DB_NO_RIGHTS = 8,             // the account lacks a right it needs
        DB_LOGIN_REFUSED = 9,         // the account's log-in was refused (a changed password, a host not allowed)
        DB_UNKNOWN_DATABASE = 10,     // the database the settings name does not exist
        DB_TOO_MANY_CONNECTIONS = 11, // the database takes no more connections
        DB_NO_ROOM = 12,              // the database is out of disk space or memory
        DB_INTERRUPTED = 13           // the database broke the statement off (a KILL QUERY)
    };

    // Whether a step that failed after waiting pWaitedMs was given up by the
    // connection's time-out (KR_Static::var_SqlTimeOut: the client waits that
    // long, no longer).
    static bool func_WaitedTimeOut(qint64 pWaitedMs);
    // The kind a native error code names when the database, not the data a
    // statement carries, is its cause (its state, its settings or the
    // account's); DB_ANSWERED for any other code (a key, a value, a check, a
    // procedure's own refusal) and for the lost connections, which the time
    // waited tells apart.
    static Kind func_OfCode(const QString& pCode);
    // A connection that could not be opened, with pError, after pWaitedMs:
    // refused for a reason the database names (the log-in, the database, the
    // connections), given up by the time-out, or not reached. Never
    // DB_ANSWERED: no statement ran.
    static Kind func_OfOpen(const QSqlError& pError, qint64 pWaitedMs);
    // A statement on an open connection that failed with pError after
    // pWaitedMs.
    static Kind func_OfStatement(const QSqlError& pError, qint64 pWaitedMs);
    // What a line says of it: "the database cannot be reached", "the
    // connection to the database was lost", "the database did not answer in
    // time", "the database is read-only", …, "the database answered with an
    // error".
    static QString func_Text(Kind pKind);
};

#endif // KR_DBTROUBLE_H
