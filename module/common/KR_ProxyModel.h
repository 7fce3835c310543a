#ifndef KR_PROXYMODEL_H
#define KR_PROXYMODEL_H

#include "TovikQuenlow_global.h"

#include <QMap>
#include <QSortFilterProxyModel>
#include <QStringList>

// Base sort and filter proxy: a filter switch, accepted values per column for
// the subclasses' row filters, and rows numbered from 1 in the vertical header.
class TQUENLOW_EXPORT KR_ProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel(QObject* parent = nullptr);
    ~KR_ProxyModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Re-filters when the filter is switched on.
    virtual void func_UpdateFilter();

    // Sets a column's accepted values; neither switches the filter on nor re-filters.
    void func_SetFilter(int pColumn, const QStringList& pValues);
    // func_SetFilter on the lowest column that has an entry; nothing when none has.
    void func_SetFirstFilter(const QStringList& pValues);
    void func_RemoveFilter(int pColumn);

    bool var_FilterActive = false;
    QMap<int, QStringList> var_Filters;
};

#endif // KR_PROXYMODEL_H
