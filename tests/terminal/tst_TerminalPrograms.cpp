// The CNC terminal program against the server program and the demo plant:
// codes typed into a pseudo-terminal scanner reach the screen, which fetches
// the part's drawing and program from the server into the machine's local
// folders and writes the job list.

#include "KR_TerminalPlant.h"

#include <QDate>
#include <QTest>

using namespace KR_TerminalPlant;

class tst_TerminalPrograms : public QObject
{
    Q_OBJECT

    Plant var_Plant;

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString local(const QString& pRelative) const { return var_Plant.network(QStringLiteral("terminals/cnc_1/") + pRelative); }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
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
        // The CNC terminal's sessions on the plant's schema; the lookup opens
        // one of its own and closes it at its end.
        const auto sessions = [this]() {
            return var_Plant.var_Schema
                .value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'kr_cnc' "
                                      "AND DB = '%1'")
                           .arg(var_Plant.var_Schema.name()))
                .toInt();
        };
        const int idle = sessions();
        QVERIFY(var_Plant.scan("999999_Z"));
        // The lookup logs the scan.
        QTRY_COMPARE_WITH_TIMEOUT(var_Plant.var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM scan_log WHERE `order` = '999999'"))
                                      .toInt(),
                                  1, 30000);
        QCOMPARE(read(jobList), before);
        // A code scanned while the terminal still handles the one before is
        // dropped (its scanner is locked meanwhile): the next code goes once
        // the lookup has closed its connection.
        QTRY_VERIFY_WITH_TIMEOUT(sessions() <= idle, 30000);
        QVERIFY(var_Plant.scan("100241_A"));
        QTRY_VERIFY2_WITH_TIMEOUT(read(jobList) == QByteArray("100241_A.nc,1,30.0,1,0,1\r\n"),
                                  qPrintable(read(jobList) + var_Plant.diagnostics()), 30000);
        QVERIFY(var_Plant.var_Terminal.isRunning());
    }
};

QTEST_GUILESS_MAIN(tst_TerminalPrograms)
#include "tst_TerminalPrograms.moc"
