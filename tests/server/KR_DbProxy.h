#ifndef KR_DBPROXY_H
#define KR_DBPROXY_H

// A TCP forwarder to the test database, in a thread of its own, that a test
// can take away and bring back to see the server recover.

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <utility>

class KR_DbProxyWorker : public QObject
{
    Q_OBJECT

public:
    KR_DbProxyWorker(QString pHost, int pPort) : var_Host(std::move(pHost)), var_Port(pPort) {}

public slots:
    bool slot_Listen(quint16 pPort) { return slot_ListenAt(QStringLiteral("127.0.0.1"), pPort); }
    // On another loopback address (127.0.0.2, …): a program told that
    // address reaches the database only through here.
    bool slot_ListenAt(const QString& pAddress, quint16 pPort)
    {
        if (!var_Listener) {
            var_Listener = new QTcpServer(this);
            connect(var_Listener, &QTcpServer::newConnection, this, &KR_DbProxyWorker::slot_Accept);
        }
        return var_Listener->listen(QHostAddress(pAddress), pPort);
    }
    quint16 slot_Port() const { return var_Listener ? var_Listener->serverPort() : 0; }
    // Frozen, it accepts connections and holds every byte, like a database
    // server stopped with SIGSTOP; thawed, it forwards what it held.
    void slot_Freeze(bool pFrozen)
    {
        var_Frozen = pFrozen;
        if (pFrozen)
            return;
        for (int i = 0; i + 1 < var_Sockets.size(); i += 2) {
            QTcpSocket* inner = var_Sockets.at(i);
            QTcpSocket* outer = var_Sockets.at(i + 1);
            if (inner && outer && outer->state() == QAbstractSocket::ConnectedState) {
                outer->write(inner->readAll());
                inner->write(outer->readAll());
            }
        }
    }
    // The bytes held here while frozen, both ways (a new connection's first
    // bytes come from the database).
    qint64 slot_Held() const
    {
        qint64 held = 0;
        for (const QPointer<QTcpSocket>& socket : var_Sockets) {
            if (socket)
                held += socket->bytesAvailable();
        }
        return held;
    }
    // A client packet holding the text (any case) is not forwarded: both
    // sides of its connection are cut instead. Empty: forward everything.
    void slot_CutOn(const QByteArray& pText) { var_CutOn = pText.toLower(); }
    // A client packet holding the text (any case) goes on to the database,
    // and then its connection is cut: the client's side at once, as when the
    // database ends the session while the statement runs there; the
    // database reads the statement first. Empty: forward everything.
    void slot_CutAfter(const QByteArray& pText) { var_CutAfter = pText.toLower(); }
    // The connections cut so far for a packet's text.
    qint64 slot_Cuts() const { return var_Cuts; }
    // The local port of the last connection to the database cut after its
    // packet, as the database lists the session's host.
    quint16 slot_LastCutPort() const { return var_LastCutPort; }
    // A client packet holding the text (any case) is swallowed: its
    // connection waits for an answer that never comes, as on a database
    // hung in that one statement. Empty: forward everything.
    void slot_HoldOn(const QByteArray& pText) { var_HoldOn = pText.toLower(); }
    // The client packets swallowed so far.
    qint64 slot_Swallowed() const { return var_Swallowed; }
    // The client packets holding the text (any case) forwarded so far; the
    // count starts with the first question for the text.
    qint64 slot_Forwarded(const QByteArray& pText)
    {
        const QByteArray text = pText.toLower();
        if (!var_Forwarded.contains(text))
            var_Forwarded.insert(text, 0);
        return var_Forwarded.value(text);
    }
    // The packets swallowed so far go on to the database after all, as from
    // a database that answers the statement late; nothing more is held.
    void slot_LetGo()
    {
        var_HoldOn.clear();
        const auto swallowed = std::exchange(var_SwallowedPackets, {});
        for (const auto& packet : swallowed) {
            if (packet.first && packet.first->state() == QAbstractSocket::ConnectedState)
                packet.first->write(packet.second);
        }
    }
    void slot_Stop()
    {
        if (var_Listener)
            var_Listener->close();
        const auto sockets = var_Sockets;
        for (const QPointer<QTcpSocket>& socket : sockets) {
            if (socket)
                socket->abort();
        }
        var_Sockets.clear();
    }

private slots:
    void slot_Accept()
    {
        while (QTcpSocket* inner = var_Listener->nextPendingConnection()) {
            auto* outer = new QTcpSocket(this);
            inner->setParent(this);
            var_Sockets << inner << outer;
            connect(inner, &QTcpSocket::readyRead, outer, [this, inner, outer] {
                if (var_Frozen)
                    return;
                const QByteArray data = inner->readAll();
                if (!var_CutOn.isEmpty() && data.toLower().contains(var_CutOn)) {
                    ++var_Cuts;
                    inner->abort();
                    outer->abort();
                    return;
                }
                if (!var_CutAfter.isEmpty() && data.toLower().contains(var_CutAfter)) {
                    ++var_Cuts;
                    var_LastCutPort = outer->localPort();
                    outer->write(data);
                    outer->disconnectFromHost();
                    inner->abort();
                    return;
                }
                if (!var_HoldOn.isEmpty() && data.toLower().contains(var_HoldOn)) {
                    ++var_Swallowed;
                    var_SwallowedPackets.append({QPointer<QTcpSocket>(outer), data});
                    return;
                }
                const QByteArray lower = data.toLower();
                for (auto counted = var_Forwarded.begin(); counted != var_Forwarded.end(); ++counted) {
                    if (lower.contains(counted.key()))
                        ++counted.value();
                }
                outer->write(data);
            });
            connect(outer, &QTcpSocket::readyRead, inner, [this, inner, outer] {
                if (!var_Frozen)
                    inner->write(outer->readAll());
            });
            connect(inner, &QTcpSocket::disconnected, outer, &QTcpSocket::disconnectFromHost);
            connect(outer, &QTcpSocket::disconnected, inner, &QTcpSocket::disconnectFromHost);
            connect(inner, &QTcpSocket::disconnected, inner, &QObject::deleteLater);
            connect(outer, &QTcpSocket::disconnected, outer, &QObject::deleteLater);
            connect(outer, &QTcpSocket::connected, inner, [this, inner, outer] {
                if (!var_Frozen)
                    outer->write(inner->readAll());
            });
            outer->connectToHost(var_Host, static_cast<quint16>(var_Port));
        }
    }

private:
    QString var_Host;
    int var_Port;
    QTcpServer* var_Listener = nullptr;
    QList<QPointer<QTcpSocket>> var_Sockets;
    bool var_Frozen = false;
    QByteArray var_CutOn;
    QByteArray var_CutAfter;
    qint64 var_Cuts = 0;
    quint16 var_LastCutPort = 0;
    QByteArray var_HoldOn;
    qint64 var_Swallowed = 0;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> var_SwallowedPackets;
    QHash<QByteArray, qint64> var_Forwarded;
};

class KR_DbProxy
{
public:
    KR_DbProxy(const QString& pHost, int pPort) : var_Worker(new KR_DbProxyWorker(pHost, pPort))
    {
        var_Worker->moveToThread(&var_Thread);
        QObject::connect(&var_Thread, &QThread::finished, var_Worker, &QObject::deleteLater);
        var_Thread.start();
    }
    ~KR_DbProxy()
    {
        stop();
        var_Thread.quit();
        var_Thread.wait();
    }

    bool listen(quint16 pPort = 0)
    {
        bool ok = false;
        QMetaObject::invokeMethod(var_Worker, "slot_Listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                                  Q_ARG(quint16, pPort));
        return ok;
    }
    bool listenAt(const QString& pAddress, quint16 pPort)
    {
        bool ok = false;
        QMetaObject::invokeMethod(var_Worker, "slot_ListenAt", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                                  Q_ARG(QString, pAddress), Q_ARG(quint16, pPort));
        return ok;
    }
    qint64 forwarded(const QByteArray& pText)
    {
        qint64 count = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_Forwarded", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(qint64, count), Q_ARG(QByteArray, pText));
        return count;
    }
    quint16 port()
    {
        quint16 port = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_Port", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port));
        return port;
    }
    void stop() { QMetaObject::invokeMethod(var_Worker, "slot_Stop", Qt::BlockingQueuedConnection); }
    void cutOn(const QByteArray& pText)
    {
        QMetaObject::invokeMethod(var_Worker, "slot_CutOn", Qt::BlockingQueuedConnection, Q_ARG(QByteArray, pText));
    }
    void cutAfter(const QByteArray& pText)
    {
        QMetaObject::invokeMethod(var_Worker, "slot_CutAfter", Qt::BlockingQueuedConnection, Q_ARG(QByteArray, pText));
    }
    qint64 cuts()
    {
        qint64 cuts = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_Cuts", Qt::BlockingQueuedConnection, Q_RETURN_ARG(qint64, cuts));
        return cuts;
    }
    quint16 lastCutPort()
    {
        quint16 port = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_LastCutPort", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(quint16, port));
        return port;
    }
    void holdOn(const QByteArray& pText)
    {
        QMetaObject::invokeMethod(var_Worker, "slot_HoldOn", Qt::BlockingQueuedConnection, Q_ARG(QByteArray, pText));
    }
    qint64 swallowed()
    {
        qint64 swallowed = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_Swallowed", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(qint64, swallowed));
        return swallowed;
    }
    void letGo() { QMetaObject::invokeMethod(var_Worker, "slot_LetGo", Qt::BlockingQueuedConnection); }
    qint64 held()
    {
        qint64 held = 0;
        QMetaObject::invokeMethod(var_Worker, "slot_Held", Qt::BlockingQueuedConnection, Q_RETURN_ARG(qint64, held));
        return held;
    }
    void freeze(bool pFrozen)
    {
        QMetaObject::invokeMethod(var_Worker, "slot_Freeze", Qt::BlockingQueuedConnection, Q_ARG(bool, pFrozen));
    }

private:
    QThread var_Thread;
    KR_DbProxyWorker* var_Worker;
};

#endif // KR_DBPROXY_H
