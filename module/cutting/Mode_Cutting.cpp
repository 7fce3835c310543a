/*
 * Cutting screen with a heap table of feeder programs, its counters and totals on one side, and
 * one Widget_CuttingLine panel per configured line on the other. It opens its own database
 * connection cloned from the main one, builds its toolbar, and wires each panel's signals to slots
 * that either change programs through KR_FeederChanges or move files through dialogs and socket
 * requests. The edit lock is requested over the socket; func_CommandAnswer applies the reply
 * through func_SetEditState, which enables the editing actions and passes the reserved state to
 * the view and every panel. func_InicializeMode attaches the proxies and counters once the feeder
 * SQL model exists.
 */
#include "Mode_Cutting.h"

#include "Dialog_FeederToLine.h"
#include "Dialog_LineToFeeder.h"
#include "Dialog_SlabInfo.h"
#include "Dialog_StandingPrograms.h"
#include "KR_FeederChanges.h"
#include "KR_MessageBox.h"
#include "KR_Model_Feeder.h"
#include "KR_ProxyModel_Feeder.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "KR_Static.h"
#include "TQuenlow_Cutting.h"
#include "TQuenlow_FeederDialogs.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "Widget_CuttingLine.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QSqlDatabase>
#include <QToolBar>

namespace
{
// Name of this screen's own database connection, used by the clone, by func_UtilizeMode and by
// every KR_FeederChanges call.
const QString connectionName() { return QStringLiteral("MySQL_TovikQuenlow_Cutting"); }
// Icon text of the Edit action while the lock is not held. func_LockHeld compares against it, so
// every place that sets or tests this text must use this function.
const QString startEdit() { return QStringLiteral("Start Edit"); }

QLabel* func_Label(QWidget* pParent, const char* pName, const QString& pText)
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    return label;
}

// Sunken, centred panel of at least 100 px for the totals figures.
QLabel* func_Total(QWidget* pParent, const char* pName)
{
    QLabel* label = func_Label(pParent, pName, QString());
    label->setMinimumWidth(100);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An empty pStyle leaves the label's inherited style untouched.
QLabel* func_Counter(QWidget* pParent, const char* pName, const QString& pText, int pWidth, const QString& pStyle)
{
    QLabel* label = func_Label(pParent, pName, pText);
    label->setMinimumWidth(pWidth);
    label->setFrameShape(QFrame::StyledPanel);
    if (!pStyle.isEmpty())
        label->setStyleSheet(pStyle);
    return label;
}

// A settings list's first and last entries as numbers (0 when missing).
QPair<int, int> func_FirstLast(const QVariant& pValue)
{
    // A list of "3" and " 1" gives (3, 1). A single "4" gives (4, 4). Entries that are not
    // numbers, or an absent setting, give 0.
    const QStringList list = pValue.toStringList();
    if (list.isEmpty())
        return {0, 0};
    return {list.first().trimmed().toInt(), list.last().trimmed().toInt()};
}

// This module's QSettings from KR_Static, or null when none is registered. func_Setting then
// returns an invalid QVariant, which its callers read as empty text or 0.
QSettings* func_ModuleSettings()
{
    return KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr);
}

QVariant func_Setting(const QString& pKey)
{
    QSettings* settings = func_ModuleSettings();
    return settings ? settings->value(pKey) : QVariant();
}
} // namespace

// Builds the widget tree by hand: a scroll area holding the heap side (title, To Standing button,
// feeder table, counters, totals) and the lines frame that func_CreateLines fills later.
void Ui_Mode_Cutting::setupUi(QWidget* pForm)
{
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Cutting"));
    pForm->resize(900, 600);
    pForm->setWindowTitle(QStringLiteral("Form"));
    horizontalLayout = new QHBoxLayout(pForm);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(pForm);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    horizontalLayout->addWidget(scrollArea);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The screen's 900 x 600 minimum, within its own scroll area.
    scrollAreaWidgetContents->setMinimumSize(900, 600);
    var_MainLayout = new QHBoxLayout(scrollAreaWidgetContents);
    var_MainLayout->setObjectName(QStringLiteral("var_MainLayout"));

    frame_2 = new QFrame(scrollAreaWidgetContents);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    frame_2->setFrameShape(QFrame::StyledPanel);
    auto* side = new QVBoxLayout(frame_2);
    side->setSpacing(1);
    side->setContentsMargins(2, 2, 2, 2);
    var_Label_Title = func_Label(frame_2, "var_Label_Title", QStringLiteral("FEEDER - HEAP"));
    QFont bold = var_Label_Title->font();
    bold.setBold(true);
    var_Label_Title->setFont(bold);
    var_Label_Title->setAutoFillBackground(true);
    var_Label_Title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); background-color: rgb(255, 170, 0);"));
    var_Label_Title->setFrameShape(QFrame::Panel);
    var_Label_Title->setFrameShadow(QFrame::Raised);
    var_Label_Title->setAlignment(Qt::AlignCenter);
    var_Label_Title->setMinimumHeight(24);
    side->addWidget(var_Label_Title);

    auto* block = new QVBoxLayout();
    var_Frame_FeederButtons = new QFrame(frame_2);
    var_Frame_FeederButtons->setObjectName(QStringLiteral("var_Frame_FeederButtons"));
    var_Frame_FeederButtons->setFrameShape(QFrame::Panel);
    var_Frame_FeederButtons->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout(var_Frame_FeederButtons);
    buttons->setSpacing(2);
    buttons->setContentsMargins(2, 2, 2, 2);
    var_Button_ToStandings = new QPushButton(QIcon(QStringLiteral(":/Icons/Navigation/First_16x16.png")),
                                             QStringLiteral("To Standing"), var_Frame_FeederButtons);
    var_Button_ToStandings->setObjectName(QStringLiteral("var_Button_ToStandings"));
    // Disabled until the lock is held; func_SetReserved switches it with the reserved state.
    var_Button_ToStandings->setEnabled(false);
    var_Button_ToStandings->setCursor(Qt::PointingHandCursor);
    var_Button_ToStandings->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(var_Button_ToStandings);
    buttons->addStretch(1);
    block->addWidget(var_Frame_FeederButtons);

    var_TView_Feeder = new KR_FeederView(frame_2);
    var_TView_Feeder->setObjectName(QStringLiteral("var_TView_Feeder"));
    // No context menu until the lock is held; func_SetReserved then switches to a custom menu,
    // which slot_ContextMenuRequested serves.
    var_TView_Feeder->setContextMenuPolicy(Qt::NoContextMenu);
    var_TView_Feeder->setAutoScrollMargin(14);
    var_TView_Feeder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TView_Feeder->setSelectionMode(QAbstractItemView::ExtendedSelection);
    var_TView_Feeder->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_TView_Feeder->setIconSize(QSize(14, 14));
    var_TView_Feeder->setTextElideMode(Qt::ElideNone);
    // Sorting on: clicking a header sorts through the heap proxy's lessThan.
    var_TView_Feeder->setSortingEnabled(true);
    var_TView_Feeder->setWordWrap(false);
    block->addWidget(var_TView_Feeder, 1);

    frame_5 = new QFrame(frame_2);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setMinimumHeight(20);
    frame_5->setFrameShape(QFrame::Panel);
    frame_5->setFrameShadow(QFrame::Raised);
    auto* counters = new QHBoxLayout(frame_5);
    counters->setSpacing(2);
    counters->setContentsMargins(1, 1, 1, 1);
    // The counter texts here are placeholders; the constructor and slot_UpdateModel_Feeder replace
    // them.
    var_Selected_Qty = func_Counter(frame_5, "var_Selected_Qty", QStringLiteral("SELECTED:"), 90,
                                    QStringLiteral("color: rgb(0, 0, 255);"));
    var_Released_Qty = func_Counter(frame_5, "var_Released_Qty", QStringLiteral("RELEASED:"), 90,
                                    QStringLiteral("color: rgb(0, 172, 0);"));
    var_Blocked_Qty = func_Counter(frame_5, "var_Blocked_Qty", QStringLiteral("BLOCKED:"), 90,
                                   QStringLiteral("color: rgb(255, 0, 0);"));
    var_Program_HeapQty = func_Label(frame_5, "var_Program_HeapQty", QStringLiteral("Qty:"));
    var_Program_HeapQty->setMinimumWidth(60);
    var_Program_HeapQty->setFrameShape(QFrame::Panel);
    var_Program_HeapQty->setFrameShadow(QFrame::Sunken);
    counters->addWidget(var_Selected_Qty);
    counters->addWidget(var_Released_Qty);
    counters->addWidget(var_Blocked_Qty);
    counters->addStretch(1);
    counters->addWidget(var_Program_HeapQty);
    block->addWidget(frame_5);
    side->addLayout(block, 1);
    side->addSpacing(4);

    frame = new QFrame(frame_2);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* totals = new QHBoxLayout(frame);
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    label = func_Label(frame, "label", QStringLiteral("Qty in Feeder"));
    var_TotalQty_Feeder = func_Total(frame, "var_TotalQty_Feeder");
    label_2 = func_Label(frame, "label_2", QStringLiteral("Qty in Lines"));
    var_TotalQty_Lines = func_Total(frame, "var_TotalQty_Lines");
    line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    label_3 = func_Label(frame, "label_3", QStringLiteral("Total Qty"));
    var_TotalQty_Sum = func_Total(frame, "var_TotalQty_Sum");
    grid->addWidget(label, 0, 0);
    grid->addWidget(var_TotalQty_Feeder, 0, 1);
    grid->addWidget(label_2, 1, 0);
    grid->addWidget(var_TotalQty_Lines, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(label_3, 3, 0);
    grid->addWidget(var_TotalQty_Sum, 3, 1);
    totals->addLayout(grid);
    totals->addStretch(1);
    side->addWidget(frame);
    var_MainLayout->addWidget(frame_2);

    var_Frame_Lines = new QFrame(scrollAreaWidgetContents);
    var_Frame_Lines->setObjectName(QStringLiteral("var_Frame_Lines"));
    // Expanding, so the lines take the space the heap side leaves; func_CreateLines sets the split
    // between the two.
    var_Frame_Lines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    var_MainLayout->addWidget(var_Frame_Lines);
    scrollArea->setWidget(scrollAreaWidgetContents);
}

Mode_Cutting::Mode_Cutting(QObject* pParent)
    : KR_ModeBase(pParent),
      var_Delegate(this, false, 3)
{
    // Drops any leftover connection of this name, so the clone below does not clash with an old
    // one.
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
    // Clones the main connection without opening it. When the main connection is absent, no clone
    // is made.
    if (QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")))
        QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false), connectionName());
    // setupUi must come first, because func_CreateToolBar and func_CreateLines use the widgets and
    // layouts it creates.
    setupUi(this);
    func_CreateToolBar();
    func_CreateLines();
    // Beside the docks on a small screen the heap stands above the lines,
    // and the lines' columns one above the other; the lines are laid out
    // first, so that they count in the width the page needs side by side.
    QWidget* contents = scrollAreaWidgetContents;
    QFrame* lines = var_Frame_Lines;
    TQuenlow_NS::func_FlowPageColumns(scrollArea, var_MainLayout, [contents, lines](bool pStacked) {
        // The stacked layout drops the 900 px minimum width so the page can shrink to the scroll
        // area; side by side restores it. When no lines are configured, var_Frame_Lines has no
        // layout and only the width changes.
        contents->setMinimumWidth(pStacked ? 0 : 900);
        if (auto* columns = qobject_cast<QBoxLayout*>(lines->layout()))
            columns->setDirection(pStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    });
    // Counters show -1 until the first model update supplies real numbers.
    var_Program_HeapQty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("     Qty: %1"), -1));
    var_Selected_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("SELECTED: %1"), -1));
    var_Released_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("RELEASED: %1"), -1));
    var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral(" BLOCKED: %1"), -1));
    connect(var_Button_ToStandings, &QPushButton::clicked, this, &Mode_Cutting::slot_TrigAction_FeederToStand);
}

Mode_Cutting::~Mode_Cutting()
{
    // var_Delegate is a member, destroyed before the base class deletes the child view, so the
    // view must stop pointing at it first.
    var_TView_Feeder->setItemDelegateForColumn(1, nullptr);
    // Each registered panel that is still alive is scheduled for deletion. Entries whose panel is
    // already gone read as null and are skipped.
    for (const QPointer<Widget_CuttingLine>& panel : std::as_const(TQuenlow_NS::var_CuttingLineWidgets)) {
        if (panel)
            panel->deleteLater();
    }
    // The loop walks a copy, so changes to the shared dialog list while dialogs close cannot
    // disturb it.
    const auto dialogs = TQuenlow_NS::var_LineFeederDialogs;
    for (const QPointer<Dialog_LineToFeederToLine>& dialog : dialogs) {
        if (!dialog)
            continue;
        // Its end must not reach this screen any more.
        disconnect(dialog.data(), nullptr, this, nullptr);
        dialog->close();
    }
}

// The add lambda creates each toolbar action, sets its object name so func_Action can find it
// later, and connects it to its slot.
void Mode_Cutting::func_CreateToolBar()
{
    QToolBar* bar = func_GetToolBar();
    bar->setWindowTitle(QStringLiteral("Cutting ToolBar"));
    const auto add = [this, bar](const char* pName, const QString& pText, const QString& pIconText,
                                 const QString& pIcon, const QString& pTip, bool pEnabled, auto pSlot) {
        QAction* action = bar->addAction(QIcon(pIcon), pText);
        action->setObjectName(QLatin1String(pName));
        action->setIconText(pIconText);
        action->setToolTip(pTip);
        action->setEnabled(pEnabled);
        connect(action, &QAction::triggered, this, pSlot);
    };
    // Edit starts enabled with the startEdit() text. Standing Programs and To Lines start disabled
    // until func_SetEditState receives a held lock.
    add("Cutting_Action_Edit", QStringLiteral("Edit"), startEdit(), QStringLiteral(":/Icons/Play/Play_24x24.png"),
        QStringLiteral("Start/Stop Edit Feeder"), true, &Mode_Cutting::slot_TrigAction_Edit);
    add("Cutting_Action_SPrg", QStringLiteral("Standing_programs"), QStringLiteral("Standing Programs"),
        QStringLiteral(":/Icons/Upload/Upload_24x24.png"),
        QStringLiteral("Download files from 'Standing Programs' to Feeder"), false,
        &Mode_Cutting::slot_TrigAction_StandToFeeder);
    add("Cutting_Action_ToLines", QStringLiteral("To_Lines"), QStringLiteral("To Lines"),
        QStringLiteral(":/Icons/Download/Download_24x24.png"), QStringLiteral("Move all program to lines"), false,
        &Mode_Cutting::slot_TrigAction_ToLines);
    // The expanding spacer pushes the refresh and info actions to the far end of the toolbar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    add("Cutting_Action_Refresh_Feeder", QStringLiteral("Refresh_Feeder"), QStringLiteral("Refresh Feeder"),
        QStringLiteral(":/Icons/Refresh/Refresh_24x24.png"), QStringLiteral("Refresh Feeder"), true,
        &Mode_Cutting::slot_TrigAction_RefreshFeeder);
    add("Cutting_Action_Refresh_Dirs", QStringLiteral("Refresh_Dirs"), QStringLiteral("Refresh Lines"),
        QStringLiteral(":/Icons/Refresh/Refresh_24x24.png"), QStringLiteral("Refresh/Reconnect Cutting Lines Folders"),
        true, &Mode_Cutting::slot_TrigAction_RefreshDir);
    add("Cutting_Action_Info", QStringLiteral("Info"), QStringLiteral("Slab/Program Info"),
        QStringLiteral(":/Icons/Information/Information_24x24.png"), QStringLiteral("Slab/Program Info and Statistic"),
        true, &Mode_Cutting::slot_TrigAction_Info);
}

// Finds a toolbar action by its object name. It returns null when there is no toolbar or no match,
// which is why every caller checks.
QAction* Mode_Cutting::func_Action(const QString& pName) const
{
    QToolBar* bar = func_GetToolBar();
    return bar ? bar->findChild<QAction*>(pName) : nullptr;
}

// Reads the line count and layouts from settings and creates one panel per line, registered under
// its line id with its signals wired to this screen. Panels are then placed in columns by the
// first number of their Position and in rows by the last.
void Mode_Cutting::func_CreateLines()
{
    bool ok = false;
    // A count that does not parse counts as 0, so no panels are created.
    int count = func_Setting(QStringLiteral("MODE_CUTTING/Line_Qty")).toString().trimmed().toInt(&ok, 10);
    if (!ok)
        count = 0;
    const QPair<int, int> cutting = func_FirstLast(func_Setting(QStringLiteral("MODE_CUTTING/Cutting_Layout")));
    const QPair<int, int> lineLayout = func_FirstLast(func_Setting(QStringLiteral("MODE_CUTTING/Line_Layout")));
    auto* lines = new QHBoxLayout();
    // Stretch 0 is the heap side and stretch 1 the lines frame; Cutting_Layout "1, 3" gives the
    // lines three times the heap's share. The stretch is set even when there are no lines.
    var_MainLayout->setStretch(0, cutting.first);
    var_MainLayout->setStretch(1, cutting.second);
    if (count < 1) {
        // The layout was never given to a widget, so it is deleted here, and var_Frame_Lines stays
        // without a layout.
        delete lines;
        return;
    }
    QMap<int, QMap<int, QPointer<Widget_CuttingLine>>> grid;
    for (int n = 1; n <= count; ++n) {
        // Missing settings give an empty id, path and title, and position (0, 0).
        const QString id = func_Setting(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(n)).toString().trimmed();
        const QString path = func_Setting(QStringLiteral("MODE_CUTTING/Path/Line_%1").arg(n)).toString().trimmed();
        const QString title = func_Setting(QStringLiteral("MODE_CUTTING/Title/Line_%1").arg(n)).toString().trimmed();
        const QPair<int, int> position = func_FirstLast(func_Setting(QStringLiteral("MODE_CUTTING/Position/Line_%1").arg(n)));
        auto* panel = new Widget_CuttingLine(id, title, path, this);
        // Every panel gets the same column stretch, taken from Line_Layout.
        panel->func_SetColumnStretch(lineLayout.first, lineLayout.second);
        TQuenlow_NS::var_CuttingLineWidgets.insert(id, panel);
        connect(this, &Mode_Cutting::signal_ReconnectFolders_Lines, panel, &Widget_CuttingLine::slot_SetRootPath);
        connect(this, &Mode_Cutting::signal_LineFeedersToLines, panel, &Widget_CuttingLine::slot_LineFeederToLine);
        connect(panel, &Widget_CuttingLine::signal_FolderChanged, this, &Mode_Cutting::slot_LineFolderChanged);
        connect(panel, &Widget_CuttingLine::signal_Feeder_ChangeLine, this, &Mode_Cutting::slot_Feeder_ChangeLine);
        connect(panel, &Widget_CuttingLine::signal_Feeder_ChangeLocation, this,
                &Mode_Cutting::slot_Feeder_ChangeLocation);
        connect(panel, &Widget_CuttingLine::signal_Feeder_ChangeStatus, this, &Mode_Cutting::slot_Feeder_ChangeStatus);
        connect(panel, &Widget_CuttingLine::signal_MoveFiles_ToLine, this, &Mode_Cutting::slot_MoveFiles_FeederToLine);
        connect(panel, &Widget_CuttingLine::signal_MoveFiles_ToFeeder, this,
                &Mode_Cutting::slot_MoveFiles_LineToFeeder);
        // When two lines share a position, the earlier panel is hidden and deleted later, and the
        // later one keeps the cell. Its registry entry turns null once it is deleted, and the
        // loops over the registry skip it.
        QPointer<Widget_CuttingLine>& cell = grid[position.first][position.second];
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
        cell = panel;
    }
    // Columns and rows in their numeric order, whatever gaps the numbers have.
    for (auto column = grid.cbegin(); column != grid.cend(); ++column) {
        // Each column gets an equal stretch of 1, as does each panel within its column.
        auto* rows = new QVBoxLayout();
        lines->addLayout(rows, 1);
        for (auto row = column.value().cbegin(); row != column.value().cend(); ++row)
            rows->addWidget(row.value().data(), 1);
    }
    lines->setContentsMargins(0, 0, 0, 0);
    var_Frame_Lines->setLayout(lines);
}

// Feeder SQL model from the shared registry, or null if it is missing or of another type.
KR_SqlQueryModel_Feeder* Mode_Cutting::func_FeederModel() const
{
    return qobject_cast<KR_SqlQueryModel_Feeder*>(TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER));
}

// Counts selected rows through column 0, so a fully selected row counts once.
void Mode_Cutting::func_CountSelected()
{
    QItemSelectionModel* selection = var_TView_Feeder->selectionModel();
    var_Selected_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("SELECTED: %1"),
                                                            selection ? selection->selectedRows(0).size() : 0));
}

void Mode_Cutting::func_InicializeMode()
{
    KR_SqlQueryModel_Feeder* model = func_FeederModel();
    // Without the feeder model nothing is wired, and the table and panels stay empty.
    if (!model)
        return;
    // The heap table shows proxy 1, which the KR_SqlQueryModel_Feeder constructor filters to line
    // id "0".
    var_TView_Feeder->setModel(model->func_GetProxy(1));
    var_TView_Feeder->sortByColumn(0, Qt::AscendingOrder);
    var_TView_Feeder->setItemDelegateForColumn(1, &var_Delegate);
    // The line id column is hidden because every heap row shares the same line id.
    var_TView_Feeder->setColumnHidden(3, true);
    func_CountSelected();
    // Must follow setModel: the selection model belongs to the model just set, and another
    // setModel would replace it and lose this connection.
    if (QItemSelectionModel* selection = var_TView_Feeder->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this]() { func_CountSelected(); });
    for (auto it = TQuenlow_NS::var_CuttingLineWidgets.cbegin(); it != TQuenlow_NS::var_CuttingLineWidgets.cend(); ++it) {
        Widget_CuttingLine* panel = it.value();
        if (!panel)
            continue;
        // Each live panel gets its own proxy filtered on its line id; the proxy is a child of the
        // SQL model.
        panel->func_SetFeederModel(model->func_CreateLineProxy(it.key()));
        connect(model, &KR_SqlQueryModel::signal_UpdateModel, panel, &Widget_CuttingLine::slot_UpdateModel);
    }
    connect(model, &KR_SqlQueryModel::signal_UpdateModel, this, &Mode_Cutting::slot_UpdateModel_Feeder);
    // customContextMenuRequested fires only under the CustomContextMenu policy, which
    // func_SetReserved sets while the lock is held.
    connect(var_TView_Feeder, &QWidget::customContextMenuRequested, this, &Mode_Cutting::slot_ContextMenuRequested);
    // Panels reconnect their folders first, then a first update with pStarted false fills the
    // counters from the data already loaded.
    emit signal_ReconnectFolders_Lines();
    slot_UpdateModel_Feeder(false);
}

void Mode_Cutting::func_UtilizeMode()
{
    // The database handle is fetched without opening it, only to close it before the connection is
    // removed.
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::database(connectionName(), false).close();
    QSqlDatabase::removeDatabase(connectionName());
}

void Mode_Cutting::slot_ToolbarActionTriggered(QAction* pAction)
{
    // Each triggered toolbar action is disabled here. Its own answer path enables it again: the
    // refresh and folder answers, the reserve reply, the end of the Info dialog and
    // slot_TrigAction_ToLines.
    if (pAction)
        pAction->setEnabled(false);
}

// pFeeder is the heap's row count plus, for each live panel, the number of feeder rows with that
// panel's line id. pLines sums the panels' folder counts. For example, a heap of 5 and two lines
// with 2 and 3 rows give 10. Rows whose line id is neither "0" nor a live panel's are not counted.
void Mode_Cutting::func_CountTotals(qint64& pFeeder, qint64& pLines) const
{
    const KR_SqlQueryModel_Feeder* model = func_FeederModel();
    const QAbstractItemModel* heap = model ? model->func_GetProxy(1) : nullptr;
    pFeeder = heap ? heap->rowCount() : 0;
    pLines = 0;
    QHash<QString, qint64> perLine;
    if (model) {
        const KR_Model_Feeder* feeder = model->func_GetFeederModel();
        // Counts every row of the unfiltered item model, grouped by its line id text.
        for (int row = 0; row < feeder->rowCount(); ++row)
            ++perLine[feeder->index(row, KR_Model_Feeder::COLUMN_LINEID).data(Qt::DisplayRole).toString()];
    }
    for (auto it = TQuenlow_NS::var_CuttingLineWidgets.cbegin(); it != TQuenlow_NS::var_CuttingLineWidgets.cend(); ++it) {
        const Widget_CuttingLine* panel = it.value();
        if (!panel)
            continue;
        pFeeder += perLine.value(it.key());
        pLines += panel->var_FolderCount;
    }
}

void Mode_Cutting::slot_UpdateModel_Feeder(bool pStarted)
{
    QHeaderView* horizontal = var_TView_Feeder->horizontalHeader();
    // At load start the counters are blanked and the headers set to Fixed. At load end the columns
    // are sized to their contents once, then column 0 stretches.
    if (pStarted) {
        horizontal->setSectionResizeMode(QHeaderView::Fixed);
        var_TView_Feeder->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        var_Program_HeapQty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("Qty: %1"), -1));
        var_Released_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("RELEASED: %1"), -1));
        var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("BLOCKED: %1"), -1));
        var_TotalQty_Feeder->clear();
        var_TotalQty_Lines->clear();
        var_TotalQty_Sum->clear();
        return;
    }
    const KR_SqlQueryModel_Feeder* model = func_FeederModel();
    const QAbstractItemModel* heap = model ? model->func_GetProxy(1) : nullptr;
    const int rows = heap ? heap->rowCount() : 0;
    // The released and blocked counts cover only the heap proxy's rows.
    const TQuenlow_NS::FeederCounts counts = TQuenlow_NS::func_FeederCounts(heap);
    qint64 feeder = 0;
    qint64 lines = 0;
    func_CountTotals(feeder, lines);
    var_Program_HeapQty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("Qty: %1"), rows));
    var_Released_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("RELEASED: %1"), counts.var_Released));
    var_Blocked_Qty->setText(TQuenlow_NS::func_CounterText(QStringLiteral("BLOCKED: %1"), counts.var_Blocked));
    var_TotalQty_Feeder->setText(QString::number(feeder));
    var_TotalQty_Lines->setText(QString::number(lines));
    var_TotalQty_Sum->setText(QString::number(feeder + lines));
    var_TView_Feeder->resizeColumnsToContents();
    var_TView_Feeder->resizeRowsToContents();
    // setSectionResizeMode on section 0 needs at least one column to exist.
    if (horizontal->count() > 0)
        horizontal->setSectionResizeMode(0, QHeaderView::Stretch);
    // An open Standing Programs dialog refills itself on this signal, as connected in
    // slot_TrigAction_StandToFeeder.
    emit signal_FeederUpdated();
}

// A line's folder changed, so only the lines total and the sum change; the feeder box keeps its
// figure.
void Mode_Cutting::slot_LineFolderChanged()
{
    qint64 feeder = 0;
    qint64 lines = 0;
    func_CountTotals(feeder, lines);
    var_TotalQty_Lines->setText(QString::number(lines));
    var_TotalQty_Sum->setText(QString::number(feeder + lines));
}

void Mode_Cutting::slot_TrigAction_RefreshFeeder() { emit signal_FeederRefresh(); }

void Mode_Cutting::slot_TrigAction_RefreshDir()
{
    // The answer comes back through func_ReconnectFoldersAnswer, which enables Refresh Lines
    // again.
    emit signal_SendSocketData(TQuenlow_NS::RECONNECT_FOLDERS_LINES, QByteArray());
}

void Mode_Cutting::slot_TrigAction_Info()
{
    {
        Dialog_SlabInfo dialog(this, QStringList());
        dialog.exec();
    }
    if (QAction* action = func_Action(QStringLiteral("Cutting_Action_Info")))
        action->setEnabled(true);
}

void Mode_Cutting::func_CommandAnswer(int pCommand, QByteArray& pData)
{
    switch (pCommand) {
    case TQuenlow_NS::FEEDER_RESERVE: {
        // A reserve reply reads "code|name". split always returns at least one piece, so first and
        // last exist even without a '|'.
        const QList<QByteArray> fields = pData.split('|');
        bool ok = false;
        // A code that does not parse counts as 0, the released case.
        int code = fields.first().trimmed().toInt(&ok, 10);
        if (!ok)
            code = 0;
        // 0 means the lock is released: editing turns off and a feeder refresh is requested. 1
        // means the lock is now held by this screen.
        if (code == 0) {
            func_SetEditState(false);
            emit signal_SendSocketData(TQuenlow_NS::FEEDER_REFRESH, QByteArray());
        } else if (code == 1) {
            func_SetEditState(true);
        } else if (code == -1) {
            // Someone else holds the lock: this screen does not hold it,
            // whether it was asking for it or giving it back.
            const bool wasHeld = func_LockHeld();
            KR_MessageBox::func_Warning(this, QStringLiteral("Feeder Reservation"),
                                        QStringLiteral("'EDIT FEEDER' in use by %1. Try later.")
                                            .arg(QString::fromUtf8(fields.last())));
            if (wasHeld)
                func_SetEditState(false);
        } else {
            // Any other code warns and clears the reserved state of the view and panels, leaving
            // the Edit action's text and the toolbar actions as they were.
            KR_MessageBox::func_Warning(this, QStringLiteral("Feeder Reservation"),
                                        QStringLiteral("System Semaphore Error"));
            func_SetReserved(false);
        }
        // Edit is enabled again after every reserve reply, whatever its code.
        if (QAction* edit = func_Action(QStringLiteral("Cutting_Action_Edit")))
            edit->setEnabled(true);
        break;
    }
    case TQuenlow_NS::FEEDER_FEED_TO_LINE:
    // Both move directions forward their progress data to func_MoveFilesProgress.
    case TQuenlow_NS::FEEDER_LINE_TO_FEED: TQuenlow_NS::func_MoveFilesProgress(pData); break;
    case TQuenlow_NS::FEEDER_REFRESH:
        if (QAction* refresh = func_Action(QStringLiteral("Cutting_Action_Refresh_Feeder")))
            refresh->setEnabled(true);
        break;
    default: break;
    }
}

// The lock state lives only in the Edit action's icon text. Any text other than startEdit() means
// held, and a missing action means not held.
bool Mode_Cutting::func_LockHeld() const
{
    const QAction* edit = func_Action(QStringLiteral("Cutting_Action_Edit"));
    return edit && edit->iconText() != startEdit();
}

void Mode_Cutting::func_SetEditState(bool pHeld)
{
    if (QAction* edit = func_Action(QStringLiteral("Cutting_Action_Edit"))) {
        edit->setIconText(pHeld ? QStringLiteral("Stop Edit") : startEdit());
        edit->setIcon(QIcon(pHeld ? QStringLiteral(":/Icons/Stop/Stop_24x24.png")
                                  : QStringLiteral(":/Icons/Play/Play_24x24.png")));
    }
    if (QAction* standing = func_Action(QStringLiteral("Cutting_Action_SPrg")))
        standing->setEnabled(pHeld);
    if (QAction* toLines = func_Action(QStringLiteral("Cutting_Action_ToLines")))
        toLines->setEnabled(pHeld && TQuenlow_NS::var_LineFeederDialogs.isEmpty());
    func_SetReserved(pHeld);
}

void Mode_Cutting::func_ReconnectingServer()
{
    // The server gave the lock back when the old connection ended.
    func_SetEditState(false);
    if (QAction* edit = func_Action(QStringLiteral("Cutting_Action_Edit")))
        edit->setEnabled(true);
    // Each open move dialog is told its answers are lost; the loop walks a copy of the list.
    const auto dialogs = TQuenlow_NS::var_LineFeederDialogs;
    for (const QPointer<Dialog_LineToFeederToLine>& dialog : dialogs) {
        if (dialog)
            dialog->func_AnswersLost();
    }
}

void Mode_Cutting::func_ReconnectFoldersAnswer(int pCommand, QByteArray& pData)
{
    Q_UNUSED(pData)
    if (pCommand != TQuenlow_NS::RECONNECT_FOLDERS_ALL && pCommand != TQuenlow_NS::RECONNECT_FOLDERS_LINES)
        return;
    // The network disk is mounted before the panels are told to reconnect their folders.
    TQuenlow_NS::func_MountNetworkDisk();
    emit signal_ReconnectFolders_Lines();
    if (QAction* dirs = func_Action(QStringLiteral("Cutting_Action_Refresh_Dirs")))
        dirs->setEnabled(true);
}

void Mode_Cutting::slot_TrigAction_Edit()
{
    // Sends "0" to give the lock back when it is held and "1" to ask for it otherwise; the reply
    // arrives in func_CommandAnswer.
    emit signal_SendSocketData(TQuenlow_NS::FEEDER_RESERVE, func_LockHeld() ? QByteArray("0") : QByteArray("1"));
}

// Applies the reserved state to the To Standing button, the heap's context menu policy, the heap
// view's style and every live panel.
void Mode_Cutting::func_SetReserved(bool pReserved)
{
    var_Button_ToStandings->setEnabled(pReserved);
    var_TView_Feeder->setContextMenuPolicy(pReserved ? Qt::CustomContextMenu : Qt::NoContextMenu);
    var_TView_Feeder->func_SetReserved(pReserved);
    for (auto it = TQuenlow_NS::var_CuttingLineWidgets.cbegin(); it != TQuenlow_NS::var_CuttingLineWidgets.cend(); ++it) {
        if (Widget_CuttingLine* panel = it.value())
            panel->func_SetReserved(pReserved);
    }
}

void Mode_Cutting::slot_TrigAction_ToLines()
{
    // Re-enabled at once; a move dialog, once shown, disables it again until the last move dialog
    // is destroyed.
    if (QAction* toLines = func_Action(QStringLiteral("Cutting_Action_ToLines")))
        toLines->setEnabled(true);
    emit signal_LineFeedersToLines();
}

void Mode_Cutting::slot_MoveFiles_FeederToLine(QStringList pList, QString pLine)
{
    func_MoveFiles(pList, pLine, TQuenlow_NS::FEEDER_FEED_TO_LINE);
}

void Mode_Cutting::slot_MoveFiles_LineToFeeder(QStringList pList, QString pLine)
{
    func_MoveFiles(pList, pLine, TQuenlow_NS::FEEDER_LINE_TO_FEED);
}

// An empty list does nothing. Otherwise it builds a request with a new id, opens the matching
// dialog and registers it under that id. The request is sent once the dialog is shown; when a
// dialog is destroyed and none are left, To Lines and Refresh Feeder are restored and the feeder
// is refreshed.
void Mode_Cutting::func_MoveFiles(const QStringList& pList, const QString& pLine, int pCommand)
{
    if (pList.isEmpty())
        return;
    // QPointer, so the lambdas below see null instead of a dangling pointer if an action is
    // deleted first.
    QPointer<QAction> toLines = func_Action(QStringLiteral("Cutting_Action_ToLines"));
    QPointer<QAction> refresh = func_Action(QStringLiteral("Cutting_Action_Refresh_Feeder"));
    const QString requestId = TQuenlow_NS::func_NewRequestId();
    const QByteArray request = TQuenlow_NS::func_FeederMoveRequest(requestId, pLine, pList);
    Dialog_LineToFeederToLine* dialog = nullptr;
    if (pCommand == TQuenlow_NS::FEEDER_FEED_TO_LINE)
        dialog = new Dialog_FeederToLine(pLine, pList, this);
    else
        dialog = new Dialog_LineToFeeder(pLine, pList, this);
    TQuenlow_NS::func_RegisterFeederDialog(dialog, requestId);
    // Runs each time a dialog is destroyed, but acts only when var_LineFeederDialogs is empty at
    // that point.
    connect(dialog, &QObject::destroyed, this, [this, toLines, refresh]() {
        if (!toLines || !TQuenlow_NS::var_LineFeederDialogs.isEmpty())
            return;
        // To Lines comes back only if the lock is still held.
        toLines->setEnabled(func_LockHeld());
        if (refresh)
            refresh->setEnabled(true);
        emit signal_FeederRefresh();
    });
    QPointer<Dialog_LineToFeederToLine> guarded(dialog);
    connect(dialog, &Dialog_LineToFeederToLine::signal_DialogIsShown, this,
            [this, guarded, toLines, refresh, request, pCommand]() {
                if (!guarded)
                    return;
                // Disconnecting first makes the request go out once, even if the dialog is shown
                // again.
                disconnect(guarded.data(), &Dialog_LineToFeederToLine::signal_DialogIsShown, nullptr, nullptr);
                emit signal_SendSocketData(pCommand, request);
                if (toLines)
                    toLines->setEnabled(false);
                if (refresh)
                    refresh->setEnabled(false);
                guarded->setFocus();
            });
    // Showing the dialog emits signal_DialogIsShown, which sends the request.
    dialog->showNormal();
}

void Mode_Cutting::func_ReportChange(const QString& pTitle, bool pOpened, bool pOk, const QString& pError)
{
    // A connection that did not open gives only the warning, with no refresh.
    if (!pOpened) {
        KR_MessageBox::func_Warning(this, pTitle, pError);
        return;
    }
    if (!pOk)
        KR_MessageBox::func_Warning(this, pTitle, pError);
    // Programs before a failed call did change: the feeder is reloaded after
    // a failure in the middle of a series too.
    emit signal_FeederRefresh();
}

void Mode_Cutting::slot_Feeder_ChangeLocation(QStringList pList, int pNewLocation, int pOldLocation)
{
    // Every change runs on this screen's own connection name.
    const KR_FeederChanges::Result result
        = KR_FeederChanges::func_ChangeLocation(connectionName(), pList, pNewLocation, pOldLocation);
    func_ReportChange(QStringLiteral("FEEDER - Change Location"), result.var_Opened, result.var_Ok, result.var_Error);
}

void Mode_Cutting::slot_Feeder_ChangeStatus(QStringList pList, QString pNewStatus)
{
    const KR_FeederChanges::Result result = KR_FeederChanges::func_ChangeStatus(connectionName(), pList, pNewStatus);
    func_ReportChange(QStringLiteral("FEEDER - Change Status"), result.var_Opened, result.var_Ok, result.var_Error);
}

void Mode_Cutting::slot_Feeder_ChangeLine(QStringList pList, QString pNewLine)
{
    const KR_FeederChanges::Result result = KR_FeederChanges::func_ChangeLine(connectionName(), pList, pNewLine);
    func_ReportChange(QStringLiteral("FEEDER - Change Line"), result.var_Opened, result.var_Ok, result.var_Error);
}

// Builds the heap's context menu from the current selection, split into all, released and blocked
// programs. Every action is a child of this screen, and slot_ContextMenuRequested deletes them
// after the menu closes. No selection gives an empty list and no menu.
QList<QAction*> Mode_Cutting::func_HeapMenuActions()
{
    const TQuenlow_NS::FeederSelection selection = TQuenlow_NS::func_FeederSelection(var_TView_Feeder->selectionModel());
    const QStringList& all = selection.var_All;
    const QStringList& released = selection.var_Released;
    const QStringList& blocked = selection.var_Blocked;
    QList<QAction*> actions;
    const auto section = [this](const QString& pText) {
        auto* action = new QAction(pText, this);
        action->setSeparator(true);
        return action;
    };
    if (!all.isEmpty()) {
        auto* info = new QAction(QIcon(QStringLiteral(":/Icons/Information/Information_16x16.png")),
                                 QStringLiteral("Info"), this);
        // The lambda captures the list by value, so Info shows the selection as it was when the
        // menu opened; the dialog has no parent.
        connect(info, &QAction::triggered, this, [all]() {
            Dialog_SlabInfo dialog(nullptr, all);
            dialog.exec();
        });
        actions << info << section(QStringLiteral("Change STATUS to:"));
        auto* statusGroup = TQuenlow_NS::func_FeederStatusActions(this, info, released, blocked, actions);
        // RELEASED is applied to the blocked programs and BLOCKED to the released ones, so rows
        // already in the target status are not sent again.
        connect(statusGroup, &QActionGroup::triggered, this, [this, released, blocked](QAction* pAction) {
            if (pAction->text() == QLatin1String("RELEASED"))
                slot_Feeder_ChangeStatus(blocked, QStringLiteral("RELEASED"));
            else if (pAction->text() == QLatin1String("BLOCKED"))
                slot_Feeder_ChangeStatus(released, QStringLiteral("BLOCKED"));
        });
        actions << section(QStringLiteral("Change Location to:"));
        // The group is a child of info, so it is deleted together with info.
        auto* lineGroup = new QActionGroup(info);
        lineGroup->setExclusive(true);
        TQuenlow_NS::func_FeederLineActions(this, lineGroup, nullptr, actions);
        connect(lineGroup, &QActionGroup::triggered, this,
                [this, all](QAction* pAction) { slot_Feeder_ChangeLine(all, pAction->data().toString()); });
    }
    // Only released programs can be moved to Standing Programs.
    if (!released.isEmpty()) {
        actions << section(QStringLiteral("Move Programs into:"));
        auto* standing = new QAction(QIcon(QStringLiteral(":/Icons/Favorites/Favorites_16x16.png")),
                                     QStringLiteral("Standing Programs"), this);
        connect(standing, &QAction::triggered, this, [this, released]() {
            slot_Feeder_ChangeLocation(released, TQuenlow_NS::LOCATION_STANDING, TQuenlow_NS::LOCATION_FEEDER);
        });
        actions << standing;
    }
    return actions;
}

void Mode_Cutting::slot_ContextMenuRequested(const QPoint& pPoint)
{
    const QList<QAction*> actions = func_HeapMenuActions();
    if (actions.isEmpty())
        return;
    // The static QMenu::exec blocks until the menu closes. The actions are deleted only
    // afterwards, and their groups go with info.
    QMenu::exec(actions, var_TView_Feeder->viewport()->mapToGlobal(pPoint));
    for (QAction* action : actions)
        action->deleteLater();
}

void Mode_Cutting::slot_TrigAction_FeederToStand()
{
    // Disabled while the change runs, because the change may open a warning box with its own event
    // loop.
    var_Button_ToStandings->setEnabled(false);
    QStringList list;
    // Takes every released row of the heap view's proxy, selected or not, reading status and
    // reference through UserRole.
    if (const QAbstractItemModel* heap = var_TView_Feeder->model()) {
        for (int row = 0; row < heap->rowCount(); ++row) {
            if (heap->index(row, 1).data(Qt::UserRole).toInt() == TQuenlow_NS::FEEDER_RELEASED)
                list.append(heap->index(row, 0).data(Qt::UserRole).toString());
        }
    }
    slot_Feeder_ChangeLocation(TQuenlow_NS::func_CleanSorted(list), TQuenlow_NS::LOCATION_STANDING,
                               TQuenlow_NS::LOCATION_FEEDER);
    var_Button_ToStandings->setEnabled(true);
}

void Mode_Cutting::slot_TrigAction_StandToFeeder()
{
    {
        // The dialog is scoped, so its connection to signal_FeederUpdated ends with it. Programs
        // it sends move from standing back into the feeder.
        Dialog_StandingPrograms dialog(this);
        connect(&dialog, &Dialog_StandingPrograms::signal_MoveStdPrograms, this, [this](QStringList pList) {
            slot_Feeder_ChangeLocation(pList, TQuenlow_NS::LOCATION_FEEDER, TQuenlow_NS::LOCATION_STANDING);
        });
        connect(this, &Mode_Cutting::signal_FeederUpdated, &dialog, &Dialog_StandingPrograms::slot_FillModel);
        dialog.exec();
    }
    // Standing Programs is enabled again only if the lock is still held.
    if (QAction* standing = func_Action(QStringLiteral("Cutting_Action_SPrg")))
        standing->setEnabled(func_LockHeld());
}
