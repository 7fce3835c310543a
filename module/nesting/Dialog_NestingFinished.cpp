/*
 * Plans and runs the moving of nesting output between folders. Calc builds a folder plan from
 * module settings and slab templates, shows a count per folder and gives the folders that were not
 * refused to an idle KR_Thread_NestingFinished. Move starts that worker on its own thread and
 * drops the pointer, so var_Thread is null while a transfer runs. When the worker is destroyed,
 * the counters are reset and a fresh idle worker is made. A close during a transfer only asks for
 * a stop, and the dialog closes once the worker is gone.
 */
#include "Dialog_NestingFinished.h"

#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_NestingFolderPlan.h"
#include "TQuenlow_SlabStock.h"

#include <QCloseEvent>
#include <QThread>

using Folders = KR_Thread_NestingFinished::NestingFolders;

Dialog_NestingFinished::Dialog_NestingFinished(QWidget* parent)
    : QDialog(parent), var_Icon_Error(QStringLiteral(":/Icons/Remove/Remove_16x16.png")),
      var_Icon_Done(QStringLiteral(":/Icons/Check/Check_16x16.png")), var_Thread(new KR_Thread_NestingFinished())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
}

Dialog_NestingFinished::~Dialog_NestingFinished()
{
    // Deletes the idle worker if there is one; with var_Thread null, delete does nothing.
    var_Details->clear();
    delete var_Thread;
}

// Maps each folder to its count field; the return after the switch covers values outside the enum.
QLineEdit* Dialog_NestingFinished::func_Counter(Folders pFolder) const
{
    switch (pFolder) {
    case KR_Thread_NestingFinished::NESTEDPARTS: return var_TotalQty_NParts;
    case KR_Thread_NestingFinished::NESTEDPARTS_CNC: return var_TotalQty_NPartsCNC;
    case KR_Thread_NestingFinished::NESTEDPARTS_JET: return var_TotalQty_NPartsJet;
    case KR_Thread_NestingFinished::NESTEDPARTS_BKP: return var_TotalQty_NPartsBkp;
    case KR_Thread_NestingFinished::LAYOUTS: return var_TotalQty_Layouts;
    case KR_Thread_NestingFinished::PROJECTS: return var_TotalQty_Projects;
    case KR_Thread_NestingFinished::STANDING_PROGRAMS: return var_TotalQty_SPrograms;
    }
    return nullptr;
}

// Maps each folder to its bar, in the same way as func_Counter.
QProgressBar* Dialog_NestingFinished::func_Bar(Folders pFolder) const
{
    switch (pFolder) {
    case KR_Thread_NestingFinished::NESTEDPARTS: return var_PBar_NParts;
    case KR_Thread_NestingFinished::NESTEDPARTS_CNC: return var_PBar_NPartsCNC;
    case KR_Thread_NestingFinished::NESTEDPARTS_JET: return var_PBar_NPartsJet;
    case KR_Thread_NestingFinished::NESTEDPARTS_BKP: return var_PBar_NPartsBkp;
    case KR_Thread_NestingFinished::LAYOUTS: return var_PBar_Layouts;
    case KR_Thread_NestingFinished::PROJECTS: return var_PBar_Projects;
    case KR_Thread_NestingFinished::STANDING_PROGRAMS: return var_PBar_SPrograms;
    }
    return nullptr;
}

void Dialog_NestingFinished::slot_SetTotalQty(Folders pFolder, int pQty)
{
    // The maximum is the folder's entry count, so each progress step stands for one entry.
    if (QProgressBar* bar = func_Bar(pFolder)) {
        bar->setValue(0);
        bar->setMaximum(pQty);
    }
    if (QLineEdit* counter = func_Counter(pFolder))
        counter->setText(QStringLiteral("%1 pcs.").arg(pQty));
}

void Dialog_NestingFinished::slot_SetProgress(Folders pFolder, int pQty)
{
    if (QProgressBar* bar = func_Bar(pFolder))
        bar->setValue(pQty);
}

void Dialog_NestingFinished::slot_Message(QString pMsg, bool pIsError)
{
    var_Details->addItem(new QListWidgetItem(pIsError ? var_Icon_Error : var_Icon_Done, pMsg));
}

void Dialog_NestingFinished::on_var_Button_Calc_clicked()
{
    // The plan reads settings through a lambda that looks values up by key, together with the slab
    // templates.
    const QList<KR_NestingFolderPlan::Row> rows = KR_NestingFolderPlan::func_Build(
        [](const QString& pKey) { return KR_ModuleSettings::func_IniValue(pKey).toString(); },
        TQuenlow_NS::func_GetSlabTemplates());
    var_Details->clear();
    // Makes sure there is a worker to configure, even if none is set.
    if (!var_Thread)
        var_Thread = new KR_Thread_NestingFinished();
    for (const KR_NestingFolderPlan::Row& row : rows) {
        slot_SetTotalQty(row.var_Folder, row.var_Entries.size());
        if (!row.var_Refusal.isEmpty()) {
            // A refused folder is never handed to the worker, also not from an earlier calculation.
            var_Thread->var_SourceFolders.remove(row.var_Folder);
            var_Thread->var_TargetFolders.remove(row.var_Folder);
            var_Thread->var_FileLists.remove(row.var_Folder);
            slot_Message(row.var_Refusal, true);
            continue;
        }
        // A folder that is not refused gets its entries, source and target set on the worker,
        // replacing the ones from an earlier Calc.
        var_Thread->func_SetFolder(row.var_Folder, row.var_Entries, row.var_Source, row.var_Target);
    }
    // Move is enabled even when every folder was refused.
    var_Button_Move->setEnabled(true);
}

void Dialog_NestingFinished::on_var_Button_Move_clicked()
{
    if (!var_Thread)
        return;
    var_Button_Calc->setEnabled(false);
    var_Button_Move->setEnabled(false);
    KR_Thread_NestingFinished* worker = var_Thread;
    QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
    // From here the thread owns the worker. Clearing var_Thread tells closeEvent and Move that a
    // transfer is running.
    var_Thread = nullptr;
    connect(worker, &KR_Thread_NestingFinished::signal_SetProgress, this, &Dialog_NestingFinished::slot_SetProgress);
    connect(worker, &KR_Thread_NestingFinished::signal_Message, this, &Dialog_NestingFinished::slot_Message);
    // The worker's destruction, not the thread's end, is taken as the end of the transfer.
    connect(worker, &QObject::destroyed, this, &Dialog_NestingFinished::slot_ThreadFinished);
    worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void Dialog_NestingFinished::slot_ThreadFinished()
{
    // Walks the folder values from NESTEDPARTS to STANDING_PROGRAMS, clearing each counter and
    // setting each bar to 0 of 100.
    for (int folder = KR_Thread_NestingFinished::NESTEDPARTS; folder <= KR_Thread_NestingFinished::STANDING_PROGRAMS;
         ++folder) {
        func_Counter(static_cast<Folders>(folder))->clear();
        QProgressBar* bar = func_Bar(static_cast<Folders>(folder));
        bar->setMaximum(100);
        bar->setValue(0);
    }
    var_Thread = new KR_Thread_NestingFinished();
    var_Button_Calc->setEnabled(true);
    var_Button_Move->setEnabled(false);
    // A close asked for during the transfer is carried out now.
    if (var_CloseRequested)
        close();
}

void Dialog_NestingFinished::closeEvent(QCloseEvent* pEvent)
{
    // Idle: the unused worker is deleted later and the close goes ahead.
    if (var_Thread) {
        var_Thread->deleteLater();
        var_Thread = nullptr;
        pEvent->accept();
        return;
    }
    // A transfer is running: it can only be asked to stop at its next check point.
    const QMessageBox::StandardButton answer = KR_MessageBox::func_Question(
        this, QStringLiteral("NESTING FINISHED"),
        QStringLiteral("'Files moving' process is running. Do you want to stop?"), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        var_CloseRequested = true;
        // The stop flag is static on the worker class, so the running worker sees it without a
        // pointer.
        KR_Thread_NestingFinished::var_StopRequested = true;
    }
    // The dialog stays open either way; after Yes, slot_ThreadFinished closes it.
    pEvent->ignore();
}
