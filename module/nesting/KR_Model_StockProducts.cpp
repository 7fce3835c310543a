/*
 * Holds the stock-production parts in twelve columns, with the same begin and end update signals
 * as the nesting model but no proxies. Rows are removed by group, part and SKU together, or by
 * SKU, colour or thickness alone, and the deletions return nothing. func_GetMetaData reads the
 * pack stored in role UserRole+10 of the metadata cell.
 */
#include "KR_Model_StockProducts.h"

#include "KR_Item_Size.h"
#include "KR_NestingItem_MetaData.h"
#include "KR_NestingItem_Path.h"
#include "KR_NestingItem_Qty.h"
#include "KR_NestingItem_Status.h"

KR_Model_StockProducts::KR_Model_StockProducts(QObject* parent) : QStandardItemModel(0, COL_COUNT, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("GROUP"), QStringLiteral("PART"), QStringLiteral("IFS"),
                               QStringLiteral("SKU"), QStringLiteral("COLOUR"), QStringLiteral("PATH"),
                               QStringLiteral("LENGHT"), QStringLiteral("WIDTH"), QStringLiteral("THICK"),
                               QStringLiteral("QTY"), QStringLiteral("STATUS"), QStringLiteral("METADATA")});
}

QList<QStandardItem*> KR_Model_StockProducts::func_CreateRow()
{
    // Twelve cells in COL_* order: five plain text cells, then path, three sizes, quantity, status
    // and metadata.
    return {new KR_Item_Base(),          new KR_Item_Base(),         new KR_Item_Base(),
            new KR_Item_Base(),          new KR_Item_Base(),         new Nesting::KR_Item_Path(),
            new KR_Item_Size(),          new KR_Item_Size(),         new KR_Item_Size(),
            new Nesting::KR_Item_Qty(),  new Nesting::KR_Item_Status(), new Nesting::KR_Item_MetaData()};
}

void KR_Model_StockProducts::func_BeginUpdate() { emit signal_UpdateModel(true); }

void KR_Model_StockProducts::func_EndUpdate()
{
    emit signal_UpdateModel(false);
    // Emitted after the end signal so that listeners see the final row count; an empty model sends
    // false.
    emit signal_ModelIsNotEmpty(rowCount() != 0);
}

void KR_Model_StockProducts::func_Clear()
{
    // func_Clear sends the start signal itself and then reuses func_EndUpdate, so a clear also
    // reports that the model is empty.
    emit signal_UpdateModel(true);
    removeRows(0, rowCount());
    func_EndUpdate();
}

Nesting::KR_Nesting_MDPack KR_Model_StockProducts::func_GetMetaData(int pRow) const
{
    // Any out-of-range row gives a default-built pack instead of reading an invalid index.
    if (pRow < 0 || pRow >= rowCount())
        return Nesting::KR_Nesting_MDPack();
    return index(pRow, COL_METADATA).data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
}

template <typename Match> void KR_Model_StockProducts::func_Delete(const Match& pMatch)
{
    // After each removal the scan restarts at row 0, so shifted rows are never skipped; each
    // removed row costs one rescan from the top.
    for (int row = 0; row < rowCount();) {
        if (!pMatch(row)) {
            ++row;
            continue;
        }
        removeRows(row, 1);
        row = 0;
    }
}

void KR_Model_StockProducts::func_DeleteParts(const QMap<QString, QMap<QString, QStringList>>& pMap)
{
    // All three keys are compared as UserRole text, and a row is removed only when group, part and
    // SKU all match. Example: {"G1": {"P1": ["S1", "S2"]}} removes rows G1/P1/S1 and G1/P1/S2 but
    // keeps G1/P1/S3.
    const auto text = [this](int pRow, int pColumn) { return index(pRow, pColumn).data(Qt::UserRole).toString(); };
    for (auto group = pMap.cbegin(); group != pMap.cend(); ++group)
        for (auto part = group->cbegin(); part != group->cend(); ++part)
            for (const QString& sku : part.value())
                func_Delete([&](int pRow) {
                    return text(pRow, COL_GROUP) == group.key() && text(pRow, COL_PART) == part.key()
                           && text(pRow, COL_SKU) == sku;
                });
}

void KR_Model_StockProducts::func_DeleteSKUs(const QStringList& pList)
{
    for (const QString& value : pList)
        func_Delete([&](int pRow) { return index(pRow, COL_SKU).data(Qt::UserRole).toString() == value; });
}

void KR_Model_StockProducts::func_DeleteColours(const QStringList& pList)
{
    for (const QString& value : pList)
        func_Delete([&](int pRow) { return index(pRow, COL_COLOUR).data(Qt::UserRole).toString() == value; });
}

void KR_Model_StockProducts::func_DeleteThicknesses(const QList<double>& pList)
{
    // Thickness uses exact double equality, so a value must match the stored double bit for bit.
    for (const double value : pList)
        func_Delete([&](int pRow) { return index(pRow, COL_THICK).data(Qt::UserRole).toDouble() == value; });
}
