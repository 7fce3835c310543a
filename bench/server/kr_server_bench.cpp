// Load benchmark of the server: for each number of peers, they identify at
// once, ping, and relay frames to each other for a while; the server's memory
// is sampled. The same load then runs against a minimal one-thread epoll relay
// server (the anchor, in a process of its own) in the same run.
//
//   kr_server_bench [--peers 1000,2000] [--seconds 20] [--relays-per-second 50]
//                   [--client-threads 2] [--probes 10] [--no-anchor]
//
// Every connection is an office client, so every relay goes to all of them.
// The probes (a thread of their own) send the relays and time the round trip
// to their own connection; the other connections ping once a second. A relay
// whose frame never came back to its sender counts as unanswered. Every
// peer notes when each relay reached it, which gives the time until the last
// peer had it (the whole fan-out) and the relays that missed a peer.
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).
// Creates a schema of its own, starts build/bin/KR_Server_Cli against it (a
// fresh server for each number of peers) and prints the figures.

#include "KR_ServerTestKit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace KR_ServerTestKit;

namespace
{
// The status line reads like "VmRSS:   123456 kB": mid(6) drops the label, trimmed and split keep
// "123456", the resident size in KiB. Returns -1 when the process is gone or has no such line.
qint64 func_RssKiB(qint64 pPid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pPid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int func_Threads(qint64 pPid)
{
    // Each thread of the process has a directory under /proc/pid/task, so the count of entries is
    // the thread count; 0 when the process is gone.
    return QDir(QStringLiteral("/proc/%1/task").arg(pPid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

void func_Print(const QString& pText)
{
    std::printf("%s\n", pText.toLocal8Bit().constData());
    // Flushed at once so progress lines show up in order even when output goes to a pipe.
    std::fflush(stdout);
}

// Takes the list by value so sorting leaves the caller's list alone; an empty list gives 0.
double func_Percentile(QList<double> pValues, double pFraction)
{
    if (pValues.isEmpty())
        return 0;
    std::sort(pValues.begin(), pValues.end());
    // Rounded rank clamped to the last value, e.g. 10 values at 0.99 give 8.91 + 0.5 rounded down
    // to 9, the maximum; at 0.5 they give index 5.
    const int index = std::min<int>(pValues.size() - 1, static_cast<int>(pFraction * (pValues.size() - 1) + 0.5));
    return pValues.at(index);
}

// When a relay reached the peers of one client thread: how many of them and
// when the last one had it.
struct Arrivals
{
    // Count of peers in this group that received the relay; the sender counts too, since it gets
    // its own frame back.
    int var_Count = 0;
    // Nanoseconds on the shared clock when the latest of those peers received it.
    qint64 var_Last = 0;
};

// One benchmark connection, event driven.
class BenchPeer : public QObject
{
    Q_OBJECT

public:
    // The clock and the arrivals hash belong to the group; the hash is written without a lock, so
    // the peer has to live in the group's thread.
    BenchPeer(int pIndex, QString pInstance, QString pUser, QElapsedTimer* pClock, QHash<QByteArray, Arrivals>* pArrivals)
        : var_Index(pIndex), var_Instance(std::move(pInstance)), var_User(std::move(pUser)), var_Clock(pClock),
          var_Arrivals(pArrivals)
    {
        connect(&var_Socket, &QTcpSocket::readyRead, this, &BenchPeer::slot_Read);
        connect(&var_Socket, &QTcpSocket::disconnected, this, [this] { var_Closed = true; });
        // As the server does: small frames go out at once.
        connect(&var_Socket, &QTcpSocket::connected, this,
                [this] { var_Socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    }

    void func_Connect(quint16 pPort)
    {
        // Taken before connecting, so the time to acceptance includes the TCP connect and the
        // whole handshake.
        var_Started = var_Clock->nsecsElapsed();
        var_Socket.connectToHost(QHostAddress::LocalHost, pPort);
    }
    void func_Send(int pCommand, const QByteArray& pData)
    {
        // Frames are "#command#data;", e.g. a ping is "#6#;".
        var_Socket.write(QByteArray("#") + QByteArray::number(pCommand) + '#' + pData + ';');
    }
    void func_Relay(int pSequence)
    {
        // The tag is index:sequence, e.g. "3:17"; indexes differ per peer, so tags never collide
        // across groups.
        const QByteArray tag = QByteArray::number(var_Index) + ':' + QByteArray::number(pSequence);
        // var_Pending loses the tag when the frame returns and yields the round trip; var_SentAt
        // keeps it for the fan-out count after the load.
        var_Pending.insert(tag, var_Clock->nsecsElapsed());
        var_SentAt.insert(tag, var_Pending.value(tag));
        // Sends command 5 with "1010|tag"; relays come back as command 1010 carrying the tag,
        // which is how slot_Read matches them.
        func_Send(5, "1010|" + tag);
    }

    bool var_Accepted = false;
    bool var_Refused = false;
    bool var_Closed = false;
    qint64 var_Started = 0;
    qint64 var_AcceptedAt = 0;
    qint64 var_FramesReceived = 0;
    QList<double> var_RoundTrips; // milliseconds
    QHash<QByteArray, qint64> var_SentAt; // every relay this peer sent

private slots:
    void slot_Read()
    {
        // Bytes collect in var_Buffer because a read can end in the middle of a frame; the loop
        // takes whole frames up to each ';' and leaves the rest.
        var_Buffer += var_Socket.readAll();
        int end;
        while ((end = var_Buffer.indexOf(';')) >= 0) {
            const QByteArray message = var_Buffer.left(end).trimmed();
            var_Buffer.remove(0, end + 1);
            const QList<QByteArray> parts = message.split('#');
            // "#2#anchor" splits into "", "2" and "anchor"; any other shape, including data that
            // holds a '#', is skipped and not counted.
            if (parts.size() != 3)
                continue;
            ++var_FramesReceived;
            const int command = parts.at(1).toInt();
            // Command 0 is the greeting, answered with this peer's identity built from the
            // instance and user.
            if (command == 0) {
                func_Send(0, QStringLiteral("%1|%2|%3|%4|3.0.0")
                                 .arg(var_Instance, var_User, QStringLiteral("%2"), QStringLiteral("%3"))
                                 .toUtf8());
            } else if (command == 2) {
                var_Accepted = true;
                var_AcceptedAt = var_Clock->nsecsElapsed();
            } else if (command == 1 || command == 12) {
                var_Refused = true;
                func_Print(QStringLiteral("refused %1: %2").arg(var_User, QString::fromUtf8(parts.at(2))));
            } else if (command == 1010) {
                // Every peer that receives a relay counts it, but only the sender holds a pending
                // entry, so only the sender records a round trip.
                Arrivals& arrivals = (*var_Arrivals)[parts.at(2)];
                ++arrivals.var_Count;
                arrivals.var_Last = std::max(arrivals.var_Last, var_Clock->nsecsElapsed());
                const auto pending = var_Pending.find(parts.at(2));
                if (pending != var_Pending.end()) {
                    // Nanoseconds to milliseconds.
                    var_RoundTrips << (var_Clock->nsecsElapsed() - pending.value()) / 1e6;
                    var_Pending.erase(pending);
                }
            }
        }
    }

private:
    int var_Index;
    QString var_Instance;
    QString var_User;
    QElapsedTimer* var_Clock;
    QHash<QByteArray, Arrivals>* var_Arrivals;
    QTcpSocket var_Socket;
    QByteArray var_Buffer;
    QHash<QByteArray, qint64> var_Pending;
};

// The peers of one client thread; the load is spread over several threads so
// that the client's own reading does not stand in the figures.
class BenchGroup : public QObject
{
    Q_OBJECT

public:
    // The generator is seeded from the first index plus 7, so each group picks the same peer
    // sequence in every run; an empty group gets seed 7.
    BenchGroup(QList<int> pIndexes, QString pInstance, QStringList pUsers, QElapsedTimer* pClock)
        : var_Indexes(std::move(pIndexes)), var_Instance(std::move(pInstance)), var_Users(std::move(pUsers)),
          var_Clock(pClock), var_Random(static_cast<quint32>(var_Indexes.value(0) + 7))
    {
    }
    // Peers go with the group, and run_Load deletes the group in its own thread, so the sockets
    // are destroyed in the thread that owns them.
    ~BenchGroup() override { qDeleteAll(var_Peers); }

    QList<BenchPeer*> var_Peers;
    QHash<QByteArray, Arrivals> var_Arrivals;

public slots:
    // Runs queued in the group's thread, so peers and sockets are created there; all connects
    // start in one pass to load the server at once.
    void slot_Connect(quint16 pPort)
    {
        for (int index : std::as_const(var_Indexes))
            var_Peers << new BenchPeer(index, var_Instance, var_Users.at(index), var_Clock, &var_Arrivals);
        for (BenchPeer* peer : std::as_const(var_Peers))
            peer->func_Connect(pPort);
    }
    // Runs in the group's thread; only group 0 gets an interval above 0, so only the probes send
    // relays.
    void slot_StartLoad(int pRelayInterval)
    {
        if (var_Peers.isEmpty())
            return;
        auto* relayTimer = new QTimer(this);
        relayTimer->setTimerType(Qt::PreciseTimer);
        connect(relayTimer, &QTimer::timeout, this, [this] {
            // A random probe per tick; a tick that picks a peer not accepted or already closed
            // sends nothing and counts nothing.
            BenchPeer* peer = var_Peers.at(static_cast<int>(var_Random.bounded(var_Peers.size())));
            if (peer->var_Accepted && !peer->var_Closed) {
                peer->func_Relay(++var_Sequence);
                ++var_Sent;
            }
        });
        if (pRelayInterval > 0)
            relayTimer->start(pRelayInterval);
        auto* pingTimer = new QTimer(this);
        connect(pingTimer, &QTimer::timeout, this, [this] {
            // Every connection pings once a second, spread over the second.
            const int batch = std::max<int>(1, var_Peers.size() / 20);
            for (int i = 0; i < batch; ++i) {
                BenchPeer* peer = var_Peers.at(var_PingNext++ % var_Peers.size());
                if (peer->var_Accepted && !peer->var_Closed)
                    peer->func_Send(6, QByteArray());
            }
        });
        pingTimer->start(50);
        var_Timers << relayTimer << pingTimer;
    }
    void slot_StopLoad()
    {
        // Both timers are children of the group; deleting them stops the load while peers and
        // figures stay.
        qDeleteAll(var_Timers);
        var_Timers.clear();
    }

public:
    // Relays actually sent; read from the main thread only through a blocking call into the
    // group's thread.
    int var_Sent = 0;

private:
    QList<int> var_Indexes;
    QString var_Instance;
    QStringList var_Users;
    QElapsedTimer* var_Clock;
    QRandomGenerator var_Random;
    QList<QTimer*> var_Timers;
    int var_Sequence = 0;
    int var_PingNext = 0;
};

// The anchor: a one-thread epoll server that speaks just enough of the
// protocol for the load (greeting, acceptance of any identity, relays to every
// accepted peer, pings ignored). Plain POSIX; runs in a forked process.
struct AnchorPeer
{
    // Received bytes not yet parsed into frames.
    std::string var_In;
    // Bytes not yet sent; while it is not empty the socket is registered for EPOLLOUT as well.
    std::string var_Out;
    bool var_Accepted = false;
};

void func_AnchorQueue(int pEpoll, int pFd, AnchorPeer& pPeer, const std::string& pFrame)
{
    // Nothing queued, so the frame is tried at once; a failed send counts as 0 bytes, the rest is
    // queued and EPOLLOUT turned on.
    if (pPeer.var_Out.empty()) {
        const ssize_t sent = ::send(pFd, pFrame.data(), pFrame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        const size_t done = sent > 0 ? size_t(sent) : 0;
        if (done == pFrame.size())
            return;
        pPeer.var_Out.assign(pFrame, done, std::string::npos);
        epoll_event event = {};
        event.events = EPOLLIN | EPOLLOUT;
        event.data.fd = pFd;
        ::epoll_ctl(pEpoll, EPOLL_CTL_MOD, pFd, &event);
        return;
    }
    // Output already waits, so the frame goes behind it; sending directly would put it ahead of
    // older frames.
    pPeer.var_Out += pFrame;
}

// Never returns; the process ends only when stopAnchor kills it.
[[noreturn]] void func_RunAnchor(int pListen)
{
    const int epoll = ::epoll_create1(0);
    epoll_event event = {};
    event.events = EPOLLIN;
    event.data.fd = pListen;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, pListen, &event);
    std::unordered_map<int, AnchorPeer> peers;
    epoll_event events[256];
    for (;;) {
        // Waits with no timeout for up to 256 ready descriptors.
        const int count = ::epoll_wait(epoll, events, 256, -1);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == pListen) {
                int client;
                // Accepts until the nonblocking listener has no more connections, so a burst is
                // taken in one wakeup; each client gets the greeting "#0#;" queued.
                while ((client = ::accept4(pListen, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
                    const int one = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                    epoll_event clientEvent = {};
                    clientEvent.events = EPOLLIN;
                    clientEvent.data.fd = client;
                    ::epoll_ctl(epoll, EPOLL_CTL_ADD, client, &clientEvent);
                    func_AnchorQueue(epoll, client, peers[client], "#0#;");
                }
                continue;
            }
            // operator[] adds an entry for a descriptor not seen before.
            AnchorPeer& peer = peers[fd];
            bool closed = false;
            // Pending output goes first; once empty the socket returns to EPOLLIN only, since
            // level-triggered EPOLLOUT would wake the loop again and again.
            if (events[i].events & EPOLLOUT) {
                const ssize_t sent = ::send(fd, peer.var_Out.data(), peer.var_Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    peer.var_Out.erase(0, size_t(sent));
                if (peer.var_Out.empty()) {
                    epoll_event readOnly = {};
                    readOnly.events = EPOLLIN;
                    readOnly.data.fd = fd;
                    ::epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &readOnly);
                }
            }
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                char buffer[65536];
                // One recv of at most 64 KiB per wakeup; more data wakes epoll again. 0 is an
                // orderly close, an error other than EAGAIN closes too.
                const ssize_t got = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                    closed = true;
                else if (got > 0)
                    peer.var_In.append(buffer, size_t(got));
            }
            size_t end;
            // E.g. "#5#1010|3:17" gives open 0, close 2, command 5 and data "1010|3:17".
            while (!closed && (end = peer.var_In.find(';')) != std::string::npos) {
                const std::string frame = peer.var_In.substr(0, end);
                peer.var_In.erase(0, end + 1);
                const size_t open = frame.find('#');
                const size_t close = open == std::string::npos ? open : frame.find('#', open + 1);
                if (close == std::string::npos)
                    continue;
                const int command = std::atoi(frame.c_str() + open + 1);
                const std::string data = frame.substr(close + 1);
                if (command == 0) {
                    peer.var_Accepted = true;
                    func_AnchorQueue(epoll, fd, peer, "#2#anchor;");
                } else if (command == 5 && peer.var_Accepted) {
                    // The command is the number at the start of the data and the payload is what
                    // follows the last '|', so "1010|3:17" becomes "#1010#3:17;".
                    const std::string relayed = "#" + std::to_string(std::atoi(data.c_str())) + "#"
                                                + data.substr(data.rfind('|') == std::string::npos ? 0 : data.rfind('|') + 1)
                                                + ";";
                    // The sender is accepted too, so it gets its own relay back, which is what
                    // times the round trip; queueing does not change the map, so the loop stays
                    // valid.
                    for (auto& other : peers) {
                        if (other.second.var_Accepted)
                            func_AnchorQueue(epoll, other.first, other.second, relayed);
                    }
                }
            }
            if (closed) {
                ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
                ::close(fd);
                // Drops the peer along with any output still queued for it.
                peers.erase(fd);
            }
        }
    }
}

// Forks the anchor before any thread exists; its port, or 0.
quint16 func_StartAnchor(pid_t& pPid)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // Loopback with port 0, so the kernel picks a free port and getsockname reads it back into
    // address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The backlog of 4096 lets the burst of simultaneous connects queue up; any failure returns 0
    // and no anchor is forked.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener, 4096) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    pPid = ::fork();
    // The child never returns; the parent closes its copy of the listener and returns 0 when fork
    // failed.
    if (pPid == 0)
        func_RunAnchor(listener);
    ::close(listener);
    return pPid > 0 ? ntohs(address.sin_port) : 0;
}

// Raises the soft descriptor limit to the hard one (this process, the server
// and the anchor each hold one descriptor or more per peer); the limit.
quint64 func_RaiseDescriptorLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // Only the soft limit can be raised without privilege; the limit is read again so the value
    // returned is the one in force even if setrlimit failed.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return quint64(limit.rlim_cur);
}

struct LoadFigures
{
    int var_Accepted = 0;
    double var_IdentifyRate = 0;
    // Seconds from the start of the clock, before connecting, to the last acceptance.
    double var_IdentifySeconds = 0;
    double var_Median = 0;
    double var_P99 = 0;
    int var_Sent = 0;
    int var_Answered = 0;
    int var_StillConnected = 0;
    // From a relay's sending until the last peer had it.
    double var_EveryPeerMedian = 0;
    double var_EveryPeerP99 = 0;
    // Relays that did not reach every accepted peer.
    int var_Incomplete = 0;
};

// Connects pUsers.size() peers to pPort at once and runs the relay load on
// them; pServerPid (when not 0) is sampled for memory and threads.
LoadFigures func_RunLoad(quint16 pPort, const QString& pInstance, const QStringList& pUsers, int pSeconds,
                         int pRelaysPerSecond, int pClientThreads, int pProbes, qint64 pServerPid)
{
    LoadFigures figures;
    const int connections = int(pUsers.size());
    // Taken before any connection, as the base for the memory per connection.
    const qint64 rssIdle = pServerPid ? func_RssKiB(pServerPid) : 0;
    QElapsedTimer clock;
    clock.start();
    // Group 0 holds the probes, which send the relays and time them in a
    // thread of their own; the other groups hold the rest of the load.
    QList<BenchGroup*> groups;
    QList<QThread*> threads;
    // Group 0 gets indexes 0 to probeCount-1; the rest are dealt round robin, e.g. 1000 peers, 10
    // probes and 2 threads give thread 1 the indexes 10, 12, 14 and thread 2 the indexes 11, 13,
    // 15.
    const int probeCount = std::min(pProbes, connections);
    for (int t = 0; t <= pClientThreads; ++t) {
        QList<int> indexes;
        if (t == 0) {
            for (int i = 0; i < probeCount; ++i)
                indexes << i;
        } else {
            for (int i = probeCount + t - 1; i < connections; i += pClientThreads)
                indexes << i;
        }
        // Built here without a parent and then moved, so its slots and timers run in the new
        // thread; each thread is deleted after it is joined.
        auto* group = new BenchGroup(indexes, pInstance, pUsers, &clock);
        auto* thread = new QThread();
        group->moveToThread(thread);
        thread->start();
        groups << group;
        threads << thread;
    }
    // Runs the visitor in each group's thread and blocks until it returns, so peer fields are read
    // without racing the socket code; pVisit can be captured by reference for that reason.
    const auto eachPeer = [&](const std::function<void(BenchPeer*)>& pVisit) {
        for (BenchGroup* group : std::as_const(groups)) {
            QMetaObject::invokeMethod(
                group, [group, &pVisit] { for (BenchPeer* peer : std::as_const(group->var_Peers)) pVisit(peer); },
                Qt::BlockingQueuedConnection);
        }
    };
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group, pPort] { group->slot_Connect(pPort); }, Qt::QueuedConnection);
    QElapsedTimer waiting;
    waiting.start();
    // Polls every 50 ms for up to 120 s until each peer is accepted, refused or closed;
    // var_Accepted is recounted each time, so it keeps the last poll's figure.
    while (waiting.elapsed() < 120000) {
        QThread::msleep(50);
        int done = 0;
        figures.var_Accepted = 0;
        eachPeer([&](BenchPeer* p) {
            figures.var_Accepted += p->var_Accepted ? 1 : 0;
            done += (p->var_Accepted || p->var_Refused || p->var_Closed) ? 1 : 0;
        });
        if (done == connections)
            break;
    }
    qint64 lastAccepted = 0;
    QList<double> identifyTimes;
    eachPeer([&](BenchPeer* peer) {
        if (peer->var_Accepted) {
            lastAccepted = std::max(lastAccepted, peer->var_AcceptedAt);
            // Per peer, from the call to connect to acceptance, in milliseconds.
            identifyTimes << (peer->var_AcceptedAt - peer->var_Started) / 1e6;
        }
    });
    figures.var_IdentifySeconds = lastAccepted / 1e9;
    // E.g. 1000 accepted with the last at 2.5 s gives 400 per second; nothing accepted gives 0.
    figures.var_IdentifyRate = figures.var_IdentifySeconds > 0 ? figures.var_Accepted / figures.var_IdentifySeconds : 0;
    func_Print(QStringLiteral("  identified %1 of %2 in %3 s: %4 identifications per second; time to acceptance median %5 ms, p99 %6 ms")
                   .arg(figures.var_Accepted).arg(connections).arg(figures.var_IdentifySeconds, 0, 'f', 2)
                   .arg(figures.var_IdentifyRate, 0, 'f', 1)
                   .arg(func_Percentile(identifyTimes, 0.5), 0, 'f', 1)
                   .arg(func_Percentile(identifyTimes, 0.99), 0, 'f', 1));
    // A second to settle before memory is sampled with the connections open.
    QThread::msleep(1000);
    qint64 rssConnected = 0;
    if (pServerPid) {
        rssConnected = func_RssKiB(pServerPid);
        func_Print(QStringLiteral("  RSS with %1 connections: %2 KiB (%3 KiB per connection), %4 threads")
                       .arg(figures.var_Accepted).arg(rssConnected)
                       .arg(figures.var_Accepted ? double(rssConnected - rssIdle) / figures.var_Accepted : 0, 0, 'f', 1)
                       .arg(func_Threads(pServerPid)));
    }

    // Pings and relays for a while; memory sampled every 5 s.
    const int relayInterval = std::max(1, 1000 / std::max(1, pRelaysPerSecond));
    for (int t = 0; t < groups.size(); ++t) {
        BenchGroup* group = groups.at(t);
        // E.g. 50 relays per second give 20 ms; 0 or less gives 1000 ms and above 1000 gives 1 ms.
        // Only group 0 gets it.
        const int interval = t == 0 ? relayInterval : 0;
        QMetaObject::invokeMethod(group, [group, interval] { group->slot_StartLoad(interval); }, Qt::QueuedConnection);
    }
    QList<qint64> samples;
    QElapsedTimer load;
    load.start();
    qint64 nextSample = 0;
    while (load.elapsed() < pSeconds * 1000LL) {
        // The first sample is taken at once, then one every 5 s.
        if (pServerPid && load.elapsed() >= nextSample) {
            samples << func_RssKiB(pServerPid);
            nextSample += 5000;
        }
        QThread::msleep(20);
    }
    // Stopped with a blocking call so no timer fires after this; frames still on their way arrive
    // during the pause after it.
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group] { group->slot_StopLoad(); }, Qt::BlockingQueuedConnection);
    // Relays still on their way get a generous moment to come back.
    QThread::msleep(3000);
    if (pServerPid)
        samples << func_RssKiB(pServerPid);

    QList<double> roundTrips;
    qint64 frames = 0;
    QHash<QByteArray, qint64> sentAt;
    eachPeer([&](BenchPeer* peer) {
        roundTrips += peer->var_RoundTrips;
        // Tags are unique per peer, so merging the sent-at hashes loses nothing.
        sentAt.insert(peer->var_SentAt);
        frames += peer->var_FramesReceived;
        if (peer->var_Accepted && !peer->var_Closed)
            ++figures.var_StillConnected;
    });
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group, &figures] { figures.var_Sent += group->var_Sent; },
                                  Qt::BlockingQueuedConnection);
    // Counts add up across groups and the latest arrival wins, e.g. 10 in group 0 and 990 in the
    // others give 1000.
    QHash<QByteArray, Arrivals> arrivals;
    for (BenchGroup* group : std::as_const(groups)) {
        QMetaObject::invokeMethod(
            group,
            [group, &arrivals] {
                for (auto it = group->var_Arrivals.cbegin(); it != group->var_Arrivals.cend(); ++it) {
                    Arrivals& all = arrivals[it.key()];
                    all.var_Count += it->var_Count;
                    all.var_Last = std::max(all.var_Last, it->var_Last);
                }
            },
            Qt::BlockingQueuedConnection);
    }
    QList<double> everyPeer;
    for (auto it = sentAt.cbegin(); it != sentAt.cend(); ++it) {
        const Arrivals all = arrivals.value(it.key());
        // A relay counts as complete once as many peers received it as were accepted, sender
        // included; incomplete relays are left out of the fan-out times.
        if (all.var_Count < figures.var_Accepted)
            ++figures.var_Incomplete;
        else
            everyPeer << (all.var_Last - it.value()) / 1e6;
    }
    figures.var_EveryPeerMedian = func_Percentile(everyPeer, 0.5);
    figures.var_EveryPeerP99 = func_Percentile(everyPeer, 0.99);
    // Each returned relay leaves one round trip, so sent minus answered is the unanswered count.
    figures.var_Answered = int(roundTrips.size());
    figures.var_Median = func_Percentile(roundTrips, 0.5);
    figures.var_P99 = func_Percentile(roundTrips, 0.99);
    func_Print(QStringLiteral("  load phase %1 s: %2 relays answered of %3 sent (%4 unanswered), round trip median %5 ms, "
                              "p90 %6 ms, p99 %7 ms, max %8 ms; %9 frames received")
                   .arg(pSeconds).arg(figures.var_Answered).arg(figures.var_Sent)
                   .arg(figures.var_Sent - figures.var_Answered)
                   .arg(figures.var_Median, 0, 'f', 2).arg(func_Percentile(roundTrips, 0.9), 0, 'f', 2)
                   .arg(figures.var_P99, 0, 'f', 2).arg(func_Percentile(roundTrips, 1.0), 0, 'f', 2)
                   .arg(frames));
    func_Print(QStringLiteral("  every peer had the relay after: median %1 ms, p99 %2 ms, max %3 ms; %4 relays missed a peer")
                   .arg(figures.var_EveryPeerMedian, 0, 'f', 2).arg(figures.var_EveryPeerP99, 0, 'f', 2)
                   .arg(func_Percentile(everyPeer, 1.0), 0, 'f', 2).arg(figures.var_Incomplete));
    if (pServerPid) {
        QStringList sampleTexts;
        for (qint64 sample : std::as_const(samples))
            sampleTexts << QString::number(sample);
        func_Print(QStringLiteral("  RSS samples (KiB, every 5 s): %1; growth over the load phase %2 KiB")
                       .arg(sampleTexts.join(QStringLiteral(" ")))
                       .arg(samples.size() > 1 ? samples.last() - samples.at(1) : 0));
    }
    func_Print(QStringLiteral("  connections still served at the end: %1 of %2").arg(figures.var_StillConnected).arg(connections));

    for (int t = 0; t < groups.size(); ++t) {
        BenchGroup* group = groups.at(t);
        // Each group is deleted in its own thread, then the thread is stopped and joined before it
        // is freed.
        QMetaObject::invokeMethod(group, [group] { delete group; }, Qt::BlockingQueuedConnection);
        threads.at(t)->quit();
        threads.at(t)->wait();
        delete threads.at(t);
    }
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    // Raised before the fork and before the server starts, so the anchor and the server inherit
    // the raised limit.
    const quint64 descriptorLimit = func_RaiseDescriptorLimit();
    // Read straight from argv because the anchor must fork before QCoreApplication and its parser
    // exist.
    const bool withAnchor = !std::any_of(argv + 1, argv + argc, [](const char* pArg) { return std::strcmp(pArg, "--no-anchor") == 0; });
    pid_t anchorPid = 0;
    const quint16 anchorPort = withAnchor ? func_StartAnchor(anchorPid) : 0;

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("peers"), QStringLiteral("Numbers of peers at once, one load each."), QStringLiteral("list"),
                      QStringLiteral("1000,2000")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Length of each load phase."), QStringLiteral("s"),
                      QStringLiteral("20")});
    parser.addOption({QStringLiteral("relays-per-second"), QStringLiteral("Relays sent per second in all."),
                      QStringLiteral("n"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("client-threads"), QStringLiteral("Threads of this client for the load."),
                      QStringLiteral("n"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("probes"), QStringLiteral("Connections that send and time the relays."),
                      QStringLiteral("n"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("no-anchor"), QStringLiteral("Leave out the epoll anchor.")});
    parser.process(application);
    // Probes and client threads are at least 1; seconds and relays per second are taken as given.
    const int probes = std::max(1, parser.value(QStringLiteral("probes")).toInt());
    const int clientThreads = std::max(1, parser.value(QStringLiteral("client-threads")).toInt());
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    const int relaysPerSecond = parser.value(QStringLiteral("relays-per-second")).toInt();
    QList<int> peerCounts;
    for (const QString& item : parser.value(QStringLiteral("peers")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        peerCounts << std::max(1, item.trimmed().toInt());
    const int mostPeers = peerCounts.isEmpty() ? 0 : *std::max_element(peerCounts.cbegin(), peerCounts.cend());

    func_Print(QStringLiteral("descriptor limit %1 (the server takes it over)").arg(descriptorLimit));
    // About five descriptors per peer plus 200, e.g. 2000 peers need 10200.
    if (descriptorLimit < quint64(mostPeers) * 5 + 200)
        func_Print(QStringLiteral("WARNING: the descriptor limit is too low for %1 peers (raise ulimit -n)").arg(mostPeers));
    if (withAnchor && anchorPort == 0)
        func_Print(QStringLiteral("WARNING: the anchor did not start"));

    // The server of this build, unless KR_BIN_DIR names another (a sanitizer build).
    if (!qEnvironmentVariableIsSet("KR_SOURCE_DIR"))
        qputenv("KR_SOURCE_DIR", KR_BENCH_SOURCE_DIR);
    if (!qEnvironmentVariableIsSet("KR_BIN_DIR"))
        qputenv("KR_BIN_DIR", KR_BENCH_BIN_DIR);
    const auto stopAnchor = [&] {
        // Kills and reaps the anchor; clearing the pid makes a second call do nothing, so every
        // exit path can call it.
        if (anchorPid > 0) {
            ::kill(anchorPid, SIGKILL);
            ::waitpid(anchorPid, nullptr, 0);
            anchorPid = 0;
        }
    };
    if (KR_TestDb::user().isEmpty()) {
        func_Print(QStringLiteral("Set the KR_TEST_DB_* variables (eval \"$(scripts/db.sh env)\")."));
        stopAnchor();
        return 2;
    }

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krsrv_bench_")), &error)) {
        func_Print(QStringLiteral("schema: ") + error);
        stopAnchor();
        return 1;
    }
    const QString instance = uniqueName(QStringLiteral("bench"));
    schema.addInstance(instance);
    schema.setServerSetting(QStringLiteral("DEFAULT/SocketTimeOut"), QStringLiteral("30000"));
    schema.setServerSetting(QStringLiteral("CLIENT/SocketTimeOut"), QStringLiteral("10000"));
    schema.setServerSetting(QStringLiteral("CLIENT/PingTimeOut"), QStringLiteral("1000"));
    // Every peer comes from this one host.
    schema.setServerSetting(QStringLiteral("DEFAULT/MaxUnidentifiedPerAddress"), QString::number(mostPeers));
    QStringList users;
    for (int i = 0; i < mostPeers; ++i) {
        // Zero-padded to four digits, e.g. bench_0007; users are made for the largest count and
        // each phase takes the first of them.
        users << QStringLiteral("bench_%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!schema.addUser(users.last(), QStringLiteral("CLIENT"), instance)) {
            func_Print(QStringLiteral("could not add the users"));
            stopAnchor();
            return 1;
        }
    }

    bool ok = true;
    QStringList summary;
    for (int peers : std::as_const(peerCounts)) {
        const QStringList phaseUsers = users.mid(0, peers);
        // A fresh server for each number of peers.
        ServerRun run;
        run.instance = instance;
        run.database = schema.name();
        run.writeFiles();
        if (!run.start() || run.waitListening() == 0) {
            func_Print(QStringLiteral("the server did not start:\n") + run.logText() + run.consoleText());
            stopAnchor();
            return 1;
        }
        const qint64 pid = run.process().processId();
        // Half a second before the idle memory and thread figures.
        QTest::qWait(500);
        func_Print(QStringLiteral("%1 peers, server pid %2 listening on %3; idle RSS %4 KiB, %5 threads")
                       .arg(peers).arg(pid).arg(run.port).arg(func_RssKiB(pid)).arg(func_Threads(pid)));
        const LoadFigures server = func_RunLoad(run.port, instance, phaseUsers, seconds, relaysPerSecond, clientThreads,
                                                probes, pid);
        run.signal(SIGTERM);
        // Waits up to 120 s for the server to end after SIGTERM; the phase passes only with exit
        // code 0.
        const int exitCode = run.waitFinished(120000);
        func_Print(QStringLiteral("  server exit code after SIGTERM: %1").arg(exitCode));
        // The phase passes only when every peer was accepted and is still connected at the end;
        // the anchor's figures never affect ok.
        const bool phaseOk = server.var_Accepted == peers && server.var_StillConnected == peers && exitCode == 0;
        if (!phaseOk) {
            QStringList notable;
            for (const LogLine& line : run.log()) {
                if (line.tag != QLatin1String("INF"))
                    notable << line.tag + QLatin1Char(' ') + line.text;
            }
            // Only lines not tagged INF, at most 40 of them.
            func_Print(QStringLiteral("warnings and errors of the server log:\n") + notable.mid(0, 40).join('\n'));
        }
        ok = ok && phaseOk;
        const auto line = [&](const QString& pWho, const LoadFigures& pFigures) {
            return QStringLiteral("%1 peers %2: identification %3/s; relay p50 %4 ms, p99 %5 ms, %6 of %7 unanswered; "
                                  "every peer p50 %8 ms, p99 %9 ms, %10 missed a peer")
                .arg(peers, 5).arg(pWho.leftJustified(6))
                .arg(pFigures.var_IdentifyRate, 0, 'f', 0)
                .arg(pFigures.var_Median, 0, 'f', 2).arg(pFigures.var_P99, 0, 'f', 2)
                .arg(pFigures.var_Sent - pFigures.var_Answered).arg(pFigures.var_Sent)
                .arg(pFigures.var_EveryPeerMedian, 0, 'f', 2).arg(pFigures.var_EveryPeerP99, 0, 'f', 2)
                .arg(pFigures.var_Incomplete);
        };
        summary << line(QStringLiteral("server"), server);
        if (anchorPort != 0) {
            func_Print(QStringLiteral("%1 peers, anchor (one-thread epoll) on %2").arg(peers).arg(anchorPort));
            // Same users and load against the anchor, which accepts any identity; pid 0 turns off
            // memory and thread sampling.
            const LoadFigures anchor = func_RunLoad(anchorPort, instance, phaseUsers, seconds, relaysPerSecond,
                                                    clientThreads, probes, 0);
            summary << line(QStringLiteral("anchor"), anchor);
        }
    }
    stopAnchor();
    func_Print(QStringLiteral("summary:\n") + summary.join(QLatin1Char('\n')));
    return ok ? 0 : 1;
}

#include "kr_server_bench.moc"
