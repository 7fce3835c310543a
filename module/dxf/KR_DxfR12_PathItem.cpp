#include "KR_DxfR12_PathItem.h"

#include <QPen>

#include <algorithm>

KR_DxfR12_PathItem::KR_DxfR12_PathItem(const QPainterPath& pPath, QObject* pParent, QGraphicsItem* pParentItem)
    : QGraphicsPathItem(pPath, pParentItem)
    , QObject(pParent)
{
}

KR_DxfR12_PathItem::KR_DxfR12_PathItem(QObject* pParent, QGraphicsItem* pParentItem)
    : QGraphicsPathItem(pParentItem)
    , QObject(pParent)
{
}

QRectF KR_DxfR12_PathItem::boundingRect() const
{
    const QPen outline = pen();
    const QRectF rect = path().controlPointRect();
    if (outline.style() == Qt::NoPen || outline.widthF() == 0.0)
        return rect;
    // A mitred corner reaches out to the miter limit in pen widths; other
    // joins and caps to within half a width times the square root of two.
    const double reach = outline.joinStyle() == Qt::MiterJoin || outline.joinStyle() == Qt::SvgMiterJoin
                             ? outline.widthF() * std::max(1.0, outline.miterLimit())
                             : outline.widthF();
    return rect.adjusted(-reach, -reach, reach, reach);
}
