/*
 * The first cell of a row, which shows no text. It keeps a raw value and a map of record values,
 * one per role from ROLE_MANIFEST to ROLE_ZONE.
 */
#include "KR_Item_PrgInfo_Root.h"

KR_Item_PrgInfo_Root::KR_Item_PrgInfo_Root(int pItemType)
    : KR_Item_PrgInfo(pItemType)
{
    // Each of the 17 record roles is present from the start, holding an invalid QVariant until it
    // is set.
    for (int role = ROLE_MANIFEST; role <= ROLE_ZONE; ++role)
        var_Roles.insert(role, QVariant());
}

QVariant KR_Item_PrgInfo_Root::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    if (role == ROLE_RAW)
        return var_Value;
    if (role >= ROLE_MANIFEST && role <= ROLE_ZONE)
        return var_Roles.value(role);
    return QStandardItem::data(role);
}

void KR_Item_PrgInfo_Root::setData(const QVariant& value, int role)
{
    // Display and edit writes are dropped, so the cell always stays blank.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return;
    if (role == ROLE_RAW) {
        var_Value = value;
        emitDataChanged();
        return;
    }
    if (role >= ROLE_MANIFEST && role <= ROLE_ZONE) {
        // insert replaces the role's previous value in the map.
        var_Roles.insert(role, value);
        emitDataChanged();
        return;
    }
    QStandardItem::setData(value, role);
}
