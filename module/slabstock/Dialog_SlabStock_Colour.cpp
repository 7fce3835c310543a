#include "Dialog_SlabStock_Colour.h"

#include "KR_MessageBox.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QSqlTableModel>

namespace SlabStockDialog
{
Dialog_SlabStock_Colour::Dialog_SlabStock_Colour(QSqlTableModel* pModel, int pRow, QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    var_Mapper = new QDataWidgetMapper(this);
    var_Mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    var_Mapper->setModel(pModel);
    var_Mapper->addMapping(var_LEdit_Name, pModel->fieldIndex(QStringLiteral("name")));
    var_Mapper->addMapping(var_LEdit_Code, pModel->fieldIndex(QStringLiteral("code")));
    var_Mapper->addMapping(var_LEdit_Minix, pModel->fieldIndex(QStringLiteral("minix")));
    var_Mapper->addMapping(var_SBox_Sort, pModel->fieldIndex(QStringLiteral("sorting")));
    var_Mapper->setCurrentIndex(pRow);
}

Dialog_SlabStock_Colour::~Dialog_SlabStock_Colour() = default;

void Dialog_SlabStock_Colour::closeEvent(QCloseEvent* event)
{
    var_Mapper->revert();
    event->accept();
}

void Dialog_SlabStock_Colour::on_var_Button_Save_clicked()
{
    const QString name = var_LEdit_Name->text().trimmed();
    const QString code = var_LEdit_Code->text().trimmed().toUpper();
    const QString minix = var_LEdit_Minix->text().trimmed();
    QString message;
    if (name.isEmpty())
        message = QStringLiteral("Field 'Name' is empty");
    else if (code.isEmpty())
        message = QStringLiteral("Field 'Code' is empty");
    else if (minix.isEmpty())
        message = QStringLiteral("Field 'Minix' is empty");
    if (!message.isEmpty()) {
        KR_MessageBox::func_Warning(this, windowTitle(), message);
        return;
    }
    var_LEdit_Name->setText(name);
    var_LEdit_Code->setText(code);
    var_LEdit_Minix->setText(minix);
    setResult(var_Mapper->submit() ? QDialog::Accepted : QDialog::Rejected);
    close();
}
} // namespace SlabStockDialog
