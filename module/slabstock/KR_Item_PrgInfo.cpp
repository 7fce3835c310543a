/*
 * Keeps the display, edit and raw roles in one value, so a write to any of them changes what all
 * three return; other roles use QStandardItem's own storage.
 */
#include "KR_Item_PrgInfo.h"

KR_Item_PrgInfo::KR_Item_PrgInfo(int pItemType)
    : var_ItemType(pItemType)
{
}

QVariant KR_Item_PrgInfo::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == ROLE_RAW)
        return var_Value;
    return QStandardItem::data(role);
}

void KR_Item_PrgInfo::setData(const QVariant& value, int role)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == ROLE_RAW) {
        var_Value = value;
        // emitDataChanged tells the model, so views repaint the cell.
        emitDataChanged();
        return;
    }
    QStandardItem::setData(value, role);
}
