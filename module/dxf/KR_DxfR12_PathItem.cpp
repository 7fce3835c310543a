#include "KR_DxfR12_PathItem.h"

#include "KR_DxfR12_SmallPaint.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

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
    const double reach = KR_DxfR12_SmallPaint::func_PenReach(outline, outline.widthF());
    return rect.adjusted(-reach, -reach, reach, reach);
}

void KR_DxfR12_PathItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    QPainterPath passing = path();
    if ((pOption->state & QStyle::State_Selected) || passing.isEmpty()) {
        QGraphicsPathItem::paint(pPainter, pOption, pWidget);
        return;
    }
    // Moving the first point onto itself gives the copy data of its own.
    const QPainterPath::Element first = passing.elementAt(0);
    passing.setElementPositionAt(0, first.x, first.y);
    pPainter->setPen(pen());
    pPainter->setBrush(brush());
    pPainter->drawPath(passing);
}
