/*
 * Builds and runs the module object of a cutting-line terminal: it fills the terminal main window
 * with a Mode_Terminal_Line page, its toolbar and a status-bar readout of the last program sent to
 * the PLC. Base-class signals for the barcode scanner and FTP transfers are relayed to the page,
 * and the page's last-program report comes back to the status bar. var_Mode_Terminal is a QPointer
 * that is set only in func_InicializeModule and cleared by the delete in func_UtilizeModule, so
 * every other method checks it and leaves the page alone outside that span. func_InicializeData
 * loads the page's data only once the page exists.
 */
#include "TovikQuenlow_GUI_Line.h"

#include "KR_ModuleSettings.h"
#include "Mode_Terminal_Line.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Terminal.h"

#include <QMainWindow>
#include <QStatusBar>

TovikQuenlow_GUI_Line::TovikQuenlow_GUI_Line(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                           const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

// Only the move-program-to-backup answer is handled, and only while the page exists; its payload
// is trimmed before the page sees it. Every command returns 0 whether it was handled or not.
int TovikQuenlow_GUI_Line::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pSender)
    if (pCommand == TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP && var_Mode_Terminal)
        var_Mode_Terminal->func_MoveProgramToBackup_Answer(pData.trimmed());
    return 0;
}

void TovikQuenlow_GUI_Line::func_ReloadData()
{
    // Reloads the slabs-stock lookup model with the terminal loader; unlike func_InicializeData,
    // the page's own data is not reloaded here.
    TQuenlow_NS::func_LoadModel_SlabsStock(this, TQuenlow_NS::LOADER_TERMINAL);
}

bool TovikQuenlow_GUI_Line::func_InicializeModule(QObject* pParent)
{
    // Without a terminal main window nothing is built or connected, and initialisation reports
    // failure.
    QMainWindow* window = TQuenlow_NS::func_TerminalWindow(pParent);
    if (!window)
        return false;
    TQuenlow_NS::func_CloneModuleConnection();
    var_StackedWidget = TQuenlow_NS::func_BuildTerminalWindow(window);
    QStatusBar* bar = window->statusBar();
    var_Label_LastToPLC = new QLabel(bar);
    // A program's name is a file's: the label shows what fits of it.
    var_Label_LastProgram = new KR_StatusLine(bar);
    // The caption is italic and one point below the default size, while the value below is bold,
    // so the two read as label and value.
    QFont caption = var_Label_LastToPLC->font();
    caption.setItalic(true);
    caption.setPointSize(caption.pointSize() - 1);
    var_Label_LastToPLC->setFont(caption);
    var_Label_LastToPLC->setText(QStringLiteral("Last To PLC:"));
    QFont value = var_Label_LastProgram->font();
    value.setWeight(QFont::Bold);
    var_Label_LastProgram->setFont(value);
    // Positions 0 and 1 put the caption before the value at the start of the permanent area;
    // stretch 0 keeps both at their size hint.
    bar->insertPermanentWidget(0, var_Label_LastToPLC, 0);
    bar->insertPermanentWidget(1, var_Label_LastProgram, 0);

    // The page is parented to this module and added to the stacked widget that
    // func_BuildTerminalWindow returned.
    var_Mode_Terminal = new Mode_Terminal_Line(this);
    var_StackedWidget->addWidget(var_Mode_Terminal);
    window->addToolBar(Qt::TopToolBarArea, var_Mode_Terminal->func_GetToolBar());
    var_Mode_Terminal->func_ToolBar_SetVisible(true);
    // These connections forward each module signal to the page's signal of the same name, so the
    // page receives scanner and FTP events without knowing about the module.
    connect(this, &KR_ClientModuleBase::signal_BarCodeScannerData, var_Mode_Terminal,
            &Mode_Terminal_Line::signal_BarCodeScannerData);
    connect(this, &KR_ClientModuleBase::signal_FTP_ReceivedFile, var_Mode_Terminal, &KR_ModeBase::signal_FTP_ReceivedFile);
    connect(this, &KR_ClientModuleBase::signal_FTP_Error, var_Mode_Terminal, &KR_ModeBase::signal_FTP_Error);
    connect(this, &KR_ClientModuleBase::signal_FTP_Progress, var_Mode_Terminal, &KR_ModeBase::signal_FTP_Progress);
    // The page reports each program sent to the PLC back here, and the name ends up in the bold
    // status-bar label.
    connect(var_Mode_Terminal, &Mode_Terminal_Line::signal_LastProgramToPLC, this,
            [this](QString& pPrgName) { func_SetLastProgramToPLC(pPrgName); });
    // Called last, once the page, its toolbar and the status-bar widgets are in place.
    TQuenlow_NS::func_FitTerminalWindow(window);
    return true;
}

// No PLC interface is set up for this module; the step always succeeds.
bool TovikQuenlow_GUI_Line::func_SetPLCsInterface() { return true; }

bool TovikQuenlow_GUI_Line::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL);
    return true;
}

bool TovikQuenlow_GUI_Line::func_InicializeData()
{
    TQuenlow_NS::func_LoadModel_SlabsStock(this, TQuenlow_NS::LOADER_TERMINAL);
    if (var_Mode_Terminal)
        var_Mode_Terminal->func_LoadData();
    // Emitted on every call, even when no page exists to load data into.
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_Line::func_UtilizeModule()
{
    // The page is told to release its resources before it is deleted; deleting through the
    // QPointer leaves var_Mode_Terminal null for any later call.
    if (var_Mode_Terminal) {
        var_Mode_Terminal->func_UtilizeMode();
        delete var_Mode_Terminal.data();
    }
    // The module data is released whether or not a page existed.
    TQuenlow_NS::func_ReleaseModuleData();
    return true;
}

void TovikQuenlow_GUI_Line::func_ReconnectingServer(bool pConnected)
{
    // Requests sent over the connection before are never answered; none
    // goes out until the server has accepted the terminal again.
    if (var_Mode_Terminal)
        var_Mode_Terminal->func_ReconnectingServer(pConnected);
    // The lookup models are reloaded by the acceptance that follows
    // (func_ReloadData), once: not here as well.
}

void TovikQuenlow_GUI_Line::func_SetLastProgramToPLC(const QString& pProgram)
{
    // The label belongs to the status bar, so the QPointer check covers a status bar that was
    // destroyed first.
    if (var_Label_LastProgram)
        var_Label_LastProgram->func_SetText(pProgram);
}
