/*
 * Shows a part dimension right-aligned as text, formatted at the shared order precision, and sorts
 * by the raw double in UserRole.
 */
#include "KR_ManifestItem_Size.h"

#include "TQuenlow_NS.h"

namespace Manifests
{
KR_ManifestItem_Size::KR_ManifestItem_Size(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    QStandardItem::setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

QVariant KR_ManifestItem_Size::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TQuenlow_NS::func_NumberToText(func_Value(Qt::UserRole).toDouble(), TQuenlow_NS::var_PrecisionOrder);
    // Sorting by the number keeps 9 before 10, which text order would reverse.
    case Qt::UserRole + 7: return func_Value(Qt::UserRole).toDouble();
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
