/*
 * Only a constructor, which hands its arguments unchanged to KR_SocketModuleBase.
 */
#include "TovikQuenlow_CLI_Socket.h"

TovikQuenlow_CLI_Socket::TovikQuenlow_CLI_Socket(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                                 const QString& pDatabase)
    : KR_SocketModuleBase(pParent, pName, pAppType, pDatabase)
{
}
