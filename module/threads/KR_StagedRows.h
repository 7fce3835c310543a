#ifndef KR_STAGEDROWS_H
#define KR_STAGEDROWS_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

class QElapsedTimer;
class QSqlDatabase;

// Rows of an import, gathered before the database is touched and then
// written into a staging table. The rows travel as one bound value per
// megabyte, a JSON array of arrays, which the statement unpacks with
// JSON_TABLE: one round trip per megabyte instead of one bound value per
// cell. Nothing of the rows ever becomes part of the statement's text.
// Each value reaches its column as if it had been bound as text: null stays
// NULL, a bool is 1 or 0, a date is yyyy-MM-dd, a double the shortest text
// that reads back as the same double.
class TQUENLOW_EXPORT KR_StagedRows
{
public:
    // Rows of pColumns values each.
    explicit KR_StagedRows(int pColumns);

    // The next row, its values in the columns' order (missing ones are null).
    void func_Add(std::initializer_list<QVariant> pValues);
    void func_Add(const QVariantList& pValues);
    qsizetype func_Count() const { return var_Count; }

    // "INSERT INTO pTable (pColumns) SELECT ... FROM JSON_TABLE(?, ...)" for
    // every row added, one statement per var_MaxBytes of rows; false with
    // the driver's text in pError. pStep, when given, is started before
    // each statement (the caller times the one that fails).
    bool func_Write(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns, QString* pError,
                    QElapsedTimer* pStep = nullptr) const;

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
    void func_AddValues(const Values& pValues);

    int var_Columns;
    qsizetype var_Count = 0;
    // JSON arrays of rows, each closed but the last.
    QList<QByteArray> var_Documents;
};

#endif // KR_STAGEDROWS_H
