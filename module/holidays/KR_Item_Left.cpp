/*
 * Staff-row cell that can't be selected or edited; it answers the box-colour role itself and hands
 * every other role to the base item.
 */
#include "KR_Item_Left.h"

#include <QColor>

KR_Item_Left::KR_Item_Left()
{
    setSelectable(false);
    setEditable(false);
}

QVariant KR_Item_Left::data(int role) const
{
    if (role == ROLE_BOX_COLOURS)
        return QVariantList{QColor(Qt::blue)};
    return KR_Item_Base::data(role);
}

void KR_Item_Left::setData(const QVariant& value, int role)
{
    KR_Item_Base::setData(value, role);
    emitDataChanged();
}
