#include "KR_FrameReader.h"

#include <cstring>

namespace
{
// The white space QByteArray::trimmed() removes.
inline bool func_IsSpace(char pChar)
{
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
    return static_cast<const char*>(std::memchr(pBegin, pChar, size_t(pEnd - pBegin)));
}

// Memory a queued frame holds besides its data.
constexpr qsizetype var_FrameOverhead = qsizetype(sizeof(KR_FrameReader::Frame));
} // namespace

KR_FrameReader::KR_FrameReader(qsizetype pMaxPending) : var_MaxPending(pMaxPending)
{
}

bool KR_FrameReader::func_Append(const char* pBytes, qsizetype pSize)
{
    if (pSize <= 0)
        return true;
    const char* p = pBytes;
    const char* const end = pBytes + pSize;
    // Leading white space of a message is trimmed anyway; dropping it here
    // keeps line breaks between frames from piling up.
    if (var_Buffer.isEmpty())
        p = func_SkipSpace(p, end);

    const char* semi = func_Find(p, end, ';');
    if (!semi) {
        if (var_Buffer.size() + (end - p) + var_QueuedBytes > var_MaxPending)
            return false;
        var_Buffer.append(p, end - p);
        return true;
    }

    // The first message completes the rest held from earlier reads.
    if (!var_Buffer.isEmpty()) {
        if (var_Buffer.size() + (semi - p) + var_QueuedBytes > var_MaxPending)
            return false;
        var_Buffer.append(p, semi - p);
        func_AddMessage(var_Buffer.constData(), var_Buffer.size());
        var_Buffer.clear();
    } else {
        func_AddMessage(p, semi - p);
    }
    p = semi + 1;

    while ((semi = func_Find(p, end, ';'))) {
        func_AddMessage(p, semi - p);
        p = semi + 1;
    }

    // The rest keeps its inner and trailing blanks: they may belong to the
    // data of a frame whose end is still to come.
    p = func_SkipSpace(p, end);
    if (p < end)
        var_Buffer = QByteArray(p, end - p);
    return func_PendingBytes() <= var_MaxPending;
}

KR_FrameReader::Frame KR_FrameReader::func_TakeFrame()
{
    Frame frame = std::move(var_Messages[var_Head]);
    ++var_Head;
    var_QueuedBytes -= var_FrameOverhead + frame.var_Data.size();
    if (var_Head == var_Messages.size()) {
        var_Messages.clear();
        var_Head = 0;
    } else if (var_Head >= 1024 && var_Head * 2 >= var_Messages.size()) {
        var_Messages.remove(0, var_Head);
        var_Head = 0;
    }
    return frame;
}

void KR_FrameReader::func_Clear()
{
    var_Buffer.clear();
    var_Messages.clear();
    var_Head = 0;
    var_QueuedBytes = 0;
}

void KR_FrameReader::func_AddMessage(const char* pBytes, qsizetype pSize)
{
    Frame frame;
    if (!func_ParseMessage(pBytes, pSize, frame.var_Command, frame.var_Data))
        return;
    var_QueuedBytes += var_FrameOverhead + frame.var_Data.size();
    var_Messages.append(std::move(frame));
}

QByteArray KR_FrameReader::func_BuildFrame(int pCommand, const QByteArray& pData)
{
    const QByteArray command = QByteArray::number(pCommand);
    QByteArray frame;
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
    if (!second || func_Find(second + 1, end, '#'))
        return false;
    if (!func_ParseCommand(begin + 1, second - begin - 1, pCommand))
        return false;
    const char* data = func_SkipSpace(second + 1, end);
    if (data < end)
        pData = QByteArray(data, end - data);
    else
        pData = QByteArray();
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
