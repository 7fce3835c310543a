#ifndef MODE_TERMINAL_LINE_H
#define MODE_TERMINAL_LINE_H

#include "TovikQuenlow_global.h"

#include "KR_ModeBase.h"
#include "KR_TerminalRequests.h"

#include <QByteArray>
#include <QMap>
#include <QModelIndex>
#include <QModelIndexList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QProcess;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QTableView;
class KR_AnswerWait;
class KR_PrgInfoRework_ItemDelegate;

QT_BEGIN_NAMESPACE
namespace Ui
{
// The line terminal's form, built in code.
class TQUENLOW_EXPORT Ui_Mode_Terminal_Line
{
public:
    QScrollArea* scrollArea = nullptr;
    QFrame* Frame_Programs = nullptr;
    QLabel* label_5 = nullptr;
    QComboBox* var_CBox_ColourFilter = nullptr;
    QPushButton* var_Button_BarCodeScanner = nullptr;
    QLabel* var_Current_ProgramName = nullptr;
    QComboBox* var_CBox_DirFilter = nullptr;
    QListView* var_ListView_JobList = nullptr;
    QLabel* var_Qty = nullptr;
    QGroupBox* groupBox = nullptr;
    QLineEdit* var_LineEdit_Slab_Lenght = nullptr;
    QLineEdit* var_LineEdit_Slab_Width = nullptr;
    QLineEdit* var_LineEdit_Slab_Thickness = nullptr;
    QFrame* frame_2 = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* var_LineEdit_ExtraUpstands_Qty = nullptr;
    QTableView* var_TableView_Parts = nullptr;

    void setupUi(QWidget* pForm);
};
class Mode_Terminal_Line : public Ui_Mode_Terminal_Line
{
};
} // namespace Ui
QT_END_NAMESPACE

// The screen of a cutting line's terminal: the line's program folders (main
// and backup), filtered by colour or by a scanned slab, what the selected
// program cuts, its cutting layout, its transfer to the saw and its labels.
class TQUENLOW_EXPORT Mode_Terminal_Line : public KR_ModeBase, public Ui::Mode_Terminal_Line
{
    Q_OBJECT

public:
    struct TerminalFolder
    {
        QFileSystemModel* var_FsModel = nullptr;
        QString var_RootPath;
        int var_EntryCount = 0;
    };

    explicit Mode_Terminal_Line(QObject* parent);
    ~Mode_Terminal_Line() override;

    void func_UtilizeMode() override;
    void func_InicializeMode() override;

    void func_DetachJobList();
    void func_ClearProgramInfo();
    void func_ResetFolderModels(QStringList pNameFilters);
    void func_PrintLabels(QModelIndexList pRows, bool pWithStock);
    void func_MoveProgramToBackup_Answer(QByteArray pAnswer);
    // The connection to the server was lost (false) or the server has
    // accepted the terminal again (true): no answer will come to the requests
    // sent before, so a transfer that waits for one ends; none is sent while
    // the server has not accepted the terminal. Once accepted after a move to
    // backup that was not confirmed, the folder lists are read again.
    void func_ReconnectingServer(bool pAccepted);

    QString var_Department;
    QString var_LineID;
    QString var_ScannedSKU;
    QMap<QString, TerminalFolder> var_Folders;
    QPointer<QProcess> var_PdfProcess;
    // The wait for the server's answers while a download or a move runs.
    KR_AnswerWait* var_AnswerWait = nullptr;
    QString var_SlabSKU;
    double var_SlabLenght = 0.0;
    double var_SlabWidth = 0.0;
    double var_SlabThickness = 0.0;
    QStringList var_Strips;
    QStandardItemModel* var_Model_PrgInfo = nullptr;
    KR_PrgInfoRework_ItemDelegate* var_Delegate_Rework = nullptr;

    QAction* var_Action_PDF = nullptr;
    QAction* var_Action_PLC = nullptr;

signals:
    void signal_QtyChanged_Main(int pQty);
    void signal_QtyChanged_Backup(int pQty);
    void signal_FTP_PgmFinished();
    void signal_FTP_PdfFinished();
    void signal_FTP_InProgress(bool pActive);
    void signal_BarCodeScannerData(QByteArray& pData);
    void signal_LastProgramToPLC(QString& pPrgName);

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;
    void slot_TriggeredAction_Folder();
    void slot_TriggeredAction_Backup();
    void slot_TriggeredAction_AllLabels();
    void slot_TriggeredAction_SelLabels();
    void slot_TriggeredAction_ExtLabels();
    void slot_TriggeredAction_PDF();
    void slot_TriggeredAction_ToPLC();
    void slot_TriggeredAction_Info();
    void on_var_Button_BarCodeScanner_clicked(bool pChecked);
    void slot_ReSetRootPath();
    void slot_FolderChanged_Main(QModelIndex pParent, int, int);
    void slot_FolderChanged_Backup(QModelIndex pParent, int, int);
    void slot_CurrentRowChanged(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_FolderChanged(QString pFolder);
    void slot_QtyChanged(int pQty);
    void slot_Filter_ColourChanged(QString pCurrentText);
    void slot_FTP_ReceivedFile_PGM(QString& pFileName, QByteArray& pData);
    void slot_FTP_ReceivedFile_PDF(QString& pFileName, QByteArray& pData);
    void slot_FTP_Error(QByteArray& pMsg);
    void slot_BarCodeScannerData(QByteArray& pData);

private:
    void func_CreateToolBar();
    // Sets up one folder model: root path, folders only, hidden non-matches.
    QFileSystemModel* func_NewFolderModel(const QString& pKey, const QStringList& pNameFilters);
    QModelIndex func_RootIndex(const QString& pKey) const;
    void func_Recount();
    // The job list's current program name; empty without a current entry.
    QString func_CurrentProgram() const;
    // Whether a received name may become a path; otherwise shown as a file error.
    bool func_AcceptFileName(const QString& pFileName);
    // Removes the connection of the receiving slot, if one is connected.
    void func_DisconnectFileReceivers();
    // Every received file passes here first, before a receiving slot: it is
    // matched to the request it answers; a file that answers no request the
    // screen still waits for is dropped with a log line.
    void func_FileArrived(QString& pFileName, QByteArray& pData);
    // Whether the file that is arriving answers the screen's waiting request
    // of pKind; a receiving slot takes it only then.
    bool func_TakeFile(int pKind);
    // Ends the transfer with the file error pMsg: no receiving slot, the
    // "FTP Error" box, Layout and To PLC enabled again.
    void func_EndTransferWithError(QByteArray& pMsg);
    // The move of pProgram to backup ended without the server's answer (the
    // wait gave up, or the connection was lost): the program is in the
    // machine's folder, and whether the server moved it out of the line's
    // folder is not known. Returns the text that says so after pReason; the
    // folder lists are read again once the server accepts the terminal.
    QString func_MoveNotConfirmed(const QString& pReason, const QString& pProgram);
    // Reads both folders again, with the name filters in force, and shows
    // the chosen one: the lists may have missed changes while the
    // connection was down.
    void func_ReloadFolders();
    QString func_Setting(const QString& pKey) const;

    // The kinds of the screen's requests.
    enum RequestKind
    {
        REQUEST_NONE = -1,
        REQUEST_LAYOUT = 0,
        REQUEST_PROGRAM = 1,
        REQUEST_MOVE = 2
    };

    const QString var_Connection = QStringLiteral("MySQL_TovikQuenlow_Line");
    // The requests sent and not answered yet, oldest first.
    KR_TerminalRequests var_Requests;
    // A move to backup ended unconfirmed since the server last accepted the
    // terminal.
    bool var_MoveUnconfirmed = false;
    static QStringList var_DefaultNameFilters;
};

#endif // MODE_TERMINAL_LINE_H
