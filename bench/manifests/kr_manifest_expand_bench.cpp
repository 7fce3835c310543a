// The manifest tree opened by the user, on the real page shown offscreen:
// the context menu's "Expand All" (with "Expand Just One Manifest" unticked)
// over 100, 600 and 3,000 orders, and "Expand Manifest" on a date of 1,000
// and of 5,000 orders, each beside one measuring pass of the tree's columns
// over the rows then shown. Each time runs until the page has done all it
// queued (the columns fitted, the tree painted). Expand All should grow about
// linearly with the orders (600 within 8x of 100); opening a date should
// cost about one measuring pass.
//
//   QT_QPA_PLATFORM=offscreen kr_manifest_expand_bench [runs]
//
// A size whose Expand All took longer than 20 s is followed by no larger one.

#include "KR_ManifestSnapshot.h"
#include "Mode_Manifest.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QTextStream>
#include <QTreeView>

#include <algorithm>
#include <memory>

using namespace Manifests;

namespace
{
// pDates dates of pOrders orders each, one part an order; every 25th order
// suspended with a note, of a length that varies from date to date.
ManifestPack* buildPack(int pDates, int pOrders)
{
    ManifestSnapshot snapshot;
    const QDate first(2024, 1, 1);
    for (int d = 0; d < pDates; ++d) {
        ManifestDate& day = snapshot[first.addDays(d)];
        day.var_Flag = EIB_NEW;
        for (int o = 0; o < pOrders; ++o) {
            ManifestOrder order;
            order.var_Flag = EIB_NEW;
            order.var_Status = OS_PLANNED;
            order.var_PartsQty = 1;
            order.var_Materials = {QStringLiteral("Quartz")};
            order.var_Colours = {QStringLiteral("Nero")};
            order.var_FreeSizes = {QSize(2000, 600)};
            if (o % 25 == 24) {
                order.var_Suspend = OSP_SUSPENDED;
                order.var_SuspendUser = QStringLiteral("Olivia Office");
                order.var_SuspendDetails = QStringLiteral("Waiting for the customer's template").repeated(1 + d % 3);
            }
            ManifestPart part;
            part.var_Flag = EIB_NEW;
            part.var_Lenght = 2000;
            part.var_Width = 600;
            part.var_Thick = 20;
            part.var_Material = QStringLiteral("Quartz");
            part.var_Colour = QStringLiteral("Nero");
            order.var_Parts.insert(QStringLiteral("1"), part);
            day.var_Orders.insert(QString::number(100000 + d * 10000 + o), order);
        }
        day.var_OrdersQty = pOrders;
    }
    return func_BuildManifestPack({}, snapshot);
}

// Runs what the page and its views queued, and what that queues in turn.
void settle()
{
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

std::unique_ptr<Mode_Manifest> newPage(int pDates, int pOrders, bool pJustOne)
{
    auto page = std::make_unique<Mode_Manifest>(nullptr);
    page->resize(1400, 800);
    page->func_LoadData();
    page->show();
    settle();
    page->slot_LoadData_FromThread(buildPack(pDates, pOrders), nullptr);
    page->var_CBox_ExpandJustOneManifest->setChecked(pJustOne);
    settle();
    return page;
}

// Chooses the entry of the date row's context menu; the time until the page is idle again, in ms.
double choose(Mode_Manifest& pPage, const QModelIndex& pDate, const QString& pChoice)
{
    QTreeView* tree = pPage.var_TView_Manifests;
    tree->scrollTo(pDate);
    QAction* chosen = nullptr;
    Mode_Manifest::func_SetMenuRunner([&](QMenu* pMenu, const QPoint&) {
        for (QAction* action : pMenu->actions())
            if (action->text() == pChoice)
                chosen = action;
    });
    QElapsedTimer timer;
    timer.start();
    pPage.slot_CMenu_Manifests(tree->visualRect(pDate).center());
    Mode_Manifest::func_SetMenuRunner({});
    if (!chosen)
        return -1;
    chosen->trigger();
    settle();
    return timer.nsecsElapsed() / 1e6;
}

// One measuring pass of the tree's columns over the rows shown, in ms.
double measure(QTreeView* pTree)
{
    // The tree's own measure of a column, as its header asks it.
    const QAbstractItemView* view = pTree;
    QElapsedTimer timer;
    timer.start();
    int width = 0;
    for (int column = 0; column < pTree->header()->count(); ++column)
        width += std::max(view->sizeHintForColumn(column), pTree->header()->sectionSizeHint(column));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    return width > 0 ? elapsed : -1;
}

// One painting of the rows shown, in ms.
double paint(QTreeView* pTree)
{
    QElapsedTimer timer;
    timer.start();
    pTree->viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> pValues)
{
    std::sort(pValues.begin(), pValues.end());
    return pValues.isEmpty() ? 0 : pValues.at(pValues.size() / 2);
}

QString ms(double pValue) { return QString::number(pValue, 'f', 1) + QStringLiteral(" ms"); }
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("3")).toInt());
    QTextStream out(stdout);
    out << "runs " << runs << " (medians)\n";

    struct Shape
    {
        int dates;
        int orders;
    };
    QMap<int, double> expandAll;
    bool tooSlow = false;
    for (const Shape shape : {Shape{5, 20}, Shape{30, 20}, Shape{6, 100}, Shape{150, 20}}) {
        // The six dates of 100 orders stand beside the row of sizes.
        const bool row = shape.orders == 20;
        const int total = shape.dates * shape.orders;
        out << "Expand All, " << total << " orders in " << shape.dates << " dates: ";
        if (tooSlow && row) {
            out << "skipped\n";
            out.flush();
            continue;
        }
        auto page = newPage(shape.dates, shape.orders, false);
        QTreeView* tree = page->var_TView_Manifests;
        QList<double> times;
        QList<double> fits;
        bool slow = false;
        for (int run = 0; run < runs && !slow; ++run) {
            tree->collapseAll();
            settle();
            times.append(choose(*page, tree->model()->index(0, 0), QStringLiteral("Expand All")));
            fits.append(measure(tree));
            slow = times.last() > 20000;
        }
        const double time = median(times);
        if (row) {
            expandAll.insert(total, time);
            tooSlow = slow;
        }
        out << ms(time) << ", one measuring pass " << ms(median(fits)) << ", "
            << QString::number(time / median(fits), 'f', 1) << " passes' time\n";
        out.flush();
    }
    if (expandAll.contains(100) && expandAll.contains(600))
        out << "Expand All 600 / 100 orders: " << QString::number(expandAll.value(600) / expandAll.value(100), 'f', 1)
            << "x (linear 6x, at most 8x)\n";
    if (expandAll.contains(600) && expandAll.contains(3000))
        out << "Expand All 3000 / 600 orders: " << QString::number(expandAll.value(3000) / expandAll.value(600), 'f', 1)
            << "x (linear 5x)\n";

    for (const int orders : {1000, 5000}) {
        auto page = newPage(2, orders, true);
        QTreeView* tree = page->var_TView_Manifests;
        QList<double> times;
        QList<double> fits;
        QList<double> paints;
        for (int run = 0; run < runs; ++run) {
            tree->collapseAll();
            settle();
            times.append(choose(*page, tree->model()->index(1, 0), QStringLiteral("Expand Manifest")));
            fits.append(measure(tree));
            paints.append(paint(tree));
        }
        const double time = median(times);
        const double fit = median(fits);
        out << "Expand Manifest, a date of " << orders << " orders: " << ms(time) << ", one measuring pass " << ms(fit)
            << " (one painting " << ms(median(paints)) << "), expand / pass " << QString::number(time / fit, 'f', 2)
            << "\n";
        out.flush();
    }
    return 0;
}
