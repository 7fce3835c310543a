/*
 * Maps item roles onto the staff fields. Reads come straight from the fields, while writes trim
 * the texts, convert the counts and notify views; roles the item doesn't own fall through to the
 * base in both directions.
 */
#include "KR_Item_Staff.h"

KR_Item_Staff::KR_Item_Staff() = default;

QVariant KR_Item_Staff::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QStringLiteral("(%1) %2 %3").arg(var_Payrole, var_Name, var_Surname);
    // UserRole answers an empty string instead of whatever the base item would give for it.
    case Qt::UserRole:
        return QString();
    case Qt::UserRole + 5:
        return var_Name;
    case Qt::UserRole + 6:
        return var_Surname;
    case Qt::UserRole + 7:
        return var_Payrole;
    case Qt::UserRole + 8:
        return var_MainHolidays;
    case Qt::UserRole + 9:
        return var_ExtraHolidays;
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_Staff::setData(const QVariant& value, int role)
{
    switch (role) {
    // The combined text is derived from three fields, so writes to it and to UserRole are dropped
    // with no change signal.
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole:
        return;
    case Qt::UserRole + 5:
        var_Name = value.toString().trimmed();
        break;
    case Qt::UserRole + 6:
        var_Surname = value.toString().trimmed();
        break;
    case Qt::UserRole + 7:
        var_Payrole = value.toString().trimmed();
        break;
    case Qt::UserRole + 8:
        // toInt gives 0 for a value that isn't a number, so such input clears the count rather
        // than keeping the old one.
        var_MainHolidays = value.toInt();
        break;
    case Qt::UserRole + 9:
        var_ExtraHolidays = value.toInt();
        break;
    default:
        // Returns before emitDataChanged, so any notification for base roles is left to the base
        // item.
        KR_Item_Base::setData(value, role);
        return;
    }
    emitDataChanged();
}
