#ifndef TQUENLOW_SLABSTOCK_H
#define TQUENLOW_SLABSTOCK_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

class QStandardItemModel;

// Lookups in the slab stock (registry entry 0). Texts are compared exactly
// (case-sensitive, untrimmed), numbers by equality; every lookup gives its
// not-found result while the registry holds no slab stock. Each walk holds
// the registry's lock, so they may run while another thread reloads it.
namespace TQuenlow_NS
{
// Column pColumn (stored value) of the first slab, in SKU order, with that SKU.
TQUENLOW_EXPORT QVariant func_GetSlabValue_BySKU(const QString& pSKU, int pColumn);
// Column pColumn of the first slab, in sorting order, of that colour.
TQUENLOW_EXPORT QVariant func_GetSlabValue_ByColour(const QString& pColour, int pColumn);
TQUENLOW_EXPORT QString func_GetSlabColour(const QString& pSKU);
TQUENLOW_EXPORT double func_GetSlabThickness(const QString& pSKU);
// The slab model's row of the first slab (SKU order) whose SKU shows as pSKU; -1 when none.
TQUENLOW_EXPORT int func_GetSlabRow_BySKU(const QString& pSKU);
// The SKU of the first slab of that material, colour and thickness; empty when none.
TQUENLOW_EXPORT QString func_GetSlabSKU(const QString& pMaterial, const QString& pColour, double pThickness);
// The slab's length and width less the settings "DXF/SlabMaxLenght" and
// "DXF/SlabMaxWidth"; (-1, -1) for an unknown SKU.
TQUENLOW_EXPORT QSizeF func_GetSlabMaxSize(const QString& pSKU);
// The text before the first "_" of a program name (the whole name without one).
TQUENLOW_EXPORT QString func_GetSkuFromName(const QString& pName);
// The SKUs of the slabs that share pSKU's colour, in sorting order.
TQUENLOW_EXPORT QStringList func_GetSKUs_SameColour(const QString& pSKU);
// Sorted lists without duplicates.
TQUENLOW_EXPORT QStringList func_GetSKUs_ByColour(const QString& pColour);
TQUENLOW_EXPORT QStringList func_GetSKUs_ByColours(const QStringList& pColours);
TQUENLOW_EXPORT QStringList func_GetMaterials_ByColour(const QString& pColour);
TQUENLOW_EXPORT QStringList func_GetMaterials_ByColours(const QStringList& pColours);
TQUENLOW_EXPORT QStringList func_GetColours_ByMaterial(const QString& pMaterial);
// The colour codes of the colours; an unknown colour gives an empty code.
TQUENLOW_EXPORT QStringList func_GetColourCodes(const QStringList& pColours);
// The templates of the slab stock, trimmed.
TQUENLOW_EXPORT QStringList func_GetSlabTemplates();
// A new one-column model (the caller owns it) with one thickness row per slab
// of that material and colour; with pThicknesses only those thicknesses.
TQUENLOW_EXPORT QStandardItemModel* func_GetThicknessModel(const QString& pMaterial, const QString& pColour,
                                                           const QList<double>* pThicknesses);
} // namespace TQuenlow_NS

#endif // TQUENLOW_SLABSTOCK_H
