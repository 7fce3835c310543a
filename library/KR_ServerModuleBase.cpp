/*
 * Base of the server's per-module objects. The connect, disconnect and command hooks do nothing
 * here and are meant to be overridden. The descriptor lookup reads the connection map that the
 * server assigns after construction.
 */
#include "KR_ServerModuleBase.h"

KR_ServerModuleBase::KR_ServerModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                         const QString& pDatabase)
    : KR_ModuleBase(pParent, pName, pAppType, pDatabase)
{
}

void KR_ServerModuleBase::slot_ConnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType)
{
    Q_UNUSED(pPersonalName)
    Q_UNUSED(pServerUserName)
    Q_UNUSED(pUserType)
}

void KR_ServerModuleBase::slot_DisconnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType)
{
    Q_UNUSED(pPersonalName)
    Q_UNUSED(pServerUserName)
    Q_UNUSED(pUserType)
}

void KR_ServerModuleBase::func_ExecuteModuleCommand(int pCommand, QByteArray& pData, int pSender,
                                                    QString& pPersonalName)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    Q_UNUSED(pPersonalName)
}

int KR_ServerModuleBase::func_GetDescriptor(const QString& pServerUserName) const
{
    // Until the server sets the map, no descriptor can be found.
    if (!var_Map_Clients)
        return -1;
    // QMap keeps descriptors ascending, so with two connections of one user name, on 7 and 12,
    // this returns 7.
    for (auto it = var_Map_Clients->cbegin(); it != var_Map_Clients->cend(); ++it) {
        if (it.value().var_ServerUserName == pServerUserName)
            return it.key();
    }
    return -1;
}
