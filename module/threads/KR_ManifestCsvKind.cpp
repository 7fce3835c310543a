#include "KR_ManifestCsvKind.h"

#include "KR_Csv.h"
#include "KR_ModuleSettings.h"
#include "KR_Static.h"
#include "KR_Thread_Manifest.h"
#include "TQuenlow_NS.h"

#include <QList>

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

QString KR_ManifestCsvKind::func_OtherKind(bool pNamedManifest, const QByteArray& pBytes, const Reading& pReading,
                                           const KnownOrders& pKnownOrders, bool* pUntold)
{
    if (pUntold)
        *pUntold = false;
    const QByteArray separator = pReading.var_Separator.toUtf8();
    const QByteArray frame = pReading.var_Framed ? pReading.var_Frame.toUtf8() : QByteArray();
    // A value as the rework import reads it: frame off, trimmed.
    const auto valueOf = [&pReading](const QStringList& pFields, int pPosition) {
        QString value = pFields.value(pPosition);
        if (pReading.var_Framed && value.size() > 1 && !pReading.var_Frame.isEmpty()) {
            if (value.startsWith(pReading.var_Frame))
                value.remove(0, 1);
            if (value.endsWith(pReading.var_Frame))
                value.chop(1);
        }
        return value.trimmed();
    };

    // The lines that hold a rework date: their order, part and width.
    struct Dated
    {
        QString var_Order;
        QString var_Part;
        qsizetype var_Width;
    };
    QList<Dated> datedLines;

    // A UTF-8 byte order mark belongs to the encoding, not to the text.
    QByteArray text = pBytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    bool skipTitle = pReading.var_Titles;
    qint64 lines = 0;
    for (const QByteArray& raw : text.split('\n')) {
        for (const QByteArray& part : raw.split('\r')) {
            const QByteArray line = part.simplified();
            // A line of empty values alone is a sheet's empty row.
            if (line.isEmpty() || KR_Csv::func_EmptyLine(line, separator, pReading.var_Framed ? pReading.var_Frame : QString()))
                continue;
            if (skipTitle) {
                skipTitle = false;
                continue;
            }
            ++lines;
            const QStringList fields = KR_Csv::func_SplitLine(line, separator, frame);
            if (fields.size() <= var_DatePosition
                || !KR_Thread_Manifest::func_ReadDate(valueOf(fields, var_DatePosition), pReading.var_DateFormat).isValid())
                continue;
            datedLines.append({valueOf(fields, var_OrderPosition), valueOf(fields, var_PartPosition), fields.size()});
        }
    }
    const QString date = QStringLiteral("a date as {%1} in field %2").arg(pReading.var_DateFormat).arg(var_DatePosition + 1);
    if (!pNamedManifest) {
        if (lines > 0 && datedLines.isEmpty())
            return QStringLiteral("none of its %1 lines holds %2").arg(lines).arg(date);
        return QString();
    }

    // A manifest may hold a due date where a rework line holds its date: the
    // dated lines are rework lines only when they name an order the
    // database knows where a rework line names it, and none where a
    // manifest line names its order. Asked only when they could be most.
    if (datedLines.size() * 2 <= lines || !pKnownOrders)
        return QString();
    QStringList values;
    QSet<QString> seen;
    for (const Dated& dated : std::as_const(datedLines)) {
        for (const QString& value : {dated.var_Order, dated.var_Part}) {
            if (!value.isEmpty() && !seen.contains(value)) {
                seen.insert(value);
                values.append(value);
            }
        }
    }
    QSet<QString> known;
    if (!pKnownOrders(values, &known)) {
        if (pUntold)
            *pUntold = true;
        return QString();
    }
    qint64 reworkLines = 0;
    qsizetype narrowest = var_ReworksFields;
    for (const Dated& dated : std::as_const(datedLines)) {
        if (dated.var_Order.isEmpty() || !known.contains(dated.var_Order.toCaseFolded())
            || known.contains(dated.var_Part.toCaseFolded()))
            continue;
        ++reworkLines;
        narrowest = qMin(narrowest, dated.var_Width);
    }
    if (reworkLines * 2 > lines)
        return QStringLiteral("%1 of its %2 lines are rework lines, of %3 fields or more with %4")
            .arg(reworkLines)
            .arg(lines)
            .arg(narrowest)
            .arg(date);
    return QString();
}
