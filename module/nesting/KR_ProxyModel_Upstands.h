#ifndef KR_PROXYMODEL_UPSTANDS_H
#define KR_PROXYMODEL_UPSTANDS_H

#include "TovikQuenlow_global.h"

#include <QSortFilterProxyModel>

namespace Nesting
{
// The upstand strip groups of standard widths (mode 0) or of all other widths.
class TQUENLOW_EXPORT KR_ProxyModel_Upstands : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    KR_ProxyModel_Upstands(QObject* parent, int pMode);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static void func_SetStdWidths(const QList<double>& pWidths);
    static QList<double> var_StdWidths;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    int var_Mode;
};
} // namespace Nesting

#endif // KR_PROXYMODEL_UPSTANDS_H
