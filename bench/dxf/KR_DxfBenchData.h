#ifndef KR_DXFBENCHDATA_H
#define KR_DXFBENCHDATA_H

#include <QByteArray>

// Drawings for the reading benchmark, written the way CAD programs write
// DXF R12: handles, right-aligned group codes, a header of variables.
namespace KR_DxfBenchData
{
// A worktop part: outline with rounded corners, a sink and a hob cut-out,
// tap holes, a polyline and a few texts; about 20 KB.
QByteArray func_TypicalPart();
// Many parts side by side until the text reaches pBytes.
QByteArray func_LargeDrawing(qsizetype pBytes);
// LINEs only, none touching another, until the text reaches pBytes.
QByteArray func_PlainLines(qsizetype pBytes);
} // namespace KR_DxfBenchData

#endif // KR_DXFBENCHDATA_H
