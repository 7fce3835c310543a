/*
 * Formats the stored value as a date string for display and edit, while the raw role still returns
 * the stored value through the base class.
 */
#include "KR_Item_PrgInfo_Date.h"

#include <QDate>

KR_Item_PrgInfo_Date::KR_Item_PrgInfo_Date(int pItemType)
    : KR_Item_PrgInfo(pItemType)
{
}

QVariant KR_Item_PrgInfo_Date::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // An invalid value shows an empty text instead of a converted null date.
        if (!var_Value.isValid())
            return QString();
        return var_Value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    }
    return KR_Item_PrgInfo::data(role);
}
