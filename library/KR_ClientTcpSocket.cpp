#include "KR_ClientTcpSocket.h"

#include "KR_Platform.h"
#include "KR_Static.h"

#include <limits>

namespace
{
// A link that stops answering (a cable pulled behind a switch, Wi-Fi gone)
// closes nothing: the system is asked to end the connection once the server
// has not answered for about the ping interval, so that a dead link is
// noticed within two intervals and reconnected as a lost one. Never shorter
// than ten seconds: a live Wi-Fi link stalls for seconds while it
// retransmits, and short pings must not take that for a dead link. Before
// the acceptance, or without pings, a fixed time applies.
void func_WatchLink(QTcpSocket* pSocket, int pPingInterval)
{
    if (!pSocket)
        return;
    const int time = pPingInterval > 0 ? qMax(pPingInterval, 10000) : 20000;
    KR_Platform::func_SetDeadLinkTime(pSocket->socketDescriptor(), time);
}
} // namespace

KR_ClientTcpSocket::KR_ClientTcpSocket(const QString& pInstance, const QString& pUser)
    : KR_TcpSocket(QStringLiteral("%1|%2").arg(pInstance, pUser), CLIENT_SIDE), var_ConnectTimer(new QTimer(this))
{
}

void KR_ClientTcpSocket::func_Start()
{
    slot_OpenSocket(false);
}

void KR_ClientTcpSocket::func_Stop()
{
}

void KR_ClientTcpSocket::func_OpenConnection()
{
    var_ConnectTimer->setSingleShot(true);
    var_ConnectTimer->setTimerType(Qt::CoarseTimer);
    connect(var_ConnectTimer, &QTimer::timeout, this, &KR_ClientTcpSocket::slot_ConnectAttempt,
            Qt::UniqueConnection);
    // A server that closes every connection before accepting it (one at its
    // limit, or without its database) is tried again at once the first time,
    // then at the pace of a server that cannot be reached.
    var_ConnectTimer->start(var_UnacceptedCloses > 1 ? 1000 : 100);
}

void KR_ClientTcpSocket::slot_ConnectAttempt()
{
    var_ConnectTimer->stop();
    const QSharedPointer<QTcpSocket> socket = var_TcpSocket;
    if (!socket)
        return;
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    socket->connectToHost(var_ServerAddress, var_ServerPort, QIODevice::ReadWrite);
    // Blocks this socket's own thread, never the program's.
    socket->waitForConnected(1000);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        var_ConnectTimer->start(1000);
        emit signal_ServerUnreachable();
        return;
    }
    disconnect(var_ConnectTimer, &QTimer::timeout, nullptr, nullptr);
}

void KR_ClientTcpSocket::func_DropPingTimer()
{
    if (!var_Timer)
        return;
    var_Timer->disconnect();
    var_Timer->stop();
    var_Timer->deleteLater();
    var_Timer = nullptr;
}

void KR_ClientTcpSocket::func_SocketStateChanged(QAbstractSocket::SocketState pSocketState)
{
    if (pSocketState == QAbstractSocket::ConnectedState) {
        if (var_TcpSocket)
            var_SocketDescriptor = var_TcpSocket->socketDescriptor();
        func_WatchLink(var_TcpSocket.data(), 0);
        func_DropPingTimer();
        // A later disconnection reopens the connection.
        connect(this, &KR_TcpSocket::signal_OpenSocket, this, &KR_TcpSocket::slot_OpenSocket, Qt::UniqueConnection);
        return;
    }
    if (pSocketState != QAbstractSocket::UnconnectedState)
        return;

    var_Receivers = KR_Static_NS::DR_UNIDENTIFIED;
    // A file cut off by the lost connection is not glued to the next one.
    var_FtpSize = 0;
    var_FtpFileName.clear();
    var_FtpData.clear();
    // Closed after the server refused us: stay away. Closed during the
    // identification without a refusal (the server made room in a flood,
    // or could not reach its database): try again as after a lost connection.
    if (var_Refused) {
        if (var_SocketStatus == AUTHORIZED)
            var_SocketStatus = UNDEFINED;
        return;
    }
    if (var_SocketStatus != AUTHORIZED)
        ++var_UnacceptedCloses;
    var_SocketStatus = UNDEFINED;
    emit signal_OpenSocket(true);
}

void KR_ClientTcpSocket::func_ExecuteCommand(int pCommand, QByteArray& pData)
{
    switch (pCommand) {
    case APP_IDENTITY: {
        // Built field by field, so that a "%" in a name stays as it is.
        const QByteArray answer = var_Name.toLocal8Bit() + QByteArrayLiteral("|%2|%3|")
                                  + func_VersionToString(KR_Static::var_AppVersion).toLocal8Bit();
        var_SocketStatus = UNAUTHORIZED;
        var_Refused = false;
        slot_SendSocketData(APP_IDENTITY, answer);
        return;
    }
    case APP_IDENTITY_ACCEPTED: {
        const QList<QByteArray> fields = pData.split('|');
        int interval = 0;
        if (fields.size() == 7) {
            bool ok = false;
            const uint value = fields.at(6).toUInt(&ok, 10);
            if (ok && value <= uint(std::numeric_limits<int>::max()))
                interval = int(value);
        }
        func_WatchLink(var_TcpSocket.data(), interval);
        var_SocketStatus = AUTHORIZED;
        var_UnacceptedCloses = 0;
        var_Receivers = KR_Static_NS::DR_CLIENT;
        emit signal_SocketData(pCommand, pData, func_Sender());

        func_DropPingTimer();
        if ((var_UserType == KR_Static_NS::CLIENT || var_UserType == KR_Static_NS::TERMINAL) && interval != 0) {
            auto* timer = new QTimer();
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(interval);
            connect(timer, &QTimer::timeout, this, [this]() { slot_SendSocketData(APP_PING, QByteArray()); });
            var_Timer = timer;
        }
        slot_SendSocketData(APP_PING, QByteArray());
        if (var_Timer)
            var_Timer->start();
        return;
    }
    case APP_IDENTITY_FAILED:
    case APP_VERSION_FAILED:
        // Also after the acceptance: the server closes a connection whose
        // user logged in again from this machine, and this one gives way.
        if (var_SocketStatus != UNDEFINED)
            var_Refused = true;
        emit signal_SocketData(pCommand, pData, func_Sender());
        return;
    default:
        emit signal_SocketData(pCommand, pData, func_Sender());
        return;
    }
}

bool KR_ClientTcpSocket::func_SetFtpMode(const QByteArray& pData)
{
    const QList<QByteArray> fields = pData.split('|');
    var_FtpFileName = QString::fromLocal8Bit(fields.first().trimmed());
    bool ok = false;
    const int size = fields.last().toInt(&ok, 10);
    var_FtpSize = ok && size > 0 ? size : 0;
    var_FtpData.clear();

    if (var_FtpSize > 0)
        func_SetRawMode(true);
    func_FtpProgress(true);
    slot_SendSocketData(APP_FTP_REQUEST, pData);
    if (var_FtpSize > 0)
        return true;
    // An empty file is complete at once; the frames behind it go on.
    func_FinishFile();
    return false;
}

void KR_ClientTcpSocket::func_FtpProgress(bool pForce)
{
    if (!pForce && var_FtpProgressTold.isValid() && var_FtpProgressTold.elapsed() < 100)
        return;
    var_FtpProgressTold.start();
    emit signal_FTP_Progress(var_FtpFileName, var_FtpData.size(), var_FtpSize);
}

void KR_ClientTcpSocket::func_FinishFile()
{
    const QString name = var_FtpFileName;
    const QByteArray data = var_FtpData;
    var_FtpSize = 0;
    var_FtpFileName.clear();
    var_FtpData.clear();
    emit signal_FTP_ReceivedFile(name, data);
}

void KR_ClientTcpSocket::slot_ReadyReadData_FTP()
{
    const QSharedPointer<QTcpSocket> socket = var_TcpSocket;
    if (!socket || socket->bytesAvailable() <= 0)
        return;
    const QByteArray bytes = socket->readAll();
    const qsizetype missing = qMax(qsizetype(0), qsizetype(var_FtpSize) - var_FtpData.size());
    if (bytes.size() < missing) {
        var_FtpData.append(bytes);
        func_FtpProgress(false);
        return;
    }
    // Exactly the announced bytes belong to the file; what follows is frames.
    var_FtpData.append(bytes.constData(), missing);
    func_FtpProgress(true);
    func_SetRawMode(false);
    func_FinishFile();
    if (bytes.size() > missing && !func_ReadFrames(bytes.mid(missing)))
        return;
    func_AnalyzeData();
}
