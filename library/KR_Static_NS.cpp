/*
 * Converts user-type values to their enum key text and back through Qt's meta-enum data, and
 * registers the namespace's enums as metatypes, both on demand and through a static object built
 * when the library loads.
 */
#include "KR_Static_NS.h"

#include <QMetaEnum>

namespace KR_Static_NS
{
QString func_GetEnumKey_UserType(int pValue)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<UserType>();
    const char* key = metaEnum.valueToKey(pValue);
    return key ? QString::fromLatin1(key) : QString();
}

int func_GetEnumValue_UserType(const QString& pKey)
{
    const QMetaEnum metaEnum = QMetaEnum::fromType<UserType>();
    const QByteArray key = pKey.toLocal8Bit();
    bool ok = false;
    const int value = metaEnum.keyToValue(key.constData(), &ok);
    return ok ? value : -1;
}

void func_RegisterMetaTypes()
{
    qRegisterMetaType<AppType>("KR_Static_NS::AppType");
    qRegisterMetaType<UserType>("KR_Static_NS::UserType");
    qRegisterMetaType<DataReceivers>("KR_Static_NS::DataReceivers");
}

namespace
{
struct MetaTypeRegistration
{
    MetaTypeRegistration() { func_RegisterMetaTypes(); }
};
// Built during static initialisation, so the types are registered before any code of the program
// uses them.
const MetaTypeRegistration registration;
} // namespace
} // namespace KR_Static_NS
