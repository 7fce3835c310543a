/*
 * Form that edits one colour row through the widget mapper. The constructor binds the name, code,
 * minix and sorting edits to the model's columns and moves to row pRow. Save checks, normalises
 * and submits the edits back into that row, and the dialog is accepted only when the submit
 * succeeds.
 */
#include "Dialog_SlabStock_Colour.h"

#include <QDataWidgetMapper>
#include <QSqlTableModel>

namespace SlabStockDialog
{
Dialog_SlabStock_Colour::Dialog_SlabStock_Colour(QSqlTableModel* pModel, int pRow, QWidget* parent)
    : KR_CatalogueForm(parent)
{
    setupUi(this);
    func_MapModel(pModel);
    var_Mapper->addMapping(var_LEdit_Name, pModel->fieldIndex(QStringLiteral("name")));
    var_Mapper->addMapping(var_LEdit_Code, pModel->fieldIndex(QStringLiteral("code")));
    var_Mapper->addMapping(var_LEdit_Minix, pModel->fieldIndex(QStringLiteral("minix")));
    var_Mapper->addMapping(var_SBox_Sort, pModel->fieldIndex(QStringLiteral("sorting")));
    var_Mapper->setCurrentIndex(pRow);
}

Dialog_SlabStock_Colour::~Dialog_SlabStock_Colour() = default;

void Dialog_SlabStock_Colour::on_var_Button_Save_clicked()
{
    const QString name = var_LEdit_Name->text().trimmed();
    // Codes are kept upper-case: an entered "ab1" is stored as "AB1".
    const QString code = var_LEdit_Code->text().trimmed().toUpper();
    const QString minix = var_LEdit_Minix->text().trimmed();
    if (!func_Checked({{name.isEmpty(), QStringLiteral("Field 'Name' is empty")},
                        {code.isEmpty(), QStringLiteral("Field 'Code' is empty")},
                        {minix.isEmpty(), QStringLiteral("Field 'Minix' is empty")}}))
        return;
    // The trimmed texts are written back into the edits first, because submit() copies what the
    // widgets hold, not these locals.
    var_LEdit_Name->setText(name);
    var_LEdit_Code->setText(code);
    var_LEdit_Minix->setText(minix);
    setResult(var_Mapper->submit() ? QDialog::Accepted : QDialog::Rejected);
    close();
}
} // namespace SlabStockDialog
