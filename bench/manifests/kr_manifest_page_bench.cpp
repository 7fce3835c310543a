// GUI-thread time of the manifest page applying the loader's packs: the first
// pack of 2,000 orders with 20,000 parts, then a pack in which 1 % of the
// parts changed (a slab set). The page is shown offscreen with its views, so
// the time includes the proxies and the views following the models.
//
//   QT_QPA_PLATFORM=offscreen kr_manifest_page_bench [orders] [parts per order] [runs]

#include "KR_ManifestSnapshot.h"
#include "Mode_Manifest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace Manifests;

namespace
{
// Dates hold 50 orders each (o / 50), so 2,000 orders give 40 dates. With pChangedEvery > 0, a
// part gets a slab when its running index o * pParts + p is a multiple of it: with 10 parts and
// 100, that is part 1 of every tenth order, or 1 % of the parts.
ManifestSnapshot build(int pOrders, int pParts, int pChangedEvery)
{
    ManifestSnapshot snapshot;
    const QDate first(2024, 1, 1);
    for (int o = 0; o < pOrders; ++o) {
        const QDate date = first.addDays(o / 50);
        ManifestDate& day = snapshot[date];
        ManifestOrder order;
        order.var_Status = OS_PLANNED;
        order.var_PartsQty = pParts;
        order.var_Materials = {QStringLiteral("Quartz")};
        order.var_Colours = {QStringLiteral("Nero")};
        order.var_FreeSizes = {QSize(2000, 600)};
        for (int p = 0; p < pParts; ++p) {
            ManifestPart part;
            part.var_Lenght = 2000;
            part.var_Width = 600;
            part.var_Thick = 20;
            part.var_Material = QStringLiteral("Quartz");
            part.var_Colour = QStringLiteral("Nero");
            part.var_SKU = QStringLiteral("QZBLK20");
            if (pChangedEvery > 0 && (o * pParts + p) % pChangedEvery == 0)
                part.var_Slab = QStringLiteral("QZBLK20_0001");
            order.var_Parts.insert(QString::number(p + 1), part);
        }
        day.var_Orders.insert(QString::number(100000 + o), order);
        // This is refreshed after each insert, so it ends at the number of orders on that date.
        day.var_OrdersQty = int(day.var_Orders.size());
    }
    return snapshot;
}

// A date is flagged old when pPrevious has it; an order is old only when its date and its key both
// exist in pPrevious; each part takes its order's flag.
void flag(ManifestSnapshot& pNext, const ManifestSnapshot& pPrevious)
{
    for (auto date = pNext.begin(); date != pNext.end(); ++date) {
        const bool oldDate = pPrevious.contains(date.key());
        date->var_Flag = oldDate ? EIB_OLD : EIB_NEW;
        for (auto order = date->var_Orders.begin(); order != date->var_Orders.end(); ++order) {
            order->var_Flag = oldDate && pPrevious[date.key()].var_Orders.contains(order.key()) ? EIB_OLD : EIB_NEW;
            for (auto part = order->var_Parts.begin(); part != order->var_Parts.end(); ++part)
                part->var_Flag = order->var_Flag;
        }
    }
}

// For an even count this returns the upper of the two middle values, and 0 when there are no runs.
double median(QList<double> pValues)
{
    std::sort(pValues.begin(), pValues.end());
    return pValues.isEmpty() ? 0 : pValues.at(pValues.size() / 2);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = args.value(1, QStringLiteral("2000")).toInt();
    const int parts = args.value(2, QStringLiteral("10")).toInt();
    const int runs = args.value(3, QStringLiteral("3")).toInt();

    // The two snapshots differ only in the slabs set on 1 % of the parts, so the second pack
    // carries only those changes.
    ManifestSnapshot first = build(orders, parts, 0);
    // With an empty previous snapshot, every date, order and part is flagged new.
    flag(first, {});
    ManifestSnapshot second = build(orders, parts, 100);
    flag(second, first);

    QList<double> firstTimes;
    QList<double> changedTimes;
    int changedParts = 0;
    for (int run = 0; run < runs; ++run) {
        // A new page in each run means the first pack always lands on an empty page.
        Mode_Manifest page(nullptr);
        page.resize(1400, 800);
        page.func_LoadData();
        page.var_CBox_DisplayParts->setChecked(true);
        page.show();
        // Lets the work queued by showing the page finish before any timing starts.
        QApplication::processEvents();

        // The pack is built before the timer starts, so only the page applying it and the events
        // that pass delivers are counted.
        ManifestPack* pack = func_BuildManifestPack({}, first);
        QElapsedTimer timer;
        timer.start();
        page.slot_LoadData_FromThread(pack, nullptr);
        QApplication::processEvents();
        firstTimes.append(timer.nsecsElapsed() / 1e6);

        pack = func_BuildManifestPack(first, second);
        // Counts every part of each order in var_Changed; this is reset in each run, so the
        // printed figure comes from the last run.
        changedParts = 0;
        for (const ManifestDate& date : std::as_const(pack->var_Changed))
            for (const ManifestOrder& order : date.var_Orders)
                changedParts += int(order.var_Parts.size());
        timer.restart();
        page.slot_LoadData_FromThread(pack, nullptr);
        QApplication::processEvents();
        changedTimes.append(timer.nsecsElapsed() / 1e6);
    }
    QTextStream out(stdout);
    out << "orders " << orders << ", parts " << orders * parts << ", runs " << runs << "\n";
    out << "first pack: median " << QString::number(median(firstTimes), 'f', 1) << " ms\n";
    out << "1 % pack (" << changedParts << " parts changed): median "
        << QString::number(median(changedTimes), 'f', 1) << " ms\n";
    return 0;
}
