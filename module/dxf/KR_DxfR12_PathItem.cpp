#include "KR_DxfR12_PathItem.h"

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
