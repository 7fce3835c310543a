/*
 * Edits the part errors in two check tables with one tick column per part, read from and written
 * back to the caller's KR_Item_Part_Errors items by part name. Error kind 1 feeds the fixed table
 * and kind 0 the sent table, both when filling and in Set. Part columns start at column 2 and stop
 * before the last column: with two parts, the model has 5 columns, the parts sit at 2 and 3, and
 * column 4 is left out of both spreading and writing.
 */
#include "Dialog_Errors_Parts.h"

#include "ui_Dialog_Errors_Parts.h"

#include "KR_ErrorTables.h"
#include "KR_Item_Part_Errors.h"
#include "TQuenlow_Registry.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>

using Order::KR_ErrorTables;

Dialog_Errors_Parts::Dialog_Errors_Parts(QWidget* pParent, QMap<QString, Order::KR_Item_Part_Errors*> pParts,
                                         bool pReadOnly)
    : QDialog(pParent)
    , var_Model_Fixed(new QStandardItemModel(0, 3 + int(pParts.size()), this))
    , var_Model_Sent(new QStandardItemModel(0, 3 + int(pParts.size()), this))
    , var_Parts(pParts)
    , var_ReadOnly(pReadOnly)
    , ui(new Ui::Dialog_Errors_Parts)
{
    ui->setupUi(this);
    ui->var_Button_Set->setEnabled(!pReadOnly);

    // The keys of a QMap come in ascending order, so the part columns follow the part names
    // alphabetically. Set finds each part again by its header text.
    const QStringList parts = var_Parts.keys();
    KR_ErrorTables::func_SetHeaders(var_Model_Fixed, parts);
    KR_ErrorTables::func_SetHeaders(var_Model_Sent, parts);
    const QList<KR_ErrorTables::ErrorRow> errors = KR_ErrorTables::func_ReadErrors(TQuenlow_NS::MODEL_PARTS_ERRORS);
    for (const KR_ErrorTables::ErrorRow& error : errors) {
        QList<bool> fixed;
        QList<bool> sent;
        for (const QString& part : parts) {
            const Order::KR_Item_Part_Errors* item = var_Parts.value(part);
            // A part name mapped to a null item starts unticked in both tables.
            fixed.append(item && item->func_GetError(1, error.id));
            sent.append(item && item->func_GetError(0, error.id));
        }
        KR_ErrorTables::func_AppendRow(var_Model_Fixed, error, fixed);
        KR_ErrorTables::func_AppendRow(var_Model_Sent, error, sent);
    }
    var_Model_Fixed->sort(1, Qt::AscendingOrder);
    var_Model_Sent->sort(1, Qt::AscendingOrder);

    KR_ErrorTables::func_ShowModel(ui->var_TView_Fixed, var_Model_Fixed);
    KR_ErrorTables::func_ShowModel(ui->var_TView_Sent, var_Model_Sent);
    KR_ErrorTables::func_FitTables(ui->var_TView_Fixed, ui->var_TView_Sent);
    adjustSize();
    ui->var_TView_Fixed->horizontalHeader()->setStretchLastSection(true);
    ui->var_TView_Sent->horizontalHeader()->setStretchLastSection(true);

    // Both tables have the same column count, so one last-column value serves both connections.
    const int lastColumn = var_Model_Fixed->columnCount() - 1;
    connect(var_Model_Fixed, &QStandardItemModel::itemChanged, this,
            [this, lastColumn](QStandardItem* pItem) { func_SpreadCheck(pItem, ui->var_TView_Fixed, lastColumn); });
    connect(var_Model_Sent, &QStandardItemModel::itemChanged, this,
            [this, lastColumn](QStandardItem* pItem) { func_SpreadCheck(pItem, ui->var_TView_Sent, lastColumn); });
}

Dialog_Errors_Parts::~Dialog_Errors_Parts()
{
    var_Model_Fixed->clear();
    var_Model_Sent->clear();
    delete ui;
}

void Dialog_Errors_Parts::func_SpreadCheck(QStandardItem* pItem, QTableView* pView, int pLastColumn)
{
    // setCheckState below emits itemChanged again. The var_Spreading flag stops those nested
    // signals from spreading a second time.
    if (var_Spreading || !pItem || !pView->selectionModel())
        return;
    var_Spreading = true;
    const Qt::CheckState state = pItem->checkState();
    auto* model = static_cast<QStandardItemModel*>(pView->model());
    const QModelIndexList selected = pView->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        // Columns 0 and 1 and the last column are never changed by a spread.
        if (index.column() <= 1 || index.column() >= pLastColumn)
            continue;
        QStandardItem* item = model->itemFromIndex(index);
        // Only cells whose state differs are set, and the cell that started the spread is skipped.
        if (item && item != pItem && item->checkState() != state)
            item->setCheckState(state);
    }
    var_Spreading = false;
}

void Dialog_Errors_Parts::on_var_Button_Set_clicked()
{
    // A read-only dialog writes nothing, whoever calls Set.
    if (var_ReadOnly)
        return;
    // Each table is paired with the error kind it writes: 1 for fixed, 0 for sent.
    const QList<QPair<QStandardItemModel*, int>> tables {{var_Model_Fixed, 1}, {var_Model_Sent, 0}};
    for (const auto& table : tables) {
        QStandardItemModel* model = table.first;
        for (int column = 2; column < model->columnCount() - 1; ++column) {
            Order::KR_Item_Part_Errors* part =
                var_Parts.value(model->headerData(column, Qt::Horizontal).toString(), nullptr);
            if (!part)
                continue;
            for (int row = 0; row < model->rowCount(); ++row) {
                const uint id = model->item(row, 0)->data(Qt::DisplayRole).toUInt();
                // Every row is written, ticked or not, so an untick clears the flag in the part
                // item.
                part->func_SetError(table.second, id, KR_ErrorTables::func_IsChecked(model->item(row, column)));
            }
        }
    }
    // The dialog ends with close(), not accept(), after writing.
    close();
}
