#ifndef KR_CATALOGUEEDITS_H
#define KR_CATALOGUEEDITS_H

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QSqlTableModel;
class QWidget;

// The steps every table of the slab catalogue editor shares: a form that
// edits one row of the model, and a delete of the selected rows. Both write
// with one submit; what the database refuses is warned through pWarn and the
// pending change is reverted, so the table shows what is stored.
namespace SlabStockDialog
{
using Warn = std::function<void(const QString&)>;

// Runs the form; when it is accepted with changes, submits them. True when
// they were stored. Anything left pending is reverted.
bool func_SubmitForm(QDialog& pForm, QSqlTableModel* pModel, const Warn& pWarn);

// Reverts whatever the model still holds pending.
void func_RevertPending(QSqlTableModel* pModel);

// Asks pQuestion and deletes the rows (rows of pModel). True when they were
// deleted and stored; false when the user declined or the database refused.
bool func_DeleteRows(QWidget* pParent, QSqlTableModel* pModel, const QList<int>& pRows, const QString& pQuestion,
                     const Warn& pWarn);
} // namespace SlabStockDialog

#endif // KR_CATALOGUEEDITS_H
