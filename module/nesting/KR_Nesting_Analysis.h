#ifndef KR_NESTING_ANALYSIS_H
#define KR_NESTING_ANALYSIS_H

#include "TovikQuenlow_global.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;
class QWidget;
class KR_Model_Nesting;
class KR_Model_StockProducts;

// The drawing analysis of the nesting lists: every part's drawing is loaded
// again, fitted to its slab's usable size, tested, and its machining layers
// give the part its route.
class TQUENLOW_EXPORT KR_Nesting_Analysis
{
public:
    // Called with 1, 2, ... after each row of a list.
    using Progress = std::function<void(int pValue)>;

    // Route key of the machining flags: CNC-only 2, else waterjet-only or
    // shared layers 1, else 8 (backup).
    static int func_RouteFromFlags(bool pCnc, bool pWater, bool pBoth);

    // Production rows (proxy 0) with a route.
    static int func_CountAnalizedParts(const QAbstractItemModel* pProxy);
    // Production rows (proxy 0) and stock rows without a route.
    static int func_CountNotAnalizedParts(const QAbstractItemModel* pProxy, const KR_Model_StockProducts* pStock);

    // Analyses every row (pAll) or those without a route; returns the file
    // names of the drawings that are missing or could not be read.
    static QStringList func_AnalizeProductionParts(bool pAll, KR_Model_Nesting* pModel, QSortFilterProxyModel* pProxy,
                                                   const Progress& pProgress = Progress());
    static QStringList func_AnalizeStockParts(bool pAll, KR_Model_StockProducts* pModel,
                                              const Progress& pProgress = Progress());

    // The Analize action: asks whether every part is analysed again when
    // some production part has a route, analyses both lists (their views,
    // when given, unsorted meanwhile and sorted by route after) and shows
    // one box per list of missed drawings. False when both lists are empty.
    static bool func_Run(QWidget* pParent, KR_Model_Nesting* pModel, QSortFilterProxyModel* pProxy,
                         KR_Model_StockProducts* pStock, QTableView* pProductionView = nullptr,
                         QTableView* pStockView = nullptr, const Progress& pProgress = Progress());

    // The box listing the drawings of one list that could not be loaded;
    // nothing for an empty list.
    static void func_ShowMissed(QWidget* pParent, const QStringList& pNames);

private:
    // Loads and tests the drawing of the row's METADATA cell and writes the
    // route found on its PATH cell; false when no drawing could be loaded.
    static bool func_AnalizeRow(QAbstractItemModel* pModel, int pRow, int pMetaColumn, int pSkuColumn,
                                int pPathColumn, QStringList& pMissed);
};

#endif // KR_NESTING_ANALYSIS_H
