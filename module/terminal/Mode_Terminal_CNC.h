#ifndef MODE_TERMINAL_CNC_H
#define MODE_TERMINAL_CNC_H

#include "TovikQuenlow_global.h"

#include "KR_ModeBase.h"
#include "KR_TerminalRequests.h"
#include "KR_ScannerOrderData.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QFrame;
class QGraphicsView;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class KR_AnswerWait;
class KR_DxfR12_Tovik;

QT_BEGIN_NAMESPACE
namespace Ui
{
// The CNC terminal's form, built in code.
class TQUENLOW_EXPORT Ui_Mode_Terminal_CNC
{
public:
    QScrollArea* scrollArea = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* var_ScannedData = nullptr;
    QPushButton* var_Button_Exec = nullptr;
    QLabel* var_Error = nullptr;
    QGroupBox* var_GBox_Mode = nullptr;
    QLineEdit* var_LEdit_Manifest = nullptr;
    QLineEdit* var_LEdit_Order = nullptr;
    QLineEdit* var_LEdit_Part = nullptr;
    QLineEdit* var_LEdit_Type = nullptr;
    QLineEdit* var_LEdit_SKU = nullptr;
    QLineEdit* var_LEdit_Lenght = nullptr;
    QLineEdit* var_LEdit_Width = nullptr;
    QLineEdit* var_LEdit_Thick = nullptr;
    QLineEdit* var_LEdit_Objects = nullptr;
    QLineEdit* var_LEdit_ProdPath = nullptr;
    QFrame* frame = nullptr;
    QPushButton* var_Button_ResizeDXF = nullptr;
    QGraphicsView* var_GView = nullptr;

    void setupUi(QWidget* pForm);
};
class Mode_Terminal_CNC : public Ui_Mode_Terminal_CNC
{
};
} // namespace Ui
QT_END_NAMESPACE

// The screen of a CNC machine terminal: a scanned part is looked up, its
// drawing and program are fetched from the server into the machine's local
// folders and, for an INTERMAC machine, a job list names the program to run.
class TQUENLOW_EXPORT Mode_Terminal_CNC : public KR_ModeBase, public Ui::Mode_Terminal_CNC
{
    Q_OBJECT

public:
    enum Brand
    {
        INTERMAC = 0,
        CMS = 1
    };
    Q_ENUM(Brand)

    explicit Mode_Terminal_CNC(QObject* parent);
    ~Mode_Terminal_CNC() override;

    void func_UtilizeMode() override;
    void func_InicializeMode() override;

    // Looks the scanned part up; false when the connection does not open
    // (a warning box) or no part matches the code (said in the error label).
    bool func_LookupScannedPart(const QString& pCode, BarCodeScanner::OrderData& pData);
    // What the terminal says of an order's suspension; empty for NONE or none.
    static QString func_SuspensionText(const QString& pOrder, const QString& pStatus, const QString& pUser,
                                       const QString& pDetails);
    // Shows a drawing held in memory; nothing for empty or unreadable bytes.
    void func_ShowDxfData(QByteArray& pData);
    // The job-list end of an INTERMAC transfer.
    void func_CreateJobList(const QVariantList& pCheck, const QString& pFolder, const QString& pFileName,
                            const BarCodeScanner::OrderData& pData);

    // The check list of a received program: name, origin, whether it holds "-1.#IND".
    static QVariantList func_CheckProgram(const QString& pFileName, const QByteArray& pData);
    // The job-list line, ended with CR LF.
    static QByteArray func_JobListLine(const QVariantList& pCheck, const BarCodeScanner::OrderData& pData);
    // The connection to the server was lost (false) or the server has
    // accepted the terminal again (true): no answer will come to the requests
    // sent before, so a transfer that waits for one ends; no file is asked
    // for while the server has not accepted the terminal.
    void func_ReconnectingServer(bool pAccepted);

    int var_Mode = 0;
    Brand var_Brand = INTERMAC;
    QString var_Config;
    QPointer<KR_DxfR12_Tovik> var_DxfDrawing;
    // The transfer's wait for each answer of the server.
    KR_AnswerWait* var_AnswerWait = nullptr;

signals:
    void signal_ExecuteMode(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess);
    void signal_FTP_DxfFinished();
    void signal_FTP_PrgFinished(QVariantList pData = QVariantList());

public slots:
    void slot_BarCodeScannerData(QByteArray& pData);
    void on_var_Button_ResizeDXF_clicked();
    void slot_ToolbarActionTriggered(QAction* pAction) override;
    void slot_TriggeredAction_Info();
    void slot_FTP_Error(QByteArray& pMsg);

    void slot_ExecuteMode_INTERMAC_Transfer(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess);
    void slot_ExecuteMode_CMS_Transfer(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess);
    // As the transfers, with the program copied from the configuration's
    // network folder ("%1/Lan_Src") instead of asked of the server.
    void slot_ExecuteMode_INTERMAC_Copy(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess);
    void slot_ExecuteMode_CMS_Copy(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess);
    void slot_FTP_ReceivedFile_DXF(QString& pFileName, QByteArray& pData);
    void slot_FTP_ReceivedFile_PRG(QString& pFileName, QByteArray& pData);

private:
    void func_CreateToolBar();
    void func_ShowRecord(const BarCodeScanner::OrderData& pData);
    void func_ClearDrawing();
    // Removes the one-shot connections of a transfer; true when one was pending.
    bool func_EndPendingTransfer();
    // Disconnects the drawing and program receivers; true when one was connected.
    bool func_DisconnectFileReceivers();
    // Every received file passes here first, before a receiving slot: it is
    // matched to the request it answers. A file that answers no request the
    // screen still waits for (a late answer to a request the screen gave up)
    // is dropped with a log line; nothing is stored or shown.
    void func_FileArrived(QString& pFileName, QByteArray& pData);
    // Whether the file that is arriving answers the transfer's waiting
    // request of pKind; a receiving slot takes it only then.
    bool func_TakeFile(int pKind);
    // The program of the transfer has arrived (from the server or copied).
    void func_ProgramReceived(QString& pFileName, QByteArray& pData);
    // Ends the pending transfer with the file error pMsg and shows it.
    void func_ShowFileError(const QString& pMsg);
    // The transfer of both brands; pCopy takes the program from the network
    // folder instead of the server.
    void func_Transfer(const QString& pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess, Brand pBrand,
                       bool pCopy);
    // The program of pRequest ("<group>|<code>") read from the group's network
    // folder and taken as if it had arrived; a file error when there is none.
    void func_CopyProgram(const QByteArray& pRequest);
    // Whether a received name may become a path; otherwise shown as a file error.
    bool func_AcceptFileName(const QString& pFileName);
    // Stores a received file in a configured, existing folder.
    bool func_StoreFile(const QString& pFolder, const QString& pFileName, const QByteArray& pData,
                        QString* pError = nullptr);
    // No answer came in time: the transfer ends, and the status is told.
    void func_AnswerTimedOut();
    QString func_Setting(const QString& pKey) const;
    void func_Warning(const QString& pTitle, const QString& pText);

    const QString var_Connection = QStringLiteral("MySQL_TovikQuenlow_CNC");
    // The code of the running transfer.
    QString var_TransferCode;
    // The kinds of the transfer's requests.
    enum RequestKind
    {
        REQUEST_NONE = -1,
        REQUEST_DRAWING = 0,
        REQUEST_PROGRAM = 1
    };
    // The requests sent and not answered yet, oldest first: the drawing by
    // its file name, the program by the scanned code its name begins with
    // (the server looks for "<code>*.<extension>").
    KR_TerminalRequests var_Requests;
};

#endif // MODE_TERMINAL_CNC_H
