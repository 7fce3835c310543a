#include "Dialog_DXFr12.h"

#include "KR_DxfR12_CellSizes.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Proxy_Layers.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Tovik.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSettings>

namespace
{
constexpr int ROLE_PACK = Qt::UserRole + 5;

// Sizes the rows of a table to their contents. A long table is sized the
// way Qt sizes its columns, from as many rows as the header's precision
// says (those the column widths were taken from), every row getting the
// tallest of them: sizing each row would make the cells of every row.
void sizeRowsToContents(QTableView* pView)
{
    QHeaderView* header = pView->verticalHeader();
    const int rows = pView->model()->rowCount();
    const int precision = header->resizeContentsPrecision();
    if (precision < 0 || rows <= precision) {
        pView->resizeRowsToContents();
        return;
    }
    const QAbstractItemView* view = pView;
    int height = 0;
    for (int row = 0; row < precision; ++row)
        height = qMax(height, qMax(view->sizeHintForRow(row), header->sectionSizeHint(row)));
    header->setDefaultSectionSize(height);
}

// Sizes the columns and then the rows of a table to their contents, as
// resizeColumnsToContents() and sizeRowsToContents() above would. A long
// table in its plain order is measured in one pass over the rows Qt samples
// (from the top, as many as the headers' precision): each cell is measured
// once for both its column's width and the rows' height. Its height is the
// one Qt takes with the column's width, as a column sized to its contents
// wraps none of its cells. Cells that show the same are measured once.
void sizeToContents(QTableView* pView)
{
    QHeaderView* columns = pView->horizontalHeader();
    QHeaderView* rows = pView->verticalHeader();
    const QAbstractItemModel* model = pView->model();
    const int rowCount = model->rowCount();
    const int columnCount = model->columnCount();
    const int precision = rows->resizeContentsPrecision();
    const bool plain = precision > 0 && rowCount > precision && columns->resizeContentsPrecision() == precision
                       && columnCount <= precision && columns->count() == columnCount && !columns->sectionsHidden()
                       && !columns->sectionsMoved() && !rows->sectionsHidden() && !rows->sectionsMoved()
                       && rows->visualIndexAt(0) <= 0;
    if (!plain) {
        pView->resizeColumnsToContents();
        sizeRowsToContents(pView);
        return;
    }
    pView->ensurePolished();
    KR_DxfR12_CellSizes cells(pView);
    const int grid = pView->showGrid() ? 1 : 0;
    QList<int> widths(columnCount, 0);
    int height = 0;
    for (int row = 0; row < precision; ++row) {
        int tallest = 0;
        for (int column = 0; column < columnCount; ++column) {
            const QSize size = cells.func_Size(model->index(row, column));
            widths[column] = qMax(widths[column], size.width());
            tallest = qMax(tallest, size.height());
        }
        height = qMax(height, qMax(tallest + grid, rows->sectionSizeHint(row)));
    }
    for (int column = 0; column < columnCount; ++column) {
        const int width = qMax(widths.at(column) + grid, columns->sectionSizeHint(column));
        columns->resizeSection(column, qBound(columns->minimumSectionSize(), width, columns->maximumSectionSize()));
    }
    rows->setDefaultSectionSize(height);
}

Dialog_DXFr12::FileChooser& fileChooser()
{
    static Dialog_DXFr12::FileChooser chooser;
    return chooser;
}
} // namespace

void Dialog_DXFr12::func_SetFileChooser(FileChooser pChooser)
{
    fileChooser() = std::move(pChooser);
}

Dialog_DXFr12::Dialog_DXFr12(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowContextHelpButtonHint);
    setupUi(this);
    // Every item of a drawing sets its own pen and brush: the view need not
    // save and restore the painter around each of them.
    var_GView->setOptimizationFlag(QGraphicsView::DontSavePainterState);
}

Dialog_DXFr12::~Dialog_DXFr12()
{
    func_UnbindViews();
    if (var_Dxf)
        var_Dxf->deleteLater();
}

void Dialog_DXFr12::func_UnbindViews()
{
    // A view of an active window leaving a scene deactivates it, and the
    // scene then deactivates each of its items. The scene leaving here is
    // going: it is told once more that its window is active (which only
    // counts while it already is), so that leaving the view passes over
    // its items.
    QGraphicsScene* scene = var_GView->scene();
    if (scene && var_GView->isActiveWindow() && var_GView->isVisible()) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(scene, &activate);
    }
    var_GView->setScene(nullptr);
    var_TableView_LTYPES->setModel(nullptr);
    var_TableView_LAYERS->setModel(nullptr);
    var_TableView_ENTITIES->setModel(nullptr);
    var_TreeView_OBJECTS->setModel(nullptr);
    var_TableView_TESTS->setModel(nullptr);
}

void Dialog_DXFr12::func_FitView()
{
    var_GView->fitInView(var_Dxf->func_GetViewRect(), Qt::KeepAspectRatio);
}

void Dialog_DXFr12::on_var_Button_Open_clicked()
{
    QString folder;
    if (QSettings* settings = KR_Static::var_Settings.value(QString::fromLatin1(TQuenlow_NS::var_ModuleName)))
        folder = settings->value(QStringLiteral("NETWORK/Folder/Orders")).toString();
    QString path;
    if (fileChooser()) {
        path = fileChooser()(OPEN_FILE, folder);
    } else {
        auto* dialog = new QFileDialog(this, QStringLiteral("SELECT DXF"), folder);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters({QStringLiteral("DXF files (*.dxf)"), QStringLiteral("Any files (*.*)")});
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            path = dialog->selectedFiles().first();
        dialog->deleteLater();
    }
    if (path.isEmpty())
        return;
    func_LoadFile(QFileInfo(path).filePath());
}

bool Dialog_DXFr12::func_LoadFile(const QString& pPath)
{
    // A file that cannot be read leaves the drawing on show. Otherwise the
    // drawing on show goes before the new one is built: its memory serves
    // the new one.
    QByteArray data;
    if (!KR_DxfR12::func_ReadDxfFile(pPath, data))
        return false;
    func_UnbindViews();
    KR_DxfR12_Tovik* shown = var_Dxf;
    var_Dxf = new KR_DxfR12_Tovik;
    delete shown;
    var_Dxf->func_LoadDxfData(data, TQuenlow_NS::METRIC);
    setWindowTitle(QStringLiteral("DXF R12 - %1").arg(pPath));
    var_Dxf->func_RunTests();

    var_Dxf->func_SetGraphicsView(var_GView);
    // The scene has its rectangle before the view shows it: without one,
    // the view would first measure every item of the scene.
    const QRectF viewRect = var_Dxf->func_GetViewRect();
    var_GView->setScene(var_Dxf->var_Scene);
    var_GView->fitInView(viewRect, Qt::KeepAspectRatio);
    var_Dxf->func_DrawVertexes(var_CBox_ShowVertexes->isChecked());

    var_TableView_LTYPES->setModel(var_Dxf->var_Model_LTypes);
    var_TableView_LAYERS->setModel(var_Dxf->var_Model_Layers->var_Proxy);
    var_TableView_ENTITIES->setModel(var_Dxf->var_Model_Entities);
    var_TreeView_OBJECTS->setModel(var_Dxf->var_Model_Objects);
    var_TableView_TESTS->setModel(var_Dxf->var_Model_Tests);

    for (int column : {1, 3, 4, 5, 6})
        var_TableView_LTYPES->hideColumn(column);
    var_TableView_LTYPES->resizeColumnsToContents();
    var_TableView_LTYPES->resizeRowsToContents();

    var_TableView_LAYERS->hideColumn(3);
    var_TableView_LAYERS->hideColumn(6);
    var_TableView_LAYERS->resizeColumnsToContents();
    var_TableView_LAYERS->resizeRowsToContents();
    var_TableView_LAYERS->sortByColumn(-1, Qt::AscendingOrder);
    var_TableView_LAYERS->sortByColumn(2, Qt::AscendingOrder);
    var_TableView_LAYERS->setSortingEnabled(true);

    sizeToContents(var_TableView_ENTITIES);
    var_TreeView_OBJECTS->resizeColumnToContents(0);
    // Every category shows its objects. The objects have no rows below
    // them: expanding them too would only keep an index of each.
    var_TreeView_OBJECTS->expandToDepth(0);
    var_TableView_TESTS->resizeColumnsToContents();
    var_TableView_TESTS->resizeRowsToContents();
    var_TableView_TESTS->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    connect(var_TableView_LTYPES->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_DXFr12::slot_Highlight_LType);
    connect(var_TableView_LAYERS->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_DXFr12::slot_Highlight_Layer);
    connect(var_TableView_ENTITIES->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_DXFr12::slot_Highlight_Entity);
    connect(var_TreeView_OBJECTS->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Dialog_DXFr12::slot_Highlight_Object);
    return true;
}

void Dialog_DXFr12::on_var_Button_Save_clicked()
{
    QString path;
    if (fileChooser())
        path = fileChooser()(SAVE_FILE, QString());
    else
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save DXF File"), QString(),
                                            QStringLiteral("DXF (*.dxf)"));
    if (path.isEmpty() || !var_Dxf)
        return;
    var_Dxf->func_SaveDxfFile(path, TQuenlow_NS::METRIC);
}

void Dialog_DXFr12::on_var_CBox_ShowVertexes_stateChanged(int pValue)
{
    if (var_Dxf)
        var_Dxf->slot_SetVisibleVertexes(pValue != Qt::Unchecked);
}

void Dialog_DXFr12::on_var_CBox_ShowDimentions_stateChanged(int pValue)
{
    Q_UNUSED(pValue)
}

void Dialog_DXFr12::slot_Highlight_LType(QModelIndex pCurrent, QModelIndex pPrevious)
{
    if (pCurrent.row() == pPrevious.row() || !var_Dxf)
        return;
    const QString name = var_Dxf->var_Model_LTypes->index(pCurrent.row(), 0).data(Qt::DisplayRole).toString();
    var_TableView_LAYERS->setCurrentIndex(QModelIndex());
    var_TableView_ENTITIES->setCurrentIndex(QModelIndex());
    var_TreeView_OBJECTS->setCurrentIndex(QModelIndex());
    var_Dxf->slot_Highlight_LType(name);
}

void Dialog_DXFr12::slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious)
{
    if (pCurrent.row() == pPrevious.row() || !var_Dxf)
        return;
    const QAbstractItemModel* proxy = var_Dxf->var_Model_Layers->var_Proxy;
    const QString name = proxy->index(pCurrent.row(), 0).data(Qt::DisplayRole).toString();
    var_TableView_LTYPES->setCurrentIndex(QModelIndex());
    var_TableView_ENTITIES->setCurrentIndex(QModelIndex());
    var_TreeView_OBJECTS->setCurrentIndex(QModelIndex());
    var_Dxf->slot_Highlight_Layer(name);
}

void Dialog_DXFr12::slot_Highlight_Entity(QModelIndex pCurrent, QModelIndex pPrevious)
{
    if (pCurrent.row() == pPrevious.row() || !var_Dxf)
        return;
    const int id = var_Dxf->var_Model_Entities->index(pCurrent.row(), KR_DxfR12_Model_Entities::COL_METADATA)
                       .data(ROLE_PACK)
                       .value<KR_DxfR12_MDPack>()
                       .var_ID;
    var_TableView_LTYPES->setCurrentIndex(QModelIndex());
    var_TableView_LAYERS->setCurrentIndex(QModelIndex());
    var_TreeView_OBJECTS->setCurrentIndex(QModelIndex());
    var_Dxf->slot_Highlight_Entity(id);
}

void Dialog_DXFr12::slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious)
{
    if ((pCurrent.parent() == pPrevious.parent() && pCurrent.row() == pPrevious.row()) || !var_Dxf)
        return;
    const QAbstractItemModel* model = var_Dxf->var_Model_Objects;
    const auto loopOf = [model](int pRow, const QModelIndex& pParent) {
        return model->index(pRow, 1, pParent).data(ROLE_PACK).value<KR_DxfR12_MDPack>().var_Loop;
    };
    QList<KR_DxfR12_Loop*> loops;
    if (pCurrent.parent().isValid()) {
        loops.append(loopOf(pCurrent.row(), pCurrent.parent()));
    } else {
        for (int row = 0; row < model->rowCount(pCurrent); ++row)
            loops.append(loopOf(row, pCurrent));
    }
    var_TableView_LTYPES->setCurrentIndex(QModelIndex());
    var_TableView_LAYERS->setCurrentIndex(QModelIndex());
    var_Dxf->slot_Highlight_Objects(loops);
}

void Dialog_DXFr12::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    if (!var_Dxf)
        return;
    func_FitView();
    var_Dxf->slot_DrawVertexes();
}
