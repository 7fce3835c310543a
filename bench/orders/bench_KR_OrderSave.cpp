// Saving a 30-part order: the checks, the database transaction and the MINIX
// project folder with every switch on (project file, PDF, images, drawings
// and part files), all on local disk. Needs the test database (KR_TEST_DB_*
// as printed by scripts/db.sh env).

#include "KR_Item_Part.h"
#include "KR_MessageBox.h"
#include "KR_MinixProjectFolder.h"
#include "KR_Model_Order.h"
#include "KR_OrderData.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderSave.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
constexpr int kParts = 30;

// Both are created by main after the fixtures and deleted after the benchmarks, so they outlive
// every benchmark run.
Order::KR_Model_Order* var_Model = nullptr;
KR_OrderData* var_Data = nullptr;

void BM_SaveOrder(benchmark::State& pState)
{
    // The save and the project folder are built once over the same model and data and reused by
    // every iteration.
    KR_OrderSave save(var_Model, var_Data, nullptr);
    KR_MinixProjectFolder minix(var_Model, var_Data, nullptr);
    // All six switches on, so each rebuild writes every kind of output.
    const KR_MinixProjectFolder::Switches all {true, true, true, true, true, true};
    for (auto _ : pState) {
        // Check, database save and folder rebuild run in that order. The && stops at the first
        // failure, which skips the benchmark and ends the loop.
        if (!save.func_CheckProject(nullptr) || !save.func_SaveOrderToDatabase() || !minix.func_Rebuild(all)) {
            pState.SkipWithError("the save failed");
            break;
        }
    }
}
} // namespace

BENCHMARK(BM_SaveOrder)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The folder's date part and name match var_ManifestDate and var_OrderName set below.
    const QString folder = dir.filePath(QStringLiteral("orders/05-02-2031/T23BENCH"));
    QDir().mkpath(folder + QStringLiteral("/Images"));
    // True only if the file opens and all pBytes bytes are written.
    auto write = [](const QString& pPath, int pBytes) {
        QFile file(pPath);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(pBytes, 'x')) == pBytes;
    };
    // 200 kB project, 500 kB PDF, four 300 kB images and thirty 40 kB drawings: 3.1 MB in all.
    bool ok = write(folder + QStringLiteral("/T23BENCH.prj"), 200000) && write(folder + QStringLiteral("/T23BENCH_print.pdf"), 500000);
    // Once ok is false, the && skips every further write.
    for (int i = 0; i < 4; ++i)
        ok = ok && write(QStringLiteral("%1/Images/%2.jpg").arg(folder).arg(i), 300000);
    for (int part = 1; part <= kParts; ++part)
        ok = ok && write(QStringLiteral("%1/T23BENCH.P%2.dxf").arg(folder).arg(part), 40000);
    if (!ok) {
        std::fprintf(stderr, "could not write the order folder\n");
        return 1;
    }
    // The MINIX orders folder exists, as on a plant; a box the save shows is
    // printed instead of waiting for a click.
    if (!QDir().mkpath(dir.filePath(QStringLiteral("minix")))) {
        std::fprintf(stderr, "could not make the MINIX orders folder\n");
        return 1;
    }
    KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                      QMessageBox::StandardButtons) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(pTitle), qPrintable(pText));
        return QMessageBox::Ok;
    });
    QSettings settings(dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MINIX/Folder/Orders"), dir.filePath(QStringLiteral("minix")));
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
    // These keys are written out with the TovikQuenlow/ prefix.
    KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/CSV/Separator"), QStringLiteral(";"));
    KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/CSV/Export_FirstRowTitles"), true);

    KR_OrderFixtures::registerPartTypes();
    KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {1, 2, 3});
    KR_OrderFixtures::fillRoutes();
    KR_OrderSaveFixtures::registerStock({{QStringLiteral("S20W"), QStringLiteral("White"), 20, QStringLiteral("Q1")}});
    // bench_admin is the connection the cleanup delete at the end runs on.
    KR_TestDb::open(QStringLiteral("bench_admin"));
    KR_OrderSaveFixtures::connectModule();
    TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();

    var_Data = new KR_OrderData();
    var_Data->var_OrderName = QStringLiteral("T23BENCH");
    var_Data->var_ManifestDate = QDate(2031, 2, 5);
    var_Data->var_OrderFolder = folder;
    var_Data->var_ProjectFile = folder + QStringLiteral("/T23BENCH.prj");
    var_Data->var_DrawingsPdf = folder + QStringLiteral("/T23BENCH_print.pdf");
    var_Data->var_ImagesFolder = folder + QStringLiteral("/Images");
    var_Data->var_OrderColours = {QStringLiteral("White")};
    var_Model = new Order::KR_Model_Order();
    // Part numbers divisible by 3 (3, 6, …, 30) are upstands, ten in all; the rest are worktops.
    for (int part = 1; part <= kParts; ++part) {
        KR_OrderSaveFixtures::Part values {QStringLiteral("P%1").arg(part), QStringLiteral("IFS-%1").arg(part), 3000, 600, 20,
                                           QStringLiteral("White"), QStringLiteral("S20W"),
                                           part % 3 ? QStringLiteral("Worktop") : QStringLiteral("Upstand")};
        // ab alternates 1, 0, 1 from part 1, and path cycles 1, 2, 3, 4, 0.
        values.ab = part % 2;
        values.path = part % 5;
        KR_OrderSaveFixtures::addPart(*var_Model, values);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Removes the order saved during the benchmarks, so the next run starts without it.
    QSqlQuery(QSqlDatabase::database(QStringLiteral("bench_admin")))
        .exec(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23BENCH'"));
    delete var_Model;
    delete var_Data;
    // The box handler and the settings entry are reset before the objects they point at go away.
    KR_MessageBox::func_SetHandler({});
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    return 0;
}
