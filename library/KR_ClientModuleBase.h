#ifndef KR_CLIENTMODULEBASE_H
#define KR_CLIENTMODULEBASE_H

#include "KR_ModuleBase.h"

class QWidget;

// A module object of a GUI program (one per module).
class KR_LIBRARY_EXPORT KR_ClientModuleBase : public KR_ModuleBase
{
    Q_OBJECT

public:
    // Also registers the module fonts with the application's font database.
    KR_ClientModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                        const QString& pDatabase);

public slots:
    // A screen asks to be shown.
    virtual void slot_SetCurrentTab_ByRequest(QWidget* pPage);

public:
    // False when the server connection is lost, true when it is back.
    virtual void func_ReconnectingServer(bool pConnected);
    // Asked before the user's close of the program goes on; false keeps the
    // program open (the module has said why). The default agrees.
    virtual bool func_MayClose();

signals:
    void signal_ProgressBar_Start(QString pModuleName, int pMaxValue);
    void signal_ProgressBar_SetValue(QString pModuleName, int pValue);
    void signal_ProgressBar_AddValue(QString pModuleName, int pValue);
    void signal_ProgressBar_Stop(QString pModuleName);
    void signal_BarCodeScannerData(QByteArray& pData);
    void signal_FTP_ReceivedFile(QString& pFileName, QByteArray& pData);
    void signal_FTP_Error(QByteArray& pMsg);
    // A file offered by the server arrives: pReceived of its pSize bytes are in.
    void signal_FTP_Progress(QString pFileName, qint64 pReceived, qint64 pSize);
    // A screen's request got no answer in time.
    void signal_ServerNotAnswering();
    // A screen waits for the server's answer (true), or no longer (false).
    void signal_ServerWaiting(bool pWaiting);
};

#endif // KR_CLIENTMODULEBASE_H
