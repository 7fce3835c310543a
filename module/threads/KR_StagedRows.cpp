#include "KR_StagedRows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

bool KR_StagedRows::func_Insert(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns,
                                const QList<QVariantList>& pRows, QString* pError)
{
    const int columns = int(pColumns.size());
    if (columns == 0 || pRows.isEmpty())
        return true;
    const int perStatement = qMax(1, var_MaxValues / columns);
    const QString row = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(pTable, pColumns.join(QLatin1Char(',')));

    QSqlQuery query(pDatabase);
    int prepared = 0; // rows of the statement prepared now
    for (qsizetype first = 0; first < pRows.size(); first += perStatement) {
        const int count = int(qMin<qsizetype>(perStatement, pRows.size() - first));
        if (count != prepared) {
            QStringList rows(count, row);
            if (!query.prepare(head + rows.join(QLatin1Char(',')))) {
                *pError = query.lastError().text();
                return false;
            }
            prepared = count;
        }
        int position = 0;
        for (qsizetype index = first; index < first + count; ++index) {
            const QVariantList& values = pRows.at(index);
            for (int column = 0; column < columns; ++column)
                query.bindValue(position++, values.value(column));
        }
        if (!query.exec()) {
            *pError = query.lastError().text();
            return false;
        }
    }
    return true;
}
