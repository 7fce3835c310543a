/*
 * Form that edits one material row through the widget mapper: the name and SKU-template edits are
 * bound to their columns at row pRow. Save requires both fields, trims them and submits them into
 * the row, and accepts only when the submit succeeds.
 */
#include "Dialog_SlabStock_Material.h"

#include <QDataWidgetMapper>
#include <QSqlTableModel>

namespace SlabStockDialog
{
Dialog_SlabStock_Material::Dialog_SlabStock_Material(QSqlTableModel* pModel, int pRow, QWidget* parent)
    : KR_CatalogueForm(parent)
{
    setupUi(this);
    func_MapModel(pModel);
    var_Mapper->addMapping(var_LEdit_Name, pModel->fieldIndex(QStringLiteral("name")));
    var_Mapper->addMapping(var_LEdit_Template, pModel->fieldIndex(QStringLiteral("sku_template")));
    var_Mapper->setCurrentIndex(pRow);
}

Dialog_SlabStock_Material::~Dialog_SlabStock_Material() = default;

void Dialog_SlabStock_Material::on_var_Button_Save_clicked()
{
    const QString name = var_LEdit_Name->text().trimmed();
    const QString skuTemplate = var_LEdit_Template->text().trimmed();
    if (!func_Checked({{name.isEmpty(), QStringLiteral("Field 'Name' is empty")},
                        {skuTemplate.isEmpty(), QStringLiteral("Field 'Template' is empty")}}))
        return;
    // Written back so that the mapper submits the trimmed texts.
    var_LEdit_Name->setText(name);
    var_LEdit_Template->setText(skuTemplate);
    setResult(var_Mapper->submit() ? QDialog::Accepted : QDialog::Rejected);
    close();
}
} // namespace SlabStockDialog
