/*
 * Lists one row per program with a progress bar and follows one move on the server until it ends.
 * Showing the dialog starts an answer wait. func_ProcessStarted registers the dialog under the
 * server's process id. func_UpdateStep marks rows, and func_ProcessFinished or func_AnswersLost
 * end the move. Each answer restarts the wait through func_Answered, and a timeout calls
 * func_NoAnswer. The close button stays hidden until the move ends or the server falls silent.
 * var_Failed gathers failures so that the dialog stays open instead of closing by itself.
 */
#include "Dialog_LineToFeederToLine.h"

#include "KR_AnswerWait.h"
#include "KR_MessageBox.h"
#include "KR_ModeBase.h"
#include "TQuenlow_FeederDialogs.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTimer>

// A progress bar whose maximum is 0 shows as a busy indicator until func_ProcessStarted gives it a
// range.
void Ui_Dialog_LineToFeederToLine::setupUi(QDialog* pDialog)
{
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_LineToFeederToLine"));
    pDialog->resize(700, 450);
    pDialog->setMinimumSize(700, 450);
    verticalLayout = new QVBoxLayout(pDialog);
    var_Table = new QTableView(pDialog);
    var_Table->setObjectName(QStringLiteral("var_Table"));
    var_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_Table->setIconSize(QSize(14, 14));
    var_Table->setWordWrap(false);
    var_Table->horizontalHeader()->setVisible(false);
    var_Table->verticalHeader()->setVisible(false);
    verticalLayout->addWidget(var_Table);
    var_ProgressBar = new QProgressBar(pDialog);
    var_ProgressBar->setObjectName(QStringLiteral("var_ProgressBar"));
    var_ProgressBar->setMaximum(0);
    var_ProgressBar->setValue(0);
    var_ProgressBar->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(var_ProgressBar);
}

// The model's two columns are the program or step name and the server's message for it.
Dialog_LineToFeederToLine::Dialog_LineToFeederToLine(const QString& pLine, const QStringList& pPrograms,
                                                     QWidget* pParent)
    : QDialog(pParent),
      var_Line(pLine),
      var_Model(0, 2)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // func_EnableClose gives the close button back once the move has ended or the server stopped
    // answering.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setupUi(this);
    for (const QString& program : pPrograms) {
        auto* name = new QStandardItem(program);
        name->setEditable(false);
        auto* message = new QStandardItem();
        message->setEditable(false);
        var_Model.appendRow({name, message});
    }
    var_Table->setModel(&var_Model);
    func_SizeTable();
    var_AnswerWait = new KR_AnswerWait(this);
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, &Dialog_LineToFeederToLine::func_NoAnswer);
}

// The table is detached before the model is emptied. The dialog also leaves the registry it joined
// in func_ProcessStarted.
Dialog_LineToFeederToLine::~Dialog_LineToFeederToLine()
{
    var_Table->setModel(nullptr);
    var_Model.clear();
    TQuenlow_NS::func_UnregisterFeederDialog(this);
}

void Dialog_LineToFeederToLine::func_SizeTable()
{
    var_Table->resizeColumnsToContents();
    var_Table->resizeRowsToContents();
    var_Table->horizontalHeader()->setStretchLastSection(true);
    var_Table->setFocus();
}

void Dialog_LineToFeederToLine::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Only shows started by the program count here, not re-exposures by the window system. The
    // wait does not start again once an answer has come or while one is already running.
    if (!pEvent->spontaneous()) {
        // The request goes out when the dialog is first shown.
        if (!var_Answered && !var_AnswerWait->func_IsWaiting() && !var_Silent)
            var_AnswerWait->func_Start();
        emit signal_DialogIsShown();
    }
}

QIcon Dialog_LineToFeederToLine::func_StepIcon(int pCode)
{
    // A nonzero code means the step succeeded and 0 means it failed, as in func_ProcessFinished.
    return QIcon(pCode != 0 ? QStringLiteral(":/Icons/Check/Check_16x16.png")
                            : QStringLiteral(":/Icons/Negative/Negative_16x16.png"));
}

void Dialog_LineToFeederToLine::func_ProcessStarted(const QString& pProcessId)
{
    TQuenlow_NS::func_RegisterFeederDialog(this, pProcessId);
    func_Answered();
    var_ProgressBar->setValue(0);
    // The range is one step per row. For example, two programs in the feeder-to-line dialog plus
    // its three step rows give 0 to 5, and each update adds one.
    var_ProgressBar->setRange(0, var_Model.rowCount());
}

void Dialog_LineToFeederToLine::func_UpdateStep(int pCode, const QString& pMessage, const QString& pName)
{
    setFocus();
    func_Answered();
    // A failed row keeps the dialog open, whatever the finish says.
    if (pCode == 0)
        var_Failed = true;
    for (int row = 0; row < var_Model.rowCount(); ++row) {
        QStandardItem* name = var_Model.item(row, 0);
        // Only the first row whose name matches is marked. An unknown name marks nothing but still
        // moves the bar on.
        if (name->data(Qt::DisplayRole).toString() != pName)
            continue;
        name->setData(func_StepIcon(pCode), Qt::DecorationRole);
        var_Model.item(row, 1)->setData(pMessage, Qt::DisplayRole);
        break;
    }
    var_Table->resizeColumnToContents(0);
    var_ProgressBar->setValue(var_ProgressBar->value() + 1);
}

void Dialog_LineToFeederToLine::func_EnableClose()
{
    setWindowFlag(Qt::WindowCloseButtonHint, true);
}

void Dialog_LineToFeederToLine::func_Answered()
{
    var_Answered = true;
    // The first answer after a silence takes the no-answer text off the bar.
    if (var_Silent) {
        var_Silent = false;
        var_ProgressBar->resetFormat();
    }
    var_AnswerWait->func_Start();
}

void Dialog_LineToFeederToLine::func_NoAnswer()
{
    var_Silent = true;
    var_ProgressBar->setFormat(var_AnswerWait->func_Text() + QStringLiteral(": the move may still end on the server."));
    var_ProgressBar->setTextVisible(true);
    func_EnableClose();
    show();
    // The connection status shows that the server does not answer.
    if (auto* mode = qobject_cast<KR_ModeBase*>(parent()))
        emit mode->signal_ServerNotAnswering();
}

void Dialog_LineToFeederToLine::func_ProcessFinished(int pCode, const QString& pMessage)
{
    func_Answered();
    var_AnswerWait->func_Stop();
    // A finish that came without a start leaves the range at 0 to 0; it becomes 0 to 1 so that the
    // bar can be shown full.
    if (var_ProgressBar->maximum() == 0)
        var_ProgressBar->setRange(0, 1);
    var_ProgressBar->setValue(var_ProgressBar->maximum());
    // On success with no failed row, the dialog closes itself after two seconds and is deleted on
    // close. With a failed row it stays open and can be closed.
    if (pCode != 0) {
        if (var_Failed) {
            func_EnableClose();
            show();
        } else {
            QTimer::singleShot(2000, this, &QDialog::close);
        }
        return;
    }
    // A zero finish counts as a failure, and its warning is titled with the kind and the line,
    // such as "LINE TO FEEDER" followed by the line.
    var_Failed = true;
    func_EnableClose();
    KR_MessageBox::func_Warning(this, QStringLiteral("%1 %2").arg(var_Kind, var_Line), pMessage);
    show();
}

void Dialog_LineToFeederToLine::func_AnswersLost()
{
    // The move ends as failed without any finish from the server, and the bar is filled as in
    // func_ProcessFinished.
    var_AnswerWait->func_Stop();
    var_Failed = true;
    if (var_ProgressBar->maximum() == 0)
        var_ProgressBar->setRange(0, 1);
    var_ProgressBar->setValue(var_ProgressBar->maximum());
    var_ProgressBar->setFormat(QStringLiteral("The connection to the server was lost: the answers of this move are lost."));
    var_ProgressBar->setTextVisible(true);
    func_EnableClose();
    show();
}
