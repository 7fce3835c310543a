#ifndef KR_MODEL_STRIPREPORT_H
#define KR_MODEL_STRIPREPORT_H

#include "TovikQuenlow_global.h"

#include "KR_ProxyModel_StripReport.h"

#include <QStandardItemModel>

// The strips report: colour groups holding one row per order, with the
// standard and the mini / maxi view over it.
class TQUENLOW_EXPORT KR_Model_StripReport : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_Model_StripReport(QObject* parent = nullptr);
    ~KR_Model_StripReport() override;

    KR_ProxyModel_StripReport var_Proxy_STD;
    KR_ProxyModel_StripReport var_Proxy_NON;

    // A new colour group row with its text in column 0.
    static QList<QStandardItem*> func_CreateGroupRow(const QString& pColour);
    // Sets column 5 of every group: "STD", "NON" or "BOTH" by its orders.
    void func_SetGroupKinds();
    // The number of part names over the orders a view shows.
    static int func_LabelQty(const QSortFilterProxyModel* pProxy);
};

#endif // KR_MODEL_STRIPREPORT_H
