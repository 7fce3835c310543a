// A program that holds a storage relay, for the tests:
//   kr_relay_holder <port> [connect]
// relays port 3306 of the address of <port> to 127.0.0.1:<port>; with
// "connect" it connects through the relay and waits for the far end's first
// bytes. Then it says "relaying" on a line of its own and holds the relay
// (and the connection) until its standard input closes.
#include "KR_StorageRelay.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool number = false;
    const int port = args.value(1).toInt(&number);
    if (!number)
        return 2;
    KR_StorageRelay relay;
    QString error;
    if (!relay.start(port, QStringLiteral("127.0.0.1"), port, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    QTcpSocket client;
    if (args.value(2) == QLatin1String("connect")) {
        client.connectToHost(QHostAddress(relay.address()), KR_StorageRelay::var_Port);
        if (!client.waitForConnected(30000) || !client.waitForReadyRead(30000)) {
            std::fprintf(stderr, "no answer through the relay: %s\n", qPrintable(client.errorString()));
            return 4;
        }
    }
    std::printf("relaying\n");
    std::fflush(stdout);
    char byte;
    ssize_t read;
    do
        read = ::read(STDIN_FILENO, &byte, 1);
    while (read > 0 || (read < 0 && errno == EINTR));
    return 0;
}
