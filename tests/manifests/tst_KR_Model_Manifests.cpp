/*
 * Exercises the manifest tree model and the parts table model together with their sort-and-filter
 * proxies. The helpers build rows through each model's own func_CreateRow and store the keys in
 * user roles: the date at U + 8, the order at U + 9 and the part at U + 10. This lets the tests
 * drive the models the way loaded data would. The check tests wire each model's signal_Checked to
 * the other's slot_Checked and expect a tick to cross over once, without bouncing back. The filter
 * tests set proxy filters and then read what stays visible through visibleOrders and visibleParts.
 */
#include "KR_ManifestItem_Root.h"
#include "KR_Model_Manifests.h"
#include "KR_Model_Parts.h"

#include <QSignalSpy>
#include <QTest>

using namespace Manifests;

// Specs list their leading fields only.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace
{
// Base of every custom role used below. Each cell keeps its values at fixed offsets from it.
const int U = Qt::UserRole;

// Values that addOrder writes into one order row. Rows list only their leading fields in braces,
// so the remaining members keep these defaults. With status 3 and no rework, treeFilter shows the
// order; statuses 1, 6 and 7 hide it.
struct OrderSpec
{
    QString order;
    int status = 3;
    int nesting = 0;
    bool rework = false;
    QStringList materials;
    QStringList colours;
    // Sizes stored in column 5, free ones at U + 8 and nested ones at U + 9. The box filter tests
    // them, and it tests the nested list only when finished orders are shown.
    QList<QSize> free;
    QList<QSize> nested;
    // Stored at U + 13. Order "N" is built with 0 here and is dropped by
    // func_RemoveOrderWithoutParts, while "A" with the default 1 stays.
    int parts = 1;
};

// Appends a top-level date row whose first cell holds the date at U + 8. A null QDate is allowed
// and works as a key of its own.
QStandardItem* addDate(KR_Model_Manifests& pModel, const QDate& pDate)
{
    QList<QStandardItem*> row = KR_Model_Manifests::func_CreateRow(0);
    row[0]->setData(pDate, U + 8);
    pModel.appendRow(row);
    return row[0];
}

// Appends an order under a date row. It copies the parent's date into the order's first cell.
// keyIndex shows that finds still follow the parent: when a date row gets a new date, its orders
// are found under the new one.
QStandardItem* addOrder(QStandardItem* pDate, const OrderSpec& pSpec)
{
    QList<QStandardItem*> row = KR_Model_Manifests::func_CreateRow(1);
    row[0]->setData(pDate->data(U + 8), U + 8);
    row[0]->setData(pSpec.order, U + 9);
    row[0]->setData(pSpec.rework, U + 12);
    row[0]->setData(pSpec.parts, U + 13);
    row[1]->setData(pSpec.status, U);
    row[2]->setData(pSpec.nesting, U + 9);
    row[4]->setData(pSpec.materials, U + 8);
    row[4]->setData(pSpec.colours, U + 9);
    // QList<QSize> has to go through QVariant::fromValue to be stored in a role.
    row[5]->setData(QVariant::fromValue(pSpec.free), U + 8);
    row[5]->setData(QVariant::fromValue(pSpec.nested), U + 9);
    pDate->appendRow(row);
    return row[0];
}

// The part's length and width default to 100, so a part passes any box filter unless the row sets
// its own sizes.
struct PartSpec
{
    QDate date;
    QString order;
    QString part;
    QString slab;
    QString material;
    QString colour;
    double length = 100;
    double width = 100;
};

// Fills the parts row: material and colour in column 4, length in 5, width in 6 and slab in 9. The
// key fields go in the first cell.
QStandardItem* addPart(KR_Model_Parts& pModel, const PartSpec& pSpec)
{
    QList<QStandardItem*> row = KR_Model_Parts::func_CreateRow();
    row[0]->setData(pSpec.date, U + 8);
    row[0]->setData(pSpec.order, U + 9);
    row[0]->setData(pSpec.part, U + 10);
    row[4]->setData(pSpec.material, U + 8);
    row[4]->setData(pSpec.colour, U + 9);
    row[5]->setData(pSpec.length, U);
    row[6]->setData(pSpec.width, U);
    row[9]->setData(pSpec.slab, U);
    pModel.appendRow(row);
    return row[0];
}

// Walks the proxy two levels deep, with dates at the top and orders as their children. It collects
// each visible order's U + 9 key, so a date row with no visible orders adds nothing.
QStringList visibleOrders(const QSortFilterProxyModel& pProxy)
{
    QStringList orders;
    for (int row = 0; row < pProxy.rowCount(); ++row) {
        const QModelIndex date = pProxy.index(row, 0);
        for (int child = 0; child < pProxy.rowCount(date); ++child)
            orders << pProxy.index(child, 0, date).data(U + 9).toString();
    }
    return orders;
}

// The parts proxy is flat. Each row gives "order/part" in proxy order, which lets the tests check
// the sort as well as the filter.
QStringList visibleParts(const QSortFilterProxyModel& pProxy)
{
    QStringList parts;
    for (int row = 0; row < pProxy.rowCount(); ++row)
        parts << pProxy.index(row, 0).data(U + 9).toString() + "/" + pProxy.index(row, 0).data(U + 10).toString();
    return parts;
}
} // namespace

// QTest::addColumn<OrderSpec> needs the type registered with the meta-type system.
Q_DECLARE_METATYPE(OrderSpec)

class tst_KR_Model_Manifests : public QObject
{
    Q_OBJECT

    const QDate d1{2026, 3, 1};
    // Two consecutive days used as manifest keys throughout.
    const QDate d2{2026, 3, 2};

private slots:
    // Checks the column counts and the labels as the models define them. Each proxy must sit on
    // its own model, and the tree proxy sorts by U + 7.
    void headers()
    {
        KR_Model_Manifests tree;
        KR_Model_Parts parts;
        QCOMPARE(tree.columnCount(), 8);
        QCOMPARE(tree.headerData(4, Qt::Horizontal).toString(), QString("COLOURS"));
        QCOMPARE(parts.columnCount(), 10);
        QCOMPARE(parts.headerData(5, Qt::Horizontal).toString(), QString("LENGHT"));
        QCOMPARE(tree.var_Proxy.sourceModel(), &tree);
        QCOMPARE(parts.var_ProxyAll.sourceModel(), &parts);
        QCOMPARE(tree.var_Proxy.sortRole(), U + 7);
    }

    // Finds return the first match in row order and follow silent key writes and removals.
    void keyIndex()
    {
        // Two date rows share d1, so every find must return the first one in row order.
        KR_Model_Manifests tree;
        QStandardItem* first = addDate(tree, d1);
        QStandardItem* nullDate = addDate(tree, QDate());
        QStandardItem* second = addDate(tree, d1);
        QStandardItem* a = addOrder(first, {"A"});
        QStandardItem* a2 = addOrder(second, {"A"});
        // A null-date manifest with an order of 0 parts, used later by
        // func_RemoveOrderWithoutParts.
        addOrder(nullDate, {"N", 3, 0, false, {}, {}, {}, {}, 0});
        QCOMPARE(tree.func_FindManifest(d1), first);
        QCOMPARE(tree.func_FindManifest(QDate()), nullDate);
        QCOMPARE(tree.func_FindOrder(d1, "A"), a);
        // Order keys match case-sensitively: "a" does not find "A".
        QVERIFY(!tree.func_FindOrder(d1, "a"));
        // A found order row gives all 8 cells. A missing date or order gives an empty list, not
        // nulls.
        QCOMPARE(tree.func_GetOrderRow(d1, "A").size(), 8);
        QVERIFY(tree.func_GetOrderRow(d2, "A").isEmpty());
        // Silent rewrite of the first order's key: the second one becomes the first match.
        a->setData(QString("B"), U + 9);
        QCOMPARE(tree.func_FindOrder(d1, "A"), a2);
        QCOMPARE(tree.func_FindOrder(d1, "B"), a);
        // A date row moved to another date takes its orders along.
        second->setData(d2, U + 8);
        QCOMPARE(tree.func_FindOrder(d2, "A"), a2);
        QVERIFY(!tree.func_FindOrder(d1, "A"));
        // "A" has 1 part, so it stays. "N" below has 0 parts, so it is removed.
        tree.func_RemoveOrderWithoutParts(d2, "A");
        QCOMPARE(tree.func_FindOrder(d2, "A"), a2);
        tree.func_RemoveOrderWithoutParts(QDate(), "N");
        QVERIFY(!tree.func_FindOrder(QDate(), "N"));
        // d1 still holds order "B", so it is not empty and stays. Only after "B" is removed does
        // func_RemoveEmptyManifest drop it.
        tree.func_RemoveEmptyManifest(d1);
        QVERIFY(tree.func_FindManifest(d1));
        tree.func_RemoveOrder(d1, "B");
        tree.func_RemoveEmptyManifest(d1);
        QVERIFY(!tree.func_FindManifest(d1));
        tree.func_RemoveManifest(d2);
        QVERIFY(!tree.func_FindOrder(d2, "A"));
        // The one row left is the null-date manifest, since removing its only order did not remove
        // the date itself.
        QCOMPARE(tree.rowCount(), 1);

        // Duplicate part keys: func_RemovePart takes only the first match, and then p1b becomes
        // the first.
        KR_Model_Parts parts;
        QStandardItem* p1 = addPart(parts, {d1, "A", "1"});
        QStandardItem* p1b = addPart(parts, {d1, "A", "1"});
        addPart(parts, {d1, "A", "2"});
        QCOMPARE(parts.func_FindPart(d1, "A", "1"), p1);
        parts.func_RemovePart(d1, "A", "1");
        QCOMPARE(parts.func_FindPart(d1, "A", "1"), p1b);
        QCOMPARE(parts.func_GetPartRow(d1, "A", "2").size(), 10);
        QVERIFY(parts.func_GetPartRow(d1, "A", "3").isEmpty());
        // After a plain removeRows, finds must not return stale items.
        parts.removeRows(0, parts.rowCount());
        QVERIFY(!parts.func_FindPart(d1, "A", "2"));
    }

    // Tree checks: orders sum up into their date; a date passes its state down.
    void treeChecks()
    {
        // One date with three orders, and a second date with none, used for a date-level tick on
        // an empty date.
        KR_Model_Manifests tree;
        QStandardItem* date = addDate(tree, d1);
        QStandardItem* empty = addDate(tree, d2);
        QList<QStandardItem*> orders{addOrder(date, {"A"}), addOrder(date, {"B"}), addOrder(date, {"C"})};
        tree.func_SetCheckable(true);
        QSignalSpy spy(&tree, &KR_Model_Manifests::signal_Checked);

        // One of three orders ticked makes the date partial. The signal carries the date, the
        // orders it changed and true for a tick.
        QVERIFY(tree.setData(orders[0]->index(), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(date->checkState(), Qt::PartiallyChecked);
        QCOMPARE(spy.takeFirst(), (QVariantList{d1, QStringList{"A"}, true}));
        // A partial click checks fully.
        tree.setData(orders[1]->index(), int(Qt::PartiallyChecked), Qt::CheckStateRole);
        tree.setData(orders[2]->index(), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(orders[1]->checkState(), Qt::Checked);
        QCOMPARE(date->checkState(), Qt::Checked);
        spy.clear();
        // Unticking orders one by one emits one signal per order, three in all.
        for (QStandardItem* order : orders)
            tree.setData(order->index(), 0, Qt::CheckStateRole);
        QCOMPARE(date->checkState(), Qt::Unchecked);
        QCOMPARE(spy.count(), 3);
        spy.clear();

        // Ticking the date ticks all three orders in a single signal that lists every order key.
        tree.setData(date->index(), int(Qt::Checked), Qt::CheckStateRole);
        for (QStandardItem* order : orders)
            QCOMPARE(order->checkState(), Qt::Checked);
        QCOMPARE(spy.takeFirst(), (QVariantList{d1, QStringList{"A", "B", "C"}, true}));
        // A date with no orders still takes the tick and still signals, with an empty list.
        tree.setData(empty->index(), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(empty->checkState(), Qt::Checked);
        QCOMPARE(spy.takeFirst(), (QVariantList{d2, QStringList(), true}));

        // From the parts model: no signal back.
        tree.slot_Checked(d1, "B", Qt::PartiallyChecked);
        QCOMPARE(orders[1]->checkState(), Qt::PartiallyChecked);
        QCOMPARE(date->checkState(), Qt::PartiallyChecked);
        tree.slot_Checked(d1, "Z", Qt::Unchecked);
        tree.slot_Checked(QDate(2020, 1, 1), "A", Qt::Unchecked);
        QCOMPARE(orders[0]->checkState(), Qt::Checked);
        QCOMPARE(spy.count(), 0);

        // Turning check boxes off also clears every state back to unchecked.
        tree.func_SetCheckable(false);
        QVERIFY(!orders[0]->isCheckable());
        QCOMPARE(orders[0]->checkState(), Qt::Unchecked);
        QCOMPARE(date->checkState(), Qt::Unchecked);
    }

    // Part checks give the order's share; the tree's order checks come back silently.
    void partChecksBothWays()
    {
        // Both directions are connected. The test expects the round trip to stop after one hop:
        // part clicks never make the tree signal.
        KR_Model_Manifests tree;
        KR_Model_Parts parts;
        connect(&tree, &KR_Model_Manifests::signal_Checked, &parts, &KR_Model_Parts::slot_Checked);
        connect(&parts, &KR_Model_Parts::signal_Checked, &tree, &KR_Model_Manifests::slot_Checked);
        QStandardItem* date = addDate(tree, d1);
        QStandardItem* order = addOrder(date, {"A"});
        QList<QStandardItem*> own{addPart(parts, {d1, "A", "1"}), addPart(parts, {d1, "A", "2"}),
                                  addPart(parts, {d1, "A", "3"})};
        QStandardItem* otherDate = addPart(parts, {d2, "A", "1"});
        tree.func_SetCheckable(true);
        parts.func_SetCheckable(true);
        QSignalSpy treeSpy(&tree, &KR_Model_Manifests::signal_Checked);
        QSignalSpy partSpy(&parts, &KR_Model_Parts::signal_Checked);

        // One of three parts ticked: the parts model reports a partial state for the order, and
        // the tree shows it on the order and its date.
        parts.setData(own[0]->index(), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(partSpy.last().at(2).value<Qt::CheckState>(), Qt::PartiallyChecked);
        QCOMPARE(order->checkState(), Qt::PartiallyChecked);
        QCOMPARE(date->checkState(), Qt::PartiallyChecked);
        parts.setData(own[1]->index(), int(Qt::Checked), Qt::CheckStateRole);
        parts.setData(own[2]->index(), int(Qt::Checked), Qt::CheckStateRole);
        QCOMPARE(partSpy.last().at(2).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(date->checkState(), Qt::Checked);
        QCOMPARE(treeSpy.count(), 0);

        // Unticking the order in the tree unticks its three parts. partSpy stays at the 3 signals
        // from the clicks above, so the parts model takes this without signalling back.
        tree.setData(order->index(), 0, Qt::CheckStateRole);
        for (QStandardItem* part : own)
            QCOMPARE(part->checkState(), Qt::Unchecked);
        QCOMPARE(partSpy.count(), 3);
        tree.setData(date->index(), int(Qt::Checked), Qt::CheckStateRole);
        for (QStandardItem* part : own)
            QCOMPARE(part->checkState(), Qt::Checked);
        // A part with the same order key under another date is a different order and keeps its
        // state.
        QCOMPARE(otherDate->checkState(), Qt::Unchecked);
        QCOMPARE(partSpy.count(), 3);
    }

    // Rows that arrive while the check boxes are on (an order under a date
    // shown, a new date with its orders, a new part) carry an unticked box
    // and can be ticked; the rows ticked before keep their ticks, and a date
    // sums up its orders. Rows that arrive while they are off carry none.
    void rowsAddedKeepTicks_data()
    {
        // Columns: whether check boxes stay on, which orders of d1 are ticked before C arrives,
        // whether C comes under a new date, and the expected state of d1 afterwards. Adding
        // unticked C to a fully ticked d1 turns it partial. Under a new date, d1 keeps its full
        // tick.
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<QStringList>("ticked"); // orders of the first date ticked before
        QTest::addColumn<bool>("newDate");       // order C comes under a new date, else under the first
        QTest::addColumn<int>("dateAfter");      // the first date's state once C is there
        QTest::newRow("under a date all ticked") << true << QStringList{"A", "B"} << false << int(Qt::PartiallyChecked);
        QTest::newRow("under a date partly ticked") << true << QStringList{"A"} << false << int(Qt::PartiallyChecked);
        QTest::newRow("under a date unticked") << true << QStringList() << false << int(Qt::Unchecked);
        QTest::newRow("a new date") << true << QStringList{"A", "B"} << true << int(Qt::Checked);
        QTest::newRow("check boxes off") << false << QStringList() << false << int(Qt::Unchecked);
    }
    // Builds two ticked-or-not orders with one part each. It then adds rows the way a refresh
    // would and checks that the new rows have unticked boxes and that the old ticks survive.
    void rowsAddedKeepTicks()
    {
        QFETCH(bool, checkable);
        QFETCH(QStringList, ticked);
        QFETCH(bool, newDate);
        QFETCH(int, dateAfter);
        KR_Model_Manifests tree;
        KR_Model_Parts parts;
        connect(&tree, &KR_Model_Manifests::signal_Checked, &parts, &KR_Model_Parts::slot_Checked);
        connect(&parts, &KR_Model_Parts::signal_Checked, &tree, &KR_Model_Manifests::slot_Checked);
        QStandardItem* date = addDate(tree, d1);
        const QList<QStandardItem*> orders{addOrder(date, {"A"}), addOrder(date, {"B"})};
        const QList<QStandardItem*> own{addPart(parts, {d1, "A", "1"}), addPart(parts, {d1, "B", "1"})};
        tree.func_SetCheckable(true);
        parts.func_SetCheckable(true);
        for (const QString& order : ticked)
            QVERIFY(tree.setData(tree.func_FindOrder(d1, order)->index(), int(Qt::Checked), Qt::CheckStateRole));
        if (!checkable) {
            tree.func_SetCheckable(false);
            parts.func_SetCheckable(false);
        }

        // As a refresh adds them: the parts first, then a new date whole, or an order under its date.
        const QDate day = newDate ? d2 : d1;
        // The parts are added before the tree rows, so the parts model already has C's part when
        // the tree learns about C.
        QStandardItem* newPart = addPart(parts, {day, "C", "1"});
        QStandardItem* morePart = addPart(parts, {d1, "A", "2"});
        QStandardItem* newOrder = nullptr;
        QStandardItem* dateOfC = date;
        if (newDate) {
            // The new date is filled with its order before appendRow, so the tree receives a date
            // that already has children.
            QList<QStandardItem*> row = KR_Model_Manifests::func_CreateRow(0);
            row[0]->setData(d2, U + 8);
            dateOfC = row[0];
            newOrder = addOrder(dateOfC, {"C"});
            tree.appendRow(row);
        } else {
            newOrder = addOrder(date, {"C"});
        }

        // dateOfC is the old date when no new date is made, and that date is skipped because its
        // state is checked separately.
        for (QStandardItem* added : {newOrder, dateOfC, newPart, morePart}) {
            if (added == dateOfC && !newDate)
                continue;
            QCOMPARE(added->isCheckable(), checkable);
            // Without check boxes the row shows none.
            QCOMPARE(added->data(Qt::CheckStateRole).isValid(), checkable);
            QCOMPARE(added->checkState(), Qt::Unchecked);
        }
        // orders and own line up row by row: order A with part A/1, and order B with part B/1.
        for (int row = 0; row < orders.size(); ++row) {
            const bool tick = ticked.contains(orders[row]->data(U + 9).toString());
            QCOMPARE(orders[row]->checkState(), tick ? Qt::Checked : Qt::Unchecked);
            QCOMPARE(own[row]->checkState(), tick ? Qt::Checked : Qt::Unchecked);
        }
        QCOMPARE(int(date->checkState()), dateAfter);
        if (!checkable)
            return;

        // The new order is ticked with its part, and its date sums it up.
        QVERIFY(tree.setData(newOrder->index(), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(newPart->checkState(), Qt::Checked);
        QCOMPARE(dateOfC->checkState(), newDate || ticked.size() == 2 ? Qt::Checked : Qt::PartiallyChecked);
        // The new part A/2 arrived unticked. Ticking it makes A full if A/1 was ticked, or partial
        // if it makes 1 of 2.
        QVERIFY(parts.setData(morePart->index(), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(orders[0]->checkState(), ticked.contains("A") ? Qt::Checked : Qt::PartiallyChecked);
    }

    // Puts activity values in column 8 of every part, then clears them by key.
    void clearActivity()
    {
        KR_Model_Parts parts;
        addPart(parts, {d1, "A", "1"});
        addPart(parts, {d1, "A", "2"});
        addPart(parts, {d1, "B", "1"});
        for (int row = 0; row < parts.rowCount(); ++row) {
            parts.item(row, 8)->setData(QString("anna"), U + 8);
            parts.item(row, 8)->setData(1, U + 9);
        }
        // An unknown part clears nothing.
        parts.func_ClearActivity(d1, "A", "9");
        QCOMPARE(parts.item(0, 8)->data(U + 9).toInt(), 1);
        // Naming part "2" clears only row 1.
        parts.func_ClearActivity(d1, "A", "2");
        QCOMPARE(parts.item(1, 8)->data(U + 9).toInt(), 0);
        QCOMPARE(parts.item(0, 8)->data(U + 9).toInt(), 1);
        // An empty part string clears every part of order A, its U + 8 text included, and leaves
        // order B untouched.
        parts.func_ClearActivity(d1, "A", QString());
        QCOMPARE(parts.item(0, 8)->data(U + 9).toInt(), 0);
        QCOMPARE(parts.item(0, 8)->data(U + 8).toString(), QString());
        QCOMPARE(parts.item(2, 8)->data(U + 9).toInt(), 1);
    }

    // d1 holds B, A and P with status 7. d2 holds only X with status 7. The proxy is sorted on
    // column 0 so the selection comes out in key order.
    void downloadSelection()
    {
        KR_Model_Manifests tree;
        QStandardItem* date = addDate(tree, d1);
        addOrder(date, {"B"});
        addOrder(date, {"A"});
        addOrder(date, {"P", 7});
        QStandardItem* hidden = addDate(tree, d2);
        addOrder(hidden, {"X", 7});
        tree.var_Proxy.sort(0);

        // An empty order selects the whole date and leaves var_DownloadOneOrder false. P, with the
        // status that treeFilter hides, is left out of the list.
        tree.func_SetDownloadSelection(d1, QString());
        QVERIFY(!tree.var_DownloadOneOrder);
        QCOMPARE(tree.func_GetDownloadSelection(), (QMap<QDate, QStringList>{{d1, {"A", "B"}}}));
        // The selection is used up by the first read, and a second read gives nothing.
        QVERIFY(tree.func_GetDownloadSelection().isEmpty());
        // A date with no shown orders, or a date not in the tree, gives an empty selection.
        tree.func_SetDownloadSelection(d2, QString());
        QVERIFY(tree.func_GetDownloadSelection().isEmpty());
        tree.func_SetDownloadSelection(QDate(2020, 1, 1), QString());
        QVERIFY(tree.func_GetDownloadSelection().isEmpty());
        // Naming an order selects it even with status 7 and sets var_DownloadOneOrder.
        tree.func_SetDownloadSelection(d2, "X");
        QVERIFY(tree.var_DownloadOneOrder);
        QCOMPARE(tree.func_GetDownloadSelection(), (QMap<QDate, QStringList>{{d2, {"X"}}}));
        // The flag survives the read that empties the selection.
        QVERIFY(tree.var_DownloadOneOrder);
    }

    // A size of (-1, -1) turns the box filter off. The plain order has one free part of 1400 x
    // 3000.
    void treeFilter_data()
    {
        QTest::addColumn<OrderSpec>("order");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("shown");
        const QSize off(-1, -1);
        const QSize box(3000, 1400);
        const OrderSpec plain{"A", 3, 0, false, {"Quartz"}, {"White"}, {QSize(1400, 3000)}};
        QTest::newRow("plain") << plain << false << "" << "" << off << true;
        // Each hiding status is shown again either by the finished filter or by the order being
        // rework.
        for (int status : {1, 6, 7}) {
            OrderSpec spec = plain;
            spec.status = status;
            QTest::addRow("status %d hidden", status) << spec << false << "" << "" << off << false;
            QTest::addRow("status %d finished", status) << spec << true << "" << "" << off << true;
            spec.rework = true;
            QTest::addRow("status %d rework", status) << spec << false << "" << "" << off << true;
        }
        // Nesting 2 with no free sizes hides the order. With finished shown, the box is tested
        // against the nested sizes instead.
        OrderSpec nested = plain;
        nested.nesting = 2;
        nested.free = {};
        nested.nested = {QSize(100, 100)};
        QTest::newRow("all nested") << nested << false << "" << "" << off << false;
        QTest::newRow("all nested shown, box counts nested") << nested << true << "" << "" << box << true;
        QTest::newRow("material") << plain << false << "Quartz" << "" << off << true;
        // Material matches case-sensitively.
        QTest::newRow("material other case") << plain << false << "quartz" << "" << off << false;
        QTest::newRow("colour") << plain << false << "" << "White" << off << true;
        // The colour filter hides the order even though its material matches.
        QTest::newRow("colour other") << plain << false << "Quartz" << "Black" << off << false;
        QTest::newRow("box rotated fits") << plain << false << "" << "" << box << true;
        OrderSpec wide = plain;
        // 1401 is one over the box's 1400 side, in either orientation.
        wide.free = {QSize(3000, 1401)};
        QTest::newRow("box too wide") << wide << false << "" << "" << box << false;
        // A box equal to the size fits, so the bound is inclusive.
        QTest::newRow("box exact") << wide << false << "" << "" << QSize(3000, 1401) << true;
        OrderSpec noSizes = plain;
        noSizes.free = {};
        // With the box on, an order without sizes is hidden.
        QTest::newRow("box, no sizes") << noSizes << false << "" << "" << box << false;
        // A single side of -1 is enough to turn the box off.
        QTest::newRow("box side -1") << wide << false << "" << "" << QSize(-1, 10) << true;
    }

    // The three slot_SetFilter overloads take the finished flag, material and colour, and the box.
    void treeFilter()
    {
        QFETCH(OrderSpec, order);
        QFETCH(bool, finished);
        QFETCH(QString, material);
        QFETCH(QString, colour);
        QFETCH(QSize, box);
        KR_Model_Manifests tree;
        QStandardItem* date = addDate(tree, d1);
        addOrder(date, order);
        tree.var_Proxy.slot_SetFilter(finished);
        tree.var_Proxy.slot_SetFilter(material, colour);
        tree.var_Proxy.slot_SetFilter(box);
        // The date row stays even when its only order is filtered out.
        QCOMPARE(tree.var_Proxy.rowCount(), 1); // the date row stays
        QTEST(visibleOrders(tree.var_Proxy) == QStringList{"A"}, "shown");
    }

    // A filter change emits signal_ProxyFiltering twice: (true, 0) before and (false, visible
    // top-level rows) after, 2 here.
    void filterSignals()
    {
        KR_Model_Manifests tree;
        addDate(tree, d1);
        addDate(tree, d2);
        QSignalSpy spy(&tree.var_Proxy, &KR_ProxyModel_Manifests::signal_ProxyFiltering);
        tree.var_Proxy.slot_SetFilter(QString("Q"), QString("W"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0), (QVariantList{true, 0}));
        QCOMPARE(spy.at(1), (QVariantList{false, 2}));
        // Repeating the same values, including the defaults false and (-1, -1), emits nothing.
        // slot_InvalidateFilter always emits the pair.
        tree.var_Proxy.slot_SetFilter(QString("Q"), QString("W"));
        tree.var_Proxy.slot_SetFilter(false);
        tree.var_Proxy.slot_SetFilter(QSize(-1, -1));
        QCOMPARE(spy.count(), 2);
        tree.var_Proxy.slot_InvalidateFilter();
        QCOMPARE(spy.count(), 4);

        // The parts proxy follows the same rule: the same manifest and order set twice gives one
        // pair, ending with 1 visible row.
        KR_Model_Parts parts;
        addPart(parts, {d1, "A", "1"});
        QSignalSpy partSpy(&parts.var_ProxyAll, &KR_ProxyModel_Parts::signal_ProxyFiltering);
        parts.var_ProxyAll.func_SetManifestOrder(d1, "A");
        parts.var_ProxyAll.func_SetManifestOrder(d1, "A");
        QCOMPARE(partSpy.count(), 2);
        QCOMPARE(partSpy.at(1), (QVariantList{false, 1}));
    }

    // The A10 part is the only one with a slab, and it stays hidden until func_SetFilter(true).
    // The all-parts proxy sorts by date, then order text, then part; the vertical header counts
    // from 1. The per-order proxy shows nothing until an order is set.
    void partsFilterAndSort()
    {
        KR_Model_Parts parts;
        addPart(parts, {d2, "A", "1"});
        addPart(parts, {d1, "A9", "2", "", "Quartz", "White", 1400, 3000});
        addPart(parts, {d1, "A10", "1", "SLAB-1"});
        addPart(parts, {d1, "A9", "1", "", "Quartz", "Black", 3000, 1401});
        KR_ProxyModel_Parts& all = parts.var_ProxyAll;
        KR_ProxyModel_Parts& one = parts.var_ProxyOrder;
        all.func_InvalidateFilter();
        QCOMPARE(visibleParts(all), (QStringList{"A9/1", "A9/2", "A/1"}));
        QCOMPARE(all.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(one.rowCount(), 0);
        all.func_SetFilter(true);
        all.func_InvalidateFilter();
        // Character codes: "A10" before "A9".
        QCOMPARE(visibleParts(all), (QStringList{"A10/1", "A9/1", "A9/2", "A/1"}));
        // Material and colour together leave only the white Quartz part.
        all.func_SetFilter(QString("Quartz"), QString("White"));
        QCOMPARE(visibleParts(all), (QStringList{"A9/2"}));
        all.func_SetFilter(QString("Quartz"), QString());
        // Box 3000 x 1400: A9/1 is 3000 x 1401 and too wide, and A9/2 fits rotated. Parts without
        // a material are already out because of the material filter.
        QSize box(3000, 1400);
        all.func_SetFilter(box);
        QCOMPARE(visibleParts(all), (QStringList{"A9/2"}));
        // The order proxy keeps only d1 / A9, sorted by part.
        one.func_SetManifestOrder(d1, "A9");
        one.func_InvalidateFilter();
        QCOMPARE(visibleParts(one), (QStringList{"A9/1", "A9/2"}));
    }
};

QTEST_MAIN(tst_KR_Model_Manifests)
#include "tst_KR_Model_Manifests.moc"
