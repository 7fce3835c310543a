#include "KR_Server.h"
#include "KR_ShutdownBound.h"
#include "KR_SignalPipe.h"

#include "CMDs.h"
#include "KR_InstanceGuard.h"
#include "KR_Logging.h"
#include "KR_Registry.h"
#include "KR_Static.h"

#include <QAbstractSocket>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace
{
const int var_BannerWidth = 74;
// The longest an orderly shutdown may take before the process simply ends.
const int var_ShutdownBoundMs = 30000;

QCommandLineOption func_InstanceOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("i"), QStringLiteral("instance")},
                              QStringLiteral("Executes the KR_Server instance with the given name."),
                              QStringLiteral("name"));
}

// Console text before the message handler is installed.
void func_Console(const QString& pText)
{
    std::fprintf(stderr, "%s\n", pText.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

void func_SetupCommandLine(QCommandLineParser& pParser, QCoreApplication* pApplication)
{
    pParser.setApplicationDescription(QStringLiteral("Description: Main server of the system."));
    pParser.addHelpOption();
    pParser.addVersionOption();
    pParser.addOption(func_InstanceOption());
    pParser.process(*pApplication);
}

void func_CheckCommandLine(QCommandLineParser& pParser)
{
    if (pParser.optionNames().isEmpty()) {
        func_Console(QStringLiteral("Error: Must specify an argument."));
        pParser.showHelp(1);
    }
    if (pParser.value(QStringLiteral("i")).isEmpty()) {
        func_Console(QStringLiteral("Error: Invalid format argument. Must be an instance name"));
        pParser.showHelp(1);
    }
}

// Every connection holds two descriptors (its socket and its thread's event
// loop): the soft limit is raised to the hard one.
void func_RaiseDescriptorLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Hundreds of connection threads spread over a few malloc arenas: with one
// arena per thread and core the heap keeps growing by fragmentation.
void func_LimitMallocArenas()
{
#ifdef M_ARENA_MAX
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 4);
#endif
}

// With TZ unset the C library looks at /etc/localtime again on every
// local-time conversion (each client record, each log line); naming that
// same file keeps local time as it is and reads the zone once.
void func_PinLocalTimeZone()
{
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

// Runs in the main thread (the signal pipe's notifier), never in the handler.
void func_SignalHandler(int)
{
    QCoreApplication::setOrganizationName(QStringLiteral("A"));
}

int main(int argc, char** argv)
{
    func_PinLocalTimeZone();
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<CMDs::AppCMD>("CMDs::AppCMD");
    qRegisterMetaType<CMDs::AppCMD>("KR_TcpSocket::AppCMD");

    func_RaiseDescriptorLimit();
    func_LimitMallocArenas();
    // Qt's own event loop rather than GLib's: with a thread per connection it
    // wakes a connection's thread faster and keeps less memory per thread.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));

    const QString appFolder = QCoreApplication::applicationDirPath();
    for (const char* folder : {"/styles/", "/platforms/", "/sqldrivers/", "/modules/"})
        QCoreApplication::addLibraryPath(appFolder + QLatin1String(folder));

    KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
    KR_Static::var_Path_App = appFolder;
    KR_Static::var_Path_Modules = QDir::fromNativeSeparators(QStringLiteral("%1/modules").arg(appFolder));

    {
        const KR_Registry registry;
        KR_Static::var_AppVersion = func_VersionFromString(registry.func_Text(QStringLiteral("Version")));
        KR_Static::var_QtVersion = func_VersionFromString(registry.func_Text(QStringLiteral("Qt Version")));
        QCoreApplication::setApplicationVersion(func_VersionToString(KR_Static::var_AppVersion));
        const QString appData =
            QDir::fromNativeSeparators(registry.func_Text(QStringLiteral("AppDataPath")));
        if (!appData.isEmpty() && QFileInfo::exists(appData))
            KR_Static::var_Path_AppData = appData;
    }
    KR_Static::var_Path_SettingsRoot = KR_Static::var_Path_AppData + QStringLiteral("/settings");

    QCommandLineParser parser;
    func_SetupCommandLine(parser, &application);
    func_CheckCommandLine(parser);
    const QString instance = parser.value(QStringLiteral("i"));

    KR_InstanceGuard guard(QStringLiteral("KR_Server_%1_Sema").arg(instance),
                           QStringLiteral("KR_Server_%1_Memory").arg(instance));
    if (!guard.func_Acquire()) {
        func_Console(QStringLiteral("The application '%1' already is running").arg(QCoreApplication::applicationName()));
        return 1;
    }

    // Built in one step each: the instance name is not read as a template.
    KR_Static::var_Path_Settings = KR_Static::var_Path_SettingsRoot + QLatin1Char('/') + instance;
    KR_Static::var_Path_Logs = KR_Static::var_Path_AppData + QStringLiteral("/logs/KR_Client_") + instance;
    const QString logName = QStringLiteral("ServerLog_") + instance + QLatin1Char('_')
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                            + QStringLiteral(".txt");
    QDir().mkpath(KR_Static::var_Path_Logs);
    KR_Static::var_LogFile = std::make_unique<QFile>(KR_Static::var_Path_Logs + QLatin1Char('/') + logName);
    KR_Static::var_LogFile->open(QIODevice::Append | QIODevice::Text);

    qInstallMessageHandler(&KR_Static::func_MessageHandler);

    qCInfo(logInfo).noquote() << QString(var_BannerWidth, QLatin1Char('='));
    qCInfo(logInfo).noquote() << QStringLiteral("= START SESSION ").leftJustified(var_BannerWidth, QLatin1Char('='));
    qCInfo(logInfo).noquote() << QString(var_BannerWidth, QLatin1Char('~'));

    // Outlives the server object: its destruction is bounded too.
    KR_ShutdownBound shutdownBound(var_ShutdownBoundMs);
    KR_Server server(&application, instance);
    QObject::connect(&application, &QCoreApplication::organizationNameChanged, &application,
                     [&shutdownBound] { shutdownBound.func_Begin(); });
    QObject::connect(&application, &QCoreApplication::organizationNameChanged, &server,
                     &KR_Server::slot_UtilizeServer_Begin);

    KR_SignalPipe signalPipe;
    QObject::connect(&signalPipe, &KR_SignalPipe::signal_Received, &application, &func_SignalHandler);
    signalPipe.func_Install({SIGINT, SIGILL, SIGTERM, SIGABRT});

    QObject::connect(&server, &KR_Server::signal_ServerIsClosed, &application, [&server] {
        qCInfo(logInfo).noquote() << QString(var_BannerWidth, QLatin1Char('~'));
        qCInfo(logInfo).noquote() << QStringLiteral("= END SESSION ").leftJustified(var_BannerWidth, QLatin1Char('='));
        qCInfo(logInfo).noquote() << QString(var_BannerWidth, QLatin1Char('='));
        QCoreApplication::exit(server.func_ExitCode());
    });

    if (!server.func_ValidateServer())
        return 1;
    return application.exec();
}
