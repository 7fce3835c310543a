#include "KR_SqlQueryModel_SlabStock.h"

#include "KR_Item_SlabSKU.h"
#include "KR_Item_SlabStock_GUI.h"
#include "KR_Item_SlabStock_SizeGUI.h"
#include "KR_Item_SlabStock_StockGUI.h"
#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel_ComboBox.h"
#include "KR_ProxyModel_SlabStock.h"
#include "KR_Static.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace
{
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
    return KR_Static::var_AppType != KR_Static_NS::CONSOLE_SERVER && KR_Static::var_AppType != KR_Static_NS::CONSOLE_SOCKET;
}

constexpr int ROLE_VALUE = KR_Item_SlabBase::ROLE_VALUE;
constexpr int ROLE_MARK = KR_Item_SlabBase::ROLE_MARK;
} // namespace

QList<QStandardItem*> func_CreateSlabStockRow()
{
    const bool gui = isGuiProgram();
    QList<QStandardItem*> row;
    row.reserve(KR_Model_SlabStock::COLUMN_COUNT);
    auto* sku = new SlabStock::KR_Item_SlabSKU();
    sku->var_Value = QString();
    row << sku;
    for (int column = KR_Model_SlabStock::COL_MATERIAL; column <= KR_Model_SlabStock::COL_TEMPLATE; ++column) {
        auto* cell = new SlabStock::KR_Item_SlabDublicate();
        cell->var_Value = QString();
        row << cell;
    }
    for (int column = KR_Model_SlabStock::COL_LEN; column <= KR_Model_SlabStock::COL_THK; ++column)
        row << (gui ? new KR_Item_SlabStock_SizeGUI() : new KR_Item_SlabStock_SizeCLI());
    row << (gui ? new KR_Item_SlabStock_StockGUI() : new KR_Item_SlabStock_StockCli());
    for (int column = KR_Model_SlabStock::COL_RES; column <= KR_Model_SlabStock::COL_QTY; ++column)
        row << (gui ? new KR_Item_SlabStock_GUI(column) : new KR_Item_SlabStock_CLI());
    auto* sorting = new SlabStock::KR_Item_SlabDublicate();
    sorting->var_Value = QString();
    row << sorting;
    for (int column : {KR_Model_SlabStock::COL_LEN, KR_Model_SlabStock::COL_WTH, KR_Model_SlabStock::COL_THK,
                       KR_Model_SlabStock::COL_RES, KR_Model_SlabStock::COL_QTY})
        row.at(column)->setData(0, ROLE_VALUE);
    return row;
}

KR_SqlQueryModel_SlabStock::KR_SqlQueryModel_SlabStock(QObject* parent) : KR_SqlQueryModel(parent)
{
    var_ItemModel = new KR_Model_SlabStock(this);
    var_KeepRows = true;
    // Proxy 0 is sorted by the fill, from the copy of the cells, rather than
    // at the end of the query's reset, when only the result itself (seeked
    // cell by cell) is there to sort.
    if (KR_ProxyModel* proxy = func_GetProxy(PROXY_QUERY))
        proxy->setDynamicSortFilter(false);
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
    connect(this, &KR_SqlQueryModel::signal_UpdateModel, proxy, &KR_ProxyModel_ComboBox::slot_ModelUpdate);
    return proxy;
}

KR_Model_SlabStock* KR_SqlQueryModel_SlabStock::func_GetSlabModel() const
{
    return static_cast<KR_Model_SlabStock*>(var_ItemModel);
}

void KR_SqlQueryModel_SlabStock::func_FillModel()
{
    if (!var_ItemModel)
        return;
    if (var_ItemModel->rowCount() == 0)
        func_CreateModelRows();
    else
        func_UpdateModelRows();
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

KR_SqlQueryModel_SlabStock::SlabRow KR_SqlQueryModel_SlabStock::func_ReadRow(const QList<QVariant>& pCells,
                                                                            const QList<int>& pPositions)
{
    const auto value = [&](int pField) {
        const int position = pPositions.at(pField);
        return position < 0 || position >= pCells.size() ? QVariant() : pCells.at(position);
    };
    SlabRow row;
    row.var_Sku = value(F_SKU).toString();
    row.var_Material = value(F_MATERIAL).toString();
    row.var_Colour = value(F_COLOUR).toString();
    row.var_Code = value(F_CODE).toString();
    row.var_Template = value(F_TEMPLATE).toString();
    row.var_Lenght = value(F_LENGHT).toDouble();
    row.var_Width = value(F_WIDTH).toDouble();
    row.var_Thickness = value(F_THICKNESS).toDouble();
    row.var_Stock1 = value(F_STOCK1).toInt();
    row.var_Stock2 = value(F_STOCK2).toInt();
    row.var_Reserved = value(F_RESERVED).toInt();
    row.var_Total = value(F_TOTAL).toInt();
    row.var_Sorting = value(F_SORTING).toInt();
    return row;
}

void KR_SqlQueryModel_SlabStock::func_SetValues(const std::function<QStandardItem*(int)>& pCell, const SlabRow& pValues)
{
    const auto set = [&](int pColumn, const QVariant& pValue, int pRole) { pCell(pColumn)->setData(pValue, pRole); };
    set(KR_Model_SlabStock::COL_MATERIAL, pValues.var_Material, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_COLOUR, pValues.var_Colour, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_CODE, pValues.var_Code, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_TEMPLATE, pValues.var_Template, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_LEN, pValues.var_Lenght, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_WTH, pValues.var_Width, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_THK, pValues.var_Thickness, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_STK, pValues.var_Stock1, KR_Item_SlabStock_StockCli::ROLE_STOCK_1);
    set(KR_Model_SlabStock::COL_STK, pValues.var_Stock2, KR_Item_SlabStock_StockCli::ROLE_STOCK_2);
    set(KR_Model_SlabStock::COL_RES, pValues.var_Reserved, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_QTY, pValues.var_Total, ROLE_VALUE);
    set(KR_Model_SlabStock::COL_SORTING, pValues.var_Sorting, ROLE_VALUE);
}

void KR_SqlQueryModel_SlabStock::func_WriteRow(int pRow, const SlabRow& pValues)
{
    QStandardItemModel* model = var_ItemModel;
    func_SetValues([&](int pColumn) { return model->item(pRow, pColumn); }, pValues);
}

void KR_SqlQueryModel_SlabStock::func_AppendRows(const QList<SlabRow>& pRows)
{
    QList<QList<QStandardItem*>> rows;
    rows.reserve(pRows.size());
    for (const SlabRow& values : pRows) {
        const QList<QStandardItem*> cells = func_CreateSlabStockRow();
        cells.at(KR_Model_SlabStock::COL_SKU)->setData(values.var_Sku, ROLE_VALUE);
        // The new rows are written before they are appended, so the proxies
        // sort and filter them by their values.
        func_SetValues([&](int pColumn) { return cells.at(pColumn); }, values);
        rows << cells;
    }
    func_GetSlabModel()->func_AppendRows(rows);
}

QList<KR_SqlQueryModel_SlabStock::SlabRow> KR_SqlQueryModel_SlabStock::func_ReadRows()
{
    // The result is walked once in order: reading cells through the model
    // seeks the result for every cell, which the MySQL client does from the
    // first row on.
    const QList<int> positions = func_FieldPositions();
    QList<SlabRow> rows;
    var_Cells.clear();
    QSqlQuery result = query();
    if (!result.isActive() || !result.isSelect() || !result.first())
        return rows;
    // Cells are read by position: a record per row would copy the names
    // and types of the fields for every row too.
    const int count = result.record().count();
    do {
        QList<QVariant> cells;
        cells.reserve(count);
        for (int field = 0; field < count; ++field)
            cells << result.value(field);
        rows << func_ReadRow(cells, positions);
        var_Cells << cells;
    } while (result.next());
    return rows;
}

QVariant KR_SqlQueryModel_SlabStock::data(const QModelIndex& item, int role) const
{
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && item.isValid() && item.row() < var_Cells.size()
        && item.column() < var_Cells.at(item.row()).size())
        return var_Cells.at(item.row()).at(item.column());
    return KR_SqlQueryModel::data(item, role);
}

void KR_SqlQueryModel_SlabStock::clear()
{
    var_Cells.clear();
    KR_SqlQueryModel::clear();
}

void KR_SqlQueryModel_SlabStock::func_CreateModelRows()
{
    func_AppendRows(func_ReadRows());
}

void KR_SqlQueryModel_SlabStock::func_UpdateModelRows()
{
    QStandardItemModel* model = var_ItemModel;
    const int modelRows = model->rowCount();
    // Clear the seen-marks and the first-of-value marks; remember the first
    // row of every SKU (the proxy sorted by SKU keeps equal SKUs in row order).
    QHash<QString, int> firstRow;
    firstRow.reserve(modelRows);
    for (int row = 0; row < modelRows; ++row) {
        for (int column = 0; column < KR_Model_SlabStock::COLUMN_COUNT; ++column)
            model->item(row, column)->setData(0, ROLE_MARK);
        const QString sku = model->item(row, KR_Model_SlabStock::COL_SKU)->data(Qt::DisplayRole).toString();
        if (!firstRow.contains(sku))
            firstRow.insert(sku, row);
    }

    QList<SlabRow> newRows;
    const QList<SlabRow> rows = func_ReadRows();
    for (const SlabRow& values : rows) {
        const auto found = firstRow.constFind(values.var_Sku);
        if (found == firstRow.cend()) {
            newRows << values;
            continue;
        }
        model->item(found.value(), KR_Model_SlabStock::COL_SKU)->setData(1, ROLE_MARK);
        func_WriteRow(found.value(), values);
    }

    // Unseen rows go, from the last one, so that the rows before keep their numbers.
    for (int row = modelRows - 1; row >= 0; --row) {
        if (model->item(row, KR_Model_SlabStock::COL_SKU)->data(ROLE_MARK).toInt() == 0)
            model->removeRow(row);
    }
    func_AppendRows(newRows);
}

int KR_SqlQueryModel_SlabStock::func_GetStaleSlabRow() const
{
    const QStandardItemModel* model = var_ItemModel;
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, KR_Model_SlabStock::COL_SKU)->data(ROLE_MARK).toInt() == 0)
            return row;
    }
    return -1;
}
