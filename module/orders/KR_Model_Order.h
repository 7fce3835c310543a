#ifndef KR_MODEL_ORDER_H
#define KR_MODEL_ORDER_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QStandardItemModel>
#include <QString>
#include <QVariantList>

namespace Order
{
class KR_Item_Part_Errors;
class KR_ProxyModel_Order;

// The parts of the open order, one row per part, fifteen columns of
// KR_Item_Part cells. A correction (ROLE_NEW) of the thickness or the colour
// also picks the matching slab; one of the type decides whether the edges
// keep their imported polish.
class TQUENLOW_EXPORT KR_Model_Order : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        COL_DXF = 0,
        COL_PART = 1,
        COL_IFS = 2,
        COL_LENGHT = 3,
        COL_WIDTH = 4,
        COL_THICK = 5,
        COL_COLOUR = 6,
        COL_SKU = 7,
        COL_TYPE = 8,
        COL_AB = 9,
        COL_BC = 10,
        COL_CD = 11,
        COL_AD = 12,
        COL_PATH = 13,
        COL_ERRORS = 14
    };

    explicit KR_Model_Order(QObject* parent = nullptr);

    // Takes source indexes of this model.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // What the user has changed in the rows: per part, each column's
    // correction (ROLE_NEW) and the ids of the part's set error flags. Two
    // results are equal when the rows hold the same changes.
    QMap<QString, QVariantList> func_Corrections() const;

    // The errors item of the cell; null for any other cell.
    KR_Item_Part_Errors* func_GetErrorsItem(const QModelIndex& pIndex) const;
    KR_Item_Part_Errors* func_GetErrorsItem(int pRow, int pColumn) const;

    KR_ProxyModel_Order* var_Proxy;

private:
    bool func_SetOwn(int pRow, int pColumn, const QVariant& pValue);
    bool func_SetColour(const QModelIndex& pIndex, const QVariant& pValue);
    bool func_SetThickness(const QModelIndex& pIndex, const QVariant& pValue);
    bool func_SetType(const QModelIndex& pIndex, const QVariant& pValue);
};

// The fifteen cells of a new part row with their defaults, in column order;
// the caller appends them as a row.
TQUENLOW_EXPORT QList<QStandardItem*> func_CreateOrderRow(const QString& pPart, const QString& pIFS);
} // namespace Order

#endif // KR_MODEL_ORDER_H
