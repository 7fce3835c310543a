#ifndef DIALOG_STOCKPRODUCTION_PROXYPARTS_H
#define DIALOG_STOCKPRODUCTION_PROXYPARTS_H

#include "KR_ProxyModel.h"

namespace Dialog_StockProduction
{
// The variants of one group and part; none while either is empty.
class TQUENLOW_EXPORT KR_DialogProxy_Parts : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_DialogProxy_Parts(QObject* parent);

    QString var_FilterGroup;
    QString var_FilterPart;

public slots:
    void slot_SetFilter(QString pGroup, QString pPart);
    void slot_InvalidateFilter();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};
} // namespace Dialog_StockProduction

#endif // DIALOG_STOCKPRODUCTION_PROXYPARTS_H
