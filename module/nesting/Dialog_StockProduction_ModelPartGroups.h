#ifndef DIALOG_STOCKPRODUCTION_MODELPARTGROUPS_H
#define DIALOG_STOCKPRODUCTION_MODELPARTGROUPS_H

#include "Dialog_StockProduction_ProxyPartGroups.h"

#include <QList>
#include <QStandardItemModel>

namespace Dialog_StockProduction
{
// Distinct stock parts with their size and the total quantity chosen.
class TQUENLOW_EXPORT KR_DialogModel_PartGroups : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DialogModel_PartGroups(QObject* parent);
    ~KR_DialogModel_PartGroups() override;

    QList<QStandardItem*> func_CreateRow() const;

    KR_DialogProxy_PartGroups* var_Proxy;

public slots:
    void slot_SetQty(QString pGroup, QString pPart, uint pQty);
};
} // namespace Dialog_StockProduction

#endif // DIALOG_STOCKPRODUCTION_MODELPARTGROUPS_H
