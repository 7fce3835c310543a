/*
 * Module object of a CNC terminal. It handles no commands itself. Initialisation needs a terminal
 * window; the module then clones the module connection and builds its stacked widget inside that
 * window. The machining layer and tap hole diameter models are loaded at start and loaded again
 * after each reconnection to the server.
 */
#include "TovikQuenlow_GUI_CNC.h"

#include "KR_ModuleSettings.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Terminal.h"

#include <QMainWindow>
#include <QStatusBar>

TovikQuenlow_GUI_CNC::TovikQuenlow_GUI_CNC(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                           const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

// Every command, whatever its data or sender, is answered with UNDEFINED.
int TovikQuenlow_GUI_CNC::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    return UNDEFINED;
}

void TovikQuenlow_GUI_CNC::func_ReloadData()
{
    TQuenlow_NS::func_LoadModel_MachiningLayers(this, TQuenlow_NS::LOADER_TERMINAL);
    TQuenlow_NS::func_LoadModel_TapHoleDiameters(this);
}

bool TovikQuenlow_GUI_CNC::func_InicializeModule(QObject* pParent)
{
    QMainWindow* window = TQuenlow_NS::func_TerminalWindow(pParent);
    // Without a terminal window for pParent the module fails to start, and neither the connection
    // nor the window is set up.
    if (!window)
        return false;
    TQuenlow_NS::func_CloneModuleConnection();
    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    return true;
}

bool TovikQuenlow_GUI_CNC::func_SetPLCsInterface() { return true; }

bool TovikQuenlow_GUI_CNC::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL_CNC);
    return true;
}

bool TovikQuenlow_GUI_CNC::func_InicializeData()
{
    TQuenlow_NS::func_LoadModel_MachiningLayers(this, TQuenlow_NS::LOADER_TERMINAL);
    TQuenlow_NS::func_LoadModel_TapHoleDiameters(this);
    // Unlike the client and server modules, the loaded signal is emitted directly, before this
    // method returns.
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_CNC::func_UtilizeModule()
{
    TQuenlow_NS::func_ReleaseModuleData();
    return true;
}

void TovikQuenlow_GUI_CNC::func_ReconnectingServer(bool pConnected)
{
    // A lost connection reloads nothing; only a restored one reloads the models.
    if (pConnected)
        func_ReloadData();
}
