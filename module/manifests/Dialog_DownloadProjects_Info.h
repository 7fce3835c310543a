#ifndef DIALOG_DOWNLOADPROJECTS_INFO_H
#define DIALOG_DOWNLOADPROJECTS_INFO_H

#include "TovikQuenlow_global.h"

#include "KR_Thread_DownloadProjects.h"

#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

class QCloseEvent;

// The form of the download progress: the date and status, one column per
// result with its counter, copy button and list, and the progress bar.
class TQUENLOW_EXPORT Ui_Dialog_DownloadProjects_Info
{
public:
    QFrame* frame = nullptr;
    QLineEdit* var_Manifest = nullptr;
    QLineEdit* var_LEdit_Status = nullptr;
    QLineEdit* var_Count_Success = nullptr;
    QLineEdit* var_Count_AlreadyHave = nullptr;
    QLineEdit* var_Count_NoFiles = nullptr;
    QLineEdit* var_Count_Error = nullptr;
    QPushButton* var_Button_CopyOK = nullptr;
    QPushButton* var_Button_CopyHave = nullptr;
    QPushButton* var_Button_CopyNoFiles = nullptr;
    QPushButton* var_Button_CopyError = nullptr;
    QListWidget* var_ListWidget_Success = nullptr;
    QListWidget* var_ListWidget_AlreadyHave = nullptr;
    QListWidget* var_ListWidget_NoFiles = nullptr;
    QListWidget* var_ListWidget_Error = nullptr;
    QProgressBar* var_ProgressBar = nullptr;

    void setupUi(QDialog* pDialog);
    void retranslateUi(QDialog* pDialog);
};

namespace Ui
{
class Dialog_DownloadProjects_Info : public Ui_Dialog_DownloadProjects_Info
{
};
} // namespace Ui

// Shows one project download's progress; cannot be closed while the copy's
// thread runs and deletes itself when closed.
class TQUENLOW_EXPORT Dialog_DownloadProjects_Info : public QDialog, public Ui::Dialog_DownloadProjects_Info
{
    Q_OBJECT

public:
    explicit Dialog_DownloadProjects_Info(QWidget* parent = nullptr);
    ~Dialog_DownloadProjects_Info() override;

    bool var_CanClose = true;

public slots:
    void slot_ThreadStarted();
    void slot_ThreadFinished();
    void slot_CopyStarted(int pQty, QDate pManifest);
    void slot_CopyFinished();
    void slot_Progress(KR_Thread_DownloadProjects::CopyStatus pCopyStatus, QString pFileName);
    void on_var_Button_CopyOK_clicked();
    void on_var_Button_CopyHave_clicked();
    void on_var_Button_CopyNoFiles_clicked();
    void on_var_Button_CopyError_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
};

#endif // DIALOG_DOWNLOADPROJECTS_INFO_H
