#ifndef KR_PROXYMODEL_STRIPS_H
#define KR_PROXYMODEL_STRIPS_H

#include "TovikQuenlow_global.h"

#include <QSortFilterProxyModel>

namespace Nesting
{
// The strips of one group: a negative filter shows all, 0 none.
class TQUENLOW_EXPORT KR_ProxyModel_Strips : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_Strips(QObject* parent);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void func_SetGroupFilter(int pGroupId);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    int var_GroupFilter = 0;
};
} // namespace Nesting

#endif // KR_PROXYMODEL_STRIPS_H
