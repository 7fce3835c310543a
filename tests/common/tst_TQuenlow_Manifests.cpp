/*
 * Checks the text form of a manifest selection, which maps a date to order names and each order to
 * its part names. func_BuildManifestMap writes dates as yyyy-MM-dd separated by '!'. Each date is
 * followed by '?'-separated orders, and each order is its name and parts joined by ','.
 * func_ParseManifestMap reads that text back, replacing the map's old content, and when asked
 * returns a leading header piece. func_ParseCancelledParts splits '$'-separated sections into one
 * named selection each. func_GroupStrips packs strip widths into rows whose room depends on two
 * SQL settings, which setStripSettings writes into KR_Static::var_SqlSettings.
 */
#include "KR_Static.h"
#include "TQuenlow_Manifests.h"

#include <QTest>

using Selection = Nesting::KR_MAP_MANIFESTS;
using Rows = QList<QStringList>;
using Strips = QMap<QString, double>;

// The manifest selection text, the cancelled-parts text and strip grouping.
class tst_TQuenlow_Manifests : public QObject
{
    Q_OBJECT

    static Selection example()
    {
        Selection selection;
        // Two orders on one date, one of them without parts, and a second date with one order.
        selection[QDate(2024, 5, 1)].insert(QStringLiteral("A1"), {QStringLiteral("P1"), QStringLiteral("P2")});
        selection[QDate(2024, 5, 1)].insert(QStringLiteral("B7"), {});
        selection[QDate(2024, 5, 2)].insert(QStringLiteral("C3"), {QStringLiteral("P9")});
        return selection;
    }

    static void setStripSettings(const QString& pMargin, const QString& pBlade)
    {
        // Cleared first so settings from a previous row cannot leak in. A null argument leaves its
        // key absent, which is not the same as an empty string.
        KR_Static::var_SqlSettings.clear();
        if (!pMargin.isNull())
            KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/NESTING/UPSTANDS/ExtraSpace"), pMargin);
        if (!pBlade.isNull())
            KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/NESTING/SawBladeThickness"), pBlade);
    }

private slots:
    void exampleRoundTrip()
    {
        // The old content is replaced, not appended to.
        QByteArray text("stale");
        TQuenlow_NS::func_BuildManifestMap(example(), text);
        // Traced: 2024-05-01 holds A1 with P1 and P2, then B7 with no parts, so no comma follows
        // B7. Then '!' opens 2024-05-02 with C3 and P9.
        QCOMPARE(text, QByteArrayLiteral("2024-05-01?A1,P1,P2?B7!2024-05-02?C3,P9"));
        Selection parsed;
        // An entry the parse must drop, since parsing replaces the whole map.
        parsed[QDate(2000, 1, 1)].insert(QStringLiteral("old"), {});
        // Without a header the returned header is empty.
        QCOMPARE(TQuenlow_NS::func_ParseManifestMap(text, &parsed, false), QByteArray());
        QCOMPARE(parsed, example());
        QByteArray again;
        TQuenlow_NS::func_BuildManifestMap(parsed, again);
        QCOMPARE(again, text);
    }

    void buildShapes_data()
    {
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QByteArray>("text");
        Selection dateOnly;
        // operator[] inserts the date with an empty order map, which is written as the date alone.
        dateOnly[QDate(2024, 1, 9)];
        Selection unsorted;
        unsorted[QDate(2024, 3, 2)].insert(QStringLiteral("b"), {QStringLiteral("2"), QStringLiteral("1")});
        unsorted[QDate(2024, 3, 2)].insert(QStringLiteral("B"), {});
        unsorted[QDate(2023, 12, 31)].insert(QStringLiteral("Z"), {});
        Selection accented;
        accented[QDate(2024, 2, 29)].insert(QStringLiteral("\u00c9T\u00c9"), {QStringLiteral("p\u00e8ce")});
        QTest::newRow("empty") << Selection() << QByteArray();
        QTest::newRow("date without orders") << dateOnly << QByteArrayLiteral("2024-01-09");
        QTest::newRow("ascending dates and orders, parts as added")
            << unsorted << QByteArrayLiteral("2023-12-31?Z!2024-03-02?B?b,2,1");
        // Names are written as UTF-8 bytes and read back the same.
        QTest::newRow("not ASCII") << accented << QStringLiteral("2024-02-29?\u00c9T\u00c9,p\u00e8ce").toUtf8();
    }
    void buildShapes()
    {
        QFETCH(Selection, selection);
        QFETCH(QByteArray, text);
        QByteArray built;
        TQuenlow_NS::func_BuildManifestMap(selection, built);
        QCOMPARE(built, text);
        Selection parsed;
        TQuenlow_NS::func_ParseManifestMap(built, &parsed, false);
        QCOMPARE(parsed, selection);
    }

    void parseShapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("withHeader");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<Selection>("selection");
        Selection trailing;
        trailing[QDate(2024, 5, 1)].insert(QStringLiteral("A1"), {});
        trailing[QDate(2024, 5, 1)].insert(QString(), {});
        Selection single;
        single[QDate(2024, 5, 2)].insert(QStringLiteral("C3"), {QStringLiteral("P9")});
        Selection emptyParts;
        emptyParts[QDate(2024, 5, 2)].insert(QStringLiteral("C3"), {QString(), QStringLiteral("P9"), QString()});
        Selection repeated;
        repeated[QDate(2024, 5, 2)].insert(QStringLiteral("C3"), {QStringLiteral("new")});
        Selection invalidDate;
        invalidDate[QDate()].insert(QStringLiteral("A1"), {});
        QTest::newRow("empty") << QByteArray() << false << QByteArray() << Selection();
        QTest::newRow("empty with header") << QByteArray() << true << QByteArray() << Selection();
        // Empty pieces between '!' are skipped, so no header is found and the result is an empty
        // map.
        QTest::newRow("only separators") << QByteArrayLiteral("!!!") << true << QByteArray() << Selection();
        QTest::newRow("trailing question mark") << QByteArrayLiteral("2024-05-01?A1?") << false << QByteArray()
                                                << trailing;
        QTest::newRow("leading and double bangs") << QByteArrayLiteral("!2024-05-01?A1,P1,P2?B7!!2024-05-02?C3,P9!")
                                                  << false << QByteArray() << example();
        // The header is the first non-empty piece; the pieces after it are read as dates.
        QTest::newRow("header after empty pieces") << QByteArrayLiteral("!!SLAB-7!2024-05-02?C3,P9") << true
                                                   << QByteArrayLiteral("SLAB-7") << single;
        QTest::newRow("header only") << QByteArrayLiteral("SLAB-7") << true << QByteArrayLiteral("SLAB-7")
                                     << Selection();
        // The text is split at every ',': "C3,,P9," gives the name C3 and the parts "", "P9" and
        // "".
        QTest::newRow("empty parts kept") << QByteArrayLiteral("2024-05-02?C3,,P9,") << false << QByteArray()
                                          << emptyParts;
        // The same date and order appear twice, and the later part list replaces the earlier one
        // instead of merging with it.
        QTest::newRow("repeated order and date, last wins")
            << QByteArrayLiteral("2024-05-02?C3,old!2024-05-02?C3,new") << false << QByteArray() << repeated;
        // A piece that is not a date still goes in, under an invalid QDate.
        QTest::newRow("no date") << QByteArrayLiteral("tomorrow?A1") << false << QByteArray() << invalidDate;
    }
    void parseShapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, withHeader);
        QFETCH(QByteArray, header);
        QFETCH(Selection, selection);
        Selection parsed;
        // Stale content that every row must see removed.
        parsed[QDate(1999, 1, 1)];
        QCOMPARE(TQuenlow_NS::func_ParseManifestMap(text, &parsed, withHeader), header);
        QCOMPARE(parsed, selection);
    }

    void cancelledParts()
    {
        QByteArray first;
        TQuenlow_NS::func_BuildManifestMap(example(), first);
        const QByteArray text = "$S1!" + first + "$$S2!2024-05-09?D4,P1$S1!2024-06-01?X$EMPTY!$!2024-05-01?A1"
                                + "$\xc3\x89" + "S!2024-05-03?E5";
        QMap<QString, Selection> out;
        // A key that the parse must remove.
        out.insert(QStringLiteral("stale"), Selection());
        TQuenlow_NS::func_ParseCancelledParts(text, &out);
        QCOMPARE(out.keys(), (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("\u00c9S")}));
        QCOMPARE(out.value(QStringLiteral("S1")), example());
        QCOMPARE(out.value(QStringLiteral("S2")).value(QDate(2024, 5, 9)).value(QStringLiteral("D4")),
                 QStringList{QStringLiteral("P1")});
        // Empty text leaves an empty map.
        TQuenlow_NS::func_ParseCancelledParts(QByteArray(), &out);
        QVERIFY(out.isEmpty());
    }

    void groupStrips_data()
    {
        QTest::addColumn<Strips>("strips");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("blade");
        QTest::addColumn<Rows>("rows");
        const QMap<QString, double> four{{"A", 600}, {"B", 300}, {"C", 200}, {"D", 100}};
        QMap<QString, double> withWide = four;
        withWide.insert(QStringLiteral("E"), 1000);
        // A (600) and B (300) share the first row, and C (200) and D (100) share the second;
        // strips are taken largest first.
        QTest::newRow("two rows") << four << 1010.0 << "10" << "5" << Rows{{"A", "B"}, {"C", "D"}};
        // E at 1000 gets a row of its own ahead of the others.
        QTest::newRow("too wide comes first")
            << withWide << 1010.0 << "10" << "5" << Rows{{"E"}, {"A", "B"}, {"C", "D"}};
        QTest::newRow("too wide ones in name order")
            << QMap<QString, double>{{"Z", 2000}, {"Y", 1500}, {"A", 100}} << 1010.0 << "10" << "5"
            << Rows{{"Y"}, {"Z"}, {"A"}};
        // Neither fits beside the other in 500, so each gets its own row. 300.7 comes first, so
        // widths are compared with their decimals.
        QTest::newRow("wider decimal first") << QMap<QString, double>{{"a", 300.2}, {"b", 300.7}} << 500.0 << "0"
                                             << "0" << Rows{{"b"}, {"a"}};
        // Ties are broken by name: a and b fill 600 of 700, and c starts a new row.
        QTest::newRow("equal widths in name order")
            << QMap<QString, double>{{"b", 300}, {"a", 300}, {"c", 300}} << 700.0 << "0" << "0"
            << Rows{{"a", "b"}, {"c"}};
        // After a, b at 500 does not fit in the 400 left, but c at 300 does, so a later, narrower
        // strip joins an earlier row.
        QTest::newRow("a narrower strip fills the row before a wider one")
            << QMap<QString, double>{{"a", 600}, {"b", 500}, {"c", 300}} << 1000.0 << "0" << "0"
            << Rows{{"a", "c"}, {"b"}};
        // A row width of 10 with a margin of 10 leaves no room, so there are no rows at all.
        QTest::newRow("width not above the margin") << four << 10.0 << "10" << "5" << Rows{};
        // Strips of zero or negative width are left out.
        QTest::newRow("zero and negative strips dropped")
            << QMap<QString, double>{{"a", 0}, {"b", -5}, {"c", 50}} << 100.0 << "0" << "0" << Rows{{"c"}};
        // With both keys absent, margin and blade count as 0, and 60 plus 40 fill 100 exactly.
        QTest::newRow("missing settings read 0") << QMap<QString, double>{{"a", 60}, {"b", 40}} << 100.0 << QString()
                                                 << QString() << Rows{{"a", "b"}};
        QTest::newRow("no strips") << QMap<QString, double>() << 100.0 << "0" << "0" << Rows{};
    }
    void groupStrips()
    {
        QFETCH(Strips, strips);
        QFETCH(double, width);
        QFETCH(QString, margin);
        QFETCH(QString, blade);
        QFETCH(Rows, rows);
        setStripSettings(margin, blade);
        QCOMPARE(TQuenlow_NS::func_GroupStrips(strips, width), rows);
    }
};

QTEST_GUILESS_MAIN(tst_TQuenlow_Manifests)
#include "tst_TQuenlow_Manifests.moc"
