/*
 * Searches the current-orders and backup roots, both taken from the INI settings, for order
 * folders matching the typed order, and lists them in a four-column table. Find shows the seeking
 * page, fills the table, and starts a 500 ms timer whose event returns to the order page. Picking
 * a row stores the path from its column 3, and OK emits that path and closes the dialog, which
 * deletes itself on close.
 */
#include "Dialog_FindOrder.h"

#include "ui_Dialog_FindOrder.h"

#include "KR_FileRequests.h"
#include "KR_ModuleSettings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTimerEvent>

#include <algorithm>

namespace
{
QString iniSetting(const QString& pKey) { return KR_ModuleSettings::func_IniValue(pKey).toString(); }

// The sub-folders of a folder, sorted by name with case ignored.
QStringList subFolders(const QString& pFolder)
{
    return QDir(pFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The name up to its first point.
QString baseName(const QString& pName) { return pName.section(QLatin1Char('.'), 0, 0); }

QStandardItem* cell(const QString& pText, bool pItalic, const QColor& pColour)
{
    auto* item = new QStandardItem(pText);
    if (pItalic) {
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
    // An invalid QColor leaves the default text colour.
    if (pColour.isValid())
        item->setForeground(pColour);
    return item;
}
} // namespace

Dialog_FindOrder::Dialog_FindOrder(QWidget* pParent)
    : QDialog(pParent)
    , var_Model(new QStandardItemModel(0, 4, this))
    , ui(new Ui::Dialog_FindOrder)
{
    var_Model->setHorizontalHeaderLabels(
        {QStringLiteral("Location"), QStringLiteral("Manifest"), QStringLiteral("Order"), QStringLiteral("Path")});
    ui->setupUi(this);
    // Because of this flag, closing through OK also destroys the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui->var_TableView->setModel(var_Model);
    // The selection model exists only once setModel has run, so this connection has to come after
    // it.
    connect(ui->var_TableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_FindOrder::slot_RowSelected);
    func_ShowPage(ui->var_Page_Order);
}

Dialog_FindOrder::~Dialog_FindOrder() { delete ui; }

void Dialog_FindOrder::func_ShowPage(QWidget* pPage)
{
    ui->var_StackedWidget->setCurrentWidget(pPage);
    // The search page takes the typing in its order field.
    if (pPage == ui->var_Page_Order)
        ui->var_Order->setFocus();
    else
        pPage->setFocus();
}

QStringList Dialog_FindOrder::func_FindOrderFolders(const QString& pRoot, const QString& pOrder)
{
    QStringList result;
    const QDir root(pRoot);
    for (const QString& dateFolder : subFolders(pRoot)) {
        const QString dateName = baseName(dateFolder);
        // A date folder counts when its name before the first point parses as a day-month-year
        // date. The all-zero name, which QDate does not accept, also counts; any other folder is
        // skipped.
        if (!QDate::fromString(dateName, QStringLiteral("dd-MM-yyyy")).isValid()
            && dateName != QLatin1String("00-00-0000"))
            continue;
        const QString datePath = root.filePath(dateFolder);
        for (const QString& orderFolder : subFolders(datePath)) {
            // The match is exact and case-sensitive after trimming, so folders "A" and "A.old" in
            // the same date folder both match order "A".
            if (baseName(orderFolder).trimmed() == pOrder)
                result.append(QDir(datePath).filePath(orderFolder).trimmed());
        }
    }
    return result;
}

void Dialog_FindOrder::func_AddResultRows(const QStringList& pPaths, const QString& pLocation)
{
    for (const QString& path : pPaths) {
        const QFileInfo info(path);
        QList<QStandardItem*> row;
        // The manifest column shows the parent (date) folder's name. The order column shows the
        // folder name up to its first point.
        row << cell(pLocation, true, QColor(Qt::darkGray)) << cell(QFileInfo(info.path()).fileName(), false, QColor())
            << cell(info.baseName(), false, QColor()) << cell(path, true, QColor(Qt::gray));
        var_Model->appendRow(row);
    }
}

void Dialog_FindOrder::on_var_PushButton_Find_clicked()
{
    const QString ordersRoot = iniSetting(QStringLiteral("NETWORK/Folder/Orders"));
    const QString backupRoot = iniSetting(QStringLiteral("NETWORK/Folder/OrdersBackup"));
    const QString order = ui->var_Order->text().trimmed();

    func_ShowPage(ui->var_Page_Seeking);
    // Only the rows are removed; the header labels stay.
    var_Model->removeRows(0, var_Model->rowCount());

    // Only a plain name can name an order folder.
    if (KR_FileRequests::func_IsPlainName(order)) {
        QStringList current;
        QStringList backup;
        if (!ordersRoot.isEmpty() && QFileInfo(ordersRoot).isDir())
            current = func_FindOrderFolders(ordersRoot, order);
        if (!backupRoot.isEmpty() && QFileInfo(backupRoot).isDir())
            backup = func_FindOrderFolders(backupRoot, order);

        // A folder in both places is listed once, with its current-orders path.
        QStringList both;
        for (const QString& path : std::as_const(current)) {
            // Every occurrence of the orders root is replaced, so R/D/A becomes B/D/A when R is
            // the orders root and B the backup root. The result must equal a backup path exactly.
            const QString twin = QString(path).replace(ordersRoot, backupRoot, Qt::CaseSensitive).trimmed();
            const qsizetype at = backup.indexOf(twin);
            if (at >= 0) {
                both.append(path);
                backup.removeAt(at);
            }
        }
        // Paths found in both roots are removed from current only after the loop, so current is
        // not changed while it is being walked.
        for (const QString& path : std::as_const(both))
            current.removeAll(path);

        // Rows are listed in this order: orders only, backup only, then both.
        func_AddResultRows(current, QStringLiteral("Orders"));
        func_AddResultRows(backup, QStringLiteral("Backup"));
        func_AddResultRows(both, QStringLiteral("Orders + Backup"));
        if (var_Model->rowCount() > 0) {
            ui->var_TableView->resizeColumnsToContents();
            ui->var_TableView->resizeRowsToContents();
            // Column 3 holds the path and takes the spare width.
            ui->var_TableView->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        }
    }
    startTimer(500, Qt::CoarseTimer);
}

void Dialog_FindOrder::timerEvent(QTimerEvent* pEvent)
{
    // Killing the timer at once makes each Find give exactly one timer event.
    killTimer(pEvent->timerId());
    func_ShowPage(ui->var_Page_Order);
    // With no results, the typed order stays in the field for editing. With results, the field is
    // cleared and row 0 is selected in the focused table.
    if (var_Model->rowCount() == 0) {
        ui->var_Order->setFocus();
        return;
    }
    ui->var_Order->clear();
    ui->var_TableView->setFocus();
    ui->var_TableView->selectRow(0);
}

void Dialog_FindOrder::slot_RowSelected(QModelIndex pCurrent, QModelIndex pPrevious)
{
    Q_UNUSED(pPrevious)
    ui->var_PushButton_OK->setEnabled(pCurrent.isValid());
    // The path is always read from column 3 of the current row, whichever cell was clicked. No
    // valid row leaves an empty path and OK disabled.
    var_SelectedPath = pCurrent.isValid() ? var_Model->index(pCurrent.row(), 3).data().toString() : QString();
}

void Dialog_FindOrder::on_var_PushButton_OK_clicked()
{
    emit signal_FileSelected(var_SelectedPath);
    close();
}
