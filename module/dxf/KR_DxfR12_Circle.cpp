/*
 * Turns the owned circle item into a vertex marker. Painting first tries a stored picture from
 * KR_DxfR12_MarkerStamp, and falls back to the base circle painting for selected items or when no
 * picture matches.
 */
#include "KR_DxfR12_Circle.h"

#include "KR_DxfR12_MarkerStamp.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

KR_DxfR12_Circle::KR_DxfR12_Circle(const QPointF& pCentre, double pRadius, QObject* pParent, QGraphicsItem* pParentItem)
    : KR_DxfR12_CircleItem(pCentre, pRadius, pParentItem)
    , QObject(pParent)
{
}

KR_DxfR12_Circle::KR_DxfR12_Circle(double pX, double pY, double pW, double pH, QObject* pParent,
                                   QGraphicsItem* pParentItem)
    : KR_DxfR12_CircleItem(pX, pY, pW, pH, pParentItem)
    , QObject(pParent)
{
}

void KR_DxfR12_Circle::paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget)
{
    // A selected item keeps Qt's painting, selection frame included.
    const bool selected = pOption && (pOption->state & QStyle::State_Selected);
    // func_Paint returns false when no picture fits the rectangle, pen and brush; that case falls
    // back to the base painting.
    if (selected || !KR_DxfR12_MarkerStamp::func_Paint(pPainter, KR_DxfR12_MarkerStamp::ELLIPSE, rect(), pen(), brush()))
        KR_DxfR12_CircleItem::paint(pPainter, pOption, pWidget);
}
