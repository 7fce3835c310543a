/*
 * Hands the graphics parent to the item and the owner to QObject.
 */
#include "KR_DxfR12_Polyline.h"

KR_DxfR12_Polyline::KR_DxfR12_Polyline(QObject* pParent, QGraphicsItem* pParentItem)
    : KR_DxfR12_PolylineItem(pParentItem)
    , QObject(pParent)
{
}
