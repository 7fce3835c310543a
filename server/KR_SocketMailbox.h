#ifndef KR_SOCKETMAILBOX_H
#define KR_SOCKETMAILBOX_H

#include "KR_Static_NS.h"

#include <QByteArray>
#include <QObject>

// The main thread's line to one connection socket: frames and close requests
// sent through it arrive in their order, and reach nothing once the socket is
// gone (Qt drops the queued connection with the socket).
class KR_SocketMailbox : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void signal_SendSocketData(int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_CloseTcpSocket(int pSocket);
};

#endif // KR_SOCKETMAILBOX_H
