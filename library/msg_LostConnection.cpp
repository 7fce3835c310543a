#include "msg_LostConnection.h"

#include "ui_msg_LostConnection.h"

#include <QKeyEvent>

msg_LostConnection::msg_LostConnection(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), var_Ui(new Ui::msg_LostConnection)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    var_Ui->setupUi(this);
}

msg_LostConnection::~msg_LostConnection()
{
    delete var_Ui;
}

void msg_LostConnection::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void msg_LostConnection::on_var_Button_clicked()
{
    close();
    emit signal_CloseApplication();
}
