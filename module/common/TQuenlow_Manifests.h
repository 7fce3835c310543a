#ifndef TQUENLOW_MANIFESTS_H
#define TQUENLOW_MANIFESTS_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Nesting
{
// A selection of manifest orders and parts: manifest date -> order -> parts.
using KR_MAP_MANIFESTS = QMap<QDate, QMap<QString, QStringList>>;
} // namespace Nesting

namespace TQuenlow_NS
{
// Replaces pData with the selection text of pMap:
// "yyyy-MM-dd?order,part,part?order!yyyy-MM-dd?order,part".
TQUENLOW_EXPORT void func_BuildManifestMap(const Nesting::KR_MAP_MANIFESTS& pMap, QByteArray& pData);
// Fills the selection at pMap (emptied first) from a selection text. With
// pWithHeader the first non-empty piece is a header, returned unparsed.
TQUENLOW_EXPORT QByteArray func_ParseManifestMap(const QByteArray& pData, Nesting::KR_MAP_MANIFESTS* pMap,
                                                 bool pWithHeader);
// Fills the table at pOut (emptied first) from a cancelled-parts text
// ("slab!selection$slab!selection"), keyed by slab; the first piece of a slab counts.
TQUENLOW_EXPORT void func_ParseCancelledParts(const QByteArray& pData, QMap<QString, Nesting::KR_MAP_MANIFESTS>* pOut);
// Groups the strips (name -> width in mm) into rows that fit pWidth, with the
// module's settings "NESTING/UPSTANDS/ExtraSpace" (margin) and
// "NESTING/SawBladeThickness" (blade). Strips too wide for any row come
// first, one per group.
TQUENLOW_EXPORT QList<QStringList> func_GroupStrips(const QMap<QString, double>& pStrips, double pWidth);
} // namespace TQuenlow_NS

#endif // TQUENLOW_MANIFESTS_H
