/*
 * Reads a cutting machine CSV of part labels into the caller's importer. The reader checks its
 * inputs, sets six typed columns, the file and the separator, runs the import, and reports any
 * failure through one prefixed error text.
 */
#include "KR_PrometecCsv.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"

#include <QMetaType>

bool KR_PrometecCsv::func_ReadPrometecCsv(const QString& pPath, KR_Csv* pCsv, QString* pError,
                                          const QString& pSeparator)
{
    // Every failure goes through this helper, so each message carries the same prefix and the call
    // returns false.
    const auto fail = [pError](const QString& pReason) {
        if (pError != nullptr)
            *pError = QStringLiteral("PROMETEC CSV: %1").arg(pReason);
        return false;
    };
    // A missing importer is reported before a missing separator, and neither case touches any
    // file.
    if (pCsv == nullptr)
        return fail(QStringLiteral("No importer given"));
    if (pSeparator.isEmpty())
        return fail(QStringLiteral("The separator (PROMETEC_CSV/Separator) is not set; file not read: %1").arg(pPath));

    // The column ids are the Column enum values, so callers can find fields by those names in the
    // model.
    const QList<KR_CsvModel::ModelColumn> columns = {
        KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("PART NAME"), COL_PART_NAME, 1.0),
        KR_CsvModel::ModelColumn(QMetaType::Double, QStringLiteral("LABEL X"), COL_LABEL_X, 1.0),
        KR_CsvModel::ModelColumn(QMetaType::Double, QStringLiteral("LABEL Y"), COL_LABEL_Y, 1.0),
        KR_CsvModel::ModelColumn(QMetaType::Int, QStringLiteral("LABEL ANGLE"), COL_LABEL_ANGLE, 1.0),
        KR_CsvModel::ModelColumn(QMetaType::Double, QStringLiteral("SLAB WIDTH"), COL_SLAB_WIDTH, 1.0),
        KR_CsvModel::ModelColumn(QMetaType::Double, QStringLiteral("SLAB LENGHT"), COL_SLAB_LENGTH, 1.0)};
    pCsv->func_SetColumns(columns, KR_Csv::CSV_IMPORT);
    pCsv->func_SetFiles(QList<QString>{pPath}, KR_Csv::CSV_IMPORT);
    pCsv->func_SetSeparator(pSeparator, KR_Csv::CSV_IMPORT);
    pCsv->func_SetImportRowsToRead(-1);

    const bool result = pCsv->func_Work();
    if (!result)
        return fail(pCsv->func_GetLastError());
    return true;
}
