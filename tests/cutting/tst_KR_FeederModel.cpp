// The feeder model's cells, proxies and sorting; the standing programs'
// cells and proxy; the counter texts.

#include "KR_Item_StdPrg.h"
#include "KR_Item_StdPrg_Manifests.h"
#include "KR_Model_Feeder.h"
#include "KR_ProxyModel_Feeder.h"
#include "KR_ProxyModel_StdPrograms.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "TQuenlow_Cutting.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

class tst_KR_FeederModel : public QObject
{
    Q_OBJECT

private:
    // Collects the name of each row from the UserRole data of column 0 rather than the display
    // text, so the same helper reads both the source model and any proxy in row order.
    static QStringList column0(const QAbstractItemModel* pModel)
    {
        QStringList names;
        for (int row = 0; row < pModel->rowCount(); ++row)
            names.append(pModel->index(row, 0).data(Qt::UserRole).toString());
        return names;
    }

private slots:
    // Only the exact text "RELEASED" counts as released; case, trailing blanks and the empty text
    // all fall to the blocked value 1.
    void statusCell_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("released") << "RELEASED" << 0 << "RELEASED";
        QTest::newRow("lower case") << "released" << 1 << "BLOCKED";
        QTest::newRow("blocked") << "BLOCKED" << 1 << "BLOCKED";
        QTest::newRow("empty") << "" << 1 << "BLOCKED";
        QTest::newRow("blank") << "RELEASED " << 1 << "BLOCKED";
    }
    // The status column holds its state in UserRole as 0 or 1, shows no display text, and carries
    // a one-entry text list and a colour list for painting.
    void statusCell()
    {
        QFETCH(QString, status);
        QFETCH(int, value);
        QFETCH(QString, text);
        KR_Model_Feeder model;
        // Arguments run name, line id, status, a number, a flag and the comma-separated dates;
        // only the status matters in this test.
        model.func_AppendProgram(QStringLiteral("P1"), QStringLiteral("0"), status, 1, false, QString());
        const QModelIndex cell = model.index(0, 1);
        QCOMPARE(cell.data(Qt::UserRole).toInt(), value);
        // The status is painted from the UserRole+2 and UserRole+3 data, so DisplayRole stays
        // empty.
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(cell.data(Qt::UserRole + 2).toStringList(), QStringList{text});
        const QColor colour = cell.data(Qt::UserRole + 3).toList().value(0).value<QColor>();
        // Value 0 maps to dark green and 1 to red, taken from the first entry of the colour list.
        QCOMPARE(colour, QColor(value == 0 ? Qt::darkGreen : Qt::red));
    }

    // Dates are stored as yyyy-MM-dd pieces and shown as dd-MM-yyyy, sorted and with repeats
    // merged; a piece that is not a date shows as 00-00-0000 and sorts first.
    void manifestsCell_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("dates");
        // Three pieces with 05-03 twice give two shown dates, but the UserRole list still keeps
        // all three pieces.
        QTest::newRow("repeated, unordered") << "2024-03-05,2024-03-01,2024-03-05" << "01-03-2024, 05-03-2024" << 3;
        QTest::newRow("one not a date") << "2024-03-01,abc" << "00-00-0000, 01-03-2024" << 2;
        QTest::newRow("empty") << "" << "00-00-0000" << 1;
        // Both the empty piece and "x" collapse into one 00-00-0000, while the list counts three
        // pieces.
        QTest::newRow("empty piece") << "2024-03-01,,x" << "00-00-0000, 01-03-2024" << 3;
    }
    void manifestsCell()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, dates);
        KR_Model_Feeder model;
        model.func_AppendProgram(QStringLiteral("P1"), QStringLiteral("0"), QStringLiteral("RELEASED"), 1, false, stored);
        QCOMPARE(model.index(0, 2).data(Qt::DisplayRole).toString(), shown);
        // The UserRole list has one entry per stored piece, so an empty text still yields one
        // entry.
        QCOMPARE(model.index(0, 2).data(Qt::UserRole).toList().size(), dates);
    }

    // Checks where the remaining arguments land: the flag in UserRole+5, the number in UserRole+7,
    // the line id in column 3, and an icon on the name cell.
    void referenceCell()
    {
        KR_Model_Feeder model;
        model.func_AppendProgram(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("BLOCKED"), 7, true,
                                 QStringLiteral("2024-03-01"));
        QCOMPARE(model.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("P1"));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 5).toBool(), true);
        QCOMPARE(model.index(0, 0).data(Qt::UserRole + 7).toInt(), 7);
        // The icon is expected here with the flag set; this test does not check the unflagged
        // case.
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(model.index(0, 3).data(Qt::DisplayRole).toString(), QStringLiteral("2"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PROGRAM"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("LINE ID"));
        // The blocked constant must equal the value the status cell stores for anything other than
        // "RELEASED".
        QCOMPARE(KR_Model_Feeder::BLOCKED, 1);
    }

    // Which rows the heap and line proxies show: exact texts only.
    void lineFilters_data()
    {
        QTest::addColumn<QString>("lineId");
        QTest::addColumn<QStringList>("shown");
        // Line "0" is the heap, so both heap programs pass, in the order they were appended.
        QTest::newRow("heap") << "0" << QStringList{"H1", "H2"};
        QTest::newRow("line 3") << "3" << QStringList{"L3"};
        // Ids are matched as text: "03" picks only L03, and "3" never picks it.
        QTest::newRow("line 03") << "03" << QStringList{"L03"};
        QTest::newRow("line 10") << "10" << QStringList{};
        // An empty id matches only the program whose own id is empty, not every row.
        QTest::newRow("empty id") << "" << QStringList{"E"};
    }
    void lineFilters()
    {
        QFETCH(QString, lineId);
        QFETCH(QStringList, shown);
        KR_SqlQueryModel_Feeder model;
        KR_Model_Feeder* rows = model.func_GetFeederModel();
        // H2 is appended after L3 and L03, so the heap proxy has to skip rows in between and keep
        // the source order.
        const QList<QPair<QString, QString>> programs{{"H1", "0"}, {"L3", "3"}, {"L03", "03"}, {"H2", "0"}, {"E", ""}};
        for (const auto& program : programs)
            rows->func_AppendProgram(program.first, program.second, QStringLiteral("RELEASED"), 1, false, QString());
        KR_ProxyModel_Feeder* proxy = model.func_CreateLineProxy(lineId);
        QCOMPARE(column0(proxy), shown);
        // The heap proxy built by the model, index 1, must agree with a proxy created for line
        // "0".
        if (lineId == QLatin1String("0"))
            QCOMPARE(column0(model.func_GetProxy(1)), shown);
        // Another proxy of the same line is another object with the same rows.
        KR_ProxyModel_Feeder* again = model.func_CreateLineProxy(lineId);
        QVERIFY(again != proxy);
        QCOMPARE(column0(again), shown);
    }

    // Reworks first, then priority, then the reference; columns 1 and 2 by reworks, then their own value.
    void sorting()
    {
        KR_SqlQueryModel_Feeder model;
        KR_Model_Feeder* rows = model.func_GetFeederModel();
        rows->func_AppendProgram("B", "0", "RELEASED", 2, false, "2024-03-02");
        rows->func_AppendProgram("A", "0", "BLOCKED", 2, false, "2024-03-01");
        rows->func_AppendProgram("C", "0", "RELEASED", 1, false, "2024-03-03");
        rows->func_AppendProgram("Z", "0", "BLOCKED", 9, true, "2024-03-09");
        rows->func_AppendProgram("Y", "0", "RELEASED", 5, true, "2024-03-08");
        // Proxy 1 is the heap, and every program here is on line "0".
        KR_ProxyModel_Feeder* heap = static_cast<KR_ProxyModel_Feeder*>(model.func_GetProxy(1));
        // Y and Z carry the flag and come first, Y's 5 before Z's 9; then C with 1, then A and B,
        // both with 2, in name order.
        QCOMPARE(column0(heap), (QStringList{"Y", "Z", "C", "A", "B"}));
        heap->sort(1, Qt::AscendingOrder);
        // Sorting by status keeps the flagged Y and Z in front; among the rest the released C and
        // B come before the blocked A.
        QCOMPARE(column0(heap), (QStringList{"Y", "Z", "C", "B", "A"}));
    }

    // A reload rebuilds the rows; the proxies follow.
    void emptyReload()
    {
        KR_SqlQueryModel_Feeder model;
        model.func_GetFeederModel()->func_AppendProgram("A", "0", "RELEASED", 1, false, QString());
        // The spy listens on the base model's signal, which the feeder model emits around a
        // reload.
        QSignalSpy spy(&model, &KR_SqlQueryModel::signal_UpdateModel);
        // A default-constructed database is not open, so the query cannot run.
        QSqlDatabase none;
        QVERIFY(!model.func_SetQuery(none, QStringLiteral("SELECT 1")));
        // Even a failed query emits true when the reload starts and false when it ends, and the
        // old rows are gone afterwards.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(model.func_GetProxy(1)->rowCount(), 0);
    }

    void counterText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // A count of -1 stands for "reloading" and shows a dash, right-aligned in five places.
        QTest::newRow("reloading") << "Qty: %1" << qint64(-1) << "Qty:     -";
        QTest::newRow("seven") << "RELEASED: %1" << qint64(7) << "RELEASED:     7";
        // A number wider than five places is shown in full, with no cut.
        QTest::newRow("wide") << "Qty: %1" << qint64(123456) << "Qty: 123456";
        // Blanks at the front of the format are kept as they are.
        QTest::newRow("leading blanks") << "     Qty: %1" << qint64(-1) << "     Qty:     -";
    }
    void counterText()
    {
        QFETCH(QString, format);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(TQuenlow_NS::func_CounterText(format, count), text);
    }

    void standingManifests_data()
    {
        QTest::addColumn<QVariantList>("rows"); // date, order, reworks triples
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QStringList>("orders");
        const QDate d5(2024, 3, 5);
        const QDate d6(2024, 3, 6);
        // Each triple writes var_Manifests[date][order] = reworks; dates show ascending, a date
        // with a reworks sum above 0 gets "(sum)", so 05-03 sums Y's 2 and X's 0 to "(2)".
        QTest::newRow("reworks summed per date")
            << QVariantList{d6, "Z", 0, d5, "Y", 2, d5, "X", 0} << "05-03-2024 (2), 06-03-2024" << d5
            << QStringList{"X", "Y", "Z"};
        // With no dates the text is empty and the earliest date is an invalid QDate.
        QTest::newRow("no rows") << QVariantList{} << "" << QDate() << QStringList{};
        // The same order under two dates is listed once per date, so "X" appears twice.
        QTest::newRow("order under two dates") << QVariantList{d5, "X", 1, d6, "X", 0} << "05-03-2024 (1), 06-03-2024"
                                               << d5 << QStringList{"X", "X"};
    }
    void standingManifests()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, shown);
        QFETCH(QDate, earliest);
        QFETCH(QStringList, orders);
        KR_Item_StdPrg_Manifests item;
        // Stops at the last whole triple; an empty list adds nothing.
        for (int i = 0; i + 2 < rows.size(); i += 3)
            item.var_Manifests[rows.at(i).toDate()][rows.at(i + 1).toString()] = rows.at(i + 2).toInt();
        QCOMPARE(item.data(Qt::DisplayRole).toString(), shown);
        // UserRole+1 gives the earliest key of the map.
        QCOMPARE(item.data(Qt::UserRole + 1).toDate(), earliest);
        QStringList read;
        // Orders are read date by date and, within a date, in key order, which gives X, Y, Z for
        // the first case.
        for (const QVariant& order : item.data(Qt::UserRole + 3).toList())
            read.append(order.toString());
        QCOMPARE(read, orders);
        // DisplayRole is computed from the map, so setting it has no effect.
        item.setData(QStringLiteral("x"), Qt::DisplayRole);
        QCOMPARE(item.data(Qt::DisplayRole).toString(), shown);
    }

    // The name is written through UserRole+1 and read back as the display text.
    void standingItem()
    {
        KR_Item_StdPrg item;
        item.setData(QStringLiteral("A_1"), Qt::UserRole + 1);
        item.setData(QStringLiteral(" A "), Qt::UserRole + 2); // no slab stock loaded
        item.setData(3, Qt::UserRole + 6);
        // Setting UserRole+3 is ignored and it reads back as empty.
        item.setData(QStringLiteral("ignored"), Qt::UserRole + 3);
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("A_1"));
        // The stored text is trimmed, so " A " reads back as "A".
        QCOMPARE(item.data(Qt::UserRole + 2).toString(), QStringLiteral("A"));
        QCOMPARE(item.data(Qt::UserRole + 3).toString(), QString());
        // With no slab stock loaded, UserRole+5 reads as 0.0.
        QCOMPARE(item.data(Qt::UserRole + 5).toDouble(), 0.0);
        QCOMPARE(item.data(Qt::UserRole + 6).toInt(), 3);
        // The icon follows UserRole+6: it is present for 3 and gone again once the value is set
        // back to 0.
        QVERIFY(!item.data(Qt::DecorationRole).value<QIcon>().isNull());
        item.setData(0, Qt::UserRole + 6);
        QVERIFY(item.data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    // The filters of the standing programs: every set filter must pass;
    // thicknesses are compared at one precision.
    void standingFilters_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QDate>("manifest");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << "" << "" << "" << QDate() << "" << QStringList{"P1", "P2", "P3"};
        QTest::newRow("material") << "QUARTZ" << "" << "" << QDate() << "" << QStringList{"P1", "P2"};
        QTest::newRow("material, colour") << "QUARTZ" << "WHITE" << "" << QDate() << "" << QStringList{"P1"};
        // "12.7" matches only P2, and "12" matches P3 but not P2's 12.7, so the thickness is not
        // cut to a whole number.
        QTest::newRow("thickness 12.7") << "" << "" << "12.7" << QDate() << "" << QStringList{"P2"};
        QTest::newRow("thickness 20") << "" << "" << "20" << QDate() << "" << QStringList{"P1"};
        QTest::newRow("thickness 12") << "" << "" << "12" << QDate() << "" << QStringList{"P3"};
        QTest::newRow("manifest") << "" << "" << "" << QDate(2024, 3, 6) << "" << QStringList{"P2"};
        QTest::newRow("order") << "" << "" << "" << QDate() << "X" << QStringList{"P1"};
        // The order filter is case sensitive: "x" does not match order "X".
        QTest::newRow("order, case") << "" << "" << "" << QDate() << "x" << QStringList{};
    }
    void standingFilters()
    {
        QFETCH(QString, material);
        QFETCH(QString, colour);
        QFETCH(QString, thickness);
        QFETCH(QDate, manifest);
        QFETCH(QString, order);
        QFETCH(QStringList, shown);
        // Column 0 holds the program item and column 1 its dates item, which is where the proxy
        // looks for manifests and orders.
        QStandardItemModel model(0, 2);
        const auto add = [&model](const QString& pName, const QString& pMaterial, const QString& pColour,
                                  double pThickness, const QDate& pDate, const QString& pOrder) {
            auto* item = new KR_Item_StdPrg();
            item->setData(pName, Qt::UserRole + 1);
            item->var_Material = pMaterial;
            item->var_Colour = pColour;
            item->var_Thickness = pThickness;
            auto* dates = new KR_Item_StdPrg_Manifests();
            // P3 has no valid date, so its dates item stays empty and it can never pass a manifest
            // or order filter.
            if (pDate.isValid())
                dates->var_Manifests[pDate][pOrder] = 0;
            model.appendRow({item, dates});
        };
        add("P1", "QUARTZ", "WHITE", 20, QDate(2024, 3, 5), "X");
        add("P2", "QUARTZ", "GREY", 12.7, QDate(2024, 3, 6), "Y");
        add("P3", "CERAMIC", "WHITE", 12, QDate(), QString());
        KR_ProxyModel_StdPrograms proxy;
        proxy.setSourceModel(&model);
        proxy.var_Filter_Material = material;
        proxy.var_Filter_Colour = colour;
        proxy.var_Filter_Thickness = thickness;
        proxy.var_Filter_Manifest = manifest;
        proxy.var_Filter_Order = order;
        // The filters are plain fields, so the proxy has to be invalidated before it filters again
        // with the new values.
        proxy.invalidate();
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row)
            names.append(proxy.index(row, 0).data().toString());
        QCOMPARE(names, shown);
        // Row headers count from 1, not from 0.
        QCOMPARE(proxy.headerData(0, Qt::Vertical).toInt(), 1);
    }

    void standingSorting()
    {
        QStandardItemModel model(0, 2);
        const auto add = [&model](const QString& pName, int pReworks, const QDate& pDate) {
            auto* item = new KR_Item_StdPrg();
            item->setData(pName, Qt::UserRole + 1);
            item->setData(pReworks, Qt::UserRole + 6);
            auto* dates = new KR_Item_StdPrg_Manifests();
            if (pDate.isValid())
                dates->var_Manifests[pDate][QStringLiteral("O")] = 0;
            model.appendRow({item, dates});
        };
        add("A", 0, QDate(2024, 3, 2));
        add("B", 3, QDate(2024, 3, 1));
        add("C", 0, QDate());
        add("D", 1, QDate(2024, 3, 3));
        KR_ProxyModel_StdPrograms proxy;
        proxy.setSourceModel(&model);
        const auto names = [&proxy]() {
            QStringList list;
            for (int row = 0; row < proxy.rowCount(); ++row)
                list.append(proxy.index(row, 0).data().toString());
            return list;
        };
        // Column 0 sorts by reworks, high first, then by name: B 3, D 1, then A and C, both 0.
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(names(), (QStringList{"B", "D", "A", "C"}));
        // Column 1 sorts by the earliest date, with the row that has no date first: C, then 03-01,
        // 03-02 and 03-03.
        proxy.sort(1, Qt::AscendingOrder);
        QCOMPARE(names(), (QStringList{"C", "B", "A", "D"}));
    }
};

// Builds a main function that runs every private slot of this class as a test.
QTEST_MAIN(tst_KR_FeederModel)
#include "tst_KR_FeederModel.moc"
