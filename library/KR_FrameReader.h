#ifndef KR_FRAMEREADER_H
#define KR_FRAMEREADER_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QList>

// Splits the byte stream of one connection into frames "#<command>#<data>;"
// and parses them. Needs no socket: the socket base feeds it what it reads.
//
// Bytes are split at ";"; each piece is trimmed of white space, empty pieces
// are ignored, and a piece that is not "#", a whole decimal number, "#" and
// data without "#" is dropped. The data is trimmed of white space. Frames come
// out oldest first; the unfinished rest after the last ";" waits for the next
// bytes.
//
// The reads are kept as they came and split only as frames are taken, so the
// cost per byte does not depend on how many frames one read holds.
class KR_LIBRARY_EXPORT KR_FrameReader
{
public:
    struct Frame
    {
        int var_Command = 0;
        QByteArray var_Data;
    };

    // Bytes a connection may hold unanalysed (reads not yet split, the
    // unfinished rest and frames split off but not taken); far above any
    // real frame.
    static constexpr qsizetype var_DefaultMaxPending = 16 * 1024 * 1024;

    explicit KR_FrameReader(qsizetype pMaxPending = var_DefaultMaxPending);

    // Takes a read (shared, not copied). False when the bytes held would pass
    // the cap; the read is then not taken and the caller drops the connection.
    bool func_Append(const QByteArray& pBytes);
    bool func_Append(const char* pBytes, qsizetype pSize);

    // Whether a frame is ready; splits the held reads up to the next frame.
    bool func_HasFrame();
    // The oldest frame; only after func_HasFrame() returned true.
    Frame func_TakeFrame();

    qsizetype func_PendingBytes() const { return var_Buffer.size() + var_Unsplit + var_ReadyBytes; }
    qsizetype func_MaxPending() const { return var_MaxPending; }
    // Changes the cap for the reads to come (bytes already held stay).
    void func_SetMaxPending(qsizetype pMaxPending) { var_MaxPending = pMaxPending; }
    // The unfinished rest; all of it once func_HasFrame() has returned false.
    const QByteArray& func_Buffer() const { return var_Buffer; }

    // The stream ended (a new connection starts a new one): the complete
    // frames stay, the unfinished rest is forgotten.
    void func_ClearBuffer();
    // Forgets everything.
    void func_Clear();

    // "#%0#%1;" with the command in decimal and the data as it is.
    static QByteArray func_BuildFrame(int pCommand, const QByteArray& pData);
    // Parses one message (the bytes between two ";"). False when it is dropped.
    static bool func_ParseMessage(const char* pBytes, qsizetype pSize, int& pCommand, QByteArray& pData);
    // A whole decimal int with optional sign and surrounding white space.
    static bool func_ParseCommand(const char* pBytes, qsizetype pSize, int& pCommand);

private:
    // Splits the held reads until one more frame is ready; false at their end.
    bool func_SplitNext();

    // The unfinished rest: bytes after the last ";" split so far.
    QByteArray var_Buffer;
    // Reads not yet split; splitting goes on at var_Position of the first.
    QList<QByteArray> var_Reads;
    qsizetype var_Position = 0;
    qsizetype var_Unsplit = 0;
    // Frames split off, not yet taken.
    QList<Frame> var_Ready;
    qsizetype var_ReadyBytes = 0;
    qsizetype var_MaxPending;
};

#endif // KR_FRAMEREADER_H
