#ifndef KR_ITEM_STDPRG_MANIFESTS_H
#define KR_ITEM_STDPRG_MANIFESTS_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QMap>
#include <QStandardItem>

// A standing program's manifests: date -> order -> reworks; shown as
// "dd-MM-yyyy" or "dd-MM-yyyy (<reworks>)" per date, joined by ", ".
class TQUENLOW_EXPORT KR_Item_StdPrg_Manifests : public QStandardItem
{
public:
    KR_Item_StdPrg_Manifests();
    ~KR_Item_StdPrg_Manifests() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QMap<QDate, QMap<QString, int>> var_Manifests;
};

#endif // KR_ITEM_STDPRG_MANIFESTS_H
