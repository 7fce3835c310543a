#ifndef KR_MANIFESTITEM_THICK_H
#define KR_MANIFESTITEM_THICK_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// The thicknesses of an order's parts or a part, framed in the thickness colours.
class TQUENLOW_EXPORT KR_ManifestItem_Thick : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Thick(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_THICK_H
