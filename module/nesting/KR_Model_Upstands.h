/*
 * Declares the upstand model and its two proxy pointers, which the constructor creates and the
 * destructor releases with deleteLater.
 */
#ifndef KR_MODEL_UPSTANDS_H
#define KR_MODEL_UPSTANDS_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

namespace Nesting
{
class KR_ProxyModel_Upstands;
}

// The upstand strip groups; proxy 0 the standard widths, proxy 1 the others.
class TQUENLOW_EXPORT KR_Model_Upstands : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_Model_Upstands(QObject* parent);
    ~KR_Model_Upstands() override;

    static QList<QStandardItem*> func_CreateRow();
    void func_Clear();
    Nesting::KR_ProxyModel_Upstands* func_GetProxy(int pId) const;

signals:
    void signal_UpdateModel(bool pStarted);

private:
    // Set in the constructor's initializer list and never null afterwards; it is returned for id
    // 0, and var_Proxy1 for id 1.
    Nesting::KR_ProxyModel_Upstands* var_Proxy0;
    Nesting::KR_ProxyModel_Upstands* var_Proxy1;
};

#endif // KR_MODEL_UPSTANDS_H
