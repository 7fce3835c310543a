#ifndef KR_THREAD_MANIFEST_H
#define KR_THREAD_MANIFEST_H

#include "TovikQuenlow_global.h"

#include "KR_DbTrouble.h"
#include "KR_LogBound.h"
#include "KR_OutsideFile.h"
#include "KR_Static_NS.h"
#include "KR_ThreadBase.h"
#include "TQuenlow_Manifests.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class KR_Csv;
class KR_CsvModel;
class KR_StagedRows;
class QFileSystemWatcher;
class QSettings;
class QSqlDatabase;
class QSqlError;
class QThread;
class QTimer;

// The server's manifest worker: imports the manifest and rework CSV files
// dropped into the watched folder (one file per turn of its event loop, one
// transaction per file), runs the automatic update from the order system,
// answers the update-mode commands and records order and nesting
// reservations in the activity journal. The folder and its imports, and the
// automatic updates (timed or asked for), are handled by a second worker of
// this class in a thread and on connections of its own, which the first one
// starts and stops: a reservation never waits for a file or an update.
class TQUENLOW_EXPORT KR_Thread_Manifest : public KR_ThreadBase
{
    Q_OBJECT

public:
    // 0 manual (CSV files only), anything else automatic.
    enum AutoUpdateMode
    {
        AUTOUPDATE_MANUAL = 0,
        AUTOUPDATE_AUTO = 1
    };

    // What a listed file is, told by its name.
    enum CsvKind
    {
        CSV_NEITHER = 0,
        CSV_MANIFEST = 1,
        CSV_REWORKS = 2
    };

    // How the handling of one file ended.
    enum FileOutcome
    {
        FILE_DONE = 0,   // imported: deleted once it has stayed as it was read
        FILE_FAILED = 1, // not imported: moved into the failed folder
        FILE_WAIT = 2,   // still changing: handled once it has stopped
        FILE_HELD = 3,   // a manifest that lists no order: left, read again once it changes
        FILE_UNANSWERED = 4 // the share did not answer: left, tried again at a later scan
    };

    // What kept a unit of work (an import, a reservation) from the database
    // when it was not what the unit wrote: the database itself, not the data.
    // What kept a unit of work from the database: the library's kinds, and
    // the lookup of a file's orders that the database answered with an error.
    enum DbTrouble
    {
        DB_ANSWERED = KR_DbTrouble::DB_ANSWERED,
        DB_UNREACHABLE = KR_DbTrouble::DB_UNREACHABLE,
        DB_LOST = KR_DbTrouble::DB_LOST,
        DB_TIMED_OUT = KR_DbTrouble::DB_TIMED_OUT,
        DB_LOOKUP_FAILED = 4,
        DB_DEADLOCK = KR_DbTrouble::DB_DEADLOCK,
        DB_READ_ONLY = KR_DbTrouble::DB_READ_ONLY,
        DB_MISSING = KR_DbTrouble::DB_MISSING,
        DB_NO_RIGHTS = KR_DbTrouble::DB_NO_RIGHTS,
        DB_LOGIN_REFUSED = KR_DbTrouble::DB_LOGIN_REFUSED,
        DB_UNKNOWN_DATABASE = KR_DbTrouble::DB_UNKNOWN_DATABASE,
        DB_TOO_MANY_CONNECTIONS = KR_DbTrouble::DB_TOO_MANY_CONNECTIONS,
        DB_NO_ROOM = KR_DbTrouble::DB_NO_ROOM,
        DB_INTERRUPTED = KR_DbTrouble::DB_INTERRUPTED
    };

    KR_Thread_Manifest();
    ~KR_Thread_Manifest() override;

    // "<csv folder>/<name>" when that file exists.
    bool func_FindCsvFile(QString pFileName, QString& pPath);

    // The kind of a file from its name (the base name up to the first dot,
    // split at spaces); a manifest file's date goes to pDate.
    static CsvKind func_CsvKind(const QString& pFileName, const QString& pDateFormat, QDate* pDate);
    // A date read with a Qt date format; a two-digit year is 2000 to 2099.
    static QDate func_ReadDate(const QString& pText, const QString& pFormat);
    // Answer code of an order reservation refused by the procedure: 1 to 7 for
    // "MyError_1" to "MyError_7", 4 (unknown status) for any other text.
    static int func_ProjectRefusalCode(const QString& pText);
    // Where a failed file goes: "<folder>/failed/<name>", with a time suffix
    // before the extension when that name is taken (the name shortened so
    // that it stays within the file system's limit).
    static QString func_FailedPath(const QString& pFile, const QDateTime& pNow);

public slots:
    void slot_Job_Project(QString pPersonalName, int pSender, QByteArray pData);
    void slot_Job_Nesting(QString pPersonalName, int pSender, QByteArray pData);
    void slot_ClosedUser(QString pPersonalName);
    void slot_ReloadAll();
    void slot_ReloadManifests();
    void slot_ReloadActivity();
    void slot_Manifest_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData);
    void slot_Reworks_SetAutoUpdate(QString pPersonalName, int pSender, QByteArray pData);
    void slot_Manifest_StatusAutoUpdate(QString pPersonalName, int pSender);
    void slot_Reworks_StatusAutoUpdate(QString pPersonalName, int pSender);
    // pAfterTimer: the debounce delay has passed, scan now.
    void slot_ChangedFolder_ManifestCSV(QString pPath, bool pAfterTimer);
    // A folder notification (non-empty path) or the next scan step (empty).
    void slot_ChangedFolder_ManifestCSV(QString pPath);
    void slot_AutoUpdates_TimerTimeOut();

signals:
    void signal_ReloadAll();
    void signal_Reload_Manifests();
    void signal_Reload_Activity();
    void signal_ManifestCsvUpdated(QByteArray pData);
    void signal_ReworksCsvUpdated(QByteArray pData);
    void signal_AutoManifestUpdated(QByteArray pData);
    void signal_AutoReworksUpdated(QByteArray pData);
    void signal_Job_Project(QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_Job_Nesting(QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_Manifest_AutoUpdateStatus(QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_Reworks_AutoUpdateStatus(QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_ManifestCSV_Loop(QString pPath);
    // The entries of a person whose connection closed: removed, or the
    // removal failed (pRemoved false, pFailure saying why) and the journal
    // still holds them.
    void signal_ClosedUserRemoved(QString pPersonalName, bool pRemoved, QString pFailure);

protected:
    void func_Start() override;
    void func_Stop() override;

private:
    // The folder worker of pOwner.
    explicit KR_Thread_Manifest(KR_Thread_Manifest* pOwner);

    void func_ResetActivity();
    void func_ResetManifestSummary();
    void func_SetFolderWatcher();
    void func_InicializeAutoUpdates();

    // Matching entries of the folder, full paths in name order: files, and
    // FIFOs, devices, sockets and dangling links (refused when handled).
    QStringList func_ListCsvFiles();
    // The first listed file that is neither among the undeleted ones, nor a
    // held manifest unchanged since it was held, nor a file that did not
    // answer and is not due again, or empty. Forgets held and unanswered
    // files that are no longer listed.
    QString func_NextFile(const QStringList& pFiles);
    // Looks at the held files again after a while, while there are any, and
    // at the unanswered ones when they are due.
    void func_PollHeld();
    // pPath did not answer (pError): it stays where it is and is tried again
    // at a later scan; logged once until it answers again.
    void func_Unanswered(const QString& pPath, const QString& pError);
    // pPath did not answer and is not due to be tried again yet.
    bool func_Deferred(const QString& pPath) const;
    // pPath failed on the database (pTrouble): it stays and is tried
    // again later. Its first failure is said whole (its lines were written
    // as they came) with what became of it; the later ones are counted, with
    // the last of pHeld (the lines held of that attempt), and summed up once
    // a period.
    void func_DbFailed(const QString& pPath, DbTrouble pTrouble, const QStringList& pHeld);
    // pPath no longer waits for the database: pEnd says how it ended.
    void func_DbWaitEnded(const QString& pPath, const QString& pEnd);
    // Writes the counts due and arms the timer for the next ones.
    void func_WriteDbDue();
    void func_ListenFolder(bool pListen);
    void func_EndScan();
    FileOutcome func_HandleFile(const QString& pPath);
    void func_MoveToFailed(const QString& pPath);
    // Runs the scan step again after pDelay ms (the debounce timer).
    void func_ScanAfter(const QString& pPath, int pDelay);
    int func_DebounceMs() const;

    // The listed file pPath as an outside file of the folder, with the size cap.
    KR_OutsideFile func_OutsideFile(const QString& pPath) const;
    // Remembers what pPath looks like now (func_Remember).
    void func_StampFile(const QString& pPath);
    // Remembers pStamp when pPath changed since it was seen last (logged):
    // the file is read once it has looked the same over the debounce.
    void func_Remember(const QString& pPath, const KR_OutsideFile::Stamp& pStamp);
    // pBytes and pFileTime: pPath read whole once it has stopped changing
    // (FILE_DONE); FILE_WAIT while it changes, with the ms to wait in
    // var_WaitMs; FILE_FAILED (logged) when it may not be read;
    // FILE_UNANSWERED when it did not answer.
    // var_ReadStamp: what the file looked like when it was read.
    FileOutcome func_ReadWhole(const QString& pPath, const QString& pKind, QByteArray* pBytes, QDateTime* pFileTime);
    // An imported file: deleted (FILE_DONE) once it has looked as it was
    // read over the debounce since; FILE_WAIT with the ms to wait in
    // var_WaitMs until then; FILE_FAILED (logged) when it changed after it
    // was read, or may no longer be read: it is to be read again;
    // FILE_UNANSWERED when it did not answer: it stays, kept as imported.
    FileOutcome func_RemoveImported(const QString& pPath);

    // FILE_HELD when the file lists no order (nothing is written).
    FileOutcome func_ReadManifestCsv(const QDate& pDate, const QString& pPath, const QByteArray& pBytes,
                              const QDateTime& pFileTime);
    bool func_ReadReworksCsv(const QString& pPath, const QByteArray& pBytes, const QDateTime& pFileTime);
    bool func_SetCsvSettings_Manifest(const QString& pPath, const QByteArray& pBytes, KR_Csv* pCsv);
    bool func_SetCsvSettings_Reworks(const QString& pPath, const QByteArray& pBytes, KR_Csv* pCsv);
    // Reads the file's bytes with the reader settings of pGroup
    // ("MANIFEST/IMPORT_CSV" or "MANIFEST/REWORKS_CSV") into pCsv, whose
    // columns are set, after checking that the file is of pKind; logs a
    // failure. A kind that the database could not help tell sets
    // var_DbTrouble.
    bool func_ReadCsv(const QString& pPath, const QByteArray& pBytes, const QString& pGroup, CsvKind pKind,
                      KR_Csv* pCsv);
    // Those of pValues that name an order the database knows, case folded,
    // into pKnown; false (logged) when the database could not be asked.
    bool func_KnownOrders(const QStringList& pValues, QSet<QString>* pKnown);
    bool func_SaveManifestCsv(const KR_StagedRows& pLines, const QDate& pDate, const QDateTime& pFileTime);
    // pIgnored: the lines that mark nothing by the line rules (programmed,
    // without a valid date or without an order).
    bool func_SaveReworksCsv(KR_CsvModel* pModel, const QDateTime& pFileTime, qint64* pIgnored);
    // The reset before an import: which tables, the manifest's date (or null)
    // and the file's time; logs a failure, whose error goes to pError.
    static bool func_ResetAutoUpdate(QSqlDatabase& pDatabase, bool pManifest, bool pReworks,
                                     const QVariant& pManifestDate, const QDateTime& pFileTime, QSqlError* pError);

    void func_SetAutoUpdate(bool pManifests, const QByteArray& pData);
    // The automatic update (with the owner's modes); pWait false skips it
    // while a file is imported.
    void func_AutoUpdate(bool pWait);
    // func_AutoUpdate run by the folder worker, then pThen there with it.
    void func_AutoUpdateInImports(bool pWait, const std::function<void(KR_Thread_Manifest*)>& pThen);
    // The folder worker: started in its own thread, and stopped (its thread
    // waited for) before this worker stops.
    void func_StartImports();
    void func_StopImports();
    // The worker whose automatic update the imports take turns with.
    KR_Thread_Manifest* func_Owner() { return var_Owner ? var_Owner : this; }

    // The module ini text of a key, read through this worker's own settings.
    QString func_IniText(const QString& pKey) const;
    static QString func_SqlText(const QString& pKey);
    static bool func_SqlFlag(const QString& pKey);
    static int func_SqlInt(const QString& pKey);
    static QString func_Sql(const QString& pText);
    static KR_Static_NS::DataReceivers func_Sender(int pSender);

    QFileSystemWatcher* var_FolderWatcher;
    QDir var_CsvDir;
    QStringList var_UndeletedFiles;
    // What each waiting file looked like when it last changed.
    QHash<QString, KR_OutsideFile::Stamp> var_FileStamps;
    // Manifests that list no order, as they looked when they were held.
    QHash<QString, KR_OutsideFile::Stamp> var_HeldFiles;
    KR_OutsideFile::Stamp var_ReadStamp;
    // Imported files not removed yet, as they looked when they were read.
    QHash<QString, KR_OutsideFile::Stamp> var_ImportedFiles;
    // Files that did not answer, or whose import failed on the database,
    // and when they are tried again.
    QHash<QString, QDeadlineTimer> var_UnansweredFiles;
    // Files whose import failed on the database: as they were read last,
    // since when (var_Clock) and how many attempts failed.
    struct DbWait
    {
        KR_OutsideFile::Stamp var_Stamp;
        qint64 var_Since = 0;
        qint64 var_Attempts = 0;
    };
    QHash<QString, DbWait> var_DbWaiting;
    // The later failures of those files, counted per file.
    KR_LogBound var_DbLog;
    QElapsedTimer var_Clock;
    QTimer* var_Timer_DbSummary = nullptr;
    int var_WaitMs = 0;
    QTimer* var_Timer_Held = nullptr;
    QTimer* var_Timer_ManifestCsv;
    QTimer* var_Timer_Autoupdate;
    QTimer* var_Timer_Rescan;
    std::atomic<int> var_AutoUpdate_Manifests{-1};
    std::atomic<int> var_AutoUpdate_Reworks{-1};
    // Held by a file's import and by the automatic update.
    QMutex var_UpdateLock;
    // The folder worker of this one, or this one's owner when it is that.
    KR_Thread_Manifest* var_Imports = nullptr;
    QThread* var_ImportsThread = nullptr;
    KR_Thread_Manifest* var_Owner = nullptr;
    QString var_JournalConnection;
    QString var_UpdateConnection;

    QString var_SettingsFile;
    std::unique_ptr<QSettings> var_Settings;
    QMetaObject::Connection var_FolderConnection;
    bool var_Listening = false;
    bool var_Watching = false;
    // Why the last import failed, when the database kept it from its data.
    DbTrouble var_DbTrouble = DB_ANSWERED;
    // The scan under way wrote a file into the database: its end has the
    // summary reset and every client reload.
    bool var_ScanChanged = false;

    // The journal. An order's reservation (pReserve) or release for pUser:
    // true when the database answered, with the procedure's refusal as its
    // answer code in pCode (0 when it accepted); else why not.
    bool func_WriteProject(const QDate& pDate, const QString& pOrder, const QString& pUser, bool pReserve, int* pCode,
                           DbTrouble* pTrouble, QSqlError* pError);
    // The parts of pMap for pUser in one transaction: true when it was
    // committed, the parts the procedure refused taken out of pMap (and
    // orders and dates left without parts); else rolled back, and why.
    bool func_WriteNesting(Nesting::KR_MAP_MANIFESTS* pMap, const QString& pUser, bool pReserve, DbTrouble* pTrouble,
                           QSqlError* pError);
    bool func_WriteNestingParts(QSqlDatabase& pDatabase, Nesting::KR_MAP_MANIFESTS* pMap, const QString& pUser,
                                bool pReserve, QElapsedTimer& pStep, QSqlError* pError);

    // A release that the database could not write: kept, and written once
    // it answers, unless a later request of its person for the same order
    // or parts has been written first. A person's nesting releases that
    // wait are one.
    struct PendingRelease
    {
        QString var_User;
        bool var_Nesting = false;
        // The order let go (var_Nesting false).
        QDate var_Date;
        QString var_Order;
        // The nesting parts let go.
        Nesting::KR_MAP_MANIFESTS var_Parts;
        // How the log names it.
        QString var_Name;
        // Since when (var_Clock) and how many attempts failed.
        qint64 var_Since = 0;
        qint64 var_Attempts = 0;
    };
    // pRelease failed (pTrouble, pError): kept, and said when it is not
    // waiting already; pNamed is what the first line names.
    void func_KeepRelease(const PendingRelease& pRelease, const QString& pNamed, DbTrouble pTrouble,
                          const QSqlError& pError);
    static QString func_ReleaseKind(const PendingRelease& pRelease);
    // The release at pIndex no longer waits: pEnd says how it ended.
    void func_EndRelease(int pIndex, const QString& pEnd);
    void func_RetryReleases();
    void func_WriteReleaseDue();
    // A request of pUser for the order was written: its release no longer
    // waits.
    void func_OrderSuperseded(const QString& pUser, const QDate& pDate, const QString& pOrder);
    // A request of pUser for the nesting parts of pMap was written: their
    // release no longer waits.
    void func_NestingSuperseded(const QString& pUser, const Nesting::KR_MAP_MANIFESTS& pMap);
    // The entries of pUser have all been removed.
    void func_DropReleasesOf(const QString& pUser);
    // The worker stops: the journal goes with it.
    void func_EndReleases();
    QList<PendingRelease> var_PendingReleases;
    KR_LogBound var_ReleaseLog{KR_LogBound::func_SummaryPeriodMs()};
    QTimer* var_Timer_Releases = nullptr;
    QTimer* var_Timer_ReleaseSummary = nullptr;
    int var_ReleaseDelay = 0;
};

#endif // KR_THREAD_MANIFEST_H
