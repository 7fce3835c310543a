#include "KR_TcpServer.h"

#include "KR_Server.h"
#include "KR_ServerTcpSocket.h"

#include "KR_Logging.h"

#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Descriptors kept for everything else: the listener, the log, the server's
// and the module's database connections, files being sent.
const quint64 var_ReservedDescriptors = 64;
const quint64 var_DescriptorsPerConnection = 4;
} // namespace

KR_TcpServer::KR_TcpServer(QObject* parent) : QTcpServer(parent)
{
    struct rlimit limit = {};
    const quint64 descriptors = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                    ? quint64(limit.rlim_cur)
                                    : quint64(1024);
    var_MaxConnections = func_MaxConnectionsForLimit(descriptors);
    // Out of descriptors all the same (a file being sent, another thread):
    // the listener pauses on that error; it listens again a moment later
    // instead of never again.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError pError) {
        qCWarning(logWarning).noquote() << QStringLiteral("A connection could not be accepted (%1): %2")
                                               .arg(int(pError))
                                               .arg(errorString());
        QTimer::singleShot(200, this, [this] { resumeAccepting(); });
    });
}

int KR_TcpServer::func_MaxConnectionsForLimit(quint64 pDescriptorLimit)
{
    if (pDescriptorLimit <= var_ReservedDescriptors + var_DescriptorsPerConnection)
        return 1;
    return int(qMin<quint64>((pDescriptorLimit - var_ReservedDescriptors) / var_DescriptorsPerConnection, INT_MAX));
}

void KR_TcpServer::incomingConnection(qintptr pSocketDescriptor)
{
    if (var_LiveConnections >= var_MaxConnections) {
        // Past the cap a thread could not even get its wake-up descriptor.
        ::close(static_cast<int>(pSocketDescriptor));
        qCWarning(logWarning).noquote()
            << QStringLiteral("Connection limit (%1) reached: a new connection was closed.").arg(var_MaxConnections);
        return;
    }
    auto* server = qobject_cast<KR_Server*>(parent());
    auto* socket = new KR_ServerTcpSocket(QStringLiteral("Unauthorized"), pSocketDescriptor);
    QThread* thread = KR_ThreadBase::func_CreateStartThread(socket);
    ++var_LiveConnections;
    connect(thread, &QObject::destroyed, this, [this] { --var_LiveConnections; });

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
