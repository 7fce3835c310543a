/*
 * Tests Order::KR_Model_Order, the order table model, in four areas. The first is the look of a
 * fresh row from func_CreateOrderRow. The second is how a ROLE_NEW correction of colour or
 * thickness looks up a slab SKU in the registered stock. The third is how a type correction sets
 * the four edge columns, and the fourth is how the model's proxy sorts. The local addPart fills a
 * row as an import would, and cell always reads row 0. initTestCase registers the part types, the
 * part errors and a five-slab stock once. Tests that replace one of these globals register the
 * fixture again before they return, because the tests that follow read the same globals.
 */
#include "KR_Item_Part.h"
#include "KR_Item_Part_Errors.h"
#include "KR_Model_Order.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderIcons.h"
#include "KR_ProxyModel_Order.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

using namespace Order;
using Model = KR_Model_Order;

namespace
{
// One row as the order screen fills it: CSV thickness, colour, SKU and type,
// and the edges the import reports polished.
void addPart(Model& pModel, const QString& pPart, double pThickness, const QString& pColour, const QString& pSku,
             const QString& pType, const QList<bool>& pEdges = {false, false, false, false})
{
    // The row is appended first, so rowCount() - 1 is its index. Thickness, colour, SKU and type
    // go in through ROLE_CSV and the edges through ROLE_SQL, the values the correction tests start
    // from.
    pModel.appendRow(func_CreateOrderRow(pPart, QStringLiteral("IFS-") + pPart));
    const int row = pModel.rowCount() - 1;
    pModel.setData(pModel.index(row, Model::COL_THICK), pThickness, ROLE_CSV);
    pModel.setData(pModel.index(row, Model::COL_COLOUR), pColour, ROLE_CSV);
    pModel.setData(pModel.index(row, Model::COL_SKU), pSku, ROLE_CSV);
    pModel.setData(pModel.index(row, Model::COL_TYPE), pType, ROLE_CSV);
    // pEdges must hold four values, one for COL_AB and one for each of the three columns after it.
    for (int edge = 0; edge < 4; ++edge)
        pModel.setData(pModel.index(row, Model::COL_AB + edge), pEdges.at(edge), ROLE_SQL);
}

// Always row 0, and ROLE_VALUE unless another role is asked for.
QVariant cell(const Model& pModel, int pColumn, int pRole = ROLE_VALUE) { return pModel.index(0, pColumn).data(pRole); }
} // namespace

// The order table: corrections with their slab and edge rules, the row
// builder and the numeric sort.
class tst_KR_Model_Order : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        // Metric millimetres with a precision of 0.1 make the zero length of a fresh row display
        // as 0.0.
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        Order::func_LoadOrderIcons();
        KR_OrderFixtures::registerPartTypes();
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {1, 2});
        // Each entry is SKU, material, colour and thickness. S20W and S20W-2 both match Quartz,
        // White, 20, which shows that the first match wins.
        KR_OrderFixtures::registerStock({{"S20W", "Quartz", "White", 20},
                                         {"S30W", "Quartz", "White", 30},
                                         {"S20B", "Quartz", "Black", 20},
                                         {"C20W", "Ceramic", "White", 20},
                                         {"S20W-2", "Quartz", "White", 20}});
    }
    void cleanupTestCase()
    {
        KR_OrderFixtures::clearRegistry();
        Order::func_ResetOrderIcons();
        // The stock connection exists only if slabChoiceOnTheDemoStock opened it.
        if (QSqlDatabase::contains(QStringLiteral("stock")))
            QSqlDatabase::removeDatabase(QStringLiteral("stock"));
    }

    void freshRow()
    {
        Model model;
        // Fifteen columns in all, with the errors column last at 14.
        QCOMPARE(model.columnCount(), 15);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Lenght"));
        QCOMPARE(model.headerData(14, Qt::Horizontal).toString(), QStringLiteral("ERRORS"));
        // The model owns its proxy, already set to read from this model.
        QCOMPARE(model.var_Proxy->sourceModel(), &model);
        model.appendRow(func_CreateOrderRow(QStringLiteral("P1"), QStringLiteral("I-7")));
        QCOMPARE(cell(model, 1).toString(), QStringLiteral("P1"));
        QVERIFY(cell(model, 1, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(cell(model, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(cell(model, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QCOMPARE(cell(model, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QCOMPARE(cell(model, 3, Qt::DisplayRole).toString(), QStringLiteral("0.0"));
        QCOMPARE(cell(model, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QCOMPARE(cell(model, 0, Qt::DecorationRole).value<QIcon>().cacheKey(), var_IconDxfNone.cacheKey());
        // Columns 9 to 12 all start unchecked and show the raw-edge icon.
        for (int edge = 9; edge <= 12; ++edge) {
            QCOMPARE(cell(model, edge).toBool(), false);
            QCOMPARE(cell(model, edge, Qt::DecorationRole).value<QIcon>().cacheKey(), var_IconEdgeRaw.cacheKey());
        }
        QCOMPARE(cell(model, 13), QVariant(0));
        QVERIFY(!(model.item(0, 1)->flags() & Qt::ItemIsEditable));
        // func_GetErrorsItem gives an item only for column 14 of an existing row. It gives null
        // for another column, an invalid index or row 4, which does not exist.
        QVERIFY(model.func_GetErrorsItem(0, 14));
        QVERIFY(model.func_GetErrorsItem(model.index(0, 14)));
        QVERIFY(!model.func_GetErrorsItem(model.index(0, 3)));
        QVERIFY(!model.func_GetErrorsItem(QModelIndex()));
        QVERIFY(!model.func_GetErrorsItem(4, 14));
    }

    void slabChoice_data()
    {
        // A correction is a string list: the first entry names the material, the last one the new
        // value, and any entries between are ignored. Both are trimmed, so " Quartz ", " Black "
        // still finds S20B. Column 6 takes colour and column 5 thickness. none means that no
        // ROLE_NEW value is stored.
        QTest::addColumn<double>("thickness");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("value");
        QTest::addColumn<QVariant>("newThickness");
        QTest::addColumn<QVariant>("newColour");
        QTest::addColumn<QVariant>("newSku");
        const QVariant none;
        QTest::newRow("colour: the slab of the new colour")
            << 20.0 << "White" << 6 << QStringList{" Quartz ", " Black "} << none << QVariant("Black")
            << QVariant("S20B");
        // Quartz, White, 20 finds S20W before S20W-2. S20W equals the imported SKU, so no SKU
        // correction is stored.
        QTest::newRow("colour: the first of two matching slabs")
            << 20.0 << "Black" << 6 << QStringList{"Quartz", "White"} << none << QVariant("White") << none;
        QTest::newRow("colour: no slab of that colour gives an empty SKU")
            << 20.0 << "White" << 6 << QStringList{"Quartz", "Green"} << none << QVariant("Green") << QVariant("");
        // A thickness of 0 skips the stock lookup, so the SKU correction is an empty string.
        QTest::newRow("colour: thickness 0 looks nothing up")
            << 0.0 << "White" << 6 << QStringList{"Quartz", "Black"} << none << QVariant("Black") << QVariant("");
        // White is already the imported colour, so no colour correction is stored, but the lookup
        // still runs and stores C20W.
        QTest::newRow("colour: material and colour from the ends of the list")
            << 20.0 << "White" << 6 << QStringList{"Ceramic", "ignored", "White"} << none << none
            << QVariant("C20W");
        QTest::newRow("thickness: the slab of the new thickness")
            << 20.0 << "White" << 5 << QStringList{"Quartz", "30"} << QVariant(30.0) << none << QVariant("S30W");
        // 20 equals the imported thickness, so the thickness correction is dropped, and the SKU
        // correction made with it is dropped too.
        QTest::newRow("thickness: back to the import drops both corrections")
            << 20.0 << "White" << 5 << QStringList{"Quartz", "20"} << none << none << none;
        // With no colour there is nothing to match, so the SKU correction is empty while the
        // thickness 30 is still stored.
        QTest::newRow("thickness: without a colour an empty SKU")
            << 20.0 << "" << 5 << QStringList{"Quartz", "30"} << QVariant(30.0) << none << QVariant("");
        QTest::newRow("thickness: no slab of that thickness")
            << 20.0 << "White" << 5 << QStringList{"Quartz", "12"} << QVariant(12.0) << none << QVariant("");
    }
    void slabChoice()
    {
        QFETCH(double, thickness);
        QFETCH(QString, colour);
        QFETCH(int, column);
        QFETCH(QStringList, value);
        QFETCH(QVariant, newThickness);
        QFETCH(QVariant, newColour);
        QFETCH(QVariant, newSku);
        Model model;
        addPart(model, QStringLiteral("P1"), thickness, colour, QStringLiteral("S20W"), QStringLiteral("Worktop"));
        QVERIFY(model.setData(model.index(0, column), value, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_THICK, ROLE_NEW), newThickness);
        QCOMPARE(cell(model, Model::COL_COLOUR, ROLE_NEW), newColour);
        QCOMPARE(cell(model, Model::COL_SKU, ROLE_NEW), newSku);
        // A correction shows blue; an SKU that equals the import does not.
        QCOMPARE(cell(model, Model::COL_SKU, Qt::ForegroundRole).value<QBrush>().color(),
                 newSku.isValid() ? QColor(Qt::blue) : QColor(Qt::darkMagenta));
    }

    // An empty list names no material or value and changes nothing.
    void emptyCorrectionList()
    {
        Model model;
        addPart(model, QStringLiteral("P1"), 20, QStringLiteral("White"), QStringLiteral("S20W"), QStringLiteral("Worktop"));
        // setData returns false for an empty list, a null value and an invalid index, and none of
        // these stores a correction.
        QVERIFY(!model.setData(model.index(0, Model::COL_COLOUR), QStringList{}, ROLE_NEW));
        QVERIFY(!model.setData(model.index(0, Model::COL_THICK), QVariant(), ROLE_NEW));
        QVERIFY(!model.setData(QModelIndex(), QStringList{"Quartz", "30"}, ROLE_NEW));
        QVERIFY(!cell(model, Model::COL_SKU, ROLE_NEW).isValid());
        QVERIFY(!cell(model, Model::COL_THICK, ROLE_NEW).isValid());
    }

    // The same rule on the demo plant's slab stock, read as the client reads it.
    void slabChoiceOnTheDemoStock()
    {
        KR_REQUIRE_DB();
        QString error;
        QSqlDatabase database = KR_TestDb::open(QStringLiteral("stock"), KR_TestDb::schema(), &error);
        QVERIFY2(database.isOpen(), qPrintable(error));
        // The demo stock holds material QUARTZ in capitals. It replaces the fixture stock through
        // func_SetSqlModel.
        auto* stock = new KR_SqlQueryModel_SlabStock();
        QVERIFY(stock->func_SetQuery(database,
                                     QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(KR_TestDb::schema())));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
        Model model;
        addPart(model, QStringLiteral("P1"), 20, QStringLiteral("Arctic White"), QStringLiteral("QZWHT20"),
                QStringLiteral("Worktop"));
        // Each correction keeps the other field. Nero Black at 20 gives QZBLK20, then 30 gives
        // QZBLK30, and Arctic White at 30 gives QZWHT30.
        QVERIFY(model.setData(model.index(0, Model::COL_COLOUR), QStringList{"QUARTZ", "Nero Black"}, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_SKU).toString(), QStringLiteral("QZBLK20"));
        QVERIFY(model.setData(model.index(0, Model::COL_THICK), QStringList{"QUARTZ", "30"}, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_SKU).toString(), QStringLiteral("QZBLK30"));
        QVERIFY(model.setData(model.index(0, Model::COL_COLOUR), QStringList{"QUARTZ", "Arctic White"}, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_SKU).toString(), QStringLiteral("QZWHT30"));
        // The fixture stock is registered again so that later tests look up in the same five
        // slabs.
        KR_OrderFixtures::registerStock({{"S20W", "Quartz", "White", 20},
                                         {"S30W", "Quartz", "White", 30},
                                         {"S20B", "Quartz", "Black", 20},
                                         {"C20W", "Ceramic", "White", 20},
                                         {"S20W-2", "Quartz", "White", 20}});
    }

    void typeAndEdges_data()
    {
        // shown is the value of each edge column after the change, and corrected tells whether
        // that edge holds a ROLE_NEW value. With part types loaded, Upstand keeps the imported
        // true, false, true, false. Worktop shows every edge raw and stores a correction on each
        // edge that was imported polished. Lowercase upstand does not match and behaves like
        // Worktop. Without part types, the edges stay as imported and nothing is stored.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("typesLoaded");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QList<bool>>("corrected");
        const QList<bool> imported{true, false, true, false};
        QTest::newRow("upstand keeps the imported edges") << "Upstand" << true << imported
                                                          << QList<bool>{false, false, false, false};
        QTest::newRow("worktop shows every edge raw") << "Worktop" << true << QList<bool>{false, false, false, false}
                                                      << QList<bool>{true, false, true, false};
        QTest::newRow("type names are compared exactly")
            << "upstand" << true << QList<bool>{false, false, false, false} << QList<bool>{true, false, true, false};
        QTest::newRow("without part types the edges stay imported")
            << "Worktop" << false << imported << QList<bool>{false, false, false, false};
    }
    void typeAndEdges()
    {
        QFETCH(QString, type);
        QFETCH(bool, typesLoaded);
        QFETCH(QList<bool>, shown);
        QFETCH(QList<bool>, corrected);
        Model model;
        addPart(model, QStringLiteral("P1"), 20, QStringLiteral("White"), QStringLiteral("S20W"), QStringLiteral("Slab"),
                {true, false, true, false});
        // A change to a plain worktop first, so that the change under test
        // also shows that it undoes earlier edge corrections.
        QVERIFY(model.setData(model.index(0, Model::COL_TYPE), QStringLiteral("Plinth"), ROLE_NEW));
        if (!typesLoaded)
            TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES, nullptr);
        QVERIFY(model.setData(model.index(0, Model::COL_TYPE), type, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_TYPE).toString(), type);
        for (int edge = 0; edge < 4; ++edge) {
            // Edge columns are read from COL_AB onwards, in the order addPart wrote them.
            QCOMPARE(cell(model, Model::COL_AB + edge).toBool(), shown.at(edge));
            QCOMPARE(cell(model, Model::COL_AB + edge, ROLE_NEW).isValid(), corrected.at(edge));
        }
        KR_OrderFixtures::registerPartTypes();
    }

    // Other roles reach the cell as they are: no lookup, no edge rule.
    void otherRolesReachTheCell()
    {
        Model model;
        addPart(model, QStringLiteral("P1"), 20, QStringLiteral("White"), QStringLiteral("S20W"), QStringLiteral("Upstand"),
                {true, true, true, true});
        QVERIFY(model.setData(model.index(0, Model::COL_COLOUR), QStringLiteral("Black"), ROLE_SQL));
        QVERIFY(model.setData(model.index(0, Model::COL_TYPE), QStringLiteral("Worktop"), ROLE_SQL));
        QCOMPARE(cell(model, Model::COL_COLOUR).toString(), QStringLiteral("Black"));
        // The SKU stays S20W and edge AB stays polished even though the colour and the type
        // changed.
        QCOMPARE(cell(model, Model::COL_SKU).toString(), QStringLiteral("S20W"));
        QVERIFY(cell(model, Model::COL_AB).toBool());
        // ROLE_NEW on the length column is stored as given, with no lookup.
        QVERIFY(model.setData(model.index(0, Model::COL_LENGHT), 1200.0, ROLE_NEW));
        QCOMPARE(cell(model, Model::COL_LENGHT, ROLE_NEW), QVariant(1200.0));
    }

    void sorting_data()
    {
        // Lengths of 10, 9 and 100 go in through ROLE_DXF and widths of 200, 3000 and 20 through
        // ROLE_CSV. Both columns sort as numbers: by width 20 < 200 < 3000 gives P100, P10, P9.
        // The part column sorts as text, which puts P100 before P9.
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("length by number") << 3 << QStringList{"P9", "P10", "P100"};
        QTest::newRow("width by number") << 4 << QStringList{"P100", "P10", "P9"};
        QTest::newRow("part by text") << 1 << QStringList{"P10", "P100", "P9"};
    }
    void sorting()
    {
        QFETCH(int, column);
        QFETCH(QStringList, order);
        Model model;
        const QList<std::tuple<QString, double, double>> parts{{"P10", 10, 200}, {"P9", 9, 3000}, {"P100", 100, 20}};
        for (const auto& [part, length, width] : parts) {
            model.appendRow(func_CreateOrderRow(part, QString()));
            const int row = model.rowCount() - 1;
            model.setData(model.index(row, 3), length, ROLE_DXF);
            model.setData(model.index(row, 4), width, ROLE_CSV);
        }
        // The sort happens in the proxy, and the sorted order is read back through the proxy's
        // indexes.
        model.var_Proxy->sort(column, Qt::AscendingOrder);
        QStringList sorted;
        for (int row = 0; row < model.var_Proxy->rowCount(); ++row)
            sorted.append(model.var_Proxy->index(row, 1).data().toString());
        QCOMPARE(sorted, order);
    }
};

QTEST_MAIN(tst_KR_Model_Order)
#include "tst_KR_Model_Order.moc"
