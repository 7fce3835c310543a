#ifndef KR_ITEM_STRIP_H
#define KR_ITEM_STRIP_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QStandardItem>
#include <QStringList>

// The strips of one order and state in the strips report: one list of part
// names per strip, in packing order. Writing UserRole+2 appends a strip.
class TQUENLOW_EXPORT KR_Item_Strip : public QStandardItem
{
public:
    enum Role
    {
        ROLE_ADD_STRIP = Qt::UserRole + 2,
        ROLE_STRIPS_QTY = Qt::UserRole + 3,
        ROLE_PART_NAMES = Qt::UserRole + 4
    };

    KR_Item_Strip();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QList<QStringList> var_StripList;
};

#endif // KR_ITEM_STRIP_H
