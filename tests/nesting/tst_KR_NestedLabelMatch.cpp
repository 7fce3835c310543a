// Handing the labels of the nested slabs to the rows of the nesting lists:
// extra upstand slabs, production parts, strip sets and stock parts, headless.
#include "KR_NestedLabelMatch.h"

#include <QTest>

namespace
{
using Labels = KR_NestedSlabs::SlabLabels;
using Label = KR_NestedSlabs::Label;
using Match = KR_NestedLabelMatch;

// A slab record as the scan leaves it: nothing used, no strip sets, no dates.
QVariantList func_Record(const QString& pSKU)
{
    // Fifteen fields. The tests reach them only through KR_NestedSlabs indexes such as
    // SLAB_AREA_USED and SLAB_DATES. 4200000.0 is 3000 times 1400.
    QVariantList record;
    record << pSKU << QSizeF(3000, 1400) << 20.0 << 4200000.0 << 0.0 << 0.0 << 0.0 << 0 << 0 << 0 << 0 << QString()
           << QStringList() << 0 << 0.0;
    return record;
}

QList<Label> func_Labels(int pCount)
{
    QList<Label> labels;
    // X grows by 100 per label, so a text like "100,50.5,90|200,50.5,90" shows how many labels a
    // row took and which ones.
    for (int i = 0; i < pCount; ++i)
        labels << Label{100.0 * (i + 1), 50.5, 90.0};
    return labels;
}

// One record per slab id, carrying its SKU. A slab listed under two SKUs keeps the later SKU's
// record.
Match::SlabRecords func_Records(const Labels& pLabels)
{
    Match::SlabRecords records;
    for (auto sku = pLabels.cbegin(); sku != pLabels.cend(); ++sku)
        for (const QString& slab : sku->keys())
            records.insert(slab, func_Record(sku.key()));
    return records;
}
} // namespace

class tst_KR_NestedLabelMatch : public QObject
{
    Q_OBJECT

private slots:
    void extraUpstands_data();
    void extraUpstands();
    void productionParts();
    void strips_data();
    void strips();
    void stockPartsAndOrder();
    void labelTexts();
};

// S1 and S3 hold only upstand labels. S2 also has a part label and S4 has no labels, so neither is
// ever listed.
void tst_KR_NestedLabelMatch::extraUpstands_data()
{
    QTest::addColumn<bool>("filterOn");
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("expected");

    // Q1/S1 only upstands, Q1/S2 upstands and a part, Q2/S3 only upstands, Q2/S4 no labels.
    QTest::newRow("filter off") << false << QStringList() << QStringList{"S1", "S3"};
    QTest::newRow("filter on, Q2 listed") << true << QStringList{"Q2"} << QStringList{"S3"};
    // The filter is case-sensitive, so "q1" does not select Q1.
    QTest::newRow("filter on, case matters") << true << QStringList{"q1", "Q2"} << QStringList{"S3"};
    // With the filter on and nothing listed, no slab is returned.
    QTest::newRow("filter on, empty list") << true << QStringList() << QStringList();
}

void tst_KR_NestedLabelMatch::extraUpstands()
{
    QFETCH(bool, filterOn);
    QFETCH(QStringList, filter);
    QFETCH(QStringList, expected);

    Labels labels;
    labels["Q1"]["S1"]["120_Upstand"] = {Label{1.5, 2.25, 0.0}, Label{1234567.0, 0.1234567, 90.0}};
    labels["Q1"]["S1"]["98.5_Upstand"] = {Label{10.0, 20.0, 180.0}};
    labels["Q1"]["S2"]["120_Upstand"] = {Label{7.0, 8.0, 0.0}};
    labels["Q1"]["S2"]["O1_P1"] = {Label{1.0, 1.0, 0.0}};
    labels["Q2"]["S3"]["60_Upstand"] = {Label{3.0, 4.0, 0.0}};
    // operator[] creates S4 with an empty label map.
    labels["Q2"]["S4"];
    // The copy checks that the call leaves the label map untouched.
    const Labels before = labels;
    Match::SlabRecords records = func_Records(labels);
    // The stale values prove the call rewrites the field, down to an empty string for S4.
    records["S1"][KR_NestedSlabs::SLAB_UPSTAND_LABELS] = QStringLiteral("stale");
    records["S4"][KR_NestedSlabs::SLAB_UPSTAND_LABELS] = QStringLiteral("stale");

    Match match(&records);
    QCOMPARE(match.func_ExtraUpstandSlabs(labels, filterOn, filter), expected);
    QCOMPARE(labels, before);
    // Positions are written for every slab, filter or not; keys in order, six digits.
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_UPSTAND_LABELS).toString(),
             QStringLiteral("1.5,2.25,0|1.23457e+06,0.123457,90|10,20,180"));
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_UPSTAND_LABELS).toString(), QStringLiteral("7,8,0"));
    QCOMPARE(records["S3"].at(KR_NestedSlabs::SLAB_UPSTAND_LABELS).toString(), QStringLiteral("3,4,0"));
    QCOMPARE(records["S4"].at(KR_NestedSlabs::SLAB_UPSTAND_LABELS).toString(), QString());
}

void tst_KR_NestedLabelMatch::productionParts()
{
    const QDate day(2026, 3, 9);
    Labels labels;
    labels["Q1"]["S1"]["O1_P1"] = func_Labels(3);
    labels["Q1"]["S1"]["O1_P2"] = func_Labels(1);
    labels["Q1"]["S2"]["O1_P1"] = func_Labels(2);
    labels["Q1"]["S3"]["O1_P1"] = {};           // empty list: removed, no placement
    labels["Q1"]["S4"]["O9_P9"] = func_Labels(1); // matches no row: stays
    labels["Q2"]["S5"]["O2_P1"] = func_Labels(1);
    Match::SlabRecords records = func_Records(labels);
    records.remove("S5"); // a slab without a record gets a placement but no area

    QList<Match::PartRow> rows;
    rows << Match::PartRow{day, "O1", "P1", "Q1", 1000.0, 600.0}
         << Match::PartRow{day.addDays(1), "O1", "P1", "Q1", 1000.0, 600.0} // same name: the first row took it all
         << Match::PartRow{QDate(), "O1", "P2", "Q1", 500.0, 500.0}         // invalid date
         << Match::PartRow{day, "O3", "P1", "Q7", 100.0, 100.0}             // SKU without slabs
         << Match::PartRow{day, "O2", "P1", "Q2", 100.0, 100.0};

    KR_MAP_NESTEDPARTS placements;
    Match match(&records);
    // S3 had an empty label list and S5 has no record, so neither is returned even though S5 gets
    // a placement.
    QCOMPARE(match.func_AssignProductionParts(&labels, &placements, rows), (QStringList{"S1", "S2"}));

    const auto p1 = placements.value(day).value("O1").value("P1");
    QCOMPARE(p1.keys(), (QStringList{"S1", "S2"}));
    // Index 7 holds the label text and index 8 the SKU.
    QCOMPARE(p1["S1"].at(0).toInt(), -1);
    QCOMPARE(p1["S1"].at(7).toString(), QStringLiteral("100,50.5,90|200,50.5,90|300,50.5,90"));
    QCOMPARE(p1["S1"].at(8).toString(), QStringLiteral("Q1"));
    QCOMPARE(p1["S2"].at(7).toString(), QStringLiteral("100,50.5,90|200,50.5,90"));
    // The second O1/P1 row finds no label left after the first row took them all.
    QVERIFY(!placements.contains(day.addDays(1)));
    // An invalid date is used as a placement key just like a valid one.
    QVERIFY(placements.value(QDate()).value("O1").value("P2").contains("S1"));
    QCOMPARE(placements.value(day).value("O2").value("P1").keys(), QStringList{"S5"});

    // S1 gets 3 × 1000 × 600 = 1800000 from P1 plus 500 × 500 = 250000 from P2.
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 3 * 600000.0 + 250000.0);
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 2 * 600000.0);
    QCOMPARE(records["S3"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 0.0);
    // Dates are written dd-MM-yyyy, with "00-00-0000" for the invalid date, and are listed in the
    // order shown.
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_DATES).toStringList(),
             (QStringList{"00-00-0000", "09-03-2026"}));
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_DATES).toStringList(), QStringList{"09-03-2026"});

    // Taken labels, emptied slabs and SKUs are gone; the unmatched label stays.
    Labels left;
    left["Q1"]["S4"]["O9_P9"] = func_Labels(1);
    QCOMPARE(labels, left);
}

void tst_KR_NestedLabelMatch::strips_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("name");

    QTest::newRow("whole width") << 100.0 << QStringLiteral("09-03-2026_O1_100_Ups");
    QTest::newRow("width with a fraction") << 98.5 << QStringLiteral("09-03-2026_O1_98.5_Ups");
}

void tst_KR_NestedLabelMatch::strips()
{
    QFETCH(double, width);
    QFETCH(QString, name);
    const QDate day(2026, 3, 9);
    // Section 2 of the name is its width, so the invalid-date name becomes 00-00-0000_O2_100_Ups
    // or 00-00-0000_O2_98.5_Ups.
    const QString invalidName = QStringLiteral("00-00-0000_O2_%1_Ups").arg(name.section('_', 2, 2));

    Labels labels;
    labels["Q1"]["S1"][name] = func_Labels(2);
    labels["Q1"]["S0"][name] = {};                // emptied on the walk
    labels["Q3"]["S2"][invalidName] = func_Labels(1); // only under a same-colour SKU
    labels["Q4"]["S3"][invalidName] = func_Labels(1); // a later same-colour SKU: not reached
    Match::SlabRecords records = func_Records(labels);

    // A production part already placed keeps its placement.
    KR_MAP_NESTEDPARTS placements;
    // O1/P2 already sits on S9. The first strip set must skip P2 and leave this placement alone.
    placements[day]["O1"]["P2"]["S9"] = NestedPartRecord{-1, {}, {}, {}, {}, {}, {}, "1,1,0", "Q1"};

    Match::StripGroup group;
    group.var_ID = 7;
    group.var_SKU = "Q1";
    group.var_Length = 2000.0;
    group.var_Width = width;
    // Sets sharing a name take that name's labels in order: P1 gets index 0 and P3 gets index 1.
    // The third set, P4, finds none left.
    group.var_Sets << Match::StripSet{day, "O1", {"P1", "P2"}} << Match::StripSet{day, "O1", {"P3"}}
                   << Match::StripSet{day, "O1", {"P4"}} // a third set of the name: no label left
                   << Match::StripSet{QDate(), "O2", {"P1"}};
    QStringList asked;
    Match match(&records);
    // Stubs the same-colour lookup. It must be asked once, for the group SKU. It returns Q1 twice,
    // then Q3, then Q4, so the invalid-date set is found under Q3 before Q4 is reached.
    match.var_SameColour = [&asked](const QString& pSKU) {
        asked << pSKU;
        return QStringList{"Q1", "Q3", "Q1", "Q4"};
    };

    QCOMPARE(match.func_AssignStrips(&labels, &placements, {group}), (QStringList{"S1", "S2"}));
    QCOMPARE(asked, QStringList{"Q1"});

    const auto o1 = placements.value(day).value("O1");
    QCOMPARE(o1.value("P1").keys(), QStringList{"S1"});
    // Index 0 holds the label's position within its name: 0 for the first set and 1 for the
    // second.
    QCOMPARE(o1.value("P1").value("S1").at(0).toInt(), 0);
    QCOMPARE(o1.value("P1").value("S1").at(7).toString(), QStringLiteral("100,50.5,90"));
    QCOMPARE(o1.value("P2").keys(), QStringList{"S9"});
    QCOMPARE(o1.value("P3").value("S1").at(0).toInt(), 1);
    QCOMPARE(o1.value("P3").value("S1").at(7).toString(), QStringLiteral("200,50.5,90"));
    QVERIFY(!o1.contains("P4"));
    QCOMPARE(placements.value(QDate()).value("O2").value("P1").keys(), QStringList{"S2"});

    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_STRIP_SETS).toInt(), 2);
    // Two sets, each 2000 long, times the width; for 98.5 that is 2 × 2000 × 98.5 = 394000.
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 2 * 2000.0 * width);
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_DATES).toStringList(), QStringList{"09-03-2026"});
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_STRIP_SETS).toInt(), 1);
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_DATES).toStringList(), QStringList{"00-00-0000"});
    // S3 sits under Q4, which the walk never reaches, so no strip set is counted for it.
    QCOMPARE(records["S3"].at(KR_NestedSlabs::SLAB_STRIP_SETS).toInt(), 0);

    Labels left;
    left["Q4"]["S3"][invalidName] = func_Labels(1);
    QCOMPARE(labels, left);
}

void tst_KR_NestedLabelMatch::stockPartsAndOrder()
{
    // An order and a stock group of the same name: the production row, matched
    // first, takes every label; a stock row of its own name gets its labels.
    const QDate day(2026, 3, 9);
    Labels labels;
    labels["Q1"]["S1"]["G1_P1"] = func_Labels(2);
    labels["Q1"]["S1"]["G2_P1"] = func_Labels(1);
    labels["Q1"]["S2"]["G2_P1"] = func_Labels(3);
    Match::SlabRecords records = func_Records(labels);

    KR_MAP_NESTEDPARTS placements;
    KR_MAP_NESTEDSTOCK stock;
    Match match(&records);
    // The production row G1/P1 takes both of S1's G1_P1 labels first.
    QCOMPARE(match.func_AssignProductionParts(&labels, &placements,
                                              {Match::PartRow{day, "G1", "P1", "Q1", 100.0, 100.0}}),
             QStringList{"S1"});
    // Stock G1 finds no label left and is absent from the map. G2 collects one label on S1 and
    // three on S2, and G3's SKU Q9 has no slabs.
    QCOMPARE(match.func_AssignStockParts(&labels, &stock,
                                         {Match::StockRow{"G1", "P1", "Q1", 10.0, 10.0},
                                          Match::StockRow{"G2", "P1", "Q1", 200.0, 100.0},
                                          Match::StockRow{"G3", "P1", "Q9", 1.0, 1.0}}),
             (QStringList{"S1", "S2"}));

    QVERIFY(!stock.contains("G1"));
    QCOMPARE(stock.value("G2").value("P1").keys(), (QStringList{"S1", "S2"}));
    QCOMPARE(stock.value("G2").value("P1").value("S2").at(0).toInt(), -1);
    QCOMPARE(stock.value("G2").value("P1").value("S2").at(7).toString(),
             QStringLiteral("100,50.5,90|200,50.5,90|300,50.5,90"));
    QCOMPARE(stock.value("G2").value("P1").value("S2").at(8).toString(), QStringLiteral("Q1"));
    // S1 gets 2 × 100 × 100 = 20000 from the production part plus 200 × 100 = 20000 from G2.
    QCOMPARE(records["S1"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 2 * 10000.0 + 20000.0);
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_AREA_USED).toDouble(), 3 * 20000.0);
    // Stock parts leave the dates alone.
    QCOMPARE(records["S2"].at(KR_NestedSlabs::SLAB_DATES).toStringList(), QStringList());
    // Every label has been taken, so the emptied slabs and SKUs are gone as well.
    QVERIFY(labels.isEmpty());
}

void tst_KR_NestedLabelMatch::labelTexts()
{
    const QList<Label> labels{Label{0.1, 1234.567, -45.0}, Label{1e-3, 100000.0, 0.0}};
    // Part texts keep the full value, as in 1234.567. Whole numbers lose their decimals, as in -45
    // and 100000.
    QCOMPARE(Match::func_PartLabelText(labels), QStringLiteral("0.1,1234.567,-45|0.001,100000,0"));
    // Upstand texts round to six significant digits, so 1234.567 becomes 1234.57.
    QCOMPARE(Match::func_UpstandLabelText(labels), QStringLiteral("0.1,1234.57,-45|0.001,100000,0"));
    // An empty list gives an empty string.
    QCOMPARE(Match::func_PartLabelText({}), QString());
}

QTEST_GUILESS_MAIN(tst_KR_NestedLabelMatch)
#include "tst_KR_NestedLabelMatch.moc"
