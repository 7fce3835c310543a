/*
 * Exercises KR_Csv and its KR_CsvModel on both the import and the export side. Import tests write
 * bytes to files in a shared temporary folder and configure a reader through setters that each
 * name the side they act on. They then run func_Work or func_ImportData and compare the model's
 * rows as text, where numbers carry a "#" so a converted double never passes for text. Export
 * tests add rows, run func_Work and compare the bytes written, including what stays on disk after
 * a failure. Each _data function lists the rows that its namesake runs one by one.
 */
#include "KR_TestFiles.h"
#include "KR_Csv.h"
#include "KR_CsvModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


using namespace KR_TestFiles;

namespace
{
using Columns = QList<KR_CsvModel::ModelColumn>;

// Text columns at the given positions.
Columns textColumns(const QList<int>& pPositions)
{
    // Each column reads its position as text with factor 1 and is titled "C" plus the position,
    // which is why titles such as C0 and C-1 turn up in written files and in refusal messages.
    Columns columns;
    for (int position : pPositions)
        columns.append(KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("C%1").arg(position), position, 1.0));
    return columns;
}

// A value as text, numbers marked with "#" so that a text "6" and a number 6 differ.
QString render(const QVariant& pValue)
{
    // Only a double gets the mark, yet int and uint columns come back marked too, so the model
    // stores their converted values as doubles.
    const bool number = pValue.metaType().id() == QMetaType::Double;
    return (number ? QStringLiteral("#") : QString()) + pValue.toString();
}

QStringList render(const QList<QVariant>& pRow)
{
    QStringList values;
    for (const QVariant& value : pRow)
        values.append(render(value));
    return values;
}

// One line per row with values joined by "|", so an empty value shows as two bars side by side.
QStringList render(const QList<QList<QVariant>>& pRows)
{
    QStringList lines;
    for (const QList<QVariant>& row : pRows)
        lines.append(render(row).join(QLatin1Char('|')));
    return lines;
}



} // namespace

class tst_KR_Csv : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object; files in it are overwritten by name between rows
    // and tests.
    QTemporaryDir var_Dir;

    // Every file the tests write goes under var_Dir, so it is removed with the folder.
    QString path(const QString& pName) const { return var_Dir.filePath(pName); }

private slots:
    // initTestCase runs first, so a folder that could not be made stops the whole test object.
    void initTestCase() { QVERIFY(var_Dir.isValid()); }

    // ---- import: one table for the line rules --------------------------------
    void import_data()
    {
        // Each row gives the file contents, the reader settings and the expected rows as rendered
        // lines.
        QTest::addColumn<QByteArrayList>("files");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("rowsToRead");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("expected");

        // Positions 0, 1 and 2, which most rows read.
        const QList<int> three {0, 1, 2};
        QTest::newRow("empty value between separators kept")
            << QByteArrayList {"a;;c\n"} << ";" << false << "" << false << -1 << three << QStringList {"a||c"};
        // In ";y" between quotes, the frame just before the separator opens no value: the text
        // splits into a lone quote, which is kept, and y, which loses its closing quote.
        QTest::newRow("framed values lose one frame character at each end")
            << QByteArrayList {"\"x\";\";y\"\n"} << ";" << true << "\"" << false << -1 << three
            << QStringList {"x|\"|y"};
        // A value that opens and closes with the frame holds the separators
        // inside it; one framed at one end only, or holding a frame before
        // its closing one, is split as any other.
        QTest::newRow("framed values hold the separator")
            << QByteArrayList {"\"PLAN; WEEK\";RUN\n\"P7; 51\";1;\"a;b;c\"\n\"\";\"1;2\";\"3;4\"\n"} << ";" << true
            << "\"" << false << -1 << three << QStringList {"PLAN; WEEK|RUN|", "P7; 51|1|a;b;c", "|1;2|3;4"};
        // "a;b;c opens but does not close on its line, so it splits and loses its opening quote;
        // "A "B" C; D" holds a quote before its closing one and splits at its separator too.
        QTest::newRow("framed at one end only or closed inside, split at every separator")
            << QByteArrayList {"\"a;b;c\nx;y;z\"\n\"a;b\" c;d\n\"A \"B\" C; D\";E\n"} << ";" << true << "\"" << false
            << -1 << three << QStringList {"a|b|c", "x|y|z", "a|b\" c|d", "A \"B\" C| D|E"};
        // With a two-character separator and frame, ''x<>y'' holds the separator and loses one
        // quote at each end, giving 'x<>y'.
        QTest::newRow("framed value of several separators and frame characters")
            << QByteArrayList {"''x<>y''<>z<>''<>''\n"} << "<>" << true << "''" << false << -1 << three
            << QStringList {"'x<>y'|z|'"};
        QTest::newRow("frames split at every separator when framing is off")
            << QByteArrayList {"\"a;b\";c\n"} << ";" << false << "\"" << false << -1 << three
            << QStringList {"\"a|b\"|c"};
        // The framed first field counts as one field, so positions keep their meaning: 3 reads
        // 7100270, 2 reads KITCHEN, 5 reads NERO, -1 reads the last field PLANNED and 4 reads the
        // framed x;y.
        QTest::newRow("framed value beside its columns moves no position")
            << QByteArrayList {"\"P7; 51\";1;KITCHEN;7100270;\"x;y\";NERO;PLANNED\n"} << ";" << true << "\"" << false
            << -1 << QList<int> {3, 2, 5, -1, 4} << QStringList {"7100270|KITCHEN|NERO|PLANNED|x;y"};
        // One character goes at each end even with the two-character frame, so ''x'' reads 'x',
        // while the lone frame '' keeps one quote.
        QTest::newRow("frame removal is one character whatever the frame length")
            << QByteArrayList {"''x'';''\n"} << ";" << true << "''" << false << -1 << QList<int> {0, 1}
            << QStringList {"'x'|'"};
        // A value of just two frame characters reads as empty.
        QTest::newRow("two frame characters leave an empty value")
            << QByteArrayList {"\"\"\n"} << ";" << true << "\"" << false << -1 << QList<int> {0} << QStringList {""};
        // With framing off, the quotes are text.
        QTest::newRow("frames stay when framing is off")
            << QByteArrayList {"\"x\"\n"} << ";" << false << "\"" << false << -1 << QList<int> {0}
            << QStringList {"\"x\""};
        // An empty frame removes nothing, even with framing on.
        QTest::newRow("empty frame removes nothing")
            << QByteArrayList {"abc\n"} << ";" << true << "" << false << -1 << QList<int> {0} << QStringList {"abc"};
        // On a line of three fields, -1 reads c, while 5 and -4 fall outside and read empty; on
        // the one-field line, d is read at -1 and nothing at 1.
        QTest::newRow("negative positions count from the end, out of range is empty")
            << QByteArrayList {"a;b;c\nd\n"} << ";" << false << "" << false << -1 << QList<int> {-1, 5, -4, 1}
            << QStringList {"c|||b", "d|||"};
        // With 3 rows to read, the first file gives its title, 1;2 and 3;4 (the blank line does
        // not count) and leaves 5;6 unread; the second file starts its count again and stops
        // before 11;12.
        QTest::newRow("rows to read counts the title line, per file")
            << QByteArrayList {"T1;T2\n1;2\n\n3;4\n5;6\n", "U1;U2\r\n7;8\r\n9;10\r\n11;12\r\n"} << ";" << false
            << "" << true << 3 << QList<int> {0, 1} << QStringList {"1|2", "3|4", "7|8", "9|10"};
        // 0 reads no row, while -1 in the other rows reads every line.
        QTest::newRow("rows to read 0 reads nothing")
            << QByteArrayList {"1;2\n"} << ";" << false << "" << false << 0 << QList<int> {0} << QStringList {};
        // The title is the first line with text, after the blank and white-space lines; positions
        // 1, 0 swap the values.
        QTest::newRow("title skipped in every file")
            << QByteArrayList {"\n  \nA;B\n1;2\n", "A;B\n3;4"} << ";" << false << "" << true << -1
            << QList<int> {1, 0} << QStringList {"2|1", "4|3"};
        // A lone CR ends a line just as LF and CR LF do, and lines of white space are skipped as
        // blank.
        QTest::newRow("CR, LF and CR LF end lines, blank lines skipped")
            << QByteArrayList {"a\r\nb\rc\n\n \t \nd"} << ";" << false << "" << false << -1 << QList<int> {0}
            << QStringList {"a", "b", "c", "d"};
        // Leading and trailing white space goes, and each inner run of spaces and tabs becomes one
        // space.
        QTest::newRow("white space runs become one space")
            << QByteArrayList {" \ta   b \t\n"} << ";" << false << "" << false << -1 << QList<int> {0}
            << QStringList {"a b"};
        // The tab is read as white space and becomes a space, so the line stays one value, "a b".
        QTest::newRow("tab separator never matches")
            << QByteArrayList {"a\tb\n"} << "\t" << false << "" << false << -1 << QList<int> {0, 1}
            << QStringList {"a b|"};
        // With no separator, "ab" reads as an empty field 0, then a and b as fields 1 and 2, with
        // empty fields after them.
        QTest::newRow("no separator makes every character a value")
            << QByteArrayList {"ab\n"} << "" << false << "" << false << -1 << QList<int> {0, 1, 2, 3, 4}
            << QStringList {"|a|b||"};
        // "<><>" holds an empty value between two separators.
        QTest::newRow("separator of several characters")
            << QByteArrayList {"a<>b<><>c\n"} << "<>" << false << "" << false << -1 << QList<int> {0, 1, 2, 3}
            << QStringList {"a|b||c"};
        QTest::newRow("non-ASCII text reads exactly")
            << QByteArrayList {QStringLiteral("Größe;Ærø Ж;日本語😀\n").toUtf8()} << ";" << false << "" << false
            << -1 << three << QStringList {QStringLiteral("Größe|Ærø Ж|日本語😀")};
        QTest::newRow("non-ASCII separator")
            << QByteArrayList {QStringLiteral("é¦ü¦x\n").toUtf8()} << QStringLiteral("¦") << false << "" << false
            << -1 << three << QStringList {QStringLiteral("é|ü|x")};
        // No-break and em spaces are not taken for white space: they stay, doubled and trailing.
        QTest::newRow("non-ASCII spaces are kept")
            << QByteArrayList {QStringLiteral("a\u00A0\u00A0b\u2003\n").toUtf8()} << ";" << false << "" << false
            << -1 << QList<int> {0} << QStringList {QStringLiteral("a\u00A0\u00A0b\u2003")};
        // The UTF-8 byte order mark is dropped, so the first value is exactly x.
        QTest::newRow("byte order mark is not text")
            << QByteArrayList {"\xEF\xBB\xBFx;y\n"} << ";" << false << "" << false << -1 << QList<int> {0, 1}
            << QStringList {"x|y"};
        // The invalid byte reads as U+FFFD, and the line still splits.
        QTest::newRow("invalid UTF-8 byte becomes the replacement character")
            << QByteArrayList {"a\xFF;b\n"} << ";" << false << "" << false << -1 << QList<int> {0, 1}
            << QStringList {QStringLiteral("a\uFFFD|b")};
        QTest::newRow("last line needs no line end")
            << QByteArrayList {"1\n2"} << ";" << false << "" << false << -1 << QList<int> {0}
            << QStringList {"1", "2"};
        // With no columns there is nothing to read, even from non-empty lines.
        QTest::newRow("no columns gives no rows")
            << QByteArrayList {"1\n2\n"} << ";" << false << "" << false << -1 << QList<int> {} << QStringList {};
    }
    // Each row runs three ways that must agree: from files with func_Work, from the same bytes
    // with func_ImportData one file at a time, and through a row sink.
    void import()
    {
        QFETCH(QByteArrayList, files);
        QFETCH(QString, separator);
        QFETCH(bool, framed);
        QFETCH(QString, frame);
        QFETCH(bool, titles);
        QFETCH(int, rowsToRead);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, expected);

        QList<QString> paths;
        for (int i = 0; i < files.size(); ++i) {
            // Each file is named after the data tag and its index, so no two rows share a file.
            paths.append(path(QStringLiteral("%1_%2.csv").arg(QLatin1String(QTest::currentDataTag())).arg(i)));
            QVERIFY(writeFile(paths.last(), files.at(i)));
        }
        // From the files, and from the same texts already in memory, one
        // file at a time: the same rows.
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        KR_Csv data(KR_Csv::CSV_IMPORT);
        KR_Csv sink(KR_Csv::CSV_IMPORT);
        // The three readers get the same settings, and each setter names the import side.
        for (KR_Csv* reader : {&csv, &data, &sink}) {
            reader->func_SetColumns(textColumns(positions), KR_Csv::CSV_IMPORT);
            reader->func_SetSeparator(separator, KR_Csv::CSV_IMPORT);
            reader->func_SetValueIsFramed(framed, KR_Csv::CSV_IMPORT);
            reader->func_SetValueFrame(frame, KR_Csv::CSV_IMPORT);
            reader->func_SetFirstRowIsTitles(titles, KR_Csv::CSV_IMPORT);
            reader->func_SetImportRowsToRead(rowsToRead);
        }
        csv.func_SetFiles(paths, KR_Csv::CSV_IMPORT);
        QVERIFY(csv.func_Work());
        QCOMPARE(render(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows), expected);

        // func_ImportData emits signal_CsvModel once per call, so one signal is expected per file.
        QSignalSpy spy(&data, &KR_Csv::signal_CsvModel);
        for (const QByteArray& file : std::as_const(files))
            QVERIFY(data.func_ImportData(file, QStringLiteral("memory")));
        QCOMPARE(render(data.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows), expected);
        QCOMPARE(spy.count(), files.size());

        // Handed to a sink instead: the same rows, none kept in the model.
        QList<QList<QVariant>> handed;
        // With a sink set, each row is handed to the lambda by reference and the model keeps none.
        sink.func_SetImportRowSink([&handed](QList<QVariant>& pRow) { handed.append(pRow); });
        for (const QByteArray& file : std::as_const(files))
            QVERIFY(sink.func_ImportData(file, QStringLiteral("memory")));
        QCOMPARE(render(handed), expected);
        QVERIFY(sink.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.isEmpty());
    }

    // A minimum of fields: every non-empty line, the title too, has them, or
    // the import fails at the first shorter line, from a file or from memory.
    void importMinimumFields_data()
    {
        // shortRow counts the lines that hold text from 1, the title included; shortFields is the
        // refused line's field count.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("shortRow"); // 0: accepted
        QTest::addColumn<int>("shortFields");
        // Every non-empty line reaches 3, the title a;b;c included, and the wider 1;2;3;4 is
        // accepted.
        QTest::newRow("wide enough") << QByteArray("a;b;c\n\n1;2;3;4\n") << ";" << true << 3 << 0 << 0;
        QTest::newRow("short title") << QByteArray("title\n1;2;3\n") << ";" << true << 3 << 1 << 1;
        // Blank lines do not count here: 1;2;3 is row 1 and 1;2 is row 2, though 1;2 is the file's
        // fourth line.
        QTest::newRow("short line after blank lines") << QByteArray("\r\n1;2;3\r\n\r\n1;2\r\n1;2;3") << ";" << false
                                                      << 3 << 2 << 2;
        // The trailing "1", with no line end, is row 2 with 1 field.
        QTest::newRow("short last line without line end") << QByteArray("1;2;3\n1") << ";" << false << 3 << 2 << 1;
        // With no separator, "ab" has four fields (empty, a, b, empty), fewer than 5.
        QTest::newRow("no separator counts characters") << QByteArray("ab\n") << "" << false << 5 << 1 << 4;
        // A minimum of 0 accepts a one-field title.
        QTest::newRow("no minimum") << QByteArray("x\n") << ";" << true << 0 << 0 << 0;
    }
    void importMinimumFields()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, separator);
        QFETCH(bool, titles);
        QFETCH(int, minimum);
        QFETCH(int, shortRow);
        QFETCH(int, shortFields);
        const QString file = path(QStringLiteral("minimum.csv"));
        QVERIFY(writeFile(file, text));
        // The same settings run from the file and from memory; func_ImportData takes the file name
        // for its message, so both runs must name the file alike.
        for (const bool fromFile : {true, false}) {
            KR_Csv csv(KR_Csv::CSV_IMPORT);
            csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT);
            csv.func_SetSeparator(separator, KR_Csv::CSV_IMPORT);
            csv.func_SetFirstRowIsTitles(titles, KR_Csv::CSV_IMPORT);
            csv.func_SetImportMinimumFields(minimum);
            csv.func_SetFiles({file}, KR_Csv::CSV_IMPORT);
            const bool ok = fromFile ? csv.func_Work() : csv.func_ImportData(text, file);
            QCOMPARE(ok, shortRow == 0);
            if (shortRow != 0) {
                // The message gives the file, the row, its field count and the minimum.
                QCOMPARE(csv.func_GetLastError(),
                         QStringLiteral("The file %1 isn't of the expected columns: its row %2 has %3 fields, fewer than %4.")
                             .arg(file)
                             .arg(shortRow)
                             .arg(shortFields)
                             .arg(minimum));
            }
        }
    }

    // Whole records: a record is as wide as the title row's columns (a
    // separator that ends the title row is no column) and at least as the
    // columns reach (0 and -1: two fields); a file without a title row takes
    // the width most of its lines fill for the title row's. A separator that
    // ends a line past that width is no field, so that -1 is the record's
    // last field; a line with a non-empty field past it fails the import,
    // whatever its key. A line narrower than the title row fails it too,
    // unless it names no record (its key value is empty or missing): then it
    // is read as it stands. -1 never reads the field 0 reads. A line of
    // separators, spaces and framed empty values is an empty line, before
    // the title row too, and a value loses the white space around it. With
    // framing, a framed value that does not close on its line fails the
    // import, and so does a line whose key holds the title row's key title,
    // or whose other columns read hold the titles the title row names there
    // (the title row again). The failure names the line as it stands in the
    // file (a CR LF ends one line, blank lines count).
    void importWholeRecords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<int>("key");              // the record key's position; -1: none
        QTest::addColumn<QStringList>("expected"); // first and last value of each row
        QTest::addColumn<QString>("broken");       // the failure after the file's name; empty: read

        // The title row has three columns, so separators past the third field of a record are
        // dropped: 1;x;RELEASED; reads RELEASED at -1, and 2;x;; gives an empty last value.
        QTest::newRow("separators ending lines past the title row")
            << QByteArray("A;B;STATUS\r\n1;x;RELEASED;\r\n2;x;;\r\n3;x;PLANNED;;\r\n") << true << false << -1
            << QStringList{"1|RELEASED", "2|", "3|PLANNED"} << QString();
        QTest::newRow("a separator ending every line, the title row's too")
            << QByteArray("A;B;STATUS;\n1;x;RELEASED;\n2;x;;\n3;x;PLANNED\n") << true << false << -1
            << QStringList{"1|RELEASED", "2|", "3|PLANNED"} << QString();
        // Trailing separators on the title row add no columns, so the width stays 3.
        QTest::newRow("a separator ending the title row only")
            << QByteArray("A;B;STATUS;;\r\n1;x;RELEASED\r\n2;x;\r\n") << true << false << -1
            << QStringList{"1|RELEASED", "2|"} << QString();
        QTest::newRow("a byte order mark, a separator ending every line")
            << QByteArray("\xEF\xBB\xBF" "A;B;STATUS;\r\n1;x;RELEASED;\r\n") << true << false << -1
            << QStringList{"1|RELEASED"} << QString();
        // A one-column title row still gives a width of 2, since the columns read reach positions
        // 0 and -1.
        QTest::newRow("the last column without a title")
            << QByteArray("KEY\r\n1;RELEASED\r\n2;\r\n3;PLANNED;\r\n") << true << false << 0
            << QStringList{"1|RELEASED", "2|", "3|PLANNED"} << QString();
        QTest::newRow("the last column's title cell empty")
            << QByteArray("KEY;\r\n1;RELEASED\r\n2;\r\n") << true << false << 0 << QStringList{"1|RELEASED", "2|"}
            << QString();
        // The second separator gives three fields, past the width of two, and fails the import.
        QTest::newRow("a field past the columns, the last one without a title")
            << QByteArray("KEY\r\n1;RELEASED\r\n2;Harper; Sons\r\n") << true << false << 0 << QStringList()
            << QStringLiteral("its line 3 has 3 fields, more than the 2 of a record");
        // Without a title row, the width comes from the lines: three, once each line's trailing
        // separator is dropped.
        QTest::newRow("no title row: a separator ending every line")
            << QByteArray("1;x;RELEASED;\n2;x;;\n3;x;PLANNED;\n") << false << false << -1
            << QStringList{"1|RELEASED", "2|", "3|PLANNED"} << QString();
        QTest::newRow("no title row: a line narrower than the columns")
            << QByteArray("1;x;RELEASED\n2\n3;y;PLANNED\n") << false << false << -1
            << QStringList{"1|RELEASED", "2|", "3|PLANNED"} << QString();
        QTest::newRow("no title row: a field past the width most lines fill")
            << QByteArray("1;x;RELEASED\n2;x;RELEASED;urgent\n3;x;PLANNED;\n") << false << false << -1 << QStringList()
            << QStringLiteral("its line 2 has 4 fields, more than the 3 most of its lines fill");
        // Lines of separators and spaces are empty wherever they stand, so the title row is the
        // third line.
        QTest::newRow("lines of separators, before the title row too")
            << QByteArray(";;;\r\n \t; ;\r\nA;B;STATUS\r\n1;x;RELEASED;\r\n; ; ;\r\n2;x;PLANNED\r\n") << true << false << -1
            << QStringList{"1|RELEASED", "2|PLANNED"} << QString();
        QTest::newRow("a note past the title row's last column")
            << QByteArray("A;B;STATUS\r\n1;x;RELEASED\r\n2;x;RELEASED;urgent\r\n") << true << false << -1 << QStringList()
            << QStringLiteral("its line 3 has 4 fields, more than the 3 of its title row");
        // The title row's trailing separator adds no column, so "urgent" is a fourth field against
        // a width of three.
        QTest::newRow("a field past the last column of a title row ending with a separator")
            << QByteArray("A;B;STATUS;\r\n1;x;RELEASED;urgent;\r\n") << true << false << 0 << QStringList()
            << QStringLiteral("its line 2 has 4 fields, more than the 3 of its title row");
        // Empty fields past the width are dropped only when nothing follows them; the y makes all
        // six count.
        QTest::newRow("a field past empty ones past the title row's last column")
            << QByteArray("A;B;STATUS\n1;x;RELEASED;;;y\n") << true << false << -1 << QStringList()
            << QStringLiteral("its line 2 has 6 fields, more than the 3 of its title row");
        QTest::newRow("a line narrower than the title row, after a blank line")
            << QByteArray("A;B;C;D\r\n1;2;3;4\r\n\r\nP7;1;KITCHEN\r\nISLAND;5;6\r\n") << true << false << -1 << QStringList()
            << QStringLiteral("its line 4 has 3 fields, fewer than the 4 of its title row");
        QTest::newRow("a narrower last line without a line end, CR line ends")
            << QByteArray("A;B;C\r1;2;3\r1;2") << true << false << -1 << QStringList()
            << QStringLiteral("its line 3 has 2 fields, fewer than the 3 of its title row");
        // The key in field 1: a trailer and a narrower line without a key
        // are read as they stand.
        QTest::newRow("lines that name no record")
            << QByteArray("A;KEY;B;STATUS;\r\n1;k1;x;RELEASED;\r\nEND\r\n;;\r\n2;;x\r\n3;k3;x;PLANNED\r\n")
            << true << false << 1 << QStringList{"1|RELEASED", "END|", "2|x", "3|PLANNED"} << QString();
        // An empty key lets a line be narrower than the title row, never wider.
        QTest::newRow("a wider line without a key")
            << QByteArray("A;KEY;B;STATUS\n1;k1;x;RELEASED\n2;;k2;x;PLANNED\n") << true << false << 1 << QStringList()
            << QStringLiteral("its line 3 has 5 fields, more than the 4 of its title row");
        // The trailer in between changes nothing: 1;k1;x names a record and is too short.
        QTest::newRow("a narrower line that names a record, after a trailer")
            << QByteArray("A;KEY;B;STATUS\nEND\n1;k1;x\n") << true << false << 1 << QStringList()
            << QStringLiteral("its line 3 has 3 fields, fewer than the 4 of its title row");
        QTest::newRow("a wider line that names a record")
            << QByteArray("A;KEY;B;STATUS\n1;k1;Harper; Sons;RELEASED\n") << true << false << 1 << QStringList()
            << QStringLiteral("its line 2 has 5 fields, more than the 4 of its title row");
        // A framed empty key counts as empty, so "1";"" is read.
        QTest::newRow("a framed empty key names no record")
            << QByteArray("\"A\";\"KEY\";\"B\"\n\"1\";\"\"\n\"2\";\"k\";\"x\"\n") << true << true << 1
            << QStringList{"1|", "2|x"} << QString();
        // A value whose opening quote runs on to the next line fails the import at the line where
        // it opens.
        QTest::newRow("a framed value that does not close on its line, no title row")
            << QByteArray("\"P7\";\"KITCHEN\";\"1\"\n\"P7\";\"KITCHEN\";\"3\"\n\"P7\";\"KITCHEN\nISLAND\";\"2\"\n") << false
            << true << -1 << QStringList() << QStringLiteral("its line 3 holds a framed value that does not close on it");
        // A line without a key is checked for open frames as well.
        QTest::newRow("a framed value that does not close on a line without a key")
            << QByteArray("A;KEY;B\n\"P7;;\"KITCHEN\nISLAND\";x\n") << true << true << 1 << QStringList()
            << QStringLiteral("its line 2 holds a framed value that does not close on it");
        // The title row is checked for open frames too.
        QTest::newRow("a framed title that does not close on its line")
            << QByteArray("\"PLAN\nWEEK\";B\n1;2\n") << true << true << -1 << QStringList()
            << QStringLiteral("its line 1 holds a framed value that does not close on it");
        // A frame alone, one before a separator, one closed inside the value
        // and one closed at the end are no open value.
        QTest::newRow("framed values that close, or are the frame alone")
            << QByteArray("\"A\";\"B\";\"C\";\"D\"\n\"x\";\";y\";\"\n\"A \"B\" C; D\";E;\"\"\n") << true << true << -1
            << QStringList{"x|\"", "A \"B\" C|"} << QString();
        // Empty is judged on the value: white space around it and its frame
        // are no part of it.
        QTest::newRow("cells padded with spaces")
            << QByteArray("KEY ; B ;STATUS \r\n 1 ;x; RELEASED \r\n2 ; x ;\r\n") << true << false << 0
            << QStringList{"1|RELEASED", "2|"} << QString();
        // END's other cells are spaces, so its key is empty and its extra cells, all empty, are
        // dropped.
        QTest::newRow("a trailer of cells padded with spaces, wider than the title row")
            << QByteArray("A;KEY;B;STATUS\r\n1;k1;x;RELEASED\r\nEND; ; ; ; ; \r\n") << true << false << 1
            << QStringList{"1|RELEASED", "END|"} << QString();
        // A line of framed empty values before the title row is empty, and a framed empty value
        // past the width is dropped like a bare separator.
        QTest::newRow("framed empty cells before the title row and ending the lines")
            << QByteArray("\"\";\"\";\"\"\r\n\"KEY\";\"B\";\"STATUS\"\r\n\"1\";\"x\";\"RELEASED\";\"\"\r\n\"2\";\"x\";\"\"\r\n")
            << true << true << 0 << QStringList{"1|RELEASED", "2|"} << QString();
        // A framed space reads as empty once trimmed.
        QTest::newRow("a framed empty cell ending every line, the title row's too")
            << QByteArray("\"KEY\";\"B\";\"STATUS\";\"\"\n\"1\";\"x\";\"RELEASED\";\"\"\n\"2\";\"x\";\" \";\"\"\n")
            << true << true << 0 << QStringList{"1|RELEASED", "2|"} << QString();
        // A first line that leaves a column read from the start without a
        // title is no title row: the line after it is never a record. Alone,
        // it may be a title row still being written.
        QTest::newRow("a heading cell before the title row")
            << QByteArray(";;Orders of the day;\r\nKEY;B;STATUS\r\n1;x;RELEASED\r\n") << true << false << 0
            << QStringList() << QStringLiteral("its line 1 stands for the title row but leaves field 1 without a title");
        // The framed space is empty once trimmed, so field 1 has no title.
        QTest::newRow("a first line of spaces and a heading, framed")
            << QByteArray("\" \";\"Orders\"\r\n\"KEY\";\"STATUS\"\r\n") << true << true << 0 << QStringList()
            << QStringLiteral("its line 1 stands for the title row but leaves field 1 without a title");
        // With no line after it, the heading line is accepted and gives no rows.
        QTest::newRow("a lone heading cell") << QByteArray(";;Orders of the day\r\n") << true << false << 0 << QStringList()
                                             << QString();
        // Where the lines are the only witness of the width and split
        // evenly, the narrower width stands: the wider line is refused
        // rather than read shifted.
        QTest::newRow("no title row: lines split evenly between two widths")
            << QByteArray("1;x;RELEASED;\n2;Harper; Sons;RELEASED\n") << false << false << -1 << QStringList()
            << QStringLiteral("its line 2 has 4 fields, more than the 3 that stand: as many of its lines fill 3 as 4, and the narrower stands");
        // A line whose key holds the title row's own key title, whatever its
        // case, its padding and its frame, is the title row again (two files
        // appended, a title row commented out above the real one): never a
        // record. A key that merely holds the title, or a title row without
        // a key title, is compared with nothing.
        QTest::newRow("the title row again among the records")
            << QByteArray("A;KEY;B;STATUS\r\n1;k1;x;RELEASED\r\nA;KEY;B;STATUS\r\n2;k2;x;PLANNED\r\n") << true << false << 1
            << QStringList() << QStringLiteral("its line 3 repeats the title row read from its line 1 (field 2: KEY)");
        // The commented-out line comes first, so it is read as the title row and the real one is
        // refused as its repeat.
        QTest::newRow("a title row commented out above the real one")
            << QByteArray("# A;KEY;B;STATUS\r\nA;KEY;B;STATUS\r\n1;k1;x;RELEASED\r\n") << true << false << 1 << QStringList()
            << QStringLiteral("its line 2 repeats the title row read from its line 1 (field 2: KEY)");
        // Case and padding do not matter; the message quotes the value trimmed as it stands,
        // "Key".
        QTest::newRow("the title row again in another case and padded, the first ending with a separator")
            << QByteArray("A;KEY;B;STATUS;\r\n1;k1;x;RELEASED;\r\na; Key ;b;status\r\n") << true << false << 1
            << QStringList() << QStringLiteral("its line 3 repeats the title row read from its line 1 (field 2: Key)");
        // Frames and the leading space go before the values are compared.
        QTest::newRow("the title row again, framed")
            << QByteArray("\"A\";\"KEY\";\"B\"\n\"1\";\"k1\";\"x\"\n\"A\";\" key\";\"B\"\n") << true << true << 1
            << QStringList() << QStringLiteral("its line 3 repeats the title row read from its line 1 (field 2: key)");
        // KEY1 and MY KEY are not the title KEY, so both lines are read.
        QTest::newRow("keys that hold the key title and more")
            << QByteArray("A;KEY;B\n1;KEY1;x\n2;MY KEY;y\n") << true << false << 1 << QStringList{"1|x", "2|y"} << QString();
        QTest::newRow("a title row without a key title")
            << QByteArray("A;;B;STATUS\r\n1;;x;RELEASED\r\n2;k2;x;PLANNED\r\n") << true << false << 1
            << QStringList{"1|RELEASED", "2|PLANNED"} << QString();
        // A line that holds the title row's titles in the other columns read
        // is the title row again whatever its key holds: worded otherwise,
        // empty, in another case, padded or framed. A record holding one
        // title among its values is a record.
        QTest::newRow("the title row again, its key worded otherwise")
            << QByteArray("A;KEY;B;STATUS\r\n1;k1;x;RELEASED\r\nA;KEY NO;B;STATUS\r\n2;k2;x;PLANNED\r\n") << true
            << false << 1 << QStringList()
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (C0 and C-1: A; STATUS)");
        // Position 0 is the key here, so among the other columns only C-1 is compared, and its
        // STATUS matches.
        QTest::newRow("an older title row commented out above the real one, every line ending with a separator")
            << QByteArray("# KEY NO;B;STATUS;\r\nKEY;B;STATUS;\r\n1;x;RELEASED;\r\n") << true << false << 0 << QStringList()
            << QStringLiteral("its line 2 repeats the title row read from its line 1 (C-1: STATUS)");
        // The key is empty, and " a" and "b " match A and B once trimmed and compared without
        // case.
        QTest::newRow("the title row again without a key, framed, in another case and padded")
            << QByteArray("\"A\";\"KEY\";\"B\"\n\"1\";\"k1\";\"x\"\n\" a\";\"\";\"b \"\n") << true << true << 1
            << QStringList() << QStringLiteral("its line 3 repeats the title row read from its line 1 (C0 and C-1: a; b)");
        // The refusal names the line read as the title row too: a file
        // without one, read with the title row on, shows that its first
        // record was taken for the titles; a title row after an empty line
        // is named by its own line.
        QTest::newRow("no title row, a later record with the first one's type and status")
            << QByteArray("WORKTOP;100240;CALACATTA;RELEASED\r\nWORKTOP;100241;STATUARIO;RELEASED\r\n") << true << false
            << 1 << QStringList()
            << QStringLiteral("its line 2 repeats the title row read from its line 1 (C0 and C-1: WORKTOP; RELEASED)");
        QTest::newRow("the title row after an empty line, repeated")
            << QByteArray(";;;\r\nA;KEY;B;STATUS\r\n1;k1;x;RELEASED\r\nA;KEY;B;STATUS\r\n") << true << false << 1
            << QStringList() << QStringLiteral("its line 4 repeats the title row read from its line 2 (field 2: KEY)");
        // One title among the values is not enough: A;k1 has a different last value, and 1;k2 a
        // different first value.
        QTest::newRow("records holding one title each")
            << QByteArray("A;KEY;B;STATUS\r\nA;k1;x;RELEASED\r\n1;k2;x;status\r\n") << true << false << 1
            << QStringList{"A|RELEASED", "1|status"} << QString();
        // With framing off, the opening quote is text and the line splits at its separator.
        QTest::newRow("frames are text when framing is off")
            << QByteArray("A;B\n\"P7;KITCHEN\n") << true << false << -1 << QStringList{"\"P7|KITCHEN"} << QString();
        {
            // A CR LF split between two reads of a large file ends one line.
            QByteArray text = "A;B\r\n1;";
            // text is 8 bytes here, so the x's bring it to 2^20 − 1 bytes; the CR added next is
            // byte 2^20, the last of the first 2^20 bytes, and its LF falls after that boundary.
            text += QByteArray((1 << 20) - 1 - text.size(), 'x');
            text += "\r\n2;y\r\n3\r\n";
            QTest::newRow("CR LF across the reader's reads")
                << text << true << false << -1 << QStringList()
                << QStringLiteral("its line 4 has 1 fields, fewer than the 2 of its title row");
        }
    }
    void importWholeRecords()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, titles);
        QFETCH(bool, framed);
        QFETCH(int, key);
        QFETCH(QStringList, expected);
        QFETCH(QString, broken);
        const QString file = path(QStringLiteral("whole.csv"));
        QVERIFY(writeFile(file, text));
        for (const bool fromFile : {true, false}) {
            KR_Csv csv(KR_Csv::CSV_IMPORT);
            // Columns 0 and -1, the separator ";" and a quote frame are fixed; titles, framing and
            // key come from the row.
            csv.func_SetColumns(textColumns({0, -1}), KR_Csv::CSV_IMPORT);
            csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
            csv.func_SetFirstRowIsTitles(titles, KR_Csv::CSV_IMPORT);
            csv.func_SetValueIsFramed(framed, KR_Csv::CSV_IMPORT);
            csv.func_SetValueFrame(QStringLiteral("\""), KR_Csv::CSV_IMPORT);
            csv.func_SetImportWholeRecords(true);
            csv.func_SetImportRecordKey(key);
            csv.func_SetFiles({file}, KR_Csv::CSV_IMPORT);
            const bool ok = fromFile ? csv.func_Work() : csv.func_ImportData(text, file);
            // A read must succeed with the expected rows; a refusal must match the full message,
            // with the file name in braces.
            if (broken.isEmpty()) {
                QVERIFY2(ok, qPrintable(csv.func_GetLastError()));
                QCOMPARE(render(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows), expected);
            } else {
                QVERIFY(!ok);
                QCOMPARE(csv.func_GetLastError(),
                         QStringLiteral("The csv file {%1} has a line that is no whole record: %2.").arg(file, broken));
            }
        }
    }

    // A line refused as the title row again names what repeats: the
    // columns compared, by the titles they are read with (by their place
    // where they have none), and the line's values in them, so that a
    // planner whose file has no title row sees why a line was taken for its
    // first one. The order is the key; type, colours and status are the
    // columns read besides it.
    void titleRowAgainNamed_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Each row gives the file's bytes and the expected refusal text after the file's name.
        QTest::addColumn<QString>("broken");
        // Seven columns, with ORDER at position 3 as the key.
        const QByteArray title = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
        QTest::newRow("no title row, a later order of the first one's type, colours and status")
            << QByteArray("P7;1;KITCHEN;100280;Harper;STATUARIO VENATO;RELEASED\r\n"
                          "P7;1;UTILITY;100281;Lowe;NERO BLACK;RELEASED\r\n"
                          "P7;2;KITCHEN;100282;Quinn;STATUARIO VENATO;RELEASED\r\n")
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (TYPE, MINIX_COLOUR and the last "
                              "field: KITCHEN; STATUARIO VENATO; RELEASED)");
        QTest::newRow("no title row, the first order again")
            << QByteArray("P7;1;KITCHEN;100280;Harper;NERO;PLANNED\r\n"
                          "P7;1;UTILITY;100281;Lowe;GREY;RELEASED\r\n"
                          "P7;2;ISLAND;100280;Quinn;NERO;RELEASED\r\n")
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (ORDER: 100280)");
        // When the key repeats, the message names only the key, with the key title itself as the
        // value.
        QTest::newRow("the title row again")
            << title + "P7;1;KITCHEN;100270;Harper;NERO;PLANNED\r\n" + title
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (ORDER: ORDER)");
        // "order no" is not ORDER, but the other three columns match without case.
        QTest::newRow("the title row again, its order worded otherwise, in another case")
            << title + "P7;1;KITCHEN;100270;Harper;NERO;PLANNED\r\nplan;run;type;order no;customer;colours;status\r\n"
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (TYPE, MINIX_COLOUR and the last "
                              "field: type; colours; status)");
        // The first row has no status title, so only TYPE and MINIX_COLOUR are compared and named.
        QTest::newRow("the title row again, the first without a status title")
            << QByteArray("PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS\r\nP7;1;KITCHEN;100270;Harper;NERO;PLANNED\r\n"
                          "PLAN;RUN;TYPE;ORDER NO;CUSTOMER;COLOURS;STATUS\r\n")
            << QStringLiteral("its line 3 repeats the title row read from its line 1 (TYPE and MINIX_COLOUR: TYPE; COLOURS)");
        // A long value is named by its start and "…": as much of it as 200
        // characters of the log hold (an escaped control takes its escape's),
        // never half a character.
        const auto firstAgain = [](const QString& pType, const QString& pColour, const QString& pStatus) {
            const QString first = QStringLiteral("P7;1;%1;%4;Harper;%2;%3\r\n").arg(pType, pColour, pStatus);
            return (first.arg(QStringLiteral("100280")) + QStringLiteral("P7;1;UTILITY;100281;Lowe;NERO BLACK;RELEASED\r\n")
                    + first.arg(QStringLiteral("100282")))
                .toUtf8();
        };
        const QString named = QStringLiteral("its line 3 repeats the title row read from its line 1 (TYPE, MINIX_COLOUR and the "
                                             "last field: %1; %2; %3)");
        // The cut mark, a single character.
        const QString cut = QStringLiteral("\u2026");
        const QString kitchen = QStringLiteral("KITCHEN");
        const QString released = QStringLiteral("RELEASED");
        // 200 characters fit as they are.
        QTest::newRow("a colour of 200 characters")
            << firstAgain(kitchen, QString(200, u'W'), released) << named.arg(kitchen, QString(200, u'W'), released);
        // 201 do not fit: 199 are kept, and the mark makes 200.
        QTest::newRow("a colour of 201 characters")
            << firstAgain(kitchen, QString(201, u'W'), released)
            << named.arg(kitchen, QString(199, u'W') + cut, released);
        // A cut at 199 would keep half of the emoji, so only the 198 W stay before the mark.
        QTest::newRow("a colour whose character of two halves stands at the cut")
            << firstAgain(kitchen, QString(198, u'W') + QStringLiteral("\U0001F600W"), released)
            << named.arg(kitchen, QString(198, u'W') + cut, released);
        // Each override is logged in its escaped form, so 34 of them overflow the limit and 33 are
        // kept.
        QTest::newRow("a colour of right-to-left overrides")
            << firstAgain(kitchen, QString(34, QChar(0x202E)), released)
            << named.arg(kitchen, QString(33, QChar(0x202E)) + cut, released);
        // Each of the three values is cut on its own to 199 characters and the mark.
        QTest::newRow("a type, colour and status of 100,000 characters each")
            << firstAgain(QString(100000, u'T'), QString(100000, u'C'), QString(100000, u'S'))
            << named.arg(QString(199, u'T') + cut, QString(199, u'C') + cut, QString(199, u'S') + cut);
    }
    void titleRowAgainNamed()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, broken);
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        // The key ORDER is at 3, TYPE at 2, MINIX_COLOUR at 5, plus an untitled last field that
        // messages call "the last field".
        csv.func_SetColumns({KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("ORDER"), 3, 1.0),
                             KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("TYPE"), 2, 1.0),
                             KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("MINIX_COLOUR"), 5, 1.0),
                             KR_CsvModel::ModelColumn(QMetaType::QString, QString(), -1, 1.0)},
                            KR_Csv::CSV_IMPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv.func_SetFirstRowIsTitles(true, KR_Csv::CSV_IMPORT);
        csv.func_SetImportWholeRecords(true);
        csv.func_SetImportRecordKey(3);
        const QString name = QStringLiteral("16-12-2026 ManifestQuartz.csv");
        // The bytes come from memory; the name only serves the message.
        QVERIFY(!csv.func_ImportData(text, name));
        QCOMPARE(csv.func_GetLastError(),
                 QStringLiteral("The csv file {%1} has a line that is no whole record: %2.").arg(name, broken));
    }

    // A file is empty when none of its lines holds a value: separators,
    // white space and framed empty values are none.
    void emptyText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("frame"); // empty: values not framed
        QTest::addColumn<bool>("empty");

        // No bytes at all is empty.
        QTest::newRow("nothing") << QByteArray() << QString() << true;
        QTest::newRow("line ends alone") << QByteArray("\r\n\r\n") << QString() << true;
        // Lines of separators only are empty, however many there are.
        QTest::newRow("a blank sheet's rows") << QByteArray(";;;;;;;;;;;;;;;;\r\n;;;;;;;;;;;;;;;;\r\n") << QString() << true;
        QTest::newRow("separators and spaces, a byte order mark")
            << QByteArray("\xEF\xBB\xBF; ; ;\r\n \t;\r\n") << QString() << true;
        // With a quote frame, "" and a framed space are empty values.
        QTest::newRow("framed empty values") << QByteArray("\"\";\"\";\" \"\r\n") << QStringLiteral("\"") << true;
        // Without a frame, the quotes are values.
        QTest::newRow("framed empty values, framing off") << QByteArray("\"\";\"\"\r\n") << QString() << false;
        QTest::newRow("one value among separators") << QByteArray(";;;;\r\n;;x;;\r\n") << QString() << false;
        // A line of titles holds values.
        QTest::newRow("a title line") << QByteArray("ID;ORDER;PART\r\n") << QString() << false;
    }
    void emptyText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, frame);
        QFETCH(bool, empty);
        // func_EmptyText is static and takes the text, the separator ";" and the frame; an empty
        // frame means framing off.
        QCOMPARE(KR_Csv::func_EmptyText(text, ";", frame), empty);
    }

    // A line longer than the reader's chunk, and many lines across chunks.
    void importAcrossChunks()
    {
        QByteArray data;
        const QByteArray longValue(3 * 1024 * 1024 + 17, 'x');
        // The long value is field 1 of the first line; the 100,000 short lines after it give
        // 100,001 rows.
        data += "a;" + longValue + "\r\n";
        for (int i = 0; i < 100000; ++i)
            data += QByteArray::number(i) + ";v\r\n";
        const QString file = path(QStringLiteral("chunks.csv"));
        QVERIFY(writeFile(file, data));
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        csv.func_SetColumns(textColumns({0, 1}), KR_Csv::CSV_IMPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({file}, KR_Csv::CSV_IMPORT);
        QVERIFY(csv.func_Work());
        const auto& rows = csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows;
        QCOMPARE(rows.size(), 100001);
        // The long value comes back whole: its length equals the bytes written, since they are
        // ASCII.
        QCOMPARE(rows.at(0).at(1).toString().size(), longValue.size());
        // The loop fails at the first wrong row with its number and text, instead of running
        // 100,000 comparisons through QCOMPARE.
        for (int i = 0; i < 100000; ++i) {
            if (rows.at(i + 1).at(0).toString() != QString::number(i))
                QFAIL(qPrintable(QStringLiteral("row %1 reads %2").arg(i + 1).arg(rows.at(i + 1).at(0).toString())));
        }
    }

    // ---- conversion by column type --------------------------------------------
    void convert_data()
    {
        // type holds a QMetaType id: 2 int, 3 unsigned int, 6 double, 10 QString, 14 QDate.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");

        // 3.7 truncates to 3, and the factor 2 makes 6.
        QTest::newRow("int truncates then applies the factor") << 2 << 2.0 << QVariant("3.7") << "#6";
        QTest::newRow("int truncates toward zero") << 2 << 1.0 << QVariant("-3.9") << "#-3";
        // 1e12 is beyond int range and becomes 2147483647.
        QTest::newRow("int saturates far out of range") << 2 << 1.0 << QVariant("1e12") << "#2147483647";
        // -1 wraps to 4294967295, and 4294967301 = 2^32 + 5 keeps its low 32 bits, 5.
        QTest::newRow("uint takes the low 32 bits") << 3 << 1.0 << QVariant("-1") << "#4294967295";
        QTest::newRow("uint of 2^32 + 5") << 3 << 1.0 << QVariant("4294967301") << "#5";
        QTest::newRow("double with factor") << 6 << 25.4 << QVariant("2") << "#50.8";
        QTest::newRow("double exponent") << 6 << 1.0 << QVariant("1e3") << "#1000";
        // The whole text must be a number, so in the C locale "1,5" reads 0, just as "abc" does.
        QTest::newRow("C locale: comma is no decimal point") << 6 << 1.0 << QVariant("1,5") << "#0";
        QTest::newRow("no number reads 0") << 6 << 1.0 << QVariant("abc") << "#0";
        QTest::newRow("empty reads 0") << 2 << 1.0 << QVariant(QString()) << "#0";
        // A value that is already a double takes only the factor: 1.25 × 2 = 2.5.
        QTest::newRow("number value accepted as is") << 6 << 2.0 << QVariant(1.25) << "#2.5";
        // Text and unknown types ignore the factor and keep the value as given.
        QTest::newRow("text stays") << 10 << 3.0 << QVariant("3.7") << "3.7";
        QTest::newRow("unknown type stays text") << 14 << 3.0 << QVariant("2024-01-02") << "2024-01-02";
    }
    void convert()
    {
        QFETCH(int, type);
        QFETCH(double, factor);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        KR_CsvModel model;
        model.var_Columns.append(KR_CsvModel::ModelColumn(type, QStringLiteral("A"), 0, factor));
        QList<QVariant> row {value};
        // func_AddData converts the row it is given in place, then appends it.
        model.func_AddData(row);
        QCOMPARE(model.var_Rows.size(), 1);
        QCOMPARE(render(model.var_Rows.at(0).at(0)), expected);
        QCOMPARE(render(row.at(0)), expected); // converted in place
    }

    void modelHelpers()
    {
        KR_CsvModel model;
        // Two columns share position 3 and two share the title Lenght, so the lookups show which
        // match wins.
        model.var_Columns = {KR_CsvModel::ModelColumn(10, QStringLiteral(" Order ID "), 3, 1.0),
                             KR_CsvModel::ModelColumn(6, QStringLiteral("Lenght"), -1, 1.0),
                             KR_CsvModel::ModelColumn(10, QStringLiteral("Lenght"), 3, 1.0)};
        // By position, the first match wins: 3 gives 0.
        QCOMPARE(model.func_GetColumnIndex(3), 0);
        QCOMPARE(model.func_GetColumnIndex(-1), 1);
        QCOMPARE(model.func_GetColumnIndex(7), -1);
        // Title lookup is exact and case-sensitive, and takes the first match.
        QCOMPARE(model.func_GetColumnIndex(QStringLiteral("Lenght")), 1);
        QCOMPARE(model.func_GetColumnIndex(QStringLiteral("lenght")), -1);
        // With no frame, the titles come back trimmed.
        QCOMPARE(model.func_GetColumnList(QString()),
                 (QList<QString> {QStringLiteral("Order ID"), QStringLiteral("Lenght"), QStringLiteral("Lenght")}));
        // A space frame also gives the trimmed title.
        QCOMPARE(model.func_GetColumnList(QStringLiteral(" ")).first(), QStringLiteral("Order ID"));
        // A quote frame wraps the untrimmed title, spaces included.
        QCOMPARE(model.func_GetColumnList(QStringLiteral("\"")).first(), QStringLiteral("\" Order ID \""));

        // A default column has type 0, no title, position -1 and factor 1.
        const KR_CsvModel::ModelColumn column;
        QCOMPARE(column.var_Type, 0);
        QVERIFY(column.var_Title.isEmpty());
        QCOMPARE(column.var_Column, -1);
        QCOMPARE(column.var_Factor, 1.0);

        // A short row is padded to one value per column.
        QList<QVariant> row {QStringLiteral("x")};
        model.func_AddData(row);
        // The double column fills with 0 and the text column with an empty value.
        QCOMPARE(render(model.var_Rows.last()), (QStringList {"x", "#0", ""}));

        KR_CsvModel copy;
        // Assignment copies both the rows and the columns.
        copy = model;
        QCOMPARE(copy.var_Rows.size(), 1);
        QCOMPARE(copy.var_Columns.size(), 3);
    }

    // ---- import failures and the signal ----------------------------------------
    void importFailure_data()
    {
        QTest::addColumn<QString>("badName");
        QTest::newRow("missing file") << "missing.csv";
        // A folder fails to open just as a missing file does.
        QTest::newRow("folder instead of a file") << "a_folder";
    }
    void importFailure()
    {
        QFETCH(QString, badName);
        // The files are set as good, bad, later, so one file is read before the failure.
        QVERIFY(QDir(var_Dir.path()).mkpath(QStringLiteral("a_folder")));
        const QString good = path(QStringLiteral("good.csv"));
        const QString later = path(QStringLiteral("later.csv"));
        QVERIFY(writeFile(good, "1\n2\n"));
        QVERIFY(writeFile(later, "3\n"));
        const QString bad = path(badName);

        KR_Csv csv(KR_Csv::CSV_IMPORT);
        QSignalSpy spy(&csv, &KR_Csv::signal_CsvModel);
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({good, bad, later}, KR_Csv::CSV_IMPORT);
        // The import stops at the bad file, and later.csv is never read.
        QVERIFY(!csv.func_Work());
        const QString error = csv.func_GetLastError();
        QVERIFY2(error.startsWith(QStringLiteral("Impossible to open the file: %1;\nDetails: ").arg(bad)),
                 qPrintable(error));
        // Something must follow "Details: ", the reason the system gives.
        QVERIFY(error.size() > QStringLiteral("Impossible to open the file: %1;\nDetails: ").arg(bad).size());
        // Reading the error clears it, so a second call returns an empty string.
        QCOMPARE(csv.func_GetLastError(), QString());
        // Rows read before the failure stay in the model.
        QCOMPARE(render(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows), (QStringList {"1", "2"}));
        // No signal is emitted when the import fails.
        QCOMPARE(spy.count(), 0);
    }

    void importSignal_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("signalCount");
        QTest::newRow("import emits the import model") << int(KR_Csv::CSV_IMPORT) << 1;
        QTest::newRow("import and export does not emit") << int(KR_Csv::CSV_IMPORT_EXPORT) << 0;
    }
    void importSignal()
    {
        QFETCH(int, mode);
        QFETCH(int, signalCount);
        const QString file = path(QStringLiteral("signal.csv"));
        QVERIFY(writeFile(file, "1\n"));
        // Braces are needed: with parentheses, the line would declare a function taking a
        // parameter named mode.
        KR_Csv csv {KR_Csv::CsvMode(mode)};
        QSignalSpy spy(&csv, &KR_Csv::signal_CsvModel);
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({file}, KR_Csv::CSV_IMPORT);
        // func_Import emits signal_CsvModel only in import mode; with both sides it emits nothing.
        QVERIFY(csv.func_Import());
        QCOMPARE(spy.count(), signalCount);
        // The signal carries a pointer to the reader's own import model.
        if (signalCount)
            QCOMPARE(spy.at(0).at(0).value<KR_CsvModel*>(), csv.func_GetCsvModel(KR_Csv::CSV_IMPORT));
    }

    // ---- export ----------------------------------------------------------------
    void exportRows_data()
    {
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QByteArrayList>("expected");

        // Rows are "r<i>" (text) and i + 0.5 (double); titles "Name" and "Len".
        QTest::newRow("two files, five rows: file 0 row 0, file 1 the rest")
            << 2 << 5 << true << false << "" << ";"
            << QByteArrayList {"Name;Len\r\nr0;0.5\r\n", "Name;Len\r\nr1;1.5\r\nr2;2.5\r\nr3;3.5\r\nr4;4.5\r\n"};
        QTest::newRow("one file takes every row") << 1 << 3 << false << false << "" << ","
                                                  << QByteArrayList {"r0,0.5\r\nr1,1.5\r\nr2,2.5\r\n"};
        // With three files and two rows, each of the first two gets one row and no third file is
        // made; "<missing>" stands for a file that does not exist.
        QTest::newRow("files beyond the rows are not created")
            << 3 << 2 << false << false << "" << ";" << QByteArrayList {"r0;0.5\r\n", "r1;1.5\r\n", "<missing>"};
        // No file names means nothing is written, yet func_Work still succeeds.
        QTest::newRow("no files writes nothing") << 0 << 2 << true << false << "" << ";" << QByteArrayList {};
        // Framing wraps the titles and the text values; the double stays bare.
        QTest::newRow("framing frames text columns, numbers stay numbers")
            << 1 << 2 << true << true << "\"" << ";"
            << QByteArrayList {"\"Name\";\"Len\"\r\n\"r0\";0.5\r\n\"r1\";1.5\r\n"};
        // Titles are framed by the frame even with framing off; values are not.
        QTest::newRow("titles framed by the frame alone") << 1 << 1 << true << false << "'" << ";"
                                                          << QByteArrayList {"'Name';'Len'\r\nr0;0.5\r\n"};
        // An empty separator joins the values with nothing between them.
        QTest::newRow("no separator joins values directly")
            << 1 << 2 << true << false << "" << "" << QByteArrayList {"NameLen\r\nr00.5\r\nr11.5\r\n"};
    }
    void exportRows()
    {
        QFETCH(int, fileCount);
        QFETCH(int, rowCount);
        QFETCH(bool, titles);
        QFETCH(bool, framed);
        QFETCH(QString, frame);
        QFETCH(QString, separator);
        QFETCH(QByteArrayList, expected);

        QTemporaryDir dir;
        QList<QString> files;
        // Each file sits in folders that do not exist yet, so the export must create them.
        for (int i = 0; i < fileCount; ++i)
            files.append(dir.filePath(QStringLiteral("out/sub%1/file%1.csv").arg(i)));
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetColumns({KR_CsvModel::ModelColumn(10, QStringLiteral("Name"), 0, 1.0),
                             KR_CsvModel::ModelColumn(6, QStringLiteral("Len"), 1, 1.0)},
                            KR_Csv::CSV_EXPORT);
        csv.func_SetFiles(files, KR_Csv::CSV_EXPORT);
        csv.func_SetFirstRowIsTitles(titles, KR_Csv::CSV_EXPORT);
        csv.func_SetValueIsFramed(framed, KR_Csv::CSV_EXPORT);
        csv.func_SetValueFrame(frame, KR_Csv::CSV_EXPORT);
        csv.func_SetSeparator(separator, KR_Csv::CSV_EXPORT);
        for (int i = 0; i < rowCount; ++i) {
            // Row i is the text "r<i>" and the double i + 0.5.
            const QList<QVariant> row {QStringLiteral("r%1").arg(i), i + 0.5};
            csv.func_AddData(row, KR_Csv::CSV_EXPORT);
            QCOMPARE(row.at(0).toString(), QStringLiteral("r%1").arg(i)); // caller's row unchanged
        }
        QVERIFY(csv.func_Work());
        // Files and expected texts pair by index.
        QCOMPARE(files.size(), expected.size());
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(readFile(files.at(i)), expected.at(i));
        // No file is left at the top of the folder, since all output goes to subfolders.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void exportNumberText()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("n.csv"));
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetColumns({KR_CsvModel::ModelColumn(6, QStringLiteral("D"), 0, 1.0),
                             KR_CsvModel::ModelColumn(2, QStringLiteral("I"), 1, 10.0),
                             KR_CsvModel::ModelColumn(6, QStringLiteral("E"), 2, 1.0)},
                            KR_Csv::CSV_EXPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_EXPORT);
        csv.func_SetFiles({file}, KR_Csv::CSV_EXPORT);
        // 0.1 + 0.2 is written with the 17 significant digits it needs to read back, and 1e21 in
        // exponent form.
        csv.func_AddData({0.1 + 0.2, QStringLiteral("3.7"), 1e21}, KR_Csv::CSV_EXPORT);
        // "3.7" truncates to 3 and the int factor 10 makes 30; -4 makes -40; 6.0 is written as 6.
        csv.func_AddData({6.0, -4, 1.0 / 3.0}, KR_Csv::CSV_EXPORT);
        QVERIFY(csv.func_Work());
        // Exact bytes: no separator after the last value, and CR LF after each line.
        QCOMPARE(readFile(file), QByteArray("0.30000000000000004;30;1e+21\r\n6;-40;0.3333333333333333\r\n"));
    }

    void exportNoRows()
    {
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetFiles({path(QStringLiteral("never.csv"))}, KR_Csv::CSV_EXPORT);
        // With no rows, func_Work fails but sets no error, and no file appears.
        QVERIFY(!csv.func_Work());
        QCOMPARE(csv.func_GetLastError(), QString());
        QVERIFY(!QFile::exists(path(QStringLiteral("never.csv"))));
    }

    // A file that cannot be opened costs its rows; the other files are written.
    void exportOpenFailure_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("parent folder is a regular file") << "file";
        QTest::newRow("target is a folder") << "folder";
    }
    void exportOpenFailure()
    {
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        QString first;
        if (blocker == QLatin1String("file")) {
            QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "keep"));
            // plain is a regular file, so nothing can be created under it.
            first = dir.filePath(QStringLiteral("plain/first.csv"));
        } else {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("first.csv/inner")));
            // first.csv is a folder, and not an empty one.
            first = dir.filePath(QStringLiteral("first.csv"));
        }
        const QString second = dir.filePath(QStringLiteral("second.csv"));
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_EXPORT);
        csv.func_SetFiles({first, second}, KR_Csv::CSV_EXPORT);
        // a goes to the first file, and b and c to the second, as in exportRows.
        for (const char* value : {"a", "b", "c"})
            csv.func_AddData({QString::fromLatin1(value)}, KR_Csv::CSV_EXPORT);
        QVERIFY(!csv.func_Work());
        const QString error = csv.func_GetLastError();
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QLatin1String("first.csv")), qPrintable(error)); // the system's text alone
        // The second file is written even though the first failed.
        QCOMPARE(readFile(second), QByteArray("b\r\nc\r\n"));
        // The obstacle is left as it was found.
        if (blocker == QLatin1String("file"))
            QCOMPARE(readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("keep"));
        else
            QVERIFY(QFileInfo(dir.filePath(QStringLiteral("first.csv/inner"))).isDir());
    }

    // A write that fails at commit is reported and keeps the file's old content.
    void exportCommitFailure()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("big.csv"));
        QVERIFY(writeFile(file, "old content\r\n"));
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_EXPORT);
        csv.func_SetFiles({file}, KR_Csv::CSV_EXPORT);
        // 200 lines of 1,000 characters plus CR LF come to about 200 KB, well past the 64 KiB
        // limit.
        const QString value(1000, QLatin1Char('v'));
        for (int i = 0; i < 200; ++i)
            csv.func_AddData({value}, KR_Csv::CSV_EXPORT);
        bool result = true;
        {
            // The limit holds only inside this block, so the checks after it run without it.
            FileSizeLimit limit(64 * 1024);
            result = csv.func_Work();
        }
        QVERIFY(!result);
        QVERIFY(!csv.func_GetLastError().isEmpty());
        // The old content survives the failed write.
        QCOMPARE(readFile(file), QByteArray("old content\r\n"));
        // No temporary or partial file stays beside big.csv.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("big.csv")});
    }

    // A full disk: a small export is refused, an existing file keeps its
    // content and no partial file stays.
    void exportFullDisk_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file") << true;
    }
    void exportFullDisk()
    {
        QFETCH(bool, existing);
        FullDisk disk;
        KR_REQUIRE_FULL_DISK(disk);
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("lists"))));
        const QString file = disk.filePath(QStringLiteral("lists/JobList.csv"));
        if (existing)
            QVERIFY(writeFile(file, "old\r\n"));
        // The disk is filled after the folder and any old file exist, so only the export runs
        // short.
        QVERIFY(disk.fill());
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        csv.func_SetColumns(textColumns({0, 1}), KR_Csv::CSV_EXPORT);
        csv.func_SetFiles({file}, KR_Csv::CSV_EXPORT);
        csv.func_AddData({QStringLiteral("QZWHT20"), QStringLiteral("1")}, KR_Csv::CSV_EXPORT);
        QVERIFY(!csv.func_Work());
        QVERIFY(!csv.func_GetLastError().isEmpty());
        // The lists folder holds the old file alone, or nothing.
        QCOMPARE(listTree(disk.filePath(QStringLiteral("lists"))), existing ? QStringList {"JobList.csv"} : QStringList {});
        if (existing)
            QCOMPARE(readFile(file), QByteArray("old\r\n"));
    }

    // ---- round trips -----------------------------------------------------------
    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ASCII") << "Plain-Text_09";
        QTest::newRow("Latin accents") << QStringLiteral("Größe Ærø façade");
        QTest::newRow("Cyrillic and Greek") << QStringLiteral("Жёлтый Ωμέγα");
        QTest::newRow("CJK") << QStringLiteral("日本語の石");
        QTest::newRow("outside the BMP") << QStringLiteral("😀𝄞");
        QTest::newRow("combining mark") << QStringLiteral("e\u0301");
        QTest::newRow("non-ASCII spaces") << QStringLiteral("a\u00A0b\u2009c");
        QTest::newRow("euro and quotes") << QStringLiteral("€ „“ ‘’");
    }
    void roundTrip()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.csv"));
        const QString second = dir.filePath(QStringLiteral("second.csv"));
        {
            KR_Csv csv(KR_Csv::CSV_EXPORT);
            csv.func_SetColumns(textColumns({0, 1}), KR_Csv::CSV_EXPORT);
            csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_EXPORT);
            csv.func_SetFirstRowIsTitles(true, KR_Csv::CSV_EXPORT);
            csv.func_SetFiles({first}, KR_Csv::CSV_EXPORT);
            csv.func_AddData({value, QStringLiteral("x")}, KR_Csv::CSV_EXPORT);
            QVERIFY(csv.func_Work());
        }
        // The export writes the titles C0 and C1, then the value as UTF-8, with no byte order mark
        // before the titles.
        QCOMPARE(readFile(first), QByteArray("C0;C1\r\n" + value.toUtf8() + ";x\r\n"));
        // Import and export in one object: the file goes through both sides.
        KR_Csv csv(KR_Csv::CSV_IMPORT_EXPORT);
        // CSV_IMPORT_EXPORT sets columns, separator and titles on both sides at once, while the
        // file lists are set one side at a time.
        csv.func_SetColumns(textColumns({0, 1}), KR_Csv::CSV_IMPORT_EXPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT_EXPORT);
        csv.func_SetFirstRowIsTitles(true, KR_Csv::CSV_IMPORT_EXPORT);
        csv.func_SetFiles({first}, KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({second}, KR_Csv::CSV_EXPORT);
        // func_Work reads first.csv and writes second.csv from the same rows.
        QVERIFY(csv.func_Work());
        QCOMPARE(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows.at(0).at(0).toString(), value);
        // Equal bytes show that the value survives a read and a write unchanged.
        QCOMPARE(readFile(second), readFile(first));
    }

    // ---- modes, sides and ownership --------------------------------------------
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hasImport");
        QTest::addColumn<bool>("hasExport");
        // 0, 1 and 2 mean import, export and both; any other value makes neither model.
        QTest::newRow("import") << 0 << true << false;
        QTest::newRow("export") << 1 << false << true;
        QTest::newRow("import and export") << 2 << true << true;
        QTest::newRow("other value") << 5 << false << false;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(bool, hasImport);
        QFETCH(bool, hasExport);
        // Braces keep this a variable rather than a function declaration.
        KR_Csv csv {KR_Csv::CsvMode(mode)};
        QCOMPARE(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT) != nullptr, hasImport);
        QCOMPARE(csv.func_GetCsvModel(KR_Csv::CSV_EXPORT) != nullptr, hasExport);
        // Asking for both sides, or for an unknown one, returns no model.
        QCOMPARE(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT_EXPORT), nullptr);
        QCOMPARE(csv.func_GetCsvModel(KR_Csv::CsvMode(7)), nullptr);
        // Columns for a missing side change nothing; adding to it does nothing.
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT_EXPORT);
        csv.func_AddData({QStringLiteral("x")}, KR_Csv::CSV_IMPORT_EXPORT);
        // With no side at all there is nothing to do, and func_Work reports success.
        if (mode == 5)
            QVERIFY(csv.func_Work());
    }

    void setterWithOtherModeChangesNothing()
    {
        const QString file = path(QStringLiteral("setter.csv"));
        QVERIFY(writeFile(file, "T\na;b\n"));
        KR_Csv csv(KR_Csv::CSV_IMPORT);
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT);
        // The unknown mode leaves the import columns at the single position 0.
        csv.func_SetColumns(textColumns({0, 1}), KR_Csv::CsvMode(4));
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        // If "b" became the separator, a;b would split differently.
        csv.func_SetSeparator(QStringLiteral("b"), KR_Csv::CsvMode(3));
        csv.func_SetFirstRowIsTitles(true, KR_Csv::CSV_IMPORT);
        // Titles stay on, so the T line is skipped.
        csv.func_SetFirstRowIsTitles(false, KR_Csv::CsvMode(-1));
        csv.func_SetFiles({file}, KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({}, KR_Csv::CsvMode(9));
        csv.func_SetFiles({}, KR_Csv::CSV_EXPORT); // the export side's list, not the import's
        QVERIFY(csv.func_Work());
        // Only a is read: one column, ";" as separator, and the title line skipped.
        QCOMPARE(render(csv.func_GetCsvModel(KR_Csv::CSV_IMPORT)->var_Rows), QStringList {"a"});
    }

    // Import and export: the row goes converted into the import model and framed
    // into the export model; after the conversion both sides share one model.
    void importExportAddAndConvert()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.csv"));
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(writeFile(in, "b;2.5\n"));
        KR_Csv* csv = new KR_Csv(KR_Csv::CSV_IMPORT_EXPORT);
        csv->func_SetColumns({KR_CsvModel::ModelColumn(10, QStringLiteral("N"), 0, 1.0),
                              KR_CsvModel::ModelColumn(6, QStringLiteral("L"), 1, 2.0)},
                             KR_Csv::CSV_IMPORT_EXPORT);
        csv->func_SetValueIsFramed(true, KR_Csv::CSV_EXPORT);
        csv->func_SetValueFrame(QStringLiteral("'"), KR_Csv::CSV_EXPORT);
        csv->func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT_EXPORT);
        // Adding to both sides converts the row for the import model (1.5 × 2 = 3) and frames it
        // for the export model.
        csv->func_AddData({QStringLiteral("a"), QStringLiteral("1.5")}, KR_Csv::CSV_IMPORT_EXPORT);
        KR_CsvModel* importModel = csv->func_GetCsvModel(KR_Csv::CSV_IMPORT);
        KR_CsvModel* exportModel = csv->func_GetCsvModel(KR_Csv::CSV_EXPORT);
        QCOMPARE(render(importModel->var_Rows), QStringList {"a|#3"});
        // The export value 6 is 1.5 with the factor 2 applied twice, since the row was converted
        // in place before the export side took it; the text is framed in single quotes.
        QCOMPARE(render(exportModel->var_Rows), QStringList {"'a'|#6"});

        csv->func_SetFiles({in}, KR_Csv::CSV_IMPORT);
        csv->func_SetFiles({out}, KR_Csv::CSV_EXPORT);
        // func_Work reads in.csv into the import model and writes the export from it.
        QVERIFY(csv->func_Work());
        // After the conversion, the export side points at the import model itself.
        QCOMPARE(csv->func_GetCsvModel(KR_Csv::CSV_EXPORT), importModel);
        // Both rows come from the import model, unframed: a with 3, and b with 2.5 × 2 = 5.
        QCOMPARE(readFile(out), QByteArray("a;3\r\nb;5\r\n"));
        delete csv; // each created model deleted once (checked under the sanitizers)
    }

    // A subclass may build its own export rows in func_ConvertModels.
    void convertModelsOverride()
    {
        class Upper : public KR_Csv
        {
        public:
            Upper() : KR_Csv(CSV_IMPORT_EXPORT) {}
            // The override turns each import row into an upper-case export row and returns false
            // when it made none.
            bool func_ConvertModels() override
            {
                for (const auto& row : var_ImportModel->var_Rows)
                    func_AddData({row.at(0).toString().toUpper()}, CSV_EXPORT);
                // Returning false here stops func_Work before any file is written.
                return !var_ExportModel->var_Rows.isEmpty();
            }
        };
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.csv"));
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        QVERIFY(writeFile(in, "abc\n"));
        Upper csv;
        csv.func_SetColumns(textColumns({0}), KR_Csv::CSV_IMPORT_EXPORT);
        csv.func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({in}, KR_Csv::CSV_IMPORT);
        csv.func_SetFiles({out}, KR_Csv::CSV_EXPORT);
        // abc is read, turned into ABC and written.
        QVERIFY(csv.func_Work());
        QCOMPARE(readFile(out), QByteArray("ABC\r\n"));

        // A failing step stops the chain: nothing is exported.
        Upper empty;
        const QString none = dir.filePath(QStringLiteral("none.csv"));
        QVERIFY(writeFile(none, ""));
        empty.func_SetFiles({none}, KR_Csv::CSV_IMPORT);
        empty.func_SetFiles({dir.filePath(QStringLiteral("never.csv"))}, KR_Csv::CSV_EXPORT);
        // none.csv is empty, so no row is converted and the override returns false.
        QVERIFY(!empty.func_Work());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.csv"))));
    }

    void toFrameList()
    {
        KR_Csv csv(KR_Csv::CSV_EXPORT);
        QList<QVariant> row {QStringLiteral("a"), 2.5, QStringLiteral(" b ")};
        // With framing off the row is left as it is, and the double is still a double.
        csv.func_ToFrameList(row);
        QCOMPARE(render(row), (QStringList {"a", "#2.5", " b "}));
        csv.func_SetValueIsFramed(true, KR_Csv::CSV_EXPORT);
        csv.func_SetValueFrame(QStringLiteral(" "), KR_Csv::CSV_EXPORT);
        csv.func_ToFrameList(row);
        // With a space as the frame, every value turns into text and is trimmed: 2.5 loses its
        // mark and " b " becomes b.
        QCOMPARE(render(row), (QStringList {"a", "2.5", "b"}));
        csv.func_SetValueFrame(QStringLiteral("\""), KR_Csv::CSV_EXPORT);
        csv.func_ToFrameList(row);
        // A quote frame wraps every value, numbers included.
        QCOMPARE(render(row), (QStringList {"\"a\"", "\"2.5\"", "\"b\""}));
        QList<QVariant> empty;
        csv.func_ToFrameList(empty);
        // An empty row stays empty.
        QVERIFY(empty.isEmpty());
    }
};

// No GUI application is needed, since nothing here paints.
QTEST_GUILESS_MAIN(tst_KR_Csv)
#include "tst_KR_Csv.moc"
