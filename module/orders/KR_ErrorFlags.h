#ifndef KR_ERRORFLAGS_H
#define KR_ERRORFLAGS_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace Order
{
// Error flags kept per kind (0 sent to fix, 1 fixed by us) and error id, as the
// order and its parts hold them.
class TQUENLOW_EXPORT KR_ErrorFlags
{
public:
    using Flags = QMap<int, QMap<uint, bool>>;

    // Only for a kind and an id the flags hold.
    static void func_Set(Flags& pFlags, int pKind, uint pErrorId, bool pSet);
    static bool func_Get(const Flags& pFlags, int pKind, uint pErrorId);
    // The ids whose flag equals pSet, ascending.
    static QList<uint> func_IdNumbers(const Flags& pFlags, int pKind, bool pSet);
    static QStringList func_Ids(const Flags& pFlags, int pKind, bool pSet);
};
} // namespace Order

#endif // KR_ERRORFLAGS_H
