#ifndef KR_NESTINGOFFICEKIT_H
#define KR_NESTINGOFFICEKIT_H

#include "KR_BoxRecorder.h"
#include "KR_MessageBox.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "Mode_Nesting.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The office client's module in the test's own process, set up as the
// office program sets it up.
namespace KR_NestingOfficeKit
{
// The tests' own connection to the schema, which sets up and inspects what
// the module does under the office account.
inline QSqlDatabase inspection() { return QSqlDatabase::database(QStringLiteral("NestingKit_Inspection")); }

// Points what the module reads at start (its database, program and data
// folders, its settings file) at the schema pSchema, the folder pFolder and
// the settings pSettings; false with pError when the database does not open.
// The module's connection is the office client's, under its account.
inline bool setStatics(const QTemporaryDir& pFolder, const QString& pSchema, QSettings* pSettings, QString* pError)
{
    if (!KR_TestDb::openAsOffice(QStringLiteral("MySQL_Default"), pSchema, pError).isOpen()
        || !KR_TestDb::open(QStringLiteral("NestingKit_Inspection"), pSchema, pError).isOpen())
        return false;
    TQuenlow_NS::var_DatabaseName = pSchema;
    KR_Static::var_Path_App = pFolder.filePath(QStringLiteral("app"));
    KR_Static::var_Path_AppData = pFolder.filePath(QStringLiteral("appdata"));
    QDir().mkpath(KR_Static::var_Path_AppData);
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), pSettings);
    return true;
}

// A new office client module for the main window pWindow, which gets the
// Help menu the module adds its entries to.
inline TovikQuenlow_GUI_Client* newModule(QMainWindow* pWindow)
{
    QMenu* help = pWindow->menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("var_Menu_Help"));
    return new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT,
                                       TQuenlow_NS::var_DatabaseName);
}
// Tomorrow's demo parts that have drawings, and today's part on the
// "NOT NESTED" slab: the ones the demo's returned nesting holds.
inline Nesting::KR_MAP_MANIFESTS demoParts()
{
    const QDate today = QDate::currentDate();
    Nesting::KR_MAP_MANIFESTS map;
    map[today.addDays(1)][QStringLiteral("100250")] = QStringList{"A", "U1"};
    map[today.addDays(1)][QStringLiteral("100251")] = QStringList{"A"};
    map[today][QStringLiteral("100242")] = QStringList{"A"};
    return map;
}

// Hands the next frame of pCommand that pPeer receives to pModule, as the
// office program does; false when none came.
inline bool deliver(KR_ServerTestKit::TestPeer& pPeer, TovikQuenlow_GUI_Client* pModule, int pCommand)
{
    auto frame = pPeer.nextOf(pCommand, 30000);
    if (frame)
        pModule->func_ExecuteCommand(frame->command, frame->data, -1);
    return bool(frame);
}

// The recorded boxes as "title: text", a line each.
inline QString boxTexts(const QList<KR_BoxRecorder::Box>& pBoxes)
{
    QStringList texts;
    for (const KR_BoxRecorder::Box& box : pBoxes)
        texts << box.title + QStringLiteral(": ") + box.text;
    return texts.join(QLatin1Char('\n'));
}

// Starts the server program of pInstance on the schema pDatabase, reached on
// the local port pDbPort when one is given (a proxy's); false with its
// console text when it does not come to listen.
inline bool startServer(std::unique_ptr<KR_ServerTestKit::ServerRun>& pServer, const QString& pInstance,
                        const QString& pDatabase, QString* pError, int pDbPort = 0)
{
    pServer = std::make_unique<KR_ServerTestKit::ServerRun>();
    pServer->instance = pInstance;
    pServer->database = pDatabase;
    if (pDbPort > 0) {
        pServer->dbHost = QStringLiteral("127.0.0.1");
        pServer->dbPort = pDbPort;
    }
    pServer->writeFiles();
    if (pServer->start() && pServer->waitListening() != 0)
        return true;
    *pError = pServer->consoleText();
    return false;
}

// Ends what the set-up started: the page's nesting session, the module and
// its window, the message seam's handler and the server.
inline void tearDown(std::unique_ptr<TovikQuenlow_GUI_Client>& pModule, QMainWindow* pWindow,
                     std::unique_ptr<KR_ServerTestKit::ServerRun>& pServer)
{
    if (Mode_Nesting* page = pModule ? pModule->var_Mode_Nesting.data() : nullptr) {
        page->func_ClearNesting();
        page->func_UtilizeMode();
    }
    pModule.reset();
    delete pWindow;
    KR_MessageBox::func_SetHandler({});
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    if (pServer)
        pServer->kill();
}
} // namespace KR_NestingOfficeKit

#endif // KR_NESTINGOFFICEKIT_H
