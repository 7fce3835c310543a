#ifndef KR_PROXYMODEL_SLABSTOCK_H
#define KR_PROXYMODEL_SLABSTOCK_H

#include "KR_ProxyModel.h"

// A view of the slab stock filtered by the accepted values of one column and
// sorted by colour then SKU (sizes numerically first).
class TQUENLOW_EXPORT KR_ProxyModel_SlabStock : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_SlabStock(QObject* pParent = nullptr);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    bool func_LessThan_ColourSKU(const QModelIndex& pLeft, const QModelIndex& pRight) const;
};

#endif // KR_PROXYMODEL_SLABSTOCK_H
