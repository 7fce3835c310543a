// The demo plant's returned nesting: the slab folders that scripts/demo-network.sh
// leaves in the local standing programs are new to the demo database, read
// whole, and every label they carry goes to a part of the demo that is still
// to be nested (production parts, a strip set, a stock part).
#include "KR_DemoNetwork.h"
#include "KR_NestedLabelMatch.h"
#include "KR_NestedSlabs.h"
#include "KR_TestDb.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSizeF>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace
{
// Runs KR_NestedSlabs and KR_NestedLabelMatch against a test database opened under kConnection and
// the folders that KR_DemoNetwork writes. initTestCase works out, once, the production parts,
// strip groups and stock variants the demo still has to nest, together with every SKU to scan. The
// slots then scan the standing-programs folder, run the label assignment steps in a fixed order,
// and balance the slabs those steps keep. Every query goes through func_Rows on the named
// connection, with func_Value and func_Setting as narrower wrappers.
const QString kConnection = QStringLiteral("NestingDemo");

// Values are bound in order to the ? placeholders, and a failed prepare or exec returns no rows,
// so a bad query looks the same as an empty result.
QList<QVariantList> func_Rows(const QString& pSql, const QVariantList& pValues = {})
{
    QList<QVariantList> rows;
    QSqlQuery query(QSqlDatabase::database(kConnection));
    if (!query.prepare(pSql))
        return rows;
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    if (!query.exec())
        return rows;
    while (query.next())
    {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

QVariant func_Value(const QString& pSql, const QVariantList& pValues = {})
{
    const QList<QVariantList> rows = func_Rows(pSql, pValues);
    // Gives an invalid QVariant when there are no rows, which callers turn into 0 or -1.
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

double func_Setting(const QString& pKey)
{
    // A missing key reads as 0.0.
    return func_Value(QStringLiteral("SELECT `value` FROM module_settings WHERE `key` = ?"), {pKey}).toDouble();
}
} // namespace

class tst_KR_NestingDemo : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    QString var_Standing;
    QList<KR_NestedLabelMatch::PartRow> var_Parts;
    QList<KR_NestedLabelMatch::StripGroup> var_Groups;
    QList<KR_NestedLabelMatch::StockRow> var_Stock;
    QStringList var_SKUs;

    // A scanner set up as the page sets it, from the demo's settings and slab stock.
    void func_Setup(KR_NestedSlabs* pSlabs) const
    {
        // Kerfs, blade and separator come from module_settings, as the page sets them.
        KR_NestedSlabs::Settings& s = pSlabs->var_Settings;
        s.var_KerfLeft = func_Setting(QStringLiteral("NESTING/SLAB_KERF/Left"));
        s.var_KerfTop = func_Setting(QStringLiteral("NESTING/SLAB_KERF/Top"));
        s.var_KerfRight = func_Setting(QStringLiteral("NESTING/SLAB_KERF/Right"));
        s.var_KerfBottom = func_Setting(QStringLiteral("NESTING/SLAB_KERF/Bottom"));
        s.var_SawBlade = func_Setting(QStringLiteral("NESTING/SawBladeThickness"));
        s.var_Separator = func_Value(QStringLiteral("SELECT `value` FROM module_settings WHERE `key` = 'PROMETEC_CSV/Separator'")).toString();
        const double margin = func_Setting(QStringLiteral("DXF/SlabMaxLenght"));
        // Usable length is the slab's lenght minus the DXF/SlabMaxLenght setting; an SKU without a
        // slabs row gets the -1 unknown mark.
        pSlabs->var_UsableLength = [margin](const QString& pSKU) {
            const QVariant length = func_Value(QStringLiteral("SELECT lenght FROM slabs WHERE sku = ?"), {pSKU});
            return length.isValid() ? length.toDouble() - margin : -1.0;
        };
        // An SKU without a slabs row reads as thickness 0.
        pSlabs->var_Thickness = [](const QString& pSKU) {
            return func_Value(QStringLiteral("SELECT thickness FROM slabs WHERE sku = ?"), {pSKU}).toDouble();
        };
        // The real database check is used, so slabs already recorded in the demo database would be
        // dropped.
        pSlabs->var_Check = KR_NestedSlabs::func_DatabaseCheck(kConnection, KR_TestDb::schema());
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        // Any open failure message is shown in the test output.
        QVERIFY2(KR_TestDb::open(kConnection, KR_TestDb::schema(), &error).isOpen(), qPrintable(error));

        const QString network = var_Dir.filePath(QStringLiteral("net"));
        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        // write returns an error text, which is empty on success.
        const QString demoFailed = KR_DemoNetwork::write(network, ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));
        const QSettings settings(ini, QSettings::IniFormat);
        // The standing-programs path is the NestingData folder joined with the StandingPrograms
        // path, both read from the ini just written.
        var_Standing = QStringLiteral("%1/%2").arg(settings.value(QStringLiteral("MODE_NESTING/Folder/Local/NestingData")).toString(),
                                                   settings.value(QStringLiteral("MODE_NESTING/Folder/Local/StandingPrograms")).toString());
        QVERIFY2(QFileInfo(var_Standing).isDir(), qPrintable(var_Standing));

        // The parts the demo still has to nest: on its three manifest days,
        // not on a real slab, in orders that may be reserved for nesting, of
        // the types the page lists, with a drawing the page can load.
        // Upstands go to strip groups, one group per SKU and width, one strip
        // set per manifest and order.
        const QList<QVariantList> parts = func_Rows(QStringLiteral(
            "SELECT o.manifest, o.`order`, p.part, p.sku, p.lenght, p.width, t.is_upstand, "
            "t.is_standard_upstand OR t.is_mini_maxi_upstand "
            "FROM order_parts p JOIN orders o ON o.id = p.order_id JOIN part_types t ON t.name = p.type "
            "WHERE o.manifest BETWEEN CURDATE() - INTERVAL 1 DAY AND CURDATE() + INTERVAL 1 DAY "
            "AND o.removed = 0 AND p.removed = 0 AND o.status NOT IN ('DISPATCHED', 'PRODUCED') "
            "AND NOT EXISTS (SELECT 1 FROM nested_parts n WHERE n.part_id = p.id AND n.slab_ref <> 'NOT NESTED') "
            "ORDER BY o.manifest, o.`order`, p.part"));
        QVERIFY(!parts.isEmpty());
        // A part counts as drawn when dd-MM-yyyy/Order/Order.Part.dxf exists under the orders
        // folder or its backup.
        const auto drawn = [&settings](const QDate& pDate, const QString& pOrder, const QString& pPart) {
            const QString relative = QStringLiteral("%1/%2/%2.%3.dxf").arg(pDate.toString(QStringLiteral("dd-MM-yyyy")), pOrder, pPart);
            for (const char* root : {"NETWORK/Folder/Orders", "NETWORK/Folder/OrdersBackup"})
                if (QFileInfo::exists(settings.value(QLatin1String(root)).toString() + QLatin1Char('/') + relative))
                    return true;
            return false;
        };
        for (const QVariantList& part : parts)
        {
            const QDate date = part.at(0).toDate();
            const QString sku = part.at(3).toString();
            // The SKU is collected before any filter, so SKUs of skipped parts are still scanned.
            var_SKUs << sku;
            if (!drawn(date, part.at(1).toString(), part.at(2).toString()))
                continue;
            // Upstands that are neither standard nor mini-maxi are left out entirely.
            if (part.at(6).toBool() && !part.at(7).toBool())
                continue;
            if (!part.at(6).toBool())
            {
                var_Parts << KR_NestedLabelMatch::PartRow{date, part.at(1).toString(), part.at(2).toString(), sku,
                                                          part.at(4).toDouble(), part.at(5).toDouble()};
                continue;
            }
            // One group per SKU and width; a new group gets a 1-based id from the current count
            // and takes its length from its first part.
            auto group = std::find_if(var_Groups.begin(), var_Groups.end(), [&](const auto& pGroup) {
                return pGroup.var_SKU == sku && pGroup.var_Width == part.at(5).toDouble();
            });
            if (group == var_Groups.end())
                group = var_Groups.insert(var_Groups.end(), {int(var_Groups.size()) + 1, sku, part.at(4).toDouble(),
                                                             part.at(5).toDouble(), {}});
            // A new strip set starts whenever the date or order differs from the last set, which
            // gives one set per manifest and order only because the query sorts by manifest, then
            // order.
            if (group->var_Sets.isEmpty() || group->var_Sets.last().var_Date != date
                || group->var_Sets.last().var_Order != part.at(1).toString())
                group->var_Sets << KR_NestedLabelMatch::StripSet{date, part.at(1).toString(), {}};
            group->var_Sets.last().var_Parts << part.at(2).toString();
        }
        QVERIFY(!var_Groups.isEmpty());
        // Stock variants are matched by group and part, and their SKUs are also scanned.
        for (const QVariantList& row : func_Rows(QStringLiteral(
                 "SELECT group_name, part, sku, lenght, width FROM stock_part_variants ORDER BY group_name, part, sku")))
        {
            var_Stock << KR_NestedLabelMatch::StockRow{row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                                                       row.at(3).toDouble(), row.at(4).toDouble()};
            var_SKUs << row.at(2).toString();
        }
        // Parts often share SKUs, so duplicates are removed before the list is used as a folder
        // filter.
        var_SKUs.removeDuplicates();
    }

    // Each returned slab is new to the demo database and read whole: the
    // slab's size from its label list, the stock's thickness, its program.
    void scan_data()
    {
        QTest::addColumn<QString>("slab");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("labels");

        QTest::newRow("worktop and strip set") << "QZWHT30_0001" << QSizeF(3050, 1440) << 2;
        QTest::newRow("worktop and stock part") << "QZCAL20_0002" << QSizeF(3200, 1600) << 2;
        QTest::newRow("part back from NOT NESTED") << "CSBEI12_0001" << QSizeF(3200, 1600) << 1;
    }

    void scan()
    {
        QFETCH(QString, slab);
        QFETCH(QSizeF, size);
        QFETCH(int, labels);

        KR_NestedSlabs slabs;
        func_Setup(&slabs);
        KR_NestedSlabs::SlabLabels map;
        // Scans with every SKU gathered in initTestCase, so each demo folder passes the filter.
        slabs.func_AnalizeSlabs(var_Standing, var_SKUs, &map);
        QVERIFY2(slabs.var_Skipped.isEmpty(), qPrintable(slabs.func_SkippedText()));
        QVERIFY(slabs.var_CheckError.isEmpty());
        // Every folder the nesting program left is read.
        QCOMPARE(slabs.var_SlabData.keys(),
                 QDir(var_Standing).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));

        const QVariantList record = slabs.var_SlabData.value(slab);
        QCOMPARE(record.size(), int(KR_NestedSlabs::SLAB_KEYS));
        // The slab's SKU is the text before the first underscore, for example QZWHT30 from
        // QZWHT30_0001.
        const QString sku = slab.section(QLatin1Char('_'), 0, 0);
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_SKU).toString(), sku);
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_SIZE).toSizeF(), size);
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_THICKNESS).toDouble(),
                 func_Value(QStringLiteral("SELECT thickness FROM slabs WHERE sku = ?"), {sku}).toDouble());
        // The saw program is kept as it stands and its cuts count in the machining loss.
        QFile program(QStringLiteral("%1/%2/%2.pgm").arg(var_Standing, slab));
        QVERIFY(program.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(record.at(KR_NestedSlabs::SLAB_PROGRAM).toByteArray(), program.readAll());
        // Assumes a 30 margin on every side: for 3050 x 1440 the total is 4,392,000 and the inner
        // 2990 x 1380 is 4,126,200, so the border is 265,800, and machining must exceed that plus
        // a blade of 3.5 x 1000.
        const double border = size.width() * size.height() - (size.width() - 60) * (size.height() - 60);
        QVERIFY(record.at(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble() > border + 3.5 * 1000);
        int count = 0;
        // Each label name holds one entry per row carrying that name, so the sizes add up to the
        // slab's label count.
        for (const auto& names : map.value(sku).value(slab))
            count += names.size();
        QCOMPARE(count, labels);
    }

    // Every label of the returned nesting goes to a listed demo part; the
    // slabs all keep parts and balance to their total area.
    void everyLabelMatched()
    {
        KR_NestedSlabs slabs;
        func_Setup(&slabs);
        KR_NestedSlabs::SlabLabels labels;
        slabs.func_AnalizeSlabs(var_Standing, var_SKUs, &labels);
        // One record is expected for each of the three demo slab folders.
        QCOMPARE(slabs.var_SlabData.size(), 3);

        KR_NestedLabelMatch match(&slabs.var_SlabData);
        // Returns every SKU sharing the colour of pSKU, including pSKU itself.
        match.var_SameColour = [](const QString& pSKU) {
            QStringList skus;
            for (const QVariantList& row : func_Rows(QStringLiteral(
                     "SELECT b.sku FROM slabs a JOIN slabs b ON b.colour_id = a.colour_id WHERE a.sku = ? ORDER BY b.sku"),
                     {pSKU}))
                skus << row.at(0).toString();
            return skus;
        };
        KR_MAP_NESTEDPARTS placements;
        KR_MAP_NESTEDSTOCK stock;
        // The steps run in this order: extra upstands, production parts, strips, then stock parts;
        // the slab IDs each step returns are appended to kept.
        QStringList kept = match.func_ExtraUpstandSlabs(labels, true, {});
        kept << match.func_AssignProductionParts(&labels, &placements, var_Parts);
        kept << match.func_AssignStrips(&labels, &placements, var_Groups);
        kept << match.func_AssignStockParts(&labels, &stock, var_Stock);
        QStringList unmatched;
        // The check below treats any label name still left in the map as unmatched and reports it
        // as slab:names.
        for (auto sku = labels.cbegin(); sku != labels.cend(); ++sku)
            for (auto slab = sku->cbegin(); slab != sku->cend(); ++slab)
                unmatched << slab.key() + QLatin1Char(':') + QStringList(slab->keys()).join(QLatin1Char(','));
        QVERIFY2(unmatched.isEmpty(), qPrintable(unmatched.join(' ')));

        // Every production part and every strip part found its slab.
        for (const auto& part : std::as_const(var_Parts))
            QVERIFY2(!placements.value(part.var_Date).value(part.var_Order).value(part.var_Part).isEmpty(),
                     qPrintable(part.var_Order + '_' + part.var_Part));
        // Every strip set of the demo is expected on the one slab that carries the strip labels.
        for (const auto& group : std::as_const(var_Groups))
            for (const auto& set : group.var_Sets)
                for (const QString& part : set.var_Parts)
                    QCOMPARE(placements.value(set.var_Date).value(set.var_Order).value(part).keys(),
                             QStringList{QStringLiteral("QZWHT30_0001")});
        // Only the chopping board group receives stock, with CB400 on QZCAL20_0002.
        QCOMPARE(stock.keys(), QStringList{QStringLiteral("CHOPPING BOARDS")});
        QCOMPARE(stock.value(QStringLiteral("CHOPPING BOARDS")).value(QStringLiteral("CB400")).keys(),
                 QStringList{QStringLiteral("QZCAL20_0002")});

        // kept may name a slab more than once; all three must still survive balancing.
        slabs.func_Balance(kept);
        QVERIFY2(slabs.var_Skipped.isEmpty(), qPrintable(slabs.func_SkippedText()));
        QCOMPARE(slabs.var_SlabData.size(), 3);
        for (auto it = slabs.var_SlabData.cbegin(); it != slabs.var_SlabData.cend(); ++it)
        {
            const QVariantList& record = it.value();
            const double total = record.at(KR_NestedSlabs::SLAB_AREA_TOTAL).toDouble();
            const double used = record.at(KR_NestedSlabs::SLAB_AREA_USED).toDouble();
            const double scrap = record.at(KR_NestedSlabs::SLAB_AREA_SCRAP).toDouble();
            QVERIFY2(used > 0 && scrap > 0, qPrintable(it.key()));
            // After balancing, used, machining and scrap add up exactly to the slab's total area.
            QCOMPARE(used + record.at(KR_NestedSlabs::SLAB_AREA_MACHINING).toDouble() + scrap, total);
            // Each kept slab must carry at least one date from its matched parts.
            QVERIFY2(!record.at(KR_NestedSlabs::SLAB_DATES).toStringList().isEmpty(), qPrintable(it.key()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_KR_NestingDemo)
#include "tst_KR_NestingDemo.moc"
