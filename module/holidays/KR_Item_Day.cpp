/*
 * A day-of-month cell that holds twelve month records for its day number, one for each month of a
 * holiday year, and exposes the record of the month currently shown. Writes on UserRole+5 to +10
 * rebuild the year, switch the shown month, mark bank holidays or set holiday statuses. Reads
 * return the shown month's date, box texts and colours, and day status, or the dates across the
 * year that have a given status. Holiday statuses are stored only on workdays, so bank holidays
 * must be marked before staff holidays. The shown month starts as the current calendar month.
 */
#include "KR_Item_Day.h"

#include "Holidays.h"

#include <QBrush>
#include <QColor>
#include <QDate>

using namespace Holidays;

KR_Item_Day::KR_Item_Day(int pDay)
    : var_Day(pDay)
    , var_CurrentMonth(QDate::currentDate().month())
{
}

const KR_Item_Day::MonthRecord& KR_Item_Day::func_Current() const
{
    // qBound keeps the index within 0 to 11 whatever var_CurrentMonth holds.
    return var_Months[size_t(qBound(1, var_CurrentMonth, 12) - 1)];
}

QVariant KR_Item_Day::data(int role) const
{
    const MonthRecord& record = func_Current();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString();
    case Qt::UserRole:
        // Invalid for a day that the shown month lacks, such as day 31 in a 30-day month.
        return QDate(record.year, var_CurrentMonth, var_Day);
    case ROLE_BOX_TEXTS:
        // A bank holiday takes priority over any holiday status for both the box text and the
        // colour.
        if (record.dayStatus == DS_BANKHOLIDAY)
            return QStringList{QStringLiteral("BH")};
        if (record.holidayStatus == HS_PLANNED)
            return QStringList{QStringLiteral("?")};
        if (record.holidayStatus == HS_APPROVED)
            return QStringList{QStringLiteral("H")};
        return QStringList();
    case ROLE_BOX_COLOURS:
        if (record.dayStatus == DS_BANKHOLIDAY)
            return QVariantList{QColor(223, 72, 0)};
        if (record.holidayStatus == HS_PLANNED)
            return QVariantList{QColor(Qt::darkYellow)};
        if (record.holidayStatus == HS_APPROVED)
            return QVariantList{QColor(Qt::darkGreen)};
        return QVariantList();
    case Qt::UserRole + 6:
        return var_CurrentMonth;
    case Qt::UserRole + 9:
        return func_DatesWithStatus(HS_PLANNED);
    case Qt::UserRole + 10:
        return func_DatesWithStatus(HS_APPROVED);
    case Qt::UserRole + 11:
        return record.dayStatus;
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_Day::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole:
        // Writes to the display, edit and date roles are ignored: the cell shows no text and its
        // date is always derived.
        return;
    case Qt::UserRole + 5:
        func_Rebuild(value.toDate());
        break;
    case Qt::UserRole + 6:
        func_ShowMonth(value.toInt());
        return;
    case Qt::UserRole + 7: {
        const QDate date = value.toDate();
        if (date.isValid())
            var_Months[size_t(date.month() - 1)].dayStatus = DS_BANKHOLIDAY;
        break;
    }
    case Qt::UserRole + 8:
        func_SetHolidayStatus(value.toDate(), HS_WORKDAY);
        break;
    case Qt::UserRole + 9:
        func_SetHolidayStatus(value.toDate(), HS_PLANNED);
        break;
    case Qt::UserRole + 10:
        func_SetHolidayStatus(value.toDate(), HS_APPROVED);
        break;
    default:
        KR_Item_Base::setData(value, role);
        return;
    }
    emitDataChanged();
}

void KR_Item_Day::func_Rebuild(const QDate& pStart)
{
    for (int month = 1; month <= 12; ++month) {
        MonthRecord& record = var_Months[size_t(month - 1)];
        // Months before the start month fall in the following calendar year: with an October start
        // in year Y, January to September get Y+1 and October to December get Y.
        record.year = pStart.year() + (month < pStart.month() ? 1 : 0);
        const QDate date(record.year, month, var_Day);
        // A day the month lacks, such as day 30 in February, gets DS_UNKNOWN, which is drawn grey
        // and cannot be selected.
        if (date.isValid()) {
            record.weekDay = date.dayOfWeek();
            record.dayStatus = (record.weekDay == SATURDAY || record.weekDay == SUNDAY) ? DS_WEEKEND : DS_WORKDAY;
        } else {
            record.weekDay = WD_UNKNOWN;
            record.dayStatus = DS_UNKNOWN;
        }
        record.holidayStatus = HS_UNKNOWN;
    }
}

void KR_Item_Day::func_ShowMonth(int pMonth)
{
    if (pMonth < 1 || pMonth > 12)
        return;
    var_CurrentMonth = pMonth;
    QBrush background;
    bool workday = false;
    switch (var_Months[size_t(pMonth - 1)].dayStatus) {
    case DS_WORKDAY:
        workday = true;
        break;
    case DS_WEEKEND:
        background = QBrush(QColor(100, 225, 137));
        break;
    case DS_BANKHOLIDAY:
        background = QBrush(QColor(255, 194, 166));
        break;
    default:
        background = QBrush(Qt::gray);
        break;
    }
    // Only workdays can be selected or edited, so the dialog's status changes can only reach
    // workdays.
    setSelectable(workday);
    setEditable(workday);
    setData(background, Qt::BackgroundRole);
}

void KR_Item_Day::func_SetHolidayStatus(const QDate& pDate, int pStatus)
{
    if (!pDate.isValid())
        return;
    MonthRecord& record = var_Months[size_t(pDate.month() - 1)];
    // Only a workday accepts a status; HS_WORKDAY overwrites PLANNED or APPROVED, which removes
    // the day from both date lists.
    if (record.dayStatus == DS_WORKDAY)
        record.holidayStatus = pStatus;
}

QVariant KR_Item_Day::func_DatesWithStatus(int pStatus) const
{
    QVariantList dates;
    for (int month = 1; month <= 12; ++month) {
        const MonthRecord& record = var_Months[size_t(month - 1)];
        // Dates come out in month-number order, not holiday-year order; dayRuns sorts them.
        if (record.holidayStatus == pStatus)
            dates << QDate(record.year, month, var_Day);
    }
    return dates;
}
