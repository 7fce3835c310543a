#ifndef KR_NESTINGMAPS_H
#define KR_NESTINGMAPS_H

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>

// One part on one slab: 0 slab detail (int), 1 route code, 2 route text,
// 3..6 edge data AB, BC, CD, AD, 7 label positions on the slab, 8 SKU (stock parts).
using NestedPartRecord = QVariantList;

// Manifest date -> order -> part -> slab id -> record.
using KR_MAP_NESTEDPARTS = QMap<QDate, QMap<QString, QMap<QString, QMap<QString, NestedPartRecord>>>>;
// Stock group -> part -> slab id -> record.
using KR_MAP_NESTEDSTOCK = QMap<QString, QMap<QString, QMap<QString, NestedPartRecord>>>;

#endif // KR_NESTINGMAPS_H
