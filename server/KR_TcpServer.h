#ifndef KR_TCPSERVER_H
#define KR_TCPSERVER_H

#include <QTcpServer>

class KR_Server;

// The listener: one KR_ServerTcpSocket in a thread of its own per accepted
// connection, wired to the KR_Server that is its parent.
class KR_TcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit KR_TcpServer(QObject* parent);

signals:
    void signal_NewConnection(int pSocketDescriptor);

protected:
    void incomingConnection(qintptr pSocketDescriptor) override;
};

#endif // KR_TCPSERVER_H
