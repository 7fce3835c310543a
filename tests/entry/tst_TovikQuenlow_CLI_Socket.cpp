/*
 * Tests the per-connection module by calling its command entry directly and reading the answer map
 * it fills. Slot 0 holds what goes on to the server module and slot 1 what goes back to the
 * client, and each slot is keyed by command code. Connections are kept by user name and get
 * increasing descriptors from 20. A static lock table, guarded by a static mutex and shared by all
 * instances, records which user holds each lock, so init empties it before every test. The quit
 * helper utilizes a connection to exercise release on disconnect. Further tests cover slab
 * cancelling, cloned database connections and file requests served from a folder set in the
 * settings.
 */
#include "CMDs.h"
#include "KR_Static.h"
#include "TovikQuenlow_CLI_Socket.h"

#include <QSemaphore>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Answers = QMap<int, QByteArray>;

// The per-connection module: routing of module commands, the one-user
// locks held by connection, relays and file requests.
class tst_TovikQuenlow_CLI_Socket : public QObject
{
    Q_OBJECT

    QMap<QString, std::shared_ptr<TovikQuenlow_CLI_Socket>> var_Users;
    // Each new connection takes the next number, so descriptors are distinct within a test. init
    // does not reset the counter.
    int var_NextDescriptor = 20;

    // Returns the existing module for a name, or creates one on first use. The map's shared
    // pointer keeps it alive until quit or cleanup.
    TovikQuenlow_CLI_Socket* user(const QString& pName)
    {
        auto& module = var_Users[pName];
        if (!module) {
            module = std::make_shared<TovikQuenlow_CLI_Socket>(nullptr, QStringLiteral("TovikQuenlow"),
                                                               KR_Static_NS::CONSOLE_SOCKET, QString());
            // The descriptor and personal name set here are what the lock table records and what
            // refusals report as the holder.
            module->func_SetSocketDescricptor(var_NextDescriptor++);
            module->func_SetUserPersonalName(pName);
        }
        return module.get();
    }

    void quit(const QString& pName)
    {
        // take removes the user before utilizing, so a later user() with the same name makes a
        // fresh connection. An unknown name does nothing.
        auto module = var_Users.take(pName);
        if (module)
            QVERIFY(module->func_UtilizeModule());
    }

private slots:
    void init()
    {
        var_Users.clear();
        // The lock table is static, so it is emptied before each test; the next module constructed
        // fills it again.
        TovikQuenlow_CLI_Socket::func_DeleteSemaphores();
    }

    void cleanup() { var_Users.clear(); }

    // toServer and toClient are the expected contents of slots 0 and 1. result is 3 where
    // something goes to the server and 0 where the module answers nothing.
    void routing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("result");
        QTest::addColumn<Answers>("toServer");
        QTest::addColumn<Answers>("toClient");
        const QByteArray data("2024-03-15|100240");
        // Pass-through commands forward their data unchanged under their own code.
        for (int command : {1004, 1005, 1006, 1033, 1034, 1035, 1036, 1039})
            QTest::newRow(qPrintable(QStringLiteral("pass on %1").arg(command)))
                << command << data << 3 << Answers{{command, data}} << Answers{};
        // Relays go to the server under key 5 as the command code, a bar and the data, even when
        // the data is empty: 1027 with x becomes 1027|x.
        QTest::newRow("relay 1008 empty") << 1008 << QByteArray() << 3 << Answers{{5, "1008|"}} << Answers{};
        QTest::newRow("relay 1009") << 1009 << QByteArray() << 3 << Answers{{5, "1009|"}} << Answers{};
        QTest::newRow("relay 1010") << 1010 << QByteArray() << 3 << Answers{{5, "1010|"}} << Answers{};
        QTest::newRow("relay 1027 with data") << 1027 << QByteArray("x") << 3 << Answers{{5, "1027|x"}} << Answers{};
        // These in-range codes return 0 and leave both slots empty.
        for (int command : {1000, 1001, 1003, 1012, 1013, 1015, 1021, 1023, 1037, 1038, 1040, 1041, 1999})
            QTest::newRow(qPrintable(QStringLiteral("nothing %1").arg(command)))
                << command << data << 0 << Answers{} << Answers{};
    }
    void routing()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        QFETCH(Answers, toServer);
        QFETCH(Answers, toClient);
        TovikQuenlow_CLI_Socket* module = user(QStringLiteral("Anna"));
        // Stale entries in both slots check that each call clears the answers before filling them.
        module->var_Map_ModuleAnswer[0].insert(1, "stale");
        module->var_Map_ModuleAnswer[1].insert(2, "stale");
        QCOMPARE(module->func_ExecuteCommand(command, data, -1), result);
        QCOMPARE(module->var_Map_ModuleAnswer.value(0), toServer);
        QCOMPARE(module->var_Map_ModuleAnswer.value(1), toClient);
    }

    void outsideTheModuleRange()
    {
        TovikQuenlow_CLI_Socket* module = user(QStringLiteral("Anna"));
        module->var_Map_ModuleAnswer[1].insert(2, "kept");
        // Codes outside the module's range return 0 without touching the answers, so the kept
        // entry survives; in-range codes clear stale entries.
        for (int command : {999, 2000, 5}) {
            QByteArray data("x");
            QCOMPARE(module->func_ExecuteCommand(command, data, -1), 0);
            QCOMPARE(module->var_Map_ModuleAnswer.value(1), (Answers{{2, "kept"}}));
        }
    }

    // Steps "<user> <data> -> <answer>" or "<user> quits"; "_" is empty data.
    void lockSequences_data()
    {
        // Each answer is the result, a bar and the current holder: 1 taken, -1 refused, 0
        // released, -2 for other numbers. A release by a non-holder is refused and names the
        // holder. On a free lock, empty data or abc answers 0 with an empty holder, the same as 0.
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("steps");
        for (int command : {1022, 1007}) {
            // The same scenarios run for both lock commands, 1022 and 1007, which hold separate
            // locks.
            const QString lock = command == 1022 ? QStringLiteral("feeder") : QStringLiteral("download");
            QTest::newRow(qPrintable(lock + " take and refuse"))
                << command << QStringList{"Anna 1 -> 1|Anna", "Ben 1 -> -1|Anna", "Anna 1 -> -1|Anna"};
            QTest::newRow(qPrintable(lock + " only the holder releases"))
                << command
                << QStringList{"Anna 1 -> 1|Anna", "Ben 0 -> -1|Anna", "Ben _ -> -1|Anna", "Ben 1 -> -1|Anna",
                               "Anna 0 -> 0|Anna", "Ben 1 -> 1|Ben"};
            QTest::newRow(qPrintable(lock + " release of a free lock"))
                << command << QStringList{"Anna 0 -> 0|", "Anna _ -> 0|", "Ben abc -> 0|", "Ben 1 -> 1|Ben"};
            QTest::newRow(qPrintable(lock + " other values"))
                << command << QStringList{"Anna 2 -> -2|System_Error", "Anna -1 -> -2|System_Error", "Ben 1 -> 1|Ben"};
            QTest::newRow(qPrintable(lock + " disconnect releases"))
                << command << QStringList{"Anna 1 -> 1|Anna", "Anna quits", "Ben 1 -> 1|Ben"};
            // A former holder quitting must not free a lock that has since passed to another user.
            QTest::newRow(qPrintable(lock + " former holder's disconnect"))
                << command
                << QStringList{"Anna 1 -> 1|Anna", "Anna 0 -> 0|Anna", "Carl 1 -> 1|Carl", "Anna quits",
                               "Ben 1 -> -1|Carl", "Carl quits", "Ben 1 -> 1|Ben"};
            // The holder's name must survive the UTF-8 round trip into the answer bytes.
            QTest::newRow(qPrintable(lock + " holder's name in UTF-8"))
                << command << QStringList{"Zoë 1 -> 1|Zoë", "Ben 1 -> -1|Zoë"};
            // A quit by a user who never held the lock leaves the holder in place.
            QTest::newRow(qPrintable(lock + " non-holder's disconnect"))
                << command << QStringList{"Anna 1 -> 1|Anna", "Ben 0 -> -1|Anna", "Ben quits", "Carl 1 -> -1|Anna"};
        }
    }
    void lockSequences()
    {
        QFETCH(int, command);
        QFETCH(QStringList, steps);
        for (const QString& step : steps) {
            // Words of a step are the name, then the data or quits, then the arrow, then the
            // expected answer at index 3.
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.at(1) == QLatin1String("quits")) {
                quit(words.at(0));
                continue;
            }
            // _ stands for empty data; any other word is sent as its UTF-8 bytes.
            QByteArray data = words.at(1) == QLatin1String("_") ? QByteArray() : words.at(1).toUtf8();
            TovikQuenlow_CLI_Socket* module = user(words.at(0));
            // Lock commands return 4 and answer only the client under their own code; nothing goes
            // to the server.
            QCOMPARE(module->func_ExecuteCommand(command, data, -1), 4);
            QCOMPARE(module->var_Map_ModuleAnswer.value(0), Answers{});
            QCOMPARE(module->var_Map_ModuleAnswer.value(1), (Answers{{command, words.at(3).toUtf8()}}));
        }
        // Invariant: a lock is held exactly when its semaphore has no permit.
        QMutexLocker locker(&TovikQuenlow_CLI_Socket::var_Mutex_Semaphores);
        // The mutex keeps the table still while each entry is read. Every entry may have at most
        // one permit, and a free permit must match an empty owner.
        for (const auto& entry : std::as_const(TovikQuenlow_CLI_Socket::var_Semaphores)) {
            QVERIFY(entry.var_Semaphore->available() <= 1);
            QCOMPARE(entry.var_Semaphore->available() == 0, !entry.var_Owner.isEmpty());
        }
    }

    // A disconnect releases every lock the connection holds, and only those.
    void disconnectReleasesAllHeldLocks()
    {
        QByteArray take("1");
        // The same connection takes both locks, and its held list reports table indexes 0 and 2 in
        // ascending order.
        QCOMPARE(user("Anna")->func_ExecuteCommand(1022, take, -1), 4);
        QCOMPARE(user("Anna")->func_ExecuteCommand(1007, take, -1), 4);
        QCOMPARE(user("Anna")->func_HeldSemaphores(), (QList<int>{0, 2}));
        quit(QStringLiteral("Anna"));
        QVERIFY(TovikQuenlow_CLI_Socket::func_SemaphoreOwner(0).isEmpty());
        QVERIFY(TovikQuenlow_CLI_Socket::func_SemaphoreOwner(2).isEmpty());
        // Another connection can take the lock at once, which shows that the quit released it.
        QCOMPARE(user("Ben")->func_ExecuteCommand(1022, take, -1), 4);
        QCOMPARE(user("Ben")->var_Map_ModuleAnswer.value(1).value(1022), QByteArray("1|Ben"));
    }

    // Feeder moves pass only from the connection that holds the edit lock.
    void feederMovesNeedTheLock_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("to line") << 1025;
        QTest::newRow("to feeder") << 1026;
    }
    void feederMovesNeedTheLock()
    {
        QFETCH(int, command);
        // Move data is passed on unchanged, and its first field opens every refusal text.
        QByteArray move("Temp_17|1|P1,P2");
        // With no holder, the move is refused: result 4, a client answer and nothing for the
        // server.
        QCOMPARE(user("Ben")->func_ExecuteCommand(command, move, -1), 4);
        QCOMPARE(user("Ben")->var_Map_ModuleAnswer.value(1),
                 (Answers{{command, "Temp_17|0|The feeder is not reserved. Reserve the feeder first."}}));
        QCOMPARE(user("Ben")->var_Map_ModuleAnswer.value(0), Answers{});

        QByteArray take("1");
        // Another user takes the lock. Its return code is not checked here.
        user("Anna")->func_ExecuteCommand(1022, take, -1);
        QCOMPARE(user("Ben")->func_ExecuteCommand(command, move, -1), 4);
        QCOMPARE(user("Ben")->var_Map_ModuleAnswer.value(1).value(command),
                 QByteArray("Temp_17|0|The feeder is reserved by Anna."));

        // The holder's move goes to the server under its own command with the data unchanged,
        // returns 3 and answers the client nothing.
        QCOMPARE(user("Anna")->func_ExecuteCommand(command, move, -1), 3);
        QCOMPARE(user("Anna")->var_Map_ModuleAnswer.value(0), (Answers{{command, move}}));
        QCOMPARE(user("Anna")->var_Map_ModuleAnswer.value(1), Answers{});
    }

    // While another connection cancels slabs, a request gets the busy text only.
    void cancellingBusy()
    {
        TovikQuenlow_CLI_Socket* module = user(QStringLiteral("Ben")); // creates the lock table
        {
            // The cancel-slabs lock is taken by hand, under the table mutex, on behalf of another
            // user to simulate a cancel already running.
            QMutexLocker locker(&TovikQuenlow_CLI_Socket::var_Mutex_Semaphores);
            auto& entry = TovikQuenlow_CLI_Socket::var_Semaphores[TovikQuenlow_CLI_Socket::SEMAPHORE_CANCELSLABS];
            QVERIFY(entry.var_Semaphore->tryAcquire());
            entry.var_Owner = QStringLiteral("Anna");
        }
        QByteArray request("S1|S2");
        // The busy reply names the holder. The request neither reaches the server nor leaves this
        // connection holding a lock.
        QCOMPARE(module->func_ExecuteCommand(1011, request, -1), 4);
        QCOMPARE(module->var_Map_ModuleAnswer.value(1),
                 (Answers{{1011, "Cannot cancel slabs. Process in use by Anna. Try later."}}));
        QCOMPARE(module->var_Map_ModuleAnswer.value(0), Answers{});
        QVERIFY(module->func_HeldSemaphores().isEmpty());
    }

    // Without a reachable database nothing is cancelled: every slab is
    // reported as failed, with why, no reload goes to the server, and the
    // lock is free.
    void cancellingWithoutDatabase()
    {
        TovikQuenlow_CLI_Socket* module = user(QStringLiteral("Ben"));
        // The request has surrounding blanks, an empty field and a duplicate. The failure lists
        // the slabs trimmed, deduplicated, sorted and joined by commas, so ' S2|S1||S2 ' becomes
        // S1, S2.
        QByteArray request(" S2|S1||S2 ");
        QCOMPARE(module->func_ExecuteCommand(1011, request, -1), 4);
        Answers answers = module->var_Map_ModuleAnswer.value(1);
        // The reason text depends on the database error, so only its prefix is matched before the
        // fixed answers are compared.
        const QByteArray why = answers.take(1011);
        QVERIFY2(why.startsWith("Slabs S1, S2 are not cancelled: "), why.constData());
        // Besides the reason, the client gets empty answers under 1012 and 1013 and the failed
        // slabs, joined by bars, under 1015.
        QCOMPARE(answers, (Answers{{1012, ""}, {1013, ""}, {1015, "S1|S2"}}));
        QCOMPARE(module->var_Map_ModuleAnswer.value(0), Answers{});
        QVERIFY(TovikQuenlow_CLI_Socket::func_SemaphoreOwner(1).isEmpty());
        QVERIFY(module->func_HeldSemaphores().isEmpty());
        // The cancel lock's permit is returned, leaving exactly one available.
        QCOMPARE(TovikQuenlow_CLI_Socket::var_Semaphores.value(1).var_Semaphore->available(), 1);
    }

    // Each connection clones the server module's connection under its descriptor.
    void databaseConnections()
    {
        auto make = [](int pDescriptor) {
            auto module = std::make_unique<TovikQuenlow_CLI_Socket>(nullptr, QStringLiteral("TovikQuenlow"),
                                                                    KR_Static_NS::CONSOLE_SOCKET, QString());
            module->func_SetSocketDescricptor(pDescriptor);
            return module;
        };
        // No server entry exists yet, so there is nothing to clone: initialization fails and sets
        // an error text.
        auto missing = make(9);
        QVERIFY(!missing->func_InicializeData());
        QVERIFY(!missing->func_GetLastError().isEmpty());

        {
            // Scoped so this handle is gone before the entry is removed at the end; QSqlDatabase
            // warns when an entry that is still referenced is removed.
            QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_TovikQuenlow_Server"));
            server.setDatabaseName(QStringLiteral("kr_socket_test"));
        }
        auto first = make(17);
        auto second = make(42);
        QVERIFY(first->func_InicializeData());
        QVERIFY(second->func_InicializeData());
        // The clone's name is the descriptor, an underscore and the server entry's name.
        QCOMPARE(first->func_ConnectionName(), QStringLiteral("17_MySQL_TovikQuenlow_Server"));
        QCOMPARE(second->func_ConnectionName(), QStringLiteral("42_MySQL_TovikQuenlow_Server"));
        QCOMPARE(QSqlDatabase::database(QStringLiteral("42_MySQL_TovikQuenlow_Server"), false).databaseName(),
                 QStringLiteral("kr_socket_test"));
        // Utilizing one connection removes only its own clone.
        QVERIFY(first->func_UtilizeModule());
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("17_MySQL_TovikQuenlow_Server")));
        QVERIFY(QSqlDatabase::contains(QStringLiteral("42_MySQL_TovikQuenlow_Server")));
        QVERIFY(second->func_UtilizeModule());
        QSqlDatabase::removeDatabase(QStringLiteral("MySQL_TovikQuenlow_Server"));
    }

    // A file request keeps the opened file for the connection's channel; the
    // next request's file waits behind it.
    void fileRequestsUseTheChannel()
    {
        // The temporary folder and its files are deleted when the test returns.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char* name : {"L1.pdf", "L2.pdf"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file holds its name three times, so L1.pdf is 6 × 3 = 18 bytes, the size
            // reported in the answer.
            file.write(QByteArray(name).repeated(3));
        }
        QSettings settings(folder.filePath(QStringLiteral("Module_Settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("NETWORK/Folder/Layouts"), folder.path());
        // The module reads its layout folder from the settings registered under its name. The
        // entry points at a stack object and is removed at the end.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);

        TovikQuenlow_CLI_Socket* module = user(QStringLiteral("Tom"));
        module->func_SetUserType(KR_Static_NS::TERMINAL);
        const int descriptor = module->func_SocketDescriptor();
        QByteArray first("L1");
        // .pdf is appended to the requested name, and the answer gives the file name and its size
        // under the file-transfer command.
        QCOMPARE(module->func_ExecuteCommand(1030, first, -1), 4);
        QCOMPARE(module->var_Map_ModuleAnswer.value(1), (Answers{{CMDs::APP_FTP_FILE, "L1.pdf|18"}}));
        // The opened file is stored by descriptor and parent, so the channel can fetch it without
        // the module.
        const QSharedPointer<QFile> held = KR_SocketModuleBase::func_GetFtpFile(descriptor, module->parent());
        QVERIFY(held && held->isOpen());

        QByteArray second("L2");
        // The second file queues behind the first: the held file stays current until it is taken,
        // and then L2.pdf is next.
        QCOMPARE(module->func_ExecuteCommand(1030, second, -1), 4);
        QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(descriptor, module->parent()), held);
        QCOMPARE(KR_SocketModuleBase::func_TakeFtpFile(descriptor, module->parent()), held);
        QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(descriptor, module->parent())->fileName(), folder.filePath(QStringLiteral("L2.pdf")));

        QByteArray missing("L3");
        // A missing file answers the error command with the full file name.
        QCOMPARE(module->func_ExecuteCommand(1030, missing, -1), 4);
        QCOMPARE(module->var_Map_ModuleAnswer.value(1), (Answers{{CMDs::APP_FTP_ERROR, "No File L3.pdf"}}));
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }
};

QTEST_GUILESS_MAIN(tst_TovikQuenlow_CLI_Socket)
#include "tst_TovikQuenlow_CLI_Socket.moc"
