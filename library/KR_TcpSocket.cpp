/*
 * Both ends of a connection share this base: one QTcpSocket, swapped by func_CreateTcpSocket, has
 * its signals wired to the slots here. readyRead feeds bytes through func_ReadFrames into
 * var_FrameReader, and func_AnalyzeData hands each whole frame to func_ExecuteCommand, stopping at
 * a file announcement. Outgoing data goes through slot_SendSocketData, which on the server side
 * first checks the receivers with func_Reaches, then the func_BeforeSendData hook, then frames and
 * writes it. Every hook here does nothing, so the concrete end supplies the behaviour.
 */
#include "KR_TcpSocket.h"

#include "KR_Logging.h"

KR_TcpSocket::KR_TcpSocket(const QString& pName, SocketType pSocketType)
    : KR_ThreadBase(nullptr, pName), var_SocketType(pSocketType)
{
    func_CreateTcpSocket();
}

KR_TcpSocket::~KR_TcpSocket()
{
    if (var_TcpSocket) {
        var_TcpSocket->disconnect(this);
        var_TcpSocket->abort();
        var_TcpSocket.reset();
    }
    // The ping and inactivity timers have no parent.
    delete var_Timer.data();
}

bool KR_TcpSocket::func_IsReceiver(KR_Static_NS::DataReceivers pReceivers) const
{
    return func_Reaches(quint32(pReceivers.toInt()), var_Receivers, var_SocketDescriptor);
}

// A connection is reached when the mask holds all bits of its own mask, or, for own mask 0, only
// by the mask 0. With DR_SOCKET it is also reached when the mask's bits from bit 5 up equal its
// descriptor: descriptor 7 matches masks 224 to 255 that carry DR_SOCKET, and a descriptor of -1
// never matches.
bool KR_TcpSocket::func_Reaches(quint32 pReceivers, int pOwnMask, qint64 pDescriptor)
{
    const quint32 own = quint32(pOwnMask);
    if (own == 0 ? pReceivers == 0 : (pReceivers & own) == own)
        return true;
    return (pReceivers & KR_Static_NS::DR_SOCKET) && pDescriptor >= 0 && qint64(pReceivers >> 5) == pDescriptor;
}

void KR_TcpSocket::func_CreateTcpSocket()
{
    if (const QSharedPointer<QTcpSocket> old = var_TcpSocket) {
        if (old->isOpen())
            old->close();
        // Whatever the old socket reports later is no longer ours.
        old->disconnect(this);
    }
    // deleteLater as the deleter lets the socket be released by the event loop rather than while
    // one of its own signals is still on the stack, as when slot_SocketDisconnected resets the
    // pointer.
    var_TcpSocket = QSharedPointer<QTcpSocket>(new QTcpSocket(this), &QObject::deleteLater);
    // A new connection is a new byte stream: an unfinished frame of the old one
    // must not be glued to the first bytes of the new one.
    var_FrameReader.func_ClearBuffer();

    QTcpSocket* socket = var_TcpSocket.data();
    connect(socket, &QTcpSocket::connected, this, &KR_TcpSocket::slot_SocketConnected);
    connect(socket, &QTcpSocket::disconnected, this, &KR_TcpSocket::slot_SocketDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &KR_TcpSocket::slot_SocketError);
    connect(socket, &QTcpSocket::readyRead, this, &KR_TcpSocket::slot_ReadyReadData_App);
}

void KR_TcpSocket::func_SetRawMode(bool pRaw)
{
    QTcpSocket* socket = var_TcpSocket.data();
    if (!socket)
        return;
    // Both are disconnected first so that exactly one reader is wired, however often the mode is
    // switched.
    disconnect(socket, &QTcpSocket::readyRead, this, &KR_TcpSocket::slot_ReadyReadData_App);
    disconnect(socket, &QTcpSocket::readyRead, this, &KR_TcpSocket::slot_ReadyReadData_FTP);
    if (pRaw)
        connect(socket, &QTcpSocket::readyRead, this, &KR_TcpSocket::slot_ReadyReadData_FTP);
    else
        connect(socket, &QTcpSocket::readyRead, this, &KR_TcpSocket::slot_ReadyReadData_App);
    // Bytes already waiting would otherwise sit until the next readyRead.
    if (socket->bytesAvailable() > 0) {
        if (pRaw)
            QMetaObject::invokeMethod(this, &KR_TcpSocket::slot_ReadyReadData_FTP, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(this, &KR_TcpSocket::slot_ReadyReadData_App, Qt::QueuedConnection);
    }
}

void KR_TcpSocket::slot_SocketConnected()
{
    // A signal from a socket already replaced is ignored; a direct call, with no sender, goes
    // through.
    if (sender() && sender() != var_TcpSocket.data())
        return;
    func_SocketStateChanged(QAbstractSocket::ConnectedState);
    emit signal_SocketStateChanged(QAbstractSocket::ConnectedState, func_Sender());
}

void KR_TcpSocket::slot_SocketDisconnected()
{
    if (sender() && sender() != var_TcpSocket.data())
        return;
    // Reset before the signal, so that any slot reacting to it already sees no socket and
    // slot_SendSocketData writes nothing.
    var_TcpSocket.reset();
    emit signal_SocketStateChanged(QAbstractSocket::UnconnectedState, func_Sender());
    func_SocketStateChanged(QAbstractSocket::UnconnectedState);
}

void KR_TcpSocket::slot_SocketError(QAbstractSocket::SocketError pSocketError)
{
    // These two are neither logged nor signalled.
    if (pSocketError == QAbstractSocket::ConnectionRefusedError
        || pSocketError == QAbstractSocket::RemoteHostClosedError)
        return;
    const auto* socket = qobject_cast<const QAbstractSocket*>(sender());
    if (!socket)
        socket = var_TcpSocket.data();
    qCWarning(logWarning()).noquote() << "[TcpSocket]: " << (socket ? socket->errorString() : QString());
    emit signal_SocketError(int(pSocketError), func_Sender());
}

void KR_TcpSocket::slot_OpenSocket(bool pCreateNewTcpSocket)
{
    if (var_SocketType == SERVER_SIDE)
        return;
    // One-shot: after the first call, signal_OpenSocket no longer reaches this slot.
    disconnect(this, &KR_TcpSocket::signal_OpenSocket, this, &KR_TcpSocket::slot_OpenSocket);
    if (pCreateNewTcpSocket)
        func_CreateTcpSocket();
    func_OpenConnection();
}

void KR_TcpSocket::slot_CloseTcpSocket(int pSocket)
{
    // -1 closes whatever socket this is; any other value must match func_Sender.
    if (pSocket != -1 && pSocket != func_Sender())
        return;
    if (var_SocketType == CLIENT_SIDE)
        disconnect(this, &KR_TcpSocket::signal_OpenSocket, this, &KR_TcpSocket::slot_OpenSocket);
    if (const QSharedPointer<QTcpSocket> socket = var_TcpSocket) {
        socket->flush();
        socket->abort();
    }
    slot_Stop();
}

void KR_TcpSocket::slot_SendSocketData(int pCommand, QByteArray pData, KR_Static_NS::DataReceivers pReceivers)
{
    if (!var_TcpSocket)
        return;

    if (var_SocketType == SERVER_SIDE) {
        if (!func_IsReceiver(pReceivers))
            return;
        // Example: "a|b|2" sets the user type to 2 and leaves "a|b" for the peer. An unparsable
        // last field counts as 0, a negative one keeps the previous type, and an unlisted type
        // changes the user type but keeps the receivers mask.
        if (pCommand == APP_IDENTITY_ACCEPTED) {
            // The last field is the user type; the peer gets the others.
            QList<QByteArray> fields = pData.split('|');
            const QByteArray last = fields.takeLast();
            int userType = 0;
            if (!KR_FrameReader::func_ParseCommand(last.constData(), last.size(), userType))
                userType = 0;
            if (userType >= 0) {
                var_UserType = userType;
                switch (userType) {
                case KR_Static_NS::CLIENT:
                    var_Receivers = KR_Static_NS::DR_CLIENT;
                    break;
                case KR_Static_NS::PLC:
                    var_Receivers = KR_Static_NS::DR_PLC;
                    break;
                case KR_Static_NS::TERMINAL:
                    var_Receivers = KR_Static_NS::DR_TERMINAL;
                    break;
                default:
                    break;
                }
            }
            pData = fields.join('|');
        }
    }

    if (!func_BeforeSendData(pCommand, pData))
        return;
    // The hook may have closed the connection.
    if (!var_TcpSocket)
        return;

    // A PLC peer gets APP_PLC_COMMANDS with no data in place of the acceptance.
    if (var_SocketType == SERVER_SIDE && pCommand == APP_IDENTITY_ACCEPTED && var_UserType == KR_Static_NS::PLC) {
        pCommand = APP_PLC_COMMANDS;
        pData.clear();
    }

    // func_BuildFrame frames the command and its data for the peer's frame reader.
    var_TcpSocket->write(KR_FrameReader::func_BuildFrame(pCommand, pData));

    // The ping timer counts from the last frame written.
    if (var_SocketType == CLIENT_SIDE && var_Timer)
        var_Timer->start();
}

void KR_TcpSocket::slot_ReadyReadData_App()
{
    const QSharedPointer<QTcpSocket> socket = var_TcpSocket;
    if (!socket || socket->bytesAvailable() <= 0)
        return;
    // Exactly what is buffered: readAll() would take a chunk of its own
    // size first for every read.
    const QByteArray bytes = socket->read(socket->bytesAvailable());
    if (!func_ReadFrames(bytes))
        return;
    func_AnalyzeData();
}

bool KR_TcpSocket::func_ReadFrames(const QByteArray& pBytes)
{
    if (var_FrameReader.func_Append(pBytes))
        return true;
    // The buffered rest is dropped with the connection, so that none of it is read as the start of
    // a later frame.
    var_FrameReader.func_Clear();
    qCWarning(logWarning()).noquote() << "[TcpSocket]: "
                                      << QStringLiteral("More than %1 bytes without the end of a frame, connection dropped.")
                                             .arg(var_FrameReader.func_MaxPending());
    if (const QSharedPointer<QTcpSocket> socket = var_TcpSocket)
        socket->abort();
    // False tells the caller to skip analysis of this read.
    return false;
}

void KR_TcpSocket::func_AnalyzeData()
{
    while (var_FrameReader.func_HasFrame()) {
        KR_FrameReader::Frame frame = var_FrameReader.func_TakeFrame();
        // When func_SetFtpMode returns true, the frames after the announcement stay queued in
        // var_FrameReader until func_AnalyzeData runs again. When it returns false, the
        // announcement is dropped and the next frame runs.
        if (frame.var_Command == APP_FTP_FILE) {
            // A file follows: the frames behind it wait until it is complete.
            if (func_SetFtpMode(frame.var_Data))
                return;
            continue;
        }
        func_ExecuteCommand(frame.var_Command, frame.var_Data);
    }
}

void KR_TcpSocket::slot_ReadyReadData_FTP()
{
    // Only switches readyRead back to the frame reader; any bytes already waiting are read there
    // through the queued call in func_SetRawMode.
    func_SetRawMode(false);
}

void KR_TcpSocket::func_SocketStateChanged(QAbstractSocket::SocketState pSocketState)
{
    Q_UNUSED(pSocketState)
}

void KR_TcpSocket::func_ExecuteCommand(int pCommand, QByteArray& pData)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
}

// The base lets every frame be sent unchanged; returning false drops the frame.
bool KR_TcpSocket::func_BeforeSendData(int pCommand, QByteArray& pData)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    return true;
}

void KR_TcpSocket::func_OpenConnection()
{
}

// The base stops analysis at every file announcement.
bool KR_TcpSocket::func_SetFtpMode(const QByteArray& pData)
{
    Q_UNUSED(pData)
    return true;
}
