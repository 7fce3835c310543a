#include "KR_ServerTestKit.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QTcpServer>

#include <algorithm>
#include <csignal>

using namespace KR_ServerTestKit;

// The database restarted under the running server of the demo plant (an
// update, a reboot): within a minute of its start a program goes to a saw's
// line and back, and a changed storage file reaches the slabs table. The
// database is one of this test's own, on a free port in a temporary folder,
// stopped by its recorded process id however the test ends.
class tst_KR_DbRestart : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    QString var_DbDir;
    QString var_Schema = QStringLiteral("krrestart");
    int var_DbPort = 0;
    ServerRun var_Run;
    std::unique_ptr<TestPeer> var_Office;
    QString var_Lines;
    QString var_Storage;
    int var_Request = 0;

    // scripts/db.sh pCommand on this test's database; its output to pOutput.
    bool db(const QStringList& pArguments, QString* pOutput = nullptr, int pTimeout = 180000)
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KR_DB_DIR"), var_DbDir);
        environment.insert(QStringLiteral("KR_DB_PORT"), QString::number(var_DbPort));
        environment.insert(QStringLiteral("KR_DB_NAME"), var_Schema);
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("bash"), QStringList{sourceDir() + QStringLiteral("/scripts/db.sh")} + pArguments);
        const bool done = script.waitForFinished(pTimeout) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
        if (pOutput)
            *pOutput = output;
        if (!done)
            qWarning().noquote() << "db.sh" << pArguments.join(' ') << output;
        return done;
    }

    // One statement on the schema through the database's own client; its
    // first value, or null.
    QVariant value(const QString& pSql)
    {
        QString output;
        if (!db({QStringLiteral("client"), QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"), pSql}, &output, 30000))
            return QVariant();
        const QString first = output.section(QLatin1Char('\n'), 0, 0);
        return first.isEmpty() ? QVariant() : QVariant(first);
    }
    bool exec(const QString& pSql) { return db({QStringLiteral("client"), QStringLiteral("-e"), pSql}, nullptr, 30000); }

    qint64 dbPid() const
    {
        QFile file(var_DbDir + QStringLiteral("/mysqld.pid"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

    // Whether pPid is a database of this test's folder.
    bool ours(qint64 pPid) const
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pPid));
        return pPid > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(QFile::encodeName(var_DbDir + QLatin1Char('/')));
    }

    // The database started, and a watcher that stops it by its process id
    // should this test end without doing so.
    bool startDb()
    {
        if (!db({QStringLiteral("start")}))
            return false;
        const qint64 pid = dbPid();
        if (!ours(pid))
            return false;
        const QString watch = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                             "if tr '\\0' ' ' < /proc/%2/cmdline 2>/dev/null | grep -qF -- '%3/'; then kill -TERM %2; fi")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(pid)
                                  .arg(var_DbDir);
        return QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), watch});
    }

    // Stops the database by its recorded process id and waits for its end.
    bool stopDb()
    {
        const qint64 pid = dbPid();
        if (!ours(pid))
            return true;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        return QTest::qWaitFor([&] { return !ours(pid); }, 60000);
    }

    // One move of QZWHT20_0002 (1025 to line 1, 1026 back from it): whether
    // it ended well; its answers to pAnswers.
    bool move(int pCommand, QList<QByteArray>* pAnswers)
    {
        pAnswers->clear();
        if (!var_Office->send(pCommand, "R" + QByteArray::number(++var_Request) + "|1|QZWHT20_0002"))
            return false;
        while (const auto frame = var_Office->nextOf(pCommand, 30000)) {
            pAnswers->append(frame->data);
            if (frame->data.split('|').size() == 3)
                return frame->data.endsWith("|1|")
                       && std::count_if(pAnswers->cbegin(), pAnswers->cend(),
                                        [](const QByteArray& pAnswer) { return pAnswer.endsWith("|QZWHT20_0002|1|"); })
                              == 1;
        }
        return false;
    }

    // The quantity of QZWHT20 in storage 1's file set to pQuantity.
    bool setQuantity(int pQuantity)
    {
        QFile file(var_Storage);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (QByteArray& line : lines) {
            QList<QByteArray> fields = line.split(';');
            if (fields.size() > 2 && fields.at(0) == "QZWHT20") {
                fields[1] = QByteArray::number(pQuantity);
                line = fields.join(';');
            }
        }
        QSaveFile out(var_Storage);
        return out.open(QIODevice::WriteOnly) && out.write(lines.join('\n')) >= 0 && out.commit();
    }

    // Within a minute of pStart: the program goes to line 1 and back, and
    // QZWHT20 in the slabs table holds pStock.
    void plantWorks(const QElapsedTimer& pStart, int pStock)
    {
        QList<QByteArray> toLine;
        QList<QByteArray> back;
        const bool moved = move(1025, &toLine)
                           && QFileInfo::exists(var_Lines + QStringLiteral("/line_1/QZWHT20_0002/QZWHT20_0002.Pgm"))
                           && move(1026, &back) && !QFileInfo::exists(var_Lines + QStringLiteral("/line_1/QZWHT20_0002"));
        const QString stock = QStringLiteral("SELECT stock FROM slabs WHERE sku = 'QZWHT20'");
        const bool stored = QTest::qWaitFor([&] { return value(stock).toInt() == pStock; },
                                            int(qMax<qint64>(1000, 60000 - pStart.elapsed())));
        QVERIFY2(moved, (toLine + back).join(' ').constData());
        const QStringList warnings = var_Run.logTexts().filter(QStringLiteral("UPDATE STOCK"));
        QVERIFY2(stored, qPrintable(QStringLiteral("stock %1; last: %2")
                                        .arg(value(stock).toString(), warnings.isEmpty() ? QString() : warnings.last())));
        QVERIFY2(pStart.elapsed() < 60000, qPrintable(QString::number(pStart.elapsed())));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        var_DbDir = var_Dir.filePath(QStringLiteral("db"));
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            var_DbPort = probe.serverPort();
        }
        QVERIFY(startDb());
        QVERIFY(db({QStringLiteral("demo")}));

        var_Run.instance = uniqueName(QStringLiteral("rs"));
        var_Run.database = var_Schema;
        var_Run.dbPort = var_DbPort;
        const QString instance = sqlText(var_Run.instance);
        QVERIFY(exec(QStringLiteral("INSERT INTO instances (name, listen_ip, listen_port, description) VALUES (%1, '127.0.0.1', 0, 'test');"
                                    "INSERT INTO instance_modules (instance, ord, module_name, database_name) VALUES (%1, 1, 'TovikQuenlow', %2);"
                                    "INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users;"
                                    "INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                    "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC';"
                                    "UPDATE module_settings SET `value` = '500' WHERE `key` = 'TIMERS/STOCK_THREAD/SlabStock';")
                         .arg(instance, sqlText(var_Schema))));
        var_Run.writeFiles();
        const QString network = var_Dir.filePath(QStringLiteral("network"));
        QProcess script;
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), network,
                                              var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"),
                                              binDir()});
        QVERIFY(script.waitForFinished(30000));
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
        var_Lines = network + QStringLiteral("/lines");
        var_Storage = network + QStringLiteral("/storage/Storage1.csv");

        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QStringLiteral("Thread 'Feeder' is running"))).isEmpty(),
                 qPrintable(var_Run.logText()));
        var_Office = std::make_unique<TestPeer>();
        const auto answer = var_Office->login(var_Run.port, var_Run.instance, QStringLiteral("office"));
        QVERIFY(answer && answer->command == 2);
        QVERIFY(var_Office->send(1022, "1"));
        const auto lock = var_Office->nextOf(1022);
        QVERIFY(lock && lock->data.startsWith("1|"));
    }

    void cleanupTestCase()
    {
        var_Office.reset();
        if (var_Run.isRunning()) {
            var_Run.signal(SIGTERM);
            QCOMPARE(var_Run.waitFinished(), 0);
        }
        QVERIFY(stopDb());
    }

    // The database stopped and started again under the running server,
    // whose feeder has not moved a program since its start and whose stock
    // import last met an empty storage file (its program writing it).
    void databaseRestarted()
    {
        const int storage2 = value(QStringLiteral("SELECT stock_2 FROM slabs WHERE sku = 'QZWHT20'")).toInt();
        QVERIFY(value(QStringLiteral("SELECT stock FROM slabs WHERE sku = 'QZWHT20'")).toInt() > storage2);
        QFile file(var_Storage);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QVERIFY(QFile::resize(var_Storage, 0));
        const QString empty = QStringLiteral("UPDATE STOCK - FILE {%1}: The file holds no stock lines; nothing imported").arg(var_Storage);
        QVERIFY2(var_Run.waitLogSince(0, QRegularExpression(QRegularExpression::escape(empty))), qPrintable(var_Run.logText()));

        QVERIFY(db({QStringLiteral("stop")}));
        QSaveFile out(var_Storage);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size() && out.commit());
        QVERIFY(setQuantity(30));
        QVERIFY(startDb());
        QElapsedTimer clock;
        clock.start();
        plantWorks(clock, storage2 + 30);
    }
};

QTEST_GUILESS_MAIN(tst_KR_DbRestart)
#include "tst_KR_DbRestart.moc"
