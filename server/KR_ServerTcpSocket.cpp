#include "KR_ServerTcpSocket.h"

#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_ModuleBase.h"
#include "KR_ModuleLoader.h"
#include "KR_OfferedFile.h"
#include "KR_SocketMailbox.h"
#include "KR_SocketModuleBase.h"
#include "KR_Static.h"

#include <QFile>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
KR_Static_NS::DataReceivers func_SocketMask(int pDescriptor)
{
    return KR_Static_NS::DataReceivers::fromInt(pDescriptor * 32 + int(KR_Static_NS::DR_SOCKET));
}

uint func_SqlSettingUInt(const QString& pKey)
{
    return KR_Static::var_SqlSettings.value(pKey).toUInt();
}
} // namespace

KR_ServerTcpSocket::KR_ServerTcpSocket(QString pName, qintptr pSocketDescriptor)
    : KR_TcpSocket(pName, KR_TcpSocket::SERVER_SIDE)
{
    var_SocketDescriptor = pSocketDescriptor;
    // Until the peer is accepted it has nothing long to say.
    var_FrameReader.func_SetMaxPending(var_MaxPendingUnidentified);
}

KR_ServerTcpSocket::~KR_ServerTcpSocket()
{
    if (var_Mailbox)
        var_Mailbox->func_End(true);
    if (var_Timer) {
        var_Timer->stop();
        var_Timer->deleteLater();
    }
    func_UnloadSocketModules();
    func_ForgetPlcCommands();
    func_ForgetOpenFiles();
}

void KR_ServerTcpSocket::func_Start()
{
    const uint timeOut = func_SqlSettingUInt(QStringLiteral("Server/DEFAULT/SocketTimeOut"));
    if (timeOut != 0) {
        auto* timer = new QTimer();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(static_cast<int>(qMin<uint>(timeOut, INT_MAX)));
        const int descriptor = func_Descriptor();
        connect(timer, &QTimer::timeout, this, [this, descriptor] { slot_CloseTcpSocket(descriptor); });
        var_Timer = timer;
        timer->start();
    }
    if (!var_TcpSocket->setSocketDescriptor(var_SocketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        // The connection is gone before it could be served: report it closed.
        if (var_Mailbox)
            var_Mailbox->func_End(false);
        ::close(static_cast<int>(var_SocketDescriptor));
        emit signal_SocketStateChanged(QAbstractSocket::UnconnectedState, func_Descriptor());
        slot_Stop();
        return;
    }
    // Frames are small and answered at once: no waiting for the peer's
    // delayed acknowledgement of the frame before (Nagle).
    var_TcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (var_Mailbox) {
        // The main thread writes straight only to an open connection: it
        // stops before the descriptor closes (close() announces itself
        // first; a close by the peer changes the state).
        const QSharedPointer<KR_SocketMailbox> mailbox = var_Mailbox;
        connect(var_TcpSocket.data(), &QIODevice::aboutToClose, this, [mailbox] { mailbox->func_End(false); });
        connect(var_TcpSocket.data(), &QAbstractSocket::stateChanged, this, [mailbox](QAbstractSocket::SocketState pState) {
            if (pState != QAbstractSocket::ConnectedState)
                mailbox->func_End(false);
        });
        // Every write is counted (bytesWritten is not emitted inside its own
        // handlers; channelBytesWritten always is).
        connect(var_TcpSocket.data(), &QIODevice::channelBytesWritten, this, [this](int, qint64 pBytes) {
            var_WrittenOut += pBytes;
            func_AllowStraightWriting();
        });
    }
    emit signal_DefaultData(func_Descriptor(), var_TcpSocket->peerAddress(), var_TcpSocket->peerPort());
    slot_SendSocketData(CMDs::APP_IDENTITY, QByteArray(), func_SocketMask(func_Descriptor()));
}

void KR_ServerTcpSocket::slot_TakeMail()
{
    if (!var_Mailbox)
        return;
    QList<KR_SocketMailbox::Item> items = var_Mailbox->func_Take();
    // The closes among the items not yet run, counted once: a held
    // connection with a long backlog is not looked through for each item.
    qsizetype closesLeft =
        std::count_if(items.cbegin(), items.cend(), [](const KR_SocketMailbox::Item& pItem) { return pItem.var_Close; });
    for (qsizetype i = 0; i < items.size(); ++i) {
        const KR_SocketMailbox::Item& item = items.at(i);
        if (var_OverBound)
            return;
        if (closesLeft == 0 && var_Mailbox->func_IsHeld()) {
            // A file offered by one of them: the rest waits for it, in order
            // (unless the connection is closing anyway).
            var_Mailbox->func_PutBack(items.mid(i));
            break;
        }
        if (item.var_Close)
            --closesLeft;
        if (item.var_Overflow)
            func_CloseOverBound();
        else if (item.var_Close)
            slot_CloseTcpSocket(item.var_Command);
        else if (!item.var_Rest.isEmpty() && var_TcpSocket)
            var_TcpSocket->write(item.var_Rest);
        else if (item.var_Rest.isEmpty())
            slot_SendSocketData(item.var_Command, item.var_Data, item.var_Receivers);
    }
    func_AllowStraightWriting();
}

void KR_ServerTcpSocket::func_ClaimWriting()
{
    if (!var_Mailbox)
        return;
    const QByteArray rest = var_Mailbox->func_Claim();
    if (!rest.isEmpty() && var_TcpSocket)
        var_TcpSocket->write(rest);
}

qint64 KR_ServerTcpSocket::func_UnsentBeyondFile() const
{
    if (!var_TcpSocket)
        return 0;
    const qint64 unsent = var_TcpSocket->bytesToWrite();
    const qint64 fileLeft = qBound<qint64>(0, var_FileEnd - var_WrittenOut, var_FileSize);
    return qMax<qint64>(0, unsent - fileLeft);
}

void KR_ServerTcpSocket::func_ReleaseFile()
{
    if (!var_Mailbox || !var_Mailbox->func_IsHeld())
        return;
    var_Mailbox->func_ReleaseFile();
    slot_TakeMail();
}

bool KR_ServerTcpSocket::func_CloseWhenOverBound(qint64 pBytes)
{
    if (var_OverBound)
        return true;
    if (!var_Mailbox || !var_TcpSocket
        || !KR_SocketMailbox::func_OverBound(var_Mailbox->func_MaxUnsent(), func_UnsentBeyondFile(), pBytes))
        return false;
    func_CloseOverBound();
    return true;
}

void KR_ServerTcpSocket::func_CloseOverBound()
{
    if (var_OverBound)
        return;
    var_OverBound = true;
    // The name as the peer's identity gave it, by its start.
    const QString user =
        var_ServerUserName.isEmpty() ? QStringLiteral("Unknown") : func_LogValue(var_ServerUserName, 200);
    const QString person = var_PersonalName.isEmpty() ? QStringLiteral("Unknown") : var_PersonalName;
    const QHostAddress peer = var_TcpSocket ? var_TcpSocket->peerAddress() : QHostAddress();
    const quint16 port = var_TcpSocket ? var_TcpSocket->peerPort() : 0;
    // What waits behind an offered file counts as well.
    const qint64 unsent = func_UnsentBeyondFile() + (var_Mailbox ? var_Mailbox->func_Waiting() : 0);
    qCWarning(logWarning).noquote()
        << QStringLiteral("(%1) %2 - %3; %4:%5: the connection is closed: it does not take what it is sent "
                          "(%6 bytes wait unsent, at most %7 may).")
               .arg(QStringLiteral("%1").arg(func_Descriptor(), 5, 10, QLatin1Char('0')), user, person,
                    peer.toString(), QString::number(port), QString::number(unsent),
                    QString::number(var_Mailbox ? var_Mailbox->func_MaxUnsent() : 0));
    if (var_Mailbox)
        var_Mailbox->func_End(false);
    // Nothing more is written from now on; the connection ends once the work
    // at hand is done, without flushing what it holds: the peer takes nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (var_TcpSocket)
                var_TcpSocket->abort();
            slot_Stop();
        },
        Qt::QueuedConnection);
}

void KR_ServerTcpSocket::func_AllowStraightWriting()
{
    if (!var_Mailbox || !var_TcpSocket)
        return;
    var_Mailbox->func_SetUnsent(func_UnsentBeyondFile());
    if (var_Authorized && var_TcpSocket->state() == QAbstractSocket::ConnectedState && var_TcpSocket->bytesToWrite() == 0)
        var_Mailbox->func_AllowStraight(var_Receivers);
}

void KR_ServerTcpSocket::func_Stop()
{
    func_UnloadSocketModules();
    func_ForgetPlcCommands();
    func_ForgetOpenFiles();
}

void KR_ServerTcpSocket::func_CountOpenFiles()
{
    const int descriptor = func_Descriptor();
    int files = 0;
    {
        QMutexLocker locker(&KR_SocketModuleBase::var_Mutex_FtpFiles);
        if (KR_SocketModuleBase::var_Map_FtpFiles.value(descriptor))
            ++files;
        files += int(KR_SocketModuleBase::var_Map_FtpWaiting.value(descriptor).size());
    }
    var_OpenFiles += files - var_CountedFiles;
    var_CountedFiles = files;
}

void KR_ServerTcpSocket::func_ForgetOpenFiles()
{
    // The modules are gone, and the files with them.
    var_OpenFiles -= var_CountedFiles;
    var_CountedFiles = 0;
}

void KR_ServerTcpSocket::func_SocketStateChanged(QAbstractSocket::SocketState)
{
}

void KR_ServerTcpSocket::func_OpenConnection()
{
}

bool KR_ServerTcpSocket::func_SetFtpMode(const QByteArray&)
{
    return true;
}

// Only an accepted peer's frames count as activity: an unidentified one has
// its time-out from the connection's start to identify itself, whatever it
// sends meanwhile (pings included).
// While an offer waits for its answer, only the answer counts once the peer
// can see the offer: a peer that pings or asks on but never fetches is
// closed at its time-out all the same (counted from the offer, or from when
// the bytes before it had reached the peer). Until then a peer that takes
// those bytes, a file before the offer on a slow link, counts as active; one
// that takes nothing is closed at its time-out as well.
void KR_ServerTcpSocket::func_RestartTimer(bool pAnswer)
{
    if (!var_Authorized || !var_Timer)
        return;
    if (!pAnswer && func_OfferWaiting() && var_Timer->isActive()) {
        if (var_ReachedAtRestart >= var_OfferAt)
            return;
        const qint64 reached = func_ReachedPeer();
        if (reached <= var_ReachedAtRestart)
            return;
        var_ReachedAtRestart = reached;
    }
    var_Timer->start();
}

qint64 KR_ServerTcpSocket::func_ReachedPeer() const
{
    int held = 0;
    if (!var_TcpSocket || ::ioctl(int(var_TcpSocket->socketDescriptor()), SIOCOUTQ, &held) != 0)
        held = 0;
    return var_WrittenOut - held;
}

void KR_ServerTcpSocket::func_StopTimer()
{
    if (var_Authorized && var_Timer && !func_OfferWaiting())
        var_Timer->stop();
}

bool KR_ServerTcpSocket::func_OfferWaiting() const
{
    return var_Mailbox && var_Mailbox->func_IsHeld();
}

void KR_ServerTcpSocket::func_ExecuteCommand(int pCommand, QByteArray& pData)
{
    if (pCommand >= 1000) {
        if (!var_Authorized)
            return; // dropped: it neither reaches a module nor keeps the peer alive
        func_StopTimer();
        const QList<SocketModuleRecord> modules = var_SocketModules;
        for (const SocketModuleRecord& record : modules) {
            if (!record.var_Module)
                continue;
            KR_SocketModuleBase* module = record.var_Module.data();
            switch (module->func_ExecuteCommand(pCommand, pData, -1)) {
            case KR_ModuleBase::TO_CLIENT_SERVER:
                func_SendAnswersToClient(module);
                func_SendAnswersToServer(module);
                break;
            case KR_ModuleBase::TO_SERVER_CLIENT:
                func_SendAnswersToServer(module);
                func_SendAnswersToClient(module);
                break;
            case KR_ModuleBase::TO_SERVER: func_SendAnswersToServer(module); break;
            case KR_ModuleBase::TO_CLIENT: func_SendAnswersToClient(module); break;
            default: break;
            }
        }
        func_CountOpenFiles();
        func_RestartTimer();
        return;
    }

    switch (pCommand) {
    case CMDs::APP_IDENTITY: {
        // Fill in the two address fields; the names before them stay as sent.
        const auto addressText = [](const QHostAddress& pAddress, quint16 pPort) {
            bool ok = false;
            const quint32 ipv4 = pAddress.toIPv4Address(&ok);
            return QStringLiteral("%1:%2").arg(ok ? ipv4 : 0).arg(pPort).toLocal8Bit();
        };
        QList<QByteArray> fields = pData.split('|');
        const QByteArray local = addressText(var_TcpSocket ? var_TcpSocket->localAddress() : QHostAddress(),
                                             var_TcpSocket ? var_TcpSocket->localPort() : 0);
        const QByteArray peer = addressText(var_TcpSocket ? var_TcpSocket->peerAddress() : QHostAddress(),
                                            var_TcpSocket ? var_TcpSocket->peerPort() : 0);
        for (int i = 2; i < fields.size(); ++i)
            fields[i].replace("%2", local).replace("%3", peer);
        pData = fields.join('|');
        var_Name = QString::fromLocal8Bit(pData);
        var_ServerUserName = fields.size() > 1 ? QString::fromLocal8Bit(fields.at(1)).trimmed() : QString();
        if (var_Mailbox)
            var_Mailbox->func_SetIdentityArrived();
        emit signal_SocketData(CMDs::APP_IDENTITY, pData, func_Descriptor());
        break;
    }
    case CMDs::APP_PING: func_RestartTimer(); break;
    case CMDs::APP_PLC_COMMANDS:
        if (!var_Authorized)
            break; // only an accepted peer registers commands
        func_StopTimer();
        func_RegisterPlcCommands(pData);
        func_ClaimWriting();
        if (var_TcpSocket && !var_OverBound)
            var_TcpSocket->write(QStringLiteral("#%1#;").arg(CMDs::APP_IDENTITY_ACCEPTED).toLatin1());
        func_RestartTimer();
        break;
    case CMDs::APP_FTP_REQUEST: {
        if (!var_Authorized)
            break; // an unidentified peer has no files: it fetches nothing
        func_StopTimer();
        const QSharedPointer<QFile> file = KR_SocketModuleBase::func_GetFtpFile(func_Descriptor(), this);
        if (file && file->isOpen() && var_TcpSocket) {
            func_ClaimWriting();
            // The file the peer asked for does not count against the bound,
            // only what waits besides it (an earlier file included).
            var_FileSize = 0;
            if (!func_CloseWhenOverBound(0)) {
                // Exactly the bytes offered, or none: the peer reads the
                // offered number of bytes as the file and what follows as
                // frames.
                QByteArray bytes;
                QString error;
                auto* offered = qobject_cast<KR_OfferedFile*>(file.data());
                if (!offered || !offered->func_ReadOffered(bytes, error)) {
                    func_CloseForChangedFile(file->fileName(), error);
                    return;
                }
                var_FileSize = bytes.size();
                var_FileEnd = var_WrittenOut + var_TcpSocket->bytesToWrite() + var_FileSize;
                var_TcpSocket->write(bytes);
            }
        }
        [[fallthrough]];
    }
    case CMDs::APP_FTP_DONE: {
        if (!var_Authorized)
            break;
        const QSharedPointer<QFile> file = KR_SocketModuleBase::func_TakeFtpFile(func_Descriptor(), this);
        if (file)
            file->close();
        func_CountOpenFiles();
        // Whatever waited for the file goes out behind it.
        if (!var_OverBound)
            func_ReleaseFile();
        func_RestartTimer(true);
        break;
    }
    case CMDs::APP_RELAY:
        if (!var_Authorized)
            break; // relays only from accepted connections
        emit signal_SocketData(pCommand, pData, func_Descriptor());
        break;
    default: emit signal_SocketData(pCommand, pData, func_Descriptor()); break;
    }
}

void KR_ServerTcpSocket::func_CloseForChangedFile(const QString& pFileName, const QString& pError)
{
    // The name as the peer's identity gave it, by its start.
    const QString user =
        var_ServerUserName.isEmpty() ? QStringLiteral("Unknown") : func_LogValue(var_ServerUserName, 200);
    const QString person = var_PersonalName.isEmpty() ? QStringLiteral("Unknown") : var_PersonalName;
    const QHostAddress peer = var_TcpSocket ? var_TcpSocket->peerAddress() : QHostAddress();
    const quint16 port = var_TcpSocket ? var_TcpSocket->peerPort() : 0;
    qCWarning(logWarning).noquote()
        << QStringLiteral("(%1) %2 - %3; %4:%5: the connection is closed: the file {%6} it asked for is not sent, %7.")
               .arg(QStringLiteral("%1").arg(func_Descriptor(), 5, 10, QLatin1Char('0')), user, person,
                    peer.toString(), QString::number(port), pFileName,
                    pError.isEmpty() ? QStringLiteral("its size was not fixed when it was offered") : pError);
    // The peer waits for the offered number of bytes and would take the
    // frames that follow as the rest of the file: it loses the connection
    // instead, and its file with it.
    slot_CloseTcpSocket(func_Descriptor());
}

void KR_ServerTcpSocket::func_RegisterPlcCommands(const QByteArray& pData)
{
    QList<int> commands;
    const QList<QByteArray> items = pData.split('|');
    for (const QByteArray& item : items) {
        const QList<QByteArray> parts = item.trimmed().split('$');
        int command = -1;
        if (parts.size() == 1 || parts.size() == 2) {
            bool ok = false;
            command = parts.first().trimmed().toInt(&ok);
            if (!ok)
                command = 0;
        }
        commands << command;
    }
    QMutexLocker locker(&KR_Static::var_Mutex_PLCs);
    QSet<int>& registered = KR_Static::var_Map_PLCs[var_ServerUserName];
    for (int command : std::as_const(commands)) {
        auto entry = KR_Static::var_Map_CMDs.find(command);
        if (entry != KR_Static::var_Map_CMDs.end())
            entry.value().insert(var_ServerUserName, func_Descriptor());
        registered.insert(command);
    }
    var_RegisteredPlc = true;
}

void KR_ServerTcpSocket::func_ForgetPlcCommands()
{
    if (!var_RegisteredPlc)
        return;
    var_RegisteredPlc = false;
    QMutexLocker locker(&KR_Static::var_Mutex_PLCs);
    const QSet<int> registered = KR_Static::var_Map_PLCs.take(var_ServerUserName);
    for (int command : registered) {
        auto entry = KR_Static::var_Map_CMDs.find(command);
        if (entry != KR_Static::var_Map_CMDs.end() && entry.value().value(var_ServerUserName, -1) == func_Descriptor())
            entry.value().remove(var_ServerUserName);
    }
}

void KR_ServerTcpSocket::func_SendAnswersToClient(KR_SocketModuleBase* pModule)
{
    const QMap<int, QByteArray> answers = pModule->var_Map_ModuleAnswer.value(1);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        slot_SendSocketData(it.key(), it.value(), func_SocketMask(func_Descriptor()));
}

void KR_ServerTcpSocket::func_SendAnswersToServer(KR_SocketModuleBase* pModule)
{
    const QMap<int, QByteArray> answers = pModule->var_Map_ModuleAnswer.value(0);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        emit signal_SocketData(it.key(), it.value(), func_Descriptor());
}

bool KR_ServerTcpSocket::func_BeforeSendData(int pCommand, QByteArray& pData)
{
    // Whatever this thread writes, the main thread writes nothing straight
    // until it has gone out.
    func_ClaimWriting();
    if (var_Mailbox && var_Mailbox->func_IsHeld()) {
        // A file has been offered: the peer takes whatever comes next as
        // its bytes, so this frame follows the file.
        if (!var_OverBound
            && !var_Mailbox->func_Keep(pCommand, pData, func_SocketMask(func_Descriptor()), func_UnsentBeyondFile()))
            func_CloseOverBound();
        return false;
    }
    if (func_CloseWhenOverBound(pData.size()))
        return false;
    if (pCommand >= 1000)
        return var_Authorized;
    if (pCommand == CMDs::APP_FTP_FILE) {
        // From the offer until the file has been written, nothing else
        // reaches the connection: the main thread's frames wait as well.
        if (var_Mailbox) {
            var_Mailbox->func_HoldForFile();
            var_OfferAt = var_WrittenOut + (var_TcpSocket ? var_TcpSocket->bytesToWrite() : 0);
            var_ReachedAtRestart = func_ReachedPeer();
        }
        return true;
    }
    if (pCommand != CMDs::APP_IDENTITY_ACCEPTED)
        return true;

    // The last field is the profile of the user's database account: kept
    // here for the modules, not sent.
    QList<QByteArray> fields = pData.split('|');
    const QString profile = fields.size() > 7 ? QString::fromUtf8(fields.takeLast()).trimmed() : QString();
    pData = fields.join('|');
    const QString personalName = QString::fromUtf8(fields.value(0)).trimmed();
    const QList<QByteArray> items = fields.size() > 5 ? fields.at(5).split('%') : QList<QByteArray>();

    QString moduleName;
    QString error;
    var_AccountProfile = profile;
    if (!func_LoadAcceptedModules(personalName, items, moduleName, error)) {
        func_RefuseAfterModuleFailure(moduleName, error);
        return false;
    }

    var_PersonalName = personalName;
    var_Authorized = true;
    var_FrameReader.func_SetMaxPending(KR_FrameReader::var_DefaultMaxPending);

    const uint clientTimeOut = func_SqlSettingUInt(QStringLiteral("Server/CLIENT/SocketTimeOut"));
    const uint terminalTimeOut = func_SqlSettingUInt(QStringLiteral("Server/TERMINAL/SocketTimeOut"));
    const uint plcTimeOut = func_SqlSettingUInt(QStringLiteral("Server/PLC/SocketTimeOut"));
    uint timeOut = 0;
    switch (var_UserType) {
    case KR_Static_NS::CLIENT: timeOut = clientTimeOut; break;
    case KR_Static_NS::TERMINAL: timeOut = terminalTimeOut; break;
    case KR_Static_NS::PLC: timeOut = plcTimeOut; break;
    default: break;
    }
    if (var_Timer)
        var_Timer->stop();
    if (timeOut != 0) {
        if (!var_Timer) {
            auto* timer = new QTimer();
            timer->setTimerType(Qt::PreciseTimer);
            const int descriptor = func_Descriptor();
            connect(timer, &QTimer::timeout, this, [this, descriptor] { slot_CloseTcpSocket(descriptor); });
            var_Timer = timer;
        }
        var_Timer->setInterval(static_cast<int>(qMin<uint>(timeOut, INT_MAX)));
        var_Timer->start();
    } else if (var_Timer) {
        var_Timer->disconnect();
        var_Timer->deleteLater();
        var_Timer = nullptr;
    }
    return true;
}

bool KR_ServerTcpSocket::func_LoadAcceptedModules(const QString& pPersonalName, const QList<QByteArray>& pItems,
                                                  QString& pModuleName, QString& pError)
{
    for (const QByteArray& item : pItems) {
        const QList<QByteArray> parts = item.split(',');
        const QString name = QString::fromLocal8Bit(parts.first());
        pModuleName = name;
        const QString database = QString::fromLocal8Bit(parts.last());
        KR_SocketModuleBase* module = func_LoadSocketModule(name, &pError);
        if (!module)
            return false;
        SocketModuleRecord record;
        record.var_Name = name;
        record.var_Database = database;
        record.var_Module = QSharedPointer<KR_SocketModuleBase>(module, &QObject::deleteLater);
        if (!module->func_LoadModule(nullptr)) {
            pError = module->func_GetLastError();
            return false;
        }
        module->func_SetUserPersonalName(pPersonalName);
        module->func_SetUserType(static_cast<KR_Static_NS::UserType>(var_UserType));
        module->func_SetAccountProfile(var_AccountProfile);
        var_SocketModules.append(record);
    }
    for (const SocketModuleRecord& record : std::as_const(var_SocketModules)) {
        pModuleName = record.var_Name;
        if (!record.var_Module->func_LoadData()) {
            pError = record.var_Module->func_GetLastError();
            return false;
        }
    }
    return true;
}

void KR_ServerTcpSocket::func_RefuseAfterModuleFailure(const QString& pModuleName, const QString& pError)
{
    // The peer learns why, and the connection closes instead of waiting.
    qCCritical(logCritical).noquote() << QStringLiteral("\tModule '%1' Error: %2").arg(pModuleName, pError);
    slot_SendSocketData(CMDs::APP_IDENTITY_FAILED, KR_FrameText::func_SafeField(pError).toLocal8Bit(),
                        func_SocketMask(func_Descriptor()));
    const int descriptor = func_Descriptor();
    QMetaObject::invokeMethod(this, [this, descriptor] { slot_CloseTcpSocket(descriptor); }, Qt::QueuedConnection);
}

KR_SocketModuleBase* KR_ServerTcpSocket::func_LoadSocketModule(QString pName, QString* pError)
{
    QString error;
    auto* module = KR_ModuleLoader::func_CreateModuleAs<KR_SocketModuleBase>(pName, error, this,
                                                                            KR_Static_NS::CONSOLE_SOCKET, QString(),
                                                                            QString());
    if (!module) {
        if (pError)
            *pError = error;
        return nullptr;
    }
    module->func_SetSocketDescricptor(func_Descriptor());
    return module;
}

void KR_ServerTcpSocket::func_UnloadSocketModules()
{
    for (int i = var_SocketModules.size() - 1; i >= 0; --i) {
        SocketModuleRecord& record = var_SocketModules[i];
        if (!record.var_Module)
            continue;
        record.var_Module->slot_UnloadModule(record.var_Name);
        record.var_Module.reset();
    }
    var_SocketModules.clear();
}
