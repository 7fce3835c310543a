#include "KR_OwnDatabase.h"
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
// database is one of this test's own (KR_OwnDatabase).
class tst_KR_DbRestart : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    KR_OwnDatabase var_Db{QStringLiteral("krrestart")};
    ServerRun var_Run;
    std::unique_ptr<TestPeer> var_Office;
    QString var_Lines;
    QString var_Storage;
    int var_Request = 0;

    QVariant value(const QString& pSql) { return var_Db.value(pSql); }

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
        QVERIFY(var_Db.startDemo());

        var_Run.instance = uniqueName(QStringLiteral("rs"));
        var_Run.database = var_Db.schema();
        var_Run.dbPort = var_Db.port();
        QVERIFY(var_Db.addInstance(var_Run.instance));
        QVERIFY(var_Db.exec(QStringLiteral("UPDATE module_settings SET `value` = '500' WHERE `key` = 'TIMERS/STOCK_THREAD/SlabStock';")));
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
        QVERIFY(var_Db.stop());
    }

    // The database stopped and started again under the running server,
    // whose feeder has not moved a program since its start and whose stock
    // import last met an empty storage file (its program writing it).
    void databaseRestarted()
    {
        const int logFrom = var_Run.log().size();
        const int storage2 = value(QStringLiteral("SELECT stock_2 FROM slabs WHERE sku = 'QZWHT20'")).toInt();
        QVERIFY(value(QStringLiteral("SELECT stock FROM slabs WHERE sku = 'QZWHT20'")).toInt() > storage2);
        QFile file(var_Storage);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QVERIFY(QFile::resize(var_Storage, 0));
        const QString empty = QStringLiteral("UPDATE STOCK - FILE {%1}: The file holds no stock lines; nothing imported").arg(var_Storage);
        QVERIFY2(var_Run.waitLogSince(logFrom, QRegularExpression(QRegularExpression::escape(empty))), qPrintable(var_Run.logText()));

        QVERIFY(var_Db.db({QStringLiteral("stop")}));
        QSaveFile out(var_Storage);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size() && out.commit());
        QVERIFY(setQuantity(30));
        QVERIFY(var_Db.start());
        QElapsedTimer clock;
        clock.start();
        plantWorks(clock, storage2 + 30);
    }
};

QTEST_GUILESS_MAIN(tst_KR_DbRestart)
#include "tst_KR_DbRestart.moc"
