#ifndef KR_NESTING_STOCKROWS_H
#define KR_NESTING_STOCKROWS_H

#include "Dialog_StockProduction_RowData.h"
#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QAbstractItemModel;
class KR_Model_ExtraUpstands;
class KR_Model_StockProducts;

// Stock-production parts and extra upstand strips entering the nesting lists.
class TQUENLOW_EXPORT KR_Nesting_StockRows
{
public:
    using StockMap = QMap<QString, QList<Dialog_StockProduction::KR_RowData>>;

    // "<folder>/<group>/<group>.<part>.dxf".
    static QString func_DrawingPath(const QString& pFolder, const QString& pGroup, const QString& pPart);
    // The part's row in the order-CSV layout; sizes divided by pMMperInch in
    // imperial CSV units.
    static QVariantList func_ValueList(const Dialog_StockProduction::KR_RowData& pRow, int pThick, int pCsvUnits,
                                       double pMMperInch);
    // Adds the chosen parts (SKUs ascending, each list in order) or tops up
    // the row of the same group, part and SKU. A part whose group or part is
    // no plain file name is not taken; its "group part" texts are returned.
    static QStringList func_StockToNesting(KR_Model_StockProducts* pModel, const StockMap* pMap,
                                           const QString& pFolder);
    // The stock production folder of the module's settings file, trimmed.
    static QString func_StockFolder();

    // The widths of the setting text (comma separated; an empty or bad entry
    // is 0), then those of the standard strip groups (WIDTH, column 4), each
    // once with the text made for it first.
    static QMap<double, QString> func_GetExtraWidths(const QString& pSetting, const QAbstractItemModel* pStdGroups);
    // Marks the row of that SKU and width as added, else appends a new row.
    static void func_AddExtraUpstand(KR_Model_ExtraUpstands* pModel, const QString& pSKU, double pWidth, bool pAdded);
};

#endif // KR_NESTING_STOCKROWS_H
