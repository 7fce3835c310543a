#include "KR_ProgramLook.h"
#include "Dock_FordersView.h"
#include "Dock_SlabsStock.h"
#include "KR_FoldersView_Proxy.h"
#include "KR_GuiMain.h"
#include "KR_ManifestKeysCheck.h"
#include "KR_ManifestSnapshot.h"
#include "KR_MessageBox.h"
#include "KR_Platform.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_Status.h"
#include "KR_StatusLineCheck.h"
#include "KR_TcpSocketStatus.h"
#include "KR_TestDb.h"
#include "KR_Thread_Scanner.h"
#include "MainWindow.h"
#include "Mode_Cutting.h"
#include "Mode_Manifest.h"
#include "Mode_Nesting.h"
#include "Mode_Order.h"
#include "StatusBar_Docks.h"
#include "StatusBar_Modes.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TovikQuenlow_GUI_CNC.h"
#include "TovikQuenlow_GUI_Client.h"
#include "TovikQuenlow_GUI_Empty.h"
#include "TovikQuenlow_GUI_Info.h"
#include "TovikQuenlow_GUI_Line.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
// A laptop's screen (1366 x 768), an office one (1920 x 1080) and an older
// office one (1280 x 1024) side by side, set before the application starts
// its platform.
const bool var_Screens = []() {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" KR_TEST_SCREENS));
    return true;
}();

QStringList var_Log;
void func_LogHandler(QtMsgType, const QMessageLogContext&, const QString& pText) { var_Log << pText; }

// Calls back when the watched widget's enabled state changes.
struct EnabledWatch : QObject
{
    std::function<void()> var_Call;
    bool var_Seen = false;
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::EnabledChange && var_Call)
            var_Call();
        return false;
    }
};

// The program's status bar as the main window's form makes it (its least
// width counts in the window's, unlike that of the bar QMainWindow makes by
// itself), with the permanent widgets the main window adds.
void programStatusBar(QMainWindow& pWindow)
{
    auto* bar = new QStatusBar(&pWindow);
    pWindow.setStatusBar(bar);
    auto* progress = new QProgressBar(bar);
    progress->setMinimumWidth(150);
    progress->setMinimumHeight(20);
    progress->setMaximumHeight(20);
    bar->setSizeGripEnabled(false);
    bar->addPermanentWidget(progress, 1);
    bar->addPermanentWidget(new KR_Status(bar), 0);
    bar->addPermanentWidget(new KR_TcpSocketStatus(bar), 0);
    bar->setContentsMargins(10, 0, 10, 2);
}

using KR_ProgramLook::programLook;

// The terminal module of the kind ("LINE", "CNC", "INFO"; any other: the empty one).
KR_ClientModuleBase* terminalModule(const QString& pKind)
{
    const QString name = QStringLiteral("TovikQuenlow");
    const QString db = TQuenlow_NS::var_DatabaseName;
    if (pKind == QLatin1String("LINE"))
        return new TovikQuenlow_GUI_Line(nullptr, name, KR_Static_NS::GUI_TERMINAL, db);
    if (pKind == QLatin1String("CNC"))
        return new TovikQuenlow_GUI_CNC(nullptr, name, KR_Static_NS::GUI_TERMINAL, db);
    if (pKind == QLatin1String("INFO"))
        return new TovikQuenlow_GUI_Info(nullptr, name, KR_Static_NS::GUI_TERMINAL, db);
    return new TovikQuenlow_GUI_Empty(nullptr, name, KR_Static_NS::GUI_TERMINAL, db);
}

// The office client's main window with the program's own menus.
struct Client
{
    QMainWindow var_Window;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    Client()
    {
        var_Window.menuBar()->addMenu(QStringLiteral("File"));
        QMenu* help = var_Window.menuBar()->addMenu(QStringLiteral("Help"));
        help->setObjectName(QStringLiteral("var_Menu_Help"));
        var_Module.reset(new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"),
                                                     KR_Static_NS::GUI_CLIENT, TQuenlow_NS::var_DatabaseName));
    }
    ~Client()
    {
        TQuenlow_NS::func_ClearSqlModels(); // its models are the module's children
        var_Module.reset();
    }
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* action : var_Window.menuBar()->actions())
            titles << action->text();
        return titles;
    }
    QList<QTimer*> timers() const { return var_Module->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }
};

// The program's own window (the office client's build; the terminal's makes
// the same status bar) with the module of the kind ("CLIENT", "LINE", "CNC",
// "INFO") loaded into it, as the window loads it once the server has
// accepted the program.
struct ProgramWindow
{
    MainWindow var_Window{QStringLiteral("demo"), QStringLiteral("office")};
    std::unique_ptr<KR_ClientModuleBase> var_Module;
    explicit ProgramWindow(const QString& pKind)
    {
        if (pKind == QLatin1String("CLIENT"))
            var_Module.reset(new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT,
                                                         TQuenlow_NS::var_DatabaseName));
        else
            var_Module.reset(terminalModule(pKind));
    }
    ~ProgramWindow()
    {
        if (var_Module)
            var_Module->func_UtilizeModule();
        TQuenlow_NS::func_ClearSqlModels();
        var_Module.reset();
    }
    TovikQuenlow_GUI_Client* client() const { return dynamic_cast<TovikQuenlow_GUI_Client*>(var_Module.get()); }
    bool load()
    {
        if (!var_Module->func_InicializeModule(&var_Window))
            return false;
        if (TovikQuenlow_GUI_Client* office = client())
            office->var_Dock_FordersView->func_InicializeDock();
        return true;
    }
    // Loads the module into the window and shows the window.
    bool loadShown()
    {
        if (!load())
            return false;
        var_Window.show();
        return QTest::qWaitForWindowExposed(&var_Window);
    }
    // The scanner's thread opens the port and tells the window what it found.
    void openScanner(const QString& pPort)
    {
        KR_Thread_Scanner::var_PortName = pPort;
        emit var_Window.signal_SerialPort_Open(pPort);
    }
    // What the scanner's field says once its thread has told the window of
    // the port (empty: none configured): no scanner, or that the port of a
    // scanner that is not plugged in is not found.
    static QString scannerState(const QString& pPort)
    {
        return pPort.isEmpty() ? QStringLiteral("No scanner") : QStringLiteral("Scanner port %1 not found").arg(pPort);
    }
    QLabel* scannerText() const { return var_Window.var_Status->findChild<QLabel*>(QStringLiteral("var_Text_BarCodeScanner")); }
};

// Runs the layout requests posted so far, and those they post in turn, so
// that the sizes read afterwards are those the layouts give.
void settleLayouts()
{
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Where the window manager puts the office client restored from maximised:
// at the form's size at the screen's right edge, or as large as the screen,
// its frame past the screen's right and bottom edges.
enum RestoredAt { FORM_AT_THE_RIGHT_EDGE, AS_LARGE_AS_THE_SCREEN };

// What the user does with the restored office client.
enum Afterwards { NOTHING, RESIZED_ACROSS_THE_EDGE, PLACED_ACROSS_BOTH_SCREENS, MOVED_PAST_THE_EDGE };

// The stable name a USB scanner has on Linux.
const QString var_ScannerById = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00");

// A stable name of 200 characters, a scanner's with a long serial number.
const QString var_LongScannerPort = []() {
    QString port = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_");
    while (port.size() < 196)
        port += QStringLiteral("21034B4D25");
    port.truncate(196);
    return port + QStringLiteral("-if00");
}();
} // namespace

// The office client module and the terminal modules in a main window, on the demo plant.
class tst_TovikQuenlow_GUI : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    std::unique_ptr<QSettings> var_Settings;
    QStringList var_Boxes;

    QString path(const QString& pName) const { return var_Dir.filePath(pName); }

    void write(const QString& pName, const QByteArray& pText, bool pExecutable = false)
    {
        QDir().mkpath(QFileInfo(path(pName)).path());
        QFile file(path(pName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pText);
        file.close();
        if (pExecutable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    void setInterpreter(const QString& pName) { var_Settings->setValue(QStringLiteral("PYTHON/Bin_Path"), pName); }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_Default"), KR_TestDb::schema(), &error).isOpen(),
                 qPrintable(error));
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        KR_Static::var_Path_App = path(QStringLiteral("app"));
        KR_Static::var_Path_AppData = path(QStringLiteral("appdata"));
        QDir().mkpath(KR_Static::var_Path_AppData);
        write(QStringLiteral("app/python_env/fake-python"),
              "#!/bin/sh\ncase \"$1\" in *slow*) exec sleep 60;; esac\ncat > \"$1.stdin\"\n", true);
        write(QStringLiteral("app/python_env/broken-python"), "not a program\n");
        write(QStringLiteral("app/python_scripts/MenuBar/report.v2.py"), "");
        write(QStringLiteral("app/python_scripts/MenuBar/a_slow.py"), "");
        write(QStringLiteral("app/python_scripts/MenuBar/notes.txt"), "");
        write(QStringLiteral("folders/one.pgm"), "");
        var_Settings.reset(new QSettings(path(QStringLiteral("module.ini")), QSettings::IniFormat));
        setInterpreter(QStringLiteral("fake-python"));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm"), QStringLiteral("Programs"));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/Path"), path(QStringLiteral("folders")));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/Filter"), QStringLiteral("*.pgm"));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/ToShowIn/Mode_Nesting"), QStringLiteral("-1"));
        // The nesting page starts its session folder under these.
        QDir().mkpath(path(QStringLiteral("nesting/Sessions")));
        var_Settings->setValue(QStringLiteral("MODE_NESTING/Folder/Local/NestingData"), path(QStringLiteral("nesting")));
        var_Settings->setValue(QStringLiteral("MODE_NESTING/Folder/Local/Sessions"), QStringLiteral("Sessions"));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_MessageBox::func_SetHandler(
            [this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText, QMessageBox::StandardButtons) {
                var_Boxes << pTitle + QLatin1Char('|') + pText;
                return QMessageBox::Ok;
            });
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void init()
    {
        var_Boxes.clear();
        setInterpreter(QStringLiteral("fake-python"));
        QFile::remove(KR_Platform::func_MountScriptPath(KR_Static::var_Path_AppData));
    }

    void routingTable_data()
    {
        using Route = TovikQuenlow_GUI_Client::CommandRoute;
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("route");
        const QList<QPair<QList<int>, Route>> table{
            {{999, 1000, 1014, 1016, 1021, 1023, 1024, 1028, 1032, 1033, 1035, 1041, 1999, 2000},
             TovikQuenlow_GUI_Client::ROUTE_NONE},
            {{1001}, TovikQuenlow_GUI_Client::ROUTE_RELOAD_SLABSTOCK},
            {{1002, 1003, 1007, 1034, 1036, 1037, 1038}, TovikQuenlow_GUI_Client::ROUTE_MANIFEST},
            {{1006, 1039, 1040}, TovikQuenlow_GUI_Client::ROUTE_MANIFEST_EMPTY},
            {{1004}, TovikQuenlow_GUI_Client::ROUTE_ORDER_RESERVATION},
            {{1005}, TovikQuenlow_GUI_Client::ROUTE_NESTING_RESERVATION},
            {{1008}, TovikQuenlow_GUI_Client::ROUTE_FOLDERS_ALL},
            {{1009}, TovikQuenlow_GUI_Client::ROUTE_FOLDERS_VIEW},
            {{1010}, TovikQuenlow_GUI_Client::ROUTE_FOLDERS_LINES},
            {{1011, 1012, 1013, 1015}, TovikQuenlow_GUI_Client::ROUTE_NESTING_CANCELSLABS},
            {{1022, 1025, 1026}, TovikQuenlow_GUI_Client::ROUTE_CUTTING},
            {{1027}, TovikQuenlow_GUI_Client::ROUTE_FEEDER_REFRESH}};
        for (const auto& entry : table) {
            for (int command : entry.first)
                QTest::addRow("%d", command) << command << int(entry.second);
        }
    }
    void routingTable()
    {
        QFETCH(int, command);
        QFETCH(int, route);
        QCOMPARE(int(TovikQuenlow_GUI_Client::func_CommandRoute(command)), route);
        Client client;
        QByteArray data("x|y");
        QCOMPARE(client.var_Module->func_ExecuteCommand(command, data, 0), 0);
    }

    void buildsMenusStatusBarAndDocks()
    {
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        QCOMPARE(client.menuTitles(), QStringList({"File", "View", "Tools", "Statistics", "Scripts", "Help"}));
        QStringList view;
        for (QAction* action : client.var_Module->var_Menus.value("View")->actions())
            view << (action->isSeparator() ? QStringLiteral("|") + action->text() : action->text());
        QCOMPARE(view, QStringList({"|Refresh Folders", "Refresh Line Folders", "Refresh View Folders", "|",
                                    "Refresh All Folders"}));
        QStringList tools;
        for (QAction* action : client.var_Module->var_Menus.value("Tools")->actions())
            tools << action->text();
        QCOMPARE(tools, QStringList({"Holiday...", "DXf Viewer..."}));
        QStringList statistics;
        for (QAction* action : client.var_Module->var_Menus.value("Statistics")->actions())
            statistics << action->text();
        QCOMPARE(statistics, QStringList({"Manifest...", "Slabs Usage...", "Slab/Program..."}));
        QStringList scripts;
        for (QAction* action : client.var_Module->var_Menus.value("Scripts")->actions())
            scripts << action->text();
        QCOMPARE(scripts, QStringList({"a_slow...", "report..."}));

        QSignalSpy sent(client.var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        const QList<QAction*> entries = client.var_Module->var_Menus.value("View")->actions();
        entries.at(1)->trigger();
        entries.at(2)->trigger();
        entries.at(4)->trigger();
        QCOMPARE(sent.count(), 3);
        QList<int> commands;
        for (const auto& arguments : sent) {
            commands << arguments.at(0).toInt();
            QVERIFY(arguments.at(1).toByteArray().isEmpty());
            QCOMPARE(arguments.at(2).value<KR_Static_NS::DataReceivers>(), KR_Static_NS::DataReceivers(KR_Static_NS::DR_CLIENT));
        }
        QCOMPARE(commands, QList<int>({1010, 1009, 1008}));

        // Status bar: modes first, docks last; manifest selected, both docks hidden.
        QStatusBar* bar = client.var_Window.statusBar();
        StatusBar_Modes* modes = client.var_Module->var_StatusBar_Modes;
        StatusBar_Docks* docks = client.var_Module->var_StatusBar_Docks;
        QVERIFY(modes && docks && modes->parent() == bar);
        QVERIFY(modes->var_Button_Manifest->isChecked());
        QVERIFY(!modes->var_Button_Order->isChecked() && !modes->var_Button_Nesting->isChecked());
        QVERIFY(!docks->var_Button_Stock->isChecked() && !docks->var_Button_Folders->isChecked());
        QVERIFY(client.var_Module->var_Dock_SlabsStock->isHidden());
        QVERIFY(client.var_Module->var_Dock_FordersView->isHidden());
        QCOMPARE(client.var_Window.dockWidgetArea(client.var_Module->var_Dock_SlabsStock), Qt::LeftDockWidgetArea);
        QCOMPARE(client.var_Window.dockWidgetArea(client.var_Module->var_Dock_FordersView), Qt::RightDockWidgetArea);
    }

    void dataStartAndReconnection()
    {
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        client.var_Window.show();
        QSignalSpy loaded(client.var_Module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        QSignalSpy sent(client.var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        QVERIFY(client.var_Module->func_InicializeData());
        QVERIFY(loaded.wait(30000));
        QCOMPARE(var_Boxes, QStringList());
        for (int key : {0, 1, 2, 3, 6, 7, 8})
            QVERIFY(TQuenlow_NS::func_GetSqlModel(key));
        const auto commands = [&]() {
            QList<int> list;
            for (const auto& arguments : sent)
                list << arguments.at(0).toInt();
            sent.clear();
            return list;
        };
        QCOMPARE(commands(), QList<int>({1034, 1036}));
        client.var_Module->func_ReconnectingServer(false);
        QCOMPARE(commands(), QList<int>());
        client.var_Module->func_ReconnectingServer(true);
        QCOMPARE(commands(), QList<int>({1034}));

        // The pages stand at their modes' indexes, and the manifest page's
        // order selection reaches the order page, which asks for the order.
        TovikQuenlow_GUI_Client* module = client.var_Module.get();
        const QList<KR_ModeBase*> pages{module->var_Mode_Manifest.data(), module->var_Mode_Order.data(),
                                        module->var_Mode_Nesting.data(), module->var_Mode_Cutting.data()};
        for (int mode = StatusBar_Modes::MODE_MANIFEST; mode <= StatusBar_Modes::MODE_CUTTING; ++mode)
            QCOMPARE(module->var_StackedWidget->widget(mode), pages.at(mode));
        emit module->var_Mode_Manifest->signal_OrderSelected(QDate(2024, 5, 1), QStringLiteral("A123"));
        QTRY_VERIFY_WITH_TIMEOUT(!sent.isEmpty(), 5000);
        QCOMPARE(sent.first().at(0).toInt(), 1004);
        QCOMPARE(sent.first().at(1).toByteArray(), QByteArray("2024-05-01|A123|1"));
        sent.clear();
        // An answer the order page cannot use is released with the bytes that came.
        QByteArray unusable("2024-05-01|Caf\xe9 7");
        client.var_Module->func_ExecuteCommand(TQuenlow_NS::MANIFEST_JOB_PROJECT, unusable, 0);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.first().at(1).toByteArray(), QByteArray("2024-05-01|Caf\xe9 7|0"));
        sent.clear();

        // The stock dock shows the demo slabs, the folders dock the demo-like folder of its settings.
        Dock_SlabsStock* stock = client.var_Module->var_Dock_SlabsStock;
        QVERIFY(stock->var_TableView_Stock->model()->rowCount() > 0);
        Dock_FordersView* folders = client.var_Module->var_Dock_FordersView;
        QCOMPARE(folders->var_Folder_Path[0]->currentText(), QStringLiteral("Programs"));

        // Page selection through the status bar, with the dock's setting deciding last.
        StatusBar_Modes* modes = client.var_Module->var_StatusBar_Modes;
        StatusBar_Docks* docks = client.var_Module->var_StatusBar_Docks;
        modes->slot_SelectMode(StatusBar_Modes::MODE_ORDER);
        QVERIFY(docks->var_Button_Folders->isChecked());
        QVERIFY(folders->isVisible());
        QSignalSpy folderRequests(client.var_Module.get(), &TovikQuenlow_GUI_Client::signal_SetVisible_Folders);
        modes->slot_SelectMode(StatusBar_Modes::MODE_NESTING);
        QCOMPARE(folderRequests.count(), 1);
        QVERIFY(!docks->var_Button_Folders->isChecked());
        QVERIFY(folders->isHidden());
        // An unknown mode leaves no page current.
        for (int unknown : {7, -1}) {
            modes->slot_SelectMode(StatusBar_Modes::MODE_NESTING);
            client.var_Module->slot_SelectedMode(unknown);
            QVERIFY(!pages.contains(qobject_cast<KR_ModeBase*>(client.var_Module->var_StackedWidget->currentWidget())));
            for (KR_ModeBase* page : pages) {
                QVERIFY(!page->isVisible());
                QVERIFY(!page->func_GetToolBar()->isVisible());
            }
        }
        modes->slot_SelectMode(StatusBar_Modes::MODE_CUTTING);
        for (KR_ModeBase* page : pages)
            QCOMPARE(page->func_GetToolBar()->isVisible(), page == module->var_Mode_Cutting.data());

        // The slab-stock dock's own close hides it through its button.
        docks->var_Button_Stock->click();
        QVERIFY(stock->isVisible());
        QVERIFY(!stock->close());
        QVERIFY(!docks->var_Button_Stock->isChecked());
        QVERIFY(stock->isHidden());

        // Reload of the folders at once for 1009.
        modes->slot_SelectMode(StatusBar_Modes::MODE_MANIFEST);
        QPointer<QAbstractItemModel> model = folders->var_Proxy[0]->sourceModel();
        QVERIFY(model);
        QByteArray none;
        client.var_Module->func_ExecuteCommand(TQuenlow_NS::RECONNECT_FOLDERS_VIEW, none, 0);
        QVERIFY(folders->var_Proxy[0]->sourceModel() != model);
        QCOMPARE(client.timers().size(), 0);
    }

    // The module is loaded once its manifest loader has read the manifests:
    // a loader held at its reading keeps back the report and the status
    // questions. The pages load before the docks, and unload only after the
    // loader's thread has gone.
    void loadedWithTheLoader()
    {
        QTest::failOnWarning("QSqlQuery::exec: called before driver has been set up");
        QSqlDatabase holder = QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_Default"), false),
                                                          QStringLiteral("tst_gui_holder"));
        // The connection goes once the lock below is released on it.
        const auto remove = qScopeGuard([&holder]() {
            holder.close();
            holder = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("tst_gui_holder"));
        });
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLES %1.manifest_activity WRITE").arg(KR_TestDb::schema())),
                 qPrintable(lock.lastError().text()));
        // Released however the test ends: other test programs share the schema.
        const auto release = qScopeGuard([&lock]() { lock.exec(QStringLiteral("UNLOCK TABLES")); });
        const auto loaderWaits = [&holder]() {
            QSqlQuery query(holder);
            return query.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> "
                                             "CONNECTION_ID() AND INFO LIKE '%view_manifest_activity%'"))
                   && query.next() && query.value(0).toInt() > 0;
        };
        // What the database's connections are doing, for a failure.
        const auto processes = [&holder]() {
            QSqlQuery query(holder);
            QStringList lines;
            if (query.exec(QStringLiteral("SELECT ID, DB, COMMAND, TIME, STATE, LEFT(INFO, 160) FROM information_schema.PROCESSLIST "
                                          "WHERE ID <> CONNECTION_ID() AND COMMAND <> 'Sleep'"))) {
                while (query.next()) {
                    QStringList fields;
                    for (int i = 0; i < 6; ++i)
                        fields << query.value(i).toString();
                    lines << fields.join(QLatin1String(" | "));
                }
            }
            return lines.join(QLatin1Char('\n'));
        };

        Client client;
        TovikQuenlow_GUI_Client* module = client.var_Module.get();
        QVERIFY(module->func_InicializeModule(&client.var_Window));
        EnabledWatch watch;
        watch.var_Call = [&]() { watch.var_Seen = module->var_Dock_SlabsStock->var_TableView_Stock->model() != nullptr; };
        module->var_Mode_Cutting->installEventFilter(&watch);
        QSignalSpy loaded(module, &KR_ModuleBase::signal_ModuleLoaded);
        QSignalSpy sent(module, &KR_ModuleBase::signal_SendSocketData);
        QVERIFY(module->func_InicializeData());
        QVERIFY(module->var_Mode_Cutting->isEnabled());
        QVERIFY2(!watch.var_Seen, "the slab-stock dock was set up before the last page");

        QTRY_VERIFY2_WITH_TIMEOUT(loaderWaits(), qPrintable(processes()), 30000);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(sent.count(), 0);
        QVERIFY(lock.exec(QStringLiteral("UNLOCK TABLES")));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QList<int> commands;
        for (const auto& arguments : sent)
            commands << arguments.at(0).toInt();
        QCOMPARE(commands, QList<int>({1034, 1036}));

        const QStringList connections{QStringLiteral("MySQL_TovikQuenlow_Manifest"), QStringLiteral("MySQL_TovikQuenlow_Order"),
                                      QStringLiteral("MySQL_TovikQuenlow_Nesting"),
                                      QStringLiteral("MySQL_TovikQuenlow_Cutting")};
        QStringList goneBeforeThreads;
        connect(module, &TovikQuenlow_GUI_Client::signal_AllThreadsStopped, module, [&]() {
            for (const QString& name : connections) {
                if (!QSqlDatabase::contains(name))
                    goneBeforeThreads << name;
            }
        });
        QSignalSpy unloaded(module, &KR_ModuleBase::signal_ModuleUnloaded);
        QVERIFY(!module->func_UtilizeModule());
        QVERIFY(unloaded.wait(30000));
        QCOMPARE(goneBeforeThreads, QStringList());
        for (const QString& name : connections)
            QVERIFY2(!QSqlDatabase::contains(name), qPrintable(name));
    }

    // Folder-reconnect timers: 1 ms without a mount script, 10 s with one; one per command.
    void folderReconnectTimers_data()
    {
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<bool>("mountScript");
        QTest::addColumn<int>("interval");
        QTest::newRow("all, no script") << QList<int>{1008} << false << 1;
        QTest::newRow("two lines") << QList<int>{1010, 1010} << false << 1;
        QTest::newRow("lines with a script") << QList<int>{1010} << true << 10000;
    }
    void folderReconnectTimers()
    {
        QFETCH(QList<int>, commands);
        QFETCH(bool, mountScript);
        QFETCH(int, interval);
        if (mountScript)
            write(KR_Platform::func_MountScriptName().prepend(QStringLiteral("appdata/")), "exit 0\n");
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        for (int command : commands) {
            QByteArray data("ignored");
            client.var_Module->func_ExecuteCommand(command, data, 0);
        }
        const QList<QTimer*> timers = client.timers();
        QCOMPARE(timers.size(), commands.size());
        for (QTimer* timer : timers) {
            QVERIFY(timer->isActive() && timer->isSingleShot());
            QCOMPARE(timer->interval(), interval);
        }
        if (interval == 1)
            QTRY_COMPARE_WITH_TIMEOUT(client.timers().size(), 0, 5000);
    }

    void scriptGetsTheConnectionOnStandardInputOnly()
    {
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        QAction* report = client.var_Module->var_Menus.value("Scripts")->actions().at(1);
        const QString script = path(QStringLiteral("app/python_scripts/MenuBar/report.v2.py"));
        var_Log.clear();
        QtMessageHandler previous = qInstallMessageHandler(func_LogHandler);
        report->trigger();
        const bool disabled = !report->isEnabled();
        report->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(report->isEnabled(), 10000);
        qInstallMessageHandler(previous);
        QVERIFY(disabled);
        QFile input(script + QStringLiteral(".stdin"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MySQL_Default"), false);
        QCOMPARE(QString::fromUtf8(input.readAll()), QStringList({db.hostName(), QString::number(db.port()),
                                                                  db.userName(), db.password()})
                                                         .join(QLatin1Char('\n')));
        QCOMPARE(var_Log, QStringList());
    }

    void scriptThatCannotStartReenablesItsEntry()
    {
        setInterpreter(QStringLiteral("broken-python"));
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        QAction* report = client.var_Module->var_Menus.value("Scripts")->actions().at(1);
        const QString input = path(QStringLiteral("app/python_scripts/MenuBar/report.v2.py.stdin"));
        QFile::remove(input);
        report->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(report->isEnabled(), 10000);
        QVERIFY(!QFile::exists(input));
    }

    void noScriptsMenuWithoutInterpreter()
    {
        setInterpreter(QStringLiteral("missing-python"));
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        QCOMPARE(client.menuTitles(), QStringList({"File", "View", "Tools", "Statistics", "Help"}));
    }

    // Unloading while a script runs and a 10 s reconnect timer is pending.
    void unloadWithRunningScriptAndPendingTimer()
    {
        write(KR_Platform::func_MountScriptName().prepend(QStringLiteral("appdata/")), "exit 0\n");
        auto client = std::make_unique<Client>();
        QVERIFY(client->var_Module->func_InicializeModule(&client->var_Window));
        QVERIFY(client->var_Module->func_InicializeData());
        QPointer<QAction> slow = client->var_Module->var_Menus.value("Scripts")->actions().at(0);
        QPointer<QMenu> scripts = client->var_Module->var_Menus.value("Scripts");
        slow->trigger();
        QVERIFY(!slow->isEnabled());
        QByteArray none;
        client->var_Module->func_ExecuteCommand(TQuenlow_NS::RECONNECT_FOLDERS_LINES, none, 0);
        QCOMPARE(client->timers().size(), 1);
        QSignalSpy unloaded(client->var_Module.get(), &KR_ModuleBase::signal_ModuleUnloaded);
        QVERIFY(!client->var_Module->func_UtilizeModule());
        QVERIFY(unloaded.wait(30000));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")));
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
        QTRY_VERIFY(scripts.isNull());
        QVERIFY(slow.isNull());
        client.reset();
    }

    // Each terminal kind builds its window and loads only its own keys.
    void terminalModules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("line") << "LINE" << QList<int>{0};
        QTest::newRow("cnc") << "CNC" << QList<int>{2, 3};
        QTest::newRow("info") << "INFO" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void terminalModules()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, keys);
        TQuenlow_NS::func_ClearSqlModels();
        std::unique_ptr<KR_ClientModuleBase> module(terminalModule(kind));
        QWidget plain;
        QVERIFY(!module->func_InicializeModule(&plain));
        QVERIFY(!module->func_InicializeModule(nullptr));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")));

        QMainWindow window;
        QVERIFY(module->func_InicializeModule(&window));
        QVERIFY(QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")));
        QVERIFY(window.centralWidget()->findChild<QStackedWidget*>());
        QSignalSpy loaded(module.get(), &KR_ModuleBase::signal_ModuleLoaded);
        QVERIFY(module->func_InicializeData());
        QCOMPARE(loaded.count(), 1);
        QList<int> filled;
        for (int key : {0, 1, 2, 3, 6, 7, 8}) {
            if (TQuenlow_NS::func_GetSqlModel(key))
                filled << key;
        }
        QCOMPARE(filled, keys);
        // No PDF viewer is set up here: the line screen says so.
        QCOMPARE(var_Boxes, kind == QLatin1String("LINE")
                                ? QStringList{QStringLiteral("PDF Reader application|PDF Reader app isn't setup.")}
                                : QStringList());
        const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>();
        QStringList texts;
        for (QLabel* label : labels)
            texts << label->text();
        QCOMPARE(texts.contains(QStringLiteral("Last To PLC:")), kind == QLatin1String("LINE"));
        if (kind == QLatin1String("LINE")) {
            auto* line = static_cast<TovikQuenlow_GUI_Line*>(module.get());
            QVERIFY(line->var_Label_LastProgram && line->var_Label_LastProgram->text().isEmpty());
            QVERIFY(line->var_Label_LastToPLC->font().italic());
            QVERIFY(line->var_Label_LastProgram->font().bold());
        }
        if (!keys.isEmpty()) {
            // Accepted again after a reconnection, the window tells the
            // module the connection is back, then has it reload its data:
            // each model is read once, in place.
            KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(keys.first());
            QSignalSpy read(model, &KR_SqlQueryModel::signal_UpdateModel);
            module->func_ReconnectingServer(true);
            module->func_ReloadData();
            QCOMPARE(TQuenlow_NS::func_GetSqlModel(keys.first()), model);
            QCOMPARE(read.count(QList<QVariant>{true}), 1);
        }
        QVERIFY(module->func_UtilizeModule());
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")));
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
    }

    void fitsASmallScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<bool>("folders");
        QTest::newRow("client") << "CLIENT" << false << false;
        QTest::newRow("client, folders") << "CLIENT" << false << true;
        QTest::newRow("client, both docks") << "CLIENT" << true << true;
        QTest::newRow("line") << "LINE" << false << false;
        QTest::newRow("cnc") << "CNC" << false << false;
        QTest::newRow("info") << "INFO" << false << false;
    }

    // Every page, with the docks shown, fits a 1366 x 768 screen less a
    // window frame and a panel: larger pages scroll inside the window. The
    // look is the programs' own (Fusion, 8 points, the default style sheet).
    void fitsASmallScreen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, stock);
        QFETCH(bool, folders);
        const QSize screen(1366, 700);
        const auto look = programLook();
        QVERIFY(!qApp->styleSheet().isEmpty());
        if (kind == QLatin1String("CLIENT")) {
            Client client;
            programStatusBar(client.var_Window);
            QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
            client.var_Module->var_Dock_FordersView->func_InicializeDock();
            client.var_Window.show();
            StatusBar_Docks* docks = client.var_Module->var_StatusBar_Docks;
            for (int mode = StatusBar_Modes::MODE_MANIFEST; mode <= StatusBar_Modes::MODE_CUTTING; ++mode) {
                emit client.var_Module->signal_SelectMode(mode);
                docks->var_Button_Stock->setChecked(stock);
                docks->var_Button_Folders->setChecked(folders);
                QCOMPARE(client.var_Module->var_Dock_SlabsStock->isVisible(), stock);
                QCOMPARE(client.var_Module->var_Dock_FordersView->isVisible(), folders);
                const QSize minimum = client.var_Window.minimumSizeHint();
                QVERIFY2(minimum.width() <= screen.width() && minimum.height() <= screen.height(),
                         qPrintable(QStringLiteral("page %1: %2 x %3").arg(mode).arg(minimum.width()).arg(minimum.height())));
            }
            return;
        }
        std::unique_ptr<KR_ClientModuleBase> module(terminalModule(kind));
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("Program"));
        programStatusBar(window);
        QVERIFY(module->func_InicializeModule(&window));
        window.show();
        const QSize minimum = window.minimumSizeHint();
        QVERIFY2(minimum.width() <= screen.width() && minimum.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
        QVERIFY(module->func_UtilizeModule());
    }

    // Beside both docks on a 1366 x 768 screen, as they open or dragged wider
    // by the user, a page scrolls only up and down, and its main views and
    // panels show their whole width. The manifest page shows its order parts;
    // beside the docks dragged wider its tree and the parts' fields keep the
    // width of the dates and orders they show, and the page scrolls sideways
    // to them instead.
    void pageBesideBothDocks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("views");
        QTest::addColumn<int>("wider");
        QTest::addColumn<bool>("sideways");
        QTest::newRow("order") << int(StatusBar_Modes::MODE_ORDER) << QStringList{"var_TableView", "var_GraphicsView"} << 0
                               << false;
        QTest::newRow("nesting") << int(StatusBar_Modes::MODE_NESTING)
                                 << QStringList{"var_TabWidget", "var_TableView_Strips_Std", "var_TableView_Slabs"} << 0
                                 << false;
        QTest::newRow("cutting") << int(StatusBar_Modes::MODE_CUTTING) << QStringList{"var_TView_Feeder", "var_Frame_Lines"}
                                 << 0 << false;
        const QStringList manifest{"var_Frame_Filters", "var_Frame_View",      "var_Frame_Status",
                                   "var_TView_Manifests", "var_LEdit_TotalQty", "var_TView_Parts"};
        QTest::newRow("manifest") << int(StatusBar_Modes::MODE_MANIFEST) << manifest << 0 << false;
        QTest::newRow("manifest, docks wider") << int(StatusBar_Modes::MODE_MANIFEST) << manifest << 100 << true;
    }
    void pageBesideBothDocks()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, views);
        QFETCH(int, wider);
        QFETCH(bool, sideways);
        const auto look = programLook();
        // Three saw lines, two of them side by side, as in the demo plant.
        const QStringList cutting{"Line_Qty", "Line_Layout", "LineID/Line_1", "LineID/Line_2", "LineID/Line_3",
                                  "Position/Line_1", "Position/Line_2", "Position/Line_3"};
        const QList<QVariant> values{3, QStringList{"3", "2"}, "1", "2", "3", QStringList{"0", "0"},
                                     QStringList{"0", "1"}, QStringList{"1", "0"}};
        for (int key = 0; key < cutting.size(); ++key)
            var_Settings->setValue(QStringLiteral("MODE_CUTTING/") + cutting.at(key), values.at(key));
        const auto forget = qScopeGuard([this]() { var_Settings->remove(QStringLiteral("MODE_CUTTING")); });
        Client client;
        QMainWindow& window = client.var_Window;
        programStatusBar(window);
        QVERIFY(client.var_Module->func_InicializeModule(&window));
        client.var_Module->var_Dock_FordersView->func_InicializeDock();
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        emit client.var_Module->signal_SelectMode(mode);
        client.var_Module->var_StatusBar_Docks->var_Button_Stock->setChecked(true);
        client.var_Module->var_StatusBar_Docks->var_Button_Folders->setChecked(true);
        QWidget* page = client.var_Module->var_StackedWidget->currentWidget();
        if (auto* manifest = qobject_cast<Mode_Manifest*>(page))
            manifest->var_CBox_DisplayParts->setChecked(true);
        if (wider > 0) {
            QDockWidget* stock = client.var_Module->var_Dock_SlabsStock;
            QDockWidget* folders = client.var_Module->var_Dock_FordersView;
            // From the widths they opened with, as far as each dock goes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QList<int> widths{qMin(stock->width() + wider, stock->maximumWidth()),
                                    qMin(folders->width() + wider, folders->maximumWidth())};
            window.resizeDocks({stock, folders}, widths, Qt::Horizontal);
            QTRY_COMPARE_WITH_TIMEOUT((QList<int>{stock->width(), folders->width()}), widths, 10000);
        }
        auto* outer = qobject_cast<QScrollArea*>(window.centralWidget());
        QVERIFY(outer);
        auto* inner = page->findChild<QScrollArea*>();
        QVERIFY(inner);
        const auto shownIn = [&window](const QWidget* pWidget) {
            return QRect(pWidget->mapTo(&window, QPoint()), pWidget->size());
        };
        const auto problem = [&]() -> QString {
            if (outer->horizontalScrollBar()->isVisible())
                return QStringLiteral("the window scrolls sideways");
            if (!sideways && inner->horizontalScrollBar()->isVisible())
                return QStringLiteral("the page scrolls sideways");
            QList<const QWidget*> shownViews;
            for (const QString& name : views)
                shownViews << page->findChild<QWidget*>(name);
            for (const QWidget* child : page->findChildren<QWidget*>()) {
                if (child->inherits("Widget_CuttingLine"))
                    shownViews << child;
            }
            for (const QWidget* view : std::as_const(shownViews)) {
                if (!view)
                    return QStringLiteral("a view is missing");
                const QString name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                                   : view->objectName();
                // What every scroll area on its way shows; a page that
                // scrolls sideways brings the whole width of its contents
                // into view.
                const bool scrolled = sideways && inner->horizontalScrollBar()->isVisible();
                QRect shown = scrolled ? shownIn(inner->widget()) : shownIn(outer->viewport());
                for (const QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
                    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
                    if (area && area->viewport() == parent && !(scrolled && (area == inner || area == outer)))
                        shown = shown.intersected(shownIn(parent));
                }
                const QRect at = shownIn(view);
                if (at.left() < shown.left() || at.right() > shown.right())
                    return QStringLiteral("%1 at %2..%3 of %4..%5")
                        .arg(name)
                        .arg(at.left())
                        .arg(at.right())
                        .arg(shown.left())
                        .arg(shown.right());
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(problem(), QString(), 10000);
        if (mode == StatusBar_Modes::MODE_CUTTING) {
            const QList<QWidget*> children = page->findChildren<QWidget*>();
            QCOMPARE(std::count_if(children.cbegin(), children.cend(),
                                   [](const QWidget* pChild) { return pChild->inherits("Widget_CuttingLine"); }),
                     3);
        }
        // The docks leave the page narrow indeed.
        QVERIFY2(outer->viewport()->width() < 800, qPrintable(QString::number(outer->viewport()->width())));
    }

    // The manifest page of the demo plant beside both docks, dragged wider by
    // the user, with the order parts shown, on a laptop's screen and on an
    // office one: the tree shows every date and every order's number whole,
    // and the parts' fields the chosen order's whole date and number, also
    // that of an order whose number is longer than the plant's usual six
    // digits; on the office screen the page has room for it without
    // scrolling sideways. An order's number of twenty characters reads in
    // the tree whole, or cut in its middle with "…" and whole in its tooltip,
    // never as another order's.
    void manifestKeysShownWhole_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("nesting");
        QTest::addColumn<QString>("longer");
        QTest::addColumn<bool>("room");
        const QString nine = QStringLiteral("SO8130001");
        const QString twenty = QStringLiteral("SO8130001-REWORK-A12");
        QTest::newRow("laptop, 1366x768") << QSize(1366, 768) << false << nine << false;
        QTest::newRow("office, 1920x1080") << QSize(1920, 1080) << false << nine << true;
        QTest::newRow("laptop, Nesting: ticked") << QSize(1366, 768) << true << nine << false;
        QTest::newRow("laptop, a 20-character order") << QSize(1366, 768) << false << twenty << false;
        QTest::newRow("office, a 20-character order") << QSize(1920, 1080) << false << twenty << true;
    }
    void manifestKeysShownWhole()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, nesting);
        QFETCH(QString, longer);
        QFETCH(bool, room);
        const auto look = programLook();
        Client client;
        QMainWindow& window = client.var_Window;
        programStatusBar(window);
        TovikQuenlow_GUI_Client* module = client.var_Module.get();
        QVERIFY(module->func_InicializeModule(&window));
        module->var_Dock_FordersView->func_InicializeDock();
        QSignalSpy loaded(module, &KR_ModuleBase::signal_ModuleLoaded);
        QSignalSpy unloaded(module, &KR_ModuleBase::signal_ModuleUnloaded);
        QVERIFY(module->func_InicializeData());
        // The loaders stop however the test ends.
        const auto unload = qScopeGuard([&]() {
            if (!module->func_UtilizeModule())
                unloaded.wait(30000);
        });
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        window.resize(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        emit module->signal_SelectMode(StatusBar_Modes::MODE_MANIFEST);
        module->var_StatusBar_Docks->var_Button_Stock->setChecked(true);
        module->var_StatusBar_Docks->var_Button_Folders->setChecked(true);
        // From the widths they opened with, 100 pixels wider, as far as each dock goes.
        QDockWidget* stock = module->var_Dock_SlabsStock;
        QDockWidget* folders = module->var_Dock_FordersView;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<int> widths{qMin(stock->width() + 100, stock->maximumWidth()),
                                qMin(folders->width() + 100, folders->maximumWidth())};
        window.resizeDocks({stock, folders}, widths, Qt::Horizontal);
        QTRY_COMPARE_WITH_TIMEOUT((QList<int>{stock->width(), folders->width()}), widths, 10000);
        Mode_Manifest* page = module->var_Mode_Manifest;
        page->var_CBox_DisplayParts->setChecked(true);
        // Nesting mode gives every row a check box before its texts.
        page->var_GBox_Nesting->setChecked(nesting);

        QTreeView* tree = page->var_TView_Manifests;
        QAbstractItemModel* model = tree->model();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() >= 3, 30000);
        const auto treeCut = [&]() {
            settleLayouts();
            return KR_ManifestKeysCheck::treeCut(tree, page->var_Delegate_Root);
        };
        // Each date opened in turn (the page keeps one open at a time).
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex date = model->index(row, 0);
            tree->expand(date);
            QTRY_COMPARE_WITH_TIMEOUT(treeCut(), QString(), 10000);
            if (model->rowCount(date) > 0)
                tree->setCurrentIndex(model->index(0, 0, date));
        }

        // The fields show the chosen order's date and number whole.
        const auto fieldsCut = [&]() {
            settleLayouts();
            return KR_ManifestKeysCheck::fieldsCut({page->var_LEdit_PartManifest, page->var_LEdit_PartOrder});
        };
        QTRY_COMPARE_WITH_TIMEOUT(fieldsCut(), QString(), 10000);

        // An order with a longer number arrives under the chosen order's
        // date, as the page's loader brings it, and is chosen.
        const QModelIndex dateIndex = tree->currentIndex().parent();
        QVERIFY(dateIndex.isValid());
        Manifests::ManifestSnapshot arriving;
        arriving[dateIndex.data(Qt::UserRole + 8).toDate()].var_Flag = Manifests::EIB_OLD;
        Manifests::ManifestOrder& order = arriving.first().var_Orders[longer];
        order.var_PartsQty = 1;
        order.var_Parts.insert(QStringLiteral("A"), Manifests::ManifestPart());
        page->slot_LoadData_FromThread(Manifests::func_BuildManifestPack({}, arriving), nullptr);
        QModelIndex arrived;
        for (int child = 0; child < model->rowCount(dateIndex); ++child)
            if (model->index(child, 0, dateIndex).data(Qt::UserRole + 9).toString() == longer)
                arrived = model->index(child, 0, dateIndex);
        QVERIFY(arrived.isValid());
        tree->setCurrentIndex(arrived);
        QCOMPARE(page->var_LEdit_PartOrder->text(), longer);
        QTRY_COMPARE_WITH_TIMEOUT(fieldsCut(), QString(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(treeCut(), QString(), 10000);
        if (room)
            QVERIFY(!page->var_PageArea->horizontalScrollBar()->isVisible());
        // What does not fit beside the docks scrolls: they keep their widths.
        QCOMPARE((QList<int>{stock->width(), folders->width()}), widths);
    }

    // At the start of the day the slab-stock dock is filled while it is still
    // hidden. Opened before any reload, it shows the time it was filled and
    // its whole stock table, THK last, within the limits its widths give;
    // a width the user sets afterwards stays through the next reload.
    void stockDockFilledAtStart()
    {
        const auto look = programLook();
        Client client;
        QMainWindow& window = client.var_Window;
        programStatusBar(window);
        TovikQuenlow_GUI_Client* module = client.var_Module.get();
        QVERIFY(module->func_InicializeModule(&window));
        window.resize(1366, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy loaded(module, &KR_ModuleBase::signal_ModuleLoaded);
        QVERIFY(module->func_InicializeData());
        QVERIFY(loaded.wait(30000));
        KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
        QVERIFY(stock);
        QSignalSpy refreshes(stock, &KR_SqlQueryModel::signal_UpdateModel);
        Dock_SlabsStock* dock = module->var_Dock_SlabsStock;
        QVERIFY(dock->isHidden());
        const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d\\d-\\d\\d-\\d{4}$"));
        QVERIFY2(time.match(dock->var_TimeAfterUpdate->text()).hasMatch(), qPrintable(dock->var_TimeAfterUpdate->text()));

        module->var_StatusBar_Docks->var_Button_Stock->click();
        QVERIFY(dock->isVisible());
        QTableView* left = dock->var_TableView_Stock;
        QTableView* right = dock->var_TableView_StockFix;
        const auto shown = [](const QTableView* pTable) {
            int width = 0;
            for (int column = 0; column <= 11; ++column)
                width += pTable->isColumnHidden(column) ? 0 : pTable->columnWidth(column);
            return width;
        };
        const auto limits = [&]() -> QString {
            const int all = left->verticalHeader()->width() + 2 + shown(left);
            const int fix = right->verticalScrollBar()->width() + 2 + shown(right);
            if (dock->maximumWidth() != all + fix + 8 || left->maximumWidth() != all)
                return QStringLiteral("dock at most %1, stock table at most %2; their columns give %3 and %4")
                    .arg(dock->maximumWidth())
                    .arg(left->maximumWidth())
                    .arg(all + fix + 8)
                    .arg(all);
            return QString();
        };
        const auto thkCut = [&]() -> QString {
            const int end = left->columnViewportPosition(7) + left->columnWidth(7);
            if (left->isColumnHidden(7) || end > left->viewport()->width())
                return QStringLiteral("THK ends at %1 of a %2 px view; %3").arg(end).arg(left->viewport()->width()).arg(limits());
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(thkCut(), QString(), 5000);
        QCOMPARE(limits(), QString());
        QCOMPARE(refreshes.count(), 0);

        // The user narrows the dock; the next reload keeps that width.
        const int narrower = dock->minimumWidth() + 20;
        window.resizeDocks({dock}, {narrower}, Qt::Horizontal);
        QTRY_COMPARE_WITH_TIMEOUT(dock->width(), narrower, 5000);
        QVERIFY(TQuenlow_NS::func_LoadModel_SlabsStock(module, TQuenlow_NS::LOADER_OFFICE_CLIENT));
        QCOMPARE(refreshes.count(), 2);
        // The layouts the reload asked for are done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(limits(), QString());
        QCOMPARE(dock->width(), narrower);
    }

    // A small terminal window grows until its page shows unscrolled, as far
    // as the screen's free area allows.
    void terminalWindowGrowsToItsPage()
    {
        std::unique_ptr<KR_ClientModuleBase> module(terminalModule(QStringLiteral("LINE")));
        QMainWindow window;
        programStatusBar(window);
        window.resize(400, 300);
        window.show();
        QVERIFY(module->func_InicializeModule(&window));
        auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
        QVERIFY(scroll && scroll->widget());
        const QSize room = window.screen()->availableGeometry().size();
        const auto grown = [&]() {
            const QSize page = scroll->widget()->minimumSizeHint();
            const QSize frame = window.frameGeometry().size();
            return page.height() > 300 && (scroll->viewport()->width() >= page.width() || frame.width() >= room.width())
                   && (scroll->viewport()->height() >= page.height() || frame.height() >= room.height());
        };
        QTRY_VERIFY_WITH_TIMEOUT(grown(), 30000);
        QVERIFY(window.frameGeometry().width() <= room.width() && window.frameGeometry().height() <= room.height());
        QVERIFY(module->func_UtilizeModule());
    }

    // A terminal window grows to its page, never to a text of its status
    // bar: the info terminal, whose page is small, keeps its form's width
    // beside a scanner unplugged on its stable name.
    void terminalWindowNotWidenedByItsTexts()
    {
        const auto look = programLook();
        KR_Thread_Scanner::var_PortName.clear();
        ProgramWindow program(QStringLiteral("INFO"));
        MainWindow& window = program.var_Window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int form = window.width();
        program.openScanner(var_ScannerById);
        QTRY_COMPARE_WITH_TIMEOUT(program.scannerText()->text(), ProgramWindow::scannerState(var_ScannerById), 30000);
        QVERIFY(program.load());
        // The window fits itself to its page after what is queued now.
        bool fitted = false;
        QMetaObject::invokeMethod(&window, [&fitted]() { fitted = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(fitted, 30000);
        settleLayouts();
        auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
        QVERIFY(scroll && scroll->widget());
        QVERIFY(scroll->viewport()->width() >= scroll->widget()->minimumSizeHint().width());
        QCOMPARE(window.width(), qMax(form, window.minimumSizeHint().width()));
    }

    // The line terminal's last program is named as its file is, at any
    // length: on a 1366 px wide screen the window keeps its width, and the
    // status bar shows what fits of the name and the whole in its tooltip.
    void lastProgramKeepsTheWindow()
    {
        const auto look = programLook();
        std::unique_ptr<KR_ClientModuleBase> module(terminalModule(QStringLiteral("LINE")));
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("Program"));
        programStatusBar(window);
        QVERIFY(module->func_InicializeModule(&window));
        window.resize(1366, 768);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.width(), 1366, 30000);
        auto* line = static_cast<TovikQuenlow_GUI_Line*>(module.get());
        QLabel* label = line->var_Label_LastProgram;
        QString program = QStringLiteral("100240");
        while (label->fontMetrics().horizontalAdvance(program) < 2 * 1366)
            program += QStringLiteral("_Calacatta_Gold_Worktop_%1").arg(program.size());
        line->func_SetLastProgramToPLC(program);
        QTRY_COMPARE_WITH_TIMEOUT(KR_StatusLineCheck::problem(window, 1366, label, program), QString(), 30000);
        QCOMPARE(label->text(), program);
        QVERIFY(module->func_UtilizeModule());
    }

    // The status bar's texts in the office client's window and in each
    // terminal's, at 1366 x 768 and at 1920 x 1080: the scanner unplugged
    // on its stable name, with the reason its thread gives, or none
    // configured; the server connected and a screen waiting for it; a
    // screen's message (Create CSV's names its session's import list under
    // the plant's deep folders); the line's last program, named at length
    // (empty: twice as wide as the screen). The window keeps its width; each
    // text asks for the room of its whole self and is cut only where the bar
    // is short of room, with the whole in its tooltip; the connection's state
    // reads whole. Where the bar has room a text shows whole (whole: the
    // scanner's, the line's program); cut where it is short, the scanner's
    // reason and the message keep the words around their path (readable):
    // what it is about and "not found", what was done and what was written,
    // and where there is room for it the session folder's own name. Short of
    // room for every text's words, every path is "…" and the texts give
    // alike from their words, so that none loses more than the bar lacks:
    // the line's program, cut at a panel's 1024 px beside a scanner
    // unplugged on its stable name, shows that much of itself, and the
    // reason nothing of its path.
    void statusBarTextsKeepTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scanner");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("lastProgram");
        QTest::addColumn<QStringList>("whole");
        QTest::addColumn<QStringList>("readable");
        const QSize laptop(1366, 768);
        const QSize office(1920, 1080);
        const QStringList none;
        const QString reason = QStringLiteral("scanner");
        const QString words = QStringLiteral("message");
        const QString folder = QStringLiteral("folder");
        QTest::newRow("client, 1366x768") << "CLIENT" << laptop << var_ScannerById << true << QString() << none
                                          << QStringList{reason, words};
        QTest::newRow("client, 1366x768, no scanner")
            << "CLIENT" << laptop << QString() << true << QString() << QStringList{reason} << QStringList{words};
        QTest::newRow("client, 1920x1080") << "CLIENT" << office << var_ScannerById << true << QString() << none
                                           << QStringList{reason, words, folder};
        QTest::newRow("line, 1366x768") << "LINE" << laptop << var_ScannerById << true << QString() << none << none;
        QTest::newRow("cnc, 1366x768") << "CNC" << laptop << var_ScannerById << true << QString() << none
                                       << QStringList{reason, words};
        QTest::newRow("info, 1366x768") << "INFO" << laptop << var_ScannerById << true << QString() << none
                                        << QStringList{reason, words};
        QTest::newRow("client, 1366x768, scanner unplugged")
            << "CLIENT" << laptop << var_ScannerById << false << QString() << none << QStringList{reason};
        QTest::newRow("client, 1920x1080, scanner unplugged")
            << "CLIENT" << office << var_ScannerById << false << QString() << QStringList{reason} << none;
        QTest::newRow("cnc, 1366x768, scanner unplugged")
            << "CNC" << laptop << var_ScannerById << false << QString() << none << QStringList{reason};
        QTest::newRow("cnc, 1920x1080, scanner unplugged")
            << "CNC" << office << var_ScannerById << false << QString() << QStringList{reason} << none;
        // Bold capitals, as the saw's programs are named.
        QTest::newRow("line, 1366x768, a program of 64 characters")
            << "LINE" << laptop << QString() << false
            << QStringLiteral("QZWHT20_0001_100240_CALACATTA_GOLD_WORKTOP_3050X650_SINK_LEFT_AB")
            << QStringList{QStringLiteral("program")} << none;
        QTest::newRow("line, 1920x1080, a program of 63 characters")
            << "LINE" << office << QString() << false
            << QStringLiteral("QZWHT20_0002_100241_STATUARIO_VENATO_UPSTAND_2900X100_HOB_RIGHT")
            << QStringList{QStringLiteral("program")} << none;
        const QString program = QStringLiteral("QZWHT20_0001_100240_CALACATTA_GOLD_WORKTOP_3050X650_SINK_LEFT_AB");
        const QStringList named{QStringLiteral("program")};
        QTest::newRow("line, 1024x768, a program of 64 characters, scanner unplugged")
            << "LINE" << QSize(1024, 768) << var_ScannerById << false << program << none << none;
        QTest::newRow("line, 1152x864, a program of 64 characters, scanner unplugged")
            << "LINE" << QSize(1152, 864) << var_ScannerById << false << program << named << QStringList{reason};
        QTest::newRow("line, 1280x1024, a program of 64 characters, scanner unplugged")
            << "LINE" << QSize(1280, 1024) << var_ScannerById << false << program << named << QStringList{reason};
    }
    void statusBarTextsKeepTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, screen);
        QFETCH(QString, scanner);
        QFETCH(bool, message);
        QFETCH(QString, lastProgram);
        QFETCH(QStringList, whole);
        QFETCH(QStringList, readable);
        const auto look = programLook();
        // The plant keeps its nesting data deep in its network folders.
        const QString key = QStringLiteral("MODE_NESTING/Folder/Local/NestingData");
        const QVariant before = var_Settings->value(key);
        const QString deep = path(QStringLiteral("network/office_data/Korvane/plant_quartz_worktops/nesting_data"));
        QVERIFY(QDir().mkpath(deep + QStringLiteral("/Sessions")));
        var_Settings->setValue(key, deep);
        const auto restore = qScopeGuard([this, key, before]() { var_Settings->setValue(key, before); });

        KR_Thread_Scanner::var_PortName.clear();
        ProgramWindow program(kind);
        MainWindow& window = program.var_Window;
        QVERIFY(program.load());
        window.show();
        // A terminal's window fits itself to its page after what is queued
        // now; the user sizes it afterwards.
        bool fitted = false;
        QMetaObject::invokeMethod(&window, [&fitted]() { fitted = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(fitted, 30000);
        window.resize(screen);
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), screen, 30000);

        if (!scanner.isEmpty())
            program.openScanner(scanner);
        QTRY_COMPARE_WITH_TIMEOUT(program.scannerText()->text(), ProgramWindow::scannerState(scanner), 30000);
        window.var_TcpSocketStatus->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 1);
        window.var_TcpSocketStatus->slot_ServerWaiting(true);
        const auto* connection = window.var_TcpSocketStatus->findChild<QLabel*>(QStringLiteral("var_Message"));
        QCOMPARE(connection->text(), QStringLiteral("Waiting for the server\u2026"));
        // The message: the words around its path.
        QString done = QStringLiteral("Save DBase: ");
        QString where = deep;
        QString written = QStringLiteral(" written");
        QString session;
        if (TovikQuenlow_GUI_Client* office = program.client()) {
            // The pages start with the module's data: the nesting page its session.
            QSignalSpy loaded(office, &KR_ModuleBase::signal_ModuleLoaded);
            QVERIFY(office->func_InicializeData());
            QVERIFY(loaded.count() > 0 || loaded.wait(30000));
            session = office->var_Mode_Nesting->func_SessionPath();
            QVERIFY(session.startsWith(deep));
            done = QStringLiteral("Create CSV: ");
            where = QDir::toNativeSeparators(session + QStringLiteral("/NestingImport_10-15-00.csv"));
            written = QStringLiteral(" written with 5 drawing(s) and 6 CSV file(s)");
        }
        const QString text = done + where + written;
        if (message)
            window.statusBar()->showMessage(text);
        QLabel* name = nullptr;
        if (kind == QLatin1String("LINE")) {
            auto* line = static_cast<TovikQuenlow_GUI_Line*>(program.var_Module.get());
            name = line->var_Label_LastProgram;
            if (lastProgram.isEmpty()) {
                lastProgram = QStringLiteral("100240");
                while (name->fontMetrics().horizontalAdvance(lastProgram) < 2 * screen.width())
                    lastProgram += QStringLiteral("_Calacatta_Gold_Worktop_%1").arg(lastProgram.size());
            }
            line->func_SetLastProgramToPLC(lastProgram);
        }

        const auto problem = [&]() {
            settleLayouts();
            return KR_StatusLineCheck::statusBarProblem(window, screen.width());
        };
        QTRY_COMPARE_WITH_TIMEOUT(problem(), QString(), 30000);
        QLabel* scannerText = program.scannerText();
        if (whole.contains(QStringLiteral("scanner")))
            QCOMPARE(KR_StatusLineCheck::shownText(scannerText), scannerText->text());
        if (whole.contains(QStringLiteral("program")))
            QCOMPARE(KR_StatusLineCheck::shownText(name), lastProgram);
        auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("var_StatusLine"));
        if (message)
            QCOMPARE(line->text(), text);
        const QString reason = KR_StatusLineCheck::shownText(scannerText);
        const auto* reasonLine = qobject_cast<KR_StatusLine*>(scannerText);
        if (!scanner.isEmpty())
            QCOMPARE(KR_StatusLineCheck::outcomeProblem(reasonLine, QStringLiteral("not found")), QString());
        if (readable.contains(QStringLiteral("scanner")))
            QVERIFY2(reason.startsWith(QStringLiteral("Scanner port ")) && reason.endsWith(QStringLiteral(" not found")),
                     qPrintable(reason));
        const QString shown = KR_StatusLineCheck::shownText(line);
        if (readable.contains(QStringLiteral("message")))
            QVERIFY2(shown.startsWith(done) && shown.endsWith(written), qPrintable(shown));
        const QString folder = QDir::separator() + QFileInfo(session).fileName() + QDir::separator();
        if (readable.contains(QStringLiteral("folder")))
            QVERIFY2(shown.contains(folder), qPrintable(shown));
        if (name && !scanner.isEmpty() && KR_StatusLineCheck::shownText(name) != lastProgram) {
            // While the program is cut, the reason shows nothing of its path.
            const QString whole = scannerText->text();
            const QString before = whole.left(whole.indexOf(scanner));
            const QString after = whole.mid(before.size() + scanner.size());
            for (const QString& piece : reason.split(QChar(0x2026), Qt::SkipEmptyParts))
                QVERIFY2(before.contains(piece) || after.contains(piece),
                         qPrintable(reason + QStringLiteral(" | ") + KR_StatusLineCheck::shownText(name)));
        }
    }

    // The office client on an older office screen, on one a little wider
    // and on a laptop's, the scanner unplugged on its stable name: the
    // nesting page's messages, which say their step and counts first, show
    // them beside the scanner's reason, and no text of the bar shows a
    // piece of a word or a number.
    void messagesKeepTheirStepAndCounts_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("start");
        const QString sorted = QStringLiteral("EST: 1 of 3 part(s) sorted into the machines' project folders");
        const QString saved = QStringLiteral("Save DBase: 4 part(s), 0 stock part(s) and 3 slab(s) written to the database");
        const QString written = QStringLiteral("Create CSV: /home/office/Korvane/network/nesting/Sessions/15-12-2026.iernMS/"
                                               "NestingImport_10-15-00.csv written with 5 drawing(s) and 6 CSV file(s)");
        for (const QSize& screen : {QSize(1280, 1024), QSize(1300, 1024), QSize(1366, 768)}) {
            QTest::addRow("sorted, %dx%d", screen.width(), screen.height())
                << screen << sorted << QStringLiteral("EST: 1 of 3 part(s)");
            QTest::addRow("saved, %dx%d", screen.width(), screen.height())
                << screen << saved << QStringLiteral("Save DBase: 4 part(s),");
            QTest::addRow("written, %dx%d", screen.width(), screen.height())
                << screen << written << QStringLiteral("Create CSV:");
        }
    }
    void messagesKeepTheirStepAndCounts()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, message);
        QFETCH(QString, start);
        const auto look = programLook();
        KR_Thread_Scanner::var_PortName.clear();
        ProgramWindow program(QStringLiteral("CLIENT"));
        MainWindow& window = program.var_Window;
        QVERIFY(program.loadShown());
        window.resize(screen);
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), screen, 30000);
        program.openScanner(var_ScannerById);
        QTRY_COMPARE_WITH_TIMEOUT(program.scannerText()->text(), ProgramWindow::scannerState(var_ScannerById), 30000);
        window.statusBar()->showMessage(message);
        auto* line = window.statusBar()->findChild<KR_StatusLine*>(QStringLiteral("var_StatusLine"));
        QVERIFY(line);
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), message, 30000);
        const auto problem = [&]() {
            settleLayouts();
            QString found = KR_StatusLineCheck::statusBarProblem(window, screen.width());
            if (found.isEmpty())
                found = KR_StatusLineCheck::startProblem(line, start);
            if (found.isEmpty() && !line->func_ShownText().startsWith(start))
                found = line->func_ShownText();
            return found;
        };
        QTRY_COMPARE_WITH_TIMEOUT(problem(), QString(), 30000);
    }

    // The nesting page's message in the office window's status line goes
    // with what it said, when the page is cleared (Clear Nesting): no step's
    // message stands over an empty page. A message the bar shows since then
    // (another) is not the page's and stays.
    void clearedNestingLeavesNoMessage_data()
    {
        QTest::addColumn<bool>("another");
        QTest::newRow("the page's message") << false;
        QTest::newRow("a message since then") << true;
    }
    void clearedNestingLeavesNoMessage()
    {
        QFETCH(bool, another);
        ProgramWindow program(QStringLiteral("CLIENT"));
        MainWindow& window = program.var_Window;
        QVERIFY(program.loadShown());
        Mode_Nesting* page = program.client()->var_Mode_Nesting;
        QVERIFY(page);
        auto* line = window.statusBar()->findChild<KR_StatusLine*>(QStringLiteral("var_StatusLine"));
        QVERIFY(line);
        const QString sorted = QStringLiteral("EST: 1 of 3 part(s) sorted into the machines' project folders");
        page->func_ShowStatus(sorted);
        QCOMPARE(line->text(), sorted);
        QVERIFY(line->isVisible());
        const QString other = QStringLiteral("A message of another page");
        if (another)
            window.statusBar()->showMessage(other);
        QAction* clear = page->func_GetAction(QStringLiteral("Manifest_Action_Clear"));
        QVERIFY(clear && clear->isEnabled());
        clear->trigger();
        QCOMPARE(line->text(), another ? other : QString());
        QCOMPARE(line->toolTip(), line->text());
        QCOMPARE(var_Boxes, QStringList());
    }

    // Restored, the office client sits at its least width on a laptop's
    // screen: the scanner's field still says each of its states whole, and
    // each reason's outcome in whole words, and asks for no more room than
    // they need. A reason there (port: as set, none when empty; reason: as
    // the scanner's thread says it, empty where the thread opens the port
    // and finds no scanner) ends with how it went (outcome), for a port
    // named as the system lists it as for one named by its path.
    void leastClientSaysTheScannerState_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no scanner configured") << QString() << QString() << QString();
        QTest::newRow("port as the system lists it, no scanner")
            << QStringLiteral("ttyUSB0") << QString() << QStringLiteral("not found");
        QTest::newRow("stable name, unplugged") << var_ScannerById << QString() << QStringLiteral("not found");
        const QString ttyUSB0 = QStringLiteral("ttyUSB0");
        QTest::newRow("port in use by another program")
            << ttyUSB0 << QStringLiteral("Scanner port %1: in use by another program or no permission").arg(ttyUSB0)
            << QStringLiteral("no permission");
        QTest::newRow("stable name in use by another program")
            << var_ScannerById
            << QStringLiteral("Scanner port %1: in use by another program or no permission").arg(var_ScannerById)
            << QStringLiteral("no permission");
        const QString ttyS0 = QStringLiteral("ttyS0");
        QTest::newRow("port that is no terminal")
            << ttyS0
            << QStringLiteral("Scanner port %1 cannot be opened (Inappropriate ioctl for device)").arg(ttyS0)
            << QStringLiteral("cannot be opened");
        QTest::newRow("stable name gone") << var_ScannerById
                                          << QStringLiteral("Scanner port %1 gone").arg(var_ScannerById)
                                          << QStringLiteral("gone");
    }
    void leastClientSaysTheScannerState()
    {
        QFETCH(QString, port);
        QFETCH(QString, reason);
        QFETCH(QString, outcome);
        const auto listed = QSerialPortInfo::availablePorts();
        const auto there = [&port](const QSerialPortInfo& pInfo) { return pInfo.portName() == port; };
        if (reason.isEmpty() && std::any_of(listed.cbegin(), listed.cend(), there))
            QSKIP("a port of that name is there on this machine");
        const auto look = programLook();
        KR_Thread_Scanner::var_PortName.clear();
        ProgramWindow program(QStringLiteral("CLIENT"));
        MainWindow& window = program.var_Window;
        QVERIFY(program.loadShown());
        settleLayouts();
        const int least = window.minimumSizeHint().width();
        window.resize(least, 700);
        QTRY_COMPARE_WITH_TIMEOUT(window.width(), least, 30000);
        auto* text = qobject_cast<KR_StatusLine*>(program.scannerText());
        QVERIFY(text);
        const auto says = [&](const QString& pState) -> QString {
            settleLayouts();
            const QString problem = KR_StatusLineCheck::statusBarProblem(window, least);
            if (!problem.isEmpty())
                return problem;
            // Just the room of the widest state, whichever shows now.
            int widest = 0;
            for (const QString& state : {QStringLiteral("Stopped"), QStringLiteral("Running"), QStringLiteral("No scanner"),
                                         QStringLiteral("\u2026 not found"), QStringLiteral("\u2026 gone"),
                                         QStringLiteral("\u2026 no permission"), QStringLiteral("\u2026 cannot be opened")})
                widest = qMax(widest, text->fontMetrics().horizontalAdvance(state));
            if (text->contentsRect().width() != widest)
                return QStringLiteral("%1 px for states of %2 px").arg(text->contentsRect().width()).arg(widest);
            const QString shown = KR_StatusLineCheck::shownText(text);
            if (pState.isEmpty())
                return shown.endsWith(QLatin1Char(' ') + outcome) ? KR_StatusLineCheck::outcomeProblem(text, outcome)
                                                                   : shown;
            return shown == pState ? QString() : shown;
        };
        if (port.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(says(QStringLiteral("No scanner")), QString(), 30000);
        } else if (reason.isEmpty()) {
            program.openScanner(port);
            QTRY_COMPARE_WITH_TIMEOUT(text->text(), ProgramWindow::scannerState(port), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(says(QString()), QString(), 30000);
        } else {
            // As the scanner's thread tells the window of the port.
            KR_Thread_Scanner::var_PortName = port;
            window.var_Status->slot_SPortStatusChanged(KR_Thread_Scanner::SERIALPORT_CLOSED, reason);
            QCOMPARE(text->text(), reason);
            QTRY_COMPARE_WITH_TIMEOUT(says(QString()), QString(), 30000);
        }
        window.var_Status->slot_SPortStatusChanged(KR_Thread_Scanner::SERIALPORT_OPEN, QString());
        QTRY_COMPARE_WITH_TIMEOUT(says(QStringLiteral("Running")), QString(), 30000);
    }

    // The office client shows itself maximised. With the scanner unplugged
    // on its stable name and both docks open, it stays within its screen's
    // free area, on a laptop's screen and on office ones. Restored, it comes
    // back where the window manager puts it (one put the form's size at the
    // screen's right edge, another the size of the screen, its frame past
    // the screen's edges) and grows to its least size there; it then lies
    // within that area too, frame included. What the user does with the
    // window afterwards stays as they did it: a window resized across its
    // screen's edge, placed across both screens and resized, or as large as
    // the free area and moved past its edge, is not moved.
    void restoredClientWithinTheScreen_data()
    {
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("restoredAt");
        QTest::addColumn<int>("afterwards");
        QTest::newRow("laptop, 1366x768")
            << "laptop" << var_ScannerById << int(FORM_AT_THE_RIGHT_EDGE) << int(NOTHING);
        QTest::newRow("office, 1920x1080")
            << "office" << var_ScannerById << int(FORM_AT_THE_RIGHT_EDGE) << int(NOTHING);
        QTest::newRow("laptop, then resized across its edge")
            << "laptop" << var_ScannerById << int(FORM_AT_THE_RIGHT_EDGE) << int(RESIZED_ACROSS_THE_EDGE);
        QTest::newRow("office, then resized across its edge")
            << "office" << var_ScannerById << int(FORM_AT_THE_RIGHT_EDGE) << int(RESIZED_ACROSS_THE_EDGE);
        QTest::newRow("office, then placed across both screens and resized")
            << "office" << var_ScannerById << int(FORM_AT_THE_RIGHT_EDGE) << int(PLACED_ACROSS_BOTH_SCREENS);
        QTest::newRow("older office, 1280x1024, restored as large as the screen")
            << "older" << var_ScannerById << int(AS_LARGE_AS_THE_SCREEN) << int(NOTHING);
        QTest::newRow("older office, restored as large as the screen, then moved past its edge")
            << "older" << var_ScannerById << int(AS_LARGE_AS_THE_SCREEN) << int(MOVED_PAST_THE_EDGE);
        QTest::newRow("laptop, a port of 200 characters, restored as large as the screen, then moved past its edge")
            << "laptop" << var_LongScannerPort << int(AS_LARGE_AS_THE_SCREEN) << int(MOVED_PAST_THE_EDGE);
    }
    void restoredClientWithinTheScreen()
    {
        QFETCH(QString, screenName);
        QFETCH(QString, port);
        QFETCH(int, restoredAt);
        QFETCH(int, afterwards);
        const auto look = programLook();
        QScreen* screen = nullptr;
        for (QScreen* candidate : QGuiApplication::screens()) {
            if (candidate->name() == screenName)
                screen = candidate;
        }
        QVERIFY2(screen, "the test's screens are not set up");
        const QRect room = screen->availableGeometry();

        ProgramWindow program(QStringLiteral("CLIENT"));
        MainWindow& window = program.var_Window;
        const QSize form = window.size();
        window.setScreen(screen);
        func_ShowMainWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The server accepts the program: its module loads into the window.
        QVERIFY(program.load());
        program.openScanner(port);
        QTRY_VERIFY_WITH_TIMEOUT(program.scannerText()->text().endsWith(QStringLiteral(" not found")), 30000);
        StatusBar_Docks* docks = program.client()->var_StatusBar_Docks;
        docks->var_Button_Stock->setChecked(true);
        docks->var_Button_Folders->setChecked(true);

        const auto problem = [&]() -> QString {
            settleLayouts();
            const QRect frame = window.frameGeometry();
            const QSize least = window.minimumSizeHint() + (frame.size() - window.size());
            if (least.width() > room.width() || least.height() > room.height())
                return QStringLiteral("least size %1 x %2").arg(least.width()).arg(least.height());
            if (!room.contains(frame) || frame.width() < least.width() || frame.height() < least.height())
                return QStringLiteral("at %1, %2 %3 x %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
            return QString();
        };
        // What has been set going so far has run.
        const auto handled = [&]() {
            bool ran = false;
            QTimer::singleShot(0, &window, [&ran]() { ran = true; });
            QTRY_VERIFY_WITH_TIMEOUT(ran, 30000);
        };
        QVERIFY(window.isMaximized());
        QTRY_COMPARE_WITH_TIMEOUT(problem(), QString(), 30000);

        // Where the window lies within its frame.
        const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
        window.showNormal();
        if (restoredAt == FORM_AT_THE_RIGHT_EDGE)
            window.setGeometry(QRect(QPoint(room.right() + 1 - form.width(), room.top() + 40),
                                     window.minimumSizeHint().expandedTo(form)));
        else
            window.setGeometry(QRect(room.topLeft() + frameOffset, room.size()));
        QVERIFY(!window.isMaximized());
        QTRY_COMPARE_WITH_TIMEOUT(problem(), QString(), 30000);
        QVERIFY(!window.isMaximized());
        if (afterwards == NOTHING)
            return;
        handled();

        // The user puts the window somewhere: once the window system has
        // taken the new geometry, what that set going has run, and the
        // window is where the user put it.
        QWindow* handle = window.windowHandle();
        const auto userPuts = [&](const QRect& pGeometry) {
            QSignalSpy moved(handle, &QWindow::xChanged);
            QSignalSpy resized(handle, &QWindow::widthChanged);
            const QRect before = window.geometry();
            window.setGeometry(pGeometry);
            const auto taken = [&](const QSignalSpy& pSpy, int pBefore, int pNow) {
                return pNow == pBefore || std::any_of(pSpy.cbegin(), pSpy.cend(), [pNow](const QList<QVariant>& pArguments) {
                           return pArguments.at(0).toInt() == pNow;
                       });
            };
            QTRY_VERIFY_WITH_TIMEOUT(taken(moved, before.x(), pGeometry.x())
                                         && taken(resized, before.width(), pGeometry.width()),
                                     30000);
            handled();
        };
        // Where the laptop's screen ends and the office one begins.
        const int between = screenName == QLatin1String("laptop") ? room.right() + 1 : room.left();
        const QRect restored = window.geometry();
        QRect put = restored;
        if (afterwards == RESIZED_ACROSS_THE_EDGE) {
            // The edge towards the other screen dragged 80 pixels onto it.
            if (screenName == QLatin1String("laptop"))
                put.setRight(between + 79);
            else
                put.setLeft(between - 80);
        } else if (afterwards == MOVED_PAST_THE_EDGE) {
            put.translate(100, 60);
        } else {
            put.moveLeft(between - put.width() / 2);
            userPuts(put);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(window.geometry(), put);
            put.setWidth(put.width() + 40);
        }
        userPuts(put);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window.geometry(), put);
        QVERIFY(!window.isMaximized());
    }

    // A folders dock the user closed stays closed when the pages change,
    // also on the page whose settings show it, until the user opens it.
    void closedFoldersDockStaysClosed_data()
    {
        QTest::addColumn<bool>("byStatusBar");
        QTest::newRow("close button") << false;
        QTest::newRow("status bar") << true;
    }
    void closedFoldersDockStaysClosed()
    {
        QFETCH(bool, byStatusBar);
        const QString key = QStringLiteral("FOLDERS_VIEW/Pgm/ToShowIn/Mode_Nesting");
        const QVariant before = var_Settings->value(key);
        var_Settings->setValue(key, QStringLiteral("0"));
        const auto restore = qScopeGuard([this, key, before]() { var_Settings->setValue(key, before); });
        Client client;
        QVERIFY(client.var_Module->func_InicializeModule(&client.var_Window));
        Dock_FordersView* dock = client.var_Module->var_Dock_FordersView;
        dock->func_InicializeDock();
        client.var_Window.show();
        StatusBar_Docks* docks = client.var_Module->var_StatusBar_Docks;
        emit client.var_Module->signal_SelectMode(StatusBar_Modes::MODE_NESTING);
        QVERIFY(dock->isVisible());
        if (byStatusBar)
            docks->var_Button_Folders->click();
        else
            QVERIFY(dock->close() || dock->isHidden());
        QVERIFY(dock->isHidden());
        QVERIFY(!docks->var_Button_Folders->isChecked());
        for (int mode : {StatusBar_Modes::MODE_MANIFEST, StatusBar_Modes::MODE_NESTING, StatusBar_Modes::MODE_ORDER,
                         StatusBar_Modes::MODE_NESTING}) {
            emit client.var_Module->signal_SelectMode(mode);
            QVERIFY2(dock->isHidden(), qPrintable(QString::number(mode)));
            QVERIFY(!docks->var_Button_Folders->isChecked());
        }
        // Opened again by the user, it follows the pages' settings again.
        docks->var_Button_Folders->click();
        QVERIFY(dock->isVisible());
        emit client.var_Module->signal_SelectMode(StatusBar_Modes::MODE_MANIFEST);
        emit client.var_Module->signal_SelectMode(StatusBar_Modes::MODE_NESTING);
        QVERIFY(dock->isVisible());
    }
};

QTEST_MAIN(tst_TovikQuenlow_GUI)
#include "tst_TovikQuenlow_GUI.moc"
