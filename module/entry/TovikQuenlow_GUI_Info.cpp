/*
 * A terminal module with a single Mode_Terminal_Info page. Initialisation puts the page in the
 * stack, shows its toolbar and fits the window; data initialisation loads the page and then
 * reports the module loaded. Commands are ignored. Teardown lets the page release its data and
 * deletes it before the shared module data is released.
 */
#include "TovikQuenlow_GUI_Info.h"

#include "KR_ModuleSettings.h"
#include "Mode_Terminal_Info.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Terminal.h"

#include <QMainWindow>
#include <QStatusBar>

TovikQuenlow_GUI_Info::TovikQuenlow_GUI_Info(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                           const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

int TovikQuenlow_GUI_Info::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    return UNDEFINED;
}

void TovikQuenlow_GUI_Info::func_ReloadData()
{
}

bool TovikQuenlow_GUI_Info::func_InicializeModule(QObject* pParent)
{
    // Returns false, building nothing, when func_TerminalWindow finds no window for the parent.
    QMainWindow* window = TQuenlow_NS::func_TerminalWindow(pParent);
    if (!window)
        return false;
    TQuenlow_NS::func_CloneModuleConnection();
    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    var_Mode_Terminal = new Mode_Terminal_Info(this);
    var_StackedWidget->addWidget(var_Mode_Terminal);
    window->addToolBar(Qt::TopToolBarArea, var_Mode_Terminal->func_GetToolBar());
    // The only page, so its toolbar is made visible once and never switched.
    var_Mode_Terminal->func_ToolBar_SetVisible(true);
    TQuenlow_NS::func_FitTerminalWindow(window);
    return true;
}

bool TovikQuenlow_GUI_Info::func_SetPLCsInterface() { return true; }

bool TovikQuenlow_GUI_Info::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL);
    return true;
}

bool TovikQuenlow_GUI_Info::func_InicializeData()
{
    if (var_Mode_Terminal)
        var_Mode_Terminal->func_LoadData();
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_Info::func_UtilizeModule()
{
    if (var_Mode_Terminal) {
        var_Mode_Terminal->func_UtilizeMode();
        // Deleted directly rather than later, so the page is gone before func_ReleaseModuleData
        // runs.
        delete var_Mode_Terminal.data();
    }
    TQuenlow_NS::func_ReleaseModuleData();
    return true;
}

void TovikQuenlow_GUI_Info::func_ReconnectingServer(bool pConnected)
{
    if (pConnected)
        func_ReloadData();
}
