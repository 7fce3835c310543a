// The cutting machine's CSV reader: columns, conversions and failures.

#include "KR_PrometecCsv.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Every row of the import model as "name|x|y|angle|width|length".
QStringList func_Rows(KR_Csv& pCsv)
{
    // Reads the import model back as text so rows compare as strings; each column is looked up by
    // its id, and the ids from COL_LABEL_X to COL_SLAB_LENGTH are taken as one consecutive run.
    QStringList rows;
    const KR_CsvModel* model = pCsv.func_GetCsvModel(KR_Csv::CSV_IMPORT);
    for (const QList<QVariant>& row : model->var_Rows)
    {
        QStringList fields{row.at(model->func_GetColumnIndex(KR_PrometecCsv::COL_PART_NAME)).toString()};
        for (int id = KR_PrometecCsv::COL_LABEL_X; id <= KR_PrometecCsv::COL_SLAB_LENGTH; ++id)
            fields.append(QString::number(row.at(model->func_GetColumnIndex(id)).toDouble()));
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
}

bool func_Write(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // True only when the whole payload was written.
    return file.write(pData) == pData.size();
}
} // namespace

class tst_KR_PrometecCsv : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void failures();
};

// Each row holds the file content, the separator handed to the reader and the expected rows in
// func_Rows form.
void tst_KR_PrometecCsv::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("one row") << QByteArray("P1;100.5;200;90;3050;1400\n") << QStringLiteral(";")
                             << QStringList{"P1|100.5|200|90|3050|1400"};
    // The heading line is not skipped; its text fields convert to 0.
    QTest::newRow("title line is data")
        << QByteArray("PART NAME;LABEL X;LABEL Y;LABEL ANGLE;SLAB WIDTH;SLAB LENGHT\nP1;1;2;3;4;5")
        << QStringLiteral(";") << QStringList{"PART NAME|0|0|0|0|0", "P1|1|2|3|4|5"};
    // A line with only a name fills the rest with 0; empty fields give 0, and so does 2,5, because
    // a decimal comma is not read; the 4 in the width column is kept.
    QTest::newRow("short line, empty fields, decimal comma")
        << QByteArray("P2\nP3;;2,5;;4\n") << QStringLiteral(";") << QStringList{"P2|0|0|0|0|0", "P3|0|0|0|4|0"};
    // The angle keeps only its whole part, toward zero: 89.9 gives 89 and -45.7 gives -45.
    QTest::newRow("angle truncated toward zero") << QByteArray("A;1;1;89.9;1;1\nB;1;1;-45.7;1;1\n")
                                                 << QStringLiteral(";") << QStringList{"A|1|1|89|1|1", "B|1|1|-45|1|1"};
    // Blank lines are dropped, lines are trimmed, a seventh field is ignored and quotes stay part
    // of the name.
    QTest::newRow("CR LF, blank lines, extra fields, quotes kept")
        << QByteArray("\r\n\"A\";1;2;3;4;5;extra\r\n\r\n  B;6;7;8;9;10  \r\n") << QStringLiteral(";")
        << QStringList{"\"A\"|1|2|3|4|5", "B|6|7|8|9|10"};
    // With a space separator, runs of spaces and tabs count as one, so this line splits into six
    // fields.
    QTest::newRow("space separator after collapsing") << QByteArray("P1   1\t2 3 4 5\n") << QStringLiteral(" ")
                                                      << QStringList{"P1|1|2|3|4|5"};
    QTest::newRow("multi-character separator") << QByteArray("P1||1.5||2||0||10||20\n") << QStringLiteral("||")
                                               << QStringList{"P1|1.5|2|0|10|20"};
    // An empty file reads successfully and gives no rows.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral(";") << QStringList{};
}

void tst_KR_PrometecCsv::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, separator);
    QFETCH(QStringList, rows);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("slab.csv"));
    QVERIFY(func_Write(path, content));

    KR_Csv csv(KR_Csv::CSV_IMPORT);
    // On success the error text must be left as it was.
    QString error = QStringLiteral("untouched");
    QVERIFY(KR_PrometecCsv::func_ReadPrometecCsv(path, &csv, &error, separator));
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(func_Rows(csv), rows);
    const KR_CsvModel* model = csv.func_GetCsvModel(KR_Csv::CSV_IMPORT);
    // The six columns exist even when the file gives no rows; the last title is spelled SLAB
    // LENGHT.
    QCOMPARE(model->var_Columns.size(), 6);
    QCOMPARE(model->var_Columns.at(5).var_Title, QStringLiteral("SLAB LENGHT"));
}

void tst_KR_PrometecCsv::failures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A missing file: the importer's reason behind the reader's prefix.
    const QString missing = dir.filePath(QStringLiteral("missing.csv"));
    {
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        QString error;
        QVERIFY(!KR_PrometecCsv::func_ReadPrometecCsv(missing, &csv, &error, QStringLiteral(";")));
        QVERIFY2(error.startsWith(QStringLiteral("PROMETEC CSV: Impossible to open the file: %1;\nDetails: ").arg(missing)),
                 qPrintable(error));
        // The message must carry the importer's own reason after the prefix, so it is longer than
        // the prefix.
        QVERIFY(error.size() > QStringLiteral("PROMETEC CSV: Impossible to open the file: %1;\nDetails: ").arg(missing).size());
        // A failed read adds no rows.
        QVERIFY(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.isEmpty());
    }

    // An empty separator reads nothing rather than a field per character.
    const QString path = dir.filePath(QStringLiteral("slab.csv"));
    QVERIFY(func_Write(path, "P1;1;2;3;4;5\n"));
    {
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        QString error;
        // The reader returns false with a message under its prefix.
        QVERIFY(!KR_PrometecCsv::func_ReadPrometecCsv(path, &csv, &error, QString()));
        QVERIFY2(error.startsWith(QStringLiteral("PROMETEC CSV: ")), qPrintable(error));
        QVERIFY(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.isEmpty());
        // No message text wanted: still false, no crash.
        QVERIFY(!KR_PrometecCsv::func_ReadPrometecCsv(path, &csv, nullptr, QString()));
        // A null target also fails, even with a valid separator.
        QVERIFY(!KR_PrometecCsv::func_ReadPrometecCsv(path, nullptr, &error, QStringLiteral(";")));
    }
}

QTEST_GUILESS_MAIN(tst_KR_PrometecCsv)
#include "tst_KR_PrometecCsv.moc"
