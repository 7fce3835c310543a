#ifndef KR_SQLQUERYMODEL_SLABSTOCK_H
#define KR_SQLQUERYMODEL_SLABSTOCK_H

#include "KR_Model_SlabStock.h"
#include "KR_SqlQueryModel.h"

#include <QList>

class QSqlQuery;

class KR_ProxyModel_ComboBox;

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
    // func_Cell gives a cell of that copy in place; null outside it.
    const QVariant* func_Cell(int pRow, int pColumn) const;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    void clear() override;

private:
    QList<int> func_FieldPositions() const;
    // Starts reading the result once, in order, into the copy of its cells:
    // pResult is the result on its first row; false when it has none.
    bool func_FirstRow(QSqlQuery& pResult);
    // Copies the cells of pResult's row, gives its slab and moves on; false
    // once the result has no more rows.
    bool func_NextRow(QSqlQuery& pResult, const QList<int>& pPositions, KR_Model_SlabStock::Slab& pSlab);

    // The result's cells, row after row, var_CellColumns to a row.
    QList<QVariant> var_Cells;
    int var_CellColumns = 0;
};

#endif // KR_SQLQUERYMODEL_SLABSTOCK_H
