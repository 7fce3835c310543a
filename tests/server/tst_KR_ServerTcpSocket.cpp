#include "KR_OfferedFile.h"
#include "KR_ServerTcpSocket.h"
#include "KR_SocketModuleBase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace
{
// A listener that hands over the descriptor of each accepted connection, as
// the server's listener does, without a socket object of its own.
class DescriptorServer : public QTcpServer
{
public:
    qintptr var_Descriptor = -1;

protected:
    void incomingConnection(qintptr pDescriptor) override { var_Descriptor = pDescriptor; }
};

// A connection's socket in a thread of its own, as the server runs it, with
// the server's part played by the test: an identity is accepted at once.
class Connection
{
public:
    bool open()
    {
        if (!var_Listener.listen(QHostAddress::LocalHost))
            return false;
        var_Peer.connectToHost(QHostAddress::LocalHost, var_Listener.serverPort());
        if (!var_Peer.waitForConnected(10000) || !QTest::qWaitFor([&] { return var_Listener.var_Descriptor >= 0; }, 10000))
            return false;
        return true;
    }

    int descriptor() const { return int(var_Listener.var_Descriptor); }

    void start()
    {
        var_Socket = new KR_ServerTcpSocket(QStringLiteral("Unauthorized"), var_Listener.var_Descriptor);
        var_Thread = KR_ThreadBase::func_CreateStartThread(var_Socket);
        // The identity is accepted as the main thread would, with no
        // modules: "Person|host|port|user|password" and the user type 2.
        QObject::connect(var_Socket.data(), &KR_TcpSocket::signal_SocketData, var_Socket.data(),
                         [socket = var_Socket.data()](int pCommand, QByteArray, int pSender) {
                             if (pCommand == 0)
                                 socket->slot_SendSocketData(2, "Person|host|3306|user|password|2",
                                                             KR_Static_NS::DataReceivers::fromInt(pSender * 32 + 16));
                         },
                         Qt::QueuedConnection);
        var_Socket->moveToThread(var_Thread);
        var_Thread->start();
    }

    ~Connection()
    {
        if (var_Socket) {
            QPointer<QThread> thread = var_Thread;
            QMetaObject::invokeMethod(var_Socket.data(), [socket = var_Socket.data()] { socket->slot_CloseTcpSocket(-1); });
            if (!QTest::qWaitFor([&] { return thread.isNull(); }, 30000))
                qWarning("the connection's thread did not end");
        }
    }

    // Everything the peer receives up to and including pEnd; empty when it
    // does not come in time.
    QByteArray readThrough(const QByteArray& pEnd)
    {
        QElapsedTimer timer;
        timer.start();
        while (!var_Received.contains(pEnd) && timer.elapsed() < 20000) {
            if (var_Peer.bytesAvailable() == 0 && !var_Peer.waitForReadyRead(1000) && var_Peer.state() != QAbstractSocket::ConnectedState)
                break;
            var_Received += var_Peer.readAll();
        }
        const qsizetype end = var_Received.indexOf(pEnd);
        if (end < 0)
            return QByteArray();
        const QByteArray through = var_Received.left(end + pEnd.size());
        var_Received.remove(0, through.size());
        return through;
    }

    bool send(const QByteArray& pBytes)
    {
        return var_Peer.write(pBytes) == pBytes.size() && var_Peer.waitForBytesWritten(10000);
    }

    KR_ServerTcpSocket* socket() const { return var_Socket.data(); }

private:
    DescriptorServer var_Listener;
    QTcpSocket var_Peer;
    QPointer<KR_ServerTcpSocket> var_Socket;
    QPointer<QThread> var_Thread;
    QByteArray var_Received;
};

// The file map's entries of a descriptor, put in and taken out by hand.
void plant(int pDescriptor, const QObject* pOwner, const QSharedPointer<QFile>& pFile)
{
    QMutexLocker locker(&KR_SocketModuleBase::var_Mutex_FtpFiles);
    KR_SocketModuleBase::var_Map_FtpFiles.insert(pDescriptor, pFile);
    KR_SocketModuleBase::var_Map_FtpOwners.insert(pDescriptor, pOwner);
}

void uproot(int pDescriptor)
{
    QMutexLocker locker(&KR_SocketModuleBase::var_Mutex_FtpFiles);
    KR_SocketModuleBase::var_Map_FtpFiles.remove(pDescriptor);
    KR_SocketModuleBase::var_Map_FtpOwners.remove(pDescriptor);
    KR_SocketModuleBase::var_Map_FtpWaiting.remove(pDescriptor);
}
} // namespace

// The server's end of one connection, run in the test's process.
class tst_KR_ServerTcpSocket : public QObject
{
    Q_OBJECT

private slots:
    // A connection that got the descriptor of one that has closed, while the
    // closed one's file is still in the map (its module not yet destroyed):
    // asking for the file gets nothing, neither before it is identified nor
    // after, and the file stays where it is.
    void fileOfAClosedConnectionNotFetched()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            QFile write(folder.filePath(QStringLiteral("stale.pdf")));
            QVERIFY(write.open(QIODevice::WriteOnly));
            QCOMPARE(write.write("STALE-FILE-BYTES"), 16);
        }
        auto stale = QSharedPointer<QFile>::create(folder.filePath(QStringLiteral("stale.pdf")));
        QVERIFY(stale->open(QIODevice::ReadOnly));

        Connection connection;
        QVERIFY(connection.open());
        QObject closed;
        plant(connection.descriptor(), &closed, stale);
        const auto cleanUp = qScopeGuard([&] { uproot(connection.descriptor()); });
        connection.start();
        QCOMPARE(connection.readThrough("#0#;"), QByteArray("#0#;"));

        // Unidentified: the answer to the identity is all that comes.
        QVERIFY(connection.send("#10#stale.pdf|16;#0#inst|user|%2|%3|1.0.0;"));
        QCOMPARE(connection.readThrough(";"), QByteArray("#2#Person|host|3306|user|password;"));

        // Identified: the file is still not its own. A command list is
        // answered with "#2#;" straight after.
        QVERIFY(connection.send("#10#stale.pdf|16;#11#;#7#;"));
        QCOMPARE(connection.readThrough(";"), QByteArray("#2#;"));
        QVERIFY(stale->isOpen());
        QMutexLocker locker(&KR_SocketModuleBase::var_Mutex_FtpFiles);
        QCOMPARE(KR_SocketModuleBase::var_Map_FtpFiles.value(connection.descriptor()), stale);
    }

    // The connection's own file, once it is identified, is fetched: its
    // bytes and nothing else come before the frame that follows.
    void ownFileFetched()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            QFile write(folder.filePath(QStringLiteral("own.pdf")));
            QVERIFY(write.open(QIODevice::WriteOnly));
            QCOMPARE(write.write("OWN-FILE-BYTES"), 14);
        }
        Connection connection;
        QVERIFY(connection.open());
        const auto cleanUp = qScopeGuard([&] { uproot(connection.descriptor()); });
        connection.start();
        QCOMPARE(connection.readThrough("#0#;"), QByteArray("#0#;"));
        QVERIFY(connection.send("#0#inst|user|%2|%3|1.0.0;"));
        QCOMPARE(connection.readThrough(";"), QByteArray("#2#Person|host|3306|user|password;"));

        auto file = QSharedPointer<KR_OfferedFile>::create(folder.filePath(QStringLiteral("own.pdf")));
        QVERIFY(file->func_Open());
        QVERIFY(KR_SocketModuleBase::func_SetFtpFile(connection.descriptor(), connection.socket(), file));
        QVERIFY(connection.send("#10#own.pdf|14;#7#;"));
        QCOMPARE(connection.readThrough("#2#;"), QByteArray("OWN-FILE-BYTES#2#;"));
        QVERIFY(!KR_SocketModuleBase::func_HasFtpEntry(connection.descriptor()));
    }
};

QTEST_GUILESS_MAIN(tst_KR_ServerTcpSocket)
#include "tst_KR_ServerTcpSocket.moc"
