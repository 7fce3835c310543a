/*
 * Runs the feeder's location, status and line changes as one stored-procedure call per program.
 * Each public method builds the CALL statement with the configured database name and a lambda that
 * binds that change's values, and hands both to func_Run. func_Run opens the named connection,
 * prepares, binds and runs the statement for each program in order, counts the successful calls,
 * and closes the connection on every path once it has opened. On a failed call,
 * func_FeederErrorText builds the error from the query error and the operation label.
 */
#include "KR_FeederChanges.h"

#include "TQuenlow_Cutting.h"
#include "TQuenlow_NS.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace
{
KR_FeederChanges::Result func_Run(const QString& pConnection, const QString& pStatement, const QString& pOperation,
                                  const QStringList& pList,
                                  const std::function<void(QSqlQuery&, const QString&)>& pBind)
{
    KR_FeederChanges::Result result;
    // The lookup does not open the connection; open() below does.
    QSqlDatabase db = QSqlDatabase::database(pConnection, false);
    if (!db.open()) {
        result.var_Error = db.lastError().text();
        return result;
    }
    result.var_Opened = true;
    {
        QSqlQuery query(db);
        for (const QString& program : pList) {
            // Prepared on each pass because finish() released the previous run.
            query.prepare(pStatement);
            pBind(query, program);
            if (!query.exec()) {
                result.var_Error = TQuenlow_NS::func_FeederErrorText(query.lastError(), pOperation);
                query.finish();
                db.close();
                return result;
            }
            query.finish();
            ++result.var_Done;
        }
    }
    db.close();
    result.var_Ok = true;
    return result;
}
} // namespace

KR_FeederChanges::Result KR_FeederChanges::func_ChangeLocation(const QString& pConnection, const QStringList& pList,
                                                               int pNewLocation, int pOldLocation)
{
    const QString statement = QStringLiteral("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);")
                                  .arg(TQuenlow_NS::var_DatabaseName);
    return func_Run(pConnection, statement, QStringLiteral("LOCATION"), pList,
                    [pNewLocation, pOldLocation](QSqlQuery& pQuery, const QString& pProgram) {
                        pQuery.bindValue(QStringLiteral(":program"), pProgram);
                        pQuery.bindValue(QStringLiteral(":new_location"), pNewLocation);
                        pQuery.bindValue(QStringLiteral(":old_location"), pOldLocation);
                    });
}

KR_FeederChanges::Result KR_FeederChanges::func_ChangeStatus(const QString& pConnection, const QStringList& pList,
                                                             const QString& pNewStatus)
{
    const QString statement
        = QStringLiteral("CALL %1.proc_Feeder_ChangeStatus(:program,:new_status);").arg(TQuenlow_NS::var_DatabaseName);
    return func_Run(pConnection, statement, QStringLiteral("STATUS"), pList,
                    [pNewStatus](QSqlQuery& pQuery, const QString& pProgram) {
                        pQuery.bindValue(QStringLiteral(":program"), pProgram);
                        pQuery.bindValue(QStringLiteral(":new_status"), pNewStatus);
                    });
}

KR_FeederChanges::Result KR_FeederChanges::func_ChangeLine(const QString& pConnection, const QStringList& pList,
                                                           const QString& pNewLine)
{
    const QString statement
        = QStringLiteral("CALL %1.proc_Feeder_ChangeLine(:program,:new_lineid);").arg(TQuenlow_NS::var_DatabaseName);
    // The line text is converted once before the series; text that is not a number is bound as 0.
    const uint line = func_LineNumber(pNewLine);
    return func_Run(pConnection, statement, QStringLiteral("LINE"), pList,
                    [line](QSqlQuery& pQuery, const QString& pProgram) {
                        pQuery.bindValue(QStringLiteral(":program"), pProgram);
                        pQuery.bindValue(QStringLiteral(":new_lineid"), line);
                    });
}

uint KR_FeederChanges::func_LineNumber(const QString& pLine)
{
    bool ok = false;
    // Decimal only: "3" gives 3, while "L3", "-1" or a value over 4294967295 gives 0.
    const uint line = pLine.toUInt(&ok, 10);
    return ok ? line : 0;
}
