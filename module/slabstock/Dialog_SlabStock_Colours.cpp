#include "Dialog_SlabStock_Colours.h"

#include "DialogProxy_SlabColours.h"
#include "Dialog_SlabStock_Colour.h"
#include "KR_CatalogueEdits.h"
#include "KR_MessageBox.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <algorithm>

namespace SlabStockDialog
{
Dialog_SlabStock_Colours::Dialog_SlabStock_Colours(QSqlTableModel* pModel, QWidget* parent)
    : QDialog(parent)
    , var_Model_Colours(pModel)
{
    var_Proxy = new DialogProxy_SlabColours(this);
    setupUi(this);
}

Dialog_SlabStock_Colours::~Dialog_SlabStock_Colours()
{
    var_TView->setModel(nullptr);
}

void Dialog_SlabStock_Colours::closeEvent(QCloseEvent* event) { event->accept(); }

void Dialog_SlabStock_Colours::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!var_Model_Colours) {
        close();
        return;
    }
    setEnabled(false);
    func_LoadModel();
    setEnabled(true);
    var_TView->setFocus();
}

void Dialog_SlabStock_Colours::func_Warning(const QString& pText)
{
    KR_MessageBox::func_Warning(this, QStringLiteral("Slab Stock - Colours"), pText);
}

void Dialog_SlabStock_Colours::func_LoadModel()
{
    if (!var_Model_Colours)
        return;
    QList<int> hidden;
    QList<int> fit;
    QList<int> stretch;
    int sortColumn = -1;
    const QSqlRecord record = var_Model_Colours->record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (name == QLatin1String("id")) {
            var_Proxy->var_Columns.insert(name, i);
            hidden << i;
        } else if (name == QLatin1String("code") || name == QLatin1String("minix") || name == QLatin1String("sorting")) {
            var_Proxy->var_Columns.insert(name, i);
            fit << i;
        } else if (name == QLatin1String("name")) {
            var_Proxy->var_Columns.insert(name, i);
            stretch << i;
            sortColumn = i;
        } else {
            hidden << i;
        }
    }
    var_Model_Colours->setSort(sortColumn, Qt::AscendingOrder);
    if (!var_TView->model() || !var_Proxy->sourceModel()) {
        var_Proxy->setSourceModel(var_Model_Colours);
        var_TView->setModel(var_Proxy);
        for (int column : std::as_const(hidden))
            var_TView->setColumnHidden(column, true);
    }
    if (!var_Model_Colours->select()) {
        func_Warning(var_Model_Colours->lastError().text());
        return;
    }
    var_TView->resizeColumnsToContents();
    for (int column : std::as_const(stretch))
        var_TView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    for (int column : std::as_const(fit))
        var_TView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    var_TView->resizeRowsToContents();
}

void Dialog_SlabStock_Colours::func_SelectById(int pId)
{
    const int idColumn = var_Model_Colours->record().indexOf(QStringLiteral("id"));
    int found = pId >= 0 ? -1 : 0;
    int maximum = 0;
    for (int row = 0; row < var_Proxy->rowCount(); ++row) {
        const int id = var_Proxy->index(row, idColumn).data(Qt::DisplayRole).toInt();
        if (pId >= 0 && id == pId) {
            found = row;
            break;
        }
        if (pId < 0 && id > maximum) {
            maximum = id;
            found = row;
        }
    }
    if (found >= 0)
        var_TView->selectRow(found);
}

void Dialog_SlabStock_Colours::on_var_Button_Refresh_clicked()
{
    setEnabled(false);
    func_LoadModel();
    var_TView->setFocus();
    if (var_Model_Colours && var_Model_Colours->rowCount() > 0)
        var_TView->selectRow(0);
    setEnabled(true);
}

void Dialog_SlabStock_Colours::on_var_Button_New_clicked()
{
    if (!var_Model_Colours)
        return;
    const int row = var_Model_Colours->rowCount();
    if (!var_Model_Colours->insertRows(row, 1)) {
        func_RevertPending(var_Model_Colours);
        return;
    }
    Dialog_SlabStock_Colour form(var_Model_Colours, row, this);
    if (func_SubmitForm(form, var_Model_Colours, [this](const QString& pText) { func_Warning(pText); })) {
        func_LoadModel();
        var_TView->setFocus();
        func_SelectById(-1);
    }
}

void Dialog_SlabStock_Colours::on_var_Button_Edit_clicked()
{
    if (!var_Model_Colours || !var_TView->selectionModel())
        return;
    const QModelIndexList selected = var_TView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = var_Proxy->mapToSource(selected.first()).row();
    const int id = var_Model_Colours->record(row).value(QStringLiteral("id")).toInt();
    Dialog_SlabStock_Colour form(var_Model_Colours, row, this);
    if (func_SubmitForm(form, var_Model_Colours, [this](const QString& pText) { func_Warning(pText); })) {
        func_LoadModel();
        var_TView->setFocus();
        func_SelectById(id);
    }
}

void Dialog_SlabStock_Colours::on_var_TView_doubleClicked(QModelIndex pMIndex)
{
    if (pMIndex.isValid())
        on_var_Button_Edit_clicked();
}

void Dialog_SlabStock_Colours::on_var_Button_Delete_clicked()
{
    if (!var_Model_Colours || !var_TView->selectionModel())
        return;
    const QModelIndexList selected = var_TView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    QList<int> rows;
    for (const QModelIndex& index : selected)
        rows << var_Proxy->mapToSource(index).row();
    if (func_DeleteRows(this, var_Model_Colours, rows, QStringLiteral("Do you want to delete the selected colour?"), [this](const QString& pText) { func_Warning(pText); }))
        on_var_Button_Refresh_clicked();
}
} // namespace SlabStockDialog
