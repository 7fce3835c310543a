/*
 * Runs the manifest page: a tree of manifest dates with their orders, a table of the chosen
 * order's parts, filter panels, a toolbar and context menus. The constructor links the widgets to
 * two models and the three proxies that live inside them. Loader answers arrive in
 * slot_LoadData_FromThread, which applies each pack's added, changed and removed entries to the
 * models and then deletes the pack. Server answers reach func_CommandAnswer, which updates status
 * texts, asks the loader for data, or starts a copy once the server grants the download lock.
 * Order errors, suspension and rework call stored procedures on a cloned connection that is opened
 * for each action and closed afterwards.
 */
#include "Mode_Manifest.h"

#include "Dialog_DownloadProjects_Info.h"
#include "Dialog_Errors_Order.h"
#include "Dialog_ManifestInfo.h"
#include "Dialog_Rework.h"
#include "Dialog_SlabAreaStatistic.h"
#include "Dialog_Strips.h"
#include "Dialog_Suspend.h"
#include "KR_ManifestItem_Root.h"
#include "KR_MessageBox.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_Thread_DownloadProjects.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include "KR_FileRequests.h"
#include "KR_OrderData.h"
#include "KR_OrderFolder.h"
#include "KR_Static.h"


#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSqlRecord>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolBar>

using namespace Manifests;

// This page's own connection name. The constructor clones it from the main connection, replacing
// any connection already under this name, and func_UtilizeMode removes it.
const QString Mode_Manifest::var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_Manifest");

namespace
{
// Item roles. Column 0 of the tree rows and the parts rows carries the date, order, part and
// quantity keys. ROLE_KIND tells the rows apart: the context menu takes 0 as a date row and 1 as
// an order row.
constexpr int ROLE_KIND = Qt::UserRole + 1;
constexpr int ROLE_DATE = Qt::UserRole + 8;
constexpr int ROLE_ORDER = Qt::UserRole + 9;
constexpr int ROLE_PART = Qt::UserRole + 10;
constexpr int ROLE_IS_ORDER = Qt::UserRole + 11;
constexpr int ROLE_REWORK = Qt::UserRole + 12;
constexpr int ROLE_QTY = Qt::UserRole + 13;
// R8 to R11 have the same numbers as ROLE_DATE to ROLE_IS_ORDER. They are written only on columns
// other than 0, so they never meet the key roles held on column 0.
constexpr int R8 = Qt::UserRole + 8;
constexpr int R9 = Qt::UserRole + 9;
constexpr int R10 = Qt::UserRole + 10;
constexpr int R11 = Qt::UserRole + 11;
// The tree's last column: the suspended orders' notes.
constexpr int COLUMN_NOTES = 7;

// Used for synchronisation and server times: the clock in brackets comes first, then
// day-month-year.
const QString kTimeFormat = QStringLiteral("[HH:mm:ss] dd-MM-yyyy");
// How the parts pane shows the chosen order's date.
const QString kPartsDateFormat = QStringLiteral("dd MMMM yyyy");
// An order's number as most of the plant's orders have it: six digits.
const QString kOrderNumber = QStringLiteral("100240");
// The key of this module's settings in KR_Static::var_Settings, and the name the progress bar
// signals carry.
const QString kModule = QStringLiteral("TovikQuenlow");

// Reads one text setting of this module. With no settings object registered, or no such key, the
// result is an empty text.
QString iniSetting(const QString& pKey)
{
    QSettings* settings = KR_Static::var_Settings.value(kModule, nullptr);
    return settings ? settings->value(pKey).toString() : QString();
}

// The day's folder name under an orders root, as day-month-year. An invalid date gives the fixed
// name 00-00-0000, so a path built from it still has all its parts.
QString dateFolder(const QDate& pDate)
{
    return pDate.isValid() ? pDate.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
}

// Turns a server time in yyyy-MM-dd HH:mm:ss form into kTimeFormat. Any other text, including one
// with a stray space or a missing field, gives an empty text.
QString serverTime(const QByteArray& pData)
{
    const QDateTime time = QDateTime::fromString(QString::fromUtf8(pData), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? time.toString(kTimeFormat) : QString();
}

// Update modes as the server reports them: 0 is manual, 1 is automatic, and any other value is
// unknown. func_ChangeUpdateMode treats only 1 as automatic.
QString updateModeText(int pMode)
{
    switch (pMode) {
    case 0: return QStringLiteral("MANUAL (from CSV)");
    case 1: return QStringLiteral("AUTO (from MINIX)");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Reads a decimal number, ignoring surrounding white space. Text that is not a number gives 0, so
// a garbled mode answer shows as MANUAL and a garbled download answer does nothing.
int decimal(const QByteArray& pData)
{
    bool ok = false;
    const int value = pData.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// Wraps a list of sizes so it fits into a single item role.
QVariant sizes(const QList<QSize>& pSizes) { return QVariant::fromValue(pSizes); }

// Copies an order's values into a tree row: flags and part count on column 0, status on 1, states
// on 2, material data on 4, sizes on 5 and suspension on 7. The row needs at least eight cells.
// Column 6 is left to writeActivity and column 3 to func_CheckProjectFiles.
void writeOrderCells(const QList<QStandardItem*>& pCells, const ManifestOrder& pOrder)
{
    pCells[0]->setData(pOrder.var_IsOrder, ROLE_IS_ORDER);
    pCells[0]->setData(pOrder.var_HasRework, ROLE_REWORK);
    pCells[0]->setData(pOrder.var_PartsQty, ROLE_QTY);
    pCells[1]->setData(int(pOrder.var_Status), Qt::UserRole);
    pCells[2]->setData(pOrder.var_PartsState, R8);
    pCells[2]->setData(pOrder.var_NestingState, R9);
    pCells[4]->setData(pOrder.var_Materials, R8);
    pCells[4]->setData(pOrder.var_Colours, R9);
    pCells[4]->setData(pOrder.var_ColourCodes, R10);
    pCells[4]->setData(pOrder.var_SKUs, R11);
    pCells[5]->setData(pOrder.var_Thicknesses, Qt::UserRole);
    pCells[5]->setData(sizes(pOrder.var_FreeSizes), R8);
    pCells[5]->setData(sizes(pOrder.var_NestedSizes), R9);
    pCells[7]->setData(int(pOrder.var_Suspend), Qt::UserRole);
    pCells[7]->setData(pOrder.var_SuspendUser, R8);
    pCells[7]->setData(pOrder.var_SuspendDetails, R9);
    pCells[7]->setData(pOrder.var_SuspendTime, R10);
}

// Copies a part's values into a parts row: status on column 1, type on 3, material data on 4, the
// three dimensions on 5 to 7 and the slab on 9, so the row needs ten cells. Column 2 is left to
// func_CheckProjectFiles and column 8 to writeActivity.
void writePartCells(const QList<QStandardItem*>& pCells, const ManifestPart& pPart)
{
    pCells[1]->setData(int(pPart.var_Status), Qt::UserRole);
    pCells[3]->setData(pPart.var_Type, Qt::UserRole);
    pCells[4]->setData(pPart.var_Material, R8);
    pCells[4]->setData(pPart.var_Colour, R9);
    pCells[4]->setData(pPart.var_ColourCode, R10);
    pCells[4]->setData(pPart.var_SKU, R11);
    pCells[5]->setData(pPart.var_Lenght, Qt::UserRole);
    pCells[6]->setData(pPart.var_Width, Qt::UserRole);
    pCells[7]->setData(pPart.var_Thick, Qt::UserRole);
    pCells[9]->setData(pPart.var_Slab, Qt::UserRole);
}

// Sets the users, job and time of an activity cell. A missing cell, such as cells.value past the
// end of the row, is skipped. Clearing passes an empty text, job 0 and an invalid time.
void writeActivity(QStandardItem* pCell, const QVariant& pUsers, int pJob, const QDateTime& pTime)
{
    if (!pCell)
        return;
    pCell->setData(pUsers, R8);
    pCell->setData(pJob, R9);
    pCell->setData(pTime, R10);
}

// The width of the widest of the texts in the font, each digit counted as
// the font's widest one.
int widestText(const QFontMetrics& pMetrics, const QStringList& pTexts)
{
    // Finds the digit with the greatest advance in this font. On a tie the lower digit is kept.
    QChar digit = QLatin1Char('0');
    for (char candidate = '1'; candidate <= '9'; ++candidate) {
        if (pMetrics.horizontalAdvance(QLatin1Char(candidate)) > pMetrics.horizontalAdvance(digit))
            digit = QLatin1Char(candidate);
    }
    int width = 0;
    // Each text is a copy, so its digits can be replaced. If 8 is the widest digit, 100240 is
    // measured as 888888, and so any six-digit number fits.
    for (QString text : pTexts) {
        for (QChar& character : text) {
            if (character.isDigit())
                character = digit;
        }
        width = qMax(width, pMetrics.horizontalAdvance(text));
    }
    return width;
}

// The least width of a line edit that shows each of the texts whole in its
// font, with the frame its style draws and the margins it keeps.
int leastEditWidth(const QLineEdit* pEdit, const QStringList& pTexts)
{
    // Builds the frame option as the line edit builds it for painting, so the style adds the same
    // frame and padding around the text box.
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    option.lineWidth = pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pEdit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (pEdit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QMargins margins = pEdit->textMargins();
    // A line edit keeps two pixels free on either side of its text.
    const QSize text(widestText(pEdit->fontMetrics(), pTexts) + 2 * 2 + margins.left() + margins.right(),
                     pEdit->fontMetrics().height() + margins.top() + margins.bottom());
    // Asks the style for the edit's outer size around the text box. For example, a widest text of
    // 60 pixels with no margins gives a box of 64 pixels, and the style adds its frame to that.
    return pEdit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, pEdit).width();
}

// The tree's least width: a date whole on a top-level row and an order's
// number whole on a row of the level below, each where the delegate draws it
// in the tree's font (centred in its box, in the row's own font, the first
// column as wide as the two rows ask), after the indentation that holds the
// branch's arrow and, in nesting mode, after the row's check box; with the
// tree's frame and a vertical scroll bar.
int leastTreeWidth(const QTreeView* pTree, const KR_Delegate_Base* pDelegate)
{
    // Measured twice, without and with check boxes, because nesting mode makes the rows checkable.
    // The wider result holds for both modes.
    int width = 0;
    for (const bool checkable : {false, true}) {
        // A throwaway model with one date row and one order row under it. The model owns the items
        // and frees them at the end of each pass.
        QStandardItemModel sample;
        auto* date = new KR_ManifestItem_Root(KR_ManifestItem_Base::KIND_DATE);
        date->setData(QDate(2000, 12, 28), ROLE_DATE);
        date->setCheckable(checkable);
        auto* order = new KR_ManifestItem_Root(KR_ManifestItem_Base::KIND_ORDER);
        order->setData(kOrderNumber, ROLE_ORDER);
        order->setCheckable(checkable);
        date->appendRow(order);
        sample.appendRow(date);
        // The delegate sees the check box through the proxy the tree shows.
        QSortFilterProxyModel shown;
        shown.setSourceModel(&sample);
        struct Row
        {
            QModelIndex index;
            int key;
            int indent;
        };
        // The date row sits one indentation in when the root shows branch arrows, and the order
        // row one indentation further.
        const int arrow = pTree->rootIsDecorated() ? pTree->indentation() : 0;
        const QModelIndex dateIndex = shown.index(0, 0);
        // The key field picks which laid-out text is the row's key: the first text on a date row,
        // the second on an order row.
        const Row rows[] = {{dateIndex, 0, arrow}, {shown.index(0, 0, dateIndex), 1, arrow + pTree->indentation()}};
        QStyleOptionViewItem option;
        option.initFrom(pTree);
        option.font = pTree->font();
        option.rect = QRect();
        int column = 0;
        // The first column must be as wide as the largest sum of a row's indentation and the
        // delegate's size hint.
        for (const Row& row : rows)
            column = qMax(column, row.indent + pDelegate->sizeHint(option, row.index).width());
        for (const Row& row : rows) {
            // Each row is laid out in the width the column leaves after its indentation, just as
            // the tree would paint it.
            option.rect = QRect(0, 0, column - row.indent, 0);
            QList<CellText> texts;
            pDelegate->func_LayoutTexts(option, row.index, &texts);
            // A row that lays out fewer texts than its key index adds nothing to the measure.
            if (texts.size() <= row.key)
                continue;
            const CellText& key = texts.at(row.key);
            const int keyWidth = widestText(QFontMetrics(key.var_Font), {key.var_Text});
            // This is the right edge of the key when it is centred in its box. For example, indent
            // 20, box left 4, box width 100 and key width 60 give 20 + 4 + (100 + 60 + 1) / 2 =
            // 104. The +1 rounds the half up.
            width = qMax(width, row.indent + key.var_TextRect.left() + (key.var_TextRect.width() + keyWidth + 1) / 2);
        }
    }
    // Adds the frame on both sides and room for a vertical scroll bar, so the keys stay whole once
    // the list is long enough to scroll.
    return width + 2 * pTree->frameWidth() + pTree->verticalScrollBar()->sizeHint().width();
}

// Holders for a replacement of QDialog::exec and QMenu::exec. They are empty by default, so the
// widgets' own exec runs.
std::function<int(QDialog*)>& dialogRunner()
{
    static std::function<int(QDialog*)> runner;
    return runner;
}

std::function<void(QMenu*, const QPoint&)>& menuRunner()
{
    static std::function<void(QMenu*, const QPoint&)> runner;
    return runner;
}
} // namespace

// Sets the dialog runner, or clears it when given an empty function. The holder is static, so the
// setting applies to every page of this class.
void Mode_Manifest::func_SetDialogRunner(std::function<int(QDialog*)> pRunner) { dialogRunner() = std::move(pRunner); }

// Works like func_SetDialogRunner, but for the tree's context menu.
void Mode_Manifest::func_SetMenuRunner(std::function<void(QMenu*, const QPoint&)> pRunner)
{
    menuRunner() = std::move(pRunner);
}

// Every dialog of this page goes through here. When a runner is set, its result is returned as the
// dialog's result code.
int Mode_Manifest::func_ExecDialog(QDialog* pDialog)
{
    if (dialogRunner())
        return dialogRunner()(pDialog);
    return pDialog->exec();
}

Mode_Manifest::Mode_Manifest(QObject* parent) : KR_ModeBase(parent)
{
    // The delegates and models are children of the page. The models are still deleted by hand in
    // the destructor.
    var_Delegate_Cell = new KR_Delegate_Cell(this);
    var_Delegate_Root = new KR_Delegate_Root(this);
    var_Delegate_Rect = new KR_Delegate_Rect(this);
    var_Model_Manifests = new KR_Model_Manifests(this);
    var_Model_Parts = new KR_Model_Parts(this);
    // The loader runs in another thread, so the pack pointers and the load flags must be
    // registered before they can travel through queued connections.
    qRegisterMetaType<Manifests::ManifestPack*>("Manifests::ManifestPack*");
    qRegisterMetaType<Manifests::ActivityPack*>("Manifests::ActivityPack*");
    qRegisterMetaType<Manifests::KR_Thread_Manifest_Client::LOADDATAs>(
        "Manifests::KR_Thread_Manifest_Client::LOADDATAs");

    // A connection of this name left by an earlier page is dropped first, so the clone takes the
    // main connection's current settings.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::removeDatabase(var_ConnectionName);
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_ConnectionName);

    setupUi(this);
    // The panels keep the width their controls need; beside the docks on a
    // small screen they stand above the tree and the parts instead, each
    // about as high as the page.
    var_ScrollContents->installEventFilter(this);
    // The tree and the parts' fields keep the width of the keys they show:
    // the page scrolls rather than squeeze them.
    for (QWidget* keys : std::initializer_list<QWidget*>{var_TView_Manifests, var_LEdit_PartManifest, var_LEdit_PartOrder})
        keys->installEventFilter(this);
    // Widths are set once here, before the page lays out. The event filter sets them again
    // whenever the font or the style changes.
    func_KeepKeysWhole();
    QBoxLayout* columns = var_MainLayout;
    // While the page stacks its columns, the main layout's first item gets stretch 1; side by side
    // it gets 0 and keeps its least width.
    TQuenlow_NS::func_FlowPageColumns(var_PageArea, columns,
                                      [columns](bool pStacked) { columns->setStretch(0, pStacked ? 1 : 0); });
    func_CreateToolBar();
    var_TView_Manifests->header()->setDefaultAlignment(Qt::AlignCenter);

    // The proxies live inside the models. One serves the tree, one the chosen order's parts, and
    // one covers all parts for the nesting selection.
    KR_ProxyModel_Manifests* proxy = &var_Model_Manifests->var_Proxy;
    KR_ProxyModel_Parts* proxyOrder = &var_Model_Parts->var_ProxyOrder;
    KR_ProxyModel_Parts* proxyAll = &var_Model_Parts->var_ProxyAll;

    connect(var_TView_Manifests, &QTreeView::expanded, this, &Mode_Manifest::func_ExpandedManifest);
    connect(var_TView_Manifests, &QWidget::customContextMenuRequested, this, &Mode_Manifest::slot_CMenu_Manifests);
    connect(var_CBox_DisplayParts, &QCheckBox::stateChanged, this, &Mode_Manifest::slot_CBox_DisplayParts);
    connect(var_CBox_ExpandJustOneManifest, &QCheckBox::stateChanged, this,
            &Mode_Manifest::slot_CBox_ExpandJustOneManifest);
    connect(var_OnOffFilter_MaterialColour, &QGroupBox::toggled, this, &Mode_Manifest::slot_OnOffFilter_MaterialColour);
    connect(var_OnOffFilter_FitsInBox, &QGroupBox::toggled, this, &Mode_Manifest::slot_OnOffFilter_FitsInBox);
    connect(var_GBox_Nesting, &QGroupBox::toggled, this, &Mode_Manifest::slot_OnOff_NestingMode);
    // The proxies announce the start and the end of each filtering pass. The page freezes the
    // views' column sizing during the pass and refits once at the end.
    connect(proxy, &KR_ProxyModel_Manifests::signal_ProxyFiltering, this, &Mode_Manifest::slot_BlkReSizeTable_Manifested);
    connect(proxyOrder, &KR_ProxyModel_Parts::signal_ProxyFiltering, this, &Mode_Manifest::slot_BlkReSizeTable_Parts);

    // The finished-orders box, the text filters and the box filter all reach the three proxies, so
    // the tree, the order's parts and the full parts list stay in agreement.
    connect(var_Filter_FinishedOrders, &QCheckBox::toggled, proxyOrder,
            qOverload<bool>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(var_Filter_FinishedOrders, &QCheckBox::toggled, proxyAll,
            qOverload<bool>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(var_Filter_FinishedOrders, &QCheckBox::toggled, proxy,
            qOverload<bool>(&KR_ProxyModel_Manifests::slot_SetFilter));
    // Sent after each pack is applied, so rows just added or changed are filtered again.
    connect(this, &Mode_Manifest::signal_InvalidateFilters, proxyOrder, &KR_ProxyModel_Parts::func_InvalidateFilter);
    connect(this, &Mode_Manifest::signal_InvalidateFilters, proxyAll, &KR_ProxyModel_Parts::func_InvalidateFilter);
    connect(this, &Mode_Manifest::signal_InvalidateFilters, proxy, &KR_ProxyModel_Manifests::slot_InvalidateFilter);
    connect(this, qOverload<QString&, QString&>(&Mode_Manifest::signal_SetFilter), proxyOrder,
            qOverload<const QString&, const QString&>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(this, qOverload<QString&, QString&>(&Mode_Manifest::signal_SetFilter), proxyAll,
            qOverload<const QString&, const QString&>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(this, qOverload<QString&, QString&>(&Mode_Manifest::signal_SetFilter), proxy,
            qOverload<const QString&, const QString&>(&KR_ProxyModel_Manifests::slot_SetFilter));
    connect(this, qOverload<QSize&>(&Mode_Manifest::signal_SetFilter), proxyOrder,
            qOverload<const QSize&>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(this, qOverload<QSize&>(&Mode_Manifest::signal_SetFilter), proxyAll,
            qOverload<const QSize&>(&KR_ProxyModel_Parts::func_SetFilter));
    connect(this, qOverload<QSize&>(&Mode_Manifest::signal_SetFilter), proxy,
            qOverload<const QSize&>(&KR_ProxyModel_Manifests::slot_SetFilter));
    // Each model passes its check changes to the other, so ticks in the tree and in the parts
    // table stay in step.
    connect(var_Model_Manifests, &KR_Model_Manifests::signal_Checked, var_Model_Parts, &KR_Model_Parts::slot_Checked);
    connect(var_Model_Parts, &KR_Model_Parts::signal_Checked, var_Model_Manifests, &KR_Model_Manifests::slot_Checked);
}

Mode_Manifest::~Mode_Manifest()
{
    // The selection model's links are cut first, so selection changes caused by deleting the
    // models below no longer reach this page.
    if (QItemSelectionModel* selection = var_TView_Manifests->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    // A progress dialog still open goes with the page: the lock goes back now.
    if (var_DownloadInfo) {
        disconnect(var_DownloadInfo, nullptr, this, nullptr);
        // Tells the server the download lock is free. The dialog's destroyed signal would normally
        // do this, but it was disconnected just above.
        emit signal_SendSocketData(TQuenlow_NS::MANIFEST_DOWNLOAD, QByteArrayLiteral("0"));
    }
    // The copy thread only sees a flag, so it stops at its next check of the flag, not here.
    func_StopDownload();
    func_ReleaseMenuActions();
    delete var_Model_Manifests;
    delete var_Model_Parts;
    // The folder dialog has no parent, so nothing else would free it.
    if (var_DownloadFolderDialog)
        var_DownloadFolderDialog->deleteLater();
}

void Mode_Manifest::func_CreateToolBar()
{
    var_ToolBar->setWindowTitle(QStringLiteral("Manifest ToolBar"));
    struct ActionSpec
    {
        const char* name;
        const char* text;
        const char* icon;
        const char* iconText;
        const char* tip;
    };
    // Each entry holds the object name, the action's text, the icon resource, the text shown under
    // the icon and the tool tip. func_ToolbarAction finds actions by the object name.
    const ActionSpec specs[] = {
        {"Manifest_Action_Reload", "ResetManifests", ":/Icons/Synchronize/Synchronize_24x24.png", "Reset Manifests",
         "Reset Manifests in Server"},
        {"Manifest_Action_Refresh_Manifests", "RefreshManifests", ":/Manifests/Icons/Refresh/Refresh_24x24.png",
         "Refresh Manifests", "Refresh Manifests without Reset"},
        {"Manifest_Action_Refresh_Activity", "RefreshActivity", ":/Manifests/Icons/Refresh/Refresh_24x24.png", "Refresh Activity",
         "Refresh Activity without Reset"},
        {"Manifest_Action_Strip", "Strips", ":/Manifests/Icons/Print/Print_24x24.png", "Strips", "Upstands Report"},
        {"Manifest_Action_Rework", "Rework", ":/Icons/Options/Options_24x24.png", "Rework", "Set New Rework"},
        {"Manifest_Action_Info", "Manifest_Info", ":/Manifests/Icons/Information/Information_24x24.png", "Manifest Statistic",
         "Manifest Statistic"},
        {"Manifest_Action_SlabsArea", "SlabsArea_Info", ":/Manifests/Icons/Information/Information_24x24.png",
         "Slabs Statistic", "Slabs Area Statistic"},
    };
    QMap<QString, QAction*> actions;
    for (const ActionSpec& spec : specs) {
        const QString name = QString::fromLatin1(spec.name);
        // A separator is placed before the group that starts with Strips.
        if (name == QLatin1String("Manifest_Action_Strip"))
            var_ToolBar->addSeparator();
        // An expanding spacer pushes the two statistics actions to the far end of the toolbar.
        if (name == QLatin1String("Manifest_Action_Info")) {
            auto* spacer = new QWidget(var_ToolBar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            var_ToolBar->addWidget(spacer);
        }
        // The actions are children of the toolbar. The map only holds them for the connections
        // made below.
        auto* action = new QAction(QIcon(QString::fromLatin1(spec.icon)), QString::fromLatin1(spec.text), var_ToolBar);
        action->setObjectName(name);
        action->setIconText(QString::fromLatin1(spec.iconText));
        action->setToolTip(QString::fromLatin1(spec.tip));
        var_ToolBar->addAction(action);
        actions.insert(name, action);
    }
    // Connected after the actions stand on the toolbar, so that the toolbar
    // disables an action before its own work runs (and may enable it again).
    connect(actions.value(QStringLiteral("Manifest_Action_Strip")), &QAction::triggered, this,
            &Mode_Manifest::slot_TriggeredAction_Strip);
    connect(actions.value(QStringLiteral("Manifest_Action_Rework")), &QAction::triggered, this,
            &Mode_Manifest::slot_TriggeredAction_Rework);
    connect(actions.value(QStringLiteral("Manifest_Action_Info")), &QAction::triggered, this,
            &Mode_Manifest::slot_TriggeredAction_ManifestStatistic);
    connect(actions.value(QStringLiteral("Manifest_Action_SlabsArea")), &QAction::triggered, this,
            &Mode_Manifest::slot_TriggeredAction_SlabsAreaStatistic);
    // Reset only asks the server. If the server answers with MANIFEST_RELOAD_MANIFESTS,
    // func_CommandAnswer then asks the loader.
    connect(actions.value(QStringLiteral("Manifest_Action_Reload")), &QAction::triggered, this,
            [this]() { emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, QByteArray()); });
    connect(actions.value(QStringLiteral("Manifest_Action_Refresh_Manifests")), &QAction::triggered, this,
            [this]() {
                // Marks this reading as the user's own, so a failure is shown in a warning when
                // its answer arrives.
                var_RefreshManifestsAsked = true;
                emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_MANIFESTS);
            });
    connect(actions.value(QStringLiteral("Manifest_Action_Refresh_Activity")), &QAction::triggered, this,
            [this]() { emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_ACTIVITY); });
    // The three report actions stay off when reports cannot be run. Their slots re-enable them by
    // the same test.
    if (!func_ReportsAvailable()) {
        for (const char* name : {"Manifest_Action_Strip", "Manifest_Action_Info", "Manifest_Action_SlabsArea"})
            actions.value(QString::fromLatin1(name))->setEnabled(false);
    }
}

QAction* Mode_Manifest::func_ToolbarAction(const QString& pName) const
{
    // Returns null before the toolbar exists, or for an unknown name, and callers check for that.
    return var_ToolBar ? var_ToolBar->findChild<QAction*>(pName) : nullptr;
}

void Mode_Manifest::slot_ToolbarActionTriggered(QAction* pAction)
{
    // Disables a triggered action while its work runs; the action's own slot enables it again
    // afterwards.
    if (pAction)
        pAction->setEnabled(false);
}

void Mode_Manifest::func_InicializeMode()
{
    // The material combo lists column 1 of the stock model's proxy 3. Without the stock model the
    // combo stays empty.
    KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
    if (stock) {
        if (KR_ProxyModel* materials = stock->func_GetProxy(3)) {
            var_Filter_Material->setModel(materials);
            var_Filter_Material->setModelColumn(1);
        }
    }
    // No material is chosen at start, so even with the filter box on, no material filter applies
    // until the user picks one.
    var_Filter_Material->setCurrentIndex(-1);

    // Parts sizing is frozen while the view gets its model and delegates, then fitted once to the
    // visible rows.
    slot_BlkReSizeTable_Parts(true, 0);
    var_TView_Parts->setModel(&var_Model_Parts->var_ProxyOrder);
    var_TView_Parts->setItemDelegate(var_Delegate_Cell);
    var_TView_Parts->setItemDelegateForColumn(0, var_Delegate_Root);
    for (int column : {1, 2, 7, 8})
        var_TView_Parts->setItemDelegateForColumn(column, var_Delegate_Rect);
    slot_BlkReSizeTable_Parts(false, var_Model_Parts->var_ProxyOrder.rowCount());

    // The tree gets the same freeze: it stays disabled with fixed sections until
    // func_FitTreeColumns has measured every column.
    var_TView_Manifests->setEnabled(false);
    var_TView_Manifests->header()->setSectionResizeMode(QHeaderView::Fixed);
    var_TView_Manifests->setModel(&var_Model_Manifests->var_Proxy);
    var_TView_Manifests->setItemDelegate(var_Delegate_Cell);
    var_TView_Manifests->setItemDelegateForColumn(0, var_Delegate_Root);
    for (int column : {1, 2, 3, 5, 6, 7})
        var_TView_Manifests->setItemDelegateForColumn(column, var_Delegate_Rect);
    func_FitTreeColumns();
    var_TView_Manifests->setEnabled(true);
    var_TView_Manifests->sortByColumn(0, Qt::AscendingOrder);

    // UniqueConnection stops a second initialization from connecting these slots twice.
    if (stock)
        connect(stock, &KR_SqlQueryModel::signal_UpdateModel, this, &Mode_Manifest::slot_UpdateModel_Stock,
                Qt::UniqueConnection);
    // This must come after setModel above, because setting a model gives the tree a new selection
    // model.
    connect(var_TView_Manifests->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Mode_Manifest::slot_SelectedDated, Qt::UniqueConnection);
    // Applies the parts pane's shown or hidden state as the box currently stands.
    slot_CBox_DisplayParts(var_CBox_DisplayParts->checkState());
}

void Mode_Manifest::func_UtilizeMode()
{
    // database(name, false) does not open a closed connection. The connection is closed first,
    // then removed from Qt's list.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::database(var_ConnectionName, false).close();
    QSqlDatabase::removeDatabase(var_ConnectionName);
}

// ---------------------------------------------------------------- refresh

void Mode_Manifest::slot_ManifestsReadFailed(QString pError) { var_ManifestsReadError = pError; }

// Applies the loader's answer. The failure text comes from signal_ManifestsReadFailed, which the
// loader sends just before this answer, so it belongs to this answer and is cleared at once.
void Mode_Manifest::slot_LoadData_FromThread(ManifestPack* pManifestsPack, ActivityPack* pActivityPack)
{
    // An answer that read the manifests, or failed to, is the one the user's
    // refresh waits for; the tree is kept when the reading failed.
    const QString failure = var_ManifestsReadError;
    var_ManifestsReadError.clear();
    // Only an answer about the manifests ends the user's refresh. An activity-only answer, with no
    // manifests pack and no failure, leaves the request pending. For example, if the user clicks
    // Refresh Manifests and the reading fails, the answer has a null pack and a failure text, so
    // the warning is shown.
    const bool refreshAnswered = var_RefreshManifestsAsked && (pManifestsPack || !failure.isEmpty());
    if (pManifestsPack || !failure.isEmpty())
        var_RefreshManifestsAsked = false;
    QAction* reload = func_ToolbarAction(QStringLiteral("Manifest_Action_Reload"));
    QAction* refreshManifests = func_ToolbarAction(QStringLiteral("Manifest_Action_Refresh_Manifests"));
    QAction* refreshActivity = func_ToolbarAction(QStringLiteral("Manifest_Action_Refresh_Activity"));
    // The page and the reload actions are off while the models change, so no user action can act
    // on a half-applied pack.
    setEnabled(false);
    if (reload)
        reload->setEnabled(false);
    if (refreshManifests)
        refreshManifests->setEnabled(false);

    // The packs are owned here and deleted once applied. The synchronisation time is updated only
    // for a pack that actually arrived.
    if (pManifestsPack) {
        func_FillManifests(pManifestsPack);
        delete pManifestsPack;
        var_Synchronized_Manifests->setText(QDateTime::currentDateTime().toString(kTimeFormat));
    }
    if (pActivityPack) {
        func_FillActivity(pActivityPack);
        delete pActivityPack;
        var_Synchronized_Activity->setText(QDateTime::currentDateTime().toString(kTimeFormat));
    }
    // Filters run again over the rows just changed.
    emit signal_InvalidateFilters();

    for (QAction* action : {reload, refreshManifests, refreshActivity})
        if (action)
            action->setEnabled(true);
    setEnabled(true);
    // The warning comes after the page is enabled again, and only for a user refresh. Any other
    // failed reading keeps the old tree without a message.
    if (refreshAnswered && !failure.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Refresh Manifests"),
                                    QStringLiteral("Manifest reading failed. Detail: %1").arg(failure));
}

// Applies the manifest differences in a fixed order: added, then changed, then removed. Dates are
// looked up by date, orders by date and order, and parts by date, order and part.
void Mode_Manifest::func_FillManifests(ManifestPack* pPack)
{
    // Added.
    for (auto date = pPack->var_Added.cbegin(); date != pPack->var_Added.cend(); ++date) {
        QStandardItem* dateRow = nullptr;
        // A date flagged old may already be in the tree. A new date, or an old one not found, is
        // built as a new row.
        if (date->var_Flag == EIB_OLD)
            dateRow = var_Model_Manifests->func_FindManifest(date.key());
        // A new date row gets its orders before it enters the model.
        QList<QStandardItem*> newDate;
        if (!dateRow) {
            newDate = KR_Model_Manifests::func_CreateRow(0);
            newDate[0]->setData(date.key(), ROLE_DATE);
            newDate[0]->setData(date->var_OrdersQty, ROLE_QTY);
            dateRow = newDate[0];
        }
        // Order rows to add are collected until all of the date's orders are built.
        QList<QList<QStandardItem*>> newOrders;
        for (auto order = date->var_Orders.cbegin(); order != date->var_Orders.cend(); ++order) {
            bool found = false;
            // An order flagged old is looked up only under a date already in the tree. Under a new
            // date row, every order counts as new.
            if (order->var_Flag == EIB_OLD && newDate.isEmpty())
                found = var_Model_Manifests->func_FindOrder(date.key(), order.key()) != nullptr;
            if (!found) {
                QList<QStandardItem*> cells = KR_Model_Manifests::func_CreateRow(1);
                cells[0]->setData(date.key(), ROLE_DATE);
                cells[0]->setData(order.key(), ROLE_ORDER);
                writeOrderCells(cells, *order);
                newOrders.append(cells);
            }
            // Each part of an added order gets a new parts row, whether its order row was new or
            // already found.
            for (auto part = order->var_Parts.cbegin(); part != order->var_Parts.cend(); ++part) {
                QList<QStandardItem*> cells = KR_Model_Parts::func_CreateRow();
                cells[0]->setData(date.key(), ROLE_DATE);
                cells[0]->setData(order.key(), ROLE_ORDER);
                cells[0]->setData(part.key(), ROLE_PART);
                writePartCells(cells, *part);
                var_Model_Parts->appendRow(cells);
            }
        }
        // Under an existing date, the orders are appended in place. A new date gets its orders
        // first and then enters the model whole, in a single insert.
        if (newDate.isEmpty()) {
            for (const QList<QStandardItem*>& cells : std::as_const(newOrders))
                dateRow->appendRow(cells);
        } else {
            for (const QList<QStandardItem*>& cells : std::as_const(newOrders))
                dateRow->appendRow(cells);
            var_Model_Manifests->appendRow(newDate);
        }
    }

    // Changed.
    for (auto date = pPack->var_Changed.cbegin(); date != pPack->var_Changed.cend(); ++date) {
        // Changes for a date or order that is not in the tree are skipped. The date's ROLE_QTY
        // holds its order count.
        KR_ManifestItem_Root* dateRow = var_Model_Manifests->func_FindManifest(date.key());
        if (!dateRow)
            continue;
        dateRow->setData(date->var_OrdersQty, ROLE_QTY);
        for (auto order = date->var_Orders.cbegin(); order != date->var_Orders.cend(); ++order) {
            const QList<QStandardItem*> cells = var_Model_Manifests->func_GetOrderRow(date.key(), order.key());
            if (cells.isEmpty())
                continue;
            writeOrderCells(cells, *order);
            for (auto part = order->var_Parts.cbegin(); part != order->var_Parts.cend(); ++part) {
                const QList<QStandardItem*> partCells
                    = var_Model_Parts->func_GetPartRow(date.key(), order.key(), part.key());
                if (partCells.isEmpty())
                    continue;
                writePartCells(partCells, *part);
                // A part saved on a slab is nested: its tick goes, and with it
                // the order's and the date's share.
                const bool standing = !part->var_Slab.isEmpty() && part->var_Slab != QLatin1String("NOT NESTED");
                // An empty slab or NOT NESTED counts as not nested. When a part's slab becomes a
                // slab name, its tick is removed through the model, so the other model hears of
                // it.
                if (standing && partCells[0]->checkState() != Qt::Unchecked)
                    var_Model_Parts->setData(partCells[0]->index(), int(Qt::Unchecked), Qt::CheckStateRole);
            }
        }
    }

    // Removed. The part rows of a date or order that goes are dropped with
    // it, so that a date or order that comes back is not listed twice.
    for (auto date = pPack->var_Removed.cbegin(); date != pPack->var_Removed.cend(); ++date) {
        // An empty entry for a date removes the whole date with its parts, and an empty entry for
        // an order removes the whole order. Otherwise the listed parts are removed, then the order
        // goes to func_RemoveOrderWithoutParts and the date to func_RemoveEmptyManifest.
        if (date->isEmpty()) {
            // Also the part rows whose tree rows went before.
            var_Model_Parts->func_RemoveDateParts(date.key());
            var_Model_Manifests->func_RemoveManifest(date.key());
            continue;
        }
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            if (order->isEmpty()) {
                var_Model_Parts->func_RemoveOrderParts(date.key(), order.key());
                var_Model_Manifests->func_RemoveOrder(date.key(), order.key());
                continue;
            }
            for (const QString& part : *order)
                var_Model_Parts->func_RemovePart(date.key(), order.key(), part);
            var_Model_Manifests->func_RemoveOrderWithoutParts(date.key(), order.key());
        }
        var_Model_Manifests->func_RemoveEmptyManifest(date.key());
    }
}

// Writes activity only onto rows already present in the tree and the parts table. Dates missing
// from the tree, and orders or parts without rows, are skipped.
void Mode_Manifest::func_FillActivity(ActivityPack* pPack)
{
    // With pFlagged set, only entries flagged EIB_NEW are written. An order's flag and each part's
    // flag are tested separately, so a new part under an old order is still written.
    auto apply = [this](const ActivitySnapshot& pDates, bool pFlagged) {
        for (auto date = pDates.cbegin(); date != pDates.cend(); ++date) {
            if (!var_Model_Manifests->func_FindManifest(date.key()))
                continue;
            for (auto order = date->var_Orders.cbegin(); order != date->var_Orders.cend(); ++order) {
                const QList<QStandardItem*> cells = var_Model_Manifests->func_GetOrderRow(date.key(), order.key());
                if (cells.isEmpty())
                    continue;
                if (!pFlagged || order->var_Flag == EIB_NEW)
                    writeActivity(cells.value(6), order->var_Users, int(order->var_Job), order->var_Time);
                for (auto part = order->var_Parts.cbegin(); part != order->var_Parts.cend(); ++part) {
                    if (pFlagged && part->var_Flag != EIB_NEW)
                        continue;
                    const QList<QStandardItem*> partCells
                        = var_Model_Parts->func_GetPartRow(date.key(), order.key(), part.key());
                    if (!partCells.isEmpty())
                        writeActivity(partCells.value(8), part->var_User, int(part->var_Job), part->var_Time);
                }
            }
        }
    };
    // Added entries are filtered by their flags, while changed entries are written in full.
    apply(pPack->var_Added, true);
    apply(pPack->var_Changed, false);

    // Removed activity clears cells. An empty part list clears the order's column 6 and calls
    // func_ClearActivity with an empty part name. Otherwise each listed part that is found is
    // cleared.
    for (auto date = pPack->var_Removed.cbegin(); date != pPack->var_Removed.cend(); ++date) {
        if (!var_Model_Manifests->func_FindManifest(date.key()))
            continue;
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            const QList<QStandardItem*> cells = var_Model_Manifests->func_GetOrderRow(date.key(), order.key());
            if (cells.isEmpty())
                continue;
            if (order->isEmpty()) {
                writeActivity(cells.value(6), QString(), 0, QDateTime());
                var_Model_Parts->func_ClearActivity(date.key(), order.key(), QString());
            } else {
                for (const QString& part : *order)
                    if (var_Model_Parts->func_FindPart(date.key(), order.key(), part))
                        var_Model_Parts->func_ClearActivity(date.key(), order.key(), part);
            }
        }
    }
}

// ---------------------------------------------------------- server answers

void Mode_Manifest::func_CommandAnswer(int pCommand, QByteArray& pData)
{
    using namespace TQuenlow_NS;
    // Server answers are handled by command code; any code not listed here is ignored.
    switch (pCommand) {
    case MANIFEST_CSV_MANIFESTS: {
        // The answer is time|date: the first field is the update time and the last is the manifest
        // date. Without a '|' both come from the one field, and whatever fails to parse shows as
        // empty.
        const QList<QByteArray> fields = pData.split('|');
        var_ManifestUpdateTime_TimeSpan->setText(serverTime(fields.first()));
        const QDate date = QDate::fromString(QString::fromUtf8(fields.last()), QStringLiteral("yyyy-MM-dd"));
        var_ManifestUpdateTime_Manifest->setText(date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy"))
                                                                : QString());
        break;
    }
    case MANIFEST_CSV_REWORKS:
    // Both reworks answers carry only the update time.
    case AUTOUPDATE_REWORKS_UPDATED: var_ReworksUpdateTime_TimeSpan->setText(serverTime(pData)); break;
    case AUTOUPDATE_MANIFEST_UPDATED:
        var_ManifestUpdateTime_TimeSpan->setText(serverTime(pData));
        // An automatic update names no single manifest date, so the field shows the word Manifests
        // instead.
        var_ManifestUpdateTime_Manifest->setText(QStringLiteral("Manifests"));
        break;
    case MANIFEST_STATUS_AUTOUPDATE:
        // The mode is kept so func_ChangeUpdateMode can offer the other mode.
        var_ManifestUpdateMode = decimal(pData);
        var_ManifestUpdateStatus_Msg->setText(updateModeText(var_ManifestUpdateMode));
        break;
    case REWORKS_STATUS_AUTOUPDATE:
        var_ReworksUpdateMode = decimal(pData);
        var_ReworksUpdateStatus_Msg->setText(updateModeText(var_ReworksUpdateMode));
        break;
    // Reload answers ask the loader thread for the data named: both, manifests only, or activity
    // only.
    case MANIFEST_RELOAD_ALL:
        emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_MANIFESTS | KR_Thread_Manifest_Client::LOAD_ACTIVITY);
        break;
    case MANIFEST_RELOAD_MANIFESTS: emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_MANIFESTS); break;
    case MANIFEST_RELOAD_ACTIVITY: emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_ACTIVITY); break;
    // The answer to a download request. 1 grants the lock and starts the copy, 0 does nothing, -1
    // names in its last field the user who holds the lock, and any other value is a semaphore
    // error.
    case MANIFEST_DOWNLOAD: {
        const QList<QByteArray> fields = pData.split('|');
        switch (decimal(fields.first())) {
        case 1: func_DownloadProjects(); break;
        case 0: break;
        case -1:
            KR_MessageBox::func_Warning(this, QStringLiteral("Download Projects"),
                                        QStringLiteral("'DOWNLOAD PROJECTS' in use by %1. Try later.")
                                            .arg(QString::fromUtf8(fields.last())));
            break;
        default:
            KR_MessageBox::func_Warning(this, QStringLiteral("Download Projects"), QStringLiteral("System Semaphore Error"));
            break;
        }
        break;
    }
    default: break;
    }
}

// Both buttons share func_ChangeUpdateMode, each with its own names and set command.
void Mode_Manifest::on_var_Button_ChangeManifestUpdateStatus_clicked()
{
    func_ChangeUpdateMode(var_ManifestUpdateMode, QStringLiteral("Manifest Update"), QStringLiteral("manifests"),
                          TQuenlow_NS::MANIFEST_SET_AUTOUPDATE);
}

void Mode_Manifest::on_var_Button_ChangeReworksUpdateStatus_clicked()
{
    func_ChangeUpdateMode(var_ReworksUpdateMode, QStringLiteral("Reworks Update"), QStringLiteral("reworks"),
                          TQuenlow_NS::REWORKS_SET_AUTOUPDATE);
}

// Offers the other mode: from 1 (automatic) to 0 (manual), and from any other value to 1. Going to
// automatic shows a warning that asks for a CSV update first. No is the default, and only Yes
// sends the new mode as text, for example 0.
void Mode_Manifest::func_ChangeUpdateMode(int pMode, const QString& pName, const QString& pRows, int pCommand)
{
    const int mode = pMode == 1 ? 0 : 1;
    const QString title = QStringLiteral("Change '%1' Status").arg(pName);
    QMessageBox::StandardButton answer;
    if (pMode == 1)
        answer = KR_MessageBox::func_Question(this, title, QStringLiteral("Do you want to change update mode to MANUAL?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    else
        answer = KR_MessageBox::func_Show(
            KR_MessageBox::WARNING, this, title,
            QStringList{QStringLiteral("Do you want to change update mode to AUTO?"),
                        QStringLiteral("Before you change status to AUTO, update %1 using CSV file.").arg(pRows),
                        QStringLiteral("Do you want to continue?")}
                .join(QLatin1Char('\n')),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        emit signal_SendSocketData(pCommand, QByteArray::number(mode));
}

// ------------------------------------------------------ filters and views

void Mode_Manifest::slot_OnOffFilter_MaterialColour(bool pValue)
{
    // When the filter is on, both combos drive it. A single material in the list is chosen at
    // once, which runs slot_SetFilter_Material.
    if (pValue) {
        var_Connection_Material = connect(var_Filter_Material, &QComboBox::currentTextChanged, this,
                                          &Mode_Manifest::slot_SetFilter_Material, Qt::UniqueConnection);
        var_Connection_Colour = connect(var_Filter_Colour, &QComboBox::currentTextChanged, this,
                                        &Mode_Manifest::slot_SetFilter_Colour, Qt::UniqueConnection);
        if (var_Filter_Material->count() == 1)
            var_Filter_Material->setCurrentIndex(0);
    } else {
        // When the filter is off, the selection is cleared while still connected.
        // slot_SetFilter_Material therefore runs once with an empty material and clears the filter
        // before the links are cut.
        var_Filter_Material->setCurrentIndex(-1);
        disconnect(var_Filter_Material, &QComboBox::currentTextChanged, this, &Mode_Manifest::slot_SetFilter_Material);
        disconnect(var_Filter_Colour, &QComboBox::currentTextChanged, this, &Mode_Manifest::slot_SetFilter_Colour);
    }
    // The saved texts belong to a stock reload in progress, and switching the filter drops them.
    var_SavedMaterial.clear();
    var_SavedColour.clear();
}

// Rebuilds the colour list for a material, then sends material and colour together as one filter.
void Mode_Manifest::slot_SetFilter_Material(QString pValue)
{
    QString material = pValue.trimmed();
    // The colour combo is disconnected while it is cleared and refilled, so its passing empty and
    // restored texts send no filters of their own.
    disconnect(var_Filter_Colour, &QComboBox::currentTextChanged, this, &Mode_Manifest::slot_SetFilter_Colour);
    var_Filter_Colour->setCurrentIndex(-1);
    var_Filter_Colour->clear();

    QStringList colours;
    if (KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK)) {
        if (KR_ProxyModel* all = stock->func_GetProxy(0)) {
            // Colours come from column 2 of the stock rows whose column 1 equals the material. For
            // example, rows (A, White), (A, Black) and (A, White) give Black, White.
            for (int row = 0; row < all->rowCount(); ++row) {
                if (all->index(row, 1).data(Qt::DisplayRole).toString() == material)
                    colours.append(all->index(row, 2).data(Qt::DisplayRole).toString());
            }
        }
    }
    colours.removeDuplicates();
    std::sort(colours.begin(), colours.end());
    var_Filter_Colour->insertItems(0, colours);
    // A colour saved before a stock reload is chosen again if the material still has it. Otherwise
    // indexOf gives -1 and no colour is chosen.
    var_Filter_Colour->setCurrentIndex(colours.indexOf(var_SavedColour));
    QString colour = var_Filter_Colour->currentIndex() >= 0 ? var_Filter_Colour->currentText() : QString();
    // The pair is sent as one filter signal; the colour is empty when none is chosen.
    emit signal_SetFilter(material, colour);
    connect(var_Filter_Colour, &QComboBox::currentTextChanged, this, &Mode_Manifest::slot_SetFilter_Colour,
            Qt::UniqueConnection);
}

// The material is read from its combo, so every colour change sends the full pair.
void Mode_Manifest::slot_SetFilter_Colour(QString pValue)
{
    QString material = var_Filter_Material->currentText().trimmed();
    QString colour = pValue.trimmed();
    emit signal_SetFilter(material, colour);
}

// Called around a stock reload. At the start, the combos are locked (when the filter is on) and
// their texts saved. At the end, the material is set back, which refills the colours and picks the
// saved colour.
void Mode_Manifest::slot_UpdateModel_Stock(bool pStarted)
{
    if (var_OnOffFilter_MaterialColour->isChecked()) {
        var_Filter_Material->setEnabled(!pStarted);
        var_Filter_Colour->setEnabled(!pStarted);
    }
    if (pStarted) {
        var_SavedMaterial = var_Filter_Material->currentText();
        var_SavedColour = var_Filter_Colour->currentText();
        return;
    }
    // setCurrentText with an unchanged text emits no signal, so the slot is called directly.
    // Otherwise the text change reaches the slot when the filter is on. Either way it runs before
    // the saved texts are cleared below.
    if (var_Filter_Material->currentText() == var_SavedMaterial)
        slot_SetFilter_Material(var_SavedMaterial);
    else
        var_Filter_Material->setCurrentText(var_SavedMaterial);
    var_SavedMaterial.clear();
    var_SavedColour.clear();
}

// Turning the filter on links both spin boxes to the box filter. Turning it off cuts the links
// before zeroing, so the zeroing sends nothing, and the single call at the end sends the filter's
// current state.
void Mode_Manifest::slot_OnOffFilter_FitsInBox(bool pValue)
{
    if (pValue) {
        connect(var_Filter_Lenght, &QDoubleSpinBox::valueChanged, this, &Mode_Manifest::slot_SetFilter_BoundBox,
                Qt::UniqueConnection);
        connect(var_Filter_Width, &QDoubleSpinBox::valueChanged, this, &Mode_Manifest::slot_SetFilter_BoundBox,
                Qt::UniqueConnection);
    } else {
        disconnect(var_Filter_Lenght, &QDoubleSpinBox::valueChanged, this, &Mode_Manifest::slot_SetFilter_BoundBox);
        disconnect(var_Filter_Width, &QDoubleSpinBox::valueChanged, this, &Mode_Manifest::slot_SetFilter_BoundBox);
        var_Filter_Width->setValue(0);
        var_Filter_Lenght->setValue(0);
    }
    slot_SetFilter_BoundBox(0);
}

// The spin values are truncated, so 1200.7 by 600.2 filters by 1200 by 600. With the filter off it
// sends -1 by -1.
void Mode_Manifest::slot_SetFilter_BoundBox(double pValue)
{
    Q_UNUSED(pValue)
    QSize box(-1, -1);
    if (var_OnOffFilter_FitsInBox->isChecked())
        box = QSize(int(var_Filter_Lenght->value()), int(var_Filter_Width->value()));
    emit signal_SetFilter(box);
}

// At the start of a pass the tree is disabled with fixed sections, so filtering does not resize it
// row by row. At the end it gets a single fit over the rows shown.
void Mode_Manifest::slot_BlkReSizeTable_Manifested(bool pBegin, int pVisibleRows)
{
    Q_UNUSED(pVisibleRows)
    if (pBegin) {
        var_TView_Manifests->setEnabled(false);
        var_TView_Manifests->header()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
        func_FitTreeColumns();
        var_TView_Manifests->setEnabled(true);
    }
}

// At the end, columns and rows fit their contents, and column 9, if the model has it, takes the
// remaining width. The count passed in is shown in both cases.
void Mode_Manifest::slot_BlkReSizeTable_Parts(bool pBegin, int pVisibleRows)
{
    if (pBegin) {
        var_TView_Parts->setEnabled(false);
        var_TView_Parts->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        var_TView_Parts->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    } else {
        var_TView_Parts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        var_TView_Parts->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        var_TView_Parts->resizeColumnsToContents();
        if (var_TView_Parts->model() && var_TView_Parts->model()->columnCount() > 9)
            var_TView_Parts->horizontalHeader()->setSectionResizeMode(9, QHeaderView::Stretch);
        var_TView_Parts->resizeRowsToContents();
        var_TView_Parts->setEnabled(true);
    }
    var_LEdit_VisibleQty->setText(QString::number(pVisibleRows));
}

// Shows or hides the parts pane; only a hidden pane may collapse. The first time the pane is shown
// with a known width, the panes split 60 to 40 and the ratio is stored. For example, sizes summing
// to 1000 give 600 and 400.
void Mode_Manifest::slot_CBox_DisplayParts(int pValue)
{
    var_Splitter->setCollapsible(1, pValue == 0);
    var_Splitter->widget(1)->setVisible(pValue != 0);
    const QList<int> current = var_Splitter->sizes();
    if (var_SplitterRatio == 0 && pValue != 0 && current.size() == 2 && var_Splitter->width() > 0) {
        const int total = current.at(0) + current.at(1);
        const int first = int(total * 0.6);
        const int second = int(total * 0.4);
        // The ratio is the handle's middle divided by the splitter's width. resizeEvent turns it
        // back into sizes by taking half the handle off.
        var_SplitterRatio = double(var_Splitter->handleWidth() / 2 + first) / var_Splitter->width();
        var_Splitter->setSizes({first, second});
        var_TView_Parts->sortByColumn(0, Qt::AscendingOrder);
    }
}

// Keeps the user's split as a ratio of the width, but only while the parts pane is shown.
void Mode_Manifest::on_var_Splitter_splitterMoved(int pPos, int pIndex)
{
    Q_UNUSED(pIndex)
    if (var_CBox_DisplayParts->isChecked() && var_Splitter->width() > 0)
        var_SplitterRatio = double(pPos) / var_Splitter->width();
}

// Keeps the split ratio through resizes. For example, width 800, handle 6 and ratio 0.599 give
// first = int(479.2 - 3) = 476 and second = 800 - 6 - 476 = 318. With no ratio yet, the width
// minus the handle splits 60 to 40: width 1000 and handle 6 give 596 and 398, and the ratio
// becomes (3 + 596) / 1000 = 0.599.
void Mode_Manifest::resizeEvent(QResizeEvent* event)
{
    KR_ModeBase::resizeEvent(event);
    if (!var_CBox_DisplayParts->isChecked())
        return;
    const int w = var_Splitter->width();
    const int h = var_Splitter->handleWidth();
    if (w <= 0)
        return;
    int first = 0;
    int second = 0;
    if (var_SplitterRatio != 0) {
        first = int(w * var_SplitterRatio - h / 2);
        second = w - h - first;
    } else {
        first = int((w - h) * 0.6);
        second = (w - h) - first;
        var_SplitterRatio = double(h / 2 + first) / w;
    }
    var_Splitter->setSizes({first, second});
}

bool Mode_Manifest::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The panels' area is as wide as their least width and a scroll bar beside it.
    if (pWatched == var_ScrollContents && pEvent->type() == QEvent::LayoutRequest)
        var_ScrollArea->setMinimumWidth(var_ScrollContents->minimumSizeHint().width() + 2 * var_ScrollArea->frameWidth()
                                        + var_ScrollArea->verticalScrollBar()->sizeHint().width());
    // The keys are measured again in a new font or style.
    if ((pWatched == var_TView_Manifests || pWatched == var_LEdit_PartManifest || pWatched == var_LEdit_PartOrder)
        && (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange))
        func_KeepKeysWhole();
    // Every watched event still goes on to the base class filter after the measuring above.
    return KR_ModeBase::eventFilter(pWatched, pEvent);
}

// Sets least widths for the tree, the manifest date field and the order field. The date field is
// measured over all twelve month names, because the longest spelled month decides the width of dd
// MMMM yyyy.
void Mode_Manifest::func_KeepKeysWhole()
{
    var_TView_Manifests->setMinimumWidth(leastTreeWidth(var_TView_Manifests, var_Delegate_Root));
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << QDate(2000, month, 28).toString(kPartsDateFormat);
    var_LEdit_PartManifest->setMinimumWidth(leastEditWidth(var_LEdit_PartManifest, dates));
    func_KeepOrderWhole();
}

// Called after each selection, so a longer order number widens the field and a shorter one lets it
// shrink back to the six-digit width.
void Mode_Manifest::func_KeepOrderWhole()
{
    // The Order field holds a usual order's number, and the longer one it shows.
    var_LEdit_PartOrder->setMinimumWidth(
        leastEditWidth(var_LEdit_PartOrder, {kOrderNumber, var_LEdit_PartOrder->text()}));
}

// With one manifest open at a time, every other top row is collapsed. The comparison is made on
// column 0 of both indexes.
void Mode_Manifest::func_ExpandedManifest(const QModelIndex& pIndex)
{
    if (var_CBox_ExpandJustOneManifest->isChecked()) {
        QAbstractItemModel* model = var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index != pIndex.siblingAtColumn(0))
                var_TView_Manifests->collapse(index);
        }
    }
    // The orders shown now may hold a longer note.
    func_QueueFitTreeColumns();
}

// Many expansions in one turn of the event loop lead to a single fit: the first call queues it,
// and the flag stops further queueing until it runs.
void Mode_Manifest::func_QueueFitTreeColumns()
{
    if (var_FitQueued)
        return;
    var_FitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // Unless a fit came first.
            if (var_FitQueued)
                func_FitTreeColumns();
        },
        Qt::QueuedConnection);
}

void Mode_Manifest::func_FitTreeColumns()
{
    // Cleared first, so a queued fit that finds the flag false knows a fit has already run.
    var_FitQueued = false;
    // Each column is measured once, over the rows the tree shows: a header
    // that sized its columns to their contents itself would measure them
    // again at every change of the tree's geometry.
    QHeaderView* header = var_TView_Manifests->header();
    const QAbstractItemView* view = var_TView_Manifests;
    for (int column = 0; column < header->count(); ++column) {
        // A column's content width is the wider of the shown rows' hint and the header's own hint,
        // kept within the header's least and greatest section sizes.
        const int contents = qBound(header->minimumSectionSize(),
                                    qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column)),
                                    header->maximumSectionSize());
        if (column == COLUMN_NOTES) {
            // The notes column keeps a greater width it had: the user may
            // widen it, and the page never narrows it.
            if (header->sectionResizeMode(column) != QHeaderView::Interactive)
                header->setSectionResizeMode(column, QHeaderView::Interactive);
            // For example, a notes column 300 wide that now needs 250 stays at 300, while one that
            // needs 350 grows to 350.
            if (header->sectionSize(column) < contents)
                header->resizeSection(column, contents);
            continue;
        }
        // Every other column is fixed to exactly its content width, and is resized only when that
        // width differs, so an unchanged column causes no new layout.
        if (header->sectionResizeMode(column) != QHeaderView::Fixed)
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        if (header->sectionSize(column) != contents)
            header->resizeSection(column, contents);
    }
}

// Turning the option on collapses all rows, so from then on at most one manifest is open. Turning
// it off changes nothing.
void Mode_Manifest::slot_CBox_ExpandJustOneManifest(int pValue)
{
    if (pValue != 0)
        var_TView_Manifests->collapseAll();
}

// Switches check boxes on or off in both models. The tree is frozen and refitted because a check
// box changes the first column's width; the parts view is resized the same way, and both are
// repainted.
void Mode_Manifest::slot_OnOff_NestingMode(bool pValue)
{
    var_TView_Manifests->setEnabled(false);
    var_TView_Manifests->header()->setSectionResizeMode(QHeaderView::Fixed);
    var_Model_Manifests->func_SetCheckable(pValue);
    func_FitTreeColumns();
    var_TView_Manifests->setEnabled(true);

    slot_BlkReSizeTable_Parts(true, 0);
    var_Model_Parts->func_SetCheckable(pValue);
    slot_BlkReSizeTable_Parts(false, var_Model_Parts->var_ProxyOrder.rowCount());
    var_TView_Manifests->viewport()->update();
    var_TView_Parts->viewport()->update();
}

// ---------------------------------------------------------- context menu

QAction* Mode_Manifest::func_AddMenuAction(QMenu* pMenu, const QString& pIcon, const QString& pText)
{
    // Menu actions are children of the page and are recorded, so func_ReleaseMenuActions frees
    // them after the menu closes or when the page is destroyed.
    auto* action = new QAction(QIcon(pIcon), pText, this);
    var_MenuActions.append(action);
    pMenu->addAction(action);
    return action;
}

void Mode_Manifest::func_ReleaseMenuActions()
{
    // deleteLater keeps each action alive until control returns to the event loop.
    for (QAction* action : std::as_const(var_MenuActions))
        action->deleteLater();
    var_MenuActions.clear();
}

// Only date rows (kind 0) and order rows (kind 1) have a menu. The actions left from any earlier
// showing are freed first.
void Mode_Manifest::slot_CMenu_Manifests(QPoint pPoint)
{
    const QModelIndex index = var_TView_Manifests->indexAt(pPoint);
    if (!index.isValid())
        return;
    const int kind = index.data(ROLE_KIND).toInt();
    if (kind != 0 && kind != 1)
        return;
    func_ReleaseMenuActions();
    QMenu menu(this);
    // Both menus get column 0 of the row, whichever cell was clicked.
    if (kind == 0)
        func_BuildDateMenu(&menu, index.siblingAtColumn(0));
    else
        func_BuildOrderMenu(&menu, index.siblingAtColumn(0));
    // The point is mapped from the viewport, where indexAt took it.
    const QPoint global = var_TView_Manifests->viewport()->mapToGlobal(pPoint);
    if (menuRunner())
        menuRunner()(&menu, global);
    else
        menu.exec(global);
    // Whether an entry was chosen or not, this showing's actions go.
    func_ReleaseMenuActions();
}

void Mode_Manifest::func_BuildDateMenu(QMenu* pMenu, const QModelIndex& pIndex)
{
    // A persistent index follows the row if the tree changes while the menu is open, and turns
    // invalid if the row is removed; the handlers test it.
    const QPersistentModelIndex index(pIndex);
    const QDate date = pIndex.data(ROLE_DATE).toDate();
    QTreeView* tree = var_TView_Manifests;

    QAction* check = func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Check/Check_16x16.png"),
                                        QStringLiteral("Check Project Files"));
    connect(check, &QAction::triggered, this, [this, index]() {
        if (!index.isValid())
            return;
        func_SetEnabled(false);
        const QModelIndex source = var_Model_Manifests->var_Proxy.mapToSource(index);
        // One progress step for each order row of the date and for each row of the whole parts
        // table, matching the steps func_CheckProjectFiles reports.
        const int steps = var_Model_Manifests->rowCount(source) + var_Model_Parts->rowCount();
        emit signal_ProgressBar_Start(kModule, steps);
        func_CheckProjectFiles(index);
        emit signal_ProgressBar_Stop(kModule);
        func_SetEnabled(true);
    });
    QAction* strips = func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Print/Print_16x16.png"), QStringLiteral("Strips..."));
    strips->setObjectName(QStringLiteral("Manifest_Menu_Strips"));
    strips->setEnabled(func_ReportsAvailable());
    connect(strips, &QAction::triggered, this, [this, date]() {
        func_SetEnabled(false);
        func_OpenStrips(date);
        func_SetEnabled(true);
    });
    QAction* info = func_AddMenuAction(pMenu, QStringLiteral(":/Manifests/Icons/Information/Information_16x16.png"),
                                       QStringLiteral("Manifest Statistic..."));
    info->setObjectName(QStringLiteral("Manifest_Menu_Info"));
    info->setEnabled(func_ReportsAvailable());
    connect(info, &QAction::triggered, this, [this, date]() {
        func_SetEnabled(false);
        func_OpenManifestStatistic(date);
        func_SetEnabled(true);
    });
    QAction* separator = new QAction(this);
    separator->setSeparator(true);
    var_MenuActions.append(separator);
    pMenu->addAction(separator);

    // Collapse All appears only when some top row is open. Expand All appears only when more than
    // one manifest may be open.
    bool anyExpanded = false;
    QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount() && !anyExpanded; ++row)
        anyExpanded = tree->isExpanded(model->index(row, 0));
    // Wraps a handler so the page is disabled while it runs.
    auto guarded = [this](auto pWork) {
        return [this, pWork]() {
            func_SetEnabled(false);
            pWork();
            func_SetEnabled(true);
        };
    };
    if (anyExpanded)
        connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Fold/Fold_16x16.png"), QStringLiteral("Collapse All")),
                &QAction::triggered, this, guarded([tree]() { tree->collapseAll(); }));
    // Collapse Manifest or Expand Manifest is offered, whichever suits the row's current state.
    if (tree->isExpanded(pIndex))
        connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Fold/Fold_16x16.png"),
                                   QStringLiteral("Collapse Manifest")),
                &QAction::triggered, this, guarded([tree, index]() { tree->collapse(index); }));
    if (!var_CBox_ExpandJustOneManifest->isChecked())
        connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Fold/UnFold_16x16.png"), QStringLiteral("Expand All")),
                &QAction::triggered, this, guarded([tree]() { tree->expandAll(); }));
    if (!tree->isExpanded(pIndex))
        connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Fold/UnFold_16x16.png"),
                                   QStringLiteral("Expand Manifest")),
                &QAction::triggered, this, guarded([this, tree, index]() {
                    // With the one-manifest option on, the other manifests close first. The
                    // expansion then refits the tree through func_ExpandedManifest.
                    if (var_CBox_ExpandJustOneManifest->isChecked())
                        tree->collapseAll();
                    tree->expand(index);
                }));
    separator = new QAction(this);
    separator->setSeparator(true);
    var_MenuActions.append(separator);
    pMenu->addAction(separator);

    // Download only asks the server for the lock; the date menu passes an empty order. The
    // server's answer is what starts the copy.
    connect(func_AddMenuAction(pMenu, QStringLiteral(":/Manifests/Icons/Download/Download_16x16.png"),
                               QStringLiteral("Download Projects")),
            &QAction::triggered, this, [this, date]() { func_RequestDownload(date, QString()); });
    connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Copy/Copy_16x16.png"),
                               QStringLiteral("Copy Orders To Clipboard")),
            &QAction::triggered, this, guarded([tree, index]() {
                QStringList orders;
                QAbstractItemModel* model = tree->model();
                // An index that has turned invalid gives an empty list.
                for (int row = 0; index.isValid() && row < model->rowCount(index); ++row)
                    orders.append(model->index(row, 0, index).data(ROLE_ORDER).toString());
                TQuenlow_NS::func_CopyToClipboard(orders);
            }));
}

void Mode_Manifest::func_BuildOrderMenu(QMenu* pMenu, const QModelIndex& pIndex)
{
    const QPersistentModelIndex index(pIndex);
    // The date comes from the parent row, and the order from this row.
    const QDate date = pIndex.parent().data(ROLE_DATE).toDate();
    const QString order = pIndex.data(ROLE_ORDER).toString();

    connect(func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Edit/Edit_16x16.png"), QStringLiteral("Edit")),
            &QAction::triggered, this, [this, date, order]() { emit signal_OrderSelected(date, order); });
    connect(func_AddMenuAction(pMenu, QStringLiteral(":/Manifests/Icons/Open/Open_16x16.png"), QStringLiteral("Open...")),
            &QAction::triggered, this, [this, date, order]() { func_OpenOrderFolder(date, order); });
    QAction* separator = new QAction(this);
    separator->setSeparator(true);
    var_MenuActions.append(separator);
    pMenu->addAction(separator);
    QAction* errors = func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Form/Form_16x16.png"), QStringLiteral("Errors..."));
    connect(errors, &QAction::triggered, this, [this, date, order, index]() {
                // The errors dialog opens read-only when the order's activity cell holds a job
                // other than 0. writeActivity stores the job at R9 of column 6.
                const bool readOnly = index.isValid() && QModelIndex(index).siblingAtColumn(6).data(R9).toInt() != 0;
                func_SetEnabled(false);
                func_OrderErrors(date, order, readOnly);
                func_SetEnabled(true);
            });
    QAction* suspend = func_AddMenuAction(pMenu, QStringLiteral(":/Icons/Form/Form_16x16.png"),
                                          QStringLiteral("Suspend/Unsuspend..."));
    connect(suspend, &QAction::triggered, this, [this, date, order]() {
                func_SetEnabled(false);
                func_SuspendOrder(date, order);
                func_SetEnabled(true);
            });
    separator = new QAction(this);
    separator->setSeparator(true);
    var_MenuActions.append(separator);
    pMenu->addAction(separator);
    connect(func_AddMenuAction(pMenu, QStringLiteral(":/Manifests/Icons/Download/Download_16x16.png"), QStringLiteral("Download")),
            &QAction::triggered, this, [this, date, order]() { func_RequestDownload(date, order); });
}

// Only an order row, meaning one with a parent, fills the parts pane. A date row or no row clears
// the fields, shows quantity 0, and gives the parts proxy an invalid date and an empty order.
void Mode_Manifest::slot_SelectedDated(QModelIndex pMIndex_Curr, QModelIndex pMIndex_Prev)
{
    Q_UNUSED(pMIndex_Prev)
    QDate date;
    QString order;
    QString quantity = QStringLiteral("0");
    if (pMIndex_Curr.isValid() && pMIndex_Curr.parent().isValid()) {
        const QModelIndex root = pMIndex_Curr.siblingAtColumn(0);
        date = pMIndex_Curr.parent().siblingAtColumn(0).data(ROLE_DATE).toDate();
        order = root.data(ROLE_ORDER).toString();
        quantity = root.data(ROLE_QTY).toString();
    }
    var_LEdit_PartManifest->clear();
    var_LEdit_PartOrder->clear();
    var_LEdit_TotalQty->clear();
    var_Model_Parts->var_ProxyOrder.func_SetManifestOrder(date, order);
    var_LEdit_PartManifest->setText(date.isValid() ? date.toString(kPartsDateFormat) : QString());
    var_LEdit_PartOrder->setText(order);
    var_LEdit_TotalQty->setText(quantity);
    // Refits the order field to the number now shown.
    func_KeepOrderWhole();
}

// ------------------------------------------------------ report dialogs

bool Mode_Manifest::func_ReportsAvailable() { return true; }

// The report dialogs: without a parent, run modally, released when they close.
void Mode_Manifest::func_OpenStrips(QDate pDate)
{
    // These dialogs have no parent and are freed with deleteLater once exec or the runner returns.
    auto* dialog = new Dialog_Strips(pDate, nullptr);
    func_ExecDialog(dialog);
    dialog->deleteLater();
}

void Mode_Manifest::func_OpenManifestStatistic(QDate pDate)
{
    auto* dialog = new Dialog_ManifestInfo(pDate, nullptr);
    func_ExecDialog(dialog);
    dialog->deleteLater();
}

void Mode_Manifest::func_OpenSlabsAreaStatistic()
{
    auto* dialog = new Dialog_SlabAreaStatistic(nullptr);
    func_ExecDialog(dialog);
    dialog->deleteLater();
}

void Mode_Manifest::slot_TriggeredAction_Strip()
{
    // From the toolbar, Strips and Manifest Statistic open for today's date.
    func_OpenStrips(QDate::currentDate());
    if (QAction* action = func_ToolbarAction(QStringLiteral("Manifest_Action_Strip")))
        action->setEnabled(func_ReportsAvailable());
}

void Mode_Manifest::slot_TriggeredAction_ManifestStatistic()
{
    func_OpenManifestStatistic(QDate::currentDate());
    if (QAction* action = func_ToolbarAction(QStringLiteral("Manifest_Action_Info")))
        action->setEnabled(func_ReportsAvailable());
}

void Mode_Manifest::slot_TriggeredAction_SlabsAreaStatistic()
{
    func_OpenSlabsAreaStatistic();
    if (QAction* action = func_ToolbarAction(QStringLiteral("Manifest_Action_SlabsArea")))
        action->setEnabled(func_ReportsAvailable());
}

// --------------------------------------------------------- order actions

void Mode_Manifest::func_OpenOrderFolder(QDate pDate, QString pOrder)
{
    // A name that cannot stand as a folder name counts as missing.
    QString found;
    // Tries the orders folder first, then the backup folder. Empty settings are skipped, and the
    // first day/order folder that exists is opened.
    if (KR_FileRequests::func_IsPlainName(pOrder)) {
        for (const QString& key : {QStringLiteral("NETWORK/Folder/Orders"), QStringLiteral("NETWORK/Folder/OrdersBackup")}) {
            const QString root = iniSetting(key);
            if (root.trimmed().isEmpty())
                continue;
            // For example, root R, a date and order 100240 give R/dd-MM-yyyy/100240.
            const QString folder = QStringLiteral("%1/%2/%3").arg(root, dateFolder(pDate), pOrder);
            if (QFileInfo::exists(folder)) {
                found = folder;
                break;
            }
        }
    }
    if (found.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Open Order in Explorer"), QStringLiteral("No Order Files"));
    else
        TQuenlow_NS::func_OpenInExplorer(this, found);
}

namespace
{
// Runs the order's information procedure; the rows of its temporary table
// are read before the caller closes the connection.
bool readOrderInfo(QSqlDatabase& pDatabase, const QDate& pDate, const QString& pOrder, QList<QSqlRecord>* pRows,
                   QString* pError)
{
    // The procedure fills tmpTable_Orders in this session, so the SELECT must run on the same
    // connection, after the CALL.
    QSqlQuery query(pDatabase);
    const bool called = query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);")
                                          .arg(TQuenlow_NS::var_DatabaseName));
    // An invalid date is bound as a typed null date, and the part is always bound as a typed null
    // text.
    query.bindValue(QStringLiteral(":date"), pDate.isValid() ? QVariant(pDate) : QVariant(QMetaType(QMetaType::QDate)));
    query.bindValue(QStringLiteral(":order"), pOrder);
    query.bindValue(QStringLiteral(":part"), QVariant(QMetaType(QMetaType::QString)));
    // The error text is that of whichever step failed first. The query is cleared before returning
    // in either case.
    if (!called || !query.exec() || !query.exec(QStringLiteral("SELECT * FROM tmpTable_Orders;"))) {
        *pError = query.lastError().text();
        query.clear();
        return false;
    }
    while (query.next())
        pRows->append(query.record());
    query.clear();
    return true;
}

// Sets the given kind of error for each id in a comma list. For example, ' 3, x,7' sets ids 3 and
// 7. Pieces that are not an unsigned number, including the single piece of an empty text, are
// skipped.
void setFlags(KR_OrderData& pData, int pKind, const QString& pIds)
{
    const QStringList pieces = pIds.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        bool ok = false;
        const uint id = piece.trimmed().toUInt(&ok);
        if (ok)
            pData.func_SetError(pKind, id, true);
    }
}

// An empty id list binds a typed null text rather than an empty one. Otherwise the ids are joined
// by commas, for example 3,7.
QVariant idsOrNull(const QStringList& pIds)
{
    return pIds.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pIds.join(QLatin1Char(',')));
}
} // namespace

// Reads the order's error ids, shows them in the dialog and saves them when the dialog is
// accepted. Kind 1 holds fixed_by_us and kind 0 holds sent_to_fix, both gathered from every row
// the procedure returns.
void Mode_Manifest::func_OrderErrors(QDate pDate, QString pOrder, bool pReadOnly)
{
    const QString failure = QStringLiteral("Saving Order In Database failed. Detail: %1");
    // Gets the connection without opening it. It is opened here and closed on every path that
    // opened it.
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    KR_OrderData data(this);
    if (!database.open()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Save Order Errors"), failure.arg(database.lastError().text()));
        return;
    }
    QList<QSqlRecord> rows;
    QString error;
    if (!readOrderInfo(database, pDate, pOrder, &rows, &error)) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Order Info (SQL)"), error);
        database.close();
        return;
    }
    for (const QSqlRecord& row : std::as_const(rows)) {
        setFlags(data, 1, row.value(QStringLiteral("fixed_by_us")).toString().trimmed());
        setFlags(data, 0, row.value(QStringLiteral("sent_to_fix")).toString().trimmed());
    }
    Dialog_Errors_Order dialog(this, data.func_GetErrors(1), data.func_GetErrors(0), pReadOnly);
    if (func_ExecDialog(&dialog) == QDialog::Accepted) {
        // The dialog may have stayed open for long: the session it was
        // opened with is checked again before the save.
        QSqlError lost;
        if (!KR_Static::func_OpenDatabase(database, &lost)) {
            KR_MessageBox::func_Warning(this, QStringLiteral("Save Order Errors"), failure.arg(lost.text()));
        } else {
            QSqlQuery query(database);
            query.prepare(QStringLiteral("CALL %1.proc_Order_SaveErrors(:date,:order,:fixed_by_us,:sent_to_fix);")
                              .arg(TQuenlow_NS::var_DatabaseName));
            query.bindValue(QStringLiteral(":date"),
                            pDate.isValid() ? QVariant(pDate) : QVariant(QMetaType(QMetaType::QDate)));
            query.bindValue(QStringLiteral(":order"), pOrder);
            query.bindValue(QStringLiteral(":fixed_by_us"), idsOrNull(data.func_GetErrorIds(1, true)));
            query.bindValue(QStringLiteral(":sent_to_fix"), idsOrNull(data.func_GetErrorIds(0, true)));
            if (!query.exec())
                KR_MessageBox::func_Warning(this, QStringLiteral("Save Order Errors"),
                                            failure.arg(query.lastError().text()));
            query.clear();
        }
    }
    database.close();
}

// Reads the order's suspension, lets the user change it and saves it under the user's name. The
// first row decides, and an order with no row starts as NONE with no details.
void Mode_Manifest::func_SuspendOrder(QDate pDate, QString pOrder)
{
    const QString failure = QStringLiteral("Suspending order failed. Detail: %1");
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    const QString user = KR_Static::var_UserPersonalName;
    QString status = QStringLiteral("NONE");
    QString details;
    if (!database.open()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Suspending Order"), failure.arg(database.lastError().text()));
        return;
    }
    QList<QSqlRecord> rows;
    QString error;
    if (!readOrderInfo(database, pDate, pOrder, &rows, &error)) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Order Info (SQL)"), error);
        database.close();
        return;
    }
    if (!rows.isEmpty()) {
        status = rows.first().value(QStringLiteral("suspend_status")).toString().trimmed();
        details = rows.first().value(QStringLiteral("suspend_details")).toString().trimmed();
    }
    {
        // The dialog edits the status and details through the pointers. It is scoped so it is gone
        // before the connection closes.
        Dialog_Suspend dialog(this, user, &status, &details);
        if (func_ExecDialog(&dialog) == QDialog::Accepted) {
            // As for the errors: the session is checked again before the save.
            QSqlError lost;
            if (!KR_Static::func_OpenDatabase(database, &lost)) {
                KR_MessageBox::func_Warning(this, QStringLiteral("Suspending Order"), failure.arg(lost.text()));
            } else {
                QSqlQuery query(database);
                query.prepare(QStringLiteral("CALL %1.proc_Order_Suspend(:date,:order,:status,:user,:details);")
                                  .arg(TQuenlow_NS::var_DatabaseName));
                query.bindValue(QStringLiteral(":date"), pDate);
                query.bindValue(QStringLiteral(":order"), pOrder);
                query.bindValue(QStringLiteral(":status"), status);
                query.bindValue(QStringLiteral(":user"), user);
                query.bindValue(QStringLiteral(":details"), details);
                if (!query.exec())
                    KR_MessageBox::func_Warning(this, QStringLiteral("Suspending Order"),
                                                failure.arg(query.lastError().text()));
                query.clear();
            }
            // Any accepted dialog asks the server to reload manifests, whether or not the save
            // worked.
            emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, QByteArray());
        }
    }
    database.close();
}

// Marks each order of the date with 2 on column 3 when a project file is found under either root,
// and 1 when not. Then it marks each part row of that date with 2 or 1 on column 2, according to
// its DXF file. One progress step is sent per order row and per part row, and every part row is
// counted.
void Mode_Manifest::func_CheckProjectFiles(QModelIndex pIndex)
{
    const QModelIndex source = var_Model_Manifests->var_Proxy.mapToSource(pIndex.siblingAtColumn(0));
    const QDate date = source.data(ROLE_DATE).toDate();
    const QString day = dateFolder(date);
    const QStringList roots{iniSetting(QStringLiteral("NETWORK/Folder/Orders")),
                            iniSetting(QStringLiteral("NETWORK/Folder/OrdersBackup"))};

    // itemFromIndex needs the source model, hence the mapping above. A date row that is not found
    // gives null, and then no orders are checked.
    QStandardItem* dateRow = var_Model_Manifests->itemFromIndex(source);
    for (int row = 0; dateRow && row < dateRow->rowCount(); ++row) {
        const QString order = dateRow->child(row, 0)->data(ROLE_ORDER).toString();
        bool found = false;
        for (const QString& root : roots) {
            // The search stops at the first root that has the file. An order name that cannot
            // stand as a plain folder name is never looked up, so it counts as missing.
            if (found || root.trimmed().isEmpty() || !KR_FileRequests::func_IsPlainName(order))
                continue;
            found = !TQuenlow_NS::func_GetProjectFile(QStringLiteral("%1/%2/%3").arg(root, day, order)).isEmpty();
        }
        if (QStandardItem* file = dateRow->child(row, 3))
            file->setData(found ? 2 : 1, Qt::UserRole);
        emit signal_ProgressBar_AddValue(kModule, 1);
    }

    for (int row = 0; row < var_Model_Parts->rowCount(); ++row) {
        // Part rows are matched by ROLE_DATE on column 0 of the model itself, so all of the date's
        // parts are checked, not only those the filters show.
        QStandardItem* root = var_Model_Parts->item(row, 0);
        if (root && root->data(ROLE_DATE).toDate() == date) {
            const QString order = root->data(ROLE_ORDER).toString();
            const QString part = root->data(ROLE_PART).toString();
            bool found = false;
            for (const QString& folder : roots) {
                if (found || folder.trimmed().isEmpty() || !KR_FileRequests::func_IsPlainName(order) || !KR_FileRequests::func_IsPlainName(part))
                    continue;
                // The DXF file is named after the order and the part:
                // root/day/order/order.part.dxf.
                found = QFileInfo::exists(QStringLiteral("%1/%2/%3/%3.%4.dxf").arg(folder, day, order, part));
            }
            if (QStandardItem* dxf = var_Model_Parts->item(row, 2))
                dxf->setData(found ? 2 : 1, Qt::UserRole);
        }
        emit signal_ProgressBar_AddValue(kModule, 1);
    }
}

// ---------------------------------------------------------------- rework

void Mode_Manifest::slot_TriggeredAction_Rework()
{
    // The dialog fills in date, order and part through the pointers. A date left invalid skips the
    // save.
    QAction* action = func_ToolbarAction(QStringLiteral("Manifest_Action_Rework"));
    QDate date;
    QString order;
    QString part;
    auto* dialog = new Dialog_Rework(this, &date, &order, &part);
    func_ExecDialog(dialog);
    if (date.isValid()) {
        QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
        const QString failure = QStringLiteral("Assigning failed. Detail: %1");
        if (!database.open()) {
            KR_MessageBox::func_Warning(this, QStringLiteral("Rework"), failure.arg(database.lastError().text()));
        } else {
            QSqlQuery query(database);
            query.prepare(QStringLiteral("CALL %1.proc_Manifest_SetAsRework(:date,:order,:part);")
                              .arg(TQuenlow_NS::var_DatabaseName));
            query.bindValue(QStringLiteral(":date"), date);
            query.bindValue(QStringLiteral(":order"), order);
            query.bindValue(QStringLiteral(":part"), part);
            if (query.exec()) {
                // A saved rework asks the loader for the manifests, so the tree shows the change.
                emit signal_Manifest_LoadData(KR_Thread_Manifest_Client::LOAD_MANIFESTS);
            } else {
                const QSqlError error = query.lastError();
                QString detail = error.text();
                // For native code 1644, the database text is matched against three known texts and
                // turned into a message. Any other error keeps the full error text.
                if (error.nativeErrorCode() == QLatin1String("1644")) {
                    const QString text = error.databaseText();
                    if (text == QLatin1String("MyError_1"))
                        detail = QStringLiteral("No an order in given manifest");
                    else if (text == QLatin1String("MyError_2"))
                        detail = QStringLiteral("No a part in given order");
                    else if (text == QLatin1String("MyError_3"))
                        detail = QStringLiteral("The part hasn't been nested yet");
                }
                KR_MessageBox::func_Warning(this, QStringLiteral("Rework"), failure.arg(detail));
            }
            query.clear();
            database.close();
        }
    }
    // The Rework action, disabled by the toolbar when triggered, is enabled again on every path.
    if (action)
        action->setEnabled(true);
    dialog->deleteLater();
}

// ------------------------------------------------------------- nesting

Nesting::KR_MAP_MANIFESTS Mode_Manifest::func_NestingSelection() const
{
    // Builds a map from date to order to sorted part list out of the ticked rows. A date counts
    // when its check state is not 0, so a partly ticked date counts too, and its ticked orders
    // start with empty lists. Parts come from the proxy over all parts and are added only under a
    // date and order already in the map.
    Nesting::KR_MAP_MANIFESTS map;
    const QAbstractItemModel* tree = &var_Model_Manifests->var_Proxy;
    for (int row = 0; row < tree->rowCount(); ++row) {
        const QModelIndex dateIndex = tree->index(row, 0);
        if (dateIndex.data(Qt::CheckStateRole).toInt() == 0)
            continue;
        QMap<QString, QStringList>& orders = map[dateIndex.data(ROLE_DATE).toDate()];
        for (int child = 0; child < tree->rowCount(dateIndex); ++child) {
            const QModelIndex orderIndex = tree->index(child, 0, dateIndex);
            if (orderIndex.data(Qt::CheckStateRole).toInt() != 0)
                orders[orderIndex.data(ROLE_ORDER).toString()] = QStringList();
        }
    }
    const QAbstractItemModel* parts = &var_Model_Parts->var_ProxyAll;
    for (int row = 0; row < parts->rowCount(); ++row) {
        const QModelIndex index = parts->index(row, 0);
        if (index.data(Qt::CheckStateRole).toInt() == 0)
            continue;
        auto date = map.find(index.data(ROLE_DATE).toDate());
        if (date == map.end())
            continue;
        auto order = date->find(index.data(ROLE_ORDER).toString());
        if (order == date->end())
            continue;
        order->append(index.data(ROLE_PART).toString());
        // Sorted after each insertion, so each list ends up ordered whatever the order of the
        // rows.
        std::sort(order->begin(), order->end());
    }
    return map;
}

void Mode_Manifest::on_var_Button_Reserve_clicked()
{
    // The button is off while the selection is built, and the selection is sent only when
    // something is ticked.
    var_Button_Reserve->setEnabled(false);
    const Nesting::KR_MAP_MANIFESTS map = func_NestingSelection();
    if (!map.isEmpty())
        emit signal_NestingSelected(map, true);
    var_Button_Reserve->setEnabled(true);
}

// ------------------------------------------------------------ download

void Mode_Manifest::func_SendDownload(const QByteArray& pValue)
{
    emit signal_SendSocketData(TQuenlow_NS::MANIFEST_DOWNLOAD, pValue);
}

// Stores the selection in the model, then asks the server for the lock with 1. An answer of 1 then
// runs func_DownloadProjects.
void Mode_Manifest::func_RequestDownload(QDate pDate, QString pOrder)
{
    // This user holds the lock while a copy's dialog is open: one copy at a time.
    if (var_DownloadInfo) {
        var_DownloadInfo->raise();
        return;
    }
    func_SetEnabled(false);
    var_Model_Manifests->func_SetDownloadSelection(pDate, pOrder);
    func_SendDownload(QByteArrayLiteral("1"));
    func_SetEnabled(true);
}

// Runs once the server grants the lock. Every path that starts no copy sends 0 to give the lock
// back. A started copy gives it back when its dialog is destroyed.
void Mode_Manifest::func_DownloadProjects()
{
    const QString start = iniSetting(QStringLiteral("FRONTEND/Folder/UploadProjects"));
    const QMap<QDate, QStringList> selection = var_Model_Manifests->func_GetDownloadSelection();
    // Read now, together with the selection, to be handed to the worker.
    const bool oneOrder = var_Model_Manifests->var_DownloadOneOrder;
    if (!var_DownloadFolderDialog) {
        var_DownloadFolderDialog = new QFileDialog(nullptr, Qt::Dialog);
        var_DownloadFolderDialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        var_DownloadFolderDialog->setViewMode(QFileDialog::Detail);
        var_DownloadFolderDialog->setFileMode(QFileDialog::Directory);
        var_DownloadFolderDialog->setOption(QFileDialog::ShowDirsOnly, true);
        var_DownloadFolderDialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // The folder dialog is kept between copies and reopened at the configured upload folder each
    // time.
    var_DownloadFolderDialog->setDirectory(start);
    // The lock of a copy still shown stays with that copy.
    if (var_DownloadInfo)
        return;
    if (selection.isEmpty()) {
        func_SendDownload(QByteArrayLiteral("0"));
        return;
    }
    if (func_ExecDialog(var_DownloadFolderDialog) != QDialog::Accepted) {
        func_SendDownload(QByteArrayLiteral("0"));
        return;
    }
    const QStringList chosen = var_DownloadFolderDialog->selectedFiles();
    // Choosing no folder counts as a cancel.
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        func_SendDownload(QByteArrayLiteral("0"));
        return;
    }

    // While var_DownloadInfo is set, a copy is in progress, and func_RequestDownload raises this
    // dialog instead of asking for the lock again.
    auto* info = new Dialog_DownloadProjects_Info(this);
    var_DownloadInfo = info;
    auto* worker = new KR_Thread_DownloadProjects(selection, chosen.first(), oneOrder);
    // The stop flag is shared with the worker, and func_StopDownload sets it.
    var_DownloadStop = QSharedPointer<std::atomic_bool>::create(false);
    worker->func_SetStopFlag(var_DownloadStop);
    QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
    var_DownloadThread = thread;
    // The end of the dialog returns the lock, however the dialog closes.
    connect(info, &QObject::destroyed, this, [this]() { func_SendDownload(QByteArrayLiteral("0")); });
    // The links are made before the worker moves and the thread starts, so the dialog does not
    // miss the start.
    connect(thread, &QThread::started, info, &Dialog_DownloadProjects_Info::slot_ThreadStarted);
    // The dialog learns that the copy has ended when the thread object is destroyed.
    connect(thread, &QObject::destroyed, info, &Dialog_DownloadProjects_Info::slot_ThreadFinished);
    connect(worker, &KR_Thread_DownloadProjects::signal_CopyStarted, info, &Dialog_DownloadProjects_Info::slot_CopyStarted);
    connect(worker, &KR_Thread_DownloadProjects::signal_CopyFinished, info,
            &Dialog_DownloadProjects_Info::slot_CopyFinished);
    connect(worker, &KR_Thread_DownloadProjects::signal_Progress, info, &Dialog_DownloadProjects_Info::slot_Progress);
    info->show();
    // The worker is moved to the new thread before that thread starts.
    worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

// Only asks the copy to stop, and does nothing when no copy has been started.
void Mode_Manifest::func_StopDownload()
{
    if (var_DownloadStop)
        var_DownloadStop->store(true);
}
