// Analyze and Create CSV over 300 worktop parts of the typical demo size,
// each with its own drawing file.

#include "KR_DxfBenchData.h"

#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Nesting_Analysis.h"
#include "KR_Nesting_ImportCsv.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_Static.h"
#include "TQuenlow_Layers.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardItem>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// Count of rows that fill() builds and of drawing files that main writes. Row i points at
// part_i.dxf, so both loops must use this same count.
constexpr int var_Parts = 300;
// Set by main before any benchmark runs. fill() builds every drawing path from it, so it must be
// set before the first fill.
QString var_Folder;

// Each pass appends a fresh row and stores everything as item data: the first five columns and the
// quantity in Qt::UserRole, the drawing path and a 20-entry value list on the metadata item.
void fill(KR_Model_Nesting& pModel)
{
    for (int i = 0; i < var_Parts; ++i) {
        pModel.appendRow(KR_Model_Nesting::func_CreateRow());
        // Four parts share an order: i = 0..3 give order 1000 with parts 1..4, and i = 5 gives
        // order 1001, part 2.
        const QString order = QString::number(1000 + i / 4);
        const QString part = QString::number(i % 4 + 1);
        const QVariantList values{QDate(2024, 3, 5), order, part, QStringLiteral("Worktop"), QStringLiteral("Q1")};
        // Columns 0 to 4 take the five values in list order.
        for (int column = 0; column < values.size(); ++column)
            pModel.item(i, column)->setData(values.at(column), Qt::UserRole);
        pModel.item(i, KR_Model_Nesting::COL_QTY)->setData(1, Qt::UserRole);
        QStandardItem* metadata = pModel.item(i, KR_Model_Nesting::COL_METADATA);
        // Role UserRole + 6 holds the path of the file that main wrote for the same index i.
        metadata->setData(QStringLiteral("%1/part_%2.dxf").arg(var_Folder).arg(i), Qt::UserRole + 6);
        QVariantList row{order, part, QStringLiteral("Q1"), QStringLiteral("B1"), 1, 3000.0, 600.0, 20.0};
        // The eight given values are padded with twelve empty strings, so every stored list has
        // exactly 20 entries.
        while (row.size() < 20)
            row.append(QString());
        metadata->setData(row, Qt::UserRole + 8);
    }
}

// Model building and the deferred deletes sit between PauseTiming and ResumeTiming, so only the
// analysis call is timed.
void BM_Analyze(benchmark::State& pState)
{
    for (auto _ : pState) {
        pState.PauseTiming();
        // A new model each iteration, so every analysis starts from the same unanalysed 300 rows.
        KR_Model_Nesting model(nullptr);
        fill(model);
        pState.ResumeTiming();
        const QStringList missed =
            KR_Nesting_Analysis::func_AnalizeProductionParts(true, &model, model.var_Proxies.value(0));
        benchmark::DoNotOptimize(missed);
        pState.PauseTiming();
        // Runs the deleteLater requests queued during the iteration, outside the timed span, so
        // they do not pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pState.ResumeTiming();
    }
}
BENCHMARK(BM_Analyze)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreateCsv(benchmark::State& pState)
{
    // Filling and analysing happen once, before the loop; each iteration times only the export
    // over the same analysed rows.
    KR_Model_Nesting model(nullptr);
    KR_Model_StockProducts stock(nullptr);
    fill(model);
    KR_Nesting_Analysis::func_AnalizeProductionParts(true, &model, model.var_Proxies.value(0));
    KR_Nesting_ImportCsv::Lists lists;
    lists.var_Production = model.var_Proxies.value(0);
    lists.var_Stock = &stock;
    KR_Nesting_ImportCsv::Settings settings;
    settings.var_Separator = QStringLiteral(";");
    settings.var_OrderSeparator = QStringLiteral(";");
    int files = 0;
    int drawings = 0;
    for (auto _ : pState) {
        // A new temporary folder each iteration, removed when it leaves scope, so every run writes
        // into an empty folder.
        QTemporaryDir session;
        KR_Nesting_ImportCsv run(lists, settings);
        if (!run.func_Run(nullptr, session.path()))
            pState.SkipWithError("the import list was not written");
        drawings = run.var_DrawingsSaved;
        // Both counters keep only the last iteration's numbers; files is the sum of the drawings
        // and the CSV files written.
        files = run.var_DrawingsSaved + run.var_CsvFilesWritten;
    }
    // Drawings and CSV files are all written through save files.
    pState.counters["files"] = files;
    pState.counters["drawings"] = drawings;
}
BENCHMARK(BM_CreateCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Boxes are printed to stderr and answered Ok at once, so no box waits for a click.
    KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                      QMessageBox::StandardButtons) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(pTitle), qPrintable(pText));
        return QMessageBox::Ok;
    });
    TQuenlow_NS::var_Layers_Machining = {"OUTLINE", "SINK", "HOB", "TAPHOLE", "CNC", "WATER"};
    TQuenlow_NS::var_Layers_CNC = {"CNC", "SINK", "HOB"};
    TQuenlow_NS::var_Layers_Water = {"WATER"};
    // The CSV separator is also put into the SQL-backed settings, under the key that
    // func_SettingKey builds.
    KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(QStringLiteral("ORDER/CSV/Separator")),
                                      QStringLiteral(";"));
    // The folder lives until main returns and is deleted with all its drawings after the
    // benchmarks.
    QTemporaryDir folder;
    var_Folder = folder.path();
    const QByteArray part = KR_DxfBenchData::func_TypicalPart();
    for (int i = 0; i < var_Parts; ++i) {
        QFile file(QStringLiteral("%1/part_%2.dxf").arg(var_Folder).arg(i));
        // A failed open or a short write ends the program with code 1 before any benchmark runs.
        if (!file.open(QIODevice::WriteOnly) || file.write(part) != part.size())
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
