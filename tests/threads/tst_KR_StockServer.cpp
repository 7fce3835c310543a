/*
 * Runs the TovikQuenlow module's stock worker against a scratch database schema, first loaded
 * inside the test process and then inside separate server processes. Each server test makes its
 * own instance and network folder through prepare, edits the demo storage CSV files with
 * setQuantity, and reads the slabs table back with stock. initTestCase must run first: it creates
 * the schema, loads the demo data and sets the stock thread's SlabStock timer, and every test
 * relies on all three. The later tests drive the shutdown path: an empty file followed by ended
 * database sessions, a FIFO in place of a storage file, and a worker stuck on a table lock.
 */
#include "KR_ModuleLoader.h"
#include "KR_ServerModuleBase.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include <sys/stat.h>

using namespace KR_ServerTestKit;

// The stock worker in the server module, with the demo plant and the demo
// network folders: the module announces a new stock (1001) only once its own
// slab stock shows it, and a connected client receives the announcement.
class tst_KR_StockServer : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    // Root of every test's network and settings folders; each test takes its own subfolder
    // (inprocess, server, ended, fifo, stuck) so that no test sees another test's files.
    QTemporaryDir var_Folder;

    // The demo network folders and module ini file.
    bool demoNetwork(const QString& pNetwork, const QString& pIni)
    {
        QProcess script;
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), pNetwork, pIni});
        // Fails when the script exits non-zero, and also when it is still running after 30 s.
        return script.waitForFinished(30000) && script.exitCode() == 0;
    }

    // Rewrites the quantity of one SKU in a demo stock file.
    static bool setQuantity(const QString& pFile, const QByteArray& pSku, int pQuantity)
    {
        QFile file(pFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Splits on LF only, so a CR at the end of a line stays with its last field and is written
        // back unchanged. Only field 1 changes, and only on lines with at least three fields whose
        // field 0 equals pSku: 'QZWHT20;10;x' becomes 'QZWHT20;30;x'. When no line matches, the
        // file is rewritten as it was and the call still returns true.
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (QByteArray& line : lines) {
            QList<QByteArray> fields = line.split(';');
            if (fields.size() > 2 && fields.at(0) == pSku) {
                fields[1] = QByteArray::number(pQuantity);
                line = fields.join(';');
            }
        }
        // QSaveFile writes to a temporary file and renames it over pFile on commit, so the polling
        // worker reads either the old text or the whole new text, never a half-written file.
        QSaveFile out(pFile);
        return out.open(QIODevice::WriteOnly) && out.write(lines.join('\n')) >= 0 && out.commit();
    }

    // A server instance of the demo plant with its network folders in pNetwork.
    void prepare(ServerRun& pRun, const QString& pNetwork)
    {
        // A fresh instance name per test keeps the rows added here apart from those of the other
        // tests in the same schema.
        pRun.instance = uniqueName(QStringLiteral("st"));
        pRun.database = var_Schema.name();
        QVERIFY(var_Schema.addInstance(pRun.instance));
        // Every existing user may open the new instance.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(pRun.instance))));
        // Every user except those of type PLC gets TovikQuenlow as module 1 of the instance, on
        // this schema's database.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(pRun.instance), sqlText(var_Schema.name()))));
        pRun.writeFiles();
        // The module ini is written into the run's settings folder after writeFiles. A failing
        // QVERIFY here only leaves prepare, so callers check QTest::currentTestFailed.
        QVERIFY(demoNetwork(pNetwork, pRun.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini")));
    }

    // Reads slabs.stock for one SKU, quoted through sqlText; the tests compare it with storage
    // quantities added up, such as 6 + 5 for QZWHT30.
    int stock(const QString& pSku)
    {
        return var_Schema.value(QStringLiteral("SELECT stock FROM slabs WHERE sku = %1").arg(sqlText(pSku))).toInt();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Folder.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krstocksrv_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        // Written to module_settings before any module or server starts, so the in-process module
        // and every server process read this SlabStock timer value.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE module_settings SET `value` = '500' "
                                               "WHERE `key` = 'TIMERS/STOCK_THREAD/SlabStock'")));
    }

    // Drops the schema along with every instance the tests added to it.
    void cleanupTestCase() { var_Schema.drop(); }

    // In this process: when the module sends 1001, its slab stock already
    // shows the figures of the files.
    void moduleAnnouncesAfterItsModelShowsTheFigures()
    {
        const QString settings = var_Folder.filePath(QStringLiteral("inprocess/settings"));
        QVERIFY(demoNetwork(var_Folder.filePath(QStringLiteral("inprocess/network")),
                            settings + QStringLiteral("/Module_Settings_TovikQuenlow.ini")));
        // Set before the module is created, so the module finds the ini that the script has just
        // written.
        KR_Static::var_Path_Settings = settings;
        QString error;
        // Both named connections are opened on the test schema before the module is created with
        // that schema's name.
        QVERIFY(KR_TestDb::open(QStringLiteral("MySQL_Settings"), var_Schema.name(), &error).isOpen());
        QVERIFY(KR_TestDb::open(QStringLiteral("MySQL_Default"), var_Schema.name(), &error).isOpen());
        const QString stockFile = var_Folder.filePath(QStringLiteral("inprocess/network/storage/Storage1.csv"));

        std::unique_ptr<KR_ModuleBase> module(KR_ModuleLoader::func_CreateModuleAs<KR_ModuleBase>(
            QStringLiteral("TovikQuenlow"), error, nullptr, KR_Static_NS::CONSOLE_SERVER, QString(), var_Schema.name(),
            binDir() + QStringLiteral("/modules")));
        QVERIFY2(module, qPrintable(error));
        QSignalSpy loaded(module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        QList<int> stockSeen;
        // The model is read inside the slot while RELOAD_SLABSTOCK is being emitted, which proves
        // the model already holds the figure at that moment. A QVERIFY here only leaves the
        // lambda, but it still marks the test failed.
        connect(module.get(), &KR_ModuleBase::signal_SendSocketData, this,
                [&](int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers) {
                    if (pCommand != TQuenlow_NS::RELOAD_SLABSTOCK)
                        return;
                    QVERIFY(pData.isEmpty());
                    QCOMPARE(int(pReceivers), int(KR_Static_NS::DR_CLIENT));
                    stockSeen << TQuenlow_NS::func_GetSlabValue_BySKU(QStringLiteral("QZWHT20"), 8).toInt();
                });
        QVERIFY2(module->func_LoadModule(nullptr), qPrintable(module->func_GetLastError()));
        QVERIFY2(module->func_LoadData(), qPrintable(module->func_GetLastError()));
        // signal_ModuleLoaded may already have fired during func_LoadData, so a count of 1 passes
        // without waiting.
        QVERIFY(loaded.count() == 1 || loaded.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!stockSeen.isEmpty(), 20000);
        // The first announcement carries the figures as the demo script wrote them.
        QCOMPARE(stockSeen.first(), 14);
        QVERIFY(setQuantity(stockFile, "QZWHT20", 30));
        // Setting 30 in Storage1 must give 34, so the other storage files hold 4 of QZWHT20 and
        // Storage1 held 14 − 4 = 10 before. QTRY spins the event loop while it waits, which the
        // lambda needs in order to run.
        QTRY_VERIFY_WITH_TIMEOUT(stockSeen.contains(34), 20000);
        // The table row matches the figure the model announced.
        QCOMPARE(stock(QStringLiteral("QZWHT20")), 34);

        QSignalSpy unloaded(module.get(), &KR_ModuleBase::signal_ModuleUnloaded);
        module->slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        QVERIFY(unloaded.count() == 1 || unloaded.wait(20000));
        // After unloading, the module has released every shared SQL model in TQuenlow_NS.
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
    }

    // The server program over TCP: a logged-in client receives 1001 after an
    // import that changed the figures.
    void clientReceivesReloadAfterAnImport()
    {
        ServerRun run;
        const QString network = var_Folder.filePath(QStringLiteral("server/network"));
        prepare(run, network);
        // A QVERIFY inside prepare only returns from prepare; this check stops the test here.
        if (QTest::currentTestFailed())
            return;
        // Set before the server starts, so the first import, which runs before the server listens,
        // already reads 5.
        QVERIFY(setQuantity(network + QStringLiteral("/storage/Storage2.csv"), "QZWHT30", 5));
        QVERIFY(run.start());
        QVERIFY2(run.waitListening() > 0, qPrintable(run.logText()));
        // The first import ran before the server listened.
        QCOMPARE(stock(QStringLiteral("QZWHT30")), 6 + 5);

        TestPeer office;
        const auto answer = office.login(run.port, run.instance, QStringLiteral("office"));
        // The client must be logged in before the figure changes, otherwise it could not receive
        // the announcement.
        QVERIFY(answer && answer->command == 2);
        QVERIFY(setQuantity(network + QStringLiteral("/storage/Storage2.csv"), "QZWHT30", 9));
        // Waits for the table first (6 + 9 = 15) and only then for the client's message, so the
        // RELOAD_SLABSTOCK read next follows this import.
        QTRY_COMPARE_WITH_TIMEOUT(stock(QStringLiteral("QZWHT30")), 6 + 9, 20000);
        const auto reload = office.nextOf(TQuenlow_NS::RELOAD_SLABSTOCK, 20000);
        QVERIFY(reload);
        QVERIFY(reload->data.isEmpty());

        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
        QString missing;
        // On SIGTERM the log must show, in this order: the stock thread starts, the module loads,
        // the stock thread stops, and all threads are reported stopped. The failure message shows
        // the missing line and the whole log.
        QVERIFY2(containsInOrder(run.logTexts(), {QStringLiteral("\tThread 'Stock' is running."),
                                                  QStringLiteral("Module 'TovikQuenlow' has been loaded."),
                                                  QStringLiteral("\tThread 'Stock' has been stopped."),
                                                  QStringLiteral("All threads have been stopped.")},
                                 &missing),
                 qPrintable(missing + QLatin1Char('\n') + run.logText()));
    }

    // A storage file empty for one import (its program was writing it), then
    // the database ends the server's sessions (a restart of the database, a
    // night's idle time-out): the quantity changed in the file after that
    // reaches the slabs table.
    void importAfterAnEmptyFileAndEndedSessions()
    {
        ServerRun run;
        const QString network = var_Folder.filePath(QStringLiteral("ended/network"));
        prepare(run, network);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.start());
        QVERIFY2(run.waitListening() > 0, qPrintable(run.logText()));
        // The first import ran before the server listened.
        const int storage2 = var_Schema.value(QStringLiteral("SELECT stock_2 FROM slabs WHERE sku = 'QZWHT20'")).toInt();
        // stock_2 is the Storage2 share of the figure; a larger total shows that Storage1 added to
        // it in the first import.
        QVERIFY(stock(QStringLiteral("QZWHT20")) > storage2);

        const QString storage = network + QStringLiteral("/storage/Storage1.csv");
        QFile file(storage);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        // Truncating keeps the file present but empty; the whole text was kept so it can be
        // written back later.
        QVERIFY(QFile::resize(storage, 0));
        const QString empty = QStringLiteral("UPDATE STOCK - FILE {%1}: The file holds no stock lines; nothing imported").arg(storage);
        // Waits, searching from the start of the log, for the worker to report the empty file, so
        // the next steps come after at least one empty import.
        QVERIFY2(run.waitLogSince(0, QRegularExpression(QRegularExpression::escape(empty))), qPrintable(run.logText()));

        QString error;
        // Ends the server user's database sessions; a count of zero also passes, and only a
        // negative return is a failure.
        const int ended = KR_TestDb::endSessionsOf(var_Schema.name(), KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
        QVERIFY2(ended >= 0, qPrintable(error));
        QSaveFile out(storage);
        // The full text goes back first, because setQuantity finds no QZWHT20 line in an empty
        // file; after that, 30 must reach the table as stock_2 + 30 within 30 s.
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size() && out.commit());
        QVERIFY(setQuantity(storage, "QZWHT20", 30));
        QTRY_COMPARE_WITH_TIMEOUT(stock(QStringLiteral("QZWHT20")), storage2 + 30, 30000);
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // A FIFO as a storage file (as a hung network mount behaves) is refused
    // at once: the server starts, and SIGTERM ends it in order.
    void sigtermWithAFifoStorageFile()
    {
        ServerRun run;
        const QString network = var_Folder.filePath(QStringLiteral("fifo/network"));
        prepare(run, network);
        if (QTest::currentTestFailed())
            return;
        const QString storage = network + QStringLiteral("/storage/Storage1.csv");
        // The regular file is replaced by a FIFO of the same name. Opening a FIFO for reading
        // waits for a writer, and none ever comes.
        QVERIFY(QFile::remove(storage));
        QVERIFY(::mkfifo(QFile::encodeName(storage).constData(), 0600) == 0);
        QVERIFY(run.start());
        QVERIFY2(run.waitListening() > 0, qPrintable(run.logText()));
        // The first import runs before the server listens, so the refusal must already be in the
        // log.
        QVERIFY2(!run.logTexts().filter(QStringLiteral("UPDATE STOCK - FILE {%1}: The file is not a regular file: it is a FIFO")
                                            .arg(storage)).isEmpty(),
                 qPrintable(run.logText()));
        run.signal(SIGTERM);
        QCOMPARE(run.waitFinished(), 0);
    }

    // A worker that never stops (here: the stock import waiting on a table
    // another connection keeps locked, with database time-outs of 10
    // minutes) cannot hold the server: SIGTERM ends the process within the
    // shutdown's bound of 30 s.
    void sigtermEndsAServerWithAStuckWorker()
    {
        ServerRun run;
        // Database time-outs of 600 s, far above the 30 s shutdown bound, so no time-out can free
        // the worker first.
        run.dbTimeOut = 600;
        prepare(run, var_Folder.filePath(QStringLiteral("stuck/network")));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.start());
        QVERIFY2(run.waitListening() > 0, qPrintable(run.logText()));

        QString error;
        QSqlDatabase locker = KR_TestDb::open(QStringLiteral("tst_locker"), var_Schema.name(), &error);
        QVERIFY2(locker.isOpen(), qPrintable(error));
        QSqlQuery lock(locker);
        // A second connection holds a write lock on slabs, so the stock import's next statement on
        // slabs has to wait.
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLES slabs WRITE")), qPrintable(lock.lastError().text()));
        // QString::arg leaves the doubled percent signs as they are, and LIKE reads them as
        // wildcards. The query counts statements on slabs in this schema that are waiting on a
        // lock.
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = %1 "
                                               "AND STATE LIKE '%%lock%%' AND INFO LIKE '%%slabs%%'")
                                    .arg(sqlText(var_Schema.name()));
        // SIGTERM goes out only once the worker is seen waiting, so the shutdown is sure to meet a
        // stuck worker.
        QTRY_VERIFY_WITH_TIMEOUT(var_Schema.value(waiting).toInt() > 0, 30000);

        QElapsedTimer clock;
        clock.start();
        run.signal(SIGTERM);
        const int exitCode = run.waitFinished(50000);
        const qint64 elapsed = clock.elapsed();
        // The lock is released only after the server has ended, so it is held for the whole
        // shutdown.
        QVERIFY(lock.exec(QStringLiteral("UNLOCK TABLES")));
        locker.close();
        // Exit code 3 and under 45 s: the process ends on its own 30 s bound, well within the 50 s
        // wait.
        QCOMPARE(exitCode, 3);
        QVERIFY2(elapsed < 45000, qPrintable(QString::number(elapsed)));
        QVERIFY2(!run.logTexts().filter(QStringLiteral("The shutdown did not end within 30 s")).isEmpty(),
                 qPrintable(run.logText()));
    }
};

QTEST_MAIN(tst_KR_StockServer)
#include "tst_KR_StockServer.moc"
