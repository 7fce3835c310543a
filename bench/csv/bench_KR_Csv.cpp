// Import speed of KR_Csv on generated manifest-shaped and order-shaped files.
#include "KR_Csv.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{
// One manifest line per order: date, customer, type, order, plan, colours,
// three sizes, quantity, run and status, ";" separated, CR LF line ends.
QString func_WriteManifest(const QTemporaryDir& pDir, int pRows)
{
    // The file name carries the row count and an existing file is reused, so both benchmarks share
    // one manifest per row count in the static directory.
    const QString path = pDir.filePath(QStringLiteral("manifest_%1.csv").arg(pRows));
    if (QFile::exists(path))
        return path;
    // The twelve header names give the field positions that the column lists below refer to: ORDER
    // is 3, TYPE is 2, MINIX_COLOUR is 5.
    QByteArray data = "DATE;CUSTOMER;TYPE;ORDER;PLAN;MINIX_COLOUR;LENGTH;WIDTH;THK;QTY;RUN;STATUS\r\n";
    for (int i = 0; i < pRows; ++i) {
        data += "2024-03-";
        // The day runs from 10 to 29, so every date stays valid; for example, i = 25 gives
        // "2024-03-15".
        data += QByteArray::number(10 + i % 20);
        data += ";Kitchen Studio ";
        data += QByteArray::number(i % 97);
        // Every third row (i = 0, 3, 6, ...) gets REWORK and the rest get WORKTOP.
        data += i % 3 ? ";WORKTOP;" : ";REWORK;";
        data += "ORD";
        data += QByteArray::number(100000 + i);
        data += ";P";
        data += QByteArray::number(i % 1000);
        // The colours field holds a comma but no ";", so with ";" as the separator it stays one
        // field.
        data += ";Calacatta Gold 20mm, Nero Marquina;";
        // The length runs from 1200.5 to 2999.5 with a decimal part; for example, i = 1900 gives
        // 1200 + 100, which is "1300.5".
        data += QByteArray::number(1200 + i % 1800);
        data += ".5;";
        data += QByteArray::number(600 + i % 40);
        data += ";20;";
        data += QByteArray::number(1 + i % 4);
        data += ";R";
        data += QByteArray::number(i % 12);
        // Every fifth row, from i = 0, is Cancelled.
        data += i % 5 ? ";Open\r\n" : ";Cancelled\r\n";
    }
    QFile file(path);
    // A failed or short write returns an empty path, which BM_ImportManifest turns into a skipped
    // benchmark.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return path;
}

QTemporaryDir& func_Dir()
{
    // The directory is a function-local static, so it is made on first use and lasts for the whole
    // process across all benchmarks and arguments.
    static QTemporaryDir dir;
    return dir;
}

// Imports the file once per iteration and reports rows per second.
void func_TimeImport(benchmark::State& pState, const QString& pPath, int pRows,
                     const QList<KR_CsvModel::ModelColumn>& pColumns)
{
    for (auto _ : pState) {
        // The reader is built and set up inside the timed loop, so its setup counts in each
        // iteration's time.
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        csv.func_SetColumns(pColumns, KR_Csv::CSV_IMPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv.func_SetFirstRowIsTitles(true, KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({pPath}, KR_Csv::CSV_IMPORT);
        // The title row is not counted, so a good import yields exactly pRows rows.
        if (!csv.func_Work() || csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.size() != pRows) {
            pState.SkipWithError("import failed");
            return;
        }
        benchmark::DoNotOptimize(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.constData());
    }
    pState.SetItemsProcessed(pState.iterations() * pRows);
    pState.SetComplexityN(pRows);
    // The counter is multiplied by the iterations and divided by the elapsed time, which gives
    // rows per second.
    pState.counters["rows/s"] = benchmark::Counter(double(pRows), benchmark::Counter::kIsIterationInvariantRate);
}

// The manifest reader's columns: text only, one of them counted from the end.
void BM_ImportManifest(benchmark::State& pState)
{
    const int rows = int(pState.range(0));
    const QString path = func_WriteManifest(func_Dir(), rows);
    if (path.isEmpty()) {
        pState.SkipWithError("cannot write the manifest");
        return;
    }
    // The indexes follow the header positions but are given out of file order.
    const QList<KR_CsvModel::ModelColumn> columns {
        KR_CsvModel::ModelColumn(10, QStringLiteral("ORDER"), 3, 1.0),
        KR_CsvModel::ModelColumn(10, QStringLiteral("TYPE"), 2, 1.0),
        KR_CsvModel::ModelColumn(10, QStringLiteral("MINIX_COLOUR"), 5, 1.0),
        KR_CsvModel::ModelColumn(10, QString(), -1, 1.0)};
    func_TimeImport(pState, path, rows, columns);
}

// Every field of the line bound, sizes and quantity converted to numbers.
void BM_ImportManifestAllColumns(benchmark::State& pState)
{
    const int rows = int(pState.range(0));
    const QString path = func_WriteManifest(func_Dir(), rows);
    QList<KR_CsvModel::ModelColumn> columns;
    // Code 6 sits at indexes 6 to 8 (LENGTH, WIDTH, THK) and code 2 at index 9 (QTY); every other
    // field keeps code 10, as in BM_ImportManifest.
    const int types[] = {10, 10, 10, 10, 10, 10, 6, 6, 6, 2, 10, 10};
    for (int i = 0; i < 12; ++i)
        columns.append(KR_CsvModel::ModelColumn(types[i], QStringLiteral("C%1").arg(i), i, 1.0));
    func_TimeImport(pState, path, rows, columns);
}
} // namespace

// The row counts double from 12500 to 100000, and oN fits the times against the N set by
// SetComplexityN.
BENCHMARK(BM_ImportManifest)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ImportManifestAllColumns)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
