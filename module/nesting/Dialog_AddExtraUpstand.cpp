/*
 * Runs a dialog that collects extra upstand strips as pairs of slab SKU and width. The constructor
 * fills the SKU combo from the slab stock SQL model and the width combo from the optional map
 * passed in. Each ADD adds a row to the extra upstand model, or re-ticks a row that is already
 * there. OK folds the rows into var_ExtraUpstands, a map from SKU to its distinct widths, and
 * closes. While the model updates, slot_UpdateModel_ExtraUpstands switches the table headers
 * between fixed sizing and fit-to-contents sizing.
 */
#include "Dialog_AddExtraUpstand.h"

#include "KR_CIconDelegate.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QHeaderView>
#include <QStandardItemModel>

Dialog_AddExtraUpstand::Dialog_AddExtraUpstand(QWidget* parent, QMap<double, QString>* pWidths)
    : QDialog(parent), var_Model_Widths(new QStandardItemModel(0, 1, this)),
      var_Model_ExtraUpstands(new KR_Model_ExtraUpstands(this)), var_Delegate(new Nesting::KR_CIconDelegate(this))
{
    // The context help button is removed from the title bar, and the dialog stays above other
    // windows.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
    connect(var_Model_ExtraUpstands, &KR_Model_ExtraUpstands::signal_UpdateModel, this,
            &Dialog_AddExtraUpstand::slot_UpdateModel_ExtraUpstands);

    // If the slab stock model is not available, the SKU combo keeps whatever model setupUi gave
    // it.
    if (KR_SqlQueryModel* slabs = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK)) {
        var_CBox_SKU->setModel(slabs->func_GetProxy(0));
        var_CBox_SKU->setModelColumn(KR_Model_SlabStock::COL_SKU);
    }
    if (pWidths) {
        // QMap walks its keys in ascending order, so the widths are listed from smallest to
        // largest. The map value is the shown text, and the numeric width is stored under UserRole
        // + 1.
        for (auto it = pWidths->cbegin(); it != pWidths->cend(); ++it) {
            auto* item = new QStandardItem(it.value());
            item->setData(it.key(), Qt::UserRole + 1);
            var_Model_Widths->appendRow(item);
        }
    }
    var_CBox_Width->setModel(var_Model_Widths);

    var_TableView->setModel(var_Model_ExtraUpstands);
    var_TableView->setItemDelegateForColumn(5, var_Delegate);
    // Called with false once the model is set, so the table starts with its columns sized to
    // contents.
    slot_UpdateModel_ExtraUpstands(false);
}

Dialog_AddExtraUpstand::~Dialog_AddExtraUpstand()
{
    // The table view is detached and the width combo is given a fresh empty model, so neither view
    // is showing a model while that model is emptied.
    var_TableView->setModel(nullptr);
    var_CBox_Width->setModel(new QStandardItemModel(var_CBox_Width));
    var_Model_ExtraUpstands->removeRows(0, var_Model_ExtraUpstands->rowCount());
    var_Model_Widths->clear();
    var_ExtraUpstands.clear();
}

void Dialog_AddExtraUpstand::on_var_Button_ADD_clicked()
{
    const QString sku = var_CBox_SKU->currentText().trimmed();
    // Nothing is added when the SKU or the width text is blank.
    if (sku.isEmpty() || var_CBox_Width->currentText().trimmed().isEmpty())
        return;
    // The width is read from the combo's current row of var_Model_Widths, the same row and role
    // the constructor filled.
    const double width = var_Model_Widths->index(var_CBox_Width->currentIndex(), 0).data(Qt::UserRole + 1).toDouble();
    var_Model_ExtraUpstands->func_BeginUpdate();
    func_AddStrip(sku, width);
    var_Model_ExtraUpstands->func_EndUpdate();
}

void Dialog_AddExtraUpstand::func_AddStrip(const QString& pSKU, double pWidth)
{
    KR_Model_ExtraUpstands* model = var_Model_ExtraUpstands;
    for (int row = 0; row < model->rowCount(); ++row) {
        // A row is a duplicate when column 0 shows the same SKU and column 3 holds exactly the
        // same width. For example, adding SKU "A" with width 100 twice leaves one row, and the
        // second add only sets its column 5 flag back to true.
        if (model->index(row, 0).data(Qt::DisplayRole).toString() == pSKU
            && model->index(row, 3).data(Qt::UserRole).toDouble() == pWidth) {
            model->item(row, 5)->setData(true, Qt::UserRole);
            return;
        }
    }
    // A new row holds column 0 SKU, 1 colour, 2 slab maximum width, 3 chosen width, 4 thickness
    // and 5 a true flag, all stored under UserRole.
    const QList<QStandardItem*> items = KR_Model_ExtraUpstands::func_CreateRow();
    items[0]->setData(pSKU, Qt::UserRole);
    items[1]->setData(TQuenlow_NS::func_GetSlabValue_BySKU(pSKU, KR_Model_SlabStock::COL_COLOUR).toString(),
                      Qt::UserRole);
    items[2]->setData(TQuenlow_NS::func_GetSlabMaxSize(pSKU).width(), Qt::UserRole);
    items[3]->setData(pWidth, Qt::UserRole);
    items[4]->setData(TQuenlow_NS::func_GetSlabValue_BySKU(pSKU, KR_Model_SlabStock::COL_THK).toDouble(),
                      Qt::UserRole);
    items[5]->setData(true, Qt::UserRole);
    model->appendRow(items);
}

void Dialog_AddExtraUpstand::on_var_Button_OK_clicked()
{
    var_ExtraUpstands.clear();
    // Every row is read, whatever its column 5 flag. Widths are grouped per SKU in row order, and
    // repeated widths are dropped.
    for (int row = 0; row < var_Model_ExtraUpstands->rowCount(); ++row) {
        const QString sku = var_Model_ExtraUpstands->index(row, 0).data(Qt::DisplayRole).toString();
        const double width = var_Model_ExtraUpstands->index(row, 3).data(Qt::UserRole).toDouble();
        QList<double>& widths = var_ExtraUpstands[sku];
        if (!widths.contains(width))
            widths.append(width);
    }
    close();
}

void Dialog_AddExtraUpstand::slot_UpdateModel_ExtraUpstands(bool pStarted)
{
    // With no model on the table there are no headers to resize, so the call does nothing.
    if (!var_TableView->model())
        return;
    QHeaderView* horizontal = var_TableView->horizontalHeader();
    QHeaderView* vertical = var_TableView->verticalHeader();
    if (pStarted) {
        // While an update runs, the headers keep fixed sizes, so rows being added do not trigger
        // size recalculation.
        horizontal->setSectionResizeMode(QHeaderView::Fixed);
        vertical->setSectionResizeMode(QHeaderView::Fixed);
        return;
    }
    horizontal->setSectionResizeMode(QHeaderView::ResizeToContents);
    vertical->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_TableView->resizeColumnsToContents();
    var_TableView->resizeRowsToContents();
    // After fitting all sections to contents, column 1 (colour) is set to stretch and fills the
    // remaining width.
    horizontal->setSectionResizeMode(1, QHeaderView::Stretch);
}
