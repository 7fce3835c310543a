#ifndef KR_PROXYMODEL_PARTS_H
#define KR_PROXYMODEL_PARTS_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QSize>
#include <QSortFilterProxyModel>
#include <QString>

namespace Manifests
{
// The parts the parts table shows: one order's parts (or all of them),
// without the nested ones unless asked, by material, colour and box.
class TQUENLOW_EXPORT KR_ProxyModel_Parts : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    KR_ProxyModel_Parts(QObject* parent, bool allOrders);

    void func_InvalidateFilter();
    void func_SetFilter(bool pShowFinished);
    void func_SetFilter(const QString& pMaterial, const QString& pColour);
    void func_SetFilter(const QSize& pSize);
    void func_SetManifestOrder(const QDate& pDate, const QString& pOrder);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool var_AllOrders;
    bool var_ShowFinished = false;
    QDate var_Manifest;
    QString var_Order;
    QString var_Material;
    QString var_Colour;
    QSize var_BoundBox{-1, -1};

signals:
    void signal_ProxyFiltering(bool pBegin, int pVisibleRows);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    template <typename Change> void func_Refilter(Change pChange);
};
} // namespace Manifests

#endif // KR_PROXYMODEL_PARTS_H
