// The SLAB step of the nesting page: the slabs the nesting program left in the
// standing-programs folder are read, their labels handed to the rows of the
// nesting lists, and every row of the production and stock lists shows how
// many labels it got and on which slabs.

#include "Mode_Nesting.h"

#include "KR_MessageBox.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_ModuleSettings.h"
#include "KR_NestedLabelMatch.h"
#include "KR_NestedSlabs.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_ProxyModel_Strips.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QSqlDatabase>

namespace
{
// Every cell in this file is read through Qt::UserRole, not its display text. An index outside the
// model gives an invalid QVariant, which converts to an empty string, a null date or 0.
QVariant cell(const QAbstractItemModel* pModel, int pRow, int pColumn)
{
    return pModel->index(pRow, pColumn).data(Qt::UserRole);
}

// The SKUs of the slab list "Slab List - Involved In The Nesting" (the slab
// stock's proxy the page keeps filtered to its parts), as the stock's own
// lookups read them; empty without a stock.
QStringList slabListSKUs()
{
    QStringList skus;
    KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    // Proxy 2 of the slab stock is the one read as the slab list. The SKU is taken as the display
    // text of its column 0.
    KR_ProxyModel* proxy = stock ? stock->func_GetProxy(2) : nullptr;
    if (!proxy)
        return skus;
    for (int row = 0; row < proxy->rowCount(); ++row)
        skus.append(proxy->index(row, 0).data(Qt::DisplayRole).toString());
    return skus;
}

// Writes the labels count, the SLAB flag, the slab detail and the slab map
// (slab ID -> label positions) of one row.
void writeRow(QAbstractItemModel* pModel, int pRow, int pQtyColumn, int pStatusColumn, const QVariantMap& pSlabs,
              int pCount, int pDetail)
{
    // The labels count goes on the quantity column under role UserRole+5; the other three values
    // go on the status column.
    pModel->setData(pModel->index(pRow, pQtyColumn), pCount, Qt::UserRole + 5);
    const QModelIndex status = pModel->index(pRow, pStatusColumn);
    // The status is 1 for a row with no slab and 2 for a row with at least one, so a row with a
    // slab but 0 counted labels still shows 2.
    pModel->setData(status, pSlabs.isEmpty() ? 1 : 2, Qt::UserRole + 7);
    pModel->setData(status, pDetail, Qt::UserRole + 8);
    pModel->setData(status, pSlabs, Qt::UserRole + 9);
}
} // namespace

// The page is disabled for the whole run. No step returns early, so every run reaches the closing
// func_SetEnabled(true).
void Mode_Nesting::slot_TriggeredAction_Slab()
{
    func_SetEnabled(false);
    const QString module = QString::fromLatin1(TQuenlow_NS::var_ModuleName);
    const int nestingRows = var_Model_Nesting->rowCount();
    const int stockRows = var_Model_StockProducts->rowCount();
    // The page's slab data stays empty until it is set again from the balanced scan near the end.
    var_SlabData.clear();
    // The progress values go 0 to 5 for the scan and matching steps, then one per nesting row,
    // then one per stock row. With 10 nesting rows and 4 stock rows, the range is 22 and the last
    // value sent is 21.
    emit signal_ProgressBar_Start(module, nestingRows + stockRows + 8);
    const auto progress = [this, &module](int pValue) { emit signal_ProgressBar_SetValue(module, pValue); };

    // Scan: the slabs the database does not know yet. A check that fails
    // keeps none of the folders it could not check.
    KR_NestedSlabs slabs;
    slabs.var_Settings.var_Separator = var_PrometecSeparator;
    // The check runs on the page's own connection; the connection is closed again right after the
    // scan.
    slabs.var_Check = KR_NestedSlabs::func_DatabaseCheck(func_ConnectionName(), TQuenlow_NS::var_DatabaseName);
    const QString folder = QStringLiteral("%1/%2").arg(
        KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/NestingData")).toString(),
        KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/StandingPrograms")).toString());
    KR_NestedSlabs::SlabLabels labels;
    // Only slabs whose SKU is in the filtered slab list are passed on; the slabs' labels are
    // collected into labels.
    slabs.func_AnalizeSlabs(folder, slabListSKUs(), &labels);
    // database(name, false) fetches the connection without opening it, and only a connection that
    // exists is closed.
    if (QSqlDatabase::contains(func_ConnectionName()))
        QSqlDatabase::database(func_ConnectionName(), false).close();
    // A failed check is only reported; the run goes on with what the scan kept.
    if (!slabs.var_CheckError.isEmpty())
        KR_MessageBox::func_Warning(nullptr, QStringLiteral("Save Order"), slabs.var_CheckError);
    progress(0);

    // Matching, in this order: extra upstand slabs, production parts, strip sets, stock parts.
    KR_NestedLabelMatch match(&slabs.var_SlabData);
    QStringList extraSKUs;
    for (int row = 0; row < var_Model_ExtraUpstands->rowCount(); ++row)
        extraSKUs.append(cell(var_Model_ExtraUpstands, row, 0).toString());
    const bool filterOn = TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/SLAB_ANALIZE/SKU_Filter")).toBool();
    // labels goes by value here, but by address to the three later steps, and placements is shared
    // by two of them. Each step may therefore change what the next one sees, which is why their
    // order matters.
    QStringList kept = match.func_ExtraUpstandSlabs(labels, filterOn, extraSKUs);
    progress(1);

    QList<KR_NestedLabelMatch::PartRow> parts;
    // Only rows shown by proxy 0 are matched. The rewrite below walks the source model, so a
    // hidden row gets labels only if a shown row has the same date, order and part.
    if (const QAbstractItemModel* production = var_Model_Nesting->var_Proxies.value(0)) {
        for (int row = 0; row < production->rowCount(); ++row) {
            KR_NestedLabelMatch::PartRow part;
            part.var_Date = cell(production, row, KR_Model_Nesting::COL_DATE).toDate();
            part.var_Order = cell(production, row, KR_Model_Nesting::COL_ORDER).toString();
            part.var_Part = cell(production, row, KR_Model_Nesting::COL_PART).toString();
            part.var_SKU = cell(production, row, KR_Model_Nesting::COL_SKU).toString();
            part.var_Length = cell(production, row, KR_Model_Nesting::COL_LENGHT).toDouble();
            part.var_Width = cell(production, row, KR_Model_Nesting::COL_WIDTH).toDouble();
            parts.append(part);
        }
    }
    KR_MAP_NESTEDPARTS placements;
    kept += match.func_AssignProductionParts(&labels, &placements, parts);
    progress(2);

    QList<KR_NestedLabelMatch::StripGroup> groups;
    // Without proxy 2, each upstand group is matched with no strip sets.
    Nesting::KR_ProxyModel_Strips* strips = var_Model_Strips->func_GetProxy(2);
    for (int row = 0; row < var_Model_Upstands->rowCount(); ++row) {
        KR_NestedLabelMatch::StripGroup group;
        group.var_ID = cell(var_Model_Upstands, row, 0).toInt();
        group.var_SKU = cell(var_Model_Upstands, row, 1).toString();
        group.var_Length = cell(var_Model_Upstands, row, 3).toDouble();
        group.var_Width = cell(var_Model_Upstands, row, 4).toDouble();
        if (strips) {
            // The filter narrows the strip proxy to one upstand ID per pass and is left on the
            // last group's ID when the loop ends.
            strips->func_SetGroupFilter(group.var_ID);
            for (int set = 0; set < strips->rowCount(); ++set) {
                KR_NestedLabelMatch::StripSet stripSet;
                stripSet.var_Date = cell(strips, set, 1).toDate();
                stripSet.var_Order = cell(strips, set, 2).toString();
                stripSet.var_Parts = cell(strips, set, 3).toStringList();
                group.var_Sets.append(stripSet);
            }
        }
        groups.append(group);
    }
    kept += match.func_AssignStrips(&labels, &placements, groups);
    // The stock results are added after this sort and dedup, so the list given to func_Balance can
    // again hold a name twice and is no longer sorted.
    kept.sort(Qt::CaseSensitive);
    kept.removeDuplicates();
    progress(3);

    QList<KR_NestedLabelMatch::StockRow> stockParts;
    for (int row = 0; row < stockRows; ++row) {
        KR_NestedLabelMatch::StockRow part;
        part.var_Group = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_GROUP).toString();
        part.var_Part = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_PART).toString();
        part.var_SKU = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_SKU).toString();
        part.var_Length = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_LENGHT).toDouble();
        part.var_Width = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_WIDTH).toDouble();
        stockParts.append(part);
    }
    KR_MAP_NESTEDSTOCK stockPlacements;
    kept += match.func_AssignStockParts(&labels, &stockPlacements, stockParts);
    progress(4);

    // Balancing runs only after all four matching steps have added their kept names.
    slabs.func_Balance(kept);
    var_SlabData = slabs.var_SlabData;
    progress(5);

    // Every row is rewritten: a row without labels shows none.
    var_Model_Nesting->func_BeginUpdate();
    for (int row = 0; row < nestingRows; ++row) {
        const QDate date = cell(var_Model_Nesting, row, KR_Model_Nesting::COL_DATE).toDate();
        const QString order = cell(var_Model_Nesting, row, KR_Model_Nesting::COL_ORDER).toString();
        const QString part = cell(var_Model_Nesting, row, KR_Model_Nesting::COL_PART).toString();
        QVariantMap slabMap;
        int count = 0;
        // The detail stays -1 for a row without any placement.
        int detail = -1;
        // The lookup goes date, then order, then part, and ends in a map from slab ID to placement
        // record. Each level is checked first, so a missing key leaves count 0 and an empty map.
        const auto dateIt = placements.constFind(date);
        if (dateIt != placements.cend() && dateIt->contains(order) && dateIt->value(order).contains(part)) {
            const QMap<QString, NestedPartRecord> partSlabs = dateIt->value(order).value(part);
            for (auto slab = partSlabs.cbegin(); slab != partSlabs.cend(); ++slab) {
                slabMap.insert(slab.key(), slab->value(7));
                // The map runs in ascending slab ID, so the detail comes from the last slab. For
                // example, slabs S1 with 3 labels and S2 with 2 labels give a count of 5, the
                // detail of S2 and status 2.
                detail = slab->value(0).toInt();
                count += KR_NestedLabelMatch::func_LabelCount(slab.value());
            }
        }
        writeRow(var_Model_Nesting, row, KR_Model_Nesting::COL_QTY, KR_Model_Nesting::COL_STATUS, slabMap, count,
                 detail);
        progress(row + 6);
    }
    var_Model_Nesting->func_EndUpdate();
    progress(nestingRows + 6);

    var_Model_StockProducts->func_BeginUpdate();
    for (int row = 0; row < stockRows; ++row) {
        const QString group = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_GROUP).toString();
        const QString part = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_PART).toString();
        // sku is a QVariant holding a string, so the test below compares it against field 8 of the
        // record as QVariants.
        const QVariant sku = cell(var_Model_StockProducts, row, KR_Model_StockProducts::COL_SKU).toString();
        QVariantMap slabMap;
        int count = 0;
        // A missing group or part gives an empty map, so the row is written with 0 labels and
        // status 1.
        const QMap<QString, NestedPartRecord> partSlabs = stockPlacements.value(group).value(part);
        for (auto slab = partSlabs.cbegin(); slab != partSlabs.cend(); ++slab) {
            // A placement of another SKU belongs to the group's other row.
            if (slab->value(8) != sku)
                continue;
            slabMap.insert(slab.key(), slab->value(7));
            count += KR_NestedLabelMatch::func_LabelCount(slab.value());
        }
        // Stock rows carry no detail, so -1 is always written.
        writeRow(var_Model_StockProducts, row, KR_Model_StockProducts::COL_QTY, KR_Model_StockProducts::COL_STATUS,
                 slabMap, count, -1);
        progress(nestingRows + 7 + row);
    }
    var_Model_StockProducts->func_EndUpdate();
    progress(nestingRows + 7 + stockRows);

    emit signal_ProgressBar_Stop(module);
    // This is sent after every run, whether or not any labels were matched.
    emit signal_ActionActive_SLAB(true);
    func_SetEnabled(true);

    // The skipped-slab note is shown only once the progress bar has stopped and the page is
    // enabled again.
    const QString skipped = slabs.func_SkippedText();
    if (!skipped.isEmpty())
        KR_MessageBox::func_Information(this, QStringLiteral("SLAB"), skipped);
}
