/*
 * Shows an order's or part's state as one coloured box, choosing order or part texts and colours
 * by row kind. Date rows show nothing and have no sort value.
 */
#include "KR_ManifestItem_Status.h"

#include "KR_Manifests.h"

namespace Manifests
{
KR_ManifestItem_Status::KR_ManifestItem_Status(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    func_Register(Qt::UserRole, 0);
}

QVariant KR_ManifestItem_Status::data(int role) const
{
    const int kind = func_Kind();
    const int value = func_Value(Qt::UserRole).toInt();
    const bool shown = kind == KIND_ORDER || kind == KIND_PART;
    const QString text = kind == KIND_ORDER ? func_OrderStatusText(value) : func_PartStatusText(value);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    case Qt::UserRole + 2: return shown ? QStringList{text} : QStringList();
    case Qt::UserRole + 3:
        if (!shown)
            return QVariantList();
        return func_ColourList({kind == KIND_ORDER ? func_OrderStatusColour(value) : func_PartStatusColour(value)});
    // Sorting by the state's text orders rows alphabetically, not by the numeric code.
    case Qt::UserRole + 7: return shown ? QVariant(text) : QVariant();
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
