// Load benchmark of the server: N connections identify at once, ping, and
// relay frames to each other for a while; the server's memory is sampled.
//
//   kr_server_bench [--connections 500] [--seconds 60] [--relays-per-second 50]
//                   [--client-threads 2] [--probes 10]
//
// Every connection is an office client, so every relay goes to all of them.
// The probes (a thread of their own) send the relays and time the round trip
// to their own connection; the other connections ping once a second.
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).
// Creates a schema of its own, starts build/bin/KR_Server_Cli against it and
// prints the figures.

#include "KR_ServerTestKit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>

using namespace KR_ServerTestKit;

namespace
{
qint64 func_RssKiB(qint64 pPid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pPid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int func_Threads(qint64 pPid)
{
    return QDir(QStringLiteral("/proc/%1/task").arg(pPid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

void func_Print(const QString& pText)
{
    std::printf("%s\n", pText.toLocal8Bit().constData());
    std::fflush(stdout);
}

double func_Percentile(QList<double> pValues, double pFraction)
{
    if (pValues.isEmpty())
        return 0;
    std::sort(pValues.begin(), pValues.end());
    const int index = std::min<int>(pValues.size() - 1, static_cast<int>(pFraction * (pValues.size() - 1) + 0.5));
    return pValues.at(index);
}

// One benchmark connection, event driven.
class BenchPeer : public QObject
{
    Q_OBJECT

public:
    BenchPeer(int pIndex, QString pInstance, QString pUser, QElapsedTimer* pClock)
        : var_Index(pIndex), var_Instance(std::move(pInstance)), var_User(std::move(pUser)), var_Clock(pClock)
    {
        connect(&var_Socket, &QTcpSocket::readyRead, this, &BenchPeer::slot_Read);
        connect(&var_Socket, &QTcpSocket::disconnected, this, [this] { var_Closed = true; });
    }

    void func_Connect(quint16 pPort)
    {
        var_Started = var_Clock->nsecsElapsed();
        var_Socket.connectToHost(QHostAddress::LocalHost, pPort);
    }
    void func_Send(int pCommand, const QByteArray& pData)
    {
        var_Socket.write(QByteArray("#") + QByteArray::number(pCommand) + '#' + pData + ';');
    }
    void func_Relay(int pSequence)
    {
        const QByteArray tag = QByteArray::number(var_Index) + ':' + QByteArray::number(pSequence);
        var_Pending.insert(tag, var_Clock->nsecsElapsed());
        func_Send(5, "1010|" + tag);
    }

    bool var_Accepted = false;
    bool var_Refused = false;
    bool var_Closed = false;
    qint64 var_Started = 0;
    qint64 var_AcceptedAt = 0;
    qint64 var_FramesReceived = 0;
    QList<double> var_RoundTrips; // milliseconds

private slots:
    void slot_Read()
    {
        var_Buffer += var_Socket.readAll();
        int end;
        while ((end = var_Buffer.indexOf(';')) >= 0) {
            const QByteArray message = var_Buffer.left(end).trimmed();
            var_Buffer.remove(0, end + 1);
            const QList<QByteArray> parts = message.split('#');
            if (parts.size() != 3)
                continue;
            ++var_FramesReceived;
            const int command = parts.at(1).toInt();
            if (command == 0) {
                func_Send(0, QStringLiteral("%1|%2|%3|%4|3.0.0")
                                 .arg(var_Instance, var_User, QStringLiteral("%2"), QStringLiteral("%3"))
                                 .toUtf8());
            } else if (command == 2) {
                var_Accepted = true;
                var_AcceptedAt = var_Clock->nsecsElapsed();
            } else if (command == 1 || command == 12) {
                var_Refused = true;
                func_Print(QStringLiteral("refused %1: %2").arg(var_User, QString::fromUtf8(parts.at(2))));
            } else if (command == 1010) {
                const auto pending = var_Pending.find(parts.at(2));
                if (pending != var_Pending.end()) {
                    var_RoundTrips << (var_Clock->nsecsElapsed() - pending.value()) / 1e6;
                    var_Pending.erase(pending);
                }
            }
        }
    }

private:
    int var_Index;
    QString var_Instance;
    QString var_User;
    QElapsedTimer* var_Clock;
    QTcpSocket var_Socket;
    QByteArray var_Buffer;
    QHash<QByteArray, qint64> var_Pending;
};

// The peers of one client thread; the load is spread over several threads so
// that the client's own reading does not stand in the figures.
class BenchGroup : public QObject
{
    Q_OBJECT

public:
    BenchGroup(QList<int> pIndexes, QString pInstance, QStringList pUsers, QElapsedTimer* pClock)
        : var_Indexes(std::move(pIndexes)), var_Instance(std::move(pInstance)), var_Users(std::move(pUsers)),
          var_Clock(pClock), var_Random(static_cast<quint32>(var_Indexes.value(0) + 7))
    {
    }
    ~BenchGroup() override { qDeleteAll(var_Peers); }

    QList<BenchPeer*> var_Peers;

public slots:
    void slot_Connect(quint16 pPort)
    {
        for (int index : std::as_const(var_Indexes))
            var_Peers << new BenchPeer(index, var_Instance, var_Users.at(index), var_Clock);
        for (BenchPeer* peer : std::as_const(var_Peers))
            peer->func_Connect(pPort);
    }
    void slot_StartLoad(int pRelayInterval)
    {
        if (var_Peers.isEmpty())
            return;
        auto* relayTimer = new QTimer(this);
        relayTimer->setTimerType(Qt::PreciseTimer);
        connect(relayTimer, &QTimer::timeout, this, [this] {
            BenchPeer* peer = var_Peers.at(static_cast<int>(var_Random.bounded(var_Peers.size())));
            if (peer->var_Accepted && !peer->var_Closed) {
                peer->func_Relay(++var_Sequence);
                ++var_Sent;
            }
        });
        if (pRelayInterval > 0)
            relayTimer->start(pRelayInterval);
        auto* pingTimer = new QTimer(this);
        connect(pingTimer, &QTimer::timeout, this, [this] {
            // Every connection pings once a second, spread over the second.
            const int batch = std::max<int>(1, var_Peers.size() / 20);
            for (int i = 0; i < batch; ++i) {
                BenchPeer* peer = var_Peers.at(var_PingNext++ % var_Peers.size());
                if (peer->var_Accepted && !peer->var_Closed)
                    peer->func_Send(6, QByteArray());
            }
        });
        pingTimer->start(50);
        var_Timers << relayTimer << pingTimer;
    }
    void slot_StopLoad()
    {
        qDeleteAll(var_Timers);
        var_Timers.clear();
    }

public:
    int var_Sent = 0;

private:
    QList<int> var_Indexes;
    QString var_Instance;
    QStringList var_Users;
    QElapsedTimer* var_Clock;
    QRandomGenerator var_Random;
    QList<QTimer*> var_Timers;
    int var_Sequence = 0;
    int var_PingNext = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("connections"), QStringLiteral("Connections at once."), QStringLiteral("n"),
                      QStringLiteral("500")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Length of the load phase."), QStringLiteral("s"),
                      QStringLiteral("60")});
    parser.addOption({QStringLiteral("relays-per-second"), QStringLiteral("Relays sent per second in all."),
                      QStringLiteral("n"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("client-threads"), QStringLiteral("Threads of this client for the load."),
                      QStringLiteral("n"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("probes"), QStringLiteral("Connections that send and time the relays."),
                      QStringLiteral("n"), QStringLiteral("10")});
    parser.process(application);
    const int probes = std::max(1, parser.value(QStringLiteral("probes")).toInt());
    const int clientThreads = std::max(1, parser.value(QStringLiteral("client-threads")).toInt());
    const int connections = parser.value(QStringLiteral("connections")).toInt();
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    const int relaysPerSecond = parser.value(QStringLiteral("relays-per-second")).toInt();

    qputenv("KR_SOURCE_DIR", KR_BENCH_SOURCE_DIR);
    qputenv("KR_BIN_DIR", KR_BENCH_BIN_DIR);
    if (KR_TestDb::user().isEmpty()) {
        func_Print(QStringLiteral("Set the KR_TEST_DB_* variables (eval \"$(scripts/db.sh env)\")."));
        return 2;
    }

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krsrv_bench_")), &error)) {
        func_Print(QStringLiteral("schema: ") + error);
        return 1;
    }
    ServerRun run;
    run.instance = uniqueName(QStringLiteral("bench"));
    run.database = schema.name();
    schema.addInstance(run.instance);
    schema.setServerSetting(QStringLiteral("DEFAULT/SocketTimeOut"), QStringLiteral("30000"));
    schema.setServerSetting(QStringLiteral("CLIENT/SocketTimeOut"), QStringLiteral("10000"));
    schema.setServerSetting(QStringLiteral("CLIENT/PingTimeOut"), QStringLiteral("1000"));
    QStringList users;
    for (int i = 0; i < connections; ++i) {
        users << QStringLiteral("bench_%1").arg(i, 4, 10, QLatin1Char('0'));
        if (!schema.addUser(users.last(), QStringLiteral("CLIENT"), run.instance)) {
            func_Print(QStringLiteral("could not add the users"));
            return 1;
        }
    }
    run.writeFiles();
    if (!run.start() || run.waitListening() == 0) {
        func_Print(QStringLiteral("the server did not start:\n") + run.logText() + run.consoleText());
        return 1;
    }
    const qint64 pid = run.process().processId();
    QTest::qWait(500);
    const qint64 rssIdle = func_RssKiB(pid);
    func_Print(QStringLiteral("server pid %1 listening on %2; idle RSS %3 KiB, %4 threads")
                   .arg(pid).arg(run.port).arg(rssIdle).arg(func_Threads(pid)));

    // Phase 1: every connection identifies at once.
    QElapsedTimer clock;
    clock.start();
    // Group 0 holds the probes, which send the relays and time them in a
    // thread of their own; the other groups hold the rest of the load.
    QList<BenchGroup*> groups;
    QList<QThread*> threads;
    const int probeCount = std::min(probes, connections);
    for (int t = 0; t <= clientThreads; ++t) {
        QList<int> indexes;
        if (t == 0) {
            for (int i = 0; i < probeCount; ++i)
                indexes << i;
        } else {
            for (int i = probeCount + t - 1; i < connections; i += clientThreads)
                indexes << i;
        }
        auto* group = new BenchGroup(indexes, run.instance, users, &clock);
        auto* thread = new QThread();
        group->moveToThread(thread);
        thread->start();
        groups << group;
        threads << thread;
    }
    const auto eachPeer = [&](const std::function<void(BenchPeer*)>& pVisit) {
        for (BenchGroup* group : std::as_const(groups)) {
            QMetaObject::invokeMethod(
                group, [group, &pVisit] { for (BenchPeer* peer : std::as_const(group->var_Peers)) pVisit(peer); },
                Qt::BlockingQueuedConnection);
        }
    };
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group, &run] { group->slot_Connect(run.port); }, Qt::QueuedConnection);
    QElapsedTimer waiting;
    waiting.start();
    int accepted = 0;
    while (waiting.elapsed() < 120000) {
        QThread::msleep(50);
        int done = 0;
        accepted = 0;
        eachPeer([&](BenchPeer* p) {
            accepted += p->var_Accepted ? 1 : 0;
            done += (p->var_Accepted || p->var_Refused) ? 1 : 0;
        });
        if (done == connections)
            break;
    }
    qint64 lastAccepted = 0;
    QList<double> identifyTimes;
    eachPeer([&](BenchPeer* peer) {
        if (peer->var_Accepted) {
            lastAccepted = std::max(lastAccepted, peer->var_AcceptedAt);
            identifyTimes << (peer->var_AcceptedAt - peer->var_Started) / 1e6;
        }
    });
    const double identifySeconds = lastAccepted / 1e9;
    func_Print(QStringLiteral("identified %1 of %2 in %3 s: %4 identifications per second; time to acceptance median %5 ms, p99 %6 ms")
                   .arg(accepted).arg(connections).arg(identifySeconds, 0, 'f', 2)
                   .arg(identifySeconds > 0 ? accepted / identifySeconds : 0, 0, 'f', 1)
                   .arg(func_Percentile(identifyTimes, 0.5), 0, 'f', 1)
                   .arg(func_Percentile(identifyTimes, 0.99), 0, 'f', 1));
    QThread::msleep(1000);
    const qint64 rssConnected = func_RssKiB(pid);
    func_Print(QStringLiteral("RSS with %1 connections: %2 KiB (%3 KiB per connection), %4 threads")
                   .arg(accepted).arg(rssConnected)
                   .arg(accepted ? double(rssConnected - rssIdle) / accepted : 0, 0, 'f', 1)
                   .arg(func_Threads(pid)));

    // Phase 2: pings and relays for a while; memory sampled every 5 s.
    const int relayInterval = std::max(1, 1000 / std::max(1, relaysPerSecond));
    for (int t = 0; t < groups.size(); ++t) {
        BenchGroup* group = groups.at(t);
        const int interval = t == 0 ? relayInterval : 0;
        QMetaObject::invokeMethod(group, [group, interval] { group->slot_StartLoad(interval); }, Qt::QueuedConnection);
    }
    QList<qint64> samples;
    QElapsedTimer load;
    load.start();
    qint64 nextSample = 0;
    while (load.elapsed() < seconds * 1000LL) {
        if (load.elapsed() >= nextSample) {
            samples << func_RssKiB(pid);
            nextSample += 5000;
        }
        QThread::msleep(20);
    }
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group] { group->slot_StopLoad(); }, Qt::BlockingQueuedConnection);
    QThread::msleep(1000);
    samples << func_RssKiB(pid);

    QList<double> roundTrips;
    qint64 frames = 0;
    int stillConnected = 0;
    eachPeer([&](BenchPeer* peer) {
        roundTrips += peer->var_RoundTrips;
        frames += peer->var_FramesReceived;
        if (peer->var_Accepted && !peer->var_Closed)
            ++stillConnected;
    });
    int sequence = 0;
    for (BenchGroup* group : std::as_const(groups))
        QMetaObject::invokeMethod(group, [group, &sequence] { sequence += group->var_Sent; }, Qt::BlockingQueuedConnection);
    QStringList sampleTexts;
    for (qint64 sample : std::as_const(samples))
        sampleTexts << QString::number(sample);
    func_Print(QStringLiteral("load phase %1 s: %2 relays answered of %3 sent, round trip median %4 ms, p99 %5 ms, max %6 ms; "
                              "%7 frames received")
                   .arg(seconds).arg(roundTrips.size()).arg(sequence)
                   .arg(func_Percentile(roundTrips, 0.5), 0, 'f', 2).arg(func_Percentile(roundTrips, 0.99), 0, 'f', 2)
                   .arg(func_Percentile(roundTrips, 1.0), 0, 'f', 2).arg(frames));
    func_Print(QStringLiteral("RSS samples (KiB, every 5 s): %1; growth over the load phase %2 KiB")
                   .arg(sampleTexts.join(QStringLiteral(" ")))
                   .arg(samples.size() > 1 ? samples.last() - samples.at(1) : 0));
    func_Print(QStringLiteral("connections still served at the end: %1 of %2").arg(stillConnected).arg(connections));

    for (int t = 0; t < groups.size(); ++t) {
        BenchGroup* group = groups.at(t);
        QMetaObject::invokeMethod(group, [group] { delete group; }, Qt::BlockingQueuedConnection);
        threads.at(t)->quit();
        threads.at(t)->wait();
        delete threads.at(t);
    }
    run.signal(SIGTERM);
    const int exitCode = run.waitFinished(120000);
    func_Print(QStringLiteral("server exit code after SIGTERM: %1").arg(exitCode));
    const bool ok = accepted == connections && stillConnected == connections && exitCode == 0;
    if (!ok) {
        const QStringList log = run.logTexts();
        QStringList notable;
        for (const LogLine& line : run.log()) {
            if (line.tag != QLatin1String("INF"))
                notable << line.tag + QLatin1Char(' ') + line.text;
        }
        func_Print(QStringLiteral("warnings and errors of the server log:\n") + notable.mid(0, 40).join('\n'));
    }
    return ok ? 0 : 1;
}

#include "kr_server_bench.moc"
