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
        // Every event carries the socket's serial (see func_FromSocket).
        const quint64 serial = server->func_RegisterSocket(static_cast<int>(pSocketDescriptor), socket);
        connect(socket, &KR_TcpSocket::signal_SocketStateChanged, server,
                [server, serial](QAbstractSocket::SocketState pState, int pSender) {
                    server->func_FromSocket(serial, [&] { server->slot_SocketStateChanged(pState, pSender); });
                });
        connect(socket, &KR_TcpSocket::signal_SocketData, server, [server, serial](int pCommand, QByteArray pData, int pSender) {
            server->func_FromSocket(serial, [&] { server->slot_SocketData(pCommand, pData, pSender); });
        });
        connect(socket, &KR_ServerTcpSocket::signal_DefaultData, server,
                [server, serial](int pDescriptor, QHostAddress pAddress, ushort pPort) {
                    server->func_FromSocket(serial, [&] { server->slot_SocketDefault(pDescriptor, pAddress, pPort); });
                });
        connect(socket, &KR_TcpSocket::signal_SocketError, server, &KR_Server::slot_SocketError);
        connect(server, &KR_Server::signal_CloseTcpSocket, socket, &KR_TcpSocket::slot_CloseTcpSocket);
        // Frames of signal_SendSocketData reach the socket through the
        // server's line to it (func_RegisterSocket).
        connect(socket, &QObject::destroyed, server, [server, serial] { server->func_ForgetSocket(serial); });
        connect(thread, &QObject::destroyed, server, &KR_Server::slot_ClosedTcpSocketThread);
    }

    emit signal_NewConnection(static_cast<int>(pSocketDescriptor));

    socket->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}
