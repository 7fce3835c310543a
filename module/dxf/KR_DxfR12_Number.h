#ifndef KR_DXFR12_NUMBER_H
#define KR_DXFR12_NUMBER_H

#include <QByteArray>

class QVariant;

// Numbers of a drawing's values, parsed as QByteArray::toDouble and toInt do
// (C locale; a value that is no number gives 0, and so do "nan", "inf" and a
// value beyond the range of a double), with a fast path for the plain
// decimal forms that make up nearly every file.
namespace KR_DxfR12_Number
{
double func_ToDouble(const QByteArray& pValue);
double func_ToDouble(const char* pData, qsizetype pSize);
// The number of a cell value: a text is parsed as above, a number taken as
// it is unless it is not finite (then 0).
double func_ToDouble(const QVariant& pValue);
int func_ToInt(const QByteArray& pValue);
int func_ToInt(const char* pData, qsizetype pSize);
} // namespace KR_DxfR12_Number

#endif // KR_DXFR12_NUMBER_H
