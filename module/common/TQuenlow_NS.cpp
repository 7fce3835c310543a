/*
 * Holds the module's shared state: unit display, imperial and precision settings, order and
 * nesting paths, and the SQL model registry. It also holds helpers that read module settings and
 * turn millimetre values into display text. func_ReadUnitSettings fills the unit globals from
 * settings, and func_NumberToText then chooses metric decimals or an imperial form from
 * var_UnitsDisplay. Imperial text splits a value into whole inches and a rounded fraction over the
 * configured denominator, optionally reduced. The feet form also carries twelve inches into a
 * foot.
 */
#include "TQuenlow_NS.h"

#include "KR_Static.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaEnum>

#include <cmath>

namespace TQuenlow_NS
{
QStringList var_LineFolderFilters;

QString var_DatabaseName;
int var_UnitsDisplay = METRIC_MM;
double var_MMperInch = 25.4;
int var_ImperialDenominator = 16;
bool var_ImperialOptimise = true;
double var_PrecisionSlabStock = 0.1;
double var_PrecisionOrder = 0.1;
QMap<int, QStringList> var_OrderPaths;
QMap<int, QStringList> var_NestingPaths;
QMap<int, KR_SqlQueryModel*> var_SqlModels;
QRecursiveMutex var_Mutex_SqlModels;

namespace
{
constexpr double var_DefaultMMperInch = 25.4;
constexpr int var_DefaultDenominator = 16;
constexpr double var_DefaultPrecision = 0.1;

// Returns the enum value whose key equals the trimmed text exactly (case-sensitive), or -1 when no
// key matches.
int keyValue(const QMetaEnum& pEnum, const QString& pText)
{
    const QByteArray key = pText.trimmed().toLatin1();
    for (int i = 0; i < pEnum.keyCount(); ++i) {
        if (key == pEnum.key(i))
            return pEnum.value(i);
    }
    return -1;
}

int validValue(const QMetaEnum& pEnum, int pValue)
{
    // A value that names no enum key falls back to 0.
    return pEnum.valueToKey(pValue) ? pValue : 0;
}

// The settings that divide are used only when they are positive.
qint64 denominator() { return var_ImperialDenominator > 0 ? var_ImperialDenominator : var_DefaultDenominator; }

// Whole inches and the rounded numerator of the fraction, with the carry.
void splitInches(double pInches, double& pWhole, qint64& pNum, qint64 pDen)
{
    if (!std::isfinite(pInches))
        pInches = 0.0;
    pWhole = std::trunc(pInches);
    // Example: 2.99 with 16 gives whole 2 and num llround(15.84) = 16, so the carry makes it whole
    // 3, num 0.
    pNum = std::llround((pInches - pWhole) * static_cast<double>(pDen));
    if (pNum >= pDen) {
        pWhole += static_cast<double>(pNum / pDen);
        pNum -= pDen;
    }
}

void reduceFraction(qint64& pNum, qint64& pDen)
{
    if (!var_ImperialOptimise || pDen <= 2)
        return;
    // Only a k that divides the denominator keeps the value (3/10 must not become 3/8).
    for (qint64 k = 2; k < pDen; k *= 2) {
        const qint64 f = pDen / k;
        if (f * k == pDen && pNum % f == 0) {
            pNum /= f;
            pDen = k;
            return;
        }
    }
}

// Adding 0.0 turns -0.0 into +0.0, so a zero is never printed as "-0".
QString wholeText(double pValue) { return QString::number(pValue + 0.0, 'f', 0); }

QString fractionText(qint64 pNum, qint64 pDen)
{
    // A zero numerator gives no fraction text; the leading space is removed by the callers'
    // trimmed().
    return pNum > 0 ? QStringLiteral(" %1/%2").arg(pNum).arg(pDen) : QString();
}

bool readPositive(const QString& pKey, double& pTarget)
{
    bool ok = false;
    // On an unparsable, non-finite or non-positive value the target keeps its current value.
    const double value = func_SqlSetting(pKey).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return false;
    pTarget = value;
    return true;
}
} // namespace

// Prefixes the key with var_ModuleName and a slash, the form in which the settings are stored.
QString func_SettingKey(const QString& pKey)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(var_ModuleName), pKey);
}

QVariant func_SqlSetting(const QString& pKey) { return KR_Static::var_SqlSettings.value(func_SettingKey(pKey)); }

double func_MMperInch()
{
    // Falls back to 25.4 when the global has been set to zero, a negative number or a non-finite
    // value.
    return (std::isfinite(var_MMperInch) && var_MMperInch > 0) ? var_MMperInch : var_DefaultMMperInch;
}

int func_GetSubModuleValue(const QString& pSubModule)
{
    // Sub-module names are matched in upper case; -1 means unknown.
    return keyValue(QMetaEnum::fromType<SubModule>(), pSubModule.trimmed().toUpper());
}

int func_GetUnitsDisplayValue(const QString& pText)
{
    // Unknown text gives 0 instead of -1, like func_GetUnitsValue.
    return qMax(0, keyValue(QMetaEnum::fromType<Units_Display>(), pText));
}

int func_GetUnitsValue(const QString& pText) { return qMax(0, keyValue(QMetaEnum::fromType<Units>(), pText)); }

int func_ValidUnitsDisplay(int pValue) { return validValue(QMetaEnum::fromType<Units_Display>(), pValue); }

int func_ValidUnits(int pValue) { return validValue(QMetaEnum::fromType<Units>(), pValue); }

double func_TruncateToFraction(double pValue, int pDenominator)
{
    if (pDenominator <= 0 || !std::isfinite(pValue))
        return pValue;
    // Truncates toward zero in steps of 1/pDenominator. Example: 2.37 with 8 gives 18.96, trunc
    // 18, result 2.25.
    const double scaled = pValue * pDenominator;
    // A product such as 2.3 * 10 lands just below its whole number.
    const double whole = std::trunc(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return whole / pDenominator;
}

QString func_NumberToText(double pValueMM, double pPrecision)
{
    switch (var_UnitsDisplay) {
    case IMPERIAL_FEET: return func_FormatFeetInches(pValueMM / func_MMperInch());
    case IMPERIAL_INCHES: return func_FormatInches(pValueMM / func_MMperInch());
    default: break;
    }
    if (!std::isfinite(pPrecision) || pPrecision <= 0)
        pPrecision = var_DefaultPrecision;
    // Decimals are the rounded magnitude of log10(precision): 0.1 gives 1, 0.01 gives 2, 0.25
    // gives 1.
    const int decimals = static_cast<int>(std::llabs(std::llround(std::log10(pPrecision))));
    return QString::number(pValueMM, 'f', decimals);
}

QString func_FormatInches(double pInches)
{
    qint64 den = denominator();
    double whole = 0;
    qint64 num = 0;
    splitInches(pInches, whole, num, den);
    reduceFraction(num, den);
    const QString fraction = fractionText(num, den);
    // A pure fraction drops the whole part, so 0.75 prints as 3/4". Zero prints as 0".
    const QString inches = (whole == 0 && !fraction.isEmpty()) ? QString() : wholeText(whole);
    return (inches + fraction + QLatin1Char('"')).trimmed();
}

QString func_FormatFeetInches(double pInches)
{
    qint64 den = denominator();
    double whole = 0;
    qint64 num = 0;
    if (!std::isfinite(pInches))
        pInches = 0.0;
    const double wholeInches = std::trunc(pInches);
    double feet = std::trunc(wholeInches / 12.0);
    double inches = std::fmod(wholeInches, 12.0);
    splitInches(pInches - wholeInches, whole, num, den);
    inches += whole;
    // Example: 35.99 inches gives 2 feet, 11 inches and a carried inch. Inches become 12, so the
    // result is 3 feet, 0 inches, shown as 3' 0". Likewise 30.5 gives 2' 6 1/2".
    if (inches > 11) {
        feet += 1;
        inches -= 12;
    }
    reduceFraction(num, den);
    const QString feetText = feet > 0 ? QStringLiteral("%1' ").arg(wholeText(feet)) : QString();
    const QString fraction = fractionText(num, den);
    const QString inchText = (inches == 0 && !fraction.isEmpty()) ? QString() : wholeText(inches);
    return (feetText + inchText + fraction + QLatin1Char('"')).trimmed();
}

void func_CopyToClipboard(const QStringList& pRows)
{
    // Does nothing outside a GUI application, which is the only case with a clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(pRows.join(QLatin1Char('\n')));
}

KR_Static_NS::DataReceivers func_ReceiverMask(int pReceiver)
{
    // Any negative receiver maps to DR_CLIENT alone.
    if (pReceiver < 0)
        return KR_Static_NS::DataReceivers(KR_Static_NS::DR_CLIENT);
    return KR_Static_NS::DataReceivers::fromInt(pReceiver * 32 + int(KR_Static_NS::DR_SOCKET));
}

void func_ReadUnitSettings(bool pWithPrecision)
{
    // Unknown display text becomes 0. The other values are replaced only when the setting parses
    // as positive, except Optimise, which is always read.
    var_UnitsDisplay = func_GetUnitsDisplayValue(func_SqlSetting(QStringLiteral("UNITS/Display")).toString());
    readPositive(QStringLiteral("UNITS/IMPERIAL/MMperInch"), var_MMperInch);
    bool ok = false;
    const int den = func_SqlSetting(QStringLiteral("UNITS/IMPERIAL/Denominator")).toString().trimmed().toInt(&ok);
    if (ok && den > 0)
        var_ImperialDenominator = den;
    var_ImperialOptimise = func_SqlSetting(QStringLiteral("UNITS/IMPERIAL/Optimise")).toBool();
    // Precisions are read only on request; otherwise the current values stay.
    if (pWithPrecision) {
        readPositive(QStringLiteral("UNITS/PRECISION/SlabStock"), var_PrecisionSlabStock);
        readPositive(QStringLiteral("UNITS/PRECISION/Order"), var_PrecisionOrder);
    }
}
} // namespace TQuenlow_NS
