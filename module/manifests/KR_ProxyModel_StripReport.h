#ifndef KR_PROXYMODEL_STRIPREPORT_H
#define KR_PROXYMODEL_STRIPREPORT_H

#include "TovikQuenlow_global.h"

#include <QSortFilterProxyModel>

// One view of the strips report: the standard upstands or the mini / maxi
// ones. Colour groups show the totals and the ticks of their shown orders.
class TQUENLOW_EXPORT KR_ProxyModel_StripReport : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    KR_ProxyModel_StripReport(QObject* parent, bool pStandard);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    bool var_IsStandard = true;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    // The derived check state of a group row from its shown orders.
    Qt::CheckState func_GroupCheckState(const QModelIndex& pGroup) const;
    void func_GroupChanged(const QModelIndex& pGroup);
};

#endif // KR_PROXYMODEL_STRIPREPORT_H
