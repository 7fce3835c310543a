/*
 * Serves canned HTTP replies to tests on the loopback interface and records the path of each
 * request it gets. The server listens on a port chosen by the system. Each accepted socket's data
 * goes to handle, which gathers bytes per socket until the headers end, then answers from the
 * table filled by set and closes the connection. Tests fill that table with set, build addresses
 * with url and read back the requested paths with requests().
 */
#ifndef KR_TESTHTTPSERVER_H
#define KR_TESTHTTPSERVER_H

// A tiny HTTP server on the loopback interface: answers GET requests from a
// table of paths and records the paths it was asked for.

#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class KR_TestHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    KR_TestHttpServer()
    {
        // Port 0 lets the system pick a free port; url reads it back through serverPort().
        var_Server.listen(QHostAddress::LocalHost, 0);
        connect(&var_Server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = var_Server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { handle(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // The key must match the request's target exactly, query string included.
    void set(const QString& pPath, const QByteArray& pBody, int pStatus = 200) { var_Replies[pPath] = {pStatus, pBody}; }
    QString url(const QString& pPath) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(var_Server.serverPort()).arg(pPath);
    }
    QStringList requests() const { return var_Requests; }

private:
    void handle(QTcpSocket* pSocket)
    {
        QByteArray& buffer = var_Buffers[pSocket];
        buffer += pSocket->readAll();
        // Headers are not complete yet, so the bytes stay buffered until the next readyRead.
        if (!buffer.contains("\r\n\r\n"))
            return;
        // For "GET /a?x=1 HTTP/1.1" the second word is "/a?x=1". The method is not checked.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
        var_Requests << path;
        // An unset path gets 404 with the body "not found".
        const Reply reply = var_Replies.value(path, Reply{404, QByteArray("not found")});
        // Any status other than 200 gets the reason "Error". Content-Length is the body's size,
        // and the socket is closed right after writing.
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error")
                            + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                            + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
        pSocket->write(answer);
        pSocket->disconnectFromHost();
    }

    QTcpServer var_Server;
    QMap<QString, Reply> var_Replies;
    QMap<QTcpSocket*, QByteArray> var_Buffers;
    QStringList var_Requests;
};

#endif // KR_TESTHTTPSERVER_H
