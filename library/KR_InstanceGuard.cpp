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

QString KR_InstanceGuard::func_LockFilePath(const QString& pMemoryKey)
{
    // The key may hold any character of an instance or user name; the file
    // name keeps letters, digits, "-", "_" and "." and escapes the rest.
    const QByteArray name = QUrl::toPercentEncoding(pMemoryKey);
    return QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".lock");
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
    const QByteArray path = QFile::encodeName(func_LockFilePath(var_MemoryKey));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a file another user created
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
