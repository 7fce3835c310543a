#ifndef KR_FEEDERITEM_REFERENCE_H
#define KR_FEEDERITEM_REFERENCE_H

#include "KR_Item_Base.h"

namespace Feeder
{
// The PROGRAM cell: the reference, the reworks flag (UserRole + 5, a red
// circle when set) and the priority (UserRole + 7).
class TQUENLOW_EXPORT KR_FeederItem_Reference : public KR_Item_Base
{
public:
    KR_FeederItem_Reference();

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    bool var_Reworks = false;
    int var_Priority = -1;
};
} // namespace Feeder

#endif // KR_FEEDERITEM_REFERENCE_H
