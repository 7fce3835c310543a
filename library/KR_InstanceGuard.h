#ifndef KR_INSTANCEGUARD_H
#define KR_INSTANCEGUARD_H

#include "KR_Library_global.h"

#include <QString>

#include <memory>

class QSharedMemory;
class QSystemSemaphore;

// Refuses a second live copy of a program run under the same keys.
// On Windows: a system semaphore (initial count 1) guarding a one-byte shared
// memory segment, both named by the keys. Elsewhere: a lock file named after
// the memory key in a folder only the user can write (func_LockFolder), held
// with flock() so that the kernel releases it when the holder dies, however
// it dies.
class KR_LIBRARY_EXPORT KR_InstanceGuard
{
public:
    KR_InstanceGuard(const QString& pSemaphoreKey, const QString& pMemoryKey);
    ~KR_InstanceGuard();
    KR_InstanceGuard(const KR_InstanceGuard&) = delete;
    KR_InstanceGuard& operator=(const KR_InstanceGuard&) = delete;

    // True when this process now holds the guard (or already held it);
    // false when another live process holds it.
    bool func_Acquire();
    // Gives the guard up; also done by the destructor.
    void func_Release();
    bool func_IsHeld() const { return var_Held; }

    // The lock file of a memory key (not used on Windows); empty when there
    // is no private folder for it.
    static QString func_LockFilePath(const QString& pMemoryKey);
    // $XDG_RUNTIME_DIR when it is the user's own and private, else
    // "<temporary folder>/korvane-<uid>" (made with mode 0700; refused, and
    // empty, when it exists but is not the user's own private folder).
    static QString func_LockFolder();

private:
    QString var_SemaphoreKey;
    QString var_MemoryKey;
    bool var_Held = false;
#ifdef Q_OS_WIN
    std::unique_ptr<QSystemSemaphore> var_Semaphore;
    std::unique_ptr<QSharedMemory> var_Memory;
#else
    int var_LockFd = -1;
#endif
};

#endif // KR_INSTANCEGUARD_H
