/*
 * Shows a stored number in fixed notation, with as many decimals as the current precision step
 * gives, padded to 8 characters. It can also read the shown text back as a number. That read-back
 * is cached together with the precision it used, and setting a new value drops the cache.
 */
#include "KR_Item_DxfR12_Double.h"

#include "KR_DxfR12_Number.h"
#include "KR_ModuleSettings.h"

#include <cmath>

KR_Item_DxfR12_Double::KR_Item_DxfR12_Double()
{
    func_SetDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double KR_Item_DxfR12_Double::func_Precision() const
{
    return TQuenlow_NS::func_DxfPrecision();
}

QVariant KR_Item_DxfR12_Double::data(int pRole) const
{
    if (pRole == Qt::DisplayRole || pRole == Qt::EditRole) {
        if (var_Value.isNull())
            return QString();
        // The precision is fetched on every call, so a changed setting shows at the next repaint
        // without touching any cell.
        return func_Text(KR_DxfR12_Number::func_ToDouble(var_Value), func_Precision());
    }
    return KR_Item_DxfR12::data(pRole);
}

QString KR_Item_DxfR12_Double::func_Text(double pValue, double pPrecision)
{
    const QString number = QString::number(pValue, 'f', func_Decimals(pPrecision));
    // Example: 3.5 with step 0.001 gives "3.500", five characters, so three blanks lead.
    return number.size() >= 8 ? number : QString(8 - number.size(), QLatin1Char(' ')) + number;
}

void KR_Item_DxfR12_Double::func_AppendText(QString& pText) const
{
    if (var_Value.isNull())
        return;
    const QString number =
        QString::number(KR_DxfR12_Number::func_ToDouble(var_Value), 'f', func_Decimals(func_Precision()));
    if (number.size() < 8)
        pText.append(QLatin1String("        ", 8 - number.size()));
    pText.append(number);
}

void KR_Item_DxfR12_Double::setData(const QVariant& pValue, int pRole)
{
    if (pRole == Qt::DisplayRole || pRole == Qt::EditRole || pRole == ROLE_VALUE) {
        var_Value = pValue;
        // -1 marks the cached shown value as stale, so func_ShownValue recomputes it on its next
        // call.
        var_ShownPrecision = -1.0;
        return;
    }
    KR_Item_DxfR12::setData(pValue, pRole);
}

double KR_Item_DxfR12_Double::func_ShownValue() const
{
    if (var_Value.isNull())
        return 0.0;
    const double precision = func_Precision();
    // Recomputed only when the precision differs from the one last used.
    if (precision != var_ShownPrecision) {
        var_Shown = func_Shown(KR_DxfR12_Number::func_ToDouble(var_Value), precision);
        var_ShownPrecision = precision;
    }
    return var_Shown;
}

double KR_Item_DxfR12_Double::func_Shown(double pValue, double pPrecision)
{
    return KR_DxfR12_Number::func_ToDouble(QByteArray::number(pValue, 'f', func_Decimals(pPrecision)));
}

int KR_Item_DxfR12_Double::func_Decimals(double pPrecision)
{
    // Example: step 0.001 has log10 -3 and gives 3 decimals; step 1 gives 0; step 1000 also gives
    // 3, because of the absolute value.
    const double decimals = std::fabs(std::round(std::log10(pPrecision)));
    // A step below 1e-17 carries no more digits than a double holds.
    return decimals > 17.0 ? 17 : int(decimals);
}
