#include "KR_SocketModuleBase.h"

QMap<int, QSharedPointer<QFile>> KR_SocketModuleBase::var_Map_FtpFiles;
QMutex KR_SocketModuleBase::var_Mutex_FtpFiles;
QMap<int, const QObject*> KR_SocketModuleBase::var_Map_FtpOwners;

KR_SocketModuleBase::KR_SocketModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                         const QString& pDatabase)
    : KR_ModuleBase(pParent, pName, pAppType, pDatabase),
      var_ConnectionName(QStringLiteral("%1_%2"))
{
    var_Map_ModuleAnswer.insert(ANSWER_TO_SERVER, QMap<int, QByteArray>());
    var_Map_ModuleAnswer.insert(ANSWER_TO_CLIENT, QMap<int, QByteArray>());
}

KR_SocketModuleBase::~KR_SocketModuleBase()
{
    if (var_SocketDescriptor < 0)
        return;
    QSharedPointer<QFile> file;
    {
        QMutexLocker locker(&var_Mutex_FtpFiles);
        const auto owner = var_Map_FtpOwners.constFind(var_SocketDescriptor);
        if (owner != var_Map_FtpOwners.constEnd() && owner.value() != var_FtpOwner)
            return; // the descriptor belongs to a newer connection now
        var_Map_FtpOwners.remove(var_SocketDescriptor);
        file = var_Map_FtpFiles.take(var_SocketDescriptor);
    }
    if (file && file->isOpen())
        file->close();
}

bool KR_SocketModuleBase::func_ReadInitFile() { return true; }

bool KR_SocketModuleBase::func_ReadSqlSettings() { return true; }

void KR_SocketModuleBase::func_SetSocketDescricptor(int pDescriptor)
{
    var_SocketDescriptor = pDescriptor;
    var_ConnectionName = var_ConnectionName.arg(pDescriptor);
    var_FtpOwner = parent();
    QSharedPointer<QFile> previous;
    {
        QMutexLocker locker(&var_Mutex_FtpFiles);
        const auto owner = var_Map_FtpOwners.constFind(pDescriptor);
        if (owner != var_Map_FtpOwners.constEnd() && owner.value() != var_FtpOwner) {
            // Left by an earlier connection of the descriptor: not ours.
            previous = var_Map_FtpFiles.take(pDescriptor);
        }
        var_Map_FtpOwners.insert(pDescriptor, var_FtpOwner);
        if (!var_Map_FtpFiles.contains(pDescriptor))
            var_Map_FtpFiles.insert(pDescriptor, QSharedPointer<QFile>());
    }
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

void KR_SocketModuleBase::func_SetFtpFile(int pDescriptor, const QSharedPointer<QFile>& pFile)
{
    QSharedPointer<QFile> previous;
    {
        QMutexLocker locker(&var_Mutex_FtpFiles);
        previous = var_Map_FtpFiles.value(pDescriptor);
        var_Map_FtpFiles.insert(pDescriptor, pFile);
    }
    // The previous file is released here, outside the lock.
}

QSharedPointer<QFile> KR_SocketModuleBase::func_GetFtpFile(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    return var_Map_FtpFiles.value(pDescriptor);
}

QSharedPointer<QFile> KR_SocketModuleBase::func_TakeFtpFile(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    var_Map_FtpOwners.remove(pDescriptor);
    return var_Map_FtpFiles.take(pDescriptor);
}

bool KR_SocketModuleBase::func_HasFtpEntry(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex_FtpFiles);
    return var_Map_FtpFiles.contains(pDescriptor);
}
