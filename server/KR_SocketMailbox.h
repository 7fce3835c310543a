#ifndef KR_SOCKETMAILBOX_H
#define KR_SOCKETMAILBOX_H

#include "KR_Static_NS.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <atomic>

class KR_ServerTcpSocket;

// The main thread's line to one connection socket. Frames and close requests
// sent through it arrive in their order. While the socket's thread has
// nothing of its own left to write and allows it, a frame is written straight
// to the connection from the main thread, so that a relay to many connections
// wakes none of their threads; otherwise it waits here and the socket's
// thread is woken once for everything that waits. Once the socket is gone,
// nothing reaches it. A connection whose peer takes too little holds at most
// a given amount of output unsent: a frame past it is not kept, and the
// connection is closed instead. From a file's offer until the file itself has
// been written, every other frame waits here, the socket's own included: the
// peer takes whatever follows the offer as the file.
class KR_SocketMailbox
{
public:
    struct Item
    {
        int var_Command = 0;
        QByteArray var_Data;
        KR_Static_NS::DataReceivers var_Receivers;
        // Bytes of a frame whose start has already been written straight.
        QByteArray var_Rest;
        bool var_Close = false;
        // A close because the connection held too much unsent.
        bool var_Overflow = false;
    };

    // pDescriptor: the connection's descriptor, which the mailbox duplicates
    // for its straight writes (the socket may close its own at any time);
    // pMaxUnsent: the bytes a connection may hold unsent, 0 for no bound.
    KR_SocketMailbox(KR_ServerTcpSocket* pSocket, int pDescriptor, qint64 pMaxUnsent = 0);
    ~KR_SocketMailbox();
    KR_SocketMailbox(const KR_SocketMailbox&) = delete;
    KR_SocketMailbox& operator=(const KR_SocketMailbox&) = delete;

    // Main thread. pFrame is the frame as the socket would write it, or empty
    // when the socket has to see the frame itself.
    void func_Send(int pCommand, const QByteArray& pData, KR_Static_NS::DataReceivers pReceivers,
                   const QByteArray& pFrame);
    void func_Close(int pDescriptor);
    // The main thread is done with the connection: nothing more is written
    // straight; what waits still reaches the socket.
    void func_Drop();

    // Socket's thread. Everything waiting, in order; nothing is written
    // straight until func_AllowStraight. While a file is held, nothing unless
    // a close waits (the connection ends, the file with it).
    QList<Item> func_Take();
    // Socket's thread: a file has been offered; everything for the
    // connection waits until func_ReleaseFile.
    void func_HoldForFile();
    // The file has been written (or is not coming): what waits may go.
    void func_ReleaseFile();
    bool func_IsHeld();
    // Socket's thread: items taken that have to wait after all, before
    // anything that came since.
    void func_PutBack(QList<Item> pItems);
    // Socket's thread: a frame of its own that has to wait behind the file.
    // It counts against the bound like any other with pUnsent already held
    // by the socket; false, and the frame is not kept, when it would pass
    // it (the connection is to be closed; nothing more is kept for it).
    bool func_Keep(int pCommand, const QByteArray& pData, KR_Static_NS::DataReceivers pReceivers, qint64 pUnsent);
    // The bytes of the frames waiting here.
    qint64 func_Waiting();
    // The socket is about to write itself: what a frame written straight in
    // part left, which goes out before anything else.
    QByteArray func_Claim();
    // The bytes the socket holds unsent just now.
    void func_SetUnsent(qint64 pBytes);
    qint64 func_MaxUnsent() const { return var_MaxUnsent; }
    // Whether pBytes more would pass the bound with pUnsent already waiting;
    // a single frame larger than the bound still goes to a connection that
    // has nothing waiting.
    static bool func_OverBound(qint64 pMaxUnsent, qint64 pUnsent, qint64 pBytes);
    // The socket has written everything: frames for a connection with its
    // receiver mask may go straight until the next func_Claim or func_Take.
    void func_AllowStraight(int pReceivers);
    // The connection is closing or the socket is being destroyed: never
    // straight again, and never another wake-up.
    void func_End(bool pDetach);
    // Socket's thread: the peer's identity has arrived, so the connection is
    // being identified (the listener never closes it to make room).
    void func_SetIdentityArrived() { var_IdentityArrived = true; }
    bool func_IdentityArrived() const { return var_IdentityArrived; }

private:
    void func_Queue(Item pItem);
    static qint64 func_ItemSize(const Item& pItem);
    void func_CloseDuplicate();

    QMutex var_Mutex;
    KR_ServerTcpSocket* var_Socket;
    const int var_SocketDescriptor;
    const qint64 var_MaxUnsent;
    int var_Duplicate = -1;
    bool var_Straight = false;
    bool var_Ended = false;
    bool var_WakePending = false;
    int var_StraightReceivers = 0;
    // What waits here and what the socket last said it holds, in bytes.
    qint64 var_Queued = 0;
    qint64 var_Unsent = 0;
    bool var_Overflow = false;
    bool var_Held = false;
    QList<Item> var_Items;
    // How many of var_Items are close requests: a held connection finds a
    // pending close without looking through everything that waits.
    qsizetype var_Closes = 0;
    std::atomic<bool> var_IdentityArrived{false};
};

#endif // KR_SOCKETMAILBOX_H
