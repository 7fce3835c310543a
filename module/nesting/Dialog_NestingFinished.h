#ifndef DIALOG_NESTINGFINISHED_H
#define DIALOG_NESTINGFINISHED_H

#include "KR_Thread_NestingFinished.h"
#include "TovikQuenlow_global.h"
#include "ui_Dialog_NestingFinished.h"

#include <QDialog>
#include <QIcon>

class QCloseEvent;
class QLineEdit;
class QProgressBar;

// Counts what the nesting work left in the local nesting folders and has a
// worker thread move it to the network folders or purge it, with a progress
// bar per folder and the worker's messages under "Details:".
class TQUENLOW_EXPORT Dialog_NestingFinished : public QDialog, private Ui::Dialog_NestingFinished
{
    Q_OBJECT

public:
    explicit Dialog_NestingFinished(QWidget* parent);
    ~Dialog_NestingFinished() override;

    QIcon var_Icon_Error;
    QIcon var_Icon_Done;
    // The idle worker; null while a transfer runs (its thread owns it then).
    KR_Thread_NestingFinished* var_Thread = nullptr;
    // A close was asked for during a transfer: close once it has ended.
    bool var_CloseRequested = false;

public slots:
    void slot_SetTotalQty(KR_Thread_NestingFinished::NestingFolders pFolder, int pQty);
    void slot_SetProgress(KR_Thread_NestingFinished::NestingFolders pFolder, int pQty);
    void slot_Message(QString pMsg, bool pIsError);
    void slot_ThreadFinished();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private slots:
    void on_var_Button_Calc_clicked();
    void on_var_Button_Move_clicked();

private:
    QLineEdit* func_Counter(KR_Thread_NestingFinished::NestingFolders pFolder) const;
    QProgressBar* func_Bar(KR_Thread_NestingFinished::NestingFolders pFolder) const;
};

#endif // DIALOG_NESTINGFINISHED_H
