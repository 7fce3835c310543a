// The find dialog's search over the current-orders and the backup roots, each
// with 730 date folders of 100 order folders, on local disk: the whole Find
// click (both roots, the merge and the result rows) and one root alone.

#include "Dialog_FindOrder.h"
#include "KR_Static.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{
// 730 dates of 100 orders make 73,000 order folders per root, 146,000 in both.
constexpr int kDates = 730;
constexpr int kOrders = 100;

QString var_Orders;
QString var_Backup;

bool makeRoot(const QString& pRoot)
{
    const QDate first(2023, 1, 1);
    for (int day = 0; day < kDates; ++day) {
        const QString dateFolder = QStringLiteral("%1/%2").arg(pRoot, first.addDays(day).toString(QStringLiteral("dd-MM-yyyy")));
        for (int order = 0; order < kOrders; ++order) {
            // Day d, order o is named 100000 + d*100 + o, so every name is distinct across dates.
            // Day 365, order 7 is 136507, and the same name exists in both roots.
            if (!QDir().mkpath(QStringLiteral("%1/%2").arg(dateFolder).arg(100000 + day * kOrders + order)))
                return false;
        }
    }
    return true;
}

void BM_FindClick(benchmark::State& pState)
{
    Dialog_FindOrder dialog;
    // Closing must not delete the dialog, since it lives on the stack.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // Looked up by object name; findChild returns null if no child has that name.
    auto* order = dialog.findChild<QLineEdit*>(QStringLiteral("var_Order"));
    for (auto _ : pState) {
        // An order present in both roots: one row.
        order->setText(QStringLiteral("%1").arg(100000 + 365 * kOrders + 7));
        dialog.on_var_PushButton_Find_clicked();
        benchmark::DoNotOptimize(dialog.var_Model->rowCount());
    }
    // Checked once after the loop, on the last search's result.
    if (dialog.var_Model->rowCount() != 1)
        pState.SkipWithError("the order was not found once");
}

void BM_FindOneRoot(benchmark::State& pState)
{
    for (auto _ : pState) {
        // All folder names are numeric, so "missing" matches none and the result is empty.
        const QStringList hits = Dialog_FindOrder::func_FindOrderFolders(var_Orders, QStringLiteral("missing"));
        benchmark::DoNotOptimize(hits.size());
    }
}
} // namespace

BENCHMARK(BM_FindClick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FindOneRoot)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    var_Orders = dir.filePath(QStringLiteral("orders"));
    var_Backup = dir.filePath(QStringLiteral("backup"));
    // An invalid temporary folder or a failed mkpath ends with code 1 before the settings are
    // written.
    if (!dir.isValid() || !makeRoot(var_Orders) || !makeRoot(var_Backup)) {
        std::fprintf(stderr, "could not build the folder tree\n");
        return 1;
    }
    QSettings settings(dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Orders);
    settings.setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), var_Backup);
    // The dialog reads both roots from these settings; the entry is removed before main's settings
    // object goes away.
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    return 0;
}
