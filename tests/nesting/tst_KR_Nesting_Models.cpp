// The nesting models, their proxies and the part metadata packs.

#include "KR_DxfR12_Nesting.h"
#include "KR_MessageBox.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_NestingRoutes.h"
#include "KR_NestingSave.h"
#include "KR_NestingItem_MetaData.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_ProxyModel_Strips.h"
#include "KR_ProxyModel_Upstands.h"
#include "KR_PathItemDelegate.h"
#include "KR_CIconDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

namespace
{
// A column of the current test row, usable inside an expression.
template <typename T> T fetch(const char* pName)
{
    // QTest::qData looks up the current data row's cell by column name. The pointer is cast and
    // dereferenced, so unlike QFETCH the value can be used inline in a QCOMPARE. T must be the
    // type the column was declared with in the matching _data function.
    return *static_cast<T*>(QTest::qData(pName, qMetaTypeId<T>()));
}
} // namespace

using Nesting::KR_MAP_MANIFESTS;
using Nesting::KR_Nesting_MDPack;

namespace
{
// Holds the key values of one nesting row. addRow writes the first six fields to columns 0 to 5 by
// position and writes thick to COL_THICK.
struct Part
{
    QDate date;
    QString order;
    QString part;
    QString type;
    QString sku;
    QString colour;
    double thick;
};

// A stock-production row of that group, part and SKU; its row number.
int addStockRow(KR_Model_StockProducts& pModel, const QString& pGroup, const QString& pPart, const QString& pSku)
{
    // Appends a row built by func_CreateRow so that the item() calls below find a cell in each
    // column they address. The new row's index is then rowCount() - 1.
    pModel.appendRow(KR_Model_StockProducts::func_CreateRow());
    const int row = pModel.rowCount() - 1;
    // Keys are stored at Qt::UserRole, which is the role the delete calls and the readback in
    // stockDelete work on.
    pModel.item(row, KR_Model_StockProducts::COL_GROUP)->setData(pGroup, Qt::UserRole);
    pModel.item(row, KR_Model_StockProducts::COL_PART)->setData(pPart, Qt::UserRole);
    pModel.item(row, KR_Model_StockProducts::COL_SKU)->setData(pSku, Qt::UserRole);
    return row;
}

// These are the two manifest dates. rowText prints only the day, so var_D1 shows as "01" and
// var_D2 as "02".
const QDate var_D1(2026, 3, 1);
const QDate var_D2(2026, 3, 2);

void addRow(KR_Model_Nesting& pModel, const Part& pPart)
{
    pModel.appendRow(KR_Model_Nesting::func_CreateRow());
    const int row = pModel.rowCount() - 1;
    // The list position is the column index, so this order must match the model's first six
    // columns.
    const QVariantList values{pPart.date, pPart.order, pPart.part, pPart.type, pPart.sku, pPart.colour};
    for (int column = 0; column < values.size(); ++column)
        pModel.item(row, column)->setData(values.at(column), Qt::UserRole);
    pModel.item(row, KR_Model_Nesting::COL_THICK)->setData(pPart.thick, Qt::UserRole);
}

// The fixture every delete case starts from.
void fill(KR_Model_Nesting& pModel)
{
    // Each feature of this data is used by at least one delete case. There are two identical
    // 01/100/A rows, to test duplicates. 01/100/B has thickness 19.999 against 20.0, to test exact
    // matching. 01/200/A has an empty SKU and colour. 02/300/D has a lower-case "sp" type, to test
    // case-sensitive matching.
    const QList<Part> parts{
        {var_D1, "100", "A", "SP", "S1", "White", 20.0},  {var_D1, "100", "A", "SP", "S1", "White", 20.0},
        {var_D1, "100", "B", "UP", "S2", "Black", 19.999}, {var_D1, "200", "A", "SP", "", "", 30.0},
        {var_D2, "100", "C", "SP", "S1", "White", 30.0},  {var_D2, "300", "D", "sp", "S3", "Grey", 20.0},
    };
    for (const Part& part : parts)
        addRow(pModel, part);
}

QString rowText(const QAbstractItemModel* pModel, int pRow)
{
    // Reads columns 0 to 2 through index(), so it works on a model and on a proxy alike. For
    // example, the row (var_D2, "100", "C") gives "02/100/C".
    return pModel->index(pRow, 0).data(Qt::UserRole).toDate().toString(QStringLiteral("dd")) + QLatin1Char('/')
           + pModel->index(pRow, 1).data(Qt::UserRole).toString() + QLatin1Char('/')
           + pModel->index(pRow, 2).data(Qt::UserRole).toString();
}

// Lists the rows in the model's current row order. For a proxy this is the sorted and filtered
// order.
QStringList rows(const QAbstractItemModel* pModel)
{
    QStringList list;
    for (int row = 0; row < pModel->rowCount(); ++row)
        list << rowText(pModel, row);
    return list;
}

QString drawingPath()
{
    return QDir(qEnvironmentVariable("KR_SOURCE_DIR")).filePath(QStringLiteral("tests/dxf/data/part_rectangle.dxf"));
}

bool deletedLater(const QPointer<KR_DxfR12_Nesting>& pDrawing)
{
    // Runs all pending deleteLater calls first. Without this, a drawing that is only scheduled for
    // deletion would still count as alive. The function returns true only once the object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pDrawing.isNull();
}
} // namespace

using Deleter = std::function<KR_MAP_MANIFESTS(KR_Model_Nesting&)>;
// The metatype declaration lets Deleter be used as a QTest column type and travel in a QVariant.
Q_DECLARE_METATYPE(Deleter)

class tst_KR_Nesting_Models : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        func_FillNestingRoutes();
        // Every message box now answers Ok without showing a dialog, so a model call that asks a
        // question cannot block the run.
        KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString&, const QString&,
                                          QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    }

    void nestingDelete_data();
    void nestingDelete();
    void stockDelete_data();
    void stockDelete();
    void stockAfterSave();
    void clearSignals();
    void pathWriteResetsStatus_data();
    void pathWriteResetsStatus();
    void nestingProxy();
    void upstandProxies_data();
    void upstandProxies();
    void stripProxies();
    void packs();
    void pathDelegate();
    void iconDelegate();
    void packLoad();
};

void tst_KR_Nesting_Models::nestingDelete_data()
{
    // remove is the model call under test. left is the rowText list expected to remain. removed is
    // the date, then order, then parts map that the call must return.
    QTest::addColumn<Deleter>("remove");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<KR_MAP_MANIFESTS>("removed");

    // An empty order map under var_D2 deletes every row of that date. The return value lists each
    // deleted order with its parts.
    QTest::newRow("manifest")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteManifests({{var_D2, {}}}); })
        << QStringList{"01/100/A", "01/100/A", "01/100/B", "01/200/A"}
        << KR_MAP_MANIFESTS{{var_D2, {{"100", {"C"}}, {"300", {"D"}}}}};
    // Only order 100 of var_D1 goes, which is both A rows and B. 02/100/C survives because its
    // date differs. A is reported once, although two rows were deleted.
    QTest::newRow("order of one date only")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteOrders({{var_D1, {{"100", {}}}}}); })
        << QStringList{"01/200/A", "02/100/C", "02/300/D"}
        << KR_MAP_MANIFESTS{{var_D1, {{"100", {"A", "B"}}}}};
    // Naming A twice still deletes both A rows and reports A only once.
    QTest::newRow("part listed twice, recorded once")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteParts({{var_D1, {{"100", {"A", "A"}}}}}); })
        << QStringList{"01/100/B", "01/200/A", "02/100/C", "02/300/D"}
        << KR_MAP_MANIFESTS{{var_D1, {{"100", {"A"}}}}};
    // "sp" deletes only 02/300/D, while the "SP" rows stay, so type matching is case-sensitive.
    // "UP" deletes 01/100/B.
    QTest::newRow("type, exact case")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteTypes({"UP", "sp"}); })
        << QStringList{"01/100/A", "01/100/A", "01/200/A", "02/100/C"}
        << KR_MAP_MANIFESTS{{var_D1, {{"100", {"B"}}}}, {var_D2, {{"300", {"D"}}}}};
    // S1 deletes matching rows under both dates: the two 01/100/A rows and 02/100/C.
    QTest::newRow("sku over dates")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteSKUs({"S1"}); })
        << QStringList{"01/100/B", "01/200/A", "02/300/D"}
        << KR_MAP_MANIFESTS{{var_D1, {{"100", {"A"}}}}, {var_D2, {{"100", {"C"}}}}};
    // An empty colour matches 01/200/A, whose colour is "". "Pink" matches nothing and adds
    // nothing to the map.
    QTest::newRow("empty colour")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteColours({"", "Pink"}); })
        << QStringList{"01/100/A", "01/100/A", "01/100/B", "02/100/C", "02/300/D"}
        << KR_MAP_MANIFESTS{{var_D1, {{"200", {"A"}}}}};
    // 20.0 deletes the A rows and 02/300/D. 01/100/B at 19.999 stays, so there is no tolerance in
    // the comparison.
    QTest::newRow("exact thickness")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteThicknesses({20.0}); })
        << QStringList{"01/100/B", "01/200/A", "02/100/C"}
        << KR_MAP_MANIFESTS{{var_D1, {{"100", {"A"}}}}, {var_D2, {{"300", {"D"}}}}};
    // With no match, the call returns an empty map and all six rows remain.
    QTest::newRow("nothing matches")
        << Deleter([](KR_Model_Nesting& m) { return m.func_DeleteSKUs({"S9"}); })
        << QStringList{"01/100/A", "01/100/A", "01/100/B", "01/200/A", "02/100/C", "02/300/D"}
        << KR_MAP_MANIFESTS();
}

void tst_KR_Nesting_Models::nestingDelete()
{
    QFETCH(Deleter, remove);
    KR_Model_Nesting model(nullptr);
    fill(model);
    // Deleting must not emit signal_UpdateModel; the count is checked after the call.
    QSignalSpy updates(&model, &KR_Model_Nesting::signal_UpdateModel);
    QCOMPARE(remove(model), fetch<KR_MAP_MANIFESTS>("removed"));
    QCOMPARE(rows(&model), fetch<QStringList>("left"));
    QCOMPARE(updates.count(), 0);

    KR_Model_Nesting empty(nullptr);
    // On a model with no rows, each deleter returns an empty map.
    QVERIFY(remove(empty).isEmpty());
}

void tst_KR_Nesting_Models::stockDelete_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("left");
    // Each expected entry is columns 0, 1 and 3 of a remaining row, joined by "/". Case 0 deletes
    // the two G1/P1/S1 rows. S9 matches nothing, and G2/P1/S1 and G1/P2/S1 stay because their
    // group or part differ.
    QTest::newRow("group, part, sku") << 0 << QStringList{"G1/P1/S2", "G2/P1/S1", "G1/P2/S1"};
    QTest::newRow("sku") << 1 << QStringList{"G1/P1/S2"};
    // "Black" deletes only G1/P1/S2. The thickness case deletes only G2/P1/S1, the single row at
    // 30.
    QTest::newRow("colour") << 2 << QStringList{"G1/P1/S1", "G1/P1/S1", "G2/P1/S1", "G1/P2/S1"};
    QTest::newRow("thickness") << 3 << QStringList{"G1/P1/S1", "G1/P1/S1", "G1/P1/S2", "G1/P2/S1"};
}

void tst_KR_Nesting_Models::stockDelete()
{
    KR_Model_StockProducts model(nullptr);
    // Each entry holds group, part, SKU, colour and thickness. The thickness is stored as text and
    // converted to double below.
    const QList<QStringList> parts{{"G1", "P1", "S1", "White", "20"}, {"G1", "P1", "S1", "White", "20"},
                                   {"G1", "P1", "S2", "Black", "20"}, {"G2", "P1", "S1", "White", "30"},
                                   {"G1", "P2", "S1", "White", "20"}};
    for (const QStringList& part : parts) {
        const int row = addStockRow(model, part[0], part[1], part[2]);
        model.item(row, KR_Model_StockProducts::COL_COLOUR)->setData(part[3], Qt::UserRole);
        model.item(row, KR_Model_StockProducts::COL_THICK)->setData(part[4].toDouble(), Qt::UserRole);
    }
    // which picks one delete call per data row, and default handles case 3.
    switch (fetch<int>("which")) {
    case 0:
        model.func_DeleteParts({{"G1", {{"P1", {"S1", "S9"}}}}});
        break;
    case 1:
        model.func_DeleteSKUs({"S1"});
        break;
    case 2:
        model.func_DeleteColours({"Black"});
        break;
    default:
        model.func_DeleteThicknesses({30.0});
    }
    QStringList left;
    for (int row = 0; row < model.rowCount(); ++row)
        left << QStringList{model.index(row, 0).data(Qt::UserRole).toString(),
                            model.index(row, 1).data(Qt::UserRole).toString(),
                            model.index(row, 3).data(Qt::UserRole).toString()}
                    .join(QLatin1Char('/'));
    QCOMPARE(left, fetch<QStringList>("left"));
}

// Two SKU variants of one stock part, both nested: each row is settled by its
// own slabs, whatever comes first in the list.
void tst_KR_Nesting_Models::stockAfterSave()
{
    // The status cell gets 1 at UserRole + 7 for a row that is not nested and 2 for a nested one.
    // A nested row also gets a map from slab name to the string "1,1,0" at UserRole + 9.
    KR_Model_StockProducts model(nullptr);
    // group, part, SKU, quantity, counted, nested on slab (empty: not nested)
    const QList<QStringList> rows{{"G1", "P1", "S1", "2", "2", "A"}, {"G1", "P1", "S2", "3", "3", "B"},
                                  {"G1", "P1", "S3", "3", "1", "C"}, {"G1", "P1", "S4", "2", "2", ""},
                                  {"G2", "P1", "S2", "2", "2", ""}};
    for (const QStringList& values : rows) {
        const int row = addStockRow(model, values[0], values[1], values[2]);
        model.item(row, KR_Model_StockProducts::COL_QTY)->setData(values[3].toInt(), Qt::UserRole);
        model.item(row, KR_Model_StockProducts::COL_QTY)->setData(values[4].toInt(), Qt::UserRole + 5);
        QStandardItem* status = model.item(row, KR_Model_StockProducts::COL_STATUS);
        status->setData(values[5].isEmpty() ? 1 : 2, Qt::UserRole + 7);
        if (!values[5].isEmpty())
            status->setData(QVariantMap{{values[5], "1,1,0"}}, Qt::UserRole + 9);
    }
    // The nested stock is collected into the map first, and the update reads only from that map.
    KR_MAP_NESTEDSTOCK map;
    KR_NestingSave::func_CollectNestedStock(&model, &map);
    KR_NestingSave::func_UpdateStockAfterSave(&model, map);
    QStringList left;
    for (int row = 0; row < model.rowCount(); ++row)
        left << QStringLiteral("%1/%2:%3:%4:%5")
                    .arg(model.item(row, KR_Model_StockProducts::COL_GROUP)->data(Qt::UserRole).toString(),
                         model.item(row, KR_Model_StockProducts::COL_SKU)->data(Qt::UserRole).toString())
                    .arg(model.item(row, KR_Model_StockProducts::COL_QTY)->data(Qt::UserRole).toInt())
                    .arg(model.item(row, KR_Model_StockProducts::COL_QTY)->data(Qt::UserRole + 5).toInt())
                    .arg(model.item(row, KR_Model_StockProducts::COL_STATUS)->data(Qt::UserRole + 7).toInt());
    // S1 and S2 of G1, whose counted value equals their quantity, are removed. S3 goes from
    // quantity 3 to 2, with -1 at UserRole + 5 and status 3. S4 and G2/S2 are not nested and keep
    // 2:2:1. This holds even though G2/S2 shares its SKU with the removed G1/S2 row.
    QCOMPARE(left, (QStringList{"G1/S3:2:-1:3", "G1/S4:2:2:1", "G2/S2:2:2:1"}));
}

void tst_KR_Nesting_Models::clearSignals()
{
    KR_Model_Nesting model(nullptr);
    fill(model);
    QList<QString> events;
    // The lambdas append to events as the signals arrive, so the comparison below checks their
    // order as well as their count.
    connect(&model, &KR_Model_Nesting::signal_UpdateModel, this,
            [&](bool pStarted) { events << QStringLiteral("update %1").arg(pStarted); });
    connect(&model, &KR_Model_Nesting::signal_ModelIsNotEmpty, this,
            [&](bool pRows) { events << QStringLiteral("rows %1").arg(pRows); });
    QList<QSignalSpy*> layouts;
    // One layoutChanged spy is created per proxy that the model keeps in var_Proxies.
    for (Nesting::KR_ProxyModel_Nesting* proxy : std::as_const(model.var_Proxies))
        layouts << new QSignalSpy(proxy, &QAbstractItemModel::layoutChanged);
    model.func_Clear();
    // func_Clear announces the start and end of the update and then reports the model as empty, in
    // exactly this order.
    QCOMPARE(events, (QList<QString>{"update 1", "update 0", "rows 0"}));
    QCOMPARE(model.rowCount(), 0);
    for (QSignalSpy* spy : std::as_const(layouts))
        QCOMPARE(spy->count(), 1);
    qDeleteAll(layouts);

    KR_Model_ExtraUpstands extra(nullptr);
    QSignalSpy extraRows(&extra, &KR_Model_ExtraUpstands::signal_ModelIsNotEmpty);
    extra.appendRow(KR_Model_ExtraUpstands::func_CreateRow());
    extra.func_BeginUpdate();
    extra.func_EndUpdate();
    // After one row is appended, a Begin/End update pair emits signal_ModelIsNotEmpty with true as
    // its first emission.
    QCOMPARE(extraRows.takeFirst().at(0).toBool(), true);
}

void tst_KR_Nesting_Models::pathWriteResetsStatus_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("reset");
    // Writes to the path cell at UserRole + 6, + 5 or + 10 clear the status cell's UserRole + 5,
    // UserRole + 6 and its icon. Writes at UserRole + 9 or Qt::UserRole leave them as they are.
    QTest::newRow("detection") << int(Qt::UserRole + 6) << true;
    QTest::newRow("order route") << int(Qt::UserRole + 5) << true;
    QTest::newRow("delegate's follow-up") << int(Qt::UserRole + 10) << true;
    QTest::newRow("text") << int(Qt::UserRole + 9) << false;
    QTest::newRow("chosen route") << int(Qt::UserRole) << false;
}

void tst_KR_Nesting_Models::pathWriteResetsStatus()
{
    QFETCH(int, role);
    KR_Model_Nesting model(nullptr);
    fill(model);
    // Row 1 is a duplicate 01/100/A row. Non-zero flags and an icon are seeded on its status cell
    // so that a reset can be seen.
    QStandardItem* status = model.item(1, KR_Model_Nesting::COL_STATUS);
    status->setData(2, Qt::UserRole + 5);
    status->setData(1, Qt::UserRole + 6);
    status->setData(QIcon(QPixmap(4, 4)), Qt::DecorationRole);
    // setData reports success for every role in the table.
    QVERIFY(model.setData(model.index(1, KR_Model_Nesting::COL_PATH), 2, role));
    const bool reset = fetch<bool>("reset");
    QCOMPARE(status->data(Qt::UserRole + 5).toInt(), reset ? 0 : 2);
    QCOMPARE(status->data(Qt::UserRole + 6).toInt(), reset ? 0 : 1);
    QCOMPARE(status->data(Qt::DecorationRole).value<QIcon>().isNull(), reset);
    // Other rows are untouched.
    QCOMPARE(model.item(0, KR_Model_Nesting::COL_STATUS)->data(Qt::UserRole + 5).toInt(), 3);
}

void tst_KR_Nesting_Models::nestingProxy()
{
    KR_Model_Nesting model(nullptr);
    fill(model);
    // Orders "1002" and "998" are added because text order and numeric order disagree on them.
    addRow(model, {var_D1, "1002", "Z", "SP", "S1", "White", 20.0});
    addRow(model, {var_D1, "998", "Z", "SP", "S1", "White", 20.0});
    // Proxy 0 keeps only type "SP", which gives six rows: the two A rows, 200/A, C and both Z
    // rows. The "sp" row is left out. Proxy 1 gets no type filter here and shows all eight rows.
    model.func_SetProxyTypes(0, {"SP"});
    model.func_SetProxyTypes(7, {"UP"});
    Nesting::KR_ProxyModel_Nesting* proxy = model.var_Proxies.value(0);
    Nesting::KR_ProxyModel_Nesting* all = model.var_Proxies.value(1);
    QCOMPARE(all->rowCount(), model.rowCount());
    QCOMPARE(proxy->rowCount(), 6);

    proxy->sort(KR_Model_Nesting::COL_ORDER);
    // The order column sorts as numbers: 998 comes before 1002 and after 200. The three order-100
    // rows come first.
    QCOMPARE(rows(proxy), (QStringList{"01/100/A", "01/100/A", "02/100/C", "01/200/A", "01/998/Z", "01/1002/Z"}));
    proxy->sort(KR_Model_Nesting::COL_THICK, Qt::DescendingOrder);
    QCOMPARE(rows(proxy), (QStringList{"02/100/C", "01/200/A", "01/1002/Z", "01/998/Z", "01/100/A", "01/100/A"}));
    // The vertical header numbers rows from 1, so section 0 reads 1.
    QCOMPARE(proxy->headerData(0, Qt::Vertical).toUInt(), 1u);
    QCOMPARE(proxy->headerData(KR_Model_Nesting::COL_THICK, Qt::Horizontal).toString(), QStringLiteral("THICK"));

    // Standard widths of the route sort: chosen route before the others.
    model.setData(model.index(2, KR_Model_Nesting::COL_PATH), 8, Qt::UserRole);
    all->sort(KR_Model_Nesting::COL_PATH, Qt::DescendingOrder);
    QCOMPARE(rowText(all, 0), QStringLiteral("01/100/B"));
}

void tst_KR_Nesting_Models::upstandProxies_data()
{
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QList<double>>("standard");
    QTest::addColumn<QList<double>>("other");
    QTest::newRow("no standard widths") << QList<double>() << QList<double>() << QList<double>{100, 150, 150.5};
    QTest::newRow("100 and 150") << QList<double>{100, 150} << QList<double>{100, 150} << QList<double>{150.5};
}

void tst_KR_Nesting_Models::upstandProxies()
{
    // The standard widths are set through a static call before the model is built. The setting is
    // held by the proxy class, not by one instance.
    Nesting::KR_ProxyModel_Upstands::func_SetStdWidths(fetch<QList<double>>("widths"));
    KR_Model_Upstands model(nullptr);
    // Only proxies 0 and 1 exist, so index 2 gives null.
    QVERIFY(!model.func_GetProxy(2));
    // Cells store without notifying: rows are filled before they are appended.
    for (const double width : {150.5, 100.0, 150.0}) {
        QList<QStandardItem*> row = KR_Model_Upstands::func_CreateRow();
        // The width is stored in column 4 before the row is appended.
        row[4]->setData(width, Qt::UserRole);
        model.appendRow(row);
    }
    const auto widths = [](const QAbstractItemModel* pProxy) {
        QList<double> list;
        for (int row = 0; row < pProxy->rowCount(); ++row)
            list << pProxy->index(row, 4).data(Qt::UserRole).toDouble();
        return list;
    };
    // Both proxies are sorted by width so that the lists compare regardless of the insertion order
    // 150.5, 100, 150.
    model.func_GetProxy(0)->sort(4);
    model.func_GetProxy(1)->sort(4);
    QCOMPARE(widths(model.func_GetProxy(0)), fetch<QList<double>>("standard"));
    // Proxy 0 holds the widths found in the standard list and proxy 1 holds the rest. 150.5 is not
    // 150, so it never counts as standard. With an empty list, every width lands in proxy 1.
    QCOMPARE(widths(model.func_GetProxy(1)), fetch<QList<double>>("other"));
}

void tst_KR_Nesting_Models::stripProxies()
{
    KR_Model_Strips model(nullptr);
    // Only index 2 is a valid proxy here, so -1 and 3 give null.
    QVERIFY(!model.func_GetProxy(-1));
    QVERIFY(!model.func_GetProxy(3));
    for (const int group : {7, 3, 7}) {
        model.appendRow(KR_Model_Strips::func_CreateRow());
        model.item(model.rowCount() - 1, 0)->setData(group, Qt::UserRole);
    }
    Nesting::KR_ProxyModel_Strips* proxy = model.func_GetProxy(2);
    // Proxy 2 shows no rows before any group filter is set.
    QCOMPARE(proxy->rowCount(), 0);
    // Each pair is a filter and the rows it should show, with groups stored as 7, 3, 7. -1 shows
    // all three rows, 7 shows two, 3 shows one, and 0 and 5 show none.
    const QList<QPair<int, int>> cases{{-1, 3}, {0, 0}, {7, 2}, {3, 1}, {5, 0}};
    for (const auto& [filter, count] : cases) {
        proxy->func_SetGroupFilter(filter);
        QCOMPARE(proxy->rowCount(), count);
    }
    // As in the nesting proxy, vertical headers count from 1.
    QCOMPARE(proxy->headerData(0, Qt::Vertical).toUInt(), 1u);
}

void tst_KR_Nesting_Models::packs()
{
    Nesting::KR_Item_MetaData first;
    Nesting::KR_Item_MetaData second;
    // Values go to UserRole + 8, the drawing path to + 6, and true at + 7. After that, reading +
    // 10 gives a pack whose drawing is loaded.
    first.setData(QVariantList{1, "a"}, Qt::UserRole + 8);
    first.setData(drawingPath(), Qt::UserRole + 6);
    first.setData(true, Qt::UserRole + 7);
    KR_Nesting_MDPack pack = first.data(Qt::UserRole + 10).value<KR_Nesting_MDPack>();
    QVERIFY(pack.drawing);
    QCOMPARE(pack.values, (QVariantList{1, "a"}));
    // The QPointer tracks the drawing so that deletedLater can tell whether it has been destroyed.
    QPointer<KR_DxfR12_Nesting> drawing(pack.drawing.data());

    // A second cell takes the whole pack: one drawing, three holders.
    second.setData(QVariant::fromValue(pack), Qt::UserRole + 10);
    QCOMPARE(second.data(Qt::UserRole + 10).value<KR_Nesting_MDPack>().drawing.data(), drawing.data());
    QCOMPARE(second.data(Qt::UserRole + 6).toString(), drawingPath());
    pack = KR_Nesting_MDPack();
    first.setData(false, Qt::UserRole + 7);
    QVERIFY(!first.data(Qt::UserRole + 10).value<KR_Nesting_MDPack>().drawing);
    // The local pack is cleared and first drops its drawing, yet the drawing survives because
    // second still holds it.
    QVERIFY(!deletedLater(drawing));

    // An empty path loads nothing and keeps the drawing held.
    second.setData(QString(), Qt::UserRole + 6);
    second.setData(true, Qt::UserRole + 7);
    QVERIFY(!deletedLater(drawing));
    // A value that is not a pack, written at + 10, clears second's path and releases the drawing.
    // The object stays alive until the deferred deletes run.
    second.setData(QStringLiteral("not a pack"), Qt::UserRole + 10);
    QVERIFY(second.data(Qt::UserRole + 6).toString().isEmpty());
    QVERIFY(drawing);
    QVERIFY(deletedLater(drawing));
}

void tst_KR_Nesting_Models::packLoad()
{
    KR_Model_Nesting model(nullptr);
    fill(model);
    QStandardItem* metadata = model.item(1, KR_Model_Nesting::COL_METADATA);
    // A path is set but not the load flag at + 7, so no drawing exists yet while the values are
    // already returned.
    metadata->setData(QVariantList{"row"}, Qt::UserRole + 8);
    metadata->setData(drawingPath(), Qt::UserRole + 6);
    QVERIFY(!model.func_GetMetaData(1).drawing);
    QCOMPARE(model.func_GetMetaData(1).values, QVariantList{"row"});
    // Rows outside the model, negative or past the end, give an empty pack.
    QVERIFY(model.func_GetMetaData(-1).path.isEmpty());
    QVERIFY(model.func_GetMetaData(99).path.isEmpty());

    metadata->setData(true, Qt::UserRole + 7);
    const KR_Nesting_MDPack held = model.func_GetMetaData(1);
    QVERIFY(held.drawing);
    QPointer<KR_DxfR12_Nesting> drawing(held.drawing.data());
    // The proxy follows its own order: row 1 of the model shows as proxy row 1 when unsorted.
    QCOMPARE(model.var_Proxies.value(0)->func_GetMetaData(1).drawing.data(), drawing.data());
    QVERIFY(!model.var_Proxies.value(0)->func_GetMetaData(50).drawing);

    // A failed load leaves no drawing, even where one was loaded.
    // (A folder exists but cannot be read as a file.)
    QTemporaryDir dir;
    const QString broken = dir.path();
    // The path now points at a directory, so loading fails and the cell's drawing is dropped.
    metadata->setData(broken, Qt::UserRole + 6);
    metadata->setData(true, Qt::UserRole + 7);
    QVERIFY(!model.func_GetMetaData(1).drawing);

    // held still references the drawing, so removing the row does not destroy it.
    model.removeRows(1, 1);
    QVERIFY(!deletedLater(drawing));
}

void tst_KR_Nesting_Models::pathDelegate()
{
    KR_Model_Nesting model(nullptr);
    fill(model);
    Nesting::KR_ProxyModel_Nesting* proxy = model.var_Proxies.value(0);
    // The proxy is sorted so that proxy row 0 is not model row 0. The test can then check that the
    // delegate writes through the mapping.
    proxy->sort(KR_Model_Nesting::COL_THICK, Qt::DescendingOrder);
    Nesting::KR_PathItemDelegate delegate(nullptr);
    QWidget parent;
    const QModelIndex index = proxy->index(0, KR_Model_Nesting::COL_PATH);
    const int source = proxy->mapToSource(index).row();
    QStandardItem* status = model.item(source, KR_Model_Nesting::COL_STATUS);
    status->setData(2, Qt::UserRole + 5);
    status->setData(2, Qt::UserRole + 6);

    auto* combo = qobject_cast<QComboBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
    QVERIFY(combo);
    // The editor offers eight entries, from JET at index 0 to BACKUP at index 7.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(0), QStringLiteral("JET"));
    QCOMPARE(combo->itemText(7), QStringLiteral("BACKUP"));
    // Route 0 has no entry: the editor starts on JET.
    delegate.setEditorData(combo, index);
    QCOMPARE(combo->currentText(), QStringLiteral("JET"));

    combo->setCurrentText(QStringLiteral("CNC (4 axes)"));
    // Choosing "CNC (4 axes)" stores 3 at Qt::UserRole on the mapped source row and clears both
    // seeded status flags.
    delegate.setModelData(combo, proxy, index);
    QCOMPARE(model.index(source, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt(), 3);
    QCOMPARE(status->data(Qt::UserRole + 5).toInt(), 0);
    QCOMPARE(status->data(Qt::UserRole + 6).toInt(), 0);
    // Rows other than the edited one stay at route 0.
    for (int row = 0; row < model.rowCount(); ++row)
        if (row != source)
            QCOMPARE(model.index(row, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt(), 0);
    delegate.setEditorData(combo, index);
    QCOMPARE(combo->currentText(), QStringLiteral("CNC (4 axes)"));
}

void tst_KR_Nesting_Models::iconDelegate()
{
    // An empty icon paints the background only; a set one lands in the middle.
    KR_Model_ExtraUpstands model(nullptr);
    model.appendRow(KR_Model_ExtraUpstands::func_CreateRow());
    Nesting::KR_CIconDelegate delegate(nullptr);
    QStyleOptionViewItem option;
    // The cell is 40 by 20, so pixel (20, 10) is its centre.
    option.rect = QRect(0, 0, 40, 20);
    QImage image(40, 20, QImage::Format_ARGB32);
    const auto paint = [&]() {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Column 5 of the extra-upstands model is the cell the delegate paints.
        delegate.paint(&painter, option, model.index(0, 5));
    };
    paint();
    QCOMPARE(image.pixelColor(20, 10), QColor(Qt::white));
    QPixmap lock(8, 8);
    lock.fill(Qt::red);
    model.item(0, 5)->setData(QIcon(lock), Qt::DecorationRole);
    paint();
    // The 8 by 8 red icon covers the centre but not pixel (2, 10), so it is centred and not
    // stretched.
    QCOMPARE(image.pixelColor(20, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(2, 10), QColor(Qt::white));
}

// QTEST_MAIN creates the application object and runs the private slots in order of declaration.
QTEST_MAIN(tst_KR_Nesting_Models)
#include "tst_KR_Nesting_Models.moc"
