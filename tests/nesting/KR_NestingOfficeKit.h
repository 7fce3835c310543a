#ifndef KR_NESTINGOFFICEKIT_H
#define KR_NESTINGOFFICEKIT_H

#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

// The office client's module in the test's own process, set up as the
// office program sets it up.
namespace KR_NestingOfficeKit
{
// Points what the module reads at start (its database, program and data
// folders, its settings file) at the schema pSchema, the folder pFolder and
// the settings pSettings; false with pError when the database does not open.
inline bool setStatics(const QTemporaryDir& pFolder, const QString& pSchema, QSettings* pSettings, QString* pError)
{
    if (!KR_TestDb::open(QStringLiteral("MySQL_Default"), pSchema, pError).isOpen())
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
} // namespace KR_NestingOfficeKit

#endif // KR_NESTINGOFFICEKIT_H
