/*
 * The graphics scene of a drawing. It turns double-clicks into a signal and computes a rectangle
 * around all items that leaves the view margin around them.
 */
#include "KR_DxfR12_Scene.h"

#include "KR_ModuleSettings.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>

KR_DxfR12_Scene::KR_DxfR12_Scene(QObject* pParent)
    : QGraphicsScene(pParent)
{
    setItemIndexMethod(NoIndex);
}

// The margin, in view units, becomes scene units through the larger ratio of items to view. Items
// 200 wide in a view 110 wide with margin 5 give scale 2, so 10 is added on each side. If neither
// axis is wider than its margins, the items' rectangle comes back unchanged.
QRectF KR_DxfR12_Scene::func_GetItemsViewRect(const QSizeF& pViewSize)
{
    const double margin = TQuenlow_NS::var_DxfGraphicsSceneOffset;
    const QRectF items = itemsBoundingRect();
    // An axis whose view is not wider than both margins is left out.
    double scale = 0.0;
    if (pViewSize.width() - 2.0 * margin > 0.0)
        scale = items.width() / (pViewSize.width() - 2.0 * margin);
    if (pViewSize.height() - 2.0 * margin > 0.0)
        scale = std::max(scale, items.height() / (pViewSize.height() - 2.0 * margin));
    const double offset = scale * margin;
    return QRectF(items.x() - offset, items.y() - offset, items.width() + 2.0 * offset,
                  items.height() + 2.0 * offset);
}

void KR_DxfR12_Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* pEvent)
{
    emit signal_MouseDblClicked(pEvent->scenePos());
}
