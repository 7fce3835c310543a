#ifndef KR_SERVER_H
#define KR_SERVER_H

#include "KR_ClientRecord.h"
#include "KR_IdentifyWorker.h"
#include "ModuleRecord.h"

#include "KR_Static_NS.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class KR_FanOut;
class KR_TcpServer;
class QThread;
class KR_TcpSocket;
class KR_ServerTcpSocket;
class KR_SocketMailbox;
class KR_ServerModuleBase;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class QTimer;

// The server's core: validation, identification, module hosting, routing and
// the orderly shutdown. Lives in the main thread.
class KR_Server : public QObject
{
    Q_OBJECT

public:
    KR_Server(QObject* pParent, QString pInstance);
    ~KR_Server() override;

    bool func_ValidateServer();
    bool func_ReadInitFiles(QString& pError);
    bool func_SetMySQLConnection(QString& pError);
    bool func_ReadServerSettings(QString& pError);
    // Takes the port with accepting held: connections wait until
    // func_StartAccepting, once the modules are loaded.
    bool func_StartListening();
    // Serves the connections: the first ones waiting and every later one.
    void func_StartAccepting();
    // The module chain ended early: the port is given up and the server
    // ends with 1.
    void func_StopListening();
    // The process's exit code once the server has closed: 1 when it could
    // not listen or a module did not load, else 0.
    int func_ExitCode() const { return var_ExitCode; }

    void func_LoadModules();
    KR_ServerModuleBase* func_LoadLibModule(QString pName, QString& pError, QString pDatabase);

    void func_IdentifyClient(int pSender, QByteArray pData);
    QString func_ClientDescription(int pDescriptor) const;

    // Called by the listener for each new connection socket; returns the
    // socket's serial, which tells its events apart from those of an earlier
    // connection that had the same descriptor.
    quint64 func_RegisterSocket(int pSocketDescriptor, KR_ServerTcpSocket* pSocket);
    // Runs the handler of an event of the socket with that serial.
    template <class F>
    void func_FromSocket(quint64 pSerial, F&& pHandler)
    {
        const quint64 previous = var_EventSerial;
        var_EventSerial = pSerial;
        pHandler();
        var_EventSerial = previous;
    }
    // The socket with that serial has been destroyed.
    void func_ForgetSocket(quint64 pSerial);
    // The listener needs room: the connection with that serial, not yet
    // identified, is closed.
    void func_CloseUnidentified(quint64 pSerial);
    // Whether the peer of the connection with that serial has sent its
    // identity.
    bool func_IdentityArrived(quint64 pSerial) const;

signals:
    void signal_CloseTcpSocket(int pSocketThread = -1);
    void signal_SendSocketData(int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    void signal_ServerIsClosed();
    void signal_ConnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType);
    void signal_DisconnectedUser(QString& pPersonalName, QString& pServerUserName, int pUserType);
    void signal_EmptyClientsList();
    void signal_EmptyModulesList();
    void signal_UnloadModule(QString pModuleName);

public slots:
    void slot_UtilizeServer_Begin();
    void slot_UtilizeServer_UnloadModules();
    void slot_UtilizeServer_End();
    void slot_ClosedTcpSocketThread();

    void slot_NewConnection(int pSocketDescriptor);
    void slot_SocketDefault(int pSocketDescriptor, QHostAddress pPeerAddress, ushort pPort);
    void slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender);

    void slot_SocketData(int pCommand, QByteArray pData, int pSender);
    void slot_SocketError(int pSocketError, int pSender);

private slots:
    void slot_ModuleLoaded(bool pReturn);
    void slot_ModuleUnloaded(QString pModuleName);
    // Hands every frame of signal_SendSocketData to the connections: one
    // addressed to a single connection to that one only.
    void slot_DispatchSocketData(int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers);
    // The database's answer to an identification: accepts or refuses.
    void slot_Identified(KR_IdentifyResult pResult);

private:
    // The server cannot serve: it stops in order, and the process ends with 1.
    void func_EndWithError();
    // Refuses an identification: logs, answers and closes the connection.
    void func_Refuse(int pSender, int pCommand, const QString& pText, bool pWarning = false);
    // True when the frame's sender is the connection the record belongs to.
    bool func_IsCurrentSocket(int pDescriptor) const;
    bool func_HasConnectionSockets() const;
    // Closes one connection (signal_CloseTcpSocket(-1) closes all).
    void func_CloseSocket(quint64 pSerial, int pDescriptor);
    void func_DropMailbox(quint64 pSerial);
    void func_Relay(const QByteArray& pData, int pSender);
    // The connections that have the user's name, pSender's own included
    // (only accepted ones other than pSender when pAcceptedOnly); those
    // closed because their user logged in again are left out.
    QList<int> func_Duplicates(int pSender, const QString& pUserName, bool pAcceptedOnly);
    // Refuses pSender (true) when the user has an accepted connection from
    // another address, or is on this very connection; connections still
    // being identified refuse no one. The user's connections from the same
    // address stay while pSender is being identified; once it is accepted
    // (pAccepting: only accepted ones are looked at) the older ones are
    // closed and pSender goes on (false), unless a newer one was accepted
    // meanwhile: then pSender is closed in its favour (true).
    bool func_RefusedAsDuplicate(int pSender, const QString& pUserName, bool pAccepting);
    // Gives the record of pSender the server user name.
    void func_SetUserName(int pSender, const QString& pUserName);
    void func_RefuseDuplicate(int pSender, const QString& pUserName);
    // Closes pOld, whose user has logged in again on pSender from the same
    // address, and tells it why. An accepted pOld lets go of what it holds
    // (its modules' locks) in its own thread as it ends: until then, or
    // until its time is over, the user's newer connection waits for its
    // acceptance.
    void func_CloseReplaced(int pOld, int pSender, const QString& pUserName);
    // Answers an accepted identification and tells the modules.
    void func_Accept(int pSender, const QStringList& pConnectionData, int pUserType);
    // Accepts the newcomers no replaced connection of their user keeps
    // waiting any longer; a replaced connection past its time is logged
    // once and waited for no more.
    void func_AcceptWaiting();
    // The replaced connections of the user that a newcomer still waits for.
    QList<int> func_Releasing(const QString& pUserName) const;
    // The connection's acceptance waits no more (it is refused, replaced or
    // gone): it was never told to the modules, so its end is not either.
    void func_DropWaitingAcceptance(int pDescriptor);
    // Tells the modules that the record's user has left.
    void func_DisconnectedUser(ClientRecord& pRecord);
    void func_StartIdentifyThread();
    void func_StopIdentifyThread();

    QString var_Database;
    QSharedPointer<KR_TcpServer> var_TcpServer;
    QMap<int, ClientRecord> var_Clients;
    // The records given each server user name (some may have another name
    // by now or be gone): the duplicate check looks at these only.
    QHash<QString, QSet<int>> var_ClientsByUserName;
    QList<ModuleRecord> var_Modules;

    // The current socket of each descriptor, with the receiver mask it has
    // once it has written every frame sent to it so far.
    struct SocketEntry
    {
        quint64 var_Serial = 0;
        int var_Receivers = KR_Static_NS::DR_UNIDENTIFIED;
        // Being closed because its user logged in again from its address.
        bool var_Replaced = false;
    };
    QMap<int, SocketEntry> var_ClientSockets;
    // The line to every socket that has not reported its end, by serial.
    QHash<quint64, QSharedPointer<KR_SocketMailbox>> var_Mailboxes;
    // Writes a frame to many connections at once.
    std::unique_ptr<KR_FanOut> var_FanOut;
    // The output a connection may hold unsent before it is closed.
    qint64 var_MaxUnsentBytes = 0;
    quint64 var_NextSerial = 0;
    quint64 var_EventSerial = 0;
    // The socket a new connection's descriptor belonged to before it, while
    // the new one is registered.
    quint64 var_ReplacedSerial = 0;
    bool var_ShuttingDown = false;
    int var_ExitCode = 0;
    // The identification threads and their workers; a connection's requests
    // all go to the same one, so that they are answered in their order.
    QList<QThread*> var_IdentifyThreads;
    QList<KR_IdentifyWorker*> var_IdentifyWorkers;

    // An accepted newcomer waiting for a replaced connection of its user.
    struct WaitingAcceptance
    {
        quint64 var_Serial = 0;
        QStringList var_ConnectionData;
        int var_UserType = 0;
    };
    QMap<int, WaitingAcceptance> var_WaitingAcceptances;
    // A replaced connection whose socket has not ended yet, by serial: a
    // newcomer of its user waits for it until its deadline.
    struct ReleasingSocket
    {
        QString var_UserName;
        int var_Descriptor = -1;
        qint64 var_Deadline = 0;
        bool var_Overdue = false;
    };
    QHash<quint64, ReleasingSocket> var_ReleasingSockets;
    // How long a newcomer waits for a replaced connection to let go.
    qint64 var_ReleaseWaitMs = 0;
    QElapsedTimer var_ReleaseClock;
    QTimer* var_ReleaseTimer = nullptr;
};

#endif // KR_SERVER_H
