/*
 * Reads the slab stock query into two forms. One is a flat copy of the result's cells, served
 * through data() and func_Cell for proxy 0; the other is the rows of a KR_Model_SlabStock, filled
 * from each row's named fields. func_FillModel builds those rows on the first fill and updates
 * them by SKU after that, then re-sorts proxy 0, which does not sort dynamically. func_FirstRow
 * resets the copy and positions the result; each call of func_NextRow then appends one row's cells
 * and fills one Slab. The constructor registers proxies over both this model and the slab model.
 */
#include "KR_SqlQueryModel_SlabStock.h"

#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel_ComboBox.h"
#include "KR_ProxyModel_SlabStock.h"
#include "KR_ProxyModel_SlabStockQuery.h"
#include "KR_Static.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace
{
// Field names looked up in the result record, in Field order, so that var_Fields[F_X] names field
// F_X.
const char* const var_Fields[] = {"sku",       "material",    "colour",      "code",         "template",
                                  "lenght",    "width",       "thickness",   "stock_1_qty",  "stock_2_qty",
                                  "reserved_qty", "total_qty", "sorting"};
enum Field
{
    F_SKU, F_MATERIAL, F_COLOUR, F_CODE, F_TEMPLATE, F_LENGHT, F_WIDTH, F_THICKNESS,
    F_STOCK1, F_STOCK2, F_RESERVED, F_TOTAL, F_SORTING, FIELD_COUNT
};

bool isGuiProgram()
{
    // True for every application type except the two console ones; the value is passed on when
    // slab rows are appended.
    return KR_Static::var_AppType != KR_Static_NS::CONSOLE_SERVER && KR_Static::var_AppType != KR_Static_NS::CONSOLE_SOCKET;
}
} // namespace

KR_SqlQueryModel_SlabStock::KR_SqlQueryModel_SlabStock(QObject* parent) : KR_SqlQueryModel(parent)
{
    var_ItemModel = new KR_Model_SlabStock(this);
    var_KeepRows = true;
    // Proxy 0 is sorted by the fill, from the copy of the cells, rather than
    // at the end of the query's reset, when only the result itself (seeked
    // cell by cell) is there to sort; it compares that copy in place.
    delete var_Proxies.take(PROXY_QUERY);
    auto* query = new KR_ProxyModel_SlabStockQuery(this);
    query->setSourceModel(this);
    query->sort(0, Qt::AscendingOrder);
    // With dynamic sorting off, this proxy re-sorts only when func_FillModel calls sort.
    query->setDynamicSortFilter(false);
    var_Proxies.insert(PROXY_QUERY, query);
    const auto addProxy = [this](int pId, int pFilterColumn, int pSortColumn) {
        auto* proxy = new KR_ProxyModel_SlabStock(this);
        if (pFilterColumn >= 0) {
            proxy->var_FilterActive = true;
            proxy->func_SetFilter(pFilterColumn, QStringList());
        }
        proxy->setSourceModel(var_ItemModel);
        proxy->sort(pSortColumn, Qt::AscendingOrder);
        var_Proxies.insert(pId, proxy);
    };
    addProxy(PROXY_MATERIALS, KR_Model_SlabStock::COL_MATERIAL, KR_Model_SlabStock::COL_COLOUR);
    addProxy(PROXY_SKUS, KR_Model_SlabStock::COL_SKU, KR_Model_SlabStock::COL_COLOUR);
    // Proxies 5 and 6 have no filter; they only order all slabs by SKU or by sorting number.
    addProxy(PROXY_BY_SKU, -1, KR_Model_SlabStock::COL_SKU);
    addProxy(PROXY_BY_SORTING, -1, KR_Model_SlabStock::COL_SORTING);
    var_Proxies.insert(PROXY_COMBO_MATERIAL, func_CreateComboProxy(KR_Model_SlabStock::COL_MATERIAL));
    var_Proxies.insert(PROXY_COMBO_TEMPLATE, func_CreateComboProxy(KR_Model_SlabStock::COL_TEMPLATE));
}

KR_ProxyModel_ComboBox* KR_SqlQueryModel_SlabStock::func_CreateComboProxy(int pColumn)
{
    auto* proxy = new KR_ProxyModel_ComboBox(this, pColumn);
    proxy->setSourceModel(var_ItemModel);
    proxy->sort(pColumn, Qt::AscendingOrder);
    // Each signal_UpdateModel of this model reaches the combo proxy's slot_ModelUpdate.
    connect(this, &KR_SqlQueryModel::signal_UpdateModel, proxy, &KR_ProxyModel_ComboBox::slot_ModelUpdate);
    return proxy;
}

KR_Model_SlabStock* KR_SqlQueryModel_SlabStock::func_GetSlabModel() const
{
    // The static_cast relies on the constructor having created var_ItemModel as a
    // KR_Model_SlabStock.
    return static_cast<KR_Model_SlabStock*>(var_ItemModel);
}

void KR_SqlQueryModel_SlabStock::func_FillModel()
{
    if (!var_ItemModel)
        return;
    // An empty model is built from scratch; otherwise rows are matched by SKU, so existing rows
    // keep their place.
    if (var_ItemModel->rowCount() == 0)
        func_CreateModelRows();
    else
        func_UpdateModelRows();
    // Proxy 0 does not sort dynamically, so it is re-sorted here, after the cell copy has been
    // refilled.
    if (KR_ProxyModel* proxy = func_GetProxy(PROXY_QUERY))
        proxy->sort(0, Qt::AscendingOrder);
}

QList<int> KR_SqlQueryModel_SlabStock::func_FieldPositions() const
{
    const QSqlRecord fields = record();
    QList<int> positions;
    for (const char* name : var_Fields)
        positions << fields.indexOf(QLatin1String(name));
    return positions;
}

bool KR_SqlQueryModel_SlabStock::func_FirstRow(QSqlQuery& pResult)
{
    // The result is walked once in order: reading cells through the model
    // seeks the result for every cell, which the MySQL client does from the
    // first row on.
    var_Cells.clear();
    var_CellColumns = 0;
    // The rows are read from the model's query object directly rather than through the model.
    pResult = query();
    if (!pResult.isActive() || !pResult.isSelect() || !pResult.first())
        return false;
    // Cells are read by position, into one list for the whole result: a
    // record or a list per row would cost an allocation for every row.
    var_CellColumns = pResult.record().count();
    // size() is -1 when the driver can't report it, and then nothing is reserved. For example, 200
    // rows of 13 columns reserve 2600 cells.
    if (pResult.size() > 0)
        var_Cells.reserve(qsizetype(pResult.size()) * var_CellColumns);
    return var_CellColumns > 0;
}

bool KR_SqlQueryModel_SlabStock::func_NextRow(QSqlQuery& pResult, const QList<int>& pPositions,
                                              KR_Model_SlabStock::Slab& pSlab)
{
    // Reading stops on an empty result, or once next() has moved past the last row and isValid
    // turns false.
    if (var_CellColumns <= 0 || !pResult.isValid())
        return false;
    const qsizetype first = var_Cells.size();
    for (int field = 0; field < var_CellColumns; ++field)
        var_Cells << pResult.value(field);
    // The slab is taken from the cells while they are fresh in the cache.
    static const QVariant missing;
    const QVariant* cells = var_Cells.constData() + first;
    const auto value = [&](int pField) -> const QVariant& {
        const int position = pPositions.at(pField);
        // A field missing from the record reads as the shared invalid QVariant, so its strings
        // come out empty and its numbers 0.
        return position < 0 || position >= var_CellColumns ? missing : cells[position];
    };
    pSlab.var_Sku = value(F_SKU).toString();
    pSlab.var_Material = value(F_MATERIAL).toString();
    pSlab.var_Colour = value(F_COLOUR).toString();
    pSlab.var_Code = value(F_CODE).toString();
    pSlab.var_Template = value(F_TEMPLATE).toString();
    pSlab.var_Lenght = value(F_LENGHT).toDouble();
    pSlab.var_Width = value(F_WIDTH).toDouble();
    pSlab.var_Thickness = value(F_THICKNESS).toDouble();
    pSlab.var_Stock1 = value(F_STOCK1).toInt();
    pSlab.var_Stock2 = value(F_STOCK2).toInt();
    pSlab.var_Reserved = value(F_RESERVED).toInt();
    pSlab.var_Total = value(F_TOTAL).toInt();
    pSlab.var_Sorting = value(F_SORTING).toInt();
    // Advancing last lets the following call see through isValid whether a row remains.
    pResult.next();
    return true;
}

const QVariant* KR_SqlQueryModel_SlabStock::func_Cell(int pRow, int pColumn) const
{
    if (pRow < 0 || pColumn < 0 || pColumn >= var_CellColumns)
        return nullptr;
    // For example, with 13 columns, row 2 column 4 is cell 30.
    const qsizetype cell = qsizetype(pRow) * var_CellColumns + pColumn;
    return cell < var_Cells.size() ? &var_Cells.at(cell) : nullptr;
}

QVariant KR_SqlQueryModel_SlabStock::data(const QModelIndex& item, int role) const
{
    // Other roles, and cells outside the copy, go to the base model.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && item.isValid()) {
        if (const QVariant* cell = func_Cell(item.row(), item.column()))
            return *cell;
    }
    return KR_SqlQueryModel::data(item, role);
}

void KR_SqlQueryModel_SlabStock::clear()
{
    // The copy is dropped first, so data() stops serving the old cells before the base model is
    // cleared.
    var_Cells.clear();
    var_CellColumns = 0;
    KR_SqlQueryModel::clear();
}

void KR_SqlQueryModel_SlabStock::func_CreateModelRows()
{
    const QList<int> positions = func_FieldPositions();
    QSqlQuery result;
    func_FirstRow(result);
    // qMax passes 0 instead of -1 when the driver can't give the size; the callback returns
    // func_NextRow's result for each Slab.
    func_GetSlabModel()->func_AppendRows(isGuiProgram(), qMax(0, result.size()), [&](KR_Model_SlabStock::Slab& pSlab) {
        return func_NextRow(result, positions, pSlab);
    });
}

void KR_SqlQueryModel_SlabStock::func_UpdateModelRows()
{
    KR_Model_SlabStock* model = func_GetSlabModel();
    const int modelRows = model->rowCount();
    // Clear the seen-marks and the first-of-value marks; remember the first
    // row of every SKU (the proxy sorted by SKU keeps equal SKUs in row order).
    QHash<QString, int> firstRow;
    firstRow.reserve(modelRows);
    for (int row = 0; row < modelRows; ++row) {
        for (int column = 0; column < KR_Model_SlabStock::COLUMN_COUNT; ++column)
            model->func_SetMark(row, column, 0);
        const QString sku = *model->func_Text(row, KR_Model_SlabStock::COL_SKU);
        // A duplicated SKU maps to its lowest row only, so later rows with that SKU are never
        // marked and are removed below.
        if (!firstRow.contains(sku))
            firstRow.insert(sku, row);
    }

    QList<KR_Model_SlabStock::Slab> newRows;
    const QList<int> positions = func_FieldPositions();
    QSqlQuery result;
    func_FirstRow(result);
    KR_Model_SlabStock::Slab values;
    while (func_NextRow(result, positions, values)) {
        const auto found = firstRow.constFind(values.var_Sku);
        // SKUs not yet in the model are collected and appended after the removals.
        if (found == firstRow.cend()) {
            newRows << values;
            continue;
        }
        model->func_SetMark(found.value(), KR_Model_SlabStock::COL_SKU, 1);
        // Each result row with a known SKU overwrites that row; if the result repeats an SKU, the
        // last one written remains.
        model->func_WriteRow(found.value(), values);
    }

    // Unseen rows go, from the last one, so that the rows before keep their numbers.
    for (int row = modelRows - 1; row >= 0; --row) {
        // Rows whose SKU was absent from the result are still at mark 0 here.
        if (model->func_Mark(row, KR_Model_SlabStock::COL_SKU) == 0)
            model->removeRow(row);
    }
    // New rows are appended last, so the row numbers held in firstRow stayed valid during the
    // writes and removals.
    model->func_AppendRows(newRows, isGuiProgram());
}

int KR_SqlQueryModel_SlabStock::func_GetStaleSlabRow() const
{
    const KR_Model_SlabStock* model = func_GetSlabModel();
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        // A row counts as stale while its SKU mark is 0, which is how func_UpdateModelRows leaves
        // rows it didn't meet in the result.
        if (model->func_Mark(row, KR_Model_SlabStock::COL_SKU) == 0)
            return row;
    }
    return -1;
}
