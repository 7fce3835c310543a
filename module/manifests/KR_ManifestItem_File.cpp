/*
 * Shows whether a file was found as one coloured box for order and part rows, from the integer
 * state in UserRole. Date rows show nothing and have no sort value.
 */
#include "KR_ManifestItem_File.h"

#include "KR_Manifests.h"

namespace Manifests
{
KR_ManifestItem_File::KR_ManifestItem_File(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    // Overwrites the base's empty UserRole with 0, so an unset state reads as 0.
    func_Register(Qt::UserRole, 0);
}

QVariant KR_ManifestItem_File::data(int role) const
{
    const int kind = func_Kind();
    const bool shown = kind == KIND_ORDER || kind == KIND_PART;
    const int value = func_Value(Qt::UserRole).toInt();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    // An unchecked file keeps its empty text: an empty grey box.
    case Qt::UserRole + 2: return shown ? QStringList{func_FileStateText(value)} : QStringList();
    case Qt::UserRole + 3: return shown ? func_ColourList({func_FileStateColour(value)}) : QVariantList();
    case Qt::UserRole + 7: return shown ? QVariant(value) : QVariant();
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
