/*
 * Machining-path cell. The chosen route key lives in the DEF source and starts at 0. The allowed
 * route keys and the suggested one are kept in fields outside the source rules and are reached
 * through ROLE_PATHS and ROLE_AUTOPATH.
 */
#include "KR_Item_Part_Path.h"

namespace Order
{
KR_Item_Part_Path::KR_Item_Part_Path(int pColumn)
    : KR_Item_Part(pColumn)
{
    var_Values[ROLE_DEF - ROLE_DEF] = QVariant(0);
    func_SetOwnData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
}

QVariant KR_Item_Part_Path::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    case ROLE_PATHS: {
        QVariantList keys;
        for (int key : var_Paths)
            keys.append(key);
        return keys;
    }
    case ROLE_AUTOPATH: return var_AutoPath;
    default: return KR_Item_Part::data(role);
    }
}

void KR_Item_Part_Path::setData(const QVariant& value, int role)
{
    switch (role) {
    case ROLE_PATHS: {
        var_Paths.clear();
        const QVariantList keys = value.toList();
        for (const QVariant& key : keys)
            var_Paths.append(key.toInt());
        const Qt::ItemFlags base = flags() & ~Qt::ItemIsEditable;
        // Example: keys [3, 5] make the cell editable; a single key or none makes it read-only
        // again.
        setFlags(var_Paths.size() >= 2 ? base | Qt::ItemIsEditable : base);
        break;
    }
    case ROLE_AUTOPATH: var_AutoPath = value.toInt(); break;
    default: KR_Item_Part::setData(value, role); break;
    }
}
} // namespace Order
