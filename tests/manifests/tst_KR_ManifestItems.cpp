/*
 * Checks the manifest cell classes and their helper functions with Qt Test. Table-driven slots
 * turn enum codes into texts and colours. Other slots build each cell class from stored user roles
 * and read back the computed roles UserRole+2 to UserRole+7 through computed(). initTestCase sets
 * the shared precision and thickness colour table first, and the thickness rows and num() rely on
 * it. The remaining slots cover tooltips, local time display, display texts, the live colour
 * sorting table, and which setData calls emit dataChanged.
 */
#include "KR_ManifestItem_Activity.h"
#include "KR_ManifestItem_Colour.h"
#include "KR_ManifestItem_File.h"
#include "KR_ManifestItem_Finish.h"
#include "KR_ManifestItem_Notes.h"
#include "KR_ManifestItem_Root.h"
#include "KR_ManifestItem_Size.h"
#include "KR_ManifestItem_Status.h"
#include "KR_ManifestItem_Thick.h"
#include "KR_Manifests.h"
#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <memory>

using namespace Manifests;

// Registering these std::function types lets a test row carry a lookup function as a column and
// QFETCH it back.
Q_DECLARE_METATYPE(std::function<QString(int)>)
Q_DECLARE_METATYPE(std::function<QColor(int)>)

namespace
{
// QColor equality compares the colour values, so these must match exactly what the lookups and
// cells return.
const QColor red(0xFF, 0x00, 0x00);
const QColor orange(0xFF, 0xA4, 0x66);
const QColor green(0x00, 0x80, 0x00);
const QColor lightBlue(0x00, 0x80, 0xFF);
const QColor blue(0x00, 0x00, 0xFF);
const QColor magenta(0xFF, 0x00, 0xFF);
const QColor grey(0xC0, 0xC0, 0xC0);
const QColor darkBlue(0x00, 0x00, 0x80);
const QColor noteGrey(0xA0, 0xA0, 0xA4);

// Wraps each colour in a QVariant so the list compares directly with a role that returns a
// QVariantList.
QVariantList colourList(std::initializer_list<QColor> pList)
{
    QVariantList list;
    for (const QColor& c : pList)
        list << c;
    return list;
}

// Same wrapping for alignments and widths, which the cells return as int variants inside a list.
QVariantList ints(std::initializer_list<int> pList)
{
    QVariantList list;
    for (int v : pList)
        list << v;
    return list;
}

// The computed roles of a cell, for one comparison per row of a table.
struct Computed
{
    QStringList texts;
    QVariantList colours;
    int stretch = 0;
    QVariantList aligns;
    QVariantList widths;
    QVariant sort;
};

// Reads UserRole+2 to UserRole+7 in field order: texts, colours, stretch, aligns, widths, sort. An
// unset role gives an invalid QVariant, so the lists come back empty; a stretch of -1 is therefore
// returned by the cell itself.
Computed computed(const QStandardItem& pCell)
{
    return {pCell.data(Qt::UserRole + 2).toStringList(), pCell.data(Qt::UserRole + 3).toList(),
            pCell.data(Qt::UserRole + 4).toInt(),        pCell.data(Qt::UserRole + 5).toList(),
            pCell.data(Qt::UserRole + 6).toList(),       pCell.data(Qt::UserRole + 7)};
}
} // namespace

// Rows hold their cell through shared_ptr, so each cell lives as long as the data table and is
// freed with it.
Q_DECLARE_METATYPE(std::shared_ptr<QStandardItem>)

class tst_KR_ManifestItems : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. The thickness table maps 12, 20 and 30 to yellow, cyan and
    // black. A thickness with no entry, such as 10 in the "thick order" row, gets an invalid
    // QColor.
    void initTestCase()
    {
        TQuenlow_NS::var_PrecisionOrder = 1;
        TQuenlow_NS::var_ThickColours = {{12.0, QColor(Qt::yellow)}, {20.0, QColor(Qt::cyan)}, {30.0, QColor(Qt::black)}};
    }

    // Checks that the enums are registered with the meta-object system under these keys and
    // values. The key is spelled "OS_DISPACHED" as the enum declares it.
    void metaEnums()
    {
        const QMetaEnum status = QMetaEnum::fromType<OrderStatus>();
        QCOMPARE(status.keyToValue("OS_DISPACHED"), 6);
        QCOMPARE(QByteArray(status.valueToKey(OS_NOT_IN_IFS)), QByteArray("OS_NOT_IN_IFS"));
        QCOMPARE(QMetaEnum::fromType<InBackup>().keyToValue("EIB_OLD"), 2);
        QCOMPARE(QMetaEnum::fromType<JobType>().keyCount(), 3);
        QCOMPARE(QMetaEnum::fromType<OrderSuspend>().keyToValue("OSP_SUSPENDED"), 2);
        QCOMPARE(QMetaEnum::fromType<PartStatus>().keyToValue("PS_REWORK"), 3);
    }

    // Each row pairs a lookup with inputs that include out-of-range codes such as -1 and 8. Those
    // fall back to "UNKNOWN", "NONE" or an empty string, depending on the lookup.
    void texts_data()
    {
        QTest::addColumn<std::function<QString(int)>>("function");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("order status") << std::function<QString(int)>(func_OrderStatusText)
                                      << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}
                                      << QStringList{"UNKNOWN", "UNKNOWN", "REMOVED", "NOT IN IFS", "PLANNED",
                                                     "RELEASED", "RESERVED", "DISPACHED", "PRODUCED", "UNKNOWN"};
        QTest::newRow("part status") << std::function<QString(int)>(func_PartStatusText) << QList<int>{0, 1, 2, 3, 4}
                                     << QStringList{"UNKNOWN", "ACTIVE", "REMOVED", "REWORK", "UNKNOWN"};
        QTest::newRow("suspension") << std::function<QString(int)>(func_OrderSuspendText) << QList<int>{0, 1, 2, 3}
                                    << QStringList{"NONE", "SENT TO FIX", "SUSPENDED", "NONE"};
        QTest::newRow("job") << std::function<QString(int)>(func_JobTypeText) << QList<int>{0, 1, 2, 3}
                             << QStringList{"", "PROJECT", "NESTING", ""};
        QTest::newRow("file") << std::function<QString(int)>(func_FileStateText) << QList<int>{0, 1, 2, 3}
                              << QStringList{"", "X", "OK", ""};
    }

    void texts()
    {
        QFETCH(std::function<QString(int)>, function);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, expected);
        QStringList got;
        // The whole list is compared at once, so a failure shows every mismatched code together.
        for (int value : values)
            got << function(value);
        QCOMPARE(got, expected);
    }

    void colours_data()
    {
        QTest::addColumn<std::function<QColor(int)>>("function");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<QColor>>("expected");
        // As with the texts, out-of-range codes fall back to grey in every lookup.
        QTest::newRow("order status") << std::function<QColor(int)>(func_OrderStatusColour)
                                      << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}
                                      << QList<QColor>{grey, grey, red, orange, green, green, green, lightBlue,
                                                       lightBlue, grey};
        QTest::newRow("part status") << std::function<QColor(int)>(func_PartStatusColour) << QList<int>{0, 1, 2, 3, 4}
                                     << QList<QColor>{grey, green, red, magenta, grey};
        QTest::newRow("job") << std::function<QColor(int)>(func_JobTypeColour) << QList<int>{0, 1, 2, 3}
                             << QList<QColor>{grey, red, blue, grey};
        QTest::newRow("file") << std::function<QColor(int)>(func_FileStateColour) << QList<int>{0, 1, 2, 3}
                              << QList<QColor>{grey, red, green, grey};
        QTest::newRow("progress") << std::function<QColor(int)>(func_ProgressColour) << QList<int>{0, 1, 2, 3}
                                  << QList<QColor>{grey, orange, green, grey};
    }

    void colours()
    {
        QFETCH(std::function<QColor(int)>, function);
        QFETCH(QList<int>, values);
        QFETCH(QList<QColor>, expected);
        QList<QColor> got;
        for (int value : values)
            got << function(value);
        QCOMPARE(got, expected);
    }

    // The computed roles of every cell class on date, order and part rows.
    void cells_data()
    {
        QTest::addColumn<std::shared_ptr<QStandardItem>>("cell");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QVariantList>("colours");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<QVariantList>("aligns");
        QTest::addColumn<QVariantList>("widths");
        QTest::addColumn<QVariant>("sort");

        // Alignments are compared as ints because the cells store them in variant lists.
        const int C = int(Qt::AlignCenter);
        const int L = int(Qt::AlignLeft | Qt::AlignVCenter);
        // Generic over the cell subclass. It stores each (role, value) pair on the new cell, then
        // hands ownership to a shared_ptr.
        auto make = [](auto* pCell, std::initializer_list<std::pair<int, QVariant>> pValues) {
            for (const auto& value : pValues)
                pCell->setData(value.second, value.first);
            return std::shared_ptr<QStandardItem>(pCell);
        };
        const int U = Qt::UserRole;
        // Formats with the same precision the cells use, so the expected thickness texts follow
        // var_PrecisionOrder.
        auto num = [](double pValue) { return TQuenlow_NS::func_NumberToText(pValue, TQuenlow_NS::var_PrecisionOrder); };

        // The constructor argument selects the row kind: 0 date, 1 order, 2 part. A date row with
        // no date shows "NOT MANIFESTED" and sorts as an invalid QDate.
        QTest::newRow("root date null") << make(new KR_ManifestItem_Root(0), {}) << QStringList{"NOT MANIFESTED"}
                                        << colourList({QColor(0x40, 0x80, 0x80)}) << 0 << ints({C}) << ints({20})
                                        << QVariant(QDate());
        // The date is stored in UserRole+8 and shown as dd-MM-yyyy.
        QTest::newRow("root date") << make(new KR_ManifestItem_Root(0), {{U + 8, QDate(2026, 3, 4)}})
                                   << QStringList{"04-03-2026"} << colourList({QColor(0x80, 0x80, 0xFF)}) << 0
                                   << ints({C}) << ints({20}) << QVariant(QDate(2026, 3, 4));
        // The order number in UserRole+9 is shown trimmed, but its sort value keeps the raw " A100
        // ". With UserRole+11 false and UserRole+12 unset, both side texts are empty and grey.
        QTest::newRow("root order plain")
            << make(new KR_ManifestItem_Root(1), {{U + 9, " A100 "}, {U + 11, false}}) << QStringList{"", "A100", ""}
            << colourList({grey, darkBlue, grey}) << 1 << ints({C, C, C}) << ints({1, 10, 1}) << QVariant(" A100 ");
        // With only UserRole+12 set to true, both side marks appear: "F" in dark blue and "R" in
        // magenta. Only the middle text stretches.
        QTest::newRow("root order F R")
            << make(new KR_ManifestItem_Root(1), {{U + 9, "A100"}, {U + 12, true}}) << QStringList{"F", "A100", "R"}
            << colourList({darkBlue, darkBlue, magenta}) << 1 << ints({C, C, C}) << ints({1, 10, 1}) << QVariant("A100");
        // A part row shows only its name from UserRole+10, in a single cell part.
        QTest::newRow("root part") << make(new KR_ManifestItem_Root(2), {{U + 10, "P1"}}) << QStringList{"P1"}
                                   << colourList({darkBlue}) << 0 << ints({C}) << ints({3}) << QVariant("P1");

        // On a date row the status cell computes nothing. Empty lists and a stretch of -1 mark a
        // cell with no content.
        QTest::newRow("status date") << make(new KR_ManifestItem_Status(0), {{U, 3}}) << QStringList()
                                     << QVariantList() << -1 << QVariantList() << QVariantList() << QVariant();
        // The status code is read from Qt::UserRole, and the sort value is the shown text.
        QTest::newRow("status order") << make(new KR_ManifestItem_Status(1), {{U, 2}}) << QStringList{"NOT IN IFS"}
                                      << colourList({orange}) << 0 << ints({C}) << ints({3}) << QVariant("NOT IN IFS");
        QTest::newRow("status part") << make(new KR_ManifestItem_Status(2), {{U, 3}}) << QStringList{"REWORK"}
                                     << colourList({magenta}) << 0 << ints({C}) << ints({3}) << QVariant("REWORK");

        // The finish cell reads a checked state in UserRole+8 and a nested state in UserRole+9.
        // Both sort values fit nested*10 + checked: 2*10+2 = 22, and 0*10+2 = 2. A date row sorts
        // as 0.
        QTest::newRow("finish date") << make(new KR_ManifestItem_Finish(0), {}) << QStringList() << QVariantList()
                                     << -1 << QVariantList() << QVariantList() << QVariant(0);
        QTest::newRow("finish done") << make(new KR_ManifestItem_Finish(1), {{U + 8, 2}, {U + 9, 2}})
                                     << QStringList{"CHECKED", "NESTED"} << colourList({green, green}) << 1
                                     << ints({C, C}) << ints({8, 7}) << QVariant(22);
        QTest::newRow("finish none nested") << make(new KR_ManifestItem_Finish(1), {{U + 8, 2}, {U + 9, 0}})
                                            << QStringList{"CHECKED", "NESTED"} << colourList({green, grey}) << 1
                                            << ints({C, C}) << ints({8, 7}) << QVariant(2);

        // An unset file state reads as 0 and shows an empty grey text. It still sorts as 0 on
        // order and part rows, while a date row gets an invalid sort.
        QTest::newRow("file unchecked") << make(new KR_ManifestItem_File(1), {}) << QStringList{""} << colourList({grey})
                                        << 0 << ints({C}) << ints({3}) << QVariant(0);
        QTest::newRow("file found") << make(new KR_ManifestItem_File(2), {{U, 2}}) << QStringList{"OK"}
                                    << colourList({green}) << 0 << ints({C}) << ints({3}) << QVariant(2);
        QTest::newRow("file date") << make(new KR_ManifestItem_File(0), {{U, 2}}) << QStringList() << QVariantList()
                                   << -1 << QVariantList() << QVariantList() << QVariant();

        // An order takes its thicknesses as a string list, formats each one, and colours each from
        // the thickness table. Part rows hold a single double.
        QTest::newRow("thick order")
            << make(new KR_ManifestItem_Thick(1), {{U, QStringList{"10", "20", "30"}}})
            << QStringList{num(10), num(20), num(30)} << colourList({QColor(), QColor(Qt::cyan), QColor(Qt::black)}) << 2
            << ints({C, C, C}) << ints({3, 3, 3}) << QVariant(20.0);
        QTest::newRow("thick part") << make(new KR_ManifestItem_Thick(2), {{U, 12.0}}) << QStringList{num(12)}
                                    << colourList({QColor(Qt::yellow)}) << 0 << ints({C}) << ints({3}) << QVariant(12.0);
        QTest::newRow("thick date") << make(new KR_ManifestItem_Thick(0), {}) << QStringList() << QVariantList() << -1
                                    << QVariantList() << QVariantList() << QVariant(0.0);

        // An activity cell with a user but no job in UserRole+9 computes nothing.
        QTest::newRow("activity none") << make(new KR_ManifestItem_Activity(2), {{U + 8, "x"}}) << QStringList()
                                       << QVariantList() << -1 << QVariantList() << QVariantList() << QVariant();
        // Job 1 shows "PROJECT" in red, and the user in UserRole+8 is trimmed and left-aligned.
        // There is no sort value.
        QTest::newRow("activity part")
            << make(new KR_ManifestItem_Activity(2), {{U + 8, "  anna  "}, {U + 9, 1}}) << QStringList{"PROJECT", "anna"}
            << colourList({red, noteGrey}) << 1 << ints({C, L}) << ints({7, 3}) << QVariant();
        // On an order row the user list is joined with ", " and the empty name is dropped.
        QTest::newRow("activity order")
            << make(new KR_ManifestItem_Activity(1), {{U + 8, QStringList{"anna", "", "bob"}}, {U + 9, 2}})
            << QStringList{"NESTING", "anna, bob"} << colourList({blue, noteGrey}) << 1 << ints({C, L}) << ints({7, 3})
            << QVariant();

        // A notes cell without a suspend state in Qt::UserRole computes nothing.
        QTest::newRow("notes none") << make(new KR_ManifestItem_Notes(1), {{U + 8, "x"}}) << QStringList()
                                    << QVariantList() << -1 << QVariantList() << QVariantList() << QVariant();
        // The trimmed UserRole+8 and UserRole+9 texts are joined with " - ", and the suspend state
        // is the sort value.
        QTest::newRow("notes suspended")
            << make(new KR_ManifestItem_Notes(1), {{U, 2}, {U + 8, " anna "}, {U + 9, " glued "}})
            << QStringList{"SUSPENDED", "anna - glued"} << colourList({red, noteGrey}) << 1 << ints({C, L})
            << ints({3, 3}) << QVariant(2);
    }

    void cells()
    {
        // Each role is checked with its own QTEST, so a failure names the role that differs.
        QFETCH(std::shared_ptr<QStandardItem>, cell);
        const Computed got = computed(*cell);
        QTEST(got.texts, "texts");
        QTEST(got.colours, "colours");
        QTEST(got.stretch, "stretch");
        QTEST(got.aligns, "aligns");
        QTEST(got.widths, "widths");
        QTEST(got.sort, "sort");
    }

    // A root cell's tooltip holds the whole key it shows, where the tree
    // cuts it: an order's number, a part's name; a date has none.
    void keyTooltips_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("tip");
        QTest::newRow("date") << 0 << int(Qt::UserRole + 8) << QVariant(QDate(2026, 3, 4)) << QString();
        QTest::newRow("order") << 1 << int(Qt::UserRole + 9) << QVariant(" SO8130001-REWORK-A12 ")
                               << QString("SO8130001-REWORK-A12");
        QTest::newRow("part") << 2 << int(Qt::UserRole + 10) << QVariant("SO8130001-REWORK-A12-P1")
                              << QString("SO8130001-REWORK-A12-P1");
    }
    void keyTooltips()
    {
        QFETCH(int, kind);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        KR_ManifestItem_Root cell(kind);
        // The key goes into the role for its kind: UserRole+8 date, +9 order, +10 part. The
        // order's tooltip comes back trimmed.
        cell.setData(value, role);
        QTEST(cell.data(Qt::ToolTipRole).toString(), "tip");
    }

    // Stored times are UTC and shown in local time.
    void localTimes()
    {
        // The expected text is built with toLocalTime, so the check holds in any time zone. Notes
        // show time and date, while activity shows only the time.
        const QDateTime utc(QDate(2026, 6, 1), QTime(10, 20, 30), Qt::UTC);
        const QDateTime local = utc.toLocalTime();
        KR_ManifestItem_Notes notes(1);
        notes.setData(1, Qt::UserRole);
        notes.setData(utc, Qt::UserRole + 10);
        QCOMPARE(notes.data(Qt::UserRole + 2).toStringList(),
                 (QStringList{"SENT TO FIX", local.toString("[HH:mm:ss] dd-MM-yyyy")}));
        KR_ManifestItem_Activity activity(2);
        activity.setData(2, Qt::UserRole + 9);
        activity.setData(utc, Qt::UserRole + 10);
        QCOMPARE(activity.data(Qt::UserRole + 2).toStringList(),
                 (QStringList{"NESTING", local.toString("[HH:mm:ss]")}));
    }

    void displayTexts()
    {
        // An order's colour codes in UserRole+10 are shown sorted case-sensitively, so "B, W, a"
        // puts lower case last. The SKUs in UserRole+11 become a newline-joined tooltip, and no
        // computed texts are set.
        KR_ManifestItem_Colour order(1);
        order.setData(QStringList{"W", "B", "a"}, Qt::UserRole + 10);
        order.setData(QStringList{"SKU1", "SKU2"}, Qt::UserRole + 11);
        QCOMPARE(order.data(Qt::DisplayRole).toString(), QString("B, W, a"));
        QCOMPARE(order.data(Qt::ToolTipRole).toString(), QString("SKU1\nSKU2"));
        QVERIFY(order.data(Qt::UserRole + 2).toStringList().isEmpty());
        KR_ManifestItem_Colour part(2);
        // A part shows its material from UserRole+8, then ": ", then its code from UserRole+10.
        part.setData(QString("Quartz"), Qt::UserRole + 8);
        part.setData(QString("WH"), Qt::UserRole + 10);
        QCOMPARE(part.data(Qt::DisplayRole).toString(), QString("Quartz: WH"));

        KR_ManifestItem_Size size(2);
        // The display text is formatted at precision 1, but the sort value keeps the raw 2999.6
        // and the text is right-aligned.
        size.setData(2999.6, Qt::UserRole);
        QCOMPARE(size.data(Qt::DisplayRole).toString(), TQuenlow_NS::func_NumberToText(2999.6, 1));
        QCOMPARE(size.data(Qt::UserRole + 7), QVariant(2999.6));
        QCOMPARE(size.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

        // A root cell with nothing stored is already bold, centred and not editable, and it holds
        // no UserRole+20 value.
        KR_ManifestItem_Root root(1);
        QCOMPARE(root.font().weight(), QFont::Bold);
        QCOMPARE(root.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!root.isEditable());
        QVERIFY(!root.data(Qt::UserRole + 20).isValid());
    }

    // The colour sort value reads the colour -> sorting table each time.
    void colourSorting()
    {
        // An order with no colours sorts as INT_MAX, which puts it last. With colours, it took the
        // lowest table value (2 for "Nero"). A part whose colour is not in the table sorts as 0.
        func_SetColourSorting({{"Arctic White", 5}, {"Nero", 2}});
        KR_ManifestItem_Colour order(1);
        QCOMPARE(order.data(Qt::UserRole + 7).toInt(), 2147483647);
        order.setData(QStringList{"Arctic White", "Nero"}, Qt::UserRole + 9);
        QCOMPARE(order.data(Qt::UserRole + 7).toInt(), 2);
        KR_ManifestItem_Colour part(2);
        part.setData(QString("Unknown"), Qt::UserRole + 9);
        QCOMPARE(part.data(Qt::UserRole + 7).toInt(), 0);
        part.setData(QString("Arctic White"), Qt::UserRole + 9);
        QCOMPARE(part.data(Qt::UserRole + 7).toInt(), 5);
        // Changing the table changes the value read from the same cell without another setData.
        // The table is emptied afterwards so later slots do not see it.
        func_SetColourSorting({{"Arctic White", 9}});
        QCOMPARE(part.data(Qt::UserRole + 7).toInt(), 9);
        func_SetColourSorting({});
    }

    // Stored roles change silently; the check state is announced.
    void announcements()
    {
        QStandardItemModel model;
        // The item must belong to a model so that setData can emit dataChanged on it.
        auto* root = new KR_ManifestItem_Root(1);
        model.appendRow(root);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        root->setData(QString("B7"), Qt::UserRole + 9);
        // A DisplayRole write is ignored, because the display text is computed from the stored
        // roles.
        root->setData(QString("ignored"), Qt::DisplayRole);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(root->data(Qt::UserRole + 9).toString(), QString("B7"));
        // UserRole+14 sets the check state and emits exactly one dataChanged. UserRole+15 also
        // sets the check state, here to partially checked.
        root->setData(int(Qt::Checked), Qt::UserRole + 14);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(root->checkState(), Qt::Checked);
        root->setData(int(Qt::PartiallyChecked), Qt::UserRole + 15);
        QCOMPARE(root->checkState(), Qt::PartiallyChecked);
    }
};

// QTEST_MAIN creates a GUI application object, which the items' fonts and colours rely on.
QTEST_MAIN(tst_KR_ManifestItems)
#include "tst_KR_ManifestItems.moc"
