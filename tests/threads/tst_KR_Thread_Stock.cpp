/*
 * Tests the stock worker KR_Thread_Stock in this process against a MySQL schema created for the
 * run. It covers imports of slab figures from semicolon-separated storage files and from an ODBC
 * view, imports refused without any figure changing, the timer interval, and lookups made while
 * the worker reloads its model in another thread. It also tests KR_StorageRelay: which listener a
 * relay leads to, an address already held, a relay ending with the process that held it, and
 * refusal from a non-main thread. A message handler collects every log line so tests can look for
 * warnings. init clears the log and cleanup clears the shared SQL models. Settings reach the
 * worker through KR_StockSettings and an INI file that initTestCase registers under
 * "TovikQuenlow", so initTestCase must run first.
 */
#include "KR_ServerTestKit.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_StockSettings.h"
#include "KR_StorageRelay.h"
#include "KR_Thread_Stock.h"
#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

#include <sys/stat.h>

using namespace KR_ServerTestKit;

namespace
{
// Every message logged while a test runs.
QMutex var_LogMutex;
// Guarded by var_LogMutex, since the worker's and reader threads log too.
QStringList var_Log;
// Set by initTestCase when collect is installed, so collect can forward each message.
QtMessageHandler var_PreviousHandler = nullptr;

// Keeps a copy of each message and then passes it on, so output still appears as usual.
void collect(QtMsgType pType, const QMessageLogContext& pContext, const QString& pText)
{
    {
        QMutexLocker locker(&var_LogMutex);
        var_Log << pText;
    }
    var_PreviousHandler(pType, pContext, pText);
}

// Returns a copy taken under the lock, so callers can iterate without holding it.
QStringList logged()
{
    QMutexLocker locker(&var_LogMutex);
    return var_Log;
}

// sku -> stock_1, stock_2, stock, reserved, lenght, width, thickness
using Figures = QMap<QString, QString>;
} // namespace

// The stock worker in this process against a schema of its own: imports
// from stock files and from the storage view over ODBC, refusals, the timer,
// and the slab stock looked up while the worker reloads it.
class tst_KR_Thread_Stock : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    // Holds the storage files, the INI and the ODBC configuration for the whole test case.
    QTemporaryDir var_Folder;
    // Kept alive here because KR_Static::var_Settings stores only its pointer.
    std::unique_ptr<QSettings> var_Ini;
    // A member, so the relay started in importFromView lasts until cleanupTestCase stops it.
    KR_StorageRelay var_Relay;

    QString file(const QString& pName) const { return var_Folder.filePath(pName); }

    static void write(const QString& pPath, const QByteArray& pText)
    {
        QFile out(pPath);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(pText);
    }

    static void setSettings(const QMap<QString, QString>& pSettings) { KR_StockSettings::set(pSettings); }

    // The file-import settings plus a 600000 ms (ten minute) timer, far longer than any test runs.
    static QMap<QString, QString> fileSettings()
    {
        QMap<QString, QString> settings = KR_StockSettings::files();
        settings.insert(QStringLiteral("TIMERS/STOCK_THREAD/SlabStock"), QStringLiteral("600000"));
        return settings;
    }

    // Reads every catalogue row through the kit connection of this schema. Each SKU maps to its
    // seven figures joined by spaces in the order of the Figures comment, for example "5 1 6 0
    // 3010 1401 20".
    Figures figures()
    {
        Figures result;
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("kit_") + var_Schema.name()));
        query.exec(QStringLiteral("SELECT sku, stock_1, stock_2, stock, reserved, lenght, width, thickness FROM slabs"));
        while (query.next()) {
            QStringList values;
            // Columns 1 to 7; column 0 is the SKU and becomes the key.
            for (int i = 1; i < 8; ++i)
                values << query.value(i).toString();
            result.insert(query.value(0).toString(), values.join(QLatin1Char(' ')));
        }
        return result;
    }

    // A fresh catalogue: A (3050 x 1440 x 20), B, C with figures of their own.
    void resetSlabs()
    {
        // Clears and refills the catalogue, so every test starts from the same figures.
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE FROM slabs")));
        QVERIFY(var_Schema.exec(QStringLiteral(
            "INSERT INTO slabs (sku, material_id, colour_id, lenght, width, thickness, stock_1, stock_2, stock, reserved) "
            "VALUES ('A', 1, 1, 3050, 1440, 20, 9, 9, 18, 0), ('B', 1, 2, 3050, 1440, 30, 8, 8, 16, 0), "
            "('C', 1, 1, 3200, 1600, 12, 7, 7, 14, 0)")));
    }

    // The first QTimer child of the worker, which the tests take as its refresh timer.
    static QTimer* timerOf(KR_Thread_Stock& pWorker) { return pWorker.findChild<QTimer*>(); }

    // The sockets on port 3306 of pAddress that a program holds (the kernel
    // lists those none holds, such as a closed connection's last wait, with
    // inode 0): "<local> <remote> <state>" as /proc/net/tcp gives them.
    static QStringList socketsOn(const QString& pAddress)
    {
        // Answers with a one-line explanation instead of an empty list, so a check for "no
        // sockets" fails rather than passing when the table is unavailable.
        if (!QFile::exists(QStringLiteral("/proc/net/tcp")))
            return {QStringLiteral("/proc/net/tcp is missing")};
        QStringList sockets;
        for (const QList<QByteArray>& fields : KR_StorageRelay::func_SocketsOn(pAddress)) {
            // Field 9 of a /proc/net/tcp entry is the inode. Entries with "0" belong to no program
            // and are left out. Fields 1 to 3 are the local address, the remote address and the
            // state.
            if (fields.at(9) != "0")
                sockets << QString::fromLatin1(fields.at(1) + ' ' + fields.at(2) + ' ' + fields.at(3));
        }
        return sockets;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // Installed before anything else, so messages from setup are captured too.
        var_PreviousHandler = qInstallMessageHandler(collect);
        QVERIFY(var_Folder.isValid());
        QString error;
        // A unique schema name keeps concurrent runs apart.
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krstock_")), &error), qPrintable(error));
        // Material 1 and colours 1 and 2 are the ones the rows of resetSlabs refer to.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO materials (id, name, sku_template) VALUES (1, 'QUARTZ', 'Q*')")));
        QVERIFY(var_Schema.exec(QStringLiteral(
            "INSERT INTO colours (id, code, minix, name, sorting) VALUES (1, 'WHT', 'W', 'White', 1), (2, 'BLK', 'B', 'Black', 2)")));
        // The server code reads this name to find its database.
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
        // The server's named connection is registered against the test schema and then closed, so
        // it stays registered but not open.
        QVERIFY(KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow_Server"), var_Schema.name(), &error).isOpen());
        QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_Server"), false).close();
        var_Ini = std::make_unique<QSettings>(file(QStringLiteral("Module_Settings_TovikQuenlow.ini")), QSettings::IniFormat);
        // The folder path is stored with spaces around it, so the storage files are found only if
        // the setting is trimmed when read.
        var_Ini->setValue(QStringLiteral("STORAGE/Folder/CSV"), QStringLiteral(" %1 ").arg(var_Folder.path()));
        // Registered under the module name; cleanupTestCase removes it before the QSettings object
        // is destroyed.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Ini.get());
    }

    void cleanupTestCase()
    {
        // The relay is stopped before the databases it led to are dropped.
        var_Relay.stop();
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        TQuenlow_NS::func_ClearSqlModels();
        // The database and user of importFromView are dropped with IF EXISTS, since that test may
        // not have created them.
        var_Schema.exec(QStringLiteral("DROP DATABASE IF EXISTS dbo"));
        var_Schema.exec(QStringLiteral("DROP USER IF EXISTS 'kr_tst_odbc'@'127.0.0.1'"));
        var_Schema.drop();
    }

    // A worker that a failed check left unstopped leaves no model behind.
    void cleanup()
    {
        TQuenlow_NS::func_ClearSqlModels();
        // Runs any deleteLater posted by a worker now, so the next test starts without leftover
        // objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void init()
    {
        // Each test sees only the messages logged while it runs.
        QMutexLocker locker(&var_LogMutex);
        var_Log.clear();
    }

    void intervalDefaults_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("interval");
        // A missing, zero or negative setting falls back to 300000 ms (five minutes); only a
        // positive value is taken as given.
        QTest::newRow("missing") << QString() << 300000;
        QTest::newRow("zero") << "0" << 300000;
        QTest::newRow("negative") << "-5" << 300000;
        QTest::newRow("given") << "1500" << 1500;
    }
    void intervalDefaults()
    {
        QFETCH(QString, setting);
        QFETCH(int, interval);
        // A null setting means no timer key at all.
        setSettings(setting.isNull() ? QMap<QString, QString>() : QMap<QString, QString>{{"TIMERS/STOCK_THREAD/SlabStock", setting}});
        // The interval is read right after construction, without starting the worker.
        KR_Thread_Stock worker;
        QCOMPARE(timerOf(worker)->interval(), interval);
        QCOMPARE(timerOf(worker)->timerType(), Qt::VeryCoarseTimer);
    }

    void connectionStringBracesValues()
    {
        // Each value is wrapped in braces, and a '}' inside a value is doubled ("p}w" becomes
        // "p}}w"). ';' passes through unchanged, and "%1" stays literal rather than being
        // substituted.
        QCOMPARE(KR_Thread_Stock::func_OdbcConnectionString("srv", "db", "u;x", "p}w;%1"),
                 QStringLiteral("Driver={SQL Server};SERVER={srv};DATABASE={db};UID={u;x};PWD={p}}w;%1}"));
    }

    // Stock files: duplicate SKUs add up with the later line's sizes; metric
    // lengths are rounded to the precision, inches become millimetres; a
    // SKU in no file and an inactive storage end at 0; reserved is zeroed.
    void importFromFiles_data()
    {
        QTest::addColumn<QByteArray>("storage1");
        QTest::addColumn<QByteArray>("storage2");
        QTest::addColumn<bool>("active2");
        QTest::addColumn<int>("units");
        QTest::addColumn<Figures>("expected");
        // Storage 1 gives A 2 + 3 = 5 and B 4, with B's leading spaces and the blank line ignored.
        // Storage 2's later line gives A 1 and A's sizes 3010 1401 20, and the unknown ZZ is
        // ignored. Stock is 5 + 1 = 6. C, in no file, ends at zero but keeps its catalogue sizes.
        QTest::newRow("metric") << QByteArray("A;2;0;x;3000.04;1400;20\r\nA;3;0;x;3010.04;1401.06;20.04\r\n\r\n  B;4;0;;2900;1300;30\n")
                                << QByteArray("A;1;9;;3010;1401;20\nZZ;5;0;;1;1;1\n") << true << int(TQuenlow_NS::METRIC)
                                << Figures{{"A", "5 1 6 0 3010 1401 20"}, {"B", "4 0 4 0 2900 1300 30"}, {"C", "0 0 0 0 3200 1600 12"}};
        // In inches, 100, 50 and 1 become 2540, 1270 and 25.4 mm. Storage 2 is inactive, so its A
        // line is ignored and A's stock_2 is 0.
        QTest::newRow("inches, storage 2 inactive") << QByteArray("A;2;0;x;100;50;1\n") << QByteArray("A;7;0;x;1;1;1\n") << false
                                                    << int(TQuenlow_NS::IMPERIAL)
                                                    << Figures{{"A", "2 0 2 0 2540 1270 25.4"}, {"B", "0 0 0 0 3050 1440 30"}, {"C", "0 0 0 0 3200 1600 12"}};
    }
    void importFromFiles()
    {
        QFETCH(QByteArray, storage1);
        QFETCH(QByteArray, storage2);
        QFETCH(bool, active2);
        QFETCH(int, units);
        QFETCH(Figures, expected);
        resetSlabs();
        write(file("Storage1.csv"), storage1);
        write(file("Storage2.csv"), storage2);
        auto settings = fileSettings();
        settings.insert("SCHELLING_STOCK/Storage2/Active", active2 ? "1" : "false");
        setSettings(settings);
        // These globals are shared; the unit is set back to metric right after the run so later
        // tests import in millimetres.
        TQuenlow_NS::var_UnitsImportSlabStock = units;
        TQuenlow_NS::var_PrecisionSlabStock = 0.1;

        KR_Thread_Stock worker;
        QSignalSpy refreshed(&worker, &KR_Thread_Stock::signal_StockRefreshed);
        // The worker was never moved to another thread, so the whole import runs synchronously
        // here.
        worker.slot_Start();
        TQuenlow_NS::var_UnitsImportSlabStock = TQuenlow_NS::METRIC;
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(figures(), expected);
        QVERIFY(timerOf(worker)->isActive());
        // The server's own model was reloaded before the announcement.
        QCOMPARE(TQuenlow_NS::func_GetSlabValue_BySKU("A", 8), QVariant(expected.value("A").section(' ', 2, 2).toInt()));
        worker.slot_Stop();
        // Stopping must clear the shared models and remove the worker's database connection.
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
        QVERIFY(!QSqlDatabase::contains(KR_Thread_Stock::var_ConnectionName));
    }

    // A refused import writes nothing and names its cause; the timer keeps running.
    void refusedImportsKeepEveryFigure_data()
    {
        QTest::addColumn<QMap<QString, QString>>("changes");
        QTest::addColumn<bool>("failSecondStorage");
        QTest::addColumn<QString>("warning");
        // The file name is resolved in the configured folder, so the warning names the full path.
        QTest::newRow("missing file") << QMap<QString, QString>{{"SCHELLING_STOCK/Storage2/FileName", "Nope.csv"}} << false
                                      << QStringLiteral("UPDATE STOCK - FILE {%1}: The file doesn't exist").arg(file("Nope.csv"));
        QTest::newRow("a path for a name") << QMap<QString, QString>{{"SCHELLING_STOCK/Storage1/FileName", "../Storage1.csv"}}
                                           << false << QStringLiteral("UPDATE STOCK - FILE {");
        QTest::newRow("missing row count") << QMap<QString, QString>{{"SCHELLING_STOCK/ReadRowCount", ""}} << false
                                           << QStringLiteral("UPDATE STOCK - SETTING {SCHELLING_STOCK/ReadRowCount}");
        QTest::newRow("zero factor") << QMap<QString, QString>{{"SCHELLING_STOCK/Koef_Width", "0"}} << false
                                     << QStringLiteral("UPDATE STOCK - SETTING {SCHELLING_STOCK/Koef_Width}");
        QTest::newRow("missing factor") << QMap<QString, QString>{{"SCHELLING_STOCK/Koef_Thickness", ""}} << false
                                        << QStringLiteral("UPDATE STOCK - SETTING {SCHELLING_STOCK/Koef_Thickness}");
        // A trigger refuses storage 2's update. Storage 1's figures must not remain either, so the
        // whole import has to be undone.
        QTest::newRow("second storage fails") << QMap<QString, QString>() << true << QStringLiteral("UPDATE STOCK - SQL UPDATE: ");
    }
    void refusedImportsKeepEveryFigure()
    {
        QFETCH(Figures, changes);
        QFETCH(bool, failSecondStorage);
        QFETCH(QString, warning);
        resetSlabs();
        write(file("Storage1.csv"), "A;2;0;x;3000;1400;20\nB;1;0;x;3000;1400;30\n");
        // 666 is the stock_2 value the trigger watches for.
        write(file("Storage2.csv"), "A;666;0;x;3000;1400;20\n");
        auto settings = fileSettings();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            settings.insert(it.key(), it.value());
        setSettings(settings);
        if (failSecondStorage)
            QVERIFY(var_Schema.exec(QStringLiteral(
                "CREATE TRIGGER tst_fail BEFORE UPDATE ON slabs FOR EACH ROW "
                "IF NEW.stock_2 = 666 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF")));
        const Figures before = figures();

        KR_Thread_Stock worker;
        QSignalSpy refreshed(&worker, &KR_Thread_Stock::signal_StockRefreshed);
        worker.slot_Start();
        // The trigger is dropped straight after the run, so the following checks and tests see a
        // normal table.
        if (failSecondStorage)
            QVERIFY(var_Schema.exec(QStringLiteral("DROP TRIGGER tst_fail")));
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(figures(), before);
        QVERIFY(timerOf(worker)->isActive());
        bool found = false;
        // It is enough that any logged line starts with the expected warning.
        for (const QString& line : logged())
            found = found || line.startsWith(warning);
        QVERIFY2(found, qPrintable(logged().join('\n')));
        worker.slot_Stop();
    }

    // Storage 1's file is read only when it is a regular stock file of the
    // folder below the size cap; a line that is no stock line is skipped
    // with a warning naming the file and the line, and a file without stock
    // lines is refused whole: no figure changes and no refresh is announced.
    void storageFilesThatAreNoStockFiles_data()
    {
        QTest::addColumn<QString>("kind"); // "text", "fifo", "zero" (a link to /dev/zero)
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<Figures>("expected"); // empty: refused

        // A fixed seed (38) makes the random bytes the same on every run.
        QByteArray randomBytes(4096, Qt::Uninitialized);
        QRandomGenerator generator(38);
        for (char& byte : randomBytes)
            byte = char(generator.bounded(256));
        const QString path = file(QStringLiteral("Storage1.csv"));
        // An empty Figures means the file is refused and nothing changes.
        QTest::newRow("random bytes") << "text" << randomBytes << "no stock lines" << Figures();
        QTest::newRow("empty") << "text" << QByteArray() << "no stock lines" << Figures();
        QTest::newRow("other columns") << "text" << QByteArray("SKU;STOCK;QTY;X;L;W;T\nA;x;y;z;a;b;c\n")
                                       << "2 of 2 lines are no stock lines" << Figures();
        // Two bad lines out of three refuse the whole file, whereas a single bad line among good
        // ones (the last row) is only skipped.
        QTest::newRow("mostly no stock lines") << "text" << QByteArray("A;2;0;x;3000;1400;20\nB;1\nC;5\n")
                                               << "2 of 3 lines are no stock lines" << Figures();
        QTest::newRow("FIFO") << "fifo" << QByteArray() << "it is a FIFO" << Figures();
        QTest::newRow("link to /dev/zero") << "zero" << QByteArray() << "links out of its folder" << Figures();
        // MaxSizeMB "1" caps the file at 1048576 bytes; this file is one byte longer.
        QTest::newRow("past the size cap") << "text" << QByteArray(1024 * 1024 + 1, 'A')
                                           << "1048577 bytes, more than the limit of 1048576 bytes" << Figures();
        // A short last line without a line end marks the file as truncated, so even the good lines
        // for A and C are not imported.
        QTest::newRow("last line cut short")
            << "text" << QByteArray("A;2;0;x;3000;1400;20\r\nC;4;0;x;3200;1600;12\r\nB;3;0;x;3000")
            << QStringLiteral("UPDATE STOCK - FILE {%1}: The file is cut short: its last line 3 stops without a line "
                              "end (5 fields where a stock line has 7); nothing imported").arg(path)
            << Figures();
        // The same short line is only skipped when a line end follows it.
        QTest::newRow("a short line among whole lines")
            << "text" << QByteArray("A;2;0;x;3000;1400;20\r\nB;3;0;x;3000\r\nC;4;0;x;3200;1600;12\r\n")
            << QStringLiteral("UPDATE STOCK - FILE {%1}: line 2 skipped: 5 fields where a stock line has 7").arg(path)
            << Figures{{"A", "2 0 2 0 3000 1400 20"}, {"B", "0 0 0 0 3050 1440 30"}, {"C", "4 0 4 0 3200 1600 12"}};
        // A last line without a line end is accepted when it has all seven fields.
        QTest::newRow("whole last line without a line end")
            << "text" << QByteArray("A;2;0;x;3000;1400;20\r\nB;3;0;x;3000\r\nC;4;0;x;3200;1600;12")
            << QStringLiteral("UPDATE STOCK - FILE {%1}: line 2 skipped: 5 fields where a stock line has 7").arg(path)
            << Figures{{"A", "2 0 2 0 3000 1400 20"}, {"B", "0 0 0 0 3050 1440 30"}, {"C", "4 0 4 0 3200 1600 12"}};
        // Zero sizes reject the line; the blank line is neither counted nor warned about.
        QTest::newRow("one bad line among good ones")
            << "text" << QByteArray("A;2;0;x;3000;1400;20\n\nB;4;0;x;0;0;0\nC;4;0;x;3200;1600;12\n")
            << QStringLiteral("UPDATE STOCK - FILE {%1}: line 3 skipped: the length, width and thickness are not all "
                              "positive numbers").arg(path)
            << Figures{{"A", "2 0 2 0 3000 1400 20"}, {"B", "0 0 0 0 3050 1440 30"}, {"C", "4 0 4 0 3200 1600 12"}};
    }
    void storageFilesThatAreNoStockFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        QFETCH(QString, warning);
        QFETCH(Figures, expected);
        resetSlabs();
        const QString path = file(QStringLiteral("Storage1.csv"));
        // Any earlier file is removed so that mkfifo and link can create the path.
        QFile::remove(path);
        if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            write(path, text);
        auto settings = fileSettings();
        settings.insert("SCHELLING_STOCK/Storage2/Active", "false");
        settings.insert("LIMITS/IMPORT_FILES/MaxSizeMB", "1");
        setSettings(settings);
        const Figures before = figures();

        KR_Thread_Stock worker;
        QSignalSpy refreshed(&worker, &KR_Thread_Stock::signal_StockRefreshed);
        worker.slot_Start();
        // The FIFO or link is removed right away, so it does not linger into later tests.
        QFile::remove(path);
        // Only warnings that name this file count.
        const QStringList warnings = logged().filter(QStringLiteral("UPDATE STOCK - FILE {%1}").arg(path));
        QVERIFY2(!warnings.filter(warning).isEmpty(), qPrintable(logged().join('\n')));
        QCOMPARE(refreshed.count(), expected.isEmpty() ? 0 : 1);
        QCOMPARE(figures(), expected.isEmpty() ? before : expected);
        worker.slot_Stop();
    }

    // A storage file still being written is not read until it has stopped
    // changing; then it is read whole. The writer goes on adding lines, and
    // then touching the file, until the worker has refused it.
    void slowlyWrittenStorageFileIsReadWhenSettled()
    {
        resetSlabs();
        const QString path = file(QStringLiteral("Storage1.csv"));
        write(path, "A;2;0;x;3000;1400;20\r\n");
        auto settings = fileSettings();
        settings.insert("SCHELLING_STOCK/Storage2/Active", "false");
        setSettings(settings);
        const Figures before = figures();

        // Released by the test once the worker has refused the file; this tells the writer to
        // finish.
        QSemaphore refused;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            QList<QByteArray> lines{"B;3;0;x;3000;1400;30\r\n", "C;4;0;x;3200;1600;12\r\n", "A;1;0;x;3000;1400;20\r\n",
                                    "B;1;0;x;3000;1400;30\r\n", "C;1;0;x;3200;1600;12\r\n"};
            // Until the test says the worker has refused the file: a line
            // now and then, and once all are written, a newer time.
            while (!refused.tryAcquire(1, 100)) {
                QFile out(path);
                if (!lines.isEmpty() && out.open(QIODevice::Append))
                    out.write(lines.takeFirst());
                else if (out.open(QIODevice::ReadWrite))
                    out.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
            }
            // Whatever the pace, the whole list is written.
            QFile out(path);
            // Lines still unwritten are appended at once, so the final content always holds all
            // six lines.
            if (!lines.isEmpty() && out.open(QIODevice::Append))
                out.write(lines.join());
        }));
        writer->start();
        KR_Thread_Stock worker;
        QSignalSpy refreshed(&worker, &KR_Thread_Stock::signal_StockRefreshed);
        // The file keeps changing while the worker starts, so it is refused as still being
        // written.
        worker.slot_Start();
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(figures(), before);
        QVERIFY2(!logged().filter(QStringLiteral("still being written")).isEmpty(), qPrintable(logged().join('\n')));
        refused.release();
        QVERIFY(writer->wait(30000));
        // Once the writer has finished, a direct import gives A 2 + 1 = 3, B 3 + 1 = 4 and C 4 + 1
        // = 5.
        QVERIFY(worker.slot_UpdateStock_FromFiles());
        QCOMPARE(figures(), (Figures{{"A", "3 0 3 0 3000 1400 20"}, {"B", "4 0 4 0 3000 1400 30"},
                                     {"C", "5 0 5 0 3200 1600 12"}}));
        worker.slot_Stop();
    }

    // Two suites at once, each with its database on a port of its own:
    // whichever relay started first, each suite's relay leads to its own
    // database.
    void relaysOfTwoSuites()
    {
        // Each listener sends its name to every connection it accepts and then closes it.
        const auto greet = [](QTcpServer& pDatabase, const QByteArray& pName) {
            QObject::connect(&pDatabase, &QTcpServer::newConnection, &pDatabase, [&pDatabase, pName] {
                while (QTcpSocket* peer = pDatabase.nextPendingConnection()) {
                    QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
                    peer->write(pName);
                    peer->disconnectFromHost();
                }
            });
        };
        // The other suite's database is a listener of this test's: no suite
        // has its database on that port while it listens.
        QTcpServer theirs;
        QTcpServer ours;
        QVERIFY(theirs.listen(QHostAddress::LocalHost));
        QVERIFY(ours.listen(QHostAddress::LocalHost));
        greet(theirs, "their database");
        greet(ours, "our database");
        KR_StorageRelay theirRelay;
        KR_StorageRelay ourRelay;
        QString error;
        // Each relay takes its address from a port: theirs from their listener's port, ours from
        // the test database's port. Ours still leads to our own listener.
        QVERIFY2(theirRelay.start(theirs.serverPort(), QStringLiteral("127.0.0.1"), theirs.serverPort(), &error), qPrintable(error));
        QVERIFY2(ourRelay.start(KR_TestDb::port(), QStringLiteral("127.0.0.1"), ours.serverPort(), &error), qPrintable(error));

        // Connecting to each relay's address on the relay port must reach the greeting of the
        // listener that relay leads to.
        for (const auto& [relay, expected] : {std::pair{&ourRelay, QByteArray("our database")},
                                              std::pair{&theirRelay, QByteArray("their database")}}) {
            QTcpSocket client;
            QByteArray received;
            QObject::connect(&client, &QTcpSocket::readyRead, &client, [&] { received += client.readAll(); });
            client.connectToHost(QHostAddress(relay->address()), KR_StorageRelay::var_Port);
            // Waits until the whole greeting has arrived or the far end has closed.
            QTRY_VERIFY_WITH_TIMEOUT(received.size() >= expected.size() || client.state() == QAbstractSocket::UnconnectedState,
                                     30000);
            // Picks up any bytes that arrived together with the close.
            received += client.readAll();
            QCOMPARE(received, expected);
        }
    }

    // An address another program holds is refused, saying so: what answers
    // there is not taken for the relay.
    void relayAddressHeld()
    {
        QTcpServer holder;
        // A listener already holds the address this suite's relay would take.
        QVERIFY2(holder.listen(QHostAddress(KR_StorageRelay::func_AddressFor(KR_TestDb::port())), KR_StorageRelay::var_Port),
                 qPrintable(holder.errorString()));
        KR_StorageRelay relay;
        QString error;
        QVERIFY(!relay.start(KR_TestDb::port(), KR_TestDb::host(), KR_TestDb::port(), &error));
        const QString said = QStringLiteral("%1:3306, the storage relay's address of this suite, is held by another program")
                                 .arg(KR_StorageRelay::func_AddressFor(KR_TestDb::port()));
        // The error must start with this sentence; more text may follow it.
        QVERIFY2(error.startsWith(said), qPrintable(error));
        // The refused start must leave the other program's listener alone.
        QVERIFY(holder.isListening());
    }

    // A program that holds a relay and is killed leaves the relay's address
    // free, with or without a connection open through the relay: nothing
    // listens there and no program keeps a connection on it.
    void relayEndsWithItsProgram_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("no connection") << false;
        QTest::newRow("a connection open") << true;
    }
    void relayEndsWithItsProgram()
    {
        QFETCH(bool, connected);
        // The far end is a listener of this test's: the relay's address,
        // made from its port, is no suite's while it listens. It greets
        // what connects and keeps it.
        QTcpServer database;
        QVERIFY(database.listen(QHostAddress::LocalHost));
        int peers = 0;
        // This listener greets each connection but never closes it, so a connection made through
        // the relay stays open.
        QObject::connect(&database, &QTcpServer::newConnection, &database, [&database, &peers] {
            while (QTcpSocket* peer = database.nextPendingConnection()) {
                peer->write("database");
                ++peers;
            }
        });
        // The address the relay takes, derived from the listener's port.
        const QString address = KR_StorageRelay::func_AddressFor(database.serverPort());
        QStringList arguments{QString::number(database.serverPort())};
        if (connected)
            arguments << QStringLiteral("connect");
        QProcess holder;
        // The helper program prints "relaying" once its relay is up; with "connect" it also opens
        // one connection through it.
        holder.start(QStringLiteral(KR_RELAY_HOLDER), arguments);
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.state() == QProcess::NotRunning, 30000);
        QVERIFY2(holder.readLine() == "relaying\n", holder.readAllStandardError().constData());
        // Exactly one connection has reached the listener when asked for, and none otherwise.
        QCOMPARE(peers, connected ? 1 : 0);
        QVERIFY(!socketsOn(address).isEmpty());

        holder.kill(); // SIGKILL: the program ends without a word
        QVERIFY(holder.waitForFinished(30000));
        // Waits until no program holds a socket on the relay's address; the sockets left behind
        // are shown if it times out.
        QTRY_VERIFY2_WITH_TIMEOUT(socketsOn(address).isEmpty(), qPrintable(socketsOn(address).join(QLatin1Char('\n'))), 30000);
        QTcpServer next;
        // Listening on the address proves it is free again.
        QVERIFY2(next.listen(QHostAddress(address), KR_StorageRelay::var_Port), qPrintable(next.errorString()));
    }

    // socat would end with the thread that started it: a relay is started
    // from the program's main thread only, and another thread is refused.
    void relayFromAnotherThreadRefused()
    {
        QTcpServer database;
        QVERIFY(database.listen(QHostAddress::LocalHost));
        // Starts as true, so the check below shows that start actually returned false.
        bool started = true;
        QString error;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            KR_StorageRelay relay;
            started = relay.start(database.serverPort(), QStringLiteral("127.0.0.1"), database.serverPort(), &error);
        }));
        thread->start();
        // The thread is joined before its results are read.
        QVERIFY(thread->wait(60000));
        QVERIFY(!started);
        QCOMPARE(error, QStringLiteral("a relay starts from the program's main thread only: socat would end with the thread "
                                       "that started it"));
    }

    // The storage view over ODBC: the driver named "SQL Server" is the
    // MariaDB one, the view lives in a database "dbo" reached on the
    // default port through a relay of this suite's; the password holds ";"
    // and "}".
    void importFromView()
    {
        const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so");
        QVERIFY2(QFile::exists(driver), "the MariaDB ODBC driver is missing (odbc-mariadb)");
        write(file("odbcinst.ini"), QStringLiteral("[SQL Server]\nDescription=MariaDB under the storage driver's name\n"
                                                   "Driver=%1\n").arg(driver).toUtf8());
        write(file("odbc.ini"), QByteArray());
        // ODBCSYSINI and ODBCINI point unixODBC at the configuration files written into the test
        // folder.
        qputenv("ODBCSYSINI", var_Folder.path().toLocal8Bit());
        qputenv("ODBCINI", file("odbc.ini").toLocal8Bit());

        // ';', '}' and '{' test the braces escaping of the connection string against a real login.
        const QString password = QStringLiteral("pa;ss}w{ord");
        QVERIFY(var_Schema.exec(QStringLiteral("DROP DATABASE IF EXISTS dbo")));
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE DATABASE dbo")));
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE TABLE dbo.boards (code VARCHAR(32), L DOUBLE, W DOUBLE, T DOUBLE, Stored INT)")));
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE VIEW dbo.vBoardsDropsStatus AS SELECT code, L, W, T, Stored FROM dbo.boards")));
        // The two A rows add up to 2 + 3 = 5, with sizes from the later row (3001 1401 20); C
        // stores 4; B, absent from the view, ends at zero.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO dbo.boards VALUES ('A', 3000.04, 1400, 20, 2), ('A', 3001, 1401, 20, 3), "
                                               "('C', 3100, 1500, 12, 4)")));
        QVERIFY(var_Schema.exec(QStringLiteral("DROP USER IF EXISTS 'kr_tst_odbc'@'127.0.0.1'")));
        // sqlText quotes the password for the SQL statement.
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE USER 'kr_tst_odbc'@'127.0.0.1' IDENTIFIED BY %1").arg(sqlText(password))));
        QVERIFY(var_Schema.exec(QStringLiteral("GRANT SELECT ON dbo.* TO 'kr_tst_odbc'@'127.0.0.1'")));

        QString error;
        // The relay leads to the test database, so the view is reached on the relay's address and
        // port.
        QVERIFY2(var_Relay.start(KR_TestDb::port(), KR_TestDb::host(), KR_TestDb::port(), &error), qPrintable(error));

        resetSlabs();
        setSettings({{"SLABSTOCK/SlabStock/Source", "WINSTORE_STOCK"},
                     {"TIMERS/STOCK_THREAD/SlabStock", "600000"},
                     {"WINSTORE_STOCK/Storage1/Active", "true"},
                     {"WINSTORE_STOCK/Storage1/Server", var_Relay.address()},
                     {"WINSTORE_STOCK/Storage1/Database", "dbo"},
                     {"WINSTORE_STOCK/Storage1/User", "kr_tst_odbc"},
                     {"WINSTORE_STOCK/Storage1/Password", password},
                     {"WINSTORE_STOCK/Storage2/Active", "false"},
                     {"WINSTORE_STOCK/Koef_Lenght", "1"},
                     {"WINSTORE_STOCK/Koef_Width", "1"},
                     {"WINSTORE_STOCK/Koef_Thickness", "1"}});
        TQuenlow_NS::var_PrecisionSlabStock = 0.1;
        {
            KR_Thread_Stock worker;
            QSignalSpy refreshed(&worker, &KR_Thread_Stock::signal_StockRefreshed);
            worker.slot_Start();
            QVERIFY2(refreshed.count() == 1, qPrintable(logged().join('\n')));
            QCOMPARE(figures(), (Figures{{"A", "5 0 5 0 3001 1401 20"}, {"B", "0 0 0 0 3050 1440 30"},
                                         {"C", "4 0 4 0 3100 1500 12"}}));
            QVERIFY(timerOf(worker)->isActive());

            // An unreadable view refuses the import; the timer goes on.
            QVERIFY(var_Schema.exec(QStringLiteral("UPDATE dbo.boards SET Stored = 1")));
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE dbo.boards TO dbo.boards_away")));
            QVERIFY(!worker.slot_UpdateStock_FromSqlServer());
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE dbo.boards_away TO dbo.boards")));
            QCOMPARE(figures().value("A"), QStringLiteral("5 0 5 0 3001 1401 20"));
            QVERIFY(timerOf(worker)->isActive());
            // A refused read logs exactly one detail line.
            QVERIFY(logged().filter(QStringLiteral("WinStore Stock. Detail: ")).size() == 1);
            worker.slot_Stop();
            // Stopping must remove the ODBC connection for storage 1.
            QVERIFY(!QSqlDatabase::contains(KR_Thread_Stock::var_OdbcConnectionName1));
        }
        // A wrong password is logged as the driver's refusal, never the password.
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/WINSTORE_STOCK/Storage1/Password"), "wrong;pw");
        {
            KR_Thread_Stock worker;
            worker.slot_Start();
            QVERIFY(logged().filter(QStringLiteral("WinStore Stock 1. Detail: ")).size() == 1);
            worker.slot_Stop();
        }
        // Checks every line logged during the whole test, both runs included.
        for (const QString& line : logged()) {
            QVERIFY2(!line.contains(password) && !line.contains(QStringLiteral("wrong;pw")) && !line.contains(QStringLiteral("PWD")),
                     qPrintable(line));
        }
    }

    // Lookups from another thread while the worker reloads the slab stock in
    // its own thread, rows coming and going.
    void lookupsWhileTheWorkerReloads()
    {
        resetSlabs();
        // With source "NONE" no import runs, so B's thickness stays at 30 from resetSlabs.
        setSettings({{"SLABSTOCK/SlabStock/Source", "NONE"}});
        auto* worker = new KR_Thread_Stock();
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        worker->moveToThread(thread);
        QSignalSpy started(worker, &KR_ThreadBase::signal_Started);
        QSignalSpy ended(thread, &QThread::finished);
        thread->start();
        QVERIFY(started.wait(20000));
        // Waits until the model in the worker's thread has loaded and A can be looked up.
        QTRY_VERIFY(TQuenlow_NS::func_GetSlabValue_BySKU("A", 0).isValid());

        std::atomic<bool> done{false};
        std::atomic<int> wrong{0};
        std::unique_ptr<QThread> reader(QThread::create([&] {
            while (!done) {
                // Every lookup of B must return 30, whatever state the reload is in.
                if (TQuenlow_NS::func_GetSlabValue_BySKU("B", 7).toDouble() != 30.0)
                    ++wrong;
                TQuenlow_NS::func_GetSKUs_ByColour("White");
                TQuenlow_NS::func_GetSlabTemplates();
            }
        }));
        reader->start();
        std::atomic<int> reloads{0};
        for (int i = 0; i < 100; ++i) {
            // Inserting and deleting D in turn changes the row count between reloads.
            var_Schema.exec(i % 2 ? QStringLiteral("DELETE FROM slabs WHERE sku = 'D'")
                                  : QStringLiteral("INSERT INTO slabs (sku, material_id, colour_id) VALUES ('D', 1, 1)"));
            // The worker lives in its own thread, so the functor runs queued there and each call
            // counts one finished reload.
            QMetaObject::invokeMethod(worker, [&reloads, worker] {
                worker->slot_UpdateStockModel();
                ++reloads;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(reloads.load(), 100, 60000);
        // The reader stops only after all 100 reloads have run.
        done = true;
        reader->wait();
        QCOMPARE(wrong.load(), 0);
        // The stop is queued to the worker's thread, and the test then waits for that thread to
        // finish.
        QMetaObject::invokeMethod(worker, &KR_ThreadBase::slot_Stop);
        QVERIFY(ended.wait(20000));
        // After the stop, no shared model may remain.
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
    }
};

QTEST_MAIN(tst_KR_Thread_Stock)
#include "tst_KR_Thread_Stock.moc"
