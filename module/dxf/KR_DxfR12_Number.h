#ifndef KR_DXFR12_NUMBER_H
#define KR_DXFR12_NUMBER_H

#include <QByteArray>

// Numbers of a drawing's values, parsed as QByteArray::toDouble and toInt do
// (C locale; a value that is no number gives 0), with a fast path for the
// plain decimal forms that make up nearly every file.
namespace KR_DxfR12_Number
{
double func_ToDouble(const QByteArray& pValue);
double func_ToDouble(const char* pData, qsizetype pSize);
int func_ToInt(const QByteArray& pValue);
int func_ToInt(const char* pData, qsizetype pSize);
} // namespace KR_DxfR12_Number

#endif // KR_DXFR12_NUMBER_H
