#ifndef KR_CLIENTTCPSOCKET_H
#define KR_CLIENTTCPSOCKET_H

#include "KR_Library_global.h"
#include "KR_TcpSocket.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>

// Client end of the wire: connects and reconnects, answers the identity
// request, pings after the acceptance and receives files in raw mode.
class KR_LIBRARY_EXPORT KR_ClientTcpSocket : public KR_TcpSocket
{
    Q_OBJECT

public:
    enum SocketStatus
    {
        UNDEFINED = 0,
        UNAUTHORIZED = 1,
        AUTHORIZED = 2
    };
    Q_ENUM(SocketStatus)

    KR_ClientTcpSocket(const QString& pInstance, const QString& pUser);

    SocketStatus func_SocketStatus() const { return var_SocketStatus; }
    // The ping timer, when one runs (for tests and diagnostics).
    const QTimer* func_PingTimer() const { return var_Timer.data(); }
    // Bytes of the announced file received so far (for tests and diagnostics).
    int func_FtpReceived() const { return int(var_FtpData.size()); }

    // Written by the program before it starts the socket's thread.
    QHostAddress var_ServerAddress;
    quint16 var_ServerPort = 0;

public slots:
    void slot_ReadyReadData_FTP() override;

signals:
    void signal_FTP_ReceivedFile(QString pFileName, QByteArray pData);
    // A file is offered (pReceived 0) or its bytes arrive: pReceived of its
    // pSize bytes are in. At most every 100 ms while it arrives, and once
    // when it is whole (before signal_FTP_ReceivedFile).
    void signal_FTP_Progress(QString pFileName, qint64 pReceived, qint64 pSize);
    // A connection attempt found no server (refused, unreachable, timed out).
    void signal_ServerUnreachable();

protected:
    void func_Start() override;
    void func_Stop() override;
    void func_SocketStateChanged(QAbstractSocket::SocketState pSocketState) override;
    void func_ExecuteCommand(int pCommand, QByteArray& pData) override;
    void func_OpenConnection() override;
    bool func_SetFtpMode(const QByteArray& pData) override;

private slots:
    void slot_ConnectAttempt();

private:
    void func_DropPingTimer();
    void func_FinishFile();
    // Tells of the file's progress; pForce ignores the pace.
    void func_FtpProgress(bool pForce);

    SocketStatus var_SocketStatus = UNDEFINED;
    // The server has refused this connection (its identity, its version,
    // or its user logged in again from this machine).
    bool var_Refused = false;
    // Connections closed before an acceptance since the last one.
    int var_UnacceptedCloses = 0;
    QTimer* var_ConnectTimer;
    int var_FtpSize = 0;
    QString var_FtpFileName;
    QByteArray var_FtpData;
    // Since the file's progress was last told.
    QElapsedTimer var_FtpProgressTold;
};

#endif // KR_CLIENTTCPSOCKET_H
