// Timings of the slab stock with N slabs (5000 by default):
//  - the import of both storages' stock files (read, write of table slabs
//    in one transaction, reload of the server's model), beside its anchor:
//    MariaDB's LOAD DATA of both files into tables like slabs;
//  - the import from the storage view over ODBC (needs socat, odbc-mariadb
//    and rights to create the database "dbo" and a user);
//  - the slab-stock model's first fill and in-place reload with the
//    server's cells and with the GUI programs' cells;
//  - the first fill with 1, 4 and 16 times the slabs, beside a plain loop
//    that copies the rows of the same query into a vector.
//
//   kr_stock_bench [--slabs 5000] [--runs 5]
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).

#include "KR_LoadDataAnchor.h"
#include "KR_Model_SlabStock.h"
#include "KR_ServerTestKit.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_StockSettings.h"
#include "KR_Thread_Stock.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace KR_ServerTestKit;

namespace
{
// The median of pRuns timings of pWork, in milliseconds.
double median(int pRuns, const std::function<void()>& pPrepare, const std::function<bool()>& pWork)
{
    QList<double> times;
    for (int i = 0; i < pRuns; ++i) {
        pPrepare();
        QElapsedTimer timer;
        timer.start();
        if (!pWork())
            return -1;
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// One figure of medians(): what to prepare untimed, and the timed work.
struct Turn
{
    std::function<void()> var_Prepare;
    std::function<bool()> var_Work;
};

// The medians of pRuns timings of each of pTurns, in milliseconds, taken in
// turn: every run times each of them once, each run starting one further
// down the list, so that each figure is taken first, second and so on in
// as many runs (the one taken first after the work of another finds the
// memory that work freed). -1 for a figure whose work failed.
QList<double> medians(int pRuns, const QList<Turn>& pTurns)
{
    QList<QList<double>> times(pTurns.size());
    for (int i = 0; i < pRuns; ++i) {
        for (qsizetype step = 0; step < pTurns.size(); ++step) {
            const qsizetype turn = (i + step) % pTurns.size();
            pTurns.at(turn).var_Prepare();
            QElapsedTimer timer;
            timer.start();
            const bool done = pTurns.at(turn).var_Work();
            times[turn] << (done ? timer.nsecsElapsed() / 1e6 : -1);
        }
    }
    QList<double> result;
    for (QList<double>& figure : times) {
        std::sort(figure.begin(), figure.end());
        result << (figure.contains(-1) ? -1 : figure.at(figure.size() / 2));
    }
    return result;
}

void print(const char* pWhat, int pSlabs, double pMs)
{
    std::printf("%-52s %6d slabs: %9.1f ms\n", pWhat, pSlabs, pMs);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("slabs"), QStringLiteral("slabs in the catalogue"), QStringLiteral("n"), QStringLiteral("5000")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("runs per figure (median)"), QStringLiteral("n"), QStringLiteral("5")});
    parser.process(app);
    const int slabs = parser.value(QStringLiteral("slabs")).toInt();
    const int runs = qMax(1, parser.value(QStringLiteral("runs")).toInt());

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krstockbench_")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    schema.exec(QStringLiteral("INSERT INTO materials (id, name, sku_template) VALUES (1, 'QUARTZ', 'Q*'), (2, 'CERAMIC', 'C*')"));
    schema.exec(QStringLiteral("INSERT INTO colours (id, code, minix, name, sorting) VALUES (1, 'WHT', 'W', 'White', 1), "
                               "(2, 'BLK', 'B', 'Black', 2), (3, 'GRY', 'G', 'Grey', 3)"));
    const auto sku = [](int pSlab) { return QStringLiteral("SKU%1").arg(pSlab, 6, 10, QLatin1Char('0')); };
    // Slabs pFrom to pTo - 1 into table slabs.
    const auto addSlabs = [&](int pFrom, int pTo) {
        QStringList values;
        for (int i = pFrom; i < pTo; ++i)
            values << QStringLiteral("('%1', %2, %3, 3050, 1440, %4)").arg(sku(i)).arg(1 + i % 2).arg(1 + i % 3).arg(i % 2 ? 20 : 30);
        if (!values.isEmpty())
            schema.exec(QStringLiteral("INSERT INTO slabs (sku, material_id, colour_id, lenght, width, thickness) VALUES ")
                        + values.join(','));
    };
    QByteArray file1;
    QByteArray file2;
    for (int i = 0; i < slabs; ++i) {
        file1 += QStringLiteral("%1;%2;0;;3050.04;1440;20\r\n").arg(sku(i)).arg(i % 7).toUtf8();
        file2 += QStringLiteral("%1;%2;0;;3050;1440;20\r\n").arg(sku(i)).arg(i % 5).toUtf8();
    }
    addSlabs(0, slabs);

    QTemporaryDir folder;
    const auto write = [&](const QString& pName, const QByteArray& pText) {
        QFile out(folder.filePath(pName));
        out.open(QIODevice::WriteOnly);
        out.write(pText);
    };
    write(QStringLiteral("Storage1.csv"), file1);
    write(QStringLiteral("Storage2.csv"), file2);
    QSettings ini(folder.filePath(QStringLiteral("Module.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("STORAGE/Folder/CSV"), folder.path());
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &ini);
    TQuenlow_NS::var_DatabaseName = schema.name();
    KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow_Server"), schema.name()).close();
    KR_StockSettings::set(KR_StockSettings::files());
    KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;

    {
        // Alternate storage 2's file between two of other figures, so that
        // every run writes every row; each file is read once before the
        // runs, so that the runs find them settled and do not wait.
        write(QStringLiteral("Storage2b.csv"), file1);
        const auto storage2 = [](const QString& pName) {
            KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/SCHELLING_STOCK/Storage2/FileName"), pName);
        };
        KR_Thread_Stock worker;
        worker.slot_Start();
        storage2(QStringLiteral("Storage2b.csv"));
        worker.slot_UpdateStock_FromFiles();
        int run = 0;
        const double import =
            median(runs, [&] { storage2(run++ % 2 ? QStringLiteral("Storage2.csv") : QStringLiteral("Storage2b.csv")); },
                   [&] { return worker.slot_UpdateStock_FromFiles(); });
        print("import from files (both storages, model too)", slabs, import);
        worker.slot_Stop();

        // Its anchor: both files bulk-loaded into tables like slabs.
        const auto load = [&](const QString& pName, const QString& pTable, const char* pStock) {
            return KR_LoadDataAnchor::Load{folder.filePath(pName), pTable,
                                           QStringLiteral("FIELDS TERMINATED BY ';' LINES TERMINATED BY '\\r\\n' "
                                                          "(sku, %1, @quantity, @dash, lenght, width, thickness) "
                                                          "SET material_id = 1, colour_id = 1")
                                               .arg(QLatin1String(pStock))};
        };
        QString mode;
        QString anchorError;
        const double anchor = KR_LoadDataAnchor::median(
            schema.name(),
            {QStringLiteral("DROP TABLE IF EXISTS bench_anchor_slabs_1, bench_anchor_slabs_2"),
             QStringLiteral("CREATE TABLE bench_anchor_slabs_1 LIKE slabs"), QStringLiteral("CREATE TABLE bench_anchor_slabs_2 LIKE slabs")},
            {load(QStringLiteral("Storage1.csv"), QStringLiteral("bench_anchor_slabs_1"), "stock_1"),
             load(QStringLiteral("Storage2.csv"), QStringLiteral("bench_anchor_slabs_2"), "stock_2")},
            runs, &mode, &anchorError);
        schema.exec(QStringLiteral("DROP TABLE IF EXISTS bench_anchor_slabs_1, bench_anchor_slabs_2"));
        if (anchor < 0) {
            std::printf("anchor: LOAD DATA failed: %s\n", qPrintable(anchorError));
        } else {
            print(qPrintable(QStringLiteral("anchor: %1 of both files").arg(mode)), slabs, anchor);
            std::printf("%-52s %6d slabs: %9.1f x\n", "import / anchor", slabs, import / anchor);
        }
        std::fflush(stdout);
    }

    const QString query = QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(schema.name());
    QSqlDatabase db = KR_TestDb::open(QStringLiteral("bench"), schema.name());
    for (const auto type : {KR_Static_NS::CONSOLE_SERVER, KR_Static_NS::GUI_CLIENT}) {
        KR_Static::var_AppType = type;
        const bool gui = type == KR_Static_NS::GUI_CLIENT;
        std::unique_ptr<KR_SqlQueryModel_SlabStock> model;
        print(gui ? "model first fill (GUI cells)" : "model first fill (server cells)", slabs,
              median(runs, [&] { model = std::make_unique<KR_SqlQueryModel_SlabStock>(); },
                     [&] { return model->func_SetQuery(db, query); }));
        int run = 0;
        print(gui ? "model in-place reload (GUI cells)" : "model in-place reload (server cells)", slabs,
              median(runs, [&] { schema.exec(QStringLiteral("UPDATE slabs SET stock_1 = stock_1 + %1").arg(run++ % 2 ? 1 : -1)); },
                     [&] { return model->func_SetQuery(db, QString()); }));
    }

    // The first fill as the catalogue grows, beside its anchor: the same
    // query's rows copied into a vector by a plain loop. The three figures
    // are taken in turn, run by run, so that each sees the same conditions
    // (the first runs after adding slabs find the database still busy with
    // them); each starts with the model of the one before gone.
    for (const int factor : {1, 4, 16}) {
        addSlabs(slabs * (factor == 16 ? 4 : 1), slabs * factor);
        const int count = slabs * factor;
        const QString name = QStringLiteral("%1x").arg(factor);
        std::unique_ptr<KR_SqlQueryModel_SlabStock> model;
        const auto fill = [&](KR_Static_NS::AppType pType) {
            return Turn{[&, pType] {
                            KR_Static::var_AppType = pType;
                            model = std::make_unique<KR_SqlQueryModel_SlabStock>();
                        },
                        [&] { return model->func_SetQuery(db, query) && model->func_GetSlabModel()->rowCount() == count; }};
        };
        const QList<double> times = medians(
            runs, {Turn{[&] { model.reset(); },
                        [&] {
                            QSqlQuery result(db);
                            if (!result.exec(query))
                                return false;
                            const int fields = result.record().count();
                            std::vector<QList<QVariant>> rows;
                            while (result.next()) {
                                QList<QVariant> cells;
                                cells.reserve(fields);
                                for (int field = 0; field < fields; ++field)
                                    cells << result.value(field);
                                rows.push_back(std::move(cells));
                            }
                            return int(rows.size()) == count;
                        }},
                   fill(KR_Static_NS::CONSOLE_SERVER), fill(KR_Static_NS::GUI_CLIENT)});
        model.reset();
        print(qPrintable(name + QStringLiteral(" plain copy of the rows into a vector")), count, times.at(0));
        print(qPrintable(name + QStringLiteral(" model first fill (server cells)")), count, times.at(1));
        print(qPrintable(name + QStringLiteral(" model first fill (GUI cells)")), count, times.at(2));
    }
    schema.exec(QStringLiteral("DELETE FROM slabs WHERE sku >= '%1'").arg(sku(slabs)));

    // The storage view over ODBC.
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so");
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty() || !QFile::exists(driver)) {
        std::printf("view import skipped: socat or the MariaDB ODBC driver is missing\n");
        return 0;
    }
    write(QStringLiteral("odbcinst.ini"), QStringLiteral("[SQL Server]\nDriver=%1\n").arg(driver).toUtf8());
    qputenv("ODBCSYSINI", folder.path().toLocal8Bit());
    schema.exec(QStringLiteral("DROP DATABASE IF EXISTS dbo"));
    schema.exec(QStringLiteral("CREATE DATABASE dbo"));
    schema.exec(QStringLiteral("CREATE TABLE dbo.boards (code VARCHAR(32), L DOUBLE, W DOUBLE, T DOUBLE, Stored INT)"));
    schema.exec(QStringLiteral("CREATE VIEW dbo.vBoardsDropsStatus AS SELECT code, L, W, T, Stored FROM dbo.boards"));
    schema.exec(QStringLiteral("INSERT INTO dbo.boards SELECT sku, lenght, width, thickness, 3 FROM %1.slabs").arg(schema.name()));
    schema.exec(QStringLiteral("DROP USER IF EXISTS 'kr_bench_odbc'@'127.0.0.1'"));
    schema.exec(QStringLiteral("CREATE USER 'kr_bench_odbc'@'127.0.0.1' IDENTIFIED BY 'bench;pw'"));
    schema.exec(QStringLiteral("GRANT SELECT ON dbo.* TO 'kr_bench_odbc'@'127.0.0.1'"));
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("TCP-LISTEN:3306,bind=127.0.0.2,reuseaddr,fork"),
                                          QStringLiteral("TCP:%1:%2").arg(KR_TestDb::host()).arg(KR_TestDb::port())});
    socat.waitForStarted(5000);
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), 3306);
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
    KR_StockSettings::set({{"SLABSTOCK/SlabStock/Source", "WINSTORE_STOCK"},
                           {"WINSTORE_STOCK/Storage1/Active", "true"},
                           {"WINSTORE_STOCK/Storage1/Server", "127.0.0.2"},
                           {"WINSTORE_STOCK/Storage1/Database", "dbo"},
                           {"WINSTORE_STOCK/Storage1/User", "kr_bench_odbc"},
                           {"WINSTORE_STOCK/Storage1/Password", "bench;pw"},
                           {"WINSTORE_STOCK/Koef_Lenght", "1"},
                           {"WINSTORE_STOCK/Koef_Width", "1"},
                           {"WINSTORE_STOCK/Koef_Thickness", "1"}});
    {
        KR_Thread_Stock worker;
        worker.slot_Start();
        int run = 0;
        print("import from the view (storage 1, model too)", slabs,
              median(runs, [&] { schema.exec(QStringLiteral("UPDATE dbo.boards SET Stored = %1").arg(run++ % 2 ? 3 : 4)); },
                     [&] { return worker.slot_UpdateStock_FromSqlServer(); }));
        worker.slot_Stop();
    }
    socat.terminate();
    socat.waitForFinished(5000);
    schema.exec(QStringLiteral("DROP DATABASE IF EXISTS dbo"));
    schema.exec(QStringLiteral("DROP USER IF EXISTS 'kr_bench_odbc'@'127.0.0.1'"));
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    TQuenlow_NS::func_ClearSqlModels();
    schema.drop();
    return 0;
}
