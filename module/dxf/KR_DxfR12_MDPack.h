#ifndef KR_DXFR12_MDPACK_H
#define KR_DXFR12_MDPACK_H

#include <QMetaType>

class QGraphicsItem;
class KR_DxfR12_Active;
class KR_DxfR12_Loop;

// Ties a model row to its entity id, graphics item, switch and loop. A plain
// value: copying copies the pointers, not the objects.
class KR_DxfR12_MDPack
{
public:
    void func_SetID(int pID);
    void func_SetItem(QGraphicsItem* pItem);
    void func_SetActive(KR_DxfR12_Active* pActive);
    void func_SetLoop(KR_DxfR12_Loop* pLoop);

    int var_ID = -1;
    QGraphicsItem* var_Item = nullptr;
    KR_DxfR12_Active* var_Active = nullptr;
    KR_DxfR12_Loop* var_Loop = nullptr;
};

Q_DECLARE_METATYPE(KR_DxfR12_MDPack)

#endif // KR_DXFR12_MDPACK_H
