/*
 * Parses number text, taking a fast path for plain decimals and short integers and using Qt's
 * parsers for anything else. The QVariant and QByteArray overloads forward to the pointer-and-size
 * versions.
 */
#include "KR_DxfR12_Number.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool isDigit(char pChar)
{
    return pChar >= '0' && pChar <= '9';
}

// [+-]digits[.digits][(e|E)[+-]digits] with at least one digit before the
// exponent: the forms from_chars and Qt read to the same double.
bool isPlainDecimal(const char* pData, qsizetype pSize)
{
    // Examples: "-12.5e3", ".5" and "5." pass; "e5", "1e" and " 1" fail, the last one on its
    // leading space.
    qsizetype i = 0;
    if (i < pSize && (pData[i] == '+' || pData[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < pSize && isDigit(pData[i])) {
        ++i;
        ++digits;
    }
    if (i < pSize && pData[i] == '.') {
        ++i;
        while (i < pSize && isDigit(pData[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < pSize && (pData[i] == 'e' || pData[i] == 'E')) {
        ++i;
        if (i < pSize && (pData[i] == '+' || pData[i] == '-'))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < pSize && isDigit(pData[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == pSize;
}
} // namespace

namespace KR_DxfR12_Number
{
double func_ToDouble(const char* pData, qsizetype pSize)
{
    // Only inputs shorter than 64 bytes take the fast path; empty input goes straight to Qt.
    if (pSize > 0 && pSize < 64 && isPlainDecimal(pData, pSize)) {
        const char* begin = pData;
        const char* end = pData + pSize;
        // from_chars rejects a leading plus, so it is skipped here. Values it cannot fit, such as
        // 1e999, fall through to Qt, and any non-finite result becomes 0.0.
        if (*begin == '+')
            ++begin;
        double value = 0.0;
        const auto result = std::from_chars(begin, end, value);
        if (result.ec == std::errc() && result.ptr == end)
            return value;
    }
    const double value = QByteArray::fromRawData(pData, pSize).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

double func_ToDouble(const QVariant& pValue)
{
    const QMetaType type = pValue.metaType();
    // A string is encoded as UTF-8 and parsed by the same rules as raw bytes; other types use
    // QVariant's own conversion.
    if (type == QMetaType::fromType<QString>())
        return func_ToDouble(pValue.toString().toUtf8());
    if (type == QMetaType::fromType<QByteArray>())
        return func_ToDouble(pValue.toByteArray());
    const double value = pValue.toDouble();
    return std::isfinite(value) ? value : 0.0;
}

double func_ToDouble(const QByteArray& pValue)
{
    return func_ToDouble(pValue.constData(), pValue.size());
}

int func_ToInt(const char* pData, qsizetype pSize)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < pSize && (pData[i] == '+' || pData[i] == '-')) {
        negative = pData[i] == '-';
        ++i;
    }
    // At most nine digits after the sign always fit an int, since 999999999 is below 2^31. Longer
    // text, an empty body or any non-digit goes to Qt instead. For example, "-42" sets negative,
    // builds 42 and returns -42.
    if (i < pSize && pSize - i <= 9) {
        int value = 0;
        qsizetype j = i;
        while (j < pSize && isDigit(pData[j]))
            value = value * 10 + (pData[j++] - '0');
        if (j == pSize)
            return negative ? -value : value;
    }
    return QByteArray::fromRawData(pData, pSize).toInt();
}

int func_ToInt(const QByteArray& pValue)
{
    return func_ToInt(pValue.constData(), pValue.size());
}
} // namespace KR_DxfR12_Number
