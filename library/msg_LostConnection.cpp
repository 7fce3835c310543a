/*
 * A modal dialog for a lost server connection that neither a key nor a window-system close can
 * dismiss; only its button closes it, then asks the program to close.
 */
#include "msg_LostConnection.h"

#include "ui_msg_LostConnection.h"

#include <QCloseEvent>
#include <QKeyEvent>

// Customizing with only a title hint leaves the title bar without a close button.
msg_LostConnection::msg_LostConnection(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), var_Ui(new Ui::msg_LostConnection)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    var_Ui->setupUi(this);
    // Kept so func_SetMessage can bring back the form's own text for an empty message.
    var_OwnMessage = var_Ui->label->text();
    // The button has the focus: the keys that would press it stop here.
    var_Ui->var_Button->installEventFilter(this);
}

msg_LostConnection::~msg_LostConnection()
{
    delete var_Ui;
}

void msg_LostConnection::func_SetMessage(const QString& pText)
{
    var_Ui->label->setText(pText.isEmpty() ? var_OwnMessage : pText);
}

void msg_LostConnection::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape would reject the dialog, and Return or Enter would press a default button; these keys
    // are accepted and dropped.
    switch (pEvent->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pEvent->accept();
        return;
    default:
        QDialog::keyPressEvent(pEvent);
    }
}

bool msg_LostConnection::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == var_Ui->var_Button
        && (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease)) {
        // Both press and release are swallowed for the keys a focused push button reacts to.
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Select:
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void msg_LostConnection::closeEvent(QCloseEvent* pEvent)
{
    // The program's own closes (the button, the main window's) are not
    // spontaneous; the window system's are.
    if (pEvent->spontaneous()) {
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void msg_LostConnection::on_var_Button_clicked()
{
    // This close is not spontaneous, so closeEvent lets it through before the signal goes out.
    close();
    emit signal_CloseApplication();
}
