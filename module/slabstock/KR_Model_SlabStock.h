#ifndef KR_MODEL_SLABSTOCK_H
#define KR_MODEL_SLABSTOCK_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

#include <functional>
#include <vector>

// The slab stock as twelve typed columns, filled by its query model.
//
// The rows are kept as plain values, not as one item per cell: the roles
// answer from them as the slab cells (KR_Item_SlabSKU, KR_Item_SlabDublicate,
// the size, stock and RES/QTY cells of the server or of the GUI programs)
// would, so that a stock of many thousand slabs fills and sorts quickly.
// The class stays a QStandardItemModel for those who hold it as one; it
// has no items, so item() and itemFromIndex() give null.
class TQUENLOW_EXPORT KR_Model_SlabStock : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        COL_SKU = 0,
        COL_MATERIAL = 1,
        COL_COLOUR = 2,
        COL_CODE = 3,
        COL_TEMPLATE = 4,
        COL_LEN = 5,
        COL_WTH = 6,
        COL_THK = 7,
        COL_STK = 8,
        COL_RES = 9,
        COL_QTY = 10,
        COL_SORTING = 11,
        COLUMN_COUNT = 12
    };

    // One slab's values as the stock view gives them.
    struct Slab
    {
        QString var_Sku, var_Material, var_Colour, var_Code, var_Template;
        double var_Lenght = 0, var_Width = 0, var_Thickness = 0;
        int var_Stock1 = 0, var_Stock2 = 0, var_Reserved = 0, var_Total = 0, var_Sorting = 0;
    };

    explicit KR_Model_SlabStock(QObject* pParent = nullptr);

    // Appends rows of these slabs as one insertion at the end: views and
    // proxies hear of them once, not once per row. pGui gives the rows the
    // GUI programs' formatting.
    void func_AppendRows(const QList<Slab>& pSlabs, bool pGui);
    // The same for the slabs pNext gives one after the other, each into a
    // fresh Slab, until it gives false; pExpected is how many to expect (0
    // when not known). No list of the slabs is made first.
    void func_AppendRows(bool pGui, qsizetype pExpected, const std::function<bool(Slab&)>& pNext);
    // Writes columns 1 to 11 of the row (the SKU is left alone) and tells
    // the views of the cells that changed.
    void func_WriteRow(int pRow, const Slab& pSlab);
    // The text of a SKU, MATERIAL, COLOUR, CODE or TEMPLATE cell, in place;
    // null for other columns and outside the model.
    const QString* func_Text(int pRow, int pColumn) const;
    // The whole number of a RES, QTY or SORTING cell, in place; null for
    // other columns and outside the model.
    const int* func_WholeNumber(int pRow, int pColumn) const;
    // The first-of-value (or seen) mark of a cell; 0 outside the model.
    int func_Mark(int pRow, int pColumn) const;
    void func_SetMark(int pRow, int pColumn, int pMark);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool clearItemData(const QModelIndex& index) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    // A role set on a cell from outside, which the cell keeps as given.
    struct Extra
    {
        int var_Column;
        int var_Role;
        QVariant var_Value;
    };
    struct Row
    {
        QString var_Texts[COL_TEMPLATE + 1];
        double var_Sizes[3] = {0, 0, 0};
        int var_Stock1 = 0;
        int var_Stock2 = 0;
        // RES, QTY and SORTING.
        int var_Numbers[3] = {0, 0, 0};
        int var_Marks[COLUMN_COUNT] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        bool var_Gui = false;
        QList<Extra> var_Extras;
    };

    // The row count without a virtual call, for the checks of every cell read.
    int func_Rows() const { return int(var_Rows.size()); }
    bool func_IsCell(const QModelIndex& pIndex) const;
    // The columns among 1 to 11 whose values pSlab changes, as bits (1 << column).
    static int func_ChangedColumns(const Row& pRow, const Slab& pSlab);
    // Stores columns 1 to 11; gives the GUI quantity columns whose formatting
    // changed, as bits (1 << column).
    static int func_SetValues(Row& pRow, const Slab& pSlab);
    // Stores the texts, sizes, stocks and the sorting number of columns 1 to
    // 11, the texts taken from pSlab.
    static void func_TakePlainValues(Row& pRow, Slab& pSlab);
    static const QVariant* func_Extra(const Row& pRow, int pColumn, int pRole);
    static void func_SetExtra(Row& pRow, int pColumn, int pRole, const QVariant& pValue);
    // The formatting roles of a GUI row's cell, as its cell class derives them.
    static QVariant func_GuiRole(const Row& pRow, int pColumn, int pRole);
    // The value of the value roles, as the cell class gives it for pRole.
    static QVariant func_CellValue(const Row& pRow, int pColumn, int pRole);
    // Stores a value role's value as the cell class does; true when it
    // changed the GUI formatting of the cell.
    static bool func_StoreValue(Row& pRow, int pColumn, const QVariant& pValue);

    std::vector<Row> var_Rows;
};

#endif // KR_MODEL_SLABSTOCK_H
