#include "Dialog_SlabStock_Material.h"

#include "KR_MessageBox.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QSqlTableModel>

namespace SlabStockDialog
{
Dialog_SlabStock_Material::Dialog_SlabStock_Material(QSqlTableModel* pModel, int pRow, QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    var_Mapper = new QDataWidgetMapper(this);
    var_Mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    var_Mapper->setModel(pModel);
    var_Mapper->addMapping(var_LEdit_Name, pModel->fieldIndex(QStringLiteral("name")));
    var_Mapper->addMapping(var_LEdit_Template, pModel->fieldIndex(QStringLiteral("sku_template")));
    var_Mapper->setCurrentIndex(pRow);
}

Dialog_SlabStock_Material::~Dialog_SlabStock_Material() = default;

void Dialog_SlabStock_Material::closeEvent(QCloseEvent* event)
{
    var_Mapper->revert();
    event->accept();
}

void Dialog_SlabStock_Material::on_var_Button_Save_clicked()
{
    const QString name = var_LEdit_Name->text().trimmed();
    const QString skuTemplate = var_LEdit_Template->text().trimmed();
    QString message;
    if (name.isEmpty())
        message = QStringLiteral("Field 'Name' is empty");
    else if (skuTemplate.isEmpty())
        message = QStringLiteral("Field 'Template' is empty");
    if (!message.isEmpty()) {
        KR_MessageBox::func_Warning(this, windowTitle(), message);
        return;
    }
    var_LEdit_Name->setText(name);
    var_LEdit_Template->setText(skuTemplate);
    setResult(var_Mapper->submit() ? QDialog::Accepted : QDialog::Rejected);
    close();
}
} // namespace SlabStockDialog
