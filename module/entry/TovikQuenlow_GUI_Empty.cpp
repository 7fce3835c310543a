/*
 * A terminal module with no pages: initialisation clones the module connection and builds the
 * terminal window with its page stack. It ignores every command and loads nothing, reports itself
 * loaded as soon as data initialisation runs, and on teardown releases the shared module data.
 */
#include "TovikQuenlow_GUI_Empty.h"

#include "KR_ModuleSettings.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Terminal.h"

#include <QMainWindow>
#include <QStatusBar>

TovikQuenlow_GUI_Empty::TovikQuenlow_GUI_Empty(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                           const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

int TovikQuenlow_GUI_Empty::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    return UNDEFINED;
}

void TovikQuenlow_GUI_Empty::func_ReloadData()
{
}

bool TovikQuenlow_GUI_Empty::func_InicializeModule(QObject* pParent)
{
    // Returns false, building nothing, when func_TerminalWindow finds no window for the parent.
    QMainWindow* window = TQuenlow_NS::func_TerminalWindow(pParent);
    if (!window)
        return false;
    TQuenlow_NS::func_CloneModuleConnection();
    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    return true;
}

bool TovikQuenlow_GUI_Empty::func_SetPLCsInterface() { return true; }

bool TovikQuenlow_GUI_Empty::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL);
    return true;
}

bool TovikQuenlow_GUI_Empty::func_InicializeData()
{
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_Empty::func_UtilizeModule()
{
    // Teardown finishes at once and returns true.
    TQuenlow_NS::func_ReleaseModuleData();
    return true;
}

void TovikQuenlow_GUI_Empty::func_ReconnectingServer(bool pConnected)
{
    // On reconnect it calls func_ReloadData, which does nothing here.
    if (pConnected)
        func_ReloadData();
}
