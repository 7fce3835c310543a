#ifndef KR_DXFR12_PAIRREADER_H
#define KR_DXFR12_PAIRREADER_H

#include "DxfPair.h"

#include <QByteArray>
#include <QList>

// Splits the text of a drawing into the pair lists of its sections and
// tables. Values of the pairs may point into the text: it must outlive them.
class KR_DxfR12_PairReader
{
public:
    // Lists of HEADER, TABLES, BLOCKS and ENTITIES (DXF_SECTIONS order):
    // the pairs between "SECTION" and "ENDSEC" of the last complete section
    // of each name.
    static QList<QList<DxfPair>> func_ReadSections(const QByteArray& pData);

    // Lists of the LTYPE and LAYER tables (DXF_TABLES order) of a TABLES
    // section, without their "TABLE" and "ENDTAB" pairs.
    static QList<QList<DxfPair>> func_ReadTables(const QList<DxfPair>& pTables);

    // Records of one table: the pairs after each (0, pName) pair up to the
    // next one; pairs before the first are left out.
    static QList<QList<DxfPair>> func_SplitRecords(const QList<DxfPair>& pTable, const QByteArray& pName);

    // Line simplification: trimmed, inner runs of white space as one blank.
    // A line that needs no change is returned pointing into the text.
    static QByteArray func_Simplified(const char* pBegin, const char* pEnd);
};

#endif // KR_DXFR12_PAIRREADER_H
