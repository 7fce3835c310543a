#include "KR_Thread_Feeder.h"
#include "TQuenlow_NS.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The feeder worker's file rules without a server: names as path
// components, label entries, the label position line, line breaks and the
// job-list names.
class tst_KR_Thread_Feeder : public QObject
{
    Q_OBJECT

private slots:
    void programFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "QZWHT20_0001" << true;
        QTest::newRow("blank inside") << "QZ 1" << true;
        QTest::newRow("quote") << "QZ'1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "c:x" << false;
        QTest::newRow("wildcard") << "QZ*" << false;
        QTest::newRow("line break") << "a\nb" << false;
    }
    void programFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(KR_Thread_Feeder::func_IsPlainName(name), valid);
        const QString folder = KR_Thread_Feeder::func_ProgramFolder(QStringLiteral("/net/lines/line_1/"), name);
        QCOMPARE(folder, valid ? QStringLiteral("/net/lines/line_1/") + name : QString());
        QVERIFY(KR_Thread_Feeder::func_ProgramFolder(QString(), QStringLiteral("QZ1")).isEmpty());
    }

    // Entries are read by position; empty and repeated entries go.
    void labelEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("read"); // x, y, angle per entry
        QTest::newRow("50,50,0") << "50,50,0" << QList<double>{50, 50, 0};
        QTest::newRow("empty entry kept out") << "100,200,90|" << QList<double>{100, 200, 90};
        QTest::newRow("repeated entry") << "1,2,0| 1,2,0|3,4,180" << QList<double>{1, 2, 0, 3, 4, 180};
        QTest::newRow("missing angle") << "7,8" << QList<double>{7, 8, 0};
        QTest::newRow("empty x") << ",8,90" << QList<double>{0, 8, 90};
        QTest::newRow("only commas") << ",,|" << QList<double>{};
    }
    void labelEntries()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, read);
        QList<double> values;
        for (const QString& entry : KR_Thread_Feeder::func_LabelEntries(text)) {
            KR_Thread_Feeder::LabelEntry result;
            if (KR_Thread_Feeder::func_ReadLabelEntry(entry, &result))
                values << result.var_X << result.var_Y << result.var_Angle;
        }
        QCOMPARE(values, read);
    }

    void positionLine_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("precision");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("metric 0.1") << int(TQuenlow_NS::METRIC) << 0.1 << QByteArray("O1_3_90,123.5,80.0,90,140.0,305.0");
        QTest::newRow("metric 1") << int(TQuenlow_NS::METRIC) << 1.0 << QByteArray("O1_3_90,123,80,90,140,305");
        QTest::newRow("imperial 0.01") << int(TQuenlow_NS::IMPERIAL) << 0.01 << QByteArray("O1_3_90,4.86,3.15,90,5.51,12.01");
    }
    void positionLine()
    {
        QFETCH(int, units);
        QFETCH(double, precision);
        QFETCH(QByteArray, line);
        KR_Thread_Feeder feeder;
        feeder.func_SetCsvFormat(units, precision);
        KR_Thread_Feeder::FeederProgram program;
        program.var_SlabLenght = 305;
        program.var_SlabWidth = 140;
        KR_Thread_Feeder::FeederLabel label;
        label.var_Name = QStringLiteral("O1_3_90");
        label.var_X = 123.46;
        label.var_Y = 80;
        label.var_Angle = 90;
        QCOMPARE(feeder.func_PositionLine(program, label), line);
    }

    // Files for the saw end their lines with CR LF, never CR CR LF; reading
    // back gives the stored text.
    void lineBreaks_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("LF") << QByteArray("N10\nN20") << QByteArray("N10\r\nN20");
        QTest::newRow("CR LF") << QByteArray("N10\r\nN20") << QByteArray("N10\r\nN20");
        QTest::newRow("mixed") << QByteArray("N10\r\nN20\nN30") << QByteArray("N10\r\nN20\r\nN30");
    }
    void lineBreaks()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, file);
        QCOMPARE(KR_Thread_Feeder::func_ToCrLf(stored), file);
        QCOMPARE(KR_Thread_Feeder::func_FromCrLf(file), KR_Thread_Feeder::func_FromCrLf(stored));
    }

    // A job-list name that is taken moves on to the next free second.
    void freeSecond()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto names = [&](const QDateTime& pTime) {
            return QStringList{dir.filePath(pTime.toString(QStringLiteral("HHmmss")) + QStringLiteral(".csv")),
                               dir.filePath(pTime.toString(QStringLiteral("HHmmss")) + QStringLiteral("_Rework.csv"))};
        };
        const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 0));
        QCOMPARE(KR_Thread_Feeder::func_FreeSecond(now, names), now);
        for (const QString& path : {dir.filePath(QStringLiteral("100000.csv")), dir.filePath(QStringLiteral("100001_Rework.csv"))}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(KR_Thread_Feeder::func_FreeSecond(now, names), now.addSecs(2));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Feeder)
#include "tst_KR_Thread_Feeder.moc"
