/*
 * Runs the server side of the module. On start it clones the default database connection under its
 * own name, empties the reservation journal, and starts three workers (stock, manifest, feeder)
 * through a worker chain that reports when all have started. Client commands enter through
 * func_ExecuteModuleCommand and leave as signals queued to the workers' threads; the workers'
 * answers come back queued and go out as socket data from the module's thread. When a person
 * disconnects, the manifest worker removes their reservations; failed removals are retried after a
 * doubling wait and summarised in the log. func_UtilizeModule starts the stop, and
 * slot_UtilizeModule_End removes the connection and clears the registry once the chain reports
 * every worker stopped.
 */
#include "TovikQuenlow_CLI.h"

#include "KR_Logging.h"
#include "KR_ModuleSettings.h"
#include "KR_ThreadBase.h"
#include "KR_Thread_Stock.h"
#include "KR_Thread_Manifest.h"
#include "KR_Thread_Feeder.h"
#include "KR_WorkerChain.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TovikQuenlow_CLI_Socket.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace
{
// Name of the server's own connection, cloned from the default one in func_InicializeData and
// removed in slot_UtilizeModule_End.
const QString var_ServerConnection = QStringLiteral("MySQL_TovikQuenlow_Server");
// Wait before trying a failed removal again, doubled after each try.
const int var_FirstRemovalDelay = 1000;
// Ceiling of the retry wait: the waits run 1000, 2000, 4000, 8000, 16000 ms, then 30000 instead of
// 32000, and stay at 30000.
const int var_LastRemovalDelay = 30000;
// The summary of a person's failed removals (KR_LogBound::func_Line).
const QString var_RemovalSummaryText =
    QStringLiteral("The reservations of %1 still could not be removed: %2 more attempt(s) failed in the last %3 s, "
                   "not logged one by one; the last: %4.");
} // namespace

// Wires the chain before any worker exists: all started becomes signal_ModuleLoaded(true), each
// stop request by index becomes the matching worker's stop signal, and all stopped is passed on as
// signal_AllThreadsStopped.
TovikQuenlow_CLI::TovikQuenlow_CLI(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                   const QString& pDatabase)
    : KR_ServerModuleBase(pParent, pName, pAppType, pDatabase),
      var_Chain(new KR_WorkerChain(3, this)),
      var_RemovalLog(KR_LogBound::func_SummaryPeriodMs()),
      var_Timer_RemovalSummary(new QTimer(this)),
      var_Timer_Removals(new QTimer(this)),
      var_RemovalDelay(var_FirstRemovalDelay)
{
    // var_Since and the summary times are read from this clock's elapsed milliseconds.
    var_Clock.start();
    // Single shot: only a failure reported to slot_ClosedUserRemoved starts it again, so retries
    // end by themselves once no removal fails.
    var_Timer_Removals->setSingleShot(true);
    connect(var_Timer_Removals, &QTimer::timeout, this, &TovikQuenlow_CLI::func_RetryRemovals);
    // Single shot; while it is active, further failures are only counted and wait for the summary
    // it triggers.
    var_Timer_RemovalSummary->setSingleShot(true);
    connect(var_Timer_RemovalSummary, &QTimer::timeout, this, &TovikQuenlow_CLI::func_WriteRemovalsDue);
    connect(var_Chain, &KR_WorkerChain::signal_AllStarted, this, [this] { emit signal_ModuleLoaded(true); });
    connect(var_Chain, &KR_WorkerChain::signal_StopWorker, this, [this](int pIndex) {
        switch (pIndex) {
        case WORKER_FEEDER: emit signal_StopThread_Feeder(); break;
        case WORKER_MANIFEST: emit signal_StopThread_Manifest(); break;
        case WORKER_STOCK: emit signal_StopThread_Stock(); break;
        default: break;
        }
    });
    connect(var_Chain, &KR_WorkerChain::signal_AllStopped, this, &TovikQuenlow_CLI::signal_AllThreadsStopped);
}

void TovikQuenlow_CLI::func_ReloadData() {}

// Does nothing and reports success; the connection and the workers are set up in
// func_InicializeData.
bool TovikQuenlow_CLI::func_InicializeModule(QObject* pParent)
{
    Q_UNUSED(pParent)
    return true;
}

bool TovikQuenlow_CLI::func_SetPLCsInterface() { return true; }

// Reads the server kind of the module settings and always reports success.
bool TovikQuenlow_CLI::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_SERVER);
    return true;
}

// Any earlier definition of the server connection is dropped, so each start clones the default
// connection as it is now. The journal is emptied before the workers start, so they begin from an
// empty table when the truncate succeeds. Workers are registered by index, and the chain starts
// them together.
bool TovikQuenlow_CLI::func_InicializeData()
{
    if (QSqlDatabase::contains(var_ServerConnection))
        QSqlDatabase::removeDatabase(var_ServerConnection);
    // Without a default connection the clone is invalid and stays unnamed;
    // func_ResetActivityJournal then finds no valid connection and returns.
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_Default"), var_ServerConnection);
    if (clone.isValid())
        clone.setDatabaseName(TQuenlow_NS::var_DatabaseName);
    func_ResetActivityJournal();

    var_Chain->func_SetWorker(WORKER_STOCK, func_StartThread_Stock());
    var_Chain->func_SetWorker(WORKER_MANIFEST, func_StartThread_Manifest());
    var_Chain->func_SetWorker(WORKER_FEEDER, func_StartThread_Feeder());
    qCInfo(logInfo).noquote() << QStringLiteral("Module '%1' threads:").arg(var_ModuleName);
    var_Chain->func_Start();
    return true;
}

// Opens the server connection only for the truncate and closes it afterwards. If the connection
// cannot be opened, the journal is left as it is and nothing is logged; a failed truncate only
// logs a warning.
void TovikQuenlow_CLI::func_ResetActivityJournal()
{
    // The journal lists the reservations of live connections only: rows left
    // by a server that did not stop in order belong to nobody.
    QSqlDatabase database = QSqlDatabase::database(var_ServerConnection, false);
    if (!database.isValid() || !database.open())
        return;
    {
        // The query lives in its own block, so it is destroyed before the connection is closed.
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("TRUNCATE TABLE %1.manifest_activity").arg(TQuenlow_NS::var_DatabaseName))) {
            qCWarning(logWarning).noquote()
                << QStringLiteral("TRUNCATE `manifest_activity`. Detail: %1").arg(query.lastError().text());
        }
    }
    database.close();
}

// The stop signal uses the default connection type. The type is chosen at emit time, so after the
// move below the stop request is also queued into the worker's thread.
KR_Thread_Stock* TovikQuenlow_CLI::func_StartThread_Stock()
{
    auto* worker = new KR_Thread_Stock();
    QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
    connect(this, &TovikQuenlow_CLI::signal_StopThread_Stock, worker, &KR_ThreadBase::slot_Stop);
    // Queued: the worker has reloaded the server's own slab stock by then.
    connect(
        worker, &KR_Thread_Stock::signal_StockRefreshed, this,
        [this] {
            // The request carries no data and goes only to client receivers (DR_CLIENT).
            emit signal_SendSocketData(TQuenlow_NS::RELOAD_SLABSTOCK, QByteArray(),
                                       KR_Static_NS::DataReceivers(KR_Static_NS::DR_CLIENT));
        },
        Qt::QueuedConnection);
    // The move comes after every connection is made; from then on the worker's slots run in its
    // thread.
    worker->moveToThread(thread);
    return worker;
}

// Every command to the manifest worker and every answer from it is queued. Jobs therefore run on
// the worker's thread in the order the module emitted them, and answers are sent from the module's
// thread.
KR_Thread_Manifest* TovikQuenlow_CLI::func_StartThread_Manifest()
{
    auto* worker = new KR_Thread_Manifest();
    QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
    const auto queued = Qt::QueuedConnection;
    connect(this, &TovikQuenlow_CLI::signal_Manifest_JobProject, worker, &KR_Thread_Manifest::slot_Job_Project, queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_JobNesting, worker, &KR_Thread_Manifest::slot_Job_Nesting, queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_ClosedUser, worker, &KR_Thread_Manifest::slot_ClosedUser, queued);
    // The outcome of each removal attempt comes back here and updates var_PendingRemovals.
    connect(worker, &KR_Thread_Manifest::signal_ClosedUserRemoved, this, &TovikQuenlow_CLI::slot_ClosedUserRemoved,
            queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_ReloadAll, worker, &KR_Thread_Manifest::slot_ReloadAll, queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_ReloadManifests, worker, &KR_Thread_Manifest::slot_ReloadManifests,
            queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_ReloadActivity, worker, &KR_Thread_Manifest::slot_ReloadActivity,
            queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_SetAutoUpdate, worker,
            &KR_Thread_Manifest::slot_Manifest_SetAutoUpdate, queued);
    connect(this, &TovikQuenlow_CLI::signal_Manifest_StatusAutoUpdate, worker,
            &KR_Thread_Manifest::slot_Manifest_StatusAutoUpdate, queued);
    connect(this, &TovikQuenlow_CLI::signal_Reworks_SetAutoUpdate, worker,
            &KR_Thread_Manifest::slot_Reworks_SetAutoUpdate, queued);
    connect(this, &TovikQuenlow_CLI::signal_Reworks_StatusAutoUpdate, worker,
            &KR_Thread_Manifest::slot_Reworks_StatusAutoUpdate, queued);
    connect(this, &TovikQuenlow_CLI::signal_StopThread_Manifest, worker, &KR_ThreadBase::slot_Stop, queued);

    // Answers go out from the module's thread.
    using Receivers = KR_Static_NS::DataReceivers;
    // The mask for receiver -1, used by the broadcast answers; job and auto-update status answers
    // carry the receivers the worker gives.
    const Receivers everyClient = TQuenlow_NS::func_ReceiverMask(-1);
    // Every answer leaves through signal_SendSocketData; the connections below use this as their
    // context, so they end with the module.
    auto send = [this](int pCommand, const QByteArray& pData, Receivers pReceivers) {
        emit signal_SendSocketData(pCommand, pData, pReceivers);
    };
    using namespace TQuenlow_NS;
    connect(worker, &KR_Thread_Manifest::signal_ManifestCsvUpdated, this,
            [=](QByteArray pData) { send(MANIFEST_CSV_MANIFESTS, pData, everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_ReworksCsvUpdated, this,
            [=](QByteArray pData) { send(MANIFEST_CSV_REWORKS, pData, everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_Job_Project, this,
            [=](QByteArray pData, Receivers pReceivers) { send(MANIFEST_JOB_PROJECT, pData, pReceivers); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_Job_Nesting, this,
            [=](QByteArray pData, Receivers pReceivers) { send(MANIFEST_JOB_NESTING, pData, pReceivers); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_ReloadAll, this,
            [=] { send(MANIFEST_RELOAD_ALL, QByteArray(), everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_Manifest_AutoUpdateStatus, this,
            [=](QByteArray pData, Receivers pReceivers) { send(MANIFEST_STATUS_AUTOUPDATE, pData, pReceivers); },
            queued);
    connect(worker, &KR_Thread_Manifest::signal_Reworks_AutoUpdateStatus, this,
            [=](QByteArray pData, Receivers pReceivers) { send(REWORKS_STATUS_AUTOUPDATE, pData, pReceivers); },
            queued);
    connect(worker, &KR_Thread_Manifest::signal_AutoManifestUpdated, this,
            [=](QByteArray pData) { send(AUTOUPDATE_MANIFEST_UPDATED, pData, everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_AutoReworksUpdated, this,
            [=](QByteArray pData) { send(AUTOUPDATE_REWORKS_UPDATED, pData, everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_Reload_Manifests, this,
            [=] { send(MANIFEST_RELOAD_MANIFESTS, QByteArray(), everyClient); }, queued);
    connect(worker, &KR_Thread_Manifest::signal_Reload_Activity, this,
            [=] { send(MANIFEST_RELOAD_ACTIVITY, QByteArray(), everyClient); }, queued);
    worker->moveToThread(thread);
    return worker;
}

KR_Thread_Feeder* TovikQuenlow_CLI::func_StartThread_Feeder()
{
    auto* worker = new KR_Thread_Feeder();
    QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
    const auto queued = Qt::QueuedConnection;
    connect(this, &TovikQuenlow_CLI::signal_Feeder_MoveFiles, worker, &KR_Thread_Feeder::slot_MoveFiles, queued);
    connect(this, &TovikQuenlow_CLI::signal_StopThread_Feeder, worker, &KR_ThreadBase::slot_Stop, queued);
    // Answers go out from the module's thread, in the order the worker sent them.
    using namespace TQuenlow_NS;
    connect(worker, &KR_Thread_Feeder::signal_FeederToLines, this,
            [this](int pReceiver, QByteArray pData) {
                // The worker names a receiver number; func_ReceiverMask turns it into the
                // DataReceivers mask the socket signal needs.
                emit signal_SendSocketData(FEEDER_FEED_TO_LINE, pData, TQuenlow_NS::func_ReceiverMask(pReceiver));
            },
            queued);
    connect(worker, &KR_Thread_Feeder::signal_LinesToFeeder, this,
            [this](int pReceiver, QByteArray pData) {
                emit signal_SendSocketData(FEEDER_LINE_TO_FEED, pData, TQuenlow_NS::func_ReceiverMask(pReceiver));
            },
            queued);
    connect(worker, &KR_Thread_Feeder::signal_RefreshFeeder, this,
            [this](int pReceiver) { emit signal_SendSocketData(FEEDER_REFRESH, QByteArray(), TQuenlow_NS::func_ReceiverMask(pReceiver)); },
            queued);
    worker->moveToThread(thread);
    return worker;
}

// Manifest commands go to func_Manifest_Commands. The two feeder moves go to the feeder worker
// together with the command, because one slot handles both directions. Any other command is
// ignored.
void TovikQuenlow_CLI::func_ExecuteModuleCommand(int pCommand, QByteArray& pData, int pSender, QString& pUser)
{
    using namespace TQuenlow_NS;
    switch (pCommand) {
    case MANIFEST_JOB_PROJECT:
    case MANIFEST_JOB_NESTING:
    case MANIFEST_RELOAD_ALL:
    // MANIFEST_DOWNLOAD is passed on but falls to the default branch of func_Manifest_Commands,
    // where nothing is emitted.
    case MANIFEST_DOWNLOAD:
    case MANIFEST_SET_AUTOUPDATE:
    case MANIFEST_STATUS_AUTOUPDATE:
    case REWORKS_SET_AUTOUPDATE:
    case REWORKS_STATUS_AUTOUPDATE:
    case MANIFEST_RELOAD_MANIFESTS:
    case MANIFEST_RELOAD_ACTIVITY: func_Manifest_Commands(pCommand, pData, pSender, pUser); break;
    case FEEDER_FEED_TO_LINE:
    case FEEDER_LINE_TO_FEED: emit signal_Feeder_MoveFiles(pUser, pSender, pData, pCommand); break;
    default: break;
    }
}

// Turns each manifest command into the queued signal of the manifest worker. User and sender go
// with the requests that carry them; the three reload requests carry nothing.
void TovikQuenlow_CLI::func_Manifest_Commands(int pCommand, QByteArray& pData, int pSender, QString& pUser)
{
    using namespace TQuenlow_NS;
    switch (pCommand) {
    case MANIFEST_JOB_PROJECT: emit signal_Manifest_JobProject(pUser, pSender, pData); break;
    case MANIFEST_JOB_NESTING: emit signal_Manifest_JobNesting(pUser, pSender, pData); break;
    case MANIFEST_RELOAD_ALL: emit signal_Manifest_ReloadAll(); break;
    case MANIFEST_SET_AUTOUPDATE: emit signal_Manifest_SetAutoUpdate(pUser, pSender, pData); break;
    case MANIFEST_STATUS_AUTOUPDATE: emit signal_Manifest_StatusAutoUpdate(pUser, pSender); break;
    case REWORKS_SET_AUTOUPDATE: emit signal_Reworks_SetAutoUpdate(pUser, pSender, pData); break;
    case REWORKS_STATUS_AUTOUPDATE: emit signal_Reworks_StatusAutoUpdate(pUser, pSender); break;
    case MANIFEST_RELOAD_MANIFESTS: emit signal_Manifest_ReloadManifests(); break;
    case MANIFEST_RELOAD_ACTIVITY: emit signal_Manifest_ReloadActivity(); break;
    default: break; // the download lock is the connections' own business
    }
}

// Only the personal name is used; if no removal is pending for that name, func_EndRemoval does
// nothing.
void TovikQuenlow_CLI::slot_ConnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType)
{
    Q_UNUSED(pServerUserName)
    Q_UNUSED(pUserType)
    // Back before the removal went through: the entries are the person's own
    // again, and a late removal would take the ones made from now on.
    func_EndRemoval(pPersonalName, QStringLiteral("are no longer removed: %1 is connected again").arg(pPersonalName));
}

// The person is entered in var_PendingRemovals unless the server is stopping or a removal for them
// is already pending, and the manifest worker is asked at once.
void TovikQuenlow_CLI::slot_DisconnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType)
{
    Q_UNUSED(pServerUserName)
    Q_UNUSED(pUserType)
    // An unidentified connection has no name and holds nothing: no clean-up,
    // and no reload of the journal for everybody.
    if (pPersonalName.isEmpty())
        return;
    // A person already pending keeps their failure count and start time. During the stop no entry
    // is made, so no retry follows, although the worker is still asked once.
    if (!var_Stopping && !var_PendingRemovals.contains(pPersonalName))
        var_PendingRemovals.insert(pPersonalName, Removal());
    emit signal_Manifest_ClosedUser(pPersonalName);
}

// Results for persons no longer pending (connected again, or already removed) are dropped, as are
// all results during the stop.
void TovikQuenlow_CLI::slot_ClosedUserRemoved(QString pPersonalName, bool pRemoved, QString pFailure)
{
    const auto pending = var_PendingRemovals.find(pPersonalName);
    if (var_Stopping || pending == var_PendingRemovals.end())
        return;
    if (pRemoved) {
        func_EndRemoval(pPersonalName, QStringLiteral("have been removed"));
        // With the last pending removal gone, the retry timer stops, and the next failure starts
        // again from a 1000 ms wait.
        if (var_PendingRemovals.isEmpty()) {
            var_Timer_Removals->stop();
            var_RemovalDelay = var_FirstRemovalDelay;
        }
        return;
    }
    const qint64 now = var_Clock.elapsed();
    // Only a person's first failure is logged at once and sets their var_Since; later failures are
    // counted in var_RemovalLog and appear in a summary line.
    if (pending->var_Failed++ == 0) {
        pending->var_Since = now;
        qCWarning(logWarning).noquote()
            << QStringLiteral("The reservations of %1 could not be removed: %2. They are removed once the database "
                              "answers.")
                   .arg(pPersonalName, pFailure);
    } else {
        var_RemovalLog.func_Count(pPersonalName, now, pFailure);
        // With no summary waiting, what is due is written now; otherwise the running summary timer
        // writes it later.
        if (!var_Timer_RemovalSummary->isActive())
            func_WriteRemovalsDue();
    }
    // One timer serves all persons, and a running wait is not restarted; one retry covers every
    // pending person at once.
    if (!var_Timer_Removals->isActive())
        var_Timer_Removals->start(var_RemovalDelay);
}

// Does nothing when no removal is pending for the person. If attempts failed, the failures counted
// for the person are taken out of var_RemovalLog and one info line gives the outcome, the time
// since the first failure (for example 35000 - 5000 = 30000 ms passed to
// KR_LogBound::func_Seconds) and the number of failed attempts.
void TovikQuenlow_CLI::func_EndRemoval(const QString& pPersonalName, const QString& pEnd)
{
    const auto pending = var_PendingRemovals.constFind(pPersonalName);
    if (pending == var_PendingRemovals.cend())
        return;
    if (pending->var_Failed > 0) {
        const qint64 now = var_Clock.elapsed();
        // What was counted since the last summary goes into this line.
        var_RemovalLog.func_Forget(pPersonalName, now);
        qCInfo(logInfo).noquote()
            << QStringLiteral("The reservations of %1 %2, after %3 s in which %4 attempt(s) to remove them failed.")
                   .arg(pPersonalName, pEnd, QString::number(KR_LogBound::func_Seconds(now - pending->var_Since)),
                        QString::number(pending->var_Failed));
    }
    // The entry is erased last, because pending still points into the map while the line above
    // reads it.
    var_PendingRemovals.erase(pending);
}

void TovikQuenlow_CLI::func_WriteRemovalsDue()
{
    var_RemovalLog.func_WriteDue(var_RemovalSummaryText, var_Timer_RemovalSummary, var_Clock.elapsed());
}

// Each timeout doubles the wait used for the next failure, up to 30000 ms, and asks the worker
// again for every pending person. Their answers come back through slot_ClosedUserRemoved, which
// starts the timer again if any attempt still fails.
void TovikQuenlow_CLI::func_RetryRemovals()
{
    if (var_Stopping)
        return;
    var_RemovalDelay = qMin(var_RemovalDelay * 2, var_LastRemovalDelay);
    // A copy of the keys is iterated, so the loop does not depend on the map staying unchanged
    // while the signals are emitted.
    const QList<QString> persons = var_PendingRemovals.keys();
    for (const QString& person : persons)
        emit signal_Manifest_ClosedUser(person);
}

// Starts the stop and returns false; the module is finished later, in slot_UtilizeModule_End, once
// the chain reports every worker stopped.
bool TovikQuenlow_CLI::func_UtilizeModule()
{
    qCInfo(logInfo).noquote() << QStringLiteral("Stopping threads:");
    // The worker empties the journal as it stops.
    var_Stopping = true;
    var_Timer_Removals->stop();
    var_Timer_RemovalSummary->stop();
    // Failures counted but not yet summarised are written out now, since the summary timer has
    // been stopped.
    var_RemovalLog.func_WriteAll(var_RemovalSummaryText, var_Clock.elapsed());
    const QList<QString> persons = var_PendingRemovals.keys();
    for (const QString& person : persons)
        func_EndRemoval(person, QStringLiteral("are no longer removed: the server stops (the journal is emptied as it "
                                               "stops or starts again)"));
    // Queued, so the end runs from the event loop rather than inside the chain's signal; unique,
    // so a second call adds no second connection.
    connect(this, &TovikQuenlow_CLI::signal_AllThreadsStopped, this, &TovikQuenlow_CLI::slot_UtilizeModule_End,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    TovikQuenlow_CLI_Socket::func_DeleteSemaphores();
    emit signal_StopTemporaryThreads();
    // The chain asks each worker to stop through signal_StopWorker, mapped in the constructor; its
    // signal_AllStopped leads to slot_UtilizeModule_End.
    var_Chain->func_Stop();
    return false;
}

// The server connection is closed and removed, and the shared model registry is emptied, before
// the module reports itself unloaded.
void TovikQuenlow_CLI::slot_UtilizeModule_End()
{
    qCInfo(logInfo).noquote() << QStringLiteral("All threads have been stopped.");
    if (QSqlDatabase::contains(var_ServerConnection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_ServerConnection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_ServerConnection);
    }
    TQuenlow_NS::func_ClearSqlModels();
    emit signal_ModuleUnloaded(var_ModuleName);
}
