#include "KR_ClientTcpSocket.h"
#include "KR_ServerTestKit.h"
#include "KR_TestFiles.h"
#include "KR_Static.h"

#include <QDirIterator>
#include <QSignalSpy>

using namespace KR_ServerTestKit;

// The production module in a running server, with the demo plant: locks,
// relays, terminal file requests and slab cancelling over TCP.
class tst_KR_SrvModServer : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Network;
    QDate var_Today;
    QByteArray var_Drawing;
    QByteArray var_Program;
    QByteArray var_CncProgram;

    QString network(const QString& pRelative) const { return var_Network.filePath(pRelative); }

    static void write(const QString& pPath, const QByteArray& pBytes)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pBytes);
    }

    // Every file and folder of the network share with its content.
    QMap<QString, QByteArray> tree() const
    {
        QMap<QString, QByteArray> entries;
        QDirIterator it(var_Network.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            entries.insert(QDir(var_Network.path()).relativeFilePath(path),
                           QFileInfo(path).isDir() ? QByteArray("<dir>")
                                                   : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()));
        }
        return entries;
    }

    // Logs in. While the server has not yet seen the same user's previous
    // connection close, it refuses the user as already connected: then it
    // waits for that connection's "Closed User" line and logs in once more.
    std::unique_ptr<TestPeer> login(const QString& pUser)
    {
        const int logAt = var_Run.logTexts().size();
        auto peer = std::make_unique<TestPeer>();
        auto answer = peer->login(var_Run.port, var_Instance, pUser);
        if (answer && answer->command == 1 && answer->data.contains("already connected")) {
            // The refused connection's own descriptor is in the refusal.
            static const QRegularExpression descriptor(QStringLiteral("\\((\\d{5})\\)"));
            const QString refused = descriptor.match(QString::fromUtf8(answer->data)).captured(1);
            if (!waitClosedLog(logAt, pUser, refused))
                return nullptr;
            peer = std::make_unique<TestPeer>();
            answer = peer->login(var_Run.port, var_Instance, pUser);
        }
        return answer && answer->command == 2 ? std::move(peer) : nullptr;
    }

    // Waits for a "Closed User" line of the user since pFrom, from another
    // connection than pExcept (a five-digit descriptor; empty: any).
    bool waitClosedLog(int pFrom, const QString& pUser, const QString& pExcept = QString()) const
    {
        const QString other = pExcept.isEmpty() ? QString() : QStringLiteral("(?!%1\\))").arg(pExcept);
        const QRegularExpression closed(QStringLiteral("^  Closed User: \\(%1\\d{5}\\) \\S+ - %2\\.* - ")
                                            .arg(other, QRegularExpression::escape(pUser)));
        return var_Run.waitLogSince(pFrom, closed);
    }

    // Sends a lock request and returns the answer's data.
    static QByteArray lock(TestPeer& pPeer, int pCommand, const QByteArray& pValue)
    {
        if (!pPeer.send(pCommand, pValue))
            return "<not sent>";
        const auto frame = pPeer.nextOf(pCommand);
        return frame ? frame->data : QByteArray("<no answer>");
    }

    // Asks for a lock that a connection which has just ended still holds:
    // the ended connection's modules release it in its own thread, shortly
    // after the server logs the close, so a refusal naming the former holder
    // is asked again until another answer comes.
    static QByteArray lockOnceReleased(TestPeer& pPeer, int pCommand, const QByteArray& pValue,
                                       const QByteArray& pFormerHolder)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray answer;
        do {
            answer = lock(pPeer, pCommand, pValue);
        } while (answer == "-1|" + pFormerHolder && timer.elapsed() < 10000);
        return answer;
    }

    // Closes the peer and waits until the server has seen its connection end
    // (its "Closed User" log line): what the connection held is released then.
    bool leave(std::unique_ptr<TestPeer>& pPeer, const QString& pUser)
    {
        const int logAt = var_Run.logTexts().size();
        pPeer.reset();
        return waitClosedLog(logAt, pUser);
    }

    // No frame before the next one of pCommand (a marker sent after what is
    // checked) but the journal reloads (1040) that any closed login sends to
    // every client.
    static bool silentUntil(TestPeer& pPeer, int pCommand)
    {
        auto frame = pPeer.next();
        while (frame && frame->command == 1040)
            frame = pPeer.next();
        if (frame && frame->command != pCommand)
            qWarning() << "unexpected frame" << frame->command << frame->data;
        return frame && frame->command == pCommand;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Network.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krsrvmod_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Today = var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate();
        QVERIFY(var_Today.isValid());

        var_Instance = uniqueName(QStringLiteral("sm"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) "
                                               "SELECT user_name, %1 FROM users").arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        for (const QString& user : {QStringLiteral("ben"), QStringLiteral("carl")})
            QVERIFY(var_Schema.addUser(user, QStringLiteral("CLIENT"), var_Instance,
                                       user == QLatin1String("ben") ? QStringLiteral("Ben Baker") : QStringLiteral("Carl Cole")));
        QVERIFY(var_Schema.addUser(QStringLiteral("line2"), QStringLiteral("TERMINAL"), var_Instance,
                                   QStringLiteral("Lena Line")));

        // Contents with every byte value, frame characters included.
        for (int i = 0; i < 40000; ++i)
            var_Drawing.append(char(i % 256));
        var_Program = QByteArray("N10 G90;\r\n#1=5\r\n") + QByteArray(70000, 'P') + QByteArray("\0end", 4);
        var_CncProgram = QByteArray("%\nO100 (CNC);#\n");
        const QString date = var_Today.toString(QStringLiteral("dd-MM-yyyy"));
        write(network(QStringLiteral("orders/%1/100240/100240.A.dxf").arg(date)), var_Drawing);
        write(network(QStringLiteral("backup/%1/100241/100241.S1.dxf").arg(date)), "backup drawing");
        write(network(QStringLiteral("outside.dxf")), "outside");
        write(network(QStringLiteral("layouts/QZWHT20_0002.pdf")), "%PDF-1.4 layout");
        write(network(QStringLiteral("cnc/100240_A.NC")), var_CncProgram);
        write(network(QStringLiteral("lines/saw1/QZWHT20_0002/QZWHT20_0002.Pgm")), var_Program);
        write(network(QStringLiteral("lines/saw1/QZWHT20_0002/labels.txt")), "1200,310,0");
        write(network(QStringLiteral("lines/saw1/QZGRY20_0001/QZGRY20_0001.Pgm")), "grey program");
        write(network(QStringLiteral("lines/saw2/QZBLK30_0001/QZBLK30_0001.Pgm")), "black program");

        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.writeFiles();
        QSettings ini(var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("NETWORK/Folder/Orders"), network(QStringLiteral("orders")));
        ini.setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), network(QStringLiteral("backup")));
        ini.setValue(QStringLiteral("NETWORK/Folder/Layouts"), network(QStringLiteral("layouts")));
        ini.setValue(QStringLiteral("CNC_1/Lan_Src"), network(QStringLiteral("cnc")));
        ini.setValue(QStringLiteral("CNC_1/Prg_Extension"), QStringLiteral("nc"));
        ini.setValue(QStringLiteral("CNC_1/Prg_In_Folder"), false);
        ini.setValue(QStringLiteral("DEPARTMENTS/SAW/LINE_1/Path"), network(QStringLiteral("lines/saw1")));
        ini.setValue(QStringLiteral("DEPARTMENTS/SAW/LINE_2/Path"), network(QStringLiteral("lines/saw2")));
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);

        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
    }

    // The server module unloads after its stop chain, and the server ends.
    void cleanupTestCase()
    {
        if (!var_Run.isRunning())
            return;
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        QString missing;
        QVERIFY2(containsInOrder(var_Run.logTexts(),
                                 {QStringLiteral("Module 'TovikQuenlow' threads:"),
                                  QStringLiteral("Module 'TovikQuenlow' has been loaded."), QStringLiteral("Stopping threads:"),
                                  QStringLiteral("All threads have been stopped."),
                                  QStringLiteral("<=> Module 'TovikQuenlow' has been unloaded.")},
                                 &missing),
                 qPrintable(missing + QLatin1Char('\n') + var_Run.logText()));
    }

    // Three users on the feeder edit lock: refusals name the holder, only
    // the holder releases, a former holder's disconnect leaves the new
    // holder's lock, and feeder moves need the lock.
    void feederLock()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        auto carl = login(QStringLiteral("carl"));
        QVERIFY(olivia && ben && carl);

        QCOMPARE(lock(*olivia, 1022, "1"), QByteArray("1|Olivia Office"));
        QCOMPARE(lock(*ben, 1022, "1"), QByteArray("-1|Olivia Office"));
        QCOMPARE(lock(*olivia, 1022, "1"), QByteArray("-1|Olivia Office"));
        QCOMPARE(lock(*ben, 1022, "0"), QByteArray("-1|Olivia Office"));
        QCOMPARE(lock(*ben, 1022, ""), QByteArray("-1|Olivia Office"));
        QCOMPARE(lock(*carl, 1022, "7"), QByteArray("-2|System_Error"));

        QVERIFY(ben->send(1025, "Temp_1|1|QZWHT20_0002"));
        auto refusal = ben->nextOf(1025);
        QVERIFY(refusal);
        QCOMPARE(refusal->data, QByteArray("Temp_1|0|The feeder is reserved by Olivia Office."));
        QVERIFY(olivia->send(1025, "Temp_2|1|QZWHT20_0002"));
        // Passed on to the server module: the feeder worker answers, not the
        // lock (here a line without a folder, under the request's own id).
        const auto moved = olivia->nextOf(1025);
        QVERIFY(moved);
        QCOMPARE(moved->data, QByteArray("Temp_2|0|The line 1 has no folder."));

        QCOMPARE(lock(*olivia, 1022, "0"), QByteArray("0|Olivia Office"));
        QVERIFY(olivia->send(1026, "Temp_3|1|QZWHT20_0002"));
        refusal = olivia->nextOf(1026);
        QVERIFY(refusal);
        QCOMPARE(refusal->data, QByteArray("Temp_3|0|The feeder is not reserved. Reserve the feeder first."));

        QCOMPARE(lock(*carl, 1022, "1"), QByteArray("1|Carl Cole"));
        QVERIFY(leave(olivia, QStringLiteral("office"))); // the former holder leaves
        QCOMPARE(lock(*ben, 1022, "1"), QByteArray("-1|Carl Cole"));
        QVERIFY(leave(carl, QStringLiteral("carl"))); // the holder leaves: the lock is free
        QCOMPARE(lockOnceReleased(*ben, 1022, "1", "Carl Cole"), QByteArray("1|Ben Baker"));
        QCOMPARE(lock(*ben, 1022, "0"), QByteArray("0|Ben Baker"));
    }

    void downloadLock()
    {
        auto ben = login(QStringLiteral("ben"));
        auto carl = login(QStringLiteral("carl"));
        QVERIFY(ben && carl);
        QCOMPARE(lock(*ben, 1007, "1"), QByteArray("1|Ben Baker"));
        QCOMPARE(lock(*carl, 1007, "1"), QByteArray("-1|Ben Baker"));
        QCOMPARE(lock(*carl, 1007, "x"), QByteArray("-1|Ben Baker"));
        QVERIFY(leave(ben, QStringLiteral("ben")));
        QCOMPARE(lockOnceReleased(*carl, 1007, "1", "Ben Baker"), QByteArray("1|Carl Cole"));
        QCOMPARE(lock(*carl, 1007, "0"), QByteArray("0|Carl Cole"));
        QCOMPARE(lock(*carl, 1007, "0"), QByteArray("0|"));
    }

    // Folder refreshes reach every connection of the sender's kind.
    void relays()
    {
        auto olivia = login(QStringLiteral("office"));
        auto ben = login(QStringLiteral("ben"));
        auto line1 = login(QStringLiteral("line1"));
        auto line2 = login(QStringLiteral("line2"));
        QVERIFY(olivia && ben && line1 && line2);

        QVERIFY(olivia->send(1008));
        for (TestPeer* peer : {olivia.get(), ben.get()}) {
            const auto frame = peer->nextOf(1008);
            QVERIFY(frame);
            QCOMPARE(frame->command, 1008);
            QCOMPARE(frame->data, QByteArray());
        }
        QVERIFY(olivia->send(1027));
        for (TestPeer* peer : {olivia.get(), ben.get()}) {
            const auto frame = peer->nextOf(1027);
            QVERIFY(frame);
            QCOMPARE(frame->command, 1027);
        }
        // No terminal screen refreshes the feeder: not relayed. Relays sent
        // after it, once the terminals have theirs, are the first frames
        // that reach anybody.
        QVERIFY(line1->send(1027));
        QVERIFY(line1->send(5, "1010|mark"));
        for (TestPeer* peer : {line1.get(), line2.get()})
            QVERIFY(silentUntil(*peer, 1010));
        QVERIFY(olivia->send(5, "1010|mark"));
        for (TestPeer* peer : {olivia.get(), ben.get()})
            QVERIFY(silentUntil(*peer, 1010));
    }

    // A terminal's client socket receives drawings and programs byte for byte.
    void fileTransfers_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("drawing") << 1028 << QByteArray() << "100240.A.dxf" << "drawing";
        QTest::newRow("drawing from the backup") << 1028 << QByteArray() << "100241.S1.dxf" << "backup";
        QTest::newRow("saw program") << 1031 << QByteArray("SAW|LINE_1|QZWHT20_0002") << "QZWHT20_0002.Pgm" << "program";
        QTest::newRow("cnc program") << 1029 << QByteArray("cnc_1|100240_A") << "100240_A.NC" << "cnc";
        QTest::newRow("layout") << 1030 << QByteArray("QZWHT20_0002") << "QZWHT20_0002.pdf" << "layout";
    }
    void fileTransfers()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, request);
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QByteArray date = var_Today.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        if (file == QLatin1String("drawing"))
            request = date + "|100240|A";
        else if (file == QLatin1String("backup"))
            request = date + "|100241|S1";
        const QMap<QString, QByteArray> contents{{"drawing", var_Drawing},
                                                 {"backup", "backup drawing"},
                                                 {"program", var_Program},
                                                 {"cnc", var_CncProgram},
                                                 {"layout", "%PDF-1.4 layout"}};

        KR_Static::var_AppVersion = func_VersionFromString(QStringLiteral("3.0.9"));
        KR_ClientTcpSocket terminal(var_Instance, QStringLiteral("cnc1"));
        terminal.var_ServerAddress = QHostAddress::LocalHost;
        terminal.var_ServerPort = var_Run.port;
        QSignalSpy frames(&terminal, &KR_TcpSocket::signal_SocketData);
        QSignalSpy files(&terminal, &KR_ClientTcpSocket::signal_FTP_ReceivedFile);
        terminal.slot_Start();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 10000);
        QCOMPARE(frames.first().first().toInt(), 2);

        terminal.slot_SendSocketData(command, request);
        QTRY_COMPARE_WITH_TIMEOUT(files.count(), 1, 10000);
        QCOMPARE(files.first().at(0).toString(), name);
        QCOMPARE(files.first().at(1).toByteArray(), contents.value(file));

        // The channel goes on with frames after the file.
        terminal.slot_SendSocketData(1028, "2024-01-01|100240|Z");
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 2 && frames.last().first().toInt() == 8, 10000);
        QCOMPARE(frames.last().at(1).toByteArray(), QByteArray("No File 100240.Z.dxf"));
        terminal.slot_Stop();
    }

    // Names that would leave their folder are refused and hand nothing over.
    void pathEscapes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("answerCommand");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("order dot dot") << 1028 << QByteArray("2024-01-01|..|outside") << 8 << QByteArray("No File ...outside.dxf");
        QTest::newRow("order with slash") << 1028 << QByteArray("2024-01-01|../../x|A") << 8 << QByteArray("No File ../../x.A.dxf");
        QTest::newRow("empty part") << 1028 << QByteArray("2024-01-01|100240|") << 8 << QByteArray("No File 100240..dxf");
        QTest::newRow("wildcard part") << 1028 << QByteArray("2024-01-01|100240|*") << 8 << QByteArray("No File 100240.*.dxf");
        QTest::newRow("layout escape") << 1030 << QByteArray("../outside") << 8 << QByteArray("No File ../outside.pdf");
        QTest::newRow("program wildcard") << 1029 << QByteArray("CNC_1|*") << 8 << QByteArray("No Program *");
        QTest::newRow("group escape") << 1029 << QByteArray("../CNC_1|100240_A") << 8 << QByteArray("No Network Folder");
        QTest::newRow("saw program parent") << 1031 << QByteArray("SAW|LINE_1|..") << 8 << QByteArray("No File ...Pgm");
        QTest::newRow("saw line escape") << 1031 << QByteArray("SAW|LINE_1/../LINE_2|QZBLK30_0001") << 8
                                         << QByteArray("No File QZBLK30_0001.Pgm");
        QTest::newRow("move the line folder") << 1032 << QByteArray("SAW|LINE_1|.") << 1032 << QByteArray("No Program .");
        QTest::newRow("move a parent") << 1032 << QByteArray("SAW|LINE_1|..") << 1032 << QByteArray("No Program ..");
        QTest::newRow("move another line's") << 1032 << QByteArray("SAW|LINE_1|../saw2/QZBLK30_0001") << 1032
                                             << QByteArray("No Program ../saw2/QZBLK30_0001");
        QTest::newRow("move absolute") << 1032 << QByteArray("SAW|LINE_1|/tmp") << 1032 << QByteArray("No Program /tmp");
        QTest::newRow("move empty") << 1032 << QByteArray("SAW|LINE_1|") << 1032 << QByteArray("No Program");
        QTest::newRow("move wildcard") << 1032 << QByteArray("SAW|LINE_1|QZ*") << 1032 << QByteArray("No Program QZ*");
    }
    void pathEscapes()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, request);
        QFETCH(int, answerCommand);
        QFETCH(QByteArray, answer);
        auto line = login(QStringLiteral("line1"));
        QVERIFY(line);
        const QMap<QString, QByteArray> before = tree();
        QVERIFY(line->send(command, request));
        const auto frame = line->next();
        QVERIFY(frame);
        QCOMPARE(frame->command, answerCommand);
        QCOMPARE(frame->data, answer);
        // Nothing was handed over: asking for the file brings no bytes; the
        // answer to a request sent after it is the first that comes.
        QVERIFY(line->send(10));
        QVERIFY(line->send(1032, "SAW|LINE_1|"));
        QByteArray after;
        QTRY_VERIFY_WITH_TIMEOUT((after += line->socket().readAll()).contains(';') || !line->isConnected(), 30000);
        QCOMPARE(after, QByteArray("#1032#No Program ;"));
        QCOMPARE(tree(), before);
    }

    // The backup move: a program folder moves whole; a failing copy loses nothing.
    void backupMove()
    {
        auto line = login(QStringLiteral("line1"));
        QVERIFY(line);
        QVERIFY(line->send(1032, "SAW|LINE_1|QZGRY20_0001"));
        auto frame = line->nextOf(1032);
        QVERIFY(frame);
        QCOMPARE(frame->data, QByteArray());
        QVERIFY(!QFileInfo::exists(network(QStringLiteral("lines/saw1/QZGRY20_0001"))));
        QFile moved(network(QStringLiteral("lines/saw1/backup/QZGRY20_0001/QZGRY20_0001.Pgm")));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("grey program"));

        // The line 2 backup folder is a file: the copy into it fails.
        write(network(QStringLiteral("lines/saw2/backup")), "not a folder");
        const QMap<QString, QByteArray> before = tree();
        QVERIFY(line->send(1032, "SAW|LINE_2|QZBLK30_0001"));
        frame = line->nextOf(1032);
        QVERIFY(frame);
        QVERIFY(!frame->data.isEmpty());
        QCOMPARE(tree(), before);
    }

    // A backup move that cannot be made whole is refused and the program
    // stays on the line as it was: a full backup disk, and a symbolic link in
    // the program folder (never followed).
    void backupRefused_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("answerPart");
        QTest::newRow("full backup disk") << "QZTST20_0001" << "" << "";
        QTest::newRow("link in the program folder") << "QZTST20_0002" << "outside.dxf" << "symbolic link";
    }
    void backupRefused()
    {
        QFETCH(QString, program);
        QFETCH(QString, link);
        QFETCH(QString, answerPart);
        const QString folder = network(QStringLiteral("lines/saw1/") + program);
        write(folder + QLatin1Char('/') + program + QStringLiteral(".Pgm"), "test program");
        write(folder + QStringLiteral("/100240_A_0.zpl"), "^XA^XZ");
        std::unique_ptr<KR_TestFiles::FullDisk> disk;
        if (link.isEmpty()) {
            QVERIFY(QDir().mkpath(network(QStringLiteral("lines/saw1/backup"))));
            disk = std::make_unique<KR_TestFiles::FullDisk>(network(QStringLiteral("lines/saw1/backup")));
            KR_REQUIRE_FULL_DISK(*disk);
            QVERIFY(disk->fill());
        } else {
            QVERIFY(QFile::link(network(link), folder + QStringLiteral("/secret.zpl")));
        }
        const QMap<QString, QByteArray> before = tree();

        auto line = login(QStringLiteral("line1"));
        QVERIFY(line);
        QVERIFY(line->send(1032, "SAW|LINE_1|" + program.toUtf8()));
        const auto frame = line->nextOf(1032);
        QVERIFY(frame);
        QVERIFY(!frame->data.trimmed().isEmpty());
        QVERIFY2(frame->data.contains(answerPart.toUtf8()), frame->data.constData());
        QCOMPARE(tree(), before);
        QVERIFY(!QFileInfo::exists(network(QStringLiteral("lines/saw1/backup/")) + program));
    }

    // Slab cancelling against the demo plant: cancelled slabs, freed parts
    // and failures; the cancelled slab is gone from the nesting tables.
    void cancelSlabs()
    {
        auto olivia = login(QStringLiteral("office"));
        QVERIFY(olivia);
        // The three answers of a cancel; the reload that a cancel broadcasts
        // (1039) may come before or after them.
        QMap<int, QByteArray> answers;
        const auto collect = [&]() {
            answers.clear();
            while (answers.size() < 3) {
                const auto frame = olivia->next();
                if (!frame)
                    return false;
                if (frame->command == 1012 || frame->command == 1013 || frame->command == 1015)
                    answers.insert(frame->command, frame->data);
            }
            return true;
        };
        QVERIFY(olivia->send(1011, "QZWHT20_0002|NOPE| QZCAL30_0001"));
        QVERIFY(collect());
        QCOMPARE(answers.keys(), (QList<int>{1012, 1013, 1015}));
        QCOMPARE(answers.value(1012), QByteArray("QZCAL30_0001"));
        QCOMPARE(answers.value(1013),
                 QByteArray("QZCAL30_0001!") + var_Today.toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + "?100241,A");
        QCOMPARE(answers.value(1015), QByteArray("NOPE|QZWHT20_0002"));
        QVERIFY(var_Schema.value(QStringLiteral("SELECT cancelled_at IS NOT NULL FROM nested_slabs WHERE reference = 'QZCAL30_0001'"))
                    .toBool());
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM nested_parts WHERE slab_ref = 'QZCAL30_0001'")).toInt(), 0);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM nested_parts WHERE slab_ref = 'QZWHT20_0002'")).toInt(), 3);

        // A second cancel of the same slab fails.
        QVERIFY(olivia->send(1011, "QZCAL30_0001"));
        QVERIFY(collect());
        QCOMPARE(answers.value(1012), QByteArray());
        QCOMPARE(answers.value(1015), QByteArray("QZCAL30_0001"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_SrvModServer)
#include "tst_KR_SrvModServer.moc"
