#ifndef KR_LINKPROXY_H
#define KR_LINKPROXY_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A link between a program and its server for the tests, in the test's own
// thread: what the server sends reaches the program at a set pace, as over a
// slow line, and the link can go silent without closing, as when a cable is
// pulled behind a switch (both ways, or only the server's answers), and be
// found dead. One connection at a time.
class KR_LinkProxy
{
public:
    // Bytes a second from the server to the program; 0: as they come.
    qint64 var_BytesPerSecond = 0;

    // Which way a silent link holds what is sent.
    enum Way
    {
        BOTH_WAYS,  // nothing gets through
        FROM_SERVER // the program's requests get through, the answers do not
    };

    KR_LinkProxy()
    {
        var_Clock.start();
        var_Pace.setInterval(10);
        var_Pace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&var_Pace, &QTimer::timeout, &var_Listener, [this]() { func_Forward(); });
        QObject::connect(&var_Listener, &QTcpServer::newConnection, &var_Listener, [this]() { func_Accept(); });
    }
    ~KR_LinkProxy() { func_Close(); }

    // Listens on a free local port for the program, which is then joined to
    // the server's port pServerPort.
    bool listen(quint16 pServerPort)
    {
        var_ServerPort = pServerPort;
        return var_Listener.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return var_Listener.serverPort(); }

    // Holds whatever either side sends (true), or only what the server
    // sends (true, FROM_SERVER), or lets it go on (false).
    void setSilent(bool pSilent, Way pWay = BOTH_WAYS)
    {
        var_Silent = pSilent;
        var_Way = pWay;
        var_Budget = 0;
        var_Clock.restart();
    }
    // The link is found dead: both sides are closed at once and whatever it
    // held is lost. The next connection over it is not silent.
    void cut()
    {
        func_Close();
        var_ToProgram.clear();
        var_ToServer.clear();
        setSilent(false);
    }
    // Bytes of the server's handed to the program so far.
    qint64 delivered() const { return var_Delivered; }
    // Milliseconds since the link last handed the program bytes of the
    // server's (counted from before they went), or -1 before the first.
    qint64 sinceDelivered() const { return var_Handed.isValid() ? var_Handed.elapsed() : -1; }

private:
    void func_Close()
    {
        var_Pace.stop();
        for (QTcpSocket* socket : {var_Program.data(), var_Server.data()}) {
            if (socket) {
                socket->abort();
                socket->deleteLater();
            }
        }
    }

    void func_Accept()
    {
        while (QTcpSocket* next = var_Listener.nextPendingConnection()) {
            func_Close();
            var_ToProgram.clear();
            var_ToServer.clear();
            var_Program = next;
            var_Server = new QTcpSocket(&var_Listener);
            QTcpSocket* program = next;
            QTcpSocket* server = var_Server;
            QObject::connect(program, &QTcpSocket::readyRead, program, [this, program]() {
                var_ToServer.append(program->readAll());
                func_Forward();
            });
            QObject::connect(server, &QTcpSocket::readyRead, server, [this, server]() {
                var_ToProgram.append(server->readAll());
                func_Forward();
            });
            QObject::connect(server, &QTcpSocket::connected, server, [this]() { func_Forward(); });
            // A side that closes closes the other, once what it sent has gone.
            QObject::connect(program, &QTcpSocket::disconnected, server, [server]() { server->disconnectFromHost(); });
            QObject::connect(server, &QTcpSocket::disconnected, server, [this]() {
                var_ServerGone = true;
                func_Forward();
            });
            var_ServerGone = false;
            server->connectToHost(QHostAddress::LocalHost, var_ServerPort);
            var_Budget = 0;
            var_Clock.restart();
            var_Pace.start();
        }
    }

    void func_Forward()
    {
        if (!var_Program || (var_Silent && var_Way == BOTH_WAYS))
            return;
        if (var_Server && var_Server->state() == QAbstractSocket::ConnectedState && !var_ToServer.isEmpty()) {
            var_Server->write(var_ToServer);
            var_ToServer.clear();
        }
        if (var_Silent)
            return;
        qint64 count = var_ToProgram.size();
        if (var_BytesPerSecond > 0) {
            // What the line carries by now, with no more than 100 ms of it at once.
            var_Budget = qMin(var_Budget + var_BytesPerSecond * var_Clock.restart() / 1000, var_BytesPerSecond / 10);
            count = qMin(count, var_Budget);
            var_Budget -= count;
        }
        if (count > 0) {
            var_Handed.start();
            var_Program->write(var_ToProgram.constData(), count);
            var_ToProgram.remove(0, count);
            var_Delivered += count;
        }
        if (var_ServerGone && var_ToProgram.isEmpty())
            var_Program->disconnectFromHost();
    }

    QTcpServer var_Listener;
    QTimer var_Pace;
    QElapsedTimer var_Clock;
    QElapsedTimer var_Handed;
    QPointer<QTcpSocket> var_Program;
    QPointer<QTcpSocket> var_Server;
    QByteArray var_ToProgram;
    QByteArray var_ToServer;
    quint16 var_ServerPort = 0;
    qint64 var_Budget = 0;
    qint64 var_Delivered = 0;
    bool var_Silent = false;
    Way var_Way = BOTH_WAYS;
    bool var_ServerGone = false;
};

#endif // KR_LINKPROXY_H
