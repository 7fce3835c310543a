/*
 * Plain setters: each stores its argument as given, with no checks.
 */
#include "KR_DxfR12_MDPack.h"

void KR_DxfR12_MDPack::func_SetID(int pID)
{
    var_ID = pID;
}

void KR_DxfR12_MDPack::func_SetItem(QGraphicsItem* pItem)
{
    var_Item = pItem;
}

void KR_DxfR12_MDPack::func_SetActive(KR_DxfR12_Active* pActive)
{
    var_Active = pActive;
}

void KR_DxfR12_MDPack::func_SetLoop(KR_DxfR12_Loop* pLoop)
{
    var_Loop = pLoop;
}
