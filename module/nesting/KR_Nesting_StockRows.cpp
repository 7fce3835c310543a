/*
 * Brings stock-production parts into the stock products model, either as new rows or as quantity
 * top-ups, and extra upstand strips into the extra upstands model. It also builds each part's
 * drawing path and its order-CSV value list, which are stored together in the row's metadata item.
 * The sizes and units come from the module's static settings and its slab lookups by SKU.
 */
#include "KR_Nesting_StockRows.h"

#include "KR_FileRequests.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_StockProducts.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QAbstractItemModel>
#include <QStandardItem>

QString KR_Nesting_StockRows::func_DrawingPath(const QString& pFolder, const QString& pGroup, const QString& pPart)
{
    // For example, folder "F", group "G1" and part "P3" give "F/G1/G1.P3.dxf".
    return QStringLiteral("%1/%2/%2.%3.dxf").arg(pFolder, pGroup, pPart);
}

QVariantList KR_Nesting_StockRows::func_ValueList(const Dialog_StockProduction::KR_RowData& pRow, int pThick,
                                                  int pCsvUnits, double pMMperInch)
{
    double lenght = pRow.lenght;
    double width = pRow.width;
    double thick = pThick;
    // Only the sizes are converted: 1000 mm at 25.4 mm per inch becomes about 39.37. The quantity
    // and the texts stay as they are.
    if (pCsvUnits == TQuenlow_NS::IMPERIAL && pMMperInch > 0) {
        lenght /= pMMperInch;
        width /= pMMperInch;
        thick /= pMMperInch;
    }
    QVariantList values;
    // Entries 0 to 9 run from the "Stock" type to the empty text. Entries 10 to 14 are nulls. The
    // group is entry 15, and four empty texts complete a row of 20 entries.
    values << QStringLiteral("Stock") << pRow.part << pRow.sku << pRow.ifs << pRow.qty << lenght << width << thick
           << QVariant() << QString();
    for (int i = 10; i < 15; ++i)
        values << QVariant();
    values << pRow.group << QString() << QString() << QString() << QString();
    return values;
}

QString KR_Nesting_StockRows::func_StockFolder()
{
    return KR_ModuleSettings::func_IniValue(QStringLiteral("NETWORK/Folder/StockProduction")).toString().trimmed();
}

QStringList KR_Nesting_StockRows::func_StockToNesting(KR_Model_StockProducts* pModel, const StockMap* pMap,
                                                      const QString& pFolder)
{
    QStringList refused;
    // A null model, a null map or an empty map returns no refusals and does not touch the model,
    // so no update bracket is opened.
    if (!pModel || !pMap || pMap->isEmpty())
        return refused;
    using Cols = KR_Model_StockProducts::Columns;
    // Matches compare the items' UserRole data, not the shown text.
    const auto text = [pModel](int pRow, int pColumn) { return pModel->item(pRow, pColumn)->data(Qt::UserRole).toString(); };

    // Every path inside the loops ends in continue or falls through, so func_EndUpdate always
    // pairs with this call.
    pModel->func_BeginUpdate();
    // The QMap is walked in ascending key order, and each key's list is walked in its own order.
    for (auto it = pMap->cbegin(); it != pMap->cend(); ++it) {
        for (const Dialog_StockProduction::KR_RowData& entry : it.value()) {
            if (!KR_FileRequests::func_IsPlainName(entry.group) || !KR_FileRequests::func_IsPlainName(entry.part)) {
                refused.append(QStringLiteral("%1 %2").arg(entry.group, entry.part));
                continue;
            }
            int found = -1;
            // A linear search in which the first row with equal group, part and SKU wins. A part
            // that appears twice in the map therefore tops up the row added for its first entry.
            for (int row = 0; row < pModel->rowCount() && found < 0; ++row) {
                if (text(row, Cols::COL_GROUP) == entry.group && text(row, Cols::COL_PART) == entry.part
                    && text(row, Cols::COL_SKU) == entry.sku)
                    found = row;
            }
            // Topping up adds the quantity (a row of 4 plus an entry of 2 gives 6). It then resets
            // the quantity and status flags to the same values that a new row gets.
            if (found >= 0) {
                QStandardItem* qty = pModel->item(found, Cols::COL_QTY);
                qty->setData(qty->data(Qt::UserRole).toInt() + int(entry.qty), Qt::UserRole);
                qty->setData(-1, Qt::UserRole + 5);
                QStandardItem* status = pModel->item(found, Cols::COL_STATUS);
                status->setData(3, Qt::UserRole + 5);
                status->setData(3, Qt::UserRole + 6);
                status->setData(0, Qt::UserRole + 7);
                continue;
            }
            // Slab field 2 gives the colour and field 7 the thickness. The thickness is truncated,
            // so 19.9 becomes 19, and this integer goes both into the row and into the value list.
            const QString colour = TQuenlow_NS::func_GetSlabValue_BySKU(entry.sku, 2).toString();
            const int thick = int(TQuenlow_NS::func_GetSlabValue_BySKU(entry.sku, 7).toDouble());
            QList<QStandardItem*> row = KR_Model_StockProducts::func_CreateRow();
            row[Cols::COL_GROUP]->setData(entry.group, Qt::UserRole);
            row[Cols::COL_PART]->setData(entry.part, Qt::UserRole);
            row[Cols::COL_IFS]->setData(entry.ifs, Qt::UserRole);
            row[Cols::COL_SKU]->setData(entry.sku, Qt::UserRole);
            row[Cols::COL_COLOUR]->setData(colour, Qt::UserRole);
            row[Cols::COL_LENGHT]->setData(entry.lenght, Qt::UserRole);
            row[Cols::COL_WIDTH]->setData(entry.width, Qt::UserRole);
            row[Cols::COL_THICK]->setData(thick, Qt::UserRole);
            // The quantity is truncated to an int, both here and when topping up.
            row[Cols::COL_QTY]->setData(int(entry.qty), Qt::UserRole);
            row[Cols::COL_QTY]->setData(-1, Qt::UserRole + 5);
            row[Cols::COL_STATUS]->setData(3, Qt::UserRole + 5);
            row[Cols::COL_STATUS]->setData(3, Qt::UserRole + 6);
            row[Cols::COL_STATUS]->setData(0, Qt::UserRole + 7);
            // The metadata item keeps the DXF units (UserRole + 5), the drawing path (+6), false
            // (+7) and the order-CSV value list (+8), built with the current CSV units and
            // mm-per-inch.
            QStandardItem* metadata = row[Cols::COL_METADATA];
            metadata->setData(TQuenlow_NS::var_UnitsImportDxfNesting, Qt::UserRole + 5);
            metadata->setData(func_DrawingPath(pFolder, entry.group, entry.part), Qt::UserRole + 6);
            metadata->setData(false, Qt::UserRole + 7);
            metadata->setData(func_ValueList(entry, thick, TQuenlow_NS::var_UnitsExportCsvNesting,
                                             TQuenlow_NS::func_MMperInch()),
                              Qt::UserRole + 8);
            pModel->appendRow(row);
        }
    }
    pModel->func_EndUpdate();
    return refused;
}

QMap<double, QString> KR_Nesting_StockRows::func_GetExtraWidths(const QString& pSetting,
                                                                const QAbstractItemModel* pStdGroups)
{
    // Keyed by width, so the map comes back in ascending order and a repeated width keeps the text
    // made for it first.
    QMap<double, QString> widths;
    const auto add = [&widths](double pWidth) {
        if (!widths.contains(pWidth))
            widths.insert(pWidth, TQuenlow_NS::func_NumberToText(pWidth, TQuenlow_NS::var_PrecisionOrder));
    };
    // An empty setting splits into one empty entry, which converts to width 0. For example,
    // "50,60,50" gives {50, 60}.
    for (const QString& part : pSetting.trimmed().split(QLatin1Char(',')))
        add(part.toDouble());
    if (pStdGroups) {
        // The width is read from column 4 of each standard group as UserRole data.
        for (int row = 0; row < pStdGroups->rowCount(); ++row)
            add(pStdGroups->index(row, 4).data(Qt::UserRole).toDouble());
    }
    return widths;
}

void KR_Nesting_StockRows::func_AddExtraUpstand(KR_Model_ExtraUpstands* pModel, const QString& pSKU, double pWidth,
                                                bool pAdded)
{
    if (!pModel)
        return;
    // The match needs the same SKU in column 0 and exactly the same double width in column 3. A
    // match is set to true in column 5 whatever pAdded is.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        if (pModel->item(row, 0)->data(Qt::UserRole).toString() == pSKU
            && pModel->item(row, 3)->data(Qt::UserRole).toDouble() == pWidth) {
            pModel->item(row, 5)->setData(true, Qt::UserRole);
            return;
        }
    }
    // A new row takes its colour, maximum slab width and thickness from the SKU, with pAdded in
    // column 5.
    QList<QStandardItem*> row = KR_Model_ExtraUpstands::func_CreateRow();
    row[0]->setData(pSKU, Qt::UserRole);
    row[1]->setData(TQuenlow_NS::func_GetSlabValue_BySKU(pSKU, 2).toString(), Qt::UserRole);
    row[2]->setData(TQuenlow_NS::func_GetSlabMaxSize(pSKU).width(), Qt::UserRole);
    row[3]->setData(pWidth, Qt::UserRole);
    row[4]->setData(TQuenlow_NS::func_GetSlabThickness(pSKU), Qt::UserRole);
    row[5]->setData(pAdded, Qt::UserRole);
    pModel->appendRow(row);
}
