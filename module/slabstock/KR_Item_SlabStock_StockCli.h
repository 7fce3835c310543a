#ifndef KR_ITEM_SLABSTOCK_STOCKCLI_H
#define KR_ITEM_SLABSTOCK_STOCKCLI_H

#include "KR_Item_SlabDublicate.h"

// The STK cell: the quantities of the two storages (roles UserRole+4 and
// UserRole+5) and their sum as the value.
class TQUENLOW_EXPORT KR_Item_SlabStock_StockCli : public SlabStock::KR_Item_SlabDublicate
{
public:
    static constexpr int ROLE_STOCK_1 = Qt::UserRole + 4;
    static constexpr int ROLE_STOCK_2 = Qt::UserRole + 5;

    KR_Item_SlabStock_StockCli();

    QVariant data(int role = Qt::UserRole + 1) const override;
    // Setting the value itself clears both quantities.
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    int var_Stock1 = 0;
    int var_Stock2 = 0;
};

#endif // KR_ITEM_SLABSTOCK_STOCKCLI_H
