#ifndef KR_CSVMODEL_H
#define KR_CSVMODEL_H

#include "KR_Library_global.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Rows of one side of a CSV exchange, bound to columns by position.
class KR_LIBRARY_EXPORT KR_CsvModel
{
public:
    struct KR_LIBRARY_EXPORT ModelColumn
    {
        ModelColumn() = default;
        ModelColumn(int pType, QString pTitle, int pColumn, double pFactor)
            : var_Type(pType), var_Title(std::move(pTitle)), var_Column(pColumn), var_Factor(pFactor)
        {
        }

        // Qt meta-type id: 2 signed integer, 3 unsigned integer, 6 double, 10 text.
        int var_Type = 0;
        QString var_Title;
        // Position in a file line from 0; negative counts from the end.
        int var_Column = -1;
        double var_Factor = 1.0;
    };

    KR_CsvModel() = default;
    KR_CsvModel(const KR_CsvModel&) = default;
    KR_CsvModel& operator=(const KR_CsvModel&) = default;
    virtual ~KR_CsvModel();

    // Model index of the first column at that line position, else -1.
    int func_GetColumnIndex(int pColumn) const;
    // Model index of the first column with exactly that title, else -1.
    int func_GetColumnIndex(const QString& pTitle) const;
    // Converts the values in place by column type and appends the row. A row
    // shorter than the columns is padded with empty texts first.
    virtual void func_AddData(QList<QVariant>& pRow);
    // The padding and conversion of func_AddData, without appending the row.
    void func_ConvertRow(QList<QVariant>& pRow) const;
    // Column titles in model order, each enclosed in pFrame when it is not
    // empty, then trimmed.
    QList<QString> func_GetColumnList(QString pFrame) const;

    // True for the types whose values are stored as numbers.
    static bool func_IsNumericType(int pType);

    QList<ModelColumn> var_Columns;
    QList<QList<QVariant>> var_Rows;
};

Q_DECLARE_METATYPE(KR_CsvModel*)

#endif // KR_CSVMODEL_H
