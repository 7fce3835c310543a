/*
 * Shows materials and colours. An order lists its codes sorted, a part shows a name and code pair,
 * and the tooltip joins the role 11 list by lines. Roles 8 to 11 hold string lists for an order
 * and strings otherwise. The sort value is a colour's sorting rank, the smallest over all of an
 * order's colours.
 */
#include "KR_ManifestItem_Colour.h"

#include "KR_Manifests.h"

#include <QStringList>

#include <limits>

namespace Manifests
{
KR_ManifestItem_Colour::KR_ManifestItem_Colour(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    QStandardItem::setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    const QVariant empty = pKind == KIND_ORDER ? QVariant(QStringList()) : QVariant(QString());
    for (int role = Qt::UserRole + 8; role <= Qt::UserRole + 11; ++role)
        func_Register(role, empty);
}

QVariant KR_ManifestItem_Colour::data(int role) const
{
    const int kind = func_Kind();
    switch (role) {
    case Qt::ToolTipRole: return func_Value(Qt::UserRole + 11).toStringList().join(QLatin1Char('\n'));
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (kind == KIND_ORDER) {
            QStringList codes = func_Value(Qt::UserRole + 10).toStringList();
            // A case-sensitive sort gives the same text whatever order the codes were added in.
            codes.sort(Qt::CaseSensitive);
            return codes.join(QStringLiteral(", "));
        }
        if (kind == KIND_PART)
            return QStringLiteral("%1: %2").arg(func_Value(Qt::UserRole + 8).toString(),
                                                func_Value(Qt::UserRole + 10).toString());
        return QString();
    case Qt::UserRole + 7:
        if (kind == KIND_ORDER) {
            // An order with no colours keeps the int maximum as its sort value.
            int smallest = std::numeric_limits<int>::max();
            for (const QString& colour : func_Value(Qt::UserRole + 9).toStringList())
                smallest = qMin(smallest, func_ColourSorting(colour));
            return smallest;
        }
        if (kind == KIND_PART)
            return func_ColourSorting(func_Value(Qt::UserRole + 9).toString());
        return 0;
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
