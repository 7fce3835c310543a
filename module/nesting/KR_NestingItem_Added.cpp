/*
 * A table cell holding a boolean added flag whose decoration is one of two icons shared by every
 * cell through static pointers. Writing the value through the user, display or edit role stores it
 * as a bool and swaps the icon. Reads of the display and edit roles answer an empty text, so only
 * the icon shows.
 */
#include "KR_NestingItem_Added.h"

namespace Nesting
{
namespace
{
QIcon* var_IconAdded = nullptr;
QIcon* var_IconNotAdded = nullptr;

// Creates empty icons when none exist, so func_Icon and func_SetIcons work before any icons were
// set and again after func_DropIcons.
void makeIcons()
{
    if (!var_IconAdded)
        var_IconAdded = new QIcon();
    if (!var_IconNotAdded)
        var_IconNotAdded = new QIcon();
}
} // namespace

KR_Item_Added::KR_Item_Added()
{
    var_Value = false;
    QStandardItem::setData(func_Icon(false), Qt::DecorationRole);
}

KR_Item_Added::~KR_Item_Added() = default;

QIcon KR_Item_Added::func_Icon(bool pAdded)
{
    makeIcons();
    return pAdded ? *var_IconAdded : *var_IconNotAdded;
}

void KR_Item_Added::func_SetIcons(const QIcon& pAdded, const QIcon& pNotAdded)
{
    makeIcons();
    *var_IconAdded = pAdded;
    *var_IconNotAdded = pNotAdded;
}

void KR_Item_Added::func_DropIcons()
{
    delete var_IconAdded;
    delete var_IconNotAdded;
    var_IconAdded = nullptr;
    var_IconNotAdded = nullptr;
}

QVariant KR_Item_Added::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString();
    return KR_Item_Base::data(role);
}

void KR_Item_Added::setData(const QVariant& value, int role)
{
    if (role == Qt::UserRole || role == Qt::DisplayRole || role == Qt::EditRole) {
        KR_Item_Base::setData(value.toBool(), role);
        QStandardItem::setData(func_Icon(var_Value.toBool()), Qt::DecorationRole);
        return;
    }
    KR_Item_Base::setData(value, role);
}
} // namespace Nesting
