/*
 * Handles the commands that one authorised connection forwards in the 1000–1999 range. It first
 * checks the sender's user type and profile. Then it either queues the command for the server
 * module, answers it here, or does both, through the to-server and to-client parts of
 * var_Map_ModuleAnswer. The one-user locks (feeder, slab cancelling, download) live in a static
 * table shared by every connection object and guarded by one mutex. Each object also lists the ids
 * it holds in var_HeldSemaphores, so func_UtilizeModule can give them back. The slab cancelling
 * runs on the connection name that func_InicializeData forms.
 */
#include "TovikQuenlow_CLI_Socket.h"

#include "CMDs.h"
#include "KR_FileRequests.h"
#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>

// Shared by all connection objects: the first constructor fills it and func_DeleteSemaphores
// empties it.
QMap<int, TovikQuenlow_CLI_Socket::SemaphoreEntry> TovikQuenlow_CLI_Socket::var_Semaphores;
QMutex TovikQuenlow_CLI_Socket::var_Mutex_Semaphores;

namespace
{
// The server's own database connection, which each connection clones under its own name.
const QString var_ServerConnection = QStringLiteral("MySQL_TovikQuenlow_Server");

// Builds "code|holder". For example, lockAnswer(-1, owner) gives "-1|" followed by the field-safe
// holder name.
QByteArray lockAnswer(int pCode, const QString& pName)
{
    // The screens read the holder's name as UTF-8.
    return QByteArray::number(pCode) + '|' + KR_FrameText::func_SafeField(pName).toUtf8();
}
} // namespace

TovikQuenlow_CLI_Socket::TovikQuenlow_CLI_Socket(QObject* pParent, const QString& pName,
                                                 KR_Static_NS::AppType pAppType, const QString& pDatabase)
    : KR_SocketModuleBase(pParent, pName, pAppType, pDatabase)
{
    // The emptiness check and the fill run under the same lock, so only the first connection
    // object creates the semaphores, even when two are constructed at once.
    QMutexLocker locker(&var_Mutex_Semaphores);
    if (!var_Semaphores.isEmpty())
        return;
    // First a default entry for each id, then a one-permit semaphore for each, so every lock
    // starts free with no owner.
    for (int id : {SEMAPHORE_FEEDER, SEMAPHORE_CANCELSLABS, SEMAPHORE_DOWNLOAD})
        var_Semaphores.insert(id, SemaphoreEntry());
    for (int id : {SEMAPHORE_FEEDER, SEMAPHORE_CANCELSLABS, SEMAPHORE_DOWNLOAD})
        var_Semaphores[id].var_Semaphore = new QSemaphore(1);
}

void TovikQuenlow_CLI_Socket::func_ReloadData() {}

bool TovikQuenlow_CLI_Socket::func_InicializeModule(QObject* pParent)
{
    Q_UNUSED(pParent)
    return true;
}

bool TovikQuenlow_CLI_Socket::func_SetPLCsInterface() { return true; }

bool TovikQuenlow_CLI_Socket::func_SetStaticSettings() { return true; }

bool TovikQuenlow_CLI_Socket::func_InicializeData()
{
    // The connection's own name is var_ConnectionName with the server connection's name passed as
    // its argument.
    var_ConnectionName = var_ConnectionName.arg(var_ServerConnection);
    // A connection already registered under that name is reused rather than cloned again.
    if (QSqlDatabase::contains(var_ConnectionName))
        return true;
    const QSqlDatabase clone = QSqlDatabase::cloneDatabase(var_ServerConnection, var_ConnectionName);
    if (clone.isValid())
        return true;
    // The clone's error text is kept for the caller; an empty text is replaced by a message naming
    // the server connection.
    var_LastError = clone.lastError().text();
    if (var_LastError.trimmed().isEmpty())
        var_LastError = QStringLiteral("The database connection '%1' doesn't exist.").arg(var_ServerConnection);
    return false;
}

bool TovikQuenlow_CLI_Socket::func_UtilizeModule()
{
    // The QSqlDatabase handle lives in its own scope so it is gone before removeDatabase; Qt warns
    // about a connection still in use otherwise.
    if (QSqlDatabase::contains(var_ConnectionName)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_ConnectionName);
    }
    // Loops over a copy because func_ReleaseSemaphore removes ids from var_HeldSemaphores while
    // the loop runs.
    const QList<int> held = var_HeldSemaphores;
    for (int id : held) {
        QString owner;
        func_ReleaseSemaphore(id, owner);
    }
    var_HeldSemaphores.clear();
    return true;
}

int TovikQuenlow_CLI_Socket::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pSender)
    using namespace TQuenlow_NS;
    // Commands outside 1000–1999 come back as UNDEFINED without touching the answer map.
    if (pCommand < 1000 || pCommand > 1999)
        return UNDEFINED;
    func_ClearModuleAnswer();
    QMap<int, QByteArray>& toServer = var_Map_ModuleAnswer[ANSWER_TO_SERVER];
    QMap<int, QByteArray>& toClient = var_Map_ModuleAnswer[ANSWER_TO_CLIENT];
    // A refused command is answered only when func_AllowedForUserType queued its own refusal text;
    // otherwise nothing goes back.
    if (!func_AllowedForUserType(pCommand))
        return toClient.isEmpty() ? UNDEFINED : TO_CLIENT;

    switch (pCommand) {
    case MANIFEST_JOB_PROJECT:
    case MANIFEST_JOB_NESTING:
    case MANIFEST_RELOAD_ALL:
    case MANIFEST_SET_AUTOUPDATE:
    case MANIFEST_STATUS_AUTOUPDATE:
    case REWORKS_SET_AUTOUPDATE:
    case REWORKS_STATUS_AUTOUPDATE:
    case MANIFEST_RELOAD_MANIFESTS:
    // Manifest work is passed on to the server module with its data unchanged.
    case MANIFEST_RELOAD_ACTIVITY: toServer.insert(pCommand, pData); return TO_SERVER;

    case FEEDER_FEED_TO_LINE:
    case FEEDER_LINE_TO_FEED:
        // Feeder moves pass only for the connection holding the feeder lock; otherwise only the
        // refusal queued by func_FeederMoveAllowed is sent.
        if (!func_FeederMoveAllowed(pCommand, pData))
            return TO_CLIENT;
        toServer.insert(pCommand, pData);
        return TO_SERVER;

    case RECONNECT_FOLDERS_ALL:
    case RECONNECT_FOLDERS_VIEW:
    case RECONNECT_FOLDERS_LINES:
    case FEEDER_REFRESH:
        // Wrapped in APP_RELAY as "command|data". For example, command 1234 with data "abc"
        // becomes "1234|abc", in local 8-bit encoding.
        toServer.insert(CMDs::APP_RELAY,
                        (QString::number(pCommand) + QLatin1Char('|') + QString::fromUtf8(pData)).toLocal8Bit());
        return TO_SERVER;

    // Lock requests are answered to the client only; func_LockRequest queues the answer.
    case MANIFEST_DOWNLOAD: func_LockRequest(pCommand, SEMAPHORE_DOWNLOAD, pData); return TO_CLIENT;
    case FEEDER_RESERVE: func_LockRequest(pCommand, SEMAPHORE_FEEDER, pData); return TO_CLIENT;

    case NESTING_CANCELSLABS: {
        QString owner;
        // The cancel lock is held only for the length of this call; a connection asking meanwhile
        // is told who holds it.
        if (func_TakeSemaphore(SEMAPHORE_CANCELSLABS, owner) == IN_USE) {
            toClient.insert(pCommand, QStringLiteral("Cannot cancel slabs. Process in use by %1. Try later.")
                                          .arg(KR_FrameText::func_SafeField(owner))
                                          .toLocal8Bit());
            return TO_CLIENT;
        }
        const bool reached = func_CancelSlabs(pCommand, pData);
        // Released whether or not the database was reached; the server part is sent only when it
        // was.
        func_ReleaseSemaphore(SEMAPHORE_CANCELSLABS, owner);
        return reached ? TO_CLIENT_SERVER : TO_CLIENT;
    }

    case FTP_DOWNLOAD_ORDERPART_DXF:
    case FTP_DOWNLOAD_ORDERPART_PRG:
    case FTP_DOWNLOAD_CUTTING_LAYOUT:
    case FTP_DOWNLOAD_DONATONI_PGM:
    // File requests are answered to the requesting client only.
    case DONATONI_MOVE_PROGRAM_TOBACKUP: func_FileRequest(pCommand, pData); return TO_CLIENT;

    default: return UNDEFINED;
    }
}

bool TovikQuenlow_CLI_Socket::func_AllowedForUserType(int pCommand)
{
    using namespace TQuenlow_NS;
    // Who sends what: the office client's screens, the terminals' file
    // requests and the line terminal's backup move. A command no screen sends
    // to the server (an answer's number, one without a name) is refused.
    struct Sender
    {
        KR_Static_NS::UserType var_UserType;
        const char* var_Profile; // empty: any
        const char* var_Refusal; // the command's own refusal; empty: no answer
    };
    static const Sender office{KR_Static_NS::CLIENT, "", ""};
    static const Sender terminal{KR_Static_NS::TERMINAL, "", ""};
    static const QMap<int, Sender> senders{
        {MANIFEST_JOB_PROJECT, office},
        {MANIFEST_JOB_NESTING, office},
        {MANIFEST_RELOAD_ALL, office},
        {MANIFEST_DOWNLOAD, {KR_Static_NS::CLIENT, "", "-2|System_Error"}},
        {RECONNECT_FOLDERS_ALL, office},
        {RECONNECT_FOLDERS_VIEW, office},
        {RECONNECT_FOLDERS_LINES, office},
        {NESTING_CANCELSLABS, {KR_Static_NS::CLIENT, "", "Cannot cancel slabs. Not allowed for this user."}},
        {FEEDER_RESERVE, {KR_Static_NS::CLIENT, "", "-2|System_Error"}},
        {FEEDER_FEED_TO_LINE, office},
        {FEEDER_LINE_TO_FEED, office},
        {FEEDER_REFRESH, office},
        {FTP_DOWNLOAD_ORDERPART_DXF, terminal},
        {FTP_DOWNLOAD_ORDERPART_PRG, terminal},
        {FTP_DOWNLOAD_CUTTING_LAYOUT, terminal},
        {FTP_DOWNLOAD_DONATONI_PGM, terminal},
        {DONATONI_MOVE_PROGRAM_TOBACKUP, {KR_Static_NS::TERMINAL, "LINE", "Not allowed for this user."}},
        {MANIFEST_SET_AUTOUPDATE, office},
        {MANIFEST_STATUS_AUTOUPDATE, office},
        {REWORKS_SET_AUTOUPDATE, office},
        {REWORKS_STATUS_AUTOUPDATE, office},
        {MANIFEST_RELOAD_MANIFESTS, office},
    };
    // The command is looked up in a fixed table. For example, DONATONI_MOVE_PROGRAM_TOBACKUP
    // passes only for a TERMINAL whose profile is "LINE"; any other sender gets "Not allowed for
    // this user.".
    const auto sender = senders.constFind(pCommand);
    // An empty profile text accepts any profile; testing the first character avoids a string
    // compare.
    if (sender != senders.constEnd() && var_UserType == sender->var_UserType
        && (!*sender->var_Profile || var_AccountProfile == QLatin1String(sender->var_Profile)))
        return true;
    qCWarning(logWarning).noquote() << QStringLiteral("Command %1 refused: not allowed for the user type %2, profile %3 (%4).")
                                           .arg(QString::number(pCommand),
                                                KR_Static_NS::func_GetEnumKey_UserType(int(var_UserType)),
                                                var_AccountProfile, var_UserPersonalName);
    // Commands missing from the table, and entries with an empty refusal, are logged but get no
    // answer.
    if (sender != senders.constEnd() && *sender->var_Refusal)
        var_Map_ModuleAnswer[ANSWER_TO_CLIENT].insert(pCommand, QByteArray(sender->var_Refusal));
    return false;
}

void TovikQuenlow_CLI_Socket::func_LockRequest(int pCommand, int pId, const QByteArray& pData)
{
    // The data is the wanted state: 1 takes the lock, 0 releases it, and any other number is
    // answered "-2|System_Error". Unparsable data counts as 0, so "abc" asks for a release.
    bool ok = false;
    int value = pData.trimmed().toInt(&ok, 10);
    if (!ok)
        value = 0;
    QByteArray answer;
    QString owner;
    switch (value) {
    case 1:
        // Gives "1|" with this user's name when taken, or "-1|" with the current holder's name
        // when the lock is held elsewhere.
        answer = lockAnswer(func_TakeSemaphore(pId, owner) == TAKEN ? 1 : -1, owner);
        break;
    case 0:
        answer = lockAnswer(func_ReleaseSemaphore(pId, owner) ? 0 : -1, owner);
        break;
    default: answer = lockAnswer(-2, QStringLiteral("System_Error")); break;
    }
    var_Map_ModuleAnswer[ANSWER_TO_CLIENT].insert(pCommand, answer);
}

TovikQuenlow_CLI_Socket::TakeResult TovikQuenlow_CLI_Socket::func_TakeSemaphore(int pId, QString& pOwner)
{
    QMutexLocker locker(&var_Mutex_Semaphores);
    auto entry = var_Semaphores.find(pId);
    // An unknown id, or a table emptied by func_DeleteSemaphores, reads as in use with no holder.
    if (entry == var_Semaphores.end() || !entry->var_Semaphore) {
        pOwner.clear();
        return IN_USE;
    }
    QSemaphore* semaphore = entry->var_Semaphore;
    const int available = semaphore->available();
    // tryAcquire does not wait, so a lock held elsewhere (0 available) returns IN_USE with the
    // holder at once instead of blocking the connection.
    if (available > 0 && semaphore->tryAcquire(available)) {
        entry->var_Owner = var_UserPersonalName;
        var_HeldSemaphores.append(pId);
        pOwner = entry->var_Owner;
        return TAKEN;
    }
    pOwner = entry->var_Owner;
    return IN_USE;
}

bool TovikQuenlow_CLI_Socket::func_ReleaseSemaphore(int pId, QString& pOwner)
{
    QMutexLocker locker(&var_Mutex_Semaphores);
    auto entry = var_Semaphores.find(pId);
    // Read before the lookup so that, even with the table gone, the id still leaves this
    // connection's list.
    const bool holder = var_HeldSemaphores.contains(pId);
    if (entry == var_Semaphores.end() || !entry->var_Semaphore) {
        // The table is gone (the server module has unloaded): nothing to release.
        pOwner.clear();
        var_HeldSemaphores.removeAll(pId);
        return true;
    }
    pOwner = entry->var_Owner;
    // Only the holder gives the permit back. For any other connection the result just tells
    // whether the lock is free, with the holder in pOwner.
    if (!holder)
        return entry->var_Semaphore->available() > 0; // a free lock is released as it is
    // The permit is returned only when none is free, so the count never rises above the one permit
    // it started with.
    if (entry->var_Semaphore->available() == 0)
        entry->var_Semaphore->release(1);
    entry->var_Owner.clear();
    var_HeldSemaphores.removeAll(pId);
    return true;
}

QString TovikQuenlow_CLI_Socket::func_SemaphoreOwner(int pId)
{
    QMutexLocker locker(&var_Mutex_Semaphores);
    // value() on a missing id gives a default entry, so an unknown id reads as free.
    return var_Semaphores.value(pId).var_Owner;
}

void TovikQuenlow_CLI_Socket::func_DeleteSemaphores()
{
    // After this, takes report IN_USE with no holder and releases succeed with nothing to do.
    QMutexLocker locker(&var_Mutex_Semaphores);
    for (SemaphoreEntry& entry : var_Semaphores)
        delete entry.var_Semaphore;
    var_Semaphores.clear();
}

bool TovikQuenlow_CLI_Socket::func_FeederMoveAllowed(int pCommand, const QByteArray& pData)
{
    if (var_HeldSemaphores.contains(SEMAPHORE_FEEDER))
        return true;
    const QString owner = func_SemaphoreOwner(SEMAPHORE_FEEDER);
    const QString message = owner.isEmpty()
                                ? QStringLiteral("The feeder is not reserved. Reserve the feeder first.")
                                : QStringLiteral("The feeder is reserved by %1.").arg(owner);
    // The client's progress view is still keyed by its request id.
    const QByteArray requestId = pData.split('|').first();
    // For example, data "17|x" with no holder is answered "17|0|" plus the reserve-first message.
    var_Map_ModuleAnswer[ANSWER_TO_CLIENT].insert(
        pCommand, requestId + "|0|" + KR_FrameText::func_SafeField(message).toLocal8Bit());
    return false;
}

void TovikQuenlow_CLI_Socket::func_FileRequest(int pCommand, const QByteArray& pData)
{
    KR_FileRequests requests(KR_Static::var_Settings.value(var_ModuleName));
    const KR_FileRequests::Answer answer = requests.func_Execute(pCommand, pData);
    // A file in the answer must first be registered for transfer on this socket. If
    // func_SetFtpFile refuses it, the client gets APP_FTP_ERROR in place of the normal answer.
    if (answer.var_File && !func_SetFtpFile(var_SocketDescriptor, var_FtpOwner, answer.var_File)) {
        // Offers the peer has not answered: no more is opened for it.
        const QString text = QStringLiteral("%1 files offered are not fetched yet: %2 is not offered")
                                 .arg(var_MaxOfferedFiles)
                                 .arg(QFileInfo(answer.var_File->fileName()).fileName());
        var_Map_ModuleAnswer[ANSWER_TO_CLIENT].insert(CMDs::APP_FTP_ERROR, KR_FrameText::func_SafeField(text).toLocal8Bit());
        return;
    }
    // Goes back under the command number the request object chose, which need not be pCommand.
    var_Map_ModuleAnswer[ANSWER_TO_CLIENT].insert(answer.var_Command, answer.var_Data);
}

bool TovikQuenlow_CLI_Socket::func_CancelSlabs(int pCommand, QByteArray& pData)
{
    Q_UNUSED(pCommand)
    QStringList slabs = KR_CancelSlabs::func_ParseRequest(pData);
    QStringList failed;
    KR_CancelSlabs::PartsBySlab parts;
    QStringList refusals;
    const bool opened = func_CancelSlabs_MySQL(slabs, failed, parts, refusals);
    if (!opened) {
        // Nothing was cancelled: every slab is reported as failed.
        failed = slabs;
        slabs.clear();
        parts.clear();
    }
    // The result decides in func_ExecuteCommand whether the server part is sent as well.
    return KR_CancelSlabs::func_BuildAnswers(opened, slabs, failed, parts, var_Map_ModuleAnswer[ANSWER_TO_CLIENT],
                                             var_Map_ModuleAnswer[ANSWER_TO_SERVER], refusals);
}

bool TovikQuenlow_CLI_Socket::func_CancelSlabs_MySQL(QStringList& pSlabs, QStringList& pFailed,
                                                     KR_CancelSlabs::PartsBySlab& pParts, QStringList& pRefusals)
{
    // Runs on this connection's own database connection; refusals are collected through the
    // pointer.
    return KR_CancelSlabs::func_CancelSlabs_MySQL(var_ConnectionName, pSlabs, pFailed, pParts, &pRefusals);
}
