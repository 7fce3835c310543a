/*
 * The base of the catalogue forms. A derived form sets up its widgets, calls func_MapModel and
 * adds its mappings to var_Mapper. It runs func_Checked before it submits the mapper into the
 * model row.
 */
#include "KR_CatalogueForm.h"

#include "KR_MessageBox.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QSqlTableModel>

namespace SlabStockDialog
{
KR_CatalogueForm::KR_CatalogueForm(QWidget* parent)
    : QDialog(parent)
{
}

KR_CatalogueForm::~KR_CatalogueForm() = default;

void KR_CatalogueForm::closeEvent(QCloseEvent* event)
{
    // Reverting the mapper reloads the widgets from the model, dropping any unsubmitted input.
    var_Mapper->revert();
    event->accept();
}

void KR_CatalogueForm::func_MapModel(QSqlTableModel* pModel)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    var_Mapper = new QDataWidgetMapper(this);
    var_Mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    var_Mapper->setModel(pModel);
}

bool KR_CatalogueForm::func_Checked(const QList<std::pair<bool, QString>>& pChecks)
{
    // The checks run in list order and stop at the first that failed, so only one warning is
    // shown.
    for (const auto& [failed, message] : pChecks) {
        if (failed) {
            KR_MessageBox::func_Warning(this, windowTitle(), message);
            return false;
        }
    }
    return true;
}
} // namespace SlabStockDialog
