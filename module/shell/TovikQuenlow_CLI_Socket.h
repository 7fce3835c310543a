#ifndef TOVIKQUENLOW_CLI_SOCKET_H
#define TOVIKQUENLOW_CLI_SOCKET_H

#include "TovikQuenlow_global.h"

#include "KR_SocketModuleBase.h"

// The module object of one authorised server connection.
class TQUENLOW_EXPORT TovikQuenlow_CLI_Socket : public KR_SocketModuleBase
{
    Q_OBJECT

public:
    TovikQuenlow_CLI_Socket(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);
};

#endif // TOVIKQUENLOW_CLI_SOCKET_H
