#ifndef KR_FEEDERITEM_MANIFETS_H
#define KR_FEEDERITEM_MANIFETS_H

#include "KR_Item_Base.h"

namespace Feeder
{
// The MANIFESTS cell: a list of dates, shown once each in date order as
// "dd-MM-yyyy" (invalid dates as one "00-00-0000", first), joined by ", ".
class TQUENLOW_EXPORT KR_FeederItem_Manifets : public KR_Item_Base
{
public:
    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Feeder

#endif // KR_FEEDERITEM_MANIFETS_H
