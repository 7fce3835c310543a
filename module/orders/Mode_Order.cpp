/*
 * Runs the order page. Choosing a folder or finding an order asks the server for a reservation
 * over the socket, and its answer sets the open mode, clears the page and loads the folder. A load
 * runs in a fixed order: drawing file names decide the part rows, the order CSV writes ROLE_CSV
 * values, a stored procedure writes ROLE_SQL values and snapshots the stored rows, and each
 * drawing is loaded, tested and measured into ROLE_DXF values. Choosing a row attaches that part's
 * scene and its layer, entity, object and test models to the views. var_LoadedRows shows whether
 * the stored order changed since; var_HeldAnswers delays answers while a save holds.
 */
#include "Mode_Order.h"
#include "KR_AnswerWait.h"
#include "Dialog_FindOrder.h"
#include "KR_Csv.h"
#include "KR_CsvModel.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Order.h"
#include "KR_DxfR12_Proxy_Layers.h"
#include "KR_DxfR12_Scene.h"
#include "KR_FieldFromStart.h"
#include "KR_FileRequests.h"
#include "KR_Item_Part.h"
#include "KR_Item_Part_Errors.h"
#include "KR_PdfDraft.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_SlabStock.h"
#include "KR_OrderFolder.h"
#include "KR_OrderActions.h"
#include "KR_OrderIcons.h"
#include "KR_OrderSave.h"
#include "KR_OrderTools.h"
#include "KR_Platform.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Order.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTimeZone>
#include <QToolBar>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Order;

namespace
{
// The page's own connection, cloned from the connection named next by the constructor and by
// func_LoadOrderInfo, and removed in func_UtilizeMode.
const QString var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_Order");
const QString var_MainConnectionName = QStringLiteral("MySQL_TovikQuenlow");

// Decimals of a precision step: 0.1 gives one, 0.01 two.
int func_Decimals(double pStep)
{
    // A negative, zero, NaN or infinite step gives 0 decimals; written as !(pStep > 0.0) so a NaN,
    // for which every comparison is false, also lands here.
    if (!(pStep > 0.0) || !std::isfinite(pStep))
        return 0;
    // Only powers of ten map exactly: 0.01 gives |log10| = 2, while 0.05 gives about 1.30, which
    // rounds to 1 decimal.
    return qRound(qAbs(std::log10(pStep)));
}

// Rounds half away from zero at pDecimals places: 1.25 with 1 decimal becomes 12.5, rounds to 13
// and divides back to 1.3; a negative count rounds to tens or hundreds.
double func_Round(double pValue, int pDecimals)
{
    const double factor = std::pow(10.0, pDecimals);
    return std::round(pValue * factor) / factor;
}

QString func_DateText(const QDate& pDate)
{
    // An invalid date gives the placeholder text, and func_ApplyAnswer then builds the folder path
    // with that placeholder as its date folder.
    return pDate.isValid() ? pDate.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
}

// Callers treat an empty result as a setting that is not given.
QString func_IniText(const QString& pKey) { return KR_ModuleSettings::func_IniValue(pKey).toString(); }

// The error ids of a text such as "3, 7,x"; pieces that are no number are skipped.
QList<uint> func_ErrorIds(const QString& pText)
{
    // Traced for "3, 7,x": the pieces "3", " 7" and "x" trim to "3", "7" and "x", so the result is
    // [3, 7]. Empty text gives one empty piece, which fails, so the list is empty.
    QList<uint> ids;
    const QStringList pieces = pText.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        bool ok = false;
        // Base 10 and unsigned, so pieces such as "-1" or "0x1F" fail the conversion and are
        // dropped.
        const uint id = piece.trimmed().toUInt(&ok, 10);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The first source row whose part (column 1) matches, ignoring case.
int func_FindPartRow(const QStandardItemModel& pModel, const QString& pPart)
{
    // Scans the source model, not the proxy, so the row returned indexes var_Model directly; -1
    // when no row matches. "p3" and "P3" find the same row.
    for (int row = 0; row < pModel.rowCount(); ++row) {
        const QString part = pModel.index(row, KR_Model_Order::COL_PART).data(ROLE_VALUE).toString();
        if (part.compare(pPart, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// What each loaded drawing tells the save: its sinks and hobs and its label features.
QMap<QString, KR_OrderSave::DrawingTexts> func_DrawingTexts(const QMap<QString, KR_DxfR12_Order*>& pDrawings)
{
    QMap<QString, KR_OrderSave::DrawingTexts> texts;
    for (auto it = pDrawings.cbegin(); it != pDrawings.cend(); ++it) {
        // Null entries are skipped, so an order with no loaded drawing sends the save an empty
        // map.
        if (it.value())
            texts.insert(it.key(), {it.value()->func_GetSinksAndHobs().join(QLatin1Char(',')),
                                    it.value()->func_GetZplFeatures().join(QLatin1Char(','))});
    }
    return texts;
}
} // namespace

// Builds the page once: connection clone, UI, toolbar, the action helper that shares the model and
// the order data, the answer timer and the parts table. The toolbar is built before any lookup by
// name, because func_GetAction searches its actions.
Mode_Order::Mode_Order(QObject* pModule)
    : KR_ModeBase(pModule)
    , var_OrderData(this)
    , var_Model(this)
    , var_Delegate_CenterIcon(this)
    , var_Delegate_PartSize(this)
    , var_Delegate_PartPath(this)
{
    // The clone is made only when the name is not yet registered, so a second construction reuses
    // it; passing false does not open the main connection.
    if (!QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::cloneDatabase(QSqlDatabase::database(var_MainConnectionName, false), var_ConnectionName);

    Order::func_LoadOrderIcons();

    setupUi(this);
    // The order's fields show their values from their start, whole in their tooltips.
    KR_FieldFromStart::func_KeepFields(this);
    // Beside the docks on a small screen the parts stand above the drawing.
    TQuenlow_NS::func_FlowPageColumns(var_ScrollArea, horizontalLayout_Columns);
    var_TabWidget_SceneData->setCurrentIndex(0);
    // Editing stays off until a load ends on an editable mode (see the signal_OrderFolderUpdate
    // handler).
    var_EditBlock->setEnabled(false);
    var_LineEdit_Manifest->setText(QString());

    // Must run before the tools table below and before func_SetTableView, which rely on the
    // actions and on the resize helpers being in place.
    func_BuildToolBar();

    // The helper works on the same model and order data as the page, so its saves and dialogs see
    // the page's edits as they stand.
    var_Actions = new KR_OrderActions(&var_Model, &var_OrderData, this);
    connect(var_Actions, &KR_OrderActions::signal_SendSocketData, this, &KR_ModeBase::signal_SendSocketData);
    connect(var_Actions, &KR_OrderActions::signal_SetEnabled, this, [this](bool pEnabled) { func_SetEnabled(pEnabled); });
    connect(var_Actions, &KR_OrderActions::signal_RequestOrder, this, &Mode_Order::func_RequestOrderFolder);
    connect(var_Actions, &KR_OrderActions::signal_ReloadOrder, this, &Mode_Order::slot_TriggeredAction_ResetDXF);
    // Queued, so held answers are applied only after the code that ended the hold has returned.
    connect(var_Actions, &KR_OrderActions::signal_HoldEnded, this, &Mode_Order::func_ApplyHeldAnswers,
            Qt::QueuedConnection);
    // Queued: the save's dialog is gone before the rows are read again, and
    // answers held meanwhile are applied after that.
    connect(
        var_Actions, &KR_OrderActions::signal_StoredOrderChanged, this,
        [this]() { func_ReadOrderAgain(func_ReadAgainText(true, var_Renewing)); }, Qt::QueuedConnection);
    // Times one reservation request; a time-out calls func_NoAnswer, and a late answer is still
    // applied by func_ReservationAnswer.
    var_AnswerWait = new KR_AnswerWait(this);
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, &Mode_Order::func_NoAnswer);
    // Object names here must match the texts in func_BuildToolBar exactly, including
    // "Erors_Parts"; a name that finds no action is skipped by the null check below.
    const QList<QPair<QString, void (Mode_Order::*)()>> tools {
        {QStringLiteral("save"), &Mode_Order::slot_TriggeredAction_Save},
        {QStringLiteral("Drawings"), &Mode_Order::slot_TriggeredAction_Drawings},
        {QStringLiteral("Templator"), &Mode_Order::slot_TriggeredAction_Templator},
        {QStringLiteral("Csv_Folder"), &Mode_Order::slot_TriggeredAction_CsvDir},
        {QStringLiteral("Order_Folder"), &Mode_Order::slot_TriggeredAction_OrderDir},
        {QStringLiteral("Img_Folder"), &Mode_Order::slot_TriggeredAction_ImageDir},
        {QStringLiteral("Errors_Order"), &Mode_Order::slot_TriggeredAction_ErrorsOrder},
        {QStringLiteral("Erors_Parts"), &Mode_Order::slot_TriggeredAction_ErrorsParts},
        {QStringLiteral("Statistic"), &Mode_Order::slot_TriggeredAction_Statistic},
        {QStringLiteral("Print_ZPL"), &Mode_Order::slot_TriggeredAction_PrintZPL}};
    for (const auto& tool : tools) {
        if (QAction* action = func_GetAction(tool.first))
            connect(action, &QAction::triggered, this, tool.second);
    }

    var_CurrentFolder = QString();
    var_CurrentLocation->setText(var_CurrentFolder);

    // Handing the order data an empty folder starts the page in its no-order state, which through
    // signal_EmptyOrder disables the order actions.
    var_OrderData.func_SetOrderFolder(QString());

    func_SetTableView();

    // The drawing detail views size their rows and columns to contents; the parts table is set up
    // separately in func_SetTableView.
    for (QTableView* view : {var_TableView_Tests, var_TableView_Layers, var_TableView_Entities}) {
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    var_TabWidget_SceneData->setCurrentIndex(0);
}

Mode_Order::~Mode_Order()
{
    // deleteLater, not delete, since the parser may still be in use when the page is destroyed
    // inside an event.
    if (var_Csv) {
        var_Csv->deleteLater();
        var_Csv = nullptr;
    }
}

// Linear search by object name, which func_BuildToolBar sets to each action's text; null when the
// toolbar is gone or the name is unknown.
QAction* Mode_Order::func_GetAction(const QString& pName) const
{
    if (!var_ToolBar)
        return nullptr;
    const QList<QAction*> actions = var_ToolBar->actions();
    for (QAction* action : actions) {
        if (action->objectName() == pName)
            return action;
    }
    return nullptr;
}

bool Mode_Order::func_IsEditable() const
{
    // Only an order approved for editing or reserved by this client may be edited; every other
    // mode is read-only.
    return var_OpenMode == OPEN_MODE_APPROVED_EDIT || var_OpenMode == OPEN_MODE_RESERVED;
}

bool Mode_Order::func_HasUnsavedChanges() const
{
    // Compares the model's corrections with the snapshot func_LoadOrderFolder took at load, so a
    // read-only page never reports changes.
    return func_IsEditable() && var_Model.func_Corrections() != var_LoadedCorrections;
}

// Returns true when the page may load another order. Discard leaves without saving; Cancel or
// closing the box keeps the order; Save saves through var_Actions and leaves only when it
// succeeds.
bool Mode_Order::func_MayLeaveOrder()
{
    if (!func_HasUnsavedChanges())
        return true;
    const QMessageBox::StandardButton answer = KR_MessageBox::func_Question(
        this, QStringLiteral("Order"),
        QStringLiteral("The order %1 has changes that are not saved.\nDo you want to save them?")
            .arg(var_OrderData.var_OrderName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // The stored-row snapshot is passed only once it has been read, letting the save detect that
    // someone else stored the order meanwhile.
    if (!var_Actions->func_Save(func_DrawingTexts(var_Drawings), var_TableView->selectionModel(),
                                var_LoadedRowsRead ? &var_LoadedRows : nullptr))
        return false;
    // Re-reads the stored rows so that a later renewal compares with the order as just saved.
    func_SavedOrderRead();
    return true;
}

void Mode_Order::func_BuildToolBar()
{
    // The action text doubles as its object name, the key every lookup in this page uses.
    struct ActionDef
    {
        const char* var_Text;
        const char* var_Icon;
        const char* var_IconText;
        const char* var_ToolTip;
    };
    static const ActionDef defs[] = {
        {"Open", ":/Icons/Open/Open_24x24.png", "Order", "Select Order Folder"},
        {"Find", ":/Icons/Find/Find_24x24.png", "Find", "Find Order"},
        {"Print_ZPL", ":/Icons/Print/Print_24x24.png", "Print Labels", "Print Labels"},
        {"Templator", ":/Icons/Templator.png", "Templator", "Open Project File"},
        {"Reset_DXF", ":/Icons/size_32x32.png", "Reset DXF", "Reset DXF Files of the Project"},
        {"Drawings", ":/Icons/Pdf/pdf_24x24.png", "Drawings", "Open Drawing File"},
        {"save", ":/Icons/Save/Save_24x24.png", "Save", "Save"},
        {"Clear", ":/Icons/Recycle_Bin.png", "Clear Order", "Clear Order"},
        {"Errors_Order", ":/Icons/Form/Form_32x32.png", "Order Errors", "Set Order Errors"},
        {"Erors_Parts", ":/Icons/Form/Form_32x32.png", "Parts Errors", "Set Parts Errors"},
        {"Order_Folder", ":/Icons/Folder/Folder_24x24.png", "Order", "Open Order Folder"},
        {"Csv_Folder", ":/Icons/Folder/Folder_24x24.png", "CSV", "Open Original CSV Folder"},
        {"Img_Folder", ":/Icons/Folder/Folder_24x24.png", "Images", "Open Images Folder"},
        {"Statistic", ":/Orders/Icons/Information/Information_24x24.png", "Order Statistic", "Order Statistic"},
    };
    // Without a toolbar no action is made, and every later func_GetAction returns null.
    QToolBar* bar = var_ToolBar.data();
    if (!bar)
        return;
    for (const ActionDef& def : defs) {
        QAction* action = bar->addAction(QIcon(QString::fromLatin1(def.var_Icon)), QString::fromLatin1(def.var_Text));
        action->setObjectName(QString::fromLatin1(def.var_Text));
        action->setIconText(QString::fromLatin1(def.var_IconText));
        action->setToolTip(QString::fromLatin1(def.var_ToolTip));
    }
    // The expanding spacer is inserted before "Clear", pushing "Clear" and the actions after it to
    // the far end of the bar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bar->insertWidget(func_GetAction(QStringLiteral("Clear")), spacer);
    // Each separator goes before the named action, splitting the bar into groups.
    for (const char* name : {"Print_ZPL", "Templator", "save", "Errors_Order", "Order_Folder", "Statistic"})
        bar->insertSeparator(func_GetAction(QString::fromLatin1(name)));
    bar->setWindowTitle(QStringLiteral("Order ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    connect(func_GetAction(QStringLiteral("Open")), &QAction::triggered, this, &Mode_Order::slot_TriggeredAction_Open);
    connect(func_GetAction(QStringLiteral("Find")), &QAction::triggered, this, &Mode_Order::slot_TriggeredAction_Find);
    connect(func_GetAction(QStringLiteral("Reset_DXF")), &QAction::triggered, this,
            &Mode_Order::slot_TriggeredAction_ResetDXF);
    connect(func_GetAction(QStringLiteral("Clear")), &QAction::triggered, this,
            &Mode_Order::slot_TriggeredAction_Clear);

    // Enabling rules, from what the order data report of the folder.
    const QStringList byProject = {QStringLiteral("Clear"),        QStringLiteral("Errors_Order"),
                                   QStringLiteral("Erors_Parts"),  QStringLiteral("Order_Folder"),
                                   QStringLiteral("Csv_Folder"),   QStringLiteral("Img_Folder"),
                                   QStringLiteral("Statistic")};
    // Every named action except Open and Find, which stay usable with no order open.
    QList<QAction*> others;
    const QList<QAction*> actions = bar->actions();
    for (QAction* action : actions) {
        if (!action->objectName().isEmpty() && action->objectName() != QLatin1String("Open")
            && action->objectName() != QLatin1String("Find"))
            others.append(action);
    }
    // Direct, so the actions are disabled before the order data's emit returns.
    connect(&var_OrderData, &KR_OrderData::signal_EmptyOrder, this, [this, others]() {
        for (QAction* action : others)
            action->setEnabled(false);
        var_Button_Suspend->setEnabled(false);
    }, Qt::DirectConnection);
    QAction* printZpl = func_GetAction(QStringLiteral("Print_ZPL"));
    QAction* resetDxf = func_GetAction(QStringLiteral("Reset_DXF"));
    QAction* save = func_GetAction(QStringLiteral("save"));
    QAction* templator = func_GetAction(QStringLiteral("Templator"));
    QAction* drawings = func_GetAction(QStringLiteral("Drawings"));
    // signal_DxfFiles tells whether the folder has drawings; label printing and the reset follow
    // it directly.
    connect(&var_OrderData, &KR_OrderData::signal_DxfFiles, printZpl, [printZpl](bool pExist) {
        printZpl->setEnabled(pExist);
    }, Qt::DirectConnection);
    connect(&var_OrderData, &KR_OrderData::signal_DxfFiles, resetDxf, [resetDxf](bool pExist) {
        resetDxf->setEnabled(pExist);
    }, Qt::DirectConnection);
    // Reads var_OpenMode when the signal arrives, so the mode must already be set when the order
    // data report the folder; func_ApplyAnswer sets it before func_LoadOrderFolder.
    connect(&var_OrderData, &KR_OrderData::signal_DxfFiles, save, [this, save](bool pExist) {
        save->setEnabled(pExist && func_IsEditable());
    }, Qt::DirectConnection);
    // The project file enables the helper program only on an editable order; the actions in
    // byProject follow the project file alone.
    connect(&var_OrderData, &KR_OrderData::signal_ProjectFile, templator, [this, templator](bool pExists) {
        templator->setEnabled(pExists && func_IsEditable());
    }, Qt::DirectConnection);
    for (const QString& name : byProject) {
        QAction* action = func_GetAction(name);
        connect(&var_OrderData, &KR_OrderData::signal_ProjectFile, action, [action](bool pExists) {
            action->setEnabled(pExists);
        }, Qt::DirectConnection);
    }
    connect(&var_OrderData, &KR_OrderData::signal_ProjectFile, var_Button_Suspend, [this](bool pExists) {
        var_Button_Suspend->setEnabled(pExists);
    }, Qt::DirectConnection);
    connect(&var_OrderData, &KR_OrderData::signal_DrawingsPdfFile, drawings, [drawings](bool pExists) {
        drawings->setEnabled(pExists);
    }, Qt::DirectConnection);
    // The edit block is off while the folder update runs and turns on at its end only for an
    // editable order.
    connect(&var_OrderData, &KR_OrderData::signal_OrderFolderUpdate, var_EditBlock, [this](bool pBegin) {
        var_EditBlock->setEnabled(!pBegin && func_IsEditable());
    }, Qt::DirectConnection);
}

// Toolbar actions are connected one by one, so this slot does nothing with the action it gets.
void Mode_Order::slot_ToolbarActionTriggered(QAction* pAction) { Q_UNUSED(pAction) }

// The viewer program comes from the "APPLICATIONS/pdf" setting, or the platform's opener when that
// is blank. Old processes are stopped first, so each load starts with fresh process objects; the
// helper process gets no program here.
void Mode_Order::func_StartProcesses()
{
    QString viewer = func_IniText(QStringLiteral("APPLICATIONS/pdf")).trimmed();
    if (viewer.isEmpty())
        viewer = KR_Platform::func_OpenerProgram(QString());
    func_StopProcesses();
    var_Process_Templator = new QProcess(this);
    var_Process_Pdf = new QProcess(this);
    var_Process_Pdf->setProgram(viewer);
}

void Mode_Order::func_StopProcesses()
{
    // Pointers to the QPointer members let the loop reset the members themselves.
    for (QPointer<QProcess>* process : {&var_Process_Templator, &var_Process_Pdf}) {
        if (!*process)
            continue;
        // An open process is closed and waited for up to 30 seconds before it is deleted.
        if ((*process)->isOpen()) {
            (*process)->close();
            (*process)->waitForFinished(30000);
        }
        delete process->data();
        *process = nullptr;
    }
}

void Mode_Order::func_UtilizeMode()
{
    // Clears without releasing, so leaving the mode sends no release message to the server.
    func_ClearOrder(false);
    if (var_Dialog_Open)
        var_Dialog_Open->deleteLater();
    // The connection is closed before its name is removed.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::database(var_ConnectionName, false).close();
    QSqlDatabase::removeDatabase(var_ConnectionName);
}

void Mode_Order::func_InicializeMode()
{
    // Both the root and the start folder of the open dialog come from the orders setting.
    var_OrdersFolder = func_IniText(QStringLiteral("NETWORK/Folder/Orders"));
    var_CurrentFolder = var_OrdersFolder;
    var_CurrentLocation->setText(var_CurrentFolder);
    // The folder watch interval comes from an SQL setting; a value that is not a number gives 0.
    var_OrderData.var_Timer.setInterval(
        TQuenlow_NS::func_SqlSetting(QStringLiteral("TIMERS/ORDER_MODE/OrderFolderTracer")).toInt());

    // Materials come from proxy 3 of the slab stock model, shown by its column 1; without the
    // stock model the combo keeps whatever model it had.
    KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    KR_ProxyModel* materials = stock ? stock->func_GetProxy(3) : nullptr;
    if (materials) {
        var_ComboBox_Material->setModel(materials);
        var_ComboBox_Material->setModelColumn(1);
    }
    // UniqueConnection keeps a repeated initialisation from connecting the slot twice.
    connect(var_ComboBox_Material, &QComboBox::currentTextChanged, this, &Mode_Order::slot_SetFilter_Material,
            Qt::UniqueConnection);
    // Going through -1 forces a text change, so slot_SetFilter_Material fills the colours even
    // when index 0 was already current.
    var_ComboBox_Material->setCurrentIndex(-1);
    if (var_ComboBox_Material->count() > 0)
        var_ComboBox_Material->setCurrentIndex(0);

    KR_SqlQueryModel* types = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES);
    KR_ProxyModel* typesProxy = types ? types->func_GetProxy(0) : nullptr;
    if (typesProxy) {
        var_ComboBox_Type->setModel(typesProxy);
        var_ComboBox_Type->setModelColumn(0);
        if (var_ComboBox_Type->count() > 0)
            var_ComboBox_Type->setCurrentIndex(0);
    }
    // The stock model reports the start and end of its refresh to slot_UpdateModel_Stock, which
    // saves and restores the three combos around it.
    if (stock)
        connect(stock, &KR_SqlQueryModel::signal_UpdateModel, this, &Mode_Order::slot_UpdateModel_Stock,
                Qt::UniqueConnection);
}

// ---------------------------------------------------------------- reservation

void Mode_Order::func_SendReservation(const QDate& pDate, const QString& pOrder, bool pReserve)
{
    // Sends "yyyy-MM-dd|order|flag", flag 1 to reserve and 0 to release; an invalid date gives an
    // empty first field.
    const QString data = QStringLiteral("%1|%2|%3")
                             .arg(pDate.toString(QStringLiteral("yyyy-MM-dd")), pOrder,
                                  pReserve ? QStringLiteral("1") : QStringLiteral("0"));
    // Only a request waits for an answer. It clears var_Renewing, so func_ReconnectingServer sets
    // that flag after this call returns.
    if (pReserve) {
        var_AnswerWait->func_Start();
        var_Renewing = false;
    }
    // The text goes out in the local 8-bit encoding.
    emit signal_SendSocketData(TQuenlow_NS::MANIFEST_JOB_PROJECT, data.toLocal8Bit());
}

// Re-enables the page, which waited disabled for the answer, unless a save still holds the rows;
// the user is then told that no answer came.
void Mode_Order::func_NoAnswer()
{
    // A save that still works on the rows keeps the page until it ends.
    if (!var_Actions->func_IsHolding())
        func_SetEnabled(true);
    var_AnswerWait->func_TellNoAnswer(this, QStringLiteral("Order"));
}

void Mode_Order::slot_OrderSelected_InSide(QString pOrderPath)
{
    // Only a folder that exists and an order the user agrees to leave go on to a request.
    if (!QFileInfo(pOrderPath).isDir() || !func_MayLeaveOrder())
        return;
    func_RequestOrderFolder(pOrderPath);
}

// Derives the order from the folder's name and the manifest date from its parent's name; each is
// cut at its first dot. A folder "A12.old" gives order "A12", and a parent that does not parse as
// dd-MM-yyyy gives an invalid date.
void Mode_Order::func_RequestOrderFolder(const QString& pOrderPath)
{
    const QFileInfo info(pOrderPath);
    if (!info.isDir())
        return;
    const QString order = info.fileName().section(QLatin1Char('.'), 0, 0);
    const QString parent = QFileInfo(info.absolutePath()).fileName().section(QLatin1Char('.'), 0, 0);
    const QDate date = QDate::fromString(parent, QStringLiteral("dd-MM-yyyy"));
    func_SendReservation(date, order, true);
}

void Mode_Order::slot_OrderSelected_OutSide(QDate pDate, QString pOrder)
{
    // Orders chosen outside the page go through the same leave check before the request.
    if (func_MayLeaveOrder())
        func_SendReservation(pDate, pOrder, true);
}

void Mode_Order::func_ReconnectingServer()
{
    // Only a reservation this client held is renewed after the connection returns; a read-only or
    // unloaded page asks for nothing.
    if (var_OrderData.var_ManifestDate.isValid() && !var_OrderData.var_OrderName.isEmpty()
        && var_OpenMode == OPEN_MODE_RESERVED) {
        // The flag is set after the call because func_SendReservation clears it.
        func_SendReservation(var_OrderData.var_ManifestDate, var_OrderData.var_OrderName, true);
        // Its answer renews the reservation of the page as it stands.
        var_Renewing = true;
    }
}

void Mode_Order::slot_TriggeredAction_Open()
{
    // The dialog is made once and kept; its start folder is set only then, falling back to the
    // orders root when the last folder is gone.
    if (!var_Dialog_Open) {
        auto* dialog = new QFileDialog(this, Qt::Dialog);
        dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        if (!QFileInfo(var_CurrentFolder).isDir())
            var_CurrentFolder = var_OrdersFolder;
        dialog->setDirectory(var_CurrentFolder);
        // Queued, so the selection is handled after exec returns and the dialog has closed.
        connect(dialog, &QFileDialog::fileSelected, this, &Mode_Order::slot_OrderSelected_InSide,
                Qt::QueuedConnection);
        var_Dialog_Open = dialog;
    }
    var_Dialog_Open->exec();
}

void Mode_Order::slot_TriggeredAction_Find()
{
    auto* dialog = new Dialog_FindOrder(this);
    // Queued for the same reason as the open dialog: the order is requested once the find dialog
    // has closed.
    connect(dialog, &Dialog_FindOrder::signal_FileSelected, this, &Mode_Order::slot_OrderSelected_InSide,
            Qt::QueuedConnection);
    dialog->exec();
}

void Mode_Order::func_ApplyHeldAnswers()
{
    // An answer being applied (its box open) takes the rest in turn when it ends.
    if (var_Applying > 0)
        return;
    // Drains the queue oldest first and stops as soon as a save holds the rows again; the rest
    // stay queued for the next signal_HoldEnded.
    while (!var_HeldAnswers.isEmpty() && !(var_Actions && var_Actions->func_IsHolding())) {
        QByteArray data = var_HeldAnswers.takeFirst();
        // Held answers pass false for awaited; a held answer that was awaited is marked by
        // var_AwaitedHeld instead.
        const bool opened = func_ApplyAnswer(data, false);
        const QList<QByteArray> fields = data.split('|');
        // An answer that opened nothing is released with its own date and order fields:
        // "d|A12|..." sends "d|A12|0". An answer with fewer than two fields sends nothing.
        if (!opened && fields.size() >= 2)
            emit signal_SendSocketData(TQuenlow_NS::MANIFEST_JOB_PROJECT,
                                       fields.at(0) + QByteArrayLiteral("|") + fields.at(1) + QByteArrayLiteral("|0"));
    }
}

bool Mode_Order::func_ReservationAnswer(QByteArray& pData)
{
    // The server answered, even when the answer is applied later; one that
    // comes after the time-out is applied like any other.
    const bool awaited = var_AnswerWait->func_IsWaiting();
    // Whether the answer was awaited is read before the timer stops, since stopping ends the wait.
    var_AnswerWait->func_Stop();
    // A save or a dialog works on the rows, or an answer is being applied
    // (a box of it is open): the answer waits for their end, behind those
    // already waiting.
    if ((var_Actions && var_Actions->func_IsHolding()) || !var_HeldAnswers.isEmpty() || var_Applying > 0) {
        var_HeldAnswers.append(pData);
        // Remembers that an awaited answer is queued, so the first held answer to run re-enables
        // the page.
        var_AwaitedHeld = var_AwaitedHeld || awaited;
        return true;
    }
    // Returns true when the answer is held, otherwise whether it opened the order.
    return func_ApplyAnswer(pData, awaited);
}

bool Mode_Order::func_ApplyAnswer(QByteArray& pData, bool pAwaited)
{
    // A counter rather than a flag, since a box opened while an answer is applied can bring in
    // another answer; the guard lowers it on every return.
    ++var_Applying;
    // When the last nested application ends with answers queued, a queued call drains them after
    // the current event.
    const auto applied = qScopeGuard([this]() {
        --var_Applying;
        // Answers that came meanwhile follow in their order.
        if (var_Applying == 0 && !var_HeldAnswers.isEmpty())
            QMetaObject::invokeMethod(this, &Mode_Order::func_ApplyHeldAnswers, Qt::QueuedConnection);
    });
    // The answer the page waited for (after a save, held disabled): the page is usable again.
    if (pAwaited || var_AwaitedHeld) {
        // Runs before the fields are checked, so even an unreadable answer ends the wait and frees
        // the page.
        var_AwaitedHeld = false;
        func_SetEnabled(true);
    }
    const QStringList fields = QString::fromUtf8(pData).split(QLatin1Char('|'));
    // At least date, order and code are needed; a shorter answer is logged and counts as not
    // opened.
    if (fields.size() < 3) {
        qCWarning(logWarning).noquote() << QStringLiteral("Order reservation answer without its fields dropped.");
        return false;
    }
    const QDate date = QDate::fromString(fields.at(0), QStringLiteral("yyyy-MM-dd"));
    const QString dateText = func_DateText(date);
    const QString order = fields.at(1).trimmed();
    bool numeric = false;
    // A code that is no number counts as 0, which the checks below treat like 1: reserved.
    int code = fields.at(2).toInt(&numeric, 10);
    if (!numeric)
        code = 0;

    const QString rootOrders = func_IniText(QStringLiteral("NETWORK/Folder/Orders"));
    const QString rootBackup = func_IniText(QStringLiteral("NETWORK/Folder/OrdersBackup"));
    const QString title = QStringLiteral("[%1] %2").arg(dateText, order);

    QString folder;
    // The folder is searched only when func_IsPlainName accepts the order name; the main root
    // comes before the backup root, and an empty root is skipped.
    if (KR_FileRequests::func_IsPlainName(order)) {
        for (const QString& root : {rootOrders, rootBackup}) {
            if (root.isEmpty())
                continue;
            // Candidate path is root/dd-MM-yyyy/order, the layout func_RequestOrderFolder reads
            // back.
            const QString candidate = root + QLatin1Char('/') + dateText + QLatin1Char('/') + order;
            if (QFileInfo(candidate).isDir()) {
                folder = candidate;
                break;
            }
        }
    }
    // Not found: the user is told, nothing is loaded and the answer counts as not opened.
    if (folder.isEmpty()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Manifest Activity"),
                                    QStringLiteral("Can't find order %1").arg(title));
        return false;
    }
    if (TQuenlow_NS::func_FindProjectFile(folder, order).isEmpty()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Manifest Activity"),
                                    QStringLiteral("Project file doesn't exist."));
        return false;
    }

    QString text;
    QString colour;
    // The answer concerns the order already on the page, matched by both date and name.
    const bool same = date == var_OrderData.var_ManifestDate && order == var_OrderData.var_OrderName;
    // The renewal after a reconnection, for the order still open.
    const bool renewal = same && std::exchange(var_Renewing, false);
    // The server let the reservation go while the connection was lost, so
    // someone else may have saved the order meanwhile: the rows stay, with
    // their unsaved edits, only while the order is stored as the page loaded
    // it; otherwise it is read afresh and the user is told why.
    QString reloaded;
    // The stored order is compared only for a granted renewal; its result both decides keep and
    // becomes the warning text.
    if (code <= 1 && renewal)
        reloaded = func_CheckStoredOrder();
    // Kept only when the server granted the renewal and the stored rows still equal the snapshot,
    // so unsaved edits survive a reconnection.
    const bool keep = code <= 1 && renewal && reloaded.isEmpty();
    if (keep) {
        // The page keeps its rows as they stand, with edits not saved yet.
        var_OpenMode = OPEN_MODE_RESERVED;
        text = QStringLiteral("THE ORDER - RESERVED TO EDIT");
        colour = QStringLiteral("green");
    } else if (code <= 1) {
        func_ClearOrder(!same);
        var_OpenMode = OPEN_MODE_RESERVED;
        text = QStringLiteral("THE ORDER - RESERVED TO EDIT");
        colour = QStringLiteral("green");
    } else {
        // A refusal clears the page with release and then shows the order in the mode the code
        // gives.
        func_ClearOrder(true);
        // Codes 2 to 7 set a mode and banner; a code above 7 leaves the undefined mode from the
        // clear and an empty banner, yet the folder is still loaded.
        switch (code) {
        case 2:
            var_OpenMode = OPEN_MODE_APPROVED_READ;
            text = QStringLiteral("THE ORDER - IN USE");
            colour = QStringLiteral("orange");
            break;
        case 3:
            var_OpenMode = OPEN_MODE_APPROVED_EDIT;
            text = QStringLiteral("THE ORDER - NOT RESERVED");
            colour = QStringLiteral("red");
            break;
        case 4:
            var_OpenMode = OPEN_MODE_UNDEFINED;
            text = QStringLiteral("THE ORDER - UNKNOWN STATUS");
            colour = QStringLiteral("red");
            break;
        case 5:
            var_OpenMode = OPEN_MODE_UNAPPROVED_REMOVED;
            text = QStringLiteral("THE ORDER - REMOVED");
            colour = QStringLiteral("red");
            break;
        case 6:
            var_OpenMode = OPEN_MODE_UNAPPROVED_DISPACHED;
            text = QStringLiteral("THE ORDER - DISPACHED");
            colour = QStringLiteral("red");
            break;
        case 7:
            var_OpenMode = OPEN_MODE_UNAPPROVED_PRODUCED;
            text = QStringLiteral("THE ORDER - PRODUCED");
            colour = QStringLiteral("red");
            break;
        default: break;
        }
    }
    // An empty colour clears the style, so no banner colour stays from the order shown before.
    var_Label_OpenMode->setText(text);
    var_Label_OpenMode->setStyleSheet(
        colour.isEmpty() ? QString() : QStringLiteral("background-color: %1; color: white").arg(colour));
    // A kept order returns before the combo reset and the reload, leaving the rows and their edits
    // untouched.
    if (keep)
        return true;

    // Going through -1 makes slot_SetFilter_Material refill the colours for the freshly loaded
    // order.
    var_ComboBox_Material->setCurrentIndex(-1);
    if (var_ComboBox_Material->count() > 0)
        var_ComboBox_Material->setCurrentIndex(0);

    // An order whose data could not be read is not shown; the client lets
    // its reservation go.
    if (!func_LoadOrderFolder(folder))
        return false;
    // The reason for the read is shown after the load, so it describes the rows now on the page.
    if (!reloaded.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Order"), reloaded);
    return true;
}

// Returns an empty text when the stored rows still equal the snapshot; otherwise the text that
// explains the reload. A failed read is logged and counts as a change, and so does an unread
// snapshot.
QString Mode_Order::func_CheckStoredOrder()
{
    QStringList stored;
    QString error;
    const bool read = KR_OrderSave::func_ReadStoredRows(var_OrderData.var_ManifestDate, var_OrderData.var_OrderName,
                                                        &stored, &error);
    if (read && var_LoadedRowsRead && stored == var_LoadedRows)
        return QString();
    if (!read)
        qCWarning(logWarning).noquote()
            << QStringLiteral("Order %1 could not be compared with the database after the reconnection. Detail: %2")
                   .arg(var_OrderData.var_OrderName, error);
    // A failed read selects the "could not be compared" wording; a successful one the "saved while
    // the connection was lost" wording.
    return func_ReadAgainText(read, true);
}

// Builds the message for a reload: pCompared false means the stored order could not be read, and
// pConnectionLost picks the wording for a change made while offline.
QString Mode_Order::func_ReadAgainText(bool pCompared, bool pConnectionLost) const
{
    const QString order = var_OrderData.var_OrderName;
    QString text;
    if (!pCompared) {
        text = QStringLiteral("The order %1 could not be compared with the database after the connection came back, "
                              "so it has been read again.")
                   .arg(order);
    } else if (pConnectionLost) {
        text = QStringLiteral("The order %1 was saved by someone else while the connection was lost, "
                              "so it has been read again.")
                   .arg(order);
    } else {
        text = QStringLiteral("The order %1 was saved by someone else, so it has been read again.").arg(order);
    }
    // Must be called before the page is cleared, since the clear empties the corrections this test
    // compares.
    if (func_HasUnsavedChanges())
        text += QStringLiteral("\nThe changes not saved on this page were not kept.");
    return text;
}

// True only when a snapshot exists, the stored rows could be read and they differ; a failed read
// counts as no change here.
bool Mode_Order::func_StoredOrderChanged()
{
    if (!var_LoadedRowsRead)
        return false;
    QStringList stored;
    return KR_OrderSave::func_ReadStoredRows(var_OrderData.var_ManifestDate, var_OrderData.var_OrderName, &stored)
           && stored != var_LoadedRows;
}

void Mode_Order::func_ReadOrderAgain(const QString& pText)
{
    // Taken before the clear, which hands the order data an empty folder.
    const QString folder = var_OrderData.var_OrderFolder;
    if (folder.isEmpty())
        return;
    // The order stays open as the server gave it; a renewal still awaited
    // compares with the order as read now.
    const Order_OpenMode mode = var_OpenMode;
    // Banner, style and renewal flag are saved because func_ClearOrder resets each of them.
    const QString banner = var_Label_OpenMode->text();
    const QString style = var_Label_OpenMode->styleSheet();
    const bool renewing = var_Renewing;
    // Cleared without release, so the server still holds the reservation for this client during
    // the reload.
    func_ClearOrder(false);
    var_OpenMode = mode;
    var_Label_OpenMode->setText(banner);
    var_Label_OpenMode->setStyleSheet(style);
    var_Renewing = renewing;
    const QDate date = var_OrderData.var_ManifestDate;
    const QString order = var_OrderData.var_OrderName;
    // A folder that can no longer be read leaves the page empty, and a reserved order is then
    // released.
    if (!func_LoadOrderFolder(folder)) {
        // Not shown, the order is not held either.
        if (mode == OPEN_MODE_RESERVED)
            func_SendReservation(date, order, false);
        return;
    }
    // The warning is shown only after a successful reload.
    KR_MessageBox::func_Warning(this, QStringLiteral("Order"), pText);
}

// Empties the page and resets every piece of per-order state; with pRelease true it also releases
// the order that was open.
void Mode_Order::func_ClearOrder(bool pRelease)
{
    // Date and name are captured first, before the order data are handed an empty folder below.
    const QDate openDate = var_OrderData.var_ManifestDate;
    const QString openOrder = var_OrderData.var_OrderName;

    // Fixed sizing while rows are removed keeps the headers from measuring contents each time a
    // row goes.
    func_SetTableResizeMode(true);
    var_Model.removeRows(0, var_Model.rowCount());
    func_SetTableResizeMode(false);
    var_EditBlock->setEnabled(false);
    func_StopProcesses();
    func_ClearDrawing();
    var_OrderData.func_SetOrderFolder(QString());
    var_LineEdit_Manifest->clear();
    var_LineEdit_Order->clear();
    var_LineEdit_MinixColours->clear();
    var_PartName->clear();
    // The member is emptied before deleteLater, so nothing later in this call reaches the dying
    // parser.
    if (var_Csv) {
        KR_Csv* csv = var_Csv;
        var_Csv = nullptr;
        csv->deleteLater();
    }
    var_AutoPath->clear();
    func_ShowSuspendStatus();
    var_Button_Redraw->setEnabled(false);
    var_CBox_ShowVertexes->setEnabled(false);
    var_CBox_ShowDimentios->setEnabled(false);
    var_OpenMode = OPEN_MODE_UNDEFINED;
    var_Label_OpenMode->clear();
    var_Label_OpenMode->setStyleSheet(QString());
    // The corrections, the stored-row snapshot and the renewal flag all belong to the order being
    // cleared.
    var_LoadedCorrections.clear();
    var_LoadedRows.clear();
    var_LoadedRowsRead = false;
    var_Renewing = false;

    // A release goes out only when asked and when an order was actually open.
    if (pRelease && openDate.isValid() && !openOrder.isEmpty())
        func_SendReservation(openDate, openOrder, false);
}

// Takes a drawing off the views without deleting it. The signals of the drawing and of the three
// detail selection models to this page are cut before the models are taken off the views, so the
// highlight slots connected in slot_CurrRowChanged_Dxf are not reached during the change.
void Mode_Order::func_DetachDrawing(KR_DxfR12_Order* pDrawing)
{
    if (!pDrawing)
        return;
    disconnect(pDrawing, nullptr, this, nullptr);
    if (QItemSelectionModel* selection = var_TableView_Layers->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    if (QItemSelectionModel* selection = var_TableView_Entities->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    if (QItemSelectionModel* selection = var_TreeView_Objects->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    // Turns off any entity highlight so the scene is left unmarked if it is shown again.
    emit pDrawing->signal_EntitiesSetHighlight(false);
    var_GraphicsView->setScene(nullptr);
    var_TableView_Layers->setModel(nullptr);
    var_TableView_Entities->setModel(nullptr);
    var_TreeView_Objects->setModel(nullptr);
    var_TableView_Tests->setModel(nullptr);
    var_PartName->clear();
    var_AutoPath->clear();
    var_Button_Redraw->setEnabled(false);
    var_CBox_ShowVertexes->setEnabled(false);
    var_CBox_ShowDimentios->setEnabled(false);
}

void Mode_Order::func_ClearDrawing()
{
    // The current index is cleared with NoUpdate; slot_CurrRowChanged_Dxf returns at once on an
    // invalid index, so it attaches nothing.
    if (QItemSelectionModel* selection = var_TableView->selectionModel()) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selection->clearSelection();
    }
    var_Button_Redraw->setEnabled(false);
    // Cuts the highlight connections of the detail views before their models are taken away.
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             var_TableView_Layers, var_TableView_Entities, var_TreeView_Objects}) {
        if (QItemSelectionModel* selection = view->selectionModel())
            disconnect(selection, nullptr, this, nullptr);
    }
    var_GraphicsView->setScene(nullptr);
    var_TableView_Layers->setModel(nullptr);
    var_TableView_Entities->setModel(nullptr);
    var_TreeView_Objects->setModel(nullptr);
    var_TableView_Tests->setModel(nullptr);
    // Drawings are deleted later, once control is back in the event loop; the map is emptied now,
    // so no lookup reaches them.
    if (!var_Drawings.isEmpty()) {
        for (KR_DxfR12_Order* drawing : std::as_const(var_Drawings))
            drawing->deleteLater();
        var_Drawings.clear();
    }
}

void Mode_Order::slot_TriggeredAction_Clear()
{
    // The page is disabled while the order is cleared and released.
    func_SetEnabled(false);
    func_ClearOrder(true);
    func_SetEnabled(true);
}

// ---------------------------------------------------------------- opening

QStringList Mode_Order::func_CheckDxfNames(const QString& pFolder)
{
    // Every drawing file is returned, including those whose names contain a space; those are only
    // reported in one box.
    const QStringList files = TQuenlow_NS::func_GetDxfFiles(pFolder);
    QStringList blanks;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        if (name.contains(QLatin1Char(' ')))
            blanks.append(name);
    }
    if (!blanks.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Order"),
                                    QStringLiteral("Files with gap in name:\n%1").arg(blanks.join(QLatin1Char('\n'))));
    return files;
}

// Sync comes first so the CSV and SQL steps find every row; drawings load last and overwrite the
// sizes with the measured ones. A failed info read stops only a full load; a reset goes on with
// the drawings.
bool Mode_Order::func_ReloadOrder(const QStringList& pDxfFiles, bool pFull)
{
    func_SyncPartsWithDxfFiles(pDxfFiles);
    func_ImportOrderCsv();
    if (!func_LoadOrderInfo(pFull) && pFull)
        return false;
    func_LoadDrawings();
    func_ShowSuspendStatus();
    return true;
}

bool Mode_Order::func_LoadOrderFolder(const QString& pFolder)
{
    func_SetEnabled(false);
    // The page asks to be made current only when a reservation answer set a mode.
    if (var_OpenMode != OPEN_MODE_UNDEFINED)
        emit signal_SetMeAsCurrent(this);
    // Names are checked before the folder is handed over, so that warning comes before any other.
    const QStringList files = func_CheckDxfNames(pFolder);
    var_CurrentFolder = pFolder;
    var_CurrentLocation->setText(var_CurrentFolder);
    // One failure, one box: the page goes no further, and shows nothing
    // of an order it could not read.
    const auto unread = [this]() {
        // Clears without release; the answer that led here counts as not opened, and
        // func_ReadOrderAgain releases on its own.
        func_ClearOrder(false);
        func_SetEnabled(true);
        return false;
    };
    // The order data reject a folder they cannot read, and the page then stops here.
    if (!var_OrderData.func_SetOrderFolder(pFolder))
        return unread();
    var_LineEdit_Manifest->setText(func_DateText(var_OrderData.var_ManifestDate));
    var_LineEdit_Order->setText(var_OrderData.var_OrderName);
    var_LineEdit_MinixColours->setText(var_OrderData.var_MinixColours.join(QStringLiteral(", ")));
    func_StartProcesses();
    // A full load also resets and reads the error flags and takes a new stored-row snapshot.
    if (!func_ReloadOrder(files, true))
        return unread();
    // The material is chosen after the rows are read, since it comes from their SKUs.
    func_SelectOrderStock();
    // The baseline for func_HasUnsavedChanges, taken once everything has been read.
    var_LoadedCorrections = var_Model.func_Corrections();
    func_SetEnabled(true);
    return true;
}

// The material comes from the first row whose SKU has a slab material; without one, it comes from
// the order's colours only when they point to exactly one material. The material is set before the
// colour, because its change refills the colour list.
void Mode_Order::func_SelectOrderStock()
{
    // The material of the parts' slabs; without one, the material that alone
    // has the order's colours.
    QString material;
    for (int row = 0; row < var_Model.rowCount() && material.isEmpty(); ++row) {
        const QString sku = var_Model.index(row, KR_Model_Order::COL_SKU).data(ROLE_VALUE).toString();
        if (!sku.isEmpty())
            material = TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_MATERIAL).toString();
    }
    if (material.isEmpty()) {
        const QStringList materials = TQuenlow_NS::func_GetMaterials_ByColours(var_OrderData.var_OrderColours);
        if (materials.size() == 1)
            material = materials.first();
    }
    const int index = var_ComboBox_Material->findText(material, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!material.isEmpty() && index >= 0)
        var_ComboBox_Material->setCurrentIndex(index);
    // The first order colour is chosen only when it is one of the items slot_SetFilter_Material
    // has just listed.
    if (!var_OrderData.var_OrderColours.isEmpty())
        var_ComboBox_Colour->setCurrentText(var_OrderData.var_OrderColours.first());
}

void Mode_Order::slot_TriggeredAction_ResetDXF()
{
    // Without a project file there is no order to reset.
    if (var_OrderData.var_ProjectFile.isEmpty())
        return;
    // The reload keeps the page's edits and error flags; they were made
    // against the order as the page read it, so when someone else has saved
    // it since, it is read afresh instead.
    if (func_StoredOrderChanged()) {
        func_ReadOrderAgain(func_ReadAgainText(true, var_Renewing));
        return;
    }
    // The whole widget is disabled, not through func_SetEnabled, for the length of the reload.
    setEnabled(false);
    const QFileInfo folder(var_OrderData.var_OrderFolder);
    if (folder.exists() && folder.isDir()) {
        const QStringList files = func_CheckDxfNames(var_OrderData.var_OrderFolder);
        // pFull false keeps the error flags and the stored-row snapshot the page's edits were made
        // against.
        func_ReloadOrder(files, false);
    }
    setEnabled(true);
}

// ---------------------------------------------------------------- parts table

void Mode_Order::func_SetTableView()
{
    func_SetTableResizeMode(true);
    // The view shows the proxy; slots that take its indexes must map them or read through the
    // index's own model.
    var_TableView->setModel(var_Model.var_Proxy);
    // Changing the current row switches the drawing shown.
    connect(var_TableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Mode_Order::slot_CurrRowChanged_Dxf);
    // Columns 0 and 9 to 12 use the centred icon delegate.
    for (int column : {0, 9, 10, 11, 12})
        var_TableView->setItemDelegateForColumn(column, &var_Delegate_CenterIcon);
    var_TableView->setItemDelegateForColumn(KR_Model_Order::COL_THICK, &var_Delegate_PartSize);
    var_TableView->setItemDelegateForColumn(KR_Model_Order::COL_PATH, &var_Delegate_PartPath);
    // SKU and error flags stay in the model for saving but are hidden from the table.
    var_TableView->setColumnHidden(KR_Model_Order::COL_SKU, true);
    var_TableView->setColumnHidden(KR_Model_Order::COL_ERRORS, true);
    func_SetTableResizeMode(false);
}

// pFixed true freezes sizing; false fits every row and column to contents once and then lets the
// IFS column take the spare width.
void Mode_Order::func_SetTableResizeMode(bool pFixed)
{
    QHeaderView* horizontal = var_TableView->horizontalHeader();
    QHeaderView* vertical = var_TableView->verticalHeader();
    if (pFixed) {
        horizontal->setSectionResizeMode(QHeaderView::Fixed);
        vertical->setSectionResizeMode(QHeaderView::Fixed);
        return;
    }
    horizontal->setSectionResizeMode(QHeaderView::ResizeToContents);
    vertical->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_TableView->resizeColumnsToContents();
    var_TableView->resizeRowsToContents();
    horizontal->setSectionResizeMode(KR_Model_Order::COL_IFS, QHeaderView::Stretch);
}

void Mode_Order::func_SyncPartsWithDxfFiles(const QStringList& pDxfFiles)
{
    // Sorted first and the selection dropped, since rows below may be removed and appended.
    var_Model.sort(KR_Model_Order::COL_PART, Qt::AscendingOrder);
    if (QItemSelectionModel* selection = var_TableView->selectionModel()) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QStringList drawn;
    var_DxfFilePaths.clear();
    for (const QString& file : pDxfFiles) {
        // Takes the name without its last suffix and cuts it at dots: "A12.p3.dxf" gives order
        // "A12" and part "P3", and a name with no dot gives the same text for both.
        const QStringList pieces = QFileInfo(file).completeBaseName().split(QLatin1Char('.'));
        const QString order = pieces.first().trimmed();
        const QString part = pieces.last().trimmed().toUpper();
        drawn.append(part);
        // Keyed by the upper-cased part; a later file for the same part replaces the earlier path.
        var_DxfFilePaths.insert(part, file);
        // A row is added only when no row matches the part, ignoring case; its second value joins
        // order and part, as in "A12_P3".
        if (func_FindPartRow(var_Model, part) < 0)
            var_Model.appendRow(func_CreateOrderRow(part, QStringLiteral("%1_%2").arg(order, part)));
    }
    // Every row whose part has no drawing goes, with its loaded drawing.
    for (int row = var_Model.rowCount() - 1; row >= 0; --row) {
        // Walks backwards so removing a row does not shift the rows still to visit.
        const QString part = var_Model.index(row, KR_Model_Order::COL_PART).data(ROLE_VALUE).toString().toUpper();
        if (drawn.contains(part, Qt::CaseInsensitive))
            continue;
        const QString key = var_Model.index(row, KR_Model_Order::COL_PART).data(ROLE_VALUE).toString();
        // Drawings are keyed by the part text as the row holds it, the key func_LoadDrawings uses
        // too.
        if (KR_DxfR12_Order* drawing = var_Drawings.take(key)) {
            // The drawing on show is first taken off the views, so no view keeps a scene that is
            // about to be deleted.
            if (var_GraphicsView->scene() == drawing->var_Scene)
                func_DetachDrawing(drawing);
            drawing->deleteLater();
        }
        var_Model.removeRow(row);
    }
    // Sorted again so appended rows take their place by part.
    var_Model.sort(KR_Model_Order::COL_PART, Qt::AscendingOrder);
}

bool Mode_Order::func_LoadOrderInfo(bool pFull)
{
    // The stored parts as this read finds them; unknown until it succeeds.
    // A reload that keeps the page's edits keeps the stored parts they were
    // made against.
    const bool keepReference = !pFull && var_LoadedRowsRead;
    // Without a kept snapshot none is known until this read succeeds, so an early failure leaves
    // var_LoadedRowsRead false.
    if (!keepReference) {
        var_LoadedRows.clear();
        var_LoadedRowsRead = false;
    }
    // Recreates the clone when func_UtilizeMode has removed it.
    if (!QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::cloneDatabase(QSqlDatabase::database(var_MainConnectionName, false), var_ConnectionName);
    QSqlDatabase db = QSqlDatabase::database(var_ConnectionName, false);
    const QString title = QStringLiteral("Order Info (SQL)");
    QSqlError error;
    if (!KR_Static::func_OpenDatabase(db, &error)) {
        KR_MessageBox::func_Warning(this, title, error.text());
        return false;
    }
    {
        QSqlQuery query(db);
        // The procedure fills the tables that the two SELECTs below read on this same connection;
        // the database name comes from TQuenlow_NS.
        query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(TQuenlow_NS::var_DatabaseName));
        // An invalid manifest date is bound as a typed null date.
        query.bindValue(QStringLiteral(":date"), var_OrderData.var_ManifestDate.isValid()
                                                     ? QVariant(var_OrderData.var_ManifestDate)
                                                     : QVariant(QMetaType(QMetaType::QDate)));
        query.bindValue(QStringLiteral(":order"), var_OrderData.var_OrderName);
        query.bindValue(QStringLiteral(":part"), QVariant(QMetaType(QMetaType::QString)));
        // Every failure is shown, closes the connection and makes the read fail.
        if (!query.exec()) {
            KR_MessageBox::func_Warning(this, title, query.lastError().text());
            db.close();
            return false;
        }
        if (!query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"))) {
            KR_MessageBox::func_Warning(this, title, query.lastError().text());
            db.close();
            return false;
        }
        const QSqlRecord record = query.record();
        // Columns are looked up by name; a name the result lacks gives index -1 and an invalid
        // value, which turns into an empty text, 0 or false.
        const auto field = [&query, &record](const char* pName) {
            return query.value(record.indexOf(QString::fromLatin1(pName)));
        };
        QStringList stored;
        while (query.next()) {
            // Every stored row goes into the snapshot, including rows for parts no drawing brought
            // onto the page.
            stored.append(KR_OrderSave::func_StoredRowText(query.record()));
            const QString part = field("part").toString().trimmed();
            const int row = func_FindPartRow(var_Model, part);
            // Stored parts with no row on the page are only part of the snapshot.
            if (row < 0)
                continue;
            const QString sku = field("sku").toString().trimmed();
            // The colour comes from the slab found by SKU, not from the stored row.
            const QString colour = TQuenlow_NS::func_GetSlabValue_BySKU(sku, 2).toString();
            const int pathKey = TQuenlow_NS::func_GetOrderPathKey(field("default_path").toString().trimmed(), 1);

            // The user's edits (ROLE_NEW) on these columns are read before the stored values are
            // written and put back after, so a reload leaves them on the rows.
            static const int keptColumns[] = {8, 7, 6, 5, 9, 10, 11, 12, 13};
            QMap<int, QVariant> kept;
            for (int column : keptColumns)
                kept.insert(column, var_Model.index(row, column).data(ROLE_NEW));

            // Stored values are written in ROLE_SQL, next to the CSV and drawing values in their
            // own roles.
            const auto write = [this, row](int pColumn, const QVariant& pValue) {
                var_Model.setData(var_Model.index(row, pColumn), pValue, ROLE_SQL);
            };
            write(KR_Model_Order::COL_SKU, sku);
            write(KR_Model_Order::COL_IFS, field("ifs").toString().trimmed());
            write(KR_Model_Order::COL_COLOUR, colour);
            write(KR_Model_Order::COL_TYPE, field("type").toString().trimmed());
            write(KR_Model_Order::COL_LENGHT, field("lenght").toDouble());
            write(KR_Model_Order::COL_WIDTH, field("width").toDouble());
            write(KR_Model_Order::COL_THICK, field("thick").toDouble());
            write(KR_Model_Order::COL_AB, field("ab_polished").toBool());
            write(KR_Model_Order::COL_BC, field("bc_polished").toBool());
            write(KR_Model_Order::COL_CD, field("cd_polished").toBool());
            write(KR_Model_Order::COL_AD, field("ad_polished").toBool());
            write(KR_Model_Order::COL_PATH, pathKey);
            for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                if (!it.value().isValid())
                    continue;
                // Put back straight on the item rather than through var_Model.setData; only items
                // that are KR_Item_Part are restored.
                if (auto* item = dynamic_cast<KR_Item_Part*>(var_Model.item(row, it.key())))
                    item->setData(it.value(), ROLE_NEW);
            }
            // Error flags are read only on a full load; the first error-id field sets group 1 and
            // the second group 0.
            if (pFull) {
                if (KR_Item_Part_Errors* errors = var_Model.func_GetErrorsItem(row, KR_Model_Order::COL_ERRORS)) {
                    for (uint id : func_ErrorIds(field("fixed_by_us").toString()))
                        errors->func_SetError(1, id, true);
                    for (uint id : func_ErrorIds(field("sent_to_fix").toString()))
                        errors->func_SetError(0, id, true);
                }
            }
        }
        // Sorted so that comparing with a later read does not depend on the order the rows come
        // back in.
        std::sort(stored.begin(), stored.end());
        // A reset load keeps the snapshot the page's edits were made against.
        if (!keepReference) {
            var_LoadedRows = stored;
            var_LoadedRowsRead = true;
        }
        if (!query.exec(QStringLiteral("SELECT * FROM tmpTable_Orders;"))) {
            KR_MessageBox::func_Warning(this, title, query.lastError().text());
            db.close();
            return false;
        }
        // Order error flags are reset only on a full load, just before they are read again.
        if (pFull)
            var_OrderData.func_ResetErrors();
        const QSqlRecord orders = query.record();
        const auto orderField = [&query, &orders](const char* pName) {
            return query.value(orders.indexOf(QString::fromLatin1(pName)));
        };
        while (query.next()) {
            // Suspension times are stored as UTC and shown as local time; an invalid value stays
            // invalid and shows blank.
            const QDateTime stored = orderField("suspend_time").toDateTime();
            QDateTime time;
            if (stored.isValid())
                time = QDateTime(stored.date(), stored.time(), QTimeZone::utc()).toLocalTime();
            // Each row overwrites the suspension data, so with several rows the last one wins.
            var_OrderData.func_SetSuspendData(orderField("suspend_status").toString().trimmed(),
                                              orderField("suspend_user").toString().trimmed(),
                                              orderField("suspend_details").toString().trimmed(), time);
            if (pFull) {
                for (uint id : func_ErrorIds(orderField("fixed_by_us").toString()))
                    var_OrderData.func_SetError(1, id, true);
                for (uint id : func_ErrorIds(orderField("sent_to_fix").toString()))
                    var_OrderData.func_SetError(0, id, true);
            }
        }
    }
    // The connection stays registered but is closed between reads.
    db.close();
    return true;
}

void Mode_Order::func_ShowSuspendStatus()
{
    const QString status = var_OrderData.var_SuspendStatus;
    var_Suspend_Status->setText(status);
    // The two blocking statuses are shown white on red; every other status gets the default
    // palette back.
    if (status == QLatin1String("SENT_TO_FIX") || status == QLatin1String("SUSPENDED")) {
        QPalette palette = var_Suspend_Status->palette();
        palette.setColor(QPalette::Base, Qt::red);
        palette.setColor(QPalette::Text, Qt::white);
        var_Suspend_Status->setPalette(palette);
    } else {
        var_Suspend_Status->setPalette(QPalette());
    }
    var_Suspend_User->setText(var_OrderData.var_SuspendUser);
    var_Suspend_Details->setText(var_OrderData.var_SuspendDetails);
    var_Suspend_Time->setText(var_OrderData.var_SuspendTime.isValid()
                                  ? var_OrderData.var_SuspendTime.toString(QStringLiteral("[HH:mm:ss] dd-MM-yyyy"))
                                  : QString());
    // Only the exact text "NONE" offers "Suspend"; any other status, an empty one too, offers
    // "Unsuspend".
    var_Button_Suspend->setText(status == QLatin1String("NONE") ? QStringLiteral("Suspend")
                                                                  : QStringLiteral("Unsuspend"));
}

// ---------------------------------------------------------------- order CSV

void Mode_Order::func_ImportOrderCsv()
{
    // A parser kept from an earlier load is applied again without reading the file, so a reset
    // does not re-read the CSV.
    if (var_Csv) {
        func_ApplyOrderCsv(var_Csv->func_GetCsvModel(KR_Csv::CSV_IMPORT));
        return;
    }
    if (!KR_FileRequests::func_IsPlainName(var_OrderData.var_OrderName))
        return;
    // The file is <CSV folder>/<order>.csv, used only when func_IsPlainName accepts the name and
    // the file exists.
    const QString path = var_OrderData.var_CsvFolder + QLatin1Char('/') + var_OrderData.var_OrderName
                         + QStringLiteral(".csv");
    if (!QFileInfo(path).isFile())
        return;
    // The parser is kept in var_Csv whether or not func_Work succeeds, so the next reload takes
    // the branch above.
    var_Csv = TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_IMPORT);
    var_Csv->func_SetFiles({path}, KR_Csv::CSV_IMPORT);
    if (var_Csv->func_Work())
        func_ApplyOrderCsv(var_Csv->func_GetCsvModel(KR_Csv::CSV_IMPORT));
}

void Mode_Order::func_ApplyOrderCsv(KR_CsvModel* pModel)
{
    // Writes the CSV's part, SKU, IFS, type and sizes into matching rows in ROLE_CSV; rows of the
    // CSV whose part has no row are skipped.
    if (!pModel)
        return;
    // Part types by their name without blanks, upper-cased.
    QMap<QString, QString> types;
    // Keys turn "Up Stand" into "UPSTAND"; the first name seen keeps a key shared by several
    // names.
    if (KR_SqlQueryModel* typeModel = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES)) {
        for (int row = 0; row < typeModel->rowCount(); ++row) {
            const QString name = typeModel->index(row, 0).data(Qt::DisplayRole).toString().trimmed();
            QString key = name;
            key.remove(QLatin1Char(' '));
            key = key.toUpper();
            if (!types.contains(key))
                types.insert(key, name);
        }
    }
    // Sizes are rounded to the order precision, 0.1 giving one decimal.
    const int decimals = func_Decimals(TQuenlow_NS::var_PrecisionOrder);
    const int units = TQuenlow_NS::var_UnitsImportCsvOrder;
    // A column id the parser does not map, or a short row, gives an invalid value, read as an
    // empty text or 0.
    const auto column = [pModel](const QList<QVariant>& pRow, int pId) {
        const int index = pModel->func_GetColumnIndex(pId);
        return index >= 0 && index < pRow.size() ? pRow.at(index) : QVariant();
    };
    const auto textOrNull = [](const QString& pText) { return pText.isEmpty() ? QVariant() : QVariant(pText); };

    for (const QList<QVariant>& csvRow : std::as_const(pModel->var_Rows)) {
        const QString part = column(csvRow, 1).toString().trimmed();
        const QString sku = column(csvRow, 2).toString().trimmed();
        const QString ifs = column(csvRow, 3).toString().trimmed();
        double length = column(csvRow, 5).toDouble();
        double width = column(csvRow, 6).toDouble();
        QString type = column(csvRow, 15).toString().trimmed();
        // Thickness (slab column 7) and colour (column 2) come from the slab found by the SKU; an
        // unknown SKU gives 0 and an empty colour.
        const double thickness = TQuenlow_NS::func_GetSlabValue_BySKU(sku, 7).toDouble();
        const QString colour = TQuenlow_NS::func_GetSlabValue_BySKU(sku, 2).toString();

        const int row = func_FindPartRow(var_Model, part);
        if (row < 0)
            continue;
        // The user's edits on these columns are saved and put back after the CSV values are
        // written, as in func_LoadOrderInfo.
        static const int keptColumns[] = {KR_Model_Order::COL_TYPE, KR_Model_Order::COL_SKU, KR_Model_Order::COL_IFS,
                                          KR_Model_Order::COL_THICK, KR_Model_Order::COL_COLOUR};
        QMap<int, QVariant> kept;
        for (int keptColumn : keptColumns)
            kept.insert(keptColumn, var_Model.index(row, keptColumn).data(ROLE_NEW));

        // Imperial sizes are first turned into millimetres with func_MMperInch.
        if (units == TQuenlow_NS::IMPERIAL) {
            length *= TQuenlow_NS::func_MMperInch();
            width *= TQuenlow_NS::func_MMperInch();
        }
        // Both unit systems are rounded: with 1 decimal, 609.63 becomes 6096.3, rounds to 6096 and
        // gives 609.6. Any other unit value leaves the sizes as read.
        if (units == TQuenlow_NS::IMPERIAL || units == TQuenlow_NS::METRIC) {
            length = func_Round(length, decimals);
            width = func_Round(width, decimals);
        }
        QString typeKey = type;
        typeKey.remove(QLatin1Char(' '));
        typeKey = typeKey.toUpper();
        // A CSV type that matches a known type when blanks and case are ignored takes that type's
        // exact name.
        if (types.contains(typeKey))
            type = types.value(typeKey);

        const auto write = [this, row](int pColumn, const QVariant& pValue) {
            var_Model.setData(var_Model.index(row, pColumn), pValue, ROLE_CSV);
        };
        // Empty texts are written as an invalid value rather than an empty string.
        write(KR_Model_Order::COL_SKU, textOrNull(sku));
        write(KR_Model_Order::COL_IFS, textOrNull(ifs));
        write(KR_Model_Order::COL_COLOUR, textOrNull(colour));
        write(KR_Model_Order::COL_TYPE, textOrNull(type));
        // Sizes are always written, 0 when the CSV has no such column.
        write(KR_Model_Order::COL_LENGHT, length);
        write(KR_Model_Order::COL_WIDTH, width);
        write(KR_Model_Order::COL_THICK, thickness);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (!it.value().isValid())
                continue;
            if (auto* item = dynamic_cast<KR_Item_Part*>(var_Model.item(row, it.key())))
                item->setData(it.value(), ROLE_NEW);
        }
    }
}

// ---------------------------------------------------------------- drawings

bool Mode_Order::func_LoadDrawings()
{
    // Every drawing of the page is dropped first, so each row gets a newly loaded one.
    func_ClearDrawing();
    const int decimals = func_Decimals(TQuenlow_NS::var_PrecisionOrder);
    for (int row = 0; row < var_Model.rowCount(); ++row) {
        const QString part = var_Model.index(row, KR_Model_Order::COL_PART).data(ROLE_VALUE).toString();
        const QString sku = var_Model.index(row, KR_Model_Order::COL_SKU).data(ROLE_VALUE).toString();
        const QString type = var_Model.index(row, KR_Model_Order::COL_TYPE).data(ROLE_VALUE).toString();
        // The expected name is <order folder>/<order>.<part>.dxf; when it is missing, the path
        // found under another case at sync is used.
        QString path = QStringLiteral("%1/%2.dxf").arg(var_OrderData.var_OrderFolder,
                                                       var_OrderData.var_OrderName + QLatin1Char('.') + part);
        // Drawing names are matched without regard to case, as the rows were.
        if (!QFileInfo::exists(path) && var_DxfFilePaths.contains(part.toUpper()))
            path = var_DxfFilePaths.value(part.toUpper());

        auto* drawing = new KR_DxfR12_Order();
        // Any failure to load is reported as a missing file, and the row keeps no drawing and no
        // ROLE_DXF values.
        if (!drawing->func_LoadDxfFile(path, TQuenlow_NS::var_UnitsImportDxfOrder)) {
            KR_MessageBox::func_Warning(this, QStringLiteral("DXF File Loading"),
                                        QStringLiteral("File %1 doesn't exist").arg(path));
            delete drawing;
            continue;
        }
        // The slab's maximum size for the row's SKU is set before the tests run against it.
        drawing->func_SetSlabSize(TQuenlow_NS::func_GetSlabMaxSize(sku));
        const bool passed = drawing->func_RunTests();
        // The drawing column gets 1 when every test passed and 3 otherwise.
        var_Model.setData(var_Model.index(row, KR_Model_Order::COL_DXF), passed ? 1 : 3, ROLE_DXF);

        // A negative box size, as for an empty drawing, counts as 0.
        const double boxX = drawing->var_BoxSize.width() < 0 ? 0.0 : drawing->var_BoxSize.width();
        const double boxY = drawing->var_BoxSize.height() < 0 ? 0.0 : drawing->var_BoxSize.height();
        var_Model.setData(var_Model.index(row, KR_Model_Order::COL_LENGHT), func_Round(boxX, decimals), ROLE_DXF);
        var_Model.setData(var_Model.index(row, KR_Model_Order::COL_WIDTH), func_Round(boxY, decimals), ROLE_DXF);

        // The four edges fill consecutive columns from COL_AB: AB, BC, CD, AD.
        bool ab = false, bc = false, cd = false, ad = false;
        drawing->func_GetPolishedEdges(&ab, &bc, &cd, &ad);
        const bool edges[] = {ab, bc, cd, ad};
        for (int edge = 0; edge < 4; ++edge)
            var_Model.setData(var_Model.index(row, KR_Model_Order::COL_AB + edge), edges[edge], ROLE_DXF);
        // Parts whose type func_IsUpstand rejects get all four edges unpolished as the user's
        // value.
        if (!TQuenlow_NS::func_IsUpstand(type)) {
            for (int edge = 0; edge < 4; ++edge)
                var_Model.setData(var_Model.index(row, KR_Model_Order::COL_AB + edge), false, ROLE_NEW);
        }

        bool cnc = false, water = false, both = false;
        drawing->func_GetMachiningFlags(&cnc, &water, &both);
        QVariantList routes;
        int suggested = 0;
        // Any machining flag offers route keys 0 to 4 and suggests 2 with CNC, 1 otherwise; none
        // offers only key 0, suggested 0.
        if (cnc || water || both) {
            routes = {0, 1, 2, 3, 4};
            suggested = cnc ? 2 : 1;
        } else {
            routes = {0};
        }
        const QModelIndex pathIndex = var_Model.index(row, KR_Model_Order::COL_PATH);
        var_Model.setData(pathIndex, routes, ROLE_PATHS);
        var_Model.setData(pathIndex, suggested, ROLE_AUTOPATH);

        // The map was emptied above, so this finds a drawing only when two rows hold the same
        // part.
        if (KR_DxfR12_Order* previous = var_Drawings.value(part))
            previous->deleteLater();
        var_Drawings.insert(part, drawing);
    }
    // Selecting the first proxy row shows its drawing through slot_CurrRowChanged_Dxf.
    if (var_Model.rowCount() > 0) {
        var_TableView->clearSelection();
        var_TableView->selectRow(0);
        var_TableView->setFocus(Qt::OtherFocusReason);
    }
    // Always true; a failed drawing is reported and skipped.
    return true;
}

void Mode_Order::slot_CurrRowChanged_Dxf(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // Indexes come from the proxy, so the part is read through the index's own model, not from
    // var_Model.
    if (!pCurrent.isValid() || !pCurrent.model())
        return;
    const QAbstractItemModel* model = pCurrent.model();
    const QString part = model->index(pCurrent.row(), KR_Model_Order::COL_PART).data(ROLE_VALUE).toString();
    // The suggested route key set in func_LoadDrawings picks the route text shown below.
    const int autoKey = model->index(pCurrent.row(), KR_Model_Order::COL_PATH).data(ROLE_AUTOPATH).toInt();

    // The previous drawing is detached even when the new row has none, leaving the views empty.
    if (pPrevious.isValid() && pPrevious.model()) {
        const QString previousPart = pPrevious.model()
                                         ->index(pPrevious.row(), KR_Model_Order::COL_PART)
                                         .data(ROLE_VALUE)
                                         .toString();
        if (KR_DxfR12_Order* previous = var_Drawings.value(previousPart))
            func_DetachDrawing(previous);
    }
    KR_DxfR12_Order* drawing = var_Drawings.value(part);
    if (!drawing)
        return;
    // Set only when the part has a drawing; the highlight, redraw and checkbox handlers look the
    // drawing up by this part.
    var_OrderData.func_SetCurrentPart(part);
    var_PartName->setText(QStringLiteral("[%1] %2_%3")
                              .arg(var_OrderData.var_ManifestDate.toString(QStringLiteral("dd-MM-yyyy")),
                                   var_OrderData.var_OrderName, part));
    drawing->func_SetGraphicsView(var_GraphicsView);
    var_GraphicsView->setScene(drawing->var_Scene);
    // Fits the drawing's view rectangle before the vertices are drawn, which depend on the view's
    // scale.
    var_GraphicsView->fitInView(drawing->func_GetViewRect(), Qt::KeepAspectRatio);
    drawing->slot_DrawVertexes();
    drawing->slot_SetVisibleVertexes(var_CBox_ShowVertexes->isChecked());
    drawing->slot_SetVisibleDimentions(var_CBox_ShowDimentios->isChecked());
    emit drawing->signal_EntitiesSetHighlight(false);

    if (drawing->var_Model_Layers) {
        var_TableView_Layers->setModel(drawing->var_Model_Layers->var_Proxy);
        // Hides layer columns 5, 3 and 6.
        for (int column : {5, 3, 6})
            var_TableView_Layers->setColumnHidden(column, true);
        var_TableView_Layers->resizeColumnsToContents();
        var_TableView_Layers->resizeRowsToContents();
        // The -1 call drops any earlier sort, so the list is sorted by column 2 before header
        // sorting is turned on.
        var_TableView_Layers->sortByColumn(-1, Qt::AscendingOrder);
        var_TableView_Layers->sortByColumn(2, Qt::AscendingOrder);
        var_TableView_Layers->setSortingEnabled(true);
        // Connected on each attach; func_DetachDrawing and func_ClearDrawing cut these connections
        // again.
        connect(var_TableView_Layers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Mode_Order::slot_Highlight_Layer);
        var_TableView_Layers->clearSelection();
    }
    if (drawing->var_Model_Entities) {
        var_TableView_Entities->setModel(drawing->var_Model_Entities);
        for (int column : {2, 8, 9, 10, 11, 12})
            var_TableView_Entities->setColumnHidden(column, true);
        var_TableView_Entities->resizeColumnsToContents();
        var_TableView_Entities->resizeRowsToContents();
        connect(var_TableView_Entities->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Mode_Order::slot_Highlight_Entity);
        var_TableView_Entities->clearSelection();
    }
    if (drawing->var_Model_Objects) {
        var_TreeView_Objects->setModel(drawing->var_Model_Objects);
        var_TreeView_Objects->resizeColumnToContents(0);
        var_TreeView_Objects->expandAll();
        connect(var_TreeView_Objects->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Mode_Order::slot_Highlight_Object);
        var_TreeView_Objects->clearSelection();
    }
    if (drawing->var_Model_Tests) {
        var_TableView_Tests->setModel(drawing->var_Model_Tests);
        var_TableView_Tests->resizeRowsToContents();
        // Column 2 stretches only when the tests model has more than two columns.
        if (var_TableView_Tests->horizontalHeader()->count() > 2)
            var_TableView_Tests->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        var_TableView_Tests->clearSelection();
    }
    const QStringList route = TQuenlow_NS::var_OrderPaths.value(autoKey);
    // The route's third entry is shown; a route with fewer entries shows nothing.
    var_AutoPath->setText(route.size() > 2 ? route.at(2) : QString());
    var_Button_Redraw->setEnabled(true);
    var_CBox_ShowVertexes->setEnabled(true);
    var_CBox_ShowDimentios->setEnabled(true);
}

void Mode_Order::slot_Highlight_Layer(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // A change of column within the same row does not highlight again.
    if (pCurrent.row() == pPrevious.row())
        return;
    KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart);
    if (!drawing || !drawing->var_Model_Layers)
        return;
    // The layer name is read at column 0 of the layer proxy, the model the view shows.
    const QString layer = drawing->var_Model_Layers->var_Proxy->index(pCurrent.row(), 0).data().toString();
    // The other two views lose their current index first; their slots then highlight nothing, so
    // the layer highlight runs last and stays.
    if (QItemSelectionModel* selection = var_TableView_Entities->selectionModel())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (QItemSelectionModel* selection = var_TreeView_Objects->selectionModel())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    drawing->slot_Highlight_Layer(layer);
}

void Mode_Order::slot_Highlight_Entity(QModelIndex pCurrent, QModelIndex pPrevious)
{
    if (pCurrent.row() == pPrevious.row())
        return;
    KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart);
    if (!drawing || !drawing->var_Model_Entities)
        return;
    // The entity id is in column 12 under Qt::UserRole + 5; without a pack there, -1 is passed.
    const QVariant value = drawing->var_Model_Entities->index(pCurrent.row(), 12).data(Qt::UserRole + 5);
    const int id = value.canConvert<KR_DxfR12_MDPack>() ? value.value<KR_DxfR12_MDPack>().var_ID : -1;
    // Layer and object views lose their current index before the entity highlight, as in
    // slot_Highlight_Layer.
    if (QItemSelectionModel* selection = var_TableView_Layers->selectionModel())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (QItemSelectionModel* selection = var_TreeView_Objects->selectionModel())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    drawing->slot_Highlight_Entity(id);
}

void Mode_Order::slot_Highlight_Object(QModelIndex pCurrent, QModelIndex pPrevious)
{
    // Tree rows repeat their numbers under different parents, so the parent is compared as well.
    if (pCurrent.row() == pPrevious.row() && pCurrent.parent() == pPrevious.parent())
        return;
    KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart);
    if (!drawing || !drawing->var_Model_Objects)
        return;
    const QAbstractItemModel* model = drawing->var_Model_Objects;
    QList<KR_DxfR12_Loop*> loops;
    const auto loopOf = [](const QModelIndex& pIndex) -> KR_DxfR12_Loop* {
        const QVariant value = pIndex.data(Qt::UserRole + 5);
        return value.canConvert<KR_DxfR12_MDPack>() ? value.value<KR_DxfR12_MDPack>().var_Loop : nullptr;
    };
    // A child row gives its own loop from column 1; a top-level row gives all loops of its
    // children; an invalid index gives an empty list.
    if (pCurrent.parent().isValid()) {
        if (KR_DxfR12_Loop* loop = loopOf(model->index(pCurrent.row(), 1, pCurrent.parent())))
            loops.append(loop);
    } else if (pCurrent.isValid()) {
        const QModelIndex kind = model->index(pCurrent.row(), 0);
        for (int child = 0; child < model->rowCount(kind); ++child) {
            if (KR_DxfR12_Loop* loop = loopOf(model->index(child, 1, kind)))
                loops.append(loop);
        }
    }
    // The list may be empty, as when no object row is current.
    drawing->slot_Highlight_Objects(loops);
}

void Mode_Order::on_var_Button_Redraw_clicked()
{
    KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart);
    if (!drawing)
        return;
    // Refits the view and redraws the vertices for the current scale.
    var_GraphicsView->fitInView(drawing->func_GetViewRect(), Qt::KeepAspectRatio);
    drawing->slot_DrawVertexes();
}

void Mode_Order::on_var_CBox_ShowVertexes_stateChanged(int pValue)
{
    if (var_OrderData.var_CurrentPart.isEmpty())
        return;
    // Any state other than unchecked, partial included, shows the vertices.
    if (KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart))
        drawing->slot_SetVisibleVertexes(pValue != 0);
}

void Mode_Order::on_var_CBox_ShowDimentios_stateChanged(int pValue)
{
    if (var_OrderData.var_CurrentPart.isEmpty())
        return;
    // Same rule as the vertex box: any non-zero state shows the dimensions.
    if (KR_DxfR12_Order* drawing = var_Drawings.value(var_OrderData.var_CurrentPart))
        drawing->slot_SetVisibleDimentions(pValue != 0);
}

void Mode_Order::on_var_Button_Image_clicked()
{
    // Exports the scene on show to <current folder>/<order>_<part>.pdf; with no scene there is
    // nothing to export.
    if (!var_GraphicsView->scene())
        return;
    // The current proxy index is mapped to the source; with no current row it stays invalid and
    // the export fails below.
    const QModelIndex current = var_Model.var_Proxy->mapToSource(var_TableView->currentIndex());
    const QString part = var_Model.index(current.row(), KR_Model_Order::COL_PART).data(ROLE_VALUE).toString();
    const QString name = var_OrderData.var_OrderName + QLatin1Char('_') + part;
    // The file name must pass func_IsPlainName before a file is written.
    if (!current.isValid() || !KR_FileRequests::func_IsPlainName(name)) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Export PDF"), QStringLiteral("Exporting Error"));
        return;
    }
    const QString file = QStringLiteral("%1/%2.pdf").arg(var_CurrentFolder, name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    KR_PdfDraft draft(&printer);
    QPainter painter;
    bool exported = painter.begin(&printer);
    if (exported) {
        var_GraphicsView->scene()->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
        // This text stays as the error when painter.end fails, since && then skips func_Finish,
        // which fills it otherwise.
        QString error = QStringLiteral("The painter could not end the page.");
        exported = painter.end() && draft.func_Finish(error);
        if (!exported)
            qCWarning(logWarning).noquote() << QStringLiteral("Export PDF - %1").arg(error);
    }
    if (exported)
        KR_MessageBox::func_Information(this, QStringLiteral("Export PDF"), QStringLiteral("Exported succesfully"));
    else
        KR_MessageBox::func_Warning(this, QStringLiteral("Export PDF"), QStringLiteral("Exporting Error"));
}

// ---------------------------------------------------------------- editing

QModelIndexList Mode_Order::func_GetSelectedSourceIndexes(int pColumn) const
{
    // selectedRows returns only rows selected across every column, each at pColumn, mapped to
    // source indexes; no selection model gives an empty list.
    QModelIndexList indexes;
    const QItemSelectionModel* selection = var_TableView->selectionModel();
    if (!selection)
        return indexes;
    const QModelIndexList rows = selection->selectedRows(pColumn);
    for (const QModelIndex& index : rows)
        indexes.append(var_Model.var_Proxy->mapToSource(index));
    return indexes;
}

void Mode_Order::on_var_Button_Change_Type_clicked()
{
    const QModelIndexList indexes = func_GetSelectedSourceIndexes(KR_Model_Order::COL_TYPE);
    const QString type = var_ComboBox_Type->currentText().trimmed();
    // Nothing changes without a selection or with an empty type.
    if (indexes.isEmpty() || type.isEmpty())
        return;
    for (const QModelIndex& index : indexes)
        var_Model.setData(index, type, ROLE_NEW);
}

void Mode_Order::on_var_Button_Change_Thickness_clicked()
{
    const QModelIndexList indexes = func_GetSelectedSourceIndexes(KR_Model_Order::COL_THICK);
    // The new thickness is sent as [material, thickness] and read from Qt::UserRole + 1; unlike
    // the colour, an empty thickness is not checked.
    const QString thickness = var_ComboBox_Thickness->currentData(Qt::UserRole + 1).toString();
    const QStringList value = {var_ComboBox_Material->currentText().trimmed(), thickness};
    if (indexes.isEmpty())
        return;
    for (const QModelIndex& index : indexes)
        var_Model.setData(index, value, ROLE_NEW);
}

void Mode_Order::on_var_Button_Change_Colour_clicked()
{
    const QModelIndexList indexes = func_GetSelectedSourceIndexes(KR_Model_Order::COL_COLOUR);
    const QString colour = var_ComboBox_Colour->currentText().trimmed();
    const QStringList value = {var_ComboBox_Material->currentText().trimmed(), colour};
    // The colour goes to each selected row as [material, colour] in ROLE_NEW; an empty colour
    // changes nothing.
    if (indexes.isEmpty() || colour.isEmpty())
        return;
    for (const QModelIndex& index : indexes)
        var_Model.setData(index, value, ROLE_NEW);
}

void Mode_Order::on_var_TableView_customContextMenuRequested(QPoint pPoint)
{
    // With no rows there is no menu.
    if (var_Model.rowCount() == 0)
        return;
    QItemSelectionModel* selection = var_TableView->selectionModel();
    QMenu menu(this);
    QAction* selectAll = menu.addAction(QIcon(QStringLiteral(":/Orders/Icons/Check/CheckAll_16x16.png")),
                                        QStringLiteral("Select All"));
    QAction* deselectAll = nullptr;
    // "Deselect All" is offered only when something is selected; otherwise its pointer stays null
    // and can't match a chosen action.
    if (selection->hasSelection())
        deselectAll = menu.addAction(QIcon(QStringLiteral(":/Orders/Icons/Check/UnCheckAll_16x16.png")),
                                     QStringLiteral("Deselect All"));
    QAction* reverse = menu.addAction(QStringLiteral("Reverse"));
    QAction* chosen = menu.exec(var_TableView->viewport()->mapToGlobal(pPoint));
    if (!chosen)
        return;
    if (chosen == selectAll) {
        var_TableView->selectAll();
    } else if (chosen == deselectAll) {
        selection->clearSelection();
    } else if (chosen == reverse) {
        // Toggles every row across all columns of the proxy, so selected rows lose their selection
        // and the rest gain it.
        const QAbstractItemModel* model = var_TableView->model();
        QItemSelection rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        selection->select(rows, QItemSelectionModel::Toggle);
    }
    var_TableView->setFocus();
}

// ---------------------------------------------------------------- material, colour, thickness

void Mode_Order::slot_SetFilter_Material(QString pValue)
{
    // Ignored while the stock refreshes; slot_UpdateModel_Stock calls it again at the end.
    if (var_StockUpdating)
        return;
    const QStringList colours = TQuenlow_NS::func_GetColours_ByMaterial(pValue.trimmed());
    // Cut so that clearing and filling the colours does not rebuild the thickness list at each
    // step.
    disconnect(var_ComboBox_Colour, &QComboBox::currentTextChanged, this, &Mode_Order::slot_SetFilter_Colour);
    var_ComboBox_Colour->setCurrentIndex(-1);
    var_ComboBox_Colour->clear();
    // With no colours the slot stays disconnected and the thickness list keeps its last contents
    // until a material with colours is chosen.
    if (colours.isEmpty())
        return;
    var_ComboBox_Colour->addItems(colours);
    connect(var_ComboBox_Colour, &QComboBox::currentTextChanged, this, &Mode_Order::slot_SetFilter_Colour);
    // Picks the colour saved before a stock refresh; when var_Saved_Colour is not in the list the
    // index is -1 and no colour is chosen.
    var_ComboBox_Colour->setCurrentIndex(var_ComboBox_Colour->findText(var_Saved_Colour, Qt::MatchExactly
                                                                                            | Qt::MatchCaseSensitive));
}

void Mode_Order::slot_SetFilter_Colour(QString pValue)
{
    const QString material = var_ComboBox_Material->currentText().trimmed();
    const QString colour = pValue.trimmed();
    // The thickness chosen before is read before the model is replaced, so it can be chosen again
    // below.
    const QVariant selected = var_ComboBox_Thickness->currentData(Qt::UserRole + 1);
    const double thickness = selected.toDouble();
    // The old model is deleted later only when it is a QStandardItemModel, the type this slot puts
    // in.
    if (auto* old = qobject_cast<QStandardItemModel*>(var_ComboBox_Thickness->model()))
        old->deleteLater();
    // The combo becomes the new model's parent, so the model lives as long as the combo unless
    // replaced here.
    QStandardItemModel* model = TQuenlow_NS::func_GetThicknessModel(material, colour, nullptr);
    model->setParent(var_ComboBox_Thickness);
    var_ComboBox_Thickness->setModel(model);
    if (model->rowCount() == 0) {
        var_ComboBox_Thickness->setCurrentIndex(-1);
    } else if (model->rowCount() == 1) {
        var_ComboBox_Thickness->setCurrentIndex(0);
    } else {
        int found = -1;
        if (selected.isValid()) {
            for (int row = 0; row < model->rowCount(); ++row) {
                // Adding 1.0 to both values keeps qFuzzyCompare usable when a thickness is 0.
                if (qFuzzyCompare(model->index(row, 0).data(Qt::UserRole + 1).toDouble() + 1.0, thickness + 1.0)) {
                    found = row;
                    break;
                }
            }
        }
        var_ComboBox_Thickness->setCurrentIndex(found);
    }
}

void Mode_Order::slot_UpdateModel_Stock(bool pStarted)
{
    var_ComboBox_Material->setEnabled(!pStarted);
    var_ComboBox_Colour->setEnabled(!pStarted);
    var_ComboBox_Thickness->setEnabled(!pStarted);
    // At the start the three combos are disabled and their choices saved; no thickness saves -1.0.
    if (pStarted) {
        var_Saved_Material = var_ComboBox_Material->currentText();
        var_Saved_Colour = var_ComboBox_Colour->currentText();
        const QVariant thickness = var_ComboBox_Thickness->currentData(Qt::UserRole + 1);
        var_Saved_Thickness = thickness.isValid() ? thickness.toDouble() : -1.0;
        // Blocks slot_SetFilter_Material while the stock model refreshes.
        var_StockUpdating = true;
        return;
    }
    // Cleared before the restore so the material slot runs again.
    var_StockUpdating = false;
    // Same text emits no change, so the filter is called directly; a different text reaches it
    // through currentTextChanged.
    if (var_ComboBox_Material->currentText() == var_Saved_Material)
        slot_SetFilter_Material(var_Saved_Material);
    else
        var_ComboBox_Material->setCurrentText(var_Saved_Material);
    var_Saved_Material.clear();
    var_Saved_Colour.clear();
    var_Saved_Thickness = 0.0;
}

// ---------------------------------------------------------------- save, errors, suspension, statistic, labels, tools

bool Mode_Order::func_CheckProject()
{
    // A short-lived KR_OrderSave on the page's model and data checks the project against the
    // current selection.
    KR_OrderSave save(&var_Model, &var_OrderData, this);
    return save.func_CheckProject(var_TableView->selectionModel());
}

bool Mode_Order::func_SaveOrderToDatabase()
{
    KR_OrderSave save(&var_Model, &var_OrderData, this);
    save.var_Drawings = func_DrawingTexts(var_Drawings);
    // The stored-row snapshot is given only when it was read, as in func_MayLeaveOrder.
    if (var_LoadedRowsRead)
        save.var_Reference = &var_LoadedRows;
    // A successful save refreshes the snapshot; a save refused because the stored order changed
    // reloads it with the reason.
    if (save.func_SaveOrderToDatabase()) {
        func_SavedOrderRead();
        return true;
    }
    if (save.var_StoredChanged)
        func_ReadOrderAgain(func_ReadAgainText(true, var_Renewing));
    return false;
}

void Mode_Order::slot_TriggeredAction_Save()
{
    // Toolbar save through var_Actions; the snapshot is refreshed only when it succeeds.
    if (var_Actions->func_Save(func_DrawingTexts(var_Drawings), var_TableView->selectionModel(),
                               var_LoadedRowsRead ? &var_LoadedRows : nullptr))
        func_SavedOrderRead();
}

// Replaces the snapshot with the order as stored now; a failed read leaves no snapshot, so
// func_StoredOrderChanged then reports no change.
void Mode_Order::func_SavedOrderRead()
{
    // The order as this page has just stored it: a renewal of the
    // reservation compares with this, not with the order as it was opened.
    var_LoadedRowsRead = KR_OrderSave::func_ReadStoredRows(var_OrderData.var_ManifestDate,
                                                           var_OrderData.var_OrderName, &var_LoadedRows);
    if (!var_LoadedRowsRead)
        var_LoadedRows.clear();
}

void Mode_Order::slot_TriggeredAction_Drawings()
{
    // Uses the process object made in func_StartProcesses for the drawings PDF.
    KR_OrderTools::func_OpenDrawingsPdf(this, var_Process_Pdf, var_OrderData.var_DrawingsPdf);
}

void Mode_Order::slot_TriggeredAction_Templator()
{
    // The project file is opened with the helper process made in func_StartProcesses.
    KR_OrderTools::func_OpenTemplator(this, var_Process_Templator, var_OrderData.var_ProjectFile);
}

void Mode_Order::slot_TriggeredAction_CsvDir()
{
    // Shows the order's CSV through the parser kept in var_Csv, if any.
    KR_OrderTools::func_ShowOriginalCsv(this, var_Csv, var_OrderData.var_ManifestDate, var_OrderData.var_OrderName);
}

void Mode_Order::slot_TriggeredAction_OrderDir() { TQuenlow_NS::func_OpenInExplorer(this, var_OrderData.var_OrderFolder); }

void Mode_Order::slot_TriggeredAction_ImageDir() { TQuenlow_NS::func_OpenInExplorer(this, var_OrderData.var_ImagesFolder); }

// Error flags can be changed only while this client holds the reservation; in every other mode the
// dialog is read-only.
void Mode_Order::slot_TriggeredAction_ErrorsOrder() { var_Actions->func_EditOrderErrors(var_OpenMode == OPEN_MODE_RESERVED); }

void Mode_Order::slot_TriggeredAction_ErrorsParts() { var_Actions->func_EditPartErrors(var_OpenMode == OPEN_MODE_RESERVED); }

void Mode_Order::slot_TriggeredAction_Statistic() { var_Actions->func_ShowStatistic(); }

// The suspension is recorded under the user's personal name.
void Mode_Order::on_var_Button_Suspend_clicked() { var_Actions->func_Suspend(KR_Static::var_UserPersonalName); }

void Mode_Order::slot_TriggeredAction_PrintZPL()
{
    // The selected rows, each once, in the order of the selection.
    QStringList parts;
    QList<int> rows;
    // Indexes come one per selected cell, so each proxy row is taken once, at its first cell,
    // keeping the selection's order.
    const QModelIndexList selected = var_TableView->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (rows.contains(index.row()))
            continue;
        rows.append(index.row());
        parts.append(index.sibling(index.row(), KR_Model_Order::COL_PART).data(ROLE_VALUE).toString());
    }
    var_Actions->func_PrintLabels(parts);
}
