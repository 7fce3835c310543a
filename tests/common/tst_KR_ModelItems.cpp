/*
 * Exercises the proxy model and the table cell items directly, without a view. The proxy tests
 * cover row numbering in the vertical header, stored filters and when they are re-applied. The
 * item tests cover the roles a base item derives from one stored value, which writes emit
 * dataChanged, and how date and size items format their value. The size item reads the global unit
 * and precision settings each time it is asked, so cleanup puts them back after every test
 * function.
 */
#include "KR_Item_Base.h"
#include "KR_Item_Date.h"
#include "KR_Item_Size.h"
#include "KR_ProxyModel.h"
#include "TQuenlow_NS.h"

#include <QColor>
#include <QDate>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

// The base proxy and the table cells, without a view.
class tst_KR_ModelItems : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Restores the values sizeItem changes, so later tests start from millimetres and a
        // precision of 0.1.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        TQuenlow_NS::var_PrecisionOrder = 0.1;
    }

    // Rows are numbered 1, 2, 3 in view order, after sorting and filtering too.
    void verticalHeaderNumbersRowsInViewOrder()
    {
        QStandardItemModel source;
        for (const char* name : {"Cill", "Worktop", "Upstand", "Worktop 2"})
            source.appendRow(new QStandardItem(QString::fromLatin1(name)));
        source.setHeaderData(0, Qt::Horizontal, QStringLiteral("NAME"));
        KR_ProxyModel proxy;
        proxy.setSourceModel(&source);
        // Sorting by name in descending order puts "Worktop 2", source row 3, first.
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("Worktop 2"));
        // Header numbers are view positions plus one, not source rows.
        for (int row = 0; row < 4; ++row)
            QCOMPARE(proxy.headerData(row, Qt::Vertical).toInt(), row + 1);
        // The built-in fixed-string filter keeps "Worktop" and "Worktop 2", which are numbered 1
        // and 2 again.
        proxy.setFilterFixedString(QStringLiteral("Work"));
        QCOMPARE(proxy.rowCount(), 2);
        QCOMPARE(proxy.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(proxy.headerData(1, Qt::Vertical).toInt(), 2);
        // Horizontal headers pass through from the source; the vertical numbers appear only for
        // the display role.
        QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        QVERIFY(!proxy.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    }

    void filtersAreOnlyStored()
    {
        QStandardItemModel source;
        source.appendRow(new QStandardItem(QStringLiteral("a")));
        KR_ProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.var_FilterActive, false);
        // With no filter stored there is nothing to replace, so setting the first filter adds
        // nothing.
        proxy.func_SetFirstFilter({QStringLiteral("x")});
        QVERIFY(proxy.var_Filters.isEmpty());
        proxy.func_SetFilter(3, {QStringLiteral("b")});
        proxy.func_SetFilter(1, {QStringLiteral("c")});
        // The same key again replaces its list instead of adding a second entry.
        proxy.func_SetFilter(3, {QStringLiteral("d")});
        // The entry replaced is key 1, the smaller key, even though key 3 was stored first.
        proxy.func_SetFirstFilter({QStringLiteral("e"), QStringLiteral("f")});
        QCOMPARE(proxy.var_Filters.value(1), (QStringList{"e", "f"}));
        QCOMPARE(proxy.var_Filters.value(3), QStringList{"d"});
        // Storing filters never turns filtering on.
        QCOMPARE(proxy.var_FilterActive, false);
        proxy.func_RemoveFilter(1);
        QCOMPARE(proxy.var_Filters.keys(), QList<int>{3});
    }

    // func_UpdateFilter re-filters only while the filter is on.
    void updateFilterNeedsTheSwitch()
    {
        struct CountingProxy : KR_ProxyModel
        {
            mutable int var_Calls = 0;
            // Counts every row test, so the test can see whether filtering ran again.
            bool filterAcceptsRow(int, const QModelIndex&) const override
            {
                ++var_Calls;
                return true;
            }
        };
        QStandardItemModel source;
        source.appendRow(new QStandardItem(QStringLiteral("a")));
        CountingProxy proxy;
        proxy.setSourceModel(&source);
        // rowCount makes the proxy filter once; the counter is reset after that.
        QCOMPARE(proxy.rowCount(), 1);
        proxy.var_Calls = 0;
        proxy.func_UpdateFilter();
        QCOMPARE(proxy.rowCount(), 1);
        // While var_FilterActive is false, func_UpdateFilter does not run the row filter.
        QCOMPARE(proxy.var_Calls, 0);
        proxy.var_FilterActive = true;
        proxy.func_UpdateFilter();
        QCOMPARE(proxy.rowCount(), 1);
        QVERIFY(proxy.var_Calls > 0);
    }

    void baseItemRoles_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("display");
        QTest::addColumn<QStringList>("boxes");
        // A list is shown joined with commas and becomes one box per element.
        QTest::newRow("list") << QVariant(QStringList{"A", "B"}) << QVariant(QStringLiteral("A,B"))
                              << QStringList{"A", "B"};
        QTest::newRow("text") << QVariant(QStringLiteral("Upstand")) << QVariant(QStringLiteral("Upstand"))
                              << QStringList{"Upstand"};
        QTest::newRow("number") << QVariant(12.5) << QVariant(12.5) << QStringList{"12.5"};
        // A date keeps the QDate in the display role but shows as day-month-year in the boxes; an
        // invalid date shows as zeros.
        QTest::newRow("valid date") << QVariant(QDate(2024, 3, 5)) << QVariant(QDate(2024, 3, 5))
                                    << QStringList{"05-03-2024"};
        QTest::newRow("invalid date") << QVariant(QDate()) << QVariant(QDate()) << QStringList{"00-00-0000"};
        // No value still gives one empty box.
        QTest::newRow("invalid") << QVariant() << QVariant() << QStringList{""};
    }
    void baseItemRoles()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, display);
        QFETCH(QStringList, boxes);
        KR_Item_Base item;
        QVERIFY(!item.isEditable());
        // 0x81 is Qt::AlignLeft | Qt::AlignVCenter.
        QCOMPARE(item.data(Qt::TextAlignmentRole).toInt(), 0x81);
        item.setData(value, Qt::DisplayRole);
        QCOMPARE(item.data(Qt::DisplayRole), display);
        QCOMPARE(item.data(Qt::EditRole), display);
        // UserRole and UserRole + 1 both return the value exactly as it was stored.
        QCOMPARE(item.data(Qt::UserRole), value);
        QCOMPARE(item.data(Qt::UserRole + 1), value);
        QCOMPARE(item.data(Qt::UserRole + 2).toStringList(), boxes);
        const QVariantList colours = item.data(Qt::UserRole + 3).toList();
        // One colour per box, each an invalid QColor, so no box carries its own colour.
        QCOMPARE(colours.size(), boxes.size());
        for (const QVariant& colour : colours)
            QVERIFY(!colour.value<QColor>().isValid());
        // The stretch index points at the last box and is a qint64: 1 for two boxes, 0 for one.
        QCOMPARE(item.data(Qt::UserRole + 4), QVariant(qint64(boxes.size() - 1)));
    }

    // Display, edit and user role write the value without telling the model.
    void settingTheValueIsSilent()
    {
        QStandardItemModel model;
        auto* item = new KR_Item_Base();
        model.appendRow(item);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        item->setData(QStringLiteral("a"), Qt::EditRole);
        item->setData(QStringLiteral("b"), Qt::UserRole);
        // Writes to EditRole and UserRole replace var_Value without dataChanged; the later "b"
        // wins.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(item->var_Value.toString(), QStringLiteral("b"));
        // Other roles go through the normal item path, which does notify the model.
        item->setData(QStringLiteral("tip"), Qt::ToolTipRole);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(item->data(Qt::ToolTipRole).toString(), QStringLiteral("tip"));
    }

    void dateItem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 March 2024") << QVariant(QDate(2024, 3, 5)) << "05-03-2024";
        QTest::newRow("null date") << QVariant(QDate()) << "00-00-0000";
        QTest::newRow("no value") << QVariant() << "00-00-0000";
        // A value that is not a date shows as zeros, yet UserRole still returns it unchanged.
        QTest::newRow("not a date") << QVariant(QStringLiteral("soon")) << "00-00-0000";
    }
    void dateItem()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        KR_Item_Date item;
        item.setData(value, Qt::UserRole);
        QCOMPARE(item.data(Qt::DisplayRole).toString(), text);
        QCOMPARE(item.data(Qt::EditRole).toString(), text);
        QCOMPARE(item.data(Qt::UserRole), value);
    }

    void sizeItem()
    {
        KR_Item_Size item;
        // 0x82 is Qt::AlignRight | Qt::AlignVCenter.
        QCOMPARE(item.data(Qt::TextAlignmentRole).toInt(), 0x82);
        QCOMPARE(item.data(Qt::UserRole), QVariant(0.0));
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("0.0"));
        item.setData(774.7, Qt::UserRole);
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("774.7"));
        // Precision 1 rounds 774.7 to 775.
        TQuenlow_NS::var_PrecisionOrder = 1;
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("775"));
        // 774.7 mm is 774.7 / 25.4 = 30.5 inches, shown as 2 feet 6 1/2 inches.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::IMPERIAL_FEET;
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QStringLiteral("2' 6 1/2\""));
        QCOMPARE(item.data(Qt::UserRole).toDouble(), 774.7);
        // The stored value and the box text stay in millimetres whatever the display units.
        QCOMPARE(item.data(Qt::UserRole + 2).toStringList(), QStringList{"774.7"});
    }
};

// The GUI-less main is enough here because nothing is painted.
QTEST_GUILESS_MAIN(tst_KR_ModelItems)
#include "tst_KR_ModelItems.moc"
