/*
 * Holds a row's id, graphics item, switch and loop, which go in and out as one pack or one piece
 * at a time through the roles. The cell owns the switch and the loop until func_TakeOwned passes
 * them on. If they are never taken, the destructor schedules them with deleteLater;
 * func_DeleteOwned instead gathers them from many cells, drops duplicates and deletes them at
 * once. Setting the item or the switch also sets the switch's own item pointer, so the two stay in
 * step.
 */
#include "KR_Item_DxfR12_MetaData.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Loop.h"

#include <algorithm>
#include <vector>

KR_Item_DxfR12_MetaData::KR_Item_DxfR12_MetaData() = default;

KR_Item_DxfR12_MetaData::~KR_Item_DxfR12_MetaData()
{
    // After func_TakeOwned the caller owns both objects, so nothing is scheduled here.
    if (!var_Owns)
        return;
    if (var_Loop)
        var_Loop->deleteLater();
    if (var_Active)
        var_Active->deleteLater();
}

KR_DxfR12_MDPack KR_Item_DxfR12_MetaData::func_Pack() const
{
    KR_DxfR12_MDPack pack;
    pack.var_ID = var_ID;
    pack.var_Item = var_Item;
    pack.var_Active = var_Active;
    pack.var_Loop = var_Loop;
    return pack;
}

void KR_Item_DxfR12_MetaData::func_TakeOwned(KR_DxfR12_Loop*& pLoop, KR_DxfR12_Active*& pActive)
{
    // Once ownership is given up, a later call hands out null pointers, so no object goes to two
    // owners.
    pLoop = var_Owns ? var_Loop : nullptr;
    pActive = var_Owns ? var_Active : nullptr;
    var_Owns = false;
}

namespace
{
// Drops from pObjects, in place and in order, every later entry of an
// object listed before. Mostly there are none: a sorted copy tells.
void keepFirsts(std::vector<QObject*>& pObjects)
{
    std::vector<QObject*> sorted(pObjects);
    std::sort(sorted.begin(), sorted.end());
    // Sorted neighbours are equal only when some object appears twice; with no duplicates the list
    // stays as it is.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        return;
    std::vector<QObject*> seen;
    seen.reserve(pObjects.size());
    // seen stays sorted, so each lookup is a binary search, and only the first entry of each
    // object passes.
    const auto firstTime = [&seen](QObject* pObject) {
        const auto at = std::lower_bound(seen.begin(), seen.end(), pObject);
        if (at != seen.end() && *at == pObject)
            return false;
        seen.insert(at, pObject);
        return true;
    };
    // Later entries of an object fail firstTime and are removed; remove_if keeps the surviving
    // entries in their order.
    pObjects.erase(std::remove_if(pObjects.begin(), pObjects.end(),
                                  [&firstTime](QObject* pObject) { return !firstTime(pObject); }),
                   pObjects.end());
}
} // namespace

void KR_Item_DxfR12_MetaData::func_DeleteOwned(const QList<KR_Item_DxfR12_MetaData*>& pCells)
{
    std::vector<QObject*> loops;
    std::vector<QObject*> actives;
    loops.reserve(size_t(pCells.size()));
    actives.reserve(size_t(pCells.size()));
    for (KR_Item_DxfR12_MetaData* cell : pCells) {
        KR_DxfR12_Loop* loop = nullptr;
        KR_DxfR12_Active* active = nullptr;
        // Cells whose ownership was already taken give null pointers and add nothing.
        cell->func_TakeOwned(loop, active);
        if (loop)
            loops.push_back(loop);
        if (active)
            actives.push_back(active);
    }
    // A loop is never a switch: each list is checked on its own.
    keepFirsts(loops);
    keepFirsts(actives);
    // Loops are deleted before switches; after the duplicates are dropped, each object is deleted
    // once.
    qDeleteAll(loops);
    qDeleteAll(actives);
}

QVariant KR_Item_DxfR12_MetaData::data(int pRole) const
{
    switch (pRole) {
    case ROLE_PACK:
    case ROLE_ITEM:
    case ROLE_ACTIVE:
    case ROLE_LOOP: return QVariant::fromValue(func_Pack());
    // Without a switch the flag reads false.
    case ROLE_ACTIVE_FLAG: return var_Active ? var_Active->var_Active : false;
    case ROLE_ID: return var_ID;
    default: return KR_Item_DxfR12::data(pRole);
    }
}

void KR_Item_DxfR12_MetaData::setData(const QVariant& pValue, int pRole)
{
    // A value that holds no pack counts as the default pack.
    const auto pack = [&pValue]() {
        // Only a value whose type is exactly the pack type is unpacked; anything else gives a
        // default pack, which clears the fields set from it.
        return pValue.metaType() == QMetaType::fromType<KR_DxfR12_MDPack>() ? pValue.value<KR_DxfR12_MDPack>()
                                                                             : KR_DxfR12_MDPack();
    };
    switch (pRole) {
    case ROLE_PACK: {
        const KR_DxfR12_MDPack value = pack();
        var_ID = value.var_ID;
        var_Item = value.var_Item;
        var_Active = value.var_Active;
        var_Loop = value.var_Loop;
        // Whenever the item or the switch changes, the switch is pointed at this row's graphics
        // item.
        if (var_Active)
            var_Active->var_Item = var_Item;
        break;
    }
    case ROLE_ITEM:
        var_Item = pack().var_Item;
        if (var_Active)
            var_Active->var_Item = var_Item;
        break;
    case ROLE_ACTIVE:
        var_Active = pack().var_Active;
        if (var_Active)
            var_Active->var_Item = var_Item;
        break;
    case ROLE_ACTIVE_FLAG:
        // With no switch the flag has nowhere to go and is dropped.
        if (var_Active)
            var_Active->var_Active = pValue.toBool();
        break;
    case ROLE_ID: var_ID = pValue.toInt(); break;
    case ROLE_LOOP: var_Loop = pack().var_Loop; break;
    default: KR_Item_DxfR12::setData(pValue, pRole); break;
    }
}
