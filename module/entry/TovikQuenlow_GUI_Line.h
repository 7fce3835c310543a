#ifndef TOVIKQUENLOW_GUI_LINE_H
#define TOVIKQUENLOW_GUI_LINE_H

#include "TovikQuenlow_global.h"

#include "KR_ClientModuleBase.h"
#include "KR_StatusLine.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

class Mode_Terminal_Line;

// The module object of a cutting-line terminal.
class TQUENLOW_EXPORT TovikQuenlow_GUI_Line : public KR_ClientModuleBase
{
    Q_OBJECT

public:
    TovikQuenlow_GUI_Line(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);

    int func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender) override;
    void func_ReloadData() override;
    // Defines the module connection and builds the window; false without a main window.
    bool func_InicializeModule(QObject* pParent) override;
    bool func_SetPLCsInterface() override;
    // Reads the module statics of a terminal.
    bool func_SetStaticSettings() override;
    // Loads the module's lookup models and reports the module loaded before it returns.
    bool func_InicializeData() override;
    // Releases the connection and the lookup registry; the unload is reported at once.
    bool func_UtilizeModule() override;
    void func_ReconnectingServer(bool pConnected) override;

    QPointer<QStackedWidget> var_StackedWidget;
    // The page; released with the module.
    QPointer<Mode_Terminal_Line> var_Mode_Terminal;

    // The caption "Last To PLC:" and the name of the last program sent.
    QPointer<QLabel> var_Label_LastToPLC;
    QPointer<KR_StatusLine> var_Label_LastProgram;

    // Shows the name of the last program sent to the machine.
    void func_SetLastProgramToPLC(const QString& pProgram);
};

#endif // TOVIKQUENLOW_GUI_LINE_H
