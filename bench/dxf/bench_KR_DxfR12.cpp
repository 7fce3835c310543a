// Reads a typical part drawing and a large generated drawing with the
// drawing reader (models, scene, vertices and loops included), then times
// ezdxf reading the same files and prints the figures side by side.

#include "KR_DxfBenchData.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_PairReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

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
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    var_TypicalPath = folder.filePath(QStringLiteral("typical_part.dxf"));
    var_LargePath = folder.filePath(QStringLiteral("large_drawing.dxf"));
    if (!writeFile(var_TypicalPath, KR_DxfBenchData::func_TypicalPart())
        || !writeFile(var_LargePath, KR_DxfBenchData::func_LargeDrawing(10 * 1024 * 1024))) {
        std::fprintf(stderr, "cannot write the drawings\n");
        return 1;
    }

    // The first read of a process also pays for fresh memory pages; it is
    // timed once here, and the benchmarks below run after it (warm).
    QElapsedTimer cold;
    cold.start();
    {
        KR_DxfR12 drawing;
        drawing.func_LoadDxfFile(var_LargePath, 0);
        std::printf("first (cold) read of the large drawing: %.1f ms\n", double(cold.nsecsElapsed()) / 1e6);
    }
    deleteDeferred();

    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (qEnvironmentVariableIsSet("KR_BENCH_SKIP_EZDXF"))
        return 0;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KR_BENCH_EZDXF_SCRIPT), QStringLiteral("3"), var_TypicalPath, var_LargePath});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "ezdxf timing failed: %s\n", python.readAllStandardError().constData());
        return 1;
    }
    QMap<QString, double> ezdxf;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2)
            ezdxf[QString::fromUtf8(fields[0])] = fields[1].toDouble();
    }

    const struct
    {
        const char* name;
        QString path;
        const char* benchmark;
    } files[] = {{"typical part", var_TypicalPath, "BM_ReadTypicalPart"},
                 {"large drawing", var_LargePath, "BM_ReadLargeDrawing"}};
    std::printf("\n%-14s %10s %12s %10s %12s %10s %8s\n", "file", "KB", "reader ms", "MB/s", "ezdxf ms", "MB/s",
                "ratio");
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
    return 0;
}
