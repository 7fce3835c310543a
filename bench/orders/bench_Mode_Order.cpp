// Opening an order of 30 parts on the order page: from the server's
// reservation answer to the enabled page (rows from the drawings, the order
// CSV, every drawing loaded and tested, the first one shown). The order folder
// is on local disk; the page has no database, so the order information is
// skipped as when the connection does not open.

#include "../../tests/dxf/KR_DxfPartFixture.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "Mode_Order.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// kParts sets how many drawings and CSV rows makeOrder writes, and the check after the benchmark
// loop expects that same count in the model and in the loaded drawings.
constexpr int kParts = 30;
const QString kOrder = QStringLiteral("123456");
// The folder name is built from this date as dd-MM-yyyy and the reservation answer from it as
// yyyy-MM-dd, so both name the same day, e.g. 05-03-2024 and 2024-03-05.
QDate var_Date = QDate(2024, 3, 5);

// True only when the file opens and every byte is written; a short write counts as a failure, so
// makeOrder stops at the first file that is not complete.
bool write(const QString& pPath, const QByteArray& pText)
{
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write(pText) == pText.size();
}

// A worktop with four tap holes and a polished sink cut-out.
QByteArray drawing(int pPart)
{
    using namespace KR_DxfPartFixture;
    // Each part gets its own length, e.g. part 1 is 1237 and part 30 is 2310; the same formula
    // fills the length column of the CSV row, so row and drawing agree.
    const double length = 1200 + pPart * 37;
    Pairs entities = func_Rect(0, 0, length, 620, {"OUTLINE"});
    // Four holes of radius 4 on one line, at x = 100, 160, 220 and 280, y = 100.
    for (int hole = 0; hole < 4; ++hole)
        entities += KR_DxfTest::func_Circle(100 + hole * 60, 100, 4, "TAPHOLE");
    entities += func_Rect(400, 150, 500, 350, {"SINK_P"});
    // Declares the three layers the entities above use, each with its number.
    return func_Drawing({{"OUTLINE", 7}, {"TAPHOLE", 1}, {"SINK_P", 3}}, entities);
}

bool makeOrder(const QString& pRoot)
{
    // Layout root/dd-MM-yyyy/order, e.g. orders/05-03-2024/123456, with the Csv folder inside it.
    const QString folder = QStringLiteral("%1/%2/%3").arg(pRoot, var_Date.toString(QStringLiteral("dd-MM-yyyy")), kOrder);
    // The project file is named after the order and ends in prj, the extension main registers
    // under ORDER/PROJECT_FILE/Extentions.
    if (!QDir().mkpath(folder + QStringLiteral("/Csv")) || !write(folder + QLatin1Char('/') + kOrder + ".prj", "project\r\n"))
        return false;
    // The first row holds the column titles, because main sets ORDER/CSV/Import_FirstRowTitles;
    // the titles are spelled as the page's CSV uses them.
    QByteArray csv = "Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;"
                     "Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n";
    for (int part = 1; part <= kParts; ++part) {
        // Parts are named P1 to P30, and each drawing file is order.name.dxf, e.g. 123456.P7.dxf,
        // which matches the ".*.dxf" filter set in main.
        const QString name = QStringLiteral("P%1").arg(part);
        if (!write(QStringLiteral("%1/%2.%3.dxf").arg(folder, kOrder, name), drawing(part)))
            return false;
        // The first arg call fills %1 and %2 and the second fills %3, e.g. part 1 gives
        // "123456;P1;QZWHT20;123456_P1;1;1237;620;20;White;...".
        csv += QStringLiteral("%1;%2;QZWHT20;%1_%2;1;%3;620;20;White;;;;;;;Worktop;0;0;0;0\r\n")
                   .arg(kOrder, name)
                   .arg(1200 + part * 37)
                   .toUtf8();
    }
    return write(QStringLiteral("%1/Csv/%2.csv").arg(folder, kOrder), csv);
}

void BM_OpenOrder(benchmark::State& pState)
{
    // The page has no parent and is shown on the offscreen platform that main selects before
    // QApplication exists.
    Mode_Order page(nullptr);
    page.resize(1600, 900);
    page.show();
    // The answer is date|order|0|Bench, here "2024-03-05|123456|0|Bench".
    const QByteArray answer = QStringLiteral("%1|%2|0|Bench").arg(var_Date.toString(QStringLiteral("yyyy-MM-dd")), kOrder).toUtf8();
    for (auto _ : pState) {
        // A fresh copy for each iteration, so every call starts from the same bytes whatever the
        // call does to its argument.
        QByteArray data = answer;
        page.func_ReservationAnswer(data);
        benchmark::DoNotOptimize(page.isEnabled());
        pState.PauseTiming();
        // No event loop runs here, so objects scheduled with deleteLater during an open are
        // destroyed at this point, outside the timed part; otherwise they would pile up over the
        // iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pState.ResumeTiming();
    }
    // Checked once, after the loop, on the state the last open left.
    if (page.var_Model.rowCount() != kParts || page.var_Drawings.size() != kParts || !page.isEnabled())
        pState.SkipWithError("the order did not open with all its drawings");
    page.func_UtilizeMode();
}
} // namespace

// Runs for at least 2 s in all and reports milliseconds per open.
BENCHMARK(BM_OpenOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed for the offscreen platform to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The whole order tree lives in this temporary directory and is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    const QString orders = dir.filePath(QStringLiteral("orders"));
    if (!dir.isValid() || !makeOrder(orders)) {
        std::fprintf(stderr, "could not build the order folder\n");
        return 1;
    }
    QSettings settings(dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("NETWORK/Folder/Orders"), orders);
    // Registers a pointer to the local settings object; it is removed again before main returns,
    // while settings still exists.
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
    const QString prefix = QStringLiteral("TovikQuenlow/");
    // Every SQL setting is keyed with the "TovikQuenlow/" prefix, matching the name under which
    // the settings file is registered.
    KR_Static::var_SqlSettings.insert(prefix + "ORDER/PROJECT_FILE/Extentions", "prj");
    KR_Static::var_SqlSettings.insert(prefix + "DXF/FileNameFilter", ".*.dxf");
    KR_Static::var_SqlSettings.insert(prefix + "ORDER/CSV/Separator", ";");
    KR_Static::var_SqlSettings.insert(prefix + "ORDER/CSV/ReadRowCount", -1);
    KR_Static::var_SqlSettings.insert(prefix + "ORDER/CSV/Import_FirstRowTitles", true);
    KR_DxfPartFixture::func_SetLayerLists();
    // Every message box is printed to stderr and answered Ok at once, so no modal box can block
    // the benchmark.
    KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                      QMessageBox::StandardButtons) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(pTitle), qPrintable(pText));
        return QMessageBox::Ok;
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Clears the handler so the lambda is not used after the benchmarks end.
    KR_MessageBox::func_SetHandler({});
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    return 0;
}
