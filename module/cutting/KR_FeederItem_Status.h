#ifndef KR_FEEDERITEM_STATUS_H
#define KR_FEEDERITEM_STATUS_H

#include "KR_Item_Base.h"

namespace Feeder
{
// The STATUS cell: 0 released, 1 blocked; shown only through its box roles
// ("RELEASED" dark green, "BLOCKED" red).
class TQUENLOW_EXPORT KR_FeederItem_Status : public KR_Item_Base
{
public:
    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Feeder

#endif // KR_FEEDERITEM_STATUS_H
