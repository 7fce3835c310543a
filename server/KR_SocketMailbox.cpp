#include "KR_SocketMailbox.h"

#include "KR_ServerTcpSocket.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The frame's marks around the data: "#", the command, "#" and ";".
const qint64 var_FrameMarks = 16;
} // namespace

KR_SocketMailbox::KR_SocketMailbox(KR_ServerTcpSocket* pSocket, int pDescriptor, qint64 pMaxUnsent)
    : var_Socket(pSocket), var_SocketDescriptor(pDescriptor), var_MaxUnsent(qMax<qint64>(0, pMaxUnsent)),
      var_Duplicate(::fcntl(pDescriptor, F_DUPFD_CLOEXEC, 0))
{
}

bool KR_SocketMailbox::func_OverBound(qint64 pMaxUnsent, qint64 pUnsent, qint64 pBytes)
{
    return pMaxUnsent > 0 && pUnsent > 0 && pUnsent + pBytes > pMaxUnsent;
}

qint64 KR_SocketMailbox::func_ItemSize(const Item& pItem)
{
    if (pItem.var_Close)
        return 0;
    if (!pItem.var_Rest.isEmpty())
        return pItem.var_Rest.size();
    return pItem.var_Data.size() + var_FrameMarks;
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
    var_Queued += func_ItemSize(pItem);
    if (pItem.var_Close)
        ++var_Closes;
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
    if (var_Overflow)
        return; // the connection is being closed for what it holds already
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
    if (func_OverBound(var_MaxUnsent, var_Queued + var_Unsent, func_ItemSize(item))) {
        // The peer does not take what it is sent: rather than keep ever more
        // for it, the connection is closed, after what waits already.
        var_Overflow = true;
        var_Straight = false;
        Item close;
        close.var_Close = true;
        close.var_Overflow = true;
        close.var_Command = var_SocketDescriptor;
        func_Queue(std::move(close));
        return;
    }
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
    if (var_Held && var_Closes == 0)
        return QList<Item>();
    var_Queued = 0;
    var_Closes = 0;
    return std::exchange(var_Items, QList<Item>());
}

QByteArray KR_SocketMailbox::func_Claim()
{
    QMutexLocker locker(&var_Mutex);
    var_Straight = false;
    // Only the first item can be such a rest: nothing goes straight while
    // anything waits.
    if (var_Items.isEmpty() || var_Items.first().var_Rest.isEmpty())
        return QByteArray();
    const Item rest = var_Items.takeFirst();
    var_Queued -= func_ItemSize(rest);
    return rest.var_Rest;
}

void KR_SocketMailbox::func_HoldForFile()
{
    QMutexLocker locker(&var_Mutex);
    var_Held = true;
    var_Straight = false;
}

void KR_SocketMailbox::func_ReleaseFile()
{
    QMutexLocker locker(&var_Mutex);
    var_Held = false;
}

bool KR_SocketMailbox::func_IsHeld()
{
    QMutexLocker locker(&var_Mutex);
    return var_Held;
}

void KR_SocketMailbox::func_PutBack(QList<Item> pItems)
{
    QMutexLocker locker(&var_Mutex);
    // Only items without a close come back (a close lets everything go).
    for (const Item& item : std::as_const(pItems))
        var_Queued += func_ItemSize(item);
    var_Items = pItems + var_Items;
}

bool KR_SocketMailbox::func_Keep(int pCommand, const QByteArray& pData, KR_Static_NS::DataReceivers pReceivers,
                                 qint64 pUnsent)
{
    QMutexLocker locker(&var_Mutex);
    if (var_Overflow)
        return false;
    Item item;
    item.var_Command = pCommand;
    item.var_Data = pData;
    item.var_Receivers = pReceivers;
    if (func_OverBound(var_MaxUnsent, var_Queued + pUnsent, func_ItemSize(item))) {
        // A peer that leaves an offer unanswered and asks on is kept no more
        // than one that does not read: the main thread's frames stop too.
        var_Overflow = true;
        var_Straight = false;
        return false;
    }
    var_Queued += func_ItemSize(item);
    // The socket takes it itself once the file is out: no wake-up.
    var_Items.append(std::move(item));
    return true;
}

qint64 KR_SocketMailbox::func_Waiting()
{
    QMutexLocker locker(&var_Mutex);
    return var_Queued;
}

void KR_SocketMailbox::func_SetUnsent(qint64 pBytes)
{
    QMutexLocker locker(&var_Mutex);
    var_Unsent = pBytes;
}

void KR_SocketMailbox::func_AllowStraight(int pReceivers)
{
    QMutexLocker locker(&var_Mutex);
    if (var_Ended || var_Held || var_Duplicate < 0 || !var_Items.isEmpty() || var_WakePending)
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
