#include "KR_ServerTestKit.h"
#include "KR_TestFiles.h"

#include "../orders/KR_OrderSaveFixtures.h"
#include "KR_OrderData.h"
#include "KR_OrderSave.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"

#include <QDirIterator>
#include <QScopeGuard>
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
    // or "<pid>|0|...". Every answer must carry the first answer's process id
    // (pKey, when given, gets it).
    QList<QByteArray> move(int pCommand, const QByteArray& pLineAndPrograms, QString* pProblem, QByteArray* pKey = nullptr)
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
            if (processId.isEmpty()) {
                processId = fields.first();
                if (pKey)
                    *pKey = processId;
            }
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

    QString place(const QString& pProgram)
    {
        return var_Schema.value(QStringLiteral("SELECT CONCAT(location, '/', line_id) FROM cutting_programs WHERE reference = %1")
                                    .arg(sqlText(pProgram)))
            .toString();
    }

    // Programs back on the feeder of a line, without folders on the lines
    // and with no job list written yet.
    void resetToFeeder(const QStringList& pPrograms, int pLine)
    {
        for (const QString& program : pPrograms) {
            QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1, line_id = %1 WHERE reference = %2")
                                        .arg(pLine)
                                        .arg(sqlText(program))));
            for (int line : {1, 2, 3})
                QVERIFY(QDir(this->line(line) + QLatin1Char('/') + program).removeRecursively());
        }
        for (const QString& list : QDir(var_JobLists).entryList(QDir::Files))
            QVERIFY(QFile::remove(var_JobLists + QLatin1Char('/') + list));
    }

    // A program moved to a line id whose folder is the one of line number
    // pLine: on the line in its row and its folder.
    void feedTo(const QString& pProgram, const QString& pLineId, int pLine)
    {
        QString problem;
        const QList<QByteArray> answers = move(1025, pLineId.toUtf8() + "|" + pProgram.toUtf8(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(answers.contains("P|" + pProgram.toUtf8() + "|1|"), answers.join(' ').constData());
        QCOMPARE(answers.last(), QByteArray("P|1|"));
        QCOMPARE(place(pProgram), QStringLiteral("2/") + pLineId);
        QVERIFY(QFileInfo::exists(line(pLine) + QStringLiteral("/%1/%1.Pgm").arg(pProgram)));
    }

    // The same program taken back from that line: on the feeder, no folder left.
    void takeBack(const QString& pProgram, const QString& pLineId, int pLine)
    {
        QString problem;
        const QList<QByteArray> answers = move(1026, pLineId.toUtf8() + "|" + pProgram.toUtf8(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.mid(1), (QList<QByteArray>{"P|" + pProgram.toUtf8() + "|1|", "P|1|"}));
        QCOMPARE(place(pProgram), QStringLiteral("1/") + pLineId);
        QVERIFY(!QFileInfo::exists(line(pLine) + QLatin1Char('/') + pProgram));
        QCOMPARE(unfinished(pLine), QStringList());
    }

    // The office peer logged in, holding the feeder lock.
    void officeWithLock()
    {
        var_Office = std::make_unique<TestPeer>();
        const auto answer = var_Office->login(var_Run.port, var_Instance, QStringLiteral("office"));
        QVERIFY(answer && answer->command == 2);
        QVERIFY(var_Office->send(1022, "1"));
        const auto lock = var_Office->nextOf(1022);
        QVERIFY(lock && lock->data.startsWith("1|"));
    }

    // The server stopped and started again, its feeder worker running.
    void restartServer()
    {
        var_Office.reset();
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
        for (const QString& file : var_Run.logFiles())
            QVERIFY(QFile::remove(var_Run.logFolder() + QLatin1Char('/') + file));
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QStringLiteral("Thread 'Feeder' is running"))).isEmpty(),
                 qPrintable(var_Run.logText()));
        officeWithLock();
    }

    // Entries of a line folder that a move left behind under a hidden name.
    QStringList unfinished(int pLine) const
    {
        return QDir(line(pLine)).entryList({QStringLiteral(".feeder-*")}, QDir::AllEntries | QDir::Hidden);
    }

    // A move of one program that cannot be written: the program is refused,
    // the job list is empty, the move itself ends, nothing of the program
    // stays on the line and it stays on the feeder.
    void refusedMove(const QByteArray& pRequest, const QString& pProgram, int pLine, const QStringList& pLineTree)
    {
        QString problem;
        const QList<QByteArray> answers = move(1025, pRequest, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.size(), 6);
        const QByteArray refused = "P|" + pProgram.toUtf8() + "|0|";
        QVERIFY2(answers.at(2).startsWith(refused) && answers.at(2).size() > refused.size(), answers.at(2).constData());
        QCOMPARE(answers.at(3), QByteArray("P|FEEDER_TOLINE_STOCKFILE|0|Program list is empty."));
        QCOMPARE(answers.last(), QByteArray("P|1|"));
        QCOMPARE(tree(line(pLine)), pLineTree);
        QCOMPARE(location(pProgram), 1);
    }

    // A warning since pFrom that the move (1025 to line 1, 1026 from it) of
    // pWhat failed with the database's denial.
    bool deniedLogged(int pFrom, int pCommand, const QString& pWhat) const
    {
        const QString logged = QStringLiteral("FEEDER - %1 1: %2 failed. ")
                                   .arg(pCommand == 1025 ? QStringLiteral("Feeder to line") : QStringLiteral("Line to feeder"), pWhat);
        LogLine line;
        if (var_Run.waitLogSince(pFrom, QRegularExpression(QRegularExpression::escape(logged) + QStringLiteral(".*denied")), &line)
            && line.tag == QStringLiteral("WRN"))
            return true;
        qWarning("%s", qPrintable(var_Run.logText()));
        return false;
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
        QVERIFY2(var_Schema.grantAccounts(&error), qPrintable(error));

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

    // The demo's line folders and its rows agree before any move: a line's
    // folder holds a program folder with its program for each program the
    // database has on that line, and none for a program it has elsewhere.
    void demoLinesMatchRows()
    {
        const QSettings ini(var_Run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), QSettings::IniFormat);
        QStringList folders;
        for (int n = 1; n <= ini.value(QStringLiteral("MODE_CUTTING/Line_Qty")).toInt(); ++n) {
            const QString id = ini.value(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(n)).toString();
            const QDir folder(ini.value(QStringLiteral("MODE_CUTTING/Path/Line_%1").arg(n)).toString());
            QVERIFY2(folder.exists(), qPrintable(folder.path()));
            for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (name == QLatin1String("backup"))
                    continue;
                const bool program = QFileInfo(folder.filePath(QStringLiteral("%1/%1.Pgm").arg(name))).isFile();
                folders << id + QLatin1Char('/') + name + (program ? QString() : QStringLiteral(" (no program file)"));
            }
        }
        folders.sort();
        QStringList onLines = var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(line_id, '/', reference)) "
                                                              "FROM cutting_programs WHERE location = 2"))
                                  .toString()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
        onLines.sort();
        QVERIFY(!onLines.isEmpty());
        QCOMPARE(folders.join(QLatin1Char(' ')), onLines.join(QLatin1Char(' ')));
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
        // Sent again before the feeder was reloaded: its line is named.
        QTest::newRow("on this line") << QByteArray("1|QZWHT20_0001")
                                      << refusedProgram("QZWHT20_0001", "The program is already on line 1.");
        QTest::newRow("on another line") << QByteArray("2|QZWHT20_0001")
                                         << refusedProgram("QZWHT20_0001", "The program is already on line 1.");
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
        QByteArray key;
        QList<QByteArray> got = move(1025, request, &problem, &key);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QByteArray id = "R" + QByteArray::number(var_Request);
        // A refusal before the start answer comes under the request's own id.
        if (answers.size() == 1)
            QCOMPARE(key, id);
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

    // A program file the server may not write whole (the file size limit).
    void failedSave()
    {
        QVERIFY(QDir(line(2) + QStringLiteral("/QZBLK30_0001")).removeRecursively());
        refusedMove("2|QZBLK30_0001", QStringLiteral("QZBLK30_0001"), 2, QStringList{QStringLiteral("/backup")});
    }

    // A full line disk.
    void fullLineDisk()
    {
        KR_TestFiles::FullDisk disk(line(3));
        KR_REQUIRE_FULL_DISK(disk);
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("backup"))));
        QVERIFY(disk.fill());
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1 WHERE reference = 'QZGRY20_0001'")));
        refusedMove("13|QZGRY20_0001", QStringLiteral("QZGRY20_0001"), 3,
                    QStringList{QStringLiteral("/.filler"), QStringLiteral("/backup")});
    }

    // A full disk for the job lists: the list is refused, none is left there.
    void fullJobListDisk()
    {
        KR_TestFiles::FullDisk disk(var_JobLists);
        KR_REQUIRE_FULL_DISK(disk);
        QVERIFY(disk.fill());
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1 WHERE reference = 'QZGRY20_0001'")));
        QVERIFY(QDir(line(3) + QStringLiteral("/QZGRY20_0001")).removeRecursively());

        QString problem;
        const QList<QByteArray> answers = move(1025, "13|QZGRY20_0001", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(answers.size() > 3 && answers.at(3).startsWith("P|FEEDER_TOLINE_STOCKFILE|0|") && answers.at(3).size() > 29,
                 answers.join(' ').constData());
        QCOMPARE(tree(var_JobLists), QStringList{QStringLiteral("/.filler")});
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
        // The server's account gets its right on the new procedure, as the
        // accounts script gives it (at once: the office peer must not stay
        // silent past the server's time-out while a script runs).
        QVERIFY(var_Schema.exec(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.`proc_Feeder_ProgramInfo` TO %2@'%'")
                                    .arg(var_Schema.name(), sqlText(KR_TestDb::serverUser()))));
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

    // A step the database refuses to the server's account: the program gets
    // a failed answer with the database's reason, the failure is logged with
    // the program, a move to the line fails its save step too, and the
    // program stays where it was.
    void refusedByDatabase_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("location"); // of the program before and after
        QTest::addColumn<QString>("right"); // taken from the account for the move
        QTest::addColumn<QByteArray>("step"); // the failed step answer, if any
        const QString call = QStringLiteral("EXECUTE ON PROCEDURE `%1`.`proc_Feeder_ChangeLine`");
        const QString place = QStringLiteral("SELECT ON `%1`.`view_nestedslabs_place`");
        QTest::newRow("to line: line change refused") << 1025 << 1 << call
                                                       << QByteArray("P|FEEDER_TOLINE_SQL_SAVE|0|Not saved: QZGRY20_0001");
        // Sent again while on the line: the place cannot be read, and the
        // answer says so rather than that the program has no text.
        QTest::newRow("to line again: place refused") << 1025 << 2 << place << QByteArray();
        QTest::newRow("back: place refused") << 1026 << 2 << place << QByteArray();
    }
    void refusedByDatabase()
    {
        QFETCH(int, command);
        QFETCH(int, location);
        QFETCH(QString, right);
        QFETCH(QByteArray, step);
        const QString program = QStringLiteral("QZGRY20_0001");
        resetToFeeder({program}, 1);
        if (location == 2) {
            QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 2 WHERE reference = %1").arg(sqlText(program))));
            writeFile(line(1) + QStringLiteral("/%1/%1.Pgm").arg(program), "N10 G90\r\n");
        }
        const QStringList lineBefore = tree(line(1));
        const QString account = sqlText(KR_TestDb::serverUser()) + QStringLiteral("@'%'");
        QVERIFY(var_Schema.exec(QStringLiteral("REVOKE %1 FROM %2").arg(right.arg(var_Schema.name()), account)));
        const int logFrom = var_Run.log().size();
        QString problem;
        const QList<QByteArray> answers = move(command, "1|" + program.toUtf8(), &problem);
        QVERIFY(var_Schema.exec(QStringLiteral("GRANT %1 TO %2").arg(right.arg(var_Schema.name()), account)));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        const QByteArray failed = "P|" + program.toUtf8() + "|0|";
        const auto refusal = std::find_if(answers.begin(), answers.end(),
                                          [&](const QByteArray& pAnswer) { return pAnswer.startsWith(failed); });
        QVERIFY2(refusal != answers.end() && refusal->contains("denied"), answers.join(' ').constData());
        if (!step.isEmpty())
            QVERIFY2(answers.contains(step), answers.join(' ').constData());
        QVERIFY2(!answers.contains("P|FEEDER_TOLINE_SQL_SAVE|1|"), answers.join(' ').constData());
        QVERIFY(deniedLogged(logFrom, command, program));
        QCOMPARE(this->location(program), location);
        QCOMPARE(tree(this->line(1)), lineBefore);
        QCOMPARE(unfinished(1), QStringList());
    }

    // A request that fails as a whole (its connection does not open, the
    // feeder's or the line's program view is refused): the refusal with the
    // database's reason is the end answer, and it is logged with the line
    // and the programs of the request; nothing moves.
    void requestFailsWhole_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("right"); // taken from the account; empty: every right on the schema
        QTest::newRow("to line: no connection") << 1025 << QString();
        QTest::newRow("to line: feeder view refused") << 1025 << QStringLiteral("SELECT ON `%1`.`view_nestedslabs_feeder_pgm`");
        QTest::newRow("back: no connection") << 1026 << QString();
        QTest::newRow("back: line view refused") << 1026 << QStringLiteral("SELECT ON `%1`.`view_nestedslabs_backup`");
    }
    void requestFailsWhole()
    {
        QFETCH(int, command);
        QFETCH(QString, right);
        const QString program = QStringLiteral("QZGRY20_0001");
        resetToFeeder({program}, 1);
        // A request that ends well closes the worker's connection: the next one opens it again.
        QString problem;
        const QList<QByteArray> closing = move(1026, "1|NOFOLDER_1", &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(closing.value(closing.size() - 1), QByteArray("P|1|"));
        const QStringList lineBefore = tree(line(1));
        const QString account = sqlText(KR_TestDb::serverUser()) + QStringLiteral("@'%'");
        QStringList revokes;
        if (right.isEmpty()) {
            // Without any right on the schema the account cannot open it.
            const QString mine = QStringLiteral("User = %1 AND Db = %2").arg(sqlText(KR_TestDb::serverUser()), sqlText(var_Schema.name()));
            revokes = var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('REVOKE ', Table_priv, ' ON `', Db, '`.`', Table_name, "
                                                      "'`') SEPARATOR '#') FROM mysql.tables_priv WHERE %1")
                                           .arg(mine))
                          .toString()
                          .split(QLatin1Char('#'), Qt::SkipEmptyParts)
                      + var_Schema.value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('REVOKE ', Proc_priv, ' ON ', Routine_type, ' `', Db, "
                                                        "'`.`', Routine_name, '`') SEPARATOR '#') FROM mysql.procs_priv WHERE %1")
                                             .arg(mine))
                            .toString()
                            .split(QLatin1Char('#'), Qt::SkipEmptyParts);
            QVERIFY(!revokes.isEmpty());
        } else {
            revokes << QStringLiteral("REVOKE ") + right.arg(var_Schema.name());
        }
        for (const QString& revoke : std::as_const(revokes))
            QVERIFY2(var_Schema.exec(revoke + QStringLiteral(" FROM ") + account), qPrintable(revoke));
        const int logFrom = var_Run.log().size();
        const QList<QByteArray> answers = move(command, "1|" + program.toUtf8(), &problem);
        // The rights come back as they were.
        for (QString grant : std::as_const(revokes))
            QVERIFY2(var_Schema.exec(grant.replace(0, 6, QStringLiteral("GRANT")) + QStringLiteral(" TO ") + account), qPrintable(grant));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QCOMPARE(answers.size(), 2);
        QVERIFY2(answers.last().startsWith("P|0|") && answers.last().contains("denied"), answers.join(' ').constData());
        QVERIFY(deniedLogged(logFrom, command, QStringLiteral("the request for ") + program));
        QCOMPARE(location(program), 1);
        QCOMPARE(tree(this->line(1)), lineBefore);
        QCOMPARE(unfinished(1), QStringList());
    }

    // A program whose row another connection holds: the worker's statement
    // gives up before its connection would, the program stays on the feeder
    // with no files on the line, also once the row is free again; the job
    // list asks only for the program that moved.
    void lockedRow()
    {
        const QString locked = QStringLiteral("QZGRY20_0001");
        const QString free = QStringLiteral("QZWHT20_0002");
        resetToFeeder({locked, free}, 1);
        QString error;
        QSqlDatabase holder = KR_TestDb::open(QStringLiteral("holder"), var_Schema.name(), &error);
        QVERIFY2(holder.isOpen(), qPrintable(error));
        auto release = qScopeGuard([&holder] {
            if (holder.isOpen()) {
                QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
                holder.close();
            }
        });
        {
            QSqlQuery query(holder);
            QVERIFY(query.exec(QStringLiteral("START TRANSACTION")));
            QVERIFY(query.exec(QStringLiteral("SELECT * FROM cutting_programs WHERE reference = %1 FOR UPDATE").arg(sqlText(locked))));
        }

        QString problem;
        const QList<QByteArray> answers = move(1025, "1|" + locked.toUtf8() + "," + free.toUtf8(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        release.dismiss();
        QVERIFY(QSqlQuery(holder).exec(QStringLiteral("ROLLBACK")));
        // Whatever the server still ran for the request has ended.
        QTRY_COMPARE_WITH_TIMEOUT(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                                  "WHERE DB = %1 AND INFO LIKE 'CALL%proc_Feeder_Change%'")
                                                       .arg(sqlText(var_Schema.name())))
                                      .toInt(),
                                  0, 30000);
        holder.close();

        QCOMPARE(place(locked), QStringLiteral("1/1"));
        QVERIFY(!QFileInfo::exists(line(1) + QLatin1Char('/') + locked));
        QCOMPARE(place(free), QStringLiteral("2/1"));
        QVERIFY(QFileInfo::exists(line(1) + QStringLiteral("/%1/%1.Pgm").arg(free)));
        QCOMPARE(unfinished(1), QStringList());
        const QStringList lists = QDir(var_JobLists).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        const QByteArray list = readFile(var_JobLists + QLatin1Char('/') + lists.first());
        QVERIFY2(list.startsWith("1;QZWHT20;") && list.count('\n') == 1, list.constData());
        QCOMPARE(answers.size(), 8);
        QVERIFY2(answers.at(4).startsWith("P|" + locked.toUtf8() + "|0|Lock wait timeout"), answers.at(4).constData());
        // The save step names the program the database did not take.
        QCOMPARE(answers.mid(5), (QList<QByteArray>{"P|FEEDER_TOLINE_STOCKFILE|1|",
                                                    "P|FEEDER_TOLINE_SQL_SAVE|0|Not saved: " + locked.toUtf8(), "P|1|"}));
    }

    // A program of line 2's feeder sent to line 1: the row follows its
    // files to line 1, and only line 1 can take it back.
    void otherLine()
    {
        const QString program = QStringLiteral("QZGRY20_0001");
        resetToFeeder({program}, 2);
        feedTo(program, QStringLiteral("1"), 1);
        if (QTest::currentTestFailed())
            return;

        QString problem;
        const QList<QByteArray> answers = move(1026, "2|" + program.toUtf8(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.mid(1), (QList<QByteArray>{"P|" + program.toUtf8() + "|0|The program is on line 1.", "P|1|"}));
        QCOMPARE(place(program), QStringLiteral("2/1"));
        QVERIFY(QFileInfo::exists(line(1) + QStringLiteral("/%1/%1.Pgm").arg(program)));

        takeBack(program, QStringLiteral("1"), 1);
    }

    // Saw 3's line id is 13: its moves use the folder of line number 3,
    // as the cutting screen does, and its own job-list name.
    void lineIdOtherThanNumber()
    {
        const QString program = QStringLiteral("QZGRY20_0001");
        resetToFeeder({program}, 13);
        feedTo(program, QStringLiteral("13"), 3);
        if (QTest::currentTestFailed())
            return;
        const QStringList lists = QDir(var_JobLists).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(readFile(var_JobLists + QLatin1Char('/') + lists.first()), QByteArray("1;QZGRY20;3050;1440;20;1;SAW3;---;---\r\n"));
        takeBack(program, QStringLiteral("13"), 3);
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

    // A move whose job list a crash kept from being written (its row and
    // folder on the line, its row of the list kept beside them): sent again,
    // the program is refused as being on the line and its list is written.
    void unwrittenJobListOnResend()
    {
        const QString program = QStringLiteral("QZGRY20_0001");
        const int logFrom = var_Run.log().size();
        resetToFeeder({program}, 1);
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 2 WHERE reference = %1").arg(sqlText(program))));
        writeFile(line(1) + QStringLiteral("/%1/%1.Pgm").arg(program), "N10 G90\r\n");
        writeFile(line(1) + QStringLiteral("/.feeder-joblist.") + program, "QZGRY20\n3050\n1440\n20\n0\n");

        QString problem;
        const QList<QByteArray> answers = move(1025, "1|" + program.toUtf8(), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(answers.mid(1), (QList<QByteArray>{"P|" + program.toUtf8() + "|0|The program is already on line 1.",
                                                    "P|FEEDER_TOLINE_SQL_READ|1|", "P|0|Empty Program List"}));
        const QStringList lists = QDir(var_JobLists).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(readFile(var_JobLists + QLatin1Char('/') + lists.first()), QByteArray("1;QZGRY20;3050;1440;20;1;SAW1;---;---\r\n"));
        QVERIFY2(var_Run.waitLogSince(logFrom, QRegularExpression(QRegularExpression::escape(
                                                   QStringLiteral("FEEDER - The job list of the programs %1 on line 1 was not "
                                                                  "written: it is written now.")
                                                       .arg(program)))),
                 qPrintable(var_Run.logText()));
        QCOMPARE(unfinished(1), QStringList());
        QCOMPARE(place(program), QStringLiteral("2/1"));
    }

    // A server killed in the middle of moves finds, at its next start, the
    // hidden folders of the unfinished moves: each program ends where its
    // row says, on the line or off it, and each repair is logged.
    void unfinishedMovesAtStart()
    {
        struct Case
        {
            const char* name;
            const char* prefix; // the hidden folder of the unfinished move
            const char* row; // location and line, or none
            bool onLine;
            const char* log;
            bool cancelled = false; // the row is of a cancelled program
        };
        const Case cases[] = {
            {"REPAIR_A", ".feeder-to-line.", "1, 1", false, "was not moved to line 1: its unfinished files are removed."},
            {"REPAIR_B", ".feeder-to-line.", "2, 1", true, "was moved to line 1: its files are put in place."},
            {"REPAIR_C", ".feeder-to-line.", "2, 2", false, "was not moved to line 1: its unfinished files are removed."},
            {"REPAIR_D", ".feeder-to-feeder.", "2, 1", true, "was not moved from line 1 to the feeder: its files are put back."},
            {"REPAIR_E", ".feeder-to-feeder.", "1, 1", false, "was moved from line 1 to the feeder: its files are removed from the line."},
            {"REPAIR_F", ".feeder-to-feeder.", nullptr, true, "was not moved from line 1 to the feeder: its files are put back."},
            // Since gone elsewhere: put back, it would be on two lines.
            {"REPAIR_G", ".feeder-to-feeder.", "2, 2", false,
             "was not moved from line 1 to the feeder, but is now on line 2: its files are removed from line 1."},
            {"REPAIR_H", ".feeder-to-feeder.", "0, 1", false,
             "was not moved from line 1 to the feeder, but is now a standing program: its files are removed from line 1."},
            // Cancelled since: its files never come back to a line.
            {"REPAIR_K", ".feeder-to-feeder.", "0, 1", false, "was cancelled: its unfinished files are removed from line 1.", true},
            {"REPAIR_L", ".feeder-to-line.", "0, 1", false, "was cancelled: its unfinished files are removed from line 1.", true},
        };
        var_Office.reset();
        var_Run.signal(SIGKILL);
        var_Run.waitFinished();
        for (const Case& c : cases) {
            if (c.row)
                QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO cutting_programs (reference, location, line_id, cancelled_at) "
                                                       "VALUES ('%1', %2, %3)")
                                            .arg(QLatin1String(c.name), QLatin1String(c.row),
                                                 c.cancelled ? QStringLiteral("UTC_TIMESTAMP()") : QStringLiteral("NULL"))));
            writeFile(line(1) + QStringLiteral("/%1%2/%2.Pgm").arg(QLatin1String(c.prefix), QLatin1String(c.name)), "N10 G90\r\n");
        }
        // A program folder already on the line gets the new files and keeps its others.
        writeFile(line(1) + QStringLiteral("/REPAIR_B/REPAIR_B.Pgm"), "old");
        writeFile(line(2) + QStringLiteral("/REPAIR_G/REPAIR_G.Pgm"), "on line 2");
        // The job-list rows kept beside the moves: B was committed, A not,
        // and J was committed and put in place before the kill.
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO cutting_programs (reference, location, line_id) VALUES ('REPAIR_J', 2, 1)")));
        writeFile(line(1) + QStringLiteral("/REPAIR_J/REPAIR_J.Pgm"), "N10 G90\r\n");
        for (const char* name : {"REPAIR_A", "REPAIR_B", "REPAIR_J"})
            writeFile(line(1) + QStringLiteral("/.feeder-joblist.") + QLatin1String(name),
                      "SKU_" + QByteArray(name).right(1) + "\n3050\n1440\n20\n0\n");
        for (const QString& list : QDir(var_JobLists).entryList(QDir::Files))
            QVERIFY(QFile::remove(var_JobLists + QLatin1Char('/') + list));
        writeFile(line(1) + QStringLiteral("/REPAIR_B/label.zpl"), "^XA");
        for (const QString& file : var_Run.logFiles())
            QVERIFY(QFile::remove(var_Run.logFolder() + QLatin1Char('/') + file));

        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        QVERIFY2(!var_Run.waitForLog(QRegularExpression(QStringLiteral("Thread 'Feeder' is running"))).isEmpty(),
                 qPrintable(var_Run.logText()));
        const QString log = var_Run.logText();
        for (const Case& c : cases) {
            const QString name = QLatin1String(c.name);
            QVERIFY2(log.contains(QStringLiteral("FEEDER - The program %1 %2").arg(name, QLatin1String(c.log))), qPrintable(name + log));
            QCOMPARE(readFile(line(1) + QStringLiteral("/%1/%1.Pgm").arg(name)),
                     c.onLine ? QByteArray("N10 G90\r\n") : QByteArray("<missing>"));
        }
        QCOMPARE(readFile(line(1) + QStringLiteral("/REPAIR_B/label.zpl")), QByteArray("^XA"));
        QCOMPARE(readFile(line(2) + QStringLiteral("/REPAIR_G/REPAIR_G.Pgm")), QByteArray("on line 2"));
        QVERIFY2(log.contains(QStringLiteral("FEEDER - The program REPAIR_A is not on line 1: no job list is written for it.")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("FEEDER - The job list of the programs REPAIR_B, REPAIR_J on line 1 was not written: "
                                             "it is written now.")),
                 qPrintable(log));
        const QStringList lists = QDir(var_JobLists).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(readFile(var_JobLists + QLatin1Char('/') + lists.first()),
                 QByteArray("1;SKU_B;3050;1440;20;1;SAW1;---;---\r\n2;SKU_J;3050;1440;20;1;SAW1;---;---\r\n"));
        QCOMPARE(unfinished(1), QStringList());
    }

    // The nesting save wrote the edge details of worktop 100240/A, then the
    // office saved the order again from its page: the saw label that the
    // feeder writes for the part still carries the edges.
    void orderSaveKeepsLabelEdges()
    {
        QString error;
        QSqlDatabase office = KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow"), var_Schema.name(), &error);
        QVERIFY2(office.isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        const QDate manifest = var_Schema.value(QStringLiteral("SELECT manifest FROM orders WHERE `order` = '100240'")).toDate();
        QVERIFY(manifest.isValid());
        {
            QSqlQuery nesting(office);
            nesting.prepare(QStringLiteral("CALL %1.proc_Nesting_AddPartDetails(:date,:order,:part,:ab,:bc,:cd,:ad);")
                                .arg(var_Schema.name()));
            const QList<QVariant> values{manifest, "100240", "A", "Polish 620", "Raw 2900", "Raw 620", "Polish 2900"};
            for (int i = 0; i < values.size(); ++i)
                nesting.bindValue(i, values.at(i));
            QVERIFY2(nesting.exec(), qPrintable(nesting.lastError().text()));
        }

        // The order page's save of the order's parts as it reads them.
        Order::KR_Model_Order model;
        QSqlQuery parts(office);
        parts.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(var_Schema.name()));
        parts.bindValue(0, manifest);
        parts.bindValue(1, QStringLiteral("100240"));
        parts.bindValue(2, QVariant(QMetaType(QMetaType::QString)));
        QVERIFY2(parts.exec(), qPrintable(parts.lastError().text()));
        QVERIFY2(parts.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;")), qPrintable(parts.lastError().text()));
        while (parts.next()) {
            const auto text = [&parts](const char* pColumn) { return parts.value(QLatin1String(pColumn)).toString(); };
            const auto number = [&parts](const char* pColumn) { return parts.value(QLatin1String(pColumn)).toDouble(); };
            KR_OrderSaveFixtures::Part part{text("part"), text("ifs"),  number("lenght"), number("width"),
                                            number("thick"), QString(), text("sku"),      text("type")};
            part.ab = parts.value(QStringLiteral("ab_polished")).toBool();
            part.bc = parts.value(QStringLiteral("bc_polished")).toBool();
            part.cd = parts.value(QStringLiteral("cd_polished")).toBool();
            part.ad = parts.value(QStringLiteral("ad_polished")).toBool();
            KR_OrderSaveFixtures::addPart(model, part);
        }
        parts.finish();
        QCOMPARE(model.rowCount(), 4);
        const auto forget = qScopeGuard([] { TQuenlow_NS::func_ClearSqlModels(); });
        QVERIFY(TQuenlow_NS::func_LoadModel_PartTypes(nullptr));
        KR_OrderData data;
        data.var_ManifestDate = manifest;
        data.var_OrderName = QStringLiteral("100240");
        KR_OrderSave save(&model, &data, nullptr);
        QVERIFY(save.func_SaveOrderToDatabase());

        // The program to line 1 again, its labels written afresh.
        var_Office = std::make_unique<TestPeer>();
        const auto answer = var_Office->login(var_Run.port, var_Instance, QStringLiteral("office"));
        QVERIFY(answer && answer->command == 2);
        QVERIFY(var_Office->send(1022, "1"));
        const auto lock = var_Office->nextOf(1022);
        QVERIFY(lock && lock->data.startsWith("1|"));
        resetToFeeder({QStringLiteral("QZWHT20_0002")}, 1);
        feedTo(QStringLiteral("QZWHT20_0002"), QStringLiteral("1"), 1);
        const QByteArray label = readFile(line(1) + QStringLiteral("/QZWHT20_0002/100240_A_0.zpl"));
        QVERIFY2(label.contains("^FDAB Polish 620 BC Raw 2900 CD Raw 620 AD Polish 2900^FS"), label.constData());
    }

    // The database ends the server's sessions once the feeder worker runs (a
    // restart of the database, a night's idle time-out), whatever the worker
    // did last: its next request works on a session of its own again, and a
    // program goes to its line and back.
    void sessionsEndedByTheDatabase_data()
    {
        QTest::addColumn<QString>("right"); // taken from the account for one request before; empty: the server just started
        QTest::addColumn<int>("command"); // of that request
        QTest::addColumn<bool>("onLine"); // the program is on the line when the sessions end
        QTest::newRow("after the start") << QString() << 0 << false;
        QTest::newRow("after a refused move to the line")
            << QStringLiteral("SELECT ON `%1`.`view_nestedslabs_feeder_pgm`") << 1025 << false;
        QTest::newRow("after a refused move back") << QStringLiteral("SELECT ON `%1`.`view_nestedslabs_backup`") << 1026 << true;
    }
    void sessionsEndedByTheDatabase()
    {
        QFETCH(QString, right);
        QFETCH(int, command);
        QFETCH(bool, onLine);
        const QString program = QStringLiteral("QZWHT20_0002");
        if (right.isEmpty())
            restartServer();
        else if (!var_Office)
            officeWithLock();
        if (QTest::currentTestFailed())
            return;
        resetToFeeder({program}, 1);
        if (onLine)
            feedTo(program, QStringLiteral("1"), 1);
        if (QTest::currentTestFailed())
            return;
        if (!right.isEmpty()) {
            const QString grant = right.arg(var_Schema.name());
            const QString account = sqlText(KR_TestDb::serverUser()) + QStringLiteral("@'%'");
            QVERIFY(var_Schema.exec(QStringLiteral("REVOKE %1 FROM %2").arg(grant, account)));
            QString problem;
            const QList<QByteArray> answers = move(command, "1|" + program.toUtf8(), &problem);
            QVERIFY(var_Schema.exec(QStringLiteral("GRANT %1 TO %2").arg(grant, account)));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY2(answers.last().startsWith("P|0|") && answers.last().contains("denied"), answers.join(' ').constData());
        }

        QString error;
        const int ended = KR_TestDb::endSessionsOf(var_Schema.name(), KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
        QVERIFY2(ended >= 0, qPrintable(error));
        if (!onLine)
            feedTo(program, QStringLiteral("1"), 1);
        if (!QTest::currentTestFailed())
            takeBack(program, QStringLiteral("1"), 1);
        resetToFeeder({program}, 1);
    }
};

QTEST_MAIN(tst_KR_FeederServer)
#include "tst_KR_FeederServer.moc"
