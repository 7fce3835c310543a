/*
 * Stores rows whose values follow the typed columns of var_Columns by position, and finds columns
 * by line position or by title. func_AddData runs each row through func_ConvertRow before
 * appending it to var_Rows. Every stored row therefore has at least one value per column, and its
 * numeric values are doubles already scaled by the column's factor. Values past the last column,
 * and those of other column types, stay as given.
 */
#include "KR_CsvModel.h"

#include <cmath>
#include <limits>

namespace
{
// The value's number in the C locale; a text that is no number reads 0.
double func_ToNumber(const QVariant& pValue)
{
    bool ok = false;
    double number = 0.0;
    if (pValue.metaType().id() == QMetaType::QString)
        number = pValue.toString().toDouble(&ok);
    else
        number = pValue.toDouble(&ok);
    return ok ? number : 0.0;
}

// Truncates toward zero into [pLow, pHigh]; NaN gives 0.
template <typename T>
T func_Truncate(double pNumber)
{
    if (std::isnan(pNumber))
        return 0;
    const double truncated = std::trunc(pNumber);
    // Clamping before the cast keeps an out-of-range value from overflowing it: for qint32, 3e9
    // gives 2147483647 and -7.9 gives -7.
    if (truncated <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (truncated >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(truncated);
}
} // namespace

KR_CsvModel::~KR_CsvModel() = default;

bool KR_CsvModel::func_IsNumericType(int pType)
{
    return pType == QMetaType::Int || pType == QMetaType::UInt || pType == QMetaType::Double;
}

int KR_CsvModel::func_GetColumnIndex(int pColumn) const
{
    // A linear scan, so when two columns share a position the first one wins.
    for (int i = 0; i < var_Columns.size(); ++i) {
        if (var_Columns.at(i).var_Column == pColumn)
            return i;
    }
    return -1;
}

int KR_CsvModel::func_GetColumnIndex(const QString& pTitle) const
{
    for (int i = 0; i < var_Columns.size(); ++i) {
        if (var_Columns.at(i).var_Title == pTitle)
            return i;
    }
    return -1;
}

void KR_CsvModel::func_AddData(QList<QVariant>& pRow)
{
    func_ConvertRow(pRow);
    var_Rows.append(pRow);
}

void KR_CsvModel::func_ConvertRow(QList<QVariant>& pRow) const
{
    const int columns = int(var_Columns.size());
    // The padding texts read as 0 in the numeric columns below.
    while (pRow.size() < columns)
        pRow.append(QString());
    for (int i = 0; i < columns; ++i) {
        const ModelColumn& column = var_Columns.at(i);
        switch (column.var_Type) {
        case QMetaType::Double:
            pRow[i] = func_ToNumber(pRow.at(i)) * column.var_Factor;
            break;
        case QMetaType::Int:
            pRow[i] = double(func_Truncate<qint32>(func_ToNumber(pRow.at(i)))) * column.var_Factor;
            break;
        case QMetaType::UInt:
            // The value is truncated within the qint64 range and then narrowed to quint32 by its
            // low 32 bits: "-1" gives 4294967295, and "12.7" with factor 10 gives 120.
            pRow[i] = double(quint32(quint64(func_Truncate<qint64>(func_ToNumber(pRow.at(i)))))) * column.var_Factor;
            break;
        default:
            break;
        }
    }
}

QList<QString> KR_CsvModel::func_GetColumnList(QString pFrame) const
{
    QList<QString> titles;
    titles.reserve(var_Columns.size());
    for (const ModelColumn& column : var_Columns) {
        // Trimming reaches only the outer ends: frame "|" and title " A " give "| A |".
        if (pFrame.isEmpty())
            titles.append(column.var_Title.trimmed());
        else
            titles.append((pFrame + column.var_Title + pFrame).trimmed());
    }
    return titles;
}
