/*
 * Filters the manifest tree: date rows always pass, and order rows pass by status, material,
 * colour and a bounding box. Each filter setter returns early when nothing changed. Otherwise it
 * wraps the re-filter in signal_ProxyFiltering, first with true and 0, then with false and the
 * resulting top-level row count.
 */
#include "KR_ProxyModel_Manifests.h"

#include "KR_Manifests.h"

namespace Manifests
{
bool func_AnySizeFits(const QList<QSize>& pSizes, const QSize& pBox)
{
    const int W = pBox.width();
    const int H = pBox.height();
    for (const QSize& size : pSizes) {
        const int w = size.width();
        const int h = size.height();
        // A size fits either straight or turned a quarter. For 300 x 100 in a 200 x 400 box, the
        // straight test fails because 300 > 200, but turned it fits, since 100 <= 200 and 300 <=
        // 400.
        if ((w <= W && h <= H) || (h <= W && w <= H))
            return true;
    }
    return false;
}

KR_ProxyModel_Manifests::KR_ProxyModel_Manifests(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Sorting reads UserRole + 7 rather than the display text.
    setSortRole(Qt::UserRole + 7);
}

void KR_ProxyModel_Manifests::slot_InvalidateFilter()
{
    emit signal_ProxyFiltering(true, 0);
    invalidateRowsFilter();
    emit signal_ProxyFiltering(false, rowCount());
}

void KR_ProxyModel_Manifests::slot_SetFilter(bool pFinished)
{
    if (pFinished == var_ShowFinished)
        return;
    emit signal_ProxyFiltering(true, 0);
    var_ShowFinished = pFinished;
    invalidateRowsFilter();
    emit signal_ProxyFiltering(false, rowCount());
}

void KR_ProxyModel_Manifests::slot_SetFilter(const QString& pMaterial, const QString& pColour)
{
    if (pMaterial == var_Material && pColour == var_Colour)
        return;
    emit signal_ProxyFiltering(true, 0);
    var_Material = pMaterial;
    var_Colour = pColour;
    invalidateRowsFilter();
    emit signal_ProxyFiltering(false, rowCount());
}

void KR_ProxyModel_Manifests::slot_SetFilter(const QSize& pSize)
{
    if (pSize == var_BoundBox)
        return;
    emit signal_ProxyFiltering(true, 0);
    var_BoundBox = pSize;
    invalidateRowsFilter();
    emit signal_ProxyFiltering(false, rowCount());
}

bool KR_ProxyModel_Manifests::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // Top-level date rows are never hidden.
    if (!source_parent.isValid())
        return true;
    const QAbstractItemModel* model = sourceModel();
    auto cell = [&](int pColumn, int pRole) { return model->index(source_row, pColumn, source_parent).data(pRole); };
    const bool rework = cell(0, Qt::UserRole + 12).toBool();
    const int status = cell(1, Qt::UserRole).toInt();
    const int nesting = cell(2, Qt::UserRole + 9).toInt();
    // Rows flagged in column 0 under UserRole + 12 skip this check and stay visible even while
    // finished rows are hidden.
    if (!rework && !var_ShowFinished) {
        if (status == OS_REMOVED || status == OS_DISPACHED || status == OS_PRODUCED || nesting == 2)
            return false;
    }
    if (!var_Material.isEmpty() && !cell(4, Qt::UserRole + 8).toStringList().contains(var_Material))
        return false;
    if (!var_Colour.isEmpty() && !cell(4, Qt::UserRole + 9).toStringList().contains(var_Colour))
        return false;
    // A negative width or height switches the size filter off.
    if (var_BoundBox.width() < 0 || var_BoundBox.height() < 0)
        return true;
    QList<QSize> sizes = cell(5, Qt::UserRole + 8).value<QList<QSize>>();
    // With finished rows shown, the second size list under UserRole + 9 is tested as well.
    if (var_ShowFinished)
        sizes += cell(5, Qt::UserRole + 9).value<QList<QSize>>();
    return func_AnySizeFits(sizes, var_BoundBox);
}
} // namespace Manifests
