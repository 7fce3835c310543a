#ifndef KR_TCPSERVER_H
#define KR_TCPSERVER_H

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTcpServer>

#include <memory>
#include <set>

class KR_ConnectionThreads;
class KR_Server;
class QTimer;

// The listener: one KR_ServerTcpSocket in a thread of its own per accepted
// connection, wired to the KR_Server that is its parent.
class KR_TcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit KR_TcpServer(QObject* parent);
    ~KR_TcpServer() override;

    // Connections served at once; a new one past it is closed at once. Set
    // from the descriptor limit: each connection holds its socket, the main
    // thread's copy of it for straight writes, its thread's wake-up
    // descriptor and, once accepted, a database connection.
    int func_MaxConnections() const { return var_MaxConnections; }
    static int func_MaxConnectionsForLimit(quint64 pDescriptorLimit);
    // Unidentified connections one address may hold at once: the setting
    // (a default when it is missing or not positive), never more than half
    // the connection cap, so that one host cannot keep every peer out.
    int func_MaxUnidentifiedPerAddress() const { return var_MaxUnidentifiedPerAddress; }
    static int func_MaxUnidentifiedForCap(int pSetting, int pMaxConnections);
    // The connection with the socket serial pSerial has been accepted or has
    // closed: it no longer counts against its address.
    void func_LeftUnidentified(quint64 pSerial);
    // The connection with the socket serial pSerial has closed (before
    // func_LeftUnidentified): true when it goes without a line of its own,
    // counted in the flood's summary instead: closed to make room, or never
    // accepted while a flood goes on.
    bool func_ClosedQuietly(quint64 pSerial);
    // An identification is refused: true when it goes without a line of its
    // own, counted in the flood's summary instead.
    bool func_RefusedQuietly();
    // The server stops: a flood still going on is summed up now.
    void func_EndFlood();
    // A flood: the connections reach their cap, or connections close or are
    // refused before they are accepted this many times within a second. It
    // goes on until none of that has happened for var_FloodQuietMs;
    // meanwhile those closes and refusals are only counted, and one line
    // sums them up when it is over.
    static constexpr int var_FloodEventsPerSecond = 50;
    static constexpr int var_FloodQuietMs = 10000;
    // Connections closed at once to make room for a new one and not yet
    // ended: at most this many at a time (their descriptors come out of the
    // reserve).
    static constexpr int var_MaxMakingRoom = 8;

signals:
    void signal_NewConnection(int pSocketDescriptor);

protected:
    void incomingConnection(qintptr pSocketDescriptor) override;

private:
    std::unique_ptr<KR_ConnectionThreads> var_Threads;
    int var_MaxConnections;
    int var_LiveConnections = 0;
    int var_MaxUnidentifiedPerAddress;
    // The address of every connection not yet identified, by socket serial,
    // and how many each address holds.
    // (A map: the smallest serial is the one that has waited longest.)
    QMap<quint64, QString> var_Unidentified;
    // Those of them that may be closed to make room, by serial, the one that
    // has waited longest first; one whose identity has arrived is taken out
    // as it is met.
    std::set<quint64> var_Evictable;
    QHash<QString, int> var_UnidentifiedByAddress;
    // Addresses refused since they last held no unidentified connection
    // (a flood is logged once).
    QSet<QString> var_AddressesAtCap;
    // Unidentified connections closed to make room for new ones that have
    // not ended yet, by serial.
    QSet<quint64> var_MakingRoom;
    // The flood going on, if any: since when, whether the cap has been
    // logged in it, what it has not logged one by one, and when it was last
    // seen (on var_Clock).
    bool var_Flood = false;
    bool var_CapLogged = false;
    qint64 var_FloodStart = 0;
    qint64 var_FloodSeen = 0;
    int var_FloodClosed = 0;
    int var_FloodRefused = 0;
    QTimer* var_FloodTimer = nullptr;
    // Closes and refusals of connections never accepted in the second that
    // began at var_SecondStart, outside a flood.
    qint64 var_SecondStart = 0;
    int var_EventsInSecond = 0;
    QElapsedTimer var_Clock;
    // Lets the next connection in at the cap: closes the unidentified one
    // that has waited longest. False when there is none to close.
    bool func_MakeRoom();
    // Whether the connections, with the files they hold open, leave no
    // descriptors for one more.
    bool func_AtCap() const;
    // A connection never accepted closes or is refused: true when that is
    // part of a flood (which it may begin).
    bool func_FloodEvent();
    // A flood begins, or goes on, now.
    void func_FloodSeen();
    // The flood is over when it has not been seen for var_FloodQuietMs.
    void func_CheckFloodOver();
};

#endif // KR_TCPSERVER_H
