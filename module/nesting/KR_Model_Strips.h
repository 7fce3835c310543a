#ifndef KR_MODEL_STRIPS_H
#define KR_MODEL_STRIPS_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

namespace Nesting
{
class KR_ProxyModel_Strips;
}

// The parts of each upstand strip group, shown one group at a time.
class TQUENLOW_EXPORT KR_Model_Strips : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_Model_Strips(QObject* parent);
    ~KR_Model_Strips() override;

    static QList<QStandardItem*> func_CreateRow();
    void func_Clear();
    Nesting::KR_ProxyModel_Strips* func_GetProxy(int pId) const;

signals:
    void signal_UpdateModel(bool pStarted);

private:
    QList<Nesting::KR_ProxyModel_Strips*> var_Proxies;
};

#endif // KR_MODEL_STRIPS_H
