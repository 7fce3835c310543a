/*
 * Status cell whose text roles are always empty, so only its box roles show it: a stored 0 reads
 * as released and any other value as blocked.
 */
#include "KR_FeederItem_Status.h"

#include <QColor>
#include <QStringList>

namespace Feeder
{
QVariant KR_FeederItem_Status::data(int role) const
{
    // A missing or non-numeric value converts to 0 and so reads as released.
    const bool released = var_Value.toInt() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    case ROLE_BOX_TEXTS: return QStringList{released ? QStringLiteral("RELEASED") : QStringLiteral("BLOCKED")};
    case ROLE_BOX_COLOURS: return QVariantList{QColor(released ? Qt::darkGreen : Qt::red)};
    default: return KR_Item_Base::data(role);
    }
}
} // namespace Feeder
