#ifndef KR_STAGEDROWS_H
#define KR_STAGEDROWS_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>
#include <QVariant>

class QSqlDatabase;

// Rows of an import written into a staging table with multi-row INSERTs,
// every value bound, a few thousand values per statement.
class TQUENLOW_EXPORT KR_StagedRows
{
public:
    // "INSERT INTO pTable (pColumns) VALUES (?, ...), ..." for every row of
    // pRows, each with as many values as pColumns names; false with the
    // driver's text in pError.
    static bool func_Insert(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns,
                            const QList<QVariantList>& pRows, QString* pError);

    // Values bound in one statement at most.
    static constexpr int var_MaxValues = 4000;
};

#endif // KR_STAGEDROWS_H
