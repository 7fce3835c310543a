#ifndef KR_MANIFESTITEM_ROOT_H
#define KR_MANIFESTITEM_ROOT_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// The first cell of a row: the manifest date, order and part, with the check box.
class TQUENLOW_EXPORT KR_ManifestItem_Root : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Root(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_ROOT_H
