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
// data without "#" is dropped. The data is trimmed of white space. Well-formed
// frames wait in a queue, oldest first; the unfinished rest after the last ";"
// waits for the next bytes.
class KR_LIBRARY_EXPORT KR_FrameReader
{
public:
    struct Frame
    {
        int var_Command = 0;
        QByteArray var_Data;
    };

    // Bytes a connection may hold unanalysed (the unfinished rest plus the
    // queued frames); far above any real frame.
    static constexpr qsizetype var_DefaultMaxPending = 16 * 1024 * 1024;

    explicit KR_FrameReader(qsizetype pMaxPending = var_DefaultMaxPending);

    // Takes received bytes. False when the bytes held would pass the cap: the
    // caller drops the connection (what was held is then undefined; clear it).
    bool func_Append(const char* pBytes, qsizetype pSize);
    bool func_Append(const QByteArray& pBytes) { return func_Append(pBytes.constData(), pBytes.size()); }

    bool func_HasFrame() const { return var_Head < var_Messages.size(); }
    qsizetype func_QueuedFrames() const { return var_Messages.size() - var_Head; }
    // The oldest queued frame; only when func_HasFrame().
    Frame func_TakeFrame();

    // Bytes held: the unfinished rest plus the queued frames.
    qsizetype func_PendingBytes() const { return var_Buffer.size() + var_QueuedBytes; }
    const QByteArray& func_Buffer() const { return var_Buffer; }
    qsizetype func_MaxPending() const { return var_MaxPending; }

    // Forgets the unfinished rest (a new connection starts a new stream).
    void func_ClearBuffer() { var_Buffer.clear(); }
    // Forgets the rest and every queued frame.
    void func_Clear();

    // "#%0#%1;" with the command in decimal and the data as it is.
    static QByteArray func_BuildFrame(int pCommand, const QByteArray& pData);
    // Parses one message (the bytes between two ";"). False when it is dropped.
    static bool func_ParseMessage(const char* pBytes, qsizetype pSize, int& pCommand, QByteArray& pData);
    // A whole decimal int with optional sign and surrounding white space.
    static bool func_ParseCommand(const char* pBytes, qsizetype pSize, int& pCommand);

private:
    void func_AddMessage(const char* pBytes, qsizetype pSize);

    QByteArray var_Buffer;
    QList<Frame> var_Messages;
    qsizetype var_Head = 0;
    qsizetype var_QueuedBytes = 0;
    qsizetype var_MaxPending;
};

#endif // KR_FRAMEREADER_H
