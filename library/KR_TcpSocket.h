#ifndef KR_TCPSOCKET_H
#define KR_TCPSOCKET_H

#include "CMDs.h"
#include "KR_FrameReader.h"
#include "KR_Library_global.h"
#include "KR_Static_NS.h"
#include "KR_ThreadBase.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QTcpSocket>
#include <QTimer>

// Base of both ends of a connection: frames outgoing commands, filters them by
// receiver on the server side, splits and parses incoming frames and hands
// them to the concrete end, and switches to a raw mode for file transfers.
class KR_LIBRARY_EXPORT KR_TcpSocket : public KR_ThreadBase, public CMDs
{
    Q_OBJECT

public:
    enum SocketType
    {
        SERVER_SIDE = 0,
        CLIENT_SIDE = 1
    };
    Q_ENUM(SocketType)

    KR_TcpSocket(const QString& pName, SocketType pSocketType);
    ~KR_TcpSocket() override;

    SocketType func_SocketType() const { return var_SocketType; }
    int func_UserType() const { return var_UserType; }
    int func_Receivers() const { return var_Receivers; }
    qintptr func_SocketDescriptor() const { return var_SocketDescriptor; }
    // The low 32 bits of the descriptor: the sender of this socket's signals.
    int func_Sender() const { return int(quint32(quint64(var_SocketDescriptor))); }

    // Server side: whether a frame for pReceivers is written by this socket.
    bool func_IsReceiver(KR_Static_NS::DataReceivers pReceivers) const;
    // The receiver rule of the frames: a mask reaches a connection whose own
    // mask (its user type's bit) it holds, and, with DR_SOCKET, the
    // connection whose descriptor is in its upper bits; a mask naming a
    // socket and user types reaches both.
    static bool func_Reaches(quint32 pReceivers, int pOwnMask, qint64 pDescriptor);

    // Creates a new QTcpSocket (the old one is closed and released) and wires
    // it in frame mode.
    void func_CreateTcpSocket();
    // Runs the queued frames in order until a file announcement stops it.
    void func_AnalyzeData();

public slots:
    void slot_OpenSocket(bool pCreateNewTcpSocket = false);
    void slot_CloseTcpSocket(int pSocket);
    void slot_SendSocketData(int pCommand, QByteArray pData,
                             KR_Static_NS::DataReceivers pReceivers = KR_Static_NS::DataReceivers());

    virtual void slot_SocketError(QAbstractSocket::SocketError pSocketError);
    virtual void slot_ReadyReadData_App();
    virtual void slot_ReadyReadData_FTP();

    void slot_SocketConnected();
    void slot_SocketDisconnected();

signals:
    void signal_OpenSocket(bool pCreateNewTcpSocket = false);
    void signal_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender);
    void signal_SocketData(int pCommand, QByteArray pData, int pSender);
    void signal_SocketError(int pSocketError, int pSender);

protected:
    virtual void func_SocketStateChanged(QAbstractSocket::SocketState pSocketState);
    virtual void func_ExecuteCommand(int pCommand, QByteArray& pData);
    virtual bool func_BeforeSendData(int pCommand, QByteArray& pData);
    virtual void func_OpenConnection();
    virtual bool func_SetFtpMode(const QByteArray& pData);

    // Feeds bytes read from the connection to the frame reader. False when
    // the connection held too much without a frame end: it is then dropped.
    bool func_ReadFrames(const QByteArray& pBytes);
    // Points readyRead of the QTcpSocket at the frame reader or the raw reader.
    void func_SetRawMode(bool pRaw);

    QSharedPointer<QTcpSocket> var_TcpSocket;
    int var_UserType = KR_Static_NS::CLIENT;
    int var_Receivers = KR_Static_NS::DR_UNIDENTIFIED;
    SocketType var_SocketType;
    qintptr var_SocketDescriptor = -1;
    // Unfinished rest and the frames not yet analysed.
    KR_FrameReader var_FrameReader;
    QPointer<QTimer> var_Timer;
};

#endif // KR_TCPSOCKET_H
