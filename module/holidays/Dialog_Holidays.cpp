/*
 * Plans staff holidays over one holiday year that starts in var_FirstMonth and is shown one month
 * at a time. The constructor clones a connection that only this dialog instance uses, loads the
 * staff into KR_DialogModel_Holidays rows (a staff item, 31 day items and a days-left item), and
 * then sets the year and month, which triggers all loading. Choosing a year rebuilds every day
 * item for that year and reloads bank holidays and each person's planned and approved days. The
 * stored procedures fill temporary tables that are then read back with SELECT. Choosing a month
 * only switches the month the day items expose. The context menu changes the status of selected
 * workday cells and then reloads the whole year. The roles UserRole+5 to +11 carry the data
 * exchanged with the items, and their meaning differs between staff items and day items.
 */
#include "Dialog_Holidays.h"

#include "Holidays.h"
#include "KR_DialogModel_Holidays.h"
#include "KR_ItemDelegate_Rect.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QAtomicInteger>
#include <QMetaEnum>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace
{
// Each open planner has a connection of its own: closing one leaves the
// others' in place.
QString func_NewConnectionName()
{
    // The atomic static counter gives each dialog instance a distinct connection name, even when
    // dialogs are created on different threads; the first name ends in 1.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("MySQL_TovikQuenlow_Holidays_%1").arg(++counter);
}
const QString var_TitleSql = QStringLiteral("BankHolidays (SQL)");

// Replaces %1 with the schema name, so every statement is written schema-qualified, as in
// "%1.view_holiday_staff".
QString sql(const char* pText) { return QString::fromLatin1(pText).arg(TQuenlow_NS::var_DatabaseName); }

// Runs of consecutive days: "[1] d" or "[n] first - last".
QStringList dayRuns(QList<QDate> pDates)
{
    // Sorting puts consecutive days next to each other. A duplicate date fails the addDays(1)
    // test, so it starts a run of its own. Example: days 3, 4, 5 and 9 of one month give "[3]
    // first - last" for 3 to 5, then "[1]" for day 9.
    std::sort(pDates.begin(), pDates.end());
    QStringList runs;
    const auto text = [](const QDate& pDate) { return pDate.toString(QStringLiteral("dd-MM-yyyy")); };
    for (qsizetype i = 0; i < pDates.size();) {
        qsizetype last = i;
        while (last + 1 < pDates.size() && pDates.at(last).addDays(1) == pDates.at(last + 1))
            ++last;
        const QDate first = pDates.at(i);
        const QDate end = pDates.at(last);
        if (first == end)
            runs << QStringLiteral("[%2] %1").arg(text(first)).arg(1);
        else
            runs << QStringLiteral("[%3] %1 - %2").arg(text(first), text(end)).arg(first.daysTo(end) + 1);
        i = last + 1;
    }
    return runs;
}

// Turns a day item's QVariantList of dates into QDates; an invalid variant gives an empty list.
QList<QDate> dates(const QVariant& pList)
{
    QList<QDate> result;
    for (const QVariant& value : pList.toList())
        result << value.toDate();
    return result;
}

// The text of a failed statement: the database's refusal of an approval has
// its own text, anything else is the driver's.
QString errorText(const QSqlError& pError)
{
    // Only this pairing of native code and database text is shown as the refusal text; any other
    // failure shows the driver's own message.
    if (pError.nativeErrorCode() == QLatin1String("1644") && pError.databaseText() == QLatin1String("MyError_1"))
        return QString::fromLatin1(Dialog_Holidays::var_RefusedText);
    return pError.text();
}
} // namespace

const char Dialog_Holidays::var_RefusedText[] =
    "You may not approve holidays or change approved days: your database account does not hold the right.";

// The connection is cloned before func_LoadStaff uses it, and the month combo is still empty when
// the year is first set, so the year handler skips its month step; the month is applied further
// down.
Dialog_Holidays::Dialog_Holidays(QWidget* parent)
    : QDialog(parent), var_Connection(func_NewConnectionName())
{
    var_Model = new KR_DialogModel_Holidays(this);
    var_Delegate_Days = new KR_ItemDelegate_Rect(this, true, 2);
    var_Delegate_Left = new KR_ItemDelegate_Rect(this, true, 4);

    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);

    // Copies the settings of the shared "MySQL_TovikQuenlow" connection under this dialog's name;
    // it is opened only when a load or update needs it.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_Connection);

    // The holiday year that contains today, either the real date or the one set through
    // Holidays::func_SetToday.
    const QDate start = Holidays::func_PeriodStart(Holidays::func_Today());

    var_TView_Model->setModel(var_Model);
    // Columns 1 to 31 are day cells and column 32 is the days left, each with its own rectangle
    // delegate; column 0 keeps the view's default delegate.
    for (int column = 1; column <= 31; ++column)
        var_TView_Model->setItemDelegateForColumn(column, var_Delegate_Days);
    var_TView_Model->setItemDelegateForColumn(32, var_Delegate_Left);

    func_LoadStaff();

    // setValue emits nothing when the spin box already shows the year, so the handler is called
    // directly in that case; either way the year is loaded exactly once.
    if (var_Period_Start->value() == start.year())
        on_var_Period_Start_valueChanged(start.year());
    else
        var_Period_Start->setValue(start.year());

    const QMetaEnum months = QMetaEnum::fromType<Holidays::Months>();
    for (int i = 0; i < 12; ++i) {
        // Lists the months starting from var_FirstMonth: with 10, i = 0 gives 10, i = 2 gives 12
        // and i = 3 gives (9 + 3) % 12 + 1 = 1, so the list runs October to September.
        const int month = (var_FirstMonth - 1 + i) % 12 + 1;
        const QString key = QString::fromLatin1(months.valueToKey(month));
        // The enum key is shown in title case ("OCTOBER" becomes "October"); the month handler
        // uppercases the text again to look it up.
        var_Period_Month->addItem(key.left(1).toUpper() + key.mid(1).toLower());
    }
    var_Period_Month->lineEdit()->setReadOnly(true);
    var_Period_Month->lineEdit()->setAlignment(Qt::AlignCenter);

    // The current month: its entry is chosen, so the buttons start from it.
    const QString current = QString::fromLatin1(months.valueToKey(Holidays::func_Today().month()));
    const int index = var_Period_Month->findText(current.left(1).toUpper() + current.mid(1).toLower());
    // Same reasoning as for the year: selecting the index that is already current emits no signal,
    // so the handler is called directly.
    if (index == var_Period_Month->currentIndex())
        on_var_Period_Month_currentTextChanged(var_Period_Month->currentText());
    else
        var_Period_Month->setCurrentIndex(index);

    // Connected after the model has been set on the view, so this is the selection model for
    // var_Model.
    connect(var_TView_Model->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_Holidays::slot_RowChanged_Staff);
}

Dialog_Holidays::~Dialog_Holidays()
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase runs, so no handle to
    // the connection is still alive at removal.
    if (QSqlDatabase::contains(var_Connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }
    // The view is detached before the model is scheduled for deletion; the delegates are deleted
    // explicitly.
    var_TView_Model->setModel(nullptr);
    var_Model->deleteLater();
    delete var_Delegate_Days;
    delete var_Delegate_Left;
}

bool Dialog_Holidays::func_OpenConnection()
{
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    QSqlError error;
    if (KR_Static::func_OpenDatabase(database, &error))
        return true;
    KR_MessageBox::func_Warning(this, QStringLiteral("Holidays"),
                                QStringLiteral("The holiday data cannot be read. Detail: %1").arg(error.text()));
    return false;
}

// Rows are removed before new ones are appended, so a reload does not duplicate staff. The staff
// item gets name (+5), surname (+6), payrole (+7) and max holidays (+8); extra days (+9) start at
// 0 until the staff holidays load.
void Dialog_Holidays::func_LoadStaff()
{
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError)) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Manifest Data"), openError.text());
        return;
    }
    QSqlQuery query(database);
    // On a failed query the error text is copied before the query is finished and the connection
    // closed, and only then shown.
    if (!query.exec(sql("SELECT * FROM %1.view_holiday_staff"))) {
        const QString error = query.lastError().text();
        query.finish();
        database.close();
        KR_MessageBox::func_Warning(this, QStringLiteral("Holidays"), error);
        return;
    }
    var_Model->removeRows(0, var_Model->rowCount());
    const QSqlRecord record = query.record();
    const int name = record.indexOf(QStringLiteral("name"));
    const int surname = record.indexOf(QStringLiteral("surname"));
    const int payrole = record.indexOf(QStringLiteral("payrole"));
    const int maxHolidays = record.indexOf(QStringLiteral("max_holidays"));
    while (query.next()) {
        const QList<QStandardItem*> row = Holidays::func_CreateStaffRow();
        QStandardItem* staff = row.first();
        staff->setData(query.value(name).toString().trimmed(), Qt::UserRole + 5);
        staff->setData(query.value(surname).toString().trimmed(), Qt::UserRole + 6);
        staff->setData(query.value(payrole).toString().trimmed(), Qt::UserRole + 7);
        staff->setData(query.value(maxHolidays).toInt(), Qt::UserRole + 8);
        staff->setData(0, Qt::UserRole + 9);
        var_Model->appendRow(row);
    }
    var_TView_Model->resizeColumnsToContents();
    var_TView_Model->resizeRowsToContents();
    var_TView_Model->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void Dialog_Holidays::on_var_Period_Start_valueChanged(int pValue)
{
    // The spin value is the year in which the holiday year begins: for year Y and first month 10
    // the period runs from 1 October Y to 30 September Y+1.
    var_PeriodStart = QDate(pValue, var_FirstMonth, 1);
    var_PeriodEnd = var_PeriodStart.addYears(1).addDays(-1);

    // The shown month and the selection are captured first; at the end the month is re-applied so
    // backgrounds and selectability follow the rebuilt statuses, and the summary is refreshed.
    const QString month = var_Period_Month->currentText().trimmed().toUpper();
    const QModelIndexList selected = var_TView_Model->selectionModel()
                                         ? var_TView_Model->selectionModel()->selectedIndexes()
                                         : QModelIndexList();

    var_Period_Text->setText(QStringLiteral("%1 - %2").arg(var_PeriodStart.toString(QStringLiteral("dd MMMM yyyy")),
                                                           var_PeriodEnd.toString(QStringLiteral("dd MMMM yyyy"))));
    for (int row = 0; row < var_Model->rowCount(); ++row) {
        for (int day = 1; day <= 31; ++day)
            var_Model->item(row, day)->setData(var_PeriodStart, Qt::UserRole + 5);
    }

    // Without the connection the year is shown without holidays: say so
    // once, instead of drawing an empty year as if nobody had any.
    if (func_OpenConnection()) {
        // Bank holidays load before staff holidays on purpose: a day item stores a holiday status
        // only on workdays, so a staff entry that falls on a bank holiday already marked here is
        // not shown on that day.
        func_LoadBankHolidays(var_PeriodStart, var_PeriodEnd);
        func_LoadStaffHolidays(var_PeriodStart, var_PeriodEnd);
    }

    // The decoration icons on the staff and days-left columns are cleared.
    for (int row = 0; row < var_Model->rowCount(); ++row) {
        var_Model->item(row, 0)->setData(QIcon(), Qt::DecorationRole);
        var_Model->item(row, 32)->setData(QIcon(), Qt::DecorationRole);
    }
    if (!month.isEmpty())
        on_var_Period_Month_currentTextChanged(month);
    if (!selected.isEmpty())
        func_ShowStaffSummary(selected.first());
}

void Dialog_Holidays::on_var_Period_Month_currentTextChanged(QString pValue)
{
    // "October" becomes "OCTOBER", which keyToValue maps to 10; any text that is not a month key
    // leaves the table unchanged.
    const QString key = pValue.trimmed().toUpper();
    if (key.isEmpty())
        return;
    bool ok = false;
    const int month = QMetaEnum::fromType<Holidays::Months>().keyToValue(key.toLatin1().constData(), &ok);
    if (ok)
        func_ShowMonth(month);
}

// Role +6 makes each day item expose the given month and repaint its background from that month's
// day status.
void Dialog_Holidays::func_ShowMonth(int pMonth)
{
    for (int row = 0; row < var_Model->rowCount(); ++row) {
        for (int day = 1; day <= 31; ++day) {
            QStandardItem* item = var_Model->item(row, day);
            item->setData(pMonth, Qt::UserRole + 6);
            item->setData(QIcon(), Qt::DecorationRole);
        }
    }
}

void Dialog_Holidays::on_var_Button_First_clicked()
{
    // With an empty combo, index -1 clears the choice.
    var_Period_Month->setCurrentIndex(var_Period_Month->count() > 0 ? 0 : -1);
}

void Dialog_Holidays::on_var_Button_Last_clicked() { var_Period_Month->setCurrentIndex(var_Period_Month->count() - 1); }

void Dialog_Holidays::on_var_Button_Back_clicked()
{
    // Back and Forward move within the twelve months of the current year and do not wrap: Back
    // does nothing on the first month and Forward does nothing on the last, and neither changes
    // the year.
    const int index = var_Period_Month->findText(var_Period_Month->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index > 0)
        var_Period_Month->setCurrentIndex(index - 1);
}

void Dialog_Holidays::on_var_Button_Forward_clicked()
{
    const int index = var_Period_Month->findText(var_Period_Month->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && index + 1 < var_Period_Month->count())
        var_Period_Month->setCurrentIndex(index + 1);
}

void Dialog_Holidays::func_LoadBankHolidays(QDate pStart, QDate pEnd)
{
    // The list is cleared first, so it ends up empty when the connection does not open.
    var_ListWidget_BankHolidays->clear();
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    // The year handler has already opened the connection through func_OpenConnection, so a failure
    // here returns without a second warning.
    if (!KR_Static::func_OpenDatabase(database))
        return;
    QString error;
    {
        // The scope ends the query before the connection is closed.
        QSqlQuery query(database);
        query.prepare(sql("CALL %1.proc_Holiday_BankHolidays(:start,:end);"));
        query.bindValue(QStringLiteral(":start"), pStart);
        query.bindValue(QStringLiteral(":end"), pEnd);
        // The procedure fills the temporary table on this connection's session, and the second
        // exec on the same query reads it back; the SELECT therefore has to use the same
        // connection.
        if (!query.exec() || !query.exec(QStringLiteral("SELECT * FROM tmpTable_BankHolidays;"))) {
            error = query.lastError().text();
        } else {
            const int date = query.record().indexOf(QStringLiteral("date"));
            const int name = query.record().indexOf(QStringLiteral("name"));
            while (query.next()) {
                const QDate day = query.value(date).toDate();
                const QString text = query.value(name).toString().trimmed();
                var_ListWidget_BankHolidays->addItem(
                    QStringLiteral("%1 - %2").arg(day.toString(QStringLiteral("dd-MM-yyyy")), text));
                // A row with an invalid date is still listed but marks no cell.
                if (!day.isValid())
                    continue;
                // The date is stored in column day() of every row, and the item files it under the
                // date's month: a bank holiday on day d of month m marks month m in column d for
                // every person.
                for (int row = 0; row < var_Model->rowCount(); ++row)
                    var_Model->item(row, day.day())->setData(day, Qt::UserRole + 7);
            }
        }
    }
    database.close();
    if (!error.isEmpty())
        KR_MessageBox::func_Warning(this, var_TitleSql, error);
}

void Dialog_Holidays::func_LoadStaffHolidays(QDate pStart, QDate pEnd)
{
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (!KR_Static::func_OpenDatabase(database))
        return;
    QString error;
    // One procedure call per person; the loop stops at the first failed statement, and the people
    // after it keep their earlier values.
    for (int row = 0; row < var_Model->rowCount() && error.isEmpty(); ++row) {
        QStandardItem* staff = var_Model->item(row, 0);
        const QString payrole = staff->data(Qt::UserRole + 7).toString().trimmed();
        QSqlQuery query(database);
        query.prepare(sql("CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);"));
        query.bindValue(QStringLiteral(":payrole"), payrole);
        query.bindValue(QStringLiteral(":start"), pStart);
        query.bindValue(QStringLiteral(":end"), pEnd);
        if (!query.exec() || !query.exec(sql("SELECT * FROM %1.tmpTable_Staff;"))) {
            error = query.lastError().text();
            break;
        }
        int maxDays = 0;
        int extraDays = 0;
        // Only the first row of tmpTable_Staff is read. With no row, max and extra stay 0 here,
        // and the staff item keeps the extra days it already had.
        if (query.next()) {
            maxDays = query.value(QStringLiteral("max_hdays")).toInt();
            extraDays = query.value(QStringLiteral("extra_hdays")).toInt();
            staff->setData(extraDays, Qt::UserRole + 9);
        }
        if (!query.exec(sql("SELECT * FROM %1.tmpTable_Data;"))) {
            error = query.lastError().text();
            break;
        }
        int taken = 0;
        const int date = query.record().indexOf(QStringLiteral("date"));
        const int status = query.record().indexOf(QStringLiteral("status"));
        while (query.next()) {
            const QDate day = query.value(date).toDate();
            const QString text = query.value(status).toString().trimmed().toUpper();
            int role = 0;
            // The status text is compared in upper case; any status other than PLANNED or APPROVED
            // is skipped and not counted.
            if (text == QLatin1String("PLANNED"))
                role = Qt::UserRole + 9;
            else if (text == QLatin1String("APPROVED"))
                role = Qt::UserRole + 10;
            else
                continue;
            // Each PLANNED or APPROVED row counts as taken, whether or not its date is valid or
            // the day item accepts it.
            ++taken;
            if (day.isValid())
                var_Model->item(row, day.day())->setData(day, role);
        }
        // Days left = max + extra - taken, for example 25 + 2 - 5 = 22; the result can go
        // negative.
        var_Model->item(row, 32)->setData(maxDays + extraDays - taken, Qt::UserRole);
    }
    database.close();
    if (!error.isEmpty())
        KR_MessageBox::func_Warning(this, var_TitleSql, error);
}

void Dialog_Holidays::slot_RowChanged_Staff(QModelIndex pCurrent, QModelIndex pPrevious)
{
    Q_UNUSED(pPrevious)
    func_ShowStaffSummary(pCurrent);
}

void Dialog_Holidays::func_ShowStaffSummary(QModelIndex pIndex)
{
    // Every field is cleared first, so an invalid index leaves an empty panel.
    for (QLineEdit* edit : {var_LEdit_FullName, var_LEdit_Payrole, var_LEdit_MHDays, var_LEdit_EHDays,
                            var_LEdit_UHDays, var_LEdit_LHDays})
        edit->clear();
    var_ListWidget_PlannedDays->clear();
    var_ListWidget_ApprovedDays->clear();
    if (!pIndex.isValid())
        return;
    const int row = pIndex.row();
    const QStandardItem* staff = var_Model->item(row, 0);
    const int main = staff->data(Qt::UserRole + 8).toInt();
    const int extra = staff->data(Qt::UserRole + 9).toInt();
    const int left = var_Model->item(row, 32)->data(Qt::UserRole).toInt();
    var_LEdit_FullName->setText(QStringLiteral("%1 %2").arg(staff->data(Qt::UserRole + 5).toString(),
                                                            staff->data(Qt::UserRole + 6).toString()));
    var_LEdit_Payrole->setText(staff->data(Qt::UserRole + 7).toString());
    var_LEdit_MHDays->setText(QString::number(main));
    var_LEdit_EHDays->setText(QString::number(extra));
    // Used days are derived as main + extra - left: with main 25, extra 2 and left 22 the panel
    // shows 5 used.
    var_LEdit_UHDays->setText(QString::number(main + extra - left));
    var_LEdit_LHDays->setText(QString::number(left));

    QList<QDate> planned;
    QList<QDate> approved;
    // Collects the planned and approved dates of all twelve months from the 31 day items; dayRuns
    // sorts them, so the last day of one month and the first day of the next join into one run.
    for (int day = 1; day <= 31; ++day) {
        const QStandardItem* item = var_Model->item(row, day);
        planned << dates(item->data(Qt::UserRole + 9));
        approved << dates(item->data(Qt::UserRole + 10));
    }
    var_ListWidget_PlannedDays->addItems(dayRuns(planned));
    var_ListWidget_ApprovedDays->addItems(dayRuns(approved));
}

void Dialog_Holidays::on_var_TView_Model_customContextMenuRequested(QPoint pPos)
{
    const QModelIndex index = var_TView_Model->indexAt(pPos);
    // The menu opens only on day cells whose shown month is a workday, as reported through role
    // +11; weekends, bank holidays and days the month lacks get no menu.
    if (!index.isValid() || index.column() < 1 || index.column() > 31
        || index.data(Qt::UserRole + 11).toInt() != Holidays::DS_WORKDAY)
        return;
    auto* workday = new QAction(QIcon(QStringLiteral(":/Icons/Negative/Negative_16x16.png")),
                                QStringLiteral("Set WORKDAY"), this);
    auto* planned = new QAction(QIcon(QStringLiteral(":/Icons/Positive/Positive_16x16.png")),
                                QStringLiteral("Set PLANNED"), this);
    auto* approved = new QAction(QIcon(QStringLiteral(":/Icons/Positive/Positive_16x16.png")),
                                 QStringLiteral("Set APPROVED"), this);
    QMenu menu;
    menu.addAction(workday);
    menu.addAction(planned);
    menu.addAction(approved);
    QAction* chosen = menu.exec(var_TView_Model->viewport()->mapToGlobal(pPos));
    if (chosen) {
        // The dialog is disabled while the database calls run, so no further input arrives until
        // the year has been reloaded.
        setEnabled(false);
        func_SetHolidayStatus(chosen == workday ? Holidays::HS_WORKDAY
                                                : (chosen == planned ? Holidays::HS_PLANNED : Holidays::HS_APPROVED));
        setEnabled(true);
    }
    // The actions are released on every path, whether or not one was chosen.
    workday->deleteLater();
    planned->deleteLater();
    approved->deleteLater();
}

void Dialog_Holidays::func_SetHolidayStatus(int pStatus)
{
    // An unknown status returns before any connection is opened.
    const char* procedure = nullptr;
    switch (pStatus) {
    case Holidays::HS_WORKDAY:
        procedure = "CALL %1.proc_Holiday_SetHoliday_Working(:payrole,:date);";
        break;
    case Holidays::HS_PLANNED:
        procedure = "CALL %1.proc_Holiday_SetHoliday_Planning(:payrole,:date);";
        break;
    case Holidays::HS_APPROVED:
        procedure = "CALL %1.proc_Holiday_SetHoliday_Approved(:payrole,:date);";
        break;
    default:
        return;
    }
    // Without the connection nothing is changed and the shown year stays.
    if (!func_OpenConnection())
        return;
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
        // The selection can span several rows: each selected day cell gets one call with its row's
        // payrole and the cell's date in the shown month. The loop stops at the first failure, and
        // calls that already succeeded stay applied.
        const QModelIndexList selected = var_TView_Model->selectionModel()->selectedIndexes();
        for (const QModelIndex& index : selected) {
            if (index.column() < 1 || index.column() > 31)
                continue;
            QSqlQuery query(database);
            query.prepare(sql(procedure));
            query.bindValue(QStringLiteral(":payrole"), var_Model->item(index.row(), 0)->data(Qt::UserRole + 7));
            query.bindValue(QStringLiteral(":date"), index.data(Qt::UserRole).toDate());
            if (!query.exec()) {
                error = errorText(query.lastError());
                break;
            }
        }
        database.close();
    }
    if (!error.isEmpty())
        KR_MessageBox::func_Warning(this, var_TitleSql, error);
    // The whole year is reloaded even after a failure, so the table shows what the database now
    // holds.
    on_var_Period_Start_valueChanged(var_Period_Start->value());
}
