#ifndef KR_TCPSERVER_H
#define KR_TCPSERVER_H

#include "KR_DbTrouble.h"
#include "KR_LogBound.h"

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
    // func_LeftUnidentified): true when it goes without a line of its own:
    // closed to make room (counted then), refused or not answered by the
    // database without a line (counted then), or never accepted and not
    // among the first such closes of late (counted, and summed up once a
    // period).
    bool func_ClosedQuietly(quint64 pSerial);
    // The identification of the connection pSerial is refused with pText:
    // true when that goes without a line of its own (the same refusal came
    // often of late; counted), and so will the connection's close.
    bool func_RefusedQuietly(const QString& pText, quint64 pSerial);
    // The identification of the connection pSerial, queued at pQueued
    // (KR_IdentifyWorker::func_NextTurn), failed on the database with pText
    // for pTrouble: true when that goes without a line of its own (it came
    // often of late; counted), and so will the connection's close.
    bool func_UnansweredQuietly(const QString& pText, KR_DbTrouble::Kind pTrouble, quint64 pQueued, quint64 pSerial);
    // The database has answered an identification queued at pQueued: after
    // identifications that failed on it, its return is logged once.
    void func_DatabaseAnswered(quint64 pQueued);
    // The server stops: whatever is counted is summed up now.
    void func_SumUp();
    // What is counted is summed up this often (milliseconds).
    static constexpr qint64 var_DefaultSummaryPeriodMs = 60000;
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
    // The repeated events counted instead of written, and the timer that
    // sums them up.
    KR_LogBound var_LogBound;
    // Refused connections and those the database did not answer, by serial:
    // whether their close goes without a line, as their refusal did.
    QHash<quint64, bool> var_QuietCloses;
    // The peer's address of every connection whose thread has not ended, by
    // serial (the summaries name the peers they counted).
    QHash<quint64, QString> var_PeerAddresses;
    QTimer* var_SummaryTimer = nullptr;
    // Identifications failing on the database: since when (on var_Clock, -1
    // while it answers), how many for each trouble, and the latest turn of
    // an identification it answered (one queued before may still come back
    // failed).
    qint64 var_OutageStart = -1;
    QMap<KR_DbTrouble::Kind, qint64> var_OutageCounts;
    quint64 var_AnsweredTurn = 0;
    QElapsedTimer var_Clock;
    // Lets the next connection in at the cap: closes the unidentified one
    // that has waited longest (its address into pClosedAddress). False when
    // there is none to close.
    bool func_MakeRoom(QString& pClosedAddress);
    // Whether the connections, with the files they hold open, leave no
    // descriptors for one more.
    bool func_AtCap() const;
    // An event of pKind (see KR_LogBound::func_Event): true when it is
    // counted, not written. While the server does not listen (it stops)
    // nothing is counted.
    bool func_Counted(const QString& pKind, const QString& pDetail = QString(), const QString& pGroup = QString(),
                      int pWrittenFirst = 0, const QString& pAddress = QString());
    // Writes the counts that are due and sets the timer for the next ones.
    void func_WriteDue();
    void func_WriteCounts(const QList<KR_LogBound::Count>& pCounts);
};

#endif // KR_TCPSERVER_H
