/*
 * Shows an order's two progress boxes, labelled CHECKED and NESTED and coloured from the values in
 * roles 8 and 9. Other rows show nothing.
 */
#include "KR_ManifestItem_Finish.h"

#include "KR_Manifests.h"

namespace Manifests
{
KR_ManifestItem_Finish::KR_ManifestItem_Finish(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    // Registered as false, which toInt reads as 0 until a value is written.
    func_Register(Qt::UserRole + 8, false);
    func_Register(Qt::UserRole + 9, false);
}

QVariant KR_ManifestItem_Finish::data(int role) const
{
    const bool order = func_Kind() == KIND_ORDER;
    const int parts = func_Value(Qt::UserRole + 8).toInt();
    const int nesting = func_Value(Qt::UserRole + 9).toInt();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole: return QString();
    case Qt::UserRole + 2:
        return order ? QStringList{QStringLiteral("CHECKED"), QStringLiteral("NESTED")} : QStringList();
    case Qt::UserRole + 3:
        return order ? func_ColourList({func_ProgressColour(parts), func_ProgressColour(nesting)}) : QVariantList();
    case Qt::UserRole + 6: return order ? func_IntList({8, 7}) : QVariantList();
    // Nesting weighs ten times as much as parts in sorting: parts 1 and nesting 2 give 21.
    case Qt::UserRole + 7: return order ? parts + 10 * nesting : 0;
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
