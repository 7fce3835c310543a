/*
 * Copies what the manifest loader needs from the shared slab stock model into plain hashes.
 * stockSKUs reads the model's SKUs under the SQL models mutex. func_FromSlabStock then resolves
 * each SKU's slab, followed by each distinct colour's code, materials, SKUs and sorting, through
 * the registry functions. After that, the const lookups only read those hashes.
 */
#include "KR_StockLookup.h"

#include "KR_Model_SlabStock.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QMutexLocker>
#include <QSet>
#include <QStandardItemModel>

namespace Manifests
{
namespace
{
QStringList sortedUnique(QStringList pList)
{
    // Sorting first puts equal entries next to each other; removeDuplicates keeps the first of
    // each, so ["b","a","b"] becomes ["a","b"].
    pList.sort(Qt::CaseSensitive);
    pList.removeDuplicates();
    return pList;
}

// Every SKU of the slab stock.
QStringList stockSKUs()
{
    QStringList skus;
    // The lock is held until return, while the model's rows are read.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    // No model or no item model gives an empty list, and so an empty lookup.
    if (!model || !model->var_ItemModel)
        return skus;
    const QStandardItemModel* items = model->var_ItemModel;
    for (int row = 0; row < items->rowCount(); ++row)
        skus << items->index(row, KR_Model_SlabStock::COL_SKU).data(Qt::UserRole + 1).toString();
    return sortedUnique(skus);
}
} // namespace

QSharedPointer<const KR_StockLookup> KR_StockLookup::func_FromSlabStock()
{
    auto lookup = QSharedPointer<KR_StockLookup>::create();
    QSet<QString> colours;
    for (const QString& sku : stockSKUs()) {
        Slab slab{TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_MATERIAL).toString(),
                  TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_COLOUR).toString(),
                  TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_CODE).toString()};
        // The set keeps each colour once, so the per-colour queries below run once per colour
        // however many SKUs share it.
        colours.insert(slab.var_Colour);
        lookup->var_BySku.insert(sku, slab);
    }
    for (const QString& colour : std::as_const(colours)) {
        // Only the first code the registry returns for the colour is kept; if it returns none, the
        // code is an empty text.
        lookup->var_CodeByColour.insert(colour, TQuenlow_NS::func_GetColourCodes({colour}).value(0));
        lookup->var_MaterialsByColour.insert(colour, TQuenlow_NS::func_GetMaterials_ByColour(colour));
        lookup->var_SKUsByColour.insert(colour, TQuenlow_NS::func_GetSKUs_ByColour(colour));
        lookup->var_SortingByColour.insert(
            colour, TQuenlow_NS::func_GetSlabValue_ByColour(colour, KR_Model_SlabStock::COL_SORTING).toInt());
    }
    return lookup;
}

QStringList KR_StockLookup::func_ColourCodes(const QStringList& pColours) const
{
    QStringList codes;
    codes.reserve(pColours.size());
    for (const QString& colour : pColours)
        codes << var_CodeByColour.value(colour);
    // Several unknown colours collapse into one empty entry, which sorts first.
    return sortedUnique(codes);
}

QStringList KR_StockLookup::func_MaterialsByColours(const QStringList& pColours) const
{
    QStringList list;
    for (const QString& colour : pColours)
        list << var_MaterialsByColour.value(colour);
    return sortedUnique(list);
}

QStringList KR_StockLookup::func_SKUsByColours(const QStringList& pColours) const
{
    QStringList list;
    for (const QString& colour : pColours)
        list << var_SKUsByColour.value(colour);
    return sortedUnique(list);
}
} // namespace Manifests
