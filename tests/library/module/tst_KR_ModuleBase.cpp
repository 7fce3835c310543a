/*
 * Tests the module base classes. RecordingModule overrides each loading step to log its name and
 * fail on request, which shows the order of func_LoadModule and func_LoadData and where each
 * stops. The ini file is read from KR_Static::var_Path_Settings and kept in the shared
 * KR_Static::var_Settings map. Log output is caught by captureLog into var_LogLines. The socket
 * tests cover the static file map that KR_SocketModuleBase keys by descriptor and owning
 * connection, including its use from several threads. init resets all of this shared static state
 * before each test, and cleanup restores Qt's default message handler.
 */
#include "KR_ClientModuleBase.h"
#include "KR_ModuleBase.h"
#include "KR_ServerModuleBase.h"
#include "KR_SocketModuleBase.h"
#include "KR_Static.h"

#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <utility>
#include <QTest>
#include <QThread>

namespace
{
// Global because captureLog is a plain function with no object to write to; init clears it before
// each test.
QStringList var_LogLines;

// Formats each message as "category: message". The expected lines start with "    Info", so that
// is the category name the info logging uses.
void captureLog(QtMsgType, const QMessageLogContext& pContext, const QString& pMessage)
{
    var_LogLines << QStringLiteral("%1: %2").arg(QString::fromUtf8(pContext.category), pMessage);
}

// Records the loading steps; the step named in var_FailAt returns false.
class RecordingModule : public KR_ModuleBase
{
    Q_OBJECT
public:
    // Defaults to a console server, the type whose loading and unloading are logged.
    RecordingModule(KR_Static_NS::AppType pType = KR_Static_NS::CONSOLE_SERVER)
        : KR_ModuleBase(nullptr, QStringLiteral("TovikQuenlow"), pType, QStringLiteral("korvane"))
    {
    }
    QStringList var_Steps;
    QString var_FailAt;
    bool var_UtilizeResult = true;
    QObject* var_InitParent = nullptr;

    // The name is recorded before the failure check, so the failing step still appears in
    // var_Steps. Its error text is what func_GetLastError must return.
    bool step(const QString& pName)
    {
        var_Steps << pName;
        if (pName == var_FailAt) {
            var_LastError = pName + QStringLiteral(" failed");
            return false;
        }
        return true;
    }
    // The recorded step runs first and then the base reading, so a missing ini file is reported by
    // the base class after "ini" has been logged.
    bool func_ReadInitFile() override { return step(QStringLiteral("ini")) && KR_ModuleBase::func_ReadInitFile(); }
    // Keeps the parent so the test can see that func_LoadModule passes its own argument on.
    bool func_InicializeModule(QObject* pParent) override
    {
        var_InitParent = pParent;
        return step(QStringLiteral("module"));
    }
    bool func_ReadSqlSettings() override { return step(QStringLiteral("sql")); }
    bool func_SetPLCsInterface() override { return step(QStringLiteral("plc")); }
    bool func_SetStaticSettings() override { return step(QStringLiteral("static")); }
    bool func_InicializeData() override { return step(QStringLiteral("data")); }
    // Not routed through step, so var_FailAt never affects it; the result comes only from
    // var_UtilizeResult.
    bool func_UtilizeModule() override
    {
        var_Steps << QStringLiteral("utilize");
        return var_UtilizeResult;
    }
};
} // namespace

class tst_KR_ModuleBase : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;

    // Writes the file the base class looks for, Module_Settings_<module name>.ini, in the settings
    // folder. The QFile closes when it goes out of scope, which flushes the contents before the
    // module reads them.
    void writeIni()
    {
        QFile file(var_Dir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[APPLICATIONS]\nExplorer=thunar\n");
    }

private slots:
    // Points the settings folder at the temporary directory and removes any ini file left by the
    // previous test. It then empties the settings map and the captured log, so each test decides
    // for itself whether the file exists.
    void init()
    {
        QVERIFY(var_Dir.isValid());
        KR_Static::var_Path_Settings = var_Dir.path();
        QFile::remove(var_Dir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")));
        KR_Static::var_Settings.clear();
        var_LogLines.clear();
        qInstallMessageHandler(captureLog);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    // func_LoadModule runs ini and module, and func_LoadData runs sql, plc, static and data. Only
    // a module failure makes loading fail. A later failure still loads the module but fails the
    // data, and the step list stops right after the failing step.
    void loadingStepsStopAtTheFirstFailure_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("dataLoaded");
        QTest::addColumn<QStringList>("steps");
        const QStringList all{"ini", "module", "sql", "plc", "static", "data"};
        QTest::newRow("none") << QString() << true << true << all;
        QTest::newRow("module") << "module" << false << false << all.mid(0, 2);
        QTest::newRow("sql") << "sql" << true << false << all.mid(0, 3);
        QTest::newRow("plc") << "plc" << true << false << all.mid(0, 4);
        QTest::newRow("static") << "static" << true << false << all.mid(0, 5);
        QTest::newRow("data") << "data" << true << false << all;
    }
    void loadingStepsStopAtTheFirstFailure()
    {
        QFETCH(QString, failAt);
        QFETCH(bool, loaded);
        QFETCH(bool, dataLoaded);
        QFETCH(QStringList, steps);
        writeIni();
        RecordingModule module;
        module.var_FailAt = failAt;
        QObject parent;
        const bool load = module.func_LoadModule(&parent);
        QCOMPARE(load, loaded);
        // func_LoadData is only called after a successful load, so a failed module row shows just
        // the first two steps.
        if (load) {
            QCOMPARE(module.var_InitParent, &parent);
            QCOMPARE(module.func_LoadData(), dataLoaded);
        }
        QCOMPARE(module.var_Steps, steps);
        // With no failure, the last error is expected empty.
        QCOMPARE(module.func_GetLastError(), failAt.isEmpty() ? QString() : failAt + QStringLiteral(" failed"));
    }

    // The ini file is found in the instance's settings folder and kept, as a
    // child of the module, under the module's name.
    void iniFileIsReadFromTheSettingsFolder()
    {
        // An earlier QSettings under the same name must be replaced, not reused. The new one is
        // parented to the module, while the earlier one is left alive for the test to delete.
        writeIni();
        auto* earlier = new QSettings(var_Dir.filePath(QStringLiteral("other.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), earlier);
        RecordingModule module;
        QVERIFY(module.func_LoadModule(nullptr));
        QSettings* settings = KR_Static::var_Settings.value(QStringLiteral("TovikQuenlow"));
        QVERIFY(settings && settings != earlier);
        QCOMPARE(settings->parent(), &module);
        QCOMPARE(settings->value(QStringLiteral("APPLICATIONS/Explorer")).toString(), QStringLiteral("thunar"));
        delete earlier;
    }

    // A missing file and a folder with the file's name are both expected to fail the same way.
    void missingIniFileFailsWithItsName_data()
    {
        QTest::addColumn<bool>("folderInstead");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void missingIniFileFailsWithItsName()
    {
        QFETCH(bool, folderInstead);
        if (folderInstead)
            QVERIFY(QDir(var_Dir.path()).mkpath(QStringLiteral("Module_Settings_TovikQuenlow.ini")));
        RecordingModule module;
        QVERIFY(module.func_GetLastError().isEmpty());
        QVERIFY(!module.func_LoadModule(nullptr));
        QCOMPARE(module.var_Steps, QStringList{QStringLiteral("ini")});
        QCOMPARE(module.func_GetLastError(),
                 QStringLiteral("The 'Module_Settings_TovikQuenlow.ini' file doesn't exist."));
        // A second read returns empty, so reading the error clears it.
        QCOMPARE(module.func_GetLastError(), QString());
        // A failed read stores no settings entry under the module's name.
        QVERIFY(!KR_Static::var_Settings.contains(QStringLiteral("TovikQuenlow")));
        if (folderInstead)
            QVERIFY(QDir(var_Dir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini"))).removeRecursively());
    }

    // The error starts as an empty string that is not null, and stays so on repeated reads;
    // QString tells the two apart through isNull.
    void lastErrorStartsEmptyNotNull()
    {
        RecordingModule module;
        const QString error = module.func_GetLastError();
        QVERIFY(error.isEmpty());
        QVERIFY(!error.isNull());
        QVERIFY(!module.func_GetLastError().isNull());
    }

    // The name match is case-sensitive. For the own name, utilize is always called and the unload
    // is logged, but signal_ModuleUnloaded is emitted only when utilize returns true.
    void unloadActsOnlyOnItsOwnName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("utilizeResult");
        QTest::addColumn<bool>("utilized");
        QTest::addColumn<int>("unloadedSignals");
        QTest::newRow("other module") << "Other" << true << false << 0;
        QTest::newRow("same name in another case") << "tovikquenlow" << true << false << 0;
        QTest::newRow("own name") << "TovikQuenlow" << true << true << 1;
        QTest::newRow("own name, reports later") << "TovikQuenlow" << false << true << 0;
    }
    void unloadActsOnlyOnItsOwnName()
    {
        QFETCH(QString, name);
        QFETCH(bool, utilizeResult);
        QFETCH(bool, utilized);
        QFETCH(int, unloadedSignals);
        RecordingModule module;
        module.var_UtilizeResult = utilizeResult;
        QSignalSpy spy(&module, &KR_ModuleBase::signal_ModuleUnloaded);
        module.slot_UnloadModule(name);
        QCOMPARE(module.var_Steps.contains(QStringLiteral("utilize")), utilized);
        QCOMPARE(spy.count(), unloadedSignals);
        if (unloadedSignals)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("TovikQuenlow"));
        // The unloading line is logged exactly when utilize runs.
        QCOMPARE(var_LogLines.contains(QStringLiteral("    Info: <=> Module 'TovikQuenlow' is being unloaded...")),
                 utilized);
    }

    // Only the per-connection modules load and unload silently.
    void loadingAndUnloadingAreLoggedButNotPerConnection_data()
    {
        QTest::addColumn<KR_Static_NS::AppType>("type");
        QTest::addColumn<bool>("logged");
        QTest::newRow("server") << KR_Static_NS::CONSOLE_SERVER << true;
        QTest::newRow("connection") << KR_Static_NS::CONSOLE_SOCKET << false;
        QTest::newRow("client") << KR_Static_NS::GUI_CLIENT << true;
        QTest::newRow("terminal") << KR_Static_NS::GUI_TERMINAL << true;
    }
    void loadingAndUnloadingAreLoggedButNotPerConnection()
    {
        QFETCH(KR_Static_NS::AppType, type);
        QFETCH(bool, logged);
        writeIni();
        RecordingModule module(type);
        QVERIFY(module.func_LoadModule(nullptr));
        module.slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        const QStringList expected{QStringLiteral("    Info: <=> Module 'TovikQuenlow' is being loaded..."),
                                   QStringLiteral("    Info: <=> Module 'TovikQuenlow' is being unloaded...")};
        QCOMPARE(var_LogLines, logged ? expected : QStringList());
    }

    // The three-argument signal also serves the two-argument form, with receivers 0.
    void sendSocketDataWithoutReceiversMeansZero()
    {
        RecordingModule module;
        QSignalSpy spy(&module, &KR_ModuleBase::signal_SendSocketData);
        emit module.signal_SendSocketData(1025, QByteArrayLiteral("a|b"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1025);
        QCOMPARE(spy.at(0).at(1).toByteArray(), QByteArrayLiteral("a|b"));
        QCOMPARE(spy.at(0).at(2).value<KR_Static_NS::DataReceivers>(), KR_Static_NS::DataReceivers());
        QVERIFY(module.metaObject()->indexOfSignal("signal_SendSocketData(int,QByteArray)") >= 0);
    }

    // On the base class, func_ExecuteCommand answers UNDEFINED and the other steps succeed. The
    // module name is not copied into objectName. ExecAnswer has five keys, with TO_CLIENT at 4.
    void defaultsOfTheVirtualOperations()
    {
        KR_ModuleBase module(nullptr, QStringLiteral("M"), KR_Static_NS::GUI_CLIENT, QStringLiteral("db"));
        QByteArray data("x");
        QCOMPARE(module.func_ExecuteCommand(1001, data, -1), int(KR_ModuleBase::UNDEFINED));
        QVERIFY(module.func_InicializeModule(nullptr));
        QVERIFY(module.func_SetPLCsInterface());
        QVERIFY(module.func_SetStaticSettings());
        QVERIFY(module.func_InicializeData());
        QVERIFY(module.func_UtilizeModule());
        QCOMPARE(module.func_ModuleName(), QStringLiteral("M"));
        QCOMPARE(module.func_AppType(), KR_Static_NS::GUI_CLIENT);
        QCOMPARE(module.func_Database(), QStringLiteral("db"));
        QCOMPARE(module.objectName(), QString());
        QCOMPARE(QMetaEnum::fromType<KR_ModuleBase::ExecAnswer>().keyCount(), 5);
        QCOMPARE(int(KR_ModuleBase::TO_CLIENT), 4);
    }

    // A per-connection module reads no ini file and no settings of its own.
    void socketModuleNeedsNoIniFile()
    {
        KR_SocketModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SOCKET, QString());
        QVERIFY(module.func_LoadModule(nullptr));
        QVERIFY(module.func_LoadData());
        QVERIFY(!KR_Static::var_Settings.contains(QStringLiteral("TovikQuenlow")));
        QCOMPARE(module.func_UserType(), KR_Static_NS::CLIENT);
        QCOMPARE(module.var_Map_ModuleAnswer.keys(), (QList<int>{0, 1}));
        module.var_Map_ModuleAnswer[1].insert(1022, "x");
        module.var_Map_ModuleAnswer[0].insert(1025, "y");
        module.func_ClearModuleAnswer();
        QCOMPARE(module.var_Map_ModuleAnswer.keys(), (QList<int>{0, 1}));
        QVERIFY(module.var_Map_ModuleAnswer.value(0).isEmpty());
        QVERIFY(module.var_Map_ModuleAnswer.value(1).isEmpty());
        module.func_SetUserPersonalName(QStringLiteral("Ann"));
        module.func_SetUserType(KR_Static_NS::TERMINAL);
        QCOMPARE(module.func_UserPersonalName(), QStringLiteral("Ann"));
        QCOMPARE(module.func_UserType(), KR_Static_NS::TERMINAL);
    }

    // The descriptor fills the first placeholder of the connection name and
    // gets a file entry; destroying the module closes and drops that entry.
    void socketDescriptorAndFileEntry()
    {
        // A small real file that can be opened, so the test can later see it closed.
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("part.dxf")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("0\nEOF\n");
        source.close();

        QObject connection;
        QObject otherConnection;
        auto* module = new KR_SocketModuleBase(&connection, QStringLiteral("TovikQuenlow"),
                                               KR_Static_NS::CONSOLE_SOCKET, QString());
        // Until a descriptor is set, the connection name is the template "%1_%2". Setting
        // descriptor 12 fills the first placeholder and leaves %2 for a later arg call.
        QCOMPARE(module->func_ConnectionName(), QStringLiteral("%1_%2"));
        module->func_SetSocketDescricptor(12);
        QCOMPARE(module->func_ConnectionName(), QStringLiteral("12_%2"));
        QCOMPARE(module->func_ConnectionName().arg(QStringLiteral("MySQL_TovikQuenlow_Server")),
                 QStringLiteral("12_MySQL_TovikQuenlow_Server"));
        // Setting the descriptor creates an entry for it that holds no file yet.
        QVERIFY(KR_SocketModuleBase::func_HasFtpEntry(12));
        QVERIFY(KR_SocketModuleBase::func_GetFtpFile(12, &connection).isNull());

        auto file = QSharedPointer<QFile>::create(source.fileName());
        QVERIFY(file->open(QIODevice::ReadOnly));
        KR_SocketModuleBase::func_SetFtpFile(12, &connection, file);
        // A second module of the same connection keeps the open file.
        KR_SocketModuleBase other(&otherConnection, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SOCKET, QString());
        other.func_SetSocketDescricptor(13);
        auto* second = new KR_SocketModuleBase(&connection, QStringLiteral("Other"), KR_Static_NS::CONSOLE_SOCKET,
                                               QString());
        // This module shares descriptor 12 and connection with the first, so it sees the stored
        // file. Deleting it removes the whole entry and closes the file, even though the first
        // module still uses 12. Deleting that first module later leaves descriptor 13's entry
        // alone.
        second->func_SetSocketDescricptor(12);
        QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(12, &connection), file);
        delete second;
        QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(12));
        QVERIFY(!file->isOpen());
        QVERIFY(KR_SocketModuleBase::func_HasFtpEntry(13));
        delete module;
        QVERIFY(KR_SocketModuleBase::func_HasFtpEntry(13));
    }

    // A module of an ended connection destroyed late (deleteLater) leaves the
    // entry of the new connection that got the same descriptor.
    void lateModuleLeavesTheNextConnectionsEntry()
    {
        // The old connection stores a file under 21. The new one takes the same descriptor and
        // must neither see that file nor lose its own when the late module is deleted.
        QObject oldConnection;
        QObject newConnection;
        auto* late = new KR_SocketModuleBase(&oldConnection, QStringLiteral("TovikQuenlow"),
                                             KR_Static_NS::CONSOLE_SOCKET, QString());
        late->func_SetSocketDescricptor(21);
        KR_SocketModuleBase::func_SetFtpFile(21, &oldConnection, QSharedPointer<QFile>::create(QStringLiteral("old")));
        KR_SocketModuleBase current(&newConnection, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SOCKET,
                                    QString());
        current.func_SetSocketDescricptor(21);
        QVERIFY(KR_SocketModuleBase::func_GetFtpFile(21, &newConnection).isNull()); // the old file is not handed on
        const auto file = QSharedPointer<QFile>::create(QStringLiteral("new"));
        KR_SocketModuleBase::func_SetFtpFile(21, &newConnection, file);
        delete late;
        QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(21, &newConnection), file);
    }

    // The files of a descriptor are its connection's: a later connection
    // that got the descriptor while the earlier one's files are still there
    // (its module not yet destroyed) neither reads nor takes them, and the
    // earlier one's answer takes its own; a file the later one stores
    // releases them.
    void filesBelongToTheirConnection()
    {
        QObject closed;
        QObject next;
        // std::exchange hands the only reference to the map, so the QPointer shows when the map
        // releases the file.
        auto old = QSharedPointer<QFile>::create(QStringLiteral("old"));
        const QPointer<QFile> watchOld(old.data());
        QVERIFY(KR_SocketModuleBase::func_SetFtpFile(22, &closed, std::exchange(old, {})));
        // Another connection, or nullptr, neither reads nor takes the stored file, and the failed
        // take leaves it in place for its owner.
        QVERIFY(KR_SocketModuleBase::func_GetFtpFile(22, &next).isNull());
        QVERIFY(KR_SocketModuleBase::func_TakeFtpFile(22, &next).isNull());
        QVERIFY(KR_SocketModuleBase::func_GetFtpFile(22, nullptr).isNull());
        QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(22, &closed), watchOld.data());
        QVERIFY(!watchOld.isNull());

        // The new connection's store releases the old connection's file, which frees it. From then
        // on only the new owner can read or take. Taking its last file removes the entry.
        const auto file = QSharedPointer<QFile>::create(QStringLiteral("new"));
        QVERIFY(KR_SocketModuleBase::func_SetFtpFile(22, &next, file));
        QVERIFY(watchOld.isNull());
        QVERIFY(KR_SocketModuleBase::func_GetFtpFile(22, &closed).isNull());
        QVERIFY(KR_SocketModuleBase::func_TakeFtpFile(22, &closed).isNull());
        QCOMPARE(KR_SocketModuleBase::func_TakeFtpFile(22, &next), file);
        QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(22));
    }

    // Files stored before the first is taken wait behind it, each taken in
    // its turn, up to the files a connection may have offered; the entry
    // goes with the last.
    void storedFilesAreTakenInTheirOrder()
    {
        QObject connection;
        QList<QPointer<QFile>> watched;
        // Up to var_MaxOfferedFiles files queue under one descriptor and connection. One more
        // makes func_SetFtpFile return false.
        for (int i = 0; i < KR_SocketModuleBase::var_MaxOfferedFiles; ++i) {
            auto file = QSharedPointer<QFile>::create(QString::number(i));
            watched.append(file.data());
            QVERIFY(KR_SocketModuleBase::func_SetFtpFile(40, &connection, file));
        }
        auto past = QSharedPointer<QFile>::create(QStringLiteral("past"));
        QVERIFY(!KR_SocketModuleBase::func_SetFtpFile(40, &connection, past));
        // Get peeks at the front file and Take removes it. The returned pointer is a temporary
        // that dies with the statement, so once the map has released its reference the file is
        // freed, in the order stored.
        for (int i = 0; i < KR_SocketModuleBase::var_MaxOfferedFiles; ++i) {
            QVERIFY(!watched.at(i).isNull());
            QCOMPARE(KR_SocketModuleBase::func_GetFtpFile(40, &connection)->fileName(), QString::number(i));
            QCOMPARE(KR_SocketModuleBase::func_TakeFtpFile(40, &connection)->fileName(), QString::number(i));
            QVERIFY(watched.at(i).isNull());
        }
        // After the last take the entry is gone, and taking again gives null.
        QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(40));
        QVERIFY(KR_SocketModuleBase::func_TakeFtpFile(40, &connection).isNull());

        // A module that goes releases every file its connection waits with.
        auto* module = new KR_SocketModuleBase(&connection, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SOCKET, QString());
        module->func_SetSocketDescricptor(41);
        auto first = QSharedPointer<QFile>::create(QStringLiteral("first"));
        auto second = QSharedPointer<QFile>::create(QStringLiteral("second"));
        const QPointer<QFile> watchFirst(first.data());
        const QPointer<QFile> watchSecond(second.data());
        QVERIFY(KR_SocketModuleBase::func_SetFtpFile(41, &connection, std::exchange(first, {})));
        QVERIFY(KR_SocketModuleBase::func_SetFtpFile(41, &connection, std::exchange(second, {})));
        delete module;
        QVERIFY(watchFirst.isNull() && watchSecond.isNull());
        QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(41));
    }

    // Connection threads change the shared file map at the same time.
    void fileMapFromManyThreads()
    {
        // Eight threads, each with its own connection and its own ten descriptors (1000 + t·10 to
        // +9, so thread 7 uses 1070–1079). Each of the 2000 iterations ensures an entry, stores a
        // file, reads it and takes it back. Every entry in 1000–1079 must be gone afterwards, and
        // each thread gets 30 seconds to finish.
        QList<QThread*> threads;
        for (int t = 0; t < 8; ++t) {
            threads << QThread::create([t]() {
                QObject connection;
                for (int i = 0; i < 2000; ++i) {
                    const int descriptor = 1000 + t * 10 + i % 10;
                    KR_SocketModuleBase::func_EnsureFtpEntry(descriptor);
                    KR_SocketModuleBase::func_SetFtpFile(descriptor, &connection, QSharedPointer<QFile>::create(QString()));
                    KR_SocketModuleBase::func_GetFtpFile(descriptor, &connection);
                    KR_SocketModuleBase::func_TakeFtpFile(descriptor, &connection);
                }
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        for (int descriptor = 1000; descriptor < 1080; ++descriptor)
            QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(descriptor));
    }

    // Two clients named line1 sit at 11 and 7, and the test expects 7, the smaller descriptor,
    // although 11 was inserted first. Names must match case-sensitively, and an unknown name gives
    // -1.
    void descriptorOfAConnectedUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("descriptor");
        QTest::newRow("first of two with that name") << "line1" << 7;
        QTest::newRow("single") << "office" << 9;
        QTest::newRow("not connected") << "nobody" << -1;
        QTest::newRow("other case") << "OFFICE" << -1;
    }
    void descriptorOfAConnectedUser()
    {
        QFETCH(QString, user);
        QFETCH(int, descriptor);
        KR_ServerModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::CONSOLE_SERVER,
                                   QStringLiteral("korvane"));
        // Before any client map is set, the lookup gives -1.
        QCOMPARE(module.func_GetDescriptor(user), -1);
        KR_MapClients clients;
        ClientRecord record;
        // A default ClientRecord's user name is "Unknown".
        QCOMPARE(record.var_ServerUserName, QStringLiteral("Unknown"));
        record.var_ServerUserName = QStringLiteral("line1");
        clients.insert(11, record);
        clients.insert(7, record);
        record.var_ServerUserName = QStringLiteral("office");
        clients.insert(9, record);
        module.var_Map_Clients = &clients;
        QCOMPARE(module.func_GetDescriptor(user), descriptor);
    }

    // The client module forwards its progress signal to a spy. The default tab-request slot
    // accepts nullptr, and func_ReconnectingServer(true) is called with no observable result. The
    // meta-object must list the slot and the two signals that take their data by reference.
    void clientModuleSignalsAndDefaults()
    {
        KR_ClientModuleBase module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                   QStringLiteral("korvane"));
        QSignalSpy spy(&module, &KR_ClientModuleBase::signal_ProgressBar_Start);
        emit module.signal_ProgressBar_Start(QStringLiteral("TovikQuenlow"), 10);
        QCOMPARE(spy.count(), 1);
        module.slot_SetCurrentTab_ByRequest(nullptr);
        module.func_ReconnectingServer(true);
        const QMetaObject* meta = module.metaObject();
        QVERIFY(meta->indexOfSlot("slot_SetCurrentTab_ByRequest(QWidget*)") >= 0);
        QVERIFY(meta->indexOfSignal("signal_FTP_ReceivedFile(QString&,QByteArray&)") >= 0);
        QVERIFY(meta->indexOfSignal("signal_BarCodeScannerData(QByteArray&)") >= 0);
    }
};

QTEST_MAIN(tst_KR_ModuleBase)
#include "tst_KR_ModuleBase.moc"
