#ifndef KR_SQLQUERYMODEL_FEEDER_H
#define KR_SQLQUERYMODEL_FEEDER_H

#include "KR_SqlQueryModel.h"

class KR_Model_Feeder;
class KR_ProxyModel_Feeder;

// Model 6: the feeder view, rebuilt at every load into a KR_Model_Feeder;
// proxy 1 shows the heap (line id "0"), line proxies a line's programs.
class TQUENLOW_EXPORT KR_SqlQueryModel_Feeder : public KR_SqlQueryModel
{
    Q_OBJECT

public:
    explicit KR_SqlQueryModel_Feeder(QObject* parent = nullptr);

    void func_FillModel() override;
    // A new proxy (a child of this model) of the programs of pLineId.
    KR_ProxyModel_Feeder* func_CreateLineProxy(const QString& pLineId);
    KR_Model_Feeder* func_GetFeederModel() const;
};

#endif // KR_SQLQUERYMODEL_FEEDER_H
