#ifndef KR_ITEM_DAY_H
#define KR_ITEM_DAY_H

#include "KR_Item_Base.h"

#include <array>

// One day of the month for one person in the holiday planner: it keeps
// that day's state in each month of the holiday year and shows one month.
// UserRole + 5 the first day of the holiday year (rebuilds every month),
// + 6 the month shown, + 7 a bank holiday, + 8 a workday, + 9 a planned
// and + 10 an approved date; + 11 answers the shown month's day status.
class TQUENLOW_EXPORT KR_Item_Day : public KR_Item_Base
{
public:
    explicit KR_Item_Day(int pDay);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    struct MonthRecord
    {
        int year = 0;
        int weekDay = 0;
        int dayStatus = 0;
        int holidayStatus = 0;
    };

    const int var_Day;
    int var_CurrentMonth;
    // Index 0 is January.
    std::array<MonthRecord, 12> var_Months{};

private:
    void func_Rebuild(const QDate& pStart);
    void func_ShowMonth(int pMonth);
    void func_SetHolidayStatus(const QDate& pDate, int pStatus);
    QVariant func_DatesWithStatus(int pStatus) const;
    const MonthRecord& func_Current() const;
};

#endif // KR_ITEM_DAY_H
