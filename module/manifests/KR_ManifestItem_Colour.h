#ifndef KR_MANIFESTITEM_COLOUR_H
#define KR_MANIFESTITEM_COLOUR_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// The materials, colours, codes and slab SKUs of an order or part.
class TQUENLOW_EXPORT KR_ManifestItem_Colour : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Colour(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_COLOUR_H
