/*
 * Loads the manifest summary and activity views from the database on a cloned connection of its
 * own. func_Start clones the connection and sends both packs, and slot_LoadData reloads the
 * requested ones. Each load reads every view row through readView, swaps the last snapshot out,
 * rebuilds the snapshot from the rows and the stock lookup, and builds the pack from the old and
 * new snapshot. Read failures are logged once per kind, counted by var_ReadLog while they last,
 * and summed up when reading works again.
 */
#include "KR_Thread_Manifest_Client.h"

#include "KR_Logging.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <functional>

namespace Manifests
{
const QString KR_Thread_Manifest_Client::var_SourceConnection = QStringLiteral("MySQL_TovikQuenlow");
const QString KR_Thread_Manifest_Client::var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_ThreadManifest_Client");

namespace
{
// The summary of a reading's failures (KR_LogBound::func_Line).
const QString var_ReadSummaryText =
    QStringLiteral("%1 reading still fails: %2 more reading(s) failed in the last %3 s, not logged one by one; the "
                   "last: %4.");

// The schema writes UTC; the driver hands the wall-clock value over as local time.
QDateTime utc(const QVariant& pValue)
{
    // Null or unparsable values give an invalid time.
    if (pValue.isNull())
        return QDateTime();
    const QDateTime read = pValue.toDateTime();
    if (!read.isValid())
        return QDateTime();
    // The read date and time are relabelled as UTC, not converted: 14:30 as read stays 14:30 UTC.
    return QDateTime(read.date(), read.time(), Qt::UTC);
}

// Runs the query on the loader's connection; false with the error text.
bool runQuery(const QString& pText, QSqlQuery& pQuery, QString* pError)
{
    // Fetched without opening; func_OpenDatabase is then asked to open it.
    QSqlDatabase database = QSqlDatabase::database(KR_Thread_Manifest_Client::var_ConnectionName, false);
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError)) {
        *pError = openError.text();
        return false;
    }
    pQuery = QSqlQuery(database);
    // The rows are read once, in order, so the query need not keep them.
    pQuery.setForwardOnly(true);
    if (!pQuery.prepare(pText) || !pQuery.exec()) {
        *pError = pQuery.lastError().text();
        // On failure the query is released and the connection closed, so the next read starts with
        // a fresh open.
        pQuery.clear();
        database.close();
        return false;
    }
    return true;
}

void closeConnection()
{
    QSqlDatabase database = QSqlDatabase::database(KR_Thread_Manifest_Client::var_ConnectionName, false);
    if (database.isValid())
        database.close();
}

// Reads every row of one of the schema's views with pRead, which gets the
// query as it comes from its execution; then the connection is closed.
// False with the error text.
bool readView(const QString& pView, QString* pError, const std::function<void(QSqlQuery&)>& pRead)
{
    QSqlQuery query;
    // The view is qualified with the schema name from var_DatabaseName.
    if (!runQuery(QStringLiteral("SELECT * FROM %1.%2;").arg(TQuenlow_NS::var_DatabaseName, pView), query, pError))
        return false;
    pRead(query);
    // An error raised while pRead walks the rows also counts as a failure, so a read can fail
    // after some rows were already appended.
    const bool ok = !query.lastError().isValid();
    if (!ok)
        *pError = query.lastError().text();
    query.clear();
    // The connection stays open only for the length of one read.
    closeConnection();
    return ok;
}
} // namespace

KR_Thread_Manifest_Client::KR_Thread_Manifest_Client(KR_StockLookupPtr pStock)
    : KR_ThreadBase(nullptr, QStringLiteral("Manifest_Client"))
    , var_Stock(pStock ? pStock : KR_StockLookupPtr::create())
    , var_ReadLog(KR_LogBound::func_SummaryPeriodMs())
{
    // The elapsed milliseconds of var_Clock time every failure record and summary.
    var_Clock.start();
    // A child: it goes into the loader's thread with it.
    var_Timer_ReadSummary = new QTimer(this);
    var_Timer_ReadSummary->setSingleShot(true);
    connect(var_Timer_ReadSummary, &QTimer::timeout, this, &KR_Thread_Manifest_Client::func_WriteDueCounts);
    // These types travel in queued signals and slots between threads, which needs them registered
    // by name.
    qRegisterMetaType<Manifests::ManifestPack*>("Manifests::ManifestPack*");
    qRegisterMetaType<Manifests::ActivityPack*>("Manifests::ActivityPack*");
    qRegisterMetaType<Manifests::KR_StockLookupPtr>("Manifests::KR_StockLookupPtr");
    qRegisterMetaType<Manifests::KR_Thread_Manifest_Client::LOADDATAs>(
        "Manifests::KR_Thread_Manifest_Client::LOADDATAs");
}

KR_Thread_Manifest_Client::~KR_Thread_Manifest_Client() = default;

void KR_Thread_Manifest_Client::func_Start()
{
    // A connection left from an earlier run under the same name is removed before cloning.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::removeDatabase(var_ConnectionName);
    // The clone copies the source connection's settings under this loader's own name, so reads
    // here never go through the source connection.
    QSqlDatabase::cloneDatabase(var_SourceConnection, var_ConnectionName);
    ManifestPack* manifests = func_LoadManifestSummary();
    ActivityPack* activity = func_LoadActivity();
    // Both packs are sent even when a read failed; a failed one is null.
    emit signal_Manifests(manifests, activity);
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Manifest' is running.");
}

void KR_Thread_Manifest_Client::func_Stop()
{
    // The timer is stopped first so that it cannot write a summary after the final one.
    var_Timer_ReadSummary->stop();
    // Writes whatever failure counts are still pending before the loader stops.
    var_ReadLog.func_WriteAll(var_ReadSummaryText, var_Clock.elapsed());
    if (QSqlDatabase::contains(var_ConnectionName)) {
        closeConnection();
        QSqlDatabase::removeDatabase(var_ConnectionName);
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Manifest' has been stopped.");
}

void KR_Thread_Manifest_Client::slot_SetStockLookup(KR_StockLookupPtr pStock)
{
    // Only the next load uses it; the current snapshot is not rebuilt.
    var_Stock = pStock ? pStock : KR_StockLookupPtr::create();
}

void KR_Thread_Manifest_Client::slot_LoadData(LOADDATAs pLoadDatas)
{
    // A kind that was not requested is sent as null, just like a kind whose read failed.
    ManifestPack* manifests = pLoadDatas.testFlag(LOAD_MANIFESTS) ? func_LoadManifestSummary() : nullptr;
    ActivityPack* activity = pLoadDatas.testFlag(LOAD_ACTIVITY) ? func_LoadActivity() : nullptr;
    emit signal_Manifests(manifests, activity);
}

bool KR_Thread_Manifest_Client::func_ReadSummaryRows(QList<SummaryRow>* pRows, QString* pError)
{
    return readView(QStringLiteral("view_manifest_summary"), pError, [pRows](QSqlQuery& pQuery) {
        const QSqlRecord record = pQuery.record();
        // Columns are looked up by name once per read; a missing column gives index -1, whose
        // values read as empty or zero.
        const int cManifest = record.indexOf(QStringLiteral("manifest"));
        const int cOrder = record.indexOf(QStringLiteral("order"));
        const int cPart = record.indexOf(QStringLiteral("part"));
        const int cSku = record.indexOf(QStringLiteral("sku"));
        const int cType = record.indexOf(QStringLiteral("type"));
        const int cIsOrder = record.indexOf(QStringLiteral("is_order"));
        const int cLenght = record.indexOf(QStringLiteral("lenght"));
        const int cWidth = record.indexOf(QStringLiteral("width"));
        const int cThick = record.indexOf(QStringLiteral("thick"));
        const int cMinix = record.indexOf(QStringLiteral("minix_colours"));
        const int cSlab = record.indexOf(QStringLiteral("slab"));
        const int cOrderStatus = record.indexOf(QStringLiteral("order_status"));
        const int cPartStatus = record.indexOf(QStringLiteral("part_status"));
        const int cSuspendStatus = record.indexOf(QStringLiteral("suspend_status"));
        const int cSuspendUser = record.indexOf(QStringLiteral("suspend_user"));
        const int cSuspendDetails = record.indexOf(QStringLiteral("suspend_details"));
        const int cSuspendTime = record.indexOf(QStringLiteral("suspend_time"));
        while (pQuery.next()) {
            SummaryRow row;
            row.var_Manifest = pQuery.value(cManifest).toDate();
            row.var_Order = pQuery.value(cOrder).toString().trimmed();
            row.var_Part = pQuery.value(cPart).toString().trimmed();
            row.var_SKU = pQuery.value(cSku).toString().trimmed();
            row.var_Type = pQuery.value(cType).toString().trimmed();
            row.var_IsOrder = pQuery.value(cIsOrder).toBool();
            row.var_Lenght = pQuery.value(cLenght).toDouble();
            row.var_Width = pQuery.value(cWidth).toDouble();
            row.var_Thick = pQuery.value(cThick).toDouble();
            row.var_MinixColours = pQuery.value(cMinix).toString().trimmed();
            row.var_Slab = pQuery.value(cSlab).toString().trimmed();
            // Status texts are trimmed and uppercased so that later comparisons ignore padding and
            // case.
            row.var_OrderStatus = pQuery.value(cOrderStatus).toString().trimmed().toUpper();
            row.var_PartStatus = pQuery.value(cPartStatus).toString().trimmed().toUpper();
            row.var_SuspendStatus = pQuery.value(cSuspendStatus).toString().trimmed().toUpper();
            row.var_SuspendUser = pQuery.value(cSuspendUser).toString().trimmed();
            row.var_SuspendDetails = pQuery.value(cSuspendDetails).toString().trimmed();
            row.var_SuspendTime = utc(pQuery.value(cSuspendTime));
            pRows->append(row);
        }
    });
}

bool KR_Thread_Manifest_Client::func_ReadActivityRows(QList<ActivityRow>* pRows, QString* pError)
{
    return readView(QStringLiteral("view_manifest_activity"), pError, [pRows](QSqlQuery& pQuery) {
        const QSqlRecord record = pQuery.record();
        const int cManifest = record.indexOf(QStringLiteral("manifest"));
        const int cOrder = record.indexOf(QStringLiteral("order"));
        const int cPart = record.indexOf(QStringLiteral("part"));
        const int cUser = record.indexOf(QStringLiteral("user"));
        const int cJob = record.indexOf(QStringLiteral("job"));
        const int cTime = record.indexOf(QStringLiteral("time"));
        while (pQuery.next()) {
            ActivityRow row;
            row.var_Manifest = pQuery.value(cManifest).toDate();
            row.var_Order = pQuery.value(cOrder).toString().trimmed();
            row.var_Part = pQuery.value(cPart).toString().trimmed();
            row.var_User = pQuery.value(cUser).toString().trimmed();
            row.var_Job = pQuery.value(cJob).toString().trimmed().toUpper();
            row.var_Time = utc(pQuery.value(cTime));
            pRows->append(row);
        }
    });
}

ManifestPack* KR_Thread_Manifest_Client::func_LoadManifestSummary()
{
    QList<SummaryRow> rows;
    QString error;
    // On failure var_Manifests keeps the last good snapshot, and the error text is also signalled.
    if (!func_ReadSummaryRows(&rows, &error)) {
        func_ReadFailed(QStringLiteral("Manifest"), error);
        emit signal_ManifestsReadFailed(error);
        return nullptr;
    }
    func_ReadWorks(QStringLiteral("Manifest"));
    ManifestSnapshot previous;
    // After the swap var_Manifests is empty and previous holds the last snapshot, which both
    // func_AddSummaryRow and func_BuildManifestPack receive.
    previous.swap(var_Manifests);
    for (const SummaryRow& row : std::as_const(rows))
        func_AddSummaryRow(var_Manifests, previous, row, *var_Stock);
    // Runs once, after all rows are in.
    func_CompleteSummary(var_Manifests);
    return func_BuildManifestPack(previous, var_Manifests);
}

ActivityPack* KR_Thread_Manifest_Client::func_LoadActivity()
{
    QList<ActivityRow> rows;
    QString error;
    // Unlike the summary, an activity failure sends no signal of its own.
    if (!func_ReadActivityRows(&rows, &error)) {
        func_ReadFailed(QStringLiteral("Activity"), error);
        return nullptr;
    }
    func_ReadWorks(QStringLiteral("Activity"));
    ActivitySnapshot previous;
    previous.swap(var_Activity);
    for (const ActivityRow& row : std::as_const(rows))
        func_AddActivityRow(var_Activity, previous, row);
    func_CompleteActivity(var_Activity);
    return func_BuildActivityPack(previous, var_Activity);
}

void KR_Thread_Manifest_Client::func_ReadFailed(const QString& pWhat, const QString& pError)
{
    const qint64 now = var_Clock.elapsed();
    auto failures = var_ReadFailures.find(pWhat);
    // The first failure of a kind logs a warning with the detail and starts that kind's record.
    if (failures == var_ReadFailures.end()) {
        failures = var_ReadFailures.insert(pWhat, ReadFailures());
        failures->var_Since = now;
        qCWarning(logWarning).noquote() << QStringLiteral("%1 reading failed. Detail: %2").arg(pWhat, pError);
    } else {
        // Later failures are counted by var_ReadLog; when no summary is pending, the due counts
        // are written at once.
        var_ReadLog.func_Count(pWhat, now, pError);
        if (!var_Timer_ReadSummary->isActive())
            func_WriteDueCounts();
    }
    // The count includes the first failure, so three failed reads report 3 on recovery.
    ++failures->var_Count;
}

void KR_Thread_Manifest_Client::func_ReadWorks(const QString& pWhat)
{
    const auto failures = var_ReadFailures.constFind(pWhat);
    // Nothing to report when this kind had not failed.
    if (failures == var_ReadFailures.cend())
        return;
    const qint64 now = var_Clock.elapsed();
    // What was counted since the last summary goes into this line.
    var_ReadLog.func_Forget(pWhat, now);
    // Reports the seconds since the first failure and the total count of failed reads.
    qCInfo(logInfo).noquote() << QStringLiteral("%1 reading works again, after %2 s in which %3 reading(s) failed.")
                                     .arg(pWhat)
                                     .arg(KR_LogBound::func_Seconds(now - failures->var_Since))
                                     .arg(failures->var_Count);
    // Erasing the record makes the next failure log a fresh warning.
    var_ReadFailures.erase(failures);
}

void KR_Thread_Manifest_Client::func_WriteDueCounts()
{
    // Runs when the single-shot summary timer fires, and is also called directly from
    // func_ReadFailed; the timer is handed over together with the clock.
    var_ReadLog.func_WriteDue(var_ReadSummaryText, var_Timer_ReadSummary, var_Clock.elapsed());
}

} // namespace Manifests
