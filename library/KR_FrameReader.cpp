/*
 * Turns appended reads into parsed frames only when frames are asked for. func_Append just queues
 * each read and adds its size to var_Unsplit. func_HasFrame calls func_SplitNext, which walks the
 * queued reads from var_Position, cuts at each ";", parses the piece with func_ParseMessage and
 * moves each valid frame to var_Ready. Bytes with no ";" yet are copied to var_Buffer and joined
 * with the bytes up to the next ";". func_PendingBytes adds the buffer, the unsplit bytes and the
 * ready frames (each charged its data plus var_FrameOverhead); func_Append refuses a read that
 * would take that sum past var_MaxPending.
 */
#include "KR_FrameReader.h"

#include <cstring>

namespace
{
// The white space QByteArray::trimmed() removes.
inline bool func_IsSpace(char pChar)
{
    // '\t' through '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    return pChar == ' ' || (pChar >= '\t' && pChar <= '\r');
}

inline const char* func_SkipSpace(const char* pBegin, const char* pEnd)
{
    while (pBegin < pEnd && func_IsSpace(*pBegin))
        ++pBegin;
    return pBegin;
}

inline const char* func_SkipSpaceBack(const char* pBegin, const char* pEnd)
{
    while (pEnd > pBegin && func_IsSpace(pEnd[-1]))
        --pEnd;
    return pEnd;
}

inline const char* func_Find(const char* pBegin, const char* pEnd, char pChar)
{
    if (pBegin >= pEnd)
        return nullptr;
    // The guard above keeps a zero or negative length from reaching memchr, which searches only
    // [pBegin, pEnd).
    return static_cast<const char*>(std::memchr(pBegin, pChar, size_t(pEnd - pBegin)));
}

// Memory a ready frame holds besides its data.
constexpr qsizetype var_FrameOverhead = qsizetype(sizeof(KR_FrameReader::Frame));
} // namespace

KR_FrameReader::KR_FrameReader(qsizetype pMaxPending) : var_MaxPending(pMaxPending)
{
}

bool KR_FrameReader::func_Append(const QByteArray& pBytes)
{
    if (pBytes.isEmpty())
        return true;
    // The check comes before anything is taken, so a refused read leaves every counter unchanged.
    // Example: cap 16 with 10 pending; a read of 7 gives 17 > 16, so false.
    if (func_PendingBytes() + pBytes.size() > var_MaxPending)
        return false;
    var_Reads.append(pBytes);
    var_Unsplit += pBytes.size();
    return true;
}

bool KR_FrameReader::func_Append(const char* pBytes, qsizetype pSize)
{
    if (pSize <= 0)
        return true;
    return func_Append(QByteArray(pBytes, pSize));
}

bool KR_FrameReader::func_HasFrame()
{
    return !var_Ready.isEmpty() || func_SplitNext();
}

KR_FrameReader::Frame KR_FrameReader::func_TakeFrame()
{
    // takeFirst on an empty list is undefined, which is why func_HasFrame must have returned true
    // first.
    Frame frame = var_Ready.takeFirst();
    var_ReadyBytes -= var_FrameOverhead + frame.var_Data.size();
    return frame;
}

bool KR_FrameReader::func_SplitNext()
{
    while (!var_Reads.isEmpty()) {
        const QByteArray& read = var_Reads.first();
        const char* const start = read.constData() + var_Position;
        const char* const end = read.constData() + read.size();
        // Leading white space of a message is trimmed anyway; dropping it here
        // keeps line breaks between frames from piling up.
        const char* p = var_Buffer.isEmpty() ? func_SkipSpace(start, end) : start;
        const char* const semi = func_Find(p, end, ';');
        if (!semi) {
            // The rest keeps its inner and trailing blanks: they may belong
            // to the data of a frame whose end is still to come.
            var_Buffer.append(p, end - p);
            // Subtracts the whole rest of the read from start, skipped white space included,
            // because var_Unsplit counted every byte of the read.
            var_Unsplit -= end - start;
            var_Reads.removeFirst();
            var_Position = 0;
            continue;
        }

        Frame frame;
        bool valid = false;
        if (var_Buffer.isEmpty()) {
            // With no buffered rest the message is parsed straight from the read, without a copy.
            valid = func_ParseMessage(p, semi - p, frame.var_Command, frame.var_Data);
        } else {
            var_Buffer.append(p, semi - p);
            valid = func_ParseMessage(var_Buffer.constData(), var_Buffer.size(), frame.var_Command, frame.var_Data);
            var_Buffer.clear();
        }
        // Example: read "#5#ab;#6#" at position 0 has ";" at index 5, so used is 6 and
        // var_Position becomes 6; the next call goes on with "#6#", which then goes to var_Buffer.
        const qsizetype used = semi + 1 - start;
        var_Unsplit -= used;
        var_Position += used;
        if (var_Position == read.size()) {
            var_Reads.removeFirst();
            var_Position = 0;
        }
        // An invalid piece is consumed and dropped, and the loop goes on with the next piece, so
        // one bad message does not stop the stream.
        if (valid) {
            var_ReadyBytes += var_FrameOverhead + frame.var_Data.size();
            var_Ready.append(std::move(frame));
            return true;
        }
    }
    return false;
}

void KR_FrameReader::func_ClearBuffer()
{
    // Splits every complete frame out of the held reads first, so that only the bytes after the
    // last ";" are left in var_Buffer to forget.
    while (func_SplitNext()) {
    }
    var_Buffer.clear();
}

void KR_FrameReader::func_Clear()
{
    var_Buffer.clear();
    var_Reads.clear();
    var_Position = 0;
    var_Unsplit = 0;
    var_Ready.clear();
    var_ReadyBytes = 0;
}

QByteArray KR_FrameReader::func_BuildFrame(int pCommand, const QByteArray& pData)
{
    const QByteArray command = QByteArray::number(pCommand);
    QByteArray frame;
    // The two "#" and the ";" add 3 bytes. Example: command 12 with data "ab" gives "#12#ab;", 2 +
    // 2 + 3 = 7 bytes.
    frame.reserve(command.size() + pData.size() + 3);
    frame.append('#').append(command).append('#').append(pData).append(';');
    return frame;
}

bool KR_FrameReader::func_ParseMessage(const char* pBytes, qsizetype pSize, int& pCommand, QByteArray& pData)
{
    const char* begin = func_SkipSpace(pBytes, pBytes + pSize);
    const char* end = func_SkipSpaceBack(begin, pBytes + pSize);
    if (begin == end || *begin != '#')
        return false;
    const char* second = func_Find(begin + 1, end, '#');
    // Requires exactly two "#": a third "#" anywhere in the data rejects the whole message.
    if (!second || func_Find(second + 1, end, '#'))
        return false;
    if (!func_ParseCommand(begin + 1, second - begin - 1, pCommand))
        return false;
    const char* data = func_SkipSpace(second + 1, end);
    // The data is trimmed at both ends; data that is empty or all white space gives an empty
    // array.
    pData = data < end ? QByteArray(data, end - data) : QByteArray();
    return true;
}

bool KR_FrameReader::func_ParseCommand(const char* pBytes, qsizetype pSize, int& pCommand)
{
    const char* p = func_SkipSpace(pBytes, pBytes + pSize);
    const char* end = func_SkipSpaceBack(p, pBytes + pSize);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        return false;
    // The negative limit is 2^31 so that -2147483648 fits; the positive limit is 2147483647.
    // Checking after each digit keeps value far from qint64 overflow. Example: "2147483648" fails
    // at its last digit.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        if (value > limit)
            return false;
    }
    pCommand = int(negative ? -value : value);
    return true;
}
