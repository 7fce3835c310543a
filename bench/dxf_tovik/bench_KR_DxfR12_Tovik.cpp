// Times the part drawing's work on a typical part and on a large generated
// drawing: the read alone (base drawing), the read with the object
// detection (part drawing), the drawing tests, and the viewer dialog
// opening the large drawing.

#include "KR_DxfBenchData.h"

#include "Dialog_DXFr12.h"
#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Tovik.h"
#include "TQuenlow_Layers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace
{
QString var_TypicalPath;
QString var_LargePath;

// Runs the deletions queued with deleteLater (DeferredDelete events), then every other posted
// event, so objects a drawing or dialog released are freed before the next timed step.
void deleteDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

template <typename Drawing>
void readFile(benchmark::State& pState, const QString& pPath)
{
    // Each iteration builds a fresh drawing, so the timed part is the construction plus the read;
    // reading the counter, deleting and flushing the deferred deletions run with the timing
    // paused.
    for (auto _ : pState) {
        auto* drawing = new Drawing;
        benchmark::DoNotOptimize(drawing->func_LoadDxfFile(pPath, 0));
        pState.PauseTiming();
        // Overwritten on every iteration, so the reported figure is the entity count of the last
        // read.
        pState.counters["entities"] = drawing->var_Model_Entities->rowCount();
        delete drawing;
        deleteDeferred();
        pState.ResumeTiming();
    }
}

void runTests(benchmark::State& pState, const QString& pPath)
{
    // The drawing is loaded and sized once, outside the loop, so only func_RunTests is timed and
    // every iteration tests the same loaded drawing.
    KR_DxfR12_Tovik drawing;
    drawing.func_LoadDxfFile(pPath, 0);
    drawing.func_SetSlabSize(QSizeF(3200, 1600));
    int objects = 0;
    // The object count sums the children of each top-level row of var_Model_Objects: three top
    // rows with 2, 0 and 5 children give 7.
    for (int category = 0; category < drawing.var_Model_Objects->rowCount(); ++category)
        objects += drawing.var_Model_Objects->rowCount(drawing.var_Model_Objects->index(category, 0));
    for (auto _ : pState)
        benchmark::DoNotOptimize(drawing.func_RunTests());
    pState.counters["objects"] = objects;
}

// The KR_DxfR12 runs time the read alone, and the KR_DxfR12_Tovik runs the read with the
// detection, on the same two files.
void BM_ReadTypical(benchmark::State& pState) { readFile<KR_DxfR12>(pState, var_TypicalPath); }
void BM_ReadAnalyseTypical(benchmark::State& pState) { readFile<KR_DxfR12_Tovik>(pState, var_TypicalPath); }
void BM_TestsTypical(benchmark::State& pState) { runTests(pState, var_TypicalPath); }
void BM_ReadLarge(benchmark::State& pState) { readFile<KR_DxfR12>(pState, var_LargePath); }
void BM_ReadAnalyseLarge(benchmark::State& pState) { readFile<KR_DxfR12_Tovik>(pState, var_LargePath); }
void BM_TestsLarge(benchmark::State& pState) { runTests(pState, var_LargePath); }
BENCHMARK(BM_ReadTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnalyseTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestsTypical)->Unit(benchmark::kMillisecond);
// The large-drawing runs are fixed at two iterations each, which bounds the run time on the big
// file.
BENCHMARK(BM_ReadLarge)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadAnalyseLarge)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TestsLarge)->Unit(benchmark::kMillisecond)->Iterations(2);

// This succeeds only when the file opens and a single write call stores every byte; a short write
// counts as a failure.
bool writeFile(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size();
}
} // namespace

int main(int argc, char** argv)
{
    // This is set before QApplication is constructed, so the offscreen platform is chosen and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The machining layers of the generated drawings.
    TQuenlow_NS::var_Layers_Machining = {"EDGE_CUT", "SINK_CUT", "HOB_CUT", "TAP_HOLE", "DRILL", "POLISH",
                                         "POWER_SOCKET"};
    TQuenlow_NS::var_Layers_TapHole = {"TAP_HOLE", "DRILL"};
    TQuenlow_NS::var_Layers_SinkPolish = {"SINK_CUT"};
    TQuenlow_NS::var_Layers_Hob = {"HOB_CUT"};
    TQuenlow_NS::var_Layers_PowerSocket = {"POWER_SOCKET"};
    TQuenlow_NS::var_Layers_Polish = {"POLISH"};
    TQuenlow_NS::var_TapHoleDiameters = {8.0, 35.0};

    // QTemporaryDir removes the folder and both drawings when main returns.
    QTemporaryDir folder;
    var_TypicalPath = folder.filePath(QStringLiteral("typical_part.dxf"));
    var_LargePath = folder.filePath(QStringLiteral("large_drawing.dxf"));
    if (!writeFile(var_TypicalPath, KR_DxfBenchData::func_TypicalPart())
        || !writeFile(var_LargePath, KR_DxfBenchData::func_LargeDrawing(10 * 1024 * 1024))) {
        std::fprintf(stderr, "cannot write the drawings\n");
        return 1;
    }

    // The same load runs twice in this process, labelled cold and warm; the second follows the
    // first with its memory already released.
    for (const char* run : {"cold", "warm"}) {
        QElapsedTimer timer;
        timer.start();
        auto* drawing = new KR_DxfR12_Tovik;
        drawing->func_LoadDxfFile(var_LargePath, 0);
        // The read figure is taken before the tests, and the timer is not restarted, so the second
        // printed figure is read plus detection plus tests.
        const double read = double(timer.nsecsElapsed()) / 1e6;
        drawing->func_RunTests();
        std::printf("large drawing, %s: read and detection %.1f ms, with the tests %.1f ms\n", run, read,
                    double(timer.nsecsElapsed()) / 1e6);
        delete drawing;
        deleteDeferred();
    }

    // The viewer opening the large drawing: first in a fresh process, then
    // again over the first (the second replaces the first drawing).
    {
        // The dialog is shown before any load, so each timed func_LoadFile includes the work of a
        // visible viewer.
        auto* dialog = new Dialog_DXFr12;
        dialog->resize(1042, 622);
        dialog->show();
        for (const char* run : {"first", "second"}) {
            QElapsedTimer timer;
            timer.start();
            // std::clock gives process CPU time, printed beside the wall time of the same opening.
            const std::clock_t cpu = std::clock();
            const bool loaded = dialog->func_LoadFile(var_LargePath);
            std::printf("viewer opens the large drawing (%s): %s in %.1f ms (%.1f ms CPU)\n", run,
                        loaded ? "loaded" : "FAILED", double(timer.nsecsElapsed()) / 1e6,
                        1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
            // Flushing between the runs frees whatever the first load released with deleteLater
            // before the second opening is timed.
            deleteDeferred();
        }
        dialog->close();
        deleteDeferred();
    }

    // The printed timings run first; the registered benchmarks then run with the flags Initialize
    // parses from the command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
