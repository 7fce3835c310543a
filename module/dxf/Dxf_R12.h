#ifndef DXF_R12_H
#define DXF_R12_H

#include <QObject>
#include <QString>

// Names of the DXF R12 subset the drawings read, show and write.
namespace Dxf_R12
{
Q_NAMESPACE

enum DXF_SECTIONS
{
    HEADER = 0,
    TABLES = 1,
    BLOCKS = 2,
    ENTITIES = 3
};
Q_ENUM_NS(DXF_SECTIONS)

enum DXF_TABLES
{
    LTYPE = 0,
    LAYER = 1
};
Q_ENUM_NS(DXF_TABLES)

enum DXF_ENTITIES
{
    LINE = 0,
    ARC = 1,
    CIRCLE = 2,
    POLYLINE = 3
};
Q_ENUM_NS(DXF_ENTITIES)

enum DXF_POLYLINE
{
    VERTEX = 0,
    SEQEND = 1
};
Q_ENUM_NS(DXF_POLYLINE)

// Key text of a value; empty for a value the enum lacks.
QString func_GetEnumKey_DXF_SECTIONS(int pValue);
QString func_GetEnumKey_DXF_TABLES(int pValue);
QString func_GetEnumKey_DXF_ENTITIES(int pValue);
QString func_GetEnumKey_DXF_POLYLINE(int pValue);

// Value of a key text, matched exactly (case included); -1 for no key.
int func_GetEnumValue_DXF_SECTIONS(const QString& pKey);
int func_GetEnumValue_DXF_TABLES(const QString& pKey);
int func_GetEnumValue_DXF_ENTITIES(const QString& pKey);
int func_GetEnumValue_DXF_POLYLINE(const QString& pKey);
} // namespace Dxf_R12

#endif // DXF_R12_H
