#ifndef KR_TCPSOCKETSTATUS_H
#define KR_TCPSOCKETSTATUS_H

#include "KR_Library_global.h"

#include <QAbstractSocket>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Ui
{
class KR_TcpSocketStatus;
}

// Status-bar widget: the state of the server connection, with the server's
// and the MySQL server's address and port in its tooltip. It is never
// narrower than its longest state needs, so that every state reads whole.
class KR_LIBRARY_EXPORT KR_TcpSocketStatus : public QWidget
{
    Q_OBJECT

public:
    explicit KR_TcpSocketStatus(QWidget* parent = nullptr);
    ~KR_TcpSocketStatus() override;

    // Both look the host up asynchronously and rebuild the tooltip with the answer.
    void func_Set_ServerData(QString pHost, QString pPort);
    void func_Set_MySQLData(QString pHost, QString pPort);

public slots:
    void slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender);
    // A request got no answer in time: a connected server shows as not
    // answering until the next frame or file arrives from it.
    void slot_ServerNotAnswering();
    void slot_ServerAnswered();
    // A screen waits for an answer (true) or no longer (false): while any
    // waits, a connected server that has not failed to answer shows the wait.
    void slot_ServerWaiting(bool pWaiting);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void func_UpdateToolTip();
    // The least width at which every state reads whole, in the text's font now.
    void func_FitStates();
    void func_ShowState();

    Ui::KR_TcpSocketStatus* var_Ui = nullptr;
    QPixmap var_Pixmap_Disconnected;
    QPixmap var_Pixmap_Connected;
    QString var_ServerAddress;
    QString var_ServerPort;
    QString var_MySQLAddress;
    QString var_MySQLPort;
    bool var_Connected = false;
    bool var_NotAnswering = false;
    int var_Waiting = 0;
    // The form's least width.
    int var_FormWidth = 0;
};

#endif // KR_TCPSOCKETSTATUS_H
