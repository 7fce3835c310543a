/*
 * Adds the server's three step rows to the shared move dialog, the database read above the program
 * rows and the job-list and save rows below them, and routes each step answer by name. The three
 * known step names mark their own row and count toward the progress bar. Every other name is taken
 * as a program and passed to the base class, which looks its row up by text.
 */
#include "Dialog_FeederToLine.h"

namespace
{
// Makes a non-editable orange name cell and an empty message cell; pName hands the name item back
// so that the caller keeps hold of the step's row.
QList<QStandardItem*> func_StepRow(const QString& pText, QStandardItem*& pName)
{
    pName = new QStandardItem(pText);
    pName->setEditable(false);
    pName->setForeground(QBrush(QColor(255, 128, 0), Qt::SolidPattern));
    auto* message = new QStandardItem();
    message->setEditable(false);
    return {pName, message};
}
} // namespace

Dialog_FeederToLine::Dialog_FeederToLine(const QString& pLine, const QStringList& pPrograms, QWidget* pParent)
    : Dialog_LineToFeederToLine(pLine, pPrograms, pParent)
{
    var_Kind = QStringLiteral("FEEDER TO LINE");
    setWindowTitle(QStringLiteral("FEEDER TO LINE %1").arg(var_Line));
    var_Model.insertRow(0, func_StepRow(QStringLiteral("Reading Data from Database"), var_Item_SqlRead));
    var_Model.appendRow(func_StepRow(QStringLiteral("Creating SlabStock Joblist"), var_Item_StockFile));
    var_Model.appendRow(func_StepRow(QStringLiteral("Saving Data to Database"), var_Item_SqlSave));
    func_SizeTable();
}

void Dialog_FeederToLine::func_UpdateStep(int pCode, const QString& pMessage, const QString& pName)
{
    func_Answered();
    QStandardItem* step = nullptr;
    if (pName == QLatin1String("FEEDER_TOLINE_SQL_READ"))
        step = var_Item_SqlRead;
    else if (pName == QLatin1String("FEEDER_TOLINE_SQL_SAVE"))
        step = var_Item_SqlSave;
    else if (pName == QLatin1String("FEEDER_TOLINE_STOCKFILE"))
        step = var_Item_StockFile;
    if (!step) {
        Dialog_LineToFeederToLine::func_UpdateStep(pCode, pMessage, pName);
        return;
    }
    // A failed step, like a failed program, keeps the dialog open when the move finishes.
    if (pCode == 0)
        var_Failed = true;
    step->setData(func_StepIcon(pCode), Qt::DecorationRole);
    // The message cell is found through the step item's current row, which stays right even after
    // rows are inserted above it.
    QStandardItem* message = var_Model.item(step->row(), 1);
    message->setData(pMessage, Qt::DisplayRole);
    message->setToolTip(pMessage);
    var_Table->resizeColumnToContents(0);
    var_ProgressBar->setValue(var_ProgressBar->value() + 1);
}
