/*
 * Keeps the state of the order open on the order screen and reports which of its files exist.
 * func_SetOrderFolder works out the manifest date, order name and file paths from the folder path.
 * It reloads the colours from the database and the error flags from the shared error-id model,
 * checks the folder's files at once and starts watching the folder. Later changes to the folder
 * restart a single-shot 500 ms timer, so the file signals come once the folder has been quiet that
 * long. Database reads go through a named connection cloned from the main one, which is opened and
 * closed around each read.
 */
#include "KR_OrderData.h"

#include "KR_ErrorFlags.h"
#include "KR_FileRequests.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_OrderFolder.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace
{
// Every instance uses this name. One instance's destructor removes it, and cloneWhenMissing
// registers it again on the next use.
const QString kConnection = QStringLiteral("MySQL_TovikQuenlow_OrderData");
const QString kMainConnection = QStringLiteral("MySQL_TovikQuenlow");

// Clones only when the name is not yet registered and the main connection exists. Otherwise the
// later database() call gets whatever is registered under the name.
void cloneWhenMissing()
{
    if (!QSqlDatabase::contains(kConnection) && QSqlDatabase::contains(kMainConnection))
        QSqlDatabase::cloneDatabase(kMainConnection, kConnection);
}

// Only app types 2 through 4 of KR_Static::var_AppType count here. Those show a message box; the
// others log.
bool inGuiProgram()
{
    const int type = int(KR_Static::var_AppType);
    return type >= 2 && type <= 4;
}

// A box in the GUI programs, above the page the order data is read for
// (pOwner's parent), a log line elsewhere.
void reportFailure(const QObject* pOwner, const QString& pTitle, const QString& pLogText, const QString& pDetail)
{
    if (inGuiProgram())
        KR_MessageBox::func_Warning(qobject_cast<QWidget*>(pOwner->parent()), pTitle, pDetail);
    else
        qCWarning(logWarning).noquote() << pLogText.arg(pDetail);
}
} // namespace

KR_OrderData::KR_OrderData(QObject* pParent)
    : QObject(pParent)
    , var_FolderWatcher(new QFileSystemWatcher(this))
{
    // The connection is made ready before any read. func_ClearOrderData then empties every member
    // and builds the error flags.
    cloneWhenMissing();
    func_ClearOrderData();
    // The files are checked after 500 ms of quiet following the last folder change. The timer is
    // single-shot, so each change restarts the wait instead of repeating it.
    var_Timer.setInterval(500);
    var_Timer.setTimerType(Qt::PreciseTimer);
    var_Timer.setSingleShot(true);
    connect(&var_Timer, &QTimer::timeout, this, &KR_OrderData::slot_UpdateTimer_TimeOut);
    connect(var_FolderWatcher, &QFileSystemWatcher::directoryChanged, this, &KR_OrderData::slot_OrderFolderWacher);
}

KR_OrderData::~KR_OrderData()
{
    var_Timer.stop();
    // The handle lives in its own scope, so no QSqlDatabase copy is alive when removeDatabase
    // runs; Qt warns about a connection still in use otherwise.
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(kConnection, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
}

bool KR_OrderData::func_SetOrderFolder(QString pFolder)
{
    const QString folder = pFolder.trimmed();
    // An empty or blank path closes the order: the watcher drops every folder, the data is cleared
    // and signal_EmptyOrder is sent. This branch always returns true.
    if (folder.isEmpty()) {
        const QStringList watched = var_FolderWatcher->directories();
        if (!watched.isEmpty())
            var_FolderWatcher->removePaths(watched);
        func_ClearOrderData();
        emit signal_EmptyOrder();
        return true;
    }
    // Names are read from the cleaned path, so a trailing separator names nothing new.
    const QFileInfo info(QDir::cleanPath(folder));
    // The manifest date is the parent folder's name read as dd-MM-yyyy, and the order name is the
    // folder's own name. A parent whose name is not in that form gives an invalid date.
    var_ManifestDate = QDate::fromString(QFileInfo(info.path()).baseName(), QStringLiteral("dd-MM-yyyy"));
    var_OrderName = info.baseName();
    var_OrderFolder = folder;
    var_ProjectFile = TQuenlow_NS::func_FindProjectFile(folder, var_OrderName);
    // The order name becomes a file name only when it is a plain name.
    var_DrawingsPdf = KR_FileRequests::func_IsPlainName(var_OrderName)
                          ? QStringLiteral("%1/%2_print.pdf").arg(folder, var_OrderName)
                          : QString();
    var_ImagesFolder = QStringLiteral("%1/Images").arg(folder);
    var_CsvFolder = QStringLiteral("%1/Csv").arg(folder);
    var_CurrentPart.clear();
    // The flags start unset for the new order.
    func_ResetErrors();
    // A failed colour read does not stop the open; its result only becomes the return value.
    const bool read = func_LoadOrderColours();
    // A newly opened order is looked at once; only the changes that follow
    // wait for the folder to settle.
    var_Timer.stop();
    // The begin signal and the direct call to the timeout slot give the screen a begin/end pair
    // around the first check.
    emit signal_OrderFolderUpdate(true);
    slot_UpdateTimer_TimeOut();
    // Watching starts after the first check, so only later changes go through the timer.
    var_FolderWatcher->addPath(pFolder);
    return read;
}

void KR_OrderData::func_SetCurrentPart(QString pPart) { var_CurrentPart = pPart; }

void KR_OrderData::func_SetSuspendData(QString pStatus, QString pUser, QString pDetails, QDateTime pTime)
{
    var_SuspendStatus = pStatus;
    var_SuspendUser = pUser;
    var_SuspendDetails = pDetails;
    var_SuspendTime = pTime;
}

void KR_OrderData::func_ClearOrderData()
{
    var_ManifestDate = QDate();
    var_OrderName = QString();
    var_OrderFolder = QString();
    var_ProjectFile = QString();
    var_DrawingsPdf = QString();
    var_ImagesFolder = QString();
    var_CsvFolder = QString();
    var_CurrentPart = QString();
    var_SuspendStatus = QString();
    var_SuspendUser = QString();
    var_SuspendDetails = QString();
    var_SuspendTime = QDateTime();
    var_OrderColours.clear();
    var_MinixColours.clear();
    func_ResetErrors();
    if (var_Timer.isActive())
        var_Timer.stop();
}

// The handle is fetched unopened (false); func_OpenDatabase opens it and gives back the error.
bool KR_OrderData::func_LoadOrderColours()
{
    // A failed load leaves no colours, never the previous order's.
    var_OrderColours.clear();
    var_MinixColours.clear();
    cloneWhenMissing();
    QSqlDatabase database = QSqlDatabase::database(kConnection, false);
    // The order's MINIX texts and, piece for piece, the slab stock's names
    // for them (func_minix_colours keeps a text no colour maps).
    const QString statement = QStringLiteral("SELECT t.minix, %1.func_minix_colours(t.minix) FROM "
                                             "(SELECT %1.func_GetOrderData_MinixColour(:manifest, :order) AS minix) t;")
                                  .arg(TQuenlow_NS::var_DatabaseName);
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError)) {
        reportFailure(this, QStringLiteral("Order Data Fail"), QStringLiteral("Order Data Fail. Detail: %1"),
                      openError.text());
        return false;
    }
    QStringList minix;
    QStringList names;
    QString error;
    {
        QSqlQuery query(database);
        query.prepare(statement);
        query.bindValue(QStringLiteral(":manifest"), var_ManifestDate);
        query.bindValue(QStringLiteral(":order"), var_OrderName);
        if (query.exec()) {
            // Each field is a '|'-separated list. KeepEmptyParts keeps empty pieces so the two
            // lists stay aligned piece for piece; for example, 'A||B' gives three entries.
            while (query.next()) {
                minix = query.value(0).toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
                names = query.value(1).toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
            }
        } else {
            error = query.lastError().text();
        }
    }
    // The connection is closed before any failure box is shown, so a modal box never keeps it
    // open.
    database.close();
    if (!error.isEmpty()) {
        reportFailure(this, QStringLiteral("Save Order"), QStringLiteral("Set Order Data Fail. Detail: %1"), error);
        return false;
    }
    // Each list loses its duplicates separately. For example, MINIX 'A|A|B' becomes A, B.
    minix.removeDuplicates();
    var_MinixColours = minix;
    var_OrderColours = names;
    var_OrderColours.removeDuplicates();
    return true;
}

void KR_OrderData::func_ResetErrors()
{
    // The registry's models are shared, so the lock is held while model 7 is fetched and read.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_ORDERS_ERRORS);
    KR_ProxyModel* proxy = model ? model->func_GetProxy(0) : nullptr;
    // Without the model or its first proxy, the existing flags are left untouched.
    if (!proxy)
        return;
    // Kinds 0 and 1 are created even when the model has no rows, so func_GetErrors finds both
    // afterwards.
    var_Errors.clear();
    var_Errors.insert(0, {});
    var_Errors.insert(1, {});
    // All rows are fetched first so the proxy's row count covers every error id.
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < proxy->rowCount(); ++row) {
        // Column 0 holds the id. Each id starts unset in both kinds, and a repeated id keeps a
        // single entry.
        const uint id = proxy->index(row, 0).data(Qt::DisplayRole).toUInt();
        var_Errors[0].insert(id, false);
        var_Errors[1].insert(id, false);
    }
}

QMap<uint, bool>* KR_OrderData::func_GetErrors(int pKind)
{
    // find is used rather than operator[], so an unknown kind yields null instead of adding an
    // empty kind.
    auto kind = var_Errors.find(pKind);
    return kind == var_Errors.end() ? nullptr : &kind.value();
}

void KR_OrderData::func_SetError(int pKind, uint pErrorId, bool pSet)
{
    Order::KR_ErrorFlags::func_Set(var_Errors, pKind, pErrorId, pSet);
}

bool KR_OrderData::func_GetError(int pKind, uint pErrorId) const
{
    return Order::KR_ErrorFlags::func_Get(var_Errors, pKind, pErrorId);
}

QList<uint> KR_OrderData::func_GetErrorIdNumbers(int pKind, bool pSet) const
{
    return Order::KR_ErrorFlags::func_IdNumbers(var_Errors, pKind, pSet);
}

QStringList KR_OrderData::func_GetErrorIds(int pKind, bool pSet) const
{
    return Order::KR_ErrorFlags::func_Ids(var_Errors, pKind, pSet);
}

void KR_OrderData::slot_OrderFolderWacher(QString pPath)
{
    Q_UNUSED(pPath)
    if (!var_Timer.isActive())
        emit signal_OrderFolderUpdate(true);
    var_Timer.start();
}

void KR_OrderData::slot_UpdateTimer_TimeOut()
{
    // The DXF list is read before the timer stops. When the slot is called directly, the stop also
    // cancels any pending check.
    const QStringList drawings = TQuenlow_NS::func_GetDxfFiles(var_OrderFolder);
    var_Timer.stop();
    // Each file signal is true only for a non-empty path to an existing file. The final signal
    // ends the pair begun by signal_OrderFolderUpdate(true).
    emit signal_ProjectFile(!var_ProjectFile.isEmpty() && QFileInfo::exists(var_ProjectFile));
    emit signal_DrawingsPdfFile(!var_DrawingsPdf.isEmpty() && QFileInfo::exists(var_DrawingsPdf));
    emit signal_DxfFiles(!drawings.isEmpty());
    emit signal_OrderFolderUpdate(false);
}
