/*
 * Tests the holiday planner dialog against a test database. A second admin connection seeds and
 * reads the `holiday_days` rows for payrole 1003, and a message-box hook collects each box into
 * `var_Boxes` instead of showing it. Each test sets the module connection's account and the
 * planner's "today" before it builds a dialog. Each test then drives the dialog through its
 * widgets or `func_SetHolidayStatus` and compares the widgets, the collected boxes and the stored
 * status. Tests that change rows put them back, so that later tests see the seeded year.
 */
#include "Dialog_Holidays.h"
#include "Holidays.h"
#include "KR_DialogModel_Holidays.h"
#include "KR_MessageBox.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// The planner against the test schema: the holiday year around 1 October
// (through the "today" seam), month buttons, summary runs, days left, and
// status changes under the approval right of the database account.
class tst_Dialog_Holidays : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Admin;
    // Each box shown during a test, as "title: text", in order; cleared before every test function
    // and data row.
    QStringList var_Boxes;

    // The module's connection that the dialog clones, under an account.
    void moduleConnection(const QString& pUser, const QString& pPassword, int pPort = KR_TestDb::port())
    {
        // Any earlier definition under this name is removed first, so that each call leaves only
        // the account and port given here.
        if (QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")))
            QSqlDatabase::removeDatabase(QStringLiteral("MySQL_TovikQuenlow"));
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_TovikQuenlow"));
        database.setHostName(KR_TestDb::host());
        database.setPort(pPort);
        database.setDatabaseName(KR_TestDb::schema());
        database.setUserName(pUser);
        database.setPassword(pPassword);
    }

    // Reads the office account's password through the admin connection and makes that account the
    // module connection.
    void asOffice()
    {
        QSqlQuery query(var_Admin);
        QVERIFY(query.exec(QStringLiteral("SELECT pwd FROM mysql_accounts WHERE mysql_user = 'kr_office'")));
        QVERIFY(query.next());
        moduleConnection(QStringLiteral("kr_office"), query.value(0).toString());
    }

    void exec(const QString& pSql)
    {
        QSqlQuery query(var_Admin);
        // A failed `QVERIFY2` here is recorded and returns from this helper only; the calling test
        // goes on.
        QVERIFY2(query.exec(pSql), qPrintable(pSql));
    }

    QString status(const QString& pDate)
    {
        QSqlQuery query(var_Admin);
        query.exec(QStringLiteral("SELECT status FROM holiday_days WHERE payrole = '1003' AND `date` = '%1'").arg(pDate));
        // A missing row reads as WORKDAY, so a deleted day and a day stored as workday look the
        // same to the tests.
        return query.next() ? query.value(0).toString() : QStringLiteral("WORKDAY");
    }

    static int staffRow(Dialog_Holidays* pDialog, const QString& pPayrole)
    {
        // Linear scan of the staff rows, matching the payrole held in the first column's data; -1
        // when no row matches.
        for (int row = 0; row < pDialog->var_Model->rowCount(); ++row) {
            if (pDialog->var_Model->item(row, 0)->data(Qt::UserRole + 7).toString() == pPayrole)
                return row;
        }
        return -1;
    }

    static void showMonth(Dialog_Holidays* pDialog, const QString& pMonth)
    {
        // `findText` gives -1 for an unknown month name, which clears the combo box instead of
        // failing.
        pDialog->var_Period_Month->setCurrentIndex(pDialog->var_Period_Month->findText(pMonth));
    }

    static QStringList items(const QListWidget* pList)
    {
        QStringList texts;
        for (int i = 0; i < pList->count(); ++i)
            texts << pList->item(i)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        var_Admin = KR_TestDb::open(QStringLiteral("tst_holidays_admin"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Admin.isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        // Every box is recorded and answered with Ok, so no modal box blocks a test and tests can
        // compare the exact messages.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return QMessageBox::Ok;
        });
        // Maria Novak's holidays in the year from 1 October 2025.
        exec(QStringLiteral("DELETE FROM holiday_days WHERE payrole = '1003' AND `date` BETWEEN '2025-10-01' AND '2026-09-30'"));
        // Nine rows: four planned in January, one of them on a Saturday, and five approved on
        // consecutive February workdays; `summary` counts on exactly these.
        exec(QStringLiteral("INSERT INTO holiday_days (payrole, `date`, status) VALUES "
                            "('1003', '2026-01-16', 'PLANNED'), ('1003', '2026-01-19', 'PLANNED'), "
                            "('1003', '2026-01-20', 'PLANNED'), ('1003', '2026-01-24', 'PLANNED'), "
                            "('1003', '2026-02-02', 'APPROVED'), ('1003', '2026-02-03', 'APPROVED'), "
                            "('1003', '2026-02-04', 'APPROVED'), ('1003', '2026-02-05', 'APPROVED'), "
                            "('1003', '2026-02-06', 'APPROVED')"));
    }

    void cleanupTestCase()
    {
        if (var_Admin.isOpen())
            exec(QStringLiteral("DELETE FROM holiday_days WHERE payrole = '1003' AND `date` BETWEEN '2025-10-01' AND '2026-09-30'"));
        // Clears the message-box hook and the planner's today that the tests set.
        KR_MessageBox::func_SetHandler({});
        Holidays::func_SetToday(QDate());
    }

    void init() { var_Boxes.clear(); }

    void opened_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("month");
        // The two rows sit on each side of the year boundary: the last day of September still
        // belongs to the year that started the previous October.
        QTest::newRow("30 September") << QDate(2025, 9, 30) << "01 October 2024 - 30 September 2025" << 2024 << "September";
        QTest::newRow("1 October") << QDate(2025, 10, 1) << "01 October 2025 - 30 September 2026" << 2025 << "October";
    }

    // The year and month shown on opening; the month buttons stay in the year.
    void opened()
    {
        QFETCH(QDate, today);
        QFETCH(QString, period);
        QFETCH(int, year);
        QFETCH(QString, month);
        // The connection is defined before the dialog is built, because the dialog clones it.
        asOffice();
        Holidays::func_SetToday(today);
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(dialog->var_Period_Text->text(), period);
        QCOMPARE(dialog->var_Period_Start->value(), year);
        QCOMPARE(dialog->var_Period_Month->currentText(), month);
        QCOMPARE(dialog->var_Period_Month->count(), 12);
        QCOMPARE(dialog->var_Period_Month->itemText(0), QStringLiteral("October"));
        QVERIFY(dialog->var_Model->rowCount() >= 3);
        QSqlQuery bank(var_Admin);
        // The expected bank-holiday count comes from the same October-to-September window that the
        // dialog shows.
        QVERIFY(bank.exec(QStringLiteral("SELECT COUNT(*) FROM bank_holidays WHERE `date` BETWEEN '%1-10-01' AND '%2-09-30'")
                              .arg(year)
                              .arg(year + 1)));
        QVERIFY(bank.next());
        QCOMPARE(dialog->var_ListWidget_BankHolidays->count(), bank.value(0).toInt());

        // Last then Forward stays on September and First then Back stays on October: the buttons
        // stop at the ends of the year without wrapping.
        dialog->var_Button_Last->click();
        dialog->var_Button_Forward->click();
        QCOMPARE(dialog->var_Period_Month->currentText(), QStringLiteral("September"));
        dialog->var_Button_Back->click();
        QCOMPARE(dialog->var_Period_Month->currentText(), QStringLiteral("August"));
        dialog->var_Button_First->click();
        dialog->var_Button_Back->click();
        QCOMPARE(dialog->var_Period_Month->currentText(), QStringLiteral("October"));
        dialog->var_Button_Forward->click();
        QCOMPARE(dialog->var_Period_Month->currentText(), QStringLiteral("November"));
        // The shown month's cells: 31 November does not exist.
        QCOMPARE(dialog->var_Model->item(0, 31)->data(Qt::UserRole + 11).toInt(), int(Holidays::DS_UNKNOWN));
        // Moving through the months never changed the start year.
        QCOMPARE(dialog->var_Period_Start->value(), year);
    }

    // The summary of a person: runs of days, used and left days.
    void summary()
    {
        asOffice();
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        const int row = staffRow(dialog.get(), QStringLiteral("1003"));
        QVERIFY(row >= 0);
        // Making the payrole 1003 row current fills the detail fields and lists.
        dialog->var_TView_Model->setCurrentIndex(dialog->var_Model->index(row, 0));
        QCOMPARE(dialog->var_LEdit_FullName->text(), QStringLiteral("Maria Novak"));
        QCOMPARE(dialog->var_LEdit_Payrole->text(), QStringLiteral("1003"));
        // Saturday 24 January is counted though no cell shows it.
        QCOMPARE(dialog->var_LEdit_MHDays->text(), QStringLiteral("28"));
        QCOMPARE(dialog->var_LEdit_EHDays->text(), QStringLiteral("0"));
        // Used is 9, one for each seeded row, planned or approved; 28 minus 9 gives the 19 left.
        QCOMPARE(dialog->var_LEdit_UHDays->text(), QStringLiteral("9"));
        QCOMPARE(dialog->var_LEdit_LHDays->text(), QStringLiteral("19"));
        // The bracketed number is the run length: the days 19 and 20 form one run of 2, and the
        // Saturday forms no run.
        QCOMPARE(items(dialog->var_ListWidget_PlannedDays),
                 (QStringList{"[1] 16-01-2026", "[2] 19-01-2026 - 20-01-2026"}));
        QCOMPARE(items(dialog->var_ListWidget_ApprovedDays), QStringList{"[5] 02-02-2026 - 06-02-2026"});
        QCOMPARE(var_Boxes, QStringList());
    }

    // Approving, and changing an approved day, need the account's right:
    // refused with the planner's text and nothing changed; the demo office
    // account holds the right.
    void approvalRight()
    {
        // The default test account, which lacks the approval right, unlike the office account.
        moduleConnection(KR_TestDb::user(), KR_TestDb::password());
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        const int row = staffRow(dialog.get(), QStringLiteral("1003"));
        QVERIFY(row >= 0);
        // Selects one day cell of the staff row, replacing any earlier selection, because
        // `func_SetHolidayStatus` acts on the selection.
        const auto select = [&](int pDay) {
            dialog->var_TView_Model->selectionModel()->select(dialog->var_Model->index(row, pDay),
                                                              QItemSelectionModel::ClearAndSelect);
        };

        showMonth(dialog.get(), QStringLiteral("January"));
        select(20);
        dialog->func_SetHolidayStatus(Holidays::HS_APPROVED);
        // The box title is the exact text that the planner uses for a refusal.
        QCOMPARE(var_Boxes, QStringList{QStringLiteral("BankHolidays (SQL): ") + Dialog_Holidays::var_RefusedText});
        QCOMPARE(status(QStringLiteral("2026-01-20")), QStringLiteral("PLANNED"));
        // The cell still shows its planned mark after the refusal, matching the unchanged database
        // row.
        QCOMPARE(dialog->var_Model->item(row, 20)->data(Qt::UserRole + 2).toStringList(), QStringList{"?"});

        var_Boxes.clear();
        showMonth(dialog.get(), QStringLiteral("February"));
        // Day 2 of February is one of the seeded approved days, so moving it back to workday needs
        // the right as well.
        select(2);
        dialog->func_SetHolidayStatus(Holidays::HS_WORKDAY);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(status(QStringLiteral("2026-02-02")), QStringLiteral("APPROVED"));
        // A day nobody approved is planned without the right.
        var_Boxes.clear();
        // Day 9 of February has no seeded row, so planning it is allowed without the right.
        select(9);
        dialog->func_SetHolidayStatus(Holidays::HS_PLANNED);
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(status(QStringLiteral("2026-02-09")), QStringLiteral("PLANNED"));
        // The first dialog is destroyed before the connection is redefined for the office account.
        dialog.reset();

        asOffice();
        dialog.reset(new Dialog_Holidays(nullptr));
        showMonth(dialog.get(), QStringLiteral("January"));
        // `row` from the first dialog is reused, which assumes the second dialog lists the staff
        // in the same order.
        select(20);
        dialog->func_SetHolidayStatus(Holidays::HS_APPROVED);
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(status(QStringLiteral("2026-01-20")), QStringLiteral("APPROVED"));
        // After approval the cell shows "H" where it showed "?" while planned.
        QCOMPARE(dialog->var_Model->item(row, 20)->data(Qt::UserRole + 2).toStringList(), QStringList{"H"});
        showMonth(dialog.get(), QStringLiteral("February"));
        select(9);
        dialog->func_SetHolidayStatus(Holidays::HS_WORKDAY);
        // Reverts the day planned above, leaving no planned row behind.
        QCOMPARE(status(QStringLiteral("2026-02-09")), QStringLiteral("WORKDAY"));
        QCOMPARE(var_Boxes, QStringList());
        // Back as it was for the other tests.
        exec(QStringLiteral("UPDATE holiday_days SET status = 'PLANNED' WHERE payrole = '1003' AND `date` = '2026-01-20'"));
    }

    // The menu opens only over a workday cell; its choice applies to every
    // selected workday cell, not only to the one under the mouse.
    void contextMenu()
    {
        asOffice();
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        dialog->show();
        // The view must be on screen for `visualRect` to give a point where a popup can open.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const int row = staffRow(dialog.get(), QStringLiteral("1003"));
        QVERIFY(row >= 0);
        showMonth(dialog.get(), QStringLiteral("March"));
        QTableView* view = dialog->var_TView_Model;
        // Monday 9 and Tuesday 10 March 2026 selected; Saturday 7 is a weekend.
        view->selectionModel()->select(dialog->var_Model->index(row, 9), QItemSelectionModel::ClearAndSelect);
        // Adds day 10 to the selection, so the menu's choice must reach both selected days.
        view->selectionModel()->select(dialog->var_Model->index(row, 10), QItemSelectionModel::Select);

        QStringList menus;
        QString choose;
        const auto request = [&](int pColumn) {
            const QModelIndex index = dialog->var_Model->index(row, pColumn);
            // Scrolls the cell into view so its visual rectangle is not empty.
            view->scrollTo(index);
            // Whatever menu opens is recorded and answered with the chosen action (or closed).
            QTimer::singleShot(0, this, [&]() {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                QStringList texts;
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                    texts << action->text();
                    if (action->text() == choose)
                        chosen = action;
                }
                // Records the menu's action texts joined by commas, then clicks the action whose
                // text equals `choose`, or closes the menu when none does.
                menus << texts.join(QLatin1Char(','));
                if (chosen)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
                else
                    menu->close();
            });
            emit view->customContextMenuRequested(view->visualRect(index).center());
        };
        // Column 0, the Saturday column 7 and column 32 must open no menu; 0 and 32 lie outside
        // the day numbers 1 to 31.
        for (const int column : {0, 7, 32})
            request(column);
        QCOMPARE(menus, QStringList());
        choose = QStringLiteral("Set PLANNED");
        request(9);
        QCOMPARE(menus, QStringList{"Set WORKDAY,Set PLANNED,Set APPROVED"});
        // Polls for up to ten seconds, so that the update started by the clicked action has time
        // to reach the database.
        QTRY_COMPARE_WITH_TIMEOUT(status(QStringLiteral("2026-03-10")), QStringLiteral("PLANNED"), 10000);
        // Day 9 also became planned, though the menu was requested over the day 9 cell only once
        // and day 10 was just selected with it.
        QCOMPARE(status(QStringLiteral("2026-03-09")), QStringLiteral("PLANNED"));
        // The dialog is enabled again once the change has gone through.
        QVERIFY(dialog->isEnabled());
        // Removes both planned rows so that later tests see the seeded year.
        exec(QStringLiteral("DELETE FROM holiday_days WHERE payrole = '1003' AND `date` IN ('2026-03-09', '2026-03-10')"));
    }

    // Two planners open at once: closing one leaves the other reading.
    void twoPlanners()
    {
        asOffice();
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> first(new Dialog_Holidays(nullptr));
        std::unique_ptr<Dialog_Holidays> second(new Dialog_Holidays(nullptr));
        // The first planner is destroyed before the second one reloads anything, so the second
        // planner's reads come after the close.
        first.reset();
        // Changing the start year makes the second planner read a whole year again.
        second->var_Period_Start->setValue(2024);
        QCOMPARE(var_Boxes, QStringList());
        QVERIFY(second->var_Model->rowCount() >= 3);
        QVERIFY(second->var_ListWidget_BankHolidays->count() > 0);
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("pointsLeft");
        QTest::newRow("first") << "var_Button_First" << true;
        QTest::newRow("previous") << "var_Button_Back" << true;
        QTest::newRow("next") << "var_Button_Forward" << false;
        QTest::newRow("last") << "var_Button_Last" << false;
    }

    // The month buttons' arrows point the way they move: the tip, the thin
    // end of the drawing, holds the smaller half of its ink.
    void arrows()
    {
        QFETCH(QString, button);
        QFETCH(bool, pointsLeft);
        asOffice();
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        auto* push = dialog->findChild<QPushButton*>(button);
        QVERIFY(push);
        // Renders the icon at 16 by 16 in a format where each pixel has an alpha value.
        const QImage image = push->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        int left = 0;
        int right = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Only pixels with alpha above 100 count as ink; columns 0 to 7 are the left half
                // of a 16-pixel image.
                if (qAlpha(image.pixel(x, y)) > 100)
                    (x < image.width() / 2 ? left : right) += 1;
            }
        }
        // An icon with no ink would pass the left/right comparison for right-pointing buttons, so
        // it is rejected first.
        QVERIFY(left + right > 0);
        // A left-pointing arrow has its thin tip on the left, so the left half holds less ink.
        QCOMPARE(left < right, pointsLeft);
    }

    // A connection that cannot be opened is reported instead of an empty year.
    void connectionFails()
    {
        // Port 1 makes the connection fail when the dialog opens it.
        moduleConnection(KR_TestDb::user(), KR_TestDb::password(), 1);
        Holidays::func_SetToday(QDate(2025, 12, 1));
        std::unique_ptr<Dialog_Holidays> dialog(new Dialog_Holidays(nullptr));
        // Exactly two boxes, in this order: the first titled "Manifest Data", then one titled
        // "Holidays".
        QCOMPARE(var_Boxes.size(), 2);
        QVERIFY2(var_Boxes.at(0).startsWith(QStringLiteral("Manifest Data: ")), qPrintable(var_Boxes.at(0)));
        QVERIFY2(var_Boxes.at(1).startsWith(QStringLiteral("Holidays: ")), qPrintable(var_Boxes.at(1)));
        QCOMPARE(dialog->var_Model->rowCount(), 0);
    }
};

QTEST_MAIN(tst_Dialog_Holidays)
#include "tst_Dialog_Holidays.moc"
