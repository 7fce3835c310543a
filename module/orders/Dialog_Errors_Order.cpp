/*
 * Edits two tick lists over the same order errors: one list is filled from the caller's
 * fixed-by-us map and the other from its sent-to-fix map. The constructor reads the errors from
 * the orders-errors model, gives each table one row per error with a single tick column, and sorts
 * both tables by column 1. Set copies the ticks back through writeFlags.
 */
#include "Dialog_Errors_Order.h"

#include "ui_Dialog_Errors_Order.h"

#include "KR_ErrorTables.h"
#include "TQuenlow_Registry.h"

#include <QHeaderView>
#include <QStandardItemModel>

using Order::KR_ErrorTables;

namespace
{
// Writes the ticks of the table's check columns into the map, for the ids it holds.
void writeFlags(QStandardItemModel* pModel, QMap<uint, bool>* pFlags)
{
    if (!pFlags)
        return;
    for (int column = 0; column < pModel->columnCount(); ++column) {
        // Columns with a header text are skipped; only untitled columns are read as ticks.
        if (!pModel->headerData(column, Qt::Horizontal).toString().isEmpty())
            continue;
        for (int row = 0; row < pModel->rowCount(); ++row) {
            // The error id is the display text of column 0; text that is not a number converts to
            // 0.
            const uint id = pModel->item(row, 0)->data(Qt::DisplayRole).toUInt();
            auto flag = pFlags->find(id);
            // Only ids already in the map are updated. The map never gains keys here, so an error
            // missing from the caller's map is dropped.
            if (flag != pFlags->end())
                *flag = KR_ErrorTables::func_IsChecked(pModel->item(row, column));
        }
    }
}
} // namespace

Dialog_Errors_Order::Dialog_Errors_Order(QWidget* pParent, QMap<uint, bool>* pFixedByUs, QMap<uint, bool>* pSentToFix,
                                         bool pReadOnly)
    : QDialog(pParent)
    , var_Model_Fixed(new QStandardItemModel(0, 4, this))
    , var_Model_Sent(new QStandardItemModel(0, 4, this))
    , var_FixedByUs(pFixedByUs)
    , var_SentToFix(pSentToFix)
    , var_ReadOnly(pReadOnly)
    , ui(new Ui::Dialog_Errors_Order)
{
    ui->setupUi(this);
    ui->var_Button_Set->setEnabled(!pReadOnly);

    KR_ErrorTables::func_SetHeaders(var_Model_Fixed, {QString()});
    KR_ErrorTables::func_SetHeaders(var_Model_Sent, {QString()});
    const QList<KR_ErrorTables::ErrorRow> errors = KR_ErrorTables::func_ReadErrors(TQuenlow_NS::MODEL_ORDERS_ERRORS);
    for (const KR_ErrorTables::ErrorRow& error : errors) {
        KR_ErrorTables::func_AppendRow(var_Model_Fixed, error,
                                       {var_FixedByUs && var_FixedByUs->value(error.id, false)});
        KR_ErrorTables::func_AppendRow(var_Model_Sent, error,
                                       {var_SentToFix && var_SentToFix->value(error.id, false)});
    }
    // writeFlags finds each error by the id in its row, so this sorting does not change what Set
    // writes.
    var_Model_Fixed->sort(1, Qt::AscendingOrder);
    var_Model_Sent->sort(1, Qt::AscendingOrder);

    KR_ErrorTables::func_ShowModel(ui->var_TView_Fixed, var_Model_Fixed);
    KR_ErrorTables::func_ShowModel(ui->var_TView_Sent, var_Model_Sent);
    KR_ErrorTables::func_FitTables(ui->var_TView_Fixed, ui->var_TView_Sent);
    adjustSize();
    ui->var_TView_Fixed->horizontalHeader()->setStretchLastSection(true);
    ui->var_TView_Sent->horizontalHeader()->setStretchLastSection(true);
}

Dialog_Errors_Order::~Dialog_Errors_Order()
{
    // Both models are children of this dialog; clearing them happens before the UI they are shown
    // in is deleted.
    var_Model_Fixed->clear();
    var_Model_Sent->clear();
    delete ui;
}

void Dialog_Errors_Order::on_var_Button_Set_clicked()
{
    // A read-only dialog writes nothing, whoever calls Set.
    if (var_ReadOnly)
        return;
    writeFlags(var_Model_Fixed, var_FixedByUs);
    writeFlags(var_Model_Sent, var_SentToFix);
    // Only the write path accepts. In read-only mode, Set does nothing and leaves the dialog open.
    accept();
}
