#ifndef KR_ITEM_STDPRG_H
#define KR_ITEM_STDPRG_H

#include "TovikQuenlow_global.h"

#include <QStandardItem>

// A standing program's cell: its name, its slab (SKU and, from the slab
// stock, material, colour and thickness) and its reworks total.
class TQUENLOW_EXPORT KR_Item_StdPrg : public QStandardItem
{
public:
    KR_Item_StdPrg();
    ~KR_Item_StdPrg() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // The thickness as the filters compare it: one decimal place.
    static QString func_ThicknessText(double pThickness);

    QString var_Program;
    QString var_SKU;
    QString var_Material;
    QString var_Colour;
    double var_Thickness = 0;
    int var_ReworksQty = 0;
};

#endif // KR_ITEM_STDPRG_H
