/*
 * Keeps the two storages' quantities in separate ints and makes the value their sum after either
 * is stored. The display and edit roles read that sum as stored, and ROLE_VALUE reads it as an
 * int.
 */
#include "KR_Item_SlabStock_StockCli.h"

KR_Item_SlabStock_StockCli::KR_Item_SlabStock_StockCli() = default;

QVariant KR_Item_SlabStock_StockCli::data(int role) const
{
    switch (role) {
    case ROLE_VALUE: return var_Value.toInt();
    case ROLE_MARK: return var_Mark;
    case ROLE_STOCK_1: return var_Stock1;
    case ROLE_STOCK_2: return var_Stock2;
    case Qt::DisplayRole:
    case Qt::EditRole: return var_Value;
    default: return QStandardItem::data(role);
    }
}

void KR_Item_SlabStock_StockCli::setData(const QVariant& value, int role)
{
    switch (role) {
    case ROLE_STOCK_1:
        var_Stock1 = value.toInt();
        var_Value = var_Stock1 + var_Stock2;
        return;
    case ROLE_STOCK_2:
        var_Stock2 = value.toInt();
        var_Value = var_Stock1 + var_Stock2;
        return;
    // The given value is not kept: both quantities and the sum become 0. For example, after 4 and
    // 3 (value 7), storing 9 leaves 0.
    case ROLE_VALUE:
    case Qt::DisplayRole:
    case Qt::EditRole:
        var_Stock1 = 0;
        var_Stock2 = 0;
        var_Value = 0;
        return;
    default: SlabStock::KR_Item_SlabDublicate::setData(value, role); return;
    }
}
