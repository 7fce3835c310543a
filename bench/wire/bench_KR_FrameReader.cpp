// Frame reader throughput: a stream of typical module frames fed in reads of
// a given size, every frame taken out after each read.
//
//   bench_KR_FrameReader                      all cases
//   bench_KR_FrameReader --benchmark_filter=Typical

#include "KR_FrameReader.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <random>

namespace
{
// Frames of pMin to pMax bytes: module commands with "|" fields, and pings.
QByteArray func_Stream(qsizetype pBytes, int pMin, int pMax, qsizetype* pFrames)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> length(pMin, pMax);
    std::uniform_int_distribution<int> command(1000, 1040);
    const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_. ";
    QByteArray stream;
    stream.reserve(pBytes + pMax);
    *pFrames = 0;
    while (stream.size() < pBytes) {
        const int target = length(random);
        if (target <= 8) {
            stream += "#6#;";
        } else {
            QByteArray frame = "#" + QByteArray::number(command(random)) + "#";
            while (frame.size() < target - 1) {
                frame += (random() % 8 == 0) ? '|' : alphabet.at(qsizetype(random() % quint32(alphabet.size())));
            }
            frame += ';';
            stream += frame;
        }
        if (random() % 16 == 0)
            stream += "\r\n";
        ++*pFrames;
    }
    return stream;
}

void func_Run(benchmark::State& pState, int pMin, int pMax)
{
    const qsizetype readSize = pState.range(0);
    qsizetype framesPerStream = 0;
    const QByteArray stream = func_Stream(8 * 1024 * 1024, pMin, pMax, &framesPerStream);
    qint64 frames = 0;
    for (auto _ : pState) {
        KR_FrameReader reader;
        qint64 taken = 0;
        for (qsizetype pos = 0; pos < stream.size(); pos += readSize) {
            reader.func_Append(stream.constData() + pos, qMin(readSize, stream.size() - pos));
            while (reader.func_HasFrame()) {
                const KR_FrameReader::Frame frame = reader.func_TakeFrame();
                benchmark::DoNotOptimize(frame.var_Command);
                benchmark::DoNotOptimize(frame.var_Data.constData());
                ++taken;
            }
        }
        if (taken != framesPerStream)
            pState.SkipWithError("frames lost");
        frames += taken;
    }
    pState.SetBytesProcessed(pState.iterations() * stream.size());
    pState.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    pState.counters["frames/read"] = double(framesPerStream) * double(readSize) / double(stream.size());
}

// Typical module frames, 20 to 200 bytes.
void BM_Typical(benchmark::State& pState)
{
    func_Run(pState, 20, 200);
}
// Short frames (pings and small answers) stress the cost per frame.
void BM_Short(benchmark::State& pState)
{
    func_Run(pState, 4, 40);
}
} // namespace

// Read sizes: 1 KB and 64 KB as asked, and one 8 MiB read to show that the
// cost per byte does not grow with the frames in one read.
BENCHMARK(BM_Typical)->Arg(1024)->Arg(64 * 1024)->Arg(8 * 1024 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Short)->Arg(1024)->Arg(64 * 1024)->Arg(8 * 1024 * 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
