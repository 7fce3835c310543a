/*
 * Main slab-stock window: a materials table drives a slabs table filtered to the selected
 * material, and a colours model is read for the colours dialog. The window works on its own clone
 * of the shared connection, which func_Open opens before each load and func_Release frees on close
 * or destruction. Each model is created on its first load and reused after that. A change of
 * material selection reloads the slabs through slot_MaterialChanged, and var_BlockMaterialChanged
 * silences that slot while the code moves the selection itself. Material and slab edits go through
 * the shared catalogue helpers and forms, then reload and reselect the stored row.
 */
#include "Dialog_SlabsStock.h"

#include "Dialog_SlabStock_Colours.h"
#include "Dialog_SlabStock_Material.h"
#include "Dialog_SlabStock_Slab.h"
#include "KR_CatalogueEdits.h"
#include "KR_CatalogueTableModel.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlRelationalTableModel>
#include <QSqlTableModel>

namespace
{
// Name of this window's own connection, cloned from the shared one so that it can be opened,
// closed and removed without touching the shared one.
const QString var_Connection = QStringLiteral("MySQL_TovikQuenlow_SlabStockManagement");

// Id of a model row; 0 when the record holds no id value.
int idOf(const QSqlTableModel* pModel, int pRow) { return pModel->record(pRow).value(QStringLiteral("id")).toInt(); }
} // namespace

namespace SlabStockDialog
{
Dialog_SlabsStock::Dialog_SlabsStock(QWidget* parent)
    : QDialog(parent)
{
    // No material model is connected yet; the flag stays true until func_LoadModel_Materials
    // connects the selection signal.
    var_BlockMaterialChanged = true;
    // Cloning only registers the connection; it is opened below.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_Connection);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setupUi(this);
    // Fetched without opening, then opened explicitly so a failure can be warned. The handle is
    // kept on the heap so func_Release can close and drop it.
    var_Database = new QSqlDatabase(QSqlDatabase::database(var_Connection, false));
    if (!var_Database->open())
        func_Warning(var_Database->lastError().text());
}

Dialog_SlabsStock::~Dialog_SlabsStock()
{
    // Ended with Escape there was no close event: release the models and the
    // handle here, before the connection goes.
    func_Release();
    if (QSqlDatabase::contains(var_Connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }
}

void Dialog_SlabsStock::func_Release()
{
    // Disconnected first, so the view giving up its model cannot start a slab load in a
    // half-released dialog.
    if (QItemSelectionModel* selection = var_TView_Materials->selectionModel())
        disconnect(selection, &QItemSelectionModel::currentRowChanged, this, &Dialog_SlabsStock::slot_MaterialChanged);
    var_TView_Materials->setModel(nullptr);
    var_TView_Slabs->setModel(nullptr);
    delete var_Model_Materials;
    delete var_Model_Colours;
    delete var_Model_Slabs;
    if (var_Database) {
        if (var_Database->isOpen())
            var_Database->close();
        delete var_Database;
        // Set to null so that a second release (a close, then the destructor) and func_Open both
        // see no handle.
        var_Database = nullptr;
    }
}

void Dialog_SlabsStock::closeEvent(QCloseEvent* event)
{
    func_Release();
    event->accept();
}

void Dialog_SlabsStock::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows from the window system, such as restoring from minimised, keep what is already loaded.
    if (event->spontaneous())
        return;
    setEnabled(false);
    // Colours are read before materials; selecting row 0 afterwards emits the material change that
    // reads the first material's slabs.
    func_LoadModel_Colours();
    func_LoadModel_Materials();
    setEnabled(true);
    var_TView_Materials->setFocus();
    if (var_Model_Materials && var_Model_Materials->rowCount() > 0)
        var_TView_Materials->selectRow(0);
}

void Dialog_SlabsStock::func_Warning(const QString& pText) { KR_MessageBox::func_Warning(this, windowTitle(), pText); }

bool Dialog_SlabsStock::func_Open()
{
    // There is no handle after func_Release, so every load stops here once the dialog has been
    // closed.
    if (!var_Database)
        return false;
    // A session the database ended (a restart, a night's idle time-out)
    // still reads as open: it is replaced here, before the load uses it.
    QSqlError error;
    if (KR_Static::func_OpenDatabase(*var_Database, &error))
        return true;
    func_Warning(error.text());
    return false;
}

// Wraps func_Warning so the shared helpers report errors under this window's title.
Warn Dialog_SlabsStock::func_Warn()
{
    return [this](const QString& pText) { func_Warning(pText); };
}

void Dialog_SlabsStock::func_LoadModel_Colours()
{
    // A failed open was already reported by func_Open.
    if (!func_Open())
        return;
    if (!var_Model_Colours) {
        var_Model_Colours = new QSqlTableModel(this, *var_Database);
        var_Model_Colours->setTable(QStringLiteral("colours"));
        var_Model_Colours->setEditStrategy(QSqlTableModel::OnManualSubmit);
        const QSqlRecord record = var_Model_Colours->record();
        // Column names and their header titles; names missing from the table are skipped.
        const QList<QPair<const char*, const char*>> headers{
            {"code", "CODE"}, {"minix", "MINIX"}, {"name", "NAME"}, {"sorting", "PRIORITY"}};
        for (const auto& header : headers) {
            const int column = record.indexOf(QString::fromLatin1(header.first));
            if (column >= 0)
                var_Model_Colours->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(header.second));
        }
    }
    // select() runs on every load and re-reads the rows into the existing model.
    if (!var_Model_Colours->select())
        func_Warning(var_Model_Colours->lastError().text());
}

bool Dialog_SlabsStock::func_LoadModel_Materials()
{
    if (!func_Open())
        return false;
    if (!var_Model_Materials) {
        // setModel below installs a new selection model without deleting the old one, so the old
        // one is deleted here.
        if (QItemSelectionModel* selection = var_TView_Materials->selectionModel())
            selection->deleteLater();
        var_Model_Materials = new KR_CatalogueTableModel<QSqlTableModel>(this, *var_Database, func_Warn(),
                                                                         var_TView_Materials->horizontalHeader());
        var_Model_Materials->setTable(QStringLiteral("materials"));
        var_Model_Materials->setEditStrategy(QSqlTableModel::OnManualSubmit);
        QList<int> hidden;
        int sortColumn = -1;
        // The stretch and fit lists are kept in members because later loads skip this block and
        // reuse them.
        var_StretchMaterials.clear();
        var_FitMaterials.clear();
        const QSqlRecord record = var_Model_Materials->record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            if (name == QLatin1String("name")) {
                var_Model_Materials->setHeaderData(i, Qt::Horizontal, QStringLiteral("MATERIAL"));
                var_StretchMaterials << i;
                sortColumn = i;
            } else if (name == QLatin1String("sku_template")) {
                var_Model_Materials->setHeaderData(i, Qt::Horizontal, QStringLiteral("TEMPLATE"));
                var_FitMaterials << i;
            } else {
                hidden << i;
            }
        }
        // Sorted by name; the column is -1 when there is no name column.
        var_Model_Materials->setSort(sortColumn, Qt::AscendingOrder);
        var_TView_Materials->setModel(var_Model_Materials);
        for (int column : std::as_const(hidden))
            var_TView_Materials->setColumnHidden(column, true);
        // Connected after setModel, since that call replaced the selection model; only from here
        // on are material changes let through.
        connect(var_TView_Materials->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Dialog_SlabsStock::slot_MaterialChanged);
        var_BlockMaterialChanged = false;
    }
    return func_SelectAndFit(var_Model_Materials, var_TView_Materials, var_StretchMaterials, var_FitMaterials, func_Warn());
}

bool Dialog_SlabsStock::func_LoadModel_Slabs(QString pFilter)
{
    if (!func_Open())
        return false;
    QList<int> stretch;
    QList<int> fit;
    // On later loads the columns are found again from the model: relation columns by the table
    // they point to, plain columns by their names.
    if (var_Model_Slabs) {
        const QSqlRecord record = var_Model_Slabs->record();
        for (int i = 0; i < record.count(); ++i) {
            const QSqlRelation relation = var_Model_Slabs->relation(i);
            const QString name = record.fieldName(i);
            if (relation.isValid()) {
                if (relation.tableName() == QLatin1String("materials"))
                    fit << i;
                else if (relation.tableName() == QLatin1String("colours"))
                    stretch << i;
            } else if (name == QLatin1String("sku") || name == QLatin1String("lenght") || name == QLatin1String("width")
                       || name == QLatin1String("thickness")) {
                fit << i;
            }
        }
        // The filter is a condition such as "material_id=7".
        var_Model_Slabs->setFilter(pFilter.trimmed());
    } else {
        // As with materials, the old selection model is deleted because setModel installs a new
        // one.
        if (QItemSelectionModel* selection = var_TView_Slabs->selectionModel())
            selection->deleteLater();
        var_Model_Slabs = new KR_CatalogueTableModel<QSqlRelationalTableModel>(this, *var_Database, func_Warn(),
                                                                               var_TView_Slabs->horizontalHeader());
        var_Model_Slabs->setTable(QStringLiteral("slabs"));
        QList<int> hidden;
        int materialColumn = -1;
        int colourColumn = -1;
        const QSqlRecord record = var_Model_Slabs->record();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            QString header;
            if (name == QLatin1String("sku")) {
                header = QStringLiteral("SKU");
                fit << i;
            } else if (name == QLatin1String("material_id")) {
                header = QStringLiteral("MATERIAL");
                // The material column is hidden, because every listed slab shares the selected
                // material.
                hidden << i;
                materialColumn = i;
            } else if (name == QLatin1String("colour_id")) {
                header = QStringLiteral("COLOUR");
                stretch << i;
                colourColumn = i;
            } else if (name == QLatin1String("lenght")) {
                header = QStringLiteral("LENGHT");
                fit << i;
            } else if (name == QLatin1String("width")) {
                header = QStringLiteral("WIDTH");
                fit << i;
            } else if (name == QLatin1String("thickness")) {
                header = QStringLiteral("THICK");
                fit << i;
            } else {
                hidden << i;
            }
            if (!header.isEmpty())
                var_Model_Slabs->setHeaderData(i, Qt::Horizontal, header);
        }
        // Relations are set after the headers, so the two id columns show their lookup names from
        // materials and colours.
        if (materialColumn >= 0)
            var_Model_Slabs->setRelation(materialColumn, QSqlRelation(QStringLiteral("materials"), QStringLiteral("id"),
                                                                      QStringLiteral("name")));
        if (colourColumn >= 0)
            var_Model_Slabs->setRelation(colourColumn, QSqlRelation(QStringLiteral("colours"), QStringLiteral("id"),
                                                                    QStringLiteral("name")));
        var_Model_Slabs->setEditStrategy(QSqlTableModel::OnManualSubmit);
        var_Model_Slabs->setFilter(pFilter.trimmed());
        // Sorted by colour; the column is -1 when the table has no colour_id.
        var_Model_Slabs->setSort(colourColumn, Qt::AscendingOrder);
        var_TView_Slabs->setModel(var_Model_Slabs);
        for (int column : std::as_const(hidden))
            var_TView_Slabs->setColumnHidden(column, true);
    }
    // False when the rows could not be read; the callers use it to keep or restore the material
    // selection.
    if (!func_SelectAndFit(var_Model_Slabs, var_TView_Slabs, stretch, fit, func_Warn()))
        return false;
    // After a successful read, the materials and colours lookup models are sorted by name, so the
    // slab form's combos list them alphabetically.
    const QSqlRecord record = var_Model_Slabs->record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlRelation relation = var_Model_Slabs->relation(i);
        if (!relation.isValid()
            || (relation.tableName() != QLatin1String("materials") && relation.tableName() != QLatin1String("colours")))
            continue;
        if (QSqlTableModel* lookup = var_Model_Slabs->relationModel(i))
            lookup->sort(lookup->fieldIndex(QStringLiteral("name")), Qt::AscendingOrder);
    }
    return true;
}

void Dialog_SlabsStock::slot_MaterialChanged(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // Ignored while the code moves the selection itself, or before the materials model exists.
    if (var_BlockMaterialChanged || !var_Model_Materials)
        return;
    // When there is no current row the id is 0, which gives the filter "material_id=0".
    const int id = pCurrent.isValid() ? idOf(var_Model_Materials, pCurrent.row()) : 0;
    if (func_LoadModel_Slabs(QStringLiteral("material_id=%1").arg(id)))
        return;
    // The chosen material's slabs could not be read: the selection goes back
    // to the material whose slabs are listed, once the view has finished
    // moving it.
    const int previous = pPrevious.isValid() ? idOf(var_Model_Materials, pPrevious.row()) : -1;
    QMetaObject::invokeMethod(
        this,
        [this, previous]() {
            // The model may have been released by the time the queued call runs.
            if (!var_Model_Materials)
                return;
            if (previous >= 0) {
                func_SelectMaterialQuietly(previous);
                return;
            }
            // With no previous material, the selection is cleared with the slot blocked, so that
            // clearing it does not start another slab load.
            var_BlockMaterialChanged = true;
            var_TView_Materials->selectionModel()->clear();
            var_BlockMaterialChanged = false;
        },
        Qt::QueuedConnection);
}

void Dialog_SlabsStock::on_var_Button_Refresh_Materials_clicked()
{
    func_Refresh(this, var_TView_Materials, var_Model_Materials, [this]() { return func_LoadModel_Materials(); });
}

void Dialog_SlabsStock::func_SelectById(QSqlTableModel* pModel, QTableView* pView, int pId)
{
    SlabStockDialog::func_SelectById(pView, pModel->fieldIndex(QStringLiteral("id")), pId);
}

void Dialog_SlabsStock::func_SelectMaterialQuietly(int pId)
{
    // Blocked so that selecting the row does not reload the slabs through slot_MaterialChanged.
    var_BlockMaterialChanged = true;
    func_SelectById(var_Model_Materials, var_TView_Materials, pId);
    var_BlockMaterialChanged = false;
}

void Dialog_SlabsStock::func_ShowStoredMaterial(int pId)
{
    var_TView_Materials->setFocus();
    // On success the stored material is selected with the slot active, so its slabs are read as
    // well.
    if (func_LoadModel_Materials()) {
        func_SelectById(var_Model_Materials, var_TView_Materials, pId);
        return;
    }
    // The materials could not be read again, and that was said: the
    // selection goes back to the material whose slabs are listed, which are
    // not read again (a second box for the same failure).
    const QString listed = var_Model_Slabs ? var_Model_Slabs->filter() : QString();
    // For example, the filter "material_id=12" yields 12 from the text after the 12-character key;
    // an empty or different filter yields 0, and nothing is selected.
    const QLatin1String key("material_id=");
    const int id = listed.startsWith(key) ? listed.mid(key.size()).toInt() : 0;
    if (id > 0)
        func_SelectMaterialQuietly(id);
}

void Dialog_SlabsStock::on_var_Button_New_Material_clicked()
{
    // -1 selects the row with the greatest id, taken as the material just added.
    func_NewThroughForm<Dialog_SlabStock_Material>(var_Model_Materials, this, func_Warn(),
                                                   [this](const Dialog_SlabStock_Material&) { func_ShowStoredMaterial(-1); });
}

void Dialog_SlabsStock::on_var_Button_Edit_Material_clicked()
{
    func_EditThroughForm<Dialog_SlabStock_Material>(
        var_Model_Materials, var_TView_Materials, this, func_Warn(),
        [this](const Dialog_SlabStock_Material&, int pId) { func_ShowStoredMaterial(pId); });
}

void Dialog_SlabsStock::on_var_TView_Materials_doubleClicked(QModelIndex pMIndex)
{
    if (pMIndex.isValid())
        on_var_Button_Edit_Material_clicked();
}

void Dialog_SlabsStock::on_var_Button_Delete_Material_clicked()
{
    if (func_DeleteSelected(this, var_Model_Materials, var_TView_Materials,
                            QStringLiteral("Do you want to delete the selected material?"), func_Warn()))
        on_var_Button_Refresh_Materials_clicked();
}

void Dialog_SlabsStock::on_var_Button_New_Slab_clicked()
{
    // The form's var_MaterialID decides which material's slabs are read after the save; -1 stands
    // for the new slab's id, as with materials.
    func_NewThroughForm<Dialog_SlabStock_Slab>(
        var_Model_Slabs, this, func_Warn(),
        [this](const Dialog_SlabStock_Slab& pForm) { func_ShowSavedSlab(pForm.var_MaterialID, -1); });
}

void Dialog_SlabsStock::on_var_Button_Edit_Slab_clicked()
{
    func_EditThroughForm<Dialog_SlabStock_Slab>(
        var_Model_Slabs, var_TView_Slabs, this, func_Warn(),
        [this](const Dialog_SlabStock_Slab& pForm, int pId) { func_ShowSavedSlab(pForm.var_MaterialID, pId); });
}

void Dialog_SlabsStock::func_ShowSavedSlab(int pMaterialId, int pSlabId)
{
    // The material is selected once its slabs are read: slabs that could not
    // be read leave the selection on the material whose slabs are listed.
    if (!func_LoadModel_Slabs(QStringLiteral("material_id=%1").arg(pMaterialId)))
        return;
    // Selected quietly, because this material's slabs were just read and an unblocked change would
    // read them again.
    func_SelectMaterialQuietly(pMaterialId);
    func_SelectById(var_Model_Slabs, var_TView_Slabs, pSlabId);
    var_TView_Slabs->setFocus();
}

void Dialog_SlabsStock::on_var_TView_Slabs_doubleClicked(QModelIndex pMIndex)
{
    if (pMIndex.isValid())
        on_var_Button_Edit_Slab_clicked();
}

void Dialog_SlabsStock::on_var_Button_Delete_Slab_clicked()
{
    func_DeleteSelected(this, var_Model_Slabs, var_TView_Slabs, QStringLiteral("Do you want to delete the selected slab?"),
                        func_Warn());
}

void Dialog_SlabsStock::on_var_Button_Colours_clicked()
{
    // Modal and on the stack, using the colours model loaded here; if that model is gone, the
    // colours dialog closes itself when it is shown.
    Dialog_SlabStock_Colours colours(var_Model_Colours, this);
    colours.exec();
}
} // namespace SlabStockDialog
