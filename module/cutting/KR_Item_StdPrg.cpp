/*
 * Standing program cell that holds the program name, the SKU, the slab values looked up from that
 * SKU, and a reworks count. data serves them all from fields. setData accepts only the name, the
 * SKU and the reworks count, so material, colour and thickness change only when a new SKU is
 * written.
 */
#include "KR_Item_StdPrg.h"

#include "TQuenlow_SlabStock.h"

#include <QIcon>

KR_Item_StdPrg::KR_Item_StdPrg() = default;

KR_Item_StdPrg::~KR_Item_StdPrg() = default;

// Rounds to tenths before formatting: 12.74 gives qRound64(127.4) = 127, then 12.7, and 'g' with
// 12 significant digits prints "12.7".
QString KR_Item_StdPrg::func_ThicknessText(double pThickness)
{
    // Whole numbers without decimals (20.0 as "20"), others to one decimal.
    return QString::number(qRound64(pThickness * 10.0) / 10.0, 'g', 12);
}

QVariant KR_Item_StdPrg::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole + 1: return var_Program;
    case Qt::UserRole + 2: return var_SKU;
    case Qt::UserRole + 3: return var_Material;
    case Qt::UserRole + 4: return var_Colour;
    case Qt::UserRole + 5: return var_Thickness;
    case Qt::UserRole + 6: return var_ReworksQty;
    default: return QStandardItem::data(role);
    }
}

void KR_Item_StdPrg::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole + 1: var_Program = value.toString(); return;
    case Qt::UserRole + 2:
        var_SKU = value.toString().trimmed();
        // Writing the SKU refreshes material, colour and thickness from the slab stock, reading
        // fields 1, 2 and 7. This is the only place those three fields are set.
        var_Material = TQuenlow_NS::func_GetSlabValue_BySKU(var_SKU, 1).toString();
        var_Colour = TQuenlow_NS::func_GetSlabValue_BySKU(var_SKU, 2).toString();
        var_Thickness = TQuenlow_NS::func_GetSlabValue_BySKU(var_SKU, 7).toDouble();
        return;
    case Qt::UserRole + 3:
    case Qt::UserRole + 4:
    // Writes to the derived roles are ignored, so those roles cannot drift away from the SKU.
    case Qt::UserRole + 5: return;
    case Qt::UserRole + 6:
        var_ReworksQty = value.toInt();
        // The icon is cleared first, so a count that drops to 0 or below removes the red circle.
        QStandardItem::setData(QIcon(), Qt::DecorationRole);
        if (var_ReworksQty > 0)
            QStandardItem::setData(QIcon(QStringLiteral(":/Icons/Circle/Red_16x16.png")), Qt::DecorationRole);
        return;
    default: QStandardItem::setData(value, role); return;
    }
}
