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

    // Connections served at once; a new one past it is closed at once. Set
    // from the descriptor limit: each connection holds its socket, its
    // thread's wake-up descriptor and, once accepted, a database connection.
    int func_MaxConnections() const { return var_MaxConnections; }
    static int func_MaxConnectionsForLimit(quint64 pDescriptorLimit);

signals:
    void signal_NewConnection(int pSocketDescriptor);

protected:
    void incomingConnection(qintptr pSocketDescriptor) override;

private:
    int var_MaxConnections;
    int var_LiveConnections = 0;
};

#endif // KR_TCPSERVER_H
