/*
 * Loads the stock-production view into two models: every variant row goes into the parts model,
 * and one row per distinct group and part goes into the part-groups model. Selecting a group row
 * sends that group and part to the parts proxy, so the lower table shows only that part's
 * variants. Editing a variant's quantity makes the parts model emit the summed quantity, which is
 * written into the group row's QTY cell. Each refresh uses a connection of this dialog's own,
 * cloned from the module's connection and removed on destruction. The to-nesting button hands the
 * chosen variants, keyed by SKU, through signal_ToNesting as a pointer to a local map, then closes
 * the dialog.
 */
#include "Dialog_StockProduction_Include.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Dialog_StockProduction;

Dialog_StockProduction_Include::Dialog_StockProduction_Include(QWidget* parent)
    : QDialog(parent), var_Model_PartGroups(new KR_DialogModel_PartGroups(this)),
      var_Model_Parts(new KR_DialogModel_Parts(this))
{
    // A separate connection name lets this dialog open and close its connection without touching
    // the one it is cloned from.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), func_ConnectionName());
    // Every close, including the one after the to-nesting button, deletes the dialog, so the
    // destructor removes the cloned connection.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
    // The views show the proxies, so the row numbers they report are proxy rows, not model rows.
    var_TView_PartGroups->setModel(var_Model_PartGroups->var_Proxy);
    var_TView_Parts->setModel(var_Model_Parts->var_Proxy);
    connect(this, &Dialog_StockProduction_Include::signal_SetFilter, var_Model_Parts->var_Proxy,
            &KR_DialogProxy_Parts::slot_SetFilter);
    connect(this, &Dialog_StockProduction_Include::signal_InvalidateFilter, var_Model_Parts->var_Proxy,
            &KR_DialogProxy_Parts::slot_InvalidateFilter);
    // Runs only after setupUi and the clone, since it needs both the views and the connection.
    on_var_Button_Refresh_clicked();
}

Dialog_StockProduction_Include::~Dialog_StockProduction_Include()
{
    var_TView_PartGroups->setModel(nullptr);
    var_TView_Parts->setModel(nullptr);
    var_Model_PartGroups->deleteLater();
    var_Model_Parts->deleteLater();
    // The handle lives in its own block because it must be gone before removeDatabase, or Qt
    // reports the connection as still in use.
    if (QSqlDatabase::contains(func_ConnectionName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(func_ConnectionName());
    }
}

QString Dialog_StockProduction_Include::func_ConnectionName()
{
    return QStringLiteral("MySQL_TovikQuenlow_StockProductionInclude");
}

void Dialog_StockProduction_Include::on_var_Button_Refresh_clicked()
{
    // Not opened here: func_OpenDatabase opens it so that its error can be shown.
    QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(db, &openError)) {
        KR_MessageBox::func_Warning(this, windowTitle(), openError.text());
        return;
    }
    // Both connections are made again at the end of every refresh, so they are cut first to keep
    // only one of each.
    disconnect(var_Model_Parts, &KR_DialogModel_Parts::signal_SetQty, nullptr, nullptr);
    if (QItemSelectionModel* selection = var_TView_PartGroups->selectionModel())
        disconnect(selection, &QItemSelectionModel::currentRowChanged, this, nullptr);
    // A refresh drops every quantity chosen so far.
    var_Model_PartGroups->removeRows(0, var_Model_PartGroups->rowCount());
    var_Model_Parts->removeRows(0, var_Model_Parts->rowCount());

    {
        QSqlQuery query(db);
        // The database name is the module's own setting, not outside input.
        if (!query.exec(QStringLiteral("SELECT * FROM %1.`view_stockproduction`;").arg(TQuenlow_NS::var_DatabaseName))) {
            // The query's own error: the connection's is empty after a failed statement.
            KR_MessageBox::func_Warning(this, windowTitle(), query.lastError().text());
        } else {
            // The parts already given a group row, per group: three variants of group A, part P1
            // make three parts rows but only one group row.
            QMap<QString, QStringList> listed;
            while (query.next()) {
                const QSqlRecord record = query.record();
                const auto text = [&](const char* pName) { return record.value(pName).toString().trimmed(); };
                const QString group = text("group");
                const QString part = text("part");
                // func_CreateRow makes nine items and eight values are set, so QTY keeps its
                // starting 0.
                const QList<QStandardItem*> row = var_Model_Parts->func_CreateRow();
                const QVariantList values{group,
                                          part,
                                          text("part_number"),
                                          text("ifs"),
                                          text("sku"),
                                          record.value("lenght").toDouble(),
                                          record.value("width").toDouble(),
                                          record.value("thick").toDouble()};
                for (int column = 0; column < values.size(); ++column)
                    row[column]->setData(values.at(column), Qt::UserRole);
                var_Model_Parts->appendRow(row);
                if (listed.value(group).contains(part))
                    continue;
                listed[group].append(part);
                const QList<QStandardItem*> groupRow = var_Model_PartGroups->func_CreateRow();
                groupRow[0]->setData(group, Qt::UserRole);
                groupRow[1]->setData(part, Qt::UserRole);
                // The group row's length and width come from the first variant met for that part.
                groupRow[2]->setData(values.at(5), Qt::UserRole);
                groupRow[3]->setData(values.at(6), Qt::UserRole);
                var_Model_PartGroups->appendRow(groupRow);
            }
        }
    }
    db.close();

    connect(var_TView_PartGroups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_StockProduction_Include::slot_CurrRowChanged);
    connect(var_Model_Parts, &KR_DialogModel_Parts::signal_SetQty, this, &Dialog_StockProduction_Include::slot_SetQty);

    var_TView_PartGroups->resizeColumnsToContents();
    var_TView_PartGroups->resizeRowsToContents();
    var_TView_PartGroups->setFocus();
    // Selecting row 0 after clearing fires currentRowChanged, which sets the parts filter for the
    // first group.
    var_TView_PartGroups->clearSelection();
    if (var_Model_PartGroups->var_Proxy->rowCount() > 0)
        var_TView_PartGroups->selectRow(0);
    func_SizeParts();
}

void Dialog_StockProduction_Include::on_var_Button_ToNesting_clicked()
{
    const QMap<QString, QList<KR_RowData>> result = var_Model_Parts->func_Result();
    // When no variant has a quantity and a known SKU, nothing is emitted, but the dialog still
    // closes.
    if (!result.isEmpty())
        emit signal_ToNesting(&result);
    close();
}

// An invalid current index leaves group and part empty, and the parts proxy then shows no rows.
void Dialog_StockProduction_Include::slot_CurrRowChanged(QModelIndex pCurrent, QModelIndex pPrevious)
{
    Q_UNUSED(pPrevious)
    const QAbstractItemModel* model = var_TView_PartGroups->model();
    QString group;
    QString part;
    if (pCurrent.isValid()) {
        group = model->index(pCurrent.row(), 0).data(Qt::UserRole).toString();
        part = model->index(pCurrent.row(), 1).data(Qt::UserRole).toString();
    }
    // The filter slot only stores the pair; the invalidate makes the proxy test its rows again, so
    // this order is needed.
    emit signal_SetFilter(group, part);
    emit signal_InvalidateFilter();
    func_SizeParts();
}

void Dialog_StockProduction_Include::slot_SetQty(QString pGroup, QString pPart, uint pQty)
{
    var_Model_PartGroups->slot_SetQty(pGroup, pPart, pQty);
    var_TView_PartGroups->viewport()->update();
}

void Dialog_StockProduction_Include::func_SizeParts()
{
    var_TView_Parts->resizeColumnsToContents();
    // Column 4, the SKU, takes the width that is left.
    var_TView_Parts->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    var_TView_Parts->resizeRowsToContents();
}
