/*
 * Tests the server-role module by driving its command entry and slots directly and watching the
 * signals it emits. A spy is attached to every signal the module's own class declares, so each
 * routing row can require exactly one work signal with the expected arguments while all the others
 * stay silent. The receiver-mask helper is checked as a plain function, and the user connect and
 * disconnect slots are checked for the clean-up signal. A full load and unload runs against a
 * MySQL connection entry while a message handler collects log lines to confirm that the stop chain
 * reports in order. The load test empties the shared lock table of the per-connection class first,
 * and it needs the default connection entry to exist before the module clones it.
 */
#include "KR_Logging.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_CLI.h"
#include "TovikQuenlow_CLI_Socket.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

namespace
{
// Filled by captureMessages only while it is the installed handler. It is cleared before each load
// and unload run, so only that run's lines are matched.
QStringList var_Messages;

// Ignores the message type and context, so every log line, whatever its level, is recorded in
// arrival order.
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& pMessage)
{
    var_Messages.append(pMessage);
}
} // namespace

// The server module: forwarded commands become work for the workers,
// worker answers get their receivers, and the unload ends after the workers.
class tst_TovikQuenlow_CLI : public QObject
{
    Q_OBJECT

    std::unique_ptr<TovikQuenlow_CLI> create()
    {
        // Each call builds a fresh server-role module with no parent, owned by the returned
        // pointer, so no state carries from one data row to the next.
        return std::make_unique<TovikQuenlow_CLI>(nullptr, QStringLiteral("TovikQuenlow"),
                                                  KR_Static_NS::CONSOLE_SERVER, QStringLiteral("kr_cli_test"));
    }

    // A spy on every signal of the module that carries work to a worker.
    static QMap<QString, std::shared_ptr<QSignalSpy>> spyWorkSignals(TovikQuenlow_CLI* pModule)
    {
        // Keyed by the bare signal name, without its parameter list, to match the plain names in
        // routing_data's signal column.
        QMap<QString, std::shared_ptr<QSignalSpy>> spies;
        const QMetaObject* meta = pModule->metaObject();
        // Starting at methodOffset skips every method inherited from QObject and the base classes,
        // so only signals declared by the module's own class get a spy.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            spies.insert(QString::fromLatin1(method.name()), std::make_shared<QSignalSpy>(pModule, method));
        }
        return spies;
    }

private slots:
    // Each row pairs a command code with the one signal expected to fire and its arguments. The
    // user, 7 and the byte data match what routing passes in. Rows 1025 and 1026 share one signal
    // and differ only in the trailing command argument.
    void routing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QVariantList>("arguments");
        const QString user = QStringLiteral("Anna");
        const QByteArray data("2024-03-15|100240|1");
        QTest::newRow("1004") << 1004 << "signal_Manifest_JobProject" << QVariantList{user, 7, data};
        QTest::newRow("1005") << 1005 << "signal_Manifest_JobNesting" << QVariantList{user, 7, data};
        QTest::newRow("1006") << 1006 << "signal_Manifest_ReloadAll" << QVariantList{};
        QTest::newRow("1033") << 1033 << "signal_Manifest_SetAutoUpdate" << QVariantList{user, 7, data};
        QTest::newRow("1034") << 1034 << "signal_Manifest_StatusAutoUpdate" << QVariantList{user, 7};
        QTest::newRow("1035") << 1035 << "signal_Reworks_SetAutoUpdate" << QVariantList{user, 7, data};
        QTest::newRow("1036") << 1036 << "signal_Reworks_StatusAutoUpdate" << QVariantList{user, 7};
        QTest::newRow("1039") << 1039 << "signal_Manifest_ReloadManifests" << QVariantList{};
        QTest::newRow("1040") << 1040 << "signal_Manifest_ReloadActivity" << QVariantList{};
        QTest::newRow("1025") << 1025 << "signal_Feeder_MoveFiles" << QVariantList{user, 7, data, 1025};
        QTest::newRow("1026") << 1026 << "signal_Feeder_MoveFiles" << QVariantList{user, 7, data, 1026};
        // An empty signal name never equals a spy key, so for these codes routing requires every
        // spy to stay empty.
        for (int command : {1007, 1011, 1022, 1027, 1028, 1032, 1041, 5, 999})
            QTest::newRow(qPrintable(QStringLiteral("ignored %1").arg(command))) << command << QString() << QVariantList{};
    }
    void routing()
    {
        QFETCH(int, command);
        QFETCH(QString, signal);
        QFETCH(QVariantList, arguments);
        auto module = create();
        const auto spies = spyWorkSignals(module.get());
        QByteArray data("2024-03-15|100240|1");
        QString user = QStringLiteral("Anna");
        // The call is synchronous: any emission has already happened when it returns, so the spies
        // are read without waiting.
        module->func_ExecuteModuleCommand(command, data, 7, user);
        for (auto it = spies.cbegin(); it != spies.cend(); ++it) {
            if (it.key() == signal) {
                QCOMPARE(it.value()->count(), 1);
                QCOMPARE(it.value()->first(), arguments);
            } else {
                // The offending signal's name becomes the failure text.
                QVERIFY2(it.value()->isEmpty(), qPrintable(it.key()));
            }
        }
    }

    void receiverMasks_data()
    {
        QTest::addColumn<int>("receiver");
        QTest::addColumn<int>("mask");
        // Expected masks for all clients (-1) and for two descriptors; descriptor 0 gets its own
        // value, distinct from the -1 row.
        QTest::newRow("every client") << -1 << 2;
        QTest::newRow("descriptor 5") << 5 << 176;
        QTest::newRow("descriptor 0") << 0 << 16;
    }
    void receiverMasks()
    {
        QFETCH(int, receiver);
        QFETCH(int, mask);
        QCOMPARE(TQuenlow_NS::func_ReceiverMask(receiver).toInt(), mask);
    }

    void disconnectedUserReachesTheManifestWorker()
    {
        auto module = create();
        QSignalSpy closed(module.get(), &TovikQuenlow_CLI::signal_Manifest_ClosedUser);
        QString person = QStringLiteral("Ben Baker");
        QString user = QStringLiteral("ben");
        // Connecting alone must not emit the clean-up signal.
        module->slot_ConnectedUser(person, user, 0);
        QCOMPARE(closed.count(), 0);
        module->slot_DisconnectedUser(person, user, 0);
        QCOMPARE(closed.count(), 1);
        // The signal's first argument is the personal name, not the user name.
        QCOMPARE(closed.first().first().toString(), person);

        // A connection that never identified holds nothing: no clean-up, so
        // no journal reload for every client either.
        QString nobody;
        QString noUser;
        // Empty names with descriptor -1 stand for a connection that closed before identifying.
        // The count stays at one.
        module->slot_DisconnectedUser(nobody, noUser, -1);
        QCOMPARE(closed.count(), 1);
    }

    // Loaded after func_LoadData has returned; the unload clones and removes
    // the module's connection, frees the lock table and reports only after
    // the stop chain.
    void loadAndUnload_data()
    {
        // The false row leaves the lock table empty, so the unload runs with nothing to free.
        QTest::addColumn<bool>("withLockTable");
        QTest::newRow("connections were made") << true;
        QTest::newRow("nobody ever connected") << false;
    }
    void loadAndUnload()
    {
        QFETCH(bool, withLockTable);
        // Empties the static lock table, so the size check below sees only what this row creates.
        TovikQuenlow_CLI_Socket::func_DeleteSemaphores();
        // The default entry is added once per process and reused by later rows. Nothing is opened
        // here.
        if (!QSqlDatabase::contains(QStringLiteral("MySQL_Default")))
            QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_Default"));
        TQuenlow_NS::var_DatabaseName = QStringLiteral("kr_cli_test");
        std::unique_ptr<TovikQuenlow_CLI_Socket> connection;
        // Constructing a per-connection module fills the shared lock table; with true, the check
        // below expects three entries.
        if (withLockTable)
            connection = std::make_unique<TovikQuenlow_CLI_Socket>(nullptr, QStringLiteral("TovikQuenlow"),
                                                                   KR_Static_NS::CONSOLE_SOCKET, QString());
        QCOMPARE(TovikQuenlow_CLI_Socket::var_Semaphores.size(), withLockTable ? 3 : 0);

        var_Messages.clear();
        // Installed before the module exists, so its thread listing and stop messages are all
        // captured. The previous handler is restored after the unload.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
        auto module = create();
        QSignalSpy loaded(module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        // Initialization only starts the load. The loaded signal must not have fired yet, and wait
        // runs the event loop for up to 30 s until it does.
        QVERIFY(module->func_InicializeData());
        QCOMPARE(loaded.count(), 0);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(loaded.first().first().toBool(), true);
        // The loaded module owns a connection entry whose database name is taken from
        // TQuenlow_NS::var_DatabaseName set above.
        QVERIFY(QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow_Server")));
        QCOMPARE(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_Server"), false).databaseName(),
                 QStringLiteral("kr_cli_test"));

        QSignalSpy stopped(module.get(), &TovikQuenlow_CLI::signal_AllThreadsStopped);
        QSignalSpy unloaded(module.get(), &KR_ModuleBase::signal_ModuleUnloaded);
        // The lock table is freed before this call returns, but the unloaded report comes only
        // later, after the worker threads stop.
        module->slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        QCOMPARE(unloaded.count(), 0);
        QVERIFY(TovikQuenlow_CLI_Socket::var_Semaphores.isEmpty());
        QVERIFY(unloaded.wait(30000));
        qInstallMessageHandler(previous);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(unloaded.first().first().toString(), QStringLiteral("TovikQuenlow"));
        // Once unloaded, the module's connection entry no longer exists.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow_Server")));
        const QStringList expected{QStringLiteral("Module 'TovikQuenlow' threads:"), QStringLiteral("Stopping threads:"),
                                   QStringLiteral("All threads have been stopped.")};
        // Other log lines are filtered out; the three expected lines must each appear once and in
        // this order.
        QStringList seen;
        for (const QString& message : std::as_const(var_Messages)) {
            if (expected.contains(message))
                seen.append(message);
        }
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(tst_TovikQuenlow_CLI)
#include "tst_TovikQuenlow_CLI.moc"
