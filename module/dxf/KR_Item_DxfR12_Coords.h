#ifndef KR_ITEM_DXFR12_COORDS_H
#define KR_ITEM_DXFR12_COORDS_H

#include "KR_Item_DxfR12.h"

#include <QPointF>

// The coordinates cell of an entity row: its child rows are points (x, y, z,
// tangency); it answers the start, end and centre points derived from them.
class KR_Item_DxfR12_Coords : public KR_Item_DxfR12
{
public:
    enum Roles
    {
        ROLE_START = Qt::UserRole + 5,
        ROLE_START_ROUNDED = Qt::UserRole + 6,
        ROLE_START_ANGLE = Qt::UserRole + 7,
        ROLE_END = Qt::UserRole + 8,
        ROLE_END_ROUNDED = Qt::UserRole + 9,
        ROLE_END_ANGLE = Qt::UserRole + 10,
        ROLE_START_EXACT = Qt::UserRole + 11,
        ROLE_CENTRE_ROUNDED = Qt::UserRole + 12
    };

    KR_Item_DxfR12_Coords();

    QVariant data(int pRole = Qt::UserRole + 1) const override;

private:
    QPointF func_Point(int pRow, bool pRounded) const;
    double func_Rounded(int pRow, int pColumn) const;
};

#endif // KR_ITEM_DXFR12_COORDS_H
