#ifndef KR_PROXYMODEL_SLABSTOCK_H
#define KR_PROXYMODEL_SLABSTOCK_H

#include "KR_ProxyModel.h"

#include <QPointer>

class KR_Model_SlabStock;

// A view of the slab stock filtered by the accepted values of one column and
// sorted by colour then SKU (sizes numerically first).
class TQUENLOW_EXPORT KR_ProxyModel_SlabStock : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_SlabStock(QObject* pParent = nullptr);

    void setSourceModel(QAbstractItemModel* pSourceModel) override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    // What func_CompareValues gives when it cannot compare the two cells.
    static constexpr int var_NoFastCompare = 2;
    // The order of two cells of plain slab-stock columns (-1, 0 or 1) by the
    // values they hold, trimmed texts compared case-sensitively when
    // pTrimmed; var_NoFastCompare for other cells and values.
    int func_CompareValues(const QModelIndex& pLeft, const QModelIndex& pRight, bool pTrimmed) const;
    bool func_LessThan_ColourSKU(const QModelIndex& pLeft, const QModelIndex& pRight) const;

    // The source model when it is a slab model: found once, not at every
    // one of a sort's many comparisons.
    QPointer<const KR_Model_SlabStock> var_SlabModel;
};

#endif // KR_PROXYMODEL_SLABSTOCK_H
