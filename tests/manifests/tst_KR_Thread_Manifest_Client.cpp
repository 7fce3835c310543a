/*
 * Runs KR_Thread_Manifest_Client in its own thread against a scratch database schema with the two
 * views the loader reads, and checks the packs it emits. initTestCase builds the schema and a
 * stock lookup and then starts the thread, and that start produces the first load without a
 * request. Later loads are asked for through queued slot_LoadData with a bit value: 1 for
 * manifests, 2 for activity, 3 for both, 0 for neither. nextPacks takes each answer from
 * signal_Manifests. The tests run in order, each comparing against the snapshot the previous one
 * left. A message handler records every log line so the failure summaries can be checked.
 */
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "KR_Thread_Manifest_Client.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

using namespace Manifests;

namespace
{
// Every message written while the test runs, from any thread.
QMutex gLogMutex;
QStringList gLog;
QtMessageHandler gPreviousHandler = nullptr;

// Copies the text under the mutex, since the loader thread logs too. It releases the lock before
// passing the message on to the handler installed before it, so output still appears as usual.
void recordMessage(QtMsgType pType, const QMessageLogContext& pContext, const QString& pText)
{
    {
        const QMutexLocker locker(&gLogMutex);
        gLog.append(pText);
    }
    gPreviousHandler(pType, pContext, pText);
}

// Returns a copy of the lines logged from index pFrom on, taken under the lock.
QStringList logSince(qsizetype pFrom)
{
    const QMutexLocker locker(&gLogMutex);
    return gLog.mid(pFrom);
}

qsizetype logSize()
{
    const QMutexLocker locker(&gLogMutex);
    return gLog.size();
}

// The loader's summaries: short, so that a test sees them.
const qint64 kSummaryPeriodMs = 1500;
} // namespace

// The manifest loader against its own scratch schema, in its own thread.
class tst_KR_Thread_Manifest_Client : public QObject
{
    Q_OBJECT

    QString var_Schema;
    // The test's own setup connection, used to build and change the schema while the loader reads
    // through its own connections.
    QSqlDatabase var_Db;
    // Lives in the worker thread after moveToThread, so the test reaches it only through queued
    // invokeMethod calls.
    KR_Thread_Manifest_Client* var_Loader = nullptr;
    QPointer<QThread> var_Thread;
    // Made before the thread starts so that the first load's signal is caught.
    std::unique_ptr<QSignalSpy> var_Spy;

    // Every %1 in pSql becomes the scratch schema name. On failure it logs the driver error and
    // returns false.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        if (!query.exec(pSql.arg(var_Schema))) {
            qWarning() << query.lastError().text() << pSql;
            return false;
        }
        return true;
    }

    // The next emitted pair of packs, owned by the caller.
    std::pair<std::unique_ptr<ManifestPack>, std::unique_ptr<ActivityPack>> nextPacks()
    {
        // Waits up to 30 s for an emission and gives an empty pair on timeout. The signal's raw
        // pointers are wrapped so each pack is freed after the test. A null pack means that view
        // was not asked for or its reading failed.
        if (var_Spy->isEmpty() && !var_Spy->wait(30000))
            return {};
        const QList<QVariant> args = var_Spy->takeFirst();
        return {std::unique_ptr<ManifestPack>(args.at(0).value<ManifestPack*>()),
                std::unique_ptr<ActivityPack>(args.at(1).value<ActivityPack*>())};
    }

    // Queued, so the load runs in the loader's thread after any slot calls queued before it.
    void request(int pWhat)
    {
        QMetaObject::invokeMethod(var_Loader, "slot_LoadData", Qt::QueuedConnection,
                                  Q_ARG(Manifests::KR_Thread_Manifest_Client::LOADDATAs,
                                        KR_Thread_Manifest_Client::LOADDATAs(pWhat)));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // Installed before the loader exists so none of its messages are missed. The environment
        // variable shortens the loader's summary period to kSummaryPeriodMs.
        gPreviousHandler = qInstallMessageHandler(recordMessage);
        qputenv("KR_TEST_LOG_PERIOD_MS", QByteArray::number(kSummaryPeriodMs));
        var_Schema = KR_TestDb::schema() + QStringLiteral("_manifest_client");
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("setup"), QString(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // Dropping and recreating the schema starts every run from the same rows.
        QVERIFY(exec("DROP DATABASE IF EXISTS %1"));
        QVERIFY(exec("CREATE DATABASE %1"));
        // The columns of the two views as the loader reads them.
        QVERIFY(exec("CREATE TABLE %1.summary_rows (manifest DATE NULL, `order` VARCHAR(45), part VARCHAR(45), "
                     "sku VARCHAR(45), type VARCHAR(45), is_order INT, lenght DOUBLE, width DOUBLE, thick DOUBLE, "
                     "minix_colours TEXT, slab VARCHAR(45), order_status VARCHAR(20), part_status VARCHAR(20), "
                     "suspend_status VARCHAR(20), suspend_user VARCHAR(45), suspend_details VARCHAR(200), "
                     "suspend_time DATETIME NULL)"));
        QVERIFY(exec("CREATE VIEW %1.view_manifest_summary AS SELECT * FROM %1.summary_rows"));
        QVERIFY(exec("CREATE TABLE %1.activity_rows (manifest DATE NULL, `order` VARCHAR(45), part VARCHAR(45), "
                     "user VARCHAR(45), job VARCHAR(20), time DATETIME NULL)"));
        QVERIFY(exec("CREATE VIEW %1.view_manifest_activity AS SELECT * FROM %1.activity_rows ORDER BY time"));
        // A100 has two parts, one with a slab. B200 has a lower-case status, a suspend user with
        // spaces around the name and a UTC suspend time. C300 has a null manifest date and a
        // rework part. The last row is a date with no order at all.
        QVERIFY(exec("INSERT INTO %1.summary_rows VALUES "
                     "('2026-03-01','A100','1','SKU-W20','TOP',1,2999.6,600,20,'Arctic White','','PLANNED','ACTIVE','NONE','','',NULL),"
                     "('2026-03-01','A100','2','SKU-W20','TOP',1,1000,600,20,'Arctic White','S-1','PLANNED','ACTIVE','NONE','','',NULL),"
                     "('2026-03-01','B200','1','SKU-W20','TOP',1,1000,600,20,'Arctic White','','dispatched','ACTIVE','SUSPENDED',' anna ','glue','2026-06-01 10:20:30'),"
                     "(NULL,'C300','1','SKU-W20','TOP',1,500,500,30,'Arctic White','','PLANNED','REWORK','NONE','','',NULL),"
                     "('2026-03-02','','','','',0,0,0,0,'','','','','NONE','','',NULL)"));
        // One row is for part 1 and one is an order-level row with an empty part; the view orders
        // them by time.
        QVERIFY(exec("INSERT INTO %1.activity_rows VALUES "
                     "('2026-03-01','A100','1','anna','NESTING','2026-06-01 23:30:00'),"
                     "('2026-03-01','A100','','bob','project','2026-06-01 08:00:00')"));

        // The loader reads through the connection opened here under var_SourceConnection on the
        // scratch schema.
        TQuenlow_NS::var_DatabaseName = var_Schema;
        QVERIFY2(KR_TestDb::open(KR_Thread_Manifest_Client::var_SourceConnection, var_Schema, &error).isOpen(),
                 qPrintable(error));

        // The slab stock of the registry, copied into the loader's lookup table.
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
        QVERIFY(exec("CREATE TABLE %1.slab_rows (sku VARCHAR(32), material VARCHAR(45), colour VARCHAR(50), "
                     "code VARCHAR(3), template VARCHAR(45), lenght DOUBLE, width DOUBLE, thickness DOUBLE, "
                     "stock_1 INT, stock_2 INT, reserved INT, sorting INT, id INT AUTO_INCREMENT PRIMARY KEY)"));
        QVERIFY(exec("CREATE VIEW %1.view_slabs_stock AS SELECT sorting, stock_2 AS stock_2_qty, "
                     "stock_1 AS stock_1_qty, sku, material, colour, code, template, lenght, width, thickness, "
                     "reserved AS reserved_qty, stock_1 + stock_2 - reserved AS total_qty FROM %1.slab_rows"));
        QVERIFY(exec("INSERT INTO %1.slab_rows (sku, material, colour, code, template, lenght, width, thickness, "
                     "stock_1, stock_2, reserved, sorting) VALUES "
                     "('SKU-W20','Quartz','Arctic White','AW','QZ*',3050,1440,20,1,0,0,5),"
                     "('SKU-W30','Stone','Arctic White','AW','ST*',3050,1440,30,1,0,0,5),"
                     "('SKU-N30','Quartz','Nero','NE','QZ*',3050,1440,30,1,0,0,2)"));
        // The lookup is built from the registry's slab stock model, and the registry is cleared
        // right away. The checks that follow show the lookup keeps its own table.
        auto* stockModel = new KR_SqlQueryModel_SlabStock();
        QVERIFY(stockModel->func_SetQuery(var_Db, QString("SELECT * FROM %1.view_slabs_stock").arg(var_Schema)));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stockModel);
        const KR_StockLookupPtr lookup = KR_StockLookup::func_FromSlabStock();
        TQuenlow_NS::func_ClearSqlModels();
        QCOMPARE(lookup->func_Slab("SKU-N30").var_Material, QString("Quartz"));
        // Colour codes come back sorted and without duplicates, with an empty code for a colour
        // the stock does not know.
        QCOMPARE(lookup->func_ColourCodes({"Nero", "Unknown", "Arctic White", "Arctic White"}), (QStringList{"", "AW", "NE"}));
        QCOMPARE(lookup->func_MaterialsByColours({"Arctic White", "Nero"}), (QStringList{"Quartz", "Stone"}));
        QCOMPARE(lookup->func_SKUsByColours({"Arctic White"}), (QStringList{"SKU-W20", "SKU-W30"}));
        QCOMPARE(lookup->func_Sorting(), (QHash<QString, int>{{"Arctic White", 5}, {"Nero", 2}}));
        // The loader is made in the main thread, moved to the thread from func_CreateStartThread
        // and then started.
        var_Loader = new KR_Thread_Manifest_Client(lookup);
        var_Spy = std::make_unique<QSignalSpy>(var_Loader, &KR_Thread_Manifest_Client::signal_Manifests);
        var_Thread = KR_ThreadBase::func_CreateStartThread(var_Loader);
        var_Loader->moveToThread(var_Thread);
        var_Thread->start();
    }

    void cleanupTestCase()
    {
        // slot_Stop is queued to the loader. The QPointer becomes null once the thread object is
        // gone, and the loader's own connection must be removed by then.
        if (var_Thread) {
            QMetaObject::invokeMethod(var_Loader, "slot_Stop", Qt::QueuedConnection);
            QTRY_VERIFY_WITH_TIMEOUT(var_Thread.isNull(), 30000);
            QVERIFY(!QSqlDatabase::contains(KR_Thread_Manifest_Client::var_ConnectionName));
        }
        var_Spy.reset();
        if (var_Db.isOpen())
            exec("DROP DATABASE IF EXISTS %1");
    }

    // The start loads both views: everything is new.
    void firstLoad()
    {
        // No request is made: the pack comes from the load the start triggers, so every row counts
        // as added.
        auto [manifests, activity] = nextPacks();
        QVERIFY(manifests);
        QVERIFY(activity);
        QVERIFY(manifests->var_Removed.isEmpty());
        QVERIFY(manifests->var_Changed.isEmpty());
        const ManifestSnapshot& added = manifests->var_Added;
        // A QMap sorts the invalid date first, and a date with no orders is still a key, with 0
        // orders.
        QCOMPARE(added.keys(), (QList<QDate>{QDate(), QDate(2026, 3, 1), QDate(2026, 3, 2)}));
        QCOMPARE(added[QDate(2026, 3, 2)].var_OrdersQty, 0);
        const ManifestOrder a = added[QDate(2026, 3, 1)].var_Orders["A100"];
        // The stored 2999.6 comes back as 3000. A100 has one of its two parts slabbed and reports
        // nesting state 1; changedReload slabs the other and expects 2.
        QCOMPARE(a.var_Parts["1"].var_Lenght, 3000.0);
        QCOMPARE(a.var_Parts["1"].var_ColourCode, QString("AW"));
        QCOMPARE(a.var_NestingState, 1);
        const ManifestOrder b = added[QDate(2026, 3, 1)].var_Orders["B200"];
        QCOMPARE(b.var_Status, OS_DISPACHED);
        QCOMPARE(b.var_Suspend, OSP_SUSPENDED);
        QCOMPARE(b.var_SuspendUser, QString("anna"));
        // Stored UTC, read as UTC whatever the local zone.
        QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 0);
        QCOMPARE(b.var_SuspendTime, QDateTime(QDate(2026, 6, 1), QTime(10, 20, 30), Qt::UTC));
        QCOMPARE(b.var_SuspendTime.toLocalTime().toString("HH:mm"), QString("22:20"));
        QVERIFY(added[QDate()].var_Orders["C300"].var_HasRework);
        // An order's lists from its parts; the materials of its colour from the stock.
        QCOMPARE(a.var_Materials, QStringList{"Quartz"});
        QCOMPARE(b.var_SKUs, QStringList{"SKU-W20"});

        const ActivityOrder& act = activity->var_Added[QDate(2026, 3, 1)].var_Orders["A100"];
        QCOMPARE(act.var_Users, (QStringList{"anna", "bob"}));
        QCOMPARE(act.var_Job, JT_PROJECT);
        QCOMPARE(act.var_Parts["1"].var_Time, QDateTime(QDate(2026, 6, 1), QTime(23, 30), Qt::UTC));
        QCOMPARE(act.var_Parts["1"].var_Time.toLocalTime().date(), QDate(2026, 6, 2));
    }

    void unchangedReload()
    {
        // With nothing changed, a load of both views gives two empty packs, not nulls. A request
        // with no bits still emits, but with two nulls.
        request(3);
        auto [manifests, activity] = nextPacks();
        QVERIFY(manifests && activity);
        QVERIFY(manifests->var_Added.isEmpty() && manifests->var_Changed.isEmpty() && manifests->var_Removed.isEmpty());
        QVERIFY(activity->var_Added.isEmpty() && activity->var_Changed.isEmpty() && activity->var_Removed.isEmpty());
        request(0);
        auto [none1, none2] = nextPacks();
        QVERIFY(!none1 && !none2);
    }

    void changedReload()
    {
        // A100 part 1 gets a slab, B200 goes, and the activity of part 1 goes. The request asks
        // for manifests only, so no activity pack is sent.
        QVERIFY(exec("UPDATE %1.summary_rows SET slab='S-2' WHERE `order`='A100' AND part='1'"));
        QVERIFY(exec("DELETE FROM %1.summary_rows WHERE `order`='B200'"));
        QVERIFY(exec("DELETE FROM %1.activity_rows WHERE part='1'"));
        request(1);
        auto [manifests, activity] = nextPacks();
        QVERIFY(manifests);
        QVERIFY(!activity);
        // A removal lists the order with an empty part list, meaning the whole order. A change
        // carries only the parts that changed.
        QCOMPARE(manifests->var_Removed, (Nesting::KR_MAP_MANIFESTS{{QDate(2026, 3, 1), {{"B200", {}}}}}));
        const ManifestOrder& a = manifests->var_Changed[QDate(2026, 3, 1)].var_Orders["A100"];
        QCOMPARE(a.var_Parts.keys(), QStringList{"1"});
        QCOMPARE(a.var_NestingState, 2);
        QVERIFY(manifests->var_Added.isEmpty());
        request(2);
        auto [none, activityPack] = nextPacks();
        QVERIFY(!none);
        QVERIFY(activityPack);
        // The activity removal asked for next lists the single part that lost its rows.
        QCOMPARE(activityPack->var_Removed, (Nesting::KR_MAP_MANIFESTS{{QDate(2026, 3, 1), {{"A100", {"1"}}}}}));
    }

    // A failed read gives no pack and keeps the snapshot for the next comparison.
    void failedReadKeepsSnapshot()
    {
        QVERIFY(exec("DROP VIEW %1.view_manifest_summary"));
        // Both views are read: the activity pack still comes, while the failed view gives a null.
        request(3);
        auto [failed, activity] = nextPacks();
        QVERIFY(!failed);
        QVERIFY(activity);
        QVERIFY(exec("CREATE VIEW %1.view_manifest_summary AS SELECT * FROM %1.summary_rows"));
        QVERIFY(exec("UPDATE %1.summary_rows SET type='BACK' WHERE `order`='A100' AND part='2'"));
        request(1);
        auto [manifests, none] = nextPacks();
        QVERIFY(manifests);
        QVERIFY(manifests->var_Removed.isEmpty());
        QVERIFY(manifests->var_Added.isEmpty());
        // Only part 2 is reported. The slab change was reported before the failure, so the kept
        // snapshot already holds it.
        QCOMPARE(manifests->var_Changed[QDate(2026, 3, 1)].var_Orders["A100"].var_Parts.keys(), QStringList{"2"});
    }

    // Reloads that fail one after another are not a line each: the first
    // failure is said in full, the others are counted and summed up once a
    // period, and the reading that works again says for how long it failed.
    void repeatedFailureSummedUp_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("load");
        QTest::newRow("manifests") << "view_manifest_summary" << "Manifest" << 1;
        QTest::newRow("activity") << "view_manifest_activity" << "Activity" << 2;
    }
    void repeatedFailureSummedUp()
    {
        QFETCH(QString, view);
        QFETCH(QString, what);
        QFETCH(int, load);
        const int reloads = 8;
        const qsizetype from = logSize();
        // arg("%1", view) leaves %1 for exec to fill with the schema and puts the view name in %2.
        // The scope guard renames the view back if a check fails before the explicit rename.
        QVERIFY(exec(QStringLiteral("RENAME TABLE %1.%2 TO %1.%2_away").arg("%1", view)));
        bool renamed = true;
        const auto restore = qScopeGuard([&]() {
            if (renamed)
                exec(QStringLiteral("RENAME TABLE %1.%2_away TO %1.%2").arg("%1", view));
        });
        QElapsedTimer failing;
        failing.start();
        for (int i = 0; i < reloads; ++i) {
            request(load);
            auto [manifests, activity] = nextPacks();
            QVERIFY(!manifests && !activity);
        }
        // Time spent failing, which bounds how many summary periods can have passed.
        const qint64 failedFor = failing.elapsed();

        const QString full = what + QStringLiteral(" reading failed. Detail: ");
        const QRegularExpression summary(what + QStringLiteral(" reading still fails: (\\d+) more reading\\(s\\) failed "
                                                               "in the last \\d+ s, not logged one by one; the last: .*"));
        const auto lines = [&](const QString& pStart) {
            QStringList found;
            for (const QString& line : logSince(from)) {
                if (line.startsWith(pStart))
                    found.append(line);
            }
            return found;
        };
        // Adds up the counts in the summary lines. A summary line that does not match the pattern
        // adds 1000 so that the comparison fails.
        const auto summedUp = [&]() {
            int count = 0;
            for (const QString& line : lines(what + QStringLiteral(" reading still fails"))) {
                const QRegularExpressionMatch match = summary.match(line);
                count += match.hasMatch() ? match.captured(1).toInt() : 1000;
            }
            return count;
        };
        // Each line is written before its load is answered.
        QCOMPARE(lines(full).size(), 1);
        QVERIFY2(lines(full).first().contains(QStringLiteral("doesn't exist")), qPrintable(lines(full).first()));
        // The counts are written once their period is over, without a reload.
        QTRY_COMPARE_WITH_TIMEOUT(summedUp(), reloads - 1, 30000);
        QVERIFY(lines(what + QStringLiteral(" reading still fails")).size() <= 2 + failedFor / kSummaryPeriodMs);

        QVERIFY(exec(QStringLiteral("RENAME TABLE %1.%2_away TO %1.%2").arg("%1", view)));
        renamed = false;
        // The first working read logs once that reading works again, counting all 8 failed
        // readings.
        request(load);
        auto [manifests, activity] = nextPacks();
        QVERIFY(manifests || activity);
        const QStringList ended = lines(what + QStringLiteral(" reading works again"));
        QCOMPARE(ended.size(), 1);
        QVERIFY2(ended.first().endsWith(QStringLiteral(" in which %1 reading(s) failed.").arg(reloads)),
                 qPrintable(ended.first()));
    }

    // A new stock table handed over through the queued slot is used by the next load.
    void newStockLookup()
    {
        // A lookup mapping SKU-W20 alone to Granite. It is queued before the load request, so the
        // loader swaps tables first and the next load reports A100 changed, with its material
        // taken from the new table.
        auto lookup = QSharedPointer<KR_StockLookup>::create();
        lookup->var_BySku = {{"SKU-W20", {"Granite", "Arctic White", "AW"}}};
        QMetaObject::invokeMethod(var_Loader, "slot_SetStockLookup", Qt::QueuedConnection,
                                  Q_ARG(Manifests::KR_StockLookupPtr, lookup));
        request(1);
        auto [manifests, none] = nextPacks();
        QVERIFY(manifests);
        const ManifestOrder& a = manifests->var_Changed[QDate(2026, 3, 1)].var_Orders["A100"];
        QCOMPARE(a.var_Parts["2"].var_Material, QString("Granite"));
        QCOMPARE(a.var_Materials, QStringList{"Granite"});
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Manifest_Client)
#include "tst_KR_Thread_Manifest_Client.moc"
