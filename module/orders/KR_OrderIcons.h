#ifndef KR_ORDERICONS_H
#define KR_ORDERICONS_H

#include "TovikQuenlow_global.h"

#include <QIcon>

// The icons of the order table's cells, shared by every order table. They stay
// null until the office client's order screen loads them, and are dropped
// again when the client module unloads; the server never loads them.
namespace Order
{
extern TQUENLOW_EXPORT QIcon var_IconWarning;
extern TQUENLOW_EXPORT QIcon var_IconEdgePolished;
extern TQUENLOW_EXPORT QIcon var_IconEdgeRaw;
extern TQUENLOW_EXPORT QIcon var_IconDxfNone;
extern TQUENLOW_EXPORT QIcon var_IconDxfOk;
extern TQUENLOW_EXPORT QIcon var_IconDxfWarning;
extern TQUENLOW_EXPORT QIcon var_IconDxfError;

// Loads the seven icons from the module's resources.
TQUENLOW_EXPORT void func_LoadOrderIcons();
// Makes the seven icons null again.
TQUENLOW_EXPORT void func_ResetOrderIcons();
} // namespace Order

#endif // KR_ORDERICONS_H
