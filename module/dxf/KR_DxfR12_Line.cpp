/*
 * Joins the line item with a QObject so that pParent owns it and deletes it along with itself.
 */
#include "KR_DxfR12_Line.h"

KR_DxfR12_Line::KR_DxfR12_Line(double pX1, double pY1, double pX2, double pY2, QObject* pParent,
                               QGraphicsItem* pParentItem)
    : KR_DxfR12_LineItem(pX1, pY1, pX2, pY2, pParentItem)
    , QObject(pParent)
{
}
