#ifndef KR_PROXYMODEL_MANIFESTS_H
#define KR_PROXYMODEL_MANIFESTS_H

#include "TovikQuenlow_global.h"

#include <QSize>
#include <QSortFilterProxyModel>
#include <QString>

namespace Manifests
{
// The orders the manifest tree shows: finished orders on request, by
// material and colour, and by a box one of the order's parts must fit.
// Date rows are always shown. Sorts by the cells' sort values.
class TQUENLOW_EXPORT KR_ProxyModel_Manifests : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_Manifests(QObject* parent = nullptr);

    bool var_ShowFinished = false;
    QString var_Material;
    QString var_Colour;
    QSize var_BoundBox{-1, -1};

public slots:
    void slot_InvalidateFilter();
    void slot_SetFilter(bool pFinished);
    void slot_SetFilter(const QString& pMaterial, const QString& pColour);
    void slot_SetFilter(const QSize& pSize);

signals:
    void signal_ProxyFiltering(bool pBegin, int pVisibleRows);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

// True when one of the sizes fits the box either way round; false for none.
TQUENLOW_EXPORT bool func_AnySizeFits(const QList<QSize>& pSizes, const QSize& pBox);
} // namespace Manifests

#endif // KR_PROXYMODEL_MANIFESTS_H
