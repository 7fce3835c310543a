#include "KR_Server.h"

#include "KR_FanOut.h"
#include "KR_IdentifyWorker.h"
#include "KR_ServerTcpSocket.h"
#include "KR_SocketMailbox.h"
#include "KR_TcpServer.h"

#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_ModuleBase.h"
#include "KR_ModuleLoader.h"
#include "KR_ServerModuleBase.h"
#include "KR_SqlBound.h"
#include "KR_Static.h"
#include "KR_TcpSocket.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace
{
const QString var_DefaultConnection = QStringLiteral("MySQL_Default");
const QString var_SettingsConnection = QStringLiteral("MySQL_Settings");
const QString var_DefaultDatabaseUser = QStringLiteral("krserver");
const int var_MinListenBacklog = 1024;
const int var_IdentifyThreadCount = 4;
// Threads that help the main thread write a frame to many connections.
const int var_MaxFanOutHelpers = 3;
// The output a connection may hold unsent when "CONNECTIONS/MaxUnsentBytes"
// does not say: far beyond what a peer that reads ever lets wait.
const qint64 var_DefaultMaxUnsentBytes = 32 * 1024 * 1024;
// How long, from its close, an older connection replaced by its user's
// newer one is waited for to let go of what it holds. Its thread does so as
// it ends: at once, unless it is in the middle of a request (a database call
// that hangs ends with the database's time-outs). A newcomer closed by its
// own time-out meanwhile tries again and waits only for what is left of
// this. A test may set a shorter wait.
const qint64 var_DefaultReleaseWaitMs = 10000;

qint64 func_ReleaseWaitMs()
{
    bool ok = false;
    const qint64 wait = qEnvironmentVariable("KR_TEST_RELEASE_WAIT_MS").toLongLong(&ok);
    return ok && wait > 0 && wait < var_DefaultReleaseWaitMs ? wait : var_DefaultReleaseWaitMs;
}

KR_Static_NS::DataReceivers func_SocketMask(int pDescriptor)
{
    return KR_Static_NS::DataReceivers::fromInt(pDescriptor * 32 + int(KR_Static_NS::DR_SOCKET));
}

QString func_Descriptor5(int pDescriptor)
{
    return QStringLiteral("%1").arg(pDescriptor, 5, 10, QLatin1Char('0'));
}

// A name from a peer's identity as a text shows it: by its start when long.
QString func_PeerName(const QString& pName)
{
    constexpr qsizetype nameRoom = 200;
    return func_LogValue(pName, nameRoom);
}

uint func_SqlSettingUInt(const QString& pKey)
{
    return KR_Static::var_SqlSettings.value(pKey).toUInt();
}

uint func_PingInterval(int pUserType)
{
    switch (pUserType) {
    case KR_Static_NS::CLIENT: return func_SqlSettingUInt(QStringLiteral("Server/CLIENT/PingTimeOut"));
    case KR_Static_NS::TERMINAL: return func_SqlSettingUInt(QStringLiteral("Server/TERMINAL/PingTimeOut"));
    case KR_Static_NS::PLC: return func_SqlSettingUInt(QStringLiteral("Server/PLC/PingTimeOut"));
    default: return 0;
    }
}
} // namespace

KR_Server::KR_Server(QObject* pParent, QString pInstance)
    : QObject(pParent), var_FanOut(std::make_unique<KR_FanOut>(std::min(var_MaxFanOutHelpers, QThread::idealThreadCount() - 1)))
{
    setObjectName(pInstance);
    qRegisterMetaType<KR_IdentifyRequest>();
    qRegisterMetaType<KR_IdentifyResult>();
    connect(this, &KR_Server::signal_SendSocketData, this, &KR_Server::slot_DispatchSocketData);
    var_ReleaseWaitMs = func_ReleaseWaitMs();
    var_ReleaseClock.start();
    var_ReleaseTimer = new QTimer(this);
    var_ReleaseTimer->setSingleShot(true);
    connect(var_ReleaseTimer, &QTimer::timeout, this, &KR_Server::func_AcceptWaiting);
}

KR_Server::~KR_Server()
{
    func_StopIdentifyThread();
    var_Modules.clear();
    var_Clients.clear();
    var_TcpServer.reset();
    var_Database.clear();
}

// ---------------------------------------------------------------- validation

bool KR_Server::func_ValidateServer()
{
    qCInfo(logInfo).noquote() << QStringLiteral("Server validation:");
    QString error;
    bool validated = false;
    if (!func_ReadInitFiles(error)) {
        qCCritical(logCritical).noquote() << QStringLiteral("\t[FAILED] - Init file. Details: %1").arg(error);
    } else {
        qCInfo(logInfo).noquote() << QStringLiteral("\t[  OK  ] - Init file.");
        if (!func_SetMySQLConnection(error)) {
            qCCritical(logCritical).noquote()
                << QStringLiteral("\t[FAILED] - MySQL server connection. Details: %1").arg(error);
        } else {
            const QSqlDatabase database = QSqlDatabase::database(var_DefaultConnection, false);
            qCInfo(logInfo).noquote()
                << QStringLiteral("\t[  OK  ] - MySQL server connection. %1:%2")
                       .arg(database.hostName(), QString::number(database.port()));
            if (!func_ReadServerSettings(error)) {
                qCCritical(logCritical).noquote() << QStringLiteral("\t[FAILED] - Server settings. Details: %1").arg(error);
            } else {
                qCInfo(logInfo).noquote() << QStringLiteral("\t[  OK  ] - Server settings.");
                validated = true;
            }
        }
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\t-------------------------------------");
    if (!validated) {
        qCCritical(logCritical).noquote() << QStringLiteral("\tServer validation failed.");
        return false;
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\tServer has been validated successfully.");
    // The port is taken before any module starts: a server that cannot serve
    // its instance (another server holds the port) ends before its modules
    // touch the plant's data, such as the running server's reservations. It
    // ends in order, as a stop signal would end it, and the process ends
    // with 1; the event loop does not run yet, so the stop is queued.
    if (!func_StartListening()) {
        func_EndWithError();
        return true;
    }
    func_LoadModules();
    return true;
}

bool KR_Server::func_ReadInitFiles(QString& pError)
{
    pError.clear();
    const QString serverFile = QStringLiteral("KR_Server_Settings.ini");
    const QString commonFile = QStringLiteral("Korvane.ini");
    const QString serverPath = KR_Static::var_Path_Settings + QLatin1Char('/') + serverFile;
    const QString commonPath = KR_Static::var_Path_SettingsRoot + QLatin1Char('/') + commonFile;
    if (!QFileInfo(serverPath).isFile()) {
        pError = QStringLiteral("The '%1' file doesn't exist.").arg(serverFile);
        return false;
    }
    if (!QFileInfo(commonPath).isFile()) {
        pError = QStringLiteral("The '%1' file doesn't exist.").arg(commonFile);
        return false;
    }
    KR_Static::var_Settings.insert(QStringLiteral("Default"), new QSettings(serverPath, QSettings::IniFormat, this));
    KR_Static::var_Settings.insert(QStringLiteral("Korvane"), new QSettings(commonPath, QSettings::IniFormat, this));
    bool boundOk = false;
    const qint64 bound = KR_Static::var_Settings.value(QStringLiteral("Default"))
                             ->value(QStringLiteral("CONNECTIONS/MaxUnsentBytes"))
                             .toLongLong(&boundOk);
    var_MaxUnsentBytes = boundOk && bound > 0 ? bound : var_DefaultMaxUnsentBytes;
    if (KR_Static::var_Settings.value(QStringLiteral("Default"))->contains(QStringLiteral("CONNECTIONS/MaxUnsentBytes"))
        && !(boundOk && bound > 0)) {
        qCWarning(logWarning).noquote()
            << QStringLiteral("'CONNECTIONS/MaxUnsentBytes' is not a number of bytes above 0: a connection may hold "
                              "%1 bytes unsent.")
                   .arg(var_MaxUnsentBytes);
    }
    return true;
}

bool KR_Server::func_SetMySQLConnection(QString& pError)
{
    pError.clear();
    QSettings* settings = KR_Static::var_Settings.value(QStringLiteral("Default"));
    const QString host = settings->value(QStringLiteral("MYSQL_SERVER/IP")).toString();
    const int port = settings->value(QStringLiteral("MYSQL_SERVER/Port")).toInt();
    var_Database = settings->value(QStringLiteral("MYSQL_SERVER/Database")).toString();
    // The server's own account comes from the settings, never from the code.
    const QString user = settings->value(QStringLiteral("MYSQL_SERVER/User"), var_DefaultDatabaseUser).toString();
    const QString password = settings->value(QStringLiteral("MYSQL_SERVER/Password")).toString();
    // Seconds to connect and for each read and write of every connection.
    bool timeOutOk = false;
    const int timeOut = settings->value(QStringLiteral("MYSQL_SERVER/TimeOut")).toInt(&timeOutOk);
    if (timeOutOk && timeOut > 0)
        KR_Static::var_SqlTimeOut = timeOut;

    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), var_DefaultConnection);
        KR_Static::func_SetMySQLDatabase(database, host, port, var_Database, user, password);
        if (!database.open()) {
            pError = database.lastError().text();
            return false;
        }
        database.close();
    }
    {
        QSqlDatabase clone =
            QSqlDatabase::cloneDatabase(QSqlDatabase::database(var_DefaultConnection, false), var_SettingsConnection);
        if (!clone.open()) {
            pError = clone.lastError().text();
            return false;
        }
        clone.close();
    }
    return true;
}

bool KR_Server::func_ReadServerSettings(QString& pError)
{
    pError.clear();
    QSqlDatabase database = QSqlDatabase::database(var_SettingsConnection, false);
    const QString instance = objectName();

    // The listening interface.
    if (!database.open()) {
        pError = database.lastError().text();
        return false;
    }
    {
        QSqlQuery query(database);
        if (!KR_SqlBound::func_ExecBound(query, QStringLiteral("CALL %1.proc_get_instance_interface(?)").arg(var_Database), {instance})) {
            pError = query.lastError().text();
            query.clear();
            database.close();
            return false;
        }
        int rows = 0;
        while (query.next()) {
            ++rows;
            KR_Static::var_SqlSettings.insert(QStringLiteral("Listen/IP"), query.value(QStringLiteral("ip")));
            KR_Static::var_SqlSettings.insert(QStringLiteral("Listen/Port"), query.value(QStringLiteral("port")));
        }
        if (rows == 0) {
            pError = QStringLiteral("Wrong the instance name. {%1}").arg(instance);
            query.clear();
            database.close();
            return false;
        }
    }
    database.close();

    // The instance's server modules.
    if (!database.open()) {
        pError = database.lastError().text();
        return false;
    }
    {
        QSqlQuery query(database);
        if (!KR_SqlBound::func_ExecBound(query, QStringLiteral("CALL %1.proc_get_instance_modules(?)").arg(var_Database), {instance})) {
            pError = query.lastError().text();
            query.clear();
            database.close();
            return false;
        }
        while (query.next()) {
            ModuleRecord record;
            record.var_Name = query.value(QStringLiteral("name")).toString();
            record.var_Database = query.value(QStringLiteral("database")).toString();
            var_Modules.append(record);
        }
    }
    database.close();

    // The server settings.
    if (!database.open()) {
        pError = database.lastError().text();
        return false;
    }
    {
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("SELECT * FROM %1.view_server_settings").arg(var_Database))) {
            pError = query.lastError().text();
            query.clear();
            database.close();
            return false;
        }
        while (query.next()) {
            KR_Static::var_SqlSettings.insert(
                QStringLiteral("Server/") + query.value(QStringLiteral("KEY")).toString(), query.value(QStringLiteral("VALUE")));
        }
    }
    database.close();
    return true;
}

bool KR_Server::func_StartListening()
{
    const QString addressText = KR_Static::var_SqlSettings.value(QStringLiteral("Listen/IP")).toString().trimmed().toLower();
    const quint16 port = static_cast<quint16>(KR_Static::var_SqlSettings.value(QStringLiteral("Listen/Port")).toUInt());

    QHostAddress address(QHostAddress::Any);
    if (!addressText.isEmpty() && addressText != QLatin1String("%") && addressText != QLatin1String("any")) {
        if (!address.setAddress(addressText)) {
            qCCritical(logCritical).noquote() << QStringLiteral("IP address (%1) is not valid.").arg(addressText);
            return false;
        }
    }

    var_TcpServer = QSharedPointer<KR_TcpServer>(new KR_TcpServer(this), &QObject::deleteLater);
    connect(var_TcpServer.data(), &KR_TcpServer::signal_NewConnection, this, &KR_Server::slot_NewConnection);

    // Hundreds of peers reconnect at once after a restart; with the default
    // queue of 50 the system drops the handshakes beyond it, and peers that
    // wait for the greeting wait for ever. The queue holds as many as may be
    // served at once (the system caps it): a dropped handshake is sent again
    // only a second or more later.
    var_TcpServer->setListenBacklogSize(qMax(var_MinListenBacklog, var_TcpServer->func_MaxConnections()));
    if (!var_TcpServer->listen(address, port)) {
        qCCritical(logCritical).noquote() << var_TcpServer->errorString();
        var_TcpServer->close();
        return false;
    }
    // Nobody is served before the modules are loaded: connections wait in
    // the system's queue until then.
    var_TcpServer->pauseAccepting();
    return true;
}

void KR_Server::func_StartAccepting()
{
    if (!var_TcpServer || !var_TcpServer->isListening())
        return;
    func_StartIdentifyThread();
    var_TcpServer->resumeAccepting();
    qCInfo(logInfo).noquote() << QStringLiteral("Server is listenning. Interface: %1:%2. Version: %3. Qt Version: %4")
                                     .arg(var_TcpServer->serverAddress().toString())
                                     .arg(var_TcpServer->serverPort())
                                     .arg(func_VersionToString(KR_Static::var_AppVersion),
                                          func_VersionToString(KR_Static::var_QtVersion));
    qCInfo(logInfo).noquote() << QString(54, QLatin1Char('='));
}

void KR_Server::func_StopListening()
{
    // A server whose modules did not all load does not serve: peers are
    // turned away instead of waiting for ever, and the server ends, so that
    // whatever started it can start it again (the database may be back by
    // then).
    if (var_TcpServer && var_TcpServer->isListening())
        var_TcpServer->close();
    func_EndWithError();
}

void KR_Server::func_EndWithError()
{
    // Ends in order, as a stop signal would end it. Queued: the event loop
    // may not run yet, and a module reporting its failure is still in a call.
    var_ExitCode = 1;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::setOrganizationName(QStringLiteral("A")); },
        Qt::QueuedConnection);
}

// ------------------------------------------------------------ connections

quint64 KR_Server::func_RegisterSocket(int pSocketDescriptor, KR_ServerTcpSocket* pSocket)
{
    const quint64 serial = ++var_NextSerial;
    const auto mailbox = QSharedPointer<KR_SocketMailbox>::create(pSocket, pSocketDescriptor, var_MaxUnsentBytes);
    pSocket->func_SetMailbox(mailbox);
    var_Mailboxes.insert(serial, mailbox);
    const auto previous = var_ClientSockets.constFind(pSocketDescriptor);
    var_ReplacedSerial = previous != var_ClientSockets.constEnd() ? previous->var_Serial : 0;
    var_ClientSockets.insert(pSocketDescriptor, SocketEntry{serial, KR_Static_NS::DR_UNIDENTIFIED});
    return serial;
}

void KR_Server::func_DropMailbox(quint64 pSerial)
{
    if (const QSharedPointer<KR_SocketMailbox> mailbox = var_Mailboxes.take(pSerial))
        mailbox->func_Drop();
}

void KR_Server::func_ForgetSocket(quint64 pSerial)
{
    func_DropMailbox(pSerial);
    for (auto it = var_ClientSockets.begin(); it != var_ClientSockets.end(); ++it) {
        if (it->var_Serial == pSerial) {
            it->var_Serial = 0;
            break;
        }
    }
    int waiting = -1;
    for (auto it = var_WaitingAcceptances.cbegin(); it != var_WaitingAcceptances.cend(); ++it) {
        if (it->var_Serial == pSerial) {
            waiting = it.key();
            break;
        }
    }
    if (waiting >= 0)
        func_DropWaitingAcceptance(waiting);
    // A replaced connection's socket has ended, and its modules with it:
    // what they held is free for its user's newer connection.
    if (var_ReleasingSockets.remove(pSerial) > 0)
        func_AcceptWaiting();
}

void KR_Server::slot_DispatchSocketData(int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers)
{
    // Each connection still applies its own receiver filter; this only spares
    // every other connection's thread a frame it would drop. The frame is
    // built once for every connection that takes it straight; an acceptance
    // is changed by the socket itself on its way out.
    const QByteArray frame =
        pCommand == CMDs::APP_IDENTITY_ACCEPTED ? QByteArray() : KR_FrameReader::func_BuildFrame(pCommand, pData);
    const auto post = [&](quint64 pSerial) {
        if (const QSharedPointer<KR_SocketMailbox> mailbox = var_Mailboxes.value(pSerial))
            mailbox->func_Send(pCommand, pData, pReceivers, frame);
    };
    const quint32 receivers = static_cast<quint32>(pReceivers.toInt());
    if ((receivers & KR_Static_NS::DR_SOCKET) && (receivers & 0x0F) == 0) {
        // One connection only: no need to look at the others.
        const auto entry = var_ClientSockets.constFind(static_cast<int>(receivers >> 5));
        if (entry != var_ClientSockets.constEnd())
            post(entry->var_Serial);
        return;
    }
    // The same rule as the sockets' own (a socket and user types reach both).
    std::vector<KR_SocketMailbox*>& targets = var_FanOut->func_Targets();
    for (auto it = var_ClientSockets.cbegin(); it != var_ClientSockets.cend(); ++it) {
        if (!KR_TcpSocket::func_Reaches(receivers, it->var_Receivers, it.key()))
            continue;
        const auto mailbox = var_Mailboxes.constFind(it->var_Serial);
        if (mailbox != var_Mailboxes.constEnd())
            targets.push_back(mailbox->data());
    }
    var_FanOut->func_Send(pCommand, pData, pReceivers, frame);
}

void KR_Server::func_CloseSocket(quint64 pSerial, int pDescriptor)
{
    // Through the same line as the frames sent before, so they go out first.
    if (const QSharedPointer<KR_SocketMailbox> mailbox = var_Mailboxes.value(pSerial))
        mailbox->func_Close(pDescriptor);
}

void KR_Server::func_CloseUnidentified(quint64 pSerial)
{
    func_CloseSocket(pSerial, -1);
}

bool KR_Server::func_IdentityArrived(quint64 pSerial) const
{
    const QSharedPointer<KR_SocketMailbox> mailbox = var_Mailboxes.value(pSerial);
    return mailbox && mailbox->func_IdentityArrived();
}

bool KR_Server::func_IsCurrentSocket(int pDescriptor) const
{
    if (var_EventSerial == 0)
        return true;
    const auto entry = var_ClientSockets.constFind(pDescriptor);
    return entry != var_ClientSockets.constEnd() && entry->var_Serial == var_EventSerial;
}

bool KR_Server::func_HasConnectionSockets() const
{
    return receivers(SIGNAL(signal_CloseTcpSocket(int))) > 0;
}

void KR_Server::slot_NewConnection(int pSocketDescriptor)
{
    // A record still here belongs to a connection whose descriptor the
    // system has already given to this new one: that connection is gone.
    const quint64 replaced = std::exchange(var_ReplacedSerial, 0);
    func_DropWaitingAcceptance(pSocketDescriptor);
    const auto existing = var_Clients.constFind(pSocketDescriptor);
    if (existing != var_Clients.constEnd()) {
        const bool quiet = replaced != 0 && var_TcpServer && var_TcpServer->func_ClosedQuietly(replaced);
        if (replaced != 0 && var_TcpServer)
            var_TcpServer->func_LeftUnidentified(replaced);
        if (!quiet)
            qCInfo(logInfo).noquote() << QStringLiteral("%1 User: %2")
                                             .arg(QStringLiteral("Closed").rightJustified(8),
                                                  func_ClientDescription(pSocketDescriptor));
        ClientRecord old = existing.value();
        var_Clients.remove(pSocketDescriptor);
        func_DisconnectedUser(old);
    }
    var_Clients.insert(pSocketDescriptor, ClientRecord());
}

void KR_Server::slot_SocketDefault(int pSocketDescriptor, QHostAddress pPeerAddress, ushort pPort)
{
    if (!func_IsCurrentSocket(pSocketDescriptor))
        return;
    bool isIPv4 = false;
    const quint32 ipv4 = pPeerAddress.toIPv4Address(&isIPv4);
    ClientRecord& record = var_Clients[pSocketDescriptor];
    record.var_PeerAddress = isIPv4 ? QHostAddress(ipv4) : QHostAddress(QHostAddress::AnyIPv4);
    record.var_PeerPort = pPort;
}

void KR_Server::slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender)
{
    if (pSocketState != QAbstractSocket::UnconnectedState)
        return;
    // Connections never accepted that close in a flood are counted, not logged.
    const bool quiet = var_TcpServer && var_TcpServer->func_ClosedQuietly(var_EventSerial);
    // A closed connection no longer counts against its address's cap.
    if (var_TcpServer)
        var_TcpServer->func_LeftUnidentified(var_EventSerial);
    if (!func_IsCurrentSocket(pSender)) {
        // An earlier connection of a reused descriptor: stop only that one.
        func_CloseSocket(var_EventSerial, pSender);
        func_DropMailbox(var_EventSerial);
        return;
    }
    const quint64 serial = var_ClientSockets.value(pSender).var_Serial;
    if (var_Clients.contains(pSender) && !quiet) {
        qCInfo(logInfo).noquote() << QStringLiteral("%1 User: %2")
                                         .arg(QStringLiteral("Closed").rightJustified(8), func_ClientDescription(pSender));
    }
    func_CloseSocket(serial, pSender);
    func_DropMailbox(serial);
    var_ClientSockets.remove(pSender);
    if (!var_Clients.contains(pSender))
        return;
    func_DropWaitingAcceptance(pSender);
    ClientRecord record = var_Clients.value(pSender);
    func_DisconnectedUser(record);
    var_Clients.remove(pSender);
}

void KR_Server::func_DisconnectedUser(ClientRecord& pRecord)
{
    // A connection never accepted held nothing in the modules' name: nothing
    // to clean up after it, nor to tell the other users.
    if (pRecord.var_Accepted)
        emit signal_DisconnectedUser(pRecord.var_PersonalName, pRecord.var_ServerUserName, pRecord.var_UserType);
}

void KR_Server::slot_SocketError(int, int)
{
}

QString KR_Server::func_ClientDescription(int pDescriptor) const
{
    const auto it = var_Clients.constFind(pDescriptor);
    if (it == var_Clients.constEnd())
        return QString();
    const ClientRecord& record = it.value();

    QString peer = record.var_PeerAddress.toString();
    const QStringList parts = peer.split(QLatin1Char('.'));
    if (parts.size() == 4) {
        peer = QStringLiteral("%1.%2.%3.%4")
                   .arg(parts.at(0).rightJustified(3, QLatin1Char(' ')), parts.at(1).rightJustified(3, QLatin1Char('0')),
                        parts.at(2).rightJustified(3, QLatin1Char('0')), parts.at(3).rightJustified(3, QLatin1Char('0')));
    }
    // The names a peer gave by their start: its identity frame may hold
    // megabytes.
    return QStringLiteral("(%1) %2 - %3 - %4 - %5; %6:%7; v%8")
        .arg(func_Descriptor5(pDescriptor),
             KR_Static_NS::func_GetEnumKey_UserType(record.var_UserType).leftJustified(10, QLatin1Char('.')),
             func_PeerName(record.var_ServerUserName).leftJustified(20, QLatin1Char('.')),
             record.var_PersonalName.leftJustified(30, QLatin1Char('.')),
             func_PeerName(record.var_ClientName).leftJustified(5, QLatin1Char('.')), peer,
             QString::number(record.var_PeerPort), func_VersionToString(record.var_Version));
}

// ---------------------------------------------------------- identification

void KR_Server::func_Refuse(int pSender, int pCommand, const QString& pText, bool pWarning)
{
    func_DropWaitingAcceptance(pSender);
    // The same refusal again and again is counted and summed up instead,
    // and so is its connection's close.
    if (!var_TcpServer || !var_TcpServer->func_RefusedQuietly(pText, var_ClientSockets.value(pSender).var_Serial)) {
        if (pWarning)
            qCWarning(logWarning).noquote() << pText;
        else
            qCCritical(logCritical).noquote() << pText;
    }
    emit signal_SendSocketData(pCommand, KR_FrameText::func_SafeField(pText).toLocal8Bit(), func_SocketMask(pSender));
    func_CloseSocket(var_ClientSockets.value(pSender).var_Serial, pSender);
}

void KR_Server::func_IdentifyClient(int pSender, QByteArray pData)
{
    const QList<QByteArray> fields = pData.split('|');
    if (fields.size() < 4) {
        func_Refuse(pSender, CMDs::APP_IDENTITY_FAILED, QStringLiteral("Identification fail. (Wrong Data)"));
        return;
    }

    const QString clientName = QString::fromLocal8Bit(fields.at(0));
    const QString serverUserName = QString::fromLocal8Bit(fields.at(1));
    const QString localText = QString::fromLocal8Bit(fields.at(2));
    const QHostAddress localAddress(localText.section(QLatin1Char(':'), 0, 0));
    const quint16 localPort = static_cast<quint16>(localText.section(QLatin1Char(':'), -1).toUInt());
    const VersionTriple version =
        fields.size() > 4 ? func_VersionFromString(QString::fromLocal8Bit(fields.at(4))) : VersionTriple();

    if (!var_Clients.contains(pSender)) {
        func_Refuse(pSender, CMDs::APP_IDENTITY_FAILED, QStringLiteral("Not in client model"));
        return;
    }
    {
        ClientRecord& record = var_Clients[pSender];
        record.var_ClientName = clientName;
        record.var_LocalAddress = localAddress;
        record.var_LocalPort = localPort;
        record.var_Version = version;
    }

    if (version == VersionTriple()) {
        func_Refuse(pSender, CMDs::APP_VERSION_FAILED, QStringLiteral("Version Check Failed. (Unknown Version)"));
        return;
    }
    if (version.major != KR_Static::var_AppVersion.major) {
        func_Refuse(pSender, CMDs::APP_VERSION_FAILED,
                    QStringLiteral("Version Check Failed. Server version %1 : Client version %2")
                        .arg(func_VersionToString(KR_Static::var_AppVersion), func_VersionToString(version)));
        return;
    }

    if (func_RefusedAsDuplicate(pSender, serverUserName, false))
        return;
    func_SetUserName(pSender, serverUserName);

    // The database part runs in the identification thread; the answer comes
    // back to slot_Identified.
    KR_IdentifyRequest request;
    request.var_Serial = var_ClientSockets.value(pSender).var_Serial;
    request.var_Sender = pSender;
    request.var_Instance = clientName;
    request.var_UserName = serverUserName;
    request.var_PeerAddress = var_Clients.value(pSender).var_PeerAddress.toString();
    request.var_Queued = KR_IdentifyWorker::func_NextTurn();
    if (var_IdentifyWorkers.isEmpty())
        return;
    KR_IdentifyWorker* worker = var_IdentifyWorkers.at(pSender % var_IdentifyWorkers.size());
    QMetaObject::invokeMethod(worker, [worker, request] { worker->slot_Identify(request); }, Qt::QueuedConnection);
}

QList<int> KR_Server::func_Duplicates(int pSender, const QString& pUserName, bool pAcceptedOnly)
{
    const auto matches = [&](int pDescriptor, const ClientRecord& pRecord) {
        if (pDescriptor == pSender && pAcceptedOnly)
            return false;
        if (pAcceptedOnly && !pRecord.var_Accepted)
            return false;
        if (pRecord.var_ServerUserName != pUserName)
            return false;
        const auto socket = var_ClientSockets.constFind(pDescriptor);
        return socket == var_ClientSockets.constEnd() || !socket->var_Replaced;
    };
    QList<int> duplicates;
    static const QString unidentifiedName = ClientRecord().var_ServerUserName;
    if (pUserName == unidentifiedName) {
        // Every record starts with that name: all of them are looked at.
        for (auto it = var_Clients.cbegin(); it != var_Clients.cend(); ++it) {
            if (matches(it.key(), it.value()))
                duplicates << it.key();
        }
        return duplicates;
    }
    // The connections that were given the name; those that are gone or have
    // another name by now are left out for good.
    const auto entry = var_ClientsByUserName.find(pUserName);
    if (entry == var_ClientsByUserName.end())
        return duplicates;
    for (auto it = entry->begin(); it != entry->end();) {
        const auto record = var_Clients.constFind(*it);
        if (record == var_Clients.constEnd() || record->var_ServerUserName != pUserName) {
            it = entry->erase(it);
            continue;
        }
        if (matches(*it, *record))
            duplicates << *it;
        ++it;
    }
    if (entry->isEmpty())
        var_ClientsByUserName.erase(entry);
    return duplicates;
}

bool KR_Server::func_RefusedAsDuplicate(int pSender, const QString& pUserName, bool pAccepting)
{
    const QList<int> duplicates = func_Duplicates(pSender, pUserName, pAccepting);
    if (duplicates.isEmpty())
        return false;
    // A machine that lost its link (a cable pulled) comes back from its own
    // address while the server may still hold its old connection: that one
    // gives way. Another machine logged in as the user does not.
    // Only a connection the identification has accepted keeps the newcomer
    // out: one still being identified may yet be refused (an old instance
    // name, a machine set up wrongly). Of two being identified at once from
    // different addresses, the first accepted stays and the other is refused
    // as it is accepted.
    const QHostAddress address = var_Clients.value(pSender).var_PeerAddress;
    const bool known = !address.isNull() && address != QHostAddress(QHostAddress::AnyIPv4);
    for (int descriptor : duplicates) {
        if (descriptor != pSender && !var_Clients.value(descriptor).var_Accepted)
            continue;
        if (descriptor == pSender || !known || var_Clients.value(descriptor).var_PeerAddress != address) {
            func_RefuseDuplicate(pSender, pUserName);
            return true;
        }
    }
    // Nothing gives way to a newcomer the database has not accepted yet: one
    // that is refused (a wrong instance, an old program) or cannot be
    // identified leaves the working connection as it is.
    if (!pAccepting)
        return false;
    // The newest accepted connection stays. One that connected after this
    // one and was accepted while this one waited for the database keeps its
    // place: this one gives way.
    const quint64 serial = var_ClientSockets.value(pSender).var_Serial;
    for (int descriptor : duplicates) {
        if (var_ClientSockets.value(descriptor).var_Serial > serial) {
            func_CloseReplaced(pSender, descriptor, pUserName);
            return true;
        }
    }
    for (int descriptor : duplicates)
        func_CloseReplaced(descriptor, pSender, pUserName);
    return false;
}

void KR_Server::func_SetUserName(int pSender, const QString& pUserName)
{
    var_Clients[pSender].var_ServerUserName = pUserName;
    var_ClientsByUserName[pUserName].insert(pSender);
}

void KR_Server::func_RefuseDuplicate(int pSender, const QString& pUserName)
{
    func_SetUserName(pSender, pUserName);
    func_Refuse(pSender, CMDs::APP_IDENTITY_FAILED,
                QStringLiteral("Identification fail. (The user (%1) %2 already connected))")
                    .arg(func_Descriptor5(pSender), func_PeerName(pUserName)),
                true);
}

void KR_Server::func_CloseReplaced(int pOld, int pSender, const QString& pUserName)
{
    const auto socket = var_ClientSockets.find(pOld);
    if (socket == var_ClientSockets.end())
        return;
    socket->var_Replaced = true;
    const quint64 serial = socket->var_Serial;
    qCWarning(logWarning).noquote()
        << QStringLiteral("The user %1 logged in again (%2) from the same address as (%3): the older connection (%3) is closed.")
               .arg(pUserName, func_Descriptor5(pSender), func_Descriptor5(pOld));
    // A refusal, so that a program that is still there stays away instead
    // of taking the connection back.
    emit signal_SendSocketData(CMDs::APP_IDENTITY_FAILED,
                               KR_FrameText::func_SafeField(
                                   QStringLiteral("The user %1 logged in again from this address, "
                                                  "so this program was disconnected.")
                                       .arg(pUserName))
                                   .toLocal8Bit(),
                               func_SocketMask(pOld));
    func_CloseSocket(serial, pOld);
    // One that was itself waiting for its acceptance holds nothing yet.
    func_DropWaitingAcceptance(pOld);
    ClientRecord& record = var_Clients[pOld];
    // Its modules let go of what they hold (the one-user locks) in its own
    // thread as its socket ends, once that thread has done what it is at;
    // the newer connection is accepted after that.
    if (record.var_Accepted && serial != 0)
        var_ReleasingSockets.insert(serial,
                                    ReleasingSocket{pUserName, pOld, var_ReleaseClock.elapsed() + var_ReleaseWaitMs});
    // The modules see the user leave now, before the new connection is
    // accepted, not when the old one's close comes in.
    func_DisconnectedUser(record);
    record.var_Accepted = false;
}

void KR_Server::slot_Identified(KR_IdentifyResult pResult)
{
    if (var_ShuttingDown)
        return; // every connection is being closed
    if (!pResult.var_Unreachable && var_TcpServer)
        var_TcpServer->func_DatabaseAnswered(pResult.var_Queued);
    const int sender = pResult.var_Sender;
    const auto socket = var_ClientSockets.constFind(sender);
    if (socket == var_ClientSockets.constEnd() || socket->var_Serial != pResult.var_Serial
        || socket->var_Replaced || !var_Clients.contains(sender))
        return; // the connection ended meanwhile
    if (pResult.var_Unreachable) {
        // The database failed or did not answer: nothing the peer can do
        // about it, so no refusal. The peer tries again, as after a lost
        // connection, until the database answers. The first few are logged,
        // the others counted while it goes on.
        if (!var_TcpServer
            || !var_TcpServer->func_UnansweredQuietly(pResult.var_Text, pResult.var_Trouble, pResult.var_Queued,
                                                      socket->var_Serial))
            qCCritical(logCritical).noquote() << pResult.var_Text;
        func_CloseSocket(socket->var_Serial, sender);
        return;
    }
    if (!pResult.var_Accepted) {
        func_Refuse(sender, CMDs::APP_IDENTITY_FAILED, pResult.var_Text);
        return;
    }
    // The duplicate check once more with the name as the database stores it:
    // "OFFICE" and "office " are the user "office". The user's older
    // connections from this address give way now, before the acceptance.
    if (func_RefusedAsDuplicate(sender, pResult.var_StoredUserName, true))
        return;

    const int userType = pResult.var_UserType;
    func_SetUserName(sender, pResult.var_StoredUserName);
    ClientRecord& record = var_Clients[sender];
    record.var_PersonalName = pResult.var_PersonalName;
    record.var_UserType = userType;
    record.var_Accepted = true;

    QStringList connectionData = pResult.var_ConnectionData;
    connectionData[6] = QString::number(func_PingInterval(userType));

    // What an older connection of the user that this one replaced holds (a
    // lock, for one) is free before this one is served: its acceptance
    // waits until the older one's socket has ended, or its time is over.
    const QList<int> releasing = func_Releasing(pResult.var_StoredUserName);
    if (!releasing.isEmpty()) {
        QStringList older;
        for (int descriptor : releasing)
            older << QStringLiteral("(%1)").arg(func_Descriptor5(descriptor));
        qCInfo(logInfo).noquote()
            << QStringLiteral("The user %1 (%2) is accepted once its older connection %3 has let go of what it holds.")
                   .arg(pResult.var_StoredUserName, func_Descriptor5(sender), older.join(QStringLiteral(", ")));
        var_WaitingAcceptances.insert(
            sender, WaitingAcceptance{var_ClientSockets.value(sender).var_Serial, connectionData, userType});
        func_AcceptWaiting();
        return;
    }
    func_Accept(sender, connectionData, userType);
}

void KR_Server::func_Accept(int pSender, const QStringList& pConnectionData, int pUserType)
{
    ClientRecord& record = var_Clients[pSender];
    qCInfo(logInfo).noquote() << QStringLiteral("%1 User: %2")
                                     .arg(QStringLiteral("Accepted").leftJustified(8), func_ClientDescription(pSender));

    emit signal_SendSocketData(CMDs::APP_IDENTITY_ACCEPTED, pConnectionData.join(QLatin1Char('|')).toUtf8(),
                               func_SocketMask(pSender));
    // The socket takes the mask of its type as it writes the acceptance.
    const auto entry = var_ClientSockets.find(pSender);
    if (entry != var_ClientSockets.end()) {
        if (var_TcpServer)
            var_TcpServer->func_LeftUnidentified(entry->var_Serial);
        switch (pUserType) {
        case KR_Static_NS::CLIENT: entry->var_Receivers = KR_Static_NS::DR_CLIENT; break;
        case KR_Static_NS::PLC: entry->var_Receivers = KR_Static_NS::DR_PLC; break;
        case KR_Static_NS::TERMINAL: entry->var_Receivers = KR_Static_NS::DR_TERMINAL; break;
        default: break;
        }
    }
    QString personalName = record.var_PersonalName;
    QString serverUser = record.var_ServerUserName;
    emit signal_ConnectedUser(personalName, serverUser, pUserType);
}

QList<int> KR_Server::func_Releasing(const QString& pUserName) const
{
    QList<int> descriptors;
    for (const ReleasingSocket& socket : var_ReleasingSockets) {
        if (!socket.var_Overdue && socket.var_UserName == pUserName)
            descriptors << socket.var_Descriptor;
    }
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

void KR_Server::func_AcceptWaiting()
{
    var_ReleaseTimer->stop();
    if (var_ShuttingDown) {
        var_WaitingAcceptances.clear(); // every connection is being closed
        return;
    }
    const qint64 now = var_ReleaseClock.elapsed();
    qint64 next = -1;
    for (auto it = var_ReleasingSockets.begin(); it != var_ReleasingSockets.end(); ++it) {
        if (it->var_Overdue)
            continue;
        if (it->var_Deadline > now) {
            next = next < 0 ? it->var_Deadline : qMin(next, it->var_Deadline);
            continue;
        }
        // Its thread is held in what it is at (a database or a folder that
        // does not answer): the user is not kept out for it any longer. It
        // still lets go of its locks once it ends; until then they are
        // refused to the newer connection as held.
        it->var_Overdue = true;
        qCWarning(logWarning).noquote()
            << QStringLiteral("The older connection (%1) of the user %2 has not let go of what it holds within %3 s "
                              "of its close: the user's newer connection waits for it no longer.")
                   .arg(func_Descriptor5(it->var_Descriptor), it->var_UserName,
                        QString::number(var_ReleaseWaitMs / 1000.0));
    }
    const QList<int> waiting = var_WaitingAcceptances.keys();
    for (int sender : waiting) {
        const auto record = var_Clients.constFind(sender);
        if (record != var_Clients.constEnd() && !func_Releasing(record->var_ServerUserName).isEmpty())
            continue;
        const WaitingAcceptance acceptance = var_WaitingAcceptances.take(sender);
        const auto socket = var_ClientSockets.constFind(sender);
        if (record == var_Clients.constEnd() || !record->var_Accepted || socket == var_ClientSockets.constEnd()
            || socket->var_Serial != acceptance.var_Serial || socket->var_Replaced)
            continue; // the connection ended meanwhile
        func_Accept(sender, acceptance.var_ConnectionData, acceptance.var_UserType);
    }
    if (next >= 0)
        var_ReleaseTimer->start(int(qBound<qint64>(1, next - now, var_ReleaseWaitMs)));
}

void KR_Server::func_DropWaitingAcceptance(int pDescriptor)
{
    if (var_WaitingAcceptances.remove(pDescriptor) == 0)
        return;
    const auto record = var_Clients.find(pDescriptor);
    if (record != var_Clients.end())
        record->var_Accepted = false;
}

void KR_Server::func_StartIdentifyThread()
{
    if (!var_IdentifyThreads.isEmpty())
        return;
    // The connection of the start-up is given up: the threads make their own.
    if (QSqlDatabase::contains(var_SettingsConnection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_SettingsConnection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_SettingsConnection);
    }
    // Peers that reconnect all at once wait for the database's round trips
    // of several identifications at a time, not one after another.
    for (int i = 0; i < var_IdentifyThreadCount; ++i) {
        auto* thread = new QThread(this);
        thread->setObjectName(QStringLiteral("Identification"));
        const QString connection = i == 0 ? var_SettingsConnection : QStringLiteral("%1_%2").arg(var_SettingsConnection).arg(i);
        auto* worker = new KR_IdentifyWorker(var_DefaultConnection, var_Database, connection);
        worker->moveToThread(thread);
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &KR_IdentifyWorker::signal_Identified, this, &KR_Server::slot_Identified);
        thread->start();
        QMetaObject::invokeMethod(worker, &KR_IdentifyWorker::slot_Open, Qt::BlockingQueuedConnection);
        var_IdentifyThreads << thread;
        var_IdentifyWorkers << worker;
    }
}

void KR_Server::func_StopIdentifyThread()
{
    const QList<KR_IdentifyWorker*> workers = std::exchange(var_IdentifyWorkers, {});
    for (KR_IdentifyWorker* worker : workers)
        QMetaObject::invokeMethod(worker, &KR_IdentifyWorker::slot_Close, Qt::BlockingQueuedConnection);
    const QList<QThread*> threads = std::exchange(var_IdentifyThreads, {});
    for (QThread* thread : threads) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

// ------------------------------------------------------------ module hosting

void KR_Server::func_LoadModules()
{
    int index = -1;
    for (int i = 0; i < var_Modules.size(); ++i) {
        if (!var_Modules.at(i).var_Module) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        func_StartAccepting();
        return;
    }

    const QString name = var_Modules.at(index).var_Name;
    const QString databaseName = var_Modules.at(index).var_Database;
    QString error;
    KR_ServerModuleBase* module = func_LoadLibModule(name, error, databaseName);
    if (!module) {
        qCCritical(logCritical).noquote() << QStringLiteral("\tModule '%1' Error: %2").arg(name, error);
        func_StopListening();
        return;
    }
    var_Modules[index].var_Module = QSharedPointer<KR_ServerModuleBase>(module, &QObject::deleteLater);

    connect(this, &KR_Server::signal_UnloadModule, module, &KR_ModuleBase::slot_UnloadModule);
    connect(module, &KR_ModuleBase::signal_ModuleLoaded, this, &KR_Server::slot_ModuleLoaded);
    connect(module, &KR_ModuleBase::signal_ModuleUnloaded, this, &KR_Server::slot_ModuleUnloaded);

    if (!module->func_LoadModule(nullptr)) {
        qCCritical(logCritical).noquote() << QStringLiteral("\tModule %1 Error: %2").arg(name, module->func_GetLastError());
        var_Modules[index].var_Module.reset();
        func_StopListening();
        return;
    }
    const QPointer<KR_ServerModuleBase> guard(module);
    const bool loaded = module->func_LoadData();
    // A false result counts as a failed load, unless the module has already
    // reported (from inside func_LoadData) and so is no longer connected.
    if (!loaded && guard && disconnect(module, &KR_ModuleBase::signal_ModuleLoaded, this, &KR_Server::slot_ModuleLoaded)) {
        qCCritical(logCritical).noquote() << QStringLiteral("\tModule %1 Error: %2").arg(name, module->func_GetLastError());
        for (ModuleRecord& record : var_Modules) {
            if (record.var_Module == module)
                record.var_Module.reset();
        }
        func_StopListening();
    }
}

KR_ServerModuleBase* KR_Server::func_LoadLibModule(QString pName, QString& pError, QString pDatabase)
{
    pError.clear();
    auto* module = KR_ModuleLoader::func_CreateModuleAs<KR_ServerModuleBase>(pName, pError, this,
                                                                            KR_Static_NS::CONSOLE_SERVER, QString(),
                                                                            pDatabase);
    if (!module)
        return nullptr;
    module->var_Map_Clients = &var_Clients;
    connect(module, qOverload<int, QByteArray, KR_Static_NS::DataReceivers>(&KR_ModuleBase::signal_SendSocketData), this,
            &KR_Server::signal_SendSocketData);
    connect(this, &KR_Server::signal_ConnectedUser, module, &KR_ServerModuleBase::slot_ConnectedUser);
    connect(this, &KR_Server::signal_DisconnectedUser, module, &KR_ServerModuleBase::slot_DisconnectedUser);
    return module;
}

void KR_Server::slot_ModuleLoaded(bool pReturn)
{
    auto* module = qobject_cast<KR_ServerModuleBase*>(sender());
    if (!module)
        return;
    disconnect(module, &KR_ModuleBase::signal_ModuleLoaded, this, &KR_Server::slot_ModuleLoaded);
    int index = -1;
    for (int i = 0; i < var_Modules.size(); ++i) {
        if (var_Modules.at(i).var_Module == module) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const QString name = var_Modules.at(index).var_Name;
    if (pReturn) {
        qCInfo(logInfo).noquote() << QStringLiteral("Module '%1' has been loaded.").arg(name);
        func_LoadModules();
        return;
    }
    qCCritical(logCritical).noquote() << QStringLiteral("\tModule '%1' Error: %2").arg(name, module->func_GetLastError());
    var_Modules[index].var_Module.reset();
    func_StopListening();
}

void KR_Server::slot_SocketData(int pCommand, QByteArray pData, int pSender)
{
    if (!func_IsCurrentSocket(pSender))
        return; // from an earlier connection of a reused descriptor
    if (pCommand >= 1000) {
        const auto record = var_Clients.constFind(pSender);
        QString person = record != var_Clients.constEnd() ? record.value().var_PersonalName : QString();
        const QList<ModuleRecord> modules = var_Modules;
        for (const ModuleRecord& module : modules) {
            if (module.var_Module)
                module.var_Module->func_ExecuteModuleCommand(pCommand, pData, pSender, person);
        }
        return;
    }
    switch (pCommand) {
    case CMDs::APP_IDENTITY: func_IdentifyClient(pSender, pData); break;
    case CMDs::APP_RELAY: func_Relay(pData, pSender); break;
    default: break;
    }
}

void KR_Server::func_Relay(const QByteArray& pData, int pSender)
{
    const QList<QByteArray> fields = pData.split('|');
    bool ok = false;
    int command = fields.first().trimmed().toInt(&ok);
    if (!ok)
        command = 0;
    const QByteArray payload = fields.last();
    const auto record = var_Clients.constFind(pSender);
    if (record == var_Clients.constEnd())
        return;
    // Only module commands travel as relays: a relayed frame of the
    // connection protocol would change what the receivers are.
    if (command < 1000) {
        qCWarning(logWarning).noquote() << QStringLiteral("Relay of command %1 dropped (only module commands are relayed): %2")
                                               .arg(QString::fromLatin1(fields.first().trimmed().left(16)),
                                                    func_ClientDescription(pSender));
        return;
    }
    KR_Static_NS::DataReceivers receivers;
    switch (record.value().var_UserType) {
    case KR_Static_NS::CLIENT: receivers = KR_Static_NS::DR_CLIENT; break;
    case KR_Static_NS::PLC: receivers = KR_Static_NS::DR_PLC; break;
    case KR_Static_NS::TERMINAL: receivers = KR_Static_NS::DR_TERMINAL; break;
    default: break;
    }
    emit signal_SendSocketData(command, payload, receivers);
}

// ------------------------------------------------------------------ shutdown

void KR_Server::slot_UtilizeServer_Begin()
{
    if (var_ShuttingDown)
        return;
    var_ShuttingDown = true;
    if (var_TcpServer && var_TcpServer->isListening())
        var_TcpServer->close();
    qCInfo(logInfo).noquote() << QString(54, QLatin1Char('='));
    qCInfo(logInfo).noquote() << QStringLiteral("Server stopped to be listenning.");
    qCInfo(logInfo).noquote() << QStringLiteral("Closing connections:");
    connect(this, &KR_Server::signal_EmptyClientsList, this, &KR_Server::slot_UtilizeServer_UnloadModules);
    if (func_HasConnectionSockets())
        emit signal_CloseTcpSocket(-1);
    else
        emit signal_EmptyClientsList();
}

void KR_Server::slot_ClosedTcpSocketThread()
{
    if (!func_HasConnectionSockets())
        emit signal_EmptyClientsList();
}

void KR_Server::slot_UtilizeServer_UnloadModules()
{
    disconnect(this, &KR_Server::signal_EmptyClientsList, nullptr, nullptr);
    if (var_TcpServer)
        var_TcpServer->func_SumUp();
    qCInfo(logInfo).noquote() << QStringLiteral("All connections have been closed.");
    qCInfo(logInfo).noquote() << QStringLiteral("Unloading Modules:");
    connect(this, &KR_Server::signal_EmptyModulesList, this, &KR_Server::slot_UtilizeServer_End);
    for (int i = var_Modules.size() - 1; i >= 0; --i) {
        if (var_Modules.at(i).var_Module) {
            emit signal_UnloadModule(var_Modules.at(i).var_Name);
            return;
        }
    }
    emit signal_EmptyModulesList();
}

void KR_Server::slot_ModuleUnloaded(QString pModuleName)
{
    for (int i = 0; i < var_Modules.size(); ++i) {
        if (var_Modules.at(i).var_Name == pModuleName) {
            var_Modules.removeAt(i);
            qCInfo(logInfo).noquote() << QStringLiteral("<=> Module '%1' has been unloaded.").arg(pModuleName);
            break;
        }
    }
    for (int i = var_Modules.size() - 1; i >= 0; --i) {
        if (var_Modules.at(i).var_Module) {
            emit signal_UnloadModule(var_Modules.at(i).var_Name);
            return;
        }
    }
    emit signal_EmptyModulesList();
}

void KR_Server::slot_UtilizeServer_End()
{
    disconnect(this, &KR_Server::signal_EmptyModulesList, nullptr, nullptr);
    qCInfo(logInfo).noquote() << QStringLiteral("All modules have been unloaded.");
    func_StopIdentifyThread();
    KR_Static::func_RemoveSqlConnections();
    KR_Static::func_RemoveSettings();
    emit signal_ServerIsClosed();
}
