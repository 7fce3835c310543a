/*
 * Shows the statistics of one manifest date in two tables: one row per slab date with a total
 * computed here, and one row per title with totals as the database delivers them. The dialog keeps
 * its own cloned connection and removes it in the destructor. Each date change opens the
 * connection, calls the statistic procedure, reads the two result tables into the models and
 * closes it again. Any failure leaves both tables empty and passes the error text to the warning
 * widget.
 */
#include "Dialog_ManifestInfo.h"

#include "KR_DialogWarning.h"
#include "KR_SessionTimeZone.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

namespace
{
// Storing an int in the display role keeps the cell a number, not text.
QStandardItem* numberCell(int pValue)
{
    auto* item = new QStandardItem();
    item->setData(pValue, Qt::DisplayRole);
    item->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
    return item;
}

void bindHeader(QTableView* pView, QStandardItemModel* pModel, int pStretched, int pLastSized)
{
    pView->setModel(pModel);
    QHeaderView* header = pView->horizontalHeader();
    header->setSectionResizeMode(pStretched, QHeaderView::Stretch);
    // Column 0 (pStretched in both calls) takes the spare width, and columns 1 to pLastSized fit
    // their contents. Any later column keeps the header's default mode, as column 6 of the slab
    // table does.
    for (int column = 1; column <= pLastSized; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setDefaultAlignment(Qt::AlignCenter);
    pView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
} // namespace

Dialog_ManifestInfo::Dialog_ManifestInfo(QDate pManifest, QWidget* parent)
    : QDialog(parent)
{
    var_Model_SlabStatistic = new QStandardItemModel(0, 7, this);
    var_Model_PartsStatistic = new QStandardItemModel(0, 5, this);
    // Copies the main connection's settings under var_ConnectionName; the copy is opened only when
    // a date is loaded.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_ConnectionName);
    setupUi(this);
    var_LoadWarning = new Manifests::KR_DialogWarning(this);
    var_Model_SlabStatistic->setHorizontalHeaderLabels({QStringLiteral("DATE"), QStringLiteral("SLABS"),
                                                        QStringLiteral("CNC"), QStringLiteral("JET"),
                                                        QStringLiteral("PARTS"), QStringLiteral("REWORKS"),
                                                        QStringLiteral("STRIPS >STD")});
    var_Model_PartsStatistic->setHorizontalHeaderLabels({QStringLiteral("TITLE"), QStringLiteral("ORDERS"),
                                                         QStringLiteral("PARTS"), QStringLiteral("WORKTOPS"),
                                                         QStringLiteral("UPSTANDS")});
    bindHeader(var_TableView_SlabStatistic, var_Model_SlabStatistic, 0, 5);
    bindHeader(var_TableView_PartsStatistic, var_Model_PartsStatistic, 0, 4);
    // Set last, so that a dateChanged it emits finds the models, views and warning ready.
    var_DateEdit_Manifest->setDate(pManifest);
}

Dialog_ManifestInfo::~Dialog_ManifestInfo()
{
    // database(name, false) fetches the connection without opening it. It is closed before
    // removeDatabase, by which time the local handles from the loads are gone.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::database(var_ConnectionName, false).close();
    QSqlDatabase::removeDatabase(var_ConnectionName);
}

void Dialog_ManifestInfo::func_StyleTotal(QStandardItem* pItem)
{
    pItem->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
    QFont font = pItem->font();
    font.setWeight(QFont::Bold);
    pItem->setFont(font);
    pItem->setBackground(QBrush(Qt::lightGray, Qt::SolidPattern));
}

void Dialog_ManifestInfo::on_var_DateEdit_Manifest_dateChanged(QDate pDate)
{
    const QString call = QStringLiteral("CALL %1.proc_Statistic_Manifest(:manifest);").arg(TQuenlow_NS::var_DatabaseName);
    const QString slabs = QStringLiteral("SELECT * FROM %1.`tmpTable_SlabStatistic`;").arg(TQuenlow_NS::var_DatabaseName);
    const QString parts = QStringLiteral("SELECT * FROM %1.`tmpTable_ManifestStatistic`;").arg(TQuenlow_NS::var_DatabaseName);

    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    // Emptied before the connection is tried: the rows of an earlier date
    // must never show under this one.
    var_Model_SlabStatistic->removeRows(0, var_Model_SlabStatistic->rowCount());
    var_Model_PartsStatistic->removeRows(0, var_Model_PartsStatistic->rowCount());
    var_LoadWarning->func_Forget();
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError)) {
        var_LoadWarning->func_Warn(openError.text());
        return;
    }
    Manifests::func_SetLocalTimeZone(database, pDate);
    QSqlQuery query(database);

    // A statement that failed leaves no statistic: what was read of it goes,
    // and the failure is said, not shown as a date without rows.
    auto fail = [&]() {
        // The error is taken before finish and close. A failure in the parts step also removes the
        // slab table that was already built.
        const QSqlError error = query.lastError();
        query.finish();
        database.close();
        var_Model_SlabStatistic->removeRows(0, var_Model_SlabStatistic->rowCount());
        var_Model_PartsStatistic->removeRows(0, var_Model_PartsStatistic->rowCount());
        var_LoadWarning->func_Warn(error.text());
    };

    query.prepare(call);
    query.bindValue(QStringLiteral(":manifest"), pDate);
    // return fail() returns the void call, ending the load at the first failed step.
    if (!query.exec())
        return fail();
    if (!query.prepare(slabs) || !query.exec())
        return fail();

    QList<QStandardItem*> total;
    // The total row is built first and appended after the dates, so it always ends the table, with
    // zeros when no date came back.
    for (int column = 0; column < 7; ++column) {
        total.append(new QStandardItem());
        func_StyleTotal(total.last());
    }
    int sums[6] = {0, 0, 0, 0, 0, 0};
    // names[i] feeds column i + 1 and sums[i]; for example, two dates with 3 and 5 slabs give a
    // SLABS total of 8.
    static const char* const names[6] = {"slabs_qty", "cnc_qty", "jet_qty", "parts_qty", "reworks_qty", "strip_sets"};
    while (query.next()) {
        QList<QStandardItem*> row;
        // A date that does not parse shows as an empty cell.
        row.append(new QStandardItem(query.value(QStringLiteral("date")).toDate().toString(QStringLiteral("dd-MM-yyyy"))));
        for (int i = 0; i < 6; ++i) {
            const int value = query.value(QString::fromLatin1(names[i])).toInt();
            sums[i] += value;
            row.append(numberCell(value));
        }
        var_Model_SlabStatistic->appendRow(row);
    }
    total.at(0)->setText(QStringLiteral("TOTAL"));
    for (int i = 0; i < 6; ++i)
        total.at(i + 1)->setData(sums[i], Qt::DisplayRole);
    var_Model_SlabStatistic->appendRow(total);

    if (!query.prepare(parts) || !query.exec())
        return fail();
    const QSqlRecord record = query.record();
    // The columns are looked up once by name; a missing one gives -1, which reads as an invalid
    // value, so its cells come out empty or 0.
    const int colTitle = record.indexOf(QStringLiteral("title"));
    const int colOrders = record.indexOf(QStringLiteral("orders"));
    const int colParts = record.indexOf(QStringLiteral("parts"));
    const int colWorktops = record.indexOf(QStringLiteral("worktops"));
    const int colUpstands = record.indexOf(QStringLiteral("upstands"));
    while (query.next()) {
        const QString title = query.value(colTitle).toString();
        QList<QStandardItem*> row;
        row.append(new QStandardItem(title));
        // Orders stay text and are only right-aligned.
        auto* orders = new QStandardItem(query.value(colOrders).toString());
        orders->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
        row.append(orders);
        row.append(numberCell(query.value(colParts).toInt()));
        row.append(numberCell(query.value(colWorktops).toInt()));
        row.append(numberCell(query.value(colUpstands).toInt()));
        // The parts total is a row of the result set itself, marked only by its title, unlike the
        // slab total summed above.
        if (title == QLatin1String("TOTAL")) {
            for (QStandardItem* item : row)
                func_StyleTotal(item);
        }
        var_Model_PartsStatistic->appendRow(row);
    }
    // Closed after reading, so the next date opens it again.
    database.close();
    var_TableView_SlabStatistic->resizeRowsToContents();
    var_TableView_PartsStatistic->resizeRowsToContents();
}
