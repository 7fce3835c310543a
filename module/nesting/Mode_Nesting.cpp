/*
 * Runs the nesting page. It owns the part, upstand-group, strip, extra-upstand and stock models
 * and binds them, mostly through proxies, to the page's tables. It also chains the toolbar steps
 * (analysis, CSV, EST, slab, ZPL, save) through a bit register kept by KR_ToolBar_CTRL. Parts come
 * in through func_ReservationAnswer, which reads each accepted part's drawing path and database
 * row and merges them into the nesting model. func_CreateStripLists then rebuilds the upstand
 * groups, strips and extra upstands from that model. Every removal (delete, clear, 'NOT NESTED'
 * assignment) hands the removed parts to slot_TryReserveOrders with load false, which sends them
 * to the server with flag 0. All queries go through a connection cloned for this page and removed
 * in func_UtilizeMode.
 */
#include "Mode_Nesting.h"

#include "Dialog_DxfInfo.h"
#include "Dialog_NestingFinished.h"
#include "Dialog_NestingReservation.h"
#include "Dialog_StockProduction_Include.h"
#include "KR_CIconDelegate.h"
#include "KR_FileRequests.h"
#include "KR_ItemDelegate_Rect.h"
#include "KR_MessageBox.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_NestingPart.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_ModuleSettings.h"
#include "KR_NestingItem_Added.h"
#include "KR_Nesting_4AxesList.h"
#include "KR_Nesting_Analysis.h"
#include "KR_Nesting_Est.h"
#include "KR_Nesting_ImportCsv.h"
#include "KR_Nesting_StockRows.h"
#include "Dialog_AddExtraUpstand.h"
#include "KR_PathItemDelegate.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_ProxyModel_Strips.h"
#include "KR_ProxyModel_Upstands.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_StatusLine.h"
#include "KR_ToolBar_CTRL.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QSet>
#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

namespace
{
const QString kModuleName = QStringLiteral("TovikQuenlow");

// A null or invalid date prints as 00-00-0000, so the texts built from it keep the dd-MM-yyyy
// shape.
QString dateText(const QDate& pDate)
{
    return pDate.isValid() ? pDate.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
}

QString iniText(const QString& pKey) { return KR_ModuleSettings::func_IniValue(pKey).toString(); }

bool sqlFlag(const QString& pKey) { return TQuenlow_NS::func_SqlSetting(pKey).toBool(); }

// The first operator[] creates the date level and the second the order level when they are
// missing. A part already under that order is not added again, so adding A, B, A gives [A, B].
void addPart(Nesting::KR_MAP_MANIFESTS& pMap, const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    QStringList& parts = pMap[pDate][pOrder];
    if (!parts.contains(pPart))
        parts.append(pPart);
}

// The members of the delete family.
enum DeleteMember
{
    // Each member is an index into deleteTexts, titles, questions and deleteSlots. A new member
    // must take the same place in all four arrays.
    DELETE_MANIFEST,
    DELETE_ORDER,
    DELETE_PART,
    DELETE_TYPE,
    DELETE_COLOUR,
    DELETE_SKU,
    DELETE_THICK
};
} // namespace

Mode_Nesting::Mode_Nesting(QObject* parent)
    : KR_ModeBase(parent),
      var_Model_Nesting(new KR_Model_Nesting(this)),
      var_Model_Upstands(new KR_Model_Upstands(this)),
      var_Model_Strips(new KR_Model_Strips(this)),
      var_Model_ExtraUpstands(new KR_Model_ExtraUpstands(this)),
      var_Model_StockProducts(new KR_Model_StockProducts(this)),
      var_Delegate_PathProduction(new Nesting::KR_PathItemDelegate(this)),
      var_Delegate_PathStock(new Nesting::KR_PathItemDelegate(this)),
      var_Delegate_Icon(new Nesting::KR_CIconDelegate(this)),
      var_Delegate_Rect(new KR_ItemDelegate_Rect(this, true, 3)),
      var_FileWatcher(new QFileSystemWatcher(this)),
      var_ToolBarCtrl(new KR_ToolBar_CTRL(this, BIT_COUNT))
{
    // A connection of this name left by an earlier page is dropped first. The page then gets a
    // fresh clone of the shared MySQL connection, which is fetched with open false and not opened
    // here.
    if (QSqlDatabase::contains(func_ConnectionName()))
        QSqlDatabase::removeDatabase(func_ConnectionName());
    QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false),
                                func_ConnectionName());

    // The widgets that the connections below name exist only once setupUi has run.
    setupUi(this);
    func_CreateToolBar();
    // Beside the docks on a small screen the lists stand above the strips
    // and slabs; their 600-pixel minimum is kept for the columns side by side.
    TQuenlow_NS::func_FlowPageColumns(scrollArea, qobject_cast<QBoxLayout*>(scrollAreaWidgetContents->layout()),
                                      [this](bool pStacked) {
                                          for (QTableView* view : {var_TableView_NonStdUpstands, var_TableView_Slabs})
                                              view->setMinimumWidth(pStacked ? 0 : 600);
                                      });

    connect(var_TabWidget, SIGNAL(currentChanged(int)), this, SLOT(slot_TabWidget_ChangedTab(int)));
    connect(var_TableView_ProductionList, &QTableView::doubleClicked, this,
            &Mode_Nesting::slot_TableView_Prod_DoubleClicked);
    connect(var_TableView_StockProduction, &QTableView::doubleClicked, this,
            &Mode_Nesting::slot_TableView_Stock_DoubleClicked);
    // One update signal of the nesting model reaches four views. The three part lists show that
    // one model through its proxies, and the slab list is filtered by the SKUs those lists use.
    connect(var_Model_Nesting, &KR_Model_Nesting::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_Production);
    connect(var_Model_Nesting, &KR_Model_Nesting::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_StdUpstand);
    connect(var_Model_Nesting, &KR_Model_Nesting::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_NonStdUpstands);
    connect(var_Model_Nesting, &KR_Model_Nesting::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_SlabStock);
    // The upstand model's signal drives both group views and both strip views.
    // func_CreateStripLists fills groups and strips in one pass and brackets only the upstand
    // model with this signal.
    connect(var_Model_Upstands, &KR_Model_Upstands::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_GroupsStd);
    connect(var_Model_Upstands, &KR_Model_Upstands::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_GroupsNonStd);
    connect(var_Model_Upstands, &KR_Model_Upstands::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_StripsStd);
    connect(var_Model_Upstands, &KR_Model_Upstands::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_StripsNonStd);
    // Extra upstands add SKUs of their own, so the slab list is refiltered when they change.
    connect(var_Model_ExtraUpstands, &KR_Model_ExtraUpstands::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_ExtraUpstands);
    connect(var_Model_ExtraUpstands, &KR_Model_ExtraUpstands::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_SlabStock);
    connect(var_IncludeStdUpstands, &QCheckBox::toggled, this, &Mode_Nesting::slot_Checked_InclStrips_StdUpstands);
    connect(var_IncludeNonStdUpstands, &QCheckBox::toggled, this,
            &Mode_Nesting::slot_Checked_InclStrips_NonStdUpstands);
    connect(var_IncludeExtraUpstands, &QCheckBox::toggled, this, &Mode_Nesting::slot_Checked_InclStrips_ExtraUpstands);
    connect(var_TableView_ProductionList, &QWidget::customContextMenuRequested, this,
            &Mode_Nesting::slot_CMenu_Production);
    connect(var_TableView_StdUpstands, &QWidget::customContextMenuRequested, this, &Mode_Nesting::slot_CMenu_StdUpstand);
    connect(var_TableView_NonStdUpstands, &QWidget::customContextMenuRequested, this,
            &Mode_Nesting::slot_CMenu_NonStdUpstands);
    connect(var_TableView_Groups_Std, &QWidget::customContextMenuRequested, this,
            &Mode_Nesting::slot_CMenu_StripGroups_Std);
    connect(var_TableView_Groups_NonStd, &QWidget::customContextMenuRequested, this,
            &Mode_Nesting::slot_CMenu_StripGroups_Non);
    connect(var_TableView_Strips_Std, &QWidget::customContextMenuRequested, this, &Mode_Nesting::slot_CMenu_Strips_Std);
    connect(var_TableView_Strips_NonStd, &QWidget::customContextMenuRequested, this,
            &Mode_Nesting::slot_CMenu_Strips_Non);
    // Stock parts change the used SKUs too, hence the second connection to the slab list.
    connect(var_Model_StockProducts, &KR_Model_StockProducts::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_StockProduction);
    connect(var_Model_StockProducts, &KR_Model_StockProducts::signal_UpdateModel, this,
            &Mode_Nesting::slot_UpdateModel_SlabStock);
    // Queued even within one thread, so slot_4AxesPartList runs from the event loop after the
    // emitting call has returned.
    connect(this, &Mode_Nesting::signal_4AxesPartList, this, &Mode_Nesting::slot_4AxesPartList, Qt::QueuedConnection);
    var_4AxesList = new KR_Nesting_4AxesList(this, var_FileWatcher);
    // The list object's signal is forwarded to this page's own signal, so its delivery takes the
    // queued path set up just above.
    connect(var_4AxesList, &KR_Nesting_4AxesList::signal_4AxesPartList, this, &Mode_Nesting::signal_4AxesPartList);

    // Moving to tab 1 and back makes currentChanged fire for tab 0, which is already current after
    // setupUi, so its check icon is set from the start.
    var_TabWidget->setCurrentIndex(1);
    var_TabWidget->setCurrentIndex(0);
}

Mode_Nesting::~Mode_Nesting()
{
    // The dialog, a child, goes after this part of the page: its end must
    // not reach the page any more.
    if (var_Dialog_Finished)
        disconnect(var_Dialog_Finished, nullptr, this, nullptr);
    // The reservation dialog is deleted from the event loop later rather than inside this
    // destructor.
    if (var_Dialog_Reservation)
        var_Dialog_Reservation->deleteLater();
    // The delete actions were made without a parent, so nothing else deletes them.
    qDeleteAll(var_DeleteActions);
    var_DeleteActions.clear();
    // Drops the icons that func_InicializeMode handed to KR_Item_Added.
    Nesting::KR_Item_Added::func_DropIcons();
}

QString Mode_Nesting::func_ConnectionName() { return QStringLiteral("MySQL_TovikQuenlow_Nesting"); }

void Mode_Nesting::slot_ToolbarActionTriggered(QAction* pAction) { Q_UNUSED(pAction) }

QAction* Mode_Nesting::func_GetAction(const QString& pObjectName) const
{
    // Gives null when there is no toolbar or when no action carries that object name.
    return var_ToolBar ? var_ToolBar->findChild<QAction*>(pObjectName) : nullptr;
}

void Mode_Nesting::func_ShowStatus(const QString& pText)
{
    // The text is kept so that func_ClearStatus can tell whether the bar still shows this page's
    // message. A page outside a QMainWindow only keeps it.
    var_StatusText = pText;
    if (auto* window = qobject_cast<QMainWindow*>(this->window()))
        window->statusBar()->showMessage(pText);
}

void Mode_Nesting::func_ClearStatus()
{
    // The field is emptied before any check, so a second call finds nothing to clear, even when
    // the window is gone.
    const QString shown = var_StatusText;
    var_StatusText.clear();
    auto* window = qobject_cast<QMainWindow*>(this->window());
    if (shown.isEmpty() || !window)
        return;
    // Only where the bar still says this page's message: the bar's own
    // message room, or the line the office window shows messages in.
    QStatusBar* bar = window->statusBar();
    if (bar->currentMessage() == shown)
        bar->clearMessage();
    // Office-style status lines are cleared only where they show exactly the text this page set.
    for (KR_StatusLine* line : bar->findChildren<KR_StatusLine*>()) {
        if (line->text() == shown)
            line->func_SetText(QString());
    }
}

// ------------------------------------------------------------------ toolbar

void Mode_Nesting::func_CreateToolBar()
{
    // Builds the toolbar from the table below, puts the delete menu button between Session and
    // Open, wires each action to its slot and registers the step chain with var_ToolBarCtrl.
    QToolBar* bar = func_GetToolBar();
    auto* deleteButton = new QToolButton(this);
    deleteButton->setObjectName(QStringLiteral("Manifest_Button_Delete"));
    const QIcon deleteIcon(QStringLiteral(":/Icons/Delete/Delete_24x24.png"));
    const QStringList deleteTexts{QStringLiteral("Delete Manifest(s)"), QStringLiteral("Delete Order(s)"),
                                  QStringLiteral("Delete Part(s)"),     QStringLiteral("Delete Type(s)"),
                                  QStringLiteral("Delete Colour(s)"),   QStringLiteral("Delete SKU(s)"),
                                  QStringLiteral("Delete Thickness(es)")};
    // Seven texts give seven actions in DeleteMember order; var_DeleteActions owns them.
    for (const QString& text : deleteTexts)
        var_DeleteActions.append(new QAction(deleteIcon, text, nullptr));
    // The spacer has no parent until insertWidget hands it to the toolbar.
    auto* spacer = new QWidget();

    struct ActionRow
    {
        const char* text;
        const char* name;
        const char* iconText;
        const char* tip;
        const char* icon;
    };
    // Each row gives text, object name, icon text, tool tip and icon. The object name is the key
    // for the actions map, func_GetAction and the step patterns, so a renamed row must be renamed
    // there too.
    const ActionRow rows[] = {
        {"Session", "Manifest_Action_Session", "Session", "Restore Session", ":/Nesting/Icons/Folder/Folder_24x24.png"},
        {"OpenOrder", "Manifest_Action_Open", "Open Order", "Open Order", ":/Icons/Presentation/Presentation_24x24.png"},
        {"Analize", "Manifest_Action_Analize", "Analize", "Load DXF files and Analize Data",
         ":/Icons/Calculator/calculator_24x24.png"},
        {"CreateCSV", "Manifest_Action_CSV", "Create CSV", "Create Import CSV", ":/Icons/BurnDisk/BurnDisk_24x24.png"},
        {"NestedParts", "Manifest_Action_EST", "EST", "Resort Nested Parts", ":/Nesting/Icons/Upload/Upload_24x24.png"},
        {"Slab", "Manifest_Action_Slab", "SLAB", "Analyze nested slabs. Assign parts with slabs",
         ":/Icons/Search/Search_24x24.png"},
        {"Label", "Manifest_Action_ZPL", "ZPL", "Modify Parts Labels", ":/Icons/Label/Label_24x24.png"},
        {"SaveDB", "Manifest_Action_Save", "Save DBase", "Save and Clear Nesting Data in Database",
         ":/Icons/Save/Save_24x24.png"},
        {"Finished", "Manifest_Action_Finished", "Local -> LAN", "Move all nesting files from local folder to LAN",
         ":/Icons/Cloud/Download_24x24.png"},
        {"Clear", "Manifest_Action_Clear", "Clear Nesting", "Clear Nesting and Start New Session",
         ":/Nesting/Icons/Recycle_Bin.png"},
        {"StockProduction", "Manifest_Action_Stock", "Stock Production",
         "Include Stock Production part(s)\ninto the Nesting", ":/Nesting/Icons/Form/Form_32x32.png"},
        {"Cancel Slabs", "Manifest_Action_Cancel", "Cancel Slabs", "Cancel Slabs", ":/Icons/Cancel/Cancel_16x16.png"},
    };
    QMap<QString, QAction*> actions;
    for (const ActionRow& row : rows) {
        // Each action is appended, so the toolbar keeps the table's order before the inserts
        // below.
        QAction* action = bar->addAction(QIcon(QLatin1String(row.icon)), QLatin1String(row.text));
        action->setObjectName(QLatin1String(row.name));
        action->setIconText(QLatin1String(row.iconText));
        action->setToolTip(QLatin1String(row.tip));
        actions.insert(QLatin1String(row.name), action);
    }

    deleteButton->setText(QStringLiteral("Delete"));
    deleteButton->setIcon(deleteIcon);
    deleteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // InstantPopup opens the delete menu on any click; the button has no default action of its
    // own.
    deleteButton->setPopupMode(QToolButton::InstantPopup);
    for (QAction* action : std::as_const(var_DeleteActions))
        deleteButton->addAction(action);

    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QAction* open = actions.value(QStringLiteral("Manifest_Action_Open"));
    // The expanding spacer goes before Clear, so Clear and the actions after it sit at the far end
    // of a horizontal bar.
    bar->insertWidget(actions.value(QStringLiteral("Manifest_Action_Clear")), spacer);
    // Separator, delete button and separator are each inserted before Open, so the bar reads
    // Session | Delete | Open.
    bar->insertSeparator(open);
    bar->insertWidget(open, deleteButton);
    bar->insertSeparator(open);
    bar->insertSeparator(actions.value(QStringLiteral("Manifest_Action_Analize")));
    bar->insertSeparator(actions.value(QStringLiteral("Manifest_Action_Finished")));
    bar->setWindowTitle(QStringLiteral("Nesting ToolBar"));

    // The bar says what the page's last step did: every step the user starts
    // from the page (here, in its menus and with its buttons) takes the
    // message of the one before it away, and says its own only when it has run.
    for (QAction* action : std::as_const(actions))
        connect(action, &QAction::triggered, this, &Mode_Nesting::func_ClearStatus);
    for (QAction* action : std::as_const(var_DeleteActions))
        connect(action, &QAction::triggered, this, &Mode_Nesting::func_ClearStatus);
    // A name missing from the table gives a null action, and Qt then refuses the connection at run
    // time with a warning. These names must match the table.
    const auto wire = [&](const char* pName, void (Mode_Nesting::*pSlot)()) {
        connect(actions.value(QLatin1String(pName)), &QAction::triggered, this, pSlot);
    };
    wire("Manifest_Action_Session", &Mode_Nesting::slot_TriggeredAction_Session);
    wire("Manifest_Action_Open", &Mode_Nesting::slot_TriggeredAction_OpenOrder);
    wire("Manifest_Action_Clear", &Mode_Nesting::slot_TriggeredAction_Clear);
    wire("Manifest_Action_Stock", &Mode_Nesting::slot_TriggeredAction_IncStockProd);
    wire("Manifest_Action_Analize", &Mode_Nesting::slot_TriggeredAction_Analize);
    wire("Manifest_Action_CSV", &Mode_Nesting::slot_TriggeredAction_CreateCSV);
    wire("Manifest_Action_EST", &Mode_Nesting::slot_TriggeredAction_EST);
    wire("Manifest_Action_Slab", &Mode_Nesting::slot_TriggeredAction_Slab);
    wire("Manifest_Action_ZPL", &Mode_Nesting::slot_TriggeredAction_ZPL);
    wire("Manifest_Action_Save", &Mode_Nesting::slot_TriggeredAction_SaveDatabase);
    wire("Manifest_Action_Finished", &Mode_Nesting::slot_TriggeredAction_Finished);
    wire("Manifest_Action_Cancel", &Mode_Nesting::slot_TriggeredAction_CancelSlabs);
    // Indexed like var_DeleteActions: slot i answers action i.
    void (Mode_Nesting::*deleteSlots[])() = {
        &Mode_Nesting::slot_TriggeredAction_Delete_Manifest, &Mode_Nesting::slot_TriggeredAction_Delete_Order,
        &Mode_Nesting::slot_TriggeredAction_Delete_Part,     &Mode_Nesting::slot_TriggeredAction_Delete_Type,
        &Mode_Nesting::slot_TriggeredAction_Delete_Colour,   &Mode_Nesting::slot_TriggeredAction_Delete_SKU,
        &Mode_Nesting::slot_TriggeredAction_Delete_Thick};
    for (int i = 0; i < var_DeleteActions.size(); ++i)
        connect(var_DeleteActions.at(i), &QAction::triggered, this, deleteSlots[i]);

    // Each pattern has one character per register bit, written the way listedStep builds its own:
    // '1' at a position the step depends on, '*' elsewhere.
    const QString nesting = QStringLiteral("1********");
    const QString either = QStringLiteral("*1*******");
    var_ToolBarCtrl->func_AddAction(open, nesting);
    var_ToolBarCtrl->func_AddAction(var_DeleteActions.at(DELETE_MANIFEST), nesting);
    var_ToolBarCtrl->func_AddAction(var_DeleteActions.at(DELETE_ORDER), nesting);
    var_ToolBarCtrl->func_AddAction(var_DeleteActions.at(DELETE_TYPE), nesting);
    // The four members given the second pattern too are the ones func_Delete can also apply to the
    // stock list. Manifest, order and type deletes act on the nesting list only (nestingOnly
    // there).
    for (int member : {DELETE_PART, DELETE_COLOUR, DELETE_SKU, DELETE_THICK}) {
        var_ToolBarCtrl->func_AddAction(var_DeleteActions.at(member), nesting);
        var_ToolBarCtrl->func_AddAction(var_DeleteActions.at(member), either);
    }
    // The chain of steps: each opens when the one before it has run.
    const auto step = [&](const char* pName, const QString& pPattern) {
        var_ToolBarCtrl->func_AddAction(actions.value(QLatin1String(pName)), pPattern);
    };
    // The steps after the analysis work on what the lists hold: a page left
    // empty (a save took every part) offers none of them.
    const auto listedStep = [&](const char* pName, int pDoneBit) {
        for (int listBit : {BIT_NESTING, BIT_STOCK, BIT_EXTRA}) {
            QString pattern(BIT_COUNT, QLatin1Char('*'));
            pattern[listBit] = QLatin1Char('1');
            pattern[pDoneBit] = QLatin1Char('1');
            step(pName, pattern);
        }
    };
    step("Manifest_Action_Analize", nesting);
    step("Manifest_Action_Analize", either);
    listedStep("Manifest_Action_CSV", BIT_ANALIZE);
    step("Manifest_Action_CSV", QStringLiteral("001******"));
    listedStep("Manifest_Action_EST", BIT_CSV);
    listedStep("Manifest_Action_Slab", BIT_EST);
    listedStep("Manifest_Action_ZPL", BIT_SLAB);
    listedStep("Manifest_Action_Save", BIT_ZPL);

    // func_ClearNesting makes the same call after emptying the lists, so a new page starts like a
    // cleared one.
    var_ToolBarCtrl->slot_SetRegister(false);

    // The list bits follow the models' non-empty signals. The step bits follow the
    // signal_ActionActive_* signals, which each step emits only after it has run.
    connect(var_Model_Nesting, &KR_Model_Nesting::signal_ModelIsNotEmpty, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_NESTING, pValue); });
    connect(var_Model_StockProducts, &KR_Model_StockProducts::signal_ModelIsNotEmpty, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_STOCK, pValue); });
    connect(var_Model_ExtraUpstands, &KR_Model_ExtraUpstands::signal_ModelIsNotEmpty, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_EXTRA, pValue); });
    connect(this, &Mode_Nesting::signal_ActionActive_ANALIZE, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_ANALIZE, pValue); });
    connect(this, &Mode_Nesting::signal_ActionActive_CSV, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_CSV, pValue); });
    connect(this, &Mode_Nesting::signal_ActionActive_EST, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_EST, pValue); });
    connect(this, &Mode_Nesting::signal_ActionActive_SLAB, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_SLAB, pValue); });
    connect(this, &Mode_Nesting::signal_ActionActive_ZPL, this,
            [this](bool pValue) { var_ToolBarCtrl->slot_SetRegister(BIT_ZPL, pValue); });
}

// ------------------------------------------------------------ initialisation

void Mode_Nesting::func_InicializeMode()
{
    // The check states of the three strip boxes come from the SQL settings; the local folders come
    // from the ini file.
    const bool stripsStd = sqlFlag(QStringLiteral("NESTING/STRIPS/StdUpstands"));
    const bool stripsNonStd = sqlFlag(QStringLiteral("NESTING/STRIPS/NonStdUpstands"));
    const bool stripsExtra = sqlFlag(QStringLiteral("NESTING/STRIPS/ExtraUpstands"));
    const QString listFileName
        = TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/EASYSTONE/4AxesProgram_FileName")).toString().trimmed();
    const QString nestingData = iniText(QStringLiteral("MODE_NESTING/Folder/Local/NestingData")).trimmed();
    const QString projects = iniText(QStringLiteral("MODE_NESTING/Folder/Local/Nesting_Projects")).trimmed();
    var_ProjectsFolder = QStringLiteral("%1/%2").arg(nestingData, projects);
    // The list file is the projects folder plus the configured name. NestingData 'D:/N', projects
    // 'P' and file 'list.txt' give 'D:/N/P/list.txt'; empty settings leave bare slashes.
    var_EasyStoneListFile = QStringLiteral("%1/%2").arg(var_ProjectsFolder, listFileName);

    const QStringList typesProduction = func_GetTypes_Production();
    const QStringList typesStd = func_GetTypes_StdUpstands();
    const QStringList typesNonStd = func_GetTypes_NonStdUpstands();

    // The icons are set before any row is created; the destructor drops them again.
    Nesting::KR_Item_Added::func_SetIcons(QIcon(QStringLiteral(":/Icons/Locked/Locked_3_16x16.png")), QIcon());
    var_PrometecSeparator = TQuenlow_NS::func_SqlSetting(QStringLiteral("PROMETEC_CSV/Separator")).toString();

    // setChecked emits toggled only when the state changes, so a box that keeps its form state
    // keeps the picture the form gave it.
    var_IncludeStdUpstands->setChecked(stripsStd);
    var_IncludeNonStdUpstands->setChecked(stripsNonStd);
    var_IncludeExtraUpstands->setChecked(stripsExtra);

    // Proxy 0 lists production parts, 1 standard upstands and 2 non-standard upstands. The same
    // indices are used for var_Proxies everywhere and match tabs 0 to 2 in func_GetCurrentProxy.
    var_Model_Nesting->func_SetProxyTypes(0, typesProduction);
    var_Model_Nesting->func_SetProxyTypes(1, typesStd);
    var_Model_Nesting->func_SetProxyTypes(2, typesNonStd);

    func_BindTables();

    // addPath fails for a path that does not exist. The file is watched when it is there,
    // otherwise the projects folder it would appear in.
    if (var_FileWatcher->addPath(var_EasyStoneListFile)) {
        connect(var_FileWatcher, &QFileSystemWatcher::fileChanged, this, &Mode_Nesting::slot_EasyStoneFile_Changed,
                Qt::UniqueConnection);
    } else if (var_FileWatcher->addPath(var_ProjectsFolder)) {
        connect(var_FileWatcher, &QFileSystemWatcher::directoryChanged, this,
                &Mode_Nesting::slot_EasyStoneFolder_Changed, Qt::UniqueConnection);
    }

    // The list object keeps the watch state from here on.
    disconnect(var_FileWatcher, nullptr, this, nullptr);
    var_4AxesList->func_SetPaths(var_ProjectsFolder, var_EasyStoneListFile);

    // The session folder is made last, from the same ini folders read above.
    func_NewSession();
}

void Mode_Nesting::func_BindTables()
{
    // Sets the model, hides the listed columns and sorts by pSort in ascending order.
    const auto bind = [](QTableView* pView, QAbstractItemModel* pModel, const QList<int>& pHidden, int pSort) {
        pView->setModel(pModel);
        for (int column : pHidden)
            pView->setColumnHidden(column, true);
        pView->sortByColumn(pSort, Qt::AscendingOrder);
    };

    // The three part views share one source model; the bindings sit between the model's begin and
    // end calls, like the bracketed bindings below.
    var_Model_Nesting->func_BeginUpdate();
    bind(var_TableView_ProductionList, var_Model_Nesting->var_Proxies.value(0), {4, 12}, 0);
    var_TableView_ProductionList->setItemDelegateForColumn(6, var_Delegate_PathProduction);
    var_TableView_ProductionList->setItemDelegateForColumn(10, var_Delegate_Rect);
    var_TableView_ProductionList->setItemDelegateForColumn(11, var_Delegate_Rect);
    bind(var_TableView_StdUpstands, var_Model_Nesting->var_Proxies.value(1), {4, 6, 12}, 0);
    var_TableView_StdUpstands->setItemDelegateForColumn(10, var_Delegate_Rect);
    var_TableView_StdUpstands->setItemDelegateForColumn(11, var_Delegate_Rect);
    bind(var_TableView_NonStdUpstands, var_Model_Nesting->var_Proxies.value(2), {4, 6, 12}, 0);
    var_TableView_NonStdUpstands->setItemDelegateForColumn(10, var_Delegate_Rect);
    var_TableView_NonStdUpstands->setItemDelegateForColumn(11, var_Delegate_Rect);
    // The slab view shows proxy 2 of the shared slab stock model, sorted by column 2. Without that
    // model or proxy the view stays unbound, and slot_UpdateModel_SlabStock checks for that.
    if (KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK)) {
        if (KR_ProxyModel* proxy = stock->func_GetProxy(2))
            bind(var_TableView_Slabs, proxy, {3, 4, 11}, 2);
        // UniqueConnection keeps a second initialisation from adding a second connection.
        connect(stock, &KR_SqlQueryModel::signal_UpdateModel, this, &Mode_Nesting::slot_UpdateModel_SlabStock,
                Qt::UniqueConnection);
    }
    var_Model_Nesting->func_EndUpdate();

    // Emitting true and then false makes the connected slots fix the header sizes first and size
    // the columns to their contents afterwards (func_UpdateView).
    emit var_Model_Upstands->signal_UpdateModel(true);
    bind(var_TableView_Groups_Std, var_Model_Upstands->func_GetProxy(0), {0}, 1);
    var_TableView_Groups_Std->setItemDelegateForColumn(6, var_Delegate_Rect);
    bind(var_TableView_Groups_NonStd, var_Model_Upstands->func_GetProxy(1), {0}, 1);
    var_TableView_Groups_NonStd->setItemDelegateForColumn(6, var_Delegate_Rect);
    // A view creates its selection model in setModel, so these connections must follow the binds.
    // Index 0 or 1 picks the strip proxy that matches the group view.
    connect(var_TableView_Groups_Std->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& pCurrent) { func_StripGroupChanged(0, pCurrent); });
    connect(var_TableView_Groups_NonStd->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& pCurrent) { func_StripGroupChanged(1, pCurrent); });
    emit var_Model_Upstands->signal_UpdateModel(false);

    var_Model_ExtraUpstands->func_BeginUpdate();
    bind(var_TableView_ExtraUpstands, var_Model_ExtraUpstands, {}, 0);
    var_TableView_ExtraUpstands->setItemDelegateForColumn(5, var_Delegate_Icon);
    var_Model_ExtraUpstands->func_EndUpdate();

    emit var_Model_Strips->signal_UpdateModel(true);
    bind(var_TableView_Strips_Std, var_Model_Strips->func_GetProxy(0), {0}, 1);
    bind(var_TableView_Strips_NonStd, var_Model_Strips->func_GetProxy(1), {0}, 1);
    emit var_Model_Strips->signal_UpdateModel(false);

    var_Model_StockProducts->func_BeginUpdate();
    bind(var_TableView_StockProduction, var_Model_StockProducts, {2, 3, 11}, 0);
    var_TableView_StockProduction->setItemDelegateForColumn(5, var_Delegate_PathStock);
    var_TableView_StockProduction->setItemDelegateForColumn(9, var_Delegate_Rect);
    var_TableView_StockProduction->setItemDelegateForColumn(10, var_Delegate_Rect);
    var_Model_StockProducts->func_EndUpdate();
}

// ------------------------------------------------------------------ views

void Mode_Nesting::func_UpdateView(QTableView* pView, bool pStarted, int pStretch)
{
    // pStarted true fixes every section so the view does not resize while rows arrive. false sizes
    // rows and columns to their contents and stretches column pStretch over the rest of the width.
    if (!pView->model())
        return;
    QHeaderView* horizontal = pView->horizontalHeader();
    QHeaderView* vertical = pView->verticalHeader();
    if (pStarted) {
        horizontal->setSectionResizeMode(QHeaderView::Fixed);
        vertical->setSectionResizeMode(QHeaderView::Fixed);
        return;
    }
    horizontal->setSectionResizeMode(QHeaderView::ResizeToContents);
    vertical->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns are sized while every section is ResizeToContents; only then does one section switch
    // to Stretch.
    pView->resizeColumnsToContents();
    horizontal->setSectionResizeMode(pStretch, QHeaderView::Stretch);
    pView->resizeRowsToContents();
}

void Mode_Nesting::slot_UpdateModel_Production(bool pStarted) { func_UpdateView(var_TableView_ProductionList, pStarted, 5); }
void Mode_Nesting::slot_UpdateModel_StdUpstand(bool pStarted) { func_UpdateView(var_TableView_StdUpstands, pStarted, 5); }
void Mode_Nesting::slot_UpdateModel_NonStdUpstands(bool pStarted)
{
    func_UpdateView(var_TableView_NonStdUpstands, pStarted, 5);
}
void Mode_Nesting::slot_UpdateModel_GroupsStd(bool pStarted) { func_UpdateView(var_TableView_Groups_Std, pStarted, 2); }
void Mode_Nesting::slot_UpdateModel_GroupsNonStd(bool pStarted)
{
    func_UpdateView(var_TableView_Groups_NonStd, pStarted, 2);
}
void Mode_Nesting::slot_UpdateModel_ExtraUpstands(bool pStarted)
{
    func_UpdateView(var_TableView_ExtraUpstands, pStarted, 1);
}
void Mode_Nesting::slot_UpdateModel_StripsStd(bool pStarted) { func_UpdateView(var_TableView_Strips_Std, pStarted, 3); }
void Mode_Nesting::slot_UpdateModel_StripsNonStd(bool pStarted)
{
    func_UpdateView(var_TableView_Strips_NonStd, pStarted, 3);
}
void Mode_Nesting::slot_UpdateModel_StockProduction(bool pStarted)
{
    func_UpdateView(var_TableView_StockProduction, pStarted, 4);
}

void Mode_Nesting::slot_UpdateModel_SlabStock(bool pStarted)
{
    KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    // Nothing to do while the slab view has no model, that is, when func_BindTables found no slab
    // proxy.
    if (!stock || !var_TableView_Slabs->model())
        return;
    KR_ProxyModel* proxy = stock->func_GetProxy(2);
    if (!proxy)
        return;
    // During an update the first filter is emptied. Afterwards it is set to the SKUs the three
    // lists use, and invalidate reruns filter and sort.
    if (pStarted) {
        func_UpdateView(var_TableView_Slabs, true, 2);
        proxy->func_SetFirstFilter(QStringList());
    } else {
        proxy->func_SetFirstFilter(func_GetUsedSKUs());
        func_UpdateView(var_TableView_Slabs, false, 2);
    }
    proxy->invalidate();
}

void Mode_Nesting::slot_TabWidget_ChangedTab(int pIndex)
{
    // Only the current tab carries the check icon; all others get an empty icon.
    const QIcon check(QStringLiteral(":/Icons/Check/Check_16x16.png"));
    for (int tab = 0; tab < var_TabWidget->count(); ++tab)
        var_TabWidget->setTabIcon(tab, tab == pIndex ? check : QIcon());
}

// No current row gives group 0, which the strip proxy reads as 'show no strips'. The id always
// comes from column 0 of the current row, whichever cell is current.
void Mode_Nesting::func_StripGroupChanged(int pProxy, const QModelIndex& pCurrent)
{
    int group = 0;
    if (pCurrent.isValid())
        group = pCurrent.sibling(pCurrent.row(), 0).data(Qt::UserRole).toInt();
    if (Nesting::KR_ProxyModel_Strips* strips = var_Model_Strips->func_GetProxy(pProxy))
        strips->func_SetGroupFilter(group);
}

void Mode_Nesting::slot_Checked_InclStrips_StdUpstands(bool pChecked)
{
    // Plus when the strips are included and minus otherwise, shown on both sides of the list.
    const QPixmap picture(pChecked ? QStringLiteral(":/Icons/plus_16x16.png") : QStringLiteral(":/Icons/minus_16x16.png"));
    var_StripsImage_StdUpstands_LH->setPixmap(picture);
    var_StripsImage_StdUpstands_RH->setPixmap(picture);
}

void Mode_Nesting::slot_Checked_InclStrips_NonStdUpstands(bool pChecked)
{
    const QPixmap picture(pChecked ? QStringLiteral(":/Icons/plus_16x16.png") : QStringLiteral(":/Icons/minus_16x16.png"));
    var_StripsImage_NonStdUpstands_LH->setPixmap(picture);
    var_StripsImage_NonStdUpstands_RH->setPixmap(picture);
}

void Mode_Nesting::slot_Checked_InclStrips_ExtraUpstands(bool pChecked)
{
    const QPixmap picture(pChecked ? QStringLiteral(":/Icons/plus_16x16.png") : QStringLiteral(":/Icons/minus_16x16.png"));
    // The extra-upstand box sets its pictures on the var_Image_StdProduction labels.
    var_Image_StdProduction_LH->setPixmap(picture);
    var_Image_StdProduction_RH->setPixmap(picture);
}

// ------------------------------------------------------------ lookups

QStringList Mode_Nesting::func_GetUsedSKUs() const
{
    // Collects the SKU column of the nesting, stock and extra-upstand models, all rows,
    // unfiltered. Trimming makes ' X1' and 'X1' one entry, and removeDuplicates keeps the first
    // place of each.
    QStringList skus;
    for (int row = 0; row < var_Model_Nesting->rowCount(); ++row)
        skus.append(var_Model_Nesting->index(row, KR_Model_Nesting::COL_SKU).data(Qt::UserRole).toString().trimmed());
    for (int row = 0; row < var_Model_StockProducts->rowCount(); ++row)
        skus.append(
            var_Model_StockProducts->index(row, KR_Model_StockProducts::COL_SKU).data(Qt::UserRole).toString().trimmed());
    for (int row = 0; row < var_Model_ExtraUpstands->rowCount(); ++row)
        skus.append(var_Model_ExtraUpstands->index(row, 0).data(Qt::UserRole).toString().trimmed());
    skus.removeDuplicates();
    return skus;
}

namespace
{
// Reads proxy 0 of the part-types model: column 0 is the name, column 1 the upstand flag and
// pSecondFlag another flag column. A negative pFirstFlag takes the types without the upstand flag.
// Any other value takes the upstand types whose pSecondFlag column is true; for example, (1, 2)
// takes the upstands with column 2 set. Beyond its sign, pFirstFlag is not read.
QStringList partTypes(int pFirstFlag, int pSecondFlag)
{
    QStringList names;
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES);
    KR_ProxyModel* proxy = model ? model->func_GetProxy(0) : nullptr;
    if (!proxy)
        return names;
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const bool upstand = proxy->index(row, 1).data(Qt::DisplayRole).toBool();
        bool take = false;
        if (pFirstFlag < 0)
            take = !upstand;
        else
            take = upstand && proxy->index(row, pSecondFlag).data(Qt::DisplayRole).toBool();
        if (take)
            names.append(proxy->index(row, 0).data(Qt::DisplayRole).toString());
    }
    return names;
}
} // namespace

// For production pSecondFlag is not read, because the negative first argument takes the
// non-upstand branch.
QStringList Mode_Nesting::func_GetTypes_Production() { return partTypes(-1, 0); }
QStringList Mode_Nesting::func_GetTypes_StdUpstands() { return partTypes(1, 2); }
QStringList Mode_Nesting::func_GetTypes_NonStdUpstands() { return partTypes(1, 3); }

Nesting::KR_ProxyModel_Nesting* Mode_Nesting::func_GetCurrentProxy() const
{
    // Tabs 0 to 2 map to proxies 0 to 2. Tab 3 (stock) and any other tab give null, which
    // func_Delete reads as the stock tab.
    const int tab = var_TabWidget->currentIndex();
    if (tab < 0 || tab > 2)
        return nullptr;
    return var_Model_Nesting->var_Proxies.value(tab, nullptr);
}

// The rows are rows of the view's model: a proxy on tabs 0 to 2, so they index
// func_GetCurrentProxy's proxy and not the source model. Each row appears once, in the order the
// selection lists it.
QList<int> Mode_Nesting::func_GetSelectedRows() const
{
    QTableView* view = nullptr;
    switch (var_TabWidget->currentIndex()) {
    case 0: view = var_TableView_ProductionList; break;
    case 1: view = var_TableView_StdUpstands; break;
    case 2: view = var_TableView_NonStdUpstands; break;
    case 3: view = var_TableView_StockProduction; break;
    default: return {};
    }
    QList<int> rows;
    if (!view->selectionModel())
        return rows;
    const QModelIndexList indexes = view->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    return rows;
}

// Every source row, filtered or not, as date -> order -> parts. The clear, reconnect and release
// paths need this to name what the lists held.
Nesting::KR_MAP_MANIFESTS Mode_Nesting::func_NestingMap() const
{
    Nesting::KR_MAP_MANIFESTS map;
    for (int row = 0; row < var_Model_Nesting->rowCount(); ++row) {
        addPart(map, var_Model_Nesting->index(row, KR_Model_Nesting::COL_DATE).data(Qt::UserRole).toDate(),
                var_Model_Nesting->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString(),
                var_Model_Nesting->index(row, KR_Model_Nesting::COL_PART).data(Qt::UserRole).toString());
    }
    return map;
}

// ------------------------------------------------------------ lifecycle

void Mode_Nesting::func_NewSession()
{
    // The session folder is a QTemporaryDir under NestingData/Sessions whose name starts with
    // today's dd-MM-yyyy text; QTemporaryDir adds the unique part of the name.
    const QString nestingData = iniText(QStringLiteral("MODE_NESTING/Folder/Local/NestingData")).trimmed();
    const QString sessions = iniText(QStringLiteral("MODE_NESTING/Folder/Local/Sessions")).trimmed();
    const QString date = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    if (nestingData.isEmpty() || sessions.isEmpty()) {
        // Without both settings the folder would be made at the file system's root.
        var_SessionDir.reset();
        KR_MessageBox::func_Warning(
            this, QStringLiteral("New Session"),
            QStringLiteral("New Session fail: %1")
                .arg(QStringLiteral("The settings MODE_NESTING/Folder/Local/NestingData and "
                                    "MODE_NESTING/Folder/Local/Sessions must name the session folders.")));
        return;
    }
    auto session = QSharedPointer<QTemporaryDir>::create(QStringLiteral("%1/%2/%3").arg(nestingData, sessions, date));
    // Auto-removal deletes the folder and its contents once no shared pointer holds it, so
    // replacing var_SessionDir with the next session removes the previous folder.
    session->setAutoRemove(true);
    // Kept even when invalid; func_SessionPath then gives an empty path, and Session and Create
    // CSV get no folder.
    var_SessionDir = session;
    if (!session->isValid()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("New Session"),
                                    QStringLiteral("New Session fail: %1").arg(session->errorString()));
    }
}

QString Mode_Nesting::func_SessionPath() const
{
    if (!var_SessionDir || !var_SessionDir->isValid())
        return QString();
    return var_SessionDir->path();
}

void Mode_Nesting::slot_TriggeredAction_Clear()
{
    // The page is disabled while the lists are emptied, the release is sent and a new session
    // folder is made.
    func_SetEnabled(false);
    func_ClearNesting();
    func_NewSession();
    func_SetEnabled(true);
}

void Mode_Nesting::func_ClearNesting()
{
    // What a step said of the lists goes with them.
    func_ClearStatus();
    // The map is taken before the models are emptied, since the release below must name the parts
    // the lists held.
    const Nesting::KR_MAP_MANIFESTS map = func_NestingMap();
    var_Model_Nesting->func_Clear();
    var_Model_ExtraUpstands->func_Clear();
    var_Model_StockProducts->func_Clear();
    // Rebuilding from empty proxies empties the groups and strips; extra upstands come back only
    // for widths the user had enabled (see func_CreateStripLists).
    func_CreateStripLists();
    var_ToolBarCtrl->slot_SetRegister(false);
    // Sent with load false, so the server gets every part the lists held with flag 0.
    slot_TryReserveOrders(map, false);
}

void Mode_Nesting::func_UtilizeMode()
{
    func_ClearNesting();
    var_Model_Nesting->clear();
    var_Model_Strips->clear();
    var_Model_Upstands->clear();
    var_Model_ExtraUpstands->clear();
    // The connection is closed and then removed. QSqlDatabase::removeDatabase warns if some
    // QSqlDatabase copy still uses it.
    if (QSqlDatabase::contains(func_ConnectionName()))
        QSqlDatabase::database(func_ConnectionName(), false).close();
    QSqlDatabase::removeDatabase(func_ConnectionName());
}

void Mode_Nesting::func_ReconnectingServer()
{
    const Nesting::KR_MAP_MANIFESTS map = func_NestingMap();
    // func_ClearNesting first sends the release for these parts; the same map is then asked for
    // again with load true, which opens a reservation window to load them anew.
    func_ClearNesting();
    if (!map.isEmpty())
        slot_TryReserveOrders(map, true);
}

void Mode_Nesting::func_CancelSlabsAnswer(int pCommand, QByteArray& pData)
{
    emit signal_CancelSlabs_Answer(pCommand, pData);
}

// ------------------------------------------------------------ reservation

void Mode_Nesting::slot_TryReserveOrders(Nesting::KR_MAP_MANIFESTS pMap, bool pToLoad)
{
    // An empty map sends nothing. With pToLoad a reservation window is made for the map and
    // replaces any earlier one.
    if (pMap.isEmpty())
        return;
    QByteArray text;
    TQuenlow_NS::func_BuildManifestMap(pMap, text);
    if (pToLoad) {
        auto* dialog = new Dialog_NestingReservation(this, &pMap);
        connect(this, &Mode_Nesting::signal_Reservation_Loaded, dialog, &Dialog_NestingReservation::slot_SetLoaded);
        connect(this, &Mode_Nesting::signal_Reservation_Accepted, dialog,
                &Dialog_NestingReservation::slot_SetAccepted);
        connect(this, &Mode_Nesting::signal_Reservation_NoFiles, dialog, &Dialog_NestingReservation::slot_SetNoFiles);
        if (var_Dialog_Reservation)
            var_Dialog_Reservation->deleteLater();
        var_Dialog_Reservation = dialog;
        dialog->showNormal();
    }
    // The first arg fills %1 with the flag and the second fills %2 with the manifest text, so text
    // T with load true gives 'T|1'.
    emit signal_SendSocketData(TQuenlow_NS::MANIFEST_JOB_NESTING,
                               QStringLiteral("%2|%1").arg(pToLoad ? 1 : 0).arg(QString::fromUtf8(text)).toLocal8Bit());
}

namespace
{
// Why the server refused the parts of pParts, as the database tells it now:
// "[dd-MM-yyyy]  order_part" -> the reason, into pFound for each part it
// still refuses. False with pError when the database could not be asked.
bool refusalReasons(const QSqlDatabase& pDb, const Nesting::KR_MAP_MANIFESTS& pParts, QMap<QString, QString>* pFound,
                    QString* pError)
{
    // Indexed by the code the database returns. Index 0 is never read, and codes outside 1 to 8
    // are skipped below.
    static const char* const reasons[] = {nullptr,
                                          "the order is not in the manifest",
                                          "the part is not in the order",
                                          "reserved for nesting by another user",
                                          "the order is open for editing by another user",
                                          "the order is removed",
                                          "the order is dispatched",
                                          "the order is produced",
                                          "the part is removed"};
    // Both statements are prepared once and bound again for each part.
    QSqlQuery refusal(pDb);
    QSqlQuery standing(pDb);
    // A statement that cannot be prepared keeps the error of the prepare only.
    if (!refusal.prepare(QStringLiteral("SELECT %1.func_NestingRefusal(:date,:order,:part,:user);")
                             .arg(TQuenlow_NS::var_DatabaseName))) {
        *pError = refusal.lastError().text();
        return false;
    }
    if (!standing.prepare(QStringLiteral("SELECT %1.func_PartStandingSlab(:date,:order,:part);")
                              .arg(TQuenlow_NS::var_DatabaseName))) {
        *pError = standing.lastError().text();
        return false;
    }
    for (auto date = pParts.cbegin(); date != pParts.cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            for (const QString& part : order.value()) {
                refusal.bindValue(QStringLiteral(":date"), date.key());
                refusal.bindValue(QStringLiteral(":order"), order.key());
                refusal.bindValue(QStringLiteral(":part"), part);
                refusal.bindValue(QStringLiteral(":user"), KR_Static::var_UserPersonalName);
                if (!refusal.exec()) {
                    *pError = refusal.lastError().text();
                    return false;
                }
                // No row or a NULL value means the database no longer refuses the part, so it gets
                // no reason.
                if (!refusal.next() || refusal.value(0).isNull())
                    continue;
                const int code = refusal.value(0).toInt();
                if (code < 1 || code > 8)
                    continue;
                QString reason = QString::fromLatin1(reasons[code]);
                // Code 8 is refined by a second query: when func_PartStandingSlab gives a value,
                // the reason becomes 'already nested on' that value.
                if (code == 8) {
                    standing.bindValue(QStringLiteral(":date"), date.key());
                    standing.bindValue(QStringLiteral(":order"), order.key());
                    standing.bindValue(QStringLiteral(":part"), part);
                    if (!standing.exec()) {
                        *pError = standing.lastError().text();
                        return false;
                    }
                    if (standing.next() && !standing.value(0).isNull())
                        reason = QStringLiteral("already nested on %1").arg(standing.value(0).toString());
                }
                // The key is built by the reservation window's own func_PartText, so it matches
                // the lines that window shows.
                pFound->insert(Dialog_NestingReservation::func_PartText(date.key(), order.key(), part), reason);
            }
        }
    }
    return true;
}
} // namespace

// Answers the server's reply to a load request, where pData holds the accepted parts as a manifest
// map. For each part it looks for the drawing in the orders folder and then its backup, and for
// the part's row after proc_OrderInfo has run for the order. Found parts go into the nesting model
// and leave the map. pData is rewritten to the parts left with flag 0, for the caller to send as a
// release. Returns true only when every accepted part was loaded.
bool Mode_Nesting::func_ReservationAnswer(QByteArray& pData)
{
    func_SetEnabled(false);
    emit signal_SetMeAsCurrent(this);

    const QString ordersFolder = iniText(QStringLiteral("NETWORK/Folder/Orders"));
    const QString backupFolder = iniText(QStringLiteral("NETWORK/Folder/OrdersBackup"));

    QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
    // The call runs once per order with a NULL part. Each part is then looked up in
    // tmpTable_OrderInfoData, and LIMIT 1 takes the first matching row.
    const QString callText = QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(TQuenlow_NS::var_DatabaseName);
    const QString selectText = QStringLiteral("SELECT * FROM tmpTable_OrderInfoData WHERE part=:part LIMIT 1;");
    // The loaded parts collect in this local model and are copied into the nesting model by
    // func_FillNestingModel before it goes out of scope.
    KR_Model_NestingPart parts(nullptr);

    // The reservation window stays on top: the boxes of its answer show above it.
    const auto boxParent = [this]() -> QWidget* {
        if (var_Dialog_Reservation)
            return var_Dialog_Reservation.data();
        return this;
    };

    // A session the database has ended since the last answer is replaced here.
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(db, &openError)) {
        // The server has answered: its window waits no longer, whatever is loaded.
        if (var_Dialog_Reservation)
            var_Dialog_Reservation->func_SetNotLoaded(openError.text());
        KR_MessageBox::func_Warning(boxParent(), QStringLiteral("Load Part Data from DB"), openError.text());
        func_SetEnabled(true);
        // Released explicitly: the server reads a request without a flag as a release too.
        pData.append("|0");
        return false;
    }

    Nesting::KR_MAP_MANIFESTS map;
    // The accepted map is parsed from the reply and passed on to the reservation window before any
    // part is read.
    TQuenlow_NS::func_ParseManifestMap(pData, &map, false);
    emit signal_Reservation_Accepted(map);
    // What the database answered instead of data. A failed query is no
    // missing drawing: its parts are released without being listed as such.
    QStringList failures;
    const auto failed = [&failures](const QString& pText) {
        if (!failures.contains(pText))
            failures.append(pText);
    };
    // The refusal reasons are asked only when the window lists refused parts. A failure there
    // joins the warning but does not stop the loading.
    if (var_Dialog_Reservation && !var_Dialog_Reservation->var_RefusedParts.isEmpty()) {
        QMap<QString, QString> reasons;
        QString error;
        if (refusalReasons(db, var_Dialog_Reservation->var_RefusedParts, &reasons, &error))
            var_Dialog_Reservation->func_SetRefusalReasons(reasons);
        else
            failed(error);
    }

    // The parts not loaded for want of a drawing or of data.
    Nesting::KR_MAP_MANIFESTS noFiles;
    // After a failed call or select nothing more is asked: the parts left read
    // the order's data from the session that filled it, or not at all.
    bool stopped = false;
    QString stoppedBy;
    QSqlQuery call(db);
    QSqlQuery select(db);
    // Loaded parts are removed as they load, and emptied orders and dates are erased, so when the
    // loop ends the map holds only the parts not loaded.
    for (auto date = map.begin(); date != map.end();) {
        const QString dateString = dateText(date.key());
        // After a stop the later dates are still walked, but !stopped skips their orders, so every
        // part not yet loaded stays in the map and is released.
        for (auto order = date->begin(); order != date->end() && !stopped;) {
            // An order text that func_IsPlainName rejects is never put into a path: its whole part
            // list goes to noFiles and stays in the map.
            if (!KR_FileRequests::func_IsPlainName(order.key())) {
                noFiles[date.key()][order.key()] = order.value();
                ++order;
                continue;
            }
            bool asked = call.prepare(callText);
            if (asked) {
                call.bindValue(QStringLiteral(":date"), date.key());
                call.bindValue(QStringLiteral(":order"), order.key());
                // A NULL string value, so the procedure gets NULL for the part rather than an
                // empty text.
                call.bindValue(QStringLiteral(":part"), QVariant(QMetaType::fromType<QString>()));
                asked = call.exec();
            }
            if (!asked) {
                stoppedBy = call.lastError().text();
                failed(stoppedBy);
                stopped = true;
                break;
            }
            QStringList& partList = order.value();
            for (int i = 0; i < partList.size();) {
                const QString part = partList.at(i);
                // The same check for each part name, which is also used in the drawing path.
                if (!KR_FileRequests::func_IsPlainName(part)) {
                    noFiles[date.key()][order.key()].append(part);
                    ++i;
                    continue;
                }
                // %2 appears twice: order 'A12' and part '3' under date text D give
                // 'D/A12/A12.3.dxf'.
                const QString relative = QStringLiteral("%1/%2/%2.%3.dxf").arg(dateString, order.key(), part);
                QString drawing;
                // The orders folder is tried before the backup; a blank folder setting is skipped,
                // and the first existing file wins.
                for (const QString& folder : {ordersFolder, backupFolder}) {
                    if (folder.trimmed().isEmpty())
                        continue;
                    const QString candidate = QStringLiteral("%1/%2").arg(folder, relative);
                    if (QFileInfo::exists(candidate)) {
                        drawing = candidate;
                        break;
                    }
                }
                if (!drawing.isEmpty()) {
                    bool selected = select.prepare(selectText);
                    if (selected) {
                        select.bindValue(QStringLiteral(":part"), part);
                        selected = select.exec();
                    }
                    // A failed select ends the part loop; the order loop then stops on !stopped,
                    // and the unread parts are released.
                    if (!selected) {
                        stoppedBy = select.lastError().text();
                        failed(stoppedBy);
                        stopped = true;
                        break;
                    }
                }
                // Because of the short-circuit, select.next() is not called when no drawing was
                // found; select would still hold the previous part's result then.
                if (drawing.isEmpty() || !select.next()) {
                    // No drawing or no data: the part stays in the map and is released.
                    noFiles[date.key()][order.key()].append(part);
                    ++i;
                    continue;
                }
                const QSqlRecord record = select.record();
                // The columns 0 to 15 set here are read back by the same indices in
                // func_FillNestingModel. Each loaded part counts as quantity 1.
                QList<QStandardItem*> row = KR_Model_NestingPart::func_CreateRow();
                const auto set = [&](int pColumn, const QVariant& pValue) { row[pColumn]->setData(pValue, Qt::UserRole); };
                set(0, date.key());
                set(1, order.key());
                set(2, part);
                set(3, record.value(QStringLiteral("ifs")));
                set(4, record.value(QStringLiteral("type")));
                set(5, record.value(QStringLiteral("sku")));
                set(6, record.value(QStringLiteral("lenght")).toDouble());
                set(7, record.value(QStringLiteral("width")).toDouble());
                set(8, record.value(QStringLiteral("thick")).toDouble());
                set(9, 1);
                set(10, record.value(QStringLiteral("ab_polished")).toBool());
                set(11, record.value(QStringLiteral("bc_polished")).toBool());
                set(12, record.value(QStringLiteral("cd_polished")).toBool());
                set(13, record.value(QStringLiteral("ad_polished")).toBool());
                set(14, record.value(QStringLiteral("default_path")));
                set(15, drawing);
                parts.appendRow(row);
                // Without ++i: removeAt moves the next part to index i.
                partList.removeAt(i);
                // Same '[date]  order_part' form as func_PartsInNoList's keys and func_PartText's
                // refusal keys.
                emit signal_Reservation_Loaded(QStringLiteral("[%1]  %2_%3").arg(dateString, order.key(), part));
            }
            // An order whose parts all loaded is erased; erase returns the next order, so the
            // iterator is not advanced again.
            if (partList.isEmpty())
                order = date->erase(order);
            else
                ++order;
        }
        if (date->isEmpty())
            date = map.erase(date);
        else
            ++date;
    }

    emit signal_Reservation_NoFiles(noFiles);
    // The parts the failure left unloaded are in none of the window's lists:
    // its bar says why.
    if (stopped && var_Dialog_Reservation)
        var_Dialog_Reservation->func_SetNotLoaded(stoppedBy);
    QByteArray rest;
    TQuenlow_NS::func_BuildManifestMap(map, rest);
    // The reply becomes the parts not loaded with flag 0, for example 'T|0', for the caller to
    // send back as a release.
    pData = QStringLiteral("%1|0").arg(QString::fromUtf8(rest)).toLocal8Bit();

    var_Model_Nesting->func_BeginUpdate();
    // The loaded rows are merged between the model's begin and end calls, and only then are the
    // strip lists rebuilt from the new rows.
    func_FillNestingModel(&parts);
    var_Model_Nesting->func_EndUpdate();
    func_CreateStripLists();
    func_SetEnabled(true);
    if (!failures.isEmpty())
        KR_MessageBox::func_Warning(boxParent(), QStringLiteral("Load Part Data from DB"),
                                    failures.join(QLatin1Char('\n')));
    // Parts loaded now whose type no list shows; later steps read the lists, so these parts would
    // be passed over silently without this warning.
    const QStringList unlisted = func_PartsInNoList(&parts);
    if (!unlisted.isEmpty())
        KR_MessageBox::func_Warning(boxParent(), QStringLiteral("Load Part Data from DB"),
                                    QStringLiteral("Parts of a type that no list shows (they are not exported, "
                                                   "matched, labelled or saved):\n%1")
                                        .arg(unlisted.join(QLatin1Char('\n'))));
    // True only when every accepted part loaded, since a loaded part leaves the map.
    return map.isEmpty();
}

// Builds '[date]  order_part' keys for the rows of pParts, then lists each nesting-model row whose
// key is among them and that none of proxies 0 to 2 accepts. func_Lists asks the filter by source
// row, so the proxies' sorting plays no part. A name is listed once even if several rows share it.
QStringList Mode_Nesting::func_PartsInNoList(const KR_Model_NestingPart* pParts) const
{
    QSet<QString> loaded;
    const auto key = [](const QDate& pDate, const QString& pOrder, const QString& pPart) {
        return QStringLiteral("[%1]  %2_%3").arg(dateText(pDate), pOrder, pPart);
    };
    for (int row = 0; row < pParts->rowCount(); ++row)
        loaded.insert(key(pParts->item(row, 0)->data(Qt::UserRole).toDate(),
                          pParts->item(row, 1)->data(Qt::UserRole).toString(),
                          pParts->item(row, 2)->data(Qt::UserRole).toString()));
    QStringList names;
    for (int row = 0; row < var_Model_Nesting->rowCount(); ++row) {
        const QString name
            = key(var_Model_Nesting->item(row, KR_Model_Nesting::COL_DATE)->data(Qt::UserRole).toDate(),
                  var_Model_Nesting->item(row, KR_Model_Nesting::COL_ORDER)->data(Qt::UserRole).toString(),
                  var_Model_Nesting->item(row, KR_Model_Nesting::COL_PART)->data(Qt::UserRole).toString());
        if (!loaded.contains(name) || names.contains(name))
            continue;
        bool listed = false;
        for (int list = 0; list < 3 && !listed; ++list) {
            const Nesting::KR_ProxyModel_Nesting* proxy = var_Model_Nesting->var_Proxies.value(list);
            listed = proxy && proxy->func_Lists(row);
        }
        if (!listed)
            names.append(name);
    }
    return names;
}

// Each loaded part replaces the row with the same date, order and part, or gets a new one. The row
// is taken out and appended again, so a reloaded part moves to the end of the source model, and
// its fields are all written afresh.
void Mode_Nesting::func_FillNestingModel(KR_Model_NestingPart* pParts)
{
    const bool imperialCsv = TQuenlow_NS::var_UnitsExportCsvNesting == TQuenlow_NS::IMPERIAL;
    const double mmPerInch = TQuenlow_NS::func_MMperInch();
    const int dxfUnits = TQuenlow_NS::var_UnitsImportDxfNesting;
    // Existing rows by order text, so a part already listed is found at once.
    QMultiHash<QString, QStandardItem*> byOrder;
    // Indexes the existing rows by their order item, so each part only compares the rows of its
    // own order.
    for (int row = 0; row < var_Model_Nesting->rowCount(); ++row)
        byOrder.insert(var_Model_Nesting->item(row, KR_Model_Nesting::COL_ORDER)->data(Qt::UserRole).toString(),
                       var_Model_Nesting->item(row, KR_Model_Nesting::COL_ORDER));

    for (int source = 0; source < pParts->rowCount(); ++source) {
        const auto value = [&](int pColumn) { return pParts->item(source, pColumn)->data(Qt::UserRole); };
        const QDate date = value(0).toDate();
        const QString order = value(1).toString();
        const QString part = value(2).toString();
        const QString ifs = value(3).toString();
        const QString type = value(4).toString();
        const QString sku = value(5).toString();
        const double lenght = value(6).toDouble();
        const double width = value(7).toDouble();
        const double thick = value(8).toDouble();
        const int qty = value(9).toInt();
        const bool polished[4] = {value(10).toBool(), value(11).toBool(), value(12).toBool(), value(13).toBool()};
        const QString defaultPath = value(14).toString();
        const QString drawing = value(15).toString();

        QList<QStandardItem*> row;
        const QList<QStandardItem*> candidates = byOrder.values(order);
        for (QStandardItem* orderItem : candidates) {
            const int at = orderItem->row();
            // An item that is no longer in a model reports row -1 and is passed over.
            if (at < 0)
                continue;
            if (var_Model_Nesting->item(at, KR_Model_Nesting::COL_DATE)->data(Qt::UserRole).toDate() == date
                && var_Model_Nesting->item(at, KR_Model_Nesting::COL_PART)->data(Qt::UserRole).toString() == part) {
                // The entry is dropped before takeRow; the row's order item goes back in at the
                // end of the loop once the row is appended again.
                byOrder.remove(order, orderItem);
                row = var_Model_Nesting->takeRow(at);
                break;
            }
        }
        if (row.isEmpty())
            row = KR_Model_Nesting::func_CreateRow();

        QVariantList values;
        // Twenty metadata slots. Only 0 to 7, 9, 15 and 16 to 19 are filled here; 8 and 10 to 14
        // stay null.
        for (int i = 0; i < 20; ++i)
            values.append(QVariant());
        // With imperial CSV units the metadata sizes are divided by func_MMperInch. At 25.4 mm per
        // inch, 254 becomes 10. The UserRole columns keep the undivided values.
        const auto size = [&](double pValue) { return imperialCsv ? pValue / mmPerInch : pValue; };
        values[0] = order;
        values[1] = part;
        values[2] = sku;
        values[3] = ifs;
        values[4] = qty;
        values[5] = size(lenght);
        values[6] = size(width);
        values[7] = size(thick);
        values[9] = dateText(date);
        values[15] = type;
        for (int edge = 0; edge < 4; ++edge)
            values[16 + edge] = polished[edge] ? QStringLiteral("+") : QString();

        row[KR_Model_Nesting::COL_DATE]->setData(date, Qt::UserRole);
        row[KR_Model_Nesting::COL_ORDER]->setData(order, Qt::UserRole);
        row[KR_Model_Nesting::COL_PART]->setData(part, Qt::UserRole);
        row[KR_Model_Nesting::COL_TYPE]->setData(type, Qt::UserRole);
        row[KR_Model_Nesting::COL_SKU]->setData(sku, Qt::UserRole);
        // The colour is looked up from the slab data by SKU and is not read from the order row.
        row[KR_Model_Nesting::COL_COLOUR]->setData(TQuenlow_NS::func_GetSlabValue_BySKU(sku, 2), Qt::UserRole);
        row[KR_Model_Nesting::COL_PATH]->setData(TQuenlow_NS::func_GetOrderPathKey(defaultPath, 1), Qt::UserRole + 5);
        row[KR_Model_Nesting::COL_LENGHT]->setData(lenght, Qt::UserRole);
        row[KR_Model_Nesting::COL_WIDTH]->setData(width, Qt::UserRole);
        row[KR_Model_Nesting::COL_THICK]->setData(thick, Qt::UserRole);
        row[KR_Model_Nesting::COL_QTY]->setData(qty, Qt::UserRole);
        // func_RemoveNestedParts writes the same QTY and STATUS values when a part keeps a rest,
        // except that it sets STATUS UserRole + 7 to 3 where this sets 0.
        row[KR_Model_Nesting::COL_QTY]->setData(-1, Qt::UserRole + 5);
        row[KR_Model_Nesting::COL_STATUS]->setData(3, Qt::UserRole + 5);
        row[KR_Model_Nesting::COL_STATUS]->setData(3, Qt::UserRole + 6);
        row[KR_Model_Nesting::COL_STATUS]->setData(0, Qt::UserRole + 7);
        row[KR_Model_Nesting::COL_STATUS]->setData(QString(), Qt::UserRole + 11);
        row[KR_Model_Nesting::COL_METADATA]->setData(values, Qt::UserRole + 8);
        row[KR_Model_Nesting::COL_METADATA]->setData(false, Qt::UserRole + 7);
        row[KR_Model_Nesting::COL_METADATA]->setData(drawing, Qt::UserRole + 6);
        row[KR_Model_Nesting::COL_METADATA]->setData(dxfUnits, Qt::UserRole + 5);
        var_Model_Nesting->appendRow(row);
        // A part named again later in the same list finds this row.
        byOrder.insert(order, row[KR_Model_Nesting::COL_ORDER]);
    }
}

// For each part in pParts, looks at the rows with the same date, order and part. Without pKeepRest
// the first such row is removed. With pKeepRest, q is QTY's UserRole and n its UserRole + 5: a row
// where n or q is not positive is passed over. When n < q the row keeps q - n and is reset (q 5
// and n 2 leave 3); otherwise the row is removed.
void Mode_Nesting::func_RemoveNestedParts(const KR_MAP_NESTEDPARTS& pParts, bool pKeepRest)
{
    Nesting::KR_MAP_MANIFESTS removed;
    var_Model_Nesting->func_BeginUpdate();
    for (auto date = pParts.cbegin(); date != pParts.cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            for (auto part = order->cbegin(); part != order->cend(); ++part) {
                // Every part scans all rows again, so the cost grows with parts times rows.
                for (int row = 0; row < var_Model_Nesting->rowCount(); ++row) {
                    const auto cell = [&](int pColumn, int pRole) {
                        return var_Model_Nesting->item(row, pColumn)->data(pRole);
                    };
                    if (cell(KR_Model_Nesting::COL_DATE, Qt::UserRole).toDate() != date.key()
                        || cell(KR_Model_Nesting::COL_ORDER, Qt::UserRole).toString() != order.key()
                        || cell(KR_Model_Nesting::COL_PART, Qt::UserRole).toString() != part.key())
                        continue;
                    bool remove = !pKeepRest;
                    if (pKeepRest) {
                        const int q = cell(KR_Model_Nesting::COL_QTY, Qt::UserRole).toInt();
                        const int n = cell(KR_Model_Nesting::COL_QTY, Qt::UserRole + 5).toInt();
                        if (n <= 0 || q <= 0)
                            continue;
                        const int rest = n < q ? q - n : 0;
                        if (rest > 0) {
                            QStandardItem* qty = var_Model_Nesting->item(row, KR_Model_Nesting::COL_QTY);
                            qty->setData(rest, Qt::UserRole);
                            qty->setData(-1, Qt::UserRole + 5);
                            QStandardItem* status = var_Model_Nesting->item(row, KR_Model_Nesting::COL_STATUS);
                            status->setData(3, Qt::UserRole + 5);
                            status->setData(3, Qt::UserRole + 6);
                            status->setData(3, Qt::UserRole + 7);
                            // A row that keeps a rest is not released. The scan goes on, so a
                            // later row with the same key can still be reduced or removed.
                            continue;
                        }
                        remove = true;
                    }
                    if (remove) {
                        // Only the first removable row goes for each part; break ends its scan.
                        var_Model_Nesting->removeRow(row);
                        addPart(removed, date.key(), order.key(), part.key());
                        break;
                    }
                }
            }
        }
    }
    var_Model_Nesting->func_EndUpdate();
    func_CreateStripLists();
    // Only the removed parts are released; the parts that kept a rest stay reserved.
    slot_TryReserveOrders(removed, false);
}

// ------------------------------------------------------------ derived lists

void Mode_Nesting::func_CreateStripLists()
{
    using LengthByPart = QMap<QString, double>;
    // SKU -> width -> date -> order -> part -> length.
    QMap<QString, QMap<double, QMap<QDate, QMap<QString, LengthByPart>>>> upstands;
    QMap<QString, QMap<double, bool>> extra;
    QList<double> standardWidths;

    // The extra widths the user enabled (column 5 true) are read before the extra model is cleared
    // below; they come back enabled.
    for (int row = 0; row < var_Model_ExtraUpstands->rowCount(); ++row) {
        if (!var_Model_ExtraUpstands->index(row, 5).data(Qt::UserRole).toBool())
            continue;
        const QString sku = var_Model_ExtraUpstands->index(row, 0).data(Qt::UserRole).toString();
        const double width = var_Model_ExtraUpstands->index(row, 3).data(Qt::UserRole).toDouble();
        QMap<double, bool>& widths = extra[sku];
        if (!widths.contains(width))
            widths.insert(width, true);
    }

    var_Model_Strips->func_Clear();
    var_Model_Upstands->func_Clear();
    var_Model_ExtraUpstands->func_Clear();

    // Adds each row of one upstand proxy to the SKU -> width -> date -> order -> part tree. A part
    // met twice keeps its first length. Only standard rows add their width to the standard list
    // and, as not enabled, to the extra list; a width the user enabled stays enabled.
    const auto enter = [&](QAbstractItemModel* pProxy, bool pStandard) {
        if (!pProxy)
            return;
        for (int row = 0; row < pProxy->rowCount(); ++row) {
            const auto value = [&](int pColumn) { return pProxy->index(row, pColumn).data(Qt::UserRole); };
            const QString sku = value(KR_Model_Nesting::COL_SKU).toString();
            const double width = value(KR_Model_Nesting::COL_WIDTH).toDouble();
            LengthByPart& partsOfOrder
                = upstands[sku][width][value(KR_Model_Nesting::COL_DATE).toDate()][value(KR_Model_Nesting::COL_ORDER).toString()];
            const QString part = value(KR_Model_Nesting::COL_PART).toString();
            if (!partsOfOrder.contains(part))
                partsOfOrder.insert(part, value(KR_Model_Nesting::COL_LENGHT).toDouble());
            if (!pStandard)
                continue;
            QMap<double, bool>& widths = extra[sku];
            if (!widths.contains(width))
                widths.insert(width, false);
            if (!standardWidths.contains(width))
                standardWidths.append(width);
        }
    };
    enter(var_Model_Nesting->var_Proxies.value(1), true);
    enter(var_Model_Nesting->var_Proxies.value(2), false);

    emit var_Model_Upstands->signal_UpdateModel(true);
    // The standard widths are set before the two upstand proxies are invalidated below, so both
    // filters split by the new list.
    Nesting::KR_ProxyModel_Upstands::func_SetStdWidths(standardWidths);
    int group = 1;
    for (auto sku = upstands.cbegin(); sku != upstands.cend(); ++sku) {
        const QString colour = TQuenlow_NS::func_GetSlabColour(sku.key());
        // The strip length limit is the width of the SKU's largest slab size.
        const double length = TQuenlow_NS::func_GetSlabMaxSize(sku.key()).width();
        const double thick = TQuenlow_NS::func_GetSlabThickness(sku.key());
        for (auto width = sku->cbegin(); width != sku->cend(); ++width) {
            QList<QStandardItem*> groupRow = KR_Model_Upstands::func_CreateRow();
            groupRow[0]->setData(group, Qt::UserRole);
            groupRow[1]->setData(sku.key(), Qt::UserRole);
            groupRow[2]->setData(colour, Qt::UserRole);
            groupRow[3]->setData(length, Qt::UserRole);
            groupRow[4]->setData(width.key(), Qt::UserRole);
            groupRow[5]->setData(thick, Qt::UserRole);
            groupRow[6]->setData(0, Qt::UserRole);
            int count = 0;
            for (auto date = width->cbegin(); date != width->cend(); ++date) {
                for (auto order = date->cbegin(); order != date->cend(); ++order) {
                    // Each list that func_GroupStrips returns for the order's part lengths becomes
                    // one strip row that holds those part names.
                    const QList<QStringList> strips = TQuenlow_NS::func_GroupStrips(order.value(), length);
                    for (const QStringList& strip : strips) {
                        QList<QStandardItem*> stripRow = KR_Model_Strips::func_CreateRow();
                        stripRow[0]->setData(group, Qt::UserRole);
                        stripRow[1]->setData(date.key(), Qt::UserRole);
                        stripRow[2]->setData(order.key(), Qt::UserRole);
                        stripRow[3]->setData(strip, Qt::UserRole);
                        var_Model_Strips->appendRow(stripRow);
                    }
                    count += strips.size();
                }
            }
            // The count goes in as DisplayRole, while the other group columns hold UserRole data;
            // the 0 set above is a UserRole value.
            groupRow[6]->setData(count, Qt::DisplayRole);
            var_Model_Upstands->appendRow(groupRow);
            ++group;
        }
    }
    for (int id : {0, 1}) {
        if (Nesting::KR_ProxyModel_Upstands* proxy = var_Model_Upstands->func_GetProxy(id))
            proxy->invalidate();
    }
    emit var_Model_Upstands->signal_UpdateModel(false);

    // Without any extra width the extra model stays empty, since it was cleared above.
    if (extra.isEmpty())
        return;
    var_Model_ExtraUpstands->func_BeginUpdate();
    for (auto sku = extra.cbegin(); sku != extra.cend(); ++sku) {
        const QString colour = TQuenlow_NS::func_GetSlabColour(sku.key());
        const double length = TQuenlow_NS::func_GetSlabMaxSize(sku.key()).width();
        const double thick = TQuenlow_NS::func_GetSlabThickness(sku.key());
        for (auto width = sku->cbegin(); width != sku->cend(); ++width) {
            QList<QStandardItem*> row = KR_Model_ExtraUpstands::func_CreateRow();
            row[0]->setData(sku.key(), Qt::UserRole);
            row[1]->setData(colour, Qt::UserRole);
            row[2]->setData(length, Qt::UserRole);
            row[3]->setData(width.key(), Qt::UserRole);
            row[4]->setData(thick, Qt::UserRole);
            // The flag is true for widths the user enabled and false for widths only met among the
            // standard upstands.
            row[5]->setData(width.value(), Qt::UserRole);
            var_Model_ExtraUpstands->appendRow(row);
        }
    }
    var_Model_ExtraUpstands->func_EndUpdate();
}

// ------------------------------------------------------------ deleting

void Mode_Nesting::slot_TriggeredAction_Delete_Manifest() { func_Delete(DELETE_MANIFEST); }
void Mode_Nesting::slot_TriggeredAction_Delete_Order() { func_Delete(DELETE_ORDER); }
void Mode_Nesting::slot_TriggeredAction_Delete_Part() { func_Delete(DELETE_PART); }
void Mode_Nesting::slot_TriggeredAction_Delete_Type() { func_Delete(DELETE_TYPE); }
void Mode_Nesting::slot_TriggeredAction_Delete_Colour() { func_Delete(DELETE_COLOUR); }
void Mode_Nesting::slot_TriggeredAction_Delete_SKU() { func_Delete(DELETE_SKU); }
void Mode_Nesting::slot_TriggeredAction_Delete_Thick() { func_Delete(DELETE_THICK); }

// Collects the distinct values of the selected rows for the chosen member, asks once, then deletes
// from the nesting list, the stock list or both. Nesting removals are followed by a strip rebuild
// and a release of the removed parts.
void Mode_Nesting::func_Delete(int pMember)
{
    static const char* const titles[] = {"Delete Manifest(s)", "Delete Order(s)",  "Delete Part(s)",
                                         "Delete Type(s)",     "Delete Colour(s)", "Delete SKU(s)",
                                         "Delete Thickness(es)"};
    static const char* const questions[] = {
        "Do You want to delete manifest(s)?\n%1",       "Do You want to delete order(s)?\n%1",
        "Do You want to delete selected part(s)?\n%1",  "Do You want to delete type(s)?\n%1",
        "Do You want to delete colour(s)?\n%1",         "Do You want to delete SKU(s)?\n%1",
        "Do You want to delete thickness(es)?\n%1"};
    const QString title = QLatin1String(titles[pMember]);

    func_SetEnabled(false);
    Nesting::KR_ProxyModel_Nesting* proxy = func_GetCurrentProxy();
    const QList<int> rows = func_GetSelectedRows();
    const bool nestingOnly = pMember == DELETE_MANIFEST || pMember == DELETE_ORDER || pMember == DELETE_TYPE;
    // Manifest, order and type exist only in the nesting lists, so from the stock tab they do
    // nothing.
    if (!proxy && nestingOnly) {
        func_SetEnabled(true);
        return;
    }
    // On tabs 0 to 2 the row indexes the current proxy. On the stock tab it indexes the stock
    // model, which is bound to its view without a proxy.
    const auto value = [&](int pRow, int pNestingColumn, int pStockColumn) {
        if (proxy)
            return proxy->index(pRow, pNestingColumn).data(Qt::UserRole);
        return var_Model_StockProducts->index(pRow, pStockColumn).data(Qt::UserRole);
    };

    QStringList lines;
    Nesting::KR_MAP_MANIFESTS nestingSelection;
    QMap<QString, QMap<QString, QStringList>> stockSelection;
    QStringList texts;
    QList<double> thicknesses;
    for (int row : rows) {
        switch (pMember) {
        case DELETE_MANIFEST: {
            const QDate date = value(row, KR_Model_Nesting::COL_DATE, 0).toDate();
            // Each manifest, order or part is listed once, however many of its cells are selected.
            if (!nestingSelection.contains(date)) {
                nestingSelection.insert(date, {});
                lines.append(QStringLiteral("[%1]").arg(dateText(date)));
            }
            break;
        }
        case DELETE_ORDER: {
            const QDate date = value(row, KR_Model_Nesting::COL_DATE, 0).toDate();
            const QString order = value(row, KR_Model_Nesting::COL_ORDER, 0).toString();
            if (!nestingSelection.value(date).contains(order)) {
                nestingSelection[date].insert(order, {});
                lines.append(QStringLiteral("[%1] %2").arg(dateText(date), order));
            }
            break;
        }
        case DELETE_PART:
            if (proxy) {
                const QDate date = value(row, KR_Model_Nesting::COL_DATE, 0).toDate();
                const QString order = value(row, KR_Model_Nesting::COL_ORDER, 0).toString();
                const QString part = value(row, KR_Model_Nesting::COL_PART, 0).toString();
                if (!nestingSelection.value(date).value(order).contains(part)) {
                    nestingSelection[date][order].append(part);
                    lines.append(QStringLiteral("[%1] %2_%3").arg(dateText(date), order, part));
                }
            } else {
                const QString group = value(row, 0, KR_Model_StockProducts::COL_GROUP).toString();
                const QString part = value(row, 0, KR_Model_StockProducts::COL_PART).toString();
                const QString sku = value(row, 0, KR_Model_StockProducts::COL_SKU).toString();
                if (!stockSelection.value(group).value(part).contains(sku)) {
                    stockSelection[group][part].append(sku);
                    lines.append(QStringLiteral("[%1] %2 - %3").arg(group, part, sku));
                }
            }
            break;
        case DELETE_TYPE:
        case DELETE_COLOUR:
        case DELETE_SKU: {
            int nestingColumn = KR_Model_Nesting::COL_TYPE;
            // Type is never read from the stock model (nestingOnly above), so its stock column
            // stays 0.
            int stockColumn = 0;
            if (pMember == DELETE_COLOUR) {
                nestingColumn = KR_Model_Nesting::COL_COLOUR;
                stockColumn = KR_Model_StockProducts::COL_COLOUR;
            } else if (pMember == DELETE_SKU) {
                nestingColumn = KR_Model_Nesting::COL_SKU;
                stockColumn = KR_Model_StockProducts::COL_SKU;
            }
            const QString text = value(row, nestingColumn, stockColumn).toString();
            if (!texts.contains(text)) {
                texts.append(text);
                lines.append(text);
            }
            break;
        }
        case DELETE_THICK: {
            const double thick = value(row, KR_Model_Nesting::COL_THICK, KR_Model_StockProducts::COL_THICK).toDouble();
            if (!thicknesses.contains(thick)) {
                thicknesses.append(thick);
                // The question shows thicknesses at order precision, while the delete itself uses
                // the double values.
                lines.append(TQuenlow_NS::func_NumberToText(thick, TQuenlow_NS::var_PrecisionOrder));
            }
            break;
        }
        default: break;
        }
    }

    if (lines.isEmpty()) {
        KR_MessageBox::func_Information(this, title, QStringLiteral("Nothing Selected"));
        func_SetEnabled(true);
        return;
    }
    // No is the default button, so Enter alone deletes nothing.
    if (KR_MessageBox::func_Question(this, title, QLatin1String(questions[pMember]).arg(lines.join(QLatin1Char('\n'))),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        func_SetEnabled(true);
        return;
    }

    // Colours leave both lists from every tab; SKUs and thicknesses leave the
    // nesting list only from a nesting tab.
    const bool nestingDelete = proxy || pMember == DELETE_COLOUR;
    const bool stockDelete = pMember == DELETE_COLOUR || pMember == DELETE_SKU || pMember == DELETE_THICK
                             || (pMember == DELETE_PART && !proxy);
    // A part picked on the stock tab only belongs to the stock list. Tracing SKU: on the stock tab
    // proxy is null, so only the stock list loses it; on a nesting tab both lists do.
    if (nestingDelete && !(pMember == DELETE_PART && !proxy)) {
        Nesting::KR_MAP_MANIFESTS removed;
        var_Model_Nesting->func_BeginUpdate();
        switch (pMember) {
        case DELETE_MANIFEST: removed = var_Model_Nesting->func_DeleteManifests(nestingSelection); break;
        case DELETE_ORDER: removed = var_Model_Nesting->func_DeleteOrders(nestingSelection); break;
        case DELETE_PART: removed = var_Model_Nesting->func_DeleteParts(nestingSelection); break;
        case DELETE_TYPE: removed = var_Model_Nesting->func_DeleteTypes(texts); break;
        case DELETE_COLOUR: removed = var_Model_Nesting->func_DeleteColours(texts); break;
        case DELETE_SKU: removed = var_Model_Nesting->func_DeleteSKUs(texts); break;
        case DELETE_THICK: removed = var_Model_Nesting->func_DeleteThicknesses(thicknesses); break;
        default: break;
        }
        var_Model_Nesting->func_EndUpdate();
        // The strips are rebuilt from the reduced lists, then the parts the model reports removed
        // are released.
        func_CreateStripLists();
        slot_TryReserveOrders(removed, false);
    }
    if (stockDelete) {
        var_Model_StockProducts->func_BeginUpdate();
        switch (pMember) {
        case DELETE_PART: var_Model_StockProducts->func_DeleteParts(stockSelection); break;
        case DELETE_COLOUR: var_Model_StockProducts->func_DeleteColours(texts); break;
        case DELETE_SKU: var_Model_StockProducts->func_DeleteSKUs(texts); break;
        case DELETE_THICK: var_Model_StockProducts->func_DeleteThicknesses(thicknesses); break;
        default: break;
        }
        var_Model_StockProducts->func_EndUpdate();
    }
    func_SetEnabled(true);
}

// ------------------------------------------------------------ actions

void Mode_Nesting::slot_TriggeredAction_OpenOrder()
{
    func_SetEnabled(false);
    // Only on tabs 0 to 2. The selection must hold exactly one manifest and one order, whatever
    // the number of parts.
    Nesting::KR_ProxyModel_Nesting* proxy = func_GetCurrentProxy();
    if (proxy) {
        QMap<QDate, QStringList> orders;
        for (int row : func_GetSelectedRows()) {
            const QDate date = proxy->index(row, KR_Model_Nesting::COL_DATE).data(Qt::UserRole).toDate();
            const QString order = proxy->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString();
            QStringList& list = orders[date];
            if (!list.contains(order))
                list.append(order);
        }
        const QString title = QStringLiteral("Open Order");
        if (orders.isEmpty())
            KR_MessageBox::func_Warning(this, title, QStringLiteral("Nothing selected.\nSelect an order."));
        else if (orders.size() > 1)
            KR_MessageBox::func_Warning(this, title, QStringLiteral("Selected too many manifests."));
        else if (orders.first().size() > 1)
            KR_MessageBox::func_Warning(this, title, QStringLiteral("Selected too many orders."));
        else
            emit signal_OrderSelected(orders.firstKey(), orders.first().first());
    }
    func_SetEnabled(true);
}

void Mode_Nesting::slot_TriggeredAction_Session()
{
    // No session folder, or an invalid one, opens nothing.
    const QString path = func_SessionPath();
    if (!path.isEmpty())
        TQuenlow_NS::func_OpenInExplorer(this, path);
}

void Mode_Nesting::slot_TableView_Prod_DoubleClicked(QModelIndex pIndex)
{
    // A click in the path column is left to that column's delegate.
    if (!pIndex.isValid() || pIndex.column() == KR_Model_Nesting::COL_PATH)
        return;
    // The dialog walks proxy 0, the model of the production view, so the clicked row is also a row
    // of the dialog's model; its signal moves the view's selection along.
    auto* dialog = new Dialog_DxfInfo(this, var_Model_Nesting->var_Proxies.value(0), KR_Model_Nesting::COL_ORDER,
                                      KR_Model_Nesting::COL_PART, KR_Model_Nesting::COL_METADATA);
    connect(dialog, &Dialog_DxfInfo::signal_Mapper_ChangedCurrentIndex, var_TableView_ProductionList,
            &QTableView::selectRow);
    dialog->showNormal();
    dialog->func_SetCurrentIndex(pIndex.row());
}

void Mode_Nesting::slot_TableView_Stock_DoubleClicked(QModelIndex pIndex)
{
    if (!pIndex.isValid() || pIndex.column() == KR_Model_StockProducts::COL_PATH)
        return;
    auto* dialog = new Dialog_DxfInfo(this, var_Model_StockProducts, KR_Model_StockProducts::COL_GROUP,
                                      KR_Model_StockProducts::COL_PART, KR_Model_StockProducts::COL_METADATA);
    connect(dialog, &Dialog_DxfInfo::signal_Mapper_ChangedCurrentIndex, var_TableView_StockProduction,
            &QTableView::selectRow);
    dialog->showNormal();
    dialog->func_SetCurrentIndex(pIndex.row());
}

void Mode_Nesting::slot_TriggeredAction_IncStockProd()
{
    // The action stays disabled while the dialog lives. QPointer covers the case where the action
    // is deleted first.
    QAction* action = func_GetAction(QStringLiteral("Manifest_Action_Stock"));
    if (action)
        action->setEnabled(false);
    auto* dialog = new Dialog_StockProduction_Include(this);
    if (action) {
        QPointer<QAction> guarded(action);
        connect(dialog, &QObject::destroyed, this, [guarded]() {
            if (guarded)
                guarded->setEnabled(true);
        });
    }
    // The dialog's map lives only while its signal is delivered.
    connect(dialog, &Dialog_StockProduction_Include::signal_ToNesting, this, &Mode_Nesting::slot_StockToNesting,
            Qt::DirectConnection);
    dialog->showNormal();
}

// ------------------------------------------------------------ context menus

void Mode_Nesting::slot_CMenu_Production(QPoint pPoint) { func_CMenu_Parts(pPoint, var_TableView_ProductionList); }
void Mode_Nesting::slot_CMenu_StdUpstand(QPoint pPoint) { func_CMenu_Parts(pPoint, var_TableView_StdUpstands); }
void Mode_Nesting::slot_CMenu_NonStdUpstands(QPoint pPoint) { func_CMenu_Parts(pPoint, var_TableView_NonStdUpstands); }
void Mode_Nesting::slot_CMenu_Strips_Std(QPoint pPoint) { func_CMenu_Strips(pPoint, var_TableView_Strips_Std); }
void Mode_Nesting::slot_CMenu_Strips_Non(QPoint pPoint) { func_CMenu_Strips(pPoint, var_TableView_Strips_NonStd); }
void Mode_Nesting::slot_CMenu_StripGroups_Std(QPoint pPoint)
{
    func_CMenu_StripGroups(pPoint, var_TableView_Groups_Std, var_Model_Strips->func_GetProxy(0));
}
void Mode_Nesting::slot_CMenu_StripGroups_Non(QPoint pPoint)
{
    func_CMenu_StripGroups(pPoint, var_TableView_Groups_NonStd, var_Model_Strips->func_GetProxy(1));
}

void Mode_Nesting::func_ShowMenu(const QPoint& pPoint, QTableView* pView, const std::function<void()>& pHandler)
{
    // The entry disconnects itself when triggered first, so pHandler runs at most once. Both
    // actions are deleted later, whether the entry was chosen or not.
    auto* separator = new QAction(nullptr);
    separator->setSeparator(true);
    auto* entry = new QAction(QIcon(QStringLiteral(":/Icons/Play/Play_16x16.png")),
                              QStringLiteral("Assign to 'NOT NESTED' slab"), this);
    entry->setObjectName(QStringLiteral("Manifest_Action_NotNested"));
    connect(entry, &QAction::triggered, entry, [this, entry, pHandler]() {
        entry->disconnect(entry, &QAction::triggered, nullptr, nullptr);
        func_ClearStatus();
        pHandler();
    });
    // pHandler runs inside exec, while the menu's entry is being triggered, before this call
    // returns.
    QMenu::exec({separator, entry}, pView->mapToGlobal(pPoint), nullptr, pView);
    // Released once control is back in the event loop, chosen or not.
    separator->deleteLater();
    entry->deleteLater();
}

void Mode_Nesting::func_CMenu_Parts(const QPoint& pPoint, QTableView* pView)
{
    const QModelIndex index = pView->indexAt(pPoint);
    if (!index.isValid())
        return;
    // A persistent index follows its row through model changes and turns invalid if the row goes;
    // the func_NotNested_* methods check that first.
    const QPersistentModelIndex kept(index);
    func_ShowMenu(pPoint, pView, [this, kept]() { func_NotNested_Part(kept); });
}

void Mode_Nesting::func_CMenu_Strips(const QPoint& pPoint, QTableView* pView)
{
    const QModelIndex index = pView->indexAt(pPoint);
    if (!index.isValid())
        return;
    const QPersistentModelIndex kept(index);
    func_ShowMenu(pPoint, pView, [this, kept]() { func_NotNested_Strip(kept); });
}

void Mode_Nesting::func_CMenu_StripGroups(const QPoint& pPoint, QTableView* pView, QSortFilterProxyModel* pStrips)
{
    const QModelIndex index = pView->indexAt(pPoint);
    if (!index.isValid())
        return;
    const QPersistentModelIndex kept(index);
    // QPointer makes the handler get null if the strip proxy is deleted meanwhile, and the loop
    // there then reads no rows.
    QPointer<QSortFilterProxyModel> strips(pStrips);
    func_ShowMenu(pPoint, pView, [this, kept, strips]() { func_NotNested_StripGroup(kept, strips.data()); });
}

namespace
{
// Each part gets a nine-field record, -1 and then eight nulls, under the slab key 'NOT NESTED'.
void addNotNested(KR_MAP_NESTEDPARTS& pMap, const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    NestedPartRecord record;
    record.append(-1);
    for (int i = 1; i < 9; ++i)
        record.append(QVariant());
    pMap[pDate][pOrder][pPart].insert(QStringLiteral("NOT NESTED"), record);
}
} // namespace

void Mode_Nesting::func_NotNested_Part(const QModelIndex& pIndex)
{
    if (!pIndex.isValid())
        return;
    func_SetEnabled(false);
    // Columns 0 to 2 of the clicked view's model hold date, order and part.
    const QDate date = pIndex.sibling(pIndex.row(), 0).data(Qt::UserRole).toDate();
    const QString order = pIndex.sibling(pIndex.row(), 1).data(Qt::UserRole).toString();
    const QString part = pIndex.sibling(pIndex.row(), 2).data(Qt::UserRole).toString();
    if (KR_MessageBox::func_Question(this, QStringLiteral("[%1] %2 - %3").arg(dateText(date), order, part),
                                     QStringLiteral("Do you want to assign selected part to 'NOT NESTED' slab?"))
        == QMessageBox::Yes) {
        KR_MAP_NESTEDPARTS map;
        addNotNested(map, date, order, part);
        func_AssignNotNested(map);
    }
    func_SetEnabled(true);
}

void Mode_Nesting::func_NotNested_Strip(const QModelIndex& pIndex)
{
    if (!pIndex.isValid())
        return;
    func_SetEnabled(false);
    // Strip rows hold date, order and part list in columns 1 to 3, as func_CreateStripLists writes
    // them.
    const QDate date = pIndex.sibling(pIndex.row(), 1).data(Qt::UserRole).toDate();
    const QString order = pIndex.sibling(pIndex.row(), 2).data(Qt::UserRole).toString();
    const QStringList parts = pIndex.sibling(pIndex.row(), 3).data(Qt::UserRole).toStringList();
    if (KR_MessageBox::func_Question(
            this, QStringLiteral("[%1] %2 - %3").arg(dateText(date), order, parts.join(QLatin1Char(','))),
            QStringLiteral("Do you want to assign selected parts to ''NOT NESTED' slab?"))
        == QMessageBox::Yes) {
        KR_MAP_NESTEDPARTS map;
        for (const QString& part : parts)
            addNotNested(map, date, order, part);
        func_AssignNotNested(map);
    }
    func_SetEnabled(true);
}

void Mode_Nesting::func_NotNested_StripGroup(const QModelIndex& pIndex, QSortFilterProxyModel* pStrips)
{
    if (!pIndex.isValid())
        return;
    func_SetEnabled(false);
    const QString sku = pIndex.sibling(pIndex.row(), 1).data(Qt::UserRole).toString();
    if (KR_MessageBox::func_Question(this, QStringLiteral("%1 Strips").arg(sku),
                                     QStringLiteral("Do you want to assign selected strips to ''NOT NESTED' slab?"))
        == QMessageBox::Yes) {
        KR_MAP_NESTEDPARTS map;
        // Takes every row the strip proxy lets through at that moment, the strips of the group its
        // filter holds. The clicked row only gives the SKU for the question's title.
        for (int row = 0; pStrips && row < pStrips->rowCount(); ++row) {
            const QDate date = pStrips->index(row, 1).data(Qt::UserRole).toDate();
            const QString order = pStrips->index(row, 2).data(Qt::UserRole).toString();
            for (const QString& part : pStrips->index(row, 3).data(Qt::UserRole).toStringList())
                addNotNested(map, date, order, part);
        }
        func_AssignNotNested(map);
    }
    func_SetEnabled(true);
}

// Saves the parts in one transaction. Only when the commit succeeds are the parts removed from the
// lists without keeping a rest, released, and a full reload sent to the server.
bool Mode_Nesting::func_AssignNotNested(const KR_MAP_NESTEDPARTS& pMap)
{
    const QString title = QStringLiteral("Save Nested Parts");
    QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(db, &openError)) {
        KR_MessageBox::func_Warning(
            this, title, QStringLiteral("Saving Nested Parts In Database failed. Detail: %1").arg(openError.text()));
        return false;
    }
    QSqlQuery query(db);
    KR_MAP_NESTEDPARTS map = pMap;
    bool done = false;
    if (!db.transaction()) {
        KR_MessageBox::func_Warning(
            this, title, QStringLiteral("Saving Nested Parts In Database failed. Detail: %1").arg(db.lastError().text()));
    } else if (!func_SaveNestedParts(&map, &query)) {
        db.rollback();
    } else if (!db.commit()) {
        const QString detail = db.lastError().text();
        db.rollback();
        KR_MessageBox::func_Warning(this, title,
                                    QStringLiteral("Saving Nested Parts In Database failed. Detail: %1").arg(detail));
    } else {
        done = true;
    }
    query.finish();
    db.close();
    if (!done)
        return false;
    // The map goes as func_SaveNestedParts left it, through its pointer.
    func_RemoveNestedParts(map, false);
    emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_ALL, QByteArray());
    return true;
}

// ------------------------------------------------------------ analysis, import files, projects, stock

int Mode_Nesting::func_CountNotAnalizedParts() const
{
    return KR_Nesting_Analysis::func_CountNotAnalizedParts(var_Model_Nesting->var_Proxies.value(0),
                                                           var_Model_StockProducts);
}

void Mode_Nesting::slot_TriggeredAction_Analize()
{
    func_SetEnabled(false);
    const QString module = QString::fromLatin1(TQuenlow_NS::var_ModuleName);
    Nesting::KR_ProxyModel_Nesting* proxy = var_Model_Nesting->var_Proxies.value(0);
    // Runs only when proxy 0 or the stock list has rows. The progress range is their row total;
    // for example, 12 parts and 3 stock rows give 15.
    if (proxy && proxy->rowCount() + var_Model_StockProducts->rowCount() > 0) {
        emit signal_ProgressBar_Start(module, proxy->rowCount() + var_Model_StockProducts->rowCount());
        KR_Nesting_Analysis::func_Run(this, var_Model_Nesting, proxy, var_Model_StockProducts,
                                      var_TableView_ProductionList, var_TableView_StockProduction,
                                      [this, module](int pValue) { emit signal_ProgressBar_SetValue(module, pValue); });
        // After the analysis the 4-axis list is read again as if its file had changed.
        slot_EasyStoneFile_Changed(var_EasyStoneListFile);
        // The analysis bit is set only when something was analysed.
        emit signal_ActionActive_ANALIZE(true);
        emit signal_ProgressBar_Stop(module);
    }
    func_SetEnabled(true);
}

void Mode_Nesting::slot_TriggeredAction_CreateCSV()
{
    func_SetEnabled(false);
    // The CSV step reads production through proxy 0, the upstand groups and strips, the extra
    // upstands and the three inclusion boxes.
    KR_Nesting_ImportCsv::Lists lists;
    lists.var_Production = var_Model_Nesting->var_Proxies.value(0);
    lists.var_Stock = var_Model_StockProducts;
    lists.var_Upstands = var_Model_Upstands;
    lists.var_Strips = var_Model_Strips;
    lists.var_Extra = var_Model_ExtraUpstands;
    lists.var_IncludeStd = var_IncludeStdUpstands->isChecked();
    lists.var_IncludeNonStd = var_IncludeNonStdUpstands->isChecked();
    lists.var_IncludeExtra = var_IncludeExtraUpstands->isChecked();
    KR_Nesting_ImportCsv run(lists, KR_Nesting_ImportCsv::Settings::func_Read());
    // The next step opens only when the import list was written.
    if (run.func_Run(this, func_SessionPath())) {
        func_ShowStatus(QStringLiteral("Create CSV: %1 written with %2 drawing(s) and %3 CSV file(s)")
                            .arg(QDir::toNativeSeparators(run.var_ImportPath))
                            .arg(run.var_DrawingsSaved)
                            .arg(run.var_CsvFilesWritten));
        emit signal_ActionActive_CSV(true);
    }
    func_SetEnabled(true);
}

void Mode_Nesting::slot_TriggeredAction_EST()
{
    func_SetEnabled(false);
    const QString module = QString::fromLatin1(TQuenlow_NS::var_ModuleName);
    Nesting::KR_ProxyModel_Nesting* proxy = var_Model_Nesting->var_Proxies.value(0);
    // The progress total counts proxy 0 and the stock rows, so it is also the total named in the
    // status text.
    const int listed = (proxy ? proxy->rowCount() : 0) + var_Model_StockProducts->rowCount();
    emit signal_ProgressBar_Start(module, listed);
    int projects = 0;
    const bool sorted = KR_Nesting_Est::func_Run(
        this, KR_Nesting_Est::Folders::func_Read(), var_Model_Nesting, proxy, var_Model_StockProducts,
        [this, module](int pValue) { emit signal_ProgressBar_SetValue(module, pValue); }, &projects);
    emit signal_ProgressBar_Stop(module);
    // A refused run does not open the next step.
    if (sorted) {
        func_ShowStatus(QStringLiteral("EST: %1 of %2 part(s) sorted into the machines' project folders")
                            .arg(projects)
                            .arg(listed));
        emit signal_ActionActive_EST(true);
    }
    func_SetEnabled(true);
}

void Mode_Nesting::slot_StockToNesting(const QMap<QString, QList<Dialog_StockProduction::KR_RowData>>* pMap_Stock)
{
    // The stock folder is read before the empty check, so it is read even when there is nothing to
    // add.
    const QString folder = KR_Nesting_StockRows::func_StockFolder();
    if (!pMap_Stock || pMap_Stock->isEmpty())
        return;
    func_SetEnabled(false);
    // The page is enabled again before any warning box, which lists the names func_StockToNesting
    // refused.
    const QStringList refused = KR_Nesting_StockRows::func_StockToNesting(var_Model_StockProducts, pMap_Stock, folder);
    func_SetEnabled(true);
    if (!refused.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Stock Production"),
                                    QStringLiteral("Not plain file names, not taken:\n%1")
                                        .arg(refused.join(QLatin1Char('\n'))));
}

void Mode_Nesting::slot_EasyStoneFile_Changed(const QString& pPath) { var_4AxesList->slot_EasyStoneFile_Changed(pPath); }

void Mode_Nesting::slot_EasyStoneFolder_Changed(const QString& pPath)
{
    var_4AxesList->slot_EasyStoneFolder_Changed(pPath);
}

void Mode_Nesting::slot_4AxesPartList(QByteArrayList pList)
{
    // A list that arrives while the nesting model is empty is ignored.
    if (var_Model_Nesting->rowCount() == 0)
        return;
    func_SetEnabled(false);
    const QString module = QString::fromLatin1(TQuenlow_NS::var_ModuleName);
    Nesting::KR_ProxyModel_Nesting* proxy = var_Model_Nesting->var_Proxies.value(0);
    emit signal_ProgressBar_Start(module, proxy ? proxy->rowCount() : 0);
    // The list is applied to the source model with proxy 0, while the progress range counts only
    // proxy 0's rows.
    KR_Nesting_4AxesList::func_Apply(var_Model_Nesting, proxy, pList);
    emit signal_ProgressBar_Stop(module);
    func_SetEnabled(true);
}

QMap<double, QString> Mode_Nesting::func_GetExtraWidths() const
{
    // The widths come from the NESTING/EXTRA/Widths setting together with upstand proxy 0, the
    // standard groups.
    return KR_Nesting_StockRows::func_GetExtraWidths(
        TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/EXTRA/Widths")).toString(),
        var_Model_Upstands->func_GetProxy(0));
}

void Mode_Nesting::func_AddExtraUpstand(const QString& pSKU, double pWidth, bool pAdded)
{
    KR_Nesting_StockRows::func_AddExtraUpstand(var_Model_ExtraUpstands, pSKU, pWidth, pAdded);
}

void Mode_Nesting::on_var_Button_AddExtraUpstand_clicked()
{
    func_ClearStatus();
    // The map is local; the modal exec below keeps it alive for as long as the dialog uses its
    // address.
    QMap<double, QString> widths = func_GetExtraWidths();
    auto* dialog = new Dialog_AddExtraUpstand(this, &widths);
    dialog->exec();
    // The result is copied before deleteLater, and every width is added as enabled (true).
    const QMap<QString, QList<double>> extra = dialog->var_ExtraUpstands;
    if (!extra.isEmpty()) {
        var_Model_ExtraUpstands->func_BeginUpdate();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
            for (const double width : it.value())
                func_AddExtraUpstand(it.key(), width, true);
        }
        var_Model_ExtraUpstands->func_EndUpdate();
    }
    dialog->deleteLater();
}
