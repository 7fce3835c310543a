/*
 * Turns import rows into JSON text held in memory and writes them into a table through one
 * prepared INSERT ... SELECT over JSON_TABLE. func_Add converts each value with func_AppendJson
 * and appends the row to the last document, starting a new one once the last has reached
 * var_MaxBytes. func_Write binds each document in turn to the same statement and closes the last
 * one on a copy, so the object can be written again. func_Insert does both steps for a ready list
 * of rows. Strings are escaped by hand: only control characters, quotes and backslashes change,
 * and other bytes pass through as UTF-8.
 */
#include "KR_StagedRows.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace
{
const char var_Hex[] = "0123456789abcdef";

// pCharacter (below 0x20, a quote or a backslash) as JSON writes it in a string.
void func_AppendEscaped(QByteArray& pDocument, uchar pCharacter)
{
    if (pCharacter == '"' || pCharacter == '\\') {
        pDocument.append('\\').append(char(pCharacter));
    } else {
        const char escaped[] = {'\\', 'u', '0', '0', var_Hex[pCharacter >> 4], var_Hex[pCharacter & 0xF]};
        pDocument.append(escaped, sizeof(escaped));
    }
}

// A JSON string of the UTF-8 text from pBegin to pEnd.
void func_AppendJsonText(QByteArray& pDocument, const char* pBegin, const char* pEnd)
{
    pDocument.append('"');
    const char* run = pBegin;
    // Unchanged bytes are copied in runs, and a run is flushed only when a byte needs escaping or
    // the loop ends. Bytes of 0x80 and above are never escaped, so multi-byte UTF-8 passes as it
    // is.
    for (const char* p = pBegin; p < pEnd; ++p) {
        const uchar character = uchar(*p);
        if (character >= 0x20 && character != '"' && character != '\\')
            continue;
        pDocument.append(run, p - run);
        func_AppendEscaped(pDocument, character);
        run = p + 1;
    }
    pDocument.append(run, pEnd - run);
    pDocument.append('"');
}

void func_AppendJsonText(QByteArray& pDocument, const QByteArray& pUtf8)
{
    func_AppendJsonText(pDocument, pUtf8.constData(), pUtf8.constData() + pUtf8.size());
}

// A JSON string of pText, encoded as QString::toUtf8 does; plain ASCII text,
// the usual case, is copied without a conversion of its own.
void func_AppendJsonText(QByteArray& pDocument, const QString& pText)
{
    // start marks the opening quote, so a non-ASCII letter found part way through can drop the
    // ASCII copied so far and redo the whole text through toUtf8.
    const qsizetype start = pDocument.size();
    pDocument.append('"');
    for (const QChar letter : QStringView(pText)) {
        const char16_t character = letter.unicode();
        if (character >= 0x80) {
            pDocument.truncate(start);
            func_AppendJsonText(pDocument, pText.toUtf8());
            return;
        }
        if (character >= 0x20 && character != u'"' && character != u'\\')
            pDocument.append(char(character));
        else
            func_AppendEscaped(pDocument, uchar(character));
    }
    pDocument.append('"');
}
} // namespace

// Every value becomes one JSON token: null, a bare number or a quoted string, which the JSON_TABLE
// column then reads as text.
void KR_StagedRows::func_AppendJson(QByteArray& pDocument, const QVariant& pValue)
{
    // Null as the driver binds it: no value, or a null string.
    if (!pValue.isValid() || pValue.isNull()) {
        pDocument.append("null");
        return;
    }
    switch (pValue.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(pValue.constData());
        if (text.isNull())
            pDocument.append("null");
        else
            func_AppendJsonText(pDocument, text);
        return;
    }
    // A bool goes out as a bare number, so the column gets 1 or 0, as bound text would give.
    case QMetaType::Bool:
        pDocument.append(pValue.toBool() ? '1' : '0');
        return;
    // Integers are written unquoted and in full, signed kinds through toLongLong and unsigned ones
    // through toULongLong, so an unsigned value above the signed range, such as 2^64-1, keeps all
    // its digits.
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        pDocument.append(QByteArray::number(pValue.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        pDocument.append(QByteArray::number(pValue.toULongLong()));
        return;
    // A float is widened to double first, so its shortest text is that of the double: 0.1f is
    // written as 0.10000000149011612.
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = pValue.toDouble();
        // JSON has no infinity and no NaN, which no column takes either.
        if (std::isfinite(value))
            pDocument.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
        else
            pDocument.append("null");
        return;
    }
    case QMetaType::QDate:
        func_AppendJsonText(pDocument, pValue.toDate().toString(Qt::ISODate).toUtf8());
        return;
    // Milliseconds are kept, unlike the date-only ISO form used just above.
    case QMetaType::QDateTime:
        func_AppendJsonText(pDocument, pValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8());
        return;
    // The bytes are taken as UTF-8 text, and only control bytes, quotes and backslashes are
    // escaped.
    case QMetaType::QByteArray:
        func_AppendJsonText(pDocument, pValue.toByteArray());
        return;
    // Any other type goes out as its toString text, quoted.
    default:
        func_AppendJsonText(pDocument, pValue.toString());
        return;
    }
}

KR_StagedRows::KR_StagedRows(int pColumns) : var_Columns(pColumns) {}

template<typename Values>
void KR_StagedRows::func_AddValues(const Values& pValues)
{
    // The size check comes before the row is added, so a document can pass var_MaxBytes by its
    // final row. A full document is closed with ] only when the next one starts.
    if (var_Documents.isEmpty() || var_Documents.last().size() >= var_MaxBytes) {
        if (!var_Documents.isEmpty())
            var_Documents.last().append(']');
        var_Documents.append(QByteArray());
        // The reserve covers the limit plus 4096 bytes of overshoot by the last row.
        var_Documents.last().reserve(var_MaxBytes + 4096);
        var_Documents.last().append('[');
    } else {
        var_Documents.last().append(',');
    }
    QByteArray& document = var_Documents.last();
    document.append('[');
    int column = 0;
    // Values beyond var_Columns are dropped and missing ones are filled with null, so every row
    // has exactly var_Columns entries: with 3 columns, {"a"} becomes ["a",null,null].
    for (const QVariant& value : pValues) {
        if (column == var_Columns)
            break;
        if (column++ > 0)
            document.append(',');
        func_AppendJson(document, value);
    }
    for (; column < var_Columns; ++column)
        document.append(column > 0 ? ",null" : "null");
    document.append(']');
    ++var_Count;
}

void KR_StagedRows::func_Add(std::initializer_list<QVariant> pValues) { func_AddValues(pValues); }

void KR_StagedRows::func_Add(const QVariantList& pValues) { func_AddValues(pValues); }

bool KR_StagedRows::func_Write(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns,
                               QString* pError, QElapsedTimer* pStep) const
{
    if (var_Documents.isEmpty())
        return true;
    QStringList picked;
    QStringList unpacked;
    // Element i of each row array becomes column ci through the path $[i], read as utf8mb4
    // LONGTEXT. With 2 columns the statement selects c0,c1. pColumns must name var_Columns columns
    // in the same order, because the i-th name receives ci.
    for (int column = 0; column < var_Columns; ++column) {
        picked << QStringLiteral("c%1").arg(column);
        unpacked << QStringLiteral("c%1 LONGTEXT CHARACTER SET utf8mb4 PATH '$[%1]'").arg(column);
    }
    QSqlQuery query(pDatabase);
    // pStep is restarted before the prepare and before each exec, so it always times the latest
    // statement.
    if (pStep)
        pStep->start();
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM JSON_TABLE(?, '$[*]' COLUMNS (%4)) AS staged")
                           .arg(pTable, pColumns.join(QLatin1Char(',')), picked.join(QLatin1Char(',')),
                                unpacked.join(QLatin1Char(','))))) {
        *pError = query.lastError().text();
        return false;
    }
    // The same prepared statement runs once per document, in the order the rows were added. An
    // error stops at that document, and the documents before it stay written.
    for (qsizetype index = 0; index < var_Documents.size(); ++index) {
        // The last document is closed here, on a copy of its own.
        query.bindValue(0, index + 1 < var_Documents.size() ? var_Documents.at(index) : var_Documents.at(index) + ']');
        if (pStep)
            pStep->start();
        if (!query.exec()) {
            *pError = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool KR_StagedRows::func_Insert(QSqlDatabase& pDatabase, const QString& pTable, const QStringList& pColumns,
                                const QList<QVariantList>& pRows, QString* pError)
{
    // A stager with one column per name, so each row is padded or cut to pColumns' count.
    KR_StagedRows staged(int(pColumns.size()));
    for (const QVariantList& row : pRows)
        staged.func_Add(row);
    return staged.func_Write(pDatabase, pTable, pColumns, pError);
}
