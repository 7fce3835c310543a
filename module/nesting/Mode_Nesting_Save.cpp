// The nesting page's label step (ZPL) and its database save (Save DBase).

#include "Mode_Nesting.h"

#include "KR_MessageBox.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_ModuleSettings.h"
#include "KR_NestedLabelEdges.h"
#include "KR_NestingSave.h"
#include "KR_ProxyModel_Nesting.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QSqlQuery>

namespace
{
// The name under which the page's progress bar signals are sent.
QString moduleName() { return QString::fromLatin1(TQuenlow_NS::var_ModuleName); }

// A saver bound to the page's connection and database. A SKU's priority is the slab value with
// index 11 for that SKU, read as an int.
KR_NestingSave pageSave(QWidget* pPage)
{
    KR_NestingSave save(pPage, Mode_Nesting::func_ConnectionName(), TQuenlow_NS::var_DatabaseName);
    save.var_Priority = [](const QString& pSKU) { return TQuenlow_NS::func_GetSlabValue_BySKU(pSKU, 11).toInt(); };
    return save;
}

// The parts of a saved map: the entries that hold their slabs' records.
int countParts(const QMap<QString, QMap<QString, NestedPartRecord>>& pParts) { return int(pParts.size()); }

// Overload resolution picks the non-template overload for the two-level map of records and counts
// its keys there, so outer map levels only add up their inner counts.
template <typename Map>
int countParts(const Map& pMap)
{
    int count = 0;
    for (const auto& inner : pMap)
        count += countParts(inner);
    return count;
}
} // namespace

// ------------------------------------------------------------ labels

int Mode_Nesting::func_CountPartsWithoutSlab() const
{
    // Both lists are counted, each through its own status column.
    return KR_NestedLabelEdges::func_CountPartsWithoutSlab(var_Model_Nesting, KR_Model_Nesting::COL_STATUS)
         + KR_NestedLabelEdges::func_CountPartsWithoutSlab(var_Model_StockProducts, KR_Model_StockProducts::COL_STATUS);
}

void Mode_Nesting::slot_TriggeredAction_ZPL()
{
    // The page stays disabled for the whole step and is enabled again on every path at the end.
    func_SetEnabled(false);
    // The label folder is the NestingData folder joined with the StandingPrograms folder, both
    // taken from the ini settings.
    const QString folder = QStringLiteral("%1/%2").arg(
        KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/NestingData")).toString(),
        KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/StandingPrograms")).toString());
    bool read = false;
    // Parts without a route are reported before parts without a slab, and either case stops the
    // step before any file is read.
    if (func_CountNotAnalizedParts() > 0) {
        KR_MessageBox::func_Information(this, QStringLiteral("ZPL"), QStringLiteral("You have non analized parts"));
    } else if (func_CountPartsWithoutSlab() > 0) {
        KR_MessageBox::func_Information(this, QStringLiteral("ZPL"),
                                        QStringLiteral("You have parts without assigned slab"));
    } else {
        // Proxy 0 can be missing, so the loop condition checks it and production then stays empty.
        Nesting::KR_ProxyModel_Nesting* proxy = var_Model_Nesting->var_Proxies.value(0);
        // The production view's rows, top to bottom, as rows of the list itself.
        QList<int> production;
        // Rows are mapped to the source model, so labels are read in the production view's current
        // sort order.
        for (int row = 0; proxy && row < proxy->rowCount(); ++row)
            production.append(proxy->mapToSource(proxy->index(row, 0)).row());
        QList<int> stock;
        for (int row = 0; row < var_Model_StockProducts->rowCount(); ++row)
            stock.append(row);

        const QString module = moduleName();
        int progress = 0;
        const auto step = [&]() { emit signal_ProgressBar_SetValue(module, ++progress); };
        // The progress bar's maximum is the number of rows to read, and step advances it by one
        // per row.
        emit signal_ProgressBar_Start(module, production.size() + stock.size());
        var_Model_Nesting->func_BeginUpdate();
        KR_NestedLabelEdges::func_ReadRows(var_Model_Nesting, production,
                                           {KR_Model_Nesting::COL_ORDER, KR_Model_Nesting::COL_PART,
                                            KR_Model_Nesting::COL_PATH, KR_Model_Nesting::COL_STATUS,
                                            KR_Model_Nesting::COL_METADATA},
                                           folder, step);
        var_Model_Nesting->func_EndUpdate();
        var_Model_StockProducts->func_BeginUpdate();
        KR_NestedLabelEdges::func_ReadRows(var_Model_StockProducts, stock,
                                           {KR_Model_StockProducts::COL_GROUP, KR_Model_StockProducts::COL_PART,
                                            KR_Model_StockProducts::COL_PATH, KR_Model_StockProducts::COL_STATUS,
                                            KR_Model_StockProducts::COL_METADATA},
                                           folder, step);
        var_Model_StockProducts->func_EndUpdate();
        emit signal_ProgressBar_Stop(module);
        read = true;
    }
    // A refused run does not open Save DBase.
    if (read)
        emit signal_ActionActive_ZPL(true);
    func_SetEnabled(true);
}

// ------------------------------------------------------------ database save

bool Mode_Nesting::func_SaveNestedParts(KR_MAP_NESTEDPARTS* pMap, QSqlQuery* pQuery)
{
    return pageSave(this).func_SaveNestedParts(pMap, pQuery);
}

void Mode_Nesting::slot_TriggeredAction_SaveDatabase()
{
    func_SetEnabled(false);
    var_Model_Nesting->func_BeginUpdate();
    KR_NestingSave save = pageSave(this);
    // When the saver cannot open, the update is closed and the page enabled again, with no
    // progress bar and no SAVE signal.
    if (!save.func_Open()) {
        var_Model_Nesting->func_EndUpdate();
        func_SetEnabled(true);
        return;
    }
    const QString module = moduleName();
    const auto step = [this, &module]() { emit signal_ProgressBar_AddValue(module, 1); };
    emit signal_ProgressBar_Start(module, 6);
    // A row that has a slab but no read label stops the save, and the saver is closed first.
    if (KR_NestingSave::func_FindUnlabelledPart(var_Model_Nesting) >= 0) {
        save.func_Close();
        KR_MessageBox::func_Information(this, QStringLiteral("Save Database"),
                                        QStringLiteral("You have parts with assigned slab, but without analized ZPL file"));
    } else {
        KR_MAP_NESTEDPARTS parts;
        KR_NestingSave::func_CollectNestedParts(var_Model_Nesting, &parts);
        step();
        KR_MAP_NESTEDSTOCK stock;
        KR_NestingSave::func_CollectNestedStock(var_Model_StockProducts, &stock);
        step();
        // The lists and the slab data change only once the save is committed.
        if (save.func_Write(&parts, &stock, var_SlabData, step)) {
            // The status line reads var_SlabData.size(), so it has to come before the slab data is
            // cleared below.
            func_ShowStatus(QStringLiteral("Save DBase: %1 part(s), %2 stock part(s) and %3 slab(s) written to the database")
                                .arg(countParts(parts))
                                .arg(countParts(stock))
                                .arg(var_SlabData.size()));
            var_Model_ExtraUpstands->func_Clear();
            KR_NestingSave::func_UpdateStockAfterSave(var_Model_StockProducts, stock);
            // pKeepRest is true, so only the saved parts leave the list.
            func_RemoveNestedParts(parts, true);
            var_SlabData.clear();
            step();
            // Asks every client to reload its manifests after the commit.
            emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_ALL, QByteArray());
        }
    }
    emit signal_ProgressBar_Stop(module);
    var_Model_Nesting->func_EndUpdate();
    // Unlike the label step, the SAVE signal is also sent when the save was refused or not
    // written.
    emit signal_ActionActive_SAVE(true);
    func_SetEnabled(true);
}
