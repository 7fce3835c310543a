#ifndef TOVIKQUENLOW_CLI_H
#define TOVIKQUENLOW_CLI_H

#include "TovikQuenlow_global.h"

#include "KR_LogBound.h"
#include "KR_ServerModuleBase.h"

#include <QElapsedTimer>
#include <QHash>

class KR_ThreadBase;
class KR_Thread_Stock;
class KR_Thread_Manifest;
class KR_Thread_Feeder;
class KR_WorkerChain;
class QTimer;

// The module object of the server process (one per server): runs the server
// workers (slab stock, manifests, feeder), turns forwarded commands into work
// for them and their results into module commands.
class TQUENLOW_EXPORT TovikQuenlow_CLI : public KR_ServerModuleBase
{
    Q_OBJECT

public:
    // Places of the workers in the start chain.
    enum Worker
    {
        WORKER_STOCK = 0,
        WORKER_MANIFEST = 1,
        WORKER_FEEDER = 2
    };

    TovikQuenlow_CLI(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);

    void func_ReloadData() override;
    bool func_InicializeModule(QObject* pParent) override;
    bool func_SetPLCsInterface() override;
    bool func_SetStaticSettings() override;
    // Starts the workers one after another; the module reports itself loaded
    // after the last one has started.
    bool func_InicializeData() override;
    // Starts the stop chain; the unload is reported by slot_UtilizeModule_End.
    bool func_UtilizeModule() override;

    void slot_ConnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType) override;
    void slot_DisconnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType) override;
    void func_ExecuteModuleCommand(int pCommand, QByteArray& pData, int pSender, QString& pUser) override;

    // Create and wire one worker, moved into its own thread (not started).
    KR_Thread_Stock* func_StartThread_Stock();
    KR_Thread_Manifest* func_StartThread_Manifest();
    KR_Thread_Feeder* func_StartThread_Feeder();
    void func_Manifest_Commands(int pCommand, QByteArray& pData, int pSender, QString& pUser);

signals:
    void signal_StopTemporaryThreads();
    void signal_StopThread_Stock();
    void signal_StopThread_Manifest();
    void signal_StopThread_Feeder();
    void signal_Manifest_JobProject(QString pPersonalName, int pSender, QByteArray pData);
    void signal_Manifest_JobNesting(QString pPersonalName, int pSender, QByteArray pData);
    void signal_Manifest_ClosedUser(QString pPersonalName);
    void signal_Manifest_ReloadAll();
    void signal_Manifest_ReloadManifests();
    void signal_Manifest_ReloadActivity();
    void signal_Manifest_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData);
    void signal_Reworks_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData);
    void signal_Manifest_StatusAutoUpdate(QString pPersonalName, int pSender);
    void signal_Reworks_StatusAutoUpdate(QString pPersonalName, int pSender);
    void signal_Feeder_MoveFiles(QString PersonalName, int pSender, QByteArray pData, int pCommand);
    void signal_AllThreadsStopped();

public slots:
    void slot_UtilizeModule_End();
    // The manifest worker's result for a closed connection's entries; a
    // failed removal (pFailure says why) is tried again until it succeeds.
    void slot_ClosedUserRemoved(QString pPersonalName, bool pRemoved, QString pFailure);

private:
    // Asks the manifest worker again for every removal still pending.
    void func_RetryRemovals();
    // Empties the activity journal (at the start).
    void func_ResetActivityJournal();
    // The failed removals that are due to be summed up, and the timer for
    // the next ones.
    void func_WriteRemovalsDue();
    // The removal of pPersonalName's entries is no longer tried: pEnd says
    // why. Said when an attempt had failed.
    void func_EndRemoval(const QString& pPersonalName, const QString& pEnd);
    KR_WorkerChain* var_Chain;
    // Persons whose entries are still to be removed: since when (var_Clock)
    // and how many attempts failed.
    struct Removal
    {
        qint64 var_Since = 0;
        qint64 var_Failed = 0;
    };
    QHash<QString, Removal> var_PendingRemovals;
    // The failures after a person's first, summed up once a period.
    KR_LogBound var_RemovalLog;
    QElapsedTimer var_Clock;
    QTimer* var_Timer_RemovalSummary;
    QTimer* var_Timer_Removals;
    int var_RemovalDelay;
    bool var_Stopping = false;
};

#endif // TOVIKQUENLOW_CLI_H
