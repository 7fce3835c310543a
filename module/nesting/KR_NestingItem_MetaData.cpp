/*
 * A cell storing a part's drawing path, CSV values, free texts and drawing units in separate
 * roles, plus a loaded drawing held by a shared pointer. Writing true to UserRole+7 loads the
 * drawing from the stored path with the stored units, so path and units must be written first;
 * writing false drops it. UserRole+10 packs path, values and drawing into one value and unpacks
 * them on write, leaving texts and units untouched.
 */
#include "KR_NestingItem_MetaData.h"

#include "KR_DxfR12_Nesting.h"

#include <QFileInfo>

namespace Nesting
{
KR_Item_MetaData::KR_Item_MetaData() = default;
KR_Item_MetaData::~KR_Item_MetaData() = default;

QVariant KR_Item_MetaData::data(int role) const
{
    switch (role) {
    case Qt::UserRole + 6:
        return var_Path;
    case Qt::UserRole + 8:
        return var_Values;
    case Qt::UserRole + 9:
        return var_Texts;
    case Qt::UserRole + 10:
        return QVariant::fromValue(KR_Nesting_MDPack(var_Path, var_Values, var_Drawing));
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_MetaData::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::UserRole + 5:
        var_Units = value.toInt();
        return;
    case Qt::UserRole + 6:
        var_Path = value.toString();
        return;
    case Qt::UserRole + 7:
        if (value.toBool())
            func_Load();
        else
            var_Drawing.reset();
        return;
    case Qt::UserRole + 8:
        var_Values = value.toList();
        return;
    case Qt::UserRole + 9:
        var_Texts = value.toStringList();
        return;
    case Qt::UserRole + 10: {
        const KR_Nesting_MDPack pack = value.value<KR_Nesting_MDPack>();
        var_Drawing = pack.drawing;
        var_Path = pack.path;
        var_Values = pack.values;
        return;
    }
    // Writes to the display and edit roles are dropped, so the stored data changes only through
    // the user roles.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return;
    default:
        KR_Item_Base::setData(value, role);
    }
}

void KR_Item_MetaData::func_Load()
{
    // An empty or missing path returns at once and leaves any drawing already held in place.
    if (var_Path.isEmpty() || !QFileInfo::exists(var_Path))
        return;
    var_Drawing = KR_Nesting_MDPack::func_NewDrawing();
    const QSharedPointer<KR_DxfR12_Nesting> drawing = var_Drawing;
    // A drawing that fails to load is dropped, so the pack then carries no drawing.
    if (!drawing->func_LoadDxfFile(QString(var_Path), var_Units))
        var_Drawing.reset();
}
} // namespace Nesting
