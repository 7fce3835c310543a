#ifndef KR_MANIFESTITEM_ACTIVITY_H
#define KR_MANIFESTITEM_ACTIVITY_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// Who works on the order or part, as project or nesting work.
class TQUENLOW_EXPORT KR_ManifestItem_Activity : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Activity(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_ACTIVITY_H
