/*
 * Static helpers over a two-level map from kind to error id to flag. Setting changes only entries
 * that already exist, reading falls back to false, and listing walks one kind in ascending key
 * order.
 */
#include "KR_ErrorFlags.h"

namespace Order
{
void KR_ErrorFlags::func_Set(Flags& pFlags, int pKind, uint pErrorId, bool pSet)
{
    auto kind = pFlags.find(pKind);
    if (kind == pFlags.end())
        return;
    auto flag = kind->find(pErrorId);
    if (flag != kind->end())
        *flag = pSet;
}

bool KR_ErrorFlags::func_Get(const Flags& pFlags, int pKind, uint pErrorId)
{
    return pFlags.value(pKind).value(pErrorId, false);
}

QList<uint> KR_ErrorFlags::func_IdNumbers(const Flags& pFlags, int pKind, bool pSet)
{
    QList<uint> ids;
    // An unknown kind gives an empty map and so an empty list.
    const QMap<uint, bool> flags = pFlags.value(pKind);
    for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
        if (it.value() == pSet)
            ids.append(it.key());
    }
    return ids;
}

QStringList KR_ErrorFlags::func_Ids(const Flags& pFlags, int pKind, bool pSet)
{
    QStringList ids;
    for (uint id : func_IdNumbers(pFlags, pKind, pSet))
        ids.append(QString::number(id));
    return ids;
}
} // namespace Order
