/*
 * Feeder PROGRAM cell that keeps the reworks flag and the priority in its own fields under
 * UserRole + 5 and + 7, outside KR_Item_Base, and swaps a grey or red decoration icon to follow
 * the flag. Every other role goes to KR_Item_Base.
 */
#include "KR_FeederItem_Reference.h"

#include <QIcon>

namespace Feeder
{
KR_FeederItem_Reference::KR_FeederItem_Reference()
{
    // Starts grey to match var_Reworks being false, so a row that never gets a reworks value still
    // shows an icon.
    QStandardItem::setData(QIcon(QStringLiteral(":/Icons/Circle/Grey_16x16.png")), Qt::DecorationRole);
}

QVariant KR_FeederItem_Reference::data(int role) const
{
    if (role == Qt::UserRole + 5)
        return var_Reworks;
    if (role == Qt::UserRole + 7)
        return var_Priority;
    return KR_Item_Base::data(role);
}

void KR_FeederItem_Reference::setData(const QVariant& value, int role)
{
    if (role == Qt::UserRole + 5) {
        var_Reworks = value.toBool();
        // The icon is written through QStandardItem directly, so it skips both this class's
        // setData and KR_Item_Base's.
        QStandardItem::setData(QIcon(var_Reworks ? QStringLiteral(":/Icons/Circle/Red_16x16.png")
                                                 : QStringLiteral(":/Icons/Circle/Grey_16x16.png")),
                               Qt::DecorationRole);
        return;
    }
    if (role == Qt::UserRole + 7) {
        var_Priority = value.toInt();
        return;
    }
    KR_Item_Base::setData(value, role);
}
} // namespace Feeder
