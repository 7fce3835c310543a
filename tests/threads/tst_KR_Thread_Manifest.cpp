/*
 * Checks the manifest worker's rules that need no database. These are: how a file name gives its
 * kind and date; how KR_ManifestCsvKind decides that a file's text belongs to a kind other than
 * the one its name claims; two-digit years; refusal text codes; and the path a failed file moves
 * to. KnownOrders callbacks stand in for the database: knownOrders answers from a fixed set, and
 * otherKindsAskTheDatabase uses one that counts its calls and never answers. func_OtherKind
 * returns an empty string for a file of its named kind and the refusal text otherwise. Its last
 * argument tells whether the database left the question open.
 */
#include "KR_ManifestCsvKind.h"
#include "KR_Thread_Manifest.h"

#include <QTemporaryDir>
#include <QTest>

// The manifest worker's rules that need no database: file kinds, dates,
// refusal codes and the names of failed files.
class tst_KR_Thread_Manifest : public QObject
{
    Q_OBJECT

    // The database as the kind test asks it: orders 100240, 100270 and
    // ord-7 are known, compared without regard to case.
    static KR_ManifestCsvKind::KnownOrders knownOrders()
    {
        // Inserts the case-folded form of each value found in the set and returns true, meaning
        // the database answered; 'Ord-7' therefore counts as ord-7.
        return [](const QStringList& pValues, QSet<QString>* pKnown) {
            static const QSet<QString> orders{QStringLiteral("100240"), QStringLiteral("100270"), QStringLiteral("ord-7")};
            for (const QString& value : pValues) {
                if (orders.contains(value.toCaseFolded()))
                    pKnown->insert(value.toCaseFolded());
            }
            return true;
        };
    }

private slots:
    void fileKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        const QString dashes = QStringLiteral("dd-MM-yyyy");
        // ManifestQuartz.csv alone, or followed by more words, marks the rework list and carries
        // no date.
        QTest::newRow("reworks alone") << "ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_REWORKS) << QDate();
        QTest::newRow("reworks with words") << "ManifestQuartz Reworks 2.csv" << dashes << int(KR_Thread_Manifest::CSV_REWORKS)
                                            << QDate();
        // The name is matched with its case, so lower case gives neither kind.
        QTest::newRow("lower case") << "manifestquartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        // A date in the given format, blanks (two here), then ManifestQuartz.csv marks a manifest;
        // the date comes back through the pointer.
        QTest::newRow("manifest") << "16-12-2026  ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_MANIFEST)
                                  << QDate(2026, 12, 16);
        // The two-digit year takes the same century as the four-digit row.
        QTest::newRow("two-digit year") << "16-12-26 ManifestQuartz.csv" << "dd-MM-yy" << int(KR_Thread_Manifest::CSV_MANIFEST)
                                        << QDate(2026, 12, 16);
        // A dotted date is not accepted, even with a format that matches it.
        QTest::newRow("date with dots") << "16.12.2026 ManifestQuartz.csv" << "dd.MM.yyyy"
                                        << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        // A day that does not exist, or an empty format in the next row, gives neither kind and no
        // date.
        QTest::newRow("no such day") << "31-02-2026 ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER)
                                     << QDate();
        QTest::newRow("no date format") << "16-12-2026 ManifestQuartz.csv" << QString()
                                        << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        QTest::newRow("other word") << "copy ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
        // Blanks before a dot are no date.
        QTest::newRow("spaces only") << "   .ManifestQuartz.csv" << dashes << int(KR_Thread_Manifest::CSV_NEITHER) << QDate();
    }
    void fileKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QDate found;
        // The date is compared on every row, so a refused name must leave it null.
        QCOMPARE(int(KR_Thread_Manifest::func_CsvKind(name, format, &found)), kind);
        QCOMPARE(found, date);
    }

    // Which text is a file of the kind its name claims. Titles and widths
    // tell nothing (the order system's columns are its own); a file named as
    // a manifest is a rework list when most of its lines are rework lines
    // (a rework date in field 14, an order the database knows in field 2 and
    // none in field 4, however wide), a file named as the rework list is
    // none when no line holds a rework date in field 14. Lines are read as
    // the rework list's reader reads them. The database knows the orders of
    // knownOrders() alone.
    void otherKinds_data()
    {
        QTest::addColumn<bool>("namedManifest");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<QString>("frame"); // empty: values not framed
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("refusal"); // empty: of its kind

        const QString semicolon = QStringLiteral(";");
        const QString slashes = QStringLiteral("dd/MM/yyyy");
        const QByteArray manifestTitle = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS\r\n";
        // Two seven-field manifest lines with orders in field 4: knownOrders holds 100270 but not
        // 100272.
        const QByteArray manifestLines = "P7;1;KITCHEN;100270;Harper;ARCTIC WHITE;PLANNED\r\nP7;2;UTILITY;100272;Quinn;GREY;PLANNED\r\n";
        const QByteArray reworkTitle = "ID;ORDER;TYPE;PART;A;B;C;D;E;F;G;H;I;MANIFEST;J;REQUESTED;PROGRAMMED\r\n";
        // Seventeen fields, because the trailing ';' adds an empty one: the known order 100240 in
        // field 2, a part in field 4, and the rework date in field 14.
        const QByteArray reworkLine = "RW;100240;WORKTOP;A;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00;\r\n";
        // Sixteen fields and order 100241, which knownOrders does not hold.
        const QByteArray reworkLineShort = "RW;100241;WORKTOP;S1;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00\r\n";
        // Twenty fields, the last ones empty, as a spreadsheet exports them.
        const QByteArray wideManifest = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;STATUS;;;;;;;;;;;;;\r\n"
                                        "P7;1;KITCHEN;100270;Harper;ARCTIC WHITE;PLANNED;;;;;;;;;;;;;\r\n"
                                        "P7;2;UTILITY;100272;Quinn;GREY;PLANNED;;;;;;;;;;;;;\r\n";
        // The refusal for a manifest-named file: %1 rework lines out of %2 lines, not counting the
        // title or empty lines. The width it names follows the lines: 17 for reworkLine, 14 for
        // the 14-field rows below.
        const QString manifestIsReworks = QStringLiteral("%1 of its %2 lines are rework lines, of 17 fields or more with a date as "
                                                         "{dd/MM/yyyy} in field 14");
        // The refusal for a file named as the rework list; %1 counts its lines without the title.
        const QString noReworkDate = QStringLiteral("none of its %1 lines holds a date as {dd/MM/yyyy} in field 14");

        // Named as a manifest: read as it is.
        QTest::newRow("manifest") << true << manifestTitle + manifestLines << semicolon << true << QString() << slashes
                                  << QString();
        // Twenty fields with empty trailing ones are still a manifest: width alone decides
        // nothing.
        QTest::newRow("manifest of 20 fields") << true << wideManifest << semicolon << true << QString() << slashes << QString();
        // A date in field 14, but in a dash form that dd/MM/yyyy does not read, so no line is a
        // rework line.
        QTest::newRow("manifest of 20 fields, a date in field 14")
            << true << QByteArray("PLAN;RUN;TYPE;ORDER;A;B;C;D;E;F;G;H;I;DUE;J;K;L;M;N;STATUS\r\n"
                                  "P7;1;KITCHEN;100270;x;x;x;x;x;x;x;x;x;14-12-2026;x;x;x;x;x;PLANNED\r\n")
            << semicolon << true << QString() << slashes << QString();
        // The title of field 4 is not read; Job No, or SO in the next row, changes nothing.
        QTest::newRow("manifest titled Job No")
            << true << QByteArray("PLAN;RUN;TYPE;Job No;CUSTOMER;COLOURS;STATUS\r\n") + manifestLines << semicolon << true
            << QString() << slashes << QString();
        QTest::newRow("manifest titled SO") << true << QByteArray("A;B;C;SO;E;F;G\r\n") + manifestLines << semicolon << true
                                            << QString() << slashes << QString();
        QTest::newRow("manifest without a title row") << true << manifestLines << semicolon << true << QString() << slashes
                                                      << QString();
        // Framed titles and one line of two fields: still a manifest.
        QTest::newRow("manifest, framed titles, one short line")
            << true << "\"PLAN\";\"RUN\";\"TYPE\";\"ORDER\";\"STATUS\"\n" + manifestLines + "P7;1\n" << semicolon << true
            << QString() << slashes << QString();
        // Four fields are too few to have a field 14, so no line can be a rework line.
        QTest::newRow("manifest of four fields") << true << QByteArray("A;B;C;Order No\nx;P;KITCHEN;1\n") << semicolon << true
                                                 << QString() << slashes << QString();
        QTest::newRow("manifest: title line only") << true << manifestTitle << semicolon << true << QString() << slashes
                                                   << QString();
        QTest::newRow("manifest: one title") << true << QByteArray("hostname\n") << semicolon << true << QString() << slashes
                                             << QString();
        // A title alone, a single word, or no text at all: no rework lines, so the file stands as
        // a manifest.
        QTest::newRow("manifest: empty") << true << QByteArray() << semicolon << true << QString() << slashes << QString();
        // One rework line out of three is not most of the lines, so the file stays a manifest.
        QTest::newRow("manifest, one rework line among three")
            << true << manifestTitle + manifestLines + reworkLine << semicolon << true << QString() << slashes << QString();
        // A rework list named as a manifest.
        QTest::newRow("rework list named as a manifest")
            << true << reworkTitle + reworkLine << semicolon << true << QString() << slashes << manifestIsReworks.arg(1).arg(1);
        // manifestLines.left(48) is the first manifest line with its CR but no LF, so the file has
        // three lines, two of them rework lines: '2 of its 3'.
        QTest::newRow("rework lines without titles named as a manifest")
            << true << reworkLine + reworkLine + manifestLines.left(48) << semicolon << false << QString() << slashes
            << manifestIsReworks.arg(2).arg(3);
        // The framed date with a blank before it still reads, and the empty framed field at the
        // end makes the 17th field.
        QTest::newRow("framed rework lines named as a manifest")
            << true << QByteArray("\"RW\";\"100240\";\"WORKTOP\";\"A\";x;x;x;x;x;x;x;x;x;\" 14/12/2026\";x;x;\"\"\r\n")
            << semicolon << false
            << QStringLiteral("\"") << slashes << manifestIsReworks.arg(1).arg(1);
        // The byte order mark is no text: the line it stands on is empty.
        QTest::newRow("rework list with a byte order mark named as a manifest")
            << true << "\xEF\xBB\xBF\r\n" + reworkTitle + reworkLine << semicolon << true << QString() << slashes
            << manifestIsReworks.arg(1).arg(1);
        // The configured dd-MM-yyyy does not read the slash date, so no rework line is found.
        QTest::newRow("rework lines of another date format named as a manifest")
            << true << reworkTitle + reworkLine << semicolon << true << QString() << QStringLiteral("dd-MM-yyyy") << QString();
        // Without a date format, this manifest-named file is not refused.
        QTest::newRow("rework list named as a manifest, no rework date format")
            << true << reworkTitle + reworkLine << semicolon << true << QString() << QString() << QString();
        // Its order (100241) is none the database knows.
        QTest::newRow("16 fields with a rework date named as a manifest")
            << true << reworkTitle + reworkLineShort << semicolon << true << QString() << slashes << QString();
        // A due date in field 14, in the rework date format: the order is in
        // field 4 (known or not yet), field 2 holds no order.
        const QByteArray dueTitle = "PLAN;RUN;TYPE;ORDER;CUSTOMER;COLOURS;A;B;C;D;E;F;G;DUE DATE;H;I;STATUS\r\n";
        // Seventeen fields each, dated in field 14 as dd/MM/yyyy, so only the order fields tell
        // these lines apart from rework lines.
        const QByteArray dueLines = "P7;1;KITCHEN;100270;Harper;WHITE;x;x;x;x;x;x;x;14/12/2026;x;x;PLANNED\r\n"
                                    "P7;2;UTILITY;7100271;Quinn;GREY;x;x;x;x;x;x;x;15/12/2026;x;x;PLANNED\r\n";
        QTest::newRow("manifest of 17 fields, a due date in field 14")
            << true << dueTitle + dueLines << semicolon << true << QString() << slashes << QString();
        // The same lines twice and no title row: still a manifest, although every line is dated.
        QTest::newRow("manifest of 17 fields, a delivery date in field 14, no title row")
            << true << dueLines + dueLines << semicolon << false << QString() << slashes << QString();
        // Framed and twenty fields wide; field 2 holds 1, which is no known order.
        QTest::newRow("manifest of 20 fields, a due date in field 14, framed")
            << true
            << QByteArray("\"P7\";\"1\";\"KITCHEN\";\"7100272\";x;x;x;x;x;x;x;x;x;\"14/12/2026\";x;x;x;x;x;\"PLANNED\"\r\n")
            << semicolon << false << QStringLiteral("\"") << slashes << QString();
        // Field 2 names a known order, but so does field 4: a manifest line.
        QTest::newRow("manifest naming a known order in field 2 and its own in field 4")
            << true << QByteArray("P7;100240;KITCHEN;100270;x;x;x;x;x;x;x;x;x;14/12/2026;x;x;PLANNED\r\n") << semicolon
            << false << QString() << slashes << QString();
        // The demo's rework list with its empty trailing fields dropped.
        const QByteArray demoReworks = "RW;100240;WORKTOP;A;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00;\r\n"
                                       "RW;100240;WORKTOP;U1;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00;\r\n";
        // The width named in the refusal follows the trimmed lines: 14, 15 or 16.
        const QString trimmedIsReworks = QStringLiteral("2 of its 2 lines are rework lines, of %1 fields or more with a date as "
                                                        "{dd/MM/yyyy} in field 14");
        for (int width : {14, 15, 16}) {
            QByteArray trimmed = reworkTitle;
            // demoReworks is split on LF. Each line is trimmed of its CR, cut to its first width
            // fields, and ended with CR LF again. At 16 the empty 17th field goes; at 14 the line
            // ends at the date.
            for (const QByteArray& line : demoReworks.split('\n')) {
                if (!line.trimmed().isEmpty())
                    trimmed += line.trimmed().split(';').mid(0, width).join(';') + "\r\n";
            }
            QTest::addRow("rework list of %d fields named as a manifest", width)
                << true << trimmed << semicolon << true << QString() << slashes << trimmedIsReworks.arg(width);
        }
        // No title row, so the only line is counted: 1 of 1, of 14 fields, with the known order
        // 100240.
        QTest::newRow("rework list of 14 fields without titles named as a manifest")
            << true << QByteArray("RW;100240;T;A;x;x;x;x;x;x;x;x;x;14/12/2026\n") << semicolon << false << QString()
            << slashes << manifestIsReworks.arg(1).arg(1).replace(QStringLiteral("of 17"), QStringLiteral("of 14"));
        // Ord-7 counts as known because the order is compared case-folded.
        QTest::newRow("rework list of 14 fields, order in another case, named as a manifest")
            << true << QByteArray("RW;Ord-7;T;A;x;x;x;x;x;x;x;x;x;14/12/2026\n") << semicolon << false << QString()
            << slashes << manifestIsReworks.arg(1).arg(1).replace(QStringLiteral("of 17"), QStringLiteral("of 14"));

        // Named as the rework list: read as it is.
        QTest::newRow("rework list") << false << reworkTitle + reworkLine + reworkLineShort << semicolon << true << QString()
                                     << slashes << QString();
        // A rework-named file holding only a title line is accepted.
        QTest::newRow("rework list: title line only") << false << reworkTitle << semicolon << true << QString() << slashes
                                                      << QString();
        // A short line among rework lines is no reason to refuse.
        QTest::newRow("rework list with one short line")
            << false << reworkTitle + reworkLine + "RW;1\n" << semicolon << true << QString() << slashes << QString();
        // Twenty-two fields under other titles: extra columns and titles change nothing.
        QTest::newRow("rework list with extra columns")
            << false << QByteArray("Id;Job;Kind;Piece;A;B;C;D;E;F;G;H;I;Due;J;Asked;Done;K;L;M;N;O\r\n"
                                   "RW;100240;WORKTOP;B;x;x;x;x;x;x;x;x;x;14/12/2026;x;14/12/2026 08:00;;x;x;x;x;x\r\n")
            << semicolon << true << QString() << slashes << QString();
        // Fourteen fields with a dd/MM/yy date in field 14 are enough for a rework list.
        QTest::newRow("rework list of 14 fields titled otherwise")
            << false << QByteArray("A;B;C;D;E;F;G;H;I;J;K;L;M;N\nRW;100240;WORKTOP;B;x;x;x;x;x;x;x;x;x;14/12/26\n")
            << semicolon << true << QString() << QStringLiteral("dd/MM/yy") << QString();
        // No title row, and the two-digit year is read with dd/MM/yy.
        QTest::newRow("rework list, two-digit year") << false << QByteArray("RW;1;T;A;x;x;x;x;x;x;x;x;x;01/02/24\n") << semicolon
                                                     << false << QString() << QStringLiteral("dd/MM/yy") << QString();
        // Without a separator every character is a field: the 12th is the date.
        QTest::newRow("rework list without separator") << false << QByteArray("RW1002400A0x5xx\n") << QString() << false
                                                       << QString() << QStringLiteral("d") << QString();
        // A manifest (or anything without rework dates) named as the rework list.
        QTest::newRow("manifest named as the rework list")
            << false << manifestTitle + manifestLines << semicolon << true << QString() << slashes << noReworkDate.arg(2);
        // The two manifest lines without titles: neither has a date in field 14.
        QTest::newRow("manifest lines without titles named as the rework list")
            << false << manifestLines << semicolon << false << QString() << slashes << noReworkDate.arg(2);
        QTest::newRow("20-field manifest named as the rework list")
            << false << wideManifest << semicolon << true << QString() << slashes << noReworkDate.arg(2);
        // 31/02 is no date, so the only line has no rework date.
        QTest::newRow("rework lines without a valid date")
            << false << reworkTitle + QByteArray(reworkLine).replace("14/12/2026;x", "31/02/2026;x") << semicolon << true
            << QString() << slashes << noReworkDate.arg(1);
        // Without a date format this rework-named file is refused, and the format appears as {}.
        QTest::newRow("rework list, no rework date format")
            << false << reworkTitle + reworkLine << semicolon << true << QString() << QString()
            << QStringLiteral("none of its 1 lines holds a date as {} in field 14");
    }
    void otherKinds()
    {
        QFETCH(bool, namedManifest);
        QFETCH(QByteArray, text);
        QFETCH(QString, separator);
        QFETCH(bool, titles);
        QFETCH(QString, frame);
        QFETCH(QString, dateFormat);
        QFETCH(QString, refusal);
        KR_ManifestCsvKind::Reading reading;
        reading.var_Separator = separator;
        reading.var_Titles = titles;
        // Values count as framed only when a frame character is given.
        reading.var_Framed = !frame.isEmpty();
        reading.var_Frame = frame;
        reading.var_DateFormat = dateFormat;
        // Starts true, so the check below proves func_OtherKind cleared it; knownOrders always
        // answers.
        bool untold = true;
        QCOMPARE(KR_ManifestCsvKind::func_OtherKind(namedManifest, text, reading, knownOrders(), &untold), refusal);
        QVERIFY(!untold);
    }

    // The database is asked only about lines that could be rework lines, at
    // most once a file; when it cannot answer nothing is told either way.
    void otherKindsAskTheDatabase()
    {
        KR_ManifestCsvKind::Reading reading;
        reading.var_Separator = QStringLiteral(";");
        reading.var_DateFormat = QStringLiteral("dd/MM/yyyy");
        int asked = 0;
        QStringList values;
        // A database that cannot answer: it counts its calls, keeps the values it was asked, and
        // returns false.
        const KR_ManifestCsvKind::KnownOrders down = [&](const QStringList& pValues, QSet<QString>*) {
            ++asked;
            values = pValues;
            return false;
        };
        const QByteArray reworks = "RW;100240;T;A;x;x;x;x;x;x;x;x;x;14/12/2026\nRW;100240;T;B;x;x;x;x;x;x;x;x;x;14/12/2026\n";
        bool untold = false;
        // Two dated lines whose kind depends on the database, which fails: no refusal, and untold
        // is set.
        QCOMPARE(KR_ManifestCsvKind::func_OtherKind(true, reworks, reading, down, &untold), QString());
        QVERIFY(untold);
        QCOMPARE(asked, 1);
        // One question for the whole file, holding field 2's order once (100240) and then field
        // 4's values A and B.
        QCOMPARE(values, QStringList({"100240", "A", "B"}));
        // A manifest without rework dates, one with a single dated line among
        // three, and a file named as the rework list ask nothing.
        for (const auto& [manifest, text] :
             {std::pair{true, QByteArray("P7;1;KITCHEN;100270;x\nP7;1;KITCHEN;100271;x\n")},
              std::pair{true, QByteArray("P7;1;K;1;x\nP7;1;K;2;x\n") + reworks.left(reworks.indexOf('\n') + 1)},
              std::pair{false, reworks}}) {
            // No question is needed for these files, so each leaves untold false.
            QCOMPARE(KR_ManifestCsvKind::func_OtherKind(manifest, text, reading, down, &untold), QString());
            QVERIFY(!untold);
        }
        // The count is still the single call from the first file.
        QCOMPARE(asked, 1);
    }

    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        // Two-digit years take century 20: 24 here, and 99 in the quoted row below is not read
        // into century 19.
        QTest::newRow("yy") << "01/02/24" << "dd/MM/yy" << QDate(2024, 2, 1);
        QTest::newRow("yyyy") << "01/02/1994" << "dd/MM/yyyy" << QDate(1994, 2, 1);
        // The quoted y is a literal letter, not part of the year.
        QTest::newRow("quoted y") << "y01/02/99" << "'y'dd/MM/yy" << QDate(2099, 2, 1);
        // Day 32 gives a null date.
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
        // MyError_1 to MyError_7 each map to their own number.
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(KR_Thread_Manifest::func_ProjectRefusalCode(QStringLiteral("MyError_%1").arg(n)), n);
        // Everything else maps to 4: out of range, another case, a trailing blank, empty, or
        // unrelated text.
        for (const char* text : {"MyError_0", "MyError_8", "myerror_2", "MyError_2 ", "", "Refused"})
            QCOMPARE(KR_Thread_Manifest::func_ProjectRefusalCode(QString::fromLatin1(text)), 4);
    }

    void failedNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("01-02-2026 ManifestQuartz.csv"));
        const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        // With no failed folder and no file yet, the path is the same name inside failed/, next to
        // the file.
        const QString free = KR_Thread_Manifest::func_FailedPath(file, now);
        QCOMPARE(free, dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz.csv")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("failed"))));
        // The temporary QFile creates the empty file and closes it when destroyed, which takes the
        // plain name.
        QFile(free).open(QIODevice::WriteOnly);
        const QString stamped = KR_Thread_Manifest::func_FailedPath(file, now);
        // When the name is taken, the stamp of now with milliseconds, in the form
        // yyyyMMdd-HHmmss-zzz, goes before the extension.
        QCOMPARE(stamped, dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz_20260304-050607-089.csv")));
        QFile(stamped).open(QIODevice::WriteOnly);
        // When the stamped name is also taken, _2 follows the stamp.
        QCOMPARE(KR_Thread_Manifest::func_FailedPath(file, now),
                 dir.filePath(QStringLiteral("failed/01-02-2026 ManifestQuartz_20260304-050607-089_2.csv")));

        // A long name keeps its suffix and extension within 255 bytes; a link
        // that points nowhere takes its name as well.
        const QString longName = QString(115, QChar(0x00E9)) + QStringLiteral(" ManifestQuartz.csv");
        // The dangling link takes the unstamped long name, so a stamp is needed. 115 é are 230
        // bytes in UTF-8, and ' ManifestQuartz.csv' brings the name to 249. The 20-byte stamp
        // would make 269, over 255.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("failed/")) + longName));
        const QString shortened = KR_Thread_Manifest::func_FailedPath(dir.filePath(longName), now);
        const QString name = QFileInfo(shortened).fileName();
        // The cut keeps the 230 bytes of é and the 24 bytes of stamp and extension, leaving 1 byte
        // of the rest, for exactly 255.
        QVERIFY2(name.startsWith(QString(115, QChar(0x00E9))) && name.endsWith(QStringLiteral("_20260304-050607-089.csv"))
                     && QFile::encodeName(name).size() == 255,
                 qPrintable(name));
        // The shortened name can really be created, so it fits the file system's name limit.
        QVERIFY(QFile(shortened).open(QIODevice::WriteOnly));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Manifest)
#include "tst_KR_Thread_Manifest.moc"
