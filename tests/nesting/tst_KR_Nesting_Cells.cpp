// The nesting cells: routes, quantities, status flags and the added flag.

#include "KR_NestingRoutes.h"
#include "KR_NestingItem_Added.h"
#include "KR_NestingItem_Path.h"
#include "KR_NestingItem_Qty.h"
#include "KR_NestingItem_Status.h"

#include <QApplication>
#include <QColor>
#include <QPixmap>
#include <QTest>

namespace
{
// A column of the current test row, usable inside an expression.
template <typename T> T fetch(const char* pName)
{
    // QTest::qData returns an untyped pointer to the named column of the current row, looked up by
    // the meta type id of T. The cast and dereference let a column be read inside an expression,
    // which QFETCH cannot do. The name and T must match an addColumn call.
    return *static_cast<T*>(QTest::qData(pName, qMetaTypeId<T>()));
}
} // namespace

using Nesting::KR_Item_Path;

class tst_KR_Nesting_Cells : public QObject
{
    Q_OBJECT

private slots:
    // Fills the route table once for all tests. The texts and colours that the path cases below
    // expect come from it.
    void initTestCase() { func_FillNestingRoutes(); }

    void path_data();
    void path();
    void pathChoice();
    void pathKinds_data();
    void pathKinds();
    void qty_data();
    void qty();
    void status();
    void slabText_data();
    void slabText();
    void added();
};

// The order route goes into UserRole + 5 and the detected route into UserRole + 6; -1 means the
// role is left unwritten. The expected key is read from UserRole, the text from UserRole + 2 and
// the colour from the first entry of UserRole + 3. For example, order 2 with detected 3 gives key
// 3, "CNC (4 axes)", but with detected 1 it gives key 2, "CNC". Order 0 takes the detected 8
// whole. Nothing found, or the unknown order 9, gives key 0 and an editable cell.
void tst_KR_Nesting_Cells::path_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("detected");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("editable");
    QTest::newRow("new cell") << -1 << -1 << 0 << QString() << QColor(Qt::lightGray) << false;
    QTest::newRow("CNC, 4 axes found") << 2 << 3 << 3 << "CNC (4 axes)" << QColor(Qt::darkGreen) << false;
    QTest::newRow("CNC, jet found") << 2 << 1 << 2 << "CNC" << QColor(Qt::darkGreen) << false;
    QTest::newRow("JET whatever found") << 1 << 7 << 1 << "JET" << QColor(Qt::blue) << false;
    QTest::newRow("JET-CNC, 4 axes") << 3 << 5 << 5 << "JET - CNC (4 axes)" << QColor(Qt::darkMagenta) << false;
    QTest::newRow("CNC-JET plain") << 4 << 2 << 6 << "CNC - JET" << QColor(Qt::magenta) << false;
    QTest::newRow("AUTO takes backup") << 0 << 8 << 8 << "BACKUP" << QColor(Qt::darkGray) << false;
    QTest::newRow("order route, nothing found") << 3 << 0 << 0 << QString() << QColor(Qt::lightGray) << true;
    QTest::newRow("unknown order route") << 9 << 2 << 0 << QString() << QColor(Qt::lightGray) << true;
}

void tst_KR_Nesting_Cells::path()
{
    QFETCH(int, order);
    QFETCH(int, detected);
    KR_Item_Path cell;
    // Writes are skipped for -1, so the first row tests a cell that was never written.
    if (order >= 0)
        cell.setData(order, Qt::UserRole + 5);
    if (detected >= 0)
        cell.setData(detected, Qt::UserRole + 6);
    QCOMPARE(cell.data(Qt::UserRole).toInt(), fetch<int>("key"));
    QCOMPARE(cell.data(Qt::UserRole + 2).toStringList(), QStringList{fetch<QString>("text")});
    QCOMPARE(cell.data(Qt::UserRole + 3).toList().value(0).value<QColor>(), fetch<QColor>("colour"));
    QCOMPARE(cell.isEditable(), fetch<bool>("editable"));
    // The display role stays empty in every case, since the text lives in UserRole + 2.
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
}

// A detected route of 2 and a note come first. Writing key 6 straight into UserRole then keeps 6,
// clears the note in UserRole + 9 and sets UserRole + 8 to "CNC,JET". Writing the detected route
// again puts the key back to 2.
void tst_KR_Nesting_Cells::pathChoice()
{
    KR_Item_Path cell;
    cell.setData(2, Qt::UserRole + 6);
    cell.setData(QStringLiteral("note"), Qt::UserRole + 9);
    cell.setData(6, Qt::UserRole);
    QCOMPARE(cell.data(Qt::UserRole).toInt(), 6);
    QCOMPARE(cell.data(Qt::UserRole + 9).toString(), QString());
    QCOMPARE(cell.data(Qt::UserRole + 8).toString(), QStringLiteral("CNC,JET"));
    cell.setData(2, Qt::UserRole + 6);
    QCOMPARE(cell.data(Qt::UserRole).toInt(), 2);
    // A display write changes nothing.
    cell.setData(5, Qt::DisplayRole);
    QCOMPARE(cell.data(Qt::UserRole).toInt(), 2);
}

// For keys 5 and 1, UserRole + 7 holds a string list of program kinds. For 8 and 0 it holds an
// empty QString, not an empty list, and the QVariant comparison tells the two apart.
void tst_KR_Nesting_Cells::pathKinds_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("kinds");
    QTest::newRow("5") << 5 << QVariant(QStringList{"JET", "CNC(4)"});
    QTest::newRow("1") << 1 << QVariant(QStringList{"JET"});
    QTest::newRow("8 is no program") << 8 << QVariant(QString());
    QTest::newRow("0") << 0 << QVariant(QString());
}

void tst_KR_Nesting_Cells::pathKinds()
{
    KR_Item_Path cell;
    cell.setData(fetch<int>("key"), Qt::UserRole);
    QCOMPARE(cell.data(Qt::UserRole + 7), fetch<QVariant>("kinds"));
}

// A counted value of -1 shows the bare quantity in dark grey. Any other value shows " counted :
// quantity" with both numbers padded to two places, for example 3 and 12 give " 3 : 12". The
// colour is red for none, blue for more than the quantity, dark green for exactly the quantity and
// orange (255, 128, 64) for anything between.
void tst_KR_Nesting_Cells::qty_data()
{
    QTest::addColumn<int>("counted");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("not counted") << -1 << 4 << "4" << QColor(Qt::darkGray);
    QTest::newRow("none counted") << 0 << 4 << " 0 :  4" << QColor(Qt::red);
    QTest::newRow("too many") << 5 << 4 << " 5 :  4" << QColor(Qt::blue);
    QTest::newRow("all") << 4 << 4 << " 4 :  4" << QColor(Qt::darkGreen);
    QTest::newRow("some") << 2 << 4 << " 2 :  4" << QColor(255, 128, 64);
    QTest::newRow("wide") << 3 << 12 << " 3 : 12" << QColor(255, 128, 64);
}

void tst_KR_Nesting_Cells::qty()
{
    Nesting::KR_Item_Qty cell;
    // A fresh cell holds -1 as its count.
    QCOMPARE(cell.data(Qt::UserRole + 5).toInt(), -1);
    // The quantity is written before the count, and the text and colour read afterwards reflect
    // both.
    cell.setData(fetch<int>("quantity"), Qt::UserRole);
    cell.setData(fetch<int>("counted"), Qt::UserRole + 5);
    QCOMPARE(cell.data(Qt::UserRole + 2).toStringList(), QStringList{fetch<QString>("text")});
    QCOMPARE(cell.data(Qt::UserRole + 3).toList().value(0).value<QColor>(), fetch<QColor>("colour"));
}

// The cell shows three lines. A new cell has two empty lines and "SLAB", all in light grey.
void tst_KR_Nesting_Cells::status()
{
    Nesting::KR_Item_Status cell;
    const QColor grey(Qt::lightGray);
    QCOMPARE(cell.data(Qt::UserRole + 2).toStringList(), (QStringList{QString(), QString(), "SLAB"}));
    QCOMPARE(cell.data(Qt::UserRole + 3).toList(), (QVariantList{grey, grey, grey}));

    // The three flags go into UserRole + 5, + 6 and + 7, the slab map into UserRole + 9 and the
    // value 4 into UserRole + 8. This yields "EST" in red, "ZPL" in dark green and "SLAB 07" in
    // black.
    cell.setData(1, Qt::UserRole + 5);
    cell.setData(2, Qt::UserRole + 6);
    cell.setData(7, Qt::UserRole + 7);
    cell.setData(QVariantMap{{"SLAB 07", 1}}, Qt::UserRole + 9);
    cell.setData(4, Qt::UserRole + 8);
    QCOMPARE(cell.data(Qt::UserRole + 2).toStringList(), (QStringList{"EST", "ZPL", "SLAB 07"}));
    QCOMPARE(cell.data(Qt::UserRole + 3).toList(),
             (QVariantList{QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::black)}));

    // Done or failed keep the slabs; open or not applicable drop them.
    for (const int flag : {1, 2, 0}) {
        cell.setData(flag, Qt::UserRole + 7);
        const bool kept = flag != 0;
        QCOMPARE(cell.data(Qt::UserRole + 8).toInt(), kept ? 4 : -1);
        QCOMPARE(cell.data(Qt::UserRole + 9).toMap().isEmpty(), !kept);
        QCOMPARE(cell.data(Qt::UserRole + 10).toString().isEmpty(), !kept);
    }
    // Flag 3 leaves the third line empty.
    cell.setData(3, Qt::UserRole + 7);
    QCOMPARE(cell.data(Qt::UserRole + 2).toStringList().value(2), QString());
}

// A key loses a leading template, and a trailing "*" in the template is not matched literally:
// "CALACATTA_3007" with "CALACATTA_30*" gives "07". Results are trimmed, repeats are dropped and
// an empty rest is left out. So "B-01 " adds nothing beyond "01", and "A-" adds nothing at all.
// Matching is case sensitive, and with no templates the keys are joined by " | ".
void tst_KR_Nesting_Cells::slabText_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("templates");
    QTest::addColumn<QString>("text");
    QTest::newRow("template stripped") << QStringList{"CALACATTA_3007"} << QStringList{"CALACATTA_30*"} << "07";
    QTest::newRow("each template, trimmed, once")
        << QStringList{"A-01", "B-01 ", "A-02", "A-"} << QStringList{"A-", "B-"} << "01 | 02";
    QTest::newRow("case counts") << QStringList{"a-01"} << QStringList{"A-*"} << "a-01";
    QTest::newRow("no templates") << QStringList{"S1", "S2"} << QStringList() << "S1 | S2";
}

void tst_KR_Nesting_Cells::slabText()
{
    QCOMPARE(Nesting::KR_Item_Status::func_SlabText(fetch<QStringList>("keys"), fetch<QStringList>("templates")),
             fetch<QString>("text"));
}

// The icons are shared by all cells and set through func_SetIcons; here the first is a red square
// and the second is null. A cell holding false shows the null second icon. Writing "yes" through
// EditRole stores true in UserRole and shows the red icon, while DisplayRole stays empty.
void tst_KR_Nesting_Cells::added()
{
    Nesting::KR_Item_Added before;
    QVERIFY(before.data(Qt::DecorationRole).value<QIcon>().isNull());

    QPixmap lock(16, 16);
    lock.fill(Qt::red);
    Nesting::KR_Item_Added::func_SetIcons(QIcon(lock), QIcon());
    Nesting::KR_Item_Added cell;
    QCOMPARE(cell.data(Qt::UserRole).toBool(), false);
    QVERIFY(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
    cell.setData(QStringLiteral("yes"), Qt::EditRole);
    QCOMPARE(cell.data(Qt::UserRole), QVariant(true));
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
    QVERIFY(!cell.data(Qt::DecorationRole).value<QIcon>().isNull());
    cell.setData(0, Qt::UserRole);
    QVERIFY(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
    // A cell made before the icons were set keeps the icon it was given.
    QVERIFY(before.data(Qt::DecorationRole).value<QIcon>().isNull());

    // After func_DropIcons, even a true cell shows no icon.
    Nesting::KR_Item_Added::func_DropIcons();
    cell.setData(true, Qt::UserRole);
    QVERIFY(cell.data(Qt::DecorationRole).value<QIcon>().isNull());
}

// QTEST_MAIN creates a GUI application, which QPixmap and QIcon need. The slab check test gets by
// with QTEST_GUILESS_MAIN.
QTEST_MAIN(tst_KR_Nesting_Cells)
#include "tst_KR_Nesting_Cells.moc"
