/*
 * Converts between the values of the four Dxf_R12 enums and their key texts, using Qt's meta-enum
 * tables. Each public function passes its enum's table to one of the anonymous helpers. Key
 * lookups return an empty string for a value the enum lacks. Value lookups match bytes and length
 * exactly and return -1 when no key matches.
 */
#include "Dxf_R12.h"

#include <QMetaEnum>

#include <cstring>

namespace
{
// Scans the keys in order and returns the first one whose value matches.
QString keyOf(const QMetaEnum& pEnum, int pValue)
{
    for (int i = 0; i < pEnum.keyCount(); ++i) {
        if (pEnum.value(i) == pValue)
            return QString::fromLatin1(pEnum.key(i));
    }
    return QString();
}

// Exact match against the plain keys (no scope prefix accepted).
int valueOf(const QMetaEnum& pEnum, const char* pKey, qsizetype pLength)
{
    for (int i = 0; i < pEnum.keyCount(); ++i) {
        const char* key = pEnum.key(i);
        // The length check comes before the byte compare, so a key that only shares a prefix
        // cannot match: "LINEX" (5 bytes) is rejected against "LINE" (4 bytes).
        if (qsizetype(std::strlen(key)) == pLength && std::memcmp(key, pKey, size_t(pLength)) == 0)
            return pEnum.value(i);
    }
    return -1;
}

int valueOf(const QMetaEnum& pEnum, const QByteArray& pKey)
{
    return valueOf(pEnum, pKey.constData(), pKey.size());
}
} // namespace

namespace Dxf_R12
{
QString func_GetEnumKey_DXF_SECTIONS(int pValue)
{
    return keyOf(QMetaEnum::fromType<DXF_SECTIONS>(), pValue);
}

QString func_GetEnumKey_DXF_TABLES(int pValue)
{
    return keyOf(QMetaEnum::fromType<DXF_TABLES>(), pValue);
}

QString func_GetEnumKey_DXF_ENTITIES(int pValue)
{
    return keyOf(QMetaEnum::fromType<DXF_ENTITIES>(), pValue);
}

QString func_GetEnumKey_DXF_POLYLINE(int pValue)
{
    return keyOf(QMetaEnum::fromType<DXF_POLYLINE>(), pValue);
}

int func_GetEnumValue_DXF_SECTIONS(const QString& pKey)
{
    // The text is compared as local 8-bit bytes, case included: "ENTITIES" gives 3 and "entities"
    // gives -1.
    return valueOf(QMetaEnum::fromType<DXF_SECTIONS>(), pKey.toLocal8Bit());
}

int func_GetEnumValue_DXF_TABLES(const QString& pKey)
{
    return valueOf(QMetaEnum::fromType<DXF_TABLES>(), pKey.toLocal8Bit());
}

int func_GetEnumValue_DXF_ENTITIES(const QString& pKey)
{
    return valueOf(QMetaEnum::fromType<DXF_ENTITIES>(), pKey.toLocal8Bit());
}

int func_GetEnumValue_DXF_POLYLINE(const QString& pKey)
{
    return valueOf(QMetaEnum::fromType<DXF_POLYLINE>(), pKey.toLocal8Bit());
}
} // namespace Dxf_R12
