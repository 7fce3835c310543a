/*
 * A cell comparing a part's quantity (the value) with a counted quantity held at UserRole+5, where
 * -1 means not counted yet. Its display and edit roles are always empty; what is shown comes from
 * the text list at UserRole+2 and the colour list at UserRole+3.
 */
#include "KR_NestingItem_Qty.h"

#include <QColor>

namespace Nesting
{
KR_Item_Qty::KR_Item_Qty()
{
    var_Value = 0;
}

KR_Item_Qty::~KR_Item_Qty() = default;

QVariant KR_Item_Qty::data(int role) const
{
    const int counted = var_Counted;
    const int quantity = var_Value.toInt();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString();
    case Qt::UserRole + 2:
        // For example, quantity 4 not yet counted shows "4"; with 3 counted it shows " 3 :  4",
        // each number padded to two characters.
        if (counted < 0)
            return QStringList{QStringLiteral("%1").arg(quantity)};
        return QStringList{QStringLiteral("%1 : %2").arg(counted, 2).arg(quantity, 2)};
    case Qt::UserRole + 3: {
        QColor colour;
        // Grey while not counted, red when none was counted, blue for more than the quantity, dark
        // green for exactly the quantity and orange for fewer.
        if (counted < 0)
            colour = QColor(Qt::darkGray);
        else if (counted == 0)
            colour = QColor(Qt::red);
        else if (counted > quantity)
            colour = QColor(Qt::blue);
        else if (counted == quantity)
            colour = QColor(Qt::darkGreen);
        else
            colour = QColor(255, 128, 64);
        return QVariantList{colour};
    }
    case Qt::UserRole + 5:
        return counted;
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_Qty::setData(const QVariant& value, int role)
{
    if (role == Qt::UserRole + 5) {
        var_Counted = value.toInt();
        return;
    }
    KR_Item_Base::setData(value, role);
}
} // namespace Nesting
