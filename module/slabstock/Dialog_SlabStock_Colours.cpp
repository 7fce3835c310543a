/*
 * Dialog that lists the colours of a model it is handed, through a proxy, and edits them with the
 * colour form. Each non-spontaneous show reads the rows again through func_LoadModel. That load
 * wires the proxy and view on its first success and keeps New, Edit and Delete disabled until a
 * read succeeds. New and Edit store through the shared catalogue helpers, then call
 * func_ShowStored, which reads the rows again and selects the stored colour. Delete refreshes the
 * list only after a deletion.
 */
#include "Dialog_SlabStock_Colours.h"

#include "DialogProxy_SlabColours.h"
#include "Dialog_SlabStock_Colour.h"
#include "KR_CatalogueEdits.h"
#include "KR_MessageBox.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <algorithm>

namespace SlabStockDialog
{
Dialog_SlabStock_Colours::Dialog_SlabStock_Colours(QSqlTableModel* pModel, QWidget* parent)
    : QDialog(parent)
    , var_Model_Colours(pModel)
{
    var_Proxy = new DialogProxy_SlabColours(this);
    setupUi(this);
}

Dialog_SlabStock_Colours::~Dialog_SlabStock_Colours()
{
    var_TView->setModel(nullptr);
}

void Dialog_SlabStock_Colours::closeEvent(QCloseEvent* event) { event->accept(); }

void Dialog_SlabStock_Colours::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimised window, keep the rows
    // already read; only shows made by the program reload.
    if (event->spontaneous())
        return;
    // The model is held by a QPointer, so a model deleted elsewhere reads null here and the dialog
    // closes instead of loading.
    if (!var_Model_Colours) {
        close();
        return;
    }
    // Disabled while reading, so no button or edit runs against a half-loaded model.
    setEnabled(false);
    func_LoadModel();
    setEnabled(true);
    var_TView->setFocus();
}

void Dialog_SlabStock_Colours::func_Warning(const QString& pText)
{
    KR_MessageBox::func_Warning(this, QStringLiteral("Slab Stock - Colours"), pText);
}

bool Dialog_SlabStock_Colours::func_LoadModel()
{
    // Rows that could not be read offer no edit of them: New, Edit and
    // Delete wait for a load that reads them (Refresh stays).
    func_OfferEdits(false);
    if (!var_Model_Colours || !func_OpenModelDatabase(var_Model_Colours, func_Warn()))
        return false;
    QList<int> hidden;
    QList<int> fit;
    QList<int> stretch;
    // Stays -1 when the table has no name column.
    int sortColumn = -1;
    const QSqlRecord record = var_Model_Colours->record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (name == QLatin1String("id")) {
            // The proxy is told where each known column sits; fields other than id, code, minix,
            // sorting and name are hidden without being mapped.
            var_Proxy->var_Columns.insert(name, i);
            hidden << i;
        } else if (name == QLatin1String("code") || name == QLatin1String("minix") || name == QLatin1String("sorting")) {
            var_Proxy->var_Columns.insert(name, i);
            fit << i;
        } else if (name == QLatin1String("name")) {
            var_Proxy->var_Columns.insert(name, i);
            stretch << i;
            sortColumn = i;
        } else {
            hidden << i;
        }
    }
    var_Model_Colours->setSort(sortColumn, Qt::AscendingOrder);
    // Proxy and view are wired on the first load only; later loads reselect the same model, so the
    // hidden columns are set just once.
    if (!var_TView->model() || !var_Proxy->sourceModel()) {
        var_Proxy->setSourceModel(var_Model_Colours);
        var_TView->setModel(var_Proxy);
        for (int column : std::as_const(hidden))
            var_TView->setColumnHidden(column, true);
    }
    if (!func_SelectAndFit(var_Model_Colours, var_TView, stretch, fit, func_Warn()))
        return false;
    func_OfferEdits(true);
    return true;
}

void Dialog_SlabStock_Colours::func_OfferEdits(bool pOffer)
{
    for (QPushButton* button : {var_Button_New, var_Button_Edit, var_Button_Delete})
        button->setEnabled(pOffer);
}

Warn Dialog_SlabStock_Colours::func_Warn()
{
    return [this](const QString& pText) { func_Warning(pText); };
}

void Dialog_SlabStock_Colours::func_SelectById(int pId)
{
    SlabStockDialog::func_SelectById(var_TView, var_Model_Colours->fieldIndex(QStringLiteral("id")), pId);
}

void Dialog_SlabStock_Colours::on_var_Button_Refresh_clicked()
{
    func_Refresh(this, var_TView, var_Model_Colours, [this]() { return func_LoadModel(); });
}

void Dialog_SlabStock_Colours::func_ShowStored(int pId)
{
    func_LoadModel();
    var_TView->setFocus();
    func_SelectById(pId);
}

void Dialog_SlabStock_Colours::on_var_Button_New_clicked()
{
    // -1 selects the row with the greatest id, taken as the colour just added.
    func_NewThroughForm<Dialog_SlabStock_Colour>(var_Model_Colours, this, func_Warn(),
                                                 [this](const Dialog_SlabStock_Colour&) { func_ShowStored(-1); });
}

void Dialog_SlabStock_Colours::on_var_Button_Edit_clicked()
{
    func_EditThroughForm<Dialog_SlabStock_Colour>(var_Model_Colours, var_TView, this, func_Warn(),
                                                  [this](const Dialog_SlabStock_Colour&, int pId) { func_ShowStored(pId); });
}

void Dialog_SlabStock_Colours::on_var_TView_doubleClicked(QModelIndex pMIndex)
{
    if (pMIndex.isValid())
        on_var_Button_Edit_clicked();
}

void Dialog_SlabStock_Colours::on_var_Button_Delete_clicked()
{
    // The rows are read again only when a deletion was made.
    if (func_DeleteSelected(this, var_Model_Colours, var_TView, QStringLiteral("Do you want to delete the selected colour?"),
                            func_Warn()))
        on_var_Button_Refresh_clicked();
}
} // namespace SlabStockDialog
