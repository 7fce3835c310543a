#ifndef KR_ITEM_STAFF_H
#define KR_ITEM_STAFF_H

#include "KR_Item_Base.h"

// A staff member of the holiday planner: shown as "(payrole) name surname";
// UserRole + 5 to + 9 set and read name, surname, payrole, main and extra
// holidays.
class TQUENLOW_EXPORT KR_Item_Staff : public KR_Item_Base
{
public:
    KR_Item_Staff();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QString var_Name;
    QString var_Surname;
    QString var_Payrole;
    int var_MainHolidays = 0;
    int var_ExtraHolidays = 0;
};

#endif // KR_ITEM_STAFF_H
