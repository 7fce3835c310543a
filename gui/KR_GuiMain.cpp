#include "KR_GuiMain.h"

#include "CMDs.h"
#include "KR_Application.h"
#include "KR_InstanceGuard.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_Registry.h"
#include "KR_SignalPipe.h"
#include "KR_Static.h"
#include "KR_Thread_Scanner.h"
#include "MainWindow.h"

#include <QAbstractSocket>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTextStream>
#include <QWindow>
#include <QWindowStateChangeEvent>

#ifdef KR_HAVE_QUICK
#include <QQuickWindow>
#include <QSGRendererInterface>
#endif

#include <csignal>
#include <cstdio>

namespace
{
constexpr bool var_IsTerminal = KR_GUI_TERMINAL;

QString settingsFileName()
{
    return var_IsTerminal ? QStringLiteral("KR_Terminal_Settings.ini") : QStringLiteral("KR_Client_Settings.ini");
}

// Test runs only: with KR_TEST_MESSAGEBOX set, every message box is written
// to standard error as "KR_MessageBox|<kind>|<title>|<text>" instead of being
// shown, and a question is answered Yes when the variable is "yes", else No.
void installTestMessageBoxes()
{
    if (!qEnvironmentVariableIsSet("KR_TEST_MESSAGEBOX"))
        return;
    const bool answerYes = qEnvironmentVariable("KR_TEST_MESSAGEBOX").compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    KR_MessageBox::func_SetHandler([answerYes](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                               QMessageBox::StandardButtons pButtons) {
        static const char* const kinds[] = {"information", "warning", "critical", "question"};
        std::fprintf(stderr, "KR_MessageBox|%s|%s|%s\n", kinds[pKind], pTitle.toUtf8().constData(),
                     pText.toUtf8().constData());
        std::fflush(stderr);
        if (pKind == KR_MessageBox::QUESTION)
            return answerYes ? QMessageBox::Yes : QMessageBox::No;
        return (pButtons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    });
}

[[noreturn]] void refuseCommandLine(QCommandLineParser& pParser, const char* pText)
{
    qDebug().noquote() << pText;
    pParser.showHelp(1);
}

void readScannerSettings(QSettings& pSettings)
{
    KR_Thread_Scanner::var_PortName = pSettings.value(QStringLiteral("BARCODE_SCANNER/PORT")).toString().trimmed();
    KR_Thread_Scanner::var_BaudRate = pSettings.value(QStringLiteral("BARCODE_SCANNER/BAUDRATE")).toInt();

    const int dataBits = pSettings.value(QStringLiteral("BARCODE_SCANNER/DATABITS")).toInt();
    if (dataBits >= 5 && dataBits <= 8)
        KR_Thread_Scanner::var_DataBits = dataBits;

    const QString parity = pSettings.value(QStringLiteral("BARCODE_SCANNER/PARITY")).toString().trimmed();
    static const QList<QPair<QString, int>> parities = {{QStringLiteral("None"), 0},
                                                         {QStringLiteral("Even"), 2},
                                                         {QStringLiteral("Odd"), 3},
                                                         {QStringLiteral("Space"), 4},
                                                         {QStringLiteral("Mark"), 5}};
    for (const auto& entry : parities) {
        if (parity == entry.first)
            KR_Thread_Scanner::var_Parity = entry.second;
    }

    const QString stopBits = pSettings.value(QStringLiteral("BARCODE_SCANNER/STOPBITS")).toString().trimmed();
    if (stopBits == QLatin1String("1"))
        KR_Thread_Scanner::var_StopBits = 1;
    else if (stopBits == QLatin1String("2"))
        KR_Thread_Scanner::var_StopBits = 2;
    else if (stopBits == QLatin1String("1.5"))
        KR_Thread_Scanner::var_StopBits = 3;

    const QString flowControl = pSettings.value(QStringLiteral("BARCODE_SCANNER/FLOWCONTROL")).toString().trimmed();
    if (flowControl == QLatin1String("None"))
        KR_Thread_Scanner::var_FlowControl = 0;
    else if (flowControl == QLatin1String("Hardware"))
        KR_Thread_Scanner::var_FlowControl = 1;
    else if (flowControl == QLatin1String("Software"))
        KR_Thread_Scanner::var_FlowControl = 2;
}

// Sets the whole file as the application's style sheet; false when it cannot be opened.
void applyStyleSheet(const QString& pPath)
{
    QFile file(pPath);
    if (file.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
}

// Where a window in its normal state lies once brought within its screen's
// free area pRoom, frame included: a window larger than the area is made as
// large as the area, and it is moved into the area as far as it fits there
// once grown to its least size pLeast. It is never made smaller than its
// least size: a window whose least size is larger than the area keeps it
// and lies from the area's left or top edge on, past the other one. pWindow
// and the answer are the window's geometry without its frame, pFrame the
// frame's widths around it.
QRect func_WithinScreen(const QRect& pWindow, const QMargins& pFrame, const QSize& pLeast, const QRect& pRoom)
{
    const QSize border(pFrame.left() + pFrame.right(), pFrame.top() + pFrame.bottom());
    const QSize least = pLeast + border;
    QSize size = pWindow.size() + border;
    if (size.width() > pRoom.width())
        size.setWidth(qMax(pRoom.width(), least.width()));
    if (size.height() > pRoom.height())
        size.setHeight(qMax(pRoom.height(), least.height()));
    QRect wanted(pWindow.marginsAdded(pFrame).topLeft(), size.expandedTo(least));
    wanted.moveLeft(qMax(pRoom.left(), qMin(wanted.left(), pRoom.right() + 1 - wanted.width())));
    wanted.moveTop(qMax(pRoom.top(), qMin(wanted.top(), pRoom.bottom() + 1 - wanted.height())));
    return QRect(wanted.topLeft() + QPoint(pFrame.left(), pFrame.top()), size - border);
}

// Brings a window restored from maximised within its screen's free area,
// frame included, through the geometry changes that are the restore's own:
// the window system puts the window where it keeps it in the normal state
// (one put the form's size at the screen's right edge, another the size the
// window had maximised, its frame past the screen's edges), maybe in more
// than one step and before or after the state change; the window is brought
// within the area; and it grows to its least size there. The window system's
// geometry has come once the window has left the geometry it had at the
// state change or no longer covers the free area as when maximised; until
// then nothing is done. Every geometry the window system reports after that
// is brought within the area, and the restore has settled once the window
// lies within it at its least size and so would the geometry last asked of
// the window system, whether its answer has come or not. The window is then
// left alone: a move or a resize after that is the user's, and the window
// stays where they put it, across two screens too, and also when it is as
// large as the free area. A geometry the window system did not take is not
// asked again. No timer decides it, so a slow machine that sends the
// changes late is served alike.
class RestoreWithinScreen : public QObject
{
public:
    explicit RestoreWithinScreen(QWidget& pWindow) : QObject(&pWindow), var_Window(pWindow)
    {
        pWindow.installEventFilter(this);
        // The geometry the window system reports, the answers to what is
        // asked of it included.
        if (QWindow* handle = pWindow.windowHandle())
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (pWatched == &var_Window && type == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(pEvent);
            var_Restoring = change->oldState().testFlag(Qt::WindowMaximized)
                            && var_Window.windowState() == Qt::WindowNoState;
            var_Maximised = var_Window.geometry();
            var_Asked = QRect();
        }
        // Looked at once the event has been handled and the window's
        // geometry is its new one.
        if (var_Restoring
            && ((pWatched == &var_Window && type == QEvent::WindowStateChange)
                || (pWatched == var_Window.windowHandle() && (type == QEvent::Move || type == QEvent::Resize))))
            QMetaObject::invokeMethod(this, &RestoreWithinScreen::settle, Qt::QueuedConnection);
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    void settle()
    {
        if (!var_Restoring)
            return;
        const QScreen* screen = var_Window.screen();
        if (!screen || var_Window.windowState() != Qt::WindowNoState) {
            var_Restoring = false;
            return;
        }
        const QRect room = screen->availableGeometry();
        const QRect window = var_Window.geometry();
        const QRect frame = var_Window.frameGeometry();
        // The window system's geometry for the normal state is still to come.
        if (!var_Asked.isValid() && window == var_Maximised && frame.contains(room))
            return;
        const QMargins border(window.left() - frame.left(), window.top() - frame.top(), frame.right() - window.right(),
                              frame.bottom() - window.bottom());
        const QSize least = var_Window.minimumSizeHint().expandedTo(var_Window.minimumSize());
        const QRect wanted = func_WithinScreen(window, border, least, room);
        if (wanted != window) {
            // Asked before and not taken: the window system keeps its own.
            if (wanted == var_Asked) {
                var_Restoring = false;
                return;
            }
            var_Asked = wanted;
            var_Window.setGeometry(wanted);
            return;
        }
        // What was asked last may still be on its way: it lies within the area too.
        if (var_Asked.isValid() && func_WithinScreen(var_Asked, border, least, room) != var_Asked)
            return;
        if (window.width() >= least.width() && window.height() >= least.height())
            var_Restoring = false;
    }

    QWidget& var_Window;
    bool var_Restoring = false;
    // The window's geometry at the state change, and the geometry last
    // asked of the window system since (none yet: invalid).
    QRect var_Maximised;
    QRect var_Asked;
};
} // namespace

QString func_ProgramName()
{
    return var_IsTerminal ? QStringLiteral("KR_Terminal") : QStringLiteral("KR_Client");
}

QString func_ProgramTitle(const QString& pInstance, const QString& pSubModule, const QString& pUser,
                          const QString& pPerson)
{
    const QString program = var_IsTerminal ? QStringLiteral("%1_%2").arg(pInstance, pSubModule) : pInstance;
    const QString version = KR_Static::var_AppVersion == VersionTriple()
                                ? QStringLiteral("version unknown")
                                : QLatin1Char('v') + func_VersionToString(KR_Static::var_AppVersion);
    QString title = program + QStringLiteral(" [--") + pUser + QStringLiteral("--] ");
    if (!pPerson.isEmpty())
        title += pPerson + QLatin1Char(' ');
    return title + QLatin1Char('(') + version + QLatin1Char(')');
}

QIcon func_ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/Icons/Korvane/Korvane_%1x%1.png").arg(size), QSize(size, size));
    return icon;
}

void func_SetupCommandLine(QCommandLineParser& pParser, KR_Application& pApplication)
{
    const QString instanceText = var_IsTerminal
                                     ? QStringLiteral("Executes the KR_Server's terminal instance with the given name.")
                                     : QStringLiteral("Executes the KR_Server's client instance with the given name.");
    const QString userText = var_IsTerminal
                                 ? QStringLiteral("Executes the KR_Server's terminal instance with the given user.")
                                 : QStringLiteral("Executes the KR_Server's client instance with the given user.");
    pParser.setApplicationDescription(var_IsTerminal
                                          ? QStringLiteral("Description: Terminal of the main server of the system.")
                                          : QStringLiteral("Description: Client of the main server of the system."));
    pParser.addHelpOption();
    pParser.addVersionOption();
    pParser.addOption(QCommandLineOption({QStringLiteral("i"), QStringLiteral("instance")}, instanceText,
                                         QStringLiteral("name")));
    if (var_IsTerminal)
        pParser.addOption(QCommandLineOption({QStringLiteral("s"), QStringLiteral("submodule")}, instanceText,
                                             QStringLiteral("name")));
    pParser.addOption(QCommandLineOption({QStringLiteral("u"), QStringLiteral("user")}, userText, QStringLiteral("name")));
    pParser.process(pApplication);
}

void func_CheckCommandLine(QCommandLineParser& pParser)
{
    if (pParser.optionNames().isEmpty())
        refuseCommandLine(pParser, "Error: Must specify an argument.");
    if (pParser.value(QStringLiteral("instance")).isEmpty())
        refuseCommandLine(pParser, "Error: Invalid format argument. Must be an instance name");
    if (var_IsTerminal && pParser.value(QStringLiteral("submodule")).isEmpty())
        refuseCommandLine(pParser, "Error: Invalid format argument. Must be a submodule name");
    if (pParser.value(QStringLiteral("user")).isEmpty())
        refuseCommandLine(pParser, "Error: Invalid format argument. Must be an user name");
}

QString func_MissingSettingsText(const QString& pPath)
{
    const QFileInfo file(pPath);
    QString text = QStringLiteral("The '%1' file doesn't exist.").arg(file.fileName());
    text += QStringLiteral("\nIt was looked for in the folder '%1'.").arg(QDir::toNativeSeparators(file.absolutePath()));
    const QString location = QDir::toNativeSeparators(KR_Registry().func_Location());
#ifdef Q_OS_WIN
    text += QStringLiteral("\nThe settings folder is \"settings\" under \"AppDataPath\" of the registry key '%1'.").arg(location);
#else
    text += QStringLiteral("\nThe settings folder is \"settings\" under \"AppDataPath\" of the registry file '%1'%2 "
                           "(the environment variable KORVANE_REGISTRY names that file).")
                .arg(location, QFileInfo::exists(KR_Registry::func_IniPath()) ? QString() : QStringLiteral(", which does not exist"));
#endif
    return text;
}

bool func_LoadSettings()
{
    const QString programPath = QStringLiteral("%1/%2").arg(KR_Static::var_Path_Settings, settingsFileName());
    const QString productPath = QStringLiteral("%1/%2").arg(KR_Static::var_Path_SettingsRoot, QStringLiteral("Korvane.ini"));
    for (const QString& path : {programPath, productPath}) {
        if (!QFileInfo(path).isFile()) {
            KR_MessageBox::func_Warning(nullptr, func_ProgramName(), func_MissingSettingsText(path));
            return false;
        }
    }

    auto* settings = new QSettings(programPath, QSettings::IniFormat, qApp);
    KR_Static::var_Settings.insert(QStringLiteral("Default"), settings);

    const QString styleName = settings->value(QStringLiteral("STYLE/STYLE_NAME")).toString().trimmed();
    const QString stylePath = QStringLiteral("%1/stylesheets/%2.qss").arg(KR_Static::var_Path_App, styleName);
    const QString defaultStylePath = QStringLiteral("%1/stylesheets/default.qss").arg(KR_Static::var_Path_App);

    readScannerSettings(*settings);

    if (QFile::exists(stylePath))
        applyStyleSheet(stylePath);
    else if (QFile::exists(defaultStylePath))
        applyStyleSheet(defaultStylePath);

    KR_Static::var_Settings.insert(QStringLiteral("Korvane"), new QSettings(productPath, QSettings::IniFormat, qApp));
    return true;
}

void func_LogSessionBanner(bool pStart)
{
    const QStringList lines = pStart ? QStringList{QStringLiteral("====================================="),
                                                   QStringLiteral("~ START SESSION ~~~~~~~~~~~~~~~~~~~~~"),
                                                   QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~")}
                                     : QStringList{QStringLiteral("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"),
                                                   QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~"),
                                                   QStringLiteral("=====================================")};
    for (const QString& line : lines)
        qCInfo(logInfo()).noquote() << line;
}

void func_ShowMainWindow(MainWindow& pWindow)
{
    if (var_IsTerminal) {
        pWindow.show();
        return;
    }
    pWindow.showMaximized();
    // Restored from maximised, the window lies within its screen's free area;
    // a window the user moves or resizes afterwards stays where it is put.
    new RestoreWithinScreen(pWindow);
}

int func_GuiMain(int argc, char** argv, const std::function<void(MainWindow&)>& pStarted)
{
    qRegisterMetaType<QList<int>>();
    qRegisterMetaType<QAbstractSocket::SocketState>();
    qRegisterMetaType<CMDs::AppCMD>();

    KR_Application application(argc, argv);
#ifdef KR_HAVE_QUICK
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
    installTestMessageBoxes();

    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(func_ProgramIcon());
    const QString appPath = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    for (const char* folder : {"/styles/", "/platforms/", "/sqldrivers/", "/modules/"})
        QCoreApplication::addLibraryPath(appPath + QLatin1String(folder));

    KR_Static::var_AppType = var_IsTerminal ? KR_Static_NS::GUI_TERMINAL : KR_Static_NS::GUI_CLIENT;
    KR_Static::var_Path_App = appPath;
    KR_Static::var_Path_Modules = QStringLiteral("%1/modules").arg(appPath);

    {
        const KR_Registry registry;
        KR_Static::var_AppVersion = func_VersionFromString(registry.func_Text(QStringLiteral("Version")));
        KR_Static::var_QtVersion = func_VersionFromString(registry.func_Text(QStringLiteral("Qt Version")));
        QCoreApplication::setApplicationVersion(func_VersionToString(KR_Static::var_AppVersion));
        const QString appData = QDir::fromNativeSeparators(registry.func_Text(QStringLiteral("AppDataPath")));
        if (!appData.isEmpty() && QFileInfo::exists(appData))
            KR_Static::var_Path_AppData = appData;
    }
    KR_Static::var_Path_SettingsRoot = QStringLiteral("%1/settings").arg(KR_Static::var_Path_AppData);

    QCommandLineParser parser;
    func_SetupCommandLine(parser, application);
    func_CheckCommandLine(parser);
    const QString instance = parser.value(QStringLiteral("instance"));
    const QString subModule = var_IsTerminal ? parser.value(QStringLiteral("submodule")) : QString();
    const QString user = parser.value(QStringLiteral("user"));

    // The person's name is added when the server sends it; until then the
    // name (also the window class and the title of untitled windows) has none.
    QCoreApplication::setApplicationName(func_ProgramTitle(instance, subModule, user, QString()));

    const QString guardName = var_IsTerminal ? QStringLiteral("KR_Terminal_%1_%2_%3").arg(instance, subModule, user)
                                             : QStringLiteral("KR_Client_%1_%2").arg(instance, user);
    KR_InstanceGuard guard(guardName + QStringLiteral("_Sema"), guardName + QStringLiteral("_Memory"));
    if (!guard.func_Acquire()) {
        KR_MessageBox::func_Information(nullptr, func_ProgramName(),
                                        QStringLiteral("The application '%1' already is running")
                                            .arg(QCoreApplication::applicationName()));
        return 1;
    }

    KR_Static::var_Path_Settings = KR_Static::var_Path_SettingsRoot + QLatin1Char('/') + instance;

    const QString startTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    const QString logName = var_IsTerminal ? QStringLiteral("TerminalLog_%1_%2_%3.txt").arg(subModule, user, startTime)
                                           : QStringLiteral("ClientLog_%1_%2.txt").arg(user, startTime);
    KR_Static::var_Path_Logs = KR_Static::var_Path_AppData
                               + (var_IsTerminal ? QStringLiteral("/logs/KR_Terminal_") : QStringLiteral("/logs/KR_Client_"))
                               + instance;
    if (!QDir(KR_Static::var_Path_Logs).exists())
        QDir().mkpath(KR_Static::var_Path_Logs);
    {
        auto logFile = std::make_unique<QFile>(KR_Static::var_Path_Logs + QLatin1Char('/') + logName);
        logFile->open(QIODevice::Append | QIODevice::Text);
        KR_Static::var_LogFile = std::move(logFile);
    }
    qInstallMessageHandler(KR_Static::func_MessageHandler);

    func_LogSessionBanner(true);

    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

#if KR_GUI_TERMINAL
    MainWindow window(instance, subModule, user);
#else
    MainWindow window(instance, user);
#endif
    if (!func_LoadSettings())
        return 1;
    window.func_ConnectToServer();

    QObject::connect(&window, &MainWindow::signal_ClientIsClosed, &application, []() {
        func_LogSessionBanner(false);
        QCoreApplication::exit(0);
    });

    // A stop request (SIGTERM from the service manager, SIGINT from the
    // console) closes the window without asking, through the same shutdown
    // as Program > Exit: socket closed, modules unloaded, closing banner.
    KR_SignalPipe signalPipe;
    QObject::connect(&signalPipe, &KR_SignalPipe::signal_Received, &window, [&window](int) {
        qCInfo(logInfo()).noquote() << QStringLiteral("Stop requested by a signal.");
        window.slot_ForceCloseApplication();
    });
    signalPipe.func_Install({SIGINT, SIGTERM});

    func_ShowMainWindow(window);
    if (pStarted)
        pStarted(window);
    return application.exec();
}
