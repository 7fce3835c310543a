/*
 * Fills a four-group tree with the slab-area statistic for a date range. The constructor clones
 * the main connection under this dialog's name, builds a 13-column model and four grey top-level
 * group rows, and keeps the first item of each group row in a member. OK empties the groups and
 * runs the stored procedure once for the range. It then reads four temporary tables in group order
 * and appends one child row per result row under the matching group. The connection is opened for
 * each refresh and closed afterwards, and the destructor closes and removes the clone.
 */
#include "Dialog_SlabAreaStatistic.h"

#include "KR_MessageBox.h"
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
#include <QTreeView>

namespace
{
// These values index both the select list and the groups array, and they decide which columns a
// group reads: thickness from GROUP_THICK on, SKU from GROUP_SKU on, and the day only for
// GROUP_DAY.
enum Group
{
    GROUP_TOTAL,
    GROUP_THICK,
    GROUP_SKU,
    GROUP_DAY
};
} // namespace

Dialog_SlabAreaStatistic::Dialog_SlabAreaStatistic(QWidget* parent)
    : QDialog(parent)
{
    // There are 13 columns: the group name, day, SKU, qty, thickness, seven area columns and an
    // unlabelled last one. They match the header labels and the rows built below.
    var_Model_SlabsArea = new QStandardItemModel(0, 13, this);
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_ConnectionName);
    setupUi(this);
    func_CreateGroupRows();
    var_Model_SlabsArea->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("DAY"), QStringLiteral("SKU"), QStringLiteral("QTY"), QStringLiteral("THICK"),
         QStringLiteral("TOTAL AREA"), QStringLiteral("USED  AREA"), QStringLiteral("MACH  AREA"),
         QStringLiteral("SCRAP AREA"), QStringLiteral("USED  %"), QStringLiteral("MACH  %"),
         QStringLiteral("SCRAP %"), QString()});
    var_TreeView->setModel(var_Model_SlabsArea);
    var_TreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_Date_From->setDate(QDate::currentDate());
    var_Date_To->setDate(QDate::currentDate());
}

Dialog_SlabAreaStatistic::~Dialog_SlabAreaStatistic()
{
    // The connection is closed only if it is registered, and then its name is released.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::database(var_ConnectionName, false).close();
    QSqlDatabase::removeDatabase(var_ConnectionName);
}

QString Dialog_SlabAreaStatistic::func_NumberText(const QString& pPattern, double pValue)
{
    // The field width is 0, so the fill character never shows. For example, 12.3456789 with "%1
    // m2" gives "12.3457 m2", 0.5 gives "0.5 m2", and 1234567 gives "1.23457e+06 m2".
    return pPattern.arg(pValue, 0, 'g', 6, QLatin1Char(' '));
}

void Dialog_SlabAreaStatistic::func_CreateGroupRows()
{
    const QStringList names = {QStringLiteral("Total"), QStringLiteral("Grouped By Thickness"),
                               QStringLiteral("Grouped By SKU"), QStringLiteral("Grouped By Day")};
    // These are pointers to the member pointers, so the loop can store each group's first item in
    // its member. The list has four entries, matching the four names.
    QStandardItem** members[4] = {&var_Item_GroupTotal, &var_Item_GroupThick, &var_Item_GroupSku, &var_Item_GroupDay};
    const QIcon icon(QStringLiteral(":/Icons/Next/Next_16x16.png"));
    for (int group = 0; group < names.size(); ++group) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 13; ++column) {
            row.append(new QStandardItem());
            // Every cell is given the grey background, so the whole group row reads as one band,
            // not just its name cell.
            row.last()->setBackground(QBrush(QColor(240, 240, 240), Qt::SolidPattern));
        }
        row.at(0)->setData(names.at(group), Qt::DisplayRole);
        row.at(0)->setData(icon, Qt::DecorationRole);
        var_Model_SlabsArea->appendRow(row);
        *members[group] = row.at(0);
    }
}

void Dialog_SlabAreaStatistic::on_var_Button_OK_clicked()
{
    const QString& schema = TQuenlow_NS::var_DatabaseName;
    const QString call = QStringLiteral("CALL %1.proc_Statistic_SlabsArea(:from,:to);").arg(schema);
    const QStringList selects = {QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Total`;").arg(schema),
                                 QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Thick`;").arg(schema),
                                 QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Sku`;").arg(schema),
                                 QStringLiteral("SELECT * FROM %1.`tmp_Grp_Day_Sku`;").arg(schema)};
    QStandardItem* groups[4] = {var_Item_GroupTotal, var_Item_GroupThick, var_Item_GroupSku, var_Item_GroupDay};

    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    // Old rows are removed before the open is tried, so a failed open shows empty groups plus the
    // warning.
    for (QStandardItem* group : groups)
        group->removeRows(0, group->rowCount());
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError)) {
        KR_MessageBox::func_Warning(this, windowTitle(), openError.text());
        return;
    }
    Manifests::func_SetLocalTimeZone(database, var_Date_From->date());
    QSqlQuery query(database);
    // The four groups come from one call: a statement that failed leaves none
    // of them filled, and the failure is said, not shown as groups without rows.
    auto fail = [&]() {
        const QSqlError error = query.lastError();
        // The result is released before the connection is closed.
        query.finish();
        database.close();
        for (QStandardItem* group : groups)
            group->removeRows(0, group->rowCount());
        KR_MessageBox::func_Warning(this, windowTitle(), error.text());
    };
    query.prepare(call);
    query.bindValue(QStringLiteral(":from"), var_Date_From->date());
    query.bindValue(QStringLiteral(":to"), var_Date_To->date());
    if (!query.exec())
        return fail();
    // The order of these names matches columns 5 to 11: the first four are shown in m2, the last
    // three in %.
    static const char* const areaNames[7] = {"total_area", "used_area", "machining_area", "scrap_area",
                                             "used_area_proc", "machining_area_proc", "scrap_area_proc"};
    for (int group = GROUP_TOTAL; group <= GROUP_DAY; ++group) {
        if (!query.prepare(selects.at(group)) || !query.exec())
            return fail();
        const QSqlRecord record = query.record();
        // A column that does not apply to this group, or that the table lacks, stays at -1 and its
        // cell is left empty. Qty is read unconditionally; a missing qty column gives an invalid
        // value, which shows as 0.
        const int colDay = group == GROUP_DAY ? record.indexOf(QStringLiteral("day")) : -1;
        const int colSku = group >= GROUP_SKU ? record.indexOf(QStringLiteral("sku")) : -1;
        const int colQty = record.indexOf(QStringLiteral("qty"));
        const int colThick = group >= GROUP_THICK ? record.indexOf(QStringLiteral("thick")) : -1;
        int colAreas[7];
        for (int i = 0; i < 7; ++i)
            colAreas[i] = record.indexOf(QString::fromLatin1(areaNames[i]));
        while (query.next()) {
            QList<QStandardItem*> row;
            for (int column = 0; column < 13; ++column) {
                row.append(new QStandardItem());
                const bool left = column == 1 || column == 2;
                // Day and SKU (columns 1 and 2) are left-aligned; all other columns are
                // right-aligned.
                row.last()->setData(int((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter),
                                    Qt::TextAlignmentRole);
            }
            if (colDay >= 0)
                row.at(1)->setText(query.value(colDay).toDate().toString(QStringLiteral("dd-MM-yyyy")));
            if (colSku >= 0)
                row.at(2)->setText(query.value(colSku).toString());
            // The qty is stored as an int, not as text, so the cell holds a number.
            row.at(3)->setData(query.value(colQty).toInt(), Qt::DisplayRole);
            if (colThick >= 0)
                row.at(4)->setText(func_NumberText(QStringLiteral("%1 mm"), query.value(colThick).toDouble()));
            for (int i = 0; i < 7; ++i) {
                const QString pattern = i < 4 ? QStringLiteral("%1 m2") : QStringLiteral("%1 %");
                row.at(5 + i)->setText(func_NumberText(pattern, query.value(colAreas[i]).toDouble()));
            }
            groups[group]->appendRow(row);
        }
    }
    database.close();
    // All groups are expanded so the new child rows are visible at once.
    var_TreeView->expandAll();
}
