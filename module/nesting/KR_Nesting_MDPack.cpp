/*
 * Implements the part-metadata value type: its constructor, a factory for drawings that are
 * released through deleteLater(), and the registration of the type with Qt's meta-type system.
 */
#include "KR_Nesting_MDPack.h"

#include "KR_DxfR12_Nesting.h"

namespace Nesting
{
KR_Nesting_MDPack::KR_Nesting_MDPack(const QString& pPath, const QVariantList& pValues,
                                     const QSharedPointer<KR_DxfR12_Nesting>& pDrawing)
    : path(pPath), values(pValues), drawing(pDrawing)
{
}

QSharedPointer<KR_DxfR12_Nesting> KR_Nesting_MDPack::func_NewDrawing()
{
    return QSharedPointer<KR_DxfR12_Nesting>(new KR_DxfR12_Nesting(), &QObject::deleteLater);
}

void KR_Nesting_MDPack::func_Register()
{
    qRegisterMetaType<KR_Nesting_MDPack>("Nesting::KR_Nesting_MDPack");
}

namespace
{
// The comma operator runs the registration while this constant is initialised, which happens when
// the library is loaded.
const int var_Registered = (KR_Nesting_MDPack::func_Register(), 0);
}
} // namespace Nesting
