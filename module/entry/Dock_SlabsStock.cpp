/*
 * Builds the slab-stock dock and keeps its two tables in step with one stock model. The left table
 * scrolls sideways under an external scroll bar, while the right one keeps its columns in place
 * and carries the shared vertical scroll bar. func_InicializeDock binds both tables and the
 * material combo box to proxies of the model. After that, model refreshes, filter changes and the
 * clear button each freeze the tables with func_AdjustWidth(true), change the rows, then refit the
 * widths with func_AdjustWidth(false). Closing the dock only emits signal_SetVisible(false).
 */
#include "Dock_SlabsStock.h"

#include "KR_ProxyModel_SlabStock.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_Dialogs.h"
#include "TQuenlow_Registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>

namespace
{
// Settings both tables share. Scroll bars are off here because the vertical bar is turned back on
// only for the fixed table, and the horizontal one is replaced by var_HorizontalScrollBar; sorting
// is on and editing off.
void func_SetUpTable(QTableView* pTable, const QString& pName)
{
    pTable->setObjectName(pName);
    pTable->setFrameShadow(QFrame::Plain);
    pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setAlternatingRowColors(true);
    pTable->setIconSize(QSize(14, 14));
    pTable->setTextElideMode(Qt::ElideNone);
    pTable->setSortingEnabled(true);
    pTable->setWordWrap(false);
    pTable->horizontalHeader()->setMinimumSectionSize(30);
    pTable->horizontalHeader()->setDefaultSectionSize(30);
    pTable->verticalHeader()->setMinimumSectionSize(5);
    pTable->verticalHeader()->setDefaultSectionSize(10);
}

// A borderless raised frame used as a container inside the button row.
QFrame* func_PlainFrame(QWidget* pParent, const QString& pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(pName);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The width the table gives its vertical header when it lays itself out. The
// header's own width lags behind while the table's layout is pending, as it is
// right after the table was filled in a dock that has not been shown yet.
int func_VerticalHeaderWidth(const QTableView* pTable)
{
    const QHeaderView* header = pTable->verticalHeader();
    // isVisibleTo checks the header against the table rather than the screen, so a header hidden
    // on the table gives 0 even while the dock itself is not shown.
    if (!header->isVisibleTo(pTable))
        return 0;
    // The size hint is clamped to the header's minimum and maximum, e.g. a hint of 26 with a
    // minimum of 30 gives 30.
    return qMin(qMax(header->minimumWidth(), header->sizeHint().width()), header->maximumWidth());
}

// Hours, minutes and seconds, then day, month and year, for the Last Update label.
QString func_UpdateTimeText() { return QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss dd-MM-yyyy")); }
} // namespace

void Ui_Dock_SlabsStock::setupUi(QDockWidget* pDock)
{
    if (pDock->objectName().isEmpty())
        pDock->setObjectName("Dock_SlabsStock");
    pDock->resize(488, 649);
    pDock->setWindowIcon(QIcon(QStringLiteral(":/Icons/User/User_16x16.png")));
    // The form starts floating with no dock features; the constructor then grants close, move and
    // float.
    pDock->setFloating(true);
    pDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    pDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName("dockWidgetContents");
    verticalLayout_2 = new QVBoxLayout(dockWidgetContents);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(2);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);
    var_Frame_Buttons = new QFrame(dockWidgetContents);
    var_Frame_Buttons->setObjectName("var_Frame_Buttons");
    var_Frame_Buttons->setFrameShape(QFrame::StyledPanel);
    horizontalLayout = new QHBoxLayout(var_Frame_Buttons);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(1, 1, 1, 1);
    // Three frames share the button row with stretches 1, 0 and 1, so the filter frame in the
    // middle keeps its size and the side frames take the spare width.
    frame_2 = func_PlainFrame(var_Frame_Buttons, QStringLiteral("frame_2"));
    horizontalLayout_5 = new QHBoxLayout(frame_2);
    horizontalLayout_5->setObjectName("horizontalLayout_5");
    horizontalLayout_5->setSpacing(2);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    var_Button_List = new QPushButton(frame_2);
    var_Button_List->setObjectName("var_Button_List");
    var_Button_List->setCursor(QCursor(Qt::PointingHandCursor));
    var_Button_List->setFocusPolicy(Qt::NoFocus);
    var_Button_List->setIcon(QIcon(QStringLiteral(":/Icons/Form/Form_16x16.png")));
    horizontalLayout_5->addWidget(var_Button_List);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_5->addItem(horizontalSpacer);
    horizontalLayout->addWidget(frame_2, 1);
    frame_4 = func_PlainFrame(var_Frame_Buttons, QStringLiteral("frame_4"));
    horizontalLayout_6 = new QHBoxLayout(frame_4);
    horizontalLayout_6->setObjectName("horizontalLayout_6");
    horizontalLayout_6->setSpacing(2);
    horizontalLayout_6->setContentsMargins(0, 0, 0, 0);
    var_Button_ClearFilter = new QPushButton(frame_4);
    var_Button_ClearFilter->setObjectName("var_Button_ClearFilter");
    var_Button_ClearFilter->setCursor(QCursor(Qt::PointingHandCursor));
    var_Button_ClearFilter->setFocusPolicy(Qt::NoFocus);
    var_Button_ClearFilter->setIcon(QIcon(QStringLiteral(":/Icons/clean_22x22.png")));
    horizontalLayout_6->addWidget(var_Button_ClearFilter);
    var_CBox_MaterialFilter = new QComboBox(frame_4);
    var_CBox_MaterialFilter->setObjectName("var_CBox_MaterialFilter");
    var_CBox_MaterialFilter->setMinimumSize(QSize(100, 24));
    var_CBox_MaterialFilter->setFocusPolicy(Qt::NoFocus);
    var_CBox_MaterialFilter->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    horizontalLayout_6->addWidget(var_CBox_MaterialFilter);
    horizontalLayout->addWidget(frame_4, 0);
    frame_3 = func_PlainFrame(var_Frame_Buttons, QStringLiteral("frame_3"));
    horizontalLayout_7 = new QHBoxLayout(frame_3);
    horizontalLayout_7->setObjectName("horizontalLayout_7");
    horizontalLayout_7->setSpacing(2);
    horizontalLayout_7->setContentsMargins(0, 0, 0, 0);
    horizontalSpacer_2 = new QSpacerItem(170, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_7->addItem(horizontalSpacer_2);
    horizontalLayout->addWidget(frame_3, 1);
    verticalLayout_2->addWidget(var_Frame_Buttons);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    // The scrolling table takes spare width (stretch 1) and the fixed table beside it keeps its
    // size (stretch 0).
    var_TableView_Stock = new QTableView(dockWidgetContents);
    func_SetUpTable(var_TableView_Stock, QStringLiteral("var_TableView_Stock"));
    horizontalLayout_2->addWidget(var_TableView_Stock, 1);
    var_TableView_StockFix = new QTableView(dockWidgetContents);
    func_SetUpTable(var_TableView_StockFix, QStringLiteral("var_TableView_StockFix"));
    // Only the fixed table shows a vertical scroll bar and only the scrolling table shows row
    // headers; the constructor's connections keep both on the same rows.
    var_TableView_StockFix->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    var_TableView_StockFix->verticalHeader()->setVisible(false);
    horizontalLayout_2->addWidget(var_TableView_StockFix, 0);
    verticalLayout->addLayout(horizontalLayout_2);
    frame = new QFrame(dockWidgetContents);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    horizontalLayout_3 = new QHBoxLayout(frame);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Stands in, below both tables, for the scrolling table's own horizontal bar, which
    // func_SetUpTable turned off.
    var_HorizontalScrollBar = new QScrollBar(frame);
    var_HorizontalScrollBar->setObjectName("var_HorizontalScrollBar");
    var_HorizontalScrollBar->setOrientation(Qt::Horizontal);
    horizontalLayout_3->addWidget(var_HorizontalScrollBar);
    verticalLayout->addWidget(frame);
    verticalLayout_2->addLayout(verticalLayout);
    var_Frame_Info = new QFrame(dockWidgetContents);
    var_Frame_Info->setObjectName("var_Frame_Info");
    var_Frame_Info->setFrameShape(QFrame::StyledPanel);
    horizontalLayout_4 = new QHBoxLayout(var_Frame_Info);
    horizontalLayout_4->setObjectName("horizontalLayout_4");
    horizontalLayout_4->setContentsMargins(8, 4, 8, 4);
    label = new QLabel(var_Frame_Info);
    label->setObjectName("label");
    QFont font;
    font.setFamilies({QStringLiteral("Nimbus Sans [urw]")});
    font.setPointSize(8);
    font.setBold(true);
    label->setFont(font);
    horizontalLayout_4->addWidget(label);
    var_TimeAfterUpdate = new QLabel(var_Frame_Info);
    var_TimeAfterUpdate->setObjectName("var_TimeAfterUpdate");
    horizontalLayout_4->addWidget(var_TimeAfterUpdate);
    // The time label takes the spare width of the info row.
    horizontalLayout_4->setStretch(1, 1);
    verticalLayout_2->addWidget(var_Frame_Info);
    pDock->setWidget(dockWidgetContents);
    retranslateUi(pDock);
    // Hooks on_var_Button_ClearFilter_clicked and on_var_Button_List_clicked to the buttons by
    // object name, so those object names must keep matching the slot names.
    QMetaObject::connectSlotsByName(pDock);
}

void Ui_Dock_SlabsStock::retranslateUi(QDockWidget* pDock)
{
    pDock->setWindowTitle(QCoreApplication::translate("Dock_SlabsStock", "SLABS STOCK"));
    var_Button_ClearFilter->setToolTip(QCoreApplication::translate("Dock_SlabsStock", "Clear Material Filter"));
    var_Button_ClearFilter->setText(QString());
    var_CBox_MaterialFilter->setToolTip(QCoreApplication::translate("Dock_SlabsStock", "Filter By Material"));
    label->setText(QCoreApplication::translate("Dock_SlabsStock", "Last Update:"));
    // The time label stays empty until func_InicializeDock or a finished refresh fills it.
    var_TimeAfterUpdate->setText(QString());
}

Dock_SlabsStock::Dock_SlabsStock(QObject* pModule)
    : QDockWidget(nullptr)
{
    setupUi(this);
    // Replaces the no-features setting made in setupUi.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    // Relays this dock's signal_SendSocketData through the module's signal of the same signature;
    // without a module this relay is not made.
    if (pModule)
        connect(this, SIGNAL(signal_SendSocketData(int, QByteArray)), pModule,
                SIGNAL(signal_SendSocketData(int, QByteArray)));
    // The two vertical bars mirror each other. The two-way link does not loop because a scroll bar
    // emits valueChanged only when its value actually changes.
    connect(var_TableView_Stock->verticalScrollBar(), &QScrollBar::valueChanged,
            var_TableView_StockFix->verticalScrollBar(), &QScrollBar::setValue);
    connect(var_TableView_StockFix->verticalScrollBar(), &QScrollBar::valueChanged,
            var_TableView_Stock->verticalScrollBar(), &QScrollBar::setValue);
    // The external bar drives the scrolling table's hidden horizontal bar and takes its range from
    // it whenever the columns or viewport change.
    connect(var_HorizontalScrollBar, &QScrollBar::valueChanged, var_TableView_Stock->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(var_TableView_Stock->horizontalScrollBar(), &QScrollBar::rangeChanged, var_HorizontalScrollBar,
            &QScrollBar::setRange);
}

void Dock_SlabsStock::func_InicializeDock()
{
    // Without the stock model the dock stays unbound.
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    if (!model)
        return;
    func_AdjustWidth(true);
    // Both tables read proxy 1 of the model: the scrolling table shows columns 0, 2, 5, 6 and 7
    // sorted on column 2, and the fixed table only columns 8, 9 and 10.
    var_TableView_Stock->setModel(model->func_GetProxy(1));
    var_TableView_StockFix->setModel(model->func_GetProxy(1));
    for (int column : {1, 3, 4, 8, 9, 10, 11})
        var_TableView_Stock->setColumnHidden(column, true);
    var_TableView_Stock->sortByColumn(2, Qt::AscendingOrder);
    for (int column : {0, 1, 3, 4, 2, 5, 6, 7, 11})
        var_TableView_StockFix->setColumnHidden(column, true);
    // The combo box lists column 1 of proxy 3. Its index is cleared before the connection so that
    // the reset does not filter, and UniqueConnection keeps repeat calls from connecting twice.
    var_CBox_MaterialFilter->setModel(model->func_GetProxy(3));
    var_CBox_MaterialFilter->setModelColumn(1);
    var_CBox_MaterialFilter->setCurrentIndex(-1);
    connect(var_CBox_MaterialFilter, &QComboBox::currentTextChanged, this,
            &Dock_SlabsStock::slot_MaterialFilterChanged, Qt::UniqueConnection);
    // Picking the first entry fires currentTextChanged, so the dock opens filtered to the first
    // material; with an empty list no filter is set here.
    if (var_CBox_MaterialFilter->model() && var_CBox_MaterialFilter->model()->rowCount() > 0)
        var_CBox_MaterialFilter->setCurrentIndex(0);
    func_AdjustWidth(false);
    // The model was filled just before the binding.
    var_TimeAfterUpdate->setText(func_UpdateTimeText());
    // UniqueConnection again keeps a second initialisation from doubling the refresh handling.
    connect(model, SIGNAL(signal_UpdateModel(bool)), this, SLOT(slot_ModelUpdate_Stock(bool)),
            Qt::UniqueConnection);
}

void Dock_SlabsStock::func_AdjustWidth(bool pUpdating)
{
    // Does nothing until the scrolling table has a model.
    if (!var_TableView_Stock || !var_TableView_StockFix || !var_TableView_Stock->model())
        return;
    QTableView* tables[2] = {var_TableView_Stock, var_TableView_StockFix};
    // Freezing disables the button row and fixes every header's section sizes, so the headers stop
    // measuring contents while rows change; only a call with false undoes this.
    if (pUpdating) {
        var_Frame_Buttons->setEnabled(false);
        for (QTableView* table : tables) {
            table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        }
        return;
    }
    // 16777215 is Qt's largest widget size, so the dock and tables lose their old limits before
    // they are measured.
    setMinimumWidth(0);
    setMaximumWidth(16777215);
    for (QTableView* table : tables) {
        table->setMaximumWidth(16777215);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
    }
    // wAll sums the row header, 2 pixels and each visible column among 0 to 11; wFirst stops after
    // the first visible one. With a 30-pixel header and visible widths 40, 60, 50, 50 and 50, wAll
    // is 282 and wFirst is 72.
    int wAll = func_VerticalHeaderWidth(var_TableView_Stock) + 2;
    int wFirst = wAll;
    bool first = true;
    for (int column = 0; column <= 11; ++column) {
        if (var_TableView_Stock->isColumnHidden(column))
            continue;
        wAll += var_TableView_Stock->columnWidth(column);
        if (first) {
            wFirst += var_TableView_Stock->columnWidth(column);
            first = false;
        }
    }
    // Capping the scrolling table at its full content width stops it growing past its columns.
    var_TableView_Stock->setMaximumWidth(wAll);
    // wFix is the fixed table's scroll bar width plus 2 pixels plus its visible columns, e.g. 16 +
    // 2 + 3 × 45 = 153.
    int wFix = var_TableView_StockFix->verticalScrollBar()->width() + 2;
    for (int column = 0; column <= 11; ++column) {
        if (!var_TableView_StockFix->isColumnHidden(column))
            wFix += var_TableView_StockFix->columnWidth(column);
    }
    var_TableView_StockFix->setMaximumWidth(wFix);
    // The dock may shrink until only the first visible column of the scrolling table remains
    // beside the fixed table, and may grow until every column fits, plus 8 pixels. With the
    // numbers above the minimum is 72 + 153 + 8 = 233 and the maximum is 282 + 153 + 8 = 443.
    setMinimumWidth(wFirst + wFix + 8);
    setMaximumWidth(wAll + wFix + 8);
    var_Frame_Buttons->setEnabled(true);
}

void Dock_SlabsStock::slot_ModelUpdate_Stock(bool pStarted)
{
    // true arrives when the model starts reloading: the label shows Updating... and the tables
    // freeze. false re-enables the buttons, refits the widths and stamps the time.
    if (pStarted) {
        var_TimeAfterUpdate->setText(QStringLiteral("Updating..."));
        var_Frame_Buttons->setEnabled(false);
        func_AdjustWidth(true);
        return;
    }
    var_Frame_Buttons->setEnabled(true);
    func_AdjustWidth(false);
    var_TimeAfterUpdate->setText(func_UpdateTimeText());
}

void Dock_SlabsStock::slot_MaterialFilterChanged(QString pMaterial)
{
    // Works only when the scrolling table's model is a KR_ProxyModel_SlabStock; otherwise the text
    // change is ignored.
    auto* proxy = qobject_cast<KR_ProxyModel_SlabStock*>(var_TableView_Stock->model());
    if (!proxy)
        return;
    func_AdjustWidth(true);
    // Empty or whitespace-only text, as after the clear button, switches the filter off instead of
    // filtering on an empty value.
    const QString material = pMaterial.trimmed();
    if (!material.isEmpty()) {
        proxy->var_FilterActive = true;
        proxy->func_SetFilter(1, {material});
    } else {
        proxy->var_FilterActive = false;
    }
    // invalidate re-runs the proxy's filter and sort so the new setting takes effect; the refit
    // after it measures the new rows.
    proxy->invalidate();
    func_AdjustWidth(false);
}

void Dock_SlabsStock::on_var_Button_ClearFilter_clicked()
{
    func_AdjustWidth(true);
    // An index of -1 empties the combo text, which calls slot_MaterialFilterChanged with an empty
    // string and so turns the filter off; if the index was already -1, no signal fires and only
    // the refit runs.
    var_CBox_MaterialFilter->setCurrentIndex(-1);
    func_AdjustWidth(false);
}

// Hands this dock to TQuenlow_NS::func_OpenSlabCatalogue.
void Dock_SlabsStock::on_var_Button_List_clicked() { TQuenlow_NS::func_OpenSlabCatalogue(this); }

void Dock_SlabsStock::closeEvent(QCloseEvent* event)
{
    emit signal_SetVisible(false);
    // The event is ignored, so Qt neither closes nor hides the dock here; any reaction is left to
    // the listeners of signal_SetVisible(false).
    event->ignore();
}
