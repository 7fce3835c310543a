/*
 * Holds strips, each a list of part names, and derives its text, strip count and flat name list
 * from them. It starts grey and clears that brush once a strip is appended through the append
 * role, while display and edit writes are ignored.
 */
#include "KR_Item_Strip.h"

#include <QBrush>

KR_Item_Strip::KR_Item_Strip()
{
    QStandardItem::setData(QBrush(Qt::gray, Qt::SolidPattern), Qt::ForegroundRole);
}

QVariant KR_Item_Strip::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (var_StripList.isEmpty())
            return QStringLiteral("---");
        qsizetype parts = 0;
        for (const QStringList& strip : var_StripList)
            parts += strip.size();
        // Example: strips of 3 and 2 names give "  2 ( 5 parts)", the counts right-aligned in
        // widths 3 and 2.
        return QStringLiteral("%1 (%2 parts)").arg(var_StripList.size(), 3).arg(parts, 2);
    }
    case ROLE_STRIPS_QTY:
        return qint64(var_StripList.size());
    case ROLE_PART_NAMES: {
        QStringList names;
        for (const QStringList& strip : var_StripList)
            names += strip;
        return names;
    }
    default:
        return QStandardItem::data(role);
    }
}

void KR_Item_Strip::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return;
    case ROLE_ADD_STRIP:
        var_StripList.append(value.toStringList());
        QStandardItem::setData(QBrush(), Qt::ForegroundRole);
        emitDataChanged();
        return;
    default:
        QStandardItem::setData(value, role);
    }
}
