#ifndef KR_MODEBASE_H
#define KR_MODEBASE_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QWidget>

class QAction;

// Base of every screen of a GUI module: a widget that starts disabled, owns a
// toolbar and sends its module commands and progress through its module.
class KR_LIBRARY_EXPORT KR_ModeBase : public QWidget
{
    Q_OBJECT

public:
    explicit KR_ModeBase(QObject* pModule);
    ~KR_ModeBase() override;

public slots:
    // Every action triggered on the toolbar; the default disables it.
    virtual void slot_ToolbarActionTriggered(QAction* pAction);

public:
    // Clean-up when the module is unloaded.
    virtual void func_UtilizeMode();
    // Reads the screen's settings and builds its content.
    virtual void func_InicializeMode();
    // Enables or disables the screen and its toolbar.
    virtual void func_SetEnabled(bool pEnabled);

    // Initialises the screen, then enables it (the toolbar keeps its state).
    void func_LoadData();
    QToolBar* func_GetToolBar() const { return var_ToolBar; }
    void func_ToolBar_SetVisible(bool pVisible);

protected:
    // Placed into the main window by the module; it may be destroyed with it.
    QPointer<QToolBar> var_ToolBar;

signals:
    void signal_SendSocketData(int pCommand, QByteArray pData);
    void signal_SetMeAsCurrent(QWidget* pMe);
    void signal_ProgressBar_Start(QString pModuleName, int pMaxValue);
    void signal_ProgressBar_SetValue(QString pModuleName, int pValue);
    void signal_ProgressBar_AddValue(QString pModuleName, int pValue);
    void signal_ProgressBar_Stop(QString pModuleName);
    // A request of this screen got no answer in time.
    void signal_ServerNotAnswering();
    // A request of this screen has waited for its answer for a moment (true),
    // or that wait ended (false).
    void signal_ServerWaiting(bool pWaiting);
    void signal_FTP_Error(QByteArray& pMsg);
    void signal_FTP_ReceivedFile(QString& pFileName, QByteArray& pData);
    // A file offered by the server arrives: pReceived of its pSize bytes are in.
    void signal_FTP_Progress(QString pFileName, qint64 pReceived, qint64 pSize);
};

#endif // KR_MODEBASE_H
