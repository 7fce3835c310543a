#ifndef KR_MANIFESTITEM_SIZE_H
#define KR_MANIFESTITEM_SIZE_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// A part's length or width in millimetres, shown in the display units.
class TQUENLOW_EXPORT KR_ManifestItem_Size : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Size(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_SIZE_H
