#include "KR_DxfR12_PathItem.h"

#include "KR_DxfR12_OutlineStamp.h"
#include "KR_DxfR12_SmallPaint.h"

#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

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
    const double reach = KR_DxfR12_SmallPaint::func_PenReach(outline, outline.widthF());
    return rect.adjusted(-reach, -reach, reach, reach);
}

void KR_DxfR12_PathItem::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    const QPainterPath& outline = path();
    const QPen outlinePen = pen();
    if ((pOption->state & QStyle::State_Selected) || outline.isEmpty()) {
        QGraphicsPathItem::paint(pPainter, pOption, pWidget);
        return;
    }
    // Outlines drawn two pixels across or more, or through a turning view,
    // are stroked by Qt as they stand.
    const QTransform transform = pPainter->worldTransform();
    const QRectF onScreen = transform.mapRect(outline.controlPointRect());
    if (!outlinePen.isCosmetic() || outlinePen.style() == Qt::NoPen || transform.type() > QTransform::TxScale
        || std::max(onScreen.width(), onScreen.height()) >= 2.0) {
        // Moving the first point onto itself gives the copy data of its own.
        QPainterPath passing = outline;
        const QPainterPath::Element first = passing.elementAt(0);
        passing.setElementPositionAt(0, first.x, first.y);
        pPainter->setPen(outlinePen);
        pPainter->setBrush(brush());
        pPainter->drawPath(passing);
        return;
    }
    // A smaller one, the most of a drawing shown whole, is made of straight
    // pieces on the screen's pixels first: the pen then follows them instead
    // of offsetting every tiny curve, which is slow and leaves holes and
    // notches in the dot such an outline shows as. Such dots are mostly
    // copies of a few forms, and are painted from pictures of them.
    const QList<QPolygonF> pieces = outline.toSubpathPolygons(transform);
    pPainter->setWorldTransform(QTransform());
    KR_DxfR12_OutlineStamp::func_Paint(pPainter, pieces, outline.fillRule(), outlinePen, brush());
    pPainter->setWorldTransform(transform);
}
