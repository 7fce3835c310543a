#include "KR_Thread_Manifest.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"
#include "KR_FileBase.h"
#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_ManifestCsvKind.h"
#include "KR_ModuleSettings.h"
#include "KR_SqlBound.h"
#include "KR_StagedRows.h"
#include "KR_Static.h"
#include "TQuenlow_Manifests.h"
#include "TQuenlow_NS.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace
{
const QString var_ServerConnection = QStringLiteral("MySQL_TovikQuenlow_Server");
// Summary resets, the activity journal and the reservations.
const QString var_JournalName = QStringLiteral("MySQL_TovikQuenlow_ThreadManifest_Server");
// The automatic update and the CSV imports.
const QString var_UpdateName = QStringLiteral("MySQL_TovikQuenlow_ThreadManifest_Server_ManifestsUpdate");
// The folder worker's connections are these names with this suffix.
const QString var_ImportsSuffix = QStringLiteral("_Imports");

const QString var_TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString var_DateFormat = QStringLiteral("yyyy-MM-dd");
const QString var_RefusalCode = QStringLiteral("1644");
// The summaries of a waiting file's failed imports and of a waiting release's
// failed writes (KR_LogBound::func_Line).
const QString var_DbSummaryText =
    QStringLiteral("The csv file {%1} still waits for the database: %2 more attempt(s) to import it failed in the "
                   "last %3 s, not logged one by one; the last: %4.");
const QString var_ReleaseSummaryText =
    QStringLiteral("The release of %1 still waits for the database: %2 more attempt(s) to write it failed in the "
                   "last %3 s, not logged one by one; the last: %4.");
const QString var_DuplicateCode = QStringLiteral("1062");
// The answer code of an order whose reservation is not known: "THE ORDER - UNKNOWN STATUS".
constexpr int var_UnknownStatus = 4;

constexpr int var_DefaultAutoupdatePeriod = 300000;
// A file that did not answer is tried again after the time a look waits for
// it: a share that stays hung keeps the other files waiting half the time at
// most.
constexpr int var_UnansweredRetryMs = KR_OutsideFile::var_DefaultTimeoutMs;
// A watcher on a network mount does not see writes made by other machines:
// the folder is also looked at once a minute.
constexpr int var_RescanInterval = 60000;
constexpr int var_TextType = 10; // QMetaType::QString
// Characters of a file's details a log line names at most (a link's target
// among them), "…" ending what it leaves out.
constexpr qsizetype var_DetailsRoom = 1000;

QVariant func_DateValue(const QDate& pDate)
{
    return pDate.isValid() ? QVariant(pDate) : QVariant(QMetaType::fromType<QDate>());
}

// Why the last connection of this thread that could not be opened did not
// open: func_OpenTrouble names it.
thread_local QSqlError var_OpenError;

// The connection of this thread, opened, a session the database has ended
// (a restart, an idle time-out) replaced; invalid when it does not open.
QSqlDatabase func_Open(const QString& pName, QString* pError = nullptr)
{
    QSqlDatabase database = QSqlDatabase::database(pName, false);
    if (!database.isValid()) {
        var_OpenError = QSqlError(QString(), QStringLiteral("The database connection '%1' doesn't exist.").arg(pName));
        if (pError)
            *pError = var_OpenError.text();
        return QSqlDatabase();
    }
    QSqlError error;
    if (!KR_Static::func_OpenDatabase(database, &error)) {
        var_OpenError = error;
        if (pError)
            *pError = error.text();
        return QSqlDatabase();
    }
    return database;
}

void func_Close(const QString& pName)
{
    QSqlDatabase database = QSqlDatabase::database(pName, false);
    if (database.isOpen())
        database.close();
}

QString func_Now() { return QDateTime::currentDateTime().toString(var_TimeFormat); }

// The journal's connection of this thread, opened for a reservation, a
// session the database has ended replaced. A statement that waits on a row
// lock gives up, and says so, before the connection's read time-out would
// leave its outcome unknown: set on each session it opens (every unit closes
// the connection when it ends).
QSqlDatabase func_OpenForReservation(const QString& pName, QSqlError* pError)
{
    QSqlDatabase database = QSqlDatabase::database(pName, false);
    if (!database.isValid()) {
        *pError = QSqlError(QString(), QStringLiteral("The database connection '%1' doesn't exist.").arg(pName));
        var_OpenError = *pError;
        return QSqlDatabase();
    }
    if (!KR_Static::func_OpenDatabase(
            database, pError,
            {QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(qMax(1, KR_Static::var_SqlTimeOut - 1))})) {
        var_OpenError = *pError;
        return QSqlDatabase();
    }
    return database;
}

using DbTrouble = KR_Thread_Manifest::DbTrouble;

// A connection that could not be opened after waiting pWaitedMs, with the
// error of this thread's last open that failed.
DbTrouble func_OpenTrouble(qint64 pWaitedMs)
{
    return DbTrouble(KR_DbTrouble::func_OfOpen(var_OpenError, pWaitedMs));
}

// A statement that failed with pError after waiting pWaitedMs; DB_ANSWERED
// when the database refused the statement's data.
DbTrouble func_ErrorTrouble(const QSqlError& pError, qint64 pWaitedMs)
{
    return DbTrouble(KR_DbTrouble::func_OfStatement(pError, pWaitedMs));
}

// A step of an import that failed after waiting pWaitedMs: DB_ANSWERED when
// the connection still answers (the database refused what was written),
// else lost or timed out, which says nothing of the data written.
DbTrouble func_StepTrouble(QSqlDatabase& pDatabase, qint64 pWaitedMs)
{
    if (pDatabase.isOpen()) {
        QSqlQuery query(pDatabase);
        if (query.exec(QStringLiteral("SELECT 1")))
            return KR_Thread_Manifest::DB_ANSWERED;
    }
    return KR_DbTrouble::func_WaitedTimeOut(pWaitedMs) ? KR_Thread_Manifest::DB_TIMED_OUT : KR_Thread_Manifest::DB_LOST;
}

// A step of an import that failed with pError (empty when only its text is
// known) after waiting pWaitedMs: what its error names, else what the
// connection tells.
DbTrouble func_ImportTrouble(QSqlDatabase& pDatabase, const QSqlError& pError, qint64 pWaitedMs)
{
    const DbTrouble named = func_ErrorTrouble(pError, pWaitedMs);
    return named != KR_Thread_Manifest::DB_ANSWERED ? named : func_StepTrouble(pDatabase, pWaitedMs);
}

// What a log line says of a trouble; nothing of DB_ANSWERED.
QString func_TroubleText(DbTrouble pTrouble)
{
    if (pTrouble == KR_Thread_Manifest::DB_ANSWERED)
        return QString();
    if (pTrouble == KR_Thread_Manifest::DB_LOOKUP_FAILED)
        return QStringLiteral("the database could not look up its orders");
    return KR_DbTrouble::func_Text(KR_DbTrouble::Kind(pTrouble));
}

// The warnings of an attempt to import a file that waits for the database
// are held here instead of written: they are written once the attempt has
// not failed on the database again, and summed up when it has.
thread_local QStringList* var_HeldWarnings = nullptr;

void func_Warn(const QString& pText)
{
    if (var_HeldWarnings)
        var_HeldWarnings->append(pText);
    else
        qCWarning(logWarning).noquote() << pText;
}

// Logs a failed statement, whose error goes to pError; false for the caller
// to return.
bool func_Failed(const QString& pMessage, const QSqlQuery& pQuery, QSqlError* pError)
{
    *pError = pQuery.lastError();
    func_Warn(pMessage.arg(pError->text()));
    return false;
}

// Runs pWrite in one transaction on the connection pName and commits what it
// wrote; when pWrite fails (it logs why, and gives the statement's error
// when it has one) the transaction is rolled back. pWrite starts the step
// timer before each of its statements. pFailed is the message, with %1 for
// the detail, of a failure to open, begin or commit. pTrouble: it failed
// because of the database (func_ImportTrouble), not for what was written.
bool func_SaveInTransaction(const QString& pName, const QString& pFailed,
                            const std::function<bool(QSqlDatabase&, QElapsedTimer&, QSqlError&)>& pWrite,
                            DbTrouble* pTrouble)
{
    bool committed = false;
    *pTrouble = KR_Thread_Manifest::DB_ANSWERED;
    {
        QElapsedTimer step;
        step.start();
        QString openError;
        QSqlDatabase database = func_Open(pName, &openError);
        if (!database.isValid()) {
            *pTrouble = func_OpenTrouble(step.elapsed());
            func_Warn(pFailed.arg(openError));
            return false;
        }
        step.start();
        if (!database.transaction()) {
            const qint64 waited = step.elapsed();
            const QSqlError error = database.lastError();
            func_Warn(pFailed.arg(error.text()));
            *pTrouble = func_ImportTrouble(database, error, waited);
            database.close();
            return false;
        }
        qint64 waited = 0;
        QSqlError error;
        if (pWrite(database, step, error)) {
            step.start();
            committed = database.commit();
            if (!committed) {
                waited = step.elapsed();
                error = database.lastError();
                func_Warn(pFailed.arg(error.text()));
                database.rollback();
            }
        } else {
            waited = step.elapsed();
            database.rollback();
        }
        if (!committed)
            *pTrouble = func_ImportTrouble(database, error, waited);
    }
    func_Close(pName);
    return committed;
}
} // namespace

KR_Thread_Manifest::KR_Thread_Manifest() : KR_Thread_Manifest(nullptr) {}

KR_Thread_Manifest::KR_Thread_Manifest(KR_Thread_Manifest* pOwner)
    : KR_ThreadBase(nullptr, QStringLiteral("Manifest")),
      var_FolderWatcher(new QFileSystemWatcher(this)),
      var_DbLog(KR_LogBound::func_SummaryPeriodMs()),
      var_Timer_ManifestCsv(new QTimer(this)),
      var_Timer_Autoupdate(new QTimer(this)),
      var_Timer_Rescan(new QTimer(this)),
      var_Owner(pOwner),
      var_JournalConnection(pOwner ? var_JournalName + var_ImportsSuffix : var_JournalName),
      var_UpdateConnection(pOwner ? var_UpdateName + var_ImportsSuffix : var_UpdateName)
{
    // The debounce delay is kept to the millisecond; the periods need no more
    // than seconds.
    var_Timer_ManifestCsv->setTimerType(Qt::CoarseTimer);
    var_Timer_ManifestCsv->setSingleShot(true);
    var_Timer_Autoupdate->setTimerType(Qt::VeryCoarseTimer);
    var_Timer_Rescan->setTimerType(Qt::VeryCoarseTimer);
    var_Timer_Held = new QTimer(this);
    var_Timer_Held->setSingleShot(true);
    var_Timer_DbSummary = new QTimer(this);
    var_Timer_DbSummary->setSingleShot(true);
    connect(var_Timer_DbSummary, &QTimer::timeout, this, &KR_Thread_Manifest::func_WriteDbDue);
    var_Clock.start();
    // The module ini is read through settings of this worker's own, made in
    // its thread from the same file.
    if (QSettings* settings = KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr))
        var_SettingsFile = settings->fileName();
}

KR_Thread_Manifest::~KR_Thread_Manifest()
{
    // Stopped in order, the folder worker is gone by now.
    func_StopImports();
}

// ------------------------------------------------------------------ settings

QString KR_Thread_Manifest::func_IniText(const QString& pKey) const
{
    return var_Settings ? var_Settings->value(pKey).toString() : QString();
}

QString KR_Thread_Manifest::func_SqlText(const QString& pKey)
{
    return KR_Static::var_SqlSettings.value(TQuenlow_NS::func_SettingKey(pKey)).toString();
}

bool KR_Thread_Manifest::func_SqlFlag(const QString& pKey) { return KR_ModuleSettings::func_ToFlag(func_SqlText(pKey)); }

int KR_Thread_Manifest::func_SqlInt(const QString& pKey) { return func_SqlText(pKey).trimmed().toInt(); }

QString KR_Thread_Manifest::func_Sql(const QString& pText) { return pText.arg(TQuenlow_NS::var_DatabaseName); }

KR_Static_NS::DataReceivers KR_Thread_Manifest::func_Sender(int pSender)
{
    return TQuenlow_NS::func_ReceiverMask(pSender);
}

bool KR_Thread_Manifest::func_FindCsvFile(QString pFileName, QString& pPath)
{
    const QString path = QStringLiteral("%1/%2").arg(func_IniText(QStringLiteral("MODE_MANIFEST/Folder/CSV")), pFileName);
    if (!QFileInfo::exists(path))
        return false;
    pPath = path;
    return true;
}

// ------------------------------------------------------------------ helpers

QDate KR_Thread_Manifest::func_ReadDate(const QString& pText, const QString& pFormat)
{
    if (pFormat.isEmpty())
        return QDate();
    QDate date = QDate::fromString(pText, pFormat);
    if (!date.isValid())
        return date;
    // The longest run of "y" outside quoted text tells the year's width.
    int longest = 0;
    bool quoted = false;
    for (int i = 0; i < pFormat.size();) {
        const QChar character = pFormat.at(i);
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && character == QLatin1Char('y')) {
            int run = 0;
            while (i < pFormat.size() && pFormat.at(i) == QLatin1Char('y')) {
                ++run;
                ++i;
            }
            longest = qMax(longest, run);
            continue;
        }
        ++i;
    }
    // Qt reads a two-digit year as 19yy.
    if (longest >= 2 && longest < 4)
        date = date.addYears(100);
    return date;
}

KR_Thread_Manifest::CsvKind KR_Thread_Manifest::func_CsvKind(const QString& pFileName, const QString& pDateFormat,
                                                             QDate* pDate)
{
    const QString baseName = pFileName.section(QLatin1Char('.'), 0, 0);
    const QStringList words = baseName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return CSV_NEITHER;
    if (words.first().startsWith(QLatin1String("ManifestQuartz")))
        return CSV_REWORKS;
    if (words.size() < 2)
        return CSV_NEITHER;
    const QDate date = func_ReadDate(words.first(), pDateFormat);
    if (!date.isValid())
        return CSV_NEITHER;
    if (pDate)
        *pDate = date;
    return CSV_MANIFEST;
}

int KR_Thread_Manifest::func_ProjectRefusalCode(const QString& pText)
{
    static const QStringList known{QStringLiteral("MyError_1"), QStringLiteral("MyError_2"), QStringLiteral("MyError_3"),
                                   QStringLiteral("MyError_4"), QStringLiteral("MyError_5"), QStringLiteral("MyError_6"),
                                   QStringLiteral("MyError_7")};
    const int index = known.indexOf(pText);
    return index < 0 ? 4 : index + 1;
}

QString KR_Thread_Manifest::func_FailedPath(const QString& pFile, const QDateTime& pNow)
{
    const QFileInfo info(pFile);
    const QDir folder(info.absolutePath() + QStringLiteral("/failed"));
    const QString name = info.fileName();
    // A link that points nowhere takes its name too.
    auto taken = [](const QString& pPath) {
        const QFileInfo target(pPath);
        return target.exists() || target.isSymLink();
    };
    QString target = folder.filePath(name);
    if (!taken(target))
        return target;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString stamp = pNow.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // The suffix goes in whole; the stem gives way to keep the name within
    // the 255 bytes that file systems allow.
    auto named = [&](const QString& pSuffix) {
        QString shortStem = stem;
        while (!shortStem.isEmpty() && QFile::encodeName(shortStem + pSuffix + extension).size() > 255)
            shortStem.chop(1);
        return folder.filePath(shortStem + pSuffix + extension);
    };
    target = named(QLatin1Char('_') + stamp);
    for (int n = 2; taken(target); ++n)
        target = named(QStringLiteral("_%1_%2").arg(stamp).arg(n));
    return target;
}

// ------------------------------------------------------------------ life cycle

void KR_Thread_Manifest::func_Start()
{
    if (!var_SettingsFile.isEmpty())
        var_Settings = std::make_unique<QSettings>(var_SettingsFile, QSettings::IniFormat);
    for (const QString& name : {var_JournalConnection, var_UpdateConnection}) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        QSqlDatabase::cloneDatabase(var_ServerConnection, name);
    }
    if (var_Owner) {
        // The folder worker: the folder and its files only.
        func_SetFolderWatcher();
        if (var_Watching)
            slot_ChangedFolder_ManifestCSV(QString(), false);
        return;
    }
    func_ResetActivity();
    func_InicializeAutoUpdates();
    func_StartImports();
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Manifest' is running.");
}

void KR_Thread_Manifest::func_StartImports()
{
    var_Imports = new KR_Thread_Manifest(this);
    var_ImportsThread = new QThread();
    var_ImportsThread->setObjectName(QStringLiteral("Manifest imports"));
    // What the folder worker announces goes out as this worker's own.
    const auto direct = Qt::DirectConnection;
    connect(var_Imports, &KR_Thread_Manifest::signal_ManifestCsvUpdated, this,
            &KR_Thread_Manifest::signal_ManifestCsvUpdated, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_ReworksCsvUpdated, this,
            &KR_Thread_Manifest::signal_ReworksCsvUpdated, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_Reload_Manifests, this,
            &KR_Thread_Manifest::signal_Reload_Manifests, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_AutoManifestUpdated, this,
            &KR_Thread_Manifest::signal_AutoManifestUpdated, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_AutoReworksUpdated, this,
            &KR_Thread_Manifest::signal_AutoReworksUpdated, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_Manifest_AutoUpdateStatus, this,
            &KR_Thread_Manifest::signal_Manifest_AutoUpdateStatus, direct);
    connect(var_Imports, &KR_Thread_Manifest::signal_Reworks_AutoUpdateStatus, this,
            &KR_Thread_Manifest::signal_Reworks_AutoUpdateStatus, direct);
    connect(var_ImportsThread, &QThread::started, var_Imports, &KR_ThreadBase::slot_Start);
    connect(var_Imports, &KR_ThreadBase::signal_FinishedThread, var_ImportsThread, &QThread::quit, direct);
    // Deleted in its own thread as that thread ends.
    connect(var_ImportsThread, &QThread::finished, var_Imports, &QObject::deleteLater, direct);
    var_Imports->moveToThread(var_ImportsThread);
    var_ImportsThread->start();
}

void KR_Thread_Manifest::func_StopImports()
{
    if (!var_ImportsThread)
        return;
    // The file being imported, if any, is finished first.
    QMetaObject::invokeMethod(var_Imports, &KR_ThreadBase::slot_Stop, Qt::QueuedConnection);
    var_ImportsThread->wait();
    delete var_ImportsThread;
    var_ImportsThread = nullptr;
    var_Imports = nullptr;
}

void KR_Thread_Manifest::func_Stop()
{
    if (!var_Owner) {
        func_StopImports();
        func_ResetActivity();
    }
    var_Timer_ManifestCsv->stop();
    var_Timer_Autoupdate->stop();
    var_Timer_Rescan->stop();
    var_Timer_Held->stop();
    var_Timer_DbSummary->stop();
    var_DbLog.func_WriteAll(var_DbSummaryText, var_Clock.elapsed());
    for (const QString& name : {var_JournalConnection, var_UpdateConnection}) {
        if (!QSqlDatabase::contains(name))
            continue;
        func_Close(name);
        QSqlDatabase::removeDatabase(name);
    }
    if (!var_Owner)
        qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Manifest' has been stopped.");
}

void KR_Thread_Manifest::func_ResetActivity()
{
    {
        QSqlDatabase database = func_Open(var_JournalConnection);
        if (!database.isValid())
            return;
        QSqlQuery query(database);
        if (!query.exec(func_Sql(QStringLiteral("TRUNCATE TABLE %1.manifest_activity"))))
            qCWarning(logWarning).noquote()
                << QStringLiteral("TRUNCATE `manifest_activity`. Detail: %1").arg(query.lastError().text());
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_Reset();"))))
            qCWarning(logWarning).noquote() << QStringLiteral("Manifest Summary Reset. Detail: %1").arg(query.lastError().text());
    }
    func_Close(var_JournalConnection);
}

void KR_Thread_Manifest::func_ResetManifestSummary()
{
    {
        QSqlDatabase database = func_Open(var_JournalConnection);
        if (!database.isValid())
            return;
        QSqlQuery query(database);
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_Reset();"))))
            qCWarning(logWarning).noquote() << QStringLiteral("Manifest Summary Reset. Detail: %1").arg(query.lastError().text());
    }
    func_Close(var_JournalConnection);
}

void KR_Thread_Manifest::func_SetFolderWatcher()
{
    const QString folder = func_IniText(QStringLiteral("MODE_MANIFEST/Folder/CSV"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        qCWarning(logWarning).noquote() << QStringLiteral("\t\t[%1] watcher folder doesn't exist.").arg(folder);
        return;
    }
    if (!var_FolderWatcher->addPath(folder)) {
        qCWarning(logWarning).noquote() << QStringLiteral("\t\t[%1] watcher folder can't be added.").arg(folder);
        return;
    }
    // System entries too (FIFOs, devices, sockets, dangling links): never
    // read, they are refused with a log line when their turn comes.
    var_CsvDir.setFilter(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    var_CsvDir.setNameFilters({QStringLiteral("*ManifestQuartz*.csv")});
    var_CsvDir.setPath(folder);
    var_CsvDir.setSorting(QDir::Name);
    var_Watching = true;
    connect(this, &KR_Thread_Manifest::signal_ManifestCSV_Loop, this,
            qOverload<QString>(&KR_Thread_Manifest::slot_ChangedFolder_ManifestCSV), Qt::QueuedConnection);
    func_ListenFolder(true);
    connect(var_Timer_Rescan, &QTimer::timeout, this, [this] {
        if (var_Listening)
            slot_ChangedFolder_ManifestCSV(var_CsvDir.path(), false);
    });
    var_Timer_Rescan->start(var_RescanInterval);
    connect(var_Timer_Held, &QTimer::timeout, this, [this] {
        if (var_Listening)
            slot_ChangedFolder_ManifestCSV(var_CsvDir.path(), false);
    });
}

void KR_Thread_Manifest::func_InicializeAutoUpdates()
{
    var_AutoUpdate_Manifests = func_SqlFlag(QStringLiteral("MANIFEST/AUTOUPDATE/DEFAULT/Manifests")) ? 1 : 0;
    var_AutoUpdate_Reworks = func_SqlFlag(QStringLiteral("MANIFEST/AUTOUPDATE/DEFAULT/Reworks")) ? 1 : 0;
    int period = func_SqlInt(QStringLiteral("TIMERS/MANIFEST_THREAD/Autoupdate"));
    if (period <= 0)
        period = var_DefaultAutoupdatePeriod;
    var_Timer_Autoupdate->setInterval(period);
    connect(var_Timer_Autoupdate, &QTimer::timeout, this, &KR_Thread_Manifest::slot_AutoUpdates_TimerTimeOut,
            Qt::UniqueConnection);
    if (var_AutoUpdate_Manifests != 0 || var_AutoUpdate_Reworks != 0)
        var_Timer_Autoupdate->start();
}

// ------------------------------------------------------------------ folder watching

void KR_Thread_Manifest::func_ListenFolder(bool pListen)
{
    if (pListen) {
        if (!var_FolderConnection)
            var_FolderConnection = connect(var_FolderWatcher, &QFileSystemWatcher::directoryChanged, this,
                                           qOverload<QString>(&KR_Thread_Manifest::slot_ChangedFolder_ManifestCSV),
                                           Qt::QueuedConnection);
    } else if (var_FolderConnection) {
        disconnect(var_FolderConnection);
        var_FolderConnection = QMetaObject::Connection();
    }
    var_Listening = pListen;
}

QStringList KR_Thread_Manifest::func_ListCsvFiles()
{
    var_CsvDir.refresh();
    QStringList files;
    const QStringList names = var_CsvDir.entryList();
    files.reserve(names.size());
    for (const QString& name : names)
        files.append(QStringLiteral("%1/%2").arg(var_CsvDir.path(), name));
    return files;
}

QString KR_Thread_Manifest::func_NextFile(const QStringList& pFiles)
{
    for (auto held = var_HeldFiles.begin(); held != var_HeldFiles.end();)
        held = pFiles.contains(held.key()) ? std::next(held) : var_HeldFiles.erase(held);
    for (auto imported = var_ImportedFiles.begin(); imported != var_ImportedFiles.end();)
        imported = pFiles.contains(imported.key()) ? std::next(imported) : var_ImportedFiles.erase(imported);
    for (auto unanswered = var_UnansweredFiles.begin(); unanswered != var_UnansweredFiles.end();)
        unanswered = pFiles.contains(unanswered.key()) ? std::next(unanswered) : var_UnansweredFiles.erase(unanswered);
    const QStringList waiting = var_DbWaiting.keys();
    for (const QString& file : waiting) {
        if (!pFiles.contains(file))
            func_DbWaitEnded(file, QStringLiteral("is no longer in its folder"));
    }
    for (const QString& file : pFiles) {
        if (var_UndeletedFiles.contains(file) || func_Deferred(file))
            continue;
        const auto held = var_HeldFiles.constFind(file);
        if (held != var_HeldFiles.cend()) {
            KR_OutsideFile::Stamp now;
            QString error;
            KR_OutsideFile::Failure failure = KR_OutsideFile::FAILURE_NONE;
            const bool seen = func_OutsideFile(file).func_Look(&now, &error, &failure);
            if (!seen && failure == KR_OutsideFile::FAILURE_UNANSWERED) {
                func_Unanswered(file, error);
                continue;
            }
            // Unchanged since it was held: it still lists no order.
            if (seen && held.value().func_SameFile(now))
                continue;
            var_HeldFiles.remove(file);
        }
        return file;
    }
    return QString();
}

void KR_Thread_Manifest::func_PollHeld()
{
    // Writes into a file are no change of its folder: a held manifest is
    // looked at again after the debounce (a second at least), a file that
    // did not answer when it is due.
    qint64 delay = var_HeldFiles.isEmpty() ? -1 : qMax(1000, func_DebounceMs());
    for (const QDeadlineTimer& due : std::as_const(var_UnansweredFiles)) {
        const qint64 left = qMax(qint64(0), due.remainingTime());
        delay = delay < 0 ? left : qMin(delay, left);
    }
    if (delay < 0)
        return;
    if (!var_Timer_Held->isActive() || var_Timer_Held->remainingTime() > delay)
        var_Timer_Held->start(int(delay));
}

void KR_Thread_Manifest::func_Unanswered(const QString& pPath, const QString& pError)
{
    if (!var_UnansweredFiles.contains(pPath))
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} doesn't answer: it stays in its folder and is tried again later. Details: %2.")
                   .arg(pPath, pError);
    var_UnansweredFiles.insert(pPath, QDeadlineTimer(var_UnansweredRetryMs));
}

bool KR_Thread_Manifest::func_Deferred(const QString& pPath) const
{
    const auto unanswered = var_UnansweredFiles.constFind(pPath);
    return unanswered != var_UnansweredFiles.cend() && !unanswered.value().hasExpired();
}

void KR_Thread_Manifest::func_DbFailed(const QString& pPath, DbTrouble pTrouble, const QStringList& pHeld)
{
    const qint64 now = var_Clock.elapsed();
    const QString words = func_TroubleText(pTrouble);
    auto wait = var_DbWaiting.find(pPath);
    if (wait == var_DbWaiting.end()) {
        // The first failure: its lines were written as they came.
        wait = var_DbWaiting.insert(pPath, DbWait());
        wait->var_Since = now;
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} wasn't imported: %2. It stays in its folder and is tried again later.")
                   .arg(pPath, words);
    } else {
        var_DbLog.func_Count(pPath, now, pHeld.isEmpty() ? words : QStringLiteral("%1 (%2)").arg(words, pHeld.last()));
        if (!var_Timer_DbSummary->isActive())
            func_WriteDbDue();
    }
    wait->var_Stamp = var_ReadStamp;
    ++wait->var_Attempts;
    // Tried again when a file that did not answer would be.
    var_UnansweredFiles.insert(pPath, QDeadlineTimer(var_UnansweredRetryMs));
}

void KR_Thread_Manifest::func_DbWaitEnded(const QString& pPath, const QString& pEnd)
{
    const auto wait = var_DbWaiting.constFind(pPath);
    if (wait == var_DbWaiting.cend())
        return;
    const qint64 now = var_Clock.elapsed();
    // What was counted since the last summary goes into this line.
    var_DbLog.func_Forget(pPath, now);
    qCInfo(logInfo).noquote()
        << QStringLiteral("The csv file {%1} %2, after %3 s in which %4 attempt(s) to import it failed on the database.")
               .arg(pPath, pEnd, QString::number(KR_LogBound::func_Seconds(now - wait->var_Since)),
                    QString::number(wait->var_Attempts));
    var_DbWaiting.erase(wait);
}

void KR_Thread_Manifest::func_WriteDbDue()
{
    var_DbLog.func_WriteDue(var_DbSummaryText, var_Timer_DbSummary, var_Clock.elapsed());
}

void KR_Thread_Manifest::slot_ChangedFolder_ManifestCSV(QString pPath)
{
    slot_ChangedFolder_ManifestCSV(pPath, false);
}

void KR_Thread_Manifest::slot_ChangedFolder_ManifestCSV(QString pPath, bool pAfterTimer)
{
    if (!pPath.isEmpty() && !pAfterTimer) {
        // A notification (or the rescan): notifications queued before the
        // scan began, and changes that leave nothing to import (the scan's
        // own deletions among them), start no scan.
        if (!var_Listening)
            return;
        const QStringList files = func_ListCsvFiles();
        if (files.isEmpty()) {
            var_UndeletedFiles.clear();
            var_UnansweredFiles.clear();
        }
        if (func_NextFile(files).isEmpty()) {
            func_PollHeld();
            return;
        }
        func_ListenFolder(false);
        // The debounce also counts for each file from what it looks like now.
        for (const QString& file : files) {
            if (!var_UndeletedFiles.contains(file) && !var_HeldFiles.contains(file) && !func_Deferred(file))
                func_StampFile(file);
        }
        func_ScanAfter(pPath, func_DebounceMs());
        return;
    }

    // One scan step: one file per turn of the event loop.
    if (var_Listening)
        func_ListenFolder(false);
    const QStringList files = func_ListCsvFiles();
    if (files.isEmpty()) {
        var_UndeletedFiles.clear();
        var_UnansweredFiles.clear();
        func_EndScan();
        return;
    }
    const QString file = func_NextFile(files);
    if (file.isEmpty()) {
        func_EndScan();
        return;
    }
    if (var_ImportedFiles.contains(file)) {
        // Imported: removed once it has stayed as it was read over the
        // debounce; a writer that went on after a pause has it read again.
        const FileOutcome removal = func_RemoveImported(file);
        if (removal == FILE_WAIT) {
            func_ScanAfter(file, var_WaitMs);
            return;
        }
        if (removal == FILE_DONE || removal == FILE_UNANSWERED) {
            emit signal_ManifestCSV_Loop(QString());
            return;
        }
    }
    var_DbTrouble = DB_ANSWERED;
    // What an attempt on a file that waits for the database logs is held
    // until it is known whether it failed on the database again.
    const bool waiting = var_DbWaiting.contains(file);
    QStringList held;
    var_HeldWarnings = waiting ? &held : nullptr;
    const FileOutcome outcome = func_HandleFile(file);
    var_HeldWarnings = nullptr;
    const DbTrouble trouble = std::exchange(var_DbTrouble, DB_ANSWERED);
    if (outcome == FILE_FAILED && trouble != DB_ANSWERED) {
        // Not the file's fault: it stays for a later scan.
        func_DbFailed(file, trouble, held);
        emit signal_ManifestCSV_Loop(QString());
        return;
    }
    if (waiting && outcome != FILE_WAIT && outcome != FILE_UNANSWERED)
        func_DbWaitEnded(file, outcome == FILE_DONE ? QStringLiteral("has been imported")
                                                    : QStringLiteral("no longer waits for the database"));
    for (const QString& line : std::as_const(held))
        qCWarning(logWarning).noquote() << line;
    if (outcome == FILE_WAIT) {
        // The scan goes on with this file once it may have stopped changing.
        func_ScanAfter(file, var_WaitMs);
        return;
    }
    // A file that did not answer stays for a later scan; the scan goes on
    // with the others.
    if (outcome != FILE_UNANSWERED)
        var_UnansweredFiles.remove(file);
    if (outcome == FILE_DONE) {
        var_ImportedFiles.insert(file, var_ReadStamp);
        var_ScanChanged = true;
    } else if (outcome == FILE_FAILED)
        func_MoveToFailed(file);
    emit signal_ManifestCSV_Loop(QString());
}

void KR_Thread_Manifest::func_ScanAfter(const QString& pPath, int pDelay)
{
    disconnect(var_Timer_ManifestCsv, &QTimer::timeout, nullptr, nullptr);
    connect(var_Timer_ManifestCsv, &QTimer::timeout, this, [this, pPath] {
        var_Timer_ManifestCsv->stop();
        disconnect(var_Timer_ManifestCsv, &QTimer::timeout, nullptr, nullptr);
        slot_ChangedFolder_ManifestCSV(pPath, true);
    });
    var_Timer_ManifestCsv->start(pDelay);
}

int KR_Thread_Manifest::func_DebounceMs() const
{
    // The timer takes no negative delay: such a setting counts as 0.
    return qMax(0, func_SqlInt(QStringLiteral("TIMERS/MANIFEST_THREAD/ManifestCsv")));
}

void KR_Thread_Manifest::func_EndScan()
{
    var_FileStamps.clear();
    func_ListenFolder(true);
    func_PollHeld();
    // A scan that wrote nothing (its files refused, held, or waiting for the
    // database) leaves the summary as it stands: no client reloads for it.
    if (!std::exchange(var_ScanChanged, false))
        return;
    if (func_Owner()->var_AutoUpdate_Manifests == 0 || func_Owner()->var_AutoUpdate_Reworks == 0) {
        func_ResetManifestSummary();
        emit signal_Reload_Manifests();
    }
}

void KR_Thread_Manifest::func_MoveToFailed(const QString& pPath)
{
    // On the share, as the looks: a share that hangs now holds the helper,
    // not the worker. The helper logs what it did, also when it ends late.
    auto moved = std::make_shared<std::atomic<bool>>(false);
    const QDateTime now = QDateTime::currentDateTime();
    QString error;
    const bool answered = func_OutsideFile(pPath).func_Call(
        [pPath, now, moved] {
            const QString target = func_FailedPath(pPath, now);
            QDir().mkpath(QFileInfo(target).path());
            // Renamed as it is, never copied: a link moves as the link,
            // whatever it points to.
            if (std::rename(QFile::encodeName(pPath).constData(), QFile::encodeName(target).constData()) == 0) {
                *moved = true;
                qCWarning(logWarning).noquote()
                    << QStringLiteral("The csv file {%1} wasn't imported. It has been moved to {%2}.").arg(pPath, target);
                return;
            }
            const QString details = QString::fromLocal8Bit(std::strerror(errno));
            qCWarning(logWarning).noquote()
                << QStringLiteral("The csv file {%1} wasn't imported and can't be moved to {%2}. Details: %3")
                       .arg(pPath, target, details);
        },
        &error);
    if (!answered)
        func_Unanswered(pPath, error);
    else if (!*moved)
        var_UndeletedFiles.append(pPath);
}

KR_Thread_Manifest::FileOutcome KR_Thread_Manifest::func_HandleFile(const QString& pPath)
{
    QDate date;
    const CsvKind kind =
        func_CsvKind(QFileInfo(pPath).fileName(), func_SqlText(QStringLiteral("MANIFEST/CSV/MinixDateFormat")), &date);
    if (kind == CSV_NEITHER) {
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} is named neither as a manifest of a date nor as the reworks.").arg(pPath);
        return FILE_FAILED;
    }
    QByteArray bytes;
    QDateTime fileTime;
    const QString kindName = kind == CSV_MANIFEST ? QStringLiteral("manifest") : QStringLiteral("reworks");
    const FileOutcome read = func_ReadWhole(pPath, kindName, &bytes, &fileTime);
    if (read != FILE_DONE)
        return read;
    if (kind == CSV_REWORKS) {
        if (!func_ReadReworksCsv(pPath, bytes, fileTime))
            return FILE_FAILED;
        emit signal_ReworksCsvUpdated(func_Now().toLocal8Bit());
        return FILE_DONE;
    }
    const FileOutcome imported = func_ReadManifestCsv(date, pPath, bytes, fileTime);
    if (imported == FILE_HELD) {
        // Perhaps a writer that has written its title line only: it would
        // mark every order of the date removed. Read again once it changes.
        var_HeldFiles.insert(pPath, var_ReadStamp);
        qCWarning(logWarning).noquote()
            << QStringLiteral("The manifest csv file {%1} lists no order: nothing imported. It is read again once it changes.")
                   .arg(pPath);
        return FILE_HELD;
    }
    if (imported != FILE_DONE)
        return imported;
    emit signal_ManifestCsvUpdated(QStringLiteral("%1|%2").arg(func_Now(), date.toString(var_DateFormat)).toLocal8Bit());
    return FILE_DONE;
}

KR_OutsideFile KR_Thread_Manifest::func_OutsideFile(const QString& pPath) const
{
    return KR_OutsideFile(var_CsvDir.path(), QFileInfo(pPath).fileName(),
                          KR_OutsideFile::func_MaxBytes(func_SqlText(KR_OutsideFile::var_MaxSizeKey)));
}

void KR_Thread_Manifest::func_StampFile(const QString& pPath)
{
    KR_OutsideFile::Stamp now;
    QString error;
    KR_OutsideFile::Failure failure = KR_OutsideFile::FAILURE_NONE;
    // A file that may not be read is refused when its turn comes.
    if (func_OutsideFile(pPath).func_Look(&now, &error, &failure)) {
        var_UnansweredFiles.remove(pPath);
        func_Remember(pPath, now);
    } else if (failure == KR_OutsideFile::FAILURE_UNANSWERED) {
        func_Unanswered(pPath, error);
    }
}

void KR_Thread_Manifest::func_Remember(const QString& pPath, const KR_OutsideFile::Stamp& pStamp)
{
    if (var_FileStamps.value(pPath).func_SameFile(pStamp))
        return;
    var_FileStamps.insert(pPath, pStamp);
    // A file that waits for the database is not announced again while it
    // stays as it was read.
    const auto waiting = var_DbWaiting.constFind(pPath);
    if (waiting != var_DbWaiting.cend() && waiting->var_Stamp.func_SameFile(pStamp))
        return;
    qCInfo(logInfo).noquote() << QStringLiteral("The csv file {%1} is %2 bytes now: it is imported once it stops changing.")
                                     .arg(pPath)
                                     .arg(pStamp.var_Size);
}

KR_Thread_Manifest::FileOutcome KR_Thread_Manifest::func_ReadWhole(const QString& pPath, const QString& pKind,
                                                                   QByteArray* pBytes, QDateTime* pFileTime)
{
    const KR_OutsideFile file = func_OutsideFile(pPath);
    QString error;
    KR_OutsideFile::Failure failure = KR_OutsideFile::FAILURE_NONE;
    auto refused = [&]() {
        // Not known to be bad: the share did not answer.
        if (failure == KR_OutsideFile::FAILURE_UNANSWERED) {
            func_Unanswered(pPath, error);
            return FILE_UNANSWERED;
        }
        qWarning().noquote() << QStringLiteral("The %1 csv file {%2} isn't readable. Details: %3.")
                                    .arg(pKind, pPath, func_LogValue(error, var_DetailsRoom));
        var_FileStamps.remove(pPath);
        return FILE_FAILED;
    };
    KR_OutsideFile::Stamp now;
    if (!file.func_Look(&now, &error, &failure))
        return refused();
    var_UnansweredFiles.remove(pPath);
    const KR_OutsideFile::Stamp earlier = var_FileStamps.value(pPath);
    const int debounce = func_DebounceMs();
    if (!KR_OutsideFile::func_HasSettled(earlier, now, debounce)) {
        // Unchanged since it was seen last: the rest of the debounce.
        var_WaitMs = earlier.func_SameFile(now)
                         ? int(qBound(qint64(0), qint64(debounce) - (now.var_TakenMs - earlier.var_TakenMs), qint64(debounce)))
                         : debounce;
        func_Remember(pPath, now);
        return FILE_WAIT;
    }
    KR_OutsideFile::Stamp read;
    if (!file.func_Read(pBytes, &error, &read, &failure))
        return refused();
    if (!read.func_SameFile(now)) {
        // Written to again between the look and the read.
        pBytes->clear();
        func_Remember(pPath, read);
        var_WaitMs = debounce;
        return FILE_WAIT;
    }
    var_FileStamps.remove(pPath);
    var_ReadStamp = read;
    *pFileTime = QDateTime::fromMSecsSinceEpoch(read.var_Modified / 1000000);
    return FILE_DONE;
}

KR_Thread_Manifest::FileOutcome KR_Thread_Manifest::func_RemoveImported(const QString& pPath)
{
    const KR_OutsideFile file = func_OutsideFile(pPath);
    const KR_OutsideFile::Stamp read = var_ImportedFiles.value(pPath);
    KR_OutsideFile::Stamp now;
    QString error;
    KR_OutsideFile::Failure failure = KR_OutsideFile::FAILURE_NONE;
    // Deleted only once it is seen as it was read: a file that did not
    // answer stays, still imported, until it does.
    if (!file.func_Look(&now, &error, &failure)) {
        if (failure == KR_OutsideFile::FAILURE_UNANSWERED) {
            func_Unanswered(pPath, error);
            return FILE_UNANSWERED;
        }
        // No longer readable as it was read: read again, and refused then.
        var_ImportedFiles.remove(pPath);
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} can't be looked at after it was read: it is read again. Details: %2.")
                   .arg(pPath, func_LogValue(error, var_DetailsRoom));
        return FILE_FAILED;
    }
    var_UnansweredFiles.remove(pPath);
    if (!now.func_SameFile(read)) {
        var_ImportedFiles.remove(pPath);
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} changed after it was read: it is read again once it stops changing.")
                   .arg(pPath);
        var_FileStamps.insert(pPath, now);
        return FILE_FAILED;
    }
    const int debounce = func_DebounceMs();
    if (now.var_TakenMs - read.var_TakenMs < debounce) {
        var_WaitMs = int(qBound(qint64(0), qint64(debounce) - (now.var_TakenMs - read.var_TakenMs), qint64(debounce)));
        return FILE_WAIT;
    }
    // Deleted on the share, as the looks run.
    struct Removal
    {
        bool var_Removed = false;
        QString var_Error;
    };
    auto removal = std::make_shared<Removal>();
    const bool answered = file.func_Call(
        [pPath, removal] {
            QList<QString> paths{pPath};
            removal->var_Removed = KR_FileBase::func_DeleteFiles(removal->var_Error, paths);
        },
        &error);
    if (!answered) {
        func_Unanswered(pPath, error);
        return FILE_UNANSWERED;
    }
    var_ImportedFiles.remove(pPath);
    if (!removal->var_Removed) {
        qCWarning(logWarning).noquote() << removal->var_Error;
        var_UndeletedFiles.append(pPath);
    }
    return FILE_DONE;
}

// ------------------------------------------------------------------ CSV import

KR_Thread_Manifest::FileOutcome KR_Thread_Manifest::func_ReadManifestCsv(const QDate& pDate, const QString& pPath,
                                                                         const QByteArray& pBytes,
                                                                         const QDateTime& pFileTime)
{
    // The lines go straight into the rows to stage as they are read (a line
    // without an order is left out), numbered in file order.
    KR_StagedRows lines(5);
    qint64 ignored = 0;
    KR_Csv csv(KR_Csv::CSV_IMPORT);
    csv.func_SetImportRowSink([&lines, &ignored](QList<QVariant>& pRow) {
        const QString order = pRow.value(0).toString();
        if (order.isEmpty())
            ++ignored;
        else
            lines.func_Add({int(lines.func_Count()), order, pRow.value(1).toString(), pRow.value(2).toString(),
                            pRow.value(3).toString()});
    });
    if (!func_SetCsvSettings_Manifest(pPath, pBytes, &csv))
        return FILE_FAILED;
    if (lines.func_Count() == 0)
        return FILE_HELD;
    if (ignored > 0)
        func_Warn(QStringLiteral("The manifest csv file {%1}: %2 of %3 lines name no order and were ignored.")
                      .arg(pPath)
                      .arg(ignored)
                      .arg(ignored + lines.func_Count()));
    // The automatic update waits for the import, or skips its turn.
    QMutexLocker locker(&func_Owner()->var_UpdateLock);
    return func_SaveManifestCsv(lines, pDate, pFileTime) ? FILE_DONE : FILE_FAILED;
}

bool KR_Thread_Manifest::func_ReadReworksCsv(const QString& pPath, const QByteArray& pBytes, const QDateTime& pFileTime)
{
    KR_Csv csv(KR_Csv::CSV_IMPORT);
    if (!func_SetCsvSettings_Reworks(pPath, pBytes, &csv))
        return false;
    QMutexLocker locker(&func_Owner()->var_UpdateLock);
    KR_CsvModel* model = csv.func_GetCsvModel(KR_Csv::CSV_IMPORT);
    qint64 ignored = 0;
    if (!func_SaveReworksCsv(model, pFileTime, &ignored))
        return false;
    if (ignored > 0)
        func_Warn(QStringLiteral("The reworks csv file {%1}: %2 of %3 lines are programmed, hold no valid date or name no "
                                 "order, and were ignored.")
                      .arg(pPath)
                      .arg(ignored)
                      .arg(model->var_Rows.size()));
    return true;
}

bool KR_Thread_Manifest::func_SetCsvSettings_Manifest(const QString& pPath, const QByteArray& pBytes, KR_Csv* pCsv)
{
    constexpr int orderPosition = 3;
    const QList<KR_CsvModel::ModelColumn> columns{
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("ORDER"), orderPosition, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("TYPE"), 2, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("MINIX_COLOUR"), 5, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QString(), -1, 1.0)};
    pCsv->func_SetColumns(columns, KR_Csv::CSV_IMPORT);
    // The status is the last field of a record, which is at least seven
    // fields wide (the colours at 5, the status after them) and as wide as
    // the title row names: a separator ending a line (the title row's too)
    // must not make it empty, a status column left without a title must not
    // make the colours the status, and a line broken inside a value, or
    // holding a field past the record, must not become orders. A narrower
    // line that names no order (a trailer, a short line) is ignored as
    // before; a line of separators is an empty line. White space around a
    // value is no part of it: an order padded with spaces is that order
    // (else the next import of the same file would mark it removed), and a
    // cell of spaces names none. A first line that leaves the order, type
    // or colours without a title is no title row: the file is refused
    // rather than the title row read as an order; so is a file with a later
    // line whose order is the title row's title of the order column, in any
    // case, or whose type, colours and status are the title row's titles of
    // them (those it names), whatever its order holds (the title row again:
    // two exports appended, a title row commented out above the real one,
    // either wording the order's title otherwise).
    pCsv->func_SetImportWholeRecords(true);
    pCsv->func_SetImportRecordKey(orderPosition);
    return func_ReadCsv(pPath, pBytes, QStringLiteral("MANIFEST/IMPORT_CSV"), CSV_MANIFEST, pCsv);
}

bool KR_Thread_Manifest::func_SetCsvSettings_Reworks(const QString& pPath, const QByteArray& pBytes, KR_Csv* pCsv)
{
    const QList<KR_CsvModel::ModelColumn> columns{
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("DATE"), 13, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("ORDER"), 1, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("PART"), 3, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("REQUEST TIME"), 15, 1.0),
        KR_CsvModel::ModelColumn(var_TextType, QStringLiteral("PROGRAM TIME"), 16, 1.0)};
    pCsv->func_SetColumns(columns, KR_Csv::CSV_IMPORT);
    return func_ReadCsv(pPath, pBytes, QStringLiteral("MANIFEST/REWORKS_CSV"), CSV_REWORKS, pCsv);
}

bool KR_Thread_Manifest::func_ReadCsv(const QString& pPath, const QByteArray& pBytes, const QString& pGroup,
                                      CsvKind pKind, KR_Csv* pCsv)
{
    const bool titles = func_SqlFlag(pGroup + QStringLiteral("/FirstRowTitles"));
    const QString separator = func_SqlText(pGroup + QStringLiteral("/Separator"));
    const bool framed = func_SqlFlag(pGroup + QStringLiteral("/ValueIsFramed"));
    const QString frame = func_SqlText(pGroup + QStringLiteral("/ValueFrame"));
    pCsv->func_SetSeparator(separator, KR_Csv::CSV_IMPORT);
    pCsv->func_SetFirstRowIsTitles(titles, KR_Csv::CSV_IMPORT);
    pCsv->func_SetValueIsFramed(framed, KR_Csv::CSV_IMPORT);
    pCsv->func_SetValueFrame(frame, KR_Csv::CSV_IMPORT);
    // A manifest without any line lists no order (held by the caller); any
    // other file without the title line its kind starts with is refused. A
    // file of empty lines alone (separators, spaces, framed empty values: a
    // blank sheet) is as empty as one without any line.
    if (titles && pKind != CSV_MANIFEST && KR_Csv::func_EmptyText(pBytes, separator.toUtf8(), framed ? frame : QString())) {
        qCWarning(logWarning).noquote() << QStringLiteral("The csv file {%1} has no title line.").arg(pPath);
        return false;
    }
    bool untold = false;
    const QString otherKind = KR_ManifestCsvKind::func_OtherKind(
        pKind == CSV_MANIFEST, pBytes, KR_ManifestCsvKind::func_ReworksReading(),
        [this](const QStringList& pValues, QSet<QString>* pKnown) { return func_KnownOrders(pValues, pKnown); }, &untold);
    if (untold) {
        // Not the file's fault: it is read again once the database answers.
        if (var_DbTrouble == DB_ANSWERED)
            var_DbTrouble = DB_LOOKUP_FAILED;
        return false;
    }
    if (!otherKind.isEmpty()) {
        qCWarning(logWarning).noquote()
            << QStringLiteral("The csv file {%1} isn't a %2 file: %3.")
                   .arg(pPath, pKind == CSV_MANIFEST ? QStringLiteral("manifest") : QStringLiteral("reworks"), otherKind);
        return false;
    }
    if (pCsv->func_ImportData(pBytes, pPath))
        return true;
    qCWarning(logWarning).noquote() << pCsv->func_GetLastError();
    return false;
}

bool KR_Thread_Manifest::func_KnownOrders(const QStringList& pValues, QSet<QString>* pKnown)
{
    // A few hundred values a statement keeps every statement small.
    constexpr qsizetype chunk = 500;
    bool answered = true;
    {
        QString error;
        QElapsedTimer step;
        step.start();
        QSqlDatabase database = func_Open(var_UpdateConnection, &error);
        if (!database.isValid()) {
            var_DbTrouble = func_OpenTrouble(step.elapsed());
            func_Warn(QStringLiteral("Orders lookup failed. Detail: %1").arg(error));
            return false;
        }
        QSqlQuery query(database);
        for (qsizetype from = 0; answered && from < pValues.size(); from += chunk) {
            const QStringList values = pValues.mid(from, chunk);
            QStringList marks;
            marks.fill(QStringLiteral("?"), values.size());
            const QString statement = func_Sql(QStringLiteral("SELECT DISTINCT `order` FROM %1.view_orders WHERE `order` IN (%2)"))
                                          .arg(marks.join(QLatin1Char(',')));
            step.start();
            if (!KR_SqlBound::func_ExecBound(query, statement, values)) {
                const qint64 waited = step.elapsed();
                func_Warn(QStringLiteral("Orders lookup failed. Detail: %1").arg(query.lastError().text()));
                var_DbTrouble = func_ImportTrouble(database, query.lastError(), waited);
                answered = false;
                break;
            }
            // Compared as the database compares them, without regard to case.
            while (query.next())
                pKnown->insert(query.value(0).toString().toCaseFolded());
            query.finish();
        }
    }
    func_Close(var_UpdateConnection);
    return answered;
}

bool KR_Thread_Manifest::func_SaveManifestCsv(const KR_StagedRows& pLines, const QDate& pDate, const QDateTime& pFileTime)
{
    const QString saveFailed = QStringLiteral("Manifest data save failed. Detail: %1");
    return func_SaveInTransaction(
        var_UpdateConnection, saveFailed, [&](QSqlDatabase& database, QElapsedTimer& step, QSqlError& failure) {
        step.start();
        if (!func_ResetAutoUpdate(database, true, false, func_DateValue(pDate), pFileTime, &failure))
            return false;

        // The file's lines staged, then written by a few set-based statements.
        QSqlQuery query(database);
        step.start();
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_ImportBegin()"))))
            return func_Failed(saveFailed, query, &failure);
        query.finish();
        QString error;
        if (!pLines.func_Write(database, func_Sql(QStringLiteral("%1.tmp_Manifest_Import")),
                               {QStringLiteral("line"), QStringLiteral("`order`"), QStringLiteral("type"),
                                QStringLiteral("colours"), QStringLiteral("status")},
                               &error, &step)) {
            func_Warn(saveFailed.arg(error));
            return false;
        }
        step.start();
        query.prepare(func_Sql(QStringLiteral("CALL %1.proc_Manifest_ImportApply(:date)")));
        query.bindValue(QStringLiteral(":date"), func_DateValue(pDate));
        if (!query.exec())
            return func_Failed(saveFailed, query, &failure);
        return true;
        },
        &var_DbTrouble);
}

bool KR_Thread_Manifest::func_SaveReworksCsv(KR_CsvModel* pModel, const QDateTime& pFileTime, qint64* pIgnored)
{
    if (!pModel)
        return false;
    const QString saveFailed = QStringLiteral("Reworks data save failed. Detail: %1");
    const QString dateFormat = func_SqlText(QStringLiteral("MANIFEST/REWORKS_CSV/MinixDateFormat"));
    return func_SaveInTransaction(
        var_UpdateConnection, saveFailed, [&](QSqlDatabase& database, QElapsedTimer& step, QSqlError& failure) {
        step.start();
        if (!func_ResetAutoUpdate(database, false, true, QVariant(QMetaType::fromType<QDate>()), pFileTime, &failure))
            return false;

        QSqlQuery query(database);
        step.start();
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_ResetAllReworks()"))))
            return func_Failed(saveFailed, query, &failure);
        query.finish();

        // The lines to mark staged, then marked by one statement; a line
        // whose order or part is unknown, not nested yet or removed marks
        // nothing.
        step.start();
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_ReworksImportBegin()"))))
            return func_Failed(saveFailed, query, &failure);
        query.finish();
        KR_StagedRows lines(4);
        for (const QList<QVariant>& row : std::as_const(pModel->var_Rows)) {
            const QDate date = func_ReadDate(row.value(0).toString().trimmed(), dateFormat);
            const QString order = row.value(1).toString().trimmed();
            const QString part = row.value(2).toString().trimmed();
            const QString programmed = row.value(4).toString().trimmed();
            if (!programmed.isEmpty() || !date.isValid() || order.isEmpty()) {
                ++*pIgnored;
                continue;
            }
            lines.func_Add({int(lines.func_Count()), date, order, part});
        }
        QString error;
        if (!lines.func_Write(database, func_Sql(QStringLiteral("%1.tmp_Reworks_Import")),
                              {QStringLiteral("line"), QStringLiteral("manifest"), QStringLiteral("`order`"),
                               QStringLiteral("part")},
                              &error, &step)) {
            func_Warn(saveFailed.arg(error));
            return false;
        }
        step.start();
        if (!query.exec(func_Sql(QStringLiteral("CALL %1.proc_Manifest_ReworksImportApply()"))))
            return func_Failed(saveFailed, query, &failure);
        return true;
        },
        &var_DbTrouble);
}

bool KR_Thread_Manifest::func_ResetAutoUpdate(QSqlDatabase& pDatabase, bool pManifest, bool pReworks,
                                              const QVariant& pManifestDate, const QDateTime& pFileTime, QSqlError* pError)
{
    QSqlQuery query(pDatabase);
    query.prepare(func_Sql(
        QStringLiteral("CALL %1.proc_ManifestAutoUpdate_Reset(:reset_manifest,:reset_reworks,:manifest,:timestamp)")));
    query.bindValue(QStringLiteral(":reset_manifest"), pManifest);
    query.bindValue(QStringLiteral(":reset_reworks"), pReworks);
    query.bindValue(QStringLiteral(":manifest"), pManifestDate);
    query.bindValue(QStringLiteral(":timestamp"), pFileTime.toUTC().toString(var_TimeFormat));
    if (!query.exec())
        return func_Failed(QStringLiteral("Reset Minix table failed. Detail: %1"), query, pError);
    return true;
}

// ------------------------------------------------------------------ automatic update

void KR_Thread_Manifest::slot_AutoUpdates_TimerTimeOut()
{
    // A file being imported now: the next period brings the update.
    if (!var_UpdateLock.tryLock())
        return;
    var_UpdateLock.unlock();
    func_AutoUpdateInImports(false, {});
}

void KR_Thread_Manifest::func_AutoUpdateInImports(bool pWait, const std::function<void(KR_Thread_Manifest*)>& pThen)
{
    // The folder worker takes it in turn with its files, so that no
    // reservation waits for the update or for the file it waits for.
    KR_Thread_Manifest* worker = var_Imports ? var_Imports : this;
    const auto run = [worker, pWait, pThen] {
        worker->func_AutoUpdate(pWait);
        if (pThen)
            pThen(worker);
    };
    if (worker == this)
        run();
    else
        QMetaObject::invokeMethod(worker, run, Qt::QueuedConnection);
}

void KR_Thread_Manifest::func_AutoUpdate(bool pWait)
{
    KR_Thread_Manifest* owner = func_Owner();
    if (owner->var_AutoUpdate_Manifests == 0 && owner->var_AutoUpdate_Reworks == 0)
        return;
    if (pWait)
        owner->var_UpdateLock.lock();
    else if (!owner->var_UpdateLock.tryLock())
        return;
    const auto unlock = qScopeGuard([owner] { owner->var_UpdateLock.unlock(); });
    const bool manifests = owner->var_AutoUpdate_Manifests != 0;
    const bool reworks = owner->var_AutoUpdate_Reworks != 0;
    bool updated = false;
    {
        QSqlDatabase database = func_Open(var_UpdateConnection);
        if (!database.isValid())
            return;
        QSqlQuery query(database);
        query.prepare(func_Sql(QStringLiteral("CALL %1.proc_ManifestAutoUpdate(%2);"))
                          .arg(QStringLiteral(":manifests,:reworks")));
        query.bindValue(QStringLiteral(":manifests"), manifests);
        query.bindValue(QStringLiteral(":reworks"), reworks);
        updated = query.exec();
    }
    func_Close(var_UpdateConnection);
    if (!updated)
        return;
    if (manifests)
        emit signal_AutoManifestUpdated(func_Now().toLocal8Bit());
    if (reworks)
        emit signal_AutoReworksUpdated(func_Now().toLocal8Bit());
    func_ResetManifestSummary();
    emit signal_Reload_Manifests();
}

void KR_Thread_Manifest::func_SetAutoUpdate(bool pManifests, const QByteArray& pData)
{
    bool ok = false;
    int mode = QString::fromLocal8Bit(pData).trimmed().toInt(&ok, 10);
    if (!ok)
        mode = AUTOUPDATE_MANUAL;
    var_Timer_Autoupdate->stop();
    (pManifests ? var_AutoUpdate_Manifests : var_AutoUpdate_Reworks) = mode;
    const bool automatic = var_AutoUpdate_Manifests != 0 || var_AutoUpdate_Reworks != 0;
    if (automatic)
        var_Timer_Autoupdate->start();
    // The update first (after the file being imported, if any), then the
    // new mode to every client.
    const QByteArray status = QByteArray::number(mode);
    func_AutoUpdateInImports(true, [pManifests, status](KR_Thread_Manifest* pWorker) {
        const KR_Static_NS::DataReceivers everyClient = TQuenlow_NS::func_ReceiverMask(-1);
        if (pManifests)
            emit pWorker->signal_Manifest_AutoUpdateStatus(status, everyClient);
        else
            emit pWorker->signal_Reworks_AutoUpdateStatus(status, everyClient);
    });
}

void KR_Thread_Manifest::slot_Manifest_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData)
{
    Q_UNUSED(pPersonalName)
    Q_UNUSED(pSender)
    func_SetAutoUpdate(true, pData);
}

void KR_Thread_Manifest::slot_Reworks_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData)
{
    Q_UNUSED(pPersonalName)
    Q_UNUSED(pSender)
    func_SetAutoUpdate(false, pData);
}

void KR_Thread_Manifest::slot_Manifest_StatusAutoUpdate(QString pPersonalName, int pSender)
{
    Q_UNUSED(pPersonalName)
    emit signal_Manifest_AutoUpdateStatus(QByteArray::number(var_AutoUpdate_Manifests.load()), func_Sender(pSender));
}

void KR_Thread_Manifest::slot_Reworks_StatusAutoUpdate(QString pPersonalName, int pSender)
{
    Q_UNUSED(pPersonalName)
    emit signal_Reworks_AutoUpdateStatus(QByteArray::number(var_AutoUpdate_Reworks.load()), func_Sender(pSender));
}

// ------------------------------------------------------------------ reloads

void KR_Thread_Manifest::slot_ReloadAll()
{
    func_ResetManifestSummary();
    emit signal_ReloadAll();
}

void KR_Thread_Manifest::slot_ReloadManifests()
{
    func_ResetManifestSummary();
    emit signal_Reload_Manifests();
}

void KR_Thread_Manifest::slot_ReloadActivity() {}

// ------------------------------------------------------------------ reservations

namespace
{
// How much of a value from a peer a log line names.
constexpr qsizetype var_PeerValueRoom = 200;
// A release that the database could not write is tried again after this
// long, doubled after each try up to the last.
constexpr int var_FirstReleaseDelay = 1000;
constexpr int var_LastReleaseDelay = 10000;

QString func_PeerValue(const QString& pValue) { return func_LogValue(pValue, var_PeerValueRoom); }

// What kept a unit of the journal from the database, in the log's words.
QString func_FailureWords(DbTrouble pTrouble)
{
    return pTrouble == KR_Thread_Manifest::DB_ANSWERED ? QStringLiteral("the database refused it")
                                                       : func_TroubleText(pTrouble);
}

// The same with the database's own words.
QString func_FailureText(DbTrouble pTrouble, const QSqlError& pError)
{
    return QStringLiteral("%1 (%2)").arg(func_FailureWords(pTrouble), pError.text());
}

// The Part's warning of a statement of the journal that failed.
void func_WarnJobFailed(const QSqlError& pError)
{
    const QString message = pError.nativeErrorCode() == var_DuplicateCode
                                ? QStringLiteral("Manifest job record failed. Detail: %1")
                                : QStringLiteral("Manifest job save failed. Detail: %1");
    qCWarning(logWarning).noquote() << message.arg(pError.text());
}

// Whether the database refused a request for its own values (too long, not
// of their type): asked again, it refuses them again.
bool func_ValuesRefused(const QSqlError& pError)
{
    static const QStringList codes{QStringLiteral("1265"), QStringLiteral("1292"), QStringLiteral("1366"),
                                   QStringLiteral("1406")};
    return codes.contains(pError.nativeErrorCode());
}
} // namespace

bool KR_Thread_Manifest::func_WriteProject(const QDate& pDate, const QString& pOrder, const QString& pUser,
                                           bool pReserve, int* pCode, DbTrouble* pTrouble, QSqlError* pError)
{
    *pCode = 0;
    *pTrouble = DB_ANSWERED;
    bool written = false;
    {
        QElapsedTimer step;
        step.start();
        QSqlDatabase database = func_OpenForReservation(var_JournalConnection, pError);
        if (!database.isValid()) {
            *pTrouble = func_OpenTrouble(step.elapsed());
        } else {
            QSqlQuery query(database);
            step.start();
            query.prepare(func_Sql(QStringLiteral("CALL %1.proc_ManifestActivity_Add_Project(%2);"))
                              .arg(QStringLiteral(":manifest,:order,:user,:status")));
            query.bindValue(QStringLiteral(":manifest"), func_DateValue(pDate));
            query.bindValue(QStringLiteral(":order"), pOrder);
            query.bindValue(QStringLiteral(":user"), pUser);
            query.bindValue(QStringLiteral(":status"), pReserve);
            if (query.exec()) {
                written = true;
            } else {
                *pError = query.lastError();
                if (pError->nativeErrorCode() == var_RefusalCode) {
                    *pCode = func_ProjectRefusalCode(pError->databaseText());
                    written = true;
                } else {
                    *pTrouble = func_ErrorTrouble(*pError, step.elapsed());
                }
            }
        }
    }
    func_Close(var_JournalConnection);
    return written;
}

// The calls of func_WriteNesting in a transaction of pDatabase; false with
// the error of the step that failed, pStep started as that step began.
bool KR_Thread_Manifest::func_WriteNestingParts(QSqlDatabase& pDatabase, Nesting::KR_MAP_MANIFESTS* pMap,
                                                const QString& pUser, bool pReserve, QElapsedTimer& pStep,
                                                QSqlError* pError)
{
    pStep.start();
    if (!pDatabase.transaction()) {
        *pError = pDatabase.lastError();
        return false;
    }
    QSqlQuery query(pDatabase);
    pStep.start();
    query.prepare(func_Sql(QStringLiteral("CALL %1.proc_ManifestActivity_Add_Nesting(%2);"))
                      .arg(QStringLiteral(":manifest,:order,:part,:user,:status")));
    for (auto date = pMap->begin(); date != pMap->end();) {
        QMap<QString, QStringList>& orders = date.value();
        for (auto order = orders.begin(); order != orders.end();) {
            QStringList& parts = order.value();
            for (int i = 0; i < parts.size();) {
                query.bindValue(QStringLiteral(":manifest"), func_DateValue(date.key()));
                query.bindValue(QStringLiteral(":order"), order.key());
                query.bindValue(QStringLiteral(":part"), parts.at(i));
                query.bindValue(QStringLiteral(":user"), pUser);
                query.bindValue(QStringLiteral(":status"), pReserve);
                if (!query.exec()) {
                    const QSqlError sqlError = query.lastError();
                    if (sqlError.nativeErrorCode() != var_RefusalCode) {
                        *pError = sqlError;
                        return false;
                    }
                    // Every refusal but "already yours" leaves the part out.
                    if (sqlError.databaseText() != QLatin1String("MyError_0")) {
                        parts.removeAt(i);
                        pStep.start();
                        continue;
                    }
                }
                query.finish();
                pStep.start();
                ++i;
            }
            order = parts.isEmpty() ? orders.erase(order) : std::next(order);
        }
        date = orders.isEmpty() ? pMap->erase(date) : std::next(date);
    }
    pStep.start();
    if (pDatabase.commit())
        return true;
    *pError = pDatabase.lastError();
    return false;
}

bool KR_Thread_Manifest::func_WriteNesting(Nesting::KR_MAP_MANIFESTS* pMap, const QString& pUser, bool pReserve,
                                           DbTrouble* pTrouble, QSqlError* pError)
{
    *pTrouble = DB_ANSWERED;
    bool written = false;
    {
        QElapsedTimer step;
        step.start();
        QSqlDatabase database = func_OpenForReservation(var_JournalConnection, pError);
        if (!database.isValid()) {
            *pTrouble = func_OpenTrouble(step.elapsed());
        } else {
            written = func_WriteNestingParts(database, pMap, pUser, pReserve, step, pError);
            if (!written) {
                *pTrouble = func_ErrorTrouble(*pError, step.elapsed());
                database.rollback();
            }
        }
    }
    func_Close(var_JournalConnection);
    return written;
}

void KR_Thread_Manifest::slot_Job_Project(QString pPersonalName, int pSender, QByteArray pData)
{
    QList<QByteArray> fields = pData.split('|');
    if (fields.size() < 3) {
        qCWarning(logWarning).noquote() << QStringLiteral("Manifest job request of %1 dropped: too few fields {%2}.")
                                               .arg(pPersonalName, func_PeerValue(QString::fromLocal8Bit(pData)));
        return;
    }
    const QString dateText = QString::fromLocal8Bit(fields.at(0));
    const QDate date = QDate::fromString(dateText, var_DateFormat);
    const QString order = QString::fromLocal8Bit(fields.at(1));
    bool ok = false;
    int status = QString::fromLocal8Bit(fields.at(2)).trimmed().toInt(&ok, 10);
    if (!ok)
        status = 0;
    const bool reserve = status != 0;

    int code = 0;
    DbTrouble trouble = DB_ANSWERED;
    QSqlError error;
    if (func_WriteProject(date, order, pPersonalName, reserve, &code, &trouble, &error)) {
        // The order is now the person's own, or let go: a release of it
        // that still waits would undo what was written after it.
        if (!reserve || code == 0 || code == 1)
            func_OrderSuperseded(pPersonalName, date, order);
    } else {
        func_WarnJobFailed(error);
        const QString name = QStringLiteral("the order {%1|%2}").arg(func_PeerValue(dateText), func_PeerValue(order));
        if (reserve) {
            // Refused, so that the office is told at once: the order opens
            // with its status unknown, not reserved.
            qCWarning(logWarning).noquote()
                << QStringLiteral("The order reservation {%1|%2} of %3 is refused: %4.")
                       .arg(func_PeerValue(dateText), func_PeerValue(order), pPersonalName, func_FailureWords(trouble));
        } else {
            PendingRelease release;
            release.var_User = pPersonalName;
            release.var_Date = date;
            release.var_Order = order;
            release.var_Name = name;
            func_KeepRelease(release, name, trouble, error);
        }
        code = var_UnknownStatus;
    }

    fields[2] = QByteArray::number(code);
    fields.append(KR_FrameText::func_SafeField(pPersonalName).toLocal8Bit());
    // A release gets no answer.
    if (reserve)
        emit signal_Job_Project(fields.join('|'), func_Sender(pSender));
    emit signal_Reload_Activity();
}

void KR_Thread_Manifest::slot_Job_Nesting(QString pPersonalName, int pSender, QByteArray pData)
{
    const QList<QByteArray> fields = pData.split('|');
    if (fields.size() < 2) {
        qCWarning(logWarning).noquote() << QStringLiteral("Manifest job request of %1 dropped: no flag {%2}.")
                                               .arg(pPersonalName, func_PeerValue(QString::fromLocal8Bit(pData)));
        return;
    }
    bool ok = false;
    int status = QString::fromLocal8Bit(fields.last()).trimmed().toInt(&ok, 10);
    if (!ok)
        status = 0;
    const bool reserve = status != 0;
    Nesting::KR_MAP_MANIFESTS map;
    TQuenlow_NS::func_ParseManifestMap(fields.first(), &map, false);
    const Nesting::KR_MAP_MANIFESTS requested = map;

    DbTrouble trouble = DB_ANSWERED;
    QSqlError error;
    if (func_WriteNesting(&map, pPersonalName, reserve, &trouble, &error)) {
        // What is now the person's own, or let go.
        func_NestingSuperseded(pPersonalName, reserve ? map : requested);
    } else {
        func_WarnJobFailed(error);
        // Nothing of the request was written.
        map.clear();
        if (reserve) {
            // Refused as a whole, so that the office is told at once.
            qCWarning(logWarning).noquote() << QStringLiteral("The nesting reservation of %1 is refused: %2.")
                                                   .arg(pPersonalName, func_FailureWords(trouble));
        } else {
            PendingRelease release;
            release.var_User = pPersonalName;
            release.var_Nesting = true;
            release.var_Parts = requested;
            release.var_Name = QStringLiteral("nesting parts");
            const QString named = QStringLiteral("the nesting parts {%1}")
                                      .arg(func_PeerValue(QString::fromLocal8Bit(fields.first())));
            func_KeepRelease(release, named, trouble, error);
        }
    }
    if (reserve) {
        QByteArray answer;
        TQuenlow_NS::func_BuildManifestMap(map, answer);
        emit signal_Job_Nesting(answer, func_Sender(pSender));
    }
    emit signal_Reload_Activity();
}

void KR_Thread_Manifest::slot_ClosedUser(QString pPersonalName)
{
    bool removed = false;
    QString failure;
    {
        QSqlError error;
        QElapsedTimer step;
        step.start();
        QSqlDatabase database = func_OpenForReservation(var_JournalConnection, &error);
        if (!database.isValid()) {
            failure = func_FailureText(func_OpenTrouble(step.elapsed()), error);
        } else {
            QSqlQuery query(database);
            step.start();
            query.prepare(func_Sql(QStringLiteral("CALL %1.proc_ManifestActivity_RemoveUser(:user);")));
            query.bindValue(QStringLiteral(":user"), pPersonalName);
            removed = query.exec();
            if (!removed)
                failure = func_FailureText(func_ErrorTrouble(query.lastError(), step.elapsed()), query.lastError());
        }
    }
    func_Close(var_JournalConnection);
    if (removed)
        func_DropReleasesOf(pPersonalName);
    emit signal_ClosedUserRemoved(pPersonalName, removed, failure);
    if (removed)
        emit signal_Reload_Activity();
}

// ------------------------------------------------------------------ releases the database could not write

void KR_Thread_Manifest::func_KeepRelease(const PendingRelease& pRelease, const QString& pNamed, DbTrouble pTrouble,
                                          const QSqlError& pError)
{
    if (func_ValuesRefused(pError)) {
        qCWarning(logWarning).noquote() << QStringLiteral("The release of %1 by %2 cannot be written: %3.")
                                               .arg(pNamed, pRelease.var_User, func_FailureText(pTrouble, pError));
        return;
    }
    const qint64 now = var_Clock.elapsed();
    // Waiting already: one more attempt of it.
    for (PendingRelease& release : var_PendingReleases) {
        if (release.var_User != pRelease.var_User || release.var_Nesting != pRelease.var_Nesting)
            continue;
        if (release.var_Nesting) {
            for (auto date = pRelease.var_Parts.cbegin(); date != pRelease.var_Parts.cend(); ++date) {
                for (auto order = date.value().cbegin(); order != date.value().cend(); ++order) {
                    QStringList& parts = release.var_Parts[date.key()][order.key()];
                    for (const QString& part : order.value()) {
                        if (!parts.contains(part))
                            parts.append(part);
                    }
                }
            }
        } else if (release.var_Date != pRelease.var_Date
                   || release.var_Order.trimmed() != pRelease.var_Order.trimmed()) {
            continue;
        }
        ++release.var_Attempts;
        var_ReleaseLog.func_Count(func_ReleaseKind(release), now, func_FailureText(pTrouble, pError));
        func_WriteReleaseDue();
        return;
    }
    qCWarning(logWarning).noquote()
        << QStringLiteral("The release of %1 by %2 could not be written: %3. It is written once the database answers.")
               .arg(pNamed, pRelease.var_User, func_FailureText(pTrouble, pError));
    if (!var_Timer_Releases) {
        var_Timer_Releases = new QTimer(this);
        var_Timer_Releases->setSingleShot(true);
        connect(var_Timer_Releases, &QTimer::timeout, this, &KR_Thread_Manifest::func_RetryReleases);
        var_Timer_ReleaseSummary = new QTimer(this);
        var_Timer_ReleaseSummary->setSingleShot(true);
        connect(var_Timer_ReleaseSummary, &QTimer::timeout, this, &KR_Thread_Manifest::func_WriteReleaseDue);
        // The journal is emptied as the worker stops.
        connect(this, &KR_ThreadBase::signal_FinishedThread, this, &KR_Thread_Manifest::func_EndReleases,
                Qt::DirectConnection);
    }
    PendingRelease release = pRelease;
    release.var_Since = now;
    release.var_Attempts = 1;
    var_PendingReleases.append(release);
    if (!var_Timer_Releases->isActive()) {
        var_ReleaseDelay = var_FirstReleaseDelay;
        var_Timer_Releases->start(var_ReleaseDelay);
    }
}

QString KR_Thread_Manifest::func_ReleaseKind(const PendingRelease& pRelease)
{
    return QStringLiteral("%1 by %2").arg(pRelease.var_Name, pRelease.var_User);
}

void KR_Thread_Manifest::func_EndRelease(int pIndex, const QString& pEnd)
{
    const PendingRelease release = var_PendingReleases.takeAt(pIndex);
    const qint64 now = var_Clock.elapsed();
    // What was counted since the last summary goes into this line.
    var_ReleaseLog.func_Forget(func_ReleaseKind(release), now);
    qCInfo(logInfo).noquote() << QStringLiteral("The release of %1 %2, after %3 s in which %4 attempt(s) to write it "
                                                "failed.")
                                     .arg(func_ReleaseKind(release), pEnd,
                                          QString::number(KR_LogBound::func_Seconds(now - release.var_Since)),
                                          QString::number(release.var_Attempts));
}

void KR_Thread_Manifest::func_RetryReleases()
{
    const qint64 now = var_Clock.elapsed();
    bool written = false;
    for (int i = 0; i < var_PendingReleases.size();) {
        PendingRelease& release = var_PendingReleases[i];
        DbTrouble trouble = DB_ANSWERED;
        QSqlError error;
        bool done = false;
        if (release.var_Nesting) {
            Nesting::KR_MAP_MANIFESTS parts = release.var_Parts;
            done = func_WriteNesting(&parts, release.var_User, false, &trouble, &error);
        } else {
            int code = 0;
            done = func_WriteProject(release.var_Date, release.var_Order, release.var_User, false, &code, &trouble,
                                     &error);
        }
        if (done) {
            written = true;
            func_EndRelease(i, QStringLiteral("has been written"));
            continue;
        }
        const QString failure = func_FailureText(trouble, error);
        if (func_ValuesRefused(error)) {
            ++release.var_Attempts;
            func_EndRelease(i, QStringLiteral("cannot be written: %1").arg(failure));
            continue;
        }
        // The database answers none of them while it is away: the others
        // wait for the next round with this attempt's failure.
        const int last = trouble == DB_ANSWERED ? i + 1 : int(var_PendingReleases.size());
        for (int j = i; j < last; ++j) {
            ++var_PendingReleases[j].var_Attempts;
            var_ReleaseLog.func_Count(func_ReleaseKind(var_PendingReleases.at(j)), now, failure);
        }
        i = last;
    }
    func_WriteReleaseDue();
    if (written)
        emit signal_Reload_Activity();
    if (var_PendingReleases.isEmpty())
        return;
    var_ReleaseDelay = qMin(var_ReleaseDelay * 2, var_LastReleaseDelay);
    var_Timer_Releases->start(var_ReleaseDelay);
}

void KR_Thread_Manifest::func_WriteReleaseDue()
{
    var_ReleaseLog.func_WriteDue(var_ReleaseSummaryText, var_Timer_ReleaseSummary, var_Clock.elapsed());
}

void KR_Thread_Manifest::func_OrderSuperseded(const QString& pUser, const QDate& pDate, const QString& pOrder)
{
    for (int i = 0; i < var_PendingReleases.size();) {
        const PendingRelease& release = var_PendingReleases.at(i);
        if (release.var_User == pUser && !release.var_Nesting && release.var_Date == pDate
            && release.var_Order.trimmed() == pOrder.trimmed())
            func_EndRelease(
                i, QStringLiteral("is no longer tried: a later request of %1 for it has been written").arg(pUser));
        else
            ++i;
    }
}

void KR_Thread_Manifest::func_NestingSuperseded(const QString& pUser, const Nesting::KR_MAP_MANIFESTS& pMap)
{
    for (int i = 0; i < var_PendingReleases.size(); ++i) {
        PendingRelease& release = var_PendingReleases[i];
        if (release.var_User != pUser || !release.var_Nesting)
            continue;
        // The parts as the journal keys them: the order and the part
        // trimmed, the part in any case.
        Nesting::KR_MAP_MANIFESTS& waiting = release.var_Parts;
        for (auto date = waiting.begin(); date != waiting.end();) {
            const auto written = pMap.constFind(date.key());
            QMap<QString, QStringList>& orders = date.value();
            for (auto order = orders.begin(); written != pMap.cend() && order != orders.end();) {
                for (auto other = written->cbegin(); other != written->cend(); ++other) {
                    if (other.key().trimmed() != order.key().trimmed())
                        continue;
                    for (const QString& part : other.value()) {
                        order.value().removeIf([&part](const QString& pPart) {
                            return pPart.trimmed().compare(part.trimmed(), Qt::CaseInsensitive) == 0;
                        });
                    }
                }
                order = order.value().isEmpty() ? orders.erase(order) : std::next(order);
            }
            date = orders.isEmpty() ? waiting.erase(date) : std::next(date);
        }
        if (waiting.isEmpty())
            func_EndRelease(
                i, QStringLiteral("is no longer tried: later requests of %1 for them have been written").arg(pUser));
        return;
    }
}

void KR_Thread_Manifest::func_DropReleasesOf(const QString& pUser)
{
    for (int i = 0; i < var_PendingReleases.size();) {
        if (var_PendingReleases.at(i).var_User == pUser)
            func_EndRelease(i,
                            QStringLiteral("is no longer tried: the reservations of %1 have been removed").arg(pUser));
        else
            ++i;
    }
}

void KR_Thread_Manifest::func_EndReleases()
{
    var_Timer_Releases->stop();
    var_Timer_ReleaseSummary->stop();
    var_ReleaseLog.func_WriteAll(var_ReleaseSummaryText, var_Clock.elapsed());
    while (!var_PendingReleases.isEmpty())
        func_EndRelease(0, QStringLiteral("is no longer tried: the server stops (the journal is emptied as it stops or "
                                          "starts again)"));
}
