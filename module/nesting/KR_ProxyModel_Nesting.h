#ifndef KR_PROXYMODEL_NESTING_H
#define KR_PROXYMODEL_NESTING_H

#include "KR_Nesting_MDPack.h"

#include <QSortFilterProxyModel>
#include <QStringList>

namespace Nesting
{
// Rows are numbered from 1 in the vertical header of every nesting proxy.
QVariant func_NestingHeaderData(const QSortFilterProxyModel* pProxy, int section, Qt::Orientation orientation,
                                int role);

// One list of the nesting parts: the rows whose TYPE is one of the types
// (every row while none is set), sorted by manifest, order and part.
class TQUENLOW_EXPORT KR_ProxyModel_Nesting : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_Nesting(QObject* parent);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void func_SetTypes(const QStringList& pTypes);
    // Whether the list shows that row of the nesting model.
    bool func_Lists(int pSourceRow) const { return filterAcceptsRow(pSourceRow, QModelIndex()); }
    KR_Nesting_MDPack func_GetMetaData(int pRow) const;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    QStringList var_Types;
};
} // namespace Nesting

#endif // KR_PROXYMODEL_NESTING_H
