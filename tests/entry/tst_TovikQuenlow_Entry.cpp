/*
 * Tests loading the module library through the module loader by its plain name, from the modules
 * folder under KR_BIN_DIR. For each application type and sub-module text it checks which class is
 * created. It also checks that the parent, name, type and database are passed through and that the
 * object casts to the matching base. Further tests cover the database name carrying over between
 * calls, refusal of a wrong requested base or of a name with a path or suffix, and a
 * per-connection object that loads, handles a command and unloads at once.
 */
#include "KR_ClientModuleBase.h"
#include "KR_ModuleLoader.h"
#include "KR_ServerModuleBase.h"
#include "KR_SocketModuleBase.h"

#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

// The module library loaded by its plain name from the modules folder, as the
// server and the GUI programs load it.
class tst_TovikQuenlow_Entry : public QObject
{
    Q_OBJECT

    QString var_Modules;

    // Creates one object through the loader using the folder found in initTestCase. On failure it
    // logs the loader's error and returns null. A non-null result is owned by pParent if one is
    // given, otherwise by the caller.
    QObject* create(KR_Static_NS::AppType pType, const QString& pSubModule, const QString& pDatabase,
                    QObject* pParent = nullptr)
    {
        QString error;
        QObject* object = KR_ModuleLoader::func_CreateModule(QStringLiteral("TovikQuenlow"), error, pParent, pType,
                                                             pSubModule, pDatabase, var_Modules);
        if (!object)
            qWarning() << "no module object:" << error;
        return object;
    }

private slots:
    void initTestCase()
    {
        // An unset variable yields an empty prefix, so the folder becomes /modules.
        var_Modules = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KR_BIN_DIR"))
                      + QStringLiteral("/modules");
        QString error;
        // If the library's entry cannot be resolved, the whole test case stops here with the
        // loader's error.
        QVERIFY2(KR_ModuleLoader::func_ResolveEntry(QStringLiteral("TovikQuenlow"), error, var_Modules),
                 qPrintable(error));
    }

    void objectForEveryRole_data()
    {
        QTest::addColumn<KR_Static_NS::AppType>("type");
        QTest::addColumn<QString>("subModule");
        QTest::addColumn<QString>("className");
        using namespace KR_Static_NS;
        // For the terminal type, the sub-module text is matched ignoring case and surrounding
        // blanks. Anything unrecognised, including empty text, a scoped key or a number, gets the
        // empty class.
        QTest::newRow("server") << CONSOLE_SERVER << "LINE" << "TovikQuenlow_CLI";
        QTest::newRow("connection") << CONSOLE_SOCKET << "" << "TovikQuenlow_CLI_Socket";
        QTest::newRow("office client") << GUI_CLIENT << "CNC" << "TovikQuenlow_GUI_Client";
        QTest::newRow("line terminal") << GUI_TERMINAL << "LINE" << "TovikQuenlow_GUI_Line";
        QTest::newRow("line, mixed case") << GUI_TERMINAL << "Line" << "TovikQuenlow_GUI_Line";
        QTest::newRow("cnc between blanks") << GUI_TERMINAL << "  cnc " << "TovikQuenlow_GUI_CNC";
        QTest::newRow("info terminal") << GUI_TERMINAL << "INFO" << "TovikQuenlow_GUI_Info";
        QTest::newRow("empty sub-module") << GUI_TERMINAL << "" << "TovikQuenlow_GUI_Empty";
        QTest::newRow("unknown sub-module") << GUI_TERMINAL << "SAW" << "TovikQuenlow_GUI_Empty";
        QTest::newRow("scoped key") << GUI_TERMINAL << "TQuenlow_NS::LINE" << "TovikQuenlow_GUI_Empty";
        QTest::newRow("number") << GUI_TERMINAL << "0" << "TovikQuenlow_GUI_Empty";
    }
    void objectForEveryRole()
    {
        QFETCH(KR_Static_NS::AppType, type);
        QFETCH(QString, subModule);
        QFETCH(QString, className);
        QObject parent;
        // The parent is a stack object, so it deletes the created object when the test function
        // returns.
        QObject* object = create(type, subModule, QStringLiteral("korvane"), &parent);
        QVERIFY(object);
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
        QCOMPARE(object->parent(), &parent);
        auto* module = qobject_cast<KR_ModuleBase*>(object);
        QVERIFY(module);
        QCOMPARE(module->func_ModuleName(), QStringLiteral("TovikQuenlow"));
        QCOMPARE(module->func_AppType(), type);
        QCOMPARE(module->func_Database(), QStringLiteral("korvane"));
        // Server and connection roles derive from their own bases; every other type in the rows
        // derives from the client base.
        switch (type) {
        case KR_Static_NS::CONSOLE_SERVER: QVERIFY(qobject_cast<KR_ServerModuleBase*>(object)); break;
        case KR_Static_NS::CONSOLE_SOCKET: QVERIFY(qobject_cast<KR_SocketModuleBase*>(object)); break;
        default: QVERIFY(qobject_cast<KR_ClientModuleBase*>(object)); break;
        }
    }

    // The database name given once is kept for the calls without one; a type
    // that yields no object still stores its name.
    void databaseNameIsKeptAcrossCalls()
    {
        // unique_ptr owns these parentless objects and deletes them when the test ends.
        std::unique_ptr<QObject> server(create(KR_Static_NS::CONSOLE_SERVER, QString(), QStringLiteral("plant_a")));
        QVERIFY(server);
        // An empty database name falls back to the name given in the earlier call.
        std::unique_ptr<QObject> socket(create(KR_Static_NS::CONSOLE_SOCKET, QString(), QString()));
        QCOMPARE(qobject_cast<KR_ModuleBase*>(socket.get())->func_Database(), QStringLiteral("plant_a"));

        QString error;
        // GUI_PLC yields no object and the generic failure message, yet its database name still
        // replaces the stored one.
        QVERIFY(!KR_ModuleLoader::func_CreateModule(QStringLiteral("TovikQuenlow"), error, nullptr,
                                                    KR_Static_NS::GUI_PLC, QString(), QStringLiteral("plant_b"),
                                                    var_Modules));
        QCOMPARE(error, QStringLiteral("Initialization of module TovikQuenlow - failed."));
        std::unique_ptr<QObject> second(create(KR_Static_NS::CONSOLE_SOCKET, QString(), QString()));
        QCOMPARE(qobject_cast<KR_ModuleBase*>(second.get())->func_Database(), QStringLiteral("plant_b"));
        // Objects made before keep the name they were given.
        QCOMPARE(qobject_cast<KR_ModuleBase*>(socket.get())->func_Database(), QStringLiteral("plant_a"));
        // An out-of-range type value also yields no object.
        QVERIFY(!KR_ModuleLoader::func_CreateModule(QStringLiteral("TovikQuenlow"), error, nullptr,
                                                    static_cast<KR_Static_NS::AppType>(9), QString(), QString(),
                                                    var_Modules));
    }

    void wrongKindOfObjectIsRefused()
    {
        QString error;
        // Asking for the server base while the type makes a client object returns null with the
        // same message as a failed creation; asking for the client base succeeds.
        KR_ServerModuleBase* server = KR_ModuleLoader::func_CreateModuleAs<KR_ServerModuleBase>(
            QStringLiteral("TovikQuenlow"), error, nullptr, KR_Static_NS::GUI_CLIENT, QString(), QString(),
            var_Modules);
        QVERIFY(!server);
        QCOMPARE(error, QStringLiteral("Initialization of module TovikQuenlow - failed."));
        std::unique_ptr<KR_ClientModuleBase> client(KR_ModuleLoader::func_CreateModuleAs<KR_ClientModuleBase>(
            QStringLiteral("TovikQuenlow"), error, nullptr, KR_Static_NS::GUI_CLIENT, QString(), QString(),
            var_Modules));
        QVERIFY(client);
    }

    void namesWithPathsOrDotsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // Every row has a prefix, a suffix or a folder separator, and the error echoes the name
        // exactly as given.
        QTest::newRow("library file") << "libTovikQuenlow.so";
        QTest::newRow("with suffix") << "TovikQuenlow.so";
        QTest::newRow("dll name") << "TovikQuenlow.dll";
        QTest::newRow("relative path") << "../modules/TovikQuenlow";
        QTest::newRow("folder") << "modules/TovikQuenlow";
        // Even the full path to the real library is refused, so loading works only by plain name.
        QTest::newRow("absolute") << var_Modules + "/libTovikQuenlow.so";
    }
    void namesWithPathsOrDotsAreRefused()
    {
        QFETCH(QString, name);
        QString error;
        QVERIFY(!KR_ModuleLoader::func_CreateModule(name, error, nullptr, KR_Static_NS::CONSOLE_SERVER, QString(),
                                                    QStringLiteral("korvane"), var_Modules));
        QCOMPARE(error, QStringLiteral("The module name '%1' is not a plain name.").arg(name));
    }

    void unknownModuleName()
    {
        QString error;
        // Only a non-empty error is required; its text is not fixed.
        QVERIFY(!KR_ModuleLoader::func_CreateModule(QStringLiteral("NoSuchModule"), error, nullptr,
                                                    KR_Static_NS::CONSOLE_SERVER, QString(), QString(),
                                                    var_Modules));
        QVERIFY(!error.isEmpty());
    }

    // A per-connection module needs no ini file and only clones the server
    // module's connection (without opening it): it loads, reports loaded and
    // unloads at once.
    void connectionModuleLoadsAndUnloads()
    {
        // Only the server entry is registered, never opened, so the connection object has
        // something to clone.
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_TovikQuenlow_Server"));
        std::unique_ptr<QObject> object(create(KR_Static_NS::CONSOLE_SOCKET, QString(), QString()));
        auto* module = qobject_cast<KR_SocketModuleBase*>(object.get());
        QVERIFY(module);
        // The cloned connection's name is built from this descriptor.
        module->func_SetSocketDescricptor(21);
        QVERIFY(module->func_LoadModule(nullptr));
        QVERIFY(module->func_LoadData());
        QByteArray data("x");
        // A code this module does not handle returns the base class's UNDEFINED value.
        QCOMPARE(module->func_ExecuteCommand(1000, data, -1), int(KR_ModuleBase::UNDEFINED));
        QSignalSpy unloaded(module, &KR_ModuleBase::signal_ModuleUnloaded);
        module->slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        // The count is read right after the call with no wait, so the unload here completes
        // synchronously.
        QCOMPARE(unloaded.count(), 1);
    }
};

QTEST_MAIN(tst_TovikQuenlow_Entry)
#include "tst_TovikQuenlow_Entry.moc"
