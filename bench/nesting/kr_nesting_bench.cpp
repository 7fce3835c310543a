// Time from a nesting reservation answer to the filled nesting lists: an answer
// of --parts parts in --orders orders (7 in 10 worktops, the rest upstands),
// each with its drawing, loaded by the nesting page (database reads, drawing
// look-ups, the nesting list and the derived strip lists). Median of --runs runs.
//
//   kr_nesting_bench [--parts 500] [--orders 50] [--runs 5]
//
// Needs the test database with the demo plant (KR_TEST_DB_* as printed by
// scripts/db.sh env); its orders go under a manifest date of its own, removed
// at the start and at the end.

#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_Strips.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "Mode_Nesting.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{
// The SQL text in this file repeats this date as a literal, and both are needed for the same rows,
// so they must change together.
const QDate kDate(2099, 12, 30);

bool exec(const QString& pSql)
{
    // Every statement runs on the MySQL_Bench connection. A failure prints the error and the first
    // 200 characters of the statement.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_Bench")));
    if (!query.exec(pSql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(query.lastError().text()), qPrintable(pSql.left(200)));
        return false;
    }
    return true;
}

bool removeOrders()
{
    // Orders go first, then their manifest. Because of the && the manifest delete runs only if the
    // orders delete succeeded.
    return exec(QStringLiteral("DELETE FROM orders WHERE manifest = '2099-12-30'"))
           && exec(QStringLiteral("DELETE FROM manifests WHERE manifest = '2099-12-30'"));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("parts"), QStringLiteral("parts in the answer"), QStringLiteral("n"), QStringLiteral("500")});
    parser.addOption({QStringLiteral("orders"), QStringLiteral("orders in the answer"), QStringLiteral("n"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("runs"), QStringLiteral("n"), QStringLiteral("5")});
    parser.process(app);
    // Parts is not clamped, so zero or a negative value writes no parts and no drawings.
    const int parts = parser.value(QStringLiteral("parts")).toInt();
    // At least one order, which keeps i % orders below from dividing by zero; at least one run, so
    // the median has a value.
    const int orders = qMax(1, parser.value(QStringLiteral("orders")).toInt());
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    QString error;
    // The || stops at the first failed connection, and error then holds that connection's message.
    if (!KR_TestDb::open(QStringLiteral("MySQL_Bench"), KR_TestDb::schema(), &error).isOpen()
        || !KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error).isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
    KR_MessageBox::func_SetHandler(
        [](KR_MessageBox::Kind, const QString&, const QString& pText, QMessageBox::StandardButtons) {
            std::fprintf(stderr, "box: %s\n", qPrintable(pText));
            return QMessageBox::Ok;
        });

    // The temporary folder holds the orders tree, the settings file and the Sessions folder.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("orders"));
    QSettings settings(dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("NETWORK/Folder/Orders"), folder);
    settings.setValue(QStringLiteral("MODE_NESTING/Folder/Local/NestingData"), dir.path());
    settings.setValue(QStringLiteral("MODE_NESTING/Folder/Local/Sessions"), QStringLiteral("Sessions"));
    QDir().mkpath(dir.filePath(QStringLiteral("Sessions")));
    // The page's settings lookups under TovikQuenlow reach this local file; the entry is removed
    // before return because settings is destroyed with main.
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
    KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(QStringLiteral("NESTING/SawBladeThickness")), 4);
    KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(QStringLiteral("NESTING/UPSTANDS/ExtraSpace")), 20);

    // Rows left by an earlier run that broke off are removed before the manifest is inserted
    // again.
    if (!removeOrders() || !exec(QStringLiteral("INSERT INTO manifests (manifest, csv_time) VALUES ('2099-12-30', UTC_TIMESTAMP())")))
        return 1;
    QStringList orderRows;
    for (int order = 0; order < orders; ++order)
        orderRows << QStringLiteral("('2099-12-30','B%1','KITCHEN','ARCTIC WHITE','PLANNED',0)").arg(900000 + order);
    if (!exec(QStringLiteral("INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed) VALUES ")
              + orderRows.join(QLatin1Char(','))))
        return 1;
    Nesting::KR_MAP_MANIFESTS map;
    QStringList partRows;
    const QString dateText = kDate.toString(QStringLiteral("dd-MM-yyyy"));
    // With 50 orders, part 123 goes to order B900023 with name P2. Since 123 % 10 = 3, it is a
    // worktop of 2000 by 620, and being odd it takes QZWHT20.
    for (int i = 0; i < parts; ++i) {
        const QString order = QStringLiteral("B%1").arg(900000 + i % orders);
        const QString part = QStringLiteral("P%1").arg(i / orders);
        // i % 10 of 7, 8 or 9 marks an upstand, three in ten; an upstand's length is 400 + i % 900
        // with width 100.
        const bool upstand = i % 10 >= 7;
        // Per the column list, the fixed values are thickness 20, ab polish 1, the other edges 0
        // and route JET; ifs joins order and part, e.g. IFSB900023P2.
        partRows << QStringLiteral("('%1','%2','%3','%4',%5,%6,20,1,0,0,0,'IFS%1%2','JET')")
                        .arg(order, part, upstand ? QStringLiteral("UPSTAND") : QStringLiteral("WORKTOP"),
                             i % 2 ? QStringLiteral("QZWHT20") : QStringLiteral("QZCAL20"))
                        .arg(upstand ? 400 + i % 900 : 2000)
                        .arg(upstand ? 100 : 620);
        // The manifest map lists every part under its date and order; func_BuildManifestMap turns
        // it into the answer text.
        map[kDate][order].append(part);
        QDir().mkpath(QStringLiteral("%1/%2/%3").arg(folder, dateText, order));
        // The drawing is order/order.part.dxf under the date folder and holds only a DXF
        // end-of-file group.
        QFile drawing(QStringLiteral("%1/%2/%3/%3.%4.dxf").arg(folder, dateText, order, part));
        if (!drawing.open(QIODevice::WriteOnly))
            return 1;
        drawing.write("  0\r\nEOF\r\n");
    }
    // The derived table's first SELECT names the columns with dummy values. That dummy row's empty
    // order matches no order of the manifest, so the JOIN drops it and only the VALUES rows are
    // inserted.
    if (!exec(QStringLiteral("INSERT INTO order_parts (order_id, part, type, sku, lenght, width, thick, ab_polished, "
                             "bc_polished, cd_polished, ad_polished, ifs, default_path) "
                             "SELECT o.id, d.part, d.type, d.sku, d.lenght, d.width, d.thick, d.ab, d.bc, d.cd, d.ad, "
                             "d.ifs, d.route FROM (SELECT '' AS `order`, '' AS part, '' AS type, '' AS sku, 0 AS lenght, "
                             "0 AS width, 0 AS thick, 0 AS ab, 0 AS bc, 0 AS cd, 0 AS ad, '' AS ifs, '' AS route "
                             "UNION ALL VALUES ")
              + partRows.join(QLatin1Char(','))
              + QStringLiteral(") d JOIN orders o ON o.`order` = d.`order` AND o.manifest = '2099-12-30'")))
        return 1;

    // Slab stock and part types are loaded once, before the page exists.
    TQuenlow_NS::func_LoadModel_SlabsStock(&app, TQuenlow_NS::LOADER_OFFICE_CLIENT);
    TQuenlow_NS::func_LoadModel_PartTypes(&app);
    QByteArray text;
    TQuenlow_NS::func_BuildManifestMap(map, text);

    QList<qint64> times;
    int rows = 0;
    int strips = 0;
    {
        // The block destroys the page before removeOrders and before the settings entry is
        // removed.
        Mode_Nesting page(nullptr);
        page.func_LoadData();
        for (int run = 0; run < runs; ++run) {
            // Cleared before each run, so every answer loads into empty lists.
            page.func_ClearNesting();
            // Each run gets its own copy of the unchanged text; the copy is what is printed if not
            // all parts loaded.
            QByteArray answer = text;
            QElapsedTimer timer;
            timer.start();
            const bool all = page.func_ReservationAnswer(answer);
            // Stored in microseconds and printed in milliseconds.
            times << timer.nsecsElapsed() / 1000;
            // Rows and strips keep the last run's counts.
            rows = page.var_Model_Nesting->rowCount();
            strips = page.var_Model_Strips->rowCount();
            if (!all)
                std::fprintf(stderr, "not all parts loaded: %s\n", answer.left(200).constData());
        }
        page.func_UtilizeMode();
    }
    removeOrders();
    // Sorted, so index size/2 is the median: with 5 runs it is the third time; with 4 runs, the
    // upper of the two middle times.
    std::sort(times.begin(), times.end());
    std::printf("answer of %d parts in %d orders -> %d rows, %d strips: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                parts, orders, rows, strips, times.at(times.size() / 2) / 1000.0, times.first() / 1000.0,
                times.last() / 1000.0, runs);
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    // An empty handler is set before the program ends.
    KR_MessageBox::func_SetHandler({});
    return 0;
}
