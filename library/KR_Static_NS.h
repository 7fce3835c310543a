#ifndef KR_STATIC_NS_H
#define KR_STATIC_NS_H

#include "KR_Library_global.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// Enums that cross deliverables and the wire.
namespace KR_Static_NS
{
Q_NAMESPACE_EXPORT(KR_LIBRARY_EXPORT)

enum AppType
{
    CONSOLE_SERVER = 0,
    CONSOLE_SOCKET = 1,
    GUI_CLIENT = 2,
    GUI_TERMINAL = 3,
    GUI_PLC = 4
};
Q_ENUM_NS(AppType)

enum UserType
{
    CLIENT = 0,
    PLC = 1,
    TERMINAL = 2
};
Q_ENUM_NS(UserType)

// Receiver mask of a frame. A single connection is addressed as
// descriptor * 32 + DR_SOCKET.
enum DataReceiver
{
    DR_UNIDENTIFIED = 1,
    DR_CLIENT = 2,
    DR_TERMINAL = 4,
    DR_PLC = 8,
    DR_SOCKET = 16
};
Q_DECLARE_FLAGS(DataReceivers, DataReceiver)
Q_FLAG_NS(DataReceivers)

// Key text of a user type ("CLIENT", "PLC", "TERMINAL"); empty when unknown.
KR_LIBRARY_EXPORT QString func_GetEnumKey_UserType(int pValue);
// Value of a user-type key text, matched exactly; -1 when unknown.
KR_LIBRARY_EXPORT int func_GetEnumValue_UserType(const QString& pKey);

// Registers the metatypes "KR_Static_NS::AppType", "KR_Static_NS::UserType"
// and "KR_Static_NS::DataReceivers" (also done when the library loads).
KR_LIBRARY_EXPORT void func_RegisterMetaTypes();
} // namespace KR_Static_NS

Q_DECLARE_OPERATORS_FOR_FLAGS(KR_Static_NS::DataReceivers)
Q_DECLARE_METATYPE(KR_Static_NS::AppType)
Q_DECLARE_METATYPE(KR_Static_NS::UserType)
Q_DECLARE_METATYPE(KR_Static_NS::DataReceivers)

#endif // KR_STATIC_NS_H
