/*
 * Builds manifest snapshots from summary rows and compares the packs of differences between two
 * snapshots. load() feeds every row through func_AddSummaryRow with the previous snapshot, then
 * calls func_CompleteSummary once to fill each order's figures. func_BuildManifestPack returns
 * added, changed and removed maps, and describe() flattens them into sorted lines so a whole pack
 * compares in one QTEST. Further slots cover part and order figures, word parsing, size rounding,
 * and the parallel activity snapshot and pack.
 */
#include "KR_ManifestSnapshot.h"

#include <QTest>

using namespace Manifests;

namespace
{
const QDate d1(2026, 3, 1);
const QDate d2(2026, 3, 2);

// Each SKU maps to a material, colour and colour code. The per-colour maps give codes, materials
// and SKUs, which feed an order's lists even when all its parts are removed.
KR_StockLookup stock()
{
    KR_StockLookup lookup;
    lookup.var_BySku = {{"SKU-W20", {"Quartz", "Arctic White", "AW"}}, {"SKU-N30", {"Quartz", "Nero", "NE"}}};
    lookup.var_CodeByColour = {{"Arctic White", "AW"}, {"Nero", "NE"}};
    lookup.var_MaterialsByColour = {{"Arctic White", {"Quartz"}}, {"Nero", {"Quartz", "Stone"}}};
    lookup.var_SKUsByColour = {{"Arctic White", {"SKU-W20"}}, {"Nero", {"SKU-N30"}}};
    return lookup;
}

// Every part defaults to an active 1000 x 600 top, 20 thick, with minix colours "Arctic
// White|Nero", so rows differ only in the fields a case changes.
SummaryRow part(const QDate& pDate, const QString& pOrder, const QString& pPart, const QString& pSlab = QString(),
                const QString& pStatus = "ACTIVE", double pLength = 1000, const QString& pSku = "SKU-W20")
{
    SummaryRow row;
    row.var_Manifest = pDate;
    row.var_Order = pOrder;
    row.var_Part = pPart;
    row.var_SKU = pSku;
    row.var_Type = "TOP";
    row.var_Lenght = pLength;
    row.var_Width = 600;
    row.var_Thick = 20;
    row.var_MinixColours = "Arctic White|Nero";
    row.var_Slab = pSlab;
    row.var_OrderStatus = "PLANNED";
    row.var_PartStatus = pStatus;
    row.var_SuspendStatus = "NONE";
    return row;
}

// Rows are added against the previous snapshot, and completion runs once after all rows are in.
ManifestSnapshot load(const QList<SummaryRow>& pRows, const ManifestSnapshot& pPrevious)
{
    const KR_StockLookup lookup = stock();
    ManifestSnapshot next;
    for (const SummaryRow& row : pRows)
        func_AddSummaryRow(next, pPrevious, row, lookup);
    func_CompleteSummary(next);
    return next;
}

// A pack written as sorted lines, so that whole packs compare in one go:
// "R date order parts", "A date order part", "C date order part" ("-" for none).
QStringList describe(const ManifestPack& pPack)
{
    QStringList lines;
    // Removed maps date to orders to part lists. A date with no orders stands for the whole date,
    // written "R date". An order with an empty part list joins to "", so its line ends in a space.
    for (auto d = pPack.var_Removed.constBegin(); d != pPack.var_Removed.constEnd(); ++d) {
        if (d->isEmpty())
            lines << "R " + d.key().toString(Qt::ISODate);
        for (auto o = d->constBegin(); o != d->constEnd(); ++o)
            lines << QString("R %1 %2 %3").arg(d.key().toString(Qt::ISODate), o.key(), o->join(','));
    }
    // Added and changed share the snapshot shape, so one loop writes both under their tags. "-"
    // marks a level with nothing below it.
    const QList<std::pair<QString, const ManifestSnapshot*>> maps{{"A", &pPack.var_Added}, {"C", &pPack.var_Changed}};
    for (const auto& [tag, map] : maps) {
        for (auto d = map->constBegin(); d != map->constEnd(); ++d) {
            if (d->var_Orders.isEmpty())
                lines << QString("%1 %2 - -").arg(tag, d.key().toString(Qt::ISODate));
            for (auto o = d->var_Orders.constBegin(); o != d->var_Orders.constEnd(); ++o) {
                if (o->var_Parts.isEmpty())
                    lines << QString("%1 %2 %3 -").arg(tag, d.key().toString(Qt::ISODate), o.key());
                for (auto p = o->var_Parts.constBegin(); p != o->var_Parts.constEnd(); ++p)
                    lines << QString("%1 %2 %3 %4").arg(tag, d.key().toString(Qt::ISODate), o.key(), p.key());
            }
        }
    }
    // Sorting makes the result independent of map iteration order.
    lines.sort();
    return lines;
}
} // namespace

class tst_KR_ManifestSnapshot : public QObject
{
    Q_OBJECT

    QList<SummaryRow> base{part(d1, "A", "1"), part(d1, "A", "2"), part(d1, "B", "1"), part(d2, "A", "1")};

private slots:
    void packs_data()
    {
        QTest::addColumn<QList<SummaryRow>>("before");
        QTest::addColumn<QList<SummaryRow>>("after");
        QTest::addColumn<QStringList>("pack");

        // Against an empty snapshot every part is added, and with no change the pack is empty.
        QTest::newRow("first load") << QList<SummaryRow>() << base
                                    << QStringList{"A 2026-03-01 A 1", "A 2026-03-01 A 2", "A 2026-03-01 B 1",
                                                   "A 2026-03-02 A 1"};
        QTest::newRow("unchanged") << base << base << QStringList();

        QList<SummaryRow> moved = base;
        moved[1] = part(d1, "B", "2");
        // The new part is added under B. Both orders are marked changed with no parts listed, and
        // the old part is removed from A.
        QTest::newRow("part moved between orders")
            << base << moved
            << QStringList{"A 2026-03-01 B 2", "C 2026-03-01 A -", "C 2026-03-01 B -", "R 2026-03-01 A 2"};

        QList<SummaryRow> slab = base;
        slab[0] = part(d1, "A", "1", "SLAB-7");
        QTest::newRow("slab set") << base << slab << QStringList{"C 2026-03-01 A 1"};

        QList<SummaryRow> removedPart = base;
        removedPart[1] = part(d1, "A", "2", QString(), "REMOVED");
        // A part whose status becomes REMOVED stays in the snapshot and is reported as changed,
        // not removed.
        QTest::newRow("part removed") << base << removedPart << QStringList{"C 2026-03-01 A 2"};

        QList<SummaryRow> gone = base;
        gone.removeAt(1);
        // A part missing from the rows is removed, and its order is marked changed.
        QTest::newRow("part gone") << base << gone << QStringList{"C 2026-03-01 A -", "R 2026-03-01 A 2"};

        QList<SummaryRow> orderGone = base;
        orderGone.removeAt(2);
        // A missing order makes its date changed with no orders listed, and the order is removed
        // with an empty part list.
        QTest::newRow("order gone") << base << orderGone << QStringList{"C 2026-03-01 - -", "R 2026-03-01 B "};

        QList<SummaryRow> dateGone = base;
        dateGone.removeLast();
        // When a whole date is missing, only the date itself is reported.
        QTest::newRow("date gone") << base << dateGone << QStringList{"R 2026-03-02"};

        QList<SummaryRow> rework = base;
        rework[0] = part(d1, "A", "1", "SLAB-7", "REWORK");
        QTest::newRow("rework") << base << rework << QStringList{"C 2026-03-01 A 1"};

        QList<SummaryRow> rounding = base;
        rounding[0] = part(d1, "A", "1", QString(), "ACTIVE", 1000.4);
        // Lengths compare after rounding to whole numbers. 1000.4 rounds to 1000 and shows no
        // change; 1000.6 rounds to 1001 and changes the part.
        QTest::newRow("rounding, same whole number") << base << rounding << QStringList();
        rounding[0] = part(d1, "A", "1", QString(), "ACTIVE", 1000.6);
        QTest::newRow("rounding, new whole number") << base << rounding << QStringList{"C 2026-03-01 A 1"};
    }

    void packs()
    {
        QFETCH(QList<SummaryRow>, before);
        QFETCH(QList<SummaryRow>, after);
        const ManifestSnapshot previous = load(before, {});
        const ManifestSnapshot next = load(after, previous);
        // The pack is returned as an owning pointer, so unique_ptr frees it after the check.
        std::unique_ptr<ManifestPack> pack(func_BuildManifestPack(previous, next));
        QTEST(describe(*pack), "pack");
    }

    // An order's own figures follow its parts that are not removed.
    void orderCompletion()
    {
        // Part 1 appears twice and part 4 is removed. Order B has only a removed part, and the
        // order with an empty number is dropped.
        ManifestSnapshot snapshot = load({part(d1, "A", "1", "SLAB-7"), part(d1, "A", "2", "SLAB-8", "REWORK"),
                                          part(d1, "A", "3", QString(), "ACTIVE", 2999.6, "SKU-N30"),
                                          part(d1, "A", "4", "SLAB-9", "REMOVED"), part(d1, "A", "1", "OTHER"),
                                          part(d1, "B", "1", QString(), "REMOVED"), part(d1, "", "x")},
                                         {});
        const ManifestOrder& a = snapshot[d1].var_Orders["A"];
        // The removed part 4 stays in the part map but is not counted, so four parts give a
        // quantity of 3.
        QCOMPARE(a.var_Parts.size(), 4);
        QCOMPARE(a.var_Parts["1"].var_Slab, QString("SLAB-7")); // later rows of a part are ignored
        QCOMPARE(a.var_Parts["2"].var_Slab, QString());          // a rework has no slab
        QCOMPARE(a.var_Parts["3"].var_Lenght, 3000.0);
        QCOMPARE(a.var_Parts["3"].var_ColourCode, QString("NE"));
        QCOMPARE(a.var_PartsQty, 3);
        QVERIFY(a.var_HasRework);
        // Only part 1 keeps a slab, so only it is nested. The rework part 2 and the slabless 3000
        // x 600 part 3 are free sizes.
        QCOMPARE(a.var_NestedSizes, (QList<QSize>{QSize(1000, 600)}));
        QCOMPARE(a.var_FreeSizes, (QList<QSize>{QSize(1000, 600), QSize(3000, 600)}));
        QCOMPARE(a.var_NestingState, 1);
        QCOMPARE(a.var_PartsState, 2);
        QCOMPARE(a.var_Thicknesses, QStringList{"20"});
        // Codes, colours and SKUs come out sorted and without duplicates.
        QCOMPARE(a.var_ColourCodes, (QStringList{"AW", "NE"}));
        QCOMPARE(a.var_Colours, (QStringList{"Arctic White", "Nero"}));
        QCOMPARE(a.var_SKUs, (QStringList{"SKU-N30", "SKU-W20"}));
        QCOMPARE(a.var_Status, OS_PLANNED);
        // Only removed parts: lists from the minix colours stay.
        const ManifestOrder& b = snapshot[d1].var_Orders["B"];
        QCOMPARE(b.var_PartsState, 2);
        QCOMPARE(b.var_PartsQty, 0);
        QVERIFY(b.var_Thicknesses.isEmpty());
        QCOMPARE(b.var_Materials, (QStringList{"Quartz", "Stone"}));
        QCOMPARE(b.var_ColourCodes, (QStringList{"AW", "NE"}));
        QCOMPARE(snapshot[d1].var_OrdersQty, 2);

        // A date with only an empty order keeps only its date.
        ManifestSnapshot empty = load({part(d2, "", "")}, {});
        QCOMPARE(empty[d2].var_OrdersQty, 0);
        QVERIFY(empty[d2].var_Orders.isEmpty());
    }

    void words_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("suspend");
        QTest::addColumn<int>("job");
        // Words are trimmed and matched without case, and underscores count as spaces. "DISPACHED"
        // matches none of the four lookups, and "REMOVED" maps to both an order and a part status.
        QTest::newRow("dispatched") << " dispatched " << int(OS_DISPACHED) << 0 << 0 << 0;
        QTest::newRow("not in ifs") << "NOT_IN_IFS" << int(OS_NOT_IN_IFS) << 0 << 0 << 0;
        QTest::newRow("removed") << "REMOVED" << int(OS_REMOVED) << int(PS_REMOVED) << 0 << 0;
        QTest::newRow("rework") << "rework" << 0 << int(PS_REWORK) << 0 << 0;
        QTest::newRow("sent to fix") << "SENT_TO_FIX" << 0 << 0 << int(OSP_SENT_TO_FIX) << 0;
        QTest::newRow("nesting") << "Nesting" << 0 << 0 << 0 << int(JT_NESTING);
        QTest::newRow("other") << "DISPACHED" << 0 << 0 << 0 << 0;
    }

    void words()
    {
        QFETCH(QString, word);
        QTEST(int(func_OrderStatusFromWord(word)), "order");
        QTEST(int(func_PartStatusFromWord(word)), "part");
        QTEST(int(func_OrderSuspendFromWord(word)), "suspend");
        QTEST(int(func_JobTypeFromWord(word)), "job");
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Rounding goes to the nearest whole number, and halves go to even: 2.5 becomes 2. A value
        // beyond int range gives 0, while INT_MAX itself is kept.
        QTest::newRow("up") << 2999.6 << 3000.0;
        QTest::newRow("down") << 2999.4 << 2999.0;
        QTest::newRow("half to even") << 2.5 << 2.0;
        QTest::newRow("negative") << -3.6 << -4.0;
        QTest::newRow("beyond int") << 3e9 << 0.0;
        QTest::newRow("int max") << 2147483647.0 << 2147483647.0;
    }

    void rounding()
    {
        QFETCH(double, value);
        QTEST(func_RoundSize(value), "rounded");
    }

    void activity()
    {
        auto row = [](const QString& pOrder, const QString& pPart, const QString& pUser, const QString& pJob, int pMinute) {
            // Every row is on d1, at 08:minute UTC, so the minute makes each row's time distinct.
            return ActivityRow{d1, pOrder, pPart, pUser, pJob, QDateTime(d1, QTime(8, pMinute), Qt::UTC)};
        };
        const QList<ActivityRow> first{row("A", "", "zed", "PROJECT", 0), row("A", "1", "anna", "NESTING", 1),
                                       row("A", "2", "anna", "NESTING", 2), row("B", "1", "bob", "NESTING", 3)};
        ActivitySnapshot previous;
        for (const ActivityRow& r : first)
            func_AddActivityRow(previous, {}, r);
        func_CompleteActivity(previous);
        // The users of an order are sorted and deduplicated, and they include those from its
        // order-level row with an empty part. The job comes from that order-level row.
        QCOMPARE(previous[d1].var_Orders["A"].var_Users, (QStringList{"anna", "zed"}));
        QCOMPARE(previous[d1].var_Orders["A"].var_Job, JT_PROJECT);

        QList<ActivityRow> second = first;
        second[2] = row("A", "2", "carl", "NESTING", 2); // part changed, order users changed
        second.removeLast();                              // order B gone
        ActivitySnapshot next;
        for (const ActivityRow& r : second)
            func_AddActivityRow(next, previous, r);
        func_CompleteActivity(next);
        std::unique_ptr<ActivityPack> pack(func_BuildActivityPack(previous, next));
        // Nothing is added, B is removed with no parts, and only A's part 2 is changed. A's users
        // are the union of what remains: anna from part 1, carl and zed.
        QVERIFY(pack->var_Added.isEmpty());
        QCOMPARE(pack->var_Removed, (Nesting::KR_MAP_MANIFESTS{{d1, {{"B", {}}}}}));
        QCOMPARE(pack->var_Changed[d1].var_Orders.keys(), QStringList{"A"});
        QCOMPARE(pack->var_Changed[d1].var_Orders["A"].var_Parts.keys(), QStringList{"2"});
        QCOMPARE(pack->var_Changed[d1].var_Orders["A"].var_Users, (QStringList{"anna", "carl", "zed"}));

        // A date that disappears takes its orders along.
        std::unique_ptr<ActivityPack> cleared(func_BuildActivityPack(next, {}));
        // Compared with an empty snapshot, the date's remaining order A is listed as removed.
        QCOMPARE(cleared->var_Removed, (Nesting::KR_MAP_MANIFESTS{{d1, {{"A", {}}}}}));
    }
};

// No GUI objects are used here, so no GUI application object is needed.
QTEST_GUILESS_MAIN(tst_KR_ManifestSnapshot)
#include "tst_KR_ManifestSnapshot.moc"
