/*
 * Runs SQL with the values kept out of the text. Plain statements are prepared and bound, while
 * CALLs and batches pass their values through session variables set by one prepared SET.
 */
#include "KR_SqlBound.h"

#include <QSqlQuery>

bool KR_SqlBound::func_ExecBound(QSqlQuery& pQuery, const QString& pStatement, const QStringList& pValues)
{
    if (pValues.isEmpty())
        return pQuery.exec(pStatement);
    // Leading spaces and case do not matter: " call p(?)" takes the variable route.
    if (!pStatement.trimmed().startsWith(QLatin1String("CALL"), Qt::CaseInsensitive)) {
        if (!pQuery.prepare(pStatement))
            return false;
        for (const QString& value : pValues)
            pQuery.addBindValue(value);
        return pQuery.exec();
    }
    return func_ExecThroughVariables(pQuery, pStatement, pValues);
}

bool KR_SqlBound::func_ExecBatch(QSqlQuery& pQuery, const QStringList& pStatements, const QStringList& pValues)
{
    const QString batch = pStatements.join(QLatin1String("; "));
    if (pValues.isEmpty())
        return pQuery.exec(batch);
    return func_ExecThroughVariables(pQuery, batch, pValues);
}

bool KR_SqlBound::func_NextBatchResult(QSqlQuery& pQuery)
{
    // A CALL's rows are followed by the CALL's own status, which holds none.
    while (pQuery.nextResult()) {
        // Results without rows are passed over, so the next result with rows, or the end of the
        // batch, decides.
        if (pQuery.isSelect())
            return true;
    }
    return false;
}

bool KR_SqlBound::func_ExecThroughVariables(QSqlQuery& pQuery, const QString& pStatement, const QStringList& pValues)
{
    QStringList names;
    QString setText = QStringLiteral("SET ");
    for (int i = 0; i < pValues.size(); ++i) {
        // Two values give "SET @kr_value_0 = ?, @kr_value_1 = ?".
        names << QStringLiteral("@kr_value_%1").arg(i);
        setText += (i ? QStringLiteral(", ") : QString()) + names.last() + QStringLiteral(" = ?");
    }
    if (!pQuery.prepare(setText))
        return false;
    for (const QString& value : pValues)
        pQuery.addBindValue(value);
    if (!pQuery.exec())
        return false;
    QString callText;
    int next = 0;
    for (const QChar character : pStatement) {
        // Each '?' in turn takes the next name, so "CALL p(?, ?)" becomes "CALL p(@kr_value_0,
        // @kr_value_1)"; a '?' past the last value stays as it is.
        if (character == QLatin1Char('?') && next < names.size())
            callText += names.at(next++);
        else
            callText += character;
    }
    return pQuery.exec(callText);
}
