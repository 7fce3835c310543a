/*
 * Implements the per-entity switch that slots from the drawing's signals drive. It keeps an
 * activity flag, thickens or thins the pen of the entity's graphics item to highlight it, and
 * shows or hides that item. On destruction it unregisters itself from every loop group that holds
 * it.
 */
#include "KR_DxfR12_Active.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Loop.h"
#include "KR_ModuleSettings.h"

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QPen>

KR_DxfR12_Active::KR_DxfR12_Active(int pType)
    : QObject(nullptr)
    , var_Type(pType)
{
}

KR_DxfR12_Active::~KR_DxfR12_Active()
{
    // Each group is told to forget this switch, so no group keeps a pointer to it after it is
    // gone.
    for (KR_DxfR12_Loop* group : std::as_const(var_Groups))
        group->func_Forget(this);
}

void KR_DxfR12_Active::slot_SetActivate(bool pValue)
{
    var_Active = pValue;
}

void KR_DxfR12_Active::slot_SetHighlight(bool pValue)
{
    if (!var_Item)
        return;
    // Width 0 gives Qt's cosmetic one-pixel pen, so turning the highlight off returns to a
    // hairline at any zoom.
    const qreal width = pValue ? TQuenlow_NS::var_DxfHighlightedPenThickeness : 0.0;
    const int itemType = var_Item->type();
    // The entity type and the item's Qt type must both match before the static_cast. An item of
    // any other kind is left unchanged.
    if (var_Type == Dxf_R12::LINE && itemType == QGraphicsLineItem::Type) {
        auto* item = static_cast<QGraphicsLineItem*>(var_Item);
        QPen pen = item->pen();
        pen.setWidthF(width);
        item->setPen(pen);
        return;
    }
    const bool ellipse = (var_Type == Dxf_R12::ARC || var_Type == Dxf_R12::CIRCLE)
                         && itemType == QGraphicsEllipseItem::Type;
    const bool path = var_Type == Dxf_R12::POLYLINE && itemType == QGraphicsPathItem::Type;
    if (ellipse || path) {
        // Ellipse and path items share QAbstractGraphicsShapeItem's pen, so one cast serves arcs,
        // circles and polylines.
        auto* item = static_cast<QAbstractGraphicsShapeItem*>(var_Item);
        QPen pen = item->pen();
        pen.setWidthF(width);
        item->setPen(pen);
    }
}

void KR_DxfR12_Active::slot_SetVisible(bool pValue)
{
    if (var_Item)
        var_Item->setVisible(pValue);
}
