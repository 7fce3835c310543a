/*
 * Finds a slab SKU by scanning the shared slab-stock model row by row under the SQL-models mutex.
 * Material, colour and thickness are matched on their stored values, and the first matching row's
 * display SKU is returned.
 */
#include "KR_OrderSlabLookup.h"

#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QMutexLocker>
#include <QStandardItemModel>

namespace Order
{
namespace
{
// Columns of the slab-stock rows and the role of their stored values.
constexpr int kSku = 0;
constexpr int kMaterial = 1;
constexpr int kColour = 2;
constexpr int kThickness = 7;
constexpr int kStored = Qt::UserRole + 1;
} // namespace

QString func_GetPartSlabSKU(const QString& pMaterial, const QString& pColour, double pThickness)
{
    // The lock is held until the function returns, so it covers both fetching the model and the
    // whole scan.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    const QStandardItemModel* rows = stock ? stock->var_ItemModel : nullptr;
    // A missing stock model, or one without its item model, gives an empty SKU, the same as no
    // match.
    if (!rows)
        return QString();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, kMaterial).data(kStored).toString() == pMaterial
            && rows->index(row, kColour).data(kStored).toString() == pColour
            && rows->index(row, kThickness).data(kStored).toDouble() == pThickness)
            return rows->index(row, kSku).data(Qt::DisplayRole).toString();
    }
    return QString();
}
} // namespace Order
