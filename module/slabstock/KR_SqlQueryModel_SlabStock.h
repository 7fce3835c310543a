#ifndef KR_SQLQUERYMODEL_SLABSTOCK_H
#define KR_SQLQUERYMODEL_SLABSTOCK_H

#include "KR_SqlQueryModel.h"

#include <QList>

#include <functional>

class KR_Model_SlabStock;
class KR_ProxyModel_ComboBox;
class QStandardItem;

// The twelve empty cells of one slab row, of the server's or the GUI
// programs' classes as the application type says.
TQUENLOW_EXPORT QList<QStandardItem*> func_CreateSlabStockRow();

// The slab stock of view_slabs_stock (registry entry 0): the first fill
// builds the rows of its KR_Model_SlabStock, every later reload updates them
// in place by SKU. Registers the proxies 1 to 6 over that model.
class TQUENLOW_EXPORT KR_SqlQueryModel_SlabStock : public KR_SqlQueryModel
{
    Q_OBJECT

public:
    // Ids of the registered proxies.
    enum ProxyId
    {
        PROXY_QUERY = 0,
        PROXY_MATERIALS = 1,
        PROXY_SKUS = 2,
        PROXY_COMBO_MATERIAL = 3,
        PROXY_COMBO_TEMPLATE = 4,
        PROXY_BY_SKU = 5,
        PROXY_BY_SORTING = 6
    };

    explicit KR_SqlQueryModel_SlabStock(QObject* parent = nullptr);

    void func_FillModel() override;
    void func_CreateModelRows();
    void func_UpdateModelRows();
    // The first row whose SKU cell was not met in the last reload; -1 when none.
    int func_GetStaleSlabRow() const;
    KR_ProxyModel_ComboBox* func_CreateComboProxy(int pColumn);

    KR_Model_SlabStock* func_GetSlabModel() const;

    // The view's own cells (proxy 0) from a copy read once per reload.
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    void clear() override;

private:
    // One view row read by the field positions of the current result.
    struct SlabRow
    {
        QString var_Sku, var_Material, var_Colour, var_Code, var_Template;
        double var_Lenght = 0, var_Width = 0, var_Thickness = 0;
        int var_Stock1 = 0, var_Stock2 = 0, var_Reserved = 0, var_Total = 0, var_Sorting = 0;
    };
    QList<int> func_FieldPositions() const;
    // Reads the result once, in order, keeping a copy of its cells.
    QList<SlabRow> func_ReadRows();
    static SlabRow func_ReadRow(const QList<QVariant>& pCells, const QList<int>& pPositions);
    // Sets columns 1 to 11 of a row's cells, pCell giving the cell of a column.
    static void func_SetValues(const std::function<QStandardItem*(int)>& pCell, const SlabRow& pValues);
    // Writes columns 1 to 11 of the row (the SKU cell is left alone).
    void func_WriteRow(int pRow, const SlabRow& pValues);
    // Appends new rows of these values, in one insertion.
    void func_AppendRows(const QList<SlabRow>& pRows);

    QList<QList<QVariant>> var_Cells;
};

#endif // KR_SQLQUERYMODEL_SLABSTOCK_H
