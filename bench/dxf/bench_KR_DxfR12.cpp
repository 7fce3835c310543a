// Reads a typical part drawing, a large generated drawing and a drawing of
// plain lines with the drawing reader (models, scene, vertices and loops
// included), and ezdxf reading the same files, side by side: warm reads (a
// process that has read before), and cold reads, each in a fresh process,
// with the release of the drawing, the heap bytes per entity and the peak
// resident size. Then the drawing viewer opening the large drawing and
// replacing it, beside the same read alone.

#include "KR_DxfBenchData.h"

#include "Dialog_DXFr12.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_PairReader.h"
#include "KR_DxfR12_Tovik.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

namespace
{
QString var_TypicalPath;
QString var_LargePath;

// Deferred deletions, then the rest of the posted events (as an event loop
// would, so the list of posted events does not grow).
void deleteDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

void readFile(benchmark::State& pState, const QString& pPath)
{
    const qint64 bytes = QFileInfo(pPath).size();
    int entities = 0;
    for (auto _ : pState) {
        auto* drawing = new KR_DxfR12;
        const bool read = drawing->func_LoadDxfFile(pPath, 0);
        benchmark::DoNotOptimize(read);
        pState.PauseTiming();
        entities = drawing->var_Model_Entities->rowCount();
        pState.counters["loops"] = double(drawing->var_Loops.size());
        delete drawing;
        deleteDeferred();
        pState.ResumeTiming();
    }
    pState.SetBytesProcessed(int64_t(pState.iterations()) * bytes);
    pState.counters["entities"] = entities;
}

void BM_ReadTypicalPart(benchmark::State& pState)
{
    readFile(pState, var_TypicalPath);
}
BENCHMARK(BM_ReadTypicalPart)->Unit(benchmark::kMillisecond);

void BM_ReadLargeDrawing(benchmark::State& pState)
{
    readFile(pState, var_LargePath);
}
BENCHMARK(BM_ReadLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(4);

// The pair splitting alone, for comparison.
void BM_SplitLargeDrawing(benchmark::State& pState)
{
    QFile file(var_LargePath);
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    for (auto _ : pState) {
        const auto sections = KR_DxfR12_PairReader::func_ReadSections(data);
        benchmark::DoNotOptimize(sections.size());
    }
    pState.SetBytesProcessed(int64_t(pState.iterations()) * data.size());
}
BENCHMARK(BM_SplitLargeDrawing)->Unit(benchmark::kMillisecond);

// Keeps the real time per iteration of every benchmark run.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& pRuns) override
    {
        for (const Run& run : pRuns) {
            if (run.run_type == Run::RT_Iteration)
                var_Milliseconds[QString::fromStdString(run.run_name.function_name)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(pRuns);
    }
    QMap<QString, double> var_Milliseconds;
};

bool writeFile(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size();
}

// Bytes the heap holds, mapped blocks included.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Peak resident size of this process in KiB.
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The child of a cold run: one read in this fresh process; prints
// "<read ms> <teardown ms> <entities> <heap bytes> <peak KiB>".
int coldRead(const QString& pPath)
{
    const double before = heapBytes();
    QElapsedTimer timer;
    timer.start();
    auto* drawing = new KR_DxfR12;
    drawing->func_LoadDxfFile(pPath, 0);
    const double read = double(timer.nsecsElapsed()) / 1e6;
    const double heap = heapBytes() - before;
    const int entities = drawing->var_Model_Entities->rowCount();
    const qint64 peak = peakKiB();
    timer.restart();
    delete drawing;
    deleteDeferred();
    const double teardown = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f %.3f %d %.0f %lld\n", read, teardown, entities, heap, peak);
    return 0;
}

struct Cold
{
    double var_Read = -1.0;
    double var_Teardown = -1.0;
    double var_Process = -1.0;
    int var_Entities = 0;
    double var_Heap = 0.0;
    double var_PeakKiB = 0.0;
};

// The shortest times of two runs (the sizes are the same).
Cold best(const Cold& pA, const Cold& pB)
{
    Cold result = pA;
    result.var_Read = std::min(pA.var_Read, pB.var_Read);
    result.var_Teardown = std::min(pA.var_Teardown, pB.var_Teardown);
    result.var_Process = std::min(pA.var_Process, pB.var_Process);
    result.var_PeakKiB = std::max(pA.var_PeakKiB, pB.var_PeakKiB);
    return result;
}

// Runs a program on a file in a fresh process; its whole run is timed here.
bool runCold(const QString& pProgram, const QStringList& pArguments, Cold& pCold, bool pOurs)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(pProgram, pArguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(pProgram), process.readAllStandardError().constData());
        return false;
    }
    pCold.var_Process = double(timer.nsecsElapsed()) / 1e6;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() < 4)
        return false;
    pCold.var_Read = fields[0].toDouble();
    pCold.var_Teardown = fields[1].toDouble();
    pCold.var_Entities = fields[2].toInt();
    if (pOurs && fields.size() >= 5) {
        pCold.var_Heap = fields[3].toDouble();
        pCold.var_PeakKiB = fields[4].toDouble();
    } else {
        pCold.var_PeakKiB = fields[3].toDouble();
    }
    return true;
}

double median(QList<double> pTimes)
{
    std::sort(pTimes.begin(), pTimes.end());
    return pTimes.isEmpty() ? -1.0 : pTimes.at(pTimes.size() / 2);
}

// Lets the dialog lay out and paint what it shows.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        deleteDeferred();
    }
}

struct Viewer
{
    double var_Read = -1.0;
    double var_Open = -1.0;
    double var_Replace = -1.0;
};

// The medians of pRuns runs: the viewer's own read of the drawing alone;
// a shown, maximised viewer opening it (until it has painted); the same
// viewer opening it again in its place (the release of the replaced
// drawing included).
Viewer viewer(const QString& pPath, int pRuns)
{
    QList<double> reads;
    QList<double> opens;
    QList<double> replaces;
    QElapsedTimer timer;
    for (int run = 0; run < pRuns; ++run) {
        timer.start();
        auto* drawing = new KR_DxfR12_Tovik;
        drawing->func_LoadDxfFile(pPath, 0);
        reads << double(timer.nsecsElapsed()) / 1e6;
        delete drawing;
        deleteDeferred();

        auto* dialog = new Dialog_DXFr12;
        dialog->showMaximized();
        settle();
        timer.start();
        dialog->func_LoadFile(pPath);
        settle();
        opens << double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        dialog->func_LoadFile(pPath);
        settle();
        replaces << double(timer.nsecsElapsed()) / 1e6;
        dialog->close();
        deleteDeferred();
    }
    return {median(reads), median(opens), median(replaces)};
}

void printViewer(const QString& pPath, double pEzdxf)
{
    const Viewer times = viewer(pPath, 3);
    std::printf("\ndrawing viewer, large drawing (median of 3)\n%12s %12s %7s %12s %7s %12s\n", "reader ms", "open ms",
                "ratio", "replace ms", "ratio", "ezdxf ms");
    std::printf("%12.1f %12.1f %6.2fx %12.1f %6.2fx %12.1f\n", times.var_Read, times.var_Open,
                times.var_Open / times.var_Read, times.var_Replace, times.var_Replace / times.var_Read, pEzdxf);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--cold") == 0)
        return coldRead(QString::fromLocal8Bit(argv[2]));

    // "--write <folder>" leaves the three drawings there (for a heap profiler);
    // "--viewer" times the drawing viewer alone (for a profiler).
    const bool writeOnly = argc == 3 && qstrcmp(argv[1], "--write") == 0;
    const bool viewerOnly = argc == 2 && qstrcmp(argv[1], "--viewer") == 0;
    QTemporaryDir temporary;
    const QDir folder(writeOnly ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    var_TypicalPath = folder.filePath(QStringLiteral("typical_part.dxf"));
    var_LargePath = folder.filePath(QStringLiteral("large_drawing.dxf"));
    const QString linesPath = folder.filePath(QStringLiteral("plain_lines.dxf"));
    if (!writeFile(var_TypicalPath, KR_DxfBenchData::func_TypicalPart())
        || !writeFile(var_LargePath, KR_DxfBenchData::func_LargeDrawing(10 * 1024 * 1024))
        || !writeFile(linesPath, KR_DxfBenchData::func_PlainLines(3 * 1024 * 1024))) {
        std::fprintf(stderr, "cannot write the drawings\n");
        return 1;
    }
    if (writeOnly)
        return 0;
    if (viewerOnly) {
        printViewer(var_LargePath, -1.0);
        return 0;
    }

    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const bool withEzdxf = !qEnvironmentVariableIsSet("KR_BENCH_SKIP_EZDXF");
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString script = QStringLiteral(KR_BENCH_EZDXF_SCRIPT);
    QMap<QString, double> ezdxf;
    if (withEzdxf) {
        QProcess warm;
        warm.start(python, {script, QStringLiteral("3"), var_TypicalPath, var_LargePath});
        if (!warm.waitForFinished(600000) || warm.exitCode() != 0) {
            std::fprintf(stderr, "ezdxf timing failed: %s\n", warm.readAllStandardError().constData());
            return 1;
        }
        for (const QByteArray& line : warm.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() >= 2)
                ezdxf[QString::fromUtf8(fields[0])] = fields[1].toDouble();
        }
    }

    // Warm: the best read of a process that has read before.
    const struct
    {
        const char* name;
        QString path;
        const char* benchmark;
    } files[] = {{"typical part", var_TypicalPath, "BM_ReadTypicalPart"},
                 {"large drawing", var_LargePath, "BM_ReadLargeDrawing"}};
    std::printf("\nwarm reads\n%-14s %10s %12s %10s %12s %10s %8s\n", "file", "KB", "reader ms", "MB/s", "ezdxf ms",
                "MB/s", "ratio");
    for (const auto& file : files) {
        const double megabytes = double(QFileInfo(file.path).size()) / (1024.0 * 1024.0);
        const double ours = reporter.var_Milliseconds.value(QString::fromLatin1(file.benchmark), -1.0);
        const double theirs = ezdxf.value(file.path, -1.0);
        if (ours <= 0.0)
            continue;
        std::printf("%-14s %10.1f %12.3f %10.2f %12.3f %10.2f %7.1fx\n", file.name, megabytes * 1024.0, ours,
                    megabytes / (ours / 1000.0), theirs, theirs > 0.0 ? megabytes / (theirs / 1000.0) : 0.0,
                    theirs > 0.0 ? theirs / ours : 0.0);
    }

    printViewer(var_LargePath, ezdxf.value(var_LargePath, -1.0));

    // Cold: each read in a fresh process, which is timed whole from outside
    // (start, read, release of the drawing, exit); the best of three runs,
    // ours and ezdxf's taking turns.
    const QString self = QCoreApplication::applicationFilePath();
    const struct
    {
        const char* name;
        QString path;
    } coldFiles[] = {{"typical part", var_TypicalPath}, {"large drawing", var_LargePath}, {"plain lines", linesPath}};
    std::printf("\ncold reads (fresh process each, best of 3)\n");
    std::printf("%-14s %8s %9s %8s | %9s %9s %9s %8s | %9s %9s %9s %8s\n", "file", "KB", "entities", "B/entity",
                "read ms", "teardown", "process", "peak MiB", "ezdxf ms", "teardown", "process", "peak MiB");
    for (const auto& file : coldFiles) {
        Cold ours;
        Cold theirs;
        for (int run = 0; run < 3; ++run) {
            Cold oursNow;
            Cold theirsNow;
            if (!runCold(self, {QStringLiteral("--cold"), file.path}, oursNow, true))
                return 1;
            if (withEzdxf && !runCold(python, {script, QStringLiteral("cold"), file.path}, theirsNow, false))
                return 1;
            ours = run == 0 ? oursNow : best(ours, oursNow);
            theirs = run == 0 ? theirsNow : best(theirs, theirsNow);
        }
        const double kilobytes = double(QFileInfo(file.path).size()) / 1024.0;
        std::printf("%-14s %8.1f %9d %8.0f | %9.1f %9.1f %9.1f %8.1f | %9.1f %9.1f %9.1f %8.1f\n", file.name,
                    kilobytes, ours.var_Entities, ours.var_Entities > 0 ? ours.var_Heap / ours.var_Entities : 0.0,
                    ours.var_Read, ours.var_Teardown, ours.var_Process, ours.var_PeakKiB / 1024.0, theirs.var_Read,
                    theirs.var_Teardown, theirs.var_Process, theirs.var_PeakKiB / 1024.0);
    }
    return 0;
}
