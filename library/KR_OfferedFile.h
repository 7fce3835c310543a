#ifndef KR_OFFEREDFILE_H
#define KR_OFFEREDFILE_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A file offered to a peer over the file channel. Its size is fixed when it
// is opened, and so is its modification time, as the open handle sees them;
// what is read for the peer later is exactly the offered number of bytes of
// the file as it was, or nothing: a file written over, cut or grown since (in
// place) is not sent, the peer would read its bytes as frames or take frames
// as its bytes. A file renamed, given other rights, replaced by another one
// under its name or removed keeps the open file's size and modification time,
// and is still read as it was offered, through the open handle.
class KR_LIBRARY_EXPORT KR_OfferedFile : public QFile
{
    Q_OBJECT

public:
    explicit KR_OfferedFile(const QString& pPath);

    // Opens the file read-only (it must exist) and notes its size and state.
    bool func_Open();
    // The size offered, in bytes.
    qint64 func_OfferedSize() const { return var_Stamp.var_Size; }
    // Exactly the offered bytes into pBytes; false, with the reason in
    // pError and pBytes empty, when the file no longer holds them.
    bool func_ReadOffered(QByteArray& pBytes, QString& pError);

private:
    struct Stamp
    {
        qint64 var_Size = 0;
        qint64 var_ModifiedSeconds = 0;
        qint64 var_ModifiedNanoseconds = 0;

        // Whether the file still holds what it held at pOffered: the same
        // size and modification time (its name, links and rights may have
        // changed since, which its change time records as well).
        bool func_SameContent(const Stamp& pOffered) const;
    };

    // The state of the open file; false when it cannot be had.
    bool func_TakeStamp(Stamp& pStamp) const;

    Stamp var_Stamp;
};

#endif // KR_OFFEREDFILE_H
