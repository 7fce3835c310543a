#ifndef KR_ORDERFIXTURES_H
#define KR_ORDERFIXTURES_H

// Registry models of fixed rows for the order tests: part types, order and
// part errors and a small slab stock, without a database.

#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStandardItemModel>
#include <QVariantList>

namespace KR_OrderFixtures
{
// A query model whose result is the given rows.
class RowsModel : public KR_SqlQueryModel
{
public:
    explicit RowsModel(const QList<QVariantList>& pRows)
        : var_Rows(pRows)
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(var_Rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || var_Rows.isEmpty() ? 0 : int(var_Rows.first().size());
    }
    bool canFetchMore(const QModelIndex&) const override { return false; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return var_Rows.value(index.row()).value(index.column());
    }

    QList<QVariantList> var_Rows;
};

// NAME, IS_UPSTAND, IS_STANDARD_UPSTAND.
inline void registerPartTypes()
{
    TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES,
                                  new RowsModel({{QStringLiteral("Worktop"), 0, 0},
                                                 {QStringLiteral("Upstand"), 1, 1},
                                                 {QStringLiteral(" Splashback "), 1, 0},
                                                 {QStringLiteral("Plinth"), 0, 0}}));
}

// ID, NAME, DESCRIPTION rows for the ids, listed out of order.
inline void registerErrors(int pKey, const QList<uint>& pIds)
{
    QList<QVariantList> rows;
    for (uint id : pIds)
        rows.append({id, QStringLiteral("Error %1").arg(id), QStringLiteral("About %1").arg(id)});
    TQuenlow_NS::func_SetSqlModel(pKey, new RowsModel(rows));
}

// Slab rows: SKU, MATERIAL, COLOUR, THK; the stored values in UserRole + 1 of
// the twelve stock columns.
struct Slab
{
    QString sku;
    QString material;
    QString colour;
    double thickness;
};

inline void registerStock(const QList<Slab>& pSlabs)
{
    auto* stock = new KR_SqlQueryModel();
    stock->var_ItemModel = new QStandardItemModel(0, 12, stock);
    for (const Slab& slab : pSlabs) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 12; ++column)
            row.append(new QStandardItem());
        row[0]->setData(slab.sku, Qt::DisplayRole);
        row[0]->setData(slab.sku, Qt::UserRole + 1);
        row[1]->setData(slab.material, Qt::UserRole + 1);
        row[2]->setData(slab.colour, Qt::UserRole + 1);
        row[7]->setData(slab.thickness, Qt::UserRole + 1);
        stock->var_ItemModel->appendRow(row);
    }
    TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
}

inline void clearRegistry()
{
    TQuenlow_NS::func_ClearSqlModels();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The route table of the office client.
inline void fillRoutes()
{
    TQuenlow_NS::var_OrderPaths = {{0, {QStringLiteral("AUTO"), QString(), QString(), QString()}},
                                   {1, {QStringLiteral("JET"), QStringLiteral("JET"), QStringLiteral("JET"), QString()}},
                                   {2, {QStringLiteral("CNC"), QStringLiteral("CNC"), QStringLiteral("CNC"), QString()}},
                                   {3, {QStringLiteral("JET - CNC"), QStringLiteral("JET,CNC"), QStringLiteral("JET - CNC"), QString()}},
                                   {4, {QStringLiteral("CNC - JET"), QStringLiteral("CNC,JET"), QStringLiteral("CNC - JET"), QString()}}};
}
} // namespace KR_OrderFixtures

#endif // KR_ORDERFIXTURES_H
