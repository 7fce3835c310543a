#ifndef KR_MANIFESTITEM_FILE_H
#define KR_MANIFESTITEM_FILE_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// Whether the order's project folder or the part's drawing was found.
class TQUENLOW_EXPORT KR_ManifestItem_File : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_File(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_FILE_H
