// Timings of the cutting page on the demo plant:
//  - a feeder reload of N programs (1000 by default) spread over the heap and
//    three lines, with the cutting screen loaded: the query, the fill, the
//    heap and line proxies and every count;
//  - a fill of the standing programs dialog with M programs (300 by default),
//    one summary call each.
//
//   kr_cutting_bench [--programs 1000] [--standing 300] [--runs 5]
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env) and
// KR_SOURCE_DIR.

#include "KR_CuttingTestKit.h"
#include "KR_ServerTestKit.h"
#include "KR_TestDb.h"

#include "Dialog_StandingPrograms.h"
#include "KR_SqlQueryModel.h"
#include "Mode_Cutting.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_Registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace KR_ServerTestKit;

namespace
{
double median(int pRuns, const std::function<void()>& pWork)
{
    QList<double> times;
    for (int i = 0; i < pRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        pWork();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("programs"), QStringLiteral("feeder programs"), QStringLiteral("n"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("standing"), QStringLiteral("standing programs"), QStringLiteral("n"), QStringLiteral("300")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("runs"), QStringLiteral("n"), QStringLiteral("5")});
    parser.process(app);
    const int programs = parser.value(QStringLiteral("programs")).toInt();
    const int standing = parser.value(QStringLiteral("standing")).toInt();
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krcutbench_")), &error) || !schema.applyDemo(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Feeder programs: heap and lines 1 to 3 in turn, a third blocked, every
    // seventh with reworks; standing programs with one nested part each.
    const QString insert = QStringLiteral(
        "INSERT INTO cutting_programs (reference, sku, location, line_id, status, priority, reworks, manifests) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT CONCAT('%2', LPAD(i, 5, '0')), 'QZWHT20', %3, %4, IF(i %% 3 = 0, 'BLOCKED', 'RELEASED'), i %% 5, "
        "IF(i %% 7 = 0, 1, 0), '2024-03-05,2024-03-01' FROM n");
    if (!schema.exec(QString(insert).replace(QStringLiteral("%%"), QStringLiteral("%")).arg(QString::number(programs), QStringLiteral("QZWHT20_F"), QStringLiteral("1"), QStringLiteral("i % 4")))
        || !schema.exec(QString(insert).replace(QStringLiteral("%%"), QStringLiteral("%")).arg(QString::number(standing), QStringLiteral("QZWHT20_S"), QStringLiteral("0"), QStringLiteral("0")))
        || !schema.exec(QStringLiteral("INSERT INTO nested_parts (part_id, slab_ref) SELECT (SELECT MIN(id) FROM order_parts), reference "
                                       "FROM cutting_programs WHERE reference LIKE 'QZWHT20\\_S%'"))) {
        std::fprintf(stderr, "could not insert the programs\n");
        return 1;
    }
    TQuenlow_NS::var_DatabaseName = schema.name();
    if (!KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), schema.name(), &error).isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    KR_CuttingTestKit::func_LineSettings(dir, 3);
    TQuenlow_NS::func_LoadModel_SlabsStock(nullptr, TQuenlow_NS::LOADER_OFFICE_CLIENT);
    TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr);

    Mode_Cutting screen(nullptr);
    screen.func_LoadData();
    screen.resize(1600, 900);
    screen.show();
    const int feeder = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER)->var_ItemModel->rowCount();
    const double reload = median(runs, []() { TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr); });
    std::printf("feeder reload with the screen, %d programs (3 lines): %8.1f ms (heap '%s', total %s)\n", feeder, reload,
                qPrintable(screen.var_Program_HeapQty->text()), qPrintable(screen.var_TotalQty_Feeder->text()));

    Dialog_StandingPrograms dialog;
    const double fill = median(runs, [&dialog]() { dialog.slot_FillModel(); });
    std::printf("standing programs fill, %d programs:             %8.1f ms\n",
                dialog.var_Model_StdPrograms->rowCount(), fill);
    std::fflush(stdout);
    TQuenlow_NS::func_ClearSqlModels();
    return 0;
}
