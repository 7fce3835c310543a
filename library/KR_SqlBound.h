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

    // Runs pStatements, CALLs and SELECTs that each give one result set, as
    // one batch: pValues (one for each "?" of the statements, in order; a
    // null QString is NULL) are bound once to session variables by one
    // prepared SET, and the batch names the variables, so all the results
    // come back in one more round trip. pQuery then holds the first
    // statement's rows, and func_NextBatchResult moves it to the next
    // statement's. A failed statement ends the batch: the first one's failure
    // is this function's, a later one's func_NextBatchResult's.
    static bool func_ExecBatch(QSqlQuery& pQuery, const QStringList& pStatements, const QStringList& pValues);
    // Moves pQuery to the next statement's rows of a batch. False when the
    // statement failed (pQuery.lastError() holds the error) or no statement
    // is left (no error).
    static bool func_NextBatchResult(QSqlQuery& pQuery);

private:
    static bool func_ExecThroughVariables(QSqlQuery& pQuery, const QString& pStatement, const QStringList& pValues);
};

#endif // KR_SQLBOUND_H
