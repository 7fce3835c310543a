/*
 * Standing program's manifests cell. var_Manifests maps each date to its orders and their rework
 * counts. setData ignores every role that data computes, so the map changes only through writes to
 * var_Manifests. The display text lists the dates in order. UserRole + 1 gives the earliest date
 * for sorting, + 2 gives every date and + 3 gives every order, for the proxy's filters.
 */
#include "KR_Item_StdPrg_Manifests.h"

#include <QStringList>

KR_Item_StdPrg_Manifests::KR_Item_StdPrg_Manifests() = default;

KR_Item_StdPrg_Manifests::~KR_Item_StdPrg_Manifests() = default;

QVariant KR_Item_StdPrg_Manifests::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        QStringList texts;
        for (auto date = var_Manifests.cbegin(); date != var_Manifests.cend(); ++date) {
            // Sums the reworks of every order under the date. Orders with 2 and 0 reworks give
            // "dd-MM-yyyy (2)"; a total of 0 shows the date alone.
            int sum = 0;
            for (const int reworks : date.value())
                sum += reworks;
            const QString text = date.key().toString(QStringLiteral("dd-MM-yyyy"));
            texts.append(sum != 0 ? QStringLiteral("%1 (%2)").arg(text).arg(sum) : text);
        }
        return texts.join(QStringLiteral(", "));
    }
    // QMap keys are sorted, so firstKey is the earliest date; an empty map gives an invalid QDate,
    // which the proxy sorts first.
    case Qt::UserRole + 1: return var_Manifests.isEmpty() ? QDate() : var_Manifests.firstKey();
    case Qt::UserRole + 2: {
        QVariantList dates;
        for (auto date = var_Manifests.cbegin(); date != var_Manifests.cend(); ++date)
            dates.append(date.key());
        return dates;
    }
    case Qt::UserRole + 3: {
        QVariantList orders;
        for (auto date = var_Manifests.cbegin(); date != var_Manifests.cend(); ++date) {
            // An order listed under several dates appears once for each date.
            for (auto order = date.value().cbegin(); order != date.value().cend(); ++order)
                orders.append(order.key());
        }
        return orders;
    }
    default: return QStandardItem::data(role);
    }
}

void KR_Item_StdPrg_Manifests::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole + 1:
    case Qt::UserRole + 2:
    case Qt::UserRole + 3: return;
    default: QStandardItem::setData(value, role); return;
    }
}
