/*
 * Checks KR_Thread_Feeder's file rules without a server or database. initTestCase writes the
 * module's ini and two label templates and registers them in KR_Static. The worker's constructor
 * reads them from there, so every test builds its feeder after any ini change it needs. Database
 * settings are supplied by setSql writing into KR_Static::var_SqlSettings. The static helpers
 * (names, entries, line breaks, free second) are called directly, and the member functions on a
 * fresh feeder.
 */
#include "KR_Static.h"
#include "KR_Thread_Feeder.h"
#include "TQuenlow_NS.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The feeder worker's file rules without a server: names as path
// components, label entries, the label position line, line breaks and the
// job-list names.
class tst_KR_Thread_Feeder : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owned here, but KR_Static::var_Settings keeps its raw pointer; cleanupTestCase removes that
    // entry before this object is destroyed.
    std::unique_ptr<QSettings> var_Ini;

    static void write(const QString& pPath, const QByteArray& pText)
    {
        // Creates any missing parent folders first, then replaces earlier content.
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pText);
    }
    static void setSql(const QMap<QString, QString>& pValues)
    {
        // Keys pass through func_SettingKey into the form the worker looks up. Entries stay until
        // cleanupTestCase, and a later call with the same key replaces the value.
        for (auto it = pValues.cbegin(); it != pValues.cend(); ++it)
            KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(it.key()), it.value());
    }

private slots:
    // The module's ini and the server's folder, as the worker's constructor reads them.
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        var_Ini = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        // One cutting line with id 2; labelText and lineJobList use line id 2 for it.
        var_Ini->setValue(QStringLiteral("MODE_CUTTING/Line_Qty"), 1);
        var_Ini->setValue(QStringLiteral("MODE_CUTTING/LineID/Line_1"), QStringLiteral("2"));
        var_Ini->sync();
        KR_Static::var_Settings.insert(QString::fromLatin1(TQuenlow_NS::var_ModuleName), var_Ini.get());
        KR_Static::var_Path_App = var_Dir.path();
        // Both templates hold every placeholder in the same order, so only the N: or R: prefix
        // shows which template the worker picked.
        const QByteArray fields("{WEIGHT}|{MACHININGS}|{PRODUCTION_PATH}|{COLOUR}|{ORDER}|{PART}|{TYPE}|{SIDE_AB}");
        write(var_Dir.filePath(QStringLiteral("zpl_files/normal.zpl")), "N:" + fields);
        write(var_Dir.filePath(QStringLiteral("zpl_files/reverse.zpl")), "R:" + fields);
    }
    void cleanupTestCase()
    {
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
        KR_Static::var_SqlSettings.clear();
    }

    // The label file: the template by the line's label angles, the weight or
    // the zone, and the fill-ins in their order (an order holding "{PART}" is
    // filled again by the later step).
    void labelText_data()
    {
        QTest::addColumn<QString>("showWeight");
        QTest::addColumn<QString>("lineId");
        QTest::addColumn<int>("angle");
        QTest::addColumn<double>("lenght");
        QTest::addColumn<QString>("text");
        // The fill-ins every row shares: machinings joined as A\&B, the production path joined
        // with ' > ', colour and code, the order with {PART} filled, then part, type and side.
        const QString rest = QStringLiteral("|A\\&B|POLISH > FINISH|(White) W01|O-3|3|WORKTOP|AB 20");
        QTest::newRow("weight, normal angle") << "1" << "2" << 90 << 500.0 << QStringLiteral("N:15 kg.") + rest;
        QTest::newRow("upstand weight, reverse angle") << "true" << "2" << 270 << 0.0 << QStringLiteral("R:0 kg.") + rest;
        QTest::newRow("zone, line without angles") << "0" << "9" << 90 << 500.0 << QStringLiteral("R:Zone: A3") + rest;
    }
    void labelText()
    {
        QFETCH(QString, showWeight);
        QFETCH(QString, lineId);
        QFETCH(int, angle);
        QFETCH(double, lenght);
        QFETCH(QString, text);
        setSql({{QStringLiteral("ZPL/ROTATION/Normal"), QStringLiteral("normal.zpl")},
                {QStringLiteral("ZPL/ROTATION/Reverse"), QStringLiteral("reverse.zpl")},
                {QStringLiteral("ZPL/QuartzDensity"), QStringLiteral("2.5")},
                {QStringLiteral("ZPL/ShowWeight"), showWeight},
                {QStringLiteral("CUTTING/LABEL_ANGLE/Line_2/90"), QStringLiteral("N")}});
        KR_Thread_Feeder feeder;
        KR_Thread_Feeder::FeederJob job;
        job.var_LineId = lineId;
        KR_Thread_Feeder::FeederProgram program;
        program.var_SlabThickness = 20;
        program.var_Colour = QStringLiteral("White");
        program.var_ColourCode = QStringLiteral("W01");
        KR_Thread_Feeder::FeederLabel label;
        label.var_Angle = angle;
        label.var_Lenght = lenght;
        label.var_Width = 600;
        label.var_Zone = QStringLiteral("A3");
        label.var_Machinings = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        label.var_ProductionPath = QStringList{QStringLiteral("POLISH"), QStringLiteral("FINISH")};
        label.var_Order = QStringLiteral("O-{PART}");
        label.var_Part = QStringLiteral("3");
        label.var_Type = QStringLiteral("WORKTOP");
        label.var_SideAB = QStringLiteral("AB 20");
        QCOMPARE(QString::fromUtf8(feeder.func_LabelText(job, program, label)), text);
    }

    // The line job lists: programs with reworks apart, one "SKU,1" line per
    // program still in the request, in the order they were found.
    void lineJobList_data()
    {
        QTest::addColumn<QList<bool>>("reworks");
        QTest::addColumn<QStringList>("files");
        // P1 and P3 have no rework and go to the plain file in found order; P2 goes to the _Rework
        // file.
        QTest::newRow("with and without reworks")
            << QList<bool>{false, true, false} << QStringList{"plain:S1,1|S3,1", "rework:S2,1"};
        // With rework programs only, no plain file is written.
        QTest::newRow("reworks only") << QList<bool>{true, true} << QStringList{"rework:S1,1|S2,1"};
    }
    void lineJobList()
    {
        QFETCH(QList<bool>, reworks);
        QFETCH(QStringList, files);
        const QString folder = var_Dir.filePath(QStringLiteral("jobs"));
        // Removes the files of earlier rows, so only this row's output is read.
        QDir(folder).removeRecursively();
        var_Ini->setValue(QStringLiteral("STORAGE/Folder/JobList"), folder);
        var_Ini->sync();
        KR_Thread_Feeder feeder;
        KR_Thread_Feeder::FeederJob job;
        job.var_LineId = QStringLiteral("2");
        for (int i = 0; i < reworks.size(); ++i) {
            KR_Thread_Feeder::FeederProgram program;
            program.var_Sku = QStringLiteral("S%1").arg(i + 1);
            program.var_Rework = reworks.at(i);
            const QString name = QStringLiteral("P%1").arg(i + 1);
            job.var_ProgramMap.insert(name, program);
            job.var_FoundPrograms << name;
        }
        // Dropped is listed as found but has no entry in var_ProgramMap, so it gets no line.
        job.var_FoundPrograms.prepend(QStringLiteral("Dropped")); // found, then dropped while writing
        QVERIFY2(feeder.func_WriteLineJobList(job), qPrintable(job.var_Error));
        // Two digits, two digits and four digits, then _Line_ with the line id and six digits,
        // with _Rework before .csv for the rework file.
        const QRegularExpression pattern(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}_Line_2_\\d{6}(_Rework)?\\.csv$"));
        QStringList written;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString kind = name.endsWith(QLatin1String("_Rework.csv")) ? QStringLiteral("rework") : QStringLiteral("plain");
            // Each file is recorded as its kind, a colon and its lines joined by '|', after
            // trimming the trailing line break. The sort below makes the result independent of the
            // order of the files.
            written << kind + QLatin1Char(':') + QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n')).join(QLatin1Char('|'));
        }
        written.sort();
        QCOMPARE(written, files);
    }

    // Refusals before anything is written.
    void lineJobListRefusals()
    {
        KR_Thread_Feeder::FeederJob job;
        job.var_LineId = QStringLiteral("2");
        var_Ini->setValue(QStringLiteral("STORAGE/Folder/JobList"), var_Dir.filePath(QStringLiteral("jobs")));
        var_Ini->sync();
        {
            KR_Thread_Feeder feeder;
            // An empty program map is refused first, even though the folder is set.
            QVERIFY(!feeder.func_WriteLineJobList(job));
            QCOMPARE(job.var_Error, QStringLiteral("Program list is empty."));
        }
        // A folder of blanks counts as no folder; the feeder below is built after this change
        // because its constructor reads the ini.
        var_Ini->setValue(QStringLiteral("STORAGE/Folder/JobList"), QStringLiteral("  "));
        var_Ini->sync();
        KR_Thread_Feeder feeder;
        // One program, so the empty-list refusal no longer applies and the folder check is
        // reached.
        job.var_ProgramMap.insert(QStringLiteral("P1"), KR_Thread_Feeder::FeederProgram());
        QVERIFY(!feeder.func_WriteLineJobList(job));
        QCOMPARE(job.var_Error, QStringLiteral("The SlabStock folder path is not specified."));
    }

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
        // Empty names, '.', '..', and names holding a slash, backslash, colon, wildcard or line
        // break are refused; blanks and quotes inside a name are allowed.
        QCOMPARE(KR_Thread_Feeder::func_IsPlainName(name), valid);
        // A valid name is appended to the base as given, after the base's trailing slash; a
        // refused name gives an empty path.
        const QString folder = KR_Thread_Feeder::func_ProgramFolder(QStringLiteral("/net/lines/line_1/"), name);
        QCOMPARE(folder, valid ? QStringLiteral("/net/lines/line_1/") + name : QString());
        // An empty base folder gives an empty path even for a valid name.
        QVERIFY(KR_Thread_Feeder::func_ProgramFolder(QString(), QStringLiteral("QZ1")).isEmpty());
    }

    // Entries are read by position; empty and repeated entries go.
    void labelEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("read"); // x, y, angle per entry
        QTest::newRow("50,50,0") << "50,50,0" << QList<double>{50, 50, 0};
        // The empty entry after the '|' yields nothing.
        QTest::newRow("empty entry kept out") << "100,200,90|" << QList<double>{100, 200, 90};
        // ' 1,2,0' equals the first entry once its blank is dropped, so it is left out; the third
        // entry still follows.
        QTest::newRow("repeated entry") << "1,2,0| 1,2,0|3,4,180" << QList<double>{1, 2, 0, 3, 4, 180};
        // A missing angle reads as 0, and so does an empty x in the next row.
        QTest::newRow("missing angle") << "7,8" << QList<double>{7, 8, 0};
        QTest::newRow("empty x") << ",8,90" << QList<double>{0, 8, 90};
        // Neither entry yields any values.
        QTest::newRow("only commas") << ",,|" << QList<double>{};
    }
    void labelEntries()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, read);
        QList<double> values;
        // Only entries that func_ReadLabelEntry accepts add their x, y and angle.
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
        // Fields are name, x, y, angle, width, length. At 0.1, x 123.46 rounds to 123.5, y and the
        // slab sizes get one decimal, and the angle stays a whole number.
        QTest::newRow("metric 0.1") << int(TQuenlow_NS::METRIC) << 0.1 << QByteArray("O1_3_90,123.5,80.0,90,140.0,305.0");
        QTest::newRow("metric 1") << int(TQuenlow_NS::METRIC) << 1.0 << QByteArray("O1_3_90,123,80,90,140,305");
        // Imperial divides millimetres by 25.4 and rounds to 0.01: 123.46 → 4.86, 80 → 3.15, 140 →
        // 5.51, 305 → 12.01. The angle is not converted.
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
        // A lone LF becomes CR LF and an existing CR LF is left alone, so mixed input never gets
        // CR CR LF.
        QTest::newRow("mixed") << QByteArray("N10\r\nN20\nN30") << QByteArray("N10\r\nN20\r\nN30");
    }
    void lineBreaks()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, file);
        QCOMPARE(KR_Thread_Feeder::func_ToCrLf(stored), file);
        // Both sides go through func_FromCrLf, so the file's text reads back the same as the
        // stored text.
        QCOMPARE(KR_Thread_Feeder::func_FromCrLf(file), KR_Thread_Feeder::func_FromCrLf(stored));
    }

    // A job-list name that is taken moves on to the next free second.
    void freeSecond()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The two names a job list of that second would take; the second is free only when neither
        // exists.
        auto names = [&](const QDateTime& pTime) {
            return QStringList{dir.filePath(pTime.toString(QStringLiteral("HHmmss")) + QStringLiteral(".csv")),
                               dir.filePath(pTime.toString(QStringLiteral("HHmmss")) + QStringLiteral("_Rework.csv"))};
        };
        const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 0));
        // No file exists yet, so now itself is free.
        QCOMPARE(KR_Thread_Feeder::func_FreeSecond(now, names), now);
        // Takes now's plain name and the next second's rework name; open creates each file empty.
        for (const QString& path : {dir.filePath(QStringLiteral("100000.csv")), dir.filePath(QStringLiteral("100001_Rework.csv"))}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Both taken seconds are skipped, giving now plus 2 s.
        QCOMPARE(KR_Thread_Feeder::func_FreeSecond(now, names), now.addSecs(2));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Feeder)
#include "tst_KR_Thread_Feeder.moc"
