#include "Dialog_Suspend.h"

#include "ui_Dialog_Suspend.h"

#include "KR_FieldFromStart.h"

Dialog_Suspend::Dialog_Suspend(QWidget* pParent, QString pUser, QString* pStatus, QString* pDetails)
    : QDialog(pParent)
    , var_Status(pStatus)
    , var_Details(pDetails)
    , ui(new Ui::Dialog_Suspend)
{
    ui->setupUi(this);
    // The details (up to 100 characters) show from their start, whole in
    // their tooltip.
    KR_FieldFromStart::func_KeepFields(this);
    ui->var_LEdit_User->setText(pUser);
    // A status that names no item (also in other letter case) keeps "NONE".
    const int index = var_Status ? ui->var_CBox_Status->findText(*var_Status, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    ui->var_CBox_Status->setCurrentIndex(index < 0 ? 0 : index);
    if (var_Details)
        ui->var_LEdit_Details->setText(*var_Details);
}

Dialog_Suspend::~Dialog_Suspend() { delete ui; }

void Dialog_Suspend::on_var_Button_Set_clicked()
{
    if (var_Status)
        *var_Status = ui->var_CBox_Status->currentText();
    if (var_Details)
        *var_Details = ui->var_LEdit_Details->text();
    accept();
}
