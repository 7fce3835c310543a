/*
 * Limits how long shutdown may take: func_Begin starts a single watchdog thread that waits up to
 * the bound for func_End, and if that never comes it logs and ends the process with var_ExitCode.
 */
#include "KR_ShutdownBound.h"

#include "KR_Logging.h"

#include <QString>

#include <chrono>
#include <cstdlib>

KR_ShutdownBound::KR_ShutdownBound(int pBoundMs) : var_BoundMs(pBoundMs)
{
}

KR_ShutdownBound::~KR_ShutdownBound()
{
    // Waking the watchdog first lets the join return at once instead of waiting out the bound.
    func_End();
    if (var_Watchdog.joinable())
        var_Watchdog.join();
}

void KR_ShutdownBound::func_Begin()
{
    const std::lock_guard<std::mutex> lock(var_Mutex);
    // After func_End, no watchdog is started, so a late func_Begin cannot end a finished shutdown.
    if (var_Begun || var_Over)
        return;
    var_Begun = true;
    var_Watchdog = std::thread([this] {
        std::unique_lock<std::mutex> lock(var_Mutex);
        // The predicate catches an func_End that ran before the wait began.
        if (var_Ended.wait_for(lock, std::chrono::milliseconds(var_BoundMs), [this] { return var_Over; }))
            return;
        qCCritical(logCritical).noquote()
            << QStringLiteral("The shutdown did not end within %1 s (a worker does not stop): the process ends now.")
                   .arg(var_BoundMs / 1000);
        // _Exit runs no destructors or atexit handlers, so a worker that never stops cannot block
        // it.
        std::_Exit(var_ExitCode);
    });
}

void KR_ShutdownBound::func_End()
{
    const std::lock_guard<std::mutex> lock(var_Mutex);
    var_Over = true;
    var_Ended.notify_all();
}
