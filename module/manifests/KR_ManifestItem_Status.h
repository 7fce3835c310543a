#ifndef KR_MANIFESTITEM_STATUS_H
#define KR_MANIFESTITEM_STATUS_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// The order's or part's state.
class TQUENLOW_EXPORT KR_ManifestItem_Status : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Status(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_STATUS_H
