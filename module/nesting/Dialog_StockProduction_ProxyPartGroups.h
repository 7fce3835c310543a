#ifndef DIALOG_STOCKPRODUCTION_PROXYPARTGROUPS_H
#define DIALOG_STOCKPRODUCTION_PROXYPARTGROUPS_H

#include "KR_ProxyModel.h"

namespace Dialog_StockProduction
{
// The stock parts of the include dialog, sortable.
class TQUENLOW_EXPORT KR_DialogProxy_PartGroups : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_DialogProxy_PartGroups(QObject* parent);
};
} // namespace Dialog_StockProduction

#endif // DIALOG_STOCKPRODUCTION_PROXYPARTGROUPS_H
