/*
 * Turns off the base delegate's boxed texts: each painter returns false, so part cells fall back
 * to the stock item painting, while date and order cells keep only their shading or frame.
 */
#include "KR_Delegate_Cell.h"

namespace Manifests
{
KR_Delegate_Cell::KR_Delegate_Cell(QObject* parent)
    : KR_Delegate_Base(parent)
{
}

bool KR_Delegate_Cell::func_PaintDateTexts(QPainter*, const QStyleOptionViewItem&, const QList<CellText>&) const
{
    return false;
}

bool KR_Delegate_Cell::func_PaintOrderTexts(QPainter*, const QStyleOptionViewItem&, const QList<CellText>&) const
{
    return false;
}

bool KR_Delegate_Cell::func_PaintPartTexts(QPainter*, const QStyleOptionViewItem&, const QList<CellText>&) const
{
    return false;
}
} // namespace Manifests
