/*
 * Builds and runs one cutting line panel. setupUi lays out a two-column grid: the left column
 * shows the line's feeder rows in a KR_FeederView, and the right column lists the matching
 * sub-folders of the line folder through a QFileSystemModel. The folder side stays empty until
 * slot_SetRootPath is called, and the feeder side until func_SetFeederModel hands in a model.
 * slot_UpdateModel(true) blanks the counters and slot_UpdateModel(false) fills them from that
 * model. Buttons and context menus turn the rows or the selection into program lists and emit them
 * as signals; menus appear only after func_SetReserved(true), are rebuilt for each popup and are
 * deleted after it closes.
 */
#include "Widget_CuttingLine.h"

#include "Dialog_SlabInfo.h"
#include "TQuenlow_Cutting.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSpacerItem>
#include <QStyle>

namespace
{
// The three helpers below create children of pParent named pName, so each widget is owned and
// deleted by its parent.
QFrame* func_Frame(QWidget* pParent, const char* pName, QFrame::Shape pShape, QFrame::Shadow pShadow)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setFrameShape(pShape);
    frame->setFrameShadow(pShadow);
    return frame;
}

// A framed counter label; an empty pStyle keeps the inherited style sheet.
QLabel* func_Counter(QWidget* pParent, const char* pName, const QString& pText, int pWidth, const QString& pStyle)
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    label->setMinimumWidth(pWidth);
    label->setFrameShape(QFrame::StyledPanel);
    if (!pStyle.isEmpty())
        label->setStyleSheet(pStyle);
    return label;
}

// Buttons show a hand cursor and never take keyboard focus, so clicking one leaves focus in the
// views.
QPushButton* func_Button(QWidget* pParent, const char* pName, const QString& pText, const QString& pIcon)
{
    auto* button = new QPushButton(QIcon(pIcon), pText, pParent);
    button->setObjectName(QLatin1String(pName));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Counter formats for func_CounterText; %1 becomes the number, or "-" for a negative count.
const QString qtyFormat() { return QStringLiteral("Qty: %1"); }
const QString selectedFormat() { return QStringLiteral("SELECTED: %1"); }
const QString releasedFormat() { return QStringLiteral("RELEASED: %1"); }
const QString blockedFormat() { return QStringLiteral("BLOCKED: %1"); }
} // namespace

// Lays out a grid under the title: row 0 holds the button bars, row 1 the feeder table (column 0)
// and the folder list (column 1), and row 2 the counters; func_SetColumnStretch sets the width
// ratio of the two columns.
void Ui_Widget_CuttingLine::setupUi(QWidget* pForm)
{
    // A form that already has an object name keeps it.
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Widget_CuttingLine"));
    pForm->resize(835, 279);
    pForm->setWindowTitle(QStringLiteral("Form"));
    horizontalLayout = new QHBoxLayout(pForm);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    frame = func_Frame(pForm, "frame", QFrame::StyledPanel, QFrame::Raised);
    horizontalLayout->addWidget(frame);
    verticalLayout = new QVBoxLayout(frame);
    verticalLayout->setSpacing(1);
    verticalLayout->setContentsMargins(2, 2, 2, 2);

    var_Label_Title = new QLabel(frame);
    var_Label_Title->setObjectName(QStringLiteral("var_Label_Title"));
    var_Label_Title->setMinimumHeight(24);
    QFont bold = var_Label_Title->font();
    bold.setBold(true);
    var_Label_Title->setFont(bold);
    var_Label_Title->setAlignment(Qt::AlignCenter);
    var_Label_Title->setAutoFillBackground(true);
    var_Label_Title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background-color: rgb(255, 170, 0);"));
    var_Label_Title->setFrameShape(QFrame::Panel);
    var_Label_Title->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(var_Label_Title);

    var_MainLayout = new QGridLayout();
    var_MainLayout->setHorizontalSpacing(4);
    var_MainLayout->setVerticalSpacing(0);
    verticalLayout->addLayout(var_MainLayout);

    var_Frame_FeederButtons = func_Frame(frame, "var_Frame_FeederButtons", QFrame::Panel, QFrame::Sunken);
    auto* feederButtons = new QHBoxLayout(var_Frame_FeederButtons);
    feederButtons->setContentsMargins(2, 2, 2, 2);
    var_Button_ToHeap = func_Button(var_Frame_FeederButtons, "var_Button_ToHeap", QStringLiteral("To Heap"),
                                    QStringLiteral(":/Icons/Navigation/Previous_16x16.png"));
    // Both move buttons start disabled; only func_SetReserved enables them.
    var_Button_ToHeap->setEnabled(false);
    label = new QLabel(QStringLiteral("FEEDER - LINE"), var_Frame_FeederButtons);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: rgb(255, 170, 0);"));
    label->setAlignment(Qt::AlignCenter);
    var_Button_ToLine = func_Button(var_Frame_FeederButtons, "var_Button_ToLine", QStringLiteral("To Line"),
                                    QStringLiteral(":/Icons/Navigation/Last_16x16.png"));
    // Right-to-left places the icon on the button's right side.
    var_Button_ToLine->setLayoutDirection(Qt::RightToLeft);
    var_Button_ToLine->setEnabled(false);
    feederButtons->addWidget(var_Button_ToHeap);
    feederButtons->addWidget(label, 1);
    feederButtons->addWidget(var_Button_ToLine);
    var_MainLayout->addWidget(var_Frame_FeederButtons, 0, 0);

    // Starts with no context menu, no editing and whole-row selection; func_SetReserved later
    // switches the menu policy.
    var_TView_Feeder = new KR_FeederView(frame);
    var_TView_Feeder->setObjectName(QStringLiteral("var_TView_Feeder"));
    var_TView_Feeder->setContextMenuPolicy(Qt::NoContextMenu);
    var_TView_Feeder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TView_Feeder->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_TView_Feeder->setIconSize(QSize(14, 14));
    var_TView_Feeder->setTextElideMode(Qt::ElideNone);
    // Header clicks sort the table; func_SetFeederModel also sorts by column 0 ascending when a
    // model arrives.
    var_TView_Feeder->setSortingEnabled(true);
    var_TView_Feeder->setWordWrap(false);
    var_MainLayout->addWidget(var_TView_Feeder, 1, 0);

    frame_5 = func_Frame(frame, "frame_5", QFrame::Panel, QFrame::Raised);
    frame_5->setMinimumHeight(20);
    auto* counters = new QHBoxLayout(frame_5);
    counters->setContentsMargins(1, 1, 1, 1);
    var_Selected_Qty = func_Counter(frame_5, "var_Selected_Qty", QStringLiteral("SELECTED:"), 90,
                                    QStringLiteral("color: rgb(0, 0, 255);"));
    var_Released_Qty = func_Counter(frame_5, "var_Released_Qty", QStringLiteral("RELEASED:"), 90,
                                    QStringLiteral("color: rgb(0, 172, 0);"));
    var_Blocked_Qty = func_Counter(frame_5, "var_Blocked_Qty", QStringLiteral("BLOCKED:"), 90,
                                   QStringLiteral("color: rgb(255, 0, 0);"));
    // The total counters get no colour style and a sunken panel, unlike the three status counters.
    var_Program_Qty = func_Counter(frame_5, "var_Program_Qty", QStringLiteral("Qty:"), 60, QString());
    var_Program_Qty->setFrameShape(QFrame::Panel);
    var_Program_Qty->setFrameShadow(QFrame::Sunken);
    counters->addWidget(var_Selected_Qty);
    counters->addWidget(var_Released_Qty);
    counters->addWidget(var_Blocked_Qty);
    counters->addStretch(1);
    counters->addWidget(var_Program_Qty);
    var_MainLayout->addWidget(frame_5, 2, 0);

    frame_2 = func_Frame(frame, "frame_2", QFrame::Panel, QFrame::Sunken);
    auto* folderButtons = new QHBoxLayout(frame_2);
    folderButtons->setContentsMargins(2, 2, 2, 2);
    var_Button_OpenFolder = func_Button(frame_2, "var_Button_OpenFolder", QStringLiteral("Line"),
                                        QStringLiteral(":/Icons/Folder/Folder_16x16.png"));
    var_Button_OpenBackupFolder = func_Button(frame_2, "var_Button_OpenBackupFolder", QStringLiteral("Backup"),
                                              QStringLiteral(":/Icons/Folder/Folder_16x16.png"));
    folderButtons->addWidget(var_Button_OpenFolder);
    folderButtons->addStretch(1);
    folderButtons->addWidget(var_Button_OpenBackupFolder);
    var_MainLayout->addWidget(frame_2, 0, 1);

    var_LView_Folder = new QListView(frame);
    var_LView_Folder->setObjectName(QStringLiteral("var_LView_Folder"));
    var_LView_Folder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    var_LView_Folder->setContextMenuPolicy(Qt::NoContextMenu);
    var_LView_Folder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_LView_Folder->setSelectionMode(QAbstractItemView::ExtendedSelection);
    var_LView_Folder->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_LView_Folder->setIconSize(QSize(14, 14));
    var_LView_Folder->setTextElideMode(Qt::ElideNone);
    var_LView_Folder->setResizeMode(QListView::Adjust);
    var_LView_Folder->setSpacing(2);
    // A fixed 18x18 grid with uniform item sizes lays the folders out as small, equal cells.
    var_LView_Folder->setGridSize(QSize(18, 18));
    var_LView_Folder->setUniformItemSizes(true);
    var_MainLayout->addWidget(var_LView_Folder, 1, 1);

    frame_6 = func_Frame(frame, "frame_6", QFrame::Panel, QFrame::Raised);
    auto* folderCounter = new QHBoxLayout(frame_6);
    folderCounter->setContentsMargins(1, 1, 1, 1);
    var_Folder_Qty = func_Counter(frame_6, "var_Folder_Qty", QStringLiteral("Qty:"), 60, QString());
    var_Folder_Qty->setFrameShape(QFrame::Panel);
    var_Folder_Qty->setFrameShadow(QFrame::Sunken);
    folderCounter->addStretch(1);
    folderCounter->addWidget(var_Folder_Qty);
    var_MainLayout->addWidget(frame_6, 2, 1);
}

// The backup folder is the line path plus "/backup", e.g. "lines/L1" gives "lines/L1/backup", and
// an empty path gives "/backup".
Widget_CuttingLine::Widget_CuttingLine(const QString& pLineID, const QString& pTitle, const QString& pPath,
                                       QWidget* parent)
    : QWidget(parent),
      var_Title(pTitle),
      var_LineID(pLineID),
      var_Path(pPath),
      var_BackupPath(QStringLiteral("%1/backup").arg(pPath)),
      var_Delegate(this, false, 3)
{
    setupUi(this);
    var_Label_Title->setText(var_Title.toUpper());
    // var_FeederModel is still null here, so the table starts without a model.
    var_TView_Feeder->setModel(var_FeederModel.data());
    // Every counter starts as "-" until real numbers are known.
    var_Folder_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), -1));
    var_Program_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), -1));
    var_Selected_Qty->setText(TQuenlow_NS::func_CounterText(selectedFormat(), -1));
    var_Released_Qty->setText(TQuenlow_NS::func_CounterText(releasedFormat(), -1));
    var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(blockedFormat(), -1));
    connect(var_Button_ToHeap, &QPushButton::clicked, this, &Widget_CuttingLine::slot_LineFeederToHeap);
    connect(var_Button_ToLine, &QPushButton::clicked, this, &Widget_CuttingLine::slot_LineFeederToLine);
    connect(var_Button_OpenFolder, &QPushButton::clicked, this, &Widget_CuttingLine::slot_Clicked_OpenFolder);
    connect(var_Button_OpenBackupFolder, &QPushButton::clicked, this, &Widget_CuttingLine::slot_Clicked_OpenBFolder);
}

// var_Delegate is a member and is destroyed before QWidget's destructor deletes the child views,
// so the table must drop its pointer to it first.
Widget_CuttingLine::~Widget_CuttingLine()
{
    var_TView_Feeder->setItemDelegateForColumn(1, nullptr);
    // The folder model is detached from the list before its deletion is scheduled.
    var_LView_Folder->setModel(nullptr);
    if (var_FolderModel)
        var_FolderModel->deleteLater();
}

// Stretch factors of the feeder and folder columns of the grid; e.g. 2 and 1 give the feeder side
// two thirds of the spare width.
void Widget_CuttingLine::func_SetColumnStretch(int pFeeder, int pFolder)
{
    var_MainLayout->setColumnStretch(0, pFeeder);
    var_MainLayout->setColumnStretch(1, pFolder);
}

// Rebuilds the folder model from scratch on each call: the counter shows "-", the list is detached
// and the old model is deleted later.
void Widget_CuttingLine::slot_SetRootPath()
{
    var_Folder_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), -1));
    var_LView_Folder->setModel(nullptr);
    if (var_FolderModel)
        var_FolderModel->deleteLater();
    var_FolderModel = new QFileSystemModel(this);
    // Shows only sub-folders, without "." and "..", and hides folders that do not match
    // var_LineFolderFilters instead of showing them disabled.
    var_FolderModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    var_FolderModel->setNameFilters(TQuenlow_NS::var_LineFolderFilters);
    var_FolderModel->setNameFilterDisables(false);
    // QFileSystemModel reads folders in the background, so rows arrive after setRootPath; these
    // connections recount the root's rows whenever rows come or go.
    connect(var_FolderModel.data(), &QFileSystemModel::rowsInserted, this, &Widget_CuttingLine::slot_FolderChanged);
    connect(var_FolderModel.data(), &QFileSystemModel::rowsRemoved, this, &Widget_CuttingLine::slot_FolderChanged);
    // An empty or unreachable line path names no folder: the panel stays
    // empty rather than showing the file system's top.
    var_Root = QPersistentModelIndex();
    if (!var_Path.trimmed().isEmpty() && QFileInfo(var_Path).isDir()) {
        var_Root = var_FolderModel->setRootPath(var_Path);
        var_LView_Folder->setModel(var_FolderModel.data());
        var_LView_Folder->setResizeMode(QListView::Adjust);
        var_LView_Folder->setRootIndex(var_Root);
    }
    // Counts at once: 0 when there is no root, otherwise whatever rows have loaded so far.
    slot_FolderChanged(var_Root, 0, 0);
}

void Widget_CuttingLine::slot_FolderChanged(const QModelIndex& pParent, int pFirst, int pLast)
{
    // The model also reports rows of the root's parent folders while it
    // builds its path: the count is always the root's.
    Q_UNUSED(pParent)
    Q_UNUSED(pFirst)
    Q_UNUSED(pLast)
    var_FolderCount = var_FolderModel && var_Root.isValid() ? var_FolderModel->rowCount(var_Root) : 0;
    var_Folder_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), var_FolderCount));
    emit signal_FolderChanged();
}

// Counts the whole selected rows of the feeder table; 0 without a selection model.
void Widget_CuttingLine::func_CountSelected()
{
    QItemSelectionModel* selection = var_TView_Feeder->selectionModel();
    const qint64 count = selection ? selection->selectedRows(0).size() : 0;
    var_Selected_Qty->setText(TQuenlow_NS::func_CounterText(selectedFormat(), count));
}

// The old selection model is taken before setModel, because the view makes a new one for each
// model and leaves the old one to the caller. Deleting it later also drops the selectionChanged
// connection made on the previous call.
void Widget_CuttingLine::func_SetFeederModel(QAbstractItemModel* pModel)
{
    QItemSelectionModel* old = var_TView_Feeder->selectionModel();
    var_FeederModel = pModel;
    var_TView_Feeder->setModel(nullptr);
    if (old)
        old->deleteLater();
    var_Selected_Qty->setText(TQuenlow_NS::func_CounterText(selectedFormat(), -1));
    var_TView_Feeder->setModel(pModel);
    // A new model is shown sorted by column 0 ascending; a null model skips the sort.
    if (pModel)
        var_TView_Feeder->sortByColumn(0, Qt::AscendingOrder);
    // Column 1, the status, is drawn by var_Delegate; column 3 is hidden.
    var_TView_Feeder->setItemDelegateForColumn(1, &var_Delegate);
    var_TView_Feeder->setColumnHidden(3, true);
    func_CountSelected();
    // Qt::UniqueConnection keeps repeated calls from connecting the menu slots twice; the menus
    // still open only once func_SetReserved sets CustomContextMenu.
    connect(var_TView_Feeder, &QWidget::customContextMenuRequested, this,
            &Widget_CuttingLine::slot_Feeder_CMenuRequested, Qt::UniqueConnection);
    connect(var_LView_Folder, &QWidget::customContextMenuRequested, this,
            &Widget_CuttingLine::slot_Folder_CMenuRequested, Qt::UniqueConnection);
    // The selection model is new for each model, so this connection is made once per selection
    // model.
    if (QItemSelectionModel* selection = var_TView_Feeder->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this]() { func_CountSelected(); });
    // Fills the program, released and blocked counters for the new model.
    slot_UpdateModel(false);
}

// With pStarted true, fixes the section sizes and blanks the program, released and blocked
// counters while the model is refilled. With false and a model, resizes to the contents and shows
// the row, released and blocked counts. The selected counter is left as it is either way.
void Widget_CuttingLine::slot_UpdateModel(bool pStarted)
{
    QHeaderView* horizontal = var_TView_Feeder->horizontalHeader();
    QHeaderView* vertical = var_TView_Feeder->verticalHeader();
    if (pStarted) {
        horizontal->setSectionResizeMode(QHeaderView::Fixed);
        vertical->setSectionResizeMode(QHeaderView::Fixed);
        var_Program_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), -1));
        var_Released_Qty->setText(TQuenlow_NS::func_CounterText(releasedFormat(), -1));
        var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(blockedFormat(), -1));
        return;
    }
    if (!var_FeederModel)
        return;
    const int rows = var_FeederModel->rowCount();
    const TQuenlow_NS::FeederCounts counts = TQuenlow_NS::func_FeederCounts(var_FeederModel);
    // Columns and rows take their content size; then, when the model has any column, column 0
    // stretches over the remaining width.
    var_TView_Feeder->resizeColumnsToContents();
    var_TView_Feeder->resizeRowsToContents();
    if (horizontal->count() > 0)
        horizontal->setSectionResizeMode(0, QHeaderView::Stretch);
    var_Program_Qty->setText(TQuenlow_NS::func_CounterText(qtyFormat(), rows));
    var_Released_Qty->setText(TQuenlow_NS::func_CounterText(releasedFormat(), counts.var_Released));
    var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(blockedFormat(), counts.var_Blocked));
}

// Reserving the line enables both move buttons and the custom context menus of both views;
// releasing it turns them off again.
void Widget_CuttingLine::func_SetReserved(bool pReserved)
{
    var_Button_ToLine->setEnabled(pReserved);
    var_Button_ToHeap->setEnabled(pReserved);
    const Qt::ContextMenuPolicy policy = pReserved ? Qt::CustomContextMenu : Qt::NoContextMenu;
    var_LView_Folder->setContextMenuPolicy(policy);
    var_TView_Feeder->setContextMenuPolicy(policy);
    var_TView_Feeder->func_SetReserved(pReserved);
}

// Sends every program in the feeder table, whatever its status, to "0", the same value as the Heap
// entry of the feeder menu. An empty table, or one with no model, emits nothing.
void Widget_CuttingLine::slot_LineFeederToHeap()
{
    if (!var_FeederModel)
        return;
    QStringList list;
    for (int row = 0; row < var_FeederModel->rowCount(); ++row)
        list.append(var_FeederModel->index(row, 0).data(Qt::UserRole).toString());
    list = TQuenlow_NS::func_CleanSorted(list);
    if (!list.isEmpty())
        emit signal_Feeder_ChangeLine(list, QStringLiteral("0"));
}

// Unlike the menu's To Cut, which sends every selected program, this sends only the released ones,
// in func_GetProgramsToLine order.
void Widget_CuttingLine::slot_LineFeederToLine()
{
    const QStringList list = func_GetProgramsToLine();
    if (!list.isEmpty())
        emit signal_MoveFiles_ToLine(list, var_LineID);
}

// Picks rows whose column-1 status is FEEDER_RELEASED; a missing status reads as 0 and counts as
// released. Rows with a true UserRole + 5 go into groups keyed by their UserRole + 7 number, and
// the others into main. Example: main B, A with group 2: D and group 1: C, C gives A, B, C, D,
// since QMap walks keys in ascending order and each group is cleaned and sorted.
QStringList Widget_CuttingLine::func_GetProgramsToLine() const
{
    if (!var_FeederModel)
        return {};
    QStringList main;
    QMap<int, QStringList> reworks;
    for (int row = 0; row < var_FeederModel->rowCount(); ++row) {
        if (var_FeederModel->index(row, 1).data(Qt::UserRole).toInt() != TQuenlow_NS::FEEDER_RELEASED)
            continue;
        const QModelIndex program = var_FeederModel->index(row, 0);
        const QString reference = program.data(Qt::UserRole).toString();
        if (program.data(Qt::UserRole + 5).toBool())
            reworks[program.data(Qt::UserRole + 7).toInt()].append(reference);
        else
            main.append(reference);
    }
    main.sort(Qt::CaseSensitive);
    for (auto it = reworks.cbegin(); it != reworks.cend(); ++it)
        main.append(TQuenlow_NS::func_CleanSorted(it.value()));
    // Drops empty programs and any program seen again, keeping its first place; e.g. a program
    // both in main and in a group stays in main.
    TQuenlow_NS::func_RemoveEmptyAndDuplicates(main);
    return main;
}

void Widget_CuttingLine::slot_Clicked_OpenFolder()
{
    // toNativeSeparators turns '/' into the platform's separator before the path goes to
    // func_OpenInExplorer.
    TQuenlow_NS::func_OpenInExplorer(this, QDir::toNativeSeparators(var_Path));
}

void Widget_CuttingLine::slot_Clicked_OpenBFolder()
{
    TQuenlow_NS::func_OpenInExplorer(this, QDir::toNativeSeparators(var_BackupPath));
}

// QMenu::exec blocks until the menu closes, and triggered slots run inside it, so the actions can
// be deleted only afterwards; deleteLater defers that to the event loop. An empty list shows
// nothing.
void Widget_CuttingLine::func_ShowMenu(const QList<QAction*>& pActions, const QPoint& pGlobal)
{
    if (pActions.isEmpty())
        return;
    QMenu::exec(pActions, pGlobal);
    for (QAction* action : pActions)
        action->deleteLater();
}

namespace
{
// A separator action carrying a caption, used as a section title in the menus.
QAction* func_Section(QObject* pParent, const QString& pText)
{
    auto* action = new QAction(pText, pParent);
    action->setSeparator(true);
    return action;
}

// A modal slab information dialog without a parent for the given programs; exec blocks until it
// closes.
void func_OpenSlabInfo(const QStringList& pPrograms)
{
    Dialog_SlabInfo dialog(nullptr, pPrograms);
    dialog.exec();
}
} // namespace

// Collects the folder names of the selected rows, cleaned and sorted. The lambdas capture this
// copy, so a triggered action uses the selection as it was when the menu opened.
QList<QAction*> Widget_CuttingLine::func_FolderMenuActions()
{
    QStringList names;
    if (var_LView_Folder->selectionModel()) {
        const QModelIndexList rows = var_LView_Folder->selectionModel()->selectedRows(0);
        for (const QModelIndex& index : rows)
            names.append(index.data(Qt::DisplayRole).toString());
    }
    names = TQuenlow_NS::func_CleanSorted(names);
    if (names.isEmpty())
        return {};
    auto* info = new QAction(QIcon(QStringLiteral(":/Icons/Information/Information_16x16.png")), QStringLiteral("Info"), this);
    connect(info, &QAction::triggered, this, [names]() { func_OpenSlabInfo(names); });
    auto* feeder = new QAction(QIcon(QStringLiteral(":/Icons/Negative/Negative_16x16.png")), QStringLiteral("Feeder"), this);
    // Feeder emits the folder names together with this panel's line id.
    connect(feeder, &QAction::triggered, this, [this, names]() { emit signal_MoveFiles_ToFeeder(names, var_LineID); });
    return {info, func_Section(this, QStringLiteral("Move to:")), feeder};
}

void Widget_CuttingLine::slot_Folder_CMenuRequested(const QPoint& pPoint)
{
    func_ShowMenu(func_FolderMenuActions(), var_LView_Folder->viewport()->mapToGlobal(pPoint));
}

// Without a feeder model the selection is read as empty, so no menu appears.
QList<QAction*> Widget_CuttingLine::func_FeederMenuActions()
{
    const TQuenlow_NS::FeederSelection selection
        = TQuenlow_NS::func_FeederSelection(var_FeederModel ? var_TView_Feeder->selectionModel() : nullptr);
    const QStringList& all = selection.var_All;
    const QStringList& released = selection.var_Released;
    const QStringList& blocked = selection.var_Blocked;
    if (all.isEmpty())
        return {};
    QList<QAction*> actions;
    auto* info = new QAction(QIcon(QStringLiteral(":/Icons/Information/Information_16x16.png")), QStringLiteral("Info"), this);
    connect(info, &QAction::triggered, this, [all]() { func_OpenSlabInfo(all); });
    actions << info << func_Section(this, QStringLiteral("Change STATUS to:"));
    auto* statusGroup = TQuenlow_NS::func_FeederStatusActions(this, info, released, blocked, actions);
    // RELEASED applies only to the blocked programs and BLOCKED only to the released ones, so each
    // change names just the programs whose status differs.
    connect(statusGroup, &QActionGroup::triggered, this, [this, released, blocked](QAction* pAction) {
        if (pAction->text() == QLatin1String("RELEASED"))
            emit signal_Feeder_ChangeStatus(blocked, QStringLiteral("RELEASED"));
        else if (pAction->text() == QLatin1String("BLOCKED"))
            emit signal_Feeder_ChangeStatus(released, QStringLiteral("BLOCKED"));
    });
    actions << func_Section(this, QStringLiteral("Change Location to:"));
    // Heap (data "0") and the line entries form one exclusive group owned by info; the chosen
    // entry's data becomes the new line of all selected programs.
    auto* lineGroup = new QActionGroup(info);
    lineGroup->setExclusive(true);
    auto* heap = new QAction(QIcon(QStringLiteral(":/Icons/Negative/Negative_16x16.png")), QStringLiteral("Heap"), this);
    heap->setData(QStringLiteral("0"));
    lineGroup->addAction(heap);
    actions << heap;
    // This panel's own line is listed but disabled.
    TQuenlow_NS::func_FeederLineActions(this, lineGroup, &var_LineID, actions);
    connect(lineGroup, &QActionGroup::triggered, this,
            [this, all](QAction* pAction) { emit signal_Feeder_ChangeLine(all, pAction->data().toString()); });
    actions << func_Section(this, QStringLiteral("Move to Line:"));
    auto* toCut = new QAction(QIcon(QStringLiteral(":/Icons/Open/Open_16x16.png")), QStringLiteral("To Cut"), this);
    // To Cut sends all selected programs, whatever their status, to this line.
    connect(toCut, &QAction::triggered, this, [this, all]() { emit signal_MoveFiles_ToLine(all, var_LineID); });
    actions << toCut;
    return actions;
}

void Widget_CuttingLine::slot_Feeder_CMenuRequested(const QPoint& pPoint)
{
    // The action groups are children of the first entry and go with it.
    func_ShowMenu(func_FeederMenuActions(), var_TView_Feeder->viewport()->mapToGlobal(pPoint));
}
