// The CNC terminal program against the server program and the demo plant:
// codes typed into a pseudo-terminal scanner reach the screen, which fetches
// the part's drawing and program from the server into the machine's local
// folders and writes the job list.

#include "KR_TerminalPlant.h"

#include <QDate>
#include <QDir>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace KR_TerminalPlant;

namespace
{
// Connections opened one after another from eight loopback addresses, in a
// thread of its own: pHeld of them open at a time (the oldest is closed for
// each new one), every pIdentifyEvery-th (none for 0) sending an identity of
// a version the server refuses; pPerSecond a second and at most var_Most in all, until
// stopped.
class ChurningFlood
{
public:
    static const int var_Most = 16000;

    ChurningFlood(quint16 pPort, int pHeld, int pIdentifyEvery, int pPerSecond)
        : var_PerSecond(pPerSecond),
          var_Thread([this, pPort, pHeld, pIdentifyEvery] { func_Run(pPort, pHeld, pIdentifyEvery); })
    {
    }
    ~ChurningFlood() { func_Stop(); }

    void func_Stop()
    {
        var_Stopped = true;
        if (var_Thread.joinable())
            var_Thread.join();
    }
    int func_Opened() const { return var_Opened; }
    bool func_Done() const { return var_Done; }

private:
    void func_Run(quint16 pPort, int pHeld, int pIdentifyEvery)
    {
        static const QByteArray identity("#0#fl|flood|%2|%3|1.0.0;");
        std::deque<int> held;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < var_Most && !var_Stopped; ++i) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(qint64(i) * 1000 / var_PerSecond));
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (socket < 0)
                break;
            sockaddr_in from = {};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7F000000u | quint32(20 + i % 8));
            sockaddr_in to = {};
            to.sin_family = AF_INET;
            to.sin_port = htons(pPort);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0
                || ::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
                ::close(socket);
                continue;
            }
            if (pIdentifyEvery > 0 && i % pIdentifyEvery == 0)
                (void)::send(socket, identity.constData(), size_t(identity.size()), MSG_NOSIGNAL);
            held.push_back(socket);
            ++var_Opened;
            if (int(held.size()) > pHeld) {
                ::close(held.front());
                held.pop_front();
            }
        }
        for (const int socket : held)
            ::close(socket);
        var_Done = true;
    }

    const int var_PerSecond;
    std::atomic<bool> var_Stopped{false};
    std::atomic<bool> var_Done{false};
    std::atomic<int> var_Opened{0};
    std::thread var_Thread;
};
} // namespace

class tst_TerminalPrograms : public QObject
{
    Q_OBJECT

    Plant var_Plant;
    // How often the server sums up what it does not log one by one.
    static const int var_LogPeriod = 3000;

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString local(const QString& pRelative) const { return var_Plant.network(QStringLiteral("terminals/cnc_1/") + pRelative); }
    QStringList localFiles(const QString& pFolder) const
    {
        return QDir(local(pFolder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The CNC terminal's sessions on the plant's schema; a part's lookup
    // opens one of its own and closes it at its end.
    int sessions()
    {
        return var_Plant.var_Schema
            .value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'kr_cnc' AND DB = '%1'")
                       .arg(var_Plant.var_Schema.name()))
            .toInt();
    }
    // What the terminal's sessions do, for a check of them that fails.
    QString sessionsText()
    {
        return var_Plant.var_Schema
            .value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', ID, COMMAND, TIME, STATE, INFO) SEPARATOR ' | ') "
                                  "FROM information_schema.PROCESSLIST WHERE USER = 'kr_cnc' AND DB = '%1'")
                       .arg(var_Plant.var_Schema.name()))
            .toString();
    }
    int scans(const QString& pOrder)
    {
        return var_Plant.var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM scan_log WHERE `order` = '%1'").arg(pOrder)).toInt();
    }

    // Scans pCode until the terminal's lookup has logged it for pOrder. The
    // terminal drops a code that comes while it still handles the one before
    // (its scanner is locked until that handling has returned, a moment
    // after the lookup's session closes), and nothing outside shows that
    // moment: a code that was dropped is scanned again, as an operator does.
    bool scanLogged(const QByteArray& pCode, const QString& pOrder)
    {
        const int before = scans(pOrder);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!var_Plant.scan(pCode))
                return false;
            if (QTest::qWaitFor([this, &pOrder, before]() { return scans(pOrder) > before; }, 20000))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // A connection cap of 84 for the flood, and its lines summed up
        // within a test's time.
        var_Plant.var_ServerFileLimit = 400;
        var_Plant.var_ServerLogPeriodMs = var_LogPeriod;
        QVERIFY2(var_Plant.setUp(&error), qPrintable(error));
        QVERIFY2(var_Plant.startTerminal(QStringLiteral("CNC"), QStringLiteral("tst_cnc"), &error), qPrintable(error));
    }

    // A demo part scanned: its drawing and program arrive in the local
    // folders and the job list names the program, ended with CR LF. A longer
    // program name that sorts first never stands in for the part's own.
    void scanFetchesDrawingAndProgram()
    {
        const QByteArray own = read(var_Plant.network(QStringLiteral("cnc/100240_A.nc")));
        QVERIFY(!own.isEmpty());
        {
            QFile other(var_Plant.network(QStringLiteral("cnc/100240_A-old.nc")));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("N10 ; another part\r\n");
        }
        const QString jobList = local(QStringLiteral("joblist/JobList.txt"));
        QVERIFY(var_Plant.scan("100240_A"));
        QTRY_VERIFY2_WITH_TIMEOUT(read(jobList) == QByteArray("100240_A.nc,1,20.0,1,0,1\r\n"),
                                  qPrintable(var_Plant.diagnostics()), 30000);
        QCOMPARE(read(local(QStringLiteral("prg/100240_A.nc"))), own);
        QCOMPARE(read(local(QStringLiteral("dxf/100240.A.dxf"))),
                 read(var_Plant.network(QStringLiteral("orders/%1/100240/100240.A.dxf")
                                            .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))))));
        QVERIFY(!QFile::exists(local(QStringLiteral("prg/100240_A-old.nc"))));
        QVERIFY2(!var_Plant.var_Terminal.errorText().contains(QStringLiteral("KR_MessageBox|")),
                 qPrintable(var_Plant.var_Terminal.errorText()));

        // The next part replaces the job list.
        QVERIFY(var_Plant.scan("100240_B"));
        QTRY_COMPARE_WITH_TIMEOUT(read(jobList), QByteArray("100240_B.nc,1,20.0,1,0,1\r\n"), 30000);
        QVERIFY(QFile::exists(local(QStringLiteral("prg/100240_B.nc"))));
    }

    // A code that matches no part changes no folder: the job list of the
    // part before stays; the terminal keeps running and the next scan works.
    void unknownCodeChangesNothing()
    {
        const QString jobList = local(QStringLiteral("joblist/JobList.txt"));
        const QByteArray before = read(jobList);
        QVERIFY(!before.isEmpty());
        const int idle = sessions();
        QVERIFY(var_Plant.scan("999999_Z"));
        // The lookup logs the scan.
        QTRY_COMPARE_WITH_TIMEOUT(scans(QStringLiteral("999999")), 1, 30000);
        QCOMPARE(read(jobList), before);
        // A code scanned while the terminal still handles the one before is
        // dropped (its scanner is locked meanwhile): the next code goes once
        // the lookup has closed its connection.
        QTRY_VERIFY2_WITH_TIMEOUT(sessions() <= idle, qPrintable(sessionsText()), 30000);
        QVERIFY(scanLogged("100241_A", QStringLiteral("100241")));
        QTRY_VERIFY2_WITH_TIMEOUT(read(jobList) == QByteArray("100241_A.nc,1,30.0,1,0,1\r\n"),
                                  qPrintable(read(jobList) + var_Plant.diagnostics()), 30000);
        QVERIFY(var_Plant.var_Terminal.isRunning());
    }

    // A server that answers late: a part is scanned, and the next part is
    // scanned before the server has answered the first. The first part's
    // drawing is dropped with a line in the terminal's log; the second part's
    // own drawing and program arrive, and the job list names its program.
    void lateAnswerOfAnEarlierScan()
    {
        for (const QString& folder : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("joblist")}) {
            for (const QString& file : localFiles(folder))
                QVERIFY(QFile::remove(local(folder + QLatin1Char('/') + file)));
        }
        const QString jobList = local(QStringLiteral("joblist/JobList.txt"));
        const ServerRun::Thaw thaw{var_Plant.var_Server.get()};
        const int idle = sessions();
        var_Plant.var_Server->signal(SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(var_Plant.var_Server->stopped(), 30000);
        QVERIFY(scanLogged("100241_A", QStringLiteral("100241")));
        QTRY_VERIFY2_WITH_TIMEOUT(sessions() <= idle, qPrintable(sessionsText()), 30000);
        QVERIFY(scanLogged("100240_B", QStringLiteral("100240")));
        var_Plant.var_Server->signal(SIGCONT);

        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(jobList), qPrintable(var_Plant.diagnostics()), 30000);
        QCOMPARE(read(jobList), QByteArray("100240_B.nc,1,20.0,1,0,1\r\n"));
        QCOMPARE(localFiles(QStringLiteral("prg")), QStringList{QStringLiteral("100240_B.nc")});
        QCOMPARE(read(local(QStringLiteral("prg/100240_B.nc"))), read(var_Plant.network(QStringLiteral("cnc/100240_B.nc"))));
        QCOMPARE(localFiles(QStringLiteral("dxf")), QStringList{QStringLiteral("100240.B.dxf")});
        const auto dropped = [this]() {
            return logTexts(var_Plant.terminalLogFolder(), QString()).filter(QStringLiteral("the file 100241.A.dxf was not asked for")).size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(dropped(), 1, 30000);
        QVERIFY2(!var_Plant.var_Terminal.errorText().contains(QStringLiteral("KR_MessageBox|")),
                 qPrintable(var_Plant.var_Terminal.errorText()));
    }

    // A churning flood writes a bounded number of lines to the server's log,
    // whether it holds the server at its connection cap or stays below it,
    // and at a rate well below a flood's: the closes of connections never
    // accepted and the refused identifications are counted and summed up
    // once a period (a short one here). The terminal, started again during
    // the flood, gets in, and its close is logged.
    void churningFloodLogsBoundedLines_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("identifyEvery");
        QTest::addColumn<int>("perSecond");
        QTest::newRow("past the cap, every other one identifies") << 150 << 2 << 400;
        QTest::newRow("below the cap, every one identifies") << 8 << 1 << 400;
        QTest::newRow("40 a second, none identifies") << 8 << 0 << 40;
    }
    void churningFloodLogsBoundedLines()
    {
        QFETCH(int, held);
        QFETCH(int, identifyEvery);
        QFETCH(int, perSecond);
        ServerRun& server = *var_Plant.var_Server;
        const int logAt = server.log().size();
        ChurningFlood flood(server.port, held, identifyEvery, perSecond);
        QTRY_VERIFY_WITH_TIMEOUT(flood.func_Opened() >= perSecond * 5 / 2, 20000);

        const QString terminal = QStringLiteral(" User: \\(\\d{5}\\) TERMINAL\\.* - tst_cnc\\.");
        var_Plant.var_Terminal.kill();
        QVERIFY2(server.waitLogSince(logAt, QRegularExpression(QStringLiteral("^  Closed") + terminal), nullptr, 20000),
                 "the terminal's close is not logged");
        QElapsedTimer timer;
        timer.start();
        QString error;
        QVERIFY2(var_Plant.startTerminal(QStringLiteral("CNC"), QStringLiteral("tst_cnc"), &error), qPrintable(error));
        QVERIFY2(server.waitLogSince(logAt, QRegularExpression(QStringLiteral("^Accepted") + terminal), nullptr, 20000),
                 qPrintable(var_Plant.diagnostics()));
        const qint64 gotIn = timer.elapsed();
        // The flood goes on for eight seconds at least.
        QTRY_VERIFY_WITH_TIMEOUT(flood.func_Opened() >= 8 * perSecond || flood.func_Done(), 30000);
        flood.func_Stop();
        const int opened = flood.func_Opened();

        // Its closes and refusals are counted: the first few of each kind
        // are logged, the others summed up (a refused connection's close
        // with its refusal).
        const QRegularExpression closed(QStringLiteral("^(\\d+) more (connections closed (before they were accepted|at the "
                                                       "connection limit)|identifications refused in the last)"));
        const QRegularExpression refused(QStringLiteral("^(\\d+) more identifications refused in the last \\d+ s, and their "
                                                        "connections closed, not logged one by one: Version Check Failed"));
        const auto summed = [](const QStringList& pLines, const QRegularExpression& pPattern) {
            int count = 0;
            for (const QString& line : pLines) {
                const auto match = pPattern.match(line);
                if (match.hasMatch())
                    count += match.captured(1).toInt();
            }
            return count;
        };
        const int refusedAtLeast = identifyEvery > 0 ? qMin(100, opened / identifyEvery / 4) : 0;
        QStringList lines;
        const bool summedUp = QTest::qWaitFor([&] {
            lines = server.logTexts().mid(logAt);
            return (summed(lines, closed) >= opened / 2 && summed(lines, refused) >= refusedAtLeast) || lines.size() > 100;
        }, 2 * var_LogPeriod + 40000);
        QVERIFY2(lines.size() <= 100, qPrintable(QStringLiteral("%1 lines for a flood of %2 connections, %3 refusal lines; "
                                                                "the middle one: %4")
                                                     .arg(lines.size())
                                                     .arg(opened)
                                                     .arg(lines.filter(QStringLiteral("Version Check Failed")).size())
                                                     .arg(lines.value(lines.size() / 2))));
        QVERIFY2(summedUp, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(gotIn < 20000, qPrintable(QString::number(gotIn)));
    }
};

QTEST_GUILESS_MAIN(tst_TerminalPrograms)
#include "tst_TerminalPrograms.moc"
