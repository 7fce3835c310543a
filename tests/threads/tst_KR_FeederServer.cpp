#include "KR_ServerTestKit.h"

#include <QDirIterator>
#include <QSettings>

#include <algorithm>

using namespace KR_ServerTestKit;

// The feeder worker in a running server with the demo plant and demo line
// folders: a plain client logged in as the office user holds the feeder lock
// and moves programs to a line and back.
class tst_KR_FeederServer : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Network;
    QString var_Lines;
    QString var_JobLists;
    std::unique_ptr<TestPeer> var_Office;
    int var_Request = 0;

    bool applySql(const QString& pFile, QString* pError)
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MYSQL_PWD"), KR_TestDb::password());
        client.setProcessEnvironment(environment);
        client.setStandardInputFile(pFile);
        client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + KR_TestDb::host(),
                                                QStringLiteral("-P") + QString::number(KR_TestDb::port()),
                                                QStringLiteral("-u") + KR_TestDb::user(), var_Schema.name()});
        if (client.waitForFinished(60000) && client.exitCode() == 0)
            return true;
        *pError = pFile + QStringLiteral(": ") + QString::fromLocal8Bit(client.readAllStandardError());
        return false;
    }

    // Sends one move and collects its answers up to the end answer "<pid>|1|"
    // or "<pid>|0|...". Every answer must carry the first answer's process id.
    QList<QByteArray> move(int pCommand, const QByteArray& pLineAndPrograms, QString* pProblem)
    {
        const QByteArray request = "R" + QByteArray::number(++var_Request);
        QList<QByteArray> answers;
        if (!var_Office->send(pCommand, request + "|" + pLineAndPrograms)) {
            *pProblem = QStringLiteral("not sent");
            return answers;
        }
        QByteArray processId;
        while (true) {
            const auto frame = var_Office->nextOf(pCommand, 30000);
            if (!frame) {
                *pProblem = QStringLiteral("no end answer");
                return answers;
            }
            const QList<QByteArray> fields = frame->data.split('|');
            if (processId.isEmpty())
                processId = fields.first();
            if (fields.first() != processId) {
                *pProblem = QStringLiteral("another process id: ") + QString::fromUtf8(frame->data);
                return answers;
            }
            // The process id is replaced by "P" to compare.
            answers.append("P" + frame->data.mid(processId.size()));
            if (fields.size() == 3)
                return answers;
        }
    }

    QString line(int pLine) const { return var_Lines + QStringLiteral("/line_%1").arg(pLine); }

    static QByteArray readFile(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QStringList tree(const QString& pFolder)
    {
        QStringList list;
        QDirIterator it(pFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            list.append(it.next().mid(pFolder.size()));
        list.sort();
        return list;
    }

    int location(const QString& pProgram)
    {
        return var_Schema.value(QStringLiteral("SELECT location FROM cutting_programs WHERE reference = %1").arg(sqlText(pProgram)))
            .toInt();
    }

    static void writeFile(const QString& pPath, const QByteArray& pData)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(pData), pData.size());
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Network.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krfeeder_")), &error), qPrintable(error));
        const QDir demo(sourceDir() + QStringLiteral("/db/demo"));
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            QVERIFY2(applySql(demo.filePath(file), &error), qPrintable(error));

        var_Instance = uniqueName(QStringLiteral("fd"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        // A program bigger than the server may write (below).
        // The text of a program changes only among the standing ones.
        auto setContent = [this](const QString& pProgram, const QString& pContent) {
            const QString where = QStringLiteral(" WHERE reference = %1").arg(sqlText(pProgram));
            return var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 0") + where)
                   && var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET content = %1").arg(pContent) + where)
                   && var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1") + where);
        };
        QVERIFY(setContent(QStringLiteral("QZBLK30_0001"), QStringLiteral("REPEAT('N10 X1 Y1\\n', 40000)")));
        QVERIFY(setContent(QStringLiteral("QZCAL20_0001"), QStringLiteral("'  '")));

        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.fileSizeLimit = 128 * 1024;
        var_Run.writeFiles();
        // The demo network and its module ini, with the label templates
        // beside the server program.
        QProcess script;
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), var_Network.path(),
                                              var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"),
                                              binDir()});
        QVERIFY(script.waitForFinished(30000));
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
        var_Lines = var_Network.filePath(QStringLiteral("lines"));
        var_JobLists = var_Network.filePath(QStringLiteral("joblists"));

        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QStringLiteral("Thread 'Feeder' is running"))).isEmpty(),
                 qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.logText().contains(QStringLiteral("can't be read")), qPrintable(var_Run.logText()));

        var_Office = std::make_unique<TestPeer>();
        const auto answer = var_Office->login(var_Run.port, var_Instance, QStringLiteral("office"));
        QVERIFY(answer && answer->command == 2);
        QVERIFY(var_Office->send(1022, "1"));
        const auto lock = var_Office->nextOf(1022);
        QVERIFY(lock);
        QCOMPARE(lock->data, QByteArray("1|Olivia Office"));
    }

    void cleanupTestCase()
    {
        var_Office.reset();
        if (!var_Run.isRunning())
            return;
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        QVERIFY2(var_Run.logTexts().contains(QStringLiteral("\tThread 'Feeder' has been stopped.")), qPrintable(var_Run.logText()));
    }

    // Two programs to line 1: the answers in order under one process id,
    // the files of each, the storage job list, and location 2.
    void feedToLine()
    {
        QString problem;
        const QList<QByteArray> answers = move(1025, "1|QZWHT20_0002,QZGRY20_0001,QZWHT20_0002", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers, (QList<QByteArray>{"P|R1", "P|FEEDER_TOLINE_SQL_READ|1|", "P|QZGRY20_0001|1|", "P|QZWHT20_0002|1|",
                                              "P|FEEDER_TOLINE_STOCKFILE|1|", "P|FEEDER_TOLINE_SQL_SAVE|1|", "P|1|"}));

        const QString folder = line(1) + QStringLiteral("/QZWHT20_0002");
        QCOMPARE(readFile(folder + QStringLiteral("/QZWHT20_0002.Pgm")),
                 QByteArray("N10 G90\r\nN20 ; QZWHT20_0002\r\nN30 CUT 1450 310\r\nN40 M30"));
        const QByteArray positions = readFile(folder + QStringLiteral("/QZWHT20_0002.csv"));
        QVERIFY2(positions.startsWith("100240_A_0,1450.0,310.0,0,1440.0,3050.0\r\n"), positions.constData());
        QCOMPARE(positions.count("\r\n"), 3);
        QCOMPARE(positions.count("\n"), 3);
        // Part labels are named by order and part, strip-set labels by order
        // and width, each with its angle.
        QStringList names;
        for (const QByteArray& row : positions.split('\n')) {
            if (!row.trimmed().isEmpty())
                names << QString::fromUtf8(row.left(row.indexOf(',')));
        }
        names.sort();
        QCOMPARE(names, (QStringList{"100240_100_Ups_0", "100240_60_Ups_90", "100240_A_0"}));
        QVERIFY(QFile::exists(folder + QStringLiteral("/100240_60_Ups_90.zpl")));
        const QByteArray label = readFile(folder + QStringLiteral("/100240_A_0.zpl"));
        QVERIFY2(label.startsWith("^XA\r\n") && label.contains("^FD100240 / A^FS") && label.contains("^A0N"), label.constData());
        QVERIFY2(!label.contains('{') && !label.contains("\r\r"), label.constData());
        // Angle 90 uses the normal template on line 1, 180 the reverse one.
        QVERIFY(readFile(line(1) + QStringLiteral("/QZGRY20_0001/100240_B_180.zpl")).contains("^A0I"));

        const QStringList lists = QDir(var_JobLists).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        // The view gives the programs in its own order; the rows count from 1.
        QList<QByteArray> rows = readFile(var_JobLists + QLatin1Char('/') + lists.first()).split('\n');
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.takeLast(), QByteArray());
        QCOMPARE(rows.at(0).left(2) + rows.at(1).left(2), QByteArray("1;2;"));
        rows = {rows.at(0).mid(2), rows.at(1).mid(2)};
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<QByteArray>{"QZGRY20;3050;1440;20;1;SAW1;---;---\r", "QZWHT20;3050;1440;20;1;SAW1;---;---\r"}));
        QCOMPARE(location(QStringLiteral("QZWHT20_0002")), 2);
        QCOMPARE(location(QStringLiteral("QZGRY20_0001")), 2);
    }

    // Refused requests and programs: nothing is written and nothing moves.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<QByteArray>>("answers"); // "R" stands for the request id
        const QByteArray noPgm = "The program doesn't have saved PGM data in database.";
        const QByteArray badName = "The program name is not valid.";
        auto refusedProgram = [&](const QByteArray& pName, const QByteArray& pMessage) {
            return QList<QByteArray>{"P|R", "P|" + pName + "|0|" + pMessage, "P|FEEDER_TOLINE_SQL_READ|1|",
                                     "P|0|Empty Program List"};
        };
        QTest::newRow("two fields") << QByteArray("1")
                                    << QList<QByteArray>{"P|0|Invalid Parameter(s) Data: ProcID, or LineID, or Programs is(are) empty."};
        QTest::newRow("unknown program") << QByteArray("1|NOPE_0001") << refusedProgram("NOPE_0001", noPgm);
        QTest::newRow("no PGM") << QByteArray("1|QZCAL20_0001") << refusedProgram("QZCAL20_0001", noPgm);
        QTest::newRow("standing") << QByteArray("1|QZCAL30_0001") << refusedProgram("QZCAL30_0001", noPgm);
        QTest::newRow("dot dot") << QByteArray("1|..") << refusedProgram("..", badName);
        QTest::newRow("a/b") << QByteArray("1|a/b") << refusedProgram("a/b", badName);
        QTest::newRow("empty name") << QByteArray("1|") << refusedProgram("", badName);
        QTest::newRow("quote") << QByteArray("1|QZCAL20_0001') OR ('1'='1") << refusedProgram("QZCAL20_0001') OR ('1'='1", noPgm);
        QTest::newRow("line without folder") << QByteArray("9|QZBLK30_0001") << QList<QByteArray>{"P|0|The line 9 has no folder."};
        QTest::newRow("line not a name") << QByteArray("../1|QZBLK30_0001")
                                         << QList<QByteArray>{"P|0|Invalid Parameter(s) Data: LineID is not valid."};
    }
    void refusals()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<QByteArray>, answers);
        const QStringList before = tree(var_Network.path());
        const QString locations = var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(reference, location ORDER BY reference) "
                                                                  "FROM cutting_programs")).toString();
        QString problem;
        QList<QByteArray> got = move(1025, request, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QByteArray id = "R" + QByteArray::number(var_Request);
        for (QByteArray& answer : answers) {
            if (answer == "P|R")
                answer = "P|" + id;
        }
        QCOMPARE(got, answers);
        QCOMPARE(tree(var_Network.path()), before);
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(reference, location ORDER BY reference) "
                                                 "FROM cutting_programs")).toString(),
                 locations);
    }

    // A program file the server may not write whole (the file size limit):
    // nothing of the program stays and it does not move.
    void failedSave()
    {
        const QString folder = line(2) + QStringLiteral("/QZBLK30_0001");
        QVERIFY(QDir(folder).removeRecursively());
        QString problem;
        const QList<QByteArray> answers = move(1025, "2|QZBLK30_0001", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.size(), 6);
        QVERIFY2(answers.at(2).startsWith("P|QZBLK30_0001|0|") && answers.at(2).size() > 17, answers.at(2).constData());
        QCOMPARE(answers.at(3), QByteArray("P|FEEDER_TOLINE_STOCKFILE|0|Program list is empty."));
        QCOMPARE(answers.last(), QByteArray("P|1|"));
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(tree(line(2)).join(QLatin1Char(' '))));
        QCOMPARE(tree(line(2)), QStringList{QStringLiteral("/backup")});
        QCOMPARE(location(QStringLiteral("QZBLK30_0001")), 1);
    }

    // Programs back from line 1: a backup program, a program file inserted
    // from its summary, a standing program and a failing insert.
    void lineToFeeder()
    {
        const QDate d1 = var_Schema.value(QStringLiteral("SELECT CURDATE() - INTERVAL 3 DAY")).toDate();
        const QDate d2 = d1.addDays(2);
        const QString sd1 = sqlText(d1.toString(QStringLiteral("yyyy-MM-dd")));
        const QString sd2 = sqlText(d2.toString(QStringLiteral("yyyy-MM-dd")));
        // Programs named TESTPRG* get three summary rows of their own.
        QVERIFY(var_Schema.exec(QStringLiteral("DROP PROCEDURE proc_Feeder_ProgramInfo")));
        QVERIFY(var_Schema.exec(
            QStringLiteral("CREATE PROCEDURE proc_Feeder_ProgramInfo(IN p_program_id VARCHAR(64)) MODIFIES SQL DATA BEGIN "
                           "CALL proc_ProgramInfo_Fill(p_program_id); "
                           "IF p_program_id LIKE 'TESTPRG%' THEN "
                           "INSERT INTO tmp_Table_Summary VALUES "
                           "(%1,'O1','A','I1','QZWHT20','WORKTOP',1000,600,20,0,-1,1,0,'','','','','','1,1,0','',''),"
                           "(%2,'O2','A','I2','QZWHT20','WORKTOP',1000,600,20,0,-1,2,3,'','','','','','1,1,0','',''),"
                           "(%1,'O3','A','I3','QZWHT20','WORKTOP',1000,600,20,0,-1,0,0,'','','','','','1,1,0','',''); "
                           "END IF; END")
                .arg(sd2, sd1)));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO cutting_programs (reference, location, cancelled_at) "
                                               "VALUES ('TESTPRG_DUP', 0, UTC_TIMESTAMP())")));
        QVERIFY(location(QStringLiteral("QZWHT20_0001")) == 2);
        for (const char* name : {"QZWHT20_0001", "TESTPRG_NEW", "QZCAL30_0001", "TESTPRG_DUP"})
            writeFile(line(1) + QStringLiteral("/%1/%1.Pgm").arg(QLatin1String(name)), "N10 G90\r\nN20 M30\r\n");

        QString problem;
        const QList<QByteArray> answers =
            move(1026, "1|TESTPRG_NEW,QZCAL30_0001,QZWHT20_0001,TESTPRG_DUP,NOFOLDER_1", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.size(), 7);
        QCOMPARE(answers.at(1), QByteArray("P|QZWHT20_0001|1|")); // backup programs first
        QCOMPARE(answers.at(2), QByteArray("P|NOFOLDER_1|0|The file doesn't exist."));
        QCOMPARE(answers.at(3), QByteArray("P|QZCAL30_0001|0|The program exist in 'Standing programs'"));
        QVERIFY2(answers.at(4).startsWith("P|TESTPRG_DUP|0|") && answers.at(4).contains("Duplicate"), answers.at(4).constData());
        QCOMPARE(answers.at(5), QByteArray("P|TESTPRG_NEW|1|"));
        QCOMPARE(answers.at(6), QByteArray("P|1|"));

        QCOMPARE(location(QStringLiteral("QZWHT20_0001")), 1);
        QVERIFY(!QFileInfo::exists(line(1) + QStringLiteral("/QZWHT20_0001")));
        QVERIFY(!QFileInfo::exists(line(1) + QStringLiteral("/TESTPRG_NEW")));
        QVERIFY(QFileInfo::exists(line(1) + QStringLiteral("/QZCAL30_0001/QZCAL30_0001.Pgm")));
        QVERIFY(QFileInfo::exists(line(1) + QStringLiteral("/TESTPRG_DUP/TESTPRG_DUP.Pgm")));
        QCOMPARE(location(QStringLiteral("QZCAL30_0001")), 0);
        const QString row = var_Schema.value(
            QStringLiteral("SELECT CONCAT_WS('#', location, line_id, reworks, removed_parts, manifests, latest_manifest, "
                           "HEX(content)) FROM cutting_programs WHERE reference = 'TESTPRG_NEW'")).toString();
        QCOMPARE(row, QStringLiteral("1#1#3#3#%1,%2#%2#%3")
                          .arg(d1.toString(QStringLiteral("yyyy-MM-dd")), d2.toString(QStringLiteral("yyyy-MM-dd")),
                               QString::fromLatin1(QByteArray("N10 G90\nN20 M30\n").toHex().toUpper())));
    }

    // A server whose reverse label template cannot be read: the program with
    // a reverse label is refused, nothing of it is on the line and it stays
    // on the feeder; the other program of the request moves.
    void unreadableTemplate()
    {
        var_Office.reset();
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE module_settings SET `value` = 'Missing_Reverse.zpl' "
                                               "WHERE `key` = 'ZPL/ROTATION/Reverse'")));
        // The log of the restarted server is the only one read from here on.
        for (const QString& file : var_Run.logFiles())
            QVERIFY(QFile::remove(var_Run.logFolder() + QLatin1Char('/') + file));
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QStringLiteral("Thread 'Feeder' is running"))).isEmpty(),
                 qPrintable(var_Run.logText()));
        var_Office = std::make_unique<TestPeer>();
        const auto answer = var_Office->login(var_Run.port, var_Instance, QStringLiteral("office"));
        QVERIFY(answer && answer->command == 2);
        QVERIFY(var_Office->send(1022, "1"));
        const auto lock = var_Office->nextOf(1022);
        QVERIFY(lock && lock->data == "1|Olivia Office");

        // QZGRY20_0001 has a label at 180 degrees (reverse on line 1), QZWHT20_0001 only at 0.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1 WHERE reference = 'QZGRY20_0001'")));
        QVERIFY(QDir(line(1) + QStringLiteral("/QZGRY20_0001")).removeRecursively());
        QCOMPARE(location(QStringLiteral("QZWHT20_0001")), 1);

        QString problem;
        const QList<QByteArray> answers = move(1025, "1|QZGRY20_0001,QZWHT20_0001", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString path = QFileInfo(binDir()).canonicalFilePath() + QStringLiteral("/zpl_files/Missing_Reverse.zpl");
        QCOMPARE(answers, (QList<QByteArray>{"P|R" + QByteArray::number(var_Request), "P|FEEDER_TOLINE_SQL_READ|1|",
                                              "P|QZGRY20_0001|0|The ZPL template '" + path.toUtf8() + "' can't be read.",
                                              "P|QZWHT20_0001|1|", "P|FEEDER_TOLINE_STOCKFILE|1|",
                                              "P|FEEDER_TOLINE_SQL_SAVE|1|", "P|1|"}));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QRegularExpression::escape(
                                         QStringLiteral("FEEDER - The ZPL template '%1' can't be read. "
                                                        "The program QZGRY20_0001 stays on the feeder.")
                                             .arg(path))))
                      .isEmpty(),
                 qPrintable(var_Run.logText()));

        QVERIFY2(!QFileInfo::exists(line(1) + QStringLiteral("/QZGRY20_0001")), qPrintable(tree(line(1)).join(QLatin1Char(' '))));
        QCOMPARE(location(QStringLiteral("QZGRY20_0001")), 1);
        const QString moved = line(1) + QStringLiteral("/QZWHT20_0001");
        QVERIFY(readFile(moved + QStringLiteral("/QZWHT20_0001.Pgm")).startsWith("N10 G90\r\n"));
        QVERIFY(readFile(moved + QStringLiteral("/100231_A_0.zpl")).startsWith("^XA\r\n"));
        // The slab's extra upstand label comes first, then the parts' labels.
        QStringList names;
        for (const QByteArray& row : readFile(moved + QStringLiteral("/QZWHT20_0001.csv")).split('\n')) {
            if (!row.trimmed().isEmpty())
                names << QString::fromUtf8(row.left(row.indexOf(',')));
        }
        QCOMPARE(names.value(0), QStringLiteral("Extra_Upstand_0"));
        names.sort();
        QCOMPARE(names, (QStringList{"100231_100_Ups_0", "100231_A_0", "100231_B_0", "Extra_Upstand_0"}));
        QVERIFY(QFile::exists(moved + QStringLiteral("/Extra_Upstand_0.zpl")));
        QCOMPARE(location(QStringLiteral("QZWHT20_0001")), 2);
    }
};

QTEST_GUILESS_MAIN(tst_KR_FeederServer)
#include "tst_KR_FeederServer.moc"
