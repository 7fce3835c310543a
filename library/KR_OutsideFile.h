#ifndef KR_OUTSIDEFILE_H
#define KR_OUTSIDEFILE_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QString>

#include <functional>

// One file that another machine or program drops into one of our folders
// (stock files, manifests, ...), read only when it is safe to:
// - it is a regular file: no folder, device, FIFO or socket. A symbolic link
//   is followed only when its target is a regular file in the same folder;
//   a link to anything else, or out of the folder, is refused;
// - its real path lies directly in its folder (no "../", no sub-folder);
// - it is not larger than the size cap;
// - it is opened without blocking (its type is checked before the open, the
//   open is non-blocking and the opened file is checked to be the one
//   looked at), and read into a buffer the size of the file;
// - every look and read runs in a helper thread that the caller waits for at
//   most the time-out: a hung network mount cannot hold the caller. A helper
//   that does not come back is left behind and ends when the system answers;
//   while one is still out on a file, or var_MaxHelpers are out in its
//   folder, the file is not looked at (it is unanswered at once), so that a
//   hung share cannot pile up threads. The caller's other calls on the file
//   (its removal, its move) run the same way (func_Call).
// Each refusal gives a text for the log, the reason without the path (the
// caller puts the path, func_Path, in front), and tells whether the file was
// refused or did not answer: a file that did not answer is not known to be
// bad, only the share is slow; it is to be tried again later.
//
// Use:
//     const qint64 maxBytes = KR_OutsideFile::func_MaxBytes(<module setting var_MaxSizeKey>);
//     KR_OutsideFile file(folder, name, maxBytes);
//     QByteArray bytes;
//     QString error;
//     if (!file.func_Read(&bytes, &error))
//         log(file.func_Path() + ": " + error);
// To read a file only once it has stopped changing, keep the stamp of an
// earlier look and compare it with a new one:
//     KR_OutsideFile::Stamp now;
//     if (!file.func_Look(&now, &error)) ...refused...
//     if (!KR_OutsideFile::func_HasSettled(var_Remembered, now, debounceMs)) {
//         if (!var_Remembered.func_SameFile(now))
//             var_Remembered = now;  // changed: count the debounce from here
//         ...look again after the debounce...
//     }
//     KR_OutsideFile::Stamp read;
//     if (file.func_Read(&bytes, &error, &read) && read.func_SameFile(now)) ...use bytes...
class KR_LIBRARY_EXPORT KR_OutsideFile
{
public:
    // What a look saw of the file: its size and modification time, and when
    // (monotonic milliseconds) the look was taken.
    struct Stamp
    {
        bool var_Valid = false;
        qint64 var_Size = -1;
        qint64 var_Modified = -1; // nanoseconds since the epoch
        qint64 var_TakenMs = -1;
        // Same size and modification time (both valid).
        bool func_SameFile(const Stamp& pOther) const;
    };

    // A generous cap for plain text exchange files (16 MB).
    static constexpr qint64 var_DefaultMaxBytes = qint64(16) * 1024 * 1024;
    static constexpr int var_DefaultTimeoutMs = 10000;
    // The module setting that holds the cap in megabytes.
    static const QString var_MaxSizeKey;
    // The cap in bytes from the setting's text; the default when the text is
    // missing, not a whole number or not positive.
    static qint64 func_MaxBytes(const QString& pSettingText);

    KR_OutsideFile(const QString& pFolder, const QString& pName, qint64 pMaxBytes = var_DefaultMaxBytes,
                   int pTimeoutMs = var_DefaultTimeoutMs);

    QString func_Path() const { return var_Path; }

    // Why a look, a read or a call failed.
    enum Failure
    {
        FAILURE_NONE = 0,
        // The file may not be read (its type, place or size), or the call
        // itself failed.
        FAILURE_REFUSED = 1,
        // Nothing is known of the file: the share did not answer within the
        // time-out, or an earlier call on the file or var_MaxHelpers calls in
        // its folder have not come back, so it was not looked at now.
        FAILURE_UNANSWERED = 2
    };

    // Checks the file without opening it (type, place, size); pStamp gets
    // what was seen. False with the reason in pError (and in pFailure).
    bool func_Look(Stamp* pStamp, QString* pError, Failure* pFailure = nullptr) const;
    // Checks the file, opens it without blocking and reads it whole; pStamp
    // (optional) gets the opened file's size and time. False with the reason
    // in pError (and in pFailure) and pBytes empty.
    bool func_Read(QByteArray* pBytes, QString* pError, Stamp* pStamp = nullptr, Failure* pFailure = nullptr) const;
    // Runs pWork, a call of the caller's on the file (its removal, its move),
    // in a helper as the looks run and waits for it at most the time-out.
    // True when pWork ended in time (it tells its own outcome); false with
    // the reason in pError when the file did not answer (FAILURE_UNANSWERED):
    // pWork then runs to its end, or not at all, without the caller.
    bool func_Call(std::function<void()> pWork, QString* pError) const;

    // Helpers of one folder that may be running at once.
    static constexpr int var_MaxHelpers = 4;
    // Runs pWork in a helper thread and waits for it at most pTimeoutMs;
    // false with the reason in pError when it did not end in time, or when
    // var_MaxHelpers helpers of pKey (the folder) are still running (pWork
    // is then not run).
    static bool func_RunBounded(const QString& pKey, std::function<void()> pWork, int pTimeoutMs, QString* pError);
    // Helpers of pKey still running.
    static int func_RunningHelpers(const QString& pKey);
    // True while a helper is still out on the file pPath (a look, a read or
    // a call through func_Call that did not come back in time).
    static bool func_IsOut(const QString& pPath);

    // True when pNow shows the same file as pEarlier, seen at least
    // pDebounceMs later: nothing changed it over the debounce.
    static bool func_HasSettled(const Stamp& pEarlier, const Stamp& pNow, qint64 pDebounceMs);

private:
    QString var_Folder;
    QString var_Name;
    QString var_Path;
    qint64 var_MaxBytes;
    int var_TimeoutMs;
};

#endif // KR_OUTSIDEFILE_H
