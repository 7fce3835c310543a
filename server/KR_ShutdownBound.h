#ifndef KR_SHUTDOWNBOUND_H
#define KR_SHUTDOWNBOUND_H

#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds the server's orderly shutdown. Once begun, the shutdown waits for
// every connection and every module's workers; a worker that never stops (a
// file system or a database that does not answer) would hold the process,
// and with it the instance lock, for ever. func_Begin arms a watchdog thread:
// unless func_End is called within the bound, it logs and ends the process,
// and the kernel releases the instance lock.
class KR_ShutdownBound
{
public:
    explicit KR_ShutdownBound(int pBoundMs);
    ~KR_ShutdownBound();
    KR_ShutdownBound(const KR_ShutdownBound&) = delete;
    KR_ShutdownBound& operator=(const KR_ShutdownBound&) = delete;

    // Starts the bound; later calls change nothing.
    void func_Begin();
    // The shutdown has ended: the watchdog stands down.
    void func_End();

    // Exit code of a process ended by the bound.
    static constexpr int var_ExitCode = 3;

private:
    const int var_BoundMs;
    std::mutex var_Mutex;
    std::condition_variable var_Ended;
    bool var_Begun = false;
    bool var_Over = false;
    std::thread var_Watchdog;
};

#endif // KR_SHUTDOWNBOUND_H
