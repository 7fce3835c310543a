#ifndef KR_MODEL_SLABSTOCK_H
#define KR_MODEL_SLABSTOCK_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

// The slab stock as twelve typed columns, filled by its query model.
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

    explicit KR_Model_SlabStock(QObject* pParent = nullptr);

    // Appends the rows of cells (the model takes them) as one insertion at
    // the end: views and proxies hear of them once, not once per row.
    void func_AppendRows(const QList<QList<QStandardItem*>>& pRows);
};

#endif // KR_MODEL_SLABSTOCK_H
