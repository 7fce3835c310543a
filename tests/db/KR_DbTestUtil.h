#ifndef KR_DBTESTUTIL_H
#define KR_DBTESTUTIL_H

// Small helpers of the schema tests: statements with bound values, column
// kinds as QMYSQL reports them, and connections under other accounts.

#include "KR_TestDb.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace KR_DbTest
{
// "int", "double", "text", "date", "datetime", "bytes" or the type name.
inline QString kindOf(const QSqlField& pField)
{
    switch (pField.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("double");
    case QMetaType::QString:
        return QStringLiteral("text");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime");
    case QMetaType::QByteArray:
        return QStringLiteral("bytes");
    default:
        return QString::fromLatin1(pField.metaType().name());
    }
}

// "name:kind" for every field of a record, in record order.
inline QStringList describe(const QSqlRecord& pRecord)
{
    QStringList fields;
    for (int i = 0; i < pRecord.count(); ++i)
        fields << pRecord.fieldName(i) + QLatin1Char(':') + kindOf(pRecord.field(i));
    return fields;
}

// Prepares pSql, binds pValues by position and runs it.
inline bool exec(QSqlQuery& pQuery, const QString& pSql, const QVariantList& pValues = {})
{
    if (!pQuery.prepare(pSql))
        return false;
    for (int i = 0; i < pValues.size(); ++i)
        pQuery.bindValue(i, pValues.at(i));
    return pQuery.exec();
}

// The first value of the first row of a statement, or an invalid variant.
inline QVariant scalar(const QSqlDatabase& pDb, const QString& pSql, const QVariantList& pValues = {})
{
    QSqlQuery query(pDb);
    if (!exec(query, pSql, pValues) || !query.next())
        return QVariant();
    return query.value(0);
}

// A QMYSQL connection to the test schema under another account.
inline QSqlDatabase openAs(const QString& pConnection, const QString& pUser, const QString& pPassword,
                           QString* pError = nullptr)
{
    return KR_TestDb::openAs(pConnection, KR_TestDb::schema(), pUser, pPassword, pError);
}
} // namespace KR_DbTest

#endif // KR_DBTESTUTIL_H
