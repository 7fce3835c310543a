/*
 * Fixes a file's size and modification time when it is opened, and later hands out exactly that
 * many bytes only if the open handle shows the same stamp before and after the read. func_Open
 * must run first, because it records the stamp that func_ReadOffered compares against.
 */
#include "KR_OfferedFile.h"

#include <sys/stat.h>

KR_OfferedFile::KR_OfferedFile(const QString& pPath) : QFile(pPath) {}

bool KR_OfferedFile::Stamp::func_SameContent(const Stamp& pOffered) const
{
    return var_Size == pOffered.var_Size && var_ModifiedSeconds == pOffered.var_ModifiedSeconds
           && var_ModifiedNanoseconds == pOffered.var_ModifiedNanoseconds;
}

bool KR_OfferedFile::func_TakeStamp(Stamp& pStamp) const
{
    struct stat status = {};
    // The stamp comes from fstat on the open descriptor, not from the path, so a rename or a new
    // file under the old name does not change what is compared.
    if (handle() < 0 || ::fstat(handle(), &status) != 0)
        return false;
    pStamp.var_Size = qint64(status.st_size);
    pStamp.var_ModifiedSeconds = qint64(status.st_mtim.tv_sec);
    pStamp.var_ModifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    return true;
}

bool KR_OfferedFile::func_Open()
{
    if (!open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    if (!func_TakeStamp(var_Stamp)) {
        close();
        setErrorString(QStringLiteral("The size of the file cannot be read."));
        return false;
    }
    return true;
}

bool KR_OfferedFile::func_ReadOffered(QByteArray& pBytes, QString& pError)
{
    // Cleared first so that every false return leaves pBytes empty.
    pBytes.clear();
    Stamp before;
    if (!isOpen() || !func_TakeStamp(before) || !seek(0)) {
        pError = errorString();
        return false;
    }
    if (!before.func_SameContent(var_Stamp)) {
        pError = QStringLiteral("it has changed since it was offered");
        return false;
    }
    // Reads only the offered count, so bytes appended later are not taken along; the after-stamp
    // then catches the growth.
    QByteArray bytes = read(var_Stamp.var_Size);
    Stamp after;
    if (bytes.size() != var_Stamp.var_Size || !func_TakeStamp(after) || !after.func_SameContent(var_Stamp)) {
        // A short read is reported as fewer bytes; a full read whose after-stamp differs is
        // reported as a change during the read.
        pError = bytes.size() == var_Stamp.var_Size ? QStringLiteral("it changed while it was read")
                                                  : QStringLiteral("it holds fewer bytes than were offered");
        return false;
    }
    pBytes = std::move(bytes);
    return true;
}
