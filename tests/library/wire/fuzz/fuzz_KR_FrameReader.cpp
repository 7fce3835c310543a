// libFuzzer target for the wire's frame reader. The first four bytes seed the
// way the rest is cut into reads; the rest is the byte stream of a connection.
//
// Checked for every input:
// - fed in random reads with random draining, the reader gives exactly the
//   frames and the rest that the plain rules give for the whole stream;
// - every frame survives being written and read again;
// - with a small cap the reader never holds more than the cap.

#include "KR_FrameReader.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
using Frames = QList<QPair<int, QByteArray>>;

void func_Check(bool pCondition)
{
    if (!pCondition)
        std::abort();
}

bool func_IsSpace(char pChar)
{
    return pChar == ' ' || (pChar >= '\t' && pChar <= '\r');
}

// The rules written plainly on QByteArray, for the whole stream at once.
Frames func_Reference(const QByteArray& pStream, QByteArray& pRest)
{
    Frames frames;
    const QList<QByteArray> pieces = pStream.split(';');
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QByteArray message = pieces.at(i).trimmed();
        if (message.isEmpty() || !message.startsWith('#') || message.count('#') < 2)
            continue;
        const QList<QByteArray> parts = message.split('#');
        if (parts.size() != 3)
            continue;
        // toInt stops at a NUL byte; the reader wants the whole part a number.
        bool ok = !parts.at(1).contains('\0');
        const int command = ok ? parts.at(1).toInt(&ok, 10) : 0;
        if (!ok)
            continue;
        frames.append({command, parts.at(2).trimmed()});
    }
    const QByteArray& last = pieces.last();
    qsizetype begin = 0;
    while (begin < last.size() && func_IsSpace(last.at(begin)))
        ++begin;
    pRest = last.mid(begin);
    return frames;
}

struct Random
{
    uint32_t var_State;
    uint32_t func_Next()
    {
        var_State ^= var_State << 13;
        var_State ^= var_State >> 17;
        var_State ^= var_State << 5;
        return var_State;
    }
    // Mostly short reads, sometimes long ones.
    qsizetype func_ReadSize()
    {
        const uint32_t r = func_Next();
        switch (r % 4) {
        case 0:
            return 1;
        case 1:
            return 1 + qsizetype((r >> 2) % 8);
        case 2:
            return 1 + qsizetype((r >> 2) % 256);
        default:
            return 1 + qsizetype((r >> 2) % 65536);
        }
    }
};

void func_Take(KR_FrameReader& pReader, Frames& pFrames, qsizetype pCount)
{
    while (pCount-- > 0 && pReader.func_HasFrame()) {
        const KR_FrameReader::Frame frame = pReader.func_TakeFrame();
        pFrames.append({frame.var_Command, frame.var_Data});
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize)
{
    if (pSize < 4)
        return 0;
    Random random;
    std::memcpy(&random.var_State, pData, 4);
    random.var_State |= 1;
    const QByteArray stream(reinterpret_cast<const char*>(pData) + 4, qsizetype(pSize - 4));

    QByteArray expectedRest;
    const Frames expected = func_Reference(stream, expectedRest);

    // Random reads, random draining, no cap in reach.
    {
        KR_FrameReader reader(qsizetype(1) << 40);
        Frames got;
        for (qsizetype pos = 0; pos < stream.size();) {
            const qsizetype size = qMin(random.func_ReadSize(), stream.size() - pos);
            func_Check(reader.func_Append(stream.constData() + pos, size));
            pos += size;
            const uint32_t r = random.func_Next();
            func_Take(reader, got, r % 3 == 0 ? 0 : (r % 3 == 1 ? qsizetype(r >> 8) % 4 : stream.size()));
        }
        func_Take(reader, got, stream.size() + 1);
        func_Check(!reader.func_HasFrame());
        func_Check(got == expected);
        func_Check(reader.func_Buffer() == expectedRest);
        func_Check(reader.func_PendingBytes() == expectedRest.size());
    }

    // Written and read again, every frame is itself.
    {
        KR_FrameReader reader;
        QByteArray written;
        for (const auto& frame : expected)
            written += KR_FrameReader::func_BuildFrame(frame.first, frame.second);
        func_Check(reader.func_Append(written));
        Frames again;
        func_Take(reader, again, expected.size() + 1);
        func_Check(again == expected);
        func_Check(reader.func_PendingBytes() == 0);
    }

    // A small cap: a failed read drops the stream, as the socket drops the
    // connection; otherwise the reader holds no more than the cap.
    {
        const qsizetype cap = 64 + qsizetype(random.func_Next() % 512);
        KR_FrameReader reader(cap);
        Frames ignored;
        for (qsizetype pos = 0; pos < stream.size();) {
            const qsizetype size = qMin(random.func_ReadSize(), stream.size() - pos);
            if (reader.func_Append(stream.constData() + pos, size))
                func_Check(reader.func_PendingBytes() <= cap);
            else
                reader.func_Clear();
            pos += size;
            if (random.func_Next() % 2)
                func_Take(reader, ignored, stream.size());
        }
    }
    return 0;
}
