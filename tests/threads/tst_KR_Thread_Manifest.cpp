#include "KR_Thread_Manifest.h"

#include <QTemporaryDir>
#include <QTest>

// The manifest worker's rules that need no database: file kinds, dates,
// refusal codes and the names of failed files.
class tst_KR_Thread_Manifest : public QObject
{
    Q_OBJECT

private slots:
    void fileKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        const QString dashes = QStringLiteral("dd-MM-yyyy");
        QTest::newRow("reworks alone") << "ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_REWORKS) << QDate();
        QTest::newRow("reworks with words") << "ManifestQuartz Reworks 2.csv" << dashes << int(KR_Thread_Manifest::CSV_REWORKS)
                                            << QDate();
        QTest::newRow("lower case") << "manifestquartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        QTest::newRow("manifest") << "16-12-2026  ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_MANIFEST)
                                  << QDate(2026, 12, 16);
        QTest::newRow("two-digit year") << "16-12-26 ManifestQuartz.csv" << "dd-MM-yy" << int(KR_Thread_Manifest::CSV_MANIFEST)
                                        << QDate(2026, 12, 16);
        QTest::newRow("date with dots") << "16.12.2026 ManifestQuartz.csv" << "dd.MM.yyyy"
                                        << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        QTest::newRow("no such day") << "31-02-2026 ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER)
                                     << QDate();
        QTest::newRow("no date format") << "16-12-2026 ManifestQuartz.csv" << QString()
                                        << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        QTest::newRow("other word") << "copy ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        QTest::newRow("spaces only") << "   .ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
    }
    void fileKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QDate found;
        QCOMPARE(int(KR_Thread_Manifest::func_CsvKind(name, format, &found)), kind);
        QCOMPARE(found, date);
    }

    // Which text is a file of the kind its name claims: a manifest and a
    // rework list told apart by the title line where there is one, and by
    // the width of most of their lines; a single odd line is left to the
    // per-line rules.
    void otherKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QString>("refusal"); // empty: of its kind

        const QByteArray manifestTitle = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
        const QByteArray manifestLines = "P7;1;KITCHEN;100270;Harper;ARCTIC WHITE;PLANNED\r\nP7;2;UTILITY;100272;Quinn;GREY;PLANNED\r\n";
        const QByteArray reworkTitle = "ID;ORDER;TYPE;PART;A;B;C;D;E;F;G;H;I;MANIFEST;J;REQUESTED;PROGRAMMED\r\n";
        const QByteArray reworkLine = "RW;100240;WORKTOP;A;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00;\r\n";
        const QByteArray reworkLineShort = "RW;100241;WORKTOP;S1;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00\r\n";
        const int manifest = KR_Thread_Manifest::CSV_MANIFEST;
        const int reworks = KR_Thread_Manifest::CSV_REWORKS;

        QTest::newRow("manifest") << manifest << manifestTitle + manifestLines << true << QString();
        QTest::newRow("manifest, framed titles, one short line")
            << manifest << "\"PLAN\";\"RUN\";\"TYPE\";\"ORDER\";\"STATUS\"\n" + manifestLines + "P7;1\n" << true << QString();
        QTest::newRow("manifest of four fields") << manifest << QByteArray("A;B;C;Order No\nx;P;KITCHEN;1\n") << true << QString();
        QTest::newRow("manifest: title line only") << manifest << manifestTitle << true << QString();
        QTest::newRow("manifest: empty") << manifest << QByteArray() << true << QString();
        QTest::newRow("rework list named as a manifest") << manifest << reworkTitle + reworkLine << true
                                                          << "its title line names no order in field 4 {PART}";
        QTest::newRow("other columns named as a manifest") << manifest << QByteArray("A;B;C;D;E;F;G\n1;2;3;S1;5;6;7\n") << true
                                                            << "its title line names no order in field 4 {D}";
        QTest::newRow("one title named as a manifest") << manifest << QByteArray("hostname\n") << true
                                                        << "its title line names no order in field 4 {}";
        QTest::newRow("wide title named as a manifest")
            << manifest << QByteArray("A;B;C;ORDER;E;F;G;H;I;J;K;L;M;N;O;P;Q\n") + manifestLines << true
            << "its title line has 17 fields, as a rework list's";
        QTest::newRow("rework lines without titles named as a manifest")
            << manifest << reworkLine + reworkLine + manifestLines.left(48) << false << "2 of its 3 lines have 17 fields or more";
        QTest::newRow("manifest lines without titles") << manifest << manifestLines << false << QString();

        QTest::newRow("rework list") << reworks << reworkTitle + reworkLine + reworkLineShort << true << QString();
        QTest::newRow("rework list: title line only") << reworks << reworkTitle << true << QString();
        QTest::newRow("rework list with one short line") << reworks << reworkTitle + reworkLine + "RW;1\n" << true << QString();
        QTest::newRow("manifest named as the reworks") << reworks << manifestTitle + manifestLines << true
                                                       << "its title line names no order in field 2 {RUN}";
        QTest::newRow("narrow title named as the reworks") << reworks << QByteArray("ID;ORDER;PART\n") + reworkLine << true
                                                           << "its title line has 3 fields and names no date in field 14";
        QTest::newRow("manifest lines without titles named as the reworks") << reworks << manifestLines << false
                                                                            << "2 of its 2 lines have fewer than 14 fields";
        QTest::newRow("no separator") << reworks << reworkLine << false << QString();
    }
    void otherKinds()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, text);
        QFETCH(bool, titles);
        QFETCH(QString, refusal);
        const QString separator = QTest::currentDataTag() == QLatin1String("no separator") ? QString() : QStringLiteral(";");
        const QString found = KR_Thread_Manifest::func_OtherKind(KR_Thread_Manifest::CsvKind(kind), text, separator, titles);
        if (refusal.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.startsWith(refusal), qPrintable(found));
    }

    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        QTest::newRow("yy") << "01/02/24" << "dd/MM/yy" << QDate(2024, 2, 1);
        QTest::newRow("yyyy") << "01/02/1994" << "dd/MM/yyyy" << QDate(1994, 2, 1);
        QTest::newRow("quoted y") << "y01/02/99" << "'y'dd/MM/yy" << QDate(2099, 2, 1);
        QTest::newRow("invalid") << "32/02/24" << "dd/MM/yy" << QDate();
    }
    void twoDigitYears()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDate, date);
        QCOMPARE(KR_Thread_Manifest::func_ReadDate(text, format), date);
    }

    void refusalCodes()
    {
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(KR_Thread_Manifest::func_ProjectRefusalCode(QStringLiteral("MyError_%1").arg(n)), n);
        for (const char* text : {"MyError_0", "MyError_8", "myerror_2", "MyError_2 ", "", "Refused"})
            QCOMPARE(KR_Thread_Manifest::func_ProjectRefusalCode(QString::fromLatin1(text)), 4);
    }

    void failedNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("01-02-2026 ManifestQuartz.csv"));
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        const QString free = KR_Thread_Manifest::func_FailedPath(file, now);
        QCOMPARE(free, dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz.csv")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("failed"))));
        QFile(free).open(QIODevice::WriteOnly);
        const QString stamped = KR_Thread_Manifest::func_FailedPath(file, now);
        QCOMPARE(stamped, dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz_20260304-050607-089.csv")));
        QFile(stamped).open(QIODevice::WriteOnly);
        QCOMPARE(KR_Thread_Manifest::func_FailedPath(file, now),
                 dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz_20260304-050607-089_2.csv")));

        // A long name keeps its suffix and extension within 255 bytes; a link
        // that points nowhere takes its name as well.
        const QString longName = QString(115, QChar(0x00E9)) + QStringLiteral(" ManifestQuartz.csv");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("failed/")) + longName));
        const QString shortened = KR_Thread_Manifest::func_FailedPath(dir.filePath(longName), now);
        const QString name = QFileInfo(shortened).fileName();
        QVERIFY2(name.startsWith(QString(115, QChar(0x00E9))) && name.endsWith(QStringLiteral("_20260304-050607-089.csv"))
                     && QFile::encodeName(name).size() == 255,
                 qPrintable(name));
        QVERIFY(QFile(shortened).open(QIODevice::WriteOnly));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Manifest)
#include "tst_KR_Thread_Manifest.moc"
