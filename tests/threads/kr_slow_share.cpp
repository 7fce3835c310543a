// A network share that stops answering, for the tests: preloaded into a
// program (LD_PRELOAD), it holds every call on a path that holds the text
// of KR_TEST_SLOW_MARK while the file KR_TEST_SLOW_GATE exists, as a hung
// mount holds the calls on its files; removing the gate file is the share
// answering again. Each call that starts to wait appends its path, one line,
// to "<gate>.calls", so that a test sees the share hold a call.
// Without the two variables every call goes straight through.

// The plain C library calls, not their checked or 64-bit stand-ins.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Looks up the next definition of pName after this library (RTLD_NEXT), so each wrapper reaches
// the C library's function rather than itself; the result is cast to the wrapper's own signature.
template <class Function>
Function func_Real(const char* pName)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, pName));
}

// True only when pPath is non-null, KR_TEST_SLOW_MARK is set and non-empty, and the mark occurs
// anywhere in pPath; with mark "share", "/mnt/share/a.csv" is held.
bool func_Marked(const char* pPath)
{
    const char* mark = std::getenv("KR_TEST_SLOW_MARK");
    return pPath && mark && *mark && std::strstr(pPath, mark);
}

// Waits while the gate exists; the caller's errno is kept.
void func_HoldIfMarked(const char* pPath)
{
    if (!func_Marked(pPath))
        return;
    const char* gate = std::getenv("KR_TEST_SLOW_GATE");
    if (!gate || !*gate)
        return;
    // The waiting below calls access, open, inotify and poll, which may change errno; it is
    // restored at the end so the wrapped call reports only its own errno.
    const int saved = errno;
    // The real access and open are used because the wrappers would run this hold again, and a gate
    // path that holds the mark would wait on itself. As statics, they are looked up once.
    static const auto realAccess = func_Real<int (*)(const char*, int)>("access");
    static const auto realOpen = func_Real<int (*)(const char*, int, ...)>("open");
    if (realAccess(gate, F_OK) == 0) {
        const std::string calls = std::string(gate) + ".calls";
        // O_APPEND puts each line at the end even when several held threads write at once;
        // O_CLOEXEC keeps the file out of programs started by exec.
        const int fd = realOpen(calls.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::string line = std::string(pPath) + "\n";
            (void)!::write(fd, line.data(), line.size());
            ::close(fd);
        }
        // Woken by the gate's removal from its folder; the check after each
        // wake (or each second) decides.
        std::string folder(gate);
        const std::string::size_type slash = folder.rfind('/');
        // The folder of the gate: "/tmp/gate" gives "/tmp", "/gate" gives "/" (a slash at 0 keeps
        // one character), and "gate" with no slash gives ".".
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        const int events = ::inotify_init1(IN_CLOEXEC);
        if (events >= 0)
            ::inotify_add_watch(events, folder.c_str(), IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF);
        while (realAccess(gate, F_OK) == 0) {
            pollfd wake{events, POLLIN, 0};
            // When inotify could not be set up, poll gets zero descriptors and serves as a
            // one-second sleep, so the gate is still checked each second.
            if (::poll(&wake, events >= 0 ? 1 : 0, 1000) > 0) {
                char drained[4096];
                (void)!::read(events, drained, sizeof drained);
            }
        }
        if (events >= 0)
            ::close(events);
    }
    errno = saved;
}

// The mode argument is read only when the flags say the caller passed one: O_CREAT, or all the
// bits of O_TMPFILE. O_TMPFILE includes O_DIRECTORY's bit, so O_DIRECTORY alone does not count.
// Otherwise 0 is used.
mode_t func_Mode(int pFlags, va_list pArguments)
{
    return (pFlags & O_CREAT) || (pFlags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(pArguments, int)) : 0;
}
} // namespace

extern "C" {

// Each wrapper holds on its path first, then calls the real function with the same arguments. A
// held call returns whatever the real one returns once the gate is gone.
int stat(const char* pPath, struct stat* pBuffer) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, struct stat*)>("stat");
    return real(pPath, pBuffer);
}

int lstat(const char* pPath, struct stat* pBuffer) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, struct stat*)>("lstat");
    return real(pPath, pBuffer);
}

int stat64(const char* pPath, struct stat64* pBuffer) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, struct stat64*)>("stat64");
    return real(pPath, pBuffer);
}

int lstat64(const char* pPath, struct stat64* pBuffer) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, struct stat64*)>("lstat64");
    return real(pPath, pBuffer);
}

int fstatat(int pDir, const char* pPath, struct stat* pBuffer, int pFlags) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return real(pDir, pPath, pBuffer, pFlags);
}

int fstatat64(int pDir, const char* pPath, struct stat64* pBuffer, int pFlags) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    return real(pDir, pPath, pBuffer, pFlags);
}

// statx and the 64-bit and at-forms are wrapped as well, so a call made through any of these names
// is held.
int statx(int pDir, const char* pPath, int pFlags, unsigned int pMask, struct statx* pBuffer) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return real(pDir, pPath, pFlags, pMask, pBuffer);
}

int access(const char* pPath, int pMode) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, int)>("access");
    return real(pPath, pMode);
}

char* realpath(const char* pPath, char* pResolved) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<char* (*)(const char*, char*)>("realpath");
    return real(pPath, pResolved);
}

int open(const char* pPath, int pFlags, ...)
{
    va_list arguments;
    va_start(arguments, pFlags);
    // The mode is taken from the variadic list before the hold. It is always passed on, and the
    // real open ignores it when neither flag asks for it.
    const mode_t mode = func_Mode(pFlags, arguments);
    va_end(arguments);
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, int, ...)>("open");
    return real(pPath, pFlags, mode);
}

int open64(const char* pPath, int pFlags, ...)
{
    va_list arguments;
    va_start(arguments, pFlags);
    const mode_t mode = func_Mode(pFlags, arguments);
    va_end(arguments);
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*, int, ...)>("open64");
    return real(pPath, pFlags, mode);
}

int openat(int pDir, const char* pPath, int pFlags, ...)
{
    va_list arguments;
    va_start(arguments, pFlags);
    const mode_t mode = func_Mode(pFlags, arguments);
    va_end(arguments);
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, int, ...)>("openat");
    return real(pDir, pPath, pFlags, mode);
}

int openat64(int pDir, const char* pPath, int pFlags, ...)
{
    va_list arguments;
    va_start(arguments, pFlags);
    const mode_t mode = func_Mode(pFlags, arguments);
    va_end(arguments);
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, int, ...)>("openat64");
    return real(pDir, pPath, pFlags, mode);
}

int rename(const char* pOld, const char* pNew) noexcept
{
    // Only the old path is checked, so a rename is held when its source holds the mark, not when
    // only its destination does.
    func_HoldIfMarked(pOld);
    static const auto real = func_Real<int (*)(const char*, const char*)>("rename");
    return real(pOld, pNew);
}

int renameat(int pOldDir, const char* pOld, int pNewDir, const char* pNew) noexcept
{
    func_HoldIfMarked(pOld);
    static const auto real = func_Real<int (*)(int, const char*, int, const char*)>("renameat");
    return real(pOldDir, pOld, pNewDir, pNew);
}

int renameat2(int pOldDir, const char* pOld, int pNewDir, const char* pNew, unsigned int pFlags) noexcept
{
    func_HoldIfMarked(pOld);
    static const auto real = func_Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(pOldDir, pOld, pNewDir, pNew, pFlags);
}

int unlink(const char* pPath) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(const char*)>("unlink");
    return real(pPath);
}

int unlinkat(int pDir, const char* pPath, int pFlags) noexcept
{
    func_HoldIfMarked(pPath);
    static const auto real = func_Real<int (*)(int, const char*, int)>("unlinkat");
    return real(pDir, pPath, pFlags);
}

} // extern "C"
