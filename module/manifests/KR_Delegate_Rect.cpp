/*
 * Derives from the base delegate and overrides the date-text painting hook to return false without
 * painting anything.
 */
#include "KR_Delegate_Rect.h"

namespace Manifests
{
KR_Delegate_Rect::KR_Delegate_Rect(QObject* parent)
    : KR_Delegate_Base(parent)
{
}

bool KR_Delegate_Rect::func_PaintDateTexts(QPainter*, const QStyleOptionViewItem&, const QList<CellText>&) const
{
    return false;
}
} // namespace Manifests
