/*
 * Shared helpers for the holiday planner: they build the 33 items of one staff row, keep a "today"
 * that can be replaced, and find the start of the holiday year that holds a date.
 */
#include "Holidays.h"

#include "KR_Item_Day.h"
#include "KR_Item_Left.h"
#include "KR_Item_Staff.h"

namespace Holidays
{
namespace
{
QDate& fixedToday()
{
    static QDate today;
    return today;
}
} // namespace

QList<QStandardItem*> func_CreateStaffRow()
{
    QList<QStandardItem*> row;
    row << new KR_Item_Staff();
    for (int day = 1; day <= 31; ++day)
        row << new KR_Item_Day(day);
    row << new KR_Item_Left();
    return row;
}

QDate func_Today() { return fixedToday().isValid() ? fixedToday() : QDate::currentDate(); }

void func_SetToday(const QDate& pDate) { fixedToday() = pDate; }

QDate func_PeriodStart(const QDate& pDate)
{
    const QDate start(pDate.year(), OCTOBER, 1);
    // A date before 1 October belongs to the holiday year that began the previous October; 1
    // October itself starts a new one.
    return pDate < start ? start.addYears(-1) : start;
}
} // namespace Holidays
