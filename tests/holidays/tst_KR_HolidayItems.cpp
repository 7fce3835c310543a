/*
 * Drives the planner's cells and the holiday dialog model directly through QtTest data rows, with
 * no view involved. Each day row builds a KR_Item_Day from its day number and sets the
 * holiday-year start first. It then applies the role marks in the order listed, picks the shown
 * month last, and compares the status, boxes, box colours, background, selectability, date and
 * planned list. The other slots check the box colour for each kind of mark, the column layout of
 * the model's staff row, and how func_PeriodStart maps a date to the 1 October that opens its
 * holiday year.
 */
#include "Holidays.h"
#include "KR_DialogModel_Holidays.h"
#include "KR_Item_Day.h"
#include "KR_Item_Left.h"
#include "KR_Item_Staff.h"

#include <QBrush>
#include <QColor>
#include <QTest>

using namespace Holidays;

// A role and the date given with it.
using Marks = QList<QPair<int, QDate>>;

// The planner's cells without a view: month records of a day through the
// holiday year, marks, boxes and the staff and days-left cells.
class tst_KR_HolidayItems : public QObject
{
    Q_OBJECT

    enum Role
    {
        // Roles set and read on the day cell; the boxes, the box colours and the cell's date are
        // read on Qt::UserRole + 2, + 3 and Qt::UserRole, which have no names here.
        START = Qt::UserRole + 5,
        MONTH = Qt::UserRole + 6,
        BANK = Qt::UserRole + 7,
        WORK = Qt::UserRole + 8,
        PLAN = Qt::UserRole + 9,
        APPROVE = Qt::UserRole + 10,
        STATUS = Qt::UserRole + 11
    };

private slots:
    // One day cell: its year's records, then marks in the given order, then a month shown.
    void day_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<Marks>("marks");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("status");        // Day_Status of the shown month
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QColor>("background"); // invalid: no brush
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QVariantList>("planned");

        // Most rows use a year starting 1 October 2025, so months 10 to 12 fall in 2025 and months
        // 1 to 9 in 2026; day 14 shown in month 1 is therefore 14 January 2026.
        const QDate y25(2025, 10, 1);
        const QColor grey(Qt::gray);
        // Expected brush colours: grey for a day the month lacks, and one colour each for weekends
        // and bank holidays.
        const QColor weekend(100, 225, 137);
        const QColor bank(255, 194, 166);

        // November has 30 days, so day 31 has no date: unknown status, grey, not selectable and a
        // null QDate.
        QTest::newRow("31 November") << 31 << y25 << Marks{} << 11 << int(DS_UNKNOWN) << QStringList() << grey << false
                                     << QDate() << QVariantList();
        QTest::newRow("workday, next calendar year") << 14 << y25 << Marks{} << 1 << int(DS_WORKDAY) << QStringList()
                                                     << QColor() << true << QDate(2026, 1, 14) << QVariantList();
        QTest::newRow("weekend") << 4 << y25 << Marks{} << 10 << int(DS_WEEKEND) << QStringList() << weekend << false
                                 << QDate(2025, 10, 4) << QVariantList();
        // A year starting 1 October 2023 puts February in 2024, a leap year, so day 29 is a real
        // workday; from 2025 the February is in 2026 and day 29 has no date.
        QTest::newRow("29 February, leap year") << 29 << QDate(2023, 10, 1) << Marks{} << 2 << int(DS_WORKDAY)
                                                << QStringList() << QColor() << true << QDate(2024, 2, 29) << QVariantList();
        QTest::newRow("29 February, common year") << 29 << y25 << Marks{} << 2 << int(DS_UNKNOWN) << QStringList() << grey
                                                  << false << QDate() << QVariantList();
        // 4 October 2025 is a Saturday; the bank mark wins over the weekend and shows the "BH"
        // box.
        QTest::newRow("bank holiday on a Saturday") << 4 << y25 << Marks{{BANK, QDate(2025, 10, 4)}} << 10
                                                    << int(DS_BANKHOLIDAY) << QStringList{"BH"} << bank << false
                                                    << QDate(2025, 10, 4) << QVariantList();
        // A plan on a workday shows a "?" box and lists its date under PLAN.
        QTest::newRow("planned") << 14 << y25 << Marks{{PLAN, QDate(2026, 1, 14)}} << 1 << int(DS_WORKDAY)
                                 << QStringList{"?"} << QColor() << true << QDate(2026, 1, 14)
                                 << QVariantList{QDate(2026, 1, 14)};
        // A WORK mark after APPROVE clears the approval: no box and an empty APPROVE list.
        QTest::newRow("approved, then workday again")
            << 14 << y25 << Marks{{APPROVE, QDate(2026, 1, 14)}, {WORK, QDate(2026, 1, 14)}} << 1 << int(DS_WORKDAY)
            << QStringList() << QColor() << true << QDate(2026, 1, 14) << QVariantList();
        // Planning a Saturday leaves no box and no PLAN entry, so weekends cannot be planned.
        QTest::newRow("planned weekend ignored") << 4 << y25 << Marks{{PLAN, QDate(2025, 10, 4)}} << 10
                                                 << int(DS_WEEKEND) << QStringList() << weekend << false
                                                 << QDate(2025, 10, 4) << QVariantList();
        // A bank holiday set on a planned day takes over the status, box and selectability, yet
        // the date stays in the PLAN list.
        QTest::newRow("planned, then a bank holiday")
            << 14 << y25 << Marks{{PLAN, QDate(2026, 1, 14)}, {BANK, QDate(2026, 1, 14)}} << 1 << int(DS_BANKHOLIDAY)
            << QStringList{"BH"} << bank << false << QDate(2026, 1, 14) << QVariantList{QDate(2026, 1, 14)};
        // Setting START again drops every mark made before it.
        QTest::newRow("planned, then the year rebuilt")
            << 14 << y25 << Marks{{PLAN, QDate(2026, 1, 14)}, {START, y25}} << 1 << int(DS_WORKDAY) << QStringList()
            << QColor() << true << QDate(2026, 1, 14) << QVariantList();
        // The PLAN list holds January before October, which is both the order the marks were given
        // and month-number order; the boxes show only the "?" of the shown month.
        QTest::newRow("planned in two months, listed in month order")
            << 14 << y25 << Marks{{PLAN, QDate(2026, 1, 14)}, {PLAN, QDate(2025, 10, 14)}} << 10 << int(DS_WORKDAY)
            << QStringList{"?"} << QColor() << true << QDate(2025, 10, 14)
            << QVariantList{QDate(2026, 1, 14), QDate(2025, 10, 14)};
    }

    void day()
    {
        QFETCH(int, day);
        QFETCH(QDate, start);
        QFETCH(Marks, marks);
        QFETCH(int, month);
        QFETCH(int, status);
        QFETCH(QStringList, boxes);
        QFETCH(QColor, background);
        QFETCH(bool, selectable);
        QFETCH(QDate, date);
        QFETCH(QVariantList, planned);

        // START is set first because setting it afterwards would clear the marks, as the "rebuilt"
        // row shows; MONTH is set last because it chooses what the cell reports.
        KR_Item_Day item(day);
        item.setData(start, START);
        for (const auto& mark : marks)
            item.setData(mark.second, mark.first);
        item.setData(month, MONTH);

        QCOMPARE(item.data(MONTH).toInt(), month);
        QCOMPARE(item.data(STATUS).toInt(), status);
        QCOMPARE(item.data(Qt::UserRole + 2).toStringList(), boxes);
        // There is one box colour for each box.
        QCOMPARE(item.data(Qt::UserRole + 3).toList().size(), boxes.size());
        // The cell never shows text of its own; what it shows lives in the boxes.
        QCOMPARE(item.data(Qt::DisplayRole).toString(), QString());
        const QBrush brush = item.data(Qt::BackgroundRole).value<QBrush>();
        // The cell has no brush exactly when the row expects no colour.
        QCOMPARE(brush.style() == Qt::NoBrush, !background.isValid());
        if (background.isValid())
            QCOMPARE(brush.color(), background);
        QCOMPARE(item.isSelectable(), selectable);
        QCOMPARE(item.data(Qt::UserRole).toDate(), date);
        QCOMPARE(item.data(PLAN).toList(), planned);
        QCOMPARE(item.data(APPROVE).toList(), QVariantList());
    }

    void boxColours()
    {
        // Each mark is placed in a different month, so switching MONTH shows one box at a time and
        // its colour: dark yellow for a plan, dark green for an approval, (223, 72, 0) for a bank
        // holiday.
        KR_Item_Day item(14);
        item.setData(QDate(2025, 10, 1), START);
        item.setData(QDate(2025, 10, 14), PLAN);
        item.setData(QDate(2025, 11, 14), APPROVE);
        item.setData(QDate(2025, 12, 14), BANK);
        const QList<QPair<int, QColor>> expected{{10, QColor(Qt::darkYellow)}, {11, QColor(Qt::darkGreen)},
                                                 {12, QColor(223, 72, 0)}};
        for (const auto& [month, colour] : expected) {
            item.setData(month, MONTH);
            QCOMPARE(item.data(Qt::UserRole + 3).toList(), QVariantList{colour});
        }
        QCOMPARE(item.data(APPROVE).toList(), QVariantList{QDate(2025, 11, 14)});
        // A default KR_Item_Left reports a single blue box colour.
        QCOMPARE(KR_Item_Left().data(Qt::UserRole + 3).toList(), QVariantList{QColor(Qt::blue)});
    }

    void staffRow()
    {
        // 33 columns: the staff column, the days 1 to 31, and LEFT.
        KR_DialogModel_Holidays model(nullptr);
        QCOMPARE(model.columnCount(), 33);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Staff [Payrole, Name, Surname]"));
        QCOMPARE(model.headerData(31, Qt::Horizontal).toString(), QStringLiteral("31"));
        QCOMPARE(model.headerData(32, Qt::Horizontal).toString(), QStringLiteral("LEFT"));

        model.appendRow(func_CreateStaffRow());
        QStandardItem* staff = model.item(0, 0);
        // The staff fields are given with stray spaces; the shown text is built from the trimmed
        // payroll, name and surname, and a text set directly on Qt::DisplayRole is ignored.
        staff->setData(QStringLiteral("  Anna "), Qt::UserRole + 5);
        staff->setData(QStringLiteral("Baker  "), Qt::UserRole + 6);
        staff->setData(QStringLiteral(" 1001"), Qt::UserRole + 7);
        staff->setData(25, Qt::UserRole + 8);
        staff->setData(3, Qt::UserRole + 9);
        staff->setData(QStringLiteral("ignored"), Qt::DisplayRole);
        QCOMPARE(staff->data(Qt::DisplayRole).toString(), QStringLiteral("(1001) Anna Baker"));
        QCOMPARE(staff->data(Qt::UserRole + 7).toString(), QStringLiteral("1001"));
        // The values on roles + 8 and + 9 come back as given: 25 + 3 = 28.
        QCOMPARE(staff->data(Qt::UserRole + 8).toInt() + staff->data(Qt::UserRole + 9).toInt(), 28);
        // The day cells of a new row show the current month.
        QCOMPARE(model.item(0, 17)->data(Qt::UserRole + 6).toInt(), QDate::currentDate().month());
        QVERIFY(dynamic_cast<KR_Item_Day*>(model.item(0, 31)));
        // The LEFT cell shows whatever is set on Qt::UserRole and cannot be selected.
        model.item(0, 32)->setData(21, Qt::UserRole);
        QCOMPARE(model.item(0, 32)->data(Qt::DisplayRole).toInt(), 21);
        QVERIFY(!model.item(0, 32)->isSelectable());
    }

    void periodStart_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        // The holiday year starts on 1 October, so 30 September 2025 belongs to the year from
        // 2024, while 1 October through the following January map to 1 October 2025.
        QTest::newRow("30 September") << QDate(2025, 9, 30) << QDate(2024, 10, 1);
        QTest::newRow("1 October") << QDate(2025, 10, 1) << QDate(2025, 10, 1);
        QTest::newRow("31 December") << QDate(2025, 12, 31) << QDate(2025, 10, 1);
        QTest::newRow("1 January") << QDate(2026, 1, 1) << QDate(2025, 10, 1);
    }

    void periodStart()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QCOMPARE(func_PeriodStart(today), start);
    }
};

QTEST_MAIN(tst_KR_HolidayItems)
#include "tst_KR_HolidayItems.moc"
