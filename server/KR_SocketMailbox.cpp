#include "KR_SocketMailbox.h"

#include "KR_ServerTcpSocket.h"

#include <QMutexLocker>

#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

KR_SocketMailbox::KR_SocketMailbox(KR_ServerTcpSocket* pSocket, int pDescriptor)
    : var_Socket(pSocket), var_SocketDescriptor(pDescriptor), var_Duplicate(::fcntl(pDescriptor, F_DUPFD_CLOEXEC, 0))
{
}

KR_SocketMailbox::~KR_SocketMailbox()
{
    func_CloseDuplicate();
}

void KR_SocketMailbox::func_CloseDuplicate()
{
    if (var_Duplicate >= 0)
        ::close(var_Duplicate);
    var_Duplicate = -1;
    var_Straight = false;
}

void KR_SocketMailbox::func_Queue(Item pItem)
{
    var_Items.append(std::move(pItem));
    if (var_WakePending || !var_Socket)
        return;
    var_WakePending = true;
    QMetaObject::invokeMethod(var_Socket, &KR_ServerTcpSocket::slot_TakeMail, Qt::QueuedConnection);
}

void KR_SocketMailbox::func_Send(int pCommand, const QByteArray& pData, KR_Static_NS::DataReceivers pReceivers,
                                 const QByteArray& pFrame)
{
    QMutexLocker locker(&var_Mutex);
    if (var_Straight && !pFrame.isEmpty()) {
        // The socket's own receiver rule, as it would apply it.
        if (!KR_TcpSocket::func_Reaches(quint32(pReceivers.toInt()), var_StraightReceivers, var_SocketDescriptor))
            return;
        const ssize_t written = ::send(var_Duplicate, pFrame.constData(), size_t(pFrame.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (written == pFrame.size())
            return;
        // The connection takes no more just now: the rest, and everything
        // after it, goes through the socket's thread.
        var_Straight = false;
        if (written > 0) {
            Item rest;
            rest.var_Rest = pFrame.mid(written);
            func_Queue(std::move(rest));
            return;
        }
    }
    Item item;
    item.var_Command = pCommand;
    item.var_Data = pData;
    item.var_Receivers = pReceivers;
    func_Queue(std::move(item));
}

void KR_SocketMailbox::func_Close(int pDescriptor)
{
    QMutexLocker locker(&var_Mutex);
    var_Straight = false;
    Item item;
    item.var_Close = true;
    item.var_Command = pDescriptor;
    func_Queue(std::move(item));
}

void KR_SocketMailbox::func_Drop()
{
    QMutexLocker locker(&var_Mutex);
    func_CloseDuplicate();
}

QList<KR_SocketMailbox::Item> KR_SocketMailbox::func_Take()
{
    QMutexLocker locker(&var_Mutex);
    var_Straight = false;
    var_WakePending = false;
    return std::exchange(var_Items, QList<Item>());
}

void KR_SocketMailbox::func_Claim()
{
    QMutexLocker locker(&var_Mutex);
    var_Straight = false;
}

void KR_SocketMailbox::func_AllowStraight(int pReceivers)
{
    QMutexLocker locker(&var_Mutex);
    if (var_Ended || var_Duplicate < 0 || !var_Items.isEmpty() || var_WakePending)
        return;
    var_StraightReceivers = pReceivers;
    var_Straight = true;
}

void KR_SocketMailbox::func_End(bool pDetach)
{
    QMutexLocker locker(&var_Mutex);
    var_Ended = true;
    // Closed before the socket's own descriptor, so that this one closes the
    // connection as before.
    func_CloseDuplicate();
    if (pDetach)
        var_Socket = nullptr;
}
