/*
 * Runs the main window of the terminal and office client builds. It owns the status bar, a scanner
 * thread and a server socket thread, and routes what they report. Server commands below 1000 are
 * handled here; the rest go to every loaded module. The first accepted log-in reads the connection
 * data, opens the MySQL connections and loads the listed modules one after another. While no
 * connection is accepted, the window stays disabled under a lost-connection dialog. Closing is a
 * chain of signals: close the sockets, unload the modules from last to first, drop the SQL
 * connections and settings, then close for real. The update menu entry finds a URL in the
 * registry, checks what it serves and hands it to KR_Updater.
 */
#include "MainWindow.h"

#include "KR_ClientModuleBase.h"
#include "KR_GuiMain.h"
#include "KR_ClientTcpSocket.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_ModuleLoader.h"
#include "KR_Platform.h"
#include "KR_Registry.h"
#include "KR_Static.h"
#include "KR_Status.h"
#include "KR_StatusLine.h"
#include "KR_StatusShare.h"
#include "KR_TcpSocketStatus.h"
#include "KR_Thread_Scanner.h"
#include "KR_Updater.h"
#include "msg_LostConnection.h"

#if !KR_GUI_TERMINAL
#include "KR_HelpDialog.h"
#endif

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStatusBar>
#include <QThread>

namespace
{
// The title of the box that shows a refusal or critical text of the server.
QString func_RefusalTitle(int pCommand)
{
    // Only the two refusal commands get their own titles; every other command, the critical
    // message among them, gets the general one.
    switch (pCommand) {
    case CMDs::APP_IDENTITY_FAILED: return QStringLiteral("Log-in Refused");
    case CMDs::APP_VERSION_FAILED: return QStringLiteral("Version Refused");
    default: return QStringLiteral("Server Message");
    }
}

// What the lost-connection dialog says while the server takes the program's
// connections and has not accepted it yet.
QString func_WaitingText()
{
    return QStringLiteral("The server was reached: waiting for it to accept this program");
}
} // namespace

#if KR_GUI_TERMINAL
MainWindow::MainWindow(QString pInstance, QString pSubModule, QString pUser)
    : QMainWindow(nullptr), var_Instance(pInstance), var_SubModule(pSubModule), var_User(pUser)
#else
MainWindow::MainWindow(QString pInstance, QString pUser) : QMainWindow(nullptr), var_Instance(pInstance), var_User(pUser)
#endif
{
    setupUi(this);
    // Before the log-in the person is not known, so the title has none; func_ReadConnectionData
    // sets the full title later.
    setWindowTitle(func_ProgramTitle(var_Instance, func_SubModule(), var_User, QString()));
    setWindowIcon(func_ProgramIcon());
#if KR_GUI_TERMINAL
    // The terminal build wires only these two actions; the client also gets the help contents,
    // through func_ConnectActions.
    connect(var_Action_Check_Updates, &QAction::triggered, this, &MainWindow::slot_Triggered_CheckUpdates);
    connect(var_Action_About_Qt, &QAction::triggered, qApp, &QApplication::aboutQt);
#else
    func_ConnectActions();
#endif
    func_CreateStatusBar();
    func_CreateScannerThread();
    // Run as if the connection were lost: this disables the window and puts up the lost-connection
    // dialog until the server accepts the program.
    slot_SocketStateChanged(QAbstractSocket::UnconnectedState, -1);
    // The status shows whether the platform agreed to keep the machine awake; closeEvent turns
    // this off once the shutdown is done.
    var_Status->slot_SetStatus_DontSleep(KR_Platform::func_SetKeepAwake(true));
}

MainWindow::~MainWindow()
{
    // A window destroyed without the shutdown (a failed start) still stops
    // the scanner's thread before the process ends.
    if (var_ScannerThread && var_ScannerThread->isRunning()) {
        if (var_Scanner)
            QMetaObject::invokeMethod(var_Scanner, &KR_ThreadBase::slot_Stop, Qt::BlockingQueuedConnection);
        var_ScannerThread->quit();
        // Waits at most five seconds for the thread to end.
        var_ScannerThread->wait(5000);
    }
    // Dropping the shared pointers hands each module to deleteLater.
    var_ModulesList.clear();
}

#if !KR_GUI_TERMINAL
void MainWindow::func_ConnectActions()
{
    connect(var_Action_HelpContents, &QAction::triggered, this, &MainWindow::slot_Triggered_Documentation);
    connect(var_Action_Check_Updates, &QAction::triggered, this, &MainWindow::slot_Triggered_CheckUpdates);
    connect(var_Action_About_Qt, &QAction::triggered, qApp, &QApplication::aboutQt);
}

void MainWindow::slot_Triggered_Documentation()
{
    // A new dialog on each use; the help collection is looked for under the application's path.
    auto* dialog = new KR_HelpDialog(this, KR_Static::var_Path_App + QStringLiteral("/documentation/Korvane_Help.qhc"));
    dialog->show();
}
#endif

void MainWindow::func_CreateStatusBar()
{
    // Created as children of the status bar, so they are deleted with it.
    var_TcpSocketStatus = new KR_TcpSocketStatus(var_StatusBar);
    var_ProgressBar = new QProgressBar(var_StatusBar);
    var_Status = new KR_Status(var_StatusBar);

    var_ProgressBar->resetFormat();
    var_ProgressBar->reset();
    var_ProgressBar->setMinimumWidth(150);
    var_ProgressBar->setMinimumHeight(20);
    var_ProgressBar->setMaximumHeight(20);

    var_StatusBar->setSizeGripEnabled(false);
    // A status line a screen shows takes the progress bar's room, which is
    // wide, until the next progress starts. It shows what fits there: a
    // message never widens the window. Like the bar's other texts it asks
    // for the room of its whole self, so that where the bar is short of
    // room they give alike; the room it leaves stays empty after it (an
    // item that takes the bar's stretch is only given what the others leave).
    auto* line = new KR_StatusLine(var_StatusBar);
    line->setObjectName(QStringLiteral("var_StatusLine"));
    line->hide();
    auto* room = new QWidget(var_StatusBar);
    room->setObjectName(QStringLiteral("var_StatusLineRoom"));
    room->hide();
    // From left to right, the progress bar and the empty room each take stretch 1, and the other
    // widgets take only what they need. The line and the room start hidden, so at first the
    // progress bar gets all the stretch.
    var_StatusBar->addPermanentWidget(var_ProgressBar, 1);
    var_StatusBar->addPermanentWidget(line, 0);
    var_StatusBar->addPermanentWidget(room, 1);
    var_StatusBar->addPermanentWidget(var_Status, 0);
    var_StatusBar->addPermanentWidget(var_TcpSocketStatus, 0);
    var_StatusBar->setContentsMargins(10, 0, 10, 2);
    // Short of room, the bar's texts keep their words before any shows
    // more than them.
    KR_StatusShare::func_Share(var_StatusBar);
    QStatusBar* bar = var_StatusBar;
    QProgressBar* progress = var_ProgressBar;
    connect(bar, &QStatusBar::messageChanged, line, [bar, line, room, progress](const QString& pText) {
        // clearMessage below emits messageChanged again with an empty text; returning on it keeps
        // the line's text and stops the handler from running again.
        if (pText.isEmpty())
            return;
        line->func_SetText(pText);
        progress->hide();
        line->show();
        room->show();
        // Not also in the bar's own narrow message room.
        bar->clearMessage();
    });
}

void MainWindow::func_CreateScannerThread()
{
    auto* scanner = new KR_Thread_Scanner();
    QThread* thread = KR_ThreadBase::func_CreateStartThread(scanner);
    var_ScannerThread = thread;
    var_Scanner = scanner;

    // Connected before moveToThread; once the scanner lives in its own thread, these signals reach
    // it queued.
    connect(this, &MainWindow::signal_SerialPort_Open, scanner, &KR_Thread_Scanner::slot_Open);
    connect(this, &MainWindow::signal_SerialPort_Close, scanner, &KR_Thread_Scanner::slot_Close);
    connect(this, &MainWindow::signal_BarCodeScannerFinished, scanner, &KR_ThreadBase::slot_Stop);
    connect(this, &MainWindow::signal_SerialPort_Locked, scanner, &KR_Thread_Scanner::slot_Locked);
    connect(scanner, &KR_ThreadBase::signal_Data, this, &MainWindow::slot_ReceivedScannerData);
    connect(scanner, &KR_Thread_Scanner::signal_SerialPortStatusChanged, this, &MainWindow::slot_SPortStatusChanged);
    connect(scanner, &KR_Thread_Scanner::signal_SerialPortStatusChanged, var_Status, &KR_Status::slot_SPortStatusChanged);
    // Once the scanner's thread runs, the configured port is opened; with no port name it stays
    // closed.
    connect(scanner, &KR_ThreadBase::signal_Started, this, [this]() {
        if (!KR_Thread_Scanner::var_PortName.isEmpty())
            emit signal_SerialPort_Open(KR_Thread_Scanner::var_PortName);
    });

    // Moved before the thread starts, so its slots run in the new thread from the first event on.
    scanner->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

bool MainWindow::func_ConnectToServer()
{
    QString host;
    quint16 port = 0;
    // Without a "Default" settings entry, the host stays empty and the port 0.
    if (QSettings* settings = KR_Static::var_Settings.value(QStringLiteral("Default"))) {
        host = settings->value(QStringLiteral("KR_SERVER/IP")).toString();
        port = static_cast<quint16>(settings->value(QStringLiteral("KR_SERVER/Port")).toUInt());
    }

    auto* socket = new KR_ClientTcpSocket(var_Instance, var_User);
    // The lookup blocks until it is done. The first address found is used; on failure the user is
    // warned and the socket keeps a null address.
    const QHostInfo hostInfo = QHostInfo::fromName(host);
    QHostAddress address;
    if (hostInfo.addresses().isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Convertion host name to IP"), hostInfo.errorString());
    else
        address = hostInfo.addresses().first();
    socket->var_ServerAddress = address;
    socket->var_ServerPort = port;
    var_TcpSocketStatus->func_Set_ServerData(host, QString::number(port));

    QThread* thread = KR_ThreadBase::func_CreateStartThread(socket);
    connect(this, &MainWindow::signal_CloseTcpSocket, socket, &KR_TcpSocket::slot_CloseTcpSocket);
    connect(this, &MainWindow::signal_SendSocketData, socket, &KR_TcpSocket::slot_SendSocketData);
    connect(socket, &KR_TcpSocket::signal_SocketStateChanged, var_TcpSocketStatus,
            &KR_TcpSocketStatus::slot_SocketStateChanged);
    connect(socket, &KR_TcpSocket::signal_SocketStateChanged, this, &MainWindow::slot_SocketStateChanged);
    // Whatever arrives shows the server answers again.
    connect(socket, &KR_TcpSocket::signal_SocketData, var_TcpSocketStatus, &KR_TcpSocketStatus::slot_ServerAnswered);
    connect(socket, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, var_TcpSocketStatus,
            &KR_TcpSocketStatus::slot_ServerAnswered);
    connect(socket, &KR_ClientTcpSocket::signal_FTP_Progress, var_TcpSocketStatus, &KR_TcpSocketStatus::slot_ServerAnswered);
    connect(socket, &KR_TcpSocket::signal_SocketData, this, &MainWindow::slot_SocketData);
    connect(socket, &KR_TcpSocket::signal_SocketError, this, &MainWindow::slot_SocketError);
    connect(socket, &KR_ClientTcpSocket::signal_ServerUnreachable, this, &MainWindow::slot_ServerUnreachable);
    // The end of the socket's thread is what lets the shutdown chain go on from closing
    // connections to unloading modules.
    connect(socket, &KR_ThreadBase::signal_FinishedThread, this, &MainWindow::signal_EmptyConnectionsList);
    connect(socket, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, this, [this](QString pFileName, QByteArray pData) {
        emit signal_FTP_ReceivedFile(pFileName, pData);
    });
    connect(socket, &KR_ClientTcpSocket::signal_FTP_Progress, this, &MainWindow::signal_FTP_Progress);
    socket->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    // Always true: a failed lookup is only reported.
    return true;
}

void MainWindow::slot_SocketData(int pCommand, QByteArray pData, int pSender)
{
    Q_UNUSED(pSender)
    if (pCommand >= 1000)
        func_SendToModules(pCommand, pData);
    else
        func_ExecuteAppCommand(pCommand, pData);
}

void MainWindow::func_SendToModules(int pCommand, QByteArray pData)
{
    // A copy: a module may unload, and so shorten the list, while it handles the command.
    const QList<ModuleRecord> records = var_ModulesList;
    for (const ModuleRecord& record : records) {
        if (record.module)
            record.module->func_ExecuteCommand(pCommand, pData, -1);
    }
}

void MainWindow::func_ExecuteAppCommand(int pCommand, QByteArray pData)
{
    switch (pCommand) {
    case CMDs::APP_FTP_ERROR:
        emit signal_FTP_Error(pData);
        break;
    case CMDs::APP_IDENTITY_ACCEPTED: {
        // Marks this connection as accepted, which changes how a later identity failure is read.
        var_AcceptedHere = true;
        const QList<ModuleRecord> records = var_ModulesList;
        // Only after a new connection that is still waiting, and never while closing: the dialog
        // goes and the modules hear that the server is back.
        if (var_AwaitingAcceptance && var_CloseState != 1) {
            var_AwaitingAcceptance = false;
            func_CloseLostConnection();
            for (const ModuleRecord& record : records) {
                if (record.module)
                    record.module->func_ReconnectingServer(true);
            }
            // The first acceptance loads the modules, and the last one
            // loaded enables the window.
            if (KR_Static::var_ConnectionAccepted)
                setEnabled(true);
        }
        // Only the first acceptance carries the connection data to read; later ones only make the
        // loaded modules reload their data.
        if (!KR_Static::var_ConnectionAccepted) {
            func_ReadConnectionData(pData);
        } else {
            for (const ModuleRecord& record : records) {
                if (record.module)
                    record.module->func_ReloadData();
            }
        }
        break;
    }
    case CMDs::APP_IDENTITY_FAILED:
    case CMDs::APP_VERSION_FAILED:
    case CMDs::APP_CRITICAL_MESSAGE:
        // The socket stays away after these: the dialog that stays does not
        // say that the program waits for the server.
        if (pCommand != CMDs::APP_CRITICAL_MESSAGE)
            var_RefusedHere = true;
        // Boxes of their own, not children of this window: the window is
        // disabled and covered by the lost-connection dialog while the server
        // refuses, and a child would be disabled and hidden with it.
        if (pCommand == CMDs::APP_IDENTITY_FAILED && var_AcceptedHere) {
            // The server ends a connection it has accepted only when the
            // user logged in again from this address: the log-in did not
            // fail and the network is fine, and the dialog that stays (the
            // program no longer connects) keeps saying why.
            var_DisconnectedText = QStringLiteral("The user %1 logged in again from this address, "
                                                  "so this program was disconnected.")
                                       .arg(var_User);
            // The text is kept, so slot_SocketStateChanged and slot_ServerUnreachable keep showing
            // it in the dialog while the socket stays away.
            KR_MessageBox::func_Warning(nullptr, QStringLiteral("Disconnected"), var_DisconnectedText);
            break;
        }
        // Any other refusal or critical message shows the server's own text, read as UTF-8.
        KR_MessageBox::func_Critical(nullptr, func_RefusalTitle(pCommand), QString::fromUtf8(pData));
        break;
    default:
        break;
    }
}

void MainWindow::func_ReadConnectionData(QByteArray pData)
{
    // Stays disabled until func_LoadModules finds every module loaded and enables it.
    setEnabled(false);
    const QStringList fields = QString::fromUtf8(pData).split(QLatin1Char('|'));
    // Needs at least seven '|' fields: the person, the MySQL host, port, user and password, and
    // the module list at index 5. Fewer fields close the window through closeEvent.
    if (fields.size() < 7) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Load Data"), QStringLiteral("Data block structure fail."));
        close();
        return;
    }

    const QString person = fields.at(0);
    const QString mysqlHost = fields.at(1);
    const QString mysqlPort = fields.at(2);
    KR_Static::var_UserPersonalName = person;
    // The application name also carries the full title, now with the person.
    QCoreApplication::setApplicationName(func_ProgramTitle(var_Instance, func_SubModule(), var_User, person));
    setWindowTitle(QCoreApplication::applicationName());
    var_TcpSocketStatus->func_Set_MySQLData(mysqlHost, mysqlPort);
    // Set before the database is tried, so every later acceptance takes the reload path.
    KR_Static::var_ConnectionAccepted = true;

    // The database name is left empty.
    if (!func_SetMySQLConnection(mysqlHost, mysqlPort.toInt(), fields.at(3), fields.at(4), QString())) {
        close();
        return;
    }

    // Items are separated by '%', each "name,parameter". Example: "Base,a%Stock,b" gives Base with
    // a and Stock with b. An item without a comma uses the whole item for both, since first() and
    // last() are then the same part.
    const QStringList items = fields.at(5).split(QLatin1Char('%'));
    for (const QString& item : items) {
        const QStringList parts = item.split(QLatin1Char(','));
        var_ModulesList.append({parts.first(), parts.last(), {}});
    }
    func_LoadModules();
}

bool MainWindow::func_SetMySQLConnection(QString pHost, int pPort, QString pUser, QString pPassword, QString pDatabase)
{
    {
        // The handle lives only in this block; the connection stays registered under
        // "MySQL_Default" and is used by name.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_Default"));
        KR_Static::func_SetMySQLDatabase(database, pHost, pPort, pDatabase, pUser, pPassword);
        // Opened only to test the credentials, then closed again.
        if (!database.open()) {
            KR_MessageBox::func_Warning(this, QStringLiteral("Default MySQL connection"), database.lastError().text());
            return false;
        }
        database.close();
    }
    // A second named connection with the same parameters, tested in the same way.
    QSqlDatabase settings = QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_Default"), QStringLiteral("MySQL_Settings"));
    if (!settings.open()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Settings MySQL connection"), settings.lastError().text());
        return false;
    }
    settings.close();
    return true;
}

void MainWindow::func_LoadModules()
{
    // Finds the first record without a module. Modules load one at a time, and func_ModuleLoaded
    // starts the next one once the previous one reports success.
    int index = -1;
    for (int i = 0; i < var_ModulesList.size(); ++i) {
        if (!var_ModulesList.at(i).module) {
            index = i;
            break;
        }
    }
    // None left means all are loaded, so the window is enabled.
    if (index < 0) {
        setEnabled(true);
        return;
    }

    const QString name = var_ModulesList.at(index).name;
    QString parameter = var_ModulesList.at(index).parameter;
    QString error;
    KR_ClientModuleBase* module = func_LoadLibModule(name, error, parameter);
    const auto reportFailure = [this, &name](const QString& pError) {
        const QString text = QStringLiteral("Module '%1' Error: %2").arg(name, pError);
        qCCritical(logCritical()).noquote() << text;
        KR_MessageBox::func_Warning(this, QStringLiteral("Loading Module"), text);
    };
    if (!module) {
        // A failed load ends the chain here: later modules are not loaded and the window stays
        // disabled.
        reportFailure(error);
        return;
    }

    // The list owns it; the deleter uses deleteLater, so the module is destroyed from the event
    // loop rather than inside one of its own calls.
    var_ModulesList[index].module = QSharedPointer<KR_ClientModuleBase>(module, &QObject::deleteLater);
    connect(this, &MainWindow::signal_UnloadModule, module, &KR_ModuleBase::slot_UnloadModule);
    connect(module, &KR_ModuleBase::signal_ModuleLoaded, this,
            [this, index, module](bool pLoaded) { func_ModuleLoaded(index, module, pLoaded); });
    connect(module, &KR_ModuleBase::signal_ModuleUnloaded, this, &MainWindow::func_ModuleUnloaded);

    if (!module->func_LoadModule(this)) {
        reportFailure(module->func_GetLastError());
        // Cleared only if the record still holds this module, since the list may have changed
        // during the load.
        if (index < var_ModulesList.size() && var_ModulesList.at(index).module == module)
            var_ModulesList[index].module.reset();
        return;
    }
    // A data failure is reported, but the module stays loaded.
    if (!module->func_LoadData())
        KR_MessageBox::func_Warning(this, QStringLiteral("Loading Data Failed"), module->func_GetLastError());
}

void MainWindow::func_ModuleLoaded(int pIndex, KR_ClientModuleBase* pModule, bool pLoaded)
{
    // Only the first report counts; disconnecting keeps a later signal_ModuleLoaded from starting
    // another load.
    disconnect(pModule, &KR_ModuleBase::signal_ModuleLoaded, this, nullptr);
    // The list may have shrunk or changed since the load began; the report is then dropped.
    if (pIndex >= var_ModulesList.size() || var_ModulesList.at(pIndex).module != pModule)
        return;
    const QString name = var_ModulesList.at(pIndex).name;
    if (pLoaded) {
        qCInfo(logInfo()).noquote() << QStringLiteral("<=> Module '%1' has been loaded.").arg(name);
        // Success goes on with the next record without a module.
        func_LoadModules();
        return;
    }
    const QString text = QStringLiteral("Module '%1' Error: %2").arg(name, pModule->func_GetLastError());
    qCCritical(logCritical()).noquote() << text;
    KR_MessageBox::func_Warning(this, QStringLiteral("Loading Module"), text);
    // A failed module is dropped and, as in func_LoadModules, the chain stops.
    var_ModulesList[pIndex].module.reset();
}

QString MainWindow::func_SubModule() const
{
#if KR_GUI_TERMINAL
    return var_SubModule;
#else
    return QString();
#endif
}

KR_ClientModuleBase* MainWindow::func_LoadLibModule(QString pName, QString& pLastError, QString& pParameter)
{
    // Created through the loader with the application type, the terminal's sub-module (empty in
    // the client) and the record's parameter.
    KR_ClientModuleBase* module = KR_ModuleLoader::func_CreateModuleAs<KR_ClientModuleBase>(
        pName, pLastError, this, KR_Static::var_AppType, func_SubModule(), pParameter);
    if (!module)
        return nullptr;

    // Wires the module's socket sends and progress reports up to the window, and the window's
    // scanner and FTP signals down to it.
    connect(module, &KR_ModuleBase::signal_SendSocketData, this, &MainWindow::signal_SendSocketData);
    connect(module, &KR_ClientModuleBase::signal_ProgressBar_Start, this, &MainWindow::slot_ProgressBar_Start);
    connect(module, &KR_ClientModuleBase::signal_ProgressBar_Stop, this, &MainWindow::slot_ProgressBar_Stop);
    connect(module, &KR_ClientModuleBase::signal_ProgressBar_SetValue, this, &MainWindow::slot_ProgressBar_SetValue);
    connect(module, &KR_ClientModuleBase::signal_ProgressBar_AddValue, this, &MainWindow::slot_ProgressBar_AddValue);
    connect(this, &MainWindow::signal_BarCodeScannerData, module, &KR_ClientModuleBase::signal_BarCodeScannerData);
    connect(this, &MainWindow::signal_FTP_ReceivedFile, module, &KR_ClientModuleBase::signal_FTP_ReceivedFile);
    connect(this, &MainWindow::signal_FTP_Error, module, &KR_ClientModuleBase::signal_FTP_Error);
    connect(this, &MainWindow::signal_FTP_Progress, module, &KR_ClientModuleBase::signal_FTP_Progress);
    connect(module, &KR_ClientModuleBase::signal_ServerNotAnswering, var_TcpSocketStatus,
            &KR_TcpSocketStatus::slot_ServerNotAnswering);
    connect(module, &KR_ClientModuleBase::signal_ServerWaiting, var_TcpSocketStatus,
            &KR_TcpSocketStatus::slot_ServerWaiting);
    return module;
}

void MainWindow::slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender)
{
    Q_UNUSED(pSender)
    if (var_CloseState == 1)
        return;

    // Reset on every state change, so an identity failure counts as a repeated log-in only when it
    // comes after this very connection was accepted.
    var_AcceptedHere = false;
    const QList<ModuleRecord> records = var_ModulesList;
    auto* dialog = findChild<msg_LostConnection*>(QStringLiteral("MsgLostConnection"), Qt::FindDirectChildrenOnly);
    if (pSocketState == QAbstractSocket::ConnectedState) {
        // The server drops the modules' commands on a new connection until
        // it has accepted the program, and a server without its database
        // closes the connection unaccepted, again at every try: the window
        // and the modules wait for the acceptance, the first one included,
        // whether the dialog is still up or not, and the dialog stays until
        // then, saying what the program waits for.
        var_AwaitingAcceptance = true;
        var_RefusedHere = false;
        var_DisconnectedText.clear();
        if (dialog)
            dialog->func_SetMessage(func_WaitingText());
        return;
    }

    // Closed before its acceptance without a refusal: the server is there
    // and the socket tries it again at once, so the dialog goes on saying
    // that the program waits, until a try finds no server.
    const bool reached = var_AwaitingAcceptance && !var_RefusedHere;
    setEnabled(false);
    // A connection closed before its acceptance keeps the dialog that is up.
    if (!dialog) {
        dialog = new msg_LostConnection(this);
        dialog->setObjectName(QStringLiteral("MsgLostConnection"));
        connect(dialog, &msg_LostConnection::signal_CloseApplication, this, &MainWindow::slot_ForceCloseApplication);
        // Window-modal, so it blocks only this window.
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
    }
    // var_DisconnectedText is empty unless the server reported a repeated log-in on the connection
    // before.
    dialog->func_SetMessage(reached ? func_WaitingText() : var_DisconnectedText);
    // Every loaded module hears that the server is gone.
    for (const ModuleRecord& record : records) {
        if (record.module)
            record.module->func_ReconnectingServer(false);
    }
}

void MainWindow::slot_ServerUnreachable()
{
    if (var_CloseState == 1)
        return;
    // A try that finds no server replaces the waiting text with the disconnect text.
    if (auto* dialog = findChild<msg_LostConnection*>(QStringLiteral("MsgLostConnection"), Qt::FindDirectChildrenOnly))
        dialog->func_SetMessage(var_DisconnectedText);
}

void MainWindow::func_CloseLostConnection()
{
    auto* dialog = findChild<QWidget*>(QStringLiteral("MsgLostConnection"), Qt::FindDirectChildrenOnly);
    if (!dialog)
        return;
    // Renamed first: it deletes itself later, and a new loss makes a new one.
    dialog->setObjectName(QString());
    dialog->close();
}

void MainWindow::slot_SocketError(int pSocketError, int pSender)
{
    Q_UNUSED(pSocketError)
    Q_UNUSED(pSender)
}

void MainWindow::slot_ReceivedScannerData(QByteArray pDataArray)
{
    // Empty reads are dropped.
    if (pDataArray.isEmpty())
        return;
    // The port is locked before the modules are handed the data and unlocked after.
    emit signal_SerialPort_Locked(true);
    emit signal_BarCodeScannerData(pDataArray);
    emit signal_SerialPort_Locked(false);
}

void MainWindow::slot_SPortStatusChanged(int pStatus, QString pError)
{
    Q_UNUSED(pStatus)
    Q_UNUSED(pError)
}

void MainWindow::slot_ProgressBar_Start(QString pModuleName, int pMaxValue)
{
    Q_UNUSED(pModuleName)
    for (const QString& name : {QStringLiteral("var_StatusLine"), QStringLiteral("var_StatusLineRoom")}) {
        if (auto* widget = var_StatusBar->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            widget->hide();
    }
    var_ProgressBar->show();
    var_ProgressBar->setValue(0);
    var_ProgressBar->setMaximum(pMaxValue);
}

void MainWindow::slot_ProgressBar_Stop(QString pModuleName)
{
    Q_UNUSED(pModuleName)
    var_ProgressBar->resetFormat();
    var_ProgressBar->reset();
    var_ProgressBar->setMaximum(100);
}

void MainWindow::slot_ProgressBar_SetValue(QString pModuleName, int pValue)
{
    Q_UNUSED(pModuleName)
    var_ProgressBar->setValue(qMin(pValue, var_ProgressBar->maximum()));
}

void MainWindow::slot_ProgressBar_AddValue(QString pModuleName, int pValue)
{
    Q_UNUSED(pModuleName)
    var_ProgressBar->setValue(qMin(var_ProgressBar->value() + pValue, var_ProgressBar->maximum()));
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    // Only slot_CloseClient_End sets state 2, so this close comes at the end of the shutdown chain
    // and is accepted.
    if (var_CloseState == 2) {
        pEvent->accept();
        KR_Platform::func_SetKeepAwake(false);
        return;
    }
    // Further attempts while the chain runs are ignored, so its connections are made only once.
    if (var_ShutdownRunning) {
        pEvent->ignore();
        return;
    }
    // State 0 is a normal close, where the user confirms and every module must agree. State 1
    // comes from the dialog's forced close or from a saved download, and skips both.
    if (var_CloseState == 0) {
        if (KR_MessageBox::func_Question(this, windowTitle(), QStringLiteral("Do you want to exit?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
            pEvent->ignore();
            return;
        }
        // A module with work the user may still want keeps the window open.
        const QList<ModuleRecord> records = var_ModulesList;
        for (const ModuleRecord& record : records) {
            if (record.module && !record.module->func_MayClose()) {
                pEvent->ignore();
                return;
            }
        }
        var_CloseState = 1;
    }

    var_ShutdownRunning = true;
    setEnabled(false);
    connect(this, &MainWindow::signal_CloseClient_Begin, this, &MainWindow::slot_CloseClient_Begin);
    connect(this, &MainWindow::signal_ClientIsClosed, this, &QWidget::close);
    // The event itself is refused; the window closes when signal_ClientIsClosed calls close()
    // again with state 2.
    pEvent->ignore();
    emit signal_CloseClient_Begin();
    // Also stops the scanner's work.
    emit signal_BarCodeScannerFinished();
}

void MainWindow::slot_ForceCloseApplication()
{
    var_CloseState = 1;
    close();
}

void MainWindow::slot_CloseClient_Begin()
{
    // Disconnected, so this step runs only once.
    disconnect(this, &MainWindow::signal_CloseClient_Begin, nullptr, nullptr);
    qCInfo(logInfo()).noquote() << QStringLiteral("Closing connection:");
    connect(this, &MainWindow::signal_EmptyConnectionsList, this, &MainWindow::slot_CloseClient_UnloadModules);
    // With a socket connected, the end of its thread emits signal_EmptyConnectionsList; without
    // one, the chain goes straight on.
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::signal_CloseTcpSocket)))
        emit signal_CloseTcpSocket(-1);
    else
        emit signal_EmptyConnectionsList();
}

void MainWindow::slot_CloseClient_UnloadModules()
{
    disconnect(this, &MainWindow::signal_EmptyConnectionsList, nullptr, nullptr);
    qCInfo(logInfo()).noquote() << QStringLiteral("All connections has been closed.");
    qCInfo(logInfo()).noquote() << QStringLiteral("Unloading Modules:");
    connect(this, &MainWindow::signal_EmptyModulesList, this, &MainWindow::slot_CloseClient_End);
    // Unloading goes from the last module back: each func_ModuleUnloaded removes its record and
    // asks for the new last one, until the list is empty.
    if (var_ModulesList.isEmpty())
        emit signal_EmptyModulesList();
    else
        emit signal_UnloadModule(var_ModulesList.last().name);
}

void MainWindow::func_ModuleUnloaded(QString pModuleName)
{
    for (int i = 0; i < var_ModulesList.size(); ++i) {
        // Looks the record up by name; only the first match is removed.
        if (var_ModulesList.at(i).name == pModuleName) {
            var_ModulesList.removeAt(i);
            qCInfo(logInfo()).noquote() << QStringLiteral("<=> Module '%1' has been unloaded.").arg(pModuleName);
            break;
        }
    }
    if (!var_ModulesList.isEmpty())
        emit signal_UnloadModule(var_ModulesList.last().name);
    else
        emit signal_EmptyModulesList();
}

void MainWindow::slot_CloseClient_End()
{
    disconnect(this, &MainWindow::signal_EmptyModulesList, nullptr, nullptr);
    qCInfo(logInfo()).noquote() << QStringLiteral("All modules has been unloaded.");
    KR_Static::func_RemoveSqlConnections();
    KR_Static::func_RemoveSettings();
    // State 2 lets the close that follows be accepted.
    var_CloseState = 2;
    emit signal_ClientIsClosed();
}

void MainWindow::slot_Triggered_CheckUpdates()
{
    QString url;
    QString location;
    {
        // The registry is read in its own block and destroyed before the network request starts.
        const KR_Registry registry;
        location = QDir::toNativeSeparators(registry.func_Location());
        const QStringList groups = registry.func_ChildGroups();
        for (const QString& group : groups) {
            // A group counts only if its name starts with "Section_" and its comma list of
            // instances contains this instance; the first such group's URL is used. Example:
            // "Plant1,Plant2" matches the instance Plant2.
            if (!group.startsWith(QLatin1String("Section_")))
                continue;
            QStringList instances = registry.func_Text(group + QStringLiteral("/Instances"))
                                        .trimmed()
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
            instances.removeDuplicates();
            if (instances.contains(var_Instance)) {
                url = registry.func_Text(group + QStringLiteral("/VersionCheckURL"));
                break;
            }
        }
    }
    if (url.isEmpty()) {
        KR_MessageBox::func_Information(this, QStringLiteral("Update Check"),
                                        QStringLiteral("No update source is configured for the instance '%1': no "
                                                       "\"Section_\" of '%2' lists it with a \"VersionCheckURL\".")
                                            .arg(var_Instance, location));
        return;
    }

    // One manager per check; it is deleted with its reply in func_VersionCheckFinished.
    auto* manager = new QNetworkAccessManager(this);
    // Shared by the two handlers: readyRead fills it, finished reads it.
    auto map = std::make_shared<QVariantMap>();
    QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(url)));
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, map]() { func_ReadVersionReply(reply, map); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, map, manager, url]() { func_VersionCheckFinished(reply, map, manager, url); });
}

void MainWindow::func_ReadVersionReply(QNetworkReply* pReply, const std::shared_ptr<QVariantMap>& pMap)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(pReply->readAll(), &error);
    // A chunk that does not parse as a whole JSON document is ignored, and the map stays as it
    // was.
    if (error.error != QJsonParseError::NoError)
        return;
    const QString version = document.object()
                                .value(QStringLiteral("updates"))
                                .toObject()
                                .value(QStringLiteral("windows"))
                                .toObject()
                                .value(QStringLiteral("latest-version"))
                                .toString();
    // Missing keys store an empty version.
    pMap->insert(QStringLiteral("version"), version);
}

void MainWindow::func_VersionCheckFinished(QNetworkReply* pReply, const std::shared_ptr<QVariantMap>& pMap,
                                           QNetworkAccessManager* pManager, const QString& pUrl)
{
    const auto cleanUp = [pReply, pManager, pMap]() {
        pManager->deleteLater();
        pReply->deleteLater();
        pMap->clear();
    };

    if (pReply->error() != QNetworkReply::NoError) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Update Check"),
                                    QStringLiteral("Check Failed. Error No: %1").arg(int(pReply->error())));
        cleanUp();
        return;
    }
    // No document parsed: the check ends without a message.
    if (pMap->isEmpty()) {
        cleanUp();
        return;
    }

    // A version that parses to the default triple counts as invalid.
    const bool valid = func_VersionFromString(pMap->value(QStringLiteral("version")).toString()) != VersionTriple();
    if (!valid) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Update Check"),
                                    QStringLiteral("Check Failed. Check Version - invalid"));
        cleanUp();
        return;
    }

    cleanUp();
    // The singleton is fetched and connected once per window.
    if (!var_Updater) {
        var_Updater = KR_Updater::getInstance();
        // After a saved download, state 1 makes the next close skip the exit question and the
        // modules' checks.
        connect(var_Updater, &KR_Updater::downloadFinished, this, [this]() { var_CloseState = 1; });
    }
    const QString name = QStringLiteral("Korvane");
    var_Updater->setModuleName(pUrl, name);
    var_Updater->setModuleVersion(pUrl, func_VersionToString(KR_Static::var_AppVersion));
    var_Updater->setNotifyOnFinish(pUrl, true);
    var_Updater->setNotifyOnUpdate(pUrl, true);
    var_Updater->setUseCustomAppcast(pUrl, false);
    var_Updater->setDownloaderEnabled(pUrl, true);
    var_Updater->setMandatoryUpdate(pUrl, false);
    // The updater fetches the same URL again and does its own comparison with the installed
    // version; both notices are on, so the user hears the result either way.
    var_Updater->checkForUpdates(pUrl);
}
