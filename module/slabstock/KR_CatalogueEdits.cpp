/*
 * Shared steps for editing the catalogue tables through their models. Each write first makes the
 * model's connection ready, then submits all pending changes at once. A refused submit is warned
 * through pWarn and every pending change is reverted, so the model matches what is stored. Forms
 * run through func_SubmitForm and deletes through func_DeleteSelected. Loads and refreshes go
 * through func_SelectAndFit and func_Refresh, and func_SelectById picks a row afterwards.
 */
#include "KR_CatalogueEdits.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"

#include <QAbstractProxyModel>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>

namespace SlabStockDialog
{
bool func_OpenModelDatabase(QSqlTableModel* pModel, const Warn& pWarn)
{
    QSqlDatabase database = pModel->database();
    QSqlError error;
    if (KR_Static::func_OpenDatabase(database, &error))
        return true;
    pWarn(error.text());
    return false;
}

bool func_SubmitForm(QDialog& pForm, QSqlTableModel* pModel, const Warn& pWarn)
{
    // The form may have stayed open for long: its connection is checked
    // when the change is to be written, not when the form was opened.
    if (pForm.exec() == QDialog::Accepted && pModel->isDirty() && func_OpenModelDatabase(pModel, pWarn)) {
        if (pModel->submitAll())
            return true;
        // After a failed submit the code falls through to the revert, so the rejected edit does
        // not stay pending in the model.
        pWarn(pModel->lastError().text());
    }
    // This also drops a row that was appended for a new record when its form was cancelled, since
    // that row stays pending in the model.
    func_RevertPending(pModel);
    return false;
}

void func_RevertPending(QSqlTableModel* pModel)
{
    if (pModel && pModel->isDirty())
        pModel->revertAll();
}

bool func_DeleteRows(QWidget* pParent, QSqlTableModel* pModel, const QList<int>& pRows, const QString& pQuestion,
                     const Warn& pWarn)
{
    if (KR_MessageBox::func_Question(pParent, pParent->windowTitle(), pQuestion, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    if (!func_OpenModelDatabase(pModel, pWarn))
        return false;
    // Each listed row is removed as given, and all removals are written by the single submitAll
    // below.
    for (int row : pRows)
        pModel->removeRows(row, 1);
    if (pModel->submitAll())
        return true;
    // The error text is read before revertAll, so the warning reports why the submit failed.
    const QString error = pModel->lastError().text();
    pModel->revertAll();
    pWarn(error);
    return false;
}

QList<int> func_SelectedRows(const QTableView* pView)
{
    QList<int> rows;
    // A view has no selection model until a model is set on it.
    if (!pView->selectionModel())
        return rows;
    // Only one proxy level is mapped: a view row becomes a row of the proxy's source model, which
    // is the model that gets edited.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(pView->model());
    const QModelIndexList selected = pView->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows << (proxy ? proxy->mapToSource(index).row() : index.row());
    return rows;
}

bool func_DeleteSelected(QWidget* pParent, QSqlTableModel* pModel, const QTableView* pView, const QString& pQuestion,
                         const Warn& pWarn)
{
    if (!pModel)
        return false;
    const QList<int> rows = func_SelectedRows(pView);
    // With nothing selected, no question is asked and false is returned.
    return !rows.isEmpty() && func_DeleteRows(pParent, pModel, rows, pQuestion, pWarn);
}

bool func_SelectAndFit(QSqlTableModel* pModel, QTableView* pView, const QList<int>& pStretch, const QList<int>& pFit,
                       const Warn& pWarn)
{
    if (!pModel->select()) {
        pWarn(pModel->lastError().text());
        return false;
    }
    // Every column is first fitted to its contents, then the listed columns get their own resize
    // mode, which overrides that width.
    pView->resizeColumnsToContents();
    for (int column : pStretch)
        pView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    for (int column : pFit)
        pView->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    pView->resizeRowsToContents();
    return true;
}

void func_SelectById(QTableView* pView, int pIdColumn, int pId)
{
    const QAbstractItemModel* model = pView->model();
    // With pId >= 0, nothing is selected unless it is matched. With pId < 0 the search starts from
    // row 0, so row 0 stays chosen when no id is above 0.
    int found = pId >= 0 ? -1 : 0;
    int maximum = 0;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        // Ids are read from the view's model, so rows are view rows; for example ids 3, 7, 5 with
        // pId -1 select row 1, and with pId 5 select row 2.
        const int id = model->index(row, pIdColumn).data(Qt::DisplayRole).toInt();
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
        pView->selectRow(found);
}

void func_Refresh(QWidget* pDialog, QTableView* pView, const QPointer<QSqlTableModel>& pModel,
                  const std::function<bool()>& pLoad)
{
    // The dialog stays disabled during the load so no button acts on a half-read table.
    pDialog->setEnabled(false);
    const bool loaded = pLoad();
    pView->setFocus();
    // pModel is checked after pLoad because pLoad may have created it; a model that still does not
    // exist leaves the selection as it was.
    if (loaded && pModel && pModel->rowCount() > 0)
        pView->selectRow(0);
    pDialog->setEnabled(true);
}
} // namespace SlabStockDialog
