#ifndef KR_SERVERMODULEBASE_H
#define KR_SERVERMODULEBASE_H

#include "KR_ClientRecord.h"
#include "KR_ModuleBase.h"

// A module object of the server process (one per module).
class KR_LIBRARY_EXPORT KR_ServerModuleBase : public KR_ModuleBase
{
    Q_OBJECT

public:
    KR_ServerModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                        const QString& pDatabase);

public slots:
    // A client has been accepted / its connection has closed.
    virtual void slot_ConnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType);
    virtual void slot_DisconnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType);

public:
    // A module command that reached the server's main thread; pPersonalName is
    // the sending connection's person (empty when the sender is unknown).
    virtual void func_ExecuteModuleCommand(int pCommand, QByteArray& pData, int pSender, QString& pPersonalName);

    // Descriptor of the connected client with this server user name (exact
    // match, ascending descriptors); -1 when none.
    int func_GetDescriptor(const QString& pServerUserName) const;

    // The server's map of connections; set by the server right after creation.
    KR_MapClients* var_Map_Clients = nullptr;
};

#endif // KR_SERVERMODULEBASE_H
