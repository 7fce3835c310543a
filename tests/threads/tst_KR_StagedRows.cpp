/*
 * Tests KR_StagedRows against a session temporary table, tmp_Staged, which recreate() drops and
 * rebuilds before each test so no rows carry over. Rows go in either through the static
 * func_Insert or through an instance filled by func_Add and flushed by func_Write. They are then
 * read back with plain SQL and compared column by column. initTestCase must open var_Db before any
 * other slot runs, since every slot uses that connection.
 */
#include "KR_StagedRows.h"
#include "KR_TestDb.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <limits>

// Import rows staged in a temporary table of this session: every value
// arrives as it was given, however many statements the rows take, and a
// value the column cannot take fails the import.
class tst_KR_StagedRows : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;

    // These names go to KR_StagedRows as given, so the backquotes around the reserved word order
    // must be written here, in the same order as the table's columns.
    static QStringList columns()
    {
        return {QStringLiteral("line"), QStringLiteral("`order`"), QStringLiteral("number"), QStringLiteral("fraction"),
                QStringLiteral("day"), QStringLiteral("text")};
    }

    void recreate()
    {
        QSqlQuery query(var_Db);
        QVERIFY2(query.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS tmp_Staged")), qPrintable(query.lastError().text()));
        // VARCHAR(64) is the limit that tooLongFails exceeds by one character; a TEMPORARY table
        // is seen only by this connection.
        QVERIFY2(query.exec(QStringLiteral("CREATE TEMPORARY TABLE tmp_Staged (line INT UNSIGNED NOT NULL PRIMARY KEY, "
                                           "`order` VARCHAR(64) NULL, number BIGINT NULL, fraction DOUBLE NULL, "
                                           "day DATE NULL, text TEXT NULL) ENGINE=InnoDB")),
                 qPrintable(query.lastError().text()));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("staged"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
    }

    void valuesArriveAsGiven_data()
    {
        QTest::addColumn<QVariant>("order");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("fraction");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<QVariant>("text");
        // A default QVariant is invalid; the test expects it to be stored as NULL, checked through
        // !day.isValid().
        const QVariant none;
        QTest::newRow("plain") << QVariant(QStringLiteral("B100240")) << QVariant(42) << QVariant(3050.04)
                               << QVariant(QDate(2026, 12, 13)) << QVariant(QStringLiteral("ARCTIC WHITE|NERO"));
        QTest::newRow("quotes, backslashes, controls")
            << QVariant(QStringLiteral("a\"b\\c'd")) << QVariant(-7) << QVariant(0.1) << none
            << QVariant(QStringLiteral("tab\there\nline\r\x01\x1f end \\u0041"));
        QTest::newRow("not ASCII") << QVariant(QStringLiteral("Ørsted Küche")) << QVariant(qint64(1) << 40) << QVariant(-2.5e-300)
                                   << none << QVariant(QString::fromUtf8("\xe2\x82\xac \xf0\x9f\x98\x80 \xc3\xa9"));
        // QString(QLatin1String("")) is empty but not null, while QString() is null; the isNull
        // checks below require the first to be stored as an empty string and the second as NULL.
        QTest::newRow("empty and null") << QVariant(QString(QLatin1String(""))) << QVariant(0)
                                        << QVariant(std::numeric_limits<double>::max()) << none << QVariant(QString());
        // true goes into the BIGINT column and reads back as 1 through toLongLong; uint 4000000000
        // is past the int range and lands in the text column, compared as the string "4000000000".
        QTest::newRow("unsigned, bool, shortest double")
            << QVariant(QStringLiteral(" spaced  ")) << QVariant(true) << QVariant(1.0 / 3.0) << none
            << QVariant(uint(4000000000u));
    }

    void valuesArriveAsGiven()
    {
        QFETCH(QVariant, order);
        QFETCH(QVariant, number);
        QFETCH(QVariant, fraction);
        QFETCH(QVariant, day);
        QFETCH(QVariant, text);
        recreate();
        QString error;
        QVERIFY2(KR_StagedRows::func_Insert(var_Db, QStringLiteral("tmp_Staged"), columns(),
                                            {{1, order, number, fraction, day, text}}, &error),
                 qPrintable(error));
        QSqlQuery query(var_Db);
        QVERIFY(query.exec(QStringLiteral("SELECT `order`, number, fraction, day, text FROM tmp_Staged WHERE line = 1")));
        QVERIFY(query.next());
        // The null check is kept apart because QString treats an empty string and a null one as
        // equal, so the value comparison alone could not tell them apart.
        QCOMPARE(query.isNull(0), order.toString().isNull());
        QCOMPARE(query.value(0).toString(), order.toString());
        QCOMPARE(query.value(1).toLongLong(), number.toLongLong());
        QCOMPARE(query.value(2).toDouble(), fraction.toDouble()); // the same double, not a close one
        QCOMPARE(query.isNull(3), !day.isValid());
        QCOMPARE(query.value(3).toDate(), day.toDate());
        QCOMPARE(query.isNull(4), text.toString().isNull());
        QCOMPARE(query.value(4).toString(), text.toString());
    }

    // Rows past one statement's share go on in the next, in order, none lost.
    void manyStatements()
    {
        recreate();
        // Each text is at least 37 characters, so 40000 rows give over 1.48 million characters
        // from the text column alone.
        const int rows = 40000;
        KR_StagedRows staged(int(columns().size()));
        qint64 bytes = 0;
        for (int line = 0; line < rows; ++line) {
            const QString text = QStringLiteral("line %1 of a long enough text \"quoted\"").arg(line);
            // Counts UTF-16 units rather than encoded bytes; the two are equal here only because
            // the text is ASCII, and other columns are left out, so the sum is a lower bound.
            bytes += text.size();
            // line / 8.0 gives fractions such as 0.125 that a double holds exactly; day is left
            // invalid, so it is stored as NULL and not read back.
            staged.func_Add({line, QStringLiteral("B%1").arg(line), line * 3, line / 8.0, QVariant(), text});
        }
        QCOMPARE(staged.func_Count(), rows);
        QString error;
        QVERIFY2(staged.func_Write(var_Db, QStringLiteral("tmp_Staged"), columns(), &error), qPrintable(error));
        QVERIFY(bytes > KR_StagedRows::var_MaxBytes); // two statements at least
        QSqlQuery query(var_Db);
        QVERIFY(query.exec(QStringLiteral("SELECT line, `order`, number, fraction, text FROM tmp_Staged ORDER BY line")));
        int line = 0;
        while (query.next()) {
            QCOMPARE(query.value(0).toInt(), line);
            QCOMPARE(query.value(1).toString(), QStringLiteral("B%1").arg(line));
            QCOMPARE(query.value(2).toInt(), line * 3);
            QCOMPARE(query.value(3).toDouble(), line / 8.0);
            QCOMPARE(query.value(4).toString(), QStringLiteral("line %1 of a long enough text \"quoted\"").arg(line));
            ++line;
        }
        // The loop alone would pass with rows missing from the end; this confirms all 40000 came
        // back.
        QCOMPARE(line, rows);
    }

    // A value too long for its column fails the rows, as a bound value did.
    void tooLongFails()
    {
        recreate();
        QString error;
        // The first row fits but the second has 65 characters for VARCHAR(64); the count of 0
        // below shows the first row is not kept either when the call fails.
        QVERIFY(!KR_StagedRows::func_Insert(var_Db, QStringLiteral("tmp_Staged"), columns(),
                                            {{1, QStringLiteral("fits")}, {2, QString(65, QLatin1Char('x'))}}, &error));
        QVERIFY2(error.contains(QLatin1String("too long")), qPrintable(error));
        QSqlQuery query(var_Db);
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM tmp_Staged")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_KR_StagedRows)
#include "tst_KR_StagedRows.moc"
