/*
 * Builds the texts that the written nesting files and the returned label lists share: widths,
 * dates, strip and upstand names, and the kerf.
 */
#include "KR_Nesting_Names.h"

#include "TQuenlow_NS.h"

#include <QLocale>

QString KR_Nesting_Names::func_WidthText(double pWidthMM)
{
    // -0.0 also compares equal here, so it prints as "0" and not with a sign.
    if (pWidthMM == 0.0)
        return QStringLiteral("0");
    return QString::number(pWidthMM, 'f', QLocale::FloatingPointShortest);
}

QString KR_Nesting_Names::func_DateText(const QDate& pDate)
{
    return pDate.isValid() ? pDate.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
}

QString KR_Nesting_Names::func_StripName(const QDate& pDate, const QString& pOrder, double pWidthMM)
{
    return QStringLiteral("%1_%2_%3_Ups").arg(func_DateText(pDate), pOrder, func_WidthText(pWidthMM));
}

QString KR_Nesting_Names::func_UpstandName(double pWidthMM)
{
    return QStringLiteral("%1_Upstand").arg(func_WidthText(pWidthMM));
}

QString KR_Nesting_Names::func_KerfText(int pCsvUnits, double pMMperInch)
{
    // With 25.4 mm per inch the kerf is 10 / 25.4 = "0.39370". A factor of zero or less falls back
    // to the metric "10".
    if (pCsvUnits == TQuenlow_NS::IMPERIAL && pMMperInch > 0)
        return QString::number(10.0 / pMMperInch, 'f', 5);
    return QString::number(10.0, 'f', 0);
}
