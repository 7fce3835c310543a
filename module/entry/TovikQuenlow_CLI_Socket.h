#ifndef TOVIKQUENLOW_CLI_SOCKET_H
#define TOVIKQUENLOW_CLI_SOCKET_H

#include "TovikQuenlow_global.h"

#include "KR_CancelSlabs.h"
#include "KR_SocketModuleBase.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

class QSemaphore;

// The module object of one authorised server connection: answers the
// one-user locks, slab cancelling and the terminals' file requests, passes
// manifest and feeder commands to the server module and relays refreshes.
class TQUENLOW_EXPORT TovikQuenlow_CLI_Socket : public KR_SocketModuleBase
{
    Q_OBJECT

public:
    // Ids of the one-user locks.
    enum SemaphoreId
    {
        SEMAPHORE_FEEDER = 0,
        SEMAPHORE_CANCELSLABS = 1,
        SEMAPHORE_DOWNLOAD = 2
    };

    // One lock: its one-permit semaphore and the holder's personal name.
    struct SemaphoreEntry
    {
        QSemaphore* var_Semaphore = nullptr;
        QString var_Owner;
    };

    TovikQuenlow_CLI_Socket(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                            const QString& pDatabase);

    int func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender) override;
    void func_ReloadData() override;
    bool func_InicializeModule(QObject* pParent) override;
    bool func_SetPLCsInterface() override;
    bool func_SetStaticSettings() override;
    bool func_InicializeData() override;
    bool func_UtilizeModule() override;

    // Cancels the requested slabs and queues the answers; false when the
    // database could not be reached (the client is answered alone then).
    bool func_CancelSlabs(int pCommand, QByteArray& pData);
    bool func_CancelSlabs_MySQL(QStringList& pSlabs, QStringList& pFailed, KR_CancelSlabs::PartsBySlab& pParts,
                                QStringList& pRefusals);

    // The locks this connection holds, in the order taken.
    QList<int> func_HeldSemaphores() const { return var_HeldSemaphores; }
    // The holder of a lock; empty when it is free.
    static QString func_SemaphoreOwner(int pId);
    // Deletes the semaphores and empties the table (the server module's unload).
    static void func_DeleteSemaphores();

    // The module-wide one-user locks, shared by every connection thread; hold
    // var_Mutex_Semaphores while touching the table or an owner text.
    static QMap<int, SemaphoreEntry> var_Semaphores;
    static QMutex var_Mutex_Semaphores;

private:
    enum TakeResult
    {
        TAKEN,
        IN_USE
    };

    // False, with the refusal queued and logged, when the connection's user
    // type does not send this command.
    bool func_AllowedForUserType(int pCommand);
    // Answers a lock request (1007, 1022).
    void func_LockRequest(int pCommand, int pId, const QByteArray& pData);
    // Takes the lock for this connection; the holder's name comes back in pOwner.
    TakeResult func_TakeSemaphore(int pId, QString& pOwner);
    // Releases a lock this connection holds; false (holder in pOwner) when it
    // is held by another connection.
    bool func_ReleaseSemaphore(int pId, QString& pOwner);
    // Refuses feeder moves from a connection without the feeder edit lock.
    bool func_FeederMoveAllowed(int pCommand, const QByteArray& pData);
    void func_FileRequest(int pCommand, const QByteArray& pData);

    QList<int> var_HeldSemaphores;
};

#endif // TOVIKQUENLOW_CLI_SOCKET_H
