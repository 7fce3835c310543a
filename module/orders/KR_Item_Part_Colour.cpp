/*
 * Marks conflicts in the colour cell. After the base stores a value, a change to any source from
 * CSV to NEW clears the icon. The warning icon is set again when two valid values among those four
 * differ.
 */
#include "KR_Item_Part_Colour.h"

#include "KR_OrderIcons.h"

namespace Order
{
KR_Item_Part_Colour::KR_Item_Part_Colour(int pColumn)
    : KR_Item_Part(pColumn)
{
}

void KR_Item_Part_Colour::setData(const QVariant& value, int role)
{
    KR_Item_Part::setData(value, role);
    if (role < ROLE_CSV || role > ROLE_NEW)
        return;
    func_SetOwnData(QVariant(), Qt::DecorationRole);
    // CSV, SQL, DXF and NEW compared in pairs.
    for (int a = 1; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            if (var_Values[a].isValid() && var_Values[b].isValid() && var_Values[a] != var_Values[b]) {
                func_SetOwnData(var_IconWarning, Qt::DecorationRole);
                return;
            }
        }
    }
}
} // namespace Order
