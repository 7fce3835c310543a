/*
 * Checks the slab table model with no database: each of its twelve columns must give the same
 * flags and the same value for every listed role as a row of slab cell objects built from the same
 * Slab values. It checks this for the server cells and for the GUI cells. cells() builds that
 * reference row, and compareRoles() reads model and cells side by side. rolesAsTheCells() repeats
 * the comparison after values are written into both alike. The other slots check that a rewritten
 * row reports only its changed cells in one span, the table's shape and headers, and a stock proxy
 * that follows whichever slab model it is given.
 */
#include "KR_Item_SlabSKU.h"
#include "KR_Item_SlabStock_GUI.h"
#include "KR_Item_SlabStock_SizeGUI.h"
#include "KR_Item_SlabStock_StockGUI.h"
#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel_SlabStock.h"
#include "KR_StockIcons.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets Slab travel as a QTest data column in rolesAsTheCells_data.
Q_DECLARE_METATYPE(KR_Model_SlabStock::Slab)

// The slab model without a database: every role of every column answers as
// the slab cell classes answer for the same values, on the server and in the
// GUI programs, also after values are stored from outside.
class tst_KR_Model_SlabStock : public QObject
{
    Q_OBJECT

    using Cells = std::vector<std::unique_ptr<QStandardItem>>;

    // The twelve cells of a row as the cell classes hold it after a fill.
    static Cells cells(bool pGui, const KR_Model_SlabStock::Slab& pSlab)
    {
        // Cells are pushed in column order, so index i of the returned vector is model column i;
        // compareRoles depends on that through at().
        Cells row;
        const auto text = [&](QStandardItem* pCell, const QString& pValue) {
            pCell->setData(pValue, KR_Item_SlabBase::ROLE_VALUE);
            row.emplace_back(pCell);
        };
        const auto number = [&](QStandardItem* pCell, const QVariant& pValue) {
            pCell->setData(0, KR_Item_SlabBase::ROLE_VALUE);
            pCell->setData(pValue, KR_Item_SlabBase::ROLE_VALUE);
            row.emplace_back(pCell);
        };
        text(new SlabStock::KR_Item_SlabSKU(), pSlab.var_Sku);
        for (const QString& value : {pSlab.var_Material, pSlab.var_Colour, pSlab.var_Code, pSlab.var_Template})
            text(new SlabStock::KR_Item_SlabDublicate(), value);
        // Length, width and thickness become columns 5 to 7, each a size cell of the program kind.
        for (double value : {pSlab.var_Lenght, pSlab.var_Width, pSlab.var_Thickness})
            number(pGui ? new KR_Item_SlabStock_SizeGUI() : new KR_Item_SlabStock_SizeCLI(), value);
        // The stock column is a single cell holding both stock values, each in its own role,
        // rather than one cell per stock.
        auto* stock = pGui ? new KR_Item_SlabStock_StockGUI() : new KR_Item_SlabStock_StockCli();
        stock->setData(pSlab.var_Stock1, KR_Item_SlabStock_StockCli::ROLE_STOCK_1);
        stock->setData(pSlab.var_Stock2, KR_Item_SlabStock_StockCli::ROLE_STOCK_2);
        row.emplace_back(stock);
        // Reserved and total share one cell class; the GUI cell is given its column (COL_RES or
        // COL_QTY) while the server cell takes none.
        number(pGui ? new KR_Item_SlabStock_GUI(KR_Model_SlabStock::COL_RES) : new KR_Item_SlabStock_CLI(), pSlab.var_Reserved);
        number(pGui ? new KR_Item_SlabStock_GUI(KR_Model_SlabStock::COL_QTY) : new KR_Item_SlabStock_CLI(), pSlab.var_Total);
        // Sorting is written straight into its value role, once, instead of through number().
        auto* sorting = new SlabStock::KR_Item_SlabDublicate();
        sorting->setData(pSlab.var_Sorting, KR_Item_SlabBase::ROLE_VALUE);
        row.emplace_back(sorting);
        return row;
    }

    // Compares flags and each listed role for all twelve columns of row 0; a failure message reads
    // "column/role", e.g. "10/0" for the display text of column 10.
    static void compareRoles(const KR_Model_SlabStock& pModel, const Cells& pCells)
    {
        const int roles[] = {Qt::DisplayRole,  Qt::EditRole,         Qt::ToolTipRole,      Qt::TextAlignmentRole,
                             Qt::FontRole,     Qt::ForegroundRole,   Qt::BackgroundRole,   Qt::DecorationRole,
                             Qt::UserRole + 1, Qt::UserRole + 2,     Qt::UserRole + 4,     Qt::UserRole + 5,
                             Qt::UserRole + 7};
        for (int column = 0; column < KR_Model_SlabStock::COLUMN_COUNT; ++column) {
            const QModelIndex index = pModel.index(0, column);
            const QStandardItem& cell = *pCells.at(size_t(column));
            QCOMPARE(pModel.flags(index), cell.flags());
            for (int role : roles) {
                const QVariant shown = index.data(role);
                const QVariant expected = cell.data(role);
                const QByteArray where = QByteArray::number(column) + "/" + QByteArray::number(role);
                // Types are compared first because QVariant equality alone would let, for
                // instance, int 6 and double 6.0 pass as equal.
                QVERIFY2(shown.metaType() == expected.metaType(), where.constData());
                // QIcon has no equality of its own, so icons count as equal when their cache keys
                // match, which holds for copies of one icon.
                if (role == Qt::DecorationRole)
                    QVERIFY2(shown.value<QIcon>().cacheKey() == expected.value<QIcon>().cacheKey(), where.constData());
                else
                    QVERIFY2(shown == expected, where.constData());
            }
        }
    }

private slots:
    // Runs once before any slot; the decoration roles compared later come from these stock icons.
    void initTestCase() { KR_StockIcons::set(); }

    void rolesAsTheCells_data()
    {
        QTest::addColumn<bool>("gui");
        QTest::addColumn<KR_Model_SlabStock::Slab>("slab");
        // plenty, low, none and owed differ only in stock, reserved and total, e.g. owed has no
        // stock, 2 reserved and a total of -2; each runs once with server cells and once with GUI
        // cells, eight rows in all.
        const KR_Model_SlabStock::Slab plenty{"QZWHT20", "QUARTZ", "White ", "WHT", "QZ*", 3050.04, 1440, 20, 3, 4, 1, 6, 2};
        KR_Model_SlabStock::Slab low = plenty;
        low.var_Reserved = 0;
        low.var_Total = 3;
        KR_Model_SlabStock::Slab none = plenty;
        none.var_Stock1 = 0;
        none.var_Stock2 = 0;
        none.var_Total = 0;
        KR_Model_SlabStock::Slab owed = none;
        owed.var_Reserved = 2;
        owed.var_Total = -2;
        for (bool gui : {false, true}) {
            const char* program = gui ? "GUI, " : "server, ";
            QTest::addRow("%splenty", program) << gui << plenty;
            QTest::addRow("%slow", program) << gui << low;
            QTest::addRow("%snone", program) << gui << none;
            QTest::addRow("%sowed", program) << gui << owed;
        }
    }
    void rolesAsTheCells()
    {
        QFETCH(bool, gui);
        QFETCH(KR_Model_SlabStock::Slab, slab);
        KR_Model_SlabStock model;
        // The model fills its row with the same GUI flag the reference row is built with.
        model.func_AppendRows({slab}, gui);
        const Cells row = cells(gui, slab);
        compareRoles(model, row);
        // A failing QCOMPARE inside compareRoles returns only from that helper, so the failure is
        // checked here before the second phase builds on a broken row.
        if (QTest::currentTestFailed())
            return;

        // Values and roles stored from outside, as a proxy or a view would.
        const auto store = [&](int pColumn, const QVariant& pValue, int pRole) {
            QVERIFY(model.setData(model.index(0, pColumn), pValue, pRole));
            row.at(size_t(pColumn))->setData(pValue, pRole);
        };
        // The writes cover a mark, an edit, a raw value, a display text, a brush, a size and a
        // plain user role, each on a different column.
        store(KR_Model_SlabStock::COL_MATERIAL, 1, KR_Item_SlabBase::ROLE_MARK);
        store(KR_Model_SlabStock::COL_STK, 9, Qt::EditRole);
        store(KR_Model_SlabStock::COL_RES, -4, KR_Item_SlabBase::ROLE_VALUE);
        store(KR_Model_SlabStock::COL_QTY, 7, Qt::DisplayRole);
        store(KR_Model_SlabStock::COL_CODE, QBrush(Qt::cyan), Qt::BackgroundRole);
        store(KR_Model_SlabStock::COL_LEN, 2000.0, KR_Item_SlabBase::ROLE_VALUE);
        store(KR_Model_SlabStock::COL_SORTING, QStringLiteral("note"), Qt::UserRole + 7);
        compareRoles(model, row);
    }

    // A reload writes rows in place and tells the views of every cell it
    // changes, in one span of the row, with the GUI formatting that follows
    // the new values; a row written with its own values stays silent.
    void writtenRowsRepaintTheirCells()
    {
        // second differs from first in colour, stock 1 and total, so its changes fall in
        // COL_COLOUR, COL_STK and COL_QTY.
        const KR_Model_SlabStock::Slab first{"B1", "QUARTZ", "White", "WHT", "QZ*", 3050, 1440, 20, 3, 4, 1, 6, 2};
        KR_Model_SlabStock::Slab second = first;
        second.var_Stock1 = 0;
        second.var_Total = 0;
        second.var_Colour = QStringLiteral("Black");
        for (bool gui : {false, true}) {
            KR_Model_SlabStock model;
            model.func_AppendRows({first, first}, gui);
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            // Writing row 1 with the values it already holds must emit no dataChanged.
            model.func_WriteRow(1, first);
            QCOMPARE(changed.count(), 0);
            model.func_WriteRow(1, second);
            QCOMPARE(model.index(1, KR_Model_SlabStock::COL_COLOUR).data().toString(), QStringLiteral("Black"));
            QCOMPARE(model.index(1, KR_Model_SlabStock::COL_QTY).data().toInt(), 0);
            QCOMPARE(model.index(0, KR_Model_SlabStock::COL_QTY).data().toInt(), 6);
            // Exactly one signal, spanning from the first changed column (COL_COLOUR) to the last
            // (COL_QTY), with an empty role list.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, KR_Model_SlabStock::COL_COLOUR));
            QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, KR_Model_SlabStock::COL_QTY));
            QVERIFY(changed.at(0).at(2).value<QList<int>>().isEmpty());
            // In the GUI the new total of 0 is shown in red right after the write.
            if (gui)
                QCOMPARE(model.index(1, KR_Model_SlabStock::COL_QTY).data(Qt::ForegroundRole).value<QBrush>().color(),
                         QColor(Qt::red));

            // One changed cell: a span of that cell alone.
            KR_Model_SlabStock::Slab third = second;
            // Only sorting changes, so the span starts and ends at COL_SORTING.
            third.var_Sorting = 5;
            changed.clear();
            model.func_WriteRow(1, third);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, KR_Model_SlabStock::COL_SORTING));
            QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, KR_Model_SlabStock::COL_SORTING));
        }
    }

    // Shape and headers: a flat table of twelve columns, rows numbered from 1.
    void shapeAndHeaders()
    {
        KR_Model_SlabStock model;
        const KR_Model_SlabStock::Slab slab{"B1", "QUARTZ", "White", "WHT", "QZ*", 3050, 1440, 20, 3, 4, 1, 6, 2};
        model.func_AppendRows({slab, slab, slab}, false);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 12);
        // An index one past the last row or the last column is invalid.
        QVERIFY(!model.index(3, 0).isValid());
        QVERIFY(!model.index(0, 12).isValid());
        // A flat table: no cell has children.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.hasChildren(model.index(0, 0)));
        QCOMPARE(model.index(1, 2).sibling(2, 0), model.index(2, 0));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("SKU"));
        QCOMPARE(model.headerData(10, Qt::Horizontal).toString(), QStringLiteral("QTY"));
        // Column 11 shows its 1-based number, as the vertical headers do: row 2 shows "3".
        QCOMPARE(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("12"));
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        // The header of row 3 in a three-row table is invalid.
        QVERIFY(!model.headerData(3, Qt::Vertical).isValid());
        QVERIFY(model.removeRows(0, 2));
        QCOMPARE(model.rowCount(), 1);
        // Removing two rows when only one is left must fail.
        QVERIFY(!model.removeRows(0, 2));
    }

    // A stock proxy filters and sorts by the values of the slab model it is
    // given, also of one given in place of another, and shows nothing once
    // its model is gone.
    void proxyReadsItsCurrentModel()
    {
        const auto slab = [](const char* pSku, const char* pMaterial) {
            KR_Model_SlabStock::Slab values;
            values.var_Sku = QString::fromLatin1(pSku);
            values.var_Material = QString::fromLatin1(pMaterial);
            return values;
        };
        const auto skus = [](const QAbstractItemModel& pProxy) {
            QStringList shown;
            for (int row = 0; row < pProxy.rowCount(); ++row)
                shown << pProxy.index(row, KR_Model_SlabStock::COL_SKU).data().toString();
            return shown;
        };
        KR_Model_SlabStock first;
        first.func_AppendRows({slab("B", "QUARTZ"), slab("A", "CERAMIC"), slab("C", "QUARTZ")}, false);
        KR_ProxyModel_SlabStock proxy;
        // With the filter on and an empty list for the material column, no row passes.
        proxy.var_FilterActive = true;
        proxy.func_SetFilter(KR_Model_SlabStock::COL_MATERIAL, QStringList());
        proxy.setSourceModel(&first);
        // The sort is set while no rows match and must still hold once rows pass the filter.
        proxy.sort(KR_Model_SlabStock::COL_SKU);
        QCOMPARE(proxy.rowCount(), 0);
        proxy.func_SetFilter(KR_Model_SlabStock::COL_MATERIAL, {QStringLiteral("QUARTZ")});
        // The new list takes effect through func_UpdateFilter: B and C pass, in SKU order.
        proxy.func_UpdateFilter();
        QCOMPARE(skus(proxy), (QStringList{"B", "C"}));

        auto second = std::make_unique<KR_Model_SlabStock>();
        second->func_AppendRows({slab("Z", "QUARTZ"), slab("X", "QUARTZ"), slab("Y", "CERAMIC"), slab("W", "QUARTZ")}, false);
        // The filter and the SKU sort carry over to the new source: W, X, Z, with Y dropped as
        // CERAMIC.
        proxy.setSourceModel(second.get());
        QCOMPARE(skus(proxy), (QStringList{"W", "X", "Z"}));
        // Deleting the model while the proxy still points at it must leave the proxy empty.
        second.reset();
        QCOMPARE(proxy.rowCount(), 0);
    }
};

QTEST_MAIN(tst_KR_Model_SlabStock)
#include "tst_KR_Model_SlabStock.moc"
