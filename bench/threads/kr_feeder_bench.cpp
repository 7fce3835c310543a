// Feeder worker benchmark: 10 programs of 20 labels each sent to a line
// folder on the local disk; the time from the 1025 request to its final
// answer, then the 1026 that takes them back (backup programs), per round.
//
//   KR_SOURCE_DIR=<source> KR_BIN_DIR=<build>/bin kr_feeder_bench [--rounds 10]
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).
// Creates a schema of its own with the demo plant and starts the server on it.

#include "KR_ServerTestKit.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

using namespace KR_ServerTestKit;

namespace
{
// Writes the line in the local 8-bit encoding and flushes at once, so the figures show up in order
// even when stdout is a pipe.
void func_Print(const QString& pText)
{
    std::printf("%s\n", pText.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Feeds pFile to the mariadb command-line client as standard input, against schema pSchema. The
// password goes through MYSQL_PWD rather than the arguments, and --no-defaults keeps the user's
// option files out. It returns true only when the client ends within 60 s with exit code 0. A
// client that never starts also fails the wait, so it returns false.
bool func_ApplySql(const QString& pSchema, const QString& pFile)
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), KR_TestDb::password());
    client.setProcessEnvironment(environment);
    client.setStandardInputFile(pFile);
    client.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + KR_TestDb::host(),
                                            QStringLiteral("-P") + QString::number(KR_TestDb::port()),
                                            QStringLiteral("-u") + KR_TestDb::user(), pSchema});
    return client.waitForFinished(60000) && client.exitCode() == 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rounds"), QStringLiteral("Rounds of 1025 and 1026."), QStringLiteral("n"), QStringLiteral("10")});
    parser.process(app);
    const int rounds = parser.value(QStringLiteral("rounds")).toInt();

    TestSchema schema;
    QString error;
    if (!schema.create(uniqueName(QStringLiteral("krfdbench_")), &error)) {
        func_Print(QStringLiteral("schema: ") + error);
        return 1;
    }
    const QDir demo(sourceDir() + QStringLiteral("/db/demo"));
    // The demo scripts run in file-name order, so scripts that build on others must sort after
    // them. The first one that fails stops the benchmark.
    for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (!func_ApplySql(schema.name(), demo.filePath(file))) {
            func_Print(QStringLiteral("demo data failed: ") + file);
            return 1;
        }
    }
    // Ten feeder programs; each gets twenty part labels from the summary.
    QStringList programs;
    for (int i = 1; i <= 10; ++i) {
        programs.append(QStringLiteral("QZWHT20_B%1").arg(i, 2, 10, QLatin1Char('0')));
        schema.exec(QStringLiteral("INSERT INTO cutting_programs (reference, location, line_id, content) VALUES (%1, 1, 1, %2)")
                        .arg(sqlText(programs.last()), sqlText(QStringLiteral("N10 G90\nN20 CUT 100 100\nN30 M30\n"))));
    }
    // Each row of the summary differs only by p: p = 3 gives 'P3' and 'I3' and the field
    // '300,150,0'.
    QStringList rows;
    for (int p = 1; p <= 20; ++p)
        rows.append(QStringLiteral("(CURDATE(),'B1','P%1','I%1','QZWHT20','WORKTOP',1000,600,20,0,-1,0,0,'Polish','Raw','Raw','Raw',"
                                   "'Z1','%2,%3,0','Sink,Hob','POLISH,CNC,FINISH')")
                        .arg(p)
                        .arg(100 * p)
                        .arg(50 * p));
    // The drop's result is ignored, so a missing procedure does no harm. The CREATE below would
    // fail if the old one were still there. The new procedure still calls proc_ProgramInfo_Fill.
    // For any program id matching QZWHT20_B% it then appends all twenty rows, which gives each
    // feeder program its twenty labels.
    schema.exec(QStringLiteral("DROP PROCEDURE proc_Feeder_ProgramInfo"));
    if (!schema.exec(QStringLiteral("CREATE PROCEDURE proc_Feeder_ProgramInfo(IN p_program_id VARCHAR(64)) MODIFIES SQL DATA BEGIN "
                                    "CALL proc_ProgramInfo_Fill(p_program_id); "
                                    "IF p_program_id LIKE 'QZWHT20_B%' THEN INSERT INTO tmp_Table_Summary VALUES %1; END IF; END")
                         .arg(rows.join(QLatin1Char(','))),
                     &error)) {
        func_Print(QStringLiteral("procedure: ") + error);
        return 1;
    }
    // The new instance is given to every user. The TovikQuenlow module on this schema is given
    // only to users whose type is not PLC.
    const QString instance = uniqueName(QStringLiteral("fdb"));
    schema.addInstance(instance);
    schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users").arg(sqlText(instance)));
    schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                    .arg(sqlText(instance), sqlText(schema.name())));

    QTemporaryDir network;
    ServerRun run;
    run.instance = instance;
    run.database = schema.name();
    // The settings files must exist before the script runs, because the script is handed the path
    // of their module ini.
    run.writeFiles();
    QProcess script;
    script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), network.path(),
                                          run.settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"), binDir()});
    if (!script.waitForFinished(30000) || script.exitCode() != 0) {
        func_Print(QStringLiteral("demo network failed"));
        return 1;
    }
    if (!run.start() || run.waitListening() == 0) {
        func_Print(QStringLiteral("server did not start:\n") + run.logText());
        return 1;
    }
    TestPeer peer;
    const auto accepted = peer.login(run.port, instance, QStringLiteral("office"));
    // The peer must be accepted with command 2, and its 1022 "1" must get an answer, before any
    // 1025 is timed.
    if (!accepted || accepted->command != 2 || !peer.send(1022, "1") || !peer.nextOf(1022)) {
        func_Print(QStringLiteral("login or feeder lock failed"));
        return 1;
    }

    // One request; ms until its end answer, -1 when a program failed or no end came.
    auto timed = [&](int pCommand, const QByteArray& pData) {
        QElapsedTimer timer;
        timer.start();
        peer.send(pCommand, pData);
        bool failed = false;
        for (;;) {
            const auto frame = peer.nextOf(pCommand, 60000);
            if (!frame)
                return -1.0;
            const QList<QByteArray> fields = frame->data.split('|');
            if (fields.size() == 4 && fields.at(2) == "0")
                failed = true;
            if (fields.size() == 3)
                return failed || fields.at(1) != "1" ? -1.0 : double(timer.nsecsElapsed()) / 1e6;
        }
    };
    const QByteArray list = programs.join(QLatin1Char(',')).toUtf8();
    QList<double> toLine;
    QList<double> back;
    for (int round = 0; round < rounds; ++round) {
        // Each request carries "B" or "C", the round number, "|1|" and the comma-joined names, as
        // in "B2|1|QZWHT20_B01,…,QZWHT20_B10". Every 1025 is followed by its 1026.
        toLine.append(timed(1025, "B" + QByteArray::number(round) + "|1|" + list));
        back.append(timed(1026, "C" + QByteArray::number(round) + "|1|" + list));
    }
    // The median is the element at index size / 2, so with 10 rounds it is the sixth smallest. A
    // failed round's -1 sorts first and shows as the minimum.
    auto summary = [](const QString& pName, QList<double> pValues) {
        std::sort(pValues.begin(), pValues.end());
        func_Print(QStringLiteral("%1: %2 rounds, min %3 ms, median %4 ms, max %5 ms")
                       .arg(pName)
                       .arg(pValues.size())
                       .arg(pValues.first(), 0, 'f', 1)
                       .arg(pValues.at(pValues.size() / 2), 0, 'f', 1)
                       .arg(pValues.last(), 0, 'f', 1));
    };
    summary(QStringLiteral("1025, 10 programs x 20 labels to line 1"), toLine);
    summary(QStringLiteral("1026, the same 10 back"), back);
    // The server is sent SIGTERM and then awaited, so it stops before the test kit's objects go
    // out of scope.
    run.signal(SIGTERM);
    run.waitFinished();
    return 0;
}
