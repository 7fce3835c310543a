#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "KR_Static_NS.h"
#include "ui_MainWindow.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class KR_ClientModuleBase;
class KR_Status;
class KR_TcpSocketStatus;
class KR_Thread_Scanner;
class KR_Updater;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QThread;

// One entry of the module list, in the order of the server's ModuleList.
struct ModuleRecord
{
    QString name;
    QString parameter;
    QSharedPointer<KR_ClientModuleBase> module;
};

// The one window of a GUI program: server connection, module list, relays
// between socket, scanner and modules, progress bar, shutdown, version check.
class MainWindow : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT

public:
#if KR_GUI_TERMINAL
    MainWindow(QString pInstance, QString pSubModule, QString pUser);
#else
    MainWindow(QString pInstance, QString pUser);
#endif
    ~MainWindow() override;

    // Creates and starts the client socket; always true.
    bool func_ConnectToServer();
    void func_SendToModules(int pCommand, QByteArray pData);
    void func_ExecuteAppCommand(int pCommand, QByteArray pData);
    void func_ReadConnectionData(QByteArray pData);
    bool func_SetMySQLConnection(QString pHost, int pPort, QString pUser, QString pPassword, QString pDatabase);
    // Loads the next module that is not loaded (or enables the window when none is left).
    void func_LoadModules();
    KR_ClientModuleBase* func_LoadLibModule(QString pName, QString& pLastError, QString& pParameter);

    QString var_Instance;
#if KR_GUI_TERMINAL
    QString var_SubModule;
#endif
    QString var_User;
    int var_CloseState = 0;
    QList<ModuleRecord> var_ModulesList;
    QPointer<KR_Updater> var_Updater;
    KR_TcpSocketStatus* var_TcpSocketStatus = nullptr;
    QProgressBar* var_ProgressBar = nullptr;
    KR_Status* var_Status = nullptr;

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    // The terminal's sub-module; empty in the client.
    QString func_SubModule() const;
    void func_CreateStatusBar();
    void func_CreateScannerThread();
#if !KR_GUI_TERMINAL
    void func_ConnectActions();
#endif
    // Closes the lost-connection dialog, when one is up.
    void func_CloseLostConnection();
    void func_ModuleLoaded(int pIndex, KR_ClientModuleBase* pModule, bool pLoaded);
    void func_ModuleUnloaded(QString pModuleName);
    void func_ReadVersionReply(QNetworkReply* pReply, const std::shared_ptr<QVariantMap>& pMap);
    void func_VersionCheckFinished(QNetworkReply* pReply, const std::shared_ptr<QVariantMap>& pMap,
                                   QNetworkAccessManager* pManager, const QString& pUrl);

    // The shutdown has started; a further close request is refused.
    bool var_ShutdownRunning = false;
    // Connected, at the start or again after a lost connection, and not
    // accepted yet: the server drops the modules' commands until then, so
    // the window stays disabled under the dialog and the modules are told
    // the connection is back only then.
    bool var_AwaitingAcceptance = false;
    // The server has accepted the program on the connection it has now.
    bool var_AcceptedHere = false;
    // The server has refused the program on the connection it has now (its
    // log-in or its version): the socket does not try again after it.
    bool var_RefusedHere = false;
    // What the lost-connection dialog says when a connection ends; empty:
    // its own "No connection with the server".
    QString var_DisconnectedText;
    QPointer<QThread> var_ScannerThread;
    QPointer<KR_Thread_Scanner> var_Scanner;

signals:
    void signal_ClientIsClosed();
    void signal_CloseClient_Begin();
    void signal_CloseTcpSocket(int pSocketDescriptor = -1);
    void signal_SendSocketData(int pCommand, QByteArray pData,
                               KR_Static_NS::DataReceivers pReceivers = KR_Static_NS::DataReceivers());
    void signal_EmptyConnectionsList();
    void signal_EmptyModulesList();
    void signal_UnloadModule(QString pModuleName);
    void signal_BarCodeScannerData(QByteArray& pData);
    void signal_BarCodeScannerFinished();
    void signal_SerialPort_Open(QString pPortName);
    void signal_SerialPort_Close();
    void signal_SerialPort_Locked(bool pLocked);
    void signal_FTP_ReceivedFile(QString& pFileName, QByteArray& pData);
    void signal_FTP_Error(QByteArray& pMsg);
    void signal_FTP_Progress(QString pFileName, qint64 pReceived, qint64 pSize);

public slots:
    void slot_CloseClient_Begin();
    void slot_CloseClient_UnloadModules();
    void slot_CloseClient_End();
    void slot_ForceCloseApplication();
#if !KR_GUI_TERMINAL
    void slot_Triggered_Documentation();
#endif
    void slot_Triggered_CheckUpdates();
    void slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender);
    void slot_SocketData(int pCommand, QByteArray pData, int pSender);
    void slot_SocketError(int pSocketError, int pSender);
    // A connection could not be made.
    void slot_ServerUnreachable();
    void slot_ReceivedScannerData(QByteArray pDataArray);
    void slot_SPortStatusChanged(int pStatus, QString pError);
    void slot_ProgressBar_Start(QString pModuleName, int pMaxValue);
    void slot_ProgressBar_Stop(QString pModuleName);
    void slot_ProgressBar_SetValue(QString pModuleName, int pValue);
    void slot_ProgressBar_AddValue(QString pModuleName, int pValue);
};

#endif // MAINWINDOW_H
