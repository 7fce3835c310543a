/*
 * Exercises the KR_Static helpers. It covers how version triples are written and parsed, lookups
 * between user-type keys and values, meta-type names, how the receiver mask is laid out, how SQL
 * connections are set up and removed, how settings are torn down, and reading var_SqlSettings from
 * one thread while another writes to it. Each data-driven slot pairs a _data table with a QFETCH
 * body, and QtTest runs that body once per row. Slots that fill the shared static maps
 * var_Settings and var_SqlSettings clear them before returning, so the next slot starts from empty
 * maps.
 */
#include "KR_Static.h"
#include "KR_Static_NS.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class tst_KR_Static : public QObject
{
    Q_OBJECT

private slots:
    void versionToString_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<QString>("text");
        // An all-zero triple is written as "Invalid" rather than "0.0.0", while 0.0.1 and 0.1.0,
        // with only one part set, are written normally.
        QTest::newRow("unknown") << 0 << 0 << 0 << "Invalid";
        QTest::newRow("patch only") << 0 << 0 << 1 << "0.0.1";
        QTest::newRow("no padding") << 2 << 10 << 3 << "2.10.3";
        // 255 is the largest quint8, so this row gives the widest text any part can produce.
        QTest::newRow("largest") << 255 << 255 << 255 << "255.255.255";
        QTest::newRow("minor only") << 0 << 1 << 0 << "0.1.0";
    }
    void versionToString()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(QString, text);
        VersionTriple version;
        // The quint8 casts lose nothing here because every row stays within 0..255.
        version.major = quint8(major);
        version.minor = quint8(minor);
        version.patch = quint8(patch);
        QCOMPARE(func_VersionToString(version), text);
    }

    void versionFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "1.4.2" << "1.4.2";
        QTest::newRow("trimmed") << "  3.0.7 \n" << "3.0.7";
        // Parts wrap to their low 8 bits instead of being clamped: 256 = 0x100 gives 0, 257 gives
        // 1, and 511 = 0x1FF gives 255.
        QTest::newRow("low 8 bits kept") << "256.257.511" << "0.1.255";
        QTest::newRow("unreadable part is 0") << "2.x.5" << "2.0.5";
        // The text must have exactly three dot-separated parts; two, four or none give a triple
        // that is written as "Invalid".
        QTest::newRow("two parts") << "1.2" << "Invalid";
        QTest::newRow("four parts") << "1.2.3.4" << "Invalid";
        QTest::newRow("empty") << "" << "Invalid";
        // A negative part comes out as 0, not as its low 8 bits, which would be 255.
        QTest::newRow("negative part") << "1.-1.3" << "1.0.3";
    }
    void versionFromString()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Parsed results are written back to text so that every row, including the invalid ones,
        // is checked with one string comparison.
        QCOMPARE(func_VersionToString(func_VersionFromString(text)), expected);
    }

    void userTypeKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("client") << "CLIENT" << 0;
        QTest::newRow("plc") << "PLC" << 1;
        QTest::newRow("terminal") << "TERMINAL" << 2;
        // Key lookup is exact: it is case-sensitive, does not trim spaces, and returns -1 for any
        // unknown key.
        QTest::newRow("lower case is unknown") << "client" << -1;
        QTest::newRow("padded is unknown") << " PLC" << -1;
        QTest::newRow("empty is unknown") << "" << -1;
    }
    void userTypeKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        QCOMPARE(KR_Static_NS::func_GetEnumValue_UserType(key), value);
        // The reverse lookup runs only for known keys, which checks that key to value to key comes
        // back unchanged.
        if (value >= 0)
            QCOMPARE(KR_Static_NS::func_GetEnumKey_UserType(value), key);
    }

    void unknownUserTypeValueHasNoKey()
    {
        // 5 lies past the three known values, and -1 is the unknown marker; both return a null
        // QString.
        QCOMPARE(KR_Static_NS::func_GetEnumKey_UserType(5), QString());
        QCOMPARE(KR_Static_NS::func_GetEnumKey_UserType(-1), QString());
    }

    void metaTypesAreRegisteredByName()
    {
        // The types are looked up by their fully qualified string names, and the failure message
        // is the name that could not be found.
        for (const char* name : {"KR_Static_NS::AppType", "KR_Static_NS::UserType", "KR_Static_NS::DataReceivers"})
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
    }

    void receiverMaskAddressesADescriptor()
    {
        // 7 * 32 = 224 puts 7 in the bits from bit 5 upward, and DR_SOCKET sits in the low five
        // bits. Shifting right by 5 gives 7 back only if DR_SOCKET is below 32.
        const KR_Static_NS::DataReceivers mask = KR_Static_NS::DataReceivers::fromInt(7 * 32 + int(KR_Static_NS::DR_SOCKET));
        QVERIFY(mask.testFlag(KR_Static_NS::DR_SOCKET));
        QCOMPARE(int(mask) >> 5, 7);
    }

    void setMySQLDatabaseReplacesAllFive()
    {
        // The QMYSQL connection "tst_set" is only configured and never opened, so no server is
        // needed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tst_set"));
        KR_Static::func_SetMySQLDatabase(database, "h1", 1, "d1", "u1", "p1");
        // The second call must overwrite each of the five fields set by the first call, as the
        // checks below confirm.
        KR_Static::func_SetMySQLDatabase(database, "h2", 2, "d2", "u2", "p2");
        QCOMPARE(database.hostName(), QStringLiteral("h2"));
        QCOMPARE(database.port(), 2);
        QCOMPARE(database.databaseName(), QStringLiteral("d2"));
        QCOMPARE(database.userName(), QStringLiteral("u2"));
        QCOMPARE(database.password(), QStringLiteral("p2"));
        QVERIFY(!database.isOpen());
        // The local handle is released before removal, because QSqlDatabase::removeDatabase warns
        // about connections that are still in use.
        database = QSqlDatabase();
        KR_Static::func_RemoveSqlConnections();
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        KR_Static::func_RemoveSqlConnections(); // none left: nothing happens
    }

    void removeSettingsKeepsKeysAndSqlSettings()
    {
        KR_Static::func_RemoveSettings(); // empty map: nothing happens
        // QSettings does not need the file to exist. The QPointer reports when func_RemoveSettings
        // has deleted the object.
        QPointer<QSettings> settings = new QSettings(QStringLiteral("/nonexistent/x.ini"), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("Default"), settings.data());
        KR_Static::var_SqlSettings.insert(QStringLiteral("Server/X"), 1);
        KR_Static::func_RemoveSettings();
        // Pending deferred deletes are flushed so that the check sees the object gone whether it
        // was deleted at once or through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(settings.isNull());
        // The map keeps its key even after the QSettings object is deleted, and var_SqlSettings is
        // left untouched.
        QVERIFY(KR_Static::var_Settings.contains(QStringLiteral("Default")));
        QCOMPARE(KR_Static::var_SqlSettings.value(QStringLiteral("Server/X")).toInt(), 1);
        KR_Static::var_Settings.clear();
        KR_Static::var_SqlSettings.clear();
    }

    // A worker reads its database-held setting while a module that loads
    // later writes and drops keys of its own: the worker always finds it.
    void sqlSettingsReadWhileAnotherModuleLoads()
    {
        // This key is written before the worker starts, and the main thread's loop never touches
        // it.
        const QString key = QStringLiteral("Worker/Key");
        KR_Static::var_SqlSettings.insert(key, QStringLiteral("kept"));
        std::atomic<bool> stop{false};
        std::atomic<int> reads{0};
        std::atomic<int> misses{0};
        // The lambda captures the atomics by reference; they stay alive because the worker is
        // waited for before this slot returns.
        std::unique_ptr<QThread> worker(QThread::create([&]() {
            while (!stop) {
                if (KR_Static::var_SqlSettings.value(key).toString() != QLatin1String("kept"))
                    ++misses;
                ++reads;
            }
        }));
        worker->start();
        // The test waits until the worker has actually begun reading, so that the writes below
        // overlap its reads.
        QTRY_VERIFY_WITH_TIMEOUT(reads > 0, 30000);
        // 3 rounds of 40000 inserts and 40000 removes of other keys grow and shrink the map. The
        // test requires that the worker's reads of its own key still always see "kept".
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 40000; ++i)
                KR_Static::var_SqlSettings.insert(QStringLiteral("Module/K%1").arg(i), i);
            for (int i = 0; i < 40000; ++i)
                KR_Static::var_SqlSettings.remove(QStringLiteral("Module/K%1").arg(i));
        }
        stop = true;
        // wait must succeed before the atomics go out of scope. It returns false if the worker has
        // not stopped within 30 s.
        QVERIFY(worker->wait(30000));
        QCOMPARE(misses.load(), 0);
        KR_Static::var_SqlSettings.clear();
    }
};

QTEST_GUILESS_MAIN(tst_KR_Static)
#include "tst_KR_Static.moc"
