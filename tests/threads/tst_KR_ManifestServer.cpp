#include "KR_DbProxy.h"
#include "KR_OutsideFile.h"
#include "KR_OwnDatabase.h"
#include "KR_ServerTestKit.h"

#include <QScopeGuard>
#include <QSettings>

#include <sys/stat.h>

#include <functional>
#include <tuple>

using namespace KR_ServerTestKit;

// The manifest worker in a running server with the demo plant: CSV imports
// from the watched folder, failed and refused files, a file written slowly,
// a share that stops answering, reservations from two clients and while the
// database keeps them waiting, loses their connections, is stopped or refuses
// them, releases and the removal of a leaving person's reservations written
// once the database answers, requests of a megabyte, files waiting while the
// database is stopped, the update modes, and a server
// killed while an import waits on a row lock. The server reaches the
// database through a forwarder of the test's own, which stands for the
// database stopped and started again. The database is one of the test's own
// (KR_OwnDatabase), whose settings and accounts a test may change.
class tst_KR_ManifestServer : public QObject
{
    Q_OBJECT

    KR_OwnDatabase var_Db{QStringLiteral("krmanifest")};
    TestSchema var_Schema;
    std::unique_ptr<KR_DbProxy> var_Proxy;
    quint16 var_DbPort = 0;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Network;
    QDate var_Today;
    QString var_Folder;
    QString var_Staging;
    // While this file exists, the server's calls on a file whose name holds
    // var_SlowMark hang, as on a share that does not answer.
    QString var_Gate;
    QByteArray var_ZoneBefore;
    static constexpr const char* var_SlowMark = "slowshare";
    // Whether the server runs with framed values (framingOn).
    bool var_Framed = false;
    // The debounce delay the server runs with (debounce).
    int var_DebounceMs = 1000;
    // Where the server's log stood when the running test began.
    ServerRun::LogMark var_LogAt;

    // The texts of the log lines written since the running test began.
    QStringList testLog() const { return var_Run.logSince(var_LogAt); }

    static QString dmy(const QDate& pDate) { return pDate.toString(QStringLiteral("dd-MM-yyyy")); }
    static QByteArray ymd(const QDate& pDate) { return pDate.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(); }
    QString sqlDate(const QDate& pDate) const { return sqlText(QString::fromUtf8(ymd(pDate))); }

    // Logs in, trying again while the server still sees the user's previous
    // connection.
    std::unique_ptr<TestPeer> login(const QString& pUser)
    {
        std::unique_ptr<TestPeer> accepted;
        bool refused = false;
        (void)QTest::qWaitFor(
            [&] {
                auto peer = std::make_unique<TestPeer>();
                const auto answer = peer->login(var_Run.port, var_Instance, pUser);
                if (answer && answer->command == 2)
                    accepted = std::move(peer);
                else if (!answer || answer->command != 1 || !answer->data.contains("already connected"))
                    refused = true;
                return accepted || refused;
            },
            5000);
        return accepted;
    }

    // Reads past what the worker sent before this point (the journal reloads
    // of earlier connections' ends among it): the worker answers in order.
    static bool sync(TestPeer& pPeer)
    {
        return pPeer.send(1036) && pPeer.nextOf(1036).has_value();
    }

    // Frames of a peer until pCount frames of pCommand have come (or the time is up).
    static QList<Frame> until(TestPeer& pPeer, int pCommand, int pCount = 1, int pTimeout = 20000)
    {
        QList<Frame> frames;
        QElapsedTimer timer;
        timer.start();
        int seen = 0;
        while (seen < pCount && timer.elapsed() < pTimeout) {
            const auto frame = pPeer.next(pTimeout - static_cast<int>(timer.elapsed()));
            if (!frame)
                break;
            frames.append(*frame);
            if (frame->command == pCommand)
                ++seen;
        }
        return frames;
    }

    // Frames of a peer until pDone holds (or the time is up): what a scan
    // that writes nothing sends, which ends without a frame of its own.
    static QList<Frame> framesUntil(TestPeer& pPeer, const std::function<bool()>& pDone, int pTimeout = 30000)
    {
        QList<Frame> frames;
        QElapsedTimer timer;
        timer.start();
        while (!pDone() && timer.elapsed() < pTimeout) {
            if (const auto frame = pPeer.next(50))
                frames.append(*frame);
        }
        return frames;
    }

    static QList<QByteArray> dataOf(const QList<Frame>& pFrames, int pCommand)
    {
        QList<QByteArray> data;
        for (const Frame& frame : pFrames) {
            if (frame.command == pCommand)
                data.append(frame.data);
        }
        return data;
    }

    static QList<int> commands(const QList<Frame>& pFrames)
    {
        QList<int> list;
        for (const Frame& frame : pFrames)
            list.append(frame.command);
        return list;
    }

    // No frame of pCommand for a while: the debounce (1 s) and a margin that
    // a busy machine does not cross.
    static bool quiet(TestPeer& pPeer, int pCommand, int pTimeout = 4000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < pTimeout) {
            const auto frame = pPeer.next(pTimeout - static_cast<int>(timer.elapsed()));
            if (!frame)
                return true;
            if (frame->command == pCommand) {
                qWarning() << "unexpected frame" << frame->command << frame->data;
                return false;
            }
        }
        return true;
    }

    // Once the folder holds no file, waits until the folder worker has also
    // ended the scan that removed the last (and sent its reload, if any): a
    // mode command reaches that worker after the steps queued before it,
    // twice over for a step under way as it comes.
    bool scansOver(TestPeer& pPeer)
    {
        if (!QTest::qWaitFor([this] { return QDir(var_Folder).entryList(QDir::Files | QDir::System).isEmpty(); }, 30000))
            return false;
        for (int i = 0; i < 2; ++i) {
            if (!pPeer.send(1033, "0") || dataOf(until(pPeer, 1034), 1034) != QList<QByteArray>{"0"})
                return false;
        }
        return true;
    }

    // Writes the files beside the folder and moves them in at once.
    void drop(const QMap<QString, QByteArray>& pFiles, const QDateTime& pTime = QDateTime())
    {
        for (auto it = pFiles.cbegin(); it != pFiles.cend(); ++it) {
            QFile file(var_Staging + QLatin1Char('/') + it.key());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(it.value());
            QVERIFY(file.flush());
            if (pTime.isValid())
                QVERIFY(file.setFileTime(pTime, QFileDevice::FileModificationTime));
        }
        for (auto it = pFiles.cbegin(); it != pFiles.cend(); ++it)
            QVERIFY(QFile::rename(var_Staging + QLatin1Char('/') + it.key(), var_Folder + QLatin1Char('/') + it.key()));
    }

    // A manifest file: a title row and one line per order (type, order, colours, status).
    static QByteArray manifest(const QList<QStringList>& pOrders)
    {
        QByteArray text = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
        for (const QStringList& order : pOrders)
            text += QStringLiteral("P1;7;%1;%2;Someone;%3;%4\r\n").arg(order.value(0), order.value(1), order.value(2), order.value(3)).toUtf8();
        return text;
    }

    // Six orders as the order system writes them: pTitle (none when null)
    // first, then a line per order, pLineEnd ending each. The last order's
    // status is empty.
    static QByteArray sixOrders(const QByteArray& pTitle, const char* pPrefix, const QByteArray& pLineEnd)
    {
        QByteArray text = pTitle.isNull() ? QByteArray() : pTitle + "\r\n";
        const QList<QByteArray> lines{"P7;1;KITCHEN;%1;Harper;ARCTIC WHITE;PLANNED", "P7;1;UTILITY;%2;Lowe;NERO;RELEASED",
                                      "P7;2;ISLAND;%3;Quinn;CONCRETE GREY;NOT_IN_IFS",
                                      "P7;2;KITCHEN;%4;Reed;CALACATTA GOLD|NERO BLACK;RELEASED",
                                      "P7;3;VANITY;%5;Stone;NERO;PLANNED", "P7;3;KITCHEN;%6;Tate;ARCTIC WHITE;"};
        for (int i = 0; i < lines.size(); ++i)
            text += QByteArray(lines.at(i)).replace("%" + QByteArray::number(i + 1), pPrefix + QByteArray::number(i + 1))
                    + pLineEnd + "\r\n";
        return text;
    }
    // The statuses the six orders store, from order pFirst on: as written
    // (an empty one is PLANNED), or PLANNED for all.
    static QString sixStatuses(const char* pPrefix, int pFirst = 1, bool pAllPlanned = false)
    {
        const QStringList written{QStringLiteral("PLANNED"), QStringLiteral("RELEASED"), QStringLiteral("NOT_IN_IFS"),
                                  QStringLiteral("RELEASED"), QStringLiteral("PLANNED"), QStringLiteral("PLANNED")};
        QStringList orders;
        for (int i = pFirst - 1; i < written.size(); ++i)
            orders.append(QLatin1String(pPrefix) + QString::number(i + 1) + QLatin1Char('/')
                          + (pAllPlanned ? QStringLiteral("PLANNED") : written.at(i)));
        return orders.join(QLatin1Char(','));
    }

    // The orders of a date afterwards, KEEP1 stored before: KEEP1 and the six
    // orders, none removed.
    static QString sixStored(const char* pPrefix)
    {
        QStringList orders{QStringLiteral("KEEP11")};
        for (int i = 1; i <= 6; ++i)
            orders.append(QLatin1String(pPrefix) + QString::number(i) + QLatin1Char('0'));
        return orders.join(QLatin1Char(','));
    }

    // pText as a writer that frames every cell writes it.
    static QByteArray framedCells(const QByteArray& pText)
    {
        QByteArray text;
        for (const QByteArray& line : pText.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            QList<QByteArray> cells = line.trimmed().split(';');
            for (QByteArray& cell : cells)
                cell = '"' + cell + '"';
            text += cells.join(';') + "\r\n";
        }
        return text;
    }

    // Starts the server with the manifest folder as a share that can stop
    // answering (the calls of the server's own process, through a preloaded
    // library).
    bool startServer()
    {
        const QByteArray preloadBefore = qgetenv("LD_PRELOAD");
        const QByteArray asanBefore = qgetenv("ASAN_OPTIONS");
        qputenv("LD_PRELOAD", QByteArray(KR_SLOW_SHARE) + (preloadBefore.isEmpty() ? QByteArray() : " " + preloadBefore));
        qputenv("ASAN_OPTIONS", asanBefore + (asanBefore.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
        qputenv("KR_TEST_SLOW_MARK", var_SlowMark);
        qputenv("KR_TEST_SLOW_GATE", QFile::encodeName(var_Gate));
        const bool started = var_Run.start();
        for (const auto& [name, before] : {std::pair{"LD_PRELOAD", preloadBefore}, std::pair{"ASAN_OPTIONS", asanBefore}}) {
            if (before.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, before);
        }
        qunsetenv("KR_TEST_SLOW_MARK");
        qunsetenv("KR_TEST_SLOW_GATE");
        return started;
    }

    // Starts the server again once it has ended, and talks to it on the
    // port it listens on now.
    void startAgain()
    {
        const int starts = var_Run.listeningPorts().size();
        QVERIFY(startServer());
        QTRY_VERIFY_WITH_TIMEOUT(var_Run.listeningPorts().size() > starts, 30000);
        var_Run.port = var_Run.listeningPorts().last();
    }

    // Starts the server again with framed values for both kinds, once.
    void framingOn()
    {
        if (var_Framed)
            return;
        restartWith({QStringLiteral("MANIFEST/IMPORT_CSV/ValueIsFramed"), QStringLiteral("MANIFEST/REWORKS_CSV/ValueIsFramed")},
                    QStringLiteral("true"));
        var_Framed = !QTest::currentTestFailed();
    }

    // The server runs with a debounce delay of pMs (started again when it
    // runs with another): a long one leaves a test time to write a file
    // slowly, a short one gets a dropped file imported and removed at once.
    void debounce(int pMs)
    {
        if (var_DebounceMs == pMs)
            return;
        restartWith({QStringLiteral("TIMERS/MANIFEST_THREAD/ManifestCsv")}, QString::number(pMs));
        var_DebounceMs = QTest::currentTestFailed() ? -1 : pMs;
    }

    // Sets each of pKeys to pValue and starts the server again.
    void restartWith(const QStringList& pKeys, const QString& pValue)
    {
        for (const QString& key : pKeys)
            QVERIFY(var_Schema.exec(QStringLiteral("REPLACE INTO module_settings (`key`, `value`) VALUES (%1, %2)")
                                        .arg(sqlText(key), sqlText(pValue))));
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        startAgain();
    }

    static QByteArray reworkTitle() { return "ID;ORDER;TYPE;PART;A;B;C;D;E;F;G;H;I;MANIFEST;J;REQUESTED;PROGRAMMED\r\n"; }

    // A rework line: order, part, manifest date (dd/MM/yyyy), program time.
    static QByteArray rework(const QString& pOrder, const QString& pPart, const QString& pDate, const QString& pProgrammed)
    {
        QStringList fields(17, QStringLiteral("x"));
        fields[1] = pOrder;
        fields[3] = pPart;
        fields[13] = pDate;
        fields[15] = QStringLiteral("01/01/2026 10:00");
        fields[16] = pProgrammed;
        return fields.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }

    // The demo plant's rework list (scripts/demo-network.sh): its title and
    // a line for 100240 A and 100241 S1 (programmed), dated pDate.
    static QByteArray demoReworks(const QString& pDate)
    {
        QByteArray text = reworkTitle();
        for (const auto& [order, part, programmed] :
             {std::tuple{"100240", "A", QString()}, std::tuple{"100241", "S1", pDate + QStringLiteral(" 09:30")}})
            text += QStringLiteral("RW;%1;WORKTOP;%2;x;x;x;x;x;x;x;x;x;%3;x;%3 08:00;%4\r\n")
                        .arg(QLatin1String(order), QLatin1String(part), pDate, programmed)
                        .toUtf8();
        return text;
    }

    int count(const QString& pSql) { return var_Schema.value(pSql).toInt(); }

    // The database away from the server as when it is stopped: its sessions
    // end and no connection can be made; back on the same port.
    void stopDatabase() { var_Proxy->stop(); }
    bool databaseBack() { return var_Proxy->port() == var_DbPort || var_Proxy->listen(var_DbPort); }

    // Whether a statement of the server like pLike runs (waiting on a row
    // that the connection pHolder holds).
    bool statementRuns(const QString& pLike, qint64 pHolder)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = %1 AND COMMAND <> 'Sleep' "
                                    "AND INFO LIKE %2 AND ID <> CONNECTION_ID() AND ID <> %3")
                         .arg(sqlText(var_Schema.name()), sqlText(pLike))
                         .arg(pHolder))
               > 0;
    }
    // An order of pDate with a part to nest (none when pPart is empty).
    void addOrder(const QDate& pDate, const QString& pOrder, const QString& pPart)
    {
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT IGNORE INTO manifests (manifest) VALUES (%1)").arg(sqlDate(pDate))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT IGNORE INTO orders (manifest, `order`, type) VALUES (%1, %2, 'KITCHEN')")
                                    .arg(sqlDate(pDate), sqlText(pOrder))));
        if (!pPart.isEmpty())
            QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO order_parts (order_id, part) SELECT id, %1 FROM orders "
                                                   "WHERE manifest = %2 AND `order` = %3")
                                        .arg(sqlText(pPart), sqlDate(pDate), sqlText(pOrder))));
    }
    // The lines the server wrote from pFrom on that start with pStart.
    QStringList logStarting(int pFrom, const QString& pStart) const
    {
        QStringList lines;
        for (const QString& line : var_Run.logTexts().mid(pFrom)) {
            if (line.startsWith(pStart))
                lines.append(line);
        }
        return lines;
    }

    // The manifests row of a date held in an open transaction of a connection
    // of the test's own: a file's import of that date waits on it from its
    // first statement. Rolled back at the end of the scope too, so that a
    // check failing while the row is held does not leave the lock to the
    // schema's drop at exit, which would wait on it for good.
    struct RowHold
    {
        QSqlDatabase var_Database;
        qint64 var_Id = -1; // the holder's connection
        ~RowHold()
        {
            if (var_Database.isOpen()) {
                QSqlQuery(var_Database).exec(QStringLiteral("ROLLBACK"));
                var_Database.close();
            }
        }
        // Ends the transaction; false when the rollback fails.
        bool release()
        {
            const bool rolledBack = QSqlQuery(var_Database).exec(QStringLiteral("ROLLBACK"));
            var_Database.close();
            return rolledBack;
        }
    };
    bool holdManifest(const QDate& pDate, RowHold* pHold, QString* pError)
    {
        pHold->var_Database = KR_TestDb::open(QStringLiteral("locker"), var_Schema.name(), pError);
        QSqlQuery query(pHold->var_Database);
        if (!pHold->var_Database.isOpen() || !query.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !query.next())
            return false;
        pHold->var_Id = query.value(0).toLongLong();
        return query.exec(QStringLiteral("START TRANSACTION"))
               && query.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(pDate)));
    }
    // An import's statement waits on the row held. The holder's own INSERT
    // may still be listed for a moment after it has answered: not counted.
    bool importWaits(const RowHold& pHold)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                    "WHERE DB = %1 AND INFO LIKE 'INSERT INTO manifests%' AND ID <> %2")
                         .arg(sqlText(var_Schema.name()))
                         .arg(pHold.var_Id))
               > 0;
    }

    // Rows of a table of files that importOne checks, each with a date of
    // its own (a name with %1 takes it as dd-MM-yyyy).
    struct ImportRows
    {
        QDate var_Date;
        void operator()(const char* pTag, const QString& pName, const QByteArray& pContent, const QString& pOutcome,
                        const QString& pOrders, const QString& pReworks = QString(), const QString& pStatuses = QString())
        {
            const QDate date = var_Date;
            var_Date = var_Date.addDays(1);
            const QString name = pName.contains(QLatin1String("%1")) ? pName.arg(dmy(date)) : pName;
            QTest::newRow(pTag) << date << name << pContent << pOutcome << pOrders << pReworks << pStatuses;
        }
    };
    // The table's columns; its rows' dates from pFirstDay days on.
    ImportRows importRows(int pFirstDay) const
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("outcome"); // "imported", "held" or the refusal logged
        QTest::addColumn<QString>("orders");  // the date's orders afterwards (KEEP1 stored before)
        QTest::addColumn<QString>("reworks"); // the rework marks afterwards; empty: as before
        QTest::addColumn<QString>("statuses"); // order/status of the date's new orders; empty: not compared
        return ImportRows{var_Today.addDays(pFirstDay)};
    }

    // Drops the file of the current row for its date, where an order KEEP1
    // and a rework mark stand, and checks what came of it.
    void importRow()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, outcome);
        QFETCH(QString, orders);
        QFETCH(QString, reworks);
        QFETCH(QString, statuses);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'KEEP1')").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE FROM reworks")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO reworks (part_id) SELECT MIN(id) FROM order_parts")));
        const QString marks = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.manifest, '/', o.`order`, '/', p.part) "
                                             "ORDER BY o.manifest, o.`order`, p.part) FROM reworks r "
                                             "JOIN order_parts p ON p.id = r.part_id JOIN orders o ON o.id = p.order_id");
        const QString marksBefore = var_Schema.value(marks).toString();
        QVERIFY(!marksBefore.isEmpty());
        const QString stored = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed) ORDER BY `order`) FROM orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        const QString path = var_Folder + QLatin1Char('/') + name;
        const QString failed = var_Folder + QStringLiteral("/failed/") + name;
        QVERIFY(!QFileInfo::exists(failed));

        drop({{name, content}});
        // A file imported: up to the reload that ends its scan. A file held or
        // refused writes nothing, and no client reloads for it: up to the
        // line that says so.
        const QString heldLine =
            QStringLiteral("The manifest csv file {%1} lists no order: nothing imported. It is read again once it changes.").arg(path);
        const QString movedLine = QStringLiteral("The csv file {%1} wasn't imported. It has been moved to {%2}.").arg(path, failed);
        QList<Frame> frames;
        if (outcome == QLatin1String("imported")) {
            frames = until(*olivia, 1039);
            QCOMPARE(commands(frames).count(1039), 1);
        } else {
            frames = framesUntil(*olivia, [&] { return testLog().contains(outcome == QLatin1String("held") ? heldLine : movedLine); });
        }
        const int announced = int(dataOf(frames, 1002).size() + dataOf(frames, 1003).size());
        const QStringList log = testLog();
        if (outcome == QLatin1String("imported")) {
            QCOMPARE(announced, 1);
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), 30000);
            QVERIFY(!QFileInfo::exists(failed));
        } else if (outcome == QLatin1String("held")) {
            QCOMPARE(announced, 0);
            QVERIFY2(log.contains(heldLine), qPrintable(var_Run.logText()));
            QVERIFY(!QFileInfo::exists(failed));
            QVERIFY(QFile::remove(path));
        } else {
            QCOMPARE(announced, 0);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(QFileInfo(failed).isFile());
            QVERIFY2(log.contains(QStringLiteral("The csv file {%1} %2").arg(path, outcome)), qPrintable(var_Run.logText()));
            QVERIFY(log.contains(movedLine));
        }
        QCOMPARE(var_Schema.value(stored).toString(), orders);
        QCOMPARE(var_Schema.value(marks).toString(), reworks.isEmpty() ? marksBefore : reworks);
        if (!statuses.isEmpty())
            QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, '/', status) ORDER BY `order`) "
                                                     "FROM orders WHERE manifest = %1 AND `order` <> 'KEEP1'")
                                          .arg(sqlDate(date)))
                         .toString(),
                     statuses);
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Network.isValid());
        QVERIFY(var_Db.isValid() && var_Db.start() && var_Db.useForTests());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krmanifest_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Today = var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate();
        QVERIFY(var_Today.isValid());
        // The debounce leaves the test time to write a file slowly; files
        // above 1 MB are refused.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE module_settings SET `value` = '1000' "
                                               "WHERE `key` = 'TIMERS/MANIFEST_THREAD/ManifestCsv'")));
        QVERIFY(var_Schema.exec(QStringLiteral("REPLACE INTO module_settings (`key`, `value`) "
                                               "VALUES ('LIMITS/IMPORT_FILES/MaxSizeMB', '1')")));

        var_Instance = uniqueName(QStringLiteral("mf"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        QVERIFY(var_Schema.addUser(QStringLiteral("ben"), QStringLiteral("CLIENT"), var_Instance, QStringLiteral("Ben Baker")));

        var_Folder = var_Network.filePath(QStringLiteral("manifests"));
        var_Staging = var_Network.filePath(QStringLiteral("staging"));
        QVERIFY(QDir().mkpath(var_Folder) && QDir().mkpath(var_Staging));

        var_Proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(var_Proxy->listen());
        var_DbPort = var_Proxy->port();
        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.dbHost = QStringLiteral("127.0.0.1");
        var_Run.dbPort = var_DbPort;
        // Repeated failures are summed up every few seconds.
        var_Run.logPeriodMs = 3000;
        var_Run.writeFiles();
        QSettings ini(var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("MODE_MANIFEST/Folder/CSV"), var_Folder);
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);
        // File times travel in UTC whatever the server's zone.
        var_ZoneBefore = qgetenv("TZ");
        qputenv("TZ", "XST-05:30");
        var_Gate = var_Network.filePath(QStringLiteral("share-gate"));
        const bool started = startServer();
        QVERIFY(started);
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
    }

    void cleanupTestCase()
    {
        const auto stopDb = qScopeGuard([this] { var_Schema.drop(); var_Db.stop(); });
        if (!var_Run.isRunning())
            return;
        var_LogAt = var_Run.logMark();
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        QVERIFY2(testLog().contains(QStringLiteral("\tThread 'Manifest' has been stopped.")), qPrintable(var_Run.logText()));
        QVERIFY2(!testLog().join(QLatin1Char('\n')).contains(QStringLiteral("still in use")), qPrintable(var_Run.logText()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity")), 0);
    }

    void init() { var_LogAt = var_Run.logMark(); }

    // Three manifests and a rework file dropped at once: one scan in name
    // order, 1002/1003 to every client, orders added and missing ones marked
    // removed, the file time in UTC, reworks replaced, the files deleted.
    void imports()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QList<QDate> dates{var_Today.addDays(10), var_Today.addDays(11), var_Today.addDays(12)};
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(dates[0]))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`, type) VALUES (%1, 'OLD1', 'KITCHEN')")
                                    .arg(sqlDate(dates[0]))));

        QMap<QString, QByteArray> files;
        QMap<QString, QByteArray> expected; // file name -> 1002's date
        for (int i = 0; i < dates.size(); ++i) {
            const QString name = dmy(dates[i]) + QStringLiteral(" ManifestQuartz.csv");
            const QString order = QStringLiteral("M%1").arg(i + 1);
            files.insert(name, manifest({{QStringLiteral("KITCHEN"), order, QStringLiteral("ARCTIC WHITE|NERO"), QStringLiteral("RELEASED")},
                                         {QStringLiteral("UTILITY"), QString(), QStringLiteral("X"), QStringLiteral("PLANNED")},
                                         {QStringLiteral("ISLAND"), order + QStringLiteral("B"), QString(), QString()}}));
            expected.insert(name, ymd(dates[i]));
        }
        const QString today = var_Today.toString(QStringLiteral("dd/MM/yyyy"));
        files.insert(QStringLiteral("ManifestQuartz Reworks.csv"),
                     reworkTitle() + rework(QStringLiteral("100240"), QStringLiteral("A"), today, QString())
                         + rework(QStringLiteral("100240"), QStringLiteral("U1"), today, QStringLiteral("02/01/2026 11:00"))
                         + rework(QStringLiteral("999999"), QStringLiteral("A"), today, QString())
                         + rework(QStringLiteral("100241"), QStringLiteral("a"), today, QString()));
        const QDateTime fileTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        drop(files, fileTime);

        for (TestPeer* peer : {olivia.get(), ben.get()}) {
            QList<Frame> frames = until(*peer, 1039);
            // The first test's peers may have logged in before the folder
            // worker's start-up scan of the empty folder ended: its reload
            // comes first.
            if (!commands(frames).contains(1002) && commands(frames).count(1039) == 1)
                frames = until(*peer, 1039);
            const QList<int> seen = commands(frames);
            QCOMPARE(seen.count(1002), 3);
            QCOMPARE(seen.count(1003), 1);
            QCOMPARE(seen.count(1039), 1);
            QVERIFY(seen.lastIndexOf(1002) < seen.indexOf(1003));
            QList<QByteArray> manifestDates;
            static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\|\\d{4}-\\d\\d-\\d\\d$"));
            for (const QByteArray& data : dataOf(frames, 1002)) {
                QVERIFY2(shape.match(QString::fromUtf8(data)).hasMatch(), data.constData());
                manifestDates.append(data.split('|').last());
            }
            QCOMPARE(manifestDates, expected.values()); // name order
        }
        // One scan for the burst: no further scan follows (the same frames
        // go to both).
        QVERIFY(quiet(*olivia, 1039));
        QVERIFY(quiet(*ben, 1039, 200));
        QCOMPARE(QDir(var_Folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1 AND removed = 0").arg(sqlDate(dates[0]))), 2);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT CONCAT(type, '/', minix_colours, '/', status) FROM orders "
                                                 "WHERE manifest = %1 AND `order` = 'M1'").arg(sqlDate(dates[0]))).toString(),
                 QStringLiteral("KITCHEN/ARCTIC WHITE|NERO/RELEASED"));
        QCOMPARE(count(QStringLiteral("SELECT removed FROM orders WHERE manifest = %1 AND `order` = 'OLD1'").arg(sqlDate(dates[0]))), 1);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT DATE_FORMAT(csv_time, '%Y-%m-%d %H:%i:%s') FROM manifests WHERE manifest = %1")
                                      .arg(sqlDate(dates[2]))).toString(),
                 QStringLiteral("2026-01-02 03:04:05"));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT DATE_FORMAT(csv_time, '%Y-%m-%d %H:%i:%s') FROM reworks_sync WHERE id = 1"))
                     .toString(),
                 QStringLiteral("2026-01-02 03:04:05"));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.`order`, '/', p.part) ORDER BY o.`order`, p.part) "
                                                 "FROM reworks r JOIN order_parts p ON p.id = r.part_id "
                                                 "JOIN orders o ON o.id = p.order_id")).toString(),
                 QStringLiteral("100240/A,100241/A"));
    }

    // The rework list marks exactly the parts that the per-line procedure
    // marks for the same lines: unknown orders and parts, parts not nested
    // or removed, programmed lines, bad dates and empty orders mark nothing.
    void reworksAsPerLine()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate yesterday = var_Today.addDays(-1);
        const QString today = var_Today.toString(QStringLiteral("dd/MM/yyyy"));
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE order_parts p JOIN orders o ON o.id = p.order_id SET p.removed = 1 "
                                               "WHERE o.manifest = %1 AND o.`order` = '100240' AND p.part = 'U2'")
                                    .arg(sqlDate(var_Today))));
        const auto restore = qScopeGuard([&] {
            var_Schema.exec(QStringLiteral("UPDATE order_parts p JOIN orders o ON o.id = p.order_id SET p.removed = 0 "
                                           "WHERE o.manifest = %1 AND o.`order` = '100240' AND p.part = 'U2'")
                                .arg(sqlDate(var_Today)));
        });
        // order, part, date: the lines the import passes to the database.
        const QList<QStringList> marked{{QStringLiteral("100240"), QStringLiteral("B"), today},
                                        {QStringLiteral(" 100240 "), QStringLiteral(" u1 "), today},
                                        {QStringLiteral("100240"), QStringLiteral("U2"), today},
                                        {QStringLiteral("100242"), QStringLiteral("A"), today},
                                        {QStringLiteral("100243"), QStringLiteral("A"), today},
                                        {QStringLiteral("100231"), QStringLiteral("A"), today},
                                        {QStringLiteral("100231"), QStringLiteral("A"), yesterday.toString(QStringLiteral("dd/MM/yyyy"))},
                                        {QStringLiteral("100240"), QStringLiteral("ZZ"), today},
                                        {QStringLiteral("100240"), QString(), today},
                                        {QStringLiteral("100240"), QStringLiteral("B"), today}};
        QByteArray file = reworkTitle();
        for (const QStringList& line : marked)
            file += rework(line.at(0), line.at(1), line.at(2), QString());
        file += rework(QStringLiteral("100241"), QStringLiteral("S1"), today, QStringLiteral("02/01/2026 11:00"))
                + rework(QStringLiteral("100241"), QStringLiteral("S1"), QStringLiteral("31/02/2026"), QString())
                + rework(QString(), QStringLiteral("S1"), today, QString());

        // What the per-line procedure marks for those lines.
        const QString marks = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.manifest, '/', o.`order`, '/', p.part) "
                                             "ORDER BY o.manifest, o.`order`, p.part) FROM reworks r "
                                             "JOIN order_parts p ON p.id = r.part_id JOIN orders o ON o.id = p.order_id");
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE FROM reworks")));
        for (const QStringList& line : marked) {
            const QDate date = QDate::fromString(line.at(2), QStringLiteral("dd/MM/yyyy"));
            QString error;
            if (!var_Schema.exec(QStringLiteral("CALL proc_Manifest_SetAsRework(%1, %2, %3)")
                                     .arg(sqlDate(date), sqlText(line.at(0).trimmed()), sqlText(line.at(1).trimmed())),
                                 &error))
                QVERIFY2(error.contains(QLatin1String("MyError_")), qPrintable(error));
        }
        const QString perLine = var_Schema.value(marks).toString();
        QCOMPARE(perLine, QStringLiteral("%1/100231/A,%2/100240/B,%2/100240/U1")
                              .arg(QString::fromUtf8(ymd(yesterday)), QString::fromUtf8(ymd(var_Today))));

        QVERIFY(var_Schema.exec(QStringLiteral("INSERT IGNORE INTO reworks (part_id) SELECT MIN(id) FROM order_parts")));
        drop({{QStringLiteral("ManifestQuartz Reworks.csv"), file}});
        // Up to the reload that ends the scan, so that no frame of this scan
        // reaches the next test's peer.
        QVERIFY(!dataOf(until(*olivia, 1039), 1003).isEmpty());
        QCOMPARE(var_Schema.value(marks).toString(), perLine);
    }

    // A statement failing half-way leaves the database as it was; the file
    // goes to the failed folder (a second time with a time suffix) and no
    // 1002 is sent.
    void failedFile()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(20);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'EXIST1')").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE TRIGGER test_refuse_order BEFORE INSERT ON orders FOR EACH ROW "
                                               "BEGIN IF NEW.`order` = 'REFUSE' THEN "
                                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Refused'; END IF; END")));
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        const QByteArray content = manifest({{QStringLiteral("KITCHEN"), QStringLiteral("X1"), QStringLiteral("A"), QStringLiteral("PLANNED")},
                                             {QStringLiteral("KITCHEN"), QStringLiteral("REFUSE"), QStringLiteral("A"), QStringLiteral("PLANNED")},
                                             {QStringLiteral("KITCHEN"), QStringLiteral("X2"), QStringLiteral("A"), QStringLiteral("PLANNED")}});
        const QDir failedFolder(var_Folder + QStringLiteral("/failed"));
        for (int round = 1; round <= 2; ++round) {
            drop({{name, content}});
            const QList<Frame> frames = framesUntil(*olivia, [&] { return failedFolder.entryList(QDir::Files).size() == round; });
            QCOMPARE(commands(frames).count(1002), 0);
            QCOMPARE(QDir(var_Folder).entryList(QDir::Files), QStringList());
            const QStringList failed = QDir(var_Folder + QStringLiteral("/failed")).entryList(QDir::Files, QDir::Name);
            QCOMPARE(failed.size(), round);
            QVERIFY(failed.contains(name));
        }
        QVERIFY(var_Schema.exec(QStringLiteral("DROP TRIGGER test_refuse_order")));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed)) FROM orders WHERE manifest = %1")
                                      .arg(sqlDate(date))).toString(),
                 QStringLiteral("EXIST10"));
        QVERIFY(var_Schema.value(QStringLiteral("SELECT csv_time FROM manifests WHERE manifest = %1").arg(sqlDate(date))).isNull());
        QVERIFY(testLog().join(QLatin1Char('\n')).contains(QStringLiteral("Manifest data save failed. Detail: Refused")));
        QVERIFY(testLog().join(QLatin1Char('\n')).contains(QStringLiteral("wasn't imported. It has been moved to")));
    }

    // Files named as neither kind, or that may not be read, go to the failed
    // folder with a log line each and change nothing; a link goes there as
    // the link, a FIFO as the FIFO.
    void refusedFiles()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(25);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'KEEP1')").arg(sqlDate(date))));
        const QString state = QStringLiteral(
            "SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CONCAT(`order`, removed) ORDER BY `order`) FROM orders WHERE manifest = %1), "
            "(SELECT COALESCE(csv_time, 'none') FROM manifests WHERE manifest = %1), "
            "(SELECT GROUP_CONCAT(part_id ORDER BY part_id) FROM reworks), (SELECT COALESCE(MAX(csv_time), 'none') FROM reworks_sync WHERE id = 1))")
                                  .arg(sqlDate(date));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT IGNORE INTO reworks (part_id) SELECT MIN(id) FROM order_parts")));
        const QString before = var_Schema.value(state).toString();
        QVERIFY2(before.startsWith(QStringLiteral("KEEP10/none/")) && before.count(QLatin1Char('/')) == 3, qPrintable(before));

        // A manifest that would mark KEEP1 removed, and one that would clear every rework mark.
        const QByteArray listing = manifest({{QStringLiteral("KITCHEN"), QStringLiteral("NEW1"), QStringLiteral("A"), QStringLiteral("PLANNED")}});
        const QString dated = dmy(date) + QStringLiteral(" ManifestQuartz ");
        const QString unnamed = QStringLiteral("is named neither as a manifest of a date nor as the reworks.");
        const QString linkedOut = QStringLiteral("isn't readable. Details: The file links out of its folder, to {");
        // A file outside whose path is longer than a log line may name.
        QString far = var_Network.filePath(QStringLiteral("far"));
        for (int i = 0; far.size() <= 2400; ++i)
            far += QLatin1Char('/') + QString(200, QLatin1Char('a' + i));
        QVERIFY(QDir().mkpath(far));
        far += QStringLiteral("/listing.csv");
        QFile farFile(far);
        QVERIFY(farFile.open(QIODevice::WriteOnly) && farFile.write(listing) == listing.size());
        farFile.close();
        const struct
        {
            QString name;
            QByteArray content;
            QString linkTo; // a symbolic link instead of content; "|fifo": a FIFO
            QString reason;
        } cases[] = {
            {QStringLiteral("32-13-2026 ManifestQuartz.csv"), listing, {}, unnamed},
            {QStringLiteral("manifestquartz.csv"), reworkTitle(), {}, unnamed},
            {QString(230, QLatin1Char('x')) + QStringLiteral(" ManifestQuartz.csv"), listing, {}, unnamed},
            {QStringLiteral("ManifestQuartz empty.csv"), QByteArray(), {}, QStringLiteral("has no title line.")},
            {dated + QStringLiteral("big.csv"), listing + QByteArray(1024 * 1024, '\n'), {},
             QStringLiteral("more than the limit of 1048576 bytes.")},
            {dated + QStringLiteral("hostname.csv"), {}, QStringLiteral("/etc/hostname"), linkedOut},
            {dated + QStringLiteral("zero.csv"), {}, QStringLiteral("/dev/zero"), linkedOut},
            {dated + QStringLiteral("far.csv"), {}, far, linkedOut},
            {dated + QStringLiteral("dangling.csv"), {}, var_Folder + QStringLiteral("/gone.csv"),
             QStringLiteral("isn't readable. Details: The file links to nothing that exists.")},
            {dated + QStringLiteral("fifo.csv"), {}, QStringLiteral("|fifo"),
             QStringLiteral("isn't readable. Details: The file is not a regular file: it is a FIFO.")},
        };
        QMap<QString, QByteArray> files;
        for (const auto& item : cases) {
            QCOMPARE(item.name.size() <= 249, true);
            if (item.linkTo.isEmpty())
                files.insert(item.name, item.content);
        }
        drop(files);
        for (const auto& item : cases) {
            const QString path = var_Folder + QLatin1Char('/') + item.name;
            if (item.linkTo == QLatin1String("|fifo"))
                QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            else if (!item.linkTo.isEmpty())
                QVERIFY(QFile::link(item.linkTo, path));
        }

        // Up to every file's line saying where it went.
        const QList<int> seen = commands(framesUntil(
            *olivia,
            [&] { return testLog().filter(QStringLiteral("wasn't imported. It has been moved to")).size() >= int(std::size(cases)); },
            60000));
        QCOMPARE(QDir(var_Folder).entryList(QDir::Files | QDir::System), QStringList());
        QCOMPARE(seen.count(1002) + seen.count(1003), 0);
        const QStringList log = testLog();
        for (const auto& item : cases) {
            const QString path = var_Folder + QLatin1Char('/') + item.name;
            const QFileInfo failed(var_Folder + QStringLiteral("/failed/") + item.name);
            struct stat entry = {};
            if (item.linkTo == QLatin1String("|fifo"))
                QVERIFY2(::lstat(QFile::encodeName(failed.filePath()).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode),
                         qPrintable(item.name));
            else if (item.linkTo.isEmpty())
                QVERIFY2(failed.isFile() && !failed.isSymLink(), qPrintable(item.name));
            else
                QVERIFY2(failed.isSymLink() && failed.symLinkTarget() == item.linkTo, qPrintable(item.name));
            const auto explained = std::find_if(log.cbegin(), log.cend(), [&](const QString& pLine) {
                return pLine.contains(path) && pLine.contains(item.reason);
            });
            QVERIFY2(explained != log.cend(), qPrintable(item.name));
            // No line holds more of the file than a line may.
            for (const QString& line : log.filter(path))
                QVERIFY2(line.size() <= 2000, qPrintable(QStringLiteral("%1: a line of %2 characters").arg(item.name).arg(line.size())));
            // Logged and moved once.
            QVERIFY2(log.count(QStringLiteral("The csv file {%1} wasn't imported. It has been moved to {%2}.")
                                   .arg(path, failed.filePath()))
                         == 1,
                     qPrintable(item.name));
        }
        QCOMPARE(var_Schema.value(state).toString(), before);
    }

    // A file is read as its name says, whatever its titles and its width:
    // the order system's columns are its own. It goes to the failed folder,
    // changing nothing, only when its lines show that it is the other kind:
    // a manifest whose lines are rework lines, a rework list without a
    // rework date in any line, or a manifest line naming an order that is no
    // whole record (narrower than the title row: a value broken across
    // lines; a field past the title row's last: a note after the status, a
    // separator inside a value), or a first line that leaves the order,
    // type or colours without a title (a comment, a sheet's heading), which
    // is no title row, or a later line whose order is the title row's order
    // title, or whose type, colours and status are the title row's titles
    // of them, whatever its order (the title row again: two exports
    // appended, a title row commented out above the real one). A separator
    // that ends a line, the title row's too, is no field: the status is the
    // record's last field. A line that names no order (a trailer, a short
    // line) is ignored when it is no wider than a record; a line of
    // separators and spaces is an empty line; a cell of spaces is empty. A
    // manifest of one line, with the title flag set, lists no order and is
    // held.
    void fileKinds_data()
    {
        const QString reworkDate = var_Today.toString(QStringLiteral("dd/MM/yyyy"));
        const QString imported = QStringLiteral("imported");
        // Dates of their own, clear of those the other tests use.
        ImportRows add = importRows(100);
        const QString manifestName = QStringLiteral("%1 ManifestQuartz.csv");
        const QString orderLines = QStringLiteral("P1;7;KITCHEN;%1;Someone;NERO;PLANNED%2\r\nP1;7;UTILITY;%3;Someone;GREY;RELEASED%2\r\n");
        // The line refused, the line read as the title row, and what repeats.
        const QString titleAgain =
            QStringLiteral("has a line that is no whole record: its line %1 repeats the title row read from its line %2 (%3).");
        const QString typeColoursStatus = QStringLiteral("TYPE, MINIX_COLOUR and the last field: %1; %2; %3");
        const QString orderTitle = QStringLiteral("ORDER: ORDER");

        // The demo plant's rework list whose writer drops the empty fields at
        // the end of its lines (the 100241 line loses its program time too).
        // First, while S1 is a part and no order (a row below adds an order
        // S1, after which the S1 line is no rework line).
        for (int width : {14, 15, 16}) {
            QByteArray trimmed;
            for (const QByteArray& line : demoReworks(reworkDate).split('\n')) {
                if (!line.trimmed().isEmpty())
                    trimmed += line.trimmed().split(';').mid(0, width).join(';') + "\r\n";
            }
            add(qPrintable(QStringLiteral("rework list of %1 fields named as a manifest").arg(width)),
                QStringLiteral("%1 ManifestQuartz reworks.csv"), trimmed,
                QStringLiteral("isn't a manifest file: 2 of its 2 lines are rework lines, of %1 fields or more with a date as "
                               "{dd/MM/yyyy} in field 14.")
                    .arg(width),
                QStringLiteral("KEEP10"));
        }
        // Twenty fields, the last ones empty, the title row's too: they are
        // separators, and the status is the record's last field.
        add("manifest of 20 fields", manifestName,
            "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS;;;;;;;;;;;;;\r\n"
                + orderLines.arg(QStringLiteral("W1"), QStringLiteral(";;;;;;;;;;;;;"), QStringLiteral("W2")).toUtf8(),
            imported, QStringLiteral("KEEP11,W10,W20"), QString(), QStringLiteral("W1/PLANNED,W2/RELEASED"));
        add("manifest titled Job No", manifestName,
            "PLAN;RUN;TYPE;Job No;CUSTOMER;COLOURS;STATUS\r\n" + orderLines.arg(QStringLiteral("J1"), QString(), QStringLiteral("J2")).toUtf8(),
            imported, QStringLiteral("J10,J20,KEEP11"));
        add("manifest titled SO", manifestName,
            "A;B;C;SO;E;F;G\r\n" + orderLines.arg(QStringLiteral("S1"), QString(), QStringLiteral("S2")).toUtf8(), imported,
            QStringLiteral("KEEP11,S10,S20"));
        // Its first line is taken for the title line, as the settings say: an
        // order with the first one's type, colours and status is that title
        // row again, and the file is refused rather than read without its
        // first order.
        add("manifest without a title row", manifestName,
            orderLines.arg(QStringLiteral("N1"), QString(), QStringLiteral("N2")).toUtf8()
                + orderLines.arg(QStringLiteral("N3"), QString(), QStringLiteral("N4")).toUtf8(),
            titleAgain.arg(3).arg(1).arg(typeColoursStatus.arg(QStringLiteral("KITCHEN"), QStringLiteral("NERO"), QStringLiteral("PLANNED"))), QStringLiteral("KEEP10"));
        add("manifest of one line", manifestName, "hostname\n", QStringLiteral("held"), QStringLiteral("KEEP10"));
        {
            QStringList title(22, QStringLiteral("X"));
            title[1] = QStringLiteral("Job");
            title[13] = QStringLiteral("Due");
            QStringList line(22, QStringLiteral("x"));
            line[1] = QStringLiteral("100240");
            line[3] = QStringLiteral("B");
            line[13] = reworkDate;
            line[15] = QStringLiteral("01/01/2026 10:00");
            line[16] = QString();
            add("rework list with extra columns", QStringLiteral("ManifestQuartz Reworks.csv"),
                (title.join(QLatin1Char(';')) + QStringLiteral("\r\n") + line.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8(),
                imported, QStringLiteral("KEEP10"), QStringLiteral("%1/100240/B").arg(QString::fromUtf8(ymd(var_Today))));
        }
        add("rework list named as a manifest", QStringLiteral("%1 ManifestQuartz reworks.csv"),
            reworkTitle() + rework(QStringLiteral("100240"), QStringLiteral("B"), reworkDate, QString()),
            QStringLiteral("isn't a manifest file: 1 of its 1 lines are rework lines, of 17 fields or more with a date as "
                           "{dd/MM/yyyy} in field 14."),
            QStringLiteral("KEEP10"));
        // A due date in field 14, in the rework lists' date format: field 2
        // names no order, so no line is a rework line, however wide.
        const QString dueLines = QStringLiteral("P1;7;KITCHEN;%1;Someone;NERO;x;x;x;x;x;x;x;%3;x;x;PLANNED\r\n"
                                                "P1;7;UTILITY;%2;Someone;GREY;x;x;x;x;x;x;x;%3;x;x;RELEASED\r\n");
        for (const char* title : {"DUE DATE", "DELIVERY"}) {
            const QString first = QLatin1String(title).left(2) + QLatin1Char('1');
            const QString second = QLatin1String(title).left(2) + QLatin1Char('2');
            add(qPrintable(QStringLiteral("manifest of 17 fields, %1 in field 14").arg(QLatin1String(title))), manifestName,
                QStringLiteral("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;A;B;C;D;E;F;G;%1;H;I;STATUS\r\n").arg(QLatin1String(title)).toUtf8()
                    + dueLines.arg(first, second, reworkDate).toUtf8(),
                imported, first + QStringLiteral("0,") + second + QStringLiteral("0,KEEP11"));
        }
        add("manifest of 17 fields with a due date, no title row", manifestName,
            dueLines.arg(QStringLiteral("T1"), QStringLiteral("T2"), reworkDate).toUtf8()
                + dueLines.arg(QStringLiteral("T3"), QStringLiteral("T4"), reworkDate).toUtf8(),
            titleAgain.arg(3).arg(1).arg(typeColoursStatus.arg(QStringLiteral("KITCHEN"), QStringLiteral("NERO"), QStringLiteral("PLANNED"))), QStringLiteral("KEEP10"));
        add("rework list of 14 fields", QStringLiteral("ManifestQuartz Reworks.csv"),
            reworkTitle() + rework(QStringLiteral("100240"), QStringLiteral("B"), reworkDate, QString()).split(';').mid(0, 14).join(';')
                + "\r\n",
            imported, QStringLiteral("KEEP10"), QStringLiteral("%1/100240/B").arg(QString::fromUtf8(ymd(var_Today))));
        add("manifest named as the rework list", QStringLiteral("ManifestQuartz %1.csv"),
            manifest({{QStringLiteral("KITCHEN"), QStringLiteral("R1"), QStringLiteral("A"), QStringLiteral("PLANNED")}}),
            QStringLiteral("isn't a reworks file: none of its 1 lines holds a date as {dd/MM/yyyy} in field 14."),
            QStringLiteral("KEEP10"));
        add("manifest named as the rework list, upper-case extension", QStringLiteral("ManifestQuartz.CSV"),
            manifest({{QStringLiteral("KITCHEN"), QStringLiteral("R1"), QStringLiteral("A"), QStringLiteral("PLANNED")}}),
            QStringLiteral("isn't a reworks file: none of its 1 lines holds a date as {dd/MM/yyyy} in field 14."),
            QStringLiteral("KEEP10"));
        // Six orders under a title row that names the status column,
        // pTitleEnd ending it. Each shape stores the statuses written, as the
        // file without separators ending its lines.
        const auto titledOrders = &tst_KR_ManifestServer::sixOrders;
        const auto sixOrders = [](const char* pPrefix, const QByteArray& pTitleEnd, const QByteArray& pLineEnd) {
            return tst_KR_ManifestServer::sixOrders("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS" + pTitleEnd, pPrefix, pLineEnd);
        };
        const auto stored = &tst_KR_ManifestServer::sixStored;
        const auto statuses = [](const char* pPrefix, int pFirst = 1, bool pAllPlanned = false) {
            return sixStatuses(pPrefix, pFirst, pAllPlanned);
        };
        add("manifest of six orders", manifestName, sixOrders("MA", "", ""), imported, stored("MA"), QString(),
            statuses("MA"));
        add("manifest whose every line ends with the separator, the title row's too", manifestName,
            sixOrders("MB", ";", ";"), imported, stored("MB"), QString(), statuses("MB"));
        add("manifest whose data lines end with the separator", manifestName, sixOrders("MC", "", ";"), imported,
            stored("MC"), QString(), statuses("MC"));
        add("manifest whose title row alone ends with the separator", manifestName, sixOrders("MD", ";", ""), imported,
            stored("MD"), QString(), statuses("MD"));
        add("manifest with a byte order mark, every line ending with the separator", manifestName,
            "\xEF\xBB\xBF" + sixOrders("ME", ";", ";"), imported, stored("ME"), QString(), statuses("ME"));
        add("manifest with an END trailer", manifestName, sixOrders("MF", "", "") + "END\r\n", imported, stored("MF"),
            QString(), statuses("MF"));
        add("manifest with an END trailer, every line ending with the separator", manifestName,
            sixOrders("MG", ";", ";") + "END;\r\n", imported, stored("MG"), QString(), statuses("MG"));
        {
            // Lines of separators and a short line without an order, among
            // the orders.
            QByteArray text = sixOrders("MH", "", "");
            text.replace("P7;2;ISLAND", ";;;;;;\r\n;;;\r\nP7;2\r\nP7;2;ISLAND");
            add("manifest with lines of separators and a short line without an order", manifestName, text, imported,
                stored("MH"), QString(), statuses("MH"));
        }
        // A title row that leaves the status column without a title: the
        // record is seven fields all the same (the colours at 5, the status
        // after them), so the status is never the colours. An empty status
        // is PLANNED.
        const QByteArray untitledCell = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;";
        const QByteArray noStatusTitle = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS";
        const auto noStatuses = [](QByteArray pText) {
            for (const char* status : {";PLANNED", ";RELEASED", ";NOT_IN_IFS"})
                pText.replace(status, ";");
            return pText;
        };
        add("manifest whose status column's title cell is empty", manifestName, titledOrders(untitledCell, "UA", ""),
            imported, stored("UA"), QString(), statuses("UA"));
        add("manifest without a status title", manifestName, titledOrders(noStatusTitle, "UB", ""), imported, stored("UB"),
            QString(), statuses("UB"));
        add("manifest whose status title is empty, every line ending with the separator", manifestName,
            titledOrders(untitledCell + ";", "UC", ";"), imported, stored("UC"), QString(), statuses("UC"));
        add("manifest whose status column's title cell is empty, a byte order mark and an END trailer", manifestName,
            "\xEF\xBB\xBF" + titledOrders(untitledCell, "UN", ";") + "END;;;;;;;\r\n", imported, stored("UN"), QString(),
            statuses("UN"));
        add("manifest without a status title, every status empty", manifestName,
            noStatuses(titledOrders(noStatusTitle, "UD", "")), imported, stored("UD"), QString(), statuses("UD", 1, true));
        add("manifest whose status title is empty, every status empty, every line ending with the separator", manifestName,
            noStatuses(titledOrders(untitledCell + ";", "UE", ";")), imported, stored("UE"), QString(),
            statuses("UE", 1, true));
        {
            // The settings take the first line for the title row: the first
            // order's line, its status empty, stands for it. The last order,
            // of its type and colours, is that title row again.
            add("manifest without a title row, every line ending with the separator", manifestName,
                titledOrders(QByteArray(), "UF", ";").replace("WHITE;PLANNED;\r\nP7;1;UTILITY", "WHITE;;\r\nP7;1;UTILITY"),
                titleAgain.arg(6).arg(1).arg(QStringLiteral("TYPE and MINIX_COLOUR: KITCHEN; ARCTIC WHITE")), QStringLiteral("KEEP10"));
        }
        // A sheet's empty first row, and empty cells padded with spaces: empty
        // lines, never the title row nor an order.
        add("manifest with a line of separators before the title row", manifestName, ";;;;;;\r\n" + sixOrders("UG", "", ""),
            imported, stored("UG"), QString(), statuses("UG"));
        add("manifest with a line of separators before the title row, every line ending with the separator", manifestName,
            ";;;;;;;\r\n" + sixOrders("UH", ";", ";"), imported, stored("UH"), QString(), statuses("UH"));
        add("manifest with a line of separators and spaces among the orders", manifestName,
            QByteArray(sixOrders("UI", "", "")).replace("P7;2;ISLAND", "; ; ; ; ; ;\r\nP7;2;ISLAND"), imported, stored("UI"),
            QString(), statuses("UI"));
        // A first line that holds a value but leaves the order, type or
        // colours without a title is no title row: the file is refused rather
        // than the title row stored as an order.
        const QString noTitleRow =
            QStringLiteral("has a line that is no whole record: its line 1 stands for the title row but leaves field 3 "
                           "without a title.");
        add("manifest with a comment line before the title row", manifestName,
            "# export of the order system\r\n" + sixOrders("VA", "", ""), noTitleRow, QStringLiteral("KEEP10"));
        add("manifest with a heading cell before the title row", manifestName,
            ";;;Orders of the day;;;\r\n" + sixOrders("VB", ";", ";"), noTitleRow, QStringLiteral("KEEP10"));
        // A later line whose order is the title row's order title is the
        // title row again, never an order "ORDER": the file is refused. An
        // order that merely holds the title is an order.
        add("manifest of two exports appended, each with its title row", manifestName,
            manifest({{QStringLiteral("KITCHEN"), QStringLiteral("VE1"), QStringLiteral("NERO"), QStringLiteral("PLANNED")}})
                + manifest({{QStringLiteral("UTILITY"), QStringLiteral("VE2"), QStringLiteral("GREY"), QStringLiteral("RELEASED")}}),
            titleAgain.arg(3).arg(1).arg(orderTitle), QStringLiteral("KEEP10"));
        add("manifest of two exports appended, a line of separators before the first title row", manifestName,
            ";;;;;;\r\n"
                + manifest({{QStringLiteral("KITCHEN"), QStringLiteral("VL1"), QStringLiteral("NERO"), QStringLiteral("PLANNED")}})
                + manifest({{QStringLiteral("UTILITY"), QStringLiteral("VL2"), QStringLiteral("GREY"), QStringLiteral("RELEASED")}}),
            titleAgain.arg(4).arg(2).arg(orderTitle), QStringLiteral("KEEP10"));
        add("manifest with a title row commented out above the real one", manifestName,
            "# PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n" + sixOrders("VF", "", ""), titleAgain.arg(2).arg(1).arg(orderTitle),
            QStringLiteral("KEEP10"));
        add("manifest whose orders hold the order title", manifestName, sixOrders("ORDER", "", ""), imported,
            stored("ORDER"), QString(), statuses("ORDER"));
        // So is a later line whose type, colours and status are the title
        // row's titles of them (those it names), whatever it calls the order.
        // An order that shares a title or two is an order.
        add("manifest of two exports appended, the second wording the order's title otherwise", manifestName,
            manifest({{QStringLiteral("KITCHEN"), QStringLiteral("VG1"), QStringLiteral("NERO"), QStringLiteral("PLANNED")}})
                + manifest({{QStringLiteral("UTILITY"), QStringLiteral("VG2"), QStringLiteral("GREY"), QStringLiteral("RELEASED")}})
                      .replace(";ORDER;", ";ORDER NO;"),
            titleAgain.arg(3).arg(1).arg(typeColoursStatus.arg(QStringLiteral("TYPE"), QStringLiteral("COLOURS"), QStringLiteral("STATUS"))), QStringLiteral("KEEP10"));
        add("manifest of two exports appended, the first without a status title, the second wording the order's "
            "title otherwise",
            manifestName,
            titledOrders(noStatusTitle, "VH", "") + "PLAN;RUN;TYPE;ORDER NO;CUSTOMER;COLOURS;STATUS\r\n"
                + "P1;7;UTILITY;VH7;Someone;GREY;RELEASED\r\n",
            titleAgain.arg(8).arg(1).arg(QStringLiteral("TYPE and MINIX_COLOUR: TYPE; COLOURS")), QStringLiteral("KEEP10"));
        add("manifest with an older title row commented out above the real one", manifestName,
            "# PLAN;RUN;TYPE;ORDER NO;CUSTOMER;COLOURS;STATUS\r\n" + sixOrders("VI", "", ""), titleAgain.arg(2).arg(1).arg(typeColoursStatus.arg(QStringLiteral("TYPE"), QStringLiteral("COLOURS"), QStringLiteral("STATUS"))),
            QStringLiteral("KEEP10"));
        add("manifest with an older title row commented out above the real one, every line ending with the separator",
            manifestName, "# PLAN;RUN;TYPE;ORDER NO;CUSTOMER;COLOURS;STATUS;\r\n" + sixOrders("VJ", ";", ";"),
            titleAgain.arg(2).arg(1).arg(typeColoursStatus.arg(QStringLiteral("TYPE"), QStringLiteral("COLOURS"), QStringLiteral("STATUS"))), QStringLiteral("KEEP10"));
        add("manifest whose orders share titles", manifestName,
            QByteArray(sixOrders("VK", "", ""))
                .replace("Harper", "Customer")
                .replace("KITCHEN;VK1", "Type;VK1")
                .replace("VK2;Lowe;NERO", "VK2;Lowe;colours"),
            imported, stored("VK"), QString(), statuses("VK"));
        add("manifest without a status title, every status empty, an order of the type's title", manifestName,
            noStatuses(titledOrders(noStatusTitle, "VL", "")).replace("KITCHEN;VL1", "TYPE;VL1"), imported, stored("VL"),
            QString(), statuses("VL", 1, true));
        // White space around a value is no part of it: a padded order is
        // that order, and a trailer of padded empty cells names none.
        add("manifest with orders padded with spaces", manifestName,
            QByteArray(sixOrders("VC", "", "")).replace(";VC1;", "; VC1;").replace(";VC2;", ";VC2 ;").replace(";VC3;", "; VC3 ;"),
            imported, stored("VC"), QString(), statuses("VC"));
        add("manifest with a trailer of cells padded with spaces", manifestName,
            sixOrders("VD", "", "") + "END; ; ; ; ; ; \r\n", imported, stored("VD"), QString(), statuses("VD"));
        // A blank sheet exported without its title line is an empty rework
        // list: refused, every rework mark kept. Lines of separators around
        // a rework list named as a manifest still leave it a rework list.
        add("rework list of separator lines", QStringLiteral("ManifestQuartz Reworks.csv"),
            ";;;;;;;;;;;;;;;;\r\n;;;;;;;;;;;;;;;;\r\n", QStringLiteral("has no title line."), QStringLiteral("KEEP10"));
        add("rework list of separators and spaces", QStringLiteral("ManifestQuartz %1 Reworks.csv"),
            "; ; ; ; ; ; ; ; ; ; ; ; ; ; ; ; \r\n", QStringLiteral("has no title line."), QStringLiteral("KEEP10"));
        add("rework list named as a manifest, among separator lines", QStringLiteral("%1 ManifestQuartz reworks.csv"),
            ";;;;;;;;;;;;;;;;\r\n" + reworkTitle() + rework(QStringLiteral("100240"), QStringLiteral("B"), reworkDate, QString())
                + ";;;;;;;;;;;;;;;;\r\n",
            QStringLiteral("isn't a manifest file: 1 of its 1 lines are rework lines, of 17 fields or more with a date as "
                           "{dd/MM/yyyy} in field 14."),
            QStringLiteral("KEEP10"));
        // A separator inside a customer's name, whatever the title row names:
        // nothing of the file is applied.
        const QString harper = QStringLiteral("has a line that is no whole record: its line 2 has 8 fields, more than the 7 %1.");
        add("manifest whose status title cell is empty, a separator inside a name", manifestName,
            QByteArray(titledOrders(untitledCell, "UJ", "")).replace("Harper", "Harper; Sons"),
            harper.arg(QStringLiteral("of a record")), QStringLiteral("KEEP10"));
        add("manifest without a status title, a separator inside a name", manifestName,
            QByteArray(titledOrders(noStatusTitle, "UK", "")).replace("Harper", "Harper; Sons"),
            harper.arg(QStringLiteral("of a record")), QStringLiteral("KEEP10"));
        add("manifest whose status title is empty, every line ending with the separator, a separator inside a name",
            manifestName, QByteArray(titledOrders(untitledCell + ";", "UL", ";")).replace("Harper", "Harper; Sons"),
            harper.arg(QStringLiteral("of a record")), QStringLiteral("KEEP10"));
        // A field inserted before the order leaves the ORDER field empty: the
        // line is wider all the same, and refuses the file.
        add("manifest with a field inserted before an order", manifestName,
            QByteArray(sixOrders("UM", "", "")).replace("P7;2;ISLAND;UM3", "P7;2;ISLAND;;UM3"),
            QStringLiteral("has a line that is no whole record: its line 4 has 8 fields, more than the 7 of its title row."),
            QStringLiteral("KEEP10"));
        // A field past the title row's last: nothing of the file is applied.
        add("manifest with a note after the status", manifestName,
            QByteArray(sixOrders("MI", "", "")).replace("Lowe;NERO;RELEASED", "Lowe;NERO;RELEASED;urgent"),
            QStringLiteral("has a line that is no whole record: its line 3 has 8 fields, more than the 7 of its title row."),
            QStringLiteral("KEEP10"));
        add("manifest with a separator inside a customer's name", manifestName,
            QByteArray(sixOrders("MJ", ";", ";")).replace("Harper", "Harper; Sons"),
            QStringLiteral("has a line that is no whole record: its line 2 has 8 fields, more than the 7 of its title row."),
            QStringLiteral("KEEP10"));
        // A spreadsheet's two-line cell: nothing of the file is applied. The
        // cell's first line names no order; its second names one where no
        // order is, narrower than the title row.
        add("manifest with a value broken across lines", manifestName,
            "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n"
            "P7;1;KITCHEN;7300270;Harper;NERO;RELEASED\r\n"
            "P7;1;\"KITCHEN\r\nISLAND\";7300280;Harper;ARCTIC WHITE;PLANNED\r\n",
            QStringLiteral("has a line that is no whole record: its line 4 has 5 fields, fewer than the 7 of its title row."),
            QStringLiteral("KEEP10"));
        add("manifest with a line cut after its order", manifestName,
            QByteArray(sixOrders("MK", "", "")).replace("Quinn;CONCRETE GREY;NOT_IN_IFS", "Quinn"),
            QStringLiteral("has a line that is no whole record: its line 4 has 5 fields, fewer than the 7 of its title row."),
            QStringLiteral("KEEP10"));
    }
    void fileKinds()
    {
        debounce(0);
        if (!QTest::currentTestFailed())
            importRow();
    }

    // A manifest without its title row, its first line repeated: the line
    // that refuses it names the lines and what repeats, a long colour by its
    // start and "…", and writes no character that makes the line show other
    // than it reads (escaped as the log escapes controls).
    void refusalLogLine_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("colour"); // as the file holds it
        QTest::addColumn<QString>("named");  // as the log line names it
        const QString longColour = QStringLiteral("ARCTIC WHITE ") + QString(99987, u'X');
        QTest::newRow("a colour of 100,000 characters") << 400 << longColour << longColour.left(199) + QChar(0x2026);
        QTest::newRow("a colour holding a right-to-left override and a byte order mark")
            << 401 << QStringLiteral("ARCTIC \u202eETIHW\u202c \ufeffWHITE")
            << QStringLiteral("ARCTIC \\u202eETIHW\\u202c \\ufeffWHITE");
    }
    void refusalLogLine()
    {
        QFETCH(int, day);
        QFETCH(QString, colour);
        QFETCH(QString, named);
        const QString name = dmy(var_Today.addDays(day)) + QStringLiteral(" ManifestQuartz.csv");
        const QString path = var_Folder + QLatin1Char('/') + name;
        const QString lines = QStringLiteral("P1;7;KITCHEN;%1;Someone;%2;PLANNED\r\nP1;7;UTILITY;%3;Someone;GREY;RELEASED\r\n");
        drop({{name, (lines.arg(QStringLiteral("R1"), colour, QStringLiteral("R2"))
                      + lines.arg(QStringLiteral("R3"), colour, QStringLiteral("R4")))
                         .toUtf8()}});

        // The log file as it stands, and the refusal's line in it.
        const QByteArray refusal = QStringLiteral(": The csv file {%1} has a line").arg(path).toUtf8();
        QByteArray log;
        QString line;
        const auto logged = [&] {
            QFile file(var_Run.logFolder() + QLatin1Char('/') + var_Run.logFiles().value(var_Run.logFiles().size() - 1));
            log = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            for (const QByteArray& raw : log.split('\n')) {
                if (raw.contains(refusal))
                    line = QString::fromUtf8(raw);
            }
            return !line.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 30000);
        QVERIFY2(line.size() <= 2000, qPrintable(QStringLiteral("a line of %1 characters").arg(line.size())));
        QCOMPARE(line.mid(line.indexOf(QLatin1String("The csv file"))),
                 QStringLiteral("The csv file {%1} has a line that is no whole record: its line 3 repeats the title row read "
                                "from its line 1 (TYPE, MINIX_COLOUR and the last field: KITCHEN; %2; PLANNED).")
                     .arg(path, named));
        for (const char16_t character : {u'\u202e', u'\u202c', u'\ufeff'})
            QVERIFY2(!log.contains(QString(QChar(character)).toUtf8()),
                     qPrintable(QStringLiteral("U+%1 written raw").arg(uint(character), 4, 16, QLatin1Char('0'))));
    }

    // A manifest written slowly, a line at a time: nothing changes while it is
    // written; it is imported once, whole, after the writer stopped. Its last
    // line leaves its colours and status empty: no colours, stored as empty
    // text.
    void slowlyWrittenFile()
    {
        debounce(1000);
        if (QTest::currentTestFailed())
            return;
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(26);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'SLOW3'), (%1, 'GONE')")
                                    .arg(sqlDate(date))));
        const QString orders = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed, '[', COALESCE(minix_colours, 'null'), ']') "
                                              "ORDER BY `order`) FROM orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        const QString path = var_Folder + QLatin1Char('/') + dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        const QList<QByteArray> parts{"PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\nP1;7;KITCHEN;SLOW1;Someone;NERO;PLANNED\r\n",
                                      "P1;7;KITCHEN;SLOW2;Someone;NERO;PLANNED\r\n", "P1;7;KITCHEN;SLOW3;Someone;NERO;RELEASED\r\n",
                                      "P1;7;UTILITY;SLOW4;Someone;;\r\n"};
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        qint64 size = 0;
        for (const QByteArray& part : parts) {
            // Nothing is imported while the writer goes on.
            QCOMPARE(var_Schema.value(orders).toString(), QStringLiteral("GONE0[null],SLOW30[null]"));
            QCOMPARE(file.write(part), part.size());
            QVERIFY(file.flush());
            size += part.size();
            // The server saw this much and waits for more.
            const QString waits = QStringLiteral("The csv file {%1} is %2 bytes now: it is imported once it stops changing.")
                                      .arg(path)
                                      .arg(size);
            QTRY_VERIFY_WITH_TIMEOUT(testLog().contains(waits), 30000);
        }
        file.close();
        const auto imported = olivia->nextOf(1002, 30000);
        QVERIFY(imported);
        QVERIFY(imported->data.endsWith("|" + ymd(date)));
        QVERIFY(quiet(*olivia, 1002));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(var_Schema.value(orders).toString(), QStringLiteral("GONE1[null],SLOW10[NERO],SLOW20[NERO],SLOW30[NERO],SLOW40[]"));
    }

    // The per-line rules read every line of a file of its kind: a manifest
    // line without an order is ignored when it is no wider than a record (a
    // short line, a trailer; a line of separators is an empty line), one
    // without colours and status is
    // read, a rework line that leaves out its last, empty program time is
    // read, a programmed one ignored; the log counts the ignored lines.
    void shortLinesAreRead()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(27);
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        QByteArray reworks = reworkTitle();
        for (const QString& part : {QStringLiteral("A"), QStringLiteral("U1")}) {
            QByteArray line = rework(QStringLiteral("100240"), part, var_Today.toString(QStringLiteral("dd/MM/yyyy")), QString());
            line.replace(";\r\n", "\r\n");
            reworks += line;
        }
        reworks += rework(QStringLiteral("100241"), QStringLiteral("S1"), var_Today.toString(QStringLiteral("dd/MM/yyyy")),
                          QStringLiteral("02/01/2026 11:00"));
        drop({{name, manifest({{QStringLiteral("KITCHEN"), QStringLiteral("S1"), QStringLiteral("A"), QStringLiteral("PLANNED")}})
                         + "P1;7\r\nP1;7;;;;;\r\nP1;7;UTILITY;S2;;;\r\nEND\r\nP1;7;KITCHEN;S3;Someone;A;PLANNED\r\n"},
              {QStringLiteral("ManifestQuartz Reworks.csv"), reworks}});
        const QList<Frame> frames = until(*olivia, 1039);
        QCOMPARE(dataOf(frames, 1002).size(), 1);
        QCOMPARE(dataOf(frames, 1003).size(), 1);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed) ORDER BY `order`) FROM orders WHERE manifest = %1")
                                      .arg(sqlDate(date))).toString(),
                 QStringLiteral("S10,S20,S30"));
        QVERIFY2(testLog().contains(QStringLiteral("The manifest csv file {%1}: 3 of 6 lines name no order and were ignored.")
                                                 .arg(var_Folder + QLatin1Char('/') + name)),
                 qPrintable(var_Run.logText()));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.`order`, '/', p.part) ORDER BY p.part) FROM reworks r "
                                                 "JOIN order_parts p ON p.id = r.part_id JOIN orders o ON o.id = p.order_id")).toString(),
                 QStringLiteral("100240/A,100240/U1"));
        QVERIFY2(testLog().contains(QStringLiteral("The reworks csv file {%1}: 1 of 3 lines are programmed, hold no valid "
                                                            "date or name no order, and were ignored.")
                                                 .arg(var_Folder + QStringLiteral("/ManifestQuartz Reworks.csv"))),
                 qPrintable(var_Run.logText()));
        QCOMPARE(QDir(var_Folder).entryList(QDir::Files), QStringList());
    }

    // A manifest that lists no order yet (its writer has written the title
    // line and pauses) removes nothing and stays; its lines are imported
    // once they are written. A file written to while it is imported is read
    // again and removed only once its import has seen it whole.
    void manifestWrittenWhileRead()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(28);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'W1')").arg(sqlDate(date))));
        const QString orders = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed) ORDER BY `order`) FROM orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        const QString path = var_Folder + QLatin1Char('/') + dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n") > 0 && file.flush());
        QTRY_VERIFY_WITH_TIMEOUT(testLog().contains(
                                     QStringLiteral("The manifest csv file {%1} lists no order: nothing imported. It is read again once it changes.")
                                         .arg(path)),
                                 30000);
        QCOMPARE(var_Schema.value(orders).toString(), QStringLiteral("W10"));
        QVERIFY(QFileInfo::exists(path));

        // The next lines: imported, while the import waits on the date's row
        // the writer adds one more, which a second import reads.
        QString error;
        RowHold hold;
        hold.var_Database = KR_TestDb::open(QStringLiteral("locker"), var_Schema.name(), &error);
        QVERIFY2(hold.var_Database.isOpen(), qPrintable(error));
        QSqlQuery lock(hold.var_Database);
        QVERIFY(lock.exec(QStringLiteral("START TRANSACTION"))
                && lock.exec(QStringLiteral("SELECT manifest FROM manifests WHERE manifest = %1 FOR UPDATE").arg(sqlDate(date))));
        QVERIFY(file.write("P1;7;KITCHEN;W1;Someone;NERO;PLANNED\r\n") > 0 && file.flush());
        QTRY_VERIFY_WITH_TIMEOUT(importWaits(hold), 30000);
        QVERIFY(file.write("P1;7;KITCHEN;W2;Someone;NERO;PLANNED\r\n") > 0 && file.flush());
        QVERIFY(hold.release());
        const QList<Frame> frames = until(*olivia, 1002, 2, 30000);
        QCOMPARE(dataOf(frames, 1002).size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), 30000);
        QCOMPARE(var_Schema.value(orders).toString(), QStringLiteral("W10,W20"));
        QVERIFY(testLog().contains(
            QStringLiteral("The csv file {%1} changed after it was read: it is read again once it stops changing.").arg(path)));
        QVERIFY(!QFileInfo::exists(var_Folder + QStringLiteral("/failed/") + QFileInfo(path).fileName()));
        file.close();
        QVERIFY(quiet(*olivia, 1002));
    }

    // The set-based import of a manifest writes the rows that the per-line
    // procedures write for the same lines, each order read without the
    // white space around it: later lines win, an empty status keeps the
    // stored one, orders not listed are marked removed (an order is listed
    // as its key compares: in any case, whatever the blanks beside it; the
    // stored order keeps its spelling), an order marked removed comes back,
    // a line without an order is ignored.
    void manifestAsPerLine_data()
    {
        QTest::addColumn<QList<QStringList>>("lines"); // type, order, colours, status
        QTest::addColumn<QString>("rows");             // [order]/type/colours/status/removed afterwards

        QTest::newRow("later lines, empty status, empty order")
            << QList<QStringList>{{"KITCHEN", "B1", "NERO", "RELEASED"},
                                  {"UTILITY", "B1", "ARCTIC WHITE", ""},
                                  {"ISLAND", "E1", "", ""},
                                  {"KITCHEN", "", "NERO", "PLANNED"},
                                  {"KITCHEN", "C1", "NERO", "in progress"}}
            << QStringLiteral("[A1]/KITCHEN/NERO/RELEASED/1,[B1]/UTILITY/ARCTIC WHITE/RELEASED/0,[C1]/KITCHEN/NERO/IN_PROGRESS/0,"
                              "[D1]/ISLAND//PLANNED/1,[E1]/ISLAND//PLANNED/0");
        QTest::newRow("blanks and case")
            << QList<QStringList>{{"KITCHEN", "A1 ", "NERO", "RELEASED"},
                                  {"KITCHEN", " D1", "NERO", "PLANNED"},
                                  {"KITCHEN", "b1", "NERO", ""},
                                  {"KITCHEN", "E 1", "NERO", "PLANNED"}}
            << QStringLiteral("[A1]/KITCHEN/NERO/RELEASED/0,[B1]/KITCHEN/NERO/IN_CUT/0,[C1]/UTILITY//PLANNED/1,"
                              "[D1]/KITCHEN/NERO/PLANNED/0,[E 1]/KITCHEN/NERO/PLANNED/0");
    }
    void manifestAsPerLine()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QString, rows);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(29);
        const QString stored = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', CONCAT('[', `order`, ']'), type, minix_colours, status, "
                                              "removed) ORDER BY `order`) FROM orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        const auto store = [&] {
            return var_Schema.exec(QStringLiteral("DELETE FROM orders WHERE manifest = %1").arg(sqlDate(date)))
                   && var_Schema.exec(QStringLiteral("INSERT IGNORE INTO manifests (manifest) VALUES (%1)").arg(sqlDate(date)))
                   && var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed) VALUES "
                                                     "(%1, 'A1', 'KITCHEN', 'NERO', 'RELEASED', 0), (%1, 'B1', 'KITCHEN', 'NERO', 'IN_CUT', 0), "
                                                     "(%1, 'C1', 'UTILITY', '', 'PLANNED', 1), (%1, 'D1', 'ISLAND', '', 'PLANNED', 0)")
                                          .arg(sqlDate(date)));
        };

        // The per-line procedures, as the import once called them.
        QVERIFY(store());
        QStringList left;
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("kit_") + var_Schema.name()));
        QVERIFY(query.exec(QStringLiteral("SELECT `order` FROM view_orders WHERE manifest = %1").arg(sqlDate(date))));
        while (query.next())
            left << query.value(0).toString();
        for (const QStringList& line : lines) {
            // White space around a value is no part of it.
            const QString order = line.at(1).trimmed();
            if (order.isEmpty())
                continue;
            QString error;
            QVERIFY2(var_Schema.exec(QStringLiteral("CALL proc_Manifest_AddOrder(%1, %2, %3, %4, %5)")
                                         .arg(sqlDate(date), sqlText(order), sqlText(line.at(0)), sqlText(line.at(2)), sqlText(line.at(3))),
                                     &error),
                     qPrintable(error));
            left.removeIf([&](const QString& pStored) { return pStored.compare(order, Qt::CaseInsensitive) == 0; });
        }
        for (const QString& order : std::as_const(left))
            QVERIFY(var_Schema.exec(QStringLiteral("CALL proc_Manifest_RemoveOrder(%1, %2)").arg(sqlDate(date), sqlText(order))));
        QCOMPARE(var_Schema.value(stored).toString(), rows);

        QVERIFY(store());
        drop({{dmy(date) + QStringLiteral(" ManifestQuartz.csv"), manifest(lines)}});
        QCOMPARE(dataOf(until(*olivia, 1039), 1002).size(), 1);
        QCOMPARE(var_Schema.value(stored).toString(), rows);
    }

    // A manifest imported again keeps every order it names (none marked
    // removed, none stored twice): a writer that pads its cells (white space
    // around an order is no part of it), and a writer that spells an order
    // in another case the next time (an order is named as its key compares;
    // the stored order keeps its spelling, the other values are taken as
    // written).
    void ordersImportedAgain_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QByteArrayList>("files");  // imported one after another
        QTest::addColumn<QStringList>("rows");      // [order]/type/colours/status/removed after each
        QTest::addColumn<QString>("listed");        // the date's orders in view_orders after each

        const QByteArray padded = "PLAN ; RUN ; TYPE ; ORDER ; CUSTOMER ; COLOURS ; STATUS \r\n"
                                  "P7; 1; KITCHEN; 7100270; Harper; ARCTIC WHITE; RELEASED \r\n"
                                  "P7;1;UTILITY;7100271 ;Lowe;NERO;PLANNED\r\n"
                                  "P7;2;ISLAND;\t7100272 ;Quinn;CONCRETE GREY;NOT_IN_IFS\r\n";
        const QString paddedRows = QStringLiteral("[7100270]/KITCHEN/ARCTIC WHITE/RELEASED/0,[7100271]/UTILITY/NERO/PLANNED/0,"
                                                  "[7100272]/ISLAND/CONCRETE GREY/NOT_IN_IFS/0");
        QTest::newRow("orders padded with spaces") << 31 << QByteArrayList{padded, padded} << QStringList{paddedRows, paddedRows}
                                                   << QStringLiteral("7100270,7100271,7100272");
        const QByteArray title = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
        QTest::newRow("an order in another case")
            << 32
            << QByteArrayList{title + "P7;1;KITCHEN;SO8130001;Harper;ARCTIC WHITE;RELEASED\r\n"
                                      "P7;1;UTILITY;SO8130002;Lowe;NERO;PLANNED\r\n",
                              title + "P7;1;KITCHEN;so8130001;Harper;NERO;IN CUT\r\n"
                                      "P7;1;UTILITY;SO8130002;Lowe;NERO;PLANNED\r\n"}
            << QStringList{QStringLiteral("[SO8130001]/KITCHEN/ARCTIC WHITE/RELEASED/0,[SO8130002]/UTILITY/NERO/PLANNED/0"),
                           QStringLiteral("[SO8130001]/KITCHEN/NERO/IN_CUT/0,[SO8130002]/UTILITY/NERO/PLANNED/0")}
            << QStringLiteral("SO8130001,SO8130002");
    }
    void ordersImportedAgain()
    {
        QFETCH(int, day);
        QFETCH(QByteArrayList, files);
        QFETCH(QStringList, rows);
        QFETCH(QString, listed);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(day);
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        const QString path = var_Folder + QLatin1Char('/') + name;
        const QString stored = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', CONCAT('[', `order`, ']'), type, minix_colours, status, "
                                              "removed) ORDER BY `order`) FROM orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        const QString inView = QStringLiteral("SELECT GROUP_CONCAT(`order` ORDER BY `order`) FROM view_orders WHERE manifest = %1")
                                   .arg(sqlDate(date));
        for (int round = 0; round < files.size(); ++round) {
            drop({{name, files.at(round)}});
            QCOMPARE(dataOf(until(*olivia, 1039), 1002).size(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), 30000);
            QCOMPARE(var_Schema.value(stored).toString(), rows.at(round));
            QCOMPARE(var_Schema.value(inView).toString(), listed);
        }
        QVERIFY(!QFileInfo::exists(var_Folder + QStringLiteral("/failed/") + name));
    }

    // Order and nesting reservations from two clients.
    void reservations()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QByteArray today = ymd(var_Today);
        // The demo's 100240 stands nested already: off its slabs for these
        // reservations, back on them afterwards.
        QVERIFY(var_Schema.exec(QStringLiteral(
            "CREATE TABLE test_standing AS SELECT n.* FROM nested_parts n JOIN order_parts p ON p.id = n.part_id "
            "JOIN orders o ON o.id = p.order_id WHERE o.`order` = '100240'")));
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE n FROM nested_parts n JOIN test_standing t ON t.id = n.id")));
        QVERIFY(var_Schema.exec(QStringLiteral(
            "CREATE TRIGGER test_refusals BEFORE INSERT ON manifest_activity FOR EACH ROW BEGIN "
            "IF NEW.job = 'PROJECT' AND NEW.`order` = '100242' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nope'; END IF; "
            "IF NEW.job = 'NESTING' AND NEW.part = 'B' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Nope'; END IF; "
            "IF NEW.job = 'NESTING' AND NEW.part = 'U2' THEN INSERT INTO manifests (manifest) SELECT MIN(manifest) FROM manifests; END IF; "
            "END")));

        // Accepted: the requester alone gets the answer, everybody 1040.
        QVERIFY(olivia->send(1004, today + "|100240|1"));
        QList<Frame> frames = until(*olivia, 1040);
        QCOMPARE(dataOf(frames, 1004), QList<QByteArray>{today + "|100240|0|Olivia Office"});
        frames = until(*ben, 1040);
        QCOMPARE(dataOf(frames, 1040).size(), 1);
        QVERIFY(dataOf(frames, 1004).isEmpty());

        const struct
        {
            TestPeer* peer;
            QByteArray request;
            QByteArray answer;
        } cases[] = {
            {ben.get(), today + "|100240|1", today + "|100240|2|Ben Baker"},          // in use
            {olivia.get(), today + "|100240|1", today + "|100240|1|Olivia Office"},   // already hers
            {ben.get(), today + "|100242|1", today + "|100242|4|Ben Baker"},          // unknown refusal text
            {ben.get(), ymd(var_Today.addDays(-1)) + "|100233|1|extra", ymd(var_Today.addDays(-1)) + "|100233|7|extra|Ben Baker"}, // produced
            {ben.get(), "bad date|100240|1", "bad date|100240|0|Ben Baker"},           // no date: not manifested
            {ben.get(), "bad date|100240|0", QByteArray()},                            // release: no answer
            {ben.get(), today + "|100241|1", today + "|100241|0|Ben Baker"},
        };
        for (const auto& item : cases) {
            QVERIFY(item.peer->send(1004, item.request));
            frames = until(*item.peer, 1040);
            QCOMPARE(dataOf(frames, 1040).size(), 1);
            QCOMPARE(dataOf(frames, 1004), item.answer.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{item.answer});
            TestPeer* other = item.peer == ben.get() ? olivia.get() : ben.get();
            QVERIFY(dataOf(until(*other, 1040), 1004).isEmpty());
        }
        // A request without its flag is dropped: nothing comes for it before
        // the answer to a request sent after it (the worker answers in order).
        QVERIFY(ben->send(1004, today + "|100240"));
        QVERIFY(ben->send(1005, today + "?100240,A"));
        QVERIFY(ben->send(1036));
        const QList<int> dropped = commands(until(*ben, 1036));
        QCOMPARE(dropped.count(1036), 1);
        QVERIFY(!dropped.contains(1040) && !dropped.contains(1004) && !dropped.contains(1005));

        // Nesting: A already hers stays, B refused with an unknown text, Z
        // unknown, the order that Ben holds refused; a release gets no answer.
        QVERIFY(olivia->send(1005, today + "?100240,A,B,Z?100241,A,S1|1"));
        QVERIFY(olivia->send(1005, today + "?100240,A|1")); // MyError_0: still hers
        frames = until(*olivia, 1040, 2);
        QCOMPARE(dataOf(frames, 1005), (QList<QByteArray>{today + "?100240,A", today + "?100240,A"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE job = 'NESTING'")), 1);

        // A duplicate key half-way: nothing of the request stays, and it is
        // answered as refused.
        QVERIFY(olivia->send(1005, today + "?100240,U1,U2|1"));
        frames = until(*olivia, 1040);
        QCOMPARE(dataOf(frames, 1005), QList<QByteArray>{QByteArray()});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE job = 'NESTING'")), 1);
        QVERIFY(testLog().join(QLatin1Char('\n')).contains(QStringLiteral("Manifest job record failed. Detail: ")));

        QVERIFY(olivia->send(1005, today + "?100240,A|0"));
        frames = until(*olivia, 1040);
        QVERIFY(dataOf(frames, 1005).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE job = 'NESTING'")), 0);
        QVERIFY(var_Schema.exec(QStringLiteral("DROP TRIGGER test_refusals")));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO nested_parts SELECT * FROM test_standing")));
        QVERIFY(var_Schema.exec(QStringLiteral("DROP TABLE test_standing")));

        // Ben leaves: his entries go and the others reload the journal.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = 'Ben Baker'")), 1);
        ben.reset();
        QCOMPARE(dataOf(until(*olivia, 1040), 1040).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = 'Ben Baker'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = 'Olivia Office'")), 1);
        // A connection that held nothing makes the others reload as well.
        ben = login(QStringLiteral("ben"));
        QVERIFY(ben && sync(*ben));
        ben.reset();
        QCOMPARE(dataOf(until(*olivia, 1040), 1040).size(), 1);
    }

    // Mode commands and reloads.
    void modes()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QDate date = var_Today.addDays(30);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO minix_orders (manifest, `order`, type, colours, status) "
                                               "VALUES (%1, 'AUTO1', 'KITCHEN', 'NERO', 'PLANNED')").arg(sqlDate(date))));

        QVERIFY(ben->send(1034));
        QCOMPARE(dataOf(until(*ben, 1034), 1034), QList<QByteArray>{"0"});
        // Not to the others: nothing of it before the answer to a later request.
        QVERIFY(olivia->send(1036));
        const QList<Frame> others = until(*olivia, 1036);
        QCOMPARE(dataOf(others, 1036).size(), 1);
        QVERIFY(dataOf(others, 1034).isEmpty());

        QVERIFY(olivia->send(1033, " 1 "));
        for (TestPeer* peer : {olivia.get(), ben.get()}) {
            const QList<Frame> frames = until(*peer, 1034);
            QCOMPARE(dataOf(frames, 1034), QList<QByteArray>{"1"});
            QCOMPARE(dataOf(frames, 1037).size(), 1);
            QCOMPARE(dataOf(frames, 1039).size(), 1);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1 AND `order` = 'AUTO1'").arg(sqlDate(date))), 1);
        QVERIFY(ben->send(1034));
        QCOMPARE(dataOf(until(*ben, 1034), 1034), QList<QByteArray>{"1"});
        QVERIFY(olivia->send(1036));
        const QList<Frame> later = until(*olivia, 1036);
        QCOMPARE(dataOf(later, 1036).size(), 1);
        QVERIFY(dataOf(later, 1034).isEmpty());

        QVERIFY(olivia->send(1033, "no number"));
        for (TestPeer* peer : {olivia.get(), ben.get()})
            QCOMPARE(dataOf(until(*peer, 1034), 1034), QList<QByteArray>{"0"});
        QVERIFY(ben->send(1036));
        QCOMPARE(dataOf(until(*ben, 1036), 1036), QList<QByteArray>{"0"});

        QVERIFY(ben->send(1006));
        for (TestPeer* peer : {olivia.get(), ben.get()}) {
            const auto frame = peer->nextOf(1006);
            QVERIFY(frame);
            QCOMPARE(frame->data, QByteArray());
        }
    }

    // The demo plant's two sample files import as they are; its sample
    // without a title row is refused.
    void demoSamples()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        QTemporaryDir demo;
        // The script dates its samples in the zone of the database's CURDATE().
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (var_ZoneBefore.isEmpty())
            environment.remove(QStringLiteral("TZ"));
        else
            environment.insert(QStringLiteral("TZ"), QString::fromLocal8Bit(var_ZoneBefore));
        script.setProcessEnvironment(environment);
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), demo.filePath(QStringLiteral("net")),
                                              demo.filePath(QStringLiteral("module.ini"))});
        QVERIFY(script.waitForFinished(30000) && script.exitCode() == 0);
        QCOMPARE(QSettings(demo.filePath(QStringLiteral("module.ini")), QSettings::IniFormat)
                     .value(QStringLiteral("MODE_MANIFEST/Folder/CSV")).toString(),
                 demo.filePath(QStringLiteral("net/manifests")));
        const QDir samples(demo.filePath(QStringLiteral("net/manifest-samples")));
        QMap<QString, QByteArray> files;
        for (const QString& name : samples.entryList(QDir::Files)) {
            QFile file(samples.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            files.insert(name, file.readAll());
        }
        QCOMPARE(files.size(), 2);
        const QDate date = QDate::fromString(files.firstKey().section(QLatin1Char(' '), 0, 0), QStringLiteral("dd-MM-yyyy"));
        QVERIFY(date.isValid());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1").arg(sqlDate(date))), 0);
        drop(files);
        const QList<Frame> frames = until(*olivia, 1039);
        QCOMPARE(dataOf(frames, 1002).size(), 1);
        QCOMPARE(dataOf(frames, 1003).size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1 AND removed = 0").arg(sqlDate(date))), 3);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.`order`, '/', p.part)) FROM reworks r "
                                                 "JOIN order_parts p ON p.id = r.part_id JOIN orders o ON o.id = p.order_id"))
                     .toString(),
                 QStringLiteral("100240/A"));

        // Its manifest without a title row, read with the title row on, is
        // refused naming the line read as the title row and what repeats,
        // nothing stored.
        const QDir titleless(samples.filePath(QStringLiteral("no-title-row")));
        const QStringList names = titleless.entryList(QDir::Files);
        QCOMPARE(names.size(), 1);
        QFile sample(titleless.filePath(names.first()));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QDate refusedDate = QDate::fromString(names.first().section(QLatin1Char(' '), 0, 0), QStringLiteral("dd-MM-yyyy"));
        QVERIFY(refusedDate.isValid());
        drop({{names.first(), sample.readAll()}});
        const QString path = var_Folder + QLatin1Char('/') + names.first();
        QTRY_VERIFY_WITH_TIMEOUT(testLog().contains(
                                     QStringLiteral("The csv file {%1} has a line that is no whole record: its line 3 "
                                                    "repeats the title row read from its line 1 (TYPE, MINIX_COLOUR and "
                                                    "the last field: KITCHEN; ARCTIC WHITE; PLANNED).")
                                         .arg(path)),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(var_Folder + QStringLiteral("/failed/") + names.first()).isFile(), 30000);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1").arg(sqlDate(refusedDate))), 0);
    }

    // A reservation sent while a file's import waits on a row lock is
    // answered at once, also right after the automatic update is switched
    // on; the import's 1002 follows when the row is free, and then the
    // update, its announcement and the new mode.
    void reservationDuringImport_data()
    {
        QTest::addColumn<bool>("switchMode");
        QTest::addColumn<QString>("order");
        QTest::newRow("reservation") << false << QStringLiteral("R1");
        QTest::newRow("after the automatic update is switched on") << true << QStringLiteral("M37");
    }
    void reservationDuringImport()
    {
        QFETCH(bool, switchMode);
        QFETCH(QString, order);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(switchMode ? 37 : 35);
        QString error;
        RowHold hold;
        QVERIFY2(holdManifest(date, &hold, &error), qPrintable(error));
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        drop({{name, manifest({{QStringLiteral("KITCHEN"), order, QStringLiteral("A"), QStringLiteral("PLANNED")}})}});
        QTRY_VERIFY_WITH_TIMEOUT(importWaits(hold), 30000);

        if (switchMode)
            QVERIFY(olivia->send(1033, "1"));
        QVERIFY(olivia->send(1004, ymd(var_Today) + "|100241|1"));
        QList<Frame> frames = until(*olivia, 1004, 1, 30000);
        QCOMPARE(dataOf(frames, 1004), QList<QByteArray>{ymd(var_Today) + "|100241|0|Olivia Office"});
        // Answered while the import still waits: the file has not given up.
        QVERIFY(importWaits(hold));
        QVERIFY(!QFileInfo::exists(var_Folder + QStringLiteral("/failed/") + name));

        QVERIFY(hold.release());
        frames += until(*olivia, switchMode ? 1034 : 1002, 1, 30000);
        const QList<QByteArray> imported = dataOf(frames, 1002);
        QCOMPARE(imported.size(), 1);
        QVERIFY(imported.first().endsWith("|" + ymd(date)));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1 AND `order` = %2").arg(sqlDate(date), sqlText(order))), 1);
        if (switchMode) {
            const QList<int> seen = commands(frames);
            QVERIFY(seen.indexOf(1002) < seen.indexOf(1037) && seen.indexOf(1037) < seen.indexOf(1034));
            QCOMPARE(dataOf(frames, 1034), QList<QByteArray>{"1"});
            QVERIFY(olivia->send(1033, "0"));
            QCOMPARE(dataOf(until(*olivia, 1034), 1034), QList<QByteArray>{"0"});
        }
    }

    // An import that the database keeps from its data is no bad file
    // either: the date's row held past the connection's read time-out or
    // past the database's own lock wait, the connection lost while it waits,
    // the database stopped, a table renamed away (an update under way), the
    // database read-only, the server's log-in refused (a changed password),
    // no connection left. The file stays, logged once with what kept it
    // beside the database's own words, and is imported whole at a later
    // scan once the database answers; it does not go to failed/. No client
    // reloads for an attempt that wrote nothing; the import has them reload.
    void importWhileDatabaseAway_data()
    {
        QTest::addColumn<int>("days"); // the manifest's date from today
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("detail"); // the database's words, logged
        QTest::newRow("row held past the time-out") << 38 << "held" << "the database did not answer in time"
                                                    << "Lost connection";
        QTest::newRow("connection lost") << 41 << "lost" << "the connection to the database was lost" << "Lost connection";
        QTest::newRow("database stopped") << 42 << "stopped" << "the database cannot be reached" << "Can't connect";
        QTest::newRow("row held past the lock wait") << 46 << "lock wait" << "the database did not answer in time"
                                                     << "Lock wait timeout exceeded";
        QTest::newRow("table renamed away") << 47 << "renamed" << "a table or procedure is missing from the database"
                                            << "doesn't exist";
        QTest::newRow("read-only") << 48 << "read-only" << "the database is read-only" << "--read-only";
        QTest::newRow("log-in refused") << 49 << "log-in" << "the database refused the log-in" << "Access denied for user";
        QTest::newRow("no connection left") << 50 << "connections" << "the database has too many connections"
                                            << "Too many connections";
    }
    void importWhileDatabaseAway()
    {
        QFETCH(int, days);
        QFETCH(QString, away);
        QFETCH(QString, words);
        QFETCH(QString, detail);
        debounce(0);
        if (QTest::currentTestFailed())
            return;
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia) && scansOver(*olivia));
        const QDate date = var_Today.addDays(days);
        QString error;
        RowHold hold;
        // What keeps the database from the import, undone once it has failed.
        QStringList undo;
        QList<QSqlDatabase> fillers;
        const auto back = [&] {
            for (const QString& statement : std::exchange(undo, {}))
                QVERIFY2(var_Schema.exec(statement, &error), qPrintable(error));
            for (QSqlDatabase& filler : fillers) {
                const QString name = filler.connectionName();
                filler.close();
                filler = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
            }
            fillers.clear();
            if (hold.var_Database.isOpen())
                QVERIFY(hold.release());
            QVERIFY(databaseBack());
        };
        const auto undone = qScopeGuard(back);
        const auto global = [&](const QString& pName, const QString& pValue) {
            const QString before = var_Schema.value(QStringLiteral("SELECT @@GLOBAL.%1").arg(pName)).toString();
            QVERIFY(!before.isEmpty());
            QVERIFY(var_Schema.exec(QStringLiteral("SET GLOBAL %1 = %2").arg(pName, pValue)));
            undo << QStringLiteral("SET GLOBAL %1 = %2").arg(pName, before);
        };
        if (away == QLatin1String("stopped")) {
            stopDatabase();
        } else if (away == QLatin1String("renamed")) {
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE manifests TO manifests_away")));
            undo << QStringLiteral("RENAME TABLE manifests_away TO manifests");
        } else if (away == QLatin1String("read-only")) {
            global(QStringLiteral("read_only"), QStringLiteral("ON"));
        } else if (away == QLatin1String("log-in")) {
            // The server's account, at every host it has.
            const QStringList hosts = var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(Host SEPARATOR '\\n') FROM mysql.user WHERE User = %1")
                                                           .arg(sqlText(KR_TestDb::serverUser())))
                                          .toString()
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(!hosts.isEmpty());
            for (const QString& host : hosts) {
                const QString account = sqlText(KR_TestDb::serverUser()) + QLatin1Char('@') + sqlText(host);
                QVERIFY(var_Schema.exec(QStringLiteral("ALTER USER %1 IDENTIFIED BY 'not the password'").arg(account)));
                undo << QStringLiteral("ALTER USER %1 IDENTIFIED BY %2").arg(account, sqlText(KR_TestDb::serverPassword()));
            }
        } else if (away == QLatin1String("connections")) {
            // More connections open than the limit set below them: no new
            // one is let in while they stay.
            for (int i = 0; i < 12; ++i) {
                fillers << KR_TestDb::open(QStringLiteral("filler%1").arg(i), var_Schema.name(), &error);
                QVERIFY2(fillers.last().isOpen(), qPrintable(error));
            }
            global(QStringLiteral("max_connections"), QStringLiteral("10"));
        } else {
            if (away == QLatin1String("lock wait"))
                global(QStringLiteral("innodb_lock_wait_timeout"), QStringLiteral("2"));
            QVERIFY2(holdManifest(date, &hold, &error), qPrintable(error));
        }
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        const QString path = var_Folder + QLatin1Char('/') + name;
        const QString failed = var_Folder + QStringLiteral("/failed/") + name;
        // The connection is cut as the import's first write, which carries the
        // file's time, goes to the database and waits there on the held row:
        // no time-out of the server's can end it before the cut, however slow
        // the machine.
        QDateTime fileTime;
        const qint64 cutsBefore = var_Proxy->cuts();
        const auto uncut = qScopeGuard([this] { var_Proxy->cutAfter(QByteArray()); });
        if (away == QLatin1String("lost")) {
            const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
            fileTime = QDateTime(hourAgo.date(), QTime(hourAgo.time().hour(), hourAgo.time().minute(), hourAgo.time().second()),
                                 Qt::UTC);
            var_Proxy->cutAfter(fileTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        }
        const int logAt = var_Run.log().size();
        drop({{name, manifest({{QStringLiteral("KITCHEN"), QStringLiteral("T%1").arg(days), QStringLiteral("A"),
                                QStringLiteral("PLANNED")}})}},
             fileTime);
        // The import gives up: the file stays where it is.
        const QString kept = QStringLiteral("The csv file {%1} wasn't imported: %2. It stays in its folder and is tried again later.")
                                 .arg(path, words);
        const auto staying = [&] {
            return var_Run.logTexts().mid(logAt).filter(QStringLiteral("{%1}").arg(path)).filter(QStringLiteral("stays in its folder"),
                                                                                                  Qt::CaseInsensitive);
        };
        QList<Frame> frames = framesUntil(*olivia, [&] { return !staying().isEmpty() || QFileInfo::exists(failed); }, 60000);
        // The premise: the connection was cut at that write.
        if (away == QLatin1String("lost"))
            QVERIFY(var_Proxy->cuts() > cutsBefore);
        var_Proxy->cutAfter(QByteArray());
        QVERIFY2(staying() == QStringList{kept}, qPrintable(var_Run.logTexts().mid(logAt).join(QLatin1Char('\n'))));
        QVERIFY2(!var_Run.logTexts().mid(logAt).filter(detail).isEmpty(), qPrintable(var_Run.logTexts().mid(logAt).join(QLatin1Char('\n'))));
        QVERIFY(!QFileInfo::exists(failed));
        QVERIFY(QFileInfo::exists(path));
        back();

        frames += until(*olivia, 1002, 1, 60000);
        QCOMPARE(dataOf(frames, 1002).size(), 1);
        QVERIFY(dataOf(frames, 1002).first().endsWith("|" + ymd(date)));
        // The attempt that failed wrote nothing: no reload before the import.
        QCOMPARE(commands(frames).count(1039), 0);
        QCOMPARE(commands(until(*olivia, 1039)).count(1039), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), 30000);
        QVERIFY(!QFileInfo::exists(failed));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest = %1 AND `order` = 'T%2'").arg(sqlDate(date)).arg(days)), 1);
    }

    // Two manifests dropped while the database is stopped: each file's
    // first failure is logged whole, its later attempts are summed up once a
    // period, and the end of its wait is logged; both are imported whole once
    // the database is back.
    void filesWaitWhileDatabaseStopped()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia) && scansOver(*olivia));
        const QList<QDate> dates{var_Today.addDays(43), var_Today.addDays(44)};
        QMap<QString, QByteArray> files;
        QStringList paths;
        for (const QDate& date : dates) {
            const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
            const QString order = QStringLiteral("W%1").arg(var_Today.daysTo(date));
            files.insert(name, manifest({{QStringLiteral("KITCHEN"), order + QLatin1Char('A'), QStringLiteral("NERO"), QStringLiteral("RELEASED")},
                                         {QStringLiteral("ISLAND"), order + QLatin1Char('B'), QStringLiteral("A"), QStringLiteral("PLANNED")}}));
            paths << var_Folder + QLatin1Char('/') + name;
        }
        const auto back = qScopeGuard([this] { databaseBack(); });
        stopDatabase();
        const int logAt = var_Run.log().size();
        drop(files);
        const auto summaries = [&](const QStringList& pLog, const QString& pPath) {
            return pLog.filter(QRegularExpression(QStringLiteral("^The csv file \\{%1\\} still waits for the database: (\\d+) more "
                                                                 "attempt\\(s\\) to import it failed in the last \\d+ s, not logged one "
                                                                 "by one; the last: the database cannot be reached \\(.+\\)\\.$")
                                                      .arg(QRegularExpression::escape(pPath))));
        };
        // Each file has failed again, and that is summed up.
        const auto summedUp = [&] {
            const QStringList log = var_Run.logTexts().mid(logAt);
            return int(std::count_if(paths.cbegin(), paths.cend(),
                                     [&](const QString& pPath) { return !summaries(log, pPath).isEmpty(); }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(summedUp(), 2, 60000);
        QVERIFY(databaseBack());

        const QList<Frame> frames = until(*olivia, 1002, 2, 60000);
        const QList<QByteArray> imported = dataOf(frames, 1002);
        QCOMPARE(imported.size(), 2);
        // The attempts while it was away wrote nothing: no client reloaded
        // for them.
        const QList<int> seen = commands(frames);
        QCOMPARE(seen.mid(0, seen.indexOf(1002)).count(1039), 0);
        for (const QString& path : paths)
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(path), 30000);
        for (const QDate& date : dates)
            QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(`order` ORDER BY `order`) FROM orders WHERE manifest = %1")
                                          .arg(sqlDate(date)))
                         .toString(),
                     QStringLiteral("W%1A,W%1B").arg(var_Today.daysTo(date)));

        // Per file: its size, its first failure, the summaries and the end of
        // its wait; the database's own words once a file.
        const QStringList log = var_Run.logTexts().mid(logAt);
        static const QRegularExpression counted(QStringLiteral(": (\\d+) more attempt"));
        for (const QString& path : paths) {
            const QStringList sums = summaries(log, path);
            qint64 summed = 0;
            for (const QString& line : sums)
                summed += counted.match(line).captured(1).toLongLong();
            const QStringList naming = log.filter(QStringLiteral("{%1}").arg(path));
            const QStringList whole{QStringLiteral("The csv file {%1} wasn't imported: the database cannot be reached. It stays in its "
                                                   "folder and is tried again later.").arg(path)};
            QCOMPARE(naming.filter(QStringLiteral("wasn't imported")), whole);
            const auto end = QRegularExpression(QStringLiteral("^The csv file \\{%1\\} has been imported, after \\d+ s in which (\\d+) "
                                                               "attempt\\(s\\) to import it failed on the database\\.$")
                                                    .arg(QRegularExpression::escape(path)))
                                 .match(naming.value(naming.size() - 1));
            QVERIFY2(end.hasMatch(), qPrintable(naming.join(QLatin1Char('\n'))));
            QVERIFY2(summed >= 1 && end.captured(1).toLongLong() >= summed + 1, qPrintable(naming.join(QLatin1Char('\n'))));
            QCOMPARE(naming.size(), 3 + sums.size());
        }
        QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^(Manifest data save|Orders lookup) failed\\. Detail: "))).size(), 2);
    }

    // A reload asked while an import holds today's orders and the rework
    // marks (as the imports of today's manifest and of the rework list do
    // until they commit) waits for none of them: the reservation sent after
    // it is answered while the rows are still held.
    void reloadBesideImportLocks()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        QString error;
        RowHold hold;
        hold.var_Database = KR_TestDb::open(QStringLiteral("locker"), var_Schema.name(), &error);
        QVERIFY2(hold.var_Database.isOpen(), qPrintable(error));
        QSqlQuery query(hold.var_Database);
        QVERIFY(query.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY(query.exec(QStringLiteral("UPDATE orders SET updated_at = updated_at + INTERVAL 1 SECOND WHERE manifest = %1")
                                         .arg(sqlDate(var_Today))));
        QVERIFY(query.numRowsAffected() > 0);
        QVERIFY(query.exec(QStringLiteral("DELETE FROM reworks")));

        // The reload's summary reset neither fails nor waits for the rows:
        // the reservation after it is answered, with the reload announced
        // first, and no reset was given up on.
        for (const int reload : {1039, 1006}) {
            QVERIFY(olivia->send(reload));
            QVERIFY(olivia->send(1004, ymd(var_Today) + "|100241|1"));
            const QList<Frame> frames = until(*olivia, 1004, 1, 30000);
            const QList<QByteArray> answers = dataOf(frames, 1004);
            QVERIFY2(answers.size() == 1 && commands(frames).contains(reload == 1006 ? 1006 : 1039),
                     qPrintable(QString::number(reload)));
            QCOMPARE(answers.first(), ymd(var_Today) + (reload == 1039 ? "|100241|0|Olivia Office" : "|100241|1|Olivia Office"));
        }
        QVERIFY2(!testLog().join(QLatin1Char('\n')).contains(QLatin1String("Manifest Summary Reset. Detail:")), qPrintable(var_Run.logText()));
        QVERIFY(hold.release());
    }

    // A share that stops answering: a manifest whose calls hang is no bad
    // file. It stays in the folder, logged once, while a manifest of another
    // date dropped after it is imported within the time a look waits; it is
    // imported at a later scan once the share answers. While every look the
    // folder allows is out on such files, a good file is not looked at now:
    // it stays as well, and is imported with them. Nothing goes to failed/.
    void hungShare()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QString calls = var_Gate + QStringLiteral(".calls");
        QFile::remove(calls);
        QVERIFY(QFile(var_Gate).open(QIODevice::WriteOnly));
        auto answering = qScopeGuard([this] { QFile::remove(var_Gate); });
        // Calls that the share holds: one per look out on a hung file.
        const auto held = [&calls] {
            QFile file(calls);
            return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
        };
        QList<QDate> dates;
        QStringList names;
        for (int i = 0; i < KR_OutsideFile::var_MaxHelpers; ++i) {
            dates.append(var_Today.addDays(60 + i));
            names.append(dmy(dates.last()) + QStringLiteral(" ManifestQuartz %1.csv").arg(QLatin1String(var_SlowMark)));
        }
        const auto content = [](const QString& pOrder) {
            return manifest({{QStringLiteral("KITCHEN"), pOrder, QStringLiteral("A"), QStringLiteral("PLANNED")}});
        };
        const auto importedDates = [](const QList<Frame>& pFrames) {
            QList<QByteArray> imported;
            for (const QByteArray& data : dataOf(pFrames, 1002))
                imported.append(data.split('|').last());
            return imported;
        };

        // One file hangs; a manifest of another date after it is imported.
        const QDate first = var_Today.addDays(64);
        drop({{names.at(0), content(QStringLiteral("H0"))}});
        QTRY_VERIFY_WITH_TIMEOUT(held() >= 1, 30000);
        QElapsedTimer timer;
        timer.start();
        drop({{dmy(first) + QStringLiteral(" ManifestQuartz.csv"), content(QStringLiteral("G1"))}});
        QList<Frame> frames = until(*olivia, 1002, 1, 60000);
        QCOMPARE(importedDates(frames), QList<QByteArray>{ymd(first)});
        qInfo("A manifest dropped after one that hangs was imported after %lld ms.", timer.elapsed());
        QVERIFY(QFileInfo::exists(var_Folder + QLatin1Char('/') + names.at(0)));

        // Three more take the folder's every look: a good file is not looked at now.
        drop({{names.at(1), content(QStringLiteral("H1"))}, {names.at(2), content(QStringLiteral("H2"))},
              {names.at(3), content(QStringLiteral("H3"))}});
        QTRY_VERIFY_WITH_TIMEOUT(held() >= KR_OutsideFile::var_MaxHelpers, 90000);
        const QDate second = var_Today.addDays(65);
        const QString good = var_Folder + QLatin1Char('/') + dmy(second) + QStringLiteral(" ManifestQuartz.csv");
        drop({{QFileInfo(good).fileName(), content(QStringLiteral("G2"))}});
        QTRY_VERIFY_WITH_TIMEOUT(testLog().join(QLatin1Char('\n')).contains(QStringLiteral("The csv file {%1} doesn't answer").arg(good)), 60000);
        QVERIFY(QFileInfo::exists(good));
        QVERIFY(quiet(*olivia, 1002));

        // The share answers: the files that were held are imported, none of
        // them through failed/, each logged once as not answering.
        QVERIFY(QFile::remove(var_Gate));
        answering.dismiss();
        // Every file is imported once and removed.
        const QString importedOrders = QStringLiteral("SELECT COUNT(*) FROM orders WHERE manifest BETWEEN %1 AND %2")
                                           .arg(sqlDate(dates.first()), sqlDate(second));
        QTRY_VERIFY_WITH_TIMEOUT(count(importedOrders) == names.size() + 2
                                     && QDir(var_Folder).entryList(QDir::Files | QDir::System).isEmpty(),
                                 90000);
        const QStringList log = testLog();
        for (const QString& name : names + QStringList{QFileInfo(good).fileName()}) {
            const QString path = var_Folder + QLatin1Char('/') + name;
            QVERIFY2(!QFileInfo::exists(var_Folder + QStringLiteral("/failed/") + name), qPrintable(name));
            QCOMPARE(log.filter(QStringLiteral("The csv file {%1} doesn't answer").arg(path)).size(), 1);
            QCOMPARE(log.filter(QStringLiteral("{%1} wasn't imported").arg(path)).size(), 0);
        }
    }

    // A reservation that the database does not answer in time (its journal
    // row held by another transaction), whose connection is lost while it
    // waits, or that comes while the database is stopped, is answered at
    // once with its refusal: the order with its status unknown, the nesting
    // request without the part; the log names what kept it. Once the row is
    // free and the database back the same request is answered as usual.
    void reservationNotAnsweredInTime_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("days");         // the manifest's date from today
        QTest::addColumn<QString>("held");     // the journal row held: job, order, part
        QTest::addColumn<QString>("request");  // %1 the date
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("away");     // "held" (past the time-out), "lost" (while it waits) or "stopped"
        QTest::addColumn<QString>("words");
        const QString late = QStringLiteral("the database did not answer in time");
        const QString lost = QStringLiteral("the connection to the database was lost");
        const QString unreachable = QStringLiteral("the database cannot be reached");
        QTest::newRow("order") << 1004 << 0 << "PROJECT|100241|" << "%1|100241|1" << "%1|100241|4|Olivia Office"
                               << "%1|100241|0|Olivia Office" << "held" << late;
        QTest::newRow("nesting") << 1005 << 70 << "NESTING|N70|A" << "%1?N70,A|1" << "" << "%1?N70,A" << "held" << late;
        // The connection is cut as the statement with the order goes to the
        // database: no time-out of the server's can end it before the cut,
        // however slow the machine.
        QTest::newRow("order, connection lost") << 1004 << 71 << "PROJECT|CUT71|" << "%1|CUT71|1"
                                                << "%1|CUT71|4|Olivia Office" << "%1|CUT71|0|Olivia Office" << "lost"
                                                << lost;
        QTest::newRow("nesting, connection lost") << 1005 << 72 << "NESTING|CUT72|A" << "%1?CUT72,A|1" << ""
                                                  << "%1?CUT72,A" << "lost" << lost;
        QTest::newRow("order, database stopped") << 1004 << 73 << "PROJECT|N73|" << "%1|N73|1" << "%1|N73|4|Olivia Office"
                                                 << "%1|N73|0|Olivia Office" << "stopped" << unreachable;
        QTest::newRow("nesting, database stopped") << 1005 << 74 << "NESTING|N74|A" << "%1?N74,A|1" << "" << "%1?N74,A"
                                                   << "stopped" << unreachable;
    }
    void reservationNotAnsweredInTime()
    {
        QFETCH(int, command);
        QFETCH(int, days);
        QFETCH(QString, held);
        QFETCH(QString, request);
        QFETCH(QString, refusal);
        QFETCH(QString, answer);
        QFETCH(QString, away);
        QFETCH(QString, words);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(days);
        const QString today = QString::fromUtf8(ymd(date));
        const QStringList row = held.split(QLatin1Char('|'));
        // An order with a part to nest.
        addOrder(date, row.at(1), row.at(2));
        if (QTest::currentTestFailed())
            return;
        QString error;
        RowHold hold;
        hold.var_Database = KR_TestDb::open(QStringLiteral("locker"), var_Schema.name(), &error);
        QVERIFY2(hold.var_Database.isOpen(), qPrintable(error));
        QSqlQuery lock(hold.var_Database);
        QVERIFY(lock.exec(QStringLiteral("SELECT CONNECTION_ID()")) && lock.next());
        hold.var_Id = lock.value(0).toLongLong();
        QVERIFY(lock.exec(QStringLiteral("START TRANSACTION")));
        QVERIFY2(lock.exec(QStringLiteral("INSERT INTO manifest_activity (job, manifest, `order`, part, user) "
                                          "VALUES (%1, %2, %3, %4, 'Holder')")
                               .arg(sqlText(row.at(0)), sqlDate(date), sqlText(row.at(1)), sqlText(row.at(2)))),
                 qPrintable(lock.lastError().text()));

        const auto back = qScopeGuard([this] {
            var_Proxy->cutAfter(QByteArray());
            databaseBack();
        });
        if (away == QLatin1String("stopped"))
            stopDatabase();
        const qint64 cutsBefore = var_Proxy->cuts();
        if (away == QLatin1String("lost"))
            var_Proxy->cutAfter(row.at(1).toUtf8());
        const int logAt = var_Run.log().size();

        // Well within the office's own wait for an answer.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(olivia->send(command, request.arg(today).toUtf8()));
        const QString statement = QStringLiteral("%proc_ManifestActivity_Add_%");
        QList<QByteArray> answers = dataOf(until(*olivia, command, 1, 15000), command);
        // The premise: the connection was cut at the statement, once.
        QCOMPARE(var_Proxy->cuts() - cutsBefore, away == QLatin1String("lost") ? 1 : 0);
        var_Proxy->cutAfter(QByteArray());
        QCOMPARE(answers, QList<QByteArray>{refusal.isEmpty() ? QByteArray() : refusal.arg(today).toUtf8()});
        qInfo("Refused after %lld ms.", timer.elapsed());
        const QString refused = command == 1004
                                    ? QStringLiteral("The order reservation {%1|%2} of Olivia Office is refused: %3.").arg(today, row.at(1), words)
                                    : QStringLiteral("The nesting reservation of Olivia Office is refused: %1.").arg(words);
        QCOMPARE(var_Run.logTexts().mid(logAt).filter(QStringLiteral("Olivia Office is refused: ")), QStringList{refused});

        // A statement whose connection was lost goes on in the database until
        // its own wait gives up, and its session ends after that: the row is
        // freed once it has.
        if (away == QLatin1String("lost")) {
            const quint16 port = var_Proxy->lastCutPort();
            QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                           "WHERE HOST LIKE '%:%1'")
                                                .arg(port)),
                                      0, 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!statementRuns(statement, hold.var_Id), 30000);
        QVERIFY(hold.release());
        QVERIFY(databaseBack());
        QVERIFY(olivia->send(command, request.arg(today).toUtf8()));
        answers = dataOf(until(*olivia, command, 1, 15000), command);
        QCOMPARE(answers, QList<QByteArray>{answer.arg(today).toUtf8()});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = 'Olivia Office'")), 1);
    }

    // A reservation that the database refuses while a migration replaces
    // the journal's table or the rights are given again is answered at once
    // with its refusal (the order with its status unknown, the nesting
    // request without its parts), the database's words in the log; once the
    // table or the right is back, the same request is answered as usual.
    void reservationRefusedByTheDatabase_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("days"); // the manifest's date from today
        QTest::addColumn<QString>("cause"); // "table" renamed away, or the "right" to call the procedure taken
        QTest::addColumn<QString>("detail"); // in the database's words
        QTest::addColumn<QString>("words"); // what the refusal's line says of it
        const QString missing = QStringLiteral("a table or procedure is missing from the database");
        const QString rights = QStringLiteral("the database account lacks a right it needs");
        QTest::newRow("order, journal table renamed away") << 1004 << 501 << "table" << "doesn't exist" << missing;
        QTest::newRow("nesting, journal table renamed away") << 1005 << 502 << "table" << "doesn't exist" << missing;
        QTest::newRow("order, right to call taken") << 1004 << 503 << "right" << "command denied" << rights;
        QTest::newRow("nesting, right to call taken") << 1005 << 504 << "right" << "command denied" << rights;
    }
    void reservationRefusedByTheDatabase()
    {
        QFETCH(int, command);
        QFETCH(int, days);
        QFETCH(QString, cause);
        QFETCH(QString, detail);
        QFETCH(QString, words);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(days);
        const QString order = QStringLiteral("D%1").arg(days);
        addOrder(date, order, QStringLiteral("A"));
        if (QTest::currentTestFailed())
            return;
        const QByteArray key = ymd(date) + (command == 1004 ? "|" : "?") + order.toUtf8() + (command == 1004 ? "" : ",A");
        const QByteArray accepted = command == 1004 ? key + "|0|Olivia Office" : key;
        const QByteArray refused = command == 1004 ? key + "|4|Olivia Office" : QByteArray();

        QStringList away;
        QStringList back;
        if (cause == QLatin1String("table")) {
            away << QStringLiteral("RENAME TABLE manifest_activity TO test_activity_away");
            back << QStringLiteral("RENAME TABLE test_activity_away TO manifest_activity");
        } else {
            const QString procedure = command == 1004 ? QStringLiteral("proc_ManifestActivity_Add_Project")
                                                      : QStringLiteral("proc_ManifestActivity_Add_Nesting");
            const QString account = var_Schema
                                        .value(QStringLiteral("SELECT CONCAT(QUOTE(User), '@', QUOTE(Host)) FROM mysql.procs_priv "
                                                              "WHERE Db = %1 AND User = %2 AND Routine_name = %3")
                                                   .arg(sqlText(var_Schema.name()), sqlText(KR_TestDb::serverUser()),
                                                        sqlText(procedure)))
                                        .toString();
            QVERIFY2(!account.isEmpty(), qPrintable(procedure));
            const QString routine = QStringLiteral("PROCEDURE `%1`.`%2`").arg(var_Schema.name(), procedure);
            away << QStringLiteral("REVOKE EXECUTE ON %1 FROM %2").arg(routine, account);
            back << QStringLiteral("GRANT EXECUTE ON %1 TO %2").arg(routine, account);
        }
        // Put back whatever comes of the test.
        bool isAway = false;
        const auto putBack = qScopeGuard([&] {
            for (const QString& statement : std::as_const(back)) {
                if (isAway)
                    var_Schema.exec(statement);
            }
        });
        for (const QString& statement : std::as_const(away))
            QVERIFY(var_Schema.exec(statement));
        isAway = true;

        const int logAt = var_Run.log().size();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(olivia->send(command, key + "|1"));
        QCOMPARE(dataOf(until(*olivia, command, 1, 15000), command), QList<QByteArray>{refused});
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("answered after %1 ms").arg(timer.elapsed())));
        QCOMPARE(logStarting(logAt, QStringLiteral("The ")).filter(QStringLiteral("Olivia Office is refused: ")),
                 QStringList{command == 1004 ? QStringLiteral("The order reservation {%1|%2} of Olivia Office is refused: %3.")
                                                   .arg(QString::fromUtf8(ymd(date)), order, words)
                                             : QStringLiteral("The nesting reservation of Olivia Office is refused: %1.").arg(words)});
        const QStringList failed = logStarting(logAt, QStringLiteral("Manifest job save failed. Detail: "));
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().contains(detail, Qt::CaseInsensitive), qPrintable(failed.first()));

        for (const QString& statement : std::as_const(back))
            QVERIFY(var_Schema.exec(statement));
        isAway = false;
        QVERIFY(olivia->send(command, key + "|1"));
        QCOMPARE(dataOf(until(*olivia, command, 1, 15000), command), QList<QByteArray>{accepted});
        QVERIFY(olivia->send(command, key + "|0"));
        QVERIFY(sync(*olivia));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = %1").arg(sqlText(order))), 0);
    }

    // An order let go while the database cannot write it (stopped, or the
    // journal's table away while a migration replaces it) is let go once the
    // database answers: the journal no longer holds it and every client
    // reloads the journal. The log names the order and the person, and says
    // once that the release has been written.
    void releaseWrittenOnceTheDatabaseAnswers_data()
    {
        QTest::addColumn<int>("days"); // the manifest's date from today
        QTest::addColumn<QString>("away"); // "stopped", or the journal's "table" renamed away
        QTest::addColumn<QString>("words");
        QTest::newRow("database stopped") << 505 << "stopped" << "the database cannot be reached";
        QTest::newRow("journal table renamed away") << 506 << "table" << "a table or procedure is missing from the database";
    }
    void releaseWrittenOnceTheDatabaseAnswers()
    {
        QFETCH(int, days);
        QFETCH(QString, away);
        QFETCH(QString, words);
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QDate date = var_Today.addDays(days);
        const QString order = QStringLiteral("L%1").arg(days);
        addOrder(date, order, QString());
        if (QTest::currentTestFailed())
            return;
        const QByteArray key = ymd(date) + "|" + order.toUtf8();
        QVERIFY(olivia->send(1004, key + "|1"));
        QCOMPARE(dataOf(until(*olivia, 1004, 1, 15000), 1004), QList<QByteArray>{key + "|0|Olivia Office"});
        const QString held = QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = %1").arg(sqlText(order));
        QCOMPARE(count(held), 1);

        const bool stopped = away == QLatin1String("stopped");
        bool isAway = false;
        const auto putBack = qScopeGuard([&] {
            if (isAway && stopped)
                databaseBack();
            else if (isAway)
                var_Schema.exec(QStringLiteral("RENAME TABLE test_activity_away TO manifest_activity"));
        });
        if (stopped)
            stopDatabase();
        else
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE manifest_activity TO test_activity_away")));
        isAway = true;
        const int logAt = var_Run.log().size();
        const QString name = QStringLiteral("The release of the order {%1} by Olivia Office ").arg(QString::fromUtf8(key));
        QVERIFY(olivia->send(1004, key + "|0"));
        // Up to what the worker sent before now: the release has been tried.
        QVERIFY(sync(*olivia) && sync(*ben));

        if (stopped)
            QVERIFY(databaseBack());
        else
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE test_activity_away TO manifest_activity")));
        isAway = false;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(count(held), 1);
        QTRY_COMPARE_WITH_TIMEOUT(count(held), 0, 30000);
        qInfo("Let go %lld ms after the database answered again.", timer.elapsed());
        QCOMPARE(dataOf(until(*ben, 1040, 1, 15000), 1040).size(), 1);
        QCOMPARE(logStarting(logAt, name + QStringLiteral("could not be written: %1 (").arg(words)).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(logStarting(logAt, name + QStringLiteral("has been written, after ")).size(), 1, 15000);
    }

    // A release that waits for the database does not undo a later request
    // of the same person for the same order or parts that the database has
    // written first: it is dropped, said, and the releases still waiting are
    // written once the database writes them.
    void waitingReleaseYieldsToALaterRequest_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("days"); // the manifest's date from today
        QTest::newRow("order") << 1004 << 507;
        QTest::newRow("nesting") << 1005 << 508;
    }
    void waitingReleaseYieldsToALaterRequest()
    {
        QFETCH(int, command);
        QFETCH(int, days);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate date = var_Today.addDays(days);
        const QString day = QString::fromUtf8(ymd(date));
        const QString kept = QStringLiteral("K%1").arg(days);
        const QString letGo = QStringLiteral("G%1").arg(days);
        for (const QString& order : {kept, letGo})
            addOrder(date, order, QStringLiteral("A"));
        if (QTest::currentTestFailed())
            return;
        const auto request = [&](const QString& pOrder, int pFlag) {
            return (command == 1004 ? QStringLiteral("%1|%2|%3") : QStringLiteral("%1?%2,A|%3")).arg(day, pOrder).arg(pFlag).toUtf8();
        };
        const auto answer = [&](const QString& pOrder, int pCode) {
            return command == 1004 ? QStringLiteral("%1|%2|%3|Olivia Office").arg(day, pOrder).arg(pCode).toUtf8()
                                   : QStringLiteral("%1?%2,A").arg(day, pOrder).toUtf8();
        };
        // How the log names a release as it is kept, and as it ends.
        const auto named = [&](const QString& pOrder) {
            return (command == 1004 ? QStringLiteral("The release of the order {%1|%2}") : QStringLiteral("The release of the nesting parts {%1?%2,A}"))
                .arg(day, pOrder);
        };
        const auto ended = [&](const QString& pOrder) {
            return command == 1004 ? named(pOrder) + QStringLiteral(" by Olivia Office")
                                   : QStringLiteral("The release of nesting parts by Olivia Office");
        };
        const QString held = QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = %1 AND user = 'Olivia Office'");
        for (const QString& order : {kept, letGo}) {
            QVERIFY(olivia->send(command, request(order, 1)));
            QCOMPARE(dataOf(until(*olivia, command, 1, 15000), command), QList<QByteArray>{answer(order, 0)});
        }
        // While this trigger stands the database refuses to delete from the
        // journal: the releases wait.
        const auto dropTrigger = qScopeGuard([this] { var_Schema.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_no_release")); });
        QVERIFY(var_Schema.exec(QStringLiteral("CREATE TRIGGER test_no_release BEFORE DELETE ON manifest_activity FOR EACH ROW "
                                               "INSERT INTO test_missing_table VALUES (1)")));
        const int logAt = var_Run.log().size();
        QVERIFY(olivia->send(command, request(kept, 0)));
        QVERIFY(sync(*olivia));
        QCOMPARE(logStarting(logAt, named(kept)).size(), 1);
        QVERIFY2(logStarting(logAt, named(kept)).first().contains(QStringLiteral(" could not be written: a table or procedure is missing from the database (")),
                 qPrintable(logStarting(logAt, named(kept)).first()));
        // Asked for again, and still hers: the release waiting no longer holds.
        QVERIFY(olivia->send(command, request(kept, 1)));
        QCOMPARE(dataOf(until(*olivia, command, 1, 15000), command), QList<QByteArray>{answer(kept, 1)});
        QVERIFY(olivia->send(command, request(letGo, 0)));
        QVERIFY(sync(*olivia));
        QVERIFY(var_Schema.exec(QStringLiteral("DROP TRIGGER test_no_release")));

        QTRY_COMPARE_WITH_TIMEOUT(logStarting(logAt, ended(letGo) + QStringLiteral(" has been written, after ")).size(), 1, 30000);
        QCOMPARE(count(held.arg(sqlText(letGo))), 0);
        QCOMPARE(count(held.arg(sqlText(kept))), 1);
        QCOMPARE(logStarting(logAt, ended(kept) + QStringLiteral(" is no longer tried: ")).size(), 1);
        QVERIFY(olivia->send(command, request(kept, 0)));
        QVERIFY(sync(*olivia));
        QCOMPARE(count(held.arg(sqlText(kept))), 0);
    }

    // Two persons leave while the database is stopped: the removal of each
    // one's reservations says its first failure in full with the person,
    // sums up the later ones once a period and says its end; the entries go
    // once the database answers.
    void closedUsersRemovedOnceTheDatabaseAnswers()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QDate date = var_Today.addDays(509);
        const QStringList persons{QStringLiteral("Olivia Office"), QStringLiteral("Ben Baker")};
        for (int i = 0; i < persons.size(); ++i) {
            const QString order = QStringLiteral("C509%1").arg(i);
            addOrder(date, order, QString());
            if (QTest::currentTestFailed())
                return;
            TestPeer& peer = i == 0 ? *olivia : *ben;
            const QByteArray key = ymd(date) + "|" + order.toUtf8();
            QVERIFY(peer.send(1004, key + "|1"));
            QCOMPARE(dataOf(until(peer, 1004, 1, 15000), 1004), QList<QByteArray>{key + "|0|" + persons.at(i).toUtf8()});
        }
        const QString held = QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE user = %1");
        const auto back = qScopeGuard([this] { databaseBack(); });
        stopDatabase();
        const int logAt = var_Run.log().size();
        olivia.reset();
        ben.reset();
        for (const QString& person : persons) {
            const auto first = [&] { return logStarting(logAt, QStringLiteral("The reservations of %1 could not be removed: ").arg(person)); };
            QTRY_VERIFY_WITH_TIMEOUT(!first().isEmpty(), 30000);
            QVERIFY2(first().first().contains(QStringLiteral(": the database cannot be reached (")), qPrintable(first().first()));
            QTRY_VERIFY_WITH_TIMEOUT(
                !logStarting(logAt, QStringLiteral("The reservations of %1 still could not be removed: ").arg(person)).isEmpty(), 30000);
        }
        QVERIFY(databaseBack());
        for (const QString& person : persons) {
            QTRY_COMPARE_WITH_TIMEOUT(
                logStarting(logAt, QStringLiteral("The reservations of %1 have been removed, after ").arg(person)).size(), 1, 60000);
            QCOMPARE(count(held.arg(sqlText(person))), 0);
            QCOMPARE(logStarting(logAt, QStringLiteral("The reservations of %1 could not be removed: ").arg(person)).size(), 1);
        }
        // No line of the database's words alone.
        QCOMPARE(logStarting(logAt, QStringLiteral("Can't connect")), QStringList());
    }

    // A request of a megabyte, as a frame may hold: its log lines name the
    // peer's values by their start, so that no line holds more than 2,000
    // characters of them.
    void oversizeRequestLogLines_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("request"); // %1 today, %2 the long value
        QTest::addColumn<QString>("line");    // how the line that names it starts
        QTest::newRow("order request of one field") << 1004 << "%2" << "Manifest job request of Olivia Office dropped: too few fields {";
        QTest::newRow("nesting request of one field") << 1005 << "%2" << "Manifest job request of Olivia Office dropped: no flag {";
        QTest::newRow("order reserved") << 1004 << "%1|%2|1" << "The order reservation {%1|";
        QTest::newRow("order let go") << 1004 << "%1|%2|0" << "The release of the order {%1|";
        QTest::newRow("nesting parts let go") << 1005 << "%1?100240,%2|0" << "The release of the nesting parts {%1?100240,";
    }
    void oversizeRequestLogLines()
    {
        QFETCH(int, command);
        QFETCH(QString, request);
        QFETCH(QString, line);
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QString today = QString::fromUtf8(ymd(var_Today));
        const QString value(1 << 20, QLatin1Char('x'));
        const int logAt = var_Run.log().size();
        QVERIFY(olivia->send(command, QString(request).replace(QLatin1String("%1"), today).replace(QLatin1String("%2"), value).toUtf8()));
        QVERIFY(sync(*olivia));
        for (const QString& text : var_Run.logTexts().mid(logAt))
            QVERIFY2(text.size() <= 2000, qPrintable(QStringLiteral("a line of %1 characters: %2").arg(text.size()).arg(text.left(100))));
        const QStringList named = logStarting(logAt, QString(line).replace(QLatin1String("%1"), today));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().contains(QStringLiteral("xxxxxxxxxx…")), qPrintable(named.first()));
    }

    // Killed while an import waits on a row lock: after the restart the file
    // is imported once and the journal is empty.
    void killedDuringImport()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        QVERIFY(olivia->send(1004, ymd(var_Today) + "|100241|1"));
        const auto answer = olivia->nextOf(1004);
        QVERIFY(answer);
        QCOMPARE(answer->data, ymd(var_Today) + "|100241|0|Olivia Office");
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity")) > 0);

        const QDate date = var_Today.addDays(40);
        QString error;
        RowHold hold;
        QVERIFY2(holdManifest(date, &hold, &error), qPrintable(error));
        const QString name = dmy(date) + QStringLiteral(" ManifestQuartz.csv");
        drop({{name, manifest({{QStringLiteral("KITCHEN"), QStringLiteral("K1"), QStringLiteral("A"), QStringLiteral("PLANNED")},
                               {QStringLiteral("KITCHEN"), QStringLiteral("K2"), QStringLiteral("A"), QStringLiteral("PLANNED")}})}});
        // The import's first statement waits on the row that the test holds.
        QTRY_VERIFY_WITH_TIMEOUT(importWaits(hold), 30000);
        olivia.reset();
        var_Run.signal(SIGKILL);
        QCOMPARE(var_Run.waitFinished(), -1);
        QVERIFY(hold.release());
        QVERIFY(QFileInfo::exists(var_Folder + QLatin1Char('/') + name));

        // The restarted server reads a negative debounce delay: it counts as 0.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE module_settings SET `value` = '-500' "
                                               "WHERE `key` = 'TIMERS/MANIFEST_THREAD/ManifestCsv'")));
        startAgain();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(var_Folder + QLatin1Char('/') + name), 30000);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(`order` ORDER BY `order`) FROM orders WHERE manifest = %1")
                                      .arg(sqlDate(date))).toString(),
                 QStringLiteral("K1,K2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity")), 0);
        QVERIFY(!QFileInfo::exists(var_Folder + QStringLiteral("/failed/") + name));

        olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QDate next = date.addDays(1);
        drop({{dmy(next) + QStringLiteral(" ManifestQuartz.csv"),
               manifest({{QStringLiteral("KITCHEN"), QStringLiteral("K3"), QStringLiteral("A"), QStringLiteral("PLANNED")}})}});
        const auto imported = olivia->nextOf(1002);
        QVERIFY(imported);
        QVERIFY(imported->data.endsWith(ymd(next)));
    }

    // With framed values, a value framed at both ends holds the separator:
    // a manifest whose first title and value are "PLAN; WEEK" and "P7; 51",
    // and a rework list with a note "note; see" before its date, import
    // their values from their own positions. A framed value that does not
    // close on its line sends its manifest to the failed folder, nothing of
    // it applied. Last: the server restarts with framing set for both kinds.
    void framedValuesHoldTheSeparator()
    {
        framingOn();
        if (QTest::currentTestFailed())
            return;
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));

        const QDate date = var_Today.addDays(80);
        QVERIFY(var_Schema.exec(QStringLiteral("DELETE FROM reworks")));
        const QString today = var_Today.toString(QStringLiteral("dd/MM/yyyy"));
        drop({{dmy(date) + QStringLiteral(" ManifestQuartz.csv"),
               "\"PLAN; WEEK\";\"RUN\";\"TYPE\";\"ORDER\";\"CUSTOMER\";\"COLOURS\";\"STATUS\"\r\n"
               "\"P7; 51\";\"1\";\"KITCHEN\";\"7100270\";\"Harper; Sons\";\"NERO\";\"PLANNED\"\r\n"},
              {QStringLiteral("ManifestQuartz Reworks.csv"),
               reworkTitle()
                   + QStringLiteral("\"RW\";\"100240\";\"WORKTOP\";\"B\";\"note; see\";x;x;x;x;x;x;x;x;\"%1\";x;\"%1 08:00\";\"\"\r\n")
                         .arg(today)
                         .toUtf8()}});
        // Up to the reload that ends the scan of both files: the restarted
        // server's start-up scan of the folder, in a thread of its own, may
        // end after the login, and its reload comes first.
        QList<Frame> frames = until(*olivia, 1039);
        while (!commands(frames).contains(1002) || !commands(frames).contains(1003)) {
            const QList<Frame> more = until(*olivia, 1039);
            if (more.isEmpty())
                break;
            frames += more;
        }
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', `order`, type, minix_colours, status, removed)) "
                                                 "FROM orders WHERE manifest = %1")
                                      .arg(sqlDate(date)))
                     .toString(),
                 QStringLiteral("7100270/KITCHEN/NERO/PLANNED/0"));
        QCOMPARE(dataOf(frames, 1002).size(), 1);
        QCOMPARE(dataOf(frames, 1003).size(), 1);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(o.manifest, '/', o.`order`, '/', p.part)) FROM reworks r "
                                                 "JOIN order_parts p ON p.id = r.part_id JOIN orders o ON o.id = p.order_id"))
                     .toString(),
                 QStringLiteral("%1/100240/B").arg(QString::fromUtf8(ymd(var_Today))));

        const QDate brokenDate = date.addDays(1);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(brokenDate))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'KEEP1')").arg(sqlDate(brokenDate))));
        const QString name = dmy(brokenDate) + QStringLiteral(" ManifestQuartz.csv");
        drop({{name, "\"PLAN\";\"RUN\";\"TYPE\";\"ORDER\";\"CUSTOMER\";\"COLOURS\";\"STATUS\"\r\n"
                     "\"P7\";\"1\";\"KITCHEN\";\"7300270\";\"Harper\";\"NERO\";\"RELEASED\"\r\n"
                     "\"P7\";\"1\";\"KITCHEN\r\nISLAND\";\"7300280\";\"Harper\";\"ARCTIC WHITE\";\"PLANNED\"\r\n"}});
        const QString path = var_Folder + QLatin1Char('/') + name;
        const QList<Frame> refused = framesUntil(*olivia, [&] {
            return !testLog().filter(QStringLiteral("The csv file {%1} wasn't imported. It has been moved to").arg(path)).isEmpty();
        });
        QCOMPARE(dataOf(refused, 1002).size(), 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo(var_Folder + QStringLiteral("/failed/") + name).isFile());
        QVERIFY2(testLog().contains(QStringLiteral("The csv file {%1} has a line that is no whole record: its line 3 "
                                                            "holds a framed value that does not close on it.")
                                                 .arg(path)),
                 qPrintable(var_Run.logText()));
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, removed) ORDER BY `order`) FROM orders "
                                                 "WHERE manifest = %1")
                                      .arg(sqlDate(brokenDate)))
                     .toString(),
                 QStringLiteral("KEEP10"));
    }

    // A writer that frames every cell: a framed empty value is empty, as an
    // unframed one is, for an empty line, a line's width, the title row, a
    // key and an empty file; white space inside the frame is no part of the
    // value, so a framed title row again, padded and in another case, is
    // the title row. The server runs with framed values.
    void framedEmptyCells_data()
    {
        ImportRows add = importRows(200);
        const QString imported = QStringLiteral("imported");
        const auto orders = [](const char* pPrefix, const QByteArray& pTitleEnd, const QByteArray& pLineEnd) {
            return framedCells(sixOrders("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS" + pTitleEnd, pPrefix, pLineEnd));
        };
        add("framed empty cells before the title row", QStringLiteral("%1 ManifestQuartz.csv"),
            "\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n" + orders("QA", "", ""), imported, sixStored("QA"), QString(),
            sixStatuses("QA"));
        add("data lines ending with a framed empty cell", QStringLiteral("%1 ManifestQuartz.csv"), orders("QB", "", ";"),
            imported, sixStored("QB"), QString(), sixStatuses("QB"));
        add("every line, the title row's too, ending with a framed empty cell", QStringLiteral("%1 ManifestQuartz.csv"),
            orders("QC", ";", ";"), imported, sixStored("QC"), QString(), sixStatuses("QC"));
        add("framed orders padded with spaces", QStringLiteral("%1 ManifestQuartz.csv"),
            orders("QD", "", "").replace("\"QD1\"", "\" QD1\"").replace("\"QD2\"", "\"QD2 \""), imported, sixStored("QD"),
            QString(), sixStatuses("QD"));
        add("a framed heading cell before the title row", QStringLiteral("%1 ManifestQuartz.csv"),
            "\"\";\"\";\"\";\"Orders of the day\";\"\";\"\";\"\"\r\n" + orders("QE", "", ""),
            QStringLiteral("has a line that is no whole record: its line 1 stands for the title row but leaves field 3 "
                           "without a title."),
            QStringLiteral("KEEP10"));
        add("the title row again, framed, in another case and padded", QStringLiteral("%1 ManifestQuartz.csv"),
            framedCells("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\nP7;1;KITCHEN;QF1;Harper;NERO;PLANNED\n"
                        "plan;run;type; order ;customer;colours;status\nP7;1;UTILITY;QF2;Lowe;NERO;RELEASED\n"),
            QStringLiteral("has a line that is no whole record: its line 3 repeats the title row read from its line 1 "
                           "(ORDER: order)."),
            QStringLiteral("KEEP10"));
        add("rework list of framed empty cells", QStringLiteral("ManifestQuartz %1 Reworks.csv"),
            framedCells(";;;;;;;;;;;;;;;;\n;;;;;;;;;;;;;;;;\n"), QStringLiteral("has no title line."), QStringLiteral("KEEP10"));
    }
    void framedEmptyCells()
    {
        framingOn();
        if (!QTest::currentTestFailed())
            importRow();
    }

    // The database ends the server's sessions (a restart of the database, a
    // night's idle time-out): a manifest dropped then is imported, and an
    // order is reserved and released.
    void sessionsEndedByTheDatabase_data()
    {
        ImportRows add = importRows(300);
        add("manifest", QStringLiteral("%1 ManifestQuartz.csv"),
            manifest({{QStringLiteral("KITCHEN"), QStringLiteral("E1"), QStringLiteral("NERO"), QStringLiteral("RELEASED")}}),
            QStringLiteral("imported"), QStringLiteral("E10,KEEP11"));
    }
    void sessionsEndedByTheDatabase()
    {
        QString error;
        const int ended = KR_TestDb::endSessionsOf(var_Schema.name(), KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
        QVERIFY2(ended >= 0, qPrintable(error));
        importRow();
        if (QTest::currentTestFailed())
            return;
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        const QByteArray today = ymd(var_Today);
        QVERIFY(olivia->send(1004, today + "|100241|1"));
        QCOMPARE(dataOf(until(*olivia, 1040), 1004), QList<QByteArray>{today + "|100241|0|Olivia Office"});
        QVERIFY(olivia->send(1004, today + "|100241|0"));
        QCOMPARE(dataOf(until(*olivia, 1040), 1004), QList<QByteArray>());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM manifest_activity")), 0);
    }

    // A manifest without a title row, as the settings say: the width most
    // of its lines fill stands for the title row. Separators that end every
    // line are no fields, and the status is never the colours; a field past
    // that width refuses the file. Last: the server restarts without title
    // rows.
    void manifestWithoutTitleRow()
    {
        restartWith({QStringLiteral("MANIFEST/IMPORT_CSV/FirstRowTitles")}, QStringLiteral("false"));
        if (QTest::currentTestFailed())
            return;
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));

        const QDate date = var_Today.addDays(90);
        const QDate wideDate = date.addDays(1);
        for (const QDate& day : {date, wideDate}) {
            QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(day))));
            QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'KEEP1')").arg(sqlDate(day))));
        }
        const QString statuses = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(`order`, '/', status) ORDER BY `order`) FROM orders "
                                                "WHERE manifest = %1 AND removed = 0");
        const auto scanned = [&]() {
            // Up to the reload that ends the scan, after the start-up scan's.
            QList<Frame> frames = until(*olivia, 1039);
            while (dataOf(frames, 1002).isEmpty()) {
                const QList<Frame> more = until(*olivia, 1039);
                if (more.isEmpty())
                    break;
                frames += more;
            }
            return frames;
        };
        drop({{dmy(date) + QStringLiteral(" ManifestQuartz.csv"), sixOrders(QByteArray(), "NT", ";")}});
        QCOMPARE(dataOf(scanned(), 1002).size(), 1);
        QCOMPARE(var_Schema.value(statuses.arg(sqlDate(date))).toString(), sixStatuses("NT"));

        const QString name = dmy(wideDate) + QStringLiteral(" ManifestQuartz.csv");
        drop({{name, sixOrders(QByteArray(), "NW", ";").replace("Harper", "Harper; Sons")}});
        const QString path = var_Folder + QLatin1Char('/') + name;
        QCOMPARE(dataOf(framesUntil(*olivia, [&] { return QFileInfo(var_Folder + QStringLiteral("/failed/") + name).isFile(); }), 1002)
                     .size(),
                 0);
        QVERIFY(QFileInfo(var_Folder + QStringLiteral("/failed/") + name).isFile());
        QVERIFY2(testLog().contains(QStringLiteral("The csv file {%1} has a line that is no whole record: its line 1 "
                                                            "has 8 fields, more than the 7 most of its lines fill.")
                                                 .arg(path)),
                 qPrintable(var_Run.logText()));
        QCOMPARE(var_Schema.value(statuses.arg(sqlDate(wideDate))).toString(), QStringLiteral("KEEP1/PLANNED"));

        // Lines split evenly between two widths: the narrower stands, and
        // the wider line is refused rather than stored shifted.
        const QDate evenDate = wideDate.addDays(1);
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO manifests (manifest) VALUES (%1)").arg(sqlDate(evenDate))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO orders (manifest, `order`) VALUES (%1, 'KEEP1')").arg(sqlDate(evenDate))));
        const QString evenName = dmy(evenDate) + QStringLiteral(" ManifestQuartz.csv");
        drop({{evenName, "P7;1;KITCHEN;7100270;Harper;ARCTIC WHITE;RELEASED;\r\n"
                         "P7;1;KITCHEN;7100271;Harper; Sons;NERO BLACK;RELEASED\r\n"}});
        QCOMPARE(dataOf(framesUntil(*olivia, [&] { return QFileInfo(var_Folder + QStringLiteral("/failed/") + evenName).isFile(); }),
                        1002)
                     .size(),
                 0);
        QVERIFY(QFileInfo(var_Folder + QStringLiteral("/failed/") + evenName).isFile());
        QVERIFY2(testLog().contains(QStringLiteral("The csv file {%1} has a line that is no whole record: its line 2 "
                                                            "has 8 fields, more than the 7 that stand: as many of its lines "
                                                            "fill 7 as 8, and the narrower stands.")
                                                 .arg(var_Folder + QLatin1Char('/') + evenName)),
                 qPrintable(var_Run.logText()));
        QCOMPARE(var_Schema.value(statuses.arg(sqlDate(evenDate))).toString(), QStringLiteral("KEEP1/PLANNED"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_ManifestServer)
#include "tst_KR_ManifestServer.moc"
