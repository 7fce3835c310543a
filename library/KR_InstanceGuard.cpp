#include "KR_InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QSharedMemory>
#include <QSystemSemaphore>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

KR_InstanceGuard::KR_InstanceGuard(const QString& pSemaphoreKey, const QString& pMemoryKey)
    : var_SemaphoreKey(pSemaphoreKey), var_MemoryKey(pMemoryKey)
{
}

KR_InstanceGuard::~KR_InstanceGuard()
{
    func_Release();
}

QString KR_InstanceGuard::func_LockFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    // A folder only this user can write: nobody else can take or block a
    // lock of this user's programs. The session's runtime folder when there
    // is one, else "korvane-<uid>" in the temporary folder, made private.
    const auto isPrivate = [](const QByteArray& pPath) {
        struct stat info = {};
        return ::lstat(pPath.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
               && (info.st_mode & 0077) == 0;
    };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivate(runtime))
        return QFile::decodeName(runtime);
    const QString folder = QDir::tempPath() + QStringLiteral("/korvane-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivate(path) ? folder : QString();
#endif
}

QString KR_InstanceGuard::func_LockFilePath(const QString& pMemoryKey)
{
    const QString folder = func_LockFolder();
    if (folder.isEmpty())
        return QString();
    // The key may hold any character of an instance or user name; the file
    // name keeps letters, digits, "-", "_" and "." and escapes the rest.
    const QByteArray name = QUrl::toPercentEncoding(pMemoryKey);
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".lock");
}

bool KR_InstanceGuard::func_Acquire()
{
    if (var_Held)
        return true;
#ifdef Q_OS_WIN
    var_Semaphore = std::make_unique<QSystemSemaphore>(var_SemaphoreKey, 1, QSystemSemaphore::Open);
    var_Semaphore->acquire();
    {
        QSharedMemory probe(var_MemoryKey);
        if (probe.attach(QSharedMemory::ReadOnly)) {
            probe.detach();
            var_Semaphore->release();
            return false;
        }
    }
    var_Memory = std::make_unique<QSharedMemory>(var_MemoryKey);
    const bool created = var_Memory->create(1, QSharedMemory::ReadWrite);
    var_Semaphore->release();
    if (!created) {
        var_Memory.reset();
        return false;
    }
    var_Held = true;
    return true;
#else
    const QString lockPath = func_LockFilePath(var_MemoryKey);
    if (lockPath.isEmpty())
        return false; // no private folder for the lock
    const QByteArray path = QFile::encodeName(lockPath);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    var_LockFd = fd;
    var_Held = true;
    return true;
#endif
}

void KR_InstanceGuard::func_Release()
{
    if (!var_Held)
        return;
    var_Held = false;
#ifdef Q_OS_WIN
    var_Memory.reset();
    var_Semaphore.reset();
#else
    // The file stays: removing it could let a third process lock a new file
    // while a second one still waits on the old one.
    ::flock(var_LockFd, LOCK_UN);
    ::close(var_LockFd);
    var_LockFd = -1;
#endif
}
