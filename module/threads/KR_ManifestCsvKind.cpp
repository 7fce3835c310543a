#include "KR_ManifestCsvKind.h"

#include "KR_ModuleSettings.h"
#include "KR_Static.h"
#include "KR_Thread_Manifest.h"
#include "TQuenlow_NS.h"

#include <QStringList>

namespace
{
QString func_ReworksSetting(const QString& pKey)
{
    return KR_Static::var_SqlSettings.value(TQuenlow_NS::func_SettingKey(QStringLiteral("MANIFEST/REWORKS_CSV/") + pKey))
        .toString();
}
} // namespace

KR_ManifestCsvKind::Reading KR_ManifestCsvKind::func_ReworksReading()
{
    Reading reading;
    reading.var_Separator = func_ReworksSetting(QStringLiteral("Separator"));
    reading.var_Titles = KR_ModuleSettings::func_ToFlag(func_ReworksSetting(QStringLiteral("FirstRowTitles")));
    reading.var_Framed = KR_ModuleSettings::func_ToFlag(func_ReworksSetting(QStringLiteral("ValueIsFramed")));
    reading.var_Frame = func_ReworksSetting(QStringLiteral("ValueFrame"));
    reading.var_DateFormat = func_ReworksSetting(QStringLiteral("MinixDateFormat"));
    return reading;
}

QString KR_ManifestCsvKind::func_OtherKind(bool pNamedManifest, const QByteArray& pBytes, const Reading& pReading)
{
    const QByteArray separator = pReading.var_Separator.toUtf8();
    // The fields of a simplified line as the reader splits it: without a
    // separator every character is a value, with an empty one before the
    // first and after the last.
    const auto fieldsOf = [&separator](const QByteArray& pLine) {
        QStringList fields;
        if (separator.isEmpty())
            return QString::fromUtf8(pLine).split(QString());
        qsizetype start = 0;
        for (qsizetype at = pLine.indexOf(separator); at >= 0; at = pLine.indexOf(separator, start)) {
            fields.append(QString::fromUtf8(pLine.mid(start, at - start)));
            start = at + separator.size();
        }
        fields.append(QString::fromUtf8(pLine.mid(start)));
        return fields;
    };
    // The date as the rework import reads it: frame off, trimmed.
    const auto dateOf = [&pReading](QString pValue) {
        if (pReading.var_Framed && pValue.size() > 1 && !pReading.var_Frame.isEmpty()) {
            if (pValue.startsWith(pReading.var_Frame))
                pValue.remove(0, 1);
            if (pValue.endsWith(pReading.var_Frame))
                pValue.chop(1);
        }
        return KR_Thread_Manifest::func_ReadDate(pValue.trimmed(), pReading.var_DateFormat);
    };

    // A UTF-8 byte order mark belongs to the encoding, not to the text.
    QByteArray text = pBytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    bool skipTitle = pReading.var_Titles;
    qint64 lines = 0;
    qint64 dated = 0;
    qint64 reworkLines = 0;
    for (const QByteArray& raw : text.split('\n')) {
        for (const QByteArray& part : raw.split('\r')) {
            const QByteArray line = part.simplified();
            if (line.isEmpty())
                continue;
            if (skipTitle) {
                skipTitle = false;
                continue;
            }
            ++lines;
            const QStringList fields = fieldsOf(line);
            if (fields.size() <= var_DatePosition || !dateOf(fields.at(var_DatePosition)).isValid())
                continue;
            ++dated;
            if (fields.size() >= var_ReworksFields)
                ++reworkLines;
        }
    }
    const QString date = QStringLiteral("a date as {%1} in field %2").arg(pReading.var_DateFormat).arg(var_DatePosition + 1);
    if (pNamedManifest) {
        if (reworkLines * 2 > lines)
            return QStringLiteral("%1 of its %2 lines are rework lines, of %3 fields or more with %4")
                .arg(reworkLines)
                .arg(lines)
                .arg(var_ReworksFields)
                .arg(date);
        return QString();
    }
    if (lines > 0 && dated == 0)
        return QStringLiteral("none of its %1 lines holds %2").arg(lines).arg(date);
    return QString();
}
