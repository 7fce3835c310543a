#ifndef KR_SQLBOUND_H
#define KR_SQLBOUND_H

#include "KR_Library_global.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

// Runs a statement whose outside values are bound, never pasted into its text.
class KR_LIBRARY_EXPORT KR_SqlBound
{
public:
    // Binds pValues to the statement's "?" in order and runs it; the result
    // rows stay in pQuery. The driver returns no rows for a prepared CALL, so
    // a CALL gets its values through session variables (one bound SET, then
    // the CALL naming them in place of "?"). Without values the statement
    // runs as it is.
    static bool func_ExecBound(QSqlQuery& pQuery, const QString& pStatement, const QStringList& pValues);
};

#endif // KR_SQLBOUND_H
