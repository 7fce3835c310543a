#include "KR_DxfR12_Loop.h"

#include "KR_DxfR12_Active.h"

KR_DxfR12_Loop::KR_DxfR12_Loop()
    : QObject(nullptr)
{
}

void KR_DxfR12_Loop::func_ConnectActive(QObject* pActive)
{
    auto* active = qobject_cast<KR_DxfR12_Active*>(pActive);
    if (!active)
        return;
    connect(this, &KR_DxfR12_Loop::signal_SetActive, active, &KR_DxfR12_Active::slot_SetActivate);
    connect(this, &KR_DxfR12_Loop::signal_SetHighlight, active, &KR_DxfR12_Active::slot_SetHighlight);
    connect(this, &KR_DxfR12_Loop::signal_SetVisible, active, &KR_DxfR12_Active::slot_SetVisible);
}

void KR_DxfR12_Loop::func_DisconnectActive(QObject* pActive)
{
    auto* active = qobject_cast<KR_DxfR12_Active*>(pActive);
    if (!active)
        return;
    disconnect(this, &KR_DxfR12_Loop::signal_SetActive, active, &KR_DxfR12_Active::slot_SetActivate);
    disconnect(this, &KR_DxfR12_Loop::signal_SetHighlight, active, &KR_DxfR12_Active::slot_SetHighlight);
    disconnect(this, &KR_DxfR12_Loop::signal_SetVisible, active, &KR_DxfR12_Active::slot_SetVisible);
}

void KR_DxfR12_Loop::slot_SetActive(bool pValue)
{
    emit signal_SetActive(pValue);
}
