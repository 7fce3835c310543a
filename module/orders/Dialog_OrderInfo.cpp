/*
 * Shows a statistics model owned by the caller in a table and opens the slab-info dialog for the
 * program list passed with it. func_SetStatistic stores both. Table fitting runs then and again on
 * each show that does not come from the window system: it sizes columns to their contents and
 * stretches the column two from the end.
 */
#include "Dialog_OrderInfo.h"

#include "Dialog_SlabInfo.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QStandardItemModel>

Dialog_OrderInfo::Dialog_OrderInfo(QWidget* pParent)
    : QDialog(pParent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setupUi(this);
}

Dialog_OrderInfo::~Dialog_OrderInfo()
{
    // The model is the caller's and may be gone before this dialog is.
    var_TableView->setModel(nullptr);
    // Only the pointer is dropped; the model is not deleted here.
    var_StatisticModel = nullptr;
    var_Programs.clear();
}

void Dialog_OrderInfo::func_SetStatistic(QStandardItemModel* pModel, QStringList pPrograms)
{
    var_StatisticModel = pModel;
    var_TableView->setModel(pModel);
    func_FitTable();
    // The list is stored by value. A later func_SetStatistic changes what the next slab-info click
    // shows.
    var_Programs = pPrograms;
}

void Dialog_OrderInfo::func_FitTable()
{
    QAbstractItemModel* model = var_TableView->model();
    if (!model)
        return;
    var_TableView->resizeColumnsToContents();
    var_TableView->resizeRowsToContents();
    // With 5 columns, column 3 stretches; with fewer than 2 columns, column 0 does.
    const int stretched = model->columnCount() < 2 ? 0 : model->columnCount() - 2;
    QHeaderView* header = var_TableView->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column)
        header->setSectionResizeMode(column, column == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void Dialog_OrderInfo::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // A spontaneous show, such as a restore from the window system, leaves the user's column
    // widths as they are.
    if (!pEvent->spontaneous() && var_TableView->model())
        func_FitTable();
}

void Dialog_OrderInfo::on_var_Button_SlabInfo_clicked()
{
    // The slab-info dialog runs modally on the stack with the current program list and is
    // destroyed when exec returns.
    Dialog_SlabInfo dialog(this, var_Programs);
    dialog.exec();
}
