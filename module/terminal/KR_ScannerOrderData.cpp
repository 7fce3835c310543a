/*
 * Keeps the scanned part's values, shows them as texts, splits a scanned code into order and part,
 * and formats lengths with one decimal.
 */
#include "KR_ScannerOrderData.h"

namespace BarCodeScanner
{
QStringList OrderData::func_Texts() const
{
    return {manifest.toString(), order.toString(),     part.toString(),  type.toString(),
            sku.toString(),      lenght.toString(),    width.toString(), thick.toString(),
            objects.toString(),  full_path.toString()};
}

void OrderData::func_SplitCode(const QString& pCode, QString& pOrder, QString& pPart)
{
    // Empty pieces are kept, so "A__B" gives order "A" and part "B", "_B" gives an empty order,
    // and "A" gives part empty.
    const QStringList pieces = pCode.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    pOrder = pieces.first();
    pPart = pieces.size() >= 2 ? pieces.last() : QString();
}

QString OrderData::func_Length(const QVariant& pValue)
{
    if (pValue.isNull())
        return QString();
    // A non-number converts to 0, so it shows as "0.0"; "12.34" shows as "12.3".
    return QString::number(pValue.toDouble(), 'f', 1);
}
} // namespace BarCodeScanner
