/*
 * Walks the rows of a model supplied by the caller and, for the current row, shows the drawing
 * stored in its metadata column along with that drawing's tests, objects and layers. A
 * QDataWidgetMapper moves between rows and fills the order and plan fields. Each change of row
 * detaches the views from the old drawing and attaches them to the new one. Picking a layer or an
 * object highlights it in the drawing, and each pick clears the other kind of selection.
 */
#include "Dialog_DxfInfo.h"

#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Nesting.h"
#include "KR_DxfR12_Proxy_Layers.h"
#include "KR_DxfR12_Scene.h"
#include "KR_Nesting_MDPack.h"

#include <QHeaderView>

// The model belongs to the caller; the mapper only reads it. The metadata column is not mapped and
// is read by hand on each row change.
Dialog_DxfInfo::Dialog_DxfInfo(QWidget* parent, QAbstractItemModel* pModel, int pOrderColumn, int pPlanColumn,
                               int pMetaDataColumn)
    : QDialog(parent), var_Column_Order(pOrderColumn), var_Column_Plan(pPlanColumn),
      var_Column_MetaData(pMetaDataColumn), var_Mapper(new QDataWidgetMapper(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setupUi(this);
    var_Mapper->setOrientation(Qt::Horizontal);
    var_Mapper->setModel(pModel);
    var_Mapper->addMapping(var_Order, pOrderColumn);
    var_Mapper->addMapping(var_Plan, pPlanColumn);
    connect(var_Mapper, &QDataWidgetMapper::currentIndexChanged, this,
            &Dialog_DxfInfo::slot_Mapper_CurrentIndexChanged);
    // The dialog starts on no row, so nothing is shown until func_SetCurrentIndex or a navigation
    // button picks one.
    var_Mapper->setCurrentIndex(-1);
}

Dialog_DxfInfo::~Dialog_DxfInfo()
{
    // Detaching first disconnects the selection models and empties the views while the drawing
    // still exists.
    func_Detach();
    var_Dxf.reset();
    delete var_Mapper;
}

void Dialog_DxfInfo::func_SetCurrentIndex(int pRow)
{
    const QAbstractItemModel* model = var_Mapper->model();
    // A missing model or an out-of-range row is ignored, and the current row stays as it was.
    if (!model || pRow < 0 || pRow >= model->rowCount())
        return;
    var_Mapper->setCurrentIndex(pRow);
}

void Dialog_DxfInfo::slot_Mapper_CurrentIndexChanged(int pIndex)
{
    const QAbstractItemModel* model = var_Mapper->model();
    // The drawing comes in a KR_Nesting_MDPack stored under Qt::UserRole + 10 of the metadata
    // column. A row without one gives a default pack.
    const Nesting::KR_Nesting_MDPack pack =
        model->index(pIndex, var_Column_MetaData).data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
    emit signal_Mapper_ChangedCurrentIndex(pIndex);
    const int last = model->rowCount() - 1;
    // With one row (last = 0) all four buttons are off. On row 0 of 5, First and Previous are off
    // and Next and Last are on.
    var_Button_First->setEnabled(pIndex != 0 && last > 0);
    var_Button_Previous->setEnabled(pIndex != 0 && last > 0);
    var_Button_Next->setEnabled(pIndex != last && last > 0);
    var_Button_Last->setEnabled(pIndex != last && last > 0);

    // This must run while var_Dxf still points to the old drawing, because func_Detach returns
    // early when var_Dxf is null.
    func_Detach();
    // A row without a drawing leaves none behind: resizing and the vertex
    // box then act on nothing.
    var_Dxf.reset();
    if (!pack.drawing)
        return;
    var_Dxf = pack.drawing;
    func_Attach();
}

void Dialog_DxfInfo::func_Detach()
{
    // With no drawing attached, the views are already cleared or were never set.
    if (!var_Dxf)
        return;
    if (QItemSelectionModel* layers = var_TableView_LAYERS->selectionModel())
        disconnect(layers, &QItemSelectionModel::currentRowChanged, this, &Dialog_DxfInfo::slot_Highlight_Layer);
    if (QItemSelectionModel* objects = var_TreeView_OBJECTS->selectionModel())
        disconnect(objects, &QItemSelectionModel::currentRowChanged, this, &Dialog_DxfInfo::slot_Highlight_Object);
    // Removes any layer or object highlight before the views let go of the drawing.
    emit var_Dxf->signal_EntitiesSetHighlight(false);
    var_TableView_TESTS->setModel(nullptr);
    var_TreeView_OBJECTS->setModel(nullptr);
    var_TableView_LAYERS->setModel(nullptr);
    var_GraphicsView->setScene(nullptr);
}

void Dialog_DxfInfo::func_Attach()
{
    KR_DxfR12_Nesting* dxf = var_Dxf.data();
    dxf->func_SetGraphicsView(var_GraphicsView);
    var_GraphicsView->setScene(dxf->var_Scene);
    // Vertices are drawn after the fit so they match the new scale. They are then shown or hidden
    // according to the checkbox.
    var_GraphicsView->fitInView(dxf->func_GetViewRect(), Qt::KeepAspectRatio);
    dxf->slot_DrawVertexes();
    dxf->slot_SetVisibleVertexes(var_CBox_ShowVertex->isChecked());

    var_TableView_TESTS->setModel(dxf->var_Model_Tests);
    var_TableView_TESTS->resizeColumnsToContents();
    var_TableView_TESTS->resizeRowsToContents();
    var_TableView_TESTS->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    var_TreeView_OBJECTS->setModel(dxf->var_Model_Objects);
    var_TreeView_OBJECTS->resizeColumnToContents(0);
    var_TreeView_OBJECTS->expandAll();

    // The layers table shows the layers model's proxy, or nothing when the drawing has no layers
    // model.
    var_TableView_LAYERS->setModel(dxf->var_Model_Layers ? dxf->var_Model_Layers->var_Proxy : nullptr);
    for (const int column : {3, 5, 6})
        var_TableView_LAYERS->setColumnHidden(column, true);
    // Sorting by -1 first returns the proxy to source order, so the sort on column 2 starts afresh
    // for each drawing.
    var_TableView_LAYERS->sortByColumn(-1, Qt::AscendingOrder);
    var_TableView_LAYERS->sortByColumn(2, Qt::AscendingOrder);
    var_TableView_LAYERS->resizeColumnsToContents();
    var_TableView_LAYERS->resizeRowsToContents();
    var_TableView_LAYERS->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    // The connections are made after setModel, because setting a model gives the view a new
    // selection model.
    if (QItemSelectionModel* layers = var_TableView_LAYERS->selectionModel())
        connect(layers, &QItemSelectionModel::currentRowChanged, this, &Dialog_DxfInfo::slot_Highlight_Layer);
    if (QItemSelectionModel* objects = var_TreeView_OBJECTS->selectionModel())
        connect(objects, &QItemSelectionModel::currentRowChanged, this, &Dialog_DxfInfo::slot_Highlight_Object);
}

void Dialog_DxfInfo::slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // The same row again, or no drawing: nothing changes.
    if (pCurrent.row() == pPrevious.row() || !var_Dxf)
        return;
    // Picking a layer clears the object selection so only one kind of highlight applies. The name
    // comes from column 0; an invalid index gives an empty name.
    if (QItemSelectionModel* objects = var_TreeView_OBJECTS->selectionModel())
        objects->clearCurrentIndex();
    const QAbstractItemModel* proxy = var_TableView_LAYERS->model();
    const QString layer = pCurrent.isValid() && proxy ? proxy->index(pCurrent.row(), 0).data().toString() : QString();
    var_Dxf->slot_Highlight_Layer(layer);
}

void Dialog_DxfInfo::slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // In the tree, a row counts as the same only under the same parent.
    if ((pCurrent.parent() == pPrevious.parent() && pCurrent.row() == pPrevious.row()) || !var_Dxf)
        return;
    QList<KR_DxfR12_Loop*> loops;
    // Reads the loop pointer packed under Qt::UserRole + 5 in column 1. An index without that pack
    // gives null.
    const auto loopOf = [](const QModelIndex& pIndex) -> KR_DxfR12_Loop* {
        const QVariant value = pIndex.data(Qt::UserRole + 5);
        return value.canConvert<KR_DxfR12_MDPack>() ? value.value<KR_DxfR12_MDPack>().var_Loop : nullptr;
    };
    if (pCurrent.isValid()) {
        const QAbstractItemModel* model = pCurrent.model();
        // A child row stands for one loop. A top-level row gathers the loops of all its children:
        // three children of which two carry loops highlight those two.
        if (pCurrent.parent().isValid()) {
            if (KR_DxfR12_Loop* loop = loopOf(pCurrent.siblingAtColumn(1)))
                loops << loop;
        } else {
            const QModelIndex kind = pCurrent.siblingAtColumn(0);
            for (int row = 0; row < model->rowCount(kind); ++row)
                if (KR_DxfR12_Loop* loop = loopOf(model->index(row, 1, kind)))
                    loops << loop;
        }
    }
    if (QItemSelectionModel* layers = var_TableView_LAYERS->selectionModel())
        layers->clearCurrentIndex();
    var_Dxf->slot_Highlight_Objects(loops);
}

void Dialog_DxfInfo::on_var_Button_First_clicked() { var_Mapper->toFirst(); }
void Dialog_DxfInfo::on_var_Button_Previous_clicked() { var_Mapper->toPrevious(); }
void Dialog_DxfInfo::on_var_Button_Next_clicked() { var_Mapper->toNext(); }
void Dialog_DxfInfo::on_var_Button_Last_clicked() { var_Mapper->toLast(); }

// A state of 0 is unchecked; partly checked counts as shown.
void Dialog_DxfInfo::on_var_CBox_ShowVertex_stateChanged(int pState)
{
    if (var_Dxf)
        var_Dxf->slot_SetVisibleVertexes(pState != 0);
}

void Dialog_DxfInfo::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the view has its new size before the fit.
    QDialog::resizeEvent(event);
    if (!var_Dxf)
        return;
    var_GraphicsView->fitInView(var_Dxf->func_GetViewRect(), Qt::KeepAspectRatio);
    var_Dxf->slot_DrawVertexes();
}
