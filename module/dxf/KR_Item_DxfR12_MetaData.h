#ifndef KR_ITEM_DXFR12_METADATA_H
#define KR_ITEM_DXFR12_METADATA_H

#include "KR_DxfR12_MDPack.h"
#include "KR_Item_DxfR12.h"

// Carries a row's metadata pack. Owns the switch and the loop it holds and
// schedules them for deletion with itself; never deletes the graphics item.
class KR_Item_DxfR12_MetaData : public KR_Item_DxfR12
{
public:
    enum Roles
    {
        ROLE_PACK = Qt::UserRole + 5,
        ROLE_ITEM = Qt::UserRole + 6,
        ROLE_ACTIVE = Qt::UserRole + 7,
        ROLE_ACTIVE_FLAG = Qt::UserRole + 8,
        ROLE_ID = Qt::UserRole + 9,
        ROLE_LOOP = Qt::UserRole + 10
    };

    KR_Item_DxfR12_MetaData();
    ~KR_Item_DxfR12_MetaData() override;

    QVariant data(int pRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;

    // The pack that ROLE_PACK gives, without a QVariant.
    KR_DxfR12_MDPack func_Pack() const;
    // Hands the switch and the loop to the caller, who deletes them; the
    // pack keeps pointing at them until then.
    void func_TakeOwned(KR_DxfR12_Loop*& pLoop, KR_DxfR12_Active*& pActive);
    // Deletes at once what the cells own, in their order, loops first (a
    // loop leaves the switches it holds); one held by two cells goes once.
    // For a model that goes with all its cells: each cell would otherwise
    // post their deletion as an event, one wake-up of the event loop each.
    static void func_DeleteOwned(const QList<KR_Item_DxfR12_MetaData*>& pCells);

private:
    bool var_Owns = true;
    int var_ID = -1;
    QGraphicsItem* var_Item = nullptr;
    KR_DxfR12_Active* var_Active = nullptr;
    KR_DxfR12_Loop* var_Loop = nullptr;
};

#endif // KR_ITEM_DXFR12_METADATA_H
