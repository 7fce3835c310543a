/*
 * Analyses the drawings of the production and stock nesting lists and writes each part's route.
 * func_Run counts rows, asks whether routed parts are analysed again, and unsorts each view. It
 * then calls the per-list walkers, which run func_AnalizeRow on each selected row and gather the
 * names of unloadable drawings for func_ShowMissed. A route of 0 means not analysed; the counters
 * and the pAll choice rest on that.
 */
#include "KR_Nesting_Analysis.h"

#include "KR_DxfR12_Nesting.h"
#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Nesting_MDPack.h"
#include "TQuenlow_SlabStock.h"

#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QTableView>

int KR_Nesting_Analysis::func_RouteFromFlags(bool pCnc, bool pWater, bool pBoth)
{
    // CNC wins over the other flags: cnc and water both true give 2, and all three false give 8.
    if (pCnc)
        return 2;
    if (pWater || pBoth)
        return 1;
    return 8;
}

int KR_Nesting_Analysis::func_CountAnalizedParts(const QAbstractItemModel* pProxy)
{
    int count = 0;
    if (pProxy) {
        for (int row = 0; row < pProxy->rowCount(); ++row)
            count += pProxy->index(row, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt() != 0 ? 1 : 0;
    }
    return count;
}

int KR_Nesting_Analysis::func_CountNotAnalizedParts(const QAbstractItemModel* pProxy,
                                                    const KR_Model_StockProducts* pStock)
{
    int count = 0;
    if (pProxy) {
        for (int row = 0; row < pProxy->rowCount(); ++row)
            count += pProxy->index(row, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt() == 0 ? 1 : 0;
    }
    if (pStock) {
        for (int row = 0; row < pStock->rowCount(); ++row)
            count += pStock->index(row, KR_Model_StockProducts::COL_PATH).data(Qt::UserRole).toInt() == 0 ? 1 : 0;
    }
    return count;
}

bool KR_Nesting_Analysis::func_AnalizeRow(QAbstractItemModel* pModel, int pRow, int pMetaColumn, int pSkuColumn,
                                          int pPathColumn, QStringList& pMissed)
{
    const QModelIndex metaIndex = pModel->index(pRow, pMetaColumn);
    const QSizeF slabSize = TQuenlow_NS::func_GetSlabMaxSize(pModel->index(pRow, pSkuColumn).data(Qt::UserRole).toString());
    // The pack is read only after role +7 is set on the METADATA cell; keep this order.
    pModel->setData(metaIndex, true, Qt::UserRole + 7);
    const Nesting::KR_Nesting_MDPack pack = metaIndex.data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
    if (!pack.drawing) {
        // A drawing that is there but does not read is listed with the
        // missing ones: either way the part has no drawing to nest.
        pMissed.append(QFileInfo(pack.path).fileName());
        // A failed row keeps its old route, so with pAll false it stays at 0 and is tried again on
        // the next run.
        return false;
    }
    pack.drawing->func_SetSlabSize(slabSize);
    pack.drawing->func_RunTests();
    // The flags start false, so a drawing that sets none of them gets route 8.
    bool cnc = false, water = false, both = false;
    pack.drawing->func_GetMachiningFlags(&cnc, &water, &both);
    pModel->setData(pModel->index(pRow, pPathColumn), func_RouteFromFlags(cnc, water, both), Qt::UserRole + 6);
    return true;
}

QStringList KR_Nesting_Analysis::func_AnalizeProductionParts(bool pAll, KR_Model_Nesting* pModel,
                                                             QSortFilterProxyModel* pProxy, const Progress& pProgress)
{
    QStringList missed;
    if (!pModel || !pProxy)
        return missed;
    pModel->func_BeginUpdate();
    // Routes change while the rows are walked: the proxy must not move them.
    const bool dynamic = pProxy->dynamicSortFilter();
    // With dynamic sorting on, each route write could reorder the proxy while its row indexes are
    // walked; the earlier setting is restored after the loop.
    pProxy->setDynamicSortFilter(false);
    for (int row = 0; row < pProxy->rowCount(); ++row) {
        const int source = pProxy->mapToSource(pProxy->index(row, KR_Model_Nesting::COL_PATH)).row();
        const int route = pModel->index(source, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt();
        if (pAll || route == 0)
            func_AnalizeRow(pModel, source, KR_Model_Nesting::COL_METADATA, KR_Model_Nesting::COL_SKU,
                            KR_Model_Nesting::COL_PATH, missed);
        // Progress counts every proxy row, skipped ones included, so it ends at the proxy's row
        // count.
        if (pProgress)
            pProgress(row + 1);
    }
    pProxy->setDynamicSortFilter(dynamic);
    pModel->func_EndUpdate();
    return missed;
}

QStringList KR_Nesting_Analysis::func_AnalizeStockParts(bool pAll, KR_Model_StockProducts* pModel,
                                                        const Progress& pProgress)
{
    QStringList missed;
    if (!pModel)
        return missed;
    pModel->func_BeginUpdate();
    // Stock rows are walked on the model itself, so no filter hides any of them.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const int route = pModel->index(row, KR_Model_StockProducts::COL_PATH).data(Qt::UserRole).toInt();
        if (pAll || route == 0)
            func_AnalizeRow(pModel, row, KR_Model_StockProducts::COL_METADATA, KR_Model_StockProducts::COL_SKU,
                            KR_Model_StockProducts::COL_PATH, missed);
        if (pProgress)
            pProgress(row + 1);
    }
    pModel->func_EndUpdate();
    return missed;
}

void KR_Nesting_Analysis::func_ShowMissed(QWidget* pParent, const QStringList& pNames)
{
    if (pNames.isEmpty())
        return;
    // Example: two names give "Can't Find DXF Files: 2 missed files", a blank line, then one name
    // per line.
    KR_MessageBox::func_Information(pParent, QStringLiteral("DXF Analyze"),
                                    QStringLiteral("Can't Find DXF Files: %1 missed files").arg(pNames.size())
                                        + QStringLiteral("\n\n") + pNames.join(QLatin1Char('\n')));
}

bool KR_Nesting_Analysis::func_Run(QWidget* pParent, KR_Model_Nesting* pModel, QSortFilterProxyModel* pProxy,
                                   KR_Model_StockProducts* pStock, QTableView* pProductionView,
                                   QTableView* pStockView, const Progress& pProgress)
{
    if (!pModel || !pProxy)
        return false;
    // The production count goes through the proxy, so a fully filtered list counts as empty.
    const int production = pProxy->rowCount();
    const int stock = pStock ? pStock->rowCount() : 0;
    if (production == 0 && stock == 0)
        return false;
    bool all = true;
    // The question comes only when some production row has a route, and its default No analyses
    // only unrouted rows; without it every row of both lists is analysed.
    if (func_CountAnalizedParts(pProxy) > 0)
        all = KR_MessageBox::func_Question(pParent, QStringLiteral("DXF Analyze"),
                                           QStringLiteral("Do you want analyze all parts?"),
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
              == QMessageBox::Yes;
    if (production > 0) {
        if (pProductionView)
            pProductionView->sortByColumn(-1, Qt::AscendingOrder);
        func_ShowMissed(nullptr, func_AnalizeProductionParts(all, pModel, pProxy, pProgress));
        if (pProductionView)
            pProductionView->sortByColumn(KR_Model_Nesting::COL_PATH, Qt::AscendingOrder);
    }
    if (stock > 0) {
        if (pStockView)
            pStockView->sortByColumn(-1, Qt::AscendingOrder);
        // The progress callback starts again from 1 for the stock list.
        func_ShowMissed(nullptr, func_AnalizeStockParts(all, pStock, pProgress));
        if (pStockView)
            pStockView->sortByColumn(KR_Model_StockProducts::COL_PATH, Qt::AscendingOrder);
    }
    // The result is true even when drawings were missed; those were reported in the boxes.
    return true;
}
