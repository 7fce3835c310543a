/*
 * Declares the suspension cell, a base-cell subclass that only overrides data() to derive its
 * boxes and tooltip.
 */
#ifndef KR_MANIFESTITEM_NOTES_H
#define KR_MANIFESTITEM_NOTES_H

#include "KR_ManifestItem_Base.h"

namespace Manifests
{
// An order's suspension.
class TQUENLOW_EXPORT KR_ManifestItem_Notes : public KR_ManifestItem_Base
{
public:
    explicit KR_ManifestItem_Notes(int pKind);

    QVariant data(int role = Qt::UserRole + 1) const override;
};
} // namespace Manifests

#endif // KR_MANIFESTITEM_NOTES_H
