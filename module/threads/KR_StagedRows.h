#ifndef KR_STAGEDROWS_H
#define KR_STAGEDROWS_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

class QSqlDatabase;

// Rows of an import written into a staging table. The rows travel as one
// bound value, a JSON array of arrays, which the statement unpacks with
// JSON_TABLE: one round trip per megabyte of rows instead of one bound value
// per cell. Nothing of the rows ever becomes part of the statement's text.
// Each value reaches its column as if it had been bound as text: null stays
// NULL, a bool is 1 or 0, a date is yyyy-MM-dd, a double the shortest text
// that reads back as the same double.
class TQUENLOW_EXPORT KR_StagedRows
{
public:
    // Rows for "INSERT INTO pTable (pColumns)".
    KR_StagedRows(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns);

    // The next row, its values in the columns' order (missing ones are
    // null); the rows so far are written once they reach var_MaxBytes.
    // false once a statement failed (func_Error).
    bool func_Add(std::initializer_list<QVariant> pValues);
    bool func_Add(const QVariantList& pValues);
    // Writes the rows not written yet; false when a statement failed.
    bool func_Finish();
    // The driver's text of the failure.
    QString func_Error() const { return var_Error; }

    // Every row of pRows written; false with the driver's text in pError.
    static bool func_Insert(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns,
                            const QList<QVariantList>& pRows, QString* pError);

    // pValue appended to pDocument as a JSON value (a string, a number or null).
    static void func_AppendJson(QByteArray& pDocument, const QVariant& pValue);

    // Bytes of rows sent in one statement at most (a longer row goes alone),
    // well within the server's smallest usual packet limit.
    static constexpr qsizetype var_MaxBytes = 1 << 20;

private:
    template<typename Values>
    bool func_AddValues(const Values& pValues);
    bool func_Send();

    QSqlQuery var_Query;
    int var_Columns;
    QByteArray var_Document;
    QString var_Error;
};

#endif // KR_STAGEDROWS_H
