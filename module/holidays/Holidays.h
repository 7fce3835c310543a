#ifndef HOLIDAYS_H
#define HOLIDAYS_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QList>
#include <QObject>

class QStandardItem;

// The staff holiday planner's vocabulary.
namespace Holidays
{
Q_NAMESPACE_EXPORT(TQUENLOW_EXPORT)

enum Months
{
    JANUARY = 1,
    FEBRUARY = 2,
    MARCH = 3,
    APRIL = 4,
    MAY = 5,
    JUNE = 6,
    JULY = 7,
    AUGUST = 8,
    SEPTEMBER = 9,
    OCTOBER = 10,
    NOVEMBER = 11,
    DECEMBER = 12
};
Q_ENUM_NS(Months)

// Numbered as QDate::dayOfWeek.
enum WeekDays
{
    WD_UNKNOWN = 0,
    MONDAY = 1,
    TUESDAY = 2,
    WEDNESDAY = 3,
    THURSDAY = 4,
    FRIDAY = 5,
    SATURDAY = 6,
    SUNDAY = 7
};
Q_ENUM_NS(WeekDays)

enum Holiday_Status
{
    HS_UNKNOWN = 0,
    HS_WORKDAY = 1,
    HS_PLANNED = 2,
    HS_APPROVED = 3
};
Q_ENUM_NS(Holiday_Status)

enum Day_Status
{
    DS_UNKNOWN = 0,
    DS_WORKDAY = 1,
    DS_WEEKEND = 2,
    DS_BANKHOLIDAY = 3
};
Q_ENUM_NS(Day_Status)

// The 33 new cells of one staff row: the person, the days 1 to 31 and the
// days left.
TQUENLOW_EXPORT QList<QStandardItem*> func_CreateStaffRow();

// Today's date for the planner; a date given to func_SetToday stands in
// for it (an invalid one restores the calendar's).
TQUENLOW_EXPORT QDate func_Today();
TQUENLOW_EXPORT void func_SetToday(const QDate& pDate);

// The first day of the holiday year (1 October) that holds the date.
TQUENLOW_EXPORT QDate func_PeriodStart(const QDate& pDate);
} // namespace Holidays

#endif // HOLIDAYS_H
