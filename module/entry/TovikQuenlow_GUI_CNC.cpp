/*
 * Drives the CNC terminal module. Initialisation finds the terminal window, clones the module's
 * database connection, adds one Mode_Terminal_CNC screen to the window's stacked widget and
 * forwards the scanner and FTP signals to it. func_InicializeData loads the CNC lookup models and
 * the screen's data, then reports the module loaded; func_ReloadData reloads only the models.
 * func_UtilizeModule finishes and deletes the screen, then releases module data. No command is
 * handled here.
 */
#include "TovikQuenlow_GUI_CNC.h"

#include "KR_ModuleSettings.h"
#include "Mode_Terminal_CNC.h"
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

// Every command is left UNDEFINED.
int TovikQuenlow_GUI_CNC::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    return UNDEFINED;
}

void TovikQuenlow_GUI_CNC::func_ReloadData()
{
    TQuenlow_NS::func_LoadCncTerminalModels(this);
}

bool TovikQuenlow_GUI_CNC::func_InicializeModule(QObject* pParent)
{
    QMainWindow* window = TQuenlow_NS::func_TerminalWindow(pParent);
    // Without a terminal window initialisation fails before anything is built or connected.
    if (!window)
        return false;
    TQuenlow_NS::func_CloneModuleConnection();
    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    var_Mode_Terminal = new Mode_Terminal_CNC(this);
    var_StackedWidget->addWidget(var_Mode_Terminal);
    connect(this, &KR_ClientModuleBase::signal_BarCodeScannerData, var_Mode_Terminal,
            &Mode_Terminal_CNC::slot_BarCodeScannerData);
    // The FTP signals are forwarded signal-to-signal, so the screen re-emits them to its own
    // receivers.
    connect(this, &KR_ClientModuleBase::signal_FTP_ReceivedFile, var_Mode_Terminal, &KR_ModeBase::signal_FTP_ReceivedFile);
    connect(this, &KR_ClientModuleBase::signal_FTP_Error, var_Mode_Terminal, &KR_ModeBase::signal_FTP_Error);
    connect(this, &KR_ClientModuleBase::signal_FTP_Progress, var_Mode_Terminal, &KR_ModeBase::signal_FTP_Progress);
    TQuenlow_NS::func_FitTerminalWindow(window);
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
    TQuenlow_NS::func_LoadCncTerminalModels(this);
    // Checked because initialisation can fail before the screen exists.
    if (var_Mode_Terminal)
        var_Mode_Terminal->func_LoadData();
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_CNC::func_UtilizeModule()
{
    if (var_Mode_Terminal) {
        // The screen is told to finish its work before it is deleted.
        var_Mode_Terminal->func_UtilizeMode();
        delete var_Mode_Terminal.data();
    }
    TQuenlow_NS::func_ReleaseModuleData();
    return true;
}

void TovikQuenlow_GUI_CNC::func_ReconnectingServer(bool pConnected)
{
    // Requests sent over the connection before are never answered; none
    // goes out until the server has accepted the terminal again.
    if (var_Mode_Terminal)
        var_Mode_Terminal->func_ReconnectingServer(pConnected);
    // The lookup models are reloaded by the acceptance that follows
    // (func_ReloadData), once: not here as well.
}
