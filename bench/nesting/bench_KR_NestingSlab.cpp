// The SLAB step's work over 100 returned slab folders (a 2,000-line saw
// program and 40 labels each) against 500 listed parts: the folder scan with
// its programs and label lists, the four matching steps and the balancing,
// with the database check answering "new" for every slab. Also the saw
// program analyser alone, in MB/s.

#include "KR_NestedLabelMatch.h"
#include "KR_NestedSlabs.h"
#include "KR_Nesting_Names.h"
#include "PGM_Analyzer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
constexpr int var_SKUs = 5;
constexpr int var_SlabsPerSKU = 20;    // 100 slabs
constexpr int var_LabelsPerSlab = 40;  // 4,000 labels
constexpr int var_ProgramLines = 2000;
// Per SKU, pieces 0..89 are parts, 90..95 are strip-set names and 96..99 are stock parts.
constexpr int var_NamesPerSKU = 100;   // 500 listed pieces: 90 parts, 6 strip-set names, 4 stock parts per SKU
constexpr int var_PartsPerSKU = 90;
constexpr int var_StripNamesPerSKU = 6;
// Each of the 6 strip names gets 8 sets, so a SKU has 48 sets.
constexpr int var_SetsPerStripName = 8; // one label each
const QDate var_Date(2024, 3, 5);

// Created by makeFixture and deleted by main after the benchmarks; deleting it removes the slab
// folders.
QTemporaryDir* var_Dir = nullptr;
// Each slab's program in creation order; BM_PgmAnalyzer reads these in-memory copies rather than
// the files.
QList<QByteArray> var_Programs;
QList<KR_NestedLabelMatch::PartRow> var_Parts;
QList<KR_NestedLabelMatch::StripGroup> var_Groups;
QList<KR_NestedLabelMatch::StockRow> var_Stock;
QStringList var_SKUList;

// SKU index 0 gives QB1.
QString sku(int pSku) { return QStringLiteral("QB%1").arg(pSku + 1); }

// Piece n of an SKU: a production part, a strip-set name or a stock part.
QString pieceName(int pSku, int pPiece)
{
    // A part name is O<sku*100 + piece/3>_P<piece%3>, so SKU 1, piece 7 gives O102_P1, giving
    // three parts for each order number.
    if (pPiece < var_PartsPerSKU)
        return QStringLiteral("O%1_P%2").arg(pSku * 100 + pPiece / 3).arg(pPiece % 3);
    if (pPiece < var_PartsPerSKU + var_StripNamesPerSKU)
        return KR_Nesting_Names::func_StripName(var_Date, QStringLiteral("S%1_%2").arg(pSku).arg(pPiece), 100.0);
    // Pieces 96..99 give stock names such as G1_K97 for SKU 1.
    return QStringLiteral("G%1_K%2").arg(pSku).arg(pPiece);
}

QByteArray program(int pSeed)
{
    QByteArray text = "; bench program\r\n$ START ,Lama\r\nN1 G90 G158 X30 Y30 Z0\r\n";
    for (int line = 3; line < var_ProgramLines - 2; ++line) {
        const int x = (line * 37 + pSeed) % 3000;
        const int y = (line * 53 + pSeed) % 1400;
        // Lines cycle in fours: a G0 move with Z20, a G01 to Z0, then two G01 moves with
        // fractional coordinates.
        if (line % 4 == 0)
            text += QStringLiteral("N%1 G0 X%2 Y%3 Z20\r\n").arg(line).arg(x).arg(y).toLatin1();
        else if (line % 4 == 1)
            text += QStringLiteral("N%1 G01 Z0\r\n").arg(line).toLatin1();
        else
            text += QStringLiteral("N%1 G01 X%2.5 Y%3.25\r\n").arg(line).arg(x).arg(y).toLatin1();
    }
    text += "$ END ,Lama\r\nN9999 M30\r\n";
    return text;
}

void makeFixture()
{
    var_Dir = new QTemporaryDir();
    const QDir root(var_Dir->path());
    for (int s = 0; s < var_SKUs; ++s) {
        var_SKUList << sku(s);
        for (int k = 0; k < var_SlabsPerSKU; ++k) {
            // SKU 0, slab index 0 gives folder QB1_0001, holding QB1_0001.csv and QB1_0001.pgm.
            const QString slab = QStringLiteral("%1_%2").arg(sku(s)).arg(k + 1, 4, 10, QLatin1Char('0'));
            root.mkpath(slab);
            QByteArray csv;
            for (int r = 0; r < var_LabelsPerSlab; ++r) {
                // Label r of slab k names piece (k*40 + r) % 100; slab 2, label 5 gives piece 85.
                // Over 20 slabs, a SKU's 800 labels name each of its 100 pieces 8 times.
                const int piece = (k * var_LabelsPerSlab + r) % var_NamesPerSKU;
                // Each line is name;a;b;angle;1400;3000, where a = 100 + 70.125r, b = 50 + 30.5r,
                // and the angle is 90 on odd r, else 0. r = 2 gives 240.25;111;0.
                csv += QStringLiteral("%1;%2;%3;%4;1400;3000\r\n")
                           .arg(pieceName(s, piece)).arg(100 + r * 70.125).arg(50 + r * 30.5).arg(r % 2 ? 90 : 0)
                           .toUtf8();
            }
            const QByteArray pgm = program(s * 100 + k);
            var_Programs << pgm;
            QFile csvFile(root.filePath(QStringLiteral("%1/%1.csv").arg(slab)));
            QFile pgmFile(root.filePath(QStringLiteral("%1/%1.pgm").arg(slab)));
            // If either file fails to open, the program stops at once rather than run on a partial
            // fixture.
            if (!csvFile.open(QIODevice::WriteOnly) || !pgmFile.open(QIODevice::WriteOnly))
                std::abort();
            csvFile.write(csv);
            pgmFile.write(pgm);
        }
        // One strip group per SKU, numbered from 1; its sets are filled in the loop below.
        KR_NestedLabelMatch::StripGroup group{s + 1, sku(s), 3000.0, 100.0, {}};
        for (int piece = 0; piece < var_NamesPerSKU; ++piece) {
            const QString name = pieceName(s, piece);
            if (piece < var_PartsPerSKU) {
                // Names split at the first underscore: O102_P1 becomes order O102, part P1.
                var_Parts << KR_NestedLabelMatch::PartRow{var_Date, name.section(QLatin1Char('_'), 0, 0),
                                                          name.section(QLatin1Char('_'), 1), sku(s), 1200.0, 600.0};
            } else if (piece < var_PartsPerSKU + var_StripNamesPerSKU) {
                // Set i holds the names U(2i) and U(2i+1), so set 3 holds U6 and U7.
                for (int set = 0; set < var_SetsPerStripName; ++set)
                    group.var_Sets << KR_NestedLabelMatch::StripSet{
                        var_Date, QStringLiteral("S%1_%2").arg(s).arg(piece),
                        {QStringLiteral("U%1").arg(set * 2), QStringLiteral("U%1").arg(set * 2 + 1)}};
            } else {
                var_Stock << KR_NestedLabelMatch::StockRow{name.section(QLatin1Char('_'), 0, 0),
                                                           name.section(QLatin1Char('_'), 1), sku(s), 600.0, 400.0};
            }
        }
        var_Groups << group;
    }
}

struct Phases
{
    // Seconds summed over all runs; BM_Slab divides them by the iteration count.
    double scan = 0, match = 0, balance = 0;
};

// One SLAB run; the phases' seconds go into pPhases.
int slabRun(Phases* pPhases)
{
    // One timer runs through all three phases; restart() after each phase starts the next span.
    QElapsedTimer timer;
    timer.start();
    KR_NestedSlabs slabs;
    slabs.var_Settings = KR_NestedSlabs::Settings();
    // Fixed answers replace the lookups: a usable length of 2990, a thickness of 20, and every
    // slab reported as new.
    slabs.var_UsableLength = [](const QString&) { return 2990.0; };
    slabs.var_Thickness = [](const QString&) { return 20.0; };
    slabs.var_Check = [](const QString&, QString*) { return KR_NestedSlabs::CHECK_NEW; };
    KR_NestedSlabs::SlabLabels labels;
    // The scan fills labels and slabs.var_SlabData from the slab folders of the listed SKUs.
    slabs.func_AnalizeSlabs(var_Dir->path(), var_SKUList, &labels);
    pPhases->scan += timer.nsecsElapsed() / 1e9;

    timer.restart();
    // match holds a pointer to slabs' slab data, so it must not outlive slabs.
    KR_NestedLabelMatch match(&slabs.var_SlabData);
    match.var_SameColour = [](const QString& pSku) { return QStringList{pSku}; };
    KR_MAP_NESTEDPARTS placements;
    KR_MAP_NESTEDSTOCK stock;
    // The slab names returned by the four matching steps, taken in this order, are gathered for
    // the balancing.
    QStringList kept = match.func_ExtraUpstandSlabs(labels, false, {});
    kept << match.func_AssignProductionParts(&labels, &placements, var_Parts);
    kept << match.func_AssignStrips(&labels, &placements, var_Groups);
    kept << match.func_AssignStockParts(&labels, &stock, var_Stock);
    pPhases->match += timer.nsecsElapsed() / 1e9;

    timer.restart();
    slabs.func_Balance(kept);
    pPhases->balance += timer.nsecsElapsed() / 1e9;
    // The run stops the program unless all 100 slabs remain and no label is left over, so a change
    // that breaks matching cannot pass as a fast time.
    if (slabs.var_SlabData.size() != var_SKUs * var_SlabsPerSKU || !labels.isEmpty())
        std::abort(); // every slab keeps parts, every label is taken
    return slabs.var_SlabData.size();
}

void BM_Slab(benchmark::State& pState)
{
    Phases phases;
    for (auto _ : pState)
        benchmark::DoNotOptimize(slabRun(&phases));
    // Five runs with 2.5 s of scanning in total report scan_s as 0.5.
    const double runs = double(pState.iterations());
    pState.counters["scan_s"] = phases.scan / runs;
    pState.counters["match_s"] = phases.match / runs;
    pState.counters["balance_s"] = phases.balance / runs;
    pState.counters["total_s"] = (phases.scan + phases.match + phases.balance) / runs;
}
BENCHMARK(BM_Slab)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PgmAnalyzer(benchmark::State& pState)
{
    // The byte total is computed once, outside the timed loop.
    qint64 bytes = 0;
    for (const QByteArray& text : var_Programs)
        bytes += text.size();
    for (auto _ : pState) {
        double length = 0;
        for (const QByteArray& text : var_Programs)
            length += PGM_Analyzer::func_GetPgmCutLength(text);
        benchmark::DoNotOptimize(length);
    }
    // Bytes per pass times the iteration count lets the library report throughput.
    pState.SetBytesProcessed(int64_t(pState.iterations()) * bytes);
    pState.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_PgmAnalyzer)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    // Only a core application is built; nothing in this file needs a GUI.
    QCoreApplication app(argc, argv);
    makeFixture();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete var_Dir;
    return 0;
}
