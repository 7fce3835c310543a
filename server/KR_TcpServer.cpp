#include "KR_TcpServer.h"

#include "KR_ConnectionThreads.h"
#include "KR_Server.h"
#include "KR_ServerTcpSocket.h"

#include "KR_Logging.h"
#include "KR_Static.h"

#include <QHostAddress>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Descriptors kept for everything else: the listener, the log, the server's
// and the module's database connections, files being sent.
const quint64 var_ReservedDescriptors = 64;
const quint64 var_DescriptorsPerConnection = 4;
const int var_DefaultUnidentifiedPerAddress = 256;
// Threads kept started for connections to come (each holds its wake-up
// descriptor): a sixteenth of the cap, at most this many.
const int var_MaxSpareThreads = 32;

// The peer's address of an accepted descriptor, as text; empty when unknown.
QString func_PeerAddress(qintptr pSocketDescriptor)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof(address);
    if (::getpeername(static_cast<int>(pSocketDescriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QString();
    const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    bool isIPv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : peer.toString();
}

} // namespace

KR_TcpServer::KR_TcpServer(QObject* parent) : QTcpServer(parent)
{
    struct rlimit limit = {};
    const quint64 descriptors = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                    ? quint64(limit.rlim_cur)
                                    : quint64(1024);
    var_MaxConnections = func_MaxConnectionsForLimit(descriptors);
    var_Threads = std::make_unique<KR_ConnectionThreads>(qBound(1, var_MaxConnections / 16, var_MaxSpareThreads));
    var_Threads->start();
    bool settingOk = false;
    const int setting = KR_Static::var_SqlSettings.value(QStringLiteral("Server/DEFAULT/MaxUnidentifiedPerAddress"))
                            .toInt(&settingOk);
    var_MaxUnidentifiedPerAddress = func_MaxUnidentifiedForCap(settingOk ? setting : 0, var_MaxConnections);
    var_Clock.start();
    var_FloodTimer = new QTimer(this);
    var_FloodTimer->setSingleShot(true);
    connect(var_FloodTimer, &QTimer::timeout, this, &KR_TcpServer::func_CheckFloodOver);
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

KR_TcpServer::~KR_TcpServer() = default;

int KR_TcpServer::func_MaxConnectionsForLimit(quint64 pDescriptorLimit)
{
    if (pDescriptorLimit <= var_ReservedDescriptors + var_DescriptorsPerConnection)
        return 1;
    return int(qMin<quint64>((pDescriptorLimit - var_ReservedDescriptors) / var_DescriptorsPerConnection, INT_MAX));
}

int KR_TcpServer::func_MaxUnidentifiedForCap(int pSetting, int pMaxConnections)
{
    const int setting = pSetting > 0 ? pSetting : var_DefaultUnidentifiedPerAddress;
    return qMax(1, qMin(setting, pMaxConnections / 2));
}

void KR_TcpServer::func_LeftUnidentified(quint64 pSerial)
{
    const auto entry = var_Unidentified.constFind(pSerial);
    if (entry == var_Unidentified.constEnd())
        return;
    const QString address = entry.value();
    var_Unidentified.erase(entry);
    var_Evictable.erase(pSerial);
    if (--var_UnidentifiedByAddress[address] <= 0) {
        var_UnidentifiedByAddress.remove(address);
        var_AddressesAtCap.remove(address);
    }
}

bool KR_TcpServer::func_MakeRoom()
{
    auto* server = qobject_cast<KR_Server*>(parent());
    if (!server || var_MakingRoom.size() >= var_MaxMakingRoom)
        return false;
    // A connection whose identity has arrived is being identified: closing
    // it would turn a peer away that is about to get in (a terminal reads
    // the close as a refusal). Each is passed over once.
    while (!var_Evictable.empty()) {
        const quint64 serial = *var_Evictable.begin();
        var_Evictable.erase(var_Evictable.begin());
        if (server->func_IdentityArrived(serial))
            continue;
        func_LeftUnidentified(serial);
        var_MakingRoom.insert(serial);
        server->func_CloseUnidentified(serial);
        return true;
    }
    return false;
}

bool KR_TcpServer::func_AtCap() const
{
    // The cap is one of descriptors: every connection takes its own, and
    // every file a connection holds open for its peer one more.
    const qint64 connections = qint64(var_LiveConnections) - var_MakingRoom.size();
    const qint64 used = connections * qint64(var_DescriptorsPerConnection) + KR_ServerTcpSocket::func_OpenFiles();
    return used + qint64(var_DescriptorsPerConnection) > qint64(var_MaxConnections) * qint64(var_DescriptorsPerConnection);
}

bool KR_TcpServer::func_ClosedQuietly(quint64 pSerial)
{
    if (var_MakingRoom.contains(pSerial))
        return true; // counted when it was closed
    if (!var_Unidentified.contains(pSerial))
        return false; // an accepted peer's close is always logged
    if (!func_FloodEvent())
        return false;
    ++var_FloodClosed;
    return true;
}

bool KR_TcpServer::func_RefusedQuietly()
{
    if (!func_FloodEvent())
        return false;
    ++var_FloodRefused;
    return true;
}

bool KR_TcpServer::func_FloodEvent()
{
    if (!var_Flood) {
        // Not while the server stops: it closes every connection at once.
        if (!isListening())
            return false;
        const qint64 now = var_Clock.elapsed();
        if (now - var_SecondStart >= 1000) {
            var_SecondStart = now;
            var_EventsInSecond = 0;
        }
        if (++var_EventsInSecond < var_FloodEventsPerSecond)
            return false;
        qCWarning(logWarning).noquote()
            << QStringLiteral("%1 connections closed or refused within a second before they were accepted: from now on "
                              "such closes and refusals are counted, not logged one by one, until they stop.")
                   .arg(var_EventsInSecond);
    }
    func_FloodSeen();
    return true;
}

void KR_TcpServer::func_FloodSeen()
{
    var_FloodSeen = var_Clock.elapsed();
    if (var_Flood)
        return;
    var_Flood = true;
    var_FloodStart = var_FloodSeen;
    var_FloodClosed = 0;
    var_FloodRefused = 0;
    var_FloodTimer->start(var_FloodQuietMs);
}

void KR_TcpServer::func_CheckFloodOver()
{
    if (!var_Flood)
        return;
    const qint64 quiet = var_Clock.elapsed() - var_FloodSeen;
    if (quiet < var_FloodQuietMs) {
        var_FloodTimer->start(int(var_FloodQuietMs - quiet));
        return;
    }
    func_EndFlood();
}

void KR_TcpServer::func_EndFlood()
{
    if (!var_Flood)
        return;
    var_FloodTimer->stop();
    qCWarning(logWarning).noquote()
        << QStringLiteral("The flood is over after %1 s: %2 connections closed without having been accepted and %3 "
                          "identifications were refused meanwhile, not logged one by one.")
               .arg((var_FloodSeen - var_FloodStart + 999) / 1000)
               .arg(var_FloodClosed)
               .arg(var_FloodRefused);
    var_Flood = false;
    var_CapLogged = false;
    var_SecondStart = var_Clock.elapsed();
    var_EventsInSecond = 0;
}

void KR_TcpServer::incomingConnection(qintptr pSocketDescriptor)
{
    const QString address = func_PeerAddress(pSocketDescriptor);
    if (var_UnidentifiedByAddress.value(address) >= var_MaxUnidentifiedPerAddress) {
        ::close(static_cast<int>(pSocketDescriptor));
        if (!var_AddressesAtCap.contains(address)) {
            var_AddressesAtCap.insert(address);
            qCWarning(logWarning).noquote()
                << QStringLiteral("Unidentified connections from %1 at their limit (%2): new connections from there are closed.")
                       .arg(address)
                       .arg(var_MaxUnidentifiedPerAddress);
        }
        return;
    }
    // Connections closed for room still hold their descriptors for a moment;
    // they are not counted, but only a few of them at a time.
    if (func_AtCap()) {
        // Past the cap a thread could not even get its wake-up descriptor.
        // Connections not yet identified make room for a new one, the one
        // that has waited longest first, so that peers which identify get in
        // whatever number of idle connections are held open against the
        // server; one that cannot get room is closed at once.
        func_FloodSeen();
        if (!var_CapLogged) {
            var_CapLogged = true;
            qCWarning(logWarning).noquote()
                << QStringLiteral("Connection limit (%1) reached, %2 of them not yet identified: the longest waiting of "
                                  "those are closed for new connections until they are below the limit again.")
                       .arg(var_MaxConnections)
                       .arg(var_Unidentified.size());
        }
        ++var_FloodClosed;
        if (!func_MakeRoom()) {
            ::close(static_cast<int>(pSocketDescriptor));
            return;
        }
    }
    auto* server = qobject_cast<KR_Server*>(parent());
    auto* socket = new KR_ServerTcpSocket(QStringLiteral("Unauthorized"), pSocketDescriptor);
    QThread* thread = var_Threads->func_Take();
    KR_ThreadBase::func_WireThread(socket, thread);
    ++var_LiveConnections;
    // Every event carries the socket's serial (see func_FromSocket); 0 is
    // no socket's.
    const quint64 serial = server ? server->func_RegisterSocket(static_cast<int>(pSocketDescriptor), socket) : 0;
    connect(thread, &QObject::destroyed, this, [this, serial] {
        --var_LiveConnections;
        var_MakingRoom.remove(serial);
        func_LeftUnidentified(serial);
    });

    if (server) {
        var_Unidentified.insert(serial, address);
        var_Evictable.insert(serial);
        ++var_UnidentifiedByAddress[address];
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
    QMetaObject::invokeMethod(socket, &KR_ThreadBase::slot_Start, Qt::QueuedConnection);
}
