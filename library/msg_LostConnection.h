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

protected:
    // Escape must not dismiss it: the window behind stays disabled until the
    // connection returns and finds this dialog again.
    void keyPressEvent(QKeyEvent* pEvent) override;

private slots:
    void on_var_Button_clicked();

signals:
    void signal_CloseApplication();

private:
    Ui::msg_LostConnection* var_Ui = nullptr;
};

#endif // MSG_LOSTCONNECTION_H
