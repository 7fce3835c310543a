#include "KR_DxfR12_Loop.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_PathItem.h"

#include <QGraphicsEllipseItem>
#include <QPainterPath>

namespace
{
// The area a loop of one circle or polyline fills: the item's shape. A
// whole circle fills its ellipse; the shape of an ellipse item is the
// outline stroked with the (cosmetic) pen around it, many times the size in
// memory for the same area.
QPainterPath fillOf(const QGraphicsItem* pItem)
{
    const auto* ellipse = dynamic_cast<const QGraphicsEllipseItem*>(pItem);
    if (ellipse && ellipse->spanAngle() == 360 * 16 && !ellipse->rect().isNull()) {
        QPainterPath path;
        path.addEllipse(ellipse->rect());
        return path;
    }
    return pItem->shape();
}
} // namespace

KR_DxfR12_Loop::KR_DxfR12_Loop()
    : QObject(nullptr)
{
}

KR_DxfR12_Loop::~KR_DxfR12_Loop()
{
    // The group of a layer may hold every switch of a large drawing, each
    // far from the last in memory: each switch is fetched some turns ahead,
    // so that the waits for memory overlap instead of adding up.
    constexpr qsizetype ahead = 16;
    const qsizetype count = var_Actives.size();
    KR_DxfR12_Active* const* actives = var_Actives.constData();
    for (qsizetype index = 0; index < count; ++index) {
        if (index + ahead < count)
            __builtin_prefetch(&actives[index + ahead]->var_Groups, 1);
        actives[index]->var_Groups.removeAll(this);
    }
}

void KR_DxfR12_Loop::func_ConnectActive(QObject* pActive)
{
    auto* active = qobject_cast<KR_DxfR12_Active*>(pActive);
    if (!active)
        return;
    // One entry on each side per connection; a loop of one circle or
    // polyline holds one.
    if (var_Actives.isEmpty())
        var_Actives.reserve(1);
    var_Actives.append(active);
    active->var_Groups.append(this);
}

void KR_DxfR12_Loop::func_DisconnectActive(QObject* pActive)
{
    auto* active = qobject_cast<KR_DxfR12_Active*>(pActive);
    if (!active)
        return;
    var_Actives.removeAll(active);
    active->var_Groups.removeAll(this);
}

void KR_DxfR12_Loop::func_Forget(KR_DxfR12_Active* pActive)
{
    // Switches mostly leave in the order they joined, or the reverse: the
    // entry is then found at once. Called once per connection.
    if (var_Actives.isEmpty())
        return;
    if (var_Actives.first() == pActive) {
        var_Actives.removeFirst();
        return;
    }
    if (var_Actives.last() == pActive) {
        var_Actives.removeLast();
        return;
    }
    const qsizetype index = var_Actives.indexOf(pActive);
    if (index >= 0)
        var_Actives.removeAt(index);
}

void KR_DxfR12_Loop::slot_SetActive(bool pValue)
{
    emit signal_SetActive(pValue);
}

void KR_DxfR12_Loop::func_SetFillSource(const QGraphicsItem* pItem, QObject* pOwner)
{
    var_FillSource = pItem;
    var_FillOwner = pOwner;
}

QGraphicsItem* KR_DxfR12_Loop::func_PathItem()
{
    if (!var_PathItem && var_FillSource) {
        auto* fill = new KR_DxfR12_PathItem(fillOf(var_FillSource), var_FillOwner);
        fill->setVisible(false);
        var_PathItem = fill;
    }
    var_FillSource = nullptr;
    return var_PathItem;
}

// The switches may leave the group while it calls them.
void KR_DxfR12_Loop::signal_SetActive(bool pValue)
{
    const QList<KR_DxfR12_Active*> actives = var_Actives;
    for (KR_DxfR12_Active* item : actives)
        item->slot_SetActivate(pValue);
}

void KR_DxfR12_Loop::signal_SetHighlight(bool pValue)
{
    const QList<KR_DxfR12_Active*> actives = var_Actives;
    for (KR_DxfR12_Active* item : actives)
        item->slot_SetHighlight(pValue);
}

void KR_DxfR12_Loop::signal_SetVisible(bool pValue)
{
    const QList<KR_DxfR12_Active*> actives = var_Actives;
    for (KR_DxfR12_Active* item : actives)
        item->slot_SetVisible(pValue);
}
