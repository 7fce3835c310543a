#ifndef KR_PLATFORM_H
#define KR_PLATFORM_H

#include "KR_Library_global.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QProcess;

// The few operating-system services the programs use beyond Qt: keeping the
// computer awake, noticing a dead link on a connection, the network-disk
// mount script and opening a file or folder in an outside program. Programs are started with an argument list, never
// through a command line that a shell would read.
namespace KR_Platform
{
// Asks the system to keep the display and the system awake (true) or ends
// that request (false); returns whether the system did what was asked. Where
// the system offers no such request (Linux) nothing is done: asking for it
// returns false, ending it returns true.
KR_LIBRARY_EXPORT bool func_SetKeepAwake(bool pOn);
// Whether a keep-awake request is in force.
KR_LIBRARY_EXPORT bool func_KeepAwakeActive();

// Has the system end the connected TCP socket pDescriptor by itself, as a
// lost connection, once its peer has stopped answering for about
// pMilliseconds: data written and not acknowledged for that long, or, on a
// quiet connection, keep-alive probes left unanswered. A peer that is only
// slow still acknowledges and answers, and keeps the connection. Returns
// whether the system took it (false where it offers no such setting).
KR_LIBRARY_EXPORT bool func_SetDeadLinkTime(qintptr pDescriptor, int pMilliseconds);

// "KR_MountDisk.bat" on Windows, "KR_MountDisk.sh" elsewhere.
KR_LIBRARY_EXPORT QString func_MountScriptName();
// The mount script's path in pFolder, whether it exists or not.
KR_LIBRARY_EXPORT QString func_MountScriptPath(const QString& pFolder);
// Starts the mount script of pFolder ("cmd.exe /C" on Windows, "/bin/sh"
// elsewhere) in pWorkingFolder with its output discarded, and returns at once
// without waiting for it. False, starting nothing, when there is no script.
KR_LIBRARY_EXPORT bool func_StartMountScript(const QString& pFolder, const QString& pWorkingFolder);

// The program named by a setting (trimmed), or the system's default opener
// when the setting is empty ("xdg-open"; "explorer.exe" on Windows).
KR_LIBRARY_EXPORT QString func_OpenerProgram(const QString& pSetting);
// Starts pProgram with the single argument pPath (in native separators) and
// returns whether it started, without waiting for it to end. pFailed, when
// given, receives a readable reason when the program cannot start, or when it
// ends with an exit code other than 0 (the system's opener says so when it
// found nothing to open the path with; on Windows the explorer's exit code
// means nothing and is not read). The program outlives the caller.
KR_LIBRARY_EXPORT bool func_OpenWith(const QString& pProgram, const QString& pPath,
                                     const std::function<void(const QString&)>& pFailed = {});
// Calls pFailed once, when the started pProcess next ends with an exit code
// other than 0, with a readable reason. A process that is stopped (killed)
// has not failed.
KR_LIBRARY_EXPORT void func_WhenExitFails(QProcess* pProcess, const std::function<void(const QString&)>& pFailed);
} // namespace KR_Platform

#endif // KR_PLATFORM_H
