/*
 * Holds the parts of an order, one row per part, in 15 fixed columns, with an order proxy built
 * over it. The setData override sends corrections (ROLE_NEW) of thickness, colour and type to
 * handlers that keep the SKU and edge cells in step. Any other role, or any other column's
 * ROLE_NEW, goes straight to QStandardItemModel. The handlers write their own cells through
 * func_SetOwn, which skips the override, so no handler calls another. func_Corrections gathers the
 * corrections per part, and func_CreateOrderRow builds the cells of a new row.
 */
#include "KR_Model_Order.h"

#include "KR_Item_Part_Colour.h"
#include "KR_Item_Part_DXF.h"
#include "KR_Item_Part_Edge.h"
#include "KR_Item_Part_Errors.h"
#include "KR_Item_Part_Path.h"
#include "KR_Item_Part_Size.h"
#include "KR_Item_Part_Type.h"
#include "KR_OrderIcons.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Order.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QMutexLocker>

namespace Order
{
namespace
{
// The upstand part types, or no list at all when the part-type model is not loaded.
bool upstandTypes(QStringList& pTypes)
{
    // The SQL model is read under its global lock. All remaining rows are fetched first, so the
    // proxy sees every type. A true value in proxy column 1 marks an upstand type, whose name is
    // in column 0. When there is no model or proxy, pTypes is left untouched.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES);
    KR_ProxyModel* proxy = model ? model->func_GetProxy(0) : nullptr;
    if (!proxy)
        return false;
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < proxy->rowCount(); ++row) {
        if (proxy->index(row, 1).data(Qt::DisplayRole).toBool())
            pTypes.append(proxy->index(row, 0).data(Qt::DisplayRole).toString());
    }
    return true;
}
} // namespace

// The model starts with no rows. The proxy is its child and is set over it at once.
KR_Model_Order::KR_Model_Order(QObject* parent)
    : QStandardItemModel(0, 15, parent)
    , var_Proxy(new KR_ProxyModel_Order(this))
{
    static const char* const headers[] = {"DXF",   "Part", "IFS", "Lenght", "Width", "Thick", "Colour", "SKU",
                                          "Type",  "AB",   "BC",  "CD",     "AD",    "PATH",  "ERRORS"};
    for (int column = 0; column < 15; ++column)
        setHeaderData(column, Qt::Horizontal, QString::fromLatin1(headers[column]), Qt::EditRole);
    var_Proxy->setSourceModel(this);
}

bool KR_Model_Order::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Any role other than ROLE_NEW goes to the base class unchanged. Indexes of another model,
    // such as the proxy, are refused.
    if (role != ROLE_NEW)
        return QStandardItemModel::setData(index, value, role);
    if (!index.isValid() || index.model() != this)
        return false;
    switch (index.column()) {
    case COL_COLOUR: return func_SetColour(index, value);
    case COL_THICK: return func_SetThickness(index, value);
    case COL_TYPE: return func_SetType(index, value);
    default: return QStandardItemModel::setData(index, value, ROLE_NEW);
    }
}

bool KR_Model_Order::func_SetOwn(int pRow, int pColumn, const QVariant& pValue)
{
    // Writes through the base class, so a write to COL_THICK or COL_COLOUR here does not re-enter
    // the handlers.
    return QStandardItemModel::setData(index(pRow, pColumn), pValue, ROLE_NEW);
}

bool KR_Model_Order::func_SetColour(const QModelIndex& pIndex, const QVariant& pValue)
{
    // [material, ..., colour]; an empty list names neither.
    const QStringList values = pValue.toStringList();
    // The first entry is taken as the material and the last as the colour; with a single entry
    // both are that same text.
    if (values.isEmpty())
        return false;
    const int row = pIndex.row();
    const QString material = values.first().trimmed();
    const QString colour = values.last().trimmed();
    const double thickness = index(row, COL_THICK).data(ROLE_VALUE).toDouble();
    // With no thickness yet there is no slab to look up: the colour is stored and the SKU is
    // cleared. Only the SKU write decides the result.
    if (thickness == 0.0) {
        func_SetOwn(row, COL_COLOUR, colour);
        return func_SetOwn(row, COL_SKU, QString());
    }
    const QString sku = TQuenlow_NS::func_GetSlabSKU(material, colour, thickness);
    // The colour is written before the SKU. If the colour write fails, the old SKU stays.
    if (!func_SetOwn(row, COL_COLOUR, colour))
        return false;
    return func_SetOwn(row, COL_SKU, sku);
}

bool KR_Model_Order::func_SetThickness(const QModelIndex& pIndex, const QVariant& pValue)
{
    // [material, ..., thickness]; an empty list names neither.
    const QStringList values = pValue.toStringList();
    if (values.isEmpty())
        return false;
    const int row = pIndex.row();
    const QString material = values.first().trimmed();
    // A last entry that is not a number gives thickness 0.
    const double thickness = values.last().toDouble();
    const QString colour = index(row, COL_COLOUR).data(ROLE_VALUE).toString().trimmed();
    // With no colour yet the SKU is cleared, mirroring the missing-thickness case of
    // func_SetColour.
    if (colour.isEmpty()) {
        func_SetOwn(row, COL_THICK, thickness);
        return func_SetOwn(row, COL_SKU, QString());
    }
    const QString sku = TQuenlow_NS::func_GetSlabSKU(material, colour, thickness);
    if (!func_SetOwn(row, COL_THICK, thickness))
        return false;
    return func_SetOwn(row, COL_SKU, sku);
}

bool KR_Model_Order::func_SetType(const QModelIndex& pIndex, const QVariant& pValue)
{
    const int row = pIndex.row();
    QStringList upstands;
    // Without the part-type model the edges show their imported polish.
    const bool known = upstandTypes(upstands);
    // The match is case-sensitive. If the type list cannot be read, every type counts as upstand.
    // An upstand type clears the four edge corrections, so the imported polish shows; any other
    // type corrects all four to false.
    const bool upstand = !known || upstands.contains(pValue.toString(), Qt::CaseSensitive);
    for (int column = COL_AB; column <= COL_AD; ++column)
        setData(index(row, column), upstand ? QVariant() : QVariant(false), ROLE_NEW);
    return QStandardItemModel::setData(pIndex, pValue, ROLE_NEW);
}

QMap<QString, QVariantList> KR_Model_Order::func_Corrections() const
{
    QMap<QString, QVariantList> corrections;
    for (int row = 0; row < rowCount(); ++row) {
        QVariantList values;
        // Columns DXF to PATH give their ROLE_NEW values, then the error ids for flags 0 and 1
        // follow. Rows with the same part name share one key, and the last row wins.
        for (int column = COL_DXF; column < COL_ERRORS; ++column)
            values.append(index(row, column).data(ROLE_NEW));
        if (const KR_Item_Part_Errors* errors = func_GetErrorsItem(row, COL_ERRORS))
            values << QVariant(errors->func_GetErrorIds(0, true)) << QVariant(errors->func_GetErrorIds(1, true));
        corrections.insert(index(row, COL_PART).data(ROLE_VALUE).toString(), values);
    }
    return corrections;
}

KR_Item_Part_Errors* KR_Model_Order::func_GetErrorsItem(const QModelIndex& pIndex) const
{
    if (!pIndex.isValid() || pIndex.model() != this)
        return nullptr;
    // dynamic_cast returns null for a cell of any other item type.
    return dynamic_cast<KR_Item_Part_Errors*>(itemFromIndex(pIndex));
}

KR_Item_Part_Errors* KR_Model_Order::func_GetErrorsItem(int pRow, int pColumn) const
{
    // An out-of-range cell has no item, and the cast of null stays null.
    return dynamic_cast<KR_Item_Part_Errors*>(item(pRow, pColumn));
}

QList<QStandardItem*> func_CreateOrderRow(const QString& pPart, const QString& pIFS)
{
    // The new items belong to no model until the caller appends them.
    QList<QStandardItem*> row;
    auto* dxf = new KR_Item_Part_DXF(0);
    dxf->setData(var_IconDxfNone, Qt::DecorationRole);
    row << dxf << new KR_Item_Part(1) << new KR_Item_Part(2);
    for (int column = 3; column <= 5; ++column)
        row << new KR_Item_Part_Size(column);
    row << new KR_Item_Part_Colour(6) << new KR_Item_Part(7) << new KR_Item_Part_Type(8);
    for (int column = 9; column <= 12; ++column) {
        auto* edge = new KR_Item_Part_Edge(column);
        edge->setData(var_IconEdgeRaw, Qt::DecorationRole);
        row << edge;
    }
    row << new KR_Item_Part_Path(13) << new KR_Item_Part_Errors(14);

    // Defaults go in ROLE_DEF: false for the four edges, the given part and IFS, and 0.0 for the
    // three sizes. The colour, SKU, type, path and error cells get no default here.
    for (int column = 9; column <= 12; ++column)
        row.at(column)->setData(false, ROLE_DEF);
    row.at(1)->setData(pPart, ROLE_DEF);
    row.at(2)->setData(pIFS, ROLE_DEF);
    for (int column = 3; column <= 5; ++column)
        row.at(column)->setData(0.0, ROLE_DEF);
    return row;
}
} // namespace Order
