/*
 * Answers slab stock questions by walking registry entry MODEL_SLABS_STOCK, either through one of
 * its proxies or through its item model, while holding var_Mutex_SqlModels. walk drives every
 * lookup. firstValue stops at the first match, collect keeps every match, and sortedUnique sorts
 * the results and drops repeats. The proxy chosen decides both the order of the walk and which
 * match counts as first.
 */
#include "TQuenlow_SlabStock.h"

#include "KR_Item_SlabBase.h"
#include "KR_Item_SlabStock_CBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QMutexLocker>
#include <QStandardItemModel>

#include <functional>

namespace TQuenlow_NS
{
namespace
{
// Matches compare this stored-value role as text, not what the view shows. The exceptions are
// func_GetSlabRow_BySKU and the SKU that func_GetSlabSKU returns, which use Qt::DisplayRole.
constexpr int ROLE_VALUE = KR_Item_SlabBase::ROLE_VALUE;

// The model to walk: a proxy of entry 0, or its slab model for -1. The
// caller holds the registry's lock.
QAbstractItemModel* walkedModel(int pProxy)
{
    KR_SqlQueryModel* model = func_GetSqlModel(MODEL_SLABS_STOCK);
    // With no slab model in the registry, every walk ends at once and the caller gives its
    // not-found result.
    if (!model)
        return nullptr;
    if (pProxy < 0)
        return model->var_ItemModel;
    return model->func_GetProxy(pProxy);
}

QString text(const QAbstractItemModel* pModel, int pRow, int pColumn, int pRole = ROLE_VALUE)
{
    return pModel->index(pRow, pColumn).data(pRole).toString();
}

// Walks the rows of the proxy (or the slab model) under the lock until
// pVisit returns false.
void walk(int pProxy, const std::function<bool(const QAbstractItemModel*, int)>& pVisit)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    const QAbstractItemModel* model = walkedModel(pProxy);
    if (!model)
        return;
    // The row count is read once under the lock. The visitor stops the walk by returning false.
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (!pVisit(model, row))
            return;
    }
}

// Gives a null QVariant when no row matches.
QVariant firstValue(int pProxy, int pMatchColumn, const QString& pValue, int pColumn)
{
    QVariant result;
    walk(pProxy, [&](const QAbstractItemModel* pModel, int pRow) {
        if (text(pModel, pRow, pMatchColumn) != pValue)
            return true;
        result = pModel->index(pRow, pColumn).data(ROLE_VALUE);
        return false;
    });
    return result;
}

// Keeps every match in walk order, with repeats, and returns an empty list when nothing matches.
QStringList collect(int pProxy, int pMatchColumn, const QString& pValue, int pColumn)
{
    QStringList list;
    walk(pProxy, [&](const QAbstractItemModel* pModel, int pRow) {
        if (text(pModel, pRow, pMatchColumn) == pValue)
            list << text(pModel, pRow, pColumn);
        return true;
    });
    return list;
}

QStringList sortedUnique(QStringList pList)
{
    // Sorts case-sensitively first, so removeDuplicates drops the adjacent repeats: "b", "a", "b"
    // gives "a", "b".
    pList.sort(Qt::CaseSensitive);
    pList.removeDuplicates();
    return pList;
}

constexpr int BY_SKU = KR_SqlQueryModel_SlabStock::PROXY_BY_SKU;
constexpr int BY_SORTING = KR_SqlQueryModel_SlabStock::PROXY_BY_SORTING;
// Stands for the unsorted slab item model instead of a proxy.
constexpr int SLAB_MODEL = -1;
} // namespace

QVariant func_GetSlabValue_BySKU(const QString& pSKU, int pColumn)
{
    return firstValue(BY_SKU, KR_Model_SlabStock::COL_SKU, pSKU, pColumn);
}

QVariant func_GetSlabValue_ByColour(const QString& pColour, int pColumn)
{
    return firstValue(BY_SORTING, KR_Model_SlabStock::COL_COLOUR, pColour, pColumn);
}

QString func_GetSlabColour(const QString& pSKU)
{
    return func_GetSlabValue_BySKU(pSKU, KR_Model_SlabStock::COL_COLOUR).toString();
}

double func_GetSlabThickness(const QString& pSKU)
{
    return func_GetSlabValue_BySKU(pSKU, KR_Model_SlabStock::COL_THK).toDouble();
}

int func_GetSlabRow_BySKU(const QString& pSKU)
{
    int result = -1;
    // Matches on the shown SKU text and returns the source row of the proxy row, so callers can
    // address the slab model directly.
    walk(BY_SKU, [&](const QAbstractItemModel* pModel, int pRow) {
        if (text(pModel, pRow, KR_Model_SlabStock::COL_SKU, Qt::DisplayRole) != pSKU)
            return true;
        const auto* proxy = static_cast<const KR_ProxyModel*>(pModel);
        result = proxy->mapToSource(proxy->index(pRow, KR_Model_SlabStock::COL_SKU)).row();
        return false;
    });
    return result;
}

QString func_GetSlabSKU(const QString& pMaterial, const QString& pColour, double pThickness)
{
    QString result;
    walk(SLAB_MODEL, [&](const QAbstractItemModel* pModel, int pRow) {
        // Thickness is compared by exact double equality, so 20.0 matches 20 but 19.999 does not.
        if (text(pModel, pRow, KR_Model_SlabStock::COL_MATERIAL) != pMaterial
            || text(pModel, pRow, KR_Model_SlabStock::COL_COLOUR) != pColour
            || pModel->index(pRow, KR_Model_SlabStock::COL_THK).data(ROLE_VALUE).toDouble() != pThickness)
            return true;
        result = text(pModel, pRow, KR_Model_SlabStock::COL_SKU, Qt::DisplayRole);
        return false;
    });
    return result;
}

QSizeF func_GetSlabMaxSize(const QString& pSKU)
{
    // The settings are read on every call, before the walk.
    const double maxLenght = KR_ModuleSettings::func_ToReal(KR_ModuleSettings::func_Setting(QStringLiteral("DXF/SlabMaxLenght")));
    const double maxWidth = KR_ModuleSettings::func_ToReal(KR_ModuleSettings::func_Setting(QStringLiteral("DXF/SlabMaxWidth")));
    QSizeF result(-1, -1);
    walk(BY_SKU, [&](const QAbstractItemModel* pModel, int pRow) {
        if (text(pModel, pRow, KR_Model_SlabStock::COL_SKU) != pSKU)
            return true;
        // For example, a 3050 by 1400 slab with settings 50 and 20 gives 3000 by 1380. An unknown
        // SKU keeps (-1, -1), with no setting subtracted.
        result = QSizeF(pModel->index(pRow, KR_Model_SlabStock::COL_LEN).data(ROLE_VALUE).toDouble() - maxLenght,
                        pModel->index(pRow, KR_Model_SlabStock::COL_WTH).data(ROLE_VALUE).toDouble() - maxWidth);
        return false;
    });
    return result;
}

QString func_GetSkuFromName(const QString& pName)
{
    // For example, "ABC_12_x" gives "ABC".
    return pName.section(QLatin1Char('_'), 0, 0);
}

QStringList func_GetSKUs_SameColour(const QString& pSKU)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    if (!walkedModel(BY_SORTING))
        return QStringList();
    // The result is neither sorted nor deduplicated. An unknown SKU has an empty colour, so the
    // lookup then collects the slabs whose colour text is empty.
    return collect(BY_SORTING, KR_Model_SlabStock::COL_COLOUR, func_GetSlabColour(pSKU), KR_Model_SlabStock::COL_SKU);
}

QStringList func_GetSKUs_ByColour(const QString& pColour)
{
    return sortedUnique(collect(BY_SORTING, KR_Model_SlabStock::COL_COLOUR, pColour, KR_Model_SlabStock::COL_SKU));
}

QStringList func_GetSKUs_ByColours(const QStringList& pColours)
{
    QStringList list;
    // Each colour is a separate walk; the merged list is sorted and deduplicated again.
    for (const QString& colour : pColours)
        list << func_GetSKUs_ByColour(colour);
    return sortedUnique(list);
}

QStringList func_GetMaterials_ByColour(const QString& pColour)
{
    return sortedUnique(collect(BY_SORTING, KR_Model_SlabStock::COL_COLOUR, pColour, KR_Model_SlabStock::COL_MATERIAL));
}

QStringList func_GetMaterials_ByColours(const QStringList& pColours)
{
    QStringList list;
    for (const QString& colour : pColours)
        list << func_GetMaterials_ByColour(colour);
    return sortedUnique(list);
}

QStringList func_GetColours_ByMaterial(const QString& pMaterial)
{
    return sortedUnique(collect(SLAB_MODEL, KR_Model_SlabStock::COL_MATERIAL, pMaterial, KR_Model_SlabStock::COL_COLOUR));
}

QStringList func_GetColourCodes(const QStringList& pColours)
{
    QStringList codes;
    for (const QString& colour : pColours)
        codes << func_GetSlabValue_ByColour(colour, KR_Model_SlabStock::COL_CODE).toString();
    return sortedUnique(codes);
}

QStringList func_GetSlabTemplates()
{
    QStringList list;
    // Takes every row of the template proxy, with no match test.
    walk(KR_SqlQueryModel_SlabStock::PROXY_COMBO_TEMPLATE, [&](const QAbstractItemModel* pModel, int pRow) {
        list << text(pModel, pRow, KR_Model_SlabStock::COL_TEMPLATE).trimmed();
        return true;
    });
    return sortedUnique(list);
}

QStandardItemModel* func_GetThicknessModel(const QString& pMaterial, const QString& pColour,
                                           const QList<double>* pThicknesses)
{
    // The model has no parent. There is one row per matching slab, so two slabs of the same
    // thickness give two rows.
    auto* result = new QStandardItemModel(0, 1);
    walk(SLAB_MODEL, [&](const QAbstractItemModel* pModel, int pRow) {
        if (text(pModel, pRow, KR_Model_SlabStock::COL_MATERIAL) != pMaterial
            || text(pModel, pRow, KR_Model_SlabStock::COL_COLOUR) != pColour)
            return true;
        const double thickness = pModel->index(pRow, KR_Model_SlabStock::COL_THK).data(ROLE_VALUE).toDouble();
        // A null pThicknesses lets every thickness through; otherwise contains uses exact double
        // equality.
        if (pThicknesses && !pThicknesses->contains(thickness))
            return true;
        auto* item = new KR_Item_SlabStock_CBox();
        item->setData(thickness, ROLE_VALUE);
        result->appendRow(item);
        return true;
    });
    return result;
}
} // namespace TQuenlow_NS
