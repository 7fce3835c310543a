#include "KR_DxfR12_Loop.h"

#include "KR_DxfR12_Active.h"

KR_DxfR12_Loop::KR_DxfR12_Loop()
    : QObject(nullptr)
{
}

KR_DxfR12_Loop::~KR_DxfR12_Loop()
{
    for (KR_DxfR12_Active* active : std::as_const(var_Actives))
        active->var_Groups.removeAll(this);
}

void KR_DxfR12_Loop::func_ConnectActive(QObject* pActive)
{
    auto* active = qobject_cast<KR_DxfR12_Active*>(pActive);
    if (!active)
        return;
    if (!var_Forwarding) {
        // The signals reach the switches in the order they were connected.
        connect(this, &KR_DxfR12_Loop::signal_SetActive, this, [this](bool pValue) {
            const QList<KR_DxfR12_Active*> actives = var_Actives;
            for (KR_DxfR12_Active* item : actives)
                item->slot_SetActivate(pValue);
        });
        connect(this, &KR_DxfR12_Loop::signal_SetHighlight, this, [this](bool pValue) {
            const QList<KR_DxfR12_Active*> actives = var_Actives;
            for (KR_DxfR12_Active* item : actives)
                item->slot_SetHighlight(pValue);
        });
        connect(this, &KR_DxfR12_Loop::signal_SetVisible, this, [this](bool pValue) {
            const QList<KR_DxfR12_Active*> actives = var_Actives;
            for (KR_DxfR12_Active* item : actives)
                item->slot_SetVisible(pValue);
        });
        var_Forwarding = true;
    }
    // One entry on each side per connection.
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
