#ifndef KR_PLATFORM_H
#define KR_PLATFORM_H

#include "KR_Library_global.h"

#include <QString>

// The few operating-system services the programs use beyond Qt: keeping the
// computer awake, the network-disk mount script and opening a file or folder
// in an outside program. Programs are started with an argument list, never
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
// Starts pProgram detached with the single argument pPath (in native
// separators); returns whether it started.
KR_LIBRARY_EXPORT bool func_OpenWith(const QString& pProgram, const QString& pPath);
} // namespace KR_Platform

#endif // KR_PLATFORM_H
