/*
 * Keeps a per-connection module's identity (descriptor, user, profile, answers) and the shared,
 * mutex-guarded table of files offered for download, keyed by socket descriptor. Each descriptor
 * has a head file in var_Map_FtpFiles, a queue of later offers in var_Map_FtpWaiting and its
 * owning connection in var_Map_FtpOwners. func_SetFtpFile appends to the queue and
 * func_TakeFtpFile removes files in offer order. Whenever another owner claims a descriptor, the
 * old owner's files are taken out under the lock and released after it.
 */
#include "KR_SocketModuleBase.h"

QMap<int, QSharedPointer<QFile>> KR_SocketModuleBase::var_Map_FtpFiles;
QMap<int, QList<QSharedPointer<QFile>>> KR_SocketModuleBase::var_Map_FtpWaiting;
QMutex KR_SocketModuleBase::var_Mutex_FtpFiles;
QMap<int, const QObject*> KR_SocketModuleBase::var_Map_FtpOwners;

KR_SocketModuleBase::KR_SocketModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                         const QString& pDatabase)
    : KR_ModuleBase(pParent, pName, pAppType, pDatabase),
      var_ConnectionName(QStringLiteral("%1_%2"))
{
    // Both direction maps exist from the start, before any command has answered.
    var_Map_ModuleAnswer.insert(ANSWER_TO_SERVER, QMap<int, QByteArray>());
    var_Map_ModuleAnswer.insert(ANSWER_TO_CLIENT, QMap<int, QByteArray>());
}

KR_SocketModuleBase::~KR_SocketModuleBase()
{
    // A module that was never given a descriptor has no entry to release.
    if (var_SocketDescriptor < 0)
        return;
    QList<QSharedPointer<QFile>> files;
    {
        QMutexLocker locker(&var_Mutex_FtpFiles);
        const auto owner = var_Map_FtpOwners.constFind(var_SocketDescriptor);
        if (owner != var_Map_FtpOwners.constEnd() && owner.value() != var_FtpOwner)
            return; // the descriptor belongs to a newer connection now
        var_Map_FtpOwners.remove(var_SocketDescriptor);
        files = var_Map_FtpWaiting.take(var_SocketDescriptor);
        // The head file goes first. take yields a null pointer when there is no entry, and the
        // loop below skips it.
        files.prepend(var_Map_FtpFiles.take(var_SocketDescriptor));
    }
    // Closing happens outside the lock.
    for (const QSharedPointer<QFile>& file : std::as_const(files)) {
        if (file && file->isOpen())
            file->close();
    }
}

bool KR_SocketModuleBase::func_ReadInitFile() { return true; }

bool KR_SocketModuleBase::func_ReadSqlSettings() { return true; }

void KR_SocketModuleBase::func_SetSocketDescricptor(int pDescriptor)
{
    var_SocketDescriptor = pDescriptor;
    // QString::arg fills the lowest placeholder, so descriptor 5 turns "%1_%2" into "5_%2".
    var_ConnectionName = var_ConnectionName.arg(pDescriptor);
    // The owner recorded is the parent, the connection object.
    var_FtpOwner = parent();
    QList<QSharedPointer<QFile>> previous;
    {
        QMutexLocker locker(&var_Mutex_FtpFiles);
        // What an earlier connection of the descriptor left is not ours.
        previous = func_ClaimFtpEntry(pDescriptor, var_FtpOwner);
        // An existing entry is kept, so a file this same owner already stored survives.
        if (!var_Map_FtpFiles.contains(pDescriptor))
            var_Map_FtpFiles.insert(pDescriptor, QSharedPointer<QFile>());
    }
}

QList<QSharedPointer<QFile>> KR_SocketModuleBase::func_ClaimFtpEntry(int pDescriptor, const QObject* pOwner)
{
    QList<QSharedPointer<QFile>> previous;
    const auto owner = var_Map_FtpOwners.constFind(pDescriptor);
    // With no owner recorded, files already there (say, from func_EnsureFtpEntry) stay and pass to
    // pOwner.
    if (owner != var_Map_FtpOwners.constEnd() && owner.value() != pOwner) {
        previous = var_Map_FtpWaiting.take(pDescriptor);
        previous.prepend(var_Map_FtpFiles.take(pDescriptor));
    }
    var_Map_FtpOwners.insert(pDescriptor, pOwner);
    return previous;
}

bool KR_SocketModuleBase::func_IsFtpOwner(int pDescriptor, const QObject* pOwner)
{
    const auto owner = var_Map_FtpOwners.constFind(pDescriptor);
    return owner != var_Map_FtpOwners.constEnd() && owner.value() == pOwner;
}

void KR_SocketModuleBase::func_SetUserPersonalName(const QString& pPersonalName)
{
    var_UserPersonalName = pPersonalName;
}

void KR_SocketModuleBase::func_SetUserType(KR_Static_NS::UserType pUserType) { var_UserType = pUserType; }

void KR_SocketModuleBase::func_ClearModuleAnswer()
{
    var_Map_ModuleAnswer[ANSWER_TO_SERVER].clear();
    var_Map_ModuleAnswer[ANSWER_TO_CLIENT].clear();
}

void KR_SocketModuleBase::func_EnsureFtpEntry(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    if (!var_Map_FtpFiles.contains(pDescriptor))
        var_Map_FtpFiles.insert(pDescriptor, QSharedPointer<QFile>());
}

bool KR_SocketModuleBase::func_SetFtpFile(int pDescriptor, const QObject* pOwner, const QSharedPointer<QFile>& pFile)
{
    // Declared before the lock: released after it is given back.
    QList<QSharedPointer<QFile>> previous;
    QMutexLocker locker(&var_Mutex_FtpFiles);
    previous = func_ClaimFtpEntry(pDescriptor, pOwner);
    auto first = var_Map_FtpFiles.find(pDescriptor);
    if (first == var_Map_FtpFiles.end() || !first.value()) {
        var_Map_FtpFiles.insert(pDescriptor, pFile);
        return true;
    }
    // An earlier offer is not answered yet: this file comes after it.
    QList<QSharedPointer<QFile>>& waiting = var_Map_FtpWaiting[pDescriptor];
    // The head counts as one offer: with 15 waiting, 15 + 1 reaches 16 and this offer is refused.
    if (waiting.size() + 1 >= var_MaxOfferedFiles) {
        // The operator[] above created an empty list; it is dropped so the map holds no empty
        // queues.
        if (waiting.isEmpty())
            var_Map_FtpWaiting.remove(pDescriptor);
        return false;
    }
    waiting.append(pFile);
    return true;
}

QSharedPointer<QFile> KR_SocketModuleBase::func_GetFtpFile(int pDescriptor, const QObject* pOwner)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    // When the files belong to another connection, or no owner is recorded, the result is a null
    // pointer.
    if (!func_IsFtpOwner(pDescriptor, pOwner))
        return QSharedPointer<QFile>();
    return var_Map_FtpFiles.value(pDescriptor);
}

QSharedPointer<QFile> KR_SocketModuleBase::func_TakeFtpFile(int pDescriptor, const QObject* pOwner)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    if (!func_IsFtpOwner(pDescriptor, pOwner))
        return QSharedPointer<QFile>();
    const auto waiting = var_Map_FtpWaiting.find(pDescriptor);
    if (waiting != var_Map_FtpWaiting.end()) {
        // The next offer's file is the one its answer fetches.
        const QSharedPointer<QFile> file = var_Map_FtpFiles.value(pDescriptor);
        // Example: with head A and B and C waiting, A is returned, B becomes the head and C stays
        // waiting.
        var_Map_FtpFiles.insert(pDescriptor, waiting.value().takeFirst());
        if (waiting.value().isEmpty())
            var_Map_FtpWaiting.erase(waiting);
        return file;
    }
    // For the last file, the entry and its owner are removed, so the descriptor is free for the
    // next connection.
    var_Map_FtpOwners.remove(pDescriptor);
    return var_Map_FtpFiles.take(pDescriptor);
}

bool KR_SocketModuleBase::func_HasFtpEntry(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    // Reports the entry whoever owns it.
    return var_Map_FtpFiles.contains(pDescriptor);
}
