/*
 * Gathers platform-dependent helpers. They keep the machine awake on Windows and make the Linux
 * system end a TCP connection when the link is dead. They also start a mount script and open a
 * path with an outside program. The QProcess objects started here have no parent and delete
 * themselves when their process ends or fails to start; the callers are told of failures only
 * through return values or the pFailed callback.
 */
#include "KR_Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace KR_Platform
{
namespace
{
// The last state set successfully, read by func_KeepAwakeActive.
std::atomic<bool> var_KeepAwake{false};
}

bool func_SetKeepAwake(bool pOn)
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS alone clears an earlier request; with the two flags added, display and system
    // stay awake until the next call.
    EXECUTION_STATE flags = ES_CONTINUOUS;
    if (pOn)
        flags |= ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
    const bool done = SetThreadExecutionState(flags) != 0;
    if (done)
        var_KeepAwake = pOn;
    return done;
#else
    // Outside Windows, nothing is held awake, so only a request to switch it off succeeds.
    var_KeepAwake = false;
    return !pOn;
#endif
}

bool func_KeepAwakeActive() { return var_KeepAwake; }

bool func_SetDeadLinkTime(qintptr pDescriptor, int pMilliseconds)
{
#ifdef Q_OS_LINUX
    // Non-positive times and invalid descriptors are refused before any option is set.
    if (pDescriptor < 0 || pMilliseconds <= 0)
        return false;
    const int descriptor = int(pDescriptor);
    // Written data unacknowledged this long ends the connection; so do
    // keep-alive probes unanswered this long after the last thing received
    // (the system then ignores the probe count).
    const unsigned int timeout = unsigned(pMilliseconds);
    // A quiet connection is probed after half the time, then every quarter
    // (the system counts in whole seconds, up to its limits).
    const int seconds = qMax(1, pMilliseconds / 1000);
    // For 30000 ms: seconds 30, idle 15, interval 7, count (30-15)/7 = 2, and the user time-out is
    // 30000 ms. The bounds hold each value to the ranges the options accept.
    const int idle = qBound(1, seconds / 2, 32767);
    const int interval = qBound(1, seconds / 4, 32767);
    const int count = qBound(1, (seconds - idle) / interval, 127);
    const int on = 1;
    // The chain stops at the first option the system rejects and returns false; options set before
    // it stay set.
    return setsockopt(descriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0
           && setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0
           && setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0
           && setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count) == 0
           && setsockopt(descriptor, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout) == 0;
#else
    Q_UNUSED(pDescriptor)
    Q_UNUSED(pMilliseconds)
    return false;
#endif
}

QString func_MountScriptName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("KR_MountDisk.bat");
#else
    return QStringLiteral("KR_MountDisk.sh");
#endif
}

QString func_MountScriptPath(const QString& pFolder)
{
    return QStringLiteral("%1/%2").arg(pFolder, func_MountScriptName());
}

bool func_StartMountScript(const QString& pFolder, const QString& pWorkingFolder)
{
    const QString script = func_MountScriptPath(pFolder);
    // Only a missing script gives false; a start that fails later only deletes the process object.
    if (!QFileInfo(script).isFile())
        return false;
    auto* process = new QProcess();
#ifdef Q_OS_WIN
    process->setProgram(QStringLiteral("cmd.exe"));
    process->setArguments({QStringLiteral("/C"), QDir::toNativeSeparators(script)});
#else
    process->setProgram(QStringLiteral("/bin/sh"));
    process->setArguments({script});
#endif
    process->setWorkingDirectory(pWorkingFolder);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A process that never starts emits no finished, so it is deleted here instead.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError pError) {
        if (pError == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start();
    return true;
}

QString func_OpenerProgram(const QString& pSetting)
{
    const QString program = pSetting.trimmed();
    // A set program wins over the platform's default opener.
    if (!program.isEmpty())
        return program;
#ifdef Q_OS_WIN
    return QStringLiteral("explorer.exe");
#else
    return QStringLiteral("xdg-open");
#endif
}

bool func_OpenWith(const QString& pProgram, const QString& pPath, const std::function<void(const QString&)>& pFailed)
{
    if (pProgram.isEmpty()) {
        if (pFailed)
            pFailed(QStringLiteral("No program is set up to open it."));
        return false;
    }
    // Not a child of anything: the program goes on when the caller is gone,
    // and the object goes when the program has ended.
    auto* process = new QProcess();
    process->setProgram(pProgram);
    process->setArguments({QDir::toNativeSeparators(pPath)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    // Waits for the start, so that a missing or unrunnable program is reported to pFailed at once.
    if (!process->waitForStarted()) {
        if (pFailed)
            pFailed(process->errorString());
        process->deleteLater();
        return false;
    }
#ifndef Q_OS_WIN
    // Outside Windows, an opener that starts but exits with an error code is reported as well.
    if (pFailed)
        func_WhenExitFails(process, pFailed);
#endif
    return true;
}

void func_WhenExitFails(QProcess* pProcess, const std::function<void(const QString&)>& pFailed)
{
    // The connection is shared with its own lambda so that the lambda can disconnect itself, and
    // pFailed is called at most once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QString program = QFileInfo(pProcess->program()).fileName();
    *connection = QObject::connect(pProcess, &QProcess::finished, pProcess,
                                   [connection, program, pFailed](int pCode, QProcess::ExitStatus pStatus) {
                                       QObject::disconnect(*connection);
                                       // A crash is not reported; only a normal exit with a
                                       // nonzero code is, for example "xdg-open ended with exit
                                       // code 4.".
                                       if (pStatus == QProcess::NormalExit && pCode != 0)
                                           pFailed(QStringLiteral("%1 ended with exit code %2.").arg(program).arg(pCode));
                                   });
}
} // namespace KR_Platform
