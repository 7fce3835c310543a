#ifndef DIALOG_LINETOFEEDERTOLINE_H
#define DIALOG_LINETOFEEDERTOLINE_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

class KR_AnswerWait;

// The form of the move progress dialogs: the program table and a progress bar.
class TQUENLOW_EXPORT Ui_Dialog_LineToFeederToLine
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QTableView* var_Table = nullptr;
    QProgressBar* var_ProgressBar = nullptr;

    void setupUi(QDialog* pDialog);
};

namespace Ui
{
using Dialog_LineToFeederToLine = Ui_Dialog_LineToFeederToLine;
}

// Progress of one feeder move on the server: one row per program, marked
// done or failed as the answers come in (see func_MoveFilesProgress).
class TQUENLOW_EXPORT Dialog_LineToFeederToLine : public QDialog, public Ui::Dialog_LineToFeederToLine
{
    Q_OBJECT

public:
    ~Dialog_LineToFeederToLine() override;

    QString var_Key;
    QString var_Line;
    QStandardItemModel var_Model;
    bool var_Failed = false;
    QString var_Kind;
    // The wait for each answer of the server; running from the request on.
    KR_AnswerWait* var_AnswerWait = nullptr;

public slots:
    virtual void func_ProcessStarted(const QString& pProcessId);
    virtual void func_ProcessFinished(int pCode, const QString& pMessage);
    virtual void func_UpdateStep(int pCode, const QString& pMessage, const QString& pName);
    // The connection to the server was lost: no more answers will come.
    void func_AnswersLost();

signals:
    void signal_DialogIsShown();

protected:
    Dialog_LineToFeederToLine(const QString& pLine, const QStringList& pPrograms, QWidget* pParent);
    void showEvent(QShowEvent* pEvent) override;
    void func_SizeTable();
    void func_EnableClose();
    // An answer came: the wait for the next one starts again.
    void func_Answered();
    // No answer in time: the dialog says so and can be closed; later answers
    // still show.
    void func_NoAnswer();
    static QIcon func_StepIcon(int pCode);

private:
    bool var_Answered = false;
    bool var_Silent = false;
};

#endif // DIALOG_LINETOFEEDERTOLINE_H
