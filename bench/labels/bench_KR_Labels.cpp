// Time to paint 100 part labels into a PDF file at 203 dpi, as the print
// preview does on every paint request (each request repaints every page).
#include "Dialog_ZplPrintPreview.h"
#include "KR_LabelPrint.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QPrinter>
#include <QStandardItem>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// This is the PDF output path, set in main and read by the printer source each time a printer is
// created.
QString var_Pdf;

// Stores the value straight into KR_Static::var_SqlSettings under the key func_SettingKey makes of
// pKey.
void setting(const char* pKey, const char* pValue)
{
    KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(QString::fromLatin1(pKey)), QString::fromLatin1(pValue));
}

// A part label of the demo plant's shape, one copy.
LabelRow partRow(int pIndex)
{
    LabelRow cells = func_CreateLabelRow();
    const auto set = [&](int pColumn, const QVariant& pValue) { cells.at(pColumn)->setData(pValue, Qt::DisplayRole); };
    // Four parts share an order: index 0 to 3 give order 100200, parts A to D, and index 5 gives
    // order 100201, part B.
    const QString order = QString::number(100200 + pIndex / 4);
    const QString part = QString(QChar('A' + pIndex % 4));
    set(LABEL_COL_MANIFEST, QStringLiteral("12-12-2026"));
    set(LABEL_COL_ORDER, order);
    set(LABEL_COL_PART, part);
    set(LABEL_COL_IFS, QStringLiteral("IFS-%1-%2").arg(order, part));
    set(LABEL_COL_TYPE, QStringLiteral("WORKTOP LEFT"));
    set(LABEL_COL_SKU, QStringLiteral("QZWHT20"));
    set(LABEL_COL_LENGTH, 3000.0);
    set(LABEL_COL_WIDTH, 600.0);
    set(LABEL_COL_THICK, 20.0);
    set(LABEL_COL_FEATURES, QStringLiteral("SINK,HOB,TAP HOLE"));
    set(LABEL_COL_PATH, QStringLiteral("SAW,POLISH,CNC"));
    set(LABEL_COL_AB_DETAILS, QStringLiteral("Polish"));
    set(LABEL_COL_BC_DETAILS, QStringLiteral("Raw"));
    set(LABEL_COL_CD_DETAILS, QStringLiteral("Raw"));
    set(LABEL_COL_AD_DETAILS, QStringLiteral("Polish"));
    return cells;
}

void BM_PaintPartLabels(benchmark::State& pState)
{
    const int labels = int(pState.range(0));
    for (auto _ : pState) {
        // The printer, the dialog and all rows are made anew in each iteration, so the time covers
        // creating them, adding the rows and painting; a null printer ends the benchmark as an
        // error.
        std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
        if (!printer) {
            pState.SkipWithError("no printer");
            return;
        }
        Dialog_ZplPrintPreview dialog(nullptr, printer.get(), LABEL_PART);
        for (int i = 0; i < labels; ++i)
            dialog.func_AddRow(partRow(i));
        dialog.slot_PaintRequested(printer.get());
    }
    // This reports 5 iterations times 100 labels, or 500 items, so the benchmark also prints a
    // rate per label.
    pState.SetItemsProcessed(pState.iterations() * labels);
}
} // namespace

BENCHMARK(BM_PaintPartLabels)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // This is set before QApplication exists, so printing runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    var_Pdf = folder.filePath(QStringLiteral("labels.pdf"));
    // These settings are stored before any benchmark runs, so every iteration's printer and dialog
    // see the same values.
    setting("ZPL/Part/PageSize/Width", "75");
    setting("ZPL/Part/PageSize/Height", "150");
    setting("ZPL/ShowWeight", "true");
    setting("ZPL/QuartzDensity", "2.4");
    setting("ZPL/Printer/DPMM", "8");
    setting("ZPL/Printer/Resolution", "203");
    // Each printer the label code asks for is a PDF printer writing var_Pdf; the lambda ignores
    // the name it is given, so every iteration overwrites the same file.
    func_SetLabelPrinterSource([](const QString&) {
        auto* printer = new QPrinter(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(var_Pdf);
        return printer;
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
