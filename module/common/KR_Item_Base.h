#ifndef KR_ITEM_BASE_H
#define KR_ITEM_BASE_H

#include "TovikQuenlow_global.h"

#include <QStandardItem>
#include <QVariant>

// Base table cell: keeps its value in var_Value (display, edit and user
// roles) and describes itself as a row of framed boxes for
// KR_ItemDelegate_Rect: UserRole + 2 the texts, + 3 their colours, + 4 the
// box that takes the free width.
class TQUENLOW_EXPORT KR_Item_Base : public QStandardItem
{
public:
    enum BoxRoles
    {
        ROLE_BOX_TEXTS = Qt::UserRole + 2,
        ROLE_BOX_COLOURS = Qt::UserRole + 3,
        ROLE_BOX_STRETCH = Qt::UserRole + 4
    };

    KR_Item_Base();
    ~KR_Item_Base() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QVariant var_Value;
};

#endif // KR_ITEM_BASE_H
