// Manifest worker benchmark, debounce 0: the time from a manifest file
// appearing in the watched folder to 1002 at a client, for a 300-order file
// and files of 10,000 and 40,000 lines, each large one beside its anchor
// (MariaDB's LOAD DATA of the same file into a table like orders), and the
// 1004 round trip, idle and while each large file is imported.
//
//   KR_SOURCE_DIR=<source> KR_BIN_DIR=<build>/bin kr_manifest_bench [--rounds 200]
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).
// Creates a schema of its own with the demo plant and starts the server on it.

#include "KR_LoadDataAnchor.h"
#include "KR_ServerTestKit.h"

#include <QCommandLineParser>
#include <QSettings>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace KR_ServerTestKit;

namespace
{
void func_Print(const QString& pText)
{
    std::printf("%s\n", pText.toLocal8Bit().constData());
    std::fflush(stdout);
}

double func_Percentile(QList<double> pValues, double pFraction)
{
    if (pValues.isEmpty())
        return 0;
    std::sort(pValues.begin(), pValues.end());
    const int index = std::min<int>(pValues.size() - 1, static_cast<int>(pFraction * (pValues.size() - 1) + 0.5));
    return pValues.at(index);
}

QByteArray func_Manifest(int pOrders, int pFirst)
{
    QByteArray text = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
    for (int i = 0; i < pOrders; ++i)
        text += QStringLiteral("P1;%1;KITCHEN;B%2;Customer;ARCTIC WHITE|NERO;PLANNED\r\n").arg(i % 9).arg(pFirst + i).toUtf8();
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("Idle 1004 round trips."), QStringLiteral("n"), QStringLiteral("200")});
    parser.process(app);
    const int rounds = parser.value(QStringLiteral("rounds")).toInt();

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krmfbench_")), &error)) {
        func_Print(QStringLiteral("schema: ") + error);
        return 1;
    }
    if (!schema.applyDemo(&error)) {
        func_Print(QStringLiteral("demo data failed: ") + error);
        return 1;
    }
    schema.exec(QStringLiteral("UPDATE module_settings SET `value` = '0' WHERE `key` = 'TIMERS/MANIFEST_THREAD/ManifestCsv'"));
    const QString instance = uniqueName(QStringLiteral("mfb"));
    schema.addInstance(instance);
    schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users").arg(sqlText(instance)));
    schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                    .arg(sqlText(instance), sqlText(schema.name())));
    const QDate today = schema.value(QStringLiteral("SELECT CURDATE()")).toDate();

    QTemporaryDir network;
    const QString folder = network.filePath(QStringLiteral("manifests"));
    const QString staging = network.filePath(QStringLiteral("staging"));
    QDir().mkpath(folder);
    QDir().mkpath(staging);
    ServerRun run;
    run.instance = instance;
    run.database = schema.name();
    run.writeFiles();
    {
        QSettings ini(run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("MODE_MANIFEST/Folder/CSV"), folder);
    }
    if (!run.start() || run.waitListening() == 0) {
        func_Print(QStringLiteral("server did not start:\n") + run.logText());
        return 1;
    }
    TestPeer peer;
    const auto accepted = peer.login(run.port, instance, QStringLiteral("office"));
    if (!accepted || accepted->command != 2) {
        func_Print(QStringLiteral("login failed"));
        return 1;
    }

    // Frames are read in one place, which notes when each 1002 arrives.
    QElapsedTimer clock;
    clock.start();
    qint64 last1002 = -1;
    auto waitFor = [&](int pCommand) {
        for (;;) {
            const auto frame = peer.next(600000);
            if (!frame)
                return false;
            if (frame->command == 1002)
                last1002 = clock.nsecsElapsed();
            if (frame->command == pCommand)
                return true;
        }
    };

    // Writes the file beside the folder and moves it in; the time until its
    // 1002 arrives, in ms.
    auto import = [&](const QString& pName, const QByteArray& pContent, const std::function<void()>& pWhile) {
        QFile file(staging + QLatin1Char('/') + pName);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(pContent);
        file.close();
        const qint64 start = clock.nsecsElapsed();
        QFile::rename(file.fileName(), folder + QLatin1Char('/') + pName);
        if (pWhile)
            pWhile();
        if (last1002 < start && !waitFor(1002))
            return -1.0;
        return double(last1002 - start) / 1e6;
    };
    auto name = [](const QDate& pDate) { return pDate.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" ManifestQuartz.csv"); };

    // 1004 round trips of one reservation request (the answer comes to the requester).
    const QByteArray request = today.toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + "|100240|1";
    auto roundTrip = [&]() {
        const qint64 start = clock.nsecsElapsed();
        peer.send(1004, request);
        return waitFor(1004) ? double(clock.nsecsElapsed() - start) / 1e6 : -1.0;
    };

    for (int i = 0; i < 20; ++i)
        roundTrip(); // warm-up
    QList<double> idle;
    for (int i = 0; i < rounds; ++i)
        idle.append(roundTrip());
    func_Print(QStringLiteral("1004 round trip idle (%1): p50 %2 ms, p99 %3 ms")
                   .arg(rounds)
                   .arg(func_Percentile(idle, 0.5), 0, 'f', 2)
                   .arg(func_Percentile(idle, 0.99), 0, 'f', 2));

    for (int i = 0; i < 3; ++i) {
        const double ms = import(name(today.addDays(100 + i)), func_Manifest(300, 1000 * i), {});
        func_Print(QStringLiteral("300-order manifest, file to 1002: %1 ms").arg(ms, 0, 'f', 1));
    }

    // The large files, each beside its anchor (the same bytes bulk-loaded
    // into a table of the orders' shape), with reservations sent one after
    // another for as long as the import runs.
    for (const int lines : {10000, 40000}) {
        const QDate date = today.addDays(lines == 10000 ? 200 : 201);
        const QByteArray content = func_Manifest(lines, 100000);
        const QString anchorFile = staging + QStringLiteral("/anchor.csv");
        {
            QFile file(anchorFile);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(content);
        }
        QString mode;
        QString anchorError;
        const double anchor = KR_LoadDataAnchor::median(
            schema.name(),
            {QStringLiteral("DROP TABLE IF EXISTS bench_anchor_orders"), QStringLiteral("CREATE TABLE bench_anchor_orders LIKE orders")},
            {{anchorFile, QStringLiteral("bench_anchor_orders"),
              QStringLiteral("FIELDS TERMINATED BY ';' LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES "
                             "(@plan, @run, type, `order`, @customer, minix_colours, status) SET manifest = '%1'")
                  .arg(date.toString(QStringLiteral("yyyy-MM-dd")))}},
            3, &mode, &anchorError);
        schema.exec(QStringLiteral("DROP TABLE IF EXISTS bench_anchor_orders"));
        QFile::remove(anchorFile);

        QList<double> during;
        const double ms = import(name(date), content, [&]() {
            const qint64 start = clock.nsecsElapsed();
            // Round trips until the import's 1002 has come (at most 10 minutes).
            while (last1002 < start && clock.nsecsElapsed() - start < 600000000000LL) {
                const double trip = roundTrip();
                if (trip < 0)
                    break;
                during.append(trip);
            }
        });
        func_Print(QStringLiteral("%1-line manifest, file to 1002: %2 ms (%3 ms per line)")
                       .arg(lines)
                       .arg(ms, 0, 'f', 0)
                       .arg(ms / lines, 0, 'f', 3));
        if (anchor < 0)
            func_Print(QStringLiteral("  anchor: LOAD DATA failed: ") + anchorError);
        else
            func_Print(QStringLiteral("  anchor: %1 of the same file into a table like orders: %2 ms; import / anchor: %3x")
                           .arg(mode)
                           .arg(anchor, 0, 'f', 1)
                           .arg(ms / anchor, 0, 'f', 1));
        func_Print(QStringLiteral("  1004 round trip during that import (%1): p50 %2 ms, max %3 ms")
                       .arg(during.size())
                       .arg(func_Percentile(during, 0.5), 0, 'f', 1)
                       .arg(func_Percentile(during, 1.0), 0, 'f', 1));
    }

    run.signal(SIGTERM);
    run.waitFinished();
    return 0;
}
