#ifndef KR_STORAGERELAY_H
#define KR_STORAGERELAY_H

// The storage software's database as a plant reaches it: a server named by
// its address alone, on the default port 3306. Here that is a relay (socat)
// to a database of the test's. The connection string carries no port, so
// the relay keeps 3306 and each suite relays from a loopback address of its
// own, made from its database's port: two suites with databases on different
// ports never share one. The relay counts as started only once socat itself
// holds the listening socket; an address another program holds is refused,
// saying so.
//
// socat ends with the program that started it, however that ends (a crash,
// a time-out, a signal): the kernel kills it when its parent goes. A relay
// is started from the program's main thread only, as the kernel counts the
// thread that started a process as its parent. socat's child for a
// connection does not keep the listening socket; it ends when its
// connection's client closes, and the clients are this program's: they
// close when it ends.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

class KR_StorageRelay
{
public:
    static constexpr quint16 var_Port = 3306;

    // 127.<high byte>.<low byte>.2 of the suite's database port: one address
    // per port (127.0.0.2, of port 0, is no suite's).
    static QString func_AddressFor(int pDatabasePort)
    {
        return QStringLiteral("127.%1.%2.2").arg((pDatabasePort >> 8) & 0xff).arg(pDatabasePort & 0xff);
    }

    KR_StorageRelay() = default;
    KR_StorageRelay(const KR_StorageRelay&) = delete;
    KR_StorageRelay& operator=(const KR_StorageRelay&) = delete;
    ~KR_StorageRelay() { stop(); }

    // Relays port 3306 of the address of the suite whose database listens
    // on pSuitePort to pHost:pPort; returns once socat listens there, or
    // false with the reason.
    bool start(int pSuitePort, const QString& pHost, int pPort, QString* pError)
    {
        stop();
        var_Address = func_AddressFor(pSuitePort);
        if (::gettid() != ::getpid())
            return fail(pError, QStringLiteral("a relay starts from the program's main thread only: socat would end with "
                                               "the thread that started it"));
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            return fail(pError, QStringLiteral("socat is missing (scripts/packages.txt)"));
        // Between fork and exec, in socat: killed when this program ends. A
        // program that ended before that line has already left socat to
        // another parent, and socat goes at once.
        const pid_t program = ::getpid();
        var_Socat.setChildProcessModifier([program]() {
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != program) {
                static const char said[] = "socat is not tied to the program that starts it\n";
                [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said, sizeof(said) - 1);
                ::_exit(127);
            }
        });
        var_Socat.start(socat, {QStringLiteral("TCP-LISTEN:%1,bind=%2,reuseaddr,fork").arg(var_Port).arg(var_Address),
                                QStringLiteral("TCP:%1:%2").arg(pHost).arg(pPort)});
        if (!var_Socat.waitForStarted(30000))
            return fail(pError, QStringLiteral("socat does not start: %1").arg(var_Socat.errorString()));
        const QDeadlineTimer deadline(30000);
        while (!func_Listening()) {
            if (var_Socat.waitForFinished(50) || var_Socat.state() == QProcess::NotRunning) {
                const QString said = QString::fromLocal8Bit(var_Socat.readAllStandardError()).trimmed();
                if (said.contains(QLatin1String("Address already in use"))) {
                    return fail(pError, QStringLiteral("%1:%2, the storage relay's address of this suite, is held by "
                                                       "another program (socat: %3)")
                                            .arg(var_Address)
                                            .arg(var_Port)
                                            .arg(said));
                }
                return fail(pError, QStringLiteral("socat ended before it listened on %1:%2: %3").arg(var_Address).arg(var_Port).arg(said));
            }
            if (deadline.hasExpired())
                return fail(pError, QStringLiteral("socat does not listen on %1:%2 within 30 s").arg(var_Address).arg(var_Port));
        }
        return true;
    }

    QString address() const { return var_Address; }

    void stop()
    {
        if (var_Socat.state() == QProcess::NotRunning)
            return;
        var_Socat.terminate();
        if (!var_Socat.waitForFinished(30000)) {
            var_Socat.kill();
            var_Socat.waitForFinished(30000);
        }
    }

    // The lines of /proc/net/tcp, split into their fields, of the sockets on
    // the relay's port of pAddress (empty when the table cannot be read).
    // Fields 1 to 3 are the local and the remote address and the state,
    // field 9 the inode (0 for a socket no program holds, such as a closed
    // connection's last wait).
    static QList<QList<QByteArray>> func_SocketsOn(const QString& pAddress)
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return {};
        // The kernel writes the address as the four bytes in network order
        // read as one number of the machine's, and the port in hex.
        const QByteArray local = QStringLiteral("%1:%2")
                                     .arg(qToBigEndian(QHostAddress(pAddress).toIPv4Address()), 8, 16, QLatin1Char('0'))
                                     .arg(var_Port, 4, 16, QLatin1Char('0'))
                                     .toUpper()
                                     .toLatin1();
        QList<QList<QByteArray>> sockets;
        const QList<QByteArray> lines = table.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields.at(1) == local)
                sockets << fields;
        }
        return sockets;
    }

private:
    static bool fail(QString* pError, const QString& pText)
    {
        if (pError)
            *pError = pText;
        return false;
    }

    // Whether a socket listening on the relay's address and port is one of
    // socat's own open files.
    bool func_Listening() const
    {
        QStringList sockets;
        for (const QList<QByteArray>& fields : func_SocketsOn(var_Address)) {
            // state (0A: listening), inode
            if (fields.at(3) == "0A")
                sockets << QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields.at(9)));
        }
        if (sockets.isEmpty())
            return false;
        const QString folder = QStringLiteral("/proc/%1/fd").arg(var_Socat.processId());
        const QStringList descriptors = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& descriptor : descriptors) {
            char target[256];
            const ssize_t length = ::readlink(QFile::encodeName(folder + QLatin1Char('/') + descriptor).constData(), target,
                                              sizeof(target) - 1);
            if (length > 0 && sockets.contains(QString::fromLatin1(target, int(length))))
                return true;
        }
        return false;
    }

    QProcess var_Socat;
    QString var_Address;
};

#endif // KR_STORAGERELAY_H
