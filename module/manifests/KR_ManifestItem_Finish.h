#ifndef KR_MANIFESTITEM_FINISH_H
#define KR_MANIFESTITEM_FINISH_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// Whether an order's parts are checked and nested.
class TQUENLOW_EXPORT KR_ManifestItem_Finish : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Finish(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_FINISH_H
