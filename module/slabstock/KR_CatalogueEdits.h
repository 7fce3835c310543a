#ifndef KR_CATALOGUEEDITS_H
#define KR_CATALOGUEEDITS_H

#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QString>
#include <QVariant>

#include <functional>

class QDialog;
class QTableView;
class QWidget;

// The steps every table of the slab catalogue editor shares: a form that
// edits one row of the model, and a delete of the selected rows. Both write
// with one submit; what the database refuses is warned through pWarn and the
// pending change is reverted, so the table shows what is stored.
namespace SlabStockDialog
{
using Warn = std::function<void(const QString&)>;

// Makes pModel's connection ready for a statement (KR_Static::func_OpenDatabase):
// a session the database ended is replaced. False, warned with the
// connection's error, when it cannot be opened.
bool func_OpenModelDatabase(QSqlTableModel* pModel, const Warn& pWarn);

// Runs the form; when it is accepted with changes, submits them. True when
// they were stored. Anything left pending is reverted.
bool func_SubmitForm(QDialog& pForm, QSqlTableModel* pModel, const Warn& pWarn);

// Reverts whatever the model still holds pending.
void func_RevertPending(QSqlTableModel* pModel);

// Asks pQuestion and deletes the rows (rows of pModel). True when they were
// deleted and stored; false when the user declined or the database refused.
bool func_DeleteRows(QWidget* pParent, QSqlTableModel* pModel, const QList<int>& pRows, const QString& pQuestion,
                     const Warn& pWarn);

// The model rows of the rows selected in pView (through the view's proxy,
// where it shows one); none when the view has no selection yet.
QList<int> func_SelectedRows(const QTableView* pView);

// Deletes the rows selected in pView, asking pQuestion first (see
// func_DeleteRows). True when they were deleted and stored.
bool func_DeleteSelected(QWidget* pParent, QSqlTableModel* pModel, const QTableView* pView, const QString& pQuestion,
                         const Warn& pWarn);

// Selects pModel's rows afresh and sizes pView's columns: pStretch share the
// width, pFit fit their contents. False, warned, when the select fails.
bool func_SelectAndFit(QSqlTableModel* pModel, QTableView* pView, const QList<int>& pStretch, const QList<int>& pFit,
                       const Warn& pWarn);

// Selects the row of pView whose id (in column pIdColumn of the view's
// model) is pId, or with pId < 0 the row of the greatest id.
void func_SelectById(QTableView* pView, int pIdColumn, int pId);

// The refresh of a table: pLoad with pDialog disabled, then its first row
// selected. pModel is read after pLoad, which may have made it (the editor
// opened while the database was away). A pLoad that could not read the rows
// (false, and it said why) leaves the selection as it was.
void func_Refresh(QWidget* pDialog, QTableView* pView, const QPointer<QSqlTableModel>& pModel,
                  const std::function<bool()>& pLoad);

// A row appended to pModel and edited in a Form; pStored(form) once stored.
template <typename Form, typename Model, typename Stored>
void func_NewThroughForm(const QPointer<Model>& pModel, QWidget* pParent, const Warn& pWarn, Stored pStored)
{
    if (!pModel)
        return;
    const int row = pModel->rowCount();
    if (!pModel->insertRows(row, 1)) {
        func_RevertPending(pModel);
        return;
    }
    Form form(pModel, row, pParent);
    if (func_SubmitForm(form, pModel, pWarn))
        pStored(form);
}

// The first row selected in pView edited in a Form; pStored(form, the row's
// id) once stored.
template <typename Form, typename Model, typename Stored>
void func_EditThroughForm(const QPointer<Model>& pModel, const QTableView* pView, QWidget* pParent, const Warn& pWarn,
                          Stored pStored)
{
    if (!pModel)
        return;
    const QList<int> rows = func_SelectedRows(pView);
    if (rows.isEmpty())
        return;
    const int row = rows.first();
    const int id = pModel->record(row).value(QStringLiteral("id")).toInt();
    Form form(pModel, row, pParent);
    if (func_SubmitForm(form, pModel, pWarn))
        pStored(form, id);
}
} // namespace SlabStockDialog

#endif // KR_CATALOGUEEDITS_H
