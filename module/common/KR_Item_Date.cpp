/*
 * Shows a QDate cell as "dd-MM-yyyy", or "00-00-0000" when the date is invalid; the user roles
 * return the stored QDate itself.
 */
#include "KR_Item_Date.h"

#include <QDate>

KR_Item_Date::KR_Item_Date() = default;

QVariant KR_Item_Date::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QDate date = var_Value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
    }
    return KR_Item_Base::data(role);
}
