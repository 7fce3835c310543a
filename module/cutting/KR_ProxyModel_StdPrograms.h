#ifndef KR_PROXYMODEL_STDPROGRAMS_H
#define KR_PROXYMODEL_STDPROGRAMS_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QSortFilterProxyModel>

// The standing programs as the filters of their dialog show them: by
// material, colour, thickness, manifest date and order (an empty text or an
// invalid date filters nothing). Rows with reworks sort first.
class TQUENLOW_EXPORT KR_ProxyModel_StdPrograms : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_ProxyModel_StdPrograms(QObject* parent = nullptr);
    ~KR_ProxyModel_StdPrograms() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString var_Filter_Material;
    QString var_Filter_Colour;
    QString var_Filter_Thickness;
    QDate var_Filter_Manifest;
    QString var_Filter_Order;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

#endif // KR_PROXYMODEL_STDPROGRAMS_H
