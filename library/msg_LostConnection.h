#ifndef MSG_LOSTCONNECTION_H
#define MSG_LOSTCONNECTION_H

#include "KR_Library_global.h"

#include <QDialog>

namespace Ui
{
class msg_LostConnection;
}

// Covers the main window while the server cannot be reached; its one button
// closes the program.
class KR_LIBRARY_EXPORT msg_LostConnection : public QDialog
{
    Q_OBJECT

public:
    explicit msg_LostConnection(QWidget* parent = nullptr);
    ~msg_LostConnection() override;

    // What the dialog says; an empty text is its own "No connection with the
    // server".
    void func_SetMessage(const QString& pText);

protected:
    // No key dismisses it or presses its button: it comes up unasked and
    // takes the focus, so a key meant for something else (an Enter for an
    // earlier box, a keyboard scanner's carriage return) reaches it. The
    // window behind stays disabled until the connection returns and finds
    // this dialog again; only a click on the button closes the program.
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // Nor does the window system close it (its title bar, Alt+F4): it stays
    // until the program closes it when the server has accepted it again.
    void closeEvent(QCloseEvent* pEvent) override;

private slots:
    void on_var_Button_clicked();

signals:
    void signal_CloseApplication();

private:
    Ui::msg_LostConnection* var_Ui = nullptr;
    QString var_OwnMessage;
};

#endif // MSG_LOSTCONNECTION_H
