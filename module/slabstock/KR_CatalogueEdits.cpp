#include "KR_CatalogueEdits.h"

#include "KR_MessageBox.h"

#include <QDialog>
#include <QSqlError>
#include <QSqlTableModel>

namespace SlabStockDialog
{
bool func_SubmitForm(QDialog& pForm, QSqlTableModel* pModel, const Warn& pWarn)
{
    if (pForm.exec() == QDialog::Accepted && pModel->isDirty()) {
        if (pModel->submitAll())
            return true;
        pWarn(pModel->lastError().text());
    }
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
    for (int row : pRows)
        pModel->removeRows(row, 1);
    if (pModel->submitAll())
        return true;
    const QString error = pModel->lastError().text();
    pModel->revertAll();
    pWarn(error);
    return false;
}
} // namespace SlabStockDialog
