/*
 * Converts manifest selections (date → order → parts) to delimited text and back, and reads
 * cancelled-parts text made of selections each headed by a slab name. Blocks are joined by '!',
 * fields by '?', and an order with its parts by ','; cancelled entries are split on '$'. The same
 * date format is used in both directions. func_GroupStrips packs strips into rows, using two
 * module settings read through func_SqlSetting.
 */
#include "TQuenlow_Manifests.h"

#include "TQuenlow_NS.h"

#include <algorithm>

namespace TQuenlow_NS
{
namespace
{
const QString var_DateFormat = QStringLiteral("yyyy-MM-dd");
}

void func_BuildManifestMap(const Nesting::KR_MAP_MANIFESTS& pMap, QByteArray& pData)
{
    QStringList blocks;
    for (auto date = pMap.cbegin(); date != pMap.cend(); ++date) {
        // Each block starts with its date. An order "O1" with parts "P1" and "P2" adds the field
        // "O1,P1,P2"; an order without parts adds just "O1".
        QStringList fields{date.key().toString(var_DateFormat)};
        for (auto order = date.value().cbegin(); order != date.value().cend(); ++order)
            fields.append((QStringList{order.key()} + order.value()).join(QLatin1Char(',')));
        blocks.append(fields.join(QLatin1Char('?')));
    }
    pData = blocks.join(QLatin1Char('!')).toLocal8Bit();
}

QByteArray func_ParseManifestMap(const QByteArray& pData, Nesting::KR_MAP_MANIFESTS* pMap, bool pWithHeader)
{
    // Empty pieces, as from "!!" or a trailing '!', are dropped before the header is taken.
    QList<QByteArray> pieces = pData.split('!');
    pieces.removeAll(QByteArray());
    if (pMap)
        pMap->clear();
    QByteArray header;
    if (pWithHeader && !pieces.isEmpty())
        header = pieces.takeFirst();
    // A null map still yields the header, so a caller can read just the header.
    if (!pMap)
        return header;
    for (const QByteArray& piece : std::as_const(pieces)) {
        const QStringList fields = QString::fromUtf8(piece).split(QLatin1Char('?'), Qt::KeepEmptyParts);
        // A date that does not parse gives an invalid QDate. Blocks with the same key, valid or
        // not, replace one another, and the last block wins.
        const QDate date = QDate::fromString(fields.first(), var_DateFormat);
        QMap<QString, QStringList> orders;
        for (int i = 1; i < fields.size(); ++i) {
            QStringList items = fields.at(i).split(QLatin1Char(','), Qt::KeepEmptyParts);
            const QString order = items.takeFirst();
            // A repeated order within a block keeps the parts of its last field.
            orders.insert(order, items);
        }
        pMap->insert(date, orders);
    }
    return header;
}

void func_ParseCancelledParts(const QByteArray& pData, QMap<QString, Nesting::KR_MAP_MANIFESTS>* pOut)
{
    if (!pOut)
        return;
    QList<QByteArray> pieces = pData.split('$');
    pieces.removeAll(QByteArray());
    pOut->clear();
    for (const QByteArray& piece : std::as_const(pieces)) {
        Nesting::KR_MAP_MANIFESTS selection;
        const QByteArray header = func_ParseManifestMap(piece, &selection, true);
        // Entries without a slab name or without any orders are skipped.
        if (header.isEmpty() || selection.isEmpty())
            continue;
        const QString slab = QString::fromUtf8(header);
        if (!pOut->contains(slab))
            pOut->insert(slab, selection);
    }
}

QList<QStringList> func_GroupStrips(const QMap<QString, double>& pStrips, double pWidth)
{
    QList<QStringList> result;
    const double margin = func_SqlSetting(QStringLiteral("NESTING/UPSTANDS/ExtraSpace")).toDouble();
    const double blade = func_SqlSetting(QStringLiteral("NESTING/SawBladeThickness")).toDouble();
    // The usable row is pWidth less the margin. A row of zero or less returns no groups at all.
    const double usable = pWidth - margin;
    if (!(usable > 0))
        return result;

    struct Strip
    {
        QString name;
        double width;
    };
    QList<Strip> order;
    for (auto it = pStrips.cbegin(); it != pStrips.cend(); ++it) {
        // The negated test also sends a NaN width to a group of its own. A fitting strip of zero
        // or negative width appears in no group.
        if (!(it.value() + blade <= usable))
            result.append(QStringList{it.key()});
        else if (it.value() > 0)
            order.append(Strip{it.key(), it.value()});
    }
    // Widest first; the map already gave name order, which the stable sort keeps.
    std::stable_sort(order.begin(), order.end(),
                     [](const Strip& pA, const Strip& pB) { return pA.width > pB.width; });

    // First fit in decreasing width order. Each strip costs its width plus one blade. Example:
    // usable 1000, blade 5, strips A 600, B 500, C 300, D 350. A then D fill the first row (free
    // 395, then 40); B then C fill the next. Result: [A,D],[B,C].
    QStringList group;
    double free = usable;
    while (!order.isEmpty()) {
        auto fit = std::find_if(order.begin(), order.end(),
                                [&](const Strip& pStrip) { return pStrip.width + blade <= free; });
        if (fit != order.end()) {
            group.append(fit->name);
            free -= fit->width + blade;
            order.erase(fit);
            continue;
        }
        if (group.isEmpty())
            break; // every remaining strip fits an empty row; kept against a loop for ever
        result.append(group);
        group.clear();
        free = usable;
    }
    if (!group.isEmpty())
        result.append(group);
    return result;
}
} // namespace TQuenlow_NS
