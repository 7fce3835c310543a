/*
 * Keeps a list of strings. Display and edit show it joined with ", ", and the raw role returns the
 * list itself.
 */
#include "KR_Item_PrgInfo_Part.h"

#include <QStringList>

KR_Item_PrgInfo_Part::KR_Item_PrgInfo_Part(int pItemType)
    : KR_Item_PrgInfo(pItemType)
{
}

QVariant KR_Item_PrgInfo_Part::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return var_Value.toStringList().join(QStringLiteral(", "));
    return KR_Item_PrgInfo::data(role);
}

void KR_Item_PrgInfo_Part::setData(const QVariant& value, int role)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == ROLE_RAW) {
        // A plain write replaces the whole list with that one string.
        var_Value = QStringList{value.toString()};
        emitDataChanged();
        return;
    }
    if (role == ROLE_APPEND) {
        QStringList parts = var_Value.isValid() ? var_Value.toStringList() : QStringList();
        parts << value.toString();
        // For example, {"A7","B2"} with "A7" appended sorts to {"A7","A7","B2"}, then loses the
        // duplicate. An appended empty string is removed. The sort is case sensitive, so upper
        // case comes before lower case.
        parts.sort(Qt::CaseSensitive);
        parts.removeDuplicates();
        parts.removeAll(QString());
        var_Value = parts;
        emitDataChanged();
        return;
    }
    KR_Item_PrgInfo::setData(value, role);
}
