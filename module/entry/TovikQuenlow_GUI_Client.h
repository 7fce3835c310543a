/*
 * Declares the office client module, a KR_ClientModuleBase that holds its pages, docks, status-bar
 * widgets and manifest thread in QPointer fields. Because those fields turn null when Qt destroys
 * the objects, methods check them before use. func_CommandRoute is static and uses no module
 * state, and the signals declared here connect mode selection, dock visibility and the two-step
 * teardown.
 */
#ifndef TOVIKQUENLOW_GUI_CLIENT_H
#define TOVIKQUENLOW_GUI_CLIENT_H

#include "TovikQuenlow_global.h"

#include "KR_ClientModuleBase.h"

#include <QMap>
#include <QPointer>

class Dock_FordersView;
class KR_ModeBase;
class Dock_SlabsStock;
class Mode_Order;
class Mode_Manifest;
class Mode_Nesting;
class Mode_Cutting;
class QAction;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QThread;
class StatusBar_Docks;
class StatusBar_Modes;

// The module object of the office client: page area, docks, menus, status
// bar, shared lookup models and the routing of the server's commands.
class TQUENLOW_EXPORT TovikQuenlow_GUI_Client : public KR_ClientModuleBase
{
    Q_OBJECT

public:
    // Where a server command goes.
    enum CommandRoute
    {
        ROUTE_NONE,
        ROUTE_RELOAD_SLABSTOCK,
        ROUTE_MANIFEST,
        ROUTE_MANIFEST_EMPTY,
        ROUTE_ORDER_RESERVATION,
        ROUTE_NESTING_RESERVATION,
        ROUTE_FOLDERS_ALL,
        ROUTE_FOLDERS_VIEW,
        ROUTE_FOLDERS_LINES,
        ROUTE_NESTING_CANCELSLABS,
        ROUTE_CUTTING,
        ROUTE_FEEDER_REFRESH
    };
    Q_ENUM(CommandRoute)

    TovikQuenlow_GUI_Client(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                            const QString& pDatabase);
    ~TovikQuenlow_GUI_Client() override;

    static CommandRoute func_CommandRoute(int pCommand);

    int func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender) override;
    void func_ReloadData() override;
    bool func_InicializeModule(QObject* pParent) override;
    bool func_SetStaticSettings() override;
    bool func_InicializeData() override;
    // Returns false; completion is reported later through signal_ModuleUnloaded.
    bool func_UtilizeModule() override;
    void func_ReconnectingServer(bool pConnected) override;
    // The order page's unsaved changes are saved or discarded first.
    bool func_MayClose() override;

    // Menus added by func_InicializeMenus, keyed by their titles; released and emptied in
    // slot_UtilizeModule_End.
    QMap<QString, QMenu*> var_Menus;
    QPointer<QStackedWidget> var_StackedWidget;
    QPointer<QWidget> var_NoPage; // current while no page is
    QPointer<Dock_SlabsStock> var_Dock_SlabsStock;
    QPointer<Dock_FordersView> var_Dock_FordersView;
    QPointer<StatusBar_Modes> var_StatusBar_Modes;
    QPointer<StatusBar_Docks> var_StatusBar_Docks;
    QPointer<Mode_Order> var_Mode_Order;
    QPointer<Mode_Manifest> var_Mode_Manifest;
    // The manifest loader's thread, watched during teardown until it is destroyed.
    QPointer<QThread> var_Thread_Manifest;
    QPointer<Mode_Nesting> var_Mode_Nesting;
    QPointer<Mode_Cutting> var_Mode_Cutting;

public slots:
    void slot_SetCurrentTab_ByRequest(QWidget* pPage) override;
    void slot_TriggeredAction_Holidays();
    void slot_TriggeredAction_DxfViewer();
    void slot_TriggeredAction_SlabInfo();
    void slot_SelectedMode(int pMode);
    void slot_Feeder_Refresh();
    void slot_UtilizeModule_End();

signals:
    void signal_SelectMode(int pMode);
    void signal_SetVisible_SlabsStock(bool pVisible);
    void signal_SetVisible_Folders(bool pVisible);
    void signal_StopThread_Manifest();
    // Emitted once all watched threads are destroyed; queued to slot_UtilizeModule_End.
    void signal_AllThreadsStopped();

private:
    void func_InicializeMenus(QMainWindow* pWindow);
    void func_InicializeStatusBar(QMainWindow* pWindow);
    // The action is held as a QPointer because the running process may outlive it.
    void func_RunScript(QPointer<QAction> pAction, const QString& pInterpreter, const QString& pScript);
    void func_StartFoldersTimer(int pCommand);
    // The pages built, in the order of their modes.
    QList<KR_ModeBase*> func_Pages() const;
    // Empty data by default, for commands that carry no payload.
    void func_SendCommand(int pCommand, const QByteArray& pData = QByteArray());
    void func_Started();
    void func_StartThread_Manifest();
};

#endif // TOVIKQUENLOW_GUI_CLIENT_H
