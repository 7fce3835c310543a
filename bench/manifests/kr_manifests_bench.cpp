// Timings of the manifest loader on a summary of N parts (10 parts an order,
// 50 orders a manifest date): the first load, then a reload with 1 % of the
// parts changed (a slab set), each split into the read of the view, the
// snapshot and the differences. Medians of --runs runs.
//
//   kr_manifests_bench [--parts 20000,100000] [--runs 3]
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env); it
// works in a scratch schema of its own and drops it at the end.

#include "KR_TestDb.h"
#include "KR_Thread_Manifest_Client.h"
#include "TQuenlow_NS.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using namespace Manifests;

namespace
{
// The connection and the scratch schema name are set once in main; exec puts var_Schema in place
// of %1 in every statement.
QSqlDatabase var_Db;
QString var_Schema;

// On failure this prints the driver's error and the first 200 characters of the statement; callers
// stop on false.
bool exec(const QString& pSql)
{
    QSqlQuery query(var_Db);
    if (!query.exec(pSql.arg(var_Schema))) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastError().text()), qPrintable(pSql.left(200)));
        return false;
    }
    return true;
}

bool seed(int pParts)
{
    // Dropping the table and the view first makes each part count start from an empty table in the
    // already created schema.
    if (!exec("DROP TABLE IF EXISTS %1.summary_rows") || !exec("DROP VIEW IF EXISTS %1.view_manifest_summary"))
        return false;
    // The view selects every column except id, so the loader reads the view while seed writes to
    // the table.
    if (!exec("CREATE TABLE %1.summary_rows (id INT PRIMARY KEY, manifest DATE NULL, `order` VARCHAR(45), "
              "part VARCHAR(45), sku VARCHAR(45), type VARCHAR(45), is_order INT, lenght DOUBLE, width DOUBLE, "
              "thick DOUBLE, minix_colours TEXT, slab VARCHAR(45), order_status VARCHAR(20), "
              "part_status VARCHAR(20), suspend_status VARCHAR(20), suspend_user VARCHAR(45), "
              "suspend_details VARCHAR(200), suspend_time DATETIME NULL)")
        || !exec("CREATE VIEW %1.view_manifest_summary AS SELECT manifest, `order`, part, sku, type, is_order, "
                 "lenght, width, thick, minix_colours, slab, order_status, part_status, suspend_status, "
                 "suspend_user, suspend_details, suspend_time FROM %1.summary_rows"))
        return false;
    const QDate first(2026, 1, 1);
    // Rows go in batches of 1,000 per INSERT: 2,500 parts give batches of 1,000, 1,000 and 500.
    for (int start = 0; start < pParts; start += 1000) {
        QStringList values;
        for (int i = start; i < qMin(pParts, start + 1000); ++i) {
            // Ten parts an order and 50 orders a date: i = 12345 gives order 101234, part 6, date
            // 2026-01-25, SKU-14, colours "Colour 14|Colour 15", length 1345 and slab SLAB-12345,
            // since 12345 % 3 == 0.
            const int order = i / 10;
            values << QStringLiteral("(%1,'%2','%3','%4','SKU-%5','TOP',1,%6,600,20,'Colour %5|Colour %7','%8',"
                                     "'RELEASED','ACTIVE','NONE','','',NULL)")
                          .arg(i)
                          .arg(first.addDays(order / 50).toString(Qt::ISODate))
                          .arg(100000 + order)
                          .arg(i % 10 + 1)
                          .arg(order % 20)
                          .arg(1000 + i % 2000)
                          .arg((order + 1) % 20)
                          .arg(i % 3 == 0 ? QStringLiteral("SLAB-%1").arg(i) : QString());
        }
        if (!exec("INSERT INTO %1.summary_rows VALUES " + values.join(',')))
            return false;
    }
    return true;
}

// The lookup covers SKU-0 to SKU-19 and Colour 0 to Colour 19, every SKU and colour that seed
// writes.
KR_StockLookupPtr stock()
{
    auto lookup = QSharedPointer<KR_StockLookup>::create();
    for (int i = 0; i < 20; ++i) {
        const QString colour = QStringLiteral("Colour %1").arg(i);
        lookup->var_BySku.insert(QStringLiteral("SKU-%1").arg(i), {QStringLiteral("Quartz"), colour, QString::number(i)});
        lookup->var_CodeByColour.insert(colour, QString::number(i));
        lookup->var_MaterialsByColour.insert(colour, {QStringLiteral("Quartz")});
        lookup->var_SKUsByColour.insert(colour, {QStringLiteral("SKU-%1").arg(i)});
    }
    return lookup;
}

// Milliseconds for each stage of one load; total orders the runs when taking the median.
struct Split
{
    double read = 0;
    double snapshot = 0;
    double diff = 0;
    double total() const { return read + snapshot + diff; }
};

// One load against pPrevious; pNext receives the new snapshot.
bool load(KR_Thread_Manifest_Client& pLoader, const KR_StockLookup& pStock, const ManifestSnapshot& pPrevious,
          ManifestSnapshot* pNext, Split* pSplit, int* pChanged)
{
    QElapsedTimer timer;
    timer.start();
    QList<SummaryRow> rows;
    QString error;
    if (!pLoader.func_ReadSummaryRows(&rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // The read figure covers only func_ReadSummaryRows; the snapshot figure covers clearing,
    // adding every row and completing; the diff figure covers building the pack.
    pSplit->read = timer.nsecsElapsed() / 1e6;
    timer.restart();
    pNext->clear();
    for (const SummaryRow& row : std::as_const(rows))
        func_AddSummaryRow(*pNext, pPrevious, row, pStock);
    func_CompleteSummary(*pNext);
    pSplit->snapshot = timer.nsecsElapsed() / 1e6;
    timer.restart();
    // The unique_ptr frees the pack when load returns, so packs do not pile up across runs.
    std::unique_ptr<ManifestPack> pack(func_BuildManifestPack(pPrevious, *pNext));
    pSplit->diff = timer.nsecsElapsed() / 1e6;
    *pChanged = 0;
    // Counts every part of each order in var_Changed, the figure printed beside the reload.
    for (const ManifestDate& date : std::as_const(pack->var_Changed))
        for (const ManifestOrder& order : date.var_Orders)
            *pChanged += int(order.var_Parts.size());
    return true;
}

Split median(QList<Split> pSplits)
{
    // The runs are sorted by total and the whole middle Split is returned, so its three stages
    // come from the same run. runs is at least 1, so the list is never empty.
    std::sort(pSplits.begin(), pSplits.end(), [](const Split& a, const Split& b) { return a.total() < b.total(); });
    return pSplits.at(pSplits.size() / 2);
}

void print(const char* pWhat, int pParts, const Split& pSplit)
{
    std::printf("%-22s %7d parts: read %8.1f ms  snapshot %8.1f ms  diff %7.1f ms  total %8.1f ms\n", pWhat, pParts,
                pSplit.read, pSplit.snapshot, pSplit.diff, pSplit.total());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"parts", "Part counts, comma-separated.", "list", "20000,100000"});
    parser.addOption({"runs", "Runs per figure.", "n", "3"});
    parser.process(app);
    const int runs = qMax(1, parser.value("runs").toInt());

    QString error;
    var_Db = KR_TestDb::open(QStringLiteral("bench"), QString(), &error);
    if (!var_Db.isOpen()) {
        std::fprintf(stderr, "No database: %s\n", qPrintable(error));
        return 1;
    }
    // The scratch schema is dropped and created again, so data left from an earlier run is gone
    // before seeding.
    var_Schema = KR_TestDb::schema() + QStringLiteral("_manifests_bench");
    if (!exec("DROP DATABASE IF EXISTS %1") || !exec("CREATE DATABASE %1"))
        return 1;
    // Both are set before the loader is constructed, so its named connection works in the scratch
    // schema.
    TQuenlow_NS::var_DatabaseName = var_Schema;
    KR_TestDb::open(KR_Thread_Manifest_Client::var_ConnectionName, var_Schema, &error);
    const KR_StockLookupPtr lookup = stock();
    KR_Thread_Manifest_Client loader(lookup);

    int status = 0;
    for (const QString& count : parser.value("parts").split(',')) {
        const int parts = count.toInt();
        // A count that does not parse, or is zero or less, stops the loop with status 1; the
        // schema is still dropped at the end.
        if (parts <= 0 || !seed(parts)) {
            status = 1;
            break;
        }
        QList<Split> firsts, reloads;
        int changed = 0;
        for (int run = 0; run < runs; ++run) {
            // Clears the slab of every row whose id % 100 == 1 before each run, so every first
            // load reads the same data.
            if (!exec(QStringLiteral("UPDATE %1.summary_rows SET slab = '' WHERE id % 100 = 1")))
                return 1;
            ManifestSnapshot first, second;
            Split split;
            if (!load(loader, *lookup, {}, &first, &split, &changed))
                return 1;
            firsts << split;
            // 1 % of the parts get a slab.
            if (!exec(QStringLiteral("UPDATE %1.summary_rows SET slab = CONCAT('NEW-', id) WHERE id % 100 = 1")))
                return 1;
            // The reload is diffed against the first snapshot of the same run, so the pack holds
            // only the orders whose slabs changed.
            if (!load(loader, *lookup, first, &second, &split, &changed))
                return 1;
            reloads << split;
        }
        print("first load", parts, median(firsts));
        print("reload, 1 % changed", parts, median(reloads));
        // changed is overwritten by every load, so this prints the reload count of the last run.
        std::printf("%-22s %7d parts: %d changed parts in the pack\n", "", parts, changed);
    }
    // Reached after every count has run or after the loop breaks, and removes the scratch schema.
    exec("DROP DATABASE IF EXISTS %1");
    return status;
}
