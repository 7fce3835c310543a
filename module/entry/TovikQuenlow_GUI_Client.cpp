/*
 * Builds and runs the office client. On initialisation it clones the default SQL connection under
 * its own name, then creates the pages, two docks, the menus and the status-bar switches in the
 * main window and wires them together. Server commands reach func_ExecuteCommand, which maps each
 * command to a route and hands the answer to the page or dock that owns it. Data loading ends by
 * starting a manifest loader in its own thread; when that loader starts, the module is announced
 * as loaded. Teardown has two steps: func_UtilizeModule stops the threads, and
 * slot_UtilizeModule_End runs once they are destroyed and releases the pages, menus, connection
 * and models.
 */
#include "TovikQuenlow_GUI_Client.h"

#include "Dialog_DXFr12.h"
#include "Dialog_Holidays.h"
#include "Dock_FordersView.h"
#include "Dock_SlabsStock.h"
#include "KR_Logging.h"
#include "KR_ManifestReports.h"
#include "KR_ModuleSettings.h"
#include "KR_OrderIcons.h"
#include "Mode_Order.h"
#include "Mode_Nesting.h"
#include "KR_Static.h"
#include "KR_StockLookup.h"
#include "KR_Thread_Manifest_Client.h"
#include "KR_SqlQueryModel.h"
#include "Mode_Manifest.h"
#include "Mode_Cutting.h"
#include "StatusBar_Docks.h"
#include "StatusBar_Modes.h"
#include "TQuenlow_Dialogs.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_Terminal.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace
{
// The one connection name shared by the clone made at initialisation, the credentials handed to
// scripts and the teardown, so all three refer to the same connection.
const QString connectionName() { return QStringLiteral("MySQL_TovikQuenlow"); }

// Schedules deletion through the event loop and ignores null, so a QPointer whose object is
// already gone can be passed as it is.
template <typename T> void func_ReleaseLater(T* pObject)
{
    if (pObject)
        pObject->deleteLater();
}
} // namespace

TovikQuenlow_GUI_Client::TovikQuenlow_GUI_Client(QObject* pParent, const QString& pName,
                                                 KR_Static_NS::AppType pAppType, const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
    // The disk is mounted as soon as the module object exists, before any page is built, and the
    // result is not checked here.
    TQuenlow_NS::func_MountNetworkDisk();
}

// Only the docks and the page stack are released here, each later through the event loop; a
// pointer that Qt has already cleared is skipped by func_ReleaseLater.
TovikQuenlow_GUI_Client::~TovikQuenlow_GUI_Client()
{
    func_ReleaseLater(var_Dock_SlabsStock.data());
    func_ReleaseLater(var_Dock_FordersView.data());
    func_ReleaseLater(var_StackedWidget.data());
}

// A pure mapping with no state, which is why it is static. Any number not listed gives ROUTE_NONE,
// which func_ExecuteCommand ignores; for example FEEDER_RESERVE, FEEDER_FEED_TO_LINE and
// FEEDER_LINE_TO_FEED all give ROUTE_CUTTING.
TovikQuenlow_GUI_Client::CommandRoute TovikQuenlow_GUI_Client::func_CommandRoute(int pCommand)
{
    using namespace TQuenlow_NS;
    switch (pCommand) {
    case RELOAD_SLABSTOCK: return ROUTE_RELOAD_SLABSTOCK;
    case MANIFEST_CSV_MANIFESTS:
    case MANIFEST_CSV_REWORKS:
    case MANIFEST_DOWNLOAD:
    case MANIFEST_STATUS_AUTOUPDATE:
    case REWORKS_STATUS_AUTOUPDATE:
    case AUTOUPDATE_MANIFEST_UPDATED:
    case AUTOUPDATE_REWORKS_UPDATED: return ROUTE_MANIFEST;
    case MANIFEST_RELOAD_ALL:
    case MANIFEST_RELOAD_MANIFESTS:
    case MANIFEST_RELOAD_ACTIVITY: return ROUTE_MANIFEST_EMPTY;
    case MANIFEST_JOB_PROJECT: return ROUTE_ORDER_RESERVATION;
    case MANIFEST_JOB_NESTING: return ROUTE_NESTING_RESERVATION;
    case RECONNECT_FOLDERS_ALL: return ROUTE_FOLDERS_ALL;
    case RECONNECT_FOLDERS_VIEW: return ROUTE_FOLDERS_VIEW;
    case RECONNECT_FOLDERS_LINES: return ROUTE_FOLDERS_LINES;
    case NESTING_CANCELSLABS:
    case NESTING_CANCELSLABS_OK:
    case NESTING_CANCELSLABS_OK_PARTS:
    case NESTING_CANCELSLABS_ERROR: return ROUTE_NESTING_CANCELSLABS;
    case FEEDER_RESERVE:
    case FEEDER_FEED_TO_LINE:
    case FEEDER_LINE_TO_FEED: return ROUTE_CUTTING;
    case FEEDER_REFRESH: return ROUTE_FEEDER_REFRESH;
    default: return ROUTE_NONE;
    }
}

// Dispatches on the route but still passes the original command on, so a page can tell which
// command of a shared route it got. Each target page is checked first because its QPointer is null
// when the page was never built or is already destroyed. The result is always UNDEFINED.
int TovikQuenlow_GUI_Client::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pSender)
    Q_UNUSED(pData)
    switch (func_CommandRoute(pCommand)) {
    case ROUTE_RELOAD_SLABSTOCK:
        TQuenlow_NS::func_LoadModel_SlabsStock(this, TQuenlow_NS::LOADER_OFFICE_CLIENT);
        break;
    case ROUTE_FOLDERS_ALL:
        // The all-folders route both arms the delayed answer to the cutting page and reloads the
        // folders dock at once; the view-only and lines-only routes each do just one of the two.
        func_StartFoldersTimer(pCommand);
        if (var_Dock_FordersView)
            var_Dock_FordersView->func_ReloadFolders();
        break;
    case ROUTE_FOLDERS_VIEW:
        if (var_Dock_FordersView)
            var_Dock_FordersView->func_ReloadFolders();
        break;
    case ROUTE_FOLDERS_LINES: func_StartFoldersTimer(pCommand); break;
    case ROUTE_FEEDER_REFRESH: slot_Feeder_Refresh(); break;

    case ROUTE_MANIFEST:
        if (var_Mode_Manifest)
            var_Mode_Manifest->func_CommandAnswer(pCommand, pData);
        break;

    case ROUTE_MANIFEST_EMPTY:
        if (var_Mode_Manifest)
            var_Mode_Manifest->func_CommandAnswer(pCommand, pData);
        break;

    case ROUTE_ORDER_RESERVATION:
        if (var_Mode_Order && !var_Mode_Order->func_ReservationAnswer(pData)) {
            // The page did not open the order: release it, when the answer
            // names one, with the date and order as they came.
            const QList<QByteArray> fields = pData.split('|');
            // For an answer "a|b|1" the split gives three fields and "a|b|0" is sent back; a
            // single field such as "a" sends nothing.
            if (fields.size() >= 2)
                func_SendCommand(TQuenlow_NS::MANIFEST_JOB_PROJECT, fields.at(0) + '|' + fields.at(1) + "|0");
        }
        break;

    case ROUTE_NESTING_RESERVATION:
        // A nesting reservation the page refuses goes back to the server unchanged, under the same
        // command.
        if (var_Mode_Nesting && !var_Mode_Nesting->func_ReservationAnswer(pData))
            func_SendCommand(TQuenlow_NS::MANIFEST_JOB_NESTING, pData);
        break;

    case ROUTE_NESTING_CANCELSLABS:
        if (var_Mode_Nesting)
            var_Mode_Nesting->func_CancelSlabsAnswer(pCommand, pData);
        break;

    case ROUTE_CUTTING:
        if (var_Mode_Cutting)
            var_Mode_Cutting->func_CommandAnswer(pCommand, pData);
        break;

    case ROUTE_NONE: break;
    }
    return UNDEFINED;
}

QList<KR_ModeBase*> TovikQuenlow_GUI_Client::func_Pages() const
{
    // Null pages are skipped, so a missing page moves every later page one place down in the stack
    // that is built from this list.
    QList<KR_ModeBase*> pages;
    for (KR_ModeBase* page : std::initializer_list<KR_ModeBase*>{var_Mode_Manifest.data(), var_Mode_Order.data(),
                                                                 var_Mode_Nesting.data(), var_Mode_Cutting.data()}) {
        if (page)
            pages.append(page);
    }
    return pages;
}

// Answers a folders reconnect to the cutting page after a 10000 ms single-shot wait, or after 1 ms
// when mounting the network disk returns false. The mount runs before start, so the wait counts
// from after it. The answer always carries an empty byte array.
void TovikQuenlow_GUI_Client::func_StartFoldersTimer(int pCommand)
{
    // Each call makes its own timer, parented to this module, and the timer deletes itself after
    // firing.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(10000);
    // Captured as a QPointer, so a cutting page destroyed during the wait gets no call.
    QPointer<Mode_Cutting> cutting = var_Mode_Cutting;
    connect(timer, &QTimer::timeout, this, [timer, pCommand, cutting]() {
        timer->stop();
        timer->deleteLater();
        QByteArray empty;
        if (cutting)
            cutting->func_ReconnectFoldersAnswer(pCommand, empty);
    });
    if (!TQuenlow_NS::func_MountNetworkDisk())
        timer->setInterval(1);
    timer->start();
}

void TovikQuenlow_GUI_Client::func_SendCommand(int pCommand, const QByteArray& pData)
{
    // Every command goes out through the socket signal, addressed as DR_CLIENT.
    emit signal_SendSocketData(pCommand, pData, KR_Static_NS::DR_CLIENT);
}

void TovikQuenlow_GUI_Client::func_ReloadData() { TQuenlow_NS::func_LoadOfficeClientModels(this); }

// Must run before func_InicializeData, because it creates the pages, docks and status-bar
// connections that loading and mode selection use. Returns false, building nothing, when the
// parent is not a QMainWindow.
bool TovikQuenlow_GUI_Client::func_InicializeModule(QObject* pParent)
{
    auto* window = qobject_cast<QMainWindow*>(pParent);
    if (!window)
        return false;
    // Any earlier connection under this name is removed before cloning, so each initialisation
    // starts from a fresh copy of the default connection's settings.
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
    // The false argument fetches the default connection without opening it; the clone is not
    // opened here either, only pointed at the module's database name.
    QSqlDatabase clone
        = QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_Default"), false), connectionName());
    clone.setDatabaseName(TQuenlow_NS::var_DatabaseName);

    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    // The pages, in the order of their modes, and the requests they pass to
    // each other after the sender has returned.
    var_Mode_Manifest = new Mode_Manifest(this);
    var_Mode_Order = new Mode_Order(this);
    var_Mode_Nesting = new Mode_Nesting(this);
    var_Mode_Cutting = new Mode_Cutting(this);
    connect(var_Mode_Manifest.data(), &Mode_Manifest::signal_OrderSelected, var_Mode_Order.data(),
            &Mode_Order::slot_OrderSelected_OutSide, Qt::QueuedConnection);
    connect(var_Mode_Manifest.data(), &Mode_Manifest::signal_NestingSelected, var_Mode_Nesting.data(),
            &Mode_Nesting::slot_TryReserveOrders, Qt::QueuedConnection);
    connect(var_Mode_Nesting.data(), &Mode_Nesting::signal_OrderSelected, var_Mode_Order.data(),
            &Mode_Order::slot_OrderSelected_OutSide, Qt::QueuedConnection);
    // The cutting page's refresh request is queued to this module, which reloads the feeder model
    // before answering the page.
    connect(var_Mode_Cutting.data(), &Mode_Cutting::signal_FeederRefresh, this,
            &TovikQuenlow_GUI_Client::slot_Feeder_Refresh, Qt::QueuedConnection);
    // Each page stands at the index of its status-bar mode.
    for (KR_ModeBase* page : func_Pages())
        var_StackedWidget->addWidget(page);
    // An empty place after the pages: the stack always shows one of its
    // widgets, and a mode without a page shows this one.
    var_NoPage = new QWidget();
    var_StackedWidget->addWidget(var_NoPage.data());

    // The docks must exist before func_InicializeStatusBar, which connects to them through data();
    // a connect to a null receiver would fail.
    var_Dock_SlabsStock = new Dock_SlabsStock(this);
    var_Dock_FordersView = new Dock_FordersView(this);
    var_Dock_SlabsStock->hide();
    var_Dock_FordersView->hide();
    window->addDockWidget(Qt::LeftDockWidgetArea, var_Dock_SlabsStock.data());
    window->addDockWidget(Qt::RightDockWidgetArea, var_Dock_FordersView.data());

    func_InicializeMenus(window);
    func_InicializeStatusBar(window);
    for (KR_ModeBase* page : func_Pages())
        window->addToolBar(Qt::TopToolBarArea, page->func_GetToolBar());

    // These emits travel through the connections made in func_InicializeStatusBar, so they must
    // stay after it. They select the manifest mode and set both dock switches to hidden.
    emit signal_SelectMode(StatusBar_Modes::MODE_MANIFEST);
    emit signal_SetVisible_SlabsStock(false);
    emit signal_SetVisible_Folders(false);
    return true;
}

// Inserts the View, Tools and Statistics menus, plus Scripts when a Python environment is found,
// in front of the Help menu, which is found by object name. With no Help menu, before is null and
// the menus are appended. Each menu is created without a parent and kept in var_Menus, from which
// slot_UtilizeModule_End releases it.
void TovikQuenlow_GUI_Client::func_InicializeMenus(QMainWindow* pWindow)
{
    QMenu* help = pWindow->menuBar()->findChild<QMenu*>(QStringLiteral("var_Menu_Help"));
    QAction* before = help ? help->menuAction() : nullptr;
    QString binPath;
    // binPath comes from the PYTHON/Bin_Path setting and stays empty when no settings are
    // registered for var_ModuleName.
    if (QSettings* settings = KR_Static::var_Settings.value(var_ModuleName, nullptr))
        binPath = settings->value(QStringLiteral("PYTHON/Bin_Path")).toString();
    const QIcon refresh(QStringLiteral(":/Icons/Refresh/Refresh_16x16.png"));

    auto* view = new QMenu(QStringLiteral("View"));
    QAction* lines = view->addAction(refresh, QStringLiteral("Refresh Line Folders"));
    QAction* folders = view->addAction(refresh, QStringLiteral("Refresh View Folders"));
    QAction* all = view->addAction(refresh, QStringLiteral("Refresh All Folders"));
    connect(lines, &QAction::triggered, this, [this]() { func_SendCommand(TQuenlow_NS::RECONNECT_FOLDERS_LINES); });
    connect(folders, &QAction::triggered, this, [this]() { func_SendCommand(TQuenlow_NS::RECONNECT_FOLDERS_VIEW); });
    connect(all, &QAction::triggered, this, [this]() { func_SendCommand(TQuenlow_NS::RECONNECT_FOLDERS_ALL); });
    // The section header goes above the first refresh action, and the separator sets the
    // all-folders action apart from the two partial refreshes.
    view->insertSection(lines, refresh, QStringLiteral("Refresh Folders"));
    view->insertSeparator(all);

    auto* tools = new QMenu(QStringLiteral("Tools"));
    connect(tools->addAction(QIcon(QStringLiteral(":/Icons/Calendar/Calendar_16x16.png")), QStringLiteral("Holiday...")),
            &QAction::triggered, this, &TovikQuenlow_GUI_Client::slot_TriggeredAction_Holidays);
    connect(tools->addAction(QIcon(QStringLiteral(":/Icons/dxf.png")), QStringLiteral("DXf Viewer...")),
            &QAction::triggered, this, &TovikQuenlow_GUI_Client::slot_TriggeredAction_DxfViewer);

    auto* statistics = new QMenu(QStringLiteral("Statistics"));
    connect(statistics->addAction(QIcon(QStringLiteral(":/Icons/Presentation/Presentation_16x16.png")), QStringLiteral("Manifest...")),
            &QAction::triggered, this, []() { Manifests::func_ExecManifestInfo(QDate::currentDate()); });
    connect(statistics->addAction(QIcon(QStringLiteral(":/Icons/Presentation/Presentation_16x16.png")), QStringLiteral("Slabs Usage...")),
            &QAction::triggered, this, []() { Manifests::func_ExecSlabAreaStatistic(); });
    QAction* slabInfo = statistics->addAction(QIcon(QStringLiteral(":/Icons/Presentation/Presentation_16x16.png")),
                                              QStringLiteral("Slab/Program..."));
    connect(slabInfo, &QAction::triggered, this, &TovikQuenlow_GUI_Client::slot_TriggeredAction_SlabInfo);

    QMenu* scripts = nullptr;
    const QString interpreter
        = QDir::toNativeSeparators(QStringLiteral("%1/python_env/%2").arg(KR_Static::var_Path_App, binPath));
    const QString folder = QDir::toNativeSeparators(QStringLiteral("%1/python_scripts/MenuBar").arg(KR_Static::var_Path_App));
    // The Scripts menu is built only when both the interpreter path and the MenuBar script folder
    // exist. Each .py file there, sorted by name, becomes one action titled with its base name;
    // for example report.py gives "report...".
    if (QFileInfo::exists(interpreter) && QFileInfo::exists(folder)) {
        scripts = new QMenu(QStringLiteral("Scripts"));
        const QIcon python(QStringLiteral(":/Icons/Python/Python_16x16.png"));
        const QFileInfoList files
            = QDir(folder).entryInfoList({QStringLiteral("*.py")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            QAction* action = scripts->addAction(python, QStringLiteral("%1...").arg(file.baseName()));
            const QString script = file.absoluteFilePath();
            // The action is passed as a QPointer, so func_RunScript and its cleanup touch it only
            // while it still exists.
            QPointer<QAction> guarded(action);
            connect(action, &QAction::triggered, this,
                    [this, guarded, interpreter, script]() { func_RunScript(guarded, interpreter, script); });
        }
    }

    pWindow->menuBar()->insertMenu(before, view);
    pWindow->menuBar()->insertMenu(before, tools);
    pWindow->menuBar()->insertMenu(before, statistics);
    if (scripts)
        pWindow->menuBar()->insertMenu(before, scripts);
    var_Menus.insert(QStringLiteral("View"), view);
    var_Menus.insert(QStringLiteral("Tools"), tools);
    var_Menus.insert(QStringLiteral("Statistics"), statistics);
    if (scripts)
        var_Menus.insert(QStringLiteral("Scripts"), scripts);
}

// Runs one script with the chosen interpreter and writes the cloned connection's host, port, user
// name and password to its standard input, one per line, then closes input so the script reads end
// of file. The menu action stays disabled until the process object is destroyed. waitForStarted
// blocks the GUI thread for up to 30000 ms, and if the process has not started by then nothing is
// written.
void TovikQuenlow_GUI_Client::func_RunScript(QPointer<QAction> pAction, const QString& pInterpreter,
                                             const QString& pScript)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    auto* process = new QProcess(this);
    if (pAction)
        pAction->setEnabled(false);
    // The credentials are read now from the connection registered under connectionName(), without
    // opening it.
    const QStringList lines{db.hostName(), QString::number(db.port()), db.userName(), db.password()};
    // The process is deleted when it finishes, or on a failed start through errorOccurred. These
    // cleanup connections are made before start, so a fast exit or a failed start is not missed.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    connect(process, &QObject::destroyed, this, [pAction]() {
        if (pAction)
            pAction->setEnabled(true);
    });
    process->setProgram(pInterpreter);
    process->setArguments({pScript});
    process->start(QIODevice::ReadWrite);
    if (!process->waitForStarted(30000))
        return;
    process->write(lines.join(QLatin1Char('\n')).toUtf8());
    process->closeWriteChannel();
}

// Creates the mode and dock switches and wires them both ways. A switch change selects a page or
// shows or hides a dock, while the module's signals and each dock's own signal_SetVisible set the
// switches back. The modes widget goes first among the permanent widgets and the docks widget
// last.
void TovikQuenlow_GUI_Client::func_InicializeStatusBar(QMainWindow* pWindow)
{
    QStatusBar* bar = pWindow->statusBar();
    var_StatusBar_Modes = new StatusBar_Modes(bar);
    var_StatusBar_Docks = new StatusBar_Docks(bar);
    StatusBar_Modes* modes = var_StatusBar_Modes;
    StatusBar_Docks* docks = var_StatusBar_Docks;
    connect(modes, &StatusBar_Modes::signal_SelectedMode, this, &TovikQuenlow_GUI_Client::slot_SelectedMode);
    connect(modes, &StatusBar_Modes::signal_SelectedMode, var_Dock_FordersView.data(),
            &Dock_FordersView::slot_SelectedMode);
    connect(this, &TovikQuenlow_GUI_Client::signal_SelectMode, modes, &StatusBar_Modes::slot_SelectMode);
    connect(docks, &StatusBar_Docks::signal_SlabsStock, var_Dock_SlabsStock.data(), &QWidget::setVisible);
    connect(this, &TovikQuenlow_GUI_Client::signal_SetVisible_SlabsStock, docks,
            &StatusBar_Docks::slot_SetVisible_SlabsStock);
    connect(var_Dock_SlabsStock.data(), &Dock_SlabsStock::signal_SetVisible, docks,
            &StatusBar_Docks::slot_SetVisible_SlabsStock);
    connect(docks, &StatusBar_Docks::signal_Folders, var_Dock_FordersView.data(), &QWidget::setVisible);
    // Only the user's own click on the button is a choice that page changes keep.
    QPointer<Dock_FordersView> folders = var_Dock_FordersView;
    // The flag is set only from this click, so slot_SelectedMode reopens the folders dock on the
    // nesting page unless the user's last click turned it off.
    connect(docks->var_Button_Folders, &QPushButton::clicked, this, [folders](bool pChecked) {
        if (folders)
            folders->var_ClosedByUser = !pChecked;
    });
    connect(this, &TovikQuenlow_GUI_Client::signal_SetVisible_Folders, docks,
            &StatusBar_Docks::slot_SetVisible_Folders);
    connect(var_Dock_FordersView.data(), &Dock_FordersView::signal_SetVisible, docks,
            &StatusBar_Docks::slot_SetVisible_Folders);
    bar->insertPermanentWidget(0, modes, 0);
    bar->addPermanentWidget(docks, 0);
}

bool TovikQuenlow_GUI_Client::func_SetStaticSettings()
{
    // Reads the office-client kind of settings; the result is always true.
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
    return true;
}

// Order: first the shared models, then each page's data, then the docks, and last the loader
// thread. The result is true even without a manifest page, in which case signal_ModuleLoaded is
// not emitted from here.
bool TovikQuenlow_GUI_Client::func_InicializeData()
{
    TQuenlow_NS::func_LoadOfficeClientModels(this);
    for (KR_ModeBase* page : func_Pages())
        page->func_LoadData();
    if (var_Dock_SlabsStock)
        var_Dock_SlabsStock->func_InicializeDock();
    if (var_Dock_FordersView)
        var_Dock_FordersView->func_InicializeDock();
    // The module counts as loaded once the loader has read the manifests:
    // the program's next module and the status questions wait for it.
    if (var_Mode_Manifest)
        func_StartThread_Manifest();
    return true;
}

// The manifest loader in a thread of its own, fed with the slab stock's
// lookup table at start and after every stock reload.
void TovikQuenlow_GUI_Client::func_StartThread_Manifest()
{
    // The colour sorting is set from the same table the loader receives, so the two agree.
    const Manifests::KR_StockLookupPtr stock = Manifests::KR_StockLookup::func_FromSlabStock();
    Manifests::func_SetColourSorting(stock->func_Sorting());
    auto* loader = new Manifests::KR_Thread_Manifest_Client(stock);
    // The loader is moved into the thread only after every connection below is made, and just
    // before start, so no signal from it is lost.
    QThread* thread = KR_ThreadBase::func_CreateStartThread(loader);
    var_Thread_Manifest = thread;
    connect(this, &TovikQuenlow_GUI_Client::signal_StopThread_Manifest, loader, &KR_ThreadBase::slot_Stop);
    connect(var_Mode_Manifest.data(), &Mode_Manifest::signal_Manifest_LoadData, loader,
            &Manifests::KR_Thread_Manifest_Client::slot_LoadData);
    connect(loader, &Manifests::KR_Thread_Manifest_Client::signal_ManifestsReadFailed, var_Mode_Manifest.data(),
            &Mode_Manifest::slot_ManifestsReadFailed);
    connect(loader, &Manifests::KR_Thread_Manifest_Client::signal_Manifests, var_Mode_Manifest.data(),
            &Mode_Manifest::slot_LoadData_FromThread);
    if (KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK)) {
        // Built here in the GUI thread, where the stock model lives.
        QPointer<Manifests::KR_Thread_Manifest_Client> guarded(loader);
        // Only a call with pStarted false rebuilds the table. The loader is guarded, so a
        // destroyed loader gets nothing. The new table reaches the loader through a queued call by
        // name, so slot_SetStockLookup must stay a slot or invokable method of the loader.
        connect(model, &KR_SqlQueryModel::signal_UpdateModel, this, [guarded](bool pStarted) {
            if (pStarted || !guarded)
                return;
            const Manifests::KR_StockLookupPtr table = Manifests::KR_StockLookup::func_FromSlabStock();
            Manifests::func_SetColourSorting(table->func_Sorting());
            QMetaObject::invokeMethod(guarded.data(), "slot_SetStockLookup", Qt::QueuedConnection,
                                      Q_ARG(Manifests::KR_StockLookupPtr, table));
        });
    }
    // func_Started runs in this module's thread when the loader reports it has started.
    connect(loader, &KR_ThreadBase::signal_Started, this, &TovikQuenlow_GUI_Client::func_Started);
    loader->moveToThread(thread);
    thread->start();
}

// Announces the module as loaded and asks the server for the manifest and rework auto-update
// status; commands under these two numbers are routed to the manifest page.
void TovikQuenlow_GUI_Client::func_Started()
{
    emit signal_ModuleLoaded(true);
    func_SendCommand(TQuenlow_NS::MANIFEST_STATUS_AUTOUPDATE);
    func_SendCommand(TQuenlow_NS::REWORKS_STATUS_AUTOUPDATE);
}

// With no order page there is nothing to save, so closing is allowed.
bool TovikQuenlow_GUI_Client::func_MayClose() { return !var_Mode_Order || var_Mode_Order->func_MayLeaveOrder(); }

// A lost connection needs no action. On reconnect the order, nesting and cutting pages are told
// first, and only the manifest auto-update status is asked for again, not the rework status.
void TovikQuenlow_GUI_Client::func_ReconnectingServer(bool pConnected)
{
    if (!pConnected)
        return;
    // The lookup models are reloaded by the acceptance that follows
    // (func_ReloadData), once: not here as well.
    if (var_Mode_Order)
        var_Mode_Order->func_ReconnectingServer();
    if (var_Mode_Nesting)
        var_Mode_Nesting->func_ReconnectingServer();
    if (var_Mode_Cutting)
        var_Mode_Cutting->func_ReconnectingServer();
    func_SendCommand(TQuenlow_NS::MANIFEST_STATUS_AUTOUPDATE);
}

void TovikQuenlow_GUI_Client::slot_SetCurrentTab_ByRequest(QWidget* pPage)
{
    if (!var_StackedWidget || !pPage)
        return;
    // A widget that is not in the stack gives -1, and that index, or any index above MODE_CUTTING,
    // emits nothing.
    const int index = var_StackedWidget->indexOf(pPage);
    if (index >= 0 && index <= StatusBar_Modes::MODE_CUTTING)
        emit signal_SelectMode(index);
}

void TovikQuenlow_GUI_Client::slot_SelectedMode(int pMode)
{
    if (!var_StackedWidget)
        return;
    // Only the current page's toolbar shows; an unknown mode shows none.
    for (KR_ModeBase* page : func_Pages())
        page->func_ToolBar_SetVisible(var_StackedWidget->indexOf(page) == pMode);
    const bool known = pMode >= StatusBar_Modes::MODE_MANIFEST && pMode <= StatusBar_Modes::MODE_CUTTING;
    // The page at the mode's index is shown only when the mode lies between MODE_MANIFEST and
    // MODE_CUTTING, the stack has that index and the widget there is not var_NoPage. Otherwise
    // var_NoPage is shown; for example, a mode of -1 shows var_NoPage.
    if (known && pMode < var_StackedWidget->count() && var_StackedWidget->widget(pMode) != var_NoPage)
        var_StackedWidget->setCurrentIndex(pMode);
    else if (var_NoPage)
        var_StackedWidget->setCurrentWidget(var_NoPage.data());
    // Entering the nesting mode opens the folders dock unless the user's last click closed it;
    // leaving that mode does not close the dock.
    if (known && pMode == StatusBar_Modes::MODE_NESTING && !(var_Dock_FordersView && var_Dock_FordersView->var_ClosedByUser))
        emit signal_SetVisible_Folders(true);
}

void TovikQuenlow_GUI_Client::slot_Feeder_Refresh()
{
    // The feeder model is reloaded before the cutting page is told, so the page sees fresh data.
    // This slot is reached both from FEEDER_REFRESH commands and from the cutting page's own
    // queued request.
    TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(this);
    QByteArray empty;
    if (var_Mode_Cutting)
        var_Mode_Cutting->func_CommandAnswer(TQuenlow_NS::FEEDER_REFRESH, empty);
}

void TovikQuenlow_GUI_Client::slot_TriggeredAction_Holidays()
{
    // Non-modal, parented to the page stack and deleted when closed, so each menu click opens a
    // new dialog.
    auto* dialog = new Dialog_Holidays(var_StackedWidget.data());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showNormal();
}

void TovikQuenlow_GUI_Client::slot_TriggeredAction_DxfViewer()
{
    auto* dialog = new Dialog_DXFr12(var_StackedWidget.data());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showMaximized();
}

void TovikQuenlow_GUI_Client::slot_TriggeredAction_SlabInfo() { TQuenlow_NS::func_OpenSlabInfo(); }

// Starts teardown and returns false. The rest runs in slot_UtilizeModule_End, queued after the
// last watched thread is destroyed, and that slot emits signal_ModuleUnloaded.
bool TovikQuenlow_GUI_Client::func_UtilizeModule()
{
    qCInfo(logInfo).noquote() << QStringLiteral("Stopping threads:");
    connect(this, &TovikQuenlow_GUI_Client::signal_AllThreadsStopped, this,
            &TovikQuenlow_GUI_Client::slot_UtilizeModule_End, Qt::QueuedConnection);
    // The loader and a running project copy end first; the module goes when
    // both threads are gone.
    QList<QPointer<QThread>> threads{var_Thread_Manifest};
    if (var_Mode_Manifest) {
        var_Mode_Manifest->func_StopDownload();
        threads.append(var_Mode_Manifest->func_DownloadThread());
    }
    // A shared counter holds the number of threads still alive; each destroyed thread lowers it,
    // and the one that brings it to zero emits signal_AllThreadsStopped. Threads already gone are
    // not counted, and with none left the signal is emitted at once, still reaching the slot
    // through the queued connection.
    auto pending = QSharedPointer<int>::create(0);
    for (const QPointer<QThread>& thread : std::as_const(threads)) {
        if (!thread)
            continue;
        ++*pending;
        connect(thread.data(), &QObject::destroyed, this, [this, pending]() {
            if (--*pending == 0)
                emit signal_AllThreadsStopped();
        });
    }
    // The stop request goes out only after every destroyed handler is connected.
    emit signal_StopThread_Manifest();
    if (*pending == 0)
        emit signal_AllThreadsStopped();
    return false;
}

void TovikQuenlow_GUI_Client::slot_UtilizeModule_End()
{
    qCInfo(logInfo).noquote() << QStringLiteral("All threads have been stopped.");
    // Release order: pages first, then menus, then the connection, then the shared models and
    // order icons; the unload is announced last, with the module's name.
    for (KR_ModeBase* page : func_Pages())
        page->func_UtilizeMode();
    for (QMenu* menu : std::as_const(var_Menus))
        func_ReleaseLater(menu);
    var_Menus.clear();
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::database(connectionName(), false).close();
    QSqlDatabase::removeDatabase(connectionName());
    TQuenlow_NS::func_ClearSqlModels();
    Order::func_ResetOrderIcons();
    emit signal_ModuleUnloaded(var_ModuleName);
}
