/*
 * Tests the slab-stock item classes by setting data on single cells and reading back the stored
 * values, the display text and the format roles. The stock cell adds two storage quantities into
 * one total, the size and combo cells turn a string into a double shown in the global display
 * units, and the GUI cell picks colour, font, icon and alignment from its column and value. The
 * unit and precision globals are changed by one test and set back to metric at 0.1 at its end.
 */
#include "KR_Item_SlabStock_CBox.h"
#include "KR_Item_SlabStock_GUI.h"
#include "KR_Item_SlabStock_SizeGUI.h"
#include "KR_Item_SlabStock_StockGUI.h"
#include "KR_StockIcons.h"
#include "TQuenlow_NS.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QTest>

// The cells of the slab-stock model: stored values, marks and the GUI formats.
class tst_KR_Item_SlabStock : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every slot; guiQuantityFormats compares the cell icons with the static
    // icons of KR_Item_SlabStock_GUI.
    void initTestCase() { KR_StockIcons::set(); }

    // The storage quantities add up; storing the value itself clears them.
    void stockCell()
    {
        KR_Item_SlabStock_StockGUI cell;
        // Qt::UserRole + 4 and + 5 hold the two storage quantities; Qt::UserRole + 1 is their sum,
        // so 3 + 4 gives 7, which is also shown and listed per storage in the tooltip.
        cell.setData(3, Qt::UserRole + 4);
        cell.setData(4, Qt::UserRole + 5);
        QCOMPARE(cell.data(Qt::UserRole + 1), QVariant(7));
        QCOMPARE(cell.data(Qt::DisplayRole).toInt(), 7);
        QCOMPARE(cell.data(Qt::UserRole + 4), QVariant(3));
        QCOMPARE(cell.data(Qt::UserRole + 5), QVariant(4));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("Stock 1: 3\nStock 2: 4"));
        // Qt::UserRole + 2 is stored apart from the sum.
        cell.setData(1, Qt::UserRole + 2);
        QCOMPARE(cell.data(Qt::UserRole + 2), QVariant(1));

        // Writing the total directly stores 0, not 9, and zeroes both storage quantities.
        cell.setData(9, Qt::UserRole + 1);
        QCOMPARE(cell.data(Qt::UserRole + 1), QVariant(0));
        QCOMPARE(cell.data(Qt::UserRole + 4), QVariant(0));
        QCOMPARE(cell.data(Qt::UserRole + 5), QVariant(0));
        // The value given was 9: black, even though the value is now 0.
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        // A zero set through EditRole turns the text grey.
        cell.setData(0, Qt::EditRole);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    }

    // Sizes show in the display units, keep the double.
    void sizeAndComboCells_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<double>("precision");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("metric 0.1") << int(TQuenlow_NS::METRIC_MM) << 0.1 << 3050.0 << "3050.0";
        // At precision 1 the value 20.04 shows as "20".
        QTest::newRow("metric 1") << int(TQuenlow_NS::METRIC_MM) << 1.0 << 20.04 << "20";
        // 254 mm at inch display is 10 and is shown with an inch mark.
        QTest::newRow("inches") << int(TQuenlow_NS::IMPERIAL_INCHES) << 0.1 << 254.0 << "10\"";
    }
    void sizeAndComboCells()
    {
        QFETCH(int, display);
        QFETCH(double, precision);
        QFETCH(double, value);
        QFETCH(QString, text);
        TQuenlow_NS::var_UnitsDisplay = display;
        TQuenlow_NS::var_PrecisionSlabStock = precision;
        KR_Item_SlabStock_SizeGUI size;
        KR_Item_SlabStock_CBox combo;
        for (QStandardItem* cell : {static_cast<QStandardItem*>(&size), static_cast<QStandardItem*>(&combo)}) {
            // The value goes in as a string and must come back as a double.
            cell->setData(QString::number(value), Qt::UserRole + 1);
            QCOMPARE(cell->data(Qt::DisplayRole).toString(), text);
            QCOMPARE(cell->data(Qt::UserRole + 1).userType(), int(QMetaType::Double));
            QCOMPARE(cell->data(Qt::UserRole + 1).toDouble(), value);
        }
        QCOMPARE(size.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        // Restores the defaults that the other tests rely on.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        TQuenlow_NS::var_PrecisionSlabStock = 0.1;
    }

    void guiQuantityFormats_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Indexes into the expected[] array in guiQuantityFormats.
        QTest::addColumn<int>("icon"); // 0 none, 1 zero, 2 negative, 3 low
        QTest::addColumn<int>("alignment");
        const int right = int(Qt::AlignRight);
        // Column 10 is the quantity: 0 or less is red with the zero or negative icon, 1 to 5 is
        // dark cyan with the low icon, and both stay italic; at 6 it turns dark green, upright and
        // without an icon, and all of these are bold.
        QTest::newRow("qty 0") << 10 << 0 << QColor(Qt::red) << true << true << 1 << right;
        QTest::newRow("qty -1") << 10 << -1 << QColor(Qt::red) << true << true << 2 << right;
        QTest::newRow("qty 1") << 10 << 1 << QColor(Qt::darkCyan) << true << true << 3 << right;
        QTest::newRow("qty 5") << 10 << 5 << QColor(Qt::darkCyan) << true << true << 3 << right;
        QTest::newRow("qty 6") << 10 << 6 << QColor(Qt::darkGreen) << true << false << 0 << right;
        // Column 9 is the reserved amount: zero is grey and centred, any other value tested is
        // blue and right aligned, and neither is bold.
        QTest::newRow("res 0") << 9 << 0 << QColor(Qt::gray) << false << false << 0 << int(Qt::AlignHCenter);
        QTest::newRow("res 2") << 9 << 2 << QColor(Qt::blue) << false << false << 0 << right;
    }
    void guiQuantityFormats()
    {
        QFETCH(int, column);
        QFETCH(int, value);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, icon);
        QFETCH(int, alignment);
        KR_Item_SlabStock_GUI cell(column);
        // Setting a negative value first checks that each later set clears the earlier font,
        // colour and icon.
        cell.setData(-3, Qt::UserRole + 1); // a format before: italic, red, an icon
        cell.setData(value, Qt::UserRole + 1);
        QCOMPARE(cell.data(Qt::UserRole + 1).toInt(), value);
        QCOMPARE(cell.data(Qt::DisplayRole).toInt(), value);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), colour);
        const QFont font = cell.data(Qt::FontRole).value<QFont>();
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), alignment);
        const QIcon shown = cell.data(Qt::DecorationRole).value<QIcon>();
        const QIcon expected[] = {QIcon(), KR_Item_SlabStock_GUI::var_IconStockZero,
                                  KR_Item_SlabStock_GUI::var_IconStockNegative, KR_Item_SlabStock_GUI::var_IconStockLow};
        // Icons are compared by cache key; a null icon also passes when no icon is expected.
        QCOMPARE(shown.cacheKey() == expected[icon].cacheKey() || (shown.isNull() && icon == 0), true);
    }
};

QTEST_MAIN(tst_KR_Item_SlabStock)
#include "tst_KR_Item_SlabStock.moc"
