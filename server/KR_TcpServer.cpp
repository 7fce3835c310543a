#include "KR_TcpServer.h"

#include "KR_Server.h"
#include "KR_ServerTcpSocket.h"

#include <QThread>

KR_TcpServer::KR_TcpServer(QObject* parent) : QTcpServer(parent)
{
}

void KR_TcpServer::incomingConnection(qintptr pSocketDescriptor)
{
    auto* server = qobject_cast<KR_Server*>(parent());
    auto* socket = new KR_ServerTcpSocket(QStringLiteral("Unauthorized"), pSocketDescriptor);
    QThread* thread = KR_ThreadBase::func_CreateStartThread(socket);

    if (server) {
        connect(socket, &KR_TcpSocket::signal_SocketStateChanged, server, &KR_Server::slot_SocketStateChanged);
        connect(socket, &KR_TcpSocket::signal_SocketData, server, &KR_Server::slot_SocketData);
        connect(socket, &KR_ServerTcpSocket::signal_DefaultData, server, &KR_Server::slot_SocketDefault);
        connect(socket, &KR_TcpSocket::signal_SocketError, server, &KR_Server::slot_SocketError);
        connect(server, &KR_Server::signal_CloseTcpSocket, socket, &KR_TcpSocket::slot_CloseTcpSocket);
        // Frames of signal_SendSocketData reach the socket through the
        // server's dispatcher (func_RegisterSocket).
        connect(thread, &QObject::destroyed, server, &KR_Server::slot_ClosedTcpSocketThread);
        server->func_RegisterSocket(static_cast<int>(pSocketDescriptor), socket);
    }

    emit signal_NewConnection(static_cast<int>(pSocketDescriptor));

    socket->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}
