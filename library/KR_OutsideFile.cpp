/*
 * Examines and reads files dropped into a folder, but only regular files whose real path lies
 * directly in that folder and within a size cap. Every look, read or caller call goes through
 * func_RunHelper, which starts a detached thread and waits for it at most the time-out.
 * Process-wide maps, guarded by one mutex, count the threads still out per folder and per file
 * path. New work is refused while either limit is reached. func_Examine does the checking itself:
 * a POSIX variant that checks the opened descriptor's identity and mtime, and a Windows variant
 * built on QFileInfo.
 */
#include "KR_OutsideFile.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef Q_OS_WIN
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// What the helper thread found; copied back to the caller.
struct Outcome
{
    bool var_Ok = false;
    QByteArray var_Bytes;
    QString var_Error;
    KR_OutsideFile::Stamp var_Stamp;
};

struct Job
{
    QString var_Folder;
    QString var_Path;
    qint64 var_MaxBytes;
    // False for a look that only stamps the file, true for a look that also reads it.
    bool var_Read;
};

qint64 func_NowMs()
{
    // The steady clock keeps differences of var_TakenMs unaffected by changes to the wall clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString func_TooBig(qint64 pSize, qint64 pMaxBytes)
{
    // A negative size means the size is not known, as when a read outgrew the cap before its end.
    if (pSize < 0)
        return QStringLiteral("The file is more than the limit of %1 bytes").arg(pMaxBytes);
    return QStringLiteral("The file is %1 bytes, more than the limit of %2 bytes").arg(pSize).arg(pMaxBytes);
}

#ifndef Q_OS_WIN
QString func_Errno(const char* pWhat, int pError)
{
    // A missing file gets a plain text without the system message.
    if (pError == ENOENT)
        return QStringLiteral("The file doesn't exist");
    return QStringLiteral("The file cannot be %1: %2").arg(QLatin1String(pWhat), QString::fromLocal8Bit(std::strerror(pError)));
}

QString func_Kind(mode_t pMode)
{
    if (S_ISDIR(pMode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(pMode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(pMode))
        return QStringLiteral("a socket");
    if (S_ISCHR(pMode) || S_ISBLK(pMode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

KR_OutsideFile::Stamp func_StampOf(const struct stat& pInfo)
{
    KR_OutsideFile::Stamp stamp;
    stamp.var_Valid = true;
    stamp.var_Size = qint64(pInfo.st_size);
    // Seconds and nanoseconds are folded into one count: 5 s and 250 ns give 5000000250.
    stamp.var_Modified = qint64(pInfo.st_mtim.tv_sec) * 1000000000 + qint64(pInfo.st_mtim.tv_nsec);
    stamp.var_TakenMs = func_NowMs();
    return stamp;
}

QByteArray func_RealPath(const QByteArray& pPath, int* pError)
{
    // With a null buffer realpath allocates the result, which is freed below. On failure errno
    // goes to pError and the empty array returned is taken as failure by the callers.
    char* resolved = ::realpath(pPath.constData(), nullptr);
    if (!resolved) {
        *pError = errno;
        return QByteArray();
    }
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

// Reads the open descriptor whole, at most pMaxBytes; the buffer starts at
// the file's size so that memory stays near it.
bool func_ReadAll(int pFd, qint64 pSize, qint64 pMaxBytes, QByteArray* pBytes, QString* pError)
{
    constexpr qint64 growth = 64 * 1024;
    // The +1 leaves room for one more read to return 0 at the end without growing. With a size of
    // 100 and a cap of 1000, capacity is 101, and a 100-byte file ends after reads of 100 and 0.
    qint64 capacity = qMin(pSize, pMaxBytes) + 1;
    QByteArray buffer(capacity, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == capacity) {
            // With the buffer full, a file that has reached cap+1 bytes is refused. Otherwise the
            // buffer grows by 64 KiB up to cap+1: from 101 to min(65637, 1001) = 1001.
            if (capacity > pMaxBytes) {
                *pError = func_TooBig(-1, pMaxBytes);
                return false;
            }
            capacity = qMin(capacity + growth, pMaxBytes + 1);
            buffer.resize(capacity);
        }
        const ssize_t count = ::read(pFd, buffer.data() + got, size_t(capacity - got));
        if (count < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR)
                continue;
            *pError = func_Errno("read", errno);
            return false;
        }
        if (count == 0)
            break;
        got += count;
    }
    buffer.resize(got);
    buffer.squeeze();
    *pBytes = std::move(buffer);
    return true;
}

Outcome func_Examine(const Job& pJob)
{
    Outcome out;
    const QByteArray path = QFile::encodeName(pJob.var_Path);
    struct stat entry = {};
    // lstat on the name itself tells whether it is a symbolic link, which only chooses the wording
    // of later refusals.
    if (::lstat(path.constData(), &entry) != 0) {
        out.var_Error = func_Errno("examined", errno);
        return out;
    }
    int error = 0;
    // The folder is resolved too, so that a folder reached through a link compares with the
    // resolved path of the file.
    const QByteArray folder = func_RealPath(QFile::encodeName(pJob.var_Folder), &error);
    if (folder.isEmpty()) {
        out.var_Error = QStringLiteral("Its folder cannot be resolved: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
        return out;
    }
    const bool link = S_ISLNK(entry.st_mode);
    const QByteArray real = func_RealPath(path, &error);
    if (real.isEmpty()) {
        out.var_Error = link ? QStringLiteral("The file links to nothing that exists") : func_Errno("resolved", error);
        return out;
    }
    // Directly in the folder: the folder, one slash, and a name without one.
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    // With the folder "/in", the prefix is "/in/": "/in/a.txt" passes, "/in/sub/a" has another
    // slash, "/inbox/a" lacks the prefix and "/in/" has no name.
    if (!real.startsWith(prefix) || real.indexOf('/', prefix.size()) >= 0 || real.size() == prefix.size()) {
        out.var_Error = link ? QStringLiteral("The file links out of its folder, to {%1}").arg(QFile::decodeName(real))
                             : QStringLiteral("The file lies outside its folder");
        return out;
    }
    struct stat info = {};
    // The resolved path holds no links, so lstat here describes the target itself.
    if (::lstat(real.constData(), &info) != 0) {
        out.var_Error = func_Errno("examined", errno);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.var_Error = link ? QStringLiteral("The file links to {%1}, which is %2")
                                   .arg(QFile::decodeName(real), func_Kind(info.st_mode))
                             : QStringLiteral("The file is not a regular file: it is %1").arg(func_Kind(info.st_mode));
        return out;
    }
    // The size is refused before any open, so an oversized file is never read.
    if (qint64(info.st_size) > pJob.var_MaxBytes) {
        out.var_Error = func_TooBig(qint64(info.st_size), pJob.var_MaxBytes);
        return out;
    }
    // A look ends here with the stamp of the resolved file.
    if (!pJob.var_Read) {
        out.var_Stamp = func_StampOf(info);
        out.var_Ok = true;
        return out;
    }
    // Non-blocking as a second guard: the type was checked above, and the
    // opened file must be the one checked.
    const int fd = ::open(real.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        out.var_Error = func_Errno("opened", errno);
        return out;
    }
    struct stat opened = {};
    struct stat after = {};
    // The same device and inode as the checked entry prove that the opened file is the one whose
    // type and place were checked.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != info.st_dev
        || opened.st_ino != info.st_ino) {
        out.var_Error = QStringLiteral("The file was replaced while it was opened");
    } else if (qint64(opened.st_size) > pJob.var_MaxBytes) {
        out.var_Error = func_TooBig(qint64(opened.st_size), pJob.var_MaxBytes);
    } else if (func_ReadAll(fd, qint64(opened.st_size), pJob.var_MaxBytes, &out.var_Bytes, &out.var_Error)) {
        // Size and mtime after the read must equal those at open, and the bytes read must match
        // that size. Otherwise the content read may mix two states of the file.
        if (::fstat(fd, &after) != 0 || after.st_size != opened.st_size
            || after.st_mtim.tv_sec != opened.st_mtim.tv_sec || after.st_mtim.tv_nsec != opened.st_mtim.tv_nsec
            || qint64(out.var_Bytes.size()) != qint64(opened.st_size)) {
            out.var_Error = QStringLiteral("The file changed while it was read");
        } else {
            out.var_Stamp = func_StampOf(opened);
            out.var_Ok = true;
        }
    }
    ::close(fd);
    // No partial bytes leave on a refusal.
    if (!out.var_Ok)
        out.var_Bytes = QByteArray();
    return out;
}
#else
// This variant has no descriptor identity check and no after-read stamp; it stamps the file before
// opening it.
Outcome func_Examine(const Job& pJob)
{
    Outcome out;
    const QFileInfo entry(pJob.var_Path);
    // exists() is false for a link to nothing, so such a link goes on and is refused as lying
    // outside its folder, because its canonical path is empty.
    if (!entry.exists() && !entry.isSymLink()) {
        out.var_Error = QStringLiteral("The file doesn't exist");
        return out;
    }
    const QString real = entry.canonicalFilePath();
    const QString folder = QFileInfo(pJob.var_Folder).canonicalFilePath();
    // The parent of the canonical path must equal the canonical folder, compared without regard to
    // case.
    if (real.isEmpty() || folder.isEmpty() || QFileInfo(real).absolutePath().compare(folder, Qt::CaseInsensitive) != 0) {
        out.var_Error = QStringLiteral("The file lies outside its folder");
        return out;
    }
    const QFileInfo info(real);
    if (!info.isFile()) {
        out.var_Error = QStringLiteral("The file is not a regular file");
        return out;
    }
    if (info.size() > pJob.var_MaxBytes) {
        out.var_Error = func_TooBig(info.size(), pJob.var_MaxBytes);
        return out;
    }
    out.var_Stamp.var_Valid = true;
    out.var_Stamp.var_Size = info.size();
    // Milliseconds are scaled to nanoseconds so that stamps use the same unit as on POSIX.
    out.var_Stamp.var_Modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    out.var_Stamp.var_TakenMs = func_NowMs();
    if (pJob.var_Read) {
        QFile file(real);
        if (!file.open(QIODevice::ReadOnly)) {
            out.var_Error = QStringLiteral("The file cannot be opened: %1").arg(file.errorString());
            return out;
        }
        // Asking for one byte more than the cap reveals a file that has grown past it since it was
        // sized.
        out.var_Bytes = file.read(pJob.var_MaxBytes + 1);
        if (out.var_Bytes.size() > pJob.var_MaxBytes) {
            out.var_Bytes.clear();
            out.var_Error = func_TooBig(-1, pJob.var_MaxBytes);
            return out;
        }
    }
    out.var_Ok = true;
    return out;
}
#endif

// Helpers still running, per folder, and the files they are out on.
std::mutex var_HelpersMutex;
// Threads not yet finished, per folder key.
std::map<QString, int> var_Helpers;
// Threads not yet finished, per file path; any entry blocks new work on that file.
std::map<QString, int> var_FilesOut;

// Decrements the count and erases the key at zero, so the maps only ever hold keys that are in
// use.
void func_Release(std::map<QString, int>& pMap, const QString& pKey)
{
    const auto found = pMap.find(pKey);
    if (found != pMap.end() && --found->second <= 0)
        pMap.erase(found);
}

void func_HelperDone(const QString& pKey, const QString& pFile)
{
    const std::lock_guard<std::mutex> lock(var_HelpersMutex);
    func_Release(var_Helpers, pKey);
    if (!pFile.isEmpty())
        func_Release(var_FilesOut, pFile);
}

enum class Ran
{
    DONE,
    UNANSWERED
};

// Runs pWork in a helper thread and waits for it at most pTimeoutMs; a
// helper that does not answer is left to end on its own. Not run at all
// while var_MaxHelpers helpers of pKey, or one on pFile (when given), are
// still out. The helper is counted off before the caller is woken, so that
// the caller's next call on the file finds it back.
Ran func_RunHelper(const QString& pKey, const QString& pFile, std::function<void()> pWork, int pTimeoutMs,
                   QString* pError)
{
    {
        const std::lock_guard<std::mutex> lock(var_HelpersMutex);
        // operator[] creates a zero entry for a new folder.
        int& running = var_Helpers[pKey];
        if (running >= KR_OutsideFile::var_MaxHelpers) {
            *pError = QStringLiteral("%1 earlier looks in its folder have not come back yet; the file is not looked at now")
                          .arg(running);
            return Ran::UNANSWERED;
        }
        if (!pFile.isEmpty() && var_FilesOut.count(pFile) > 0) {
            // The zero entry just created is removed, so that a refusal leaves no empty key
            // behind.
            if (running == 0)
                var_Helpers.erase(pKey);
            *pError = QStringLiteral("An earlier look at the file has not come back yet; the file is not looked at now");
            return Ran::UNANSWERED;
        }
        ++running;
        if (!pFile.isEmpty())
            ++var_FilesOut[pFile];
    }
    struct Shared
    {
        std::mutex var_Mutex;
        std::condition_variable var_Done;
        bool var_Finished = false;
    };
    // Shared ownership lets the detached thread outlive a caller that stopped waiting.
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, pKey, pFile, work = std::move(pWork)] {
            work();
            // Counted off before the finished flag is set, so a caller woken by it already finds
            // the file free.
            func_HelperDone(pKey, pFile);
            const std::lock_guard<std::mutex> lock(shared->var_Mutex);
            shared->var_Finished = true;
            shared->var_Done.notify_all();
        }).detach();
    } catch (const std::system_error& pSystemError) {
        // Creating the thread failed, so the counts taken above are given back.
        func_HelperDone(pKey, pFile);
        *pError = QStringLiteral("The file cannot be examined: %1").arg(QString::fromLocal8Bit(pSystemError.what()));
        return Ran::UNANSWERED;
    }
    std::unique_lock<std::mutex> lock(shared->var_Mutex);
    // A negative time-out is clamped to 0 ms, which checks the flag once. The predicate guards
    // against spurious wake-ups.
    if (!shared->var_Done.wait_for(lock, std::chrono::milliseconds(qMax(0, pTimeoutMs)),
                                   [&shared] { return shared->var_Finished; })) {
        *pError = QStringLiteral("The file did not answer within %1 ms").arg(pTimeoutMs);
        return Ran::UNANSWERED;
    }
    return Ran::DONE;
}

// The examination of pJob in a helper, bounded as func_RunHelper says.
Outcome func_Bounded(const Job& pJob, int pTimeoutMs, KR_OutsideFile::Failure* pFailure)
{
    // Held by the lambda too, so that a helper finishing after the time-out still writes into live
    // memory.
    auto outcome = std::make_shared<Outcome>();
    QString error;
    if (func_RunHelper(pJob.var_Folder, pJob.var_Path, [outcome, pJob] { *outcome = func_Examine(pJob); }, pTimeoutMs,
                       &error)
        != Ran::DONE) {
        Outcome out;
        out.var_Error = error;
        if (pFailure)
            *pFailure = KR_OutsideFile::FAILURE_UNANSWERED;
        return out;
    }
    if (pFailure)
        *pFailure = outcome->var_Ok ? KR_OutsideFile::FAILURE_NONE : KR_OutsideFile::FAILURE_REFUSED;
    return std::move(*outcome);
}
} // namespace

const QString KR_OutsideFile::var_MaxSizeKey = QStringLiteral("LIMITS/IMPORT_FILES/MaxSizeMB");

qint64 KR_OutsideFile::func_MaxBytes(const QString& pSettingText)
{
    // Up to a terabyte: the product stays far inside 64 bits.
    constexpr qint64 megabyte = 1024 * 1024;
    bool ok = false;
    // The text " 32 " gives 32 × 1048576 = 33554432 bytes. Values above 1048576 MB are cut to
    // that, which is 1 TiB.
    const qint64 megabytes = pSettingText.trimmed().toLongLong(&ok);
    if (!ok || megabytes <= 0)
        return var_DefaultMaxBytes;
    return qMin(megabytes, qint64(1024) * 1024) * megabyte;
}

bool KR_OutsideFile::func_RunBounded(const QString& pKey, std::function<void()> pWork, int pTimeoutMs, QString* pError)
{
    // With an empty file, only the folder limit applies.
    return func_RunHelper(pKey, QString(), std::move(pWork), pTimeoutMs, pError) == Ran::DONE;
}

int KR_OutsideFile::func_RunningHelpers(const QString& pKey)
{
    const std::lock_guard<std::mutex> lock(var_HelpersMutex);
    const auto found = var_Helpers.find(pKey);
    return found == var_Helpers.end() ? 0 : found->second;
}

bool KR_OutsideFile::func_IsOut(const QString& pPath)
{
    const std::lock_guard<std::mutex> lock(var_HelpersMutex);
    return var_FilesOut.count(pPath) > 0;
}

bool KR_OutsideFile::Stamp::func_SameFile(const Stamp& pOther) const
{
    // An invalid stamp never matches, not even another invalid one.
    return var_Valid && pOther.var_Valid && var_Size == pOther.var_Size && var_Modified == pOther.var_Modified;
}

// The path is the folder and the name joined by one slash.
KR_OutsideFile::KR_OutsideFile(const QString& pFolder, const QString& pName, qint64 pMaxBytes, int pTimeoutMs)
    : var_Folder(pFolder), var_Name(pName), var_Path(pFolder + QLatin1Char('/') + pName), var_MaxBytes(pMaxBytes),
      var_TimeoutMs(pTimeoutMs)
{
}

bool KR_OutsideFile::func_Look(Stamp* pStamp, QString* pError, Failure* pFailure) const
{
    Outcome out = func_Bounded(Job{var_Folder, var_Path, var_MaxBytes, false}, var_TimeoutMs, pFailure);
    if (pStamp)
        *pStamp = out.var_Stamp;
    if (!out.var_Ok && pError)
        *pError = out.var_Error;
    return out.var_Ok;
}

bool KR_OutsideFile::func_Read(QByteArray* pBytes, QString* pError, Stamp* pStamp, Failure* pFailure) const
{
    Outcome out = func_Bounded(Job{var_Folder, var_Path, var_MaxBytes, true}, var_TimeoutMs, pFailure);
    *pBytes = std::move(out.var_Bytes);
    if (pStamp)
        *pStamp = out.var_Stamp;
    if (!out.var_Ok && pError)
        *pError = out.var_Error;
    return out.var_Ok;
}

bool KR_OutsideFile::func_Call(std::function<void()> pWork, QString* pError) const
{
    QString error;
    // Keyed like a look or read on this file, so a hung call blocks further looks and reads of the
    // file until it ends.
    if (func_RunHelper(var_Folder, var_Path, std::move(pWork), var_TimeoutMs, &error) == Ran::DONE)
        return true;
    if (pError)
        *pError = error;
    return false;
}

bool KR_OutsideFile::func_HasSettled(const Stamp& pEarlier, const Stamp& pNow, qint64 pDebounceMs)
{
    // Same file seen at 1000 ms and at 4000 ms with a debounce of 2000 ms: 3000 ≥ 2000 gives true;
    // at 2500 ms it would be false.
    return pEarlier.func_SameFile(pNow) && pNow.var_TakenMs - pEarlier.var_TakenMs >= pDebounceMs;
}
