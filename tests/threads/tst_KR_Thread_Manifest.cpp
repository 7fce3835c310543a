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
