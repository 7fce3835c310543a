#include "KR_TcpServer.h"

#include "KR_ConnectionThreads.h"
#include "KR_Server.h"
#include "KR_ServerTcpSocket.h"

#include "KR_Logging.h"
#include "KR_Static.h"

#include <QHostAddress>
#include <QStringList>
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

// The kinds of repeated events (KR_LogBound): closes of connections never
// accepted, connections closed at the connection cap, identifications that
// failed on the database, one kind per trouble (those queued before one it
// answered apart), refusals, one kind per text, connections the system could
// not hand over, and addresses reaching their limit of unidentified
// connections.
const QString var_KindClosed = QStringLiteral("closed");
const QString var_KindAtCap = QStringLiteral("cap");
const QString var_KindDbFailed = QStringLiteral("database failed:");
const QString var_KindDbFailedBefore = QStringLiteral("database failed before:");
const QString var_GroupRefused = QStringLiteral("refused");
const QString var_KindRefused = QStringLiteral("refused:");
const QString var_KindAcceptError = QStringLiteral("accept");
const QString var_KindAddressAtLimit = QStringLiteral("address at limit");

// Every kind an identification can fail for, in the order a line names them.
const QList<KR_DbTrouble::Kind> var_Troubles{KR_DbTrouble::DB_UNREACHABLE,
                                              KR_DbTrouble::DB_LOST,
                                              KR_DbTrouble::DB_TIMED_OUT,
                                              KR_DbTrouble::DB_LOGIN_REFUSED,
                                              KR_DbTrouble::DB_UNKNOWN_DATABASE,
                                              KR_DbTrouble::DB_TOO_MANY_CONNECTIONS,
                                              KR_DbTrouble::DB_NO_RIGHTS,
                                              KR_DbTrouble::DB_MISSING,
                                              KR_DbTrouble::DB_READ_ONLY,
                                              KR_DbTrouble::DB_DEADLOCK,
                                              KR_DbTrouble::DB_NO_ROOM,
                                              KR_DbTrouble::DB_INTERRUPTED,
                                              KR_DbTrouble::DB_ANSWERED};

// The kind of identifications of pPrefix that failed for pTrouble.
QString func_TroubleKind(const QString& pPrefix, KR_DbTrouble::Kind pTrouble)
{
    return pPrefix + QString::number(int(pTrouble));
}

// The trouble of a kind of func_TroubleKind.
KR_DbTrouble::Kind func_KindTrouble(const QString& pKind)
{
    return KR_DbTrouble::Kind(pKind.section(QLatin1Char(':'), -1).toInt());
}

// Whole seconds, at least one.
QString func_Seconds(qint64 pMilliseconds)
{
    return QString::number(KR_LogBound::func_Seconds(pMilliseconds));
}

// The peers of a count: the last address and how many different ones.
QString func_Peers(const KR_LogBound::Count& pCount)
{
    if (pCount.var_LastAddress.isEmpty())
        return QString();
    const QString number = QString::number(pCount.var_Addresses);
    if (pCount.var_MoreAddresses)
        return QStringLiteral("; from more than %1 addresses, the last %2").arg(number, pCount.var_LastAddress);
    if (pCount.var_Addresses > 1)
        return QStringLiteral("; from %1 addresses, the last %2").arg(number, pCount.var_LastAddress);
    return QStringLiteral("; all from %1").arg(pCount.var_LastAddress);
}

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

KR_TcpServer::KR_TcpServer(QObject* parent) : QTcpServer(parent), var_LogBound(KR_LogBound::func_SummaryPeriodMs())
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
    var_SummaryTimer = new QTimer(this);
    var_SummaryTimer->setSingleShot(true);
    var_SummaryTimer->setTimerType(Qt::PreciseTimer);
    connect(var_SummaryTimer, &QTimer::timeout, this, &KR_TcpServer::func_WriteDue);
    // Out of descriptors all the same (a file being sent, another thread):
    // the listener pauses on that error; it listens again a moment later
    // instead of never again.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError pError) {
        const QString text = QStringLiteral("(%1): %2").arg(int(pError)).arg(errorString());
        if (!func_Counted(var_KindAcceptError, text))
            qCWarning(logWarning).noquote() << QStringLiteral("A connection could not be accepted %1").arg(text);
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

bool KR_TcpServer::func_MakeRoom(QString& pClosedAddress)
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
        pClosedAddress = var_Unidentified.value(serial);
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
    const bool refused = var_QuietCloses.contains(pSerial);
    const bool refusedQuietly = var_QuietCloses.take(pSerial);
    if (!var_Unidentified.contains(pSerial))
        return false; // an accepted peer's close is always logged
    // The close of a refused connection goes with its refusal's line.
    if (refused)
        return refusedQuietly;
    return func_Counted(var_KindClosed, QString(), QString(), 0, var_Unidentified.value(pSerial));
}

bool KR_TcpServer::func_RefusedQuietly(const QString& pText, quint64 pSerial)
{
    const bool quiet =
        func_Counted(var_KindRefused + pText, pText, var_GroupRefused, 0, var_PeerAddresses.value(pSerial));
    if (pSerial != 0)
        var_QuietCloses.insert(pSerial, quiet);
    return quiet;
}

bool KR_TcpServer::func_UnansweredQuietly(const QString& pText, KR_DbTrouble::Kind pTrouble, quint64 pQueued,
                                          quint64 pSerial)
{
    bool quiet = true;
    const QString address = var_PeerAddresses.value(pSerial);
    if (var_OutageStart < 0 && pQueued != 0 && pQueued < var_AnsweredTurn) {
        // Queued before the database's return was seen: an answer of the
        // outage that has ended, not a new one. Counted, not written.
        if (isListening())
            var_LogBound.func_Count(func_TroubleKind(var_KindDbFailedBefore, pTrouble), var_Clock.elapsed(), pText,
                                    address);
        if (!var_SummaryTimer->isActive())
            func_WriteDue();
    } else {
        if (var_OutageStart < 0) {
            var_OutageStart = var_Clock.elapsed();
            var_OutageCounts.clear();
        }
        ++var_OutageCounts[pTrouble];
        quiet = func_Counted(func_TroubleKind(var_KindDbFailed, pTrouble), pText, QString(), 0, address);
    }
    if (pSerial != 0)
        var_QuietCloses.insert(pSerial, quiet);
    return quiet;
}

void KR_TcpServer::func_DatabaseAnswered(quint64 pQueued)
{
    var_AnsweredTurn = qMax(var_AnsweredTurn, pQueued);
    if (var_OutageStart < 0)
        return;
    const qint64 now = var_Clock.elapsed();
    // Their counts go into this line.
    qint64 failed = 0;
    QStringList troubles;
    for (KR_DbTrouble::Kind trouble : var_Troubles) {
        var_LogBound.func_Forget(func_TroubleKind(var_KindDbFailed, trouble), now);
        const qint64 count = var_OutageCounts.value(trouble);
        if (count == 0)
            continue;
        failed += count;
        troubles << QStringLiteral("%1 because %2").arg(count).arg(KR_DbTrouble::func_Text(trouble));
    }
    qCInfo(logInfo).noquote()
        << QStringLiteral("The database answers identifications again, after %1 s in which %2 of them failed: %3.")
               .arg(func_Seconds(now - var_OutageStart))
               .arg(failed)
               .arg(troubles.join(QStringLiteral(", ")));
    var_OutageStart = -1;
    var_OutageCounts.clear();
}

void KR_TcpServer::func_SumUp()
{
    var_SummaryTimer->stop();
    func_WriteCounts(var_LogBound.func_Flush(var_Clock.elapsed()));
}

bool KR_TcpServer::func_Counted(const QString& pKind, const QString& pDetail, const QString& pGroup, int pWrittenFirst,
                                const QString& pAddress)
{
    // Not while the server stops: it closes every connection at once, and
    // each is logged.
    if (!isListening())
        return false;
    const bool counted = !var_LogBound.func_Event(pKind, var_Clock.elapsed(), pDetail, pGroup, pWrittenFirst, pAddress);
    if (!var_SummaryTimer->isActive())
        func_WriteDue();
    return counted;
}

void KR_TcpServer::func_WriteDue()
{
    const qint64 now = var_Clock.elapsed();
    func_WriteCounts(var_LogBound.func_Due(now));
    const qint64 next = var_LogBound.func_NextDue();
    if (next >= 0)
        var_SummaryTimer->start(int(qBound<qint64>(1, next - now, var_DefaultSummaryPeriodMs)));
}

void KR_TcpServer::func_WriteCounts(const QList<KR_LogBound::Count>& pCounts)
{
    for (const KR_LogBound::Count& count : pCounts) {
        const QString seconds = func_Seconds(count.var_Span);
        QString text;
        const QString peers = func_Peers(count);
        if (count.var_Kind == var_KindClosed) {
            text = QStringLiteral("%1 more connections closed before they were accepted in the last %2 s, not logged one "
                                  "by one%3.")
                       .arg(count.var_Count)
                       .arg(seconds, peers);
        } else if (count.var_Kind == var_KindAtCap) {
            text = QStringLiteral("%1 more connections closed at the connection limit (%2) in the last %3 s, not logged "
                                  "one by one%4.")
                       .arg(count.var_Count)
                       .arg(var_MaxConnections)
                       .arg(seconds, peers);
        } else if (count.var_Kind.startsWith(var_KindDbFailed)) {
            text = QStringLiteral("%1 more identifications failed in the last %2 s because %3, and their connections "
                                  "closed, not logged one by one; the last: %4%5")
                       .arg(count.var_Count)
                       .arg(seconds, KR_DbTrouble::func_Text(func_KindTrouble(count.var_Kind)), count.var_Last, peers);
        } else if (count.var_Kind.startsWith(var_KindDbFailedBefore)) {
            text = QStringLiteral("Identifications that failed because %1, queued before others the database answered: "
                                  "%2 in the last %3 s, and their connections closed, not logged one by one; the last: "
                                  "%4%5")
                       .arg(KR_DbTrouble::func_Text(func_KindTrouble(count.var_Kind)))
                       .arg(count.var_Count)
                       .arg(seconds, count.var_Last, peers);
        } else if (count.var_Kind == var_GroupRefused) {
            text = QStringLiteral("%1 more identifications refused for other reasons in the last %2 s, and their "
                                  "connections closed, not logged one by one; the last: %3%4")
                       .arg(count.var_Count)
                       .arg(seconds, count.var_Last, peers);
        } else if (count.var_Kind == var_KindAcceptError) {
            text = QStringLiteral("%1 more connections could not be accepted in the last %2 s, not logged one by one; "
                                  "the last: %3")
                       .arg(count.var_Count)
                       .arg(seconds, count.var_Last);
        } else if (count.var_Kind == var_KindAddressAtLimit) {
            text = QStringLiteral("%1 more times unidentified connections from an address reached their limit (%2) in "
                                  "the last %3 s, and new connections from there were closed, not logged one by one%4.")
                       .arg(count.var_Count)
                       .arg(var_MaxUnidentifiedPerAddress)
                       .arg(seconds, peers);
        } else {
            text = QStringLiteral("%1 more identifications refused in the last %2 s, and their connections closed, not "
                                  "logged one by one: %3%4")
                       .arg(count.var_Count)
                       .arg(seconds, count.var_Last, peers);
        }
        qCWarning(logWarning).noquote() << text;
    }
}

void KR_TcpServer::incomingConnection(qintptr pSocketDescriptor)
{
    const QString address = func_PeerAddress(pSocketDescriptor);
    if (var_UnidentifiedByAddress.value(address) >= var_MaxUnidentifiedPerAddress) {
        ::close(static_cast<int>(pSocketDescriptor));
        // One event a burst: the address is met again once its connections
        // have all gone.
        if (!var_AddressesAtCap.contains(address)) {
            var_AddressesAtCap.insert(address);
            if (!func_Counted(var_KindAddressAtLimit, QString(), QString(), 0, address)) {
                qCWarning(logWarning).noquote()
                    << QStringLiteral("Unidentified connections from %1 at their limit (%2): new connections from there are closed.")
                           .arg(address)
                           .arg(var_MaxUnidentifiedPerAddress);
            }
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
        // One warning, then the connections closed at the cap are counted,
        // with the address of the one closed.
        const int unidentified = var_Unidentified.size();
        QString closedAddress = address;
        const bool madeRoom = func_MakeRoom(closedAddress);
        if (!func_Counted(var_KindAtCap, QString(), QString(), 1, closedAddress)) {
            qCWarning(logWarning).noquote()
                << QStringLiteral("Connection limit (%1) reached, %2 of them not yet identified: the longest waiting of "
                                  "those are closed for new connections until they are below the limit again.")
                       .arg(var_MaxConnections)
                       .arg(unidentified);
        }
        if (!madeRoom) {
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
        var_QuietCloses.remove(serial);
        var_PeerAddresses.remove(serial);
        func_LeftUnidentified(serial);
    });

    if (server) {
        var_PeerAddresses.insert(serial, address);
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
