#ifndef KR_NESTING_NAMES_H
#define KR_NESTING_NAMES_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QString>

// Names shared by the files written for the nesting program and the label
// lists it gives back: both sides build them here, so they cannot drift.
class TQUENLOW_EXPORT KR_Nesting_Names
{
public:
    // The width of a strip group or an extra upstand in millimetres, in its
    // shortest decimal form: 100 for 100.0, 98.5 for 98.5.
    static QString func_WidthText(double pWidthMM);
    // "dd-MM-yyyy"; "00-00-0000" for an invalid date.
    static QString func_DateText(const QDate& pDate);
    // "<date>_<order>_<width>_Ups".
    static QString func_StripName(const QDate& pDate, const QString& pOrder, double pWidthMM);
    // "<width>_Upstand".
    static QString func_UpstandName(double pWidthMM);
    // The 10 mm kerf of a part line: "10" in metric CSV units, inches with
    // five decimals in imperial ones.
    static QString func_KerfText(int pCsvUnits, double pMMperInch);
};

#endif // KR_NESTING_NAMES_H
