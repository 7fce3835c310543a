/*
 * Shows a line terminal's programs, which are the folders found under a configured main folder and
 * its "backup" subfolder, and lets the user fetch a program's files from the server. Each folder
 * has its own QFileSystemModel, filtered by name patterns built from the chosen slab colour's SKUs
 * or from a scanned SKU. Choosing a row runs a stored procedure, then shows the slab size and the
 * parts of that program; the label actions print from them. The PDF and PLC actions record a
 * request in var_Requests and send it on the socket. func_FileArrived and a one-shot receiving
 * slot then take the answer, and KR_AnswerWait gives up when the server stays silent.
 * func_InicializeMode must run before the folder lists work, because it sets the root paths.
 * func_UtilizeMode releases the database connection and the viewer process.
 */
#include "Mode_Terminal_Line.h"

#include "KR_AnswerWait.h"
#include "KR_FieldFromStart.h"
#include "KR_FileRequests.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_Model_SlabStock.h"
#include "KR_ModuleSettings.h"
#include "KR_Platform.h"
#include "KR_PrgInfoRework_ItemDelegate.h"
#include "KR_SqlQueryModel.h"
#include "KR_TerminalFiles.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_PrgInfo.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Both keys of var_Folders, and also the texts of the folder combo box; slot_FolderChanged ignores
// any other text.
const QString MAIN_FOLDER = QStringLiteral("MAIN FOLDER");
const QString BACKUP_FOLDER = QStringLiteral("BACKUP FOLDER");
// The first entry of the colour filter. It is passed to func_GetSKUs_ByColour like any colour; if
// no SKU comes back, the default slab templates filter the lists.
const QString SHOW_ALL = QStringLiteral("[SHOW ALL]");

// Puts the database name in place of %1, so "CALL %1.proc_X()" becomes "CALL <database>.proc_X()".
// A query text must hold no other %-placeholder.
QString sql(const char* pText) { return QString::fromLatin1(pText).arg(TQuenlow_NS::var_DatabaseName); }

QString number(double pValue, double pPrecision) { return TQuenlow_NS::func_NumberToText(pValue, pPrecision); }

// A read-only, centred field that never takes focus; it only shows the slab's values.
QLineEdit* slabEditor(QWidget* pParent)
{
    auto* edit = new QLineEdit(pParent);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}
} // namespace

// Shared by every instance; each func_InicializeMode reloads it from the slab templates. It is the
// filter used when a colour yields no SKU.
QStringList Mode_Terminal_Line::var_DefaultNameFilters;

// Row 1 of the grid holds the colour filter, the scanner toggle and the current program's name.
// Row 2 holds a column (folder choice, program list, count, slab size, extra upstands) beside the
// parts table.
void Ui::Ui_Mode_Terminal_Line::setupUi(QWidget* pForm)
{
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Terminal_Line"));
    pForm->setWindowTitle(QStringLiteral("Form"));
    pForm->resize(1104, 670);
    pForm->setMinimumSize(1104, 670);
    auto* outer = new QHBoxLayout(pForm);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(pForm);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShadow(QFrame::Plain);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    outer->addWidget(scrollArea);
    auto* contents = new QWidget();
    auto* contentsLayout = new QHBoxLayout(contents);
    Frame_Programs = new QFrame(contents);
    Frame_Programs->setObjectName(QStringLiteral("Frame_Programs"));
    Frame_Programs->setFrameShape(QFrame::StyledPanel);
    contentsLayout->addWidget(Frame_Programs);
    auto* grid = new QGridLayout(Frame_Programs);
    grid->setContentsMargins(2, 2, 2, 2);

    auto* filterRow = new QHBoxLayout();
    label_5 = new QLabel(Frame_Programs);
    label_5->setObjectName(QStringLiteral("label_5"));
    label_5->setPixmap(QPixmap(QStringLiteral(":/Terminal/Icons/Filter/Filter_16x16.png")));
    var_CBox_ColourFilter = new QComboBox(Frame_Programs);
    var_CBox_ColourFilter->setObjectName(QStringLiteral("var_CBox_ColourFilter"));
    var_CBox_ColourFilter->setCursor(Qt::PointingHandCursor);
    var_Button_BarCodeScanner = new QPushButton(Frame_Programs);
    var_Button_BarCodeScanner->setObjectName(QStringLiteral("var_Button_BarCodeScanner"));
    var_Button_BarCodeScanner->setCheckable(true);
    var_Button_BarCodeScanner->setCursor(Qt::PointingHandCursor);
    var_Button_BarCodeScanner->setIcon(QIcon(QStringLiteral(":/Icons/Scanner/OFF/Scanner_16x16.png")));
    filterRow->addWidget(label_5);
    filterRow->addWidget(var_CBox_ColourFilter, 1);
    filterRow->addWidget(var_Button_BarCodeScanner);
    grid->addLayout(filterRow, 1, 0);

    var_Current_ProgramName = new QLabel(Frame_Programs);
    var_Current_ProgramName->setObjectName(QStringLiteral("var_Current_ProgramName"));
    QFont bold = var_Current_ProgramName->font();
    bold.setWeight(QFont::Bold);
    var_Current_ProgramName->setFont(bold);
    var_Current_ProgramName->setFrameShape(QFrame::StyledPanel);
    var_Current_ProgramName->setAlignment(Qt::AlignCenter);
    grid->addWidget(var_Current_ProgramName, 1, 1);

    auto* column = new QVBoxLayout();
    var_CBox_DirFilter = new QComboBox(Frame_Programs);
    var_CBox_DirFilter->setObjectName(QStringLiteral("var_CBox_DirFilter"));
    var_CBox_DirFilter->setCursor(Qt::PointingHandCursor);
    var_CBox_DirFilter->setFocusPolicy(Qt::NoFocus);
    // The folder combo holds only the two folder keys; with a maximum of two, any further item
    // would not be inserted.
    var_CBox_DirFilter->setMaxCount(2);
    var_CBox_DirFilter->setMaxVisibleItems(2);
    column->addWidget(var_CBox_DirFilter, 0, Qt::AlignTop);
    var_ListView_JobList = new QListView(Frame_Programs);
    var_ListView_JobList->setObjectName(QStringLiteral("var_ListView_JobList"));
    var_ListView_JobList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_ListView_JobList->setIconSize(QSize(14, 14));
    var_ListView_JobList->setResizeMode(QListView::Adjust);
    var_ListView_JobList->setUniformItemSizes(true);
    column->addWidget(var_ListView_JobList, 1);
    var_Qty = new QLabel(QStringLiteral("Qty: 0"), Frame_Programs);
    var_Qty->setObjectName(QStringLiteral("var_Qty"));
    var_Qty->setFrameShape(QFrame::StyledPanel);
    column->addWidget(var_Qty);
    groupBox = new QGroupBox(QStringLiteral("Slab Size:"), Frame_Programs);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* slabGrid = new QGridLayout(groupBox);
    // Adds a right-aligned caption in column 0 and a read-only field in column 1 of pRow, and
    // stores the field in the member passed as pEdit.
    const auto addSlab = [&](int pRow, const QString& pText, QLineEdit*& pEdit, const QString& pName) {
        auto* label = new QLabel(pText, groupBox);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pEdit = slabEditor(groupBox);
        pEdit->setObjectName(pName);
        slabGrid->addWidget(label, pRow, 0);
        slabGrid->addWidget(pEdit, pRow, 1);
    };
    addSlab(0, QStringLiteral("Lenght"), var_LineEdit_Slab_Lenght, QStringLiteral("var_LineEdit_Slab_Lenght"));
    addSlab(1, QStringLiteral("Width"), var_LineEdit_Slab_Width, QStringLiteral("var_LineEdit_Slab_Width"));
    addSlab(2, QStringLiteral("Thickness"), var_LineEdit_Slab_Thickness, QStringLiteral("var_LineEdit_Slab_Thickness"));
    column->addWidget(groupBox);
    frame_2 = new QFrame(Frame_Programs);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    auto* extraRow = new QHBoxLayout(frame_2);
    label_4 = new QLabel(QStringLiteral("Extra Upstands"), frame_2);
    label_4->setObjectName(QStringLiteral("label_4"));
    var_LineEdit_ExtraUpstands_Qty = slabEditor(frame_2);
    var_LineEdit_ExtraUpstands_Qty->setObjectName(QStringLiteral("var_LineEdit_ExtraUpstands_Qty"));
    extraRow->addWidget(label_4);
    extraRow->addWidget(var_LineEdit_ExtraUpstands_Qty);
    column->addWidget(frame_2);
    grid->addLayout(column, 2, 0);

    var_TableView_Parts = new QTableView(Frame_Programs);
    var_TableView_Parts->setObjectName(QStringLiteral("var_TableView_Parts"));
    var_TableView_Parts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TableView_Parts->setAlternatingRowColors(true);
    var_TableView_Parts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    var_TableView_Parts->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_TableView_Parts->setIconSize(QSize(14, 14));
    var_TableView_Parts->setSortingEnabled(true);
    var_TableView_Parts->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(var_TableView_Parts, 2, 1);
    // Column 1 takes all extra width, so the parts table grows with the window.
    grid->setColumnStretch(1, 1);
    scrollArea->setWidget(contents);
}

// The info model exists before setupUi. The connection cloned from "MySQL_TovikQuenlow" under this
// screen's own name lets it open and close without touching the shared connection; it is cloned
// only once per name.
Mode_Terminal_Line::Mode_Terminal_Line(QObject* parent) : KR_ModeBase(parent)
{
    var_Model_PrgInfo = TQuenlow_NS::func_CreatePrgInfoModel(this);
    setupUi(this);
    // The slab's fields show their values from their start, whole in their tooltips.
    KR_FieldFromStart::func_KeepFields(this);
    func_CreateToolBar();
    if (!QSqlDatabase::contains(var_Connection))
        QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_Connection);
    var_Delegate_Rework = new KR_PrgInfoRework_ItemDelegate(this);
    // Both folder models start without a parent and without a root path; func_InicializeMode gives
    // them their paths, and the destructor frees them.
    for (const QString& key : {MAIN_FOLDER, BACKUP_FOLDER}) {
        TerminalFolder folder;
        folder.var_FsModel = new QFileSystemModel();
        var_Folders.insert(key, folder);
    }
    // func_FileArrived is connected before any receiving slot, so the request list hears of a file
    // before func_TakeFile is asked about it.
    connect(this, &KR_ModeBase::signal_FTP_Error, this, &Mode_Terminal_Line::slot_FTP_Error);
    // Connected first and kept: it sees every file before a receiving slot does.
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_Line::func_FileArrived);
    connect(var_Button_BarCodeScanner, &QPushButton::clicked, this,
            &Mode_Terminal_Line::on_var_Button_BarCodeScanner_clicked);
    // While a transfer runs, the PDF and PLC actions are disabled, so a second download cannot be
    // started on top of it.
    connect(this, &Mode_Terminal_Line::signal_FTP_InProgress, this, [this](bool pActive) {
        var_Action_PDF->setEnabled(!pActive);
    });
    connect(this, &Mode_Terminal_Line::signal_FTP_InProgress, this, [this](bool pActive) {
        var_Action_PLC->setEnabled(!pActive);
    });
    var_AnswerWait = new KR_AnswerWait(this);
    // The answer wait runs exactly as long as the in-progress state; clearing that state anywhere
    // also stops the wait.
    connect(this, &Mode_Terminal_Line::signal_FTP_InProgress, var_AnswerWait, [this](bool pActive) {
        if (pActive)
            var_AnswerWait->func_Start();
        else
            var_AnswerWait->func_Stop();
    });
    // A file still arriving is no silence, whether it is the one asked for
    // or one the answer waits behind.
    connect(this, &KR_ModeBase::signal_FTP_Progress, var_AnswerWait, &KR_AnswerWait::slot_Arriving);
    // No answer in time ends the download or move as a file error does; its
    // answer, should it still come, is not taken. A move given up says that
    // its outcome is not known.
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, [this]() {
        // The waiting request is read before it is given up, to tell a move from a download.
        const KR_TerminalRequests::Request waiting = var_Requests.func_Waiting();
        var_Requests.func_GiveUp();
        // A move leaves no receiver connected. It only warns, and through func_MoveNotConfirmed it
        // marks the folders for rereading when the server accepts the terminal again.
        if (waiting.var_Kind == REQUEST_MOVE) {
            KR_MessageBox::func_Warning(this, QStringLiteral("Move Program To Backup"),
                                        func_MoveNotConfirmed(var_AnswerWait->func_Text(), waiting.var_Name));
            emit signal_FTP_InProgress(false);
        } else {
            QByteArray message = var_AnswerWait->func_Text().toUtf8();
            // A download ends as a file error would: the receivers are disconnected, a warning is
            // shown and the in-progress state ends.
            func_EndTransferWithError(message);
        }
        emit signal_ServerNotAnswering();
    });
}

// The info model and the folder models are released with deleteLater, including the unparented
// models made in the constructor.
Mode_Terminal_Line::~Mode_Terminal_Line()
{
    if (var_Model_PrgInfo)
        var_Model_PrgInfo->deleteLater();
    for (const TerminalFolder& folder : std::as_const(var_Folders)) {
        if (folder.var_FsModel)
            folder.var_FsModel->deleteLater();
    }
}

// Each toolbar action connects its triggered signal straight to a slot of this screen. The add
// lambda returns the action so the PDF and PLC actions can be kept and disabled during transfers.
void Mode_Terminal_Line::func_CreateToolBar()
{
    var_ToolBar->setWindowTitle(QStringLiteral("Terminal_Line ToolBar"));
    const auto add = [this](const QString& pText, const QString& pIcon, const QString& pIconText,
                            const QString& pTip, void (Mode_Terminal_Line::*pSlot)()) {
        QAction* action = var_ToolBar->addAction(QIcon(pIcon), pText);
        action->setIconText(pIconText);
        action->setToolTip(pTip);
        connect(action, &QAction::triggered, this, pSlot);
        return action;
    };
    add(QStringLiteral("Refresh"), QStringLiteral(":/Terminal/Icons/Refresh/Refresh_24x24.png"), QStringLiteral("Refersh"),
        QStringLiteral("Refresh Programs Folder"), &Mode_Terminal_Line::slot_ReSetRootPath);
    var_ToolBar->addSeparator();
    add(QStringLiteral("Folder"), QStringLiteral(":/Terminal/Icons/Folder/Folder_24x24.png"), QStringLiteral("Folder"),
        QStringLiteral("Open Programs Folder"), &Mode_Terminal_Line::slot_TriggeredAction_Folder);
    add(QStringLiteral("Backup"), QStringLiteral(":/Terminal/Icons/Folder/Folder_24x24.png"), QStringLiteral("Backup"),
        QStringLiteral("Open Programs Backup Folder"), &Mode_Terminal_Line::slot_TriggeredAction_Backup);
    var_ToolBar->addSeparator();
    add(QStringLiteral("AllLabels"), QStringLiteral(":/Terminal/Icons/Print/Print_24x24.png"), QStringLiteral("All Labels"),
        QStringLiteral("Print All Labels"), &Mode_Terminal_Line::slot_TriggeredAction_AllLabels);
    add(QStringLiteral("SelLabels"), QStringLiteral(":/Terminal/Icons/Print/Print_24x24.png"), QStringLiteral("Selected Labels"),
        QStringLiteral("Print Selected Labels"), &Mode_Terminal_Line::slot_TriggeredAction_SelLabels);
    add(QStringLiteral("ExtLabels"), QStringLiteral(":/Terminal/Icons/Print/Print_24x24.png"), QStringLiteral("Stock Upstands"),
        QStringLiteral("Print Stock Upstands"), &Mode_Terminal_Line::slot_TriggeredAction_ExtLabels);
    var_Action_PDF = add(QStringLiteral("PDF"), QStringLiteral(":/Icons/Pdf/pdf_acrobat_24x24.png"),
                         QStringLiteral("Layout"), QStringLiteral("Cutting Layout"),
                         &Mode_Terminal_Line::slot_TriggeredAction_PDF);
    var_ToolBar->addSeparator();
    var_Action_PLC = add(QStringLiteral("PLC"), QStringLiteral(":/Terminal/Icons/Play/Play_24x24.png"), QStringLiteral("To PLC"),
                         QStringLiteral("Move program and layout to local folder"),
                         &Mode_Terminal_Line::slot_TriggeredAction_ToPLC);
    // The expanding spacer pushes the Info action to the far end of the toolbar.
    auto* spacer = new QWidget(var_ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    var_ToolBar->addWidget(spacer);
    add(QStringLiteral("Info"), QStringLiteral(":/Icons/Information_24x24.png"), QStringLiteral(" "), QString(),
        &Mode_Terminal_Line::slot_TriggeredAction_Info);
}

// The toolbar hook does nothing here; each action is connected to its own slot.
void Mode_Terminal_Line::slot_ToolbarActionTriggered(QAction* pAction) { Q_UNUSED(pAction) }

void Mode_Terminal_Line::slot_TriggeredAction_Info() {}

// Settings are trimmed, so a value of only spaces counts as empty for the folder checks.
QString Mode_Terminal_Line::func_Setting(const QString& pKey) const
{
    return KR_ModuleSettings::func_IniValue(pKey).toString().trimmed();
}

// Sets up the model already stored under pKey: its root path, directories only (each program is a
// folder) and name filters that hide entries which do not match rather than grey them. Each insert
// or removal recounts that folder. Callers pass only the two keys given a model in the
// constructor.
QFileSystemModel* Mode_Terminal_Line::func_NewFolderModel(const QString& pKey, const QStringList& pNameFilters)
{
    TerminalFolder& folder = var_Folders[pKey];
    QFileSystemModel* model = folder.var_FsModel;
    model->setRootPath(folder.var_RootPath);
    model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    model->setNameFilters(pNameFilters);
    model->setNameFilterDisables(false);
    if (pKey == MAIN_FOLDER) {
        connect(model, &QFileSystemModel::rowsInserted, this, &Mode_Terminal_Line::slot_FolderChanged_Main);
        connect(model, &QFileSystemModel::rowsRemoved, this, &Mode_Terminal_Line::slot_FolderChanged_Main);
    } else {
        connect(model, &QFileSystemModel::rowsInserted, this, &Mode_Terminal_Line::slot_FolderChanged_Backup);
        connect(model, &QFileSystemModel::rowsRemoved, this, &Mode_Terminal_Line::slot_FolderChanged_Backup);
    }
    return model;
}

// Works on a copy of the folder entry. Without a model the index is invalid; otherwise it is the
// index of the model's root path.
QModelIndex Mode_Terminal_Line::func_RootIndex(const QString& pKey) const
{
    const TerminalFolder folder = var_Folders.value(pKey);
    return folder.var_FsModel ? folder.var_FsModel->index(folder.var_FsModel->rootPath()) : QModelIndex();
}

// Order matters here. The root paths come first, then the models take them and the views get their
// models, and only then are the combo boxes connected.
void Mode_Terminal_Line::func_InicializeMode()
{
    const QString viewer = TQuenlow_NS::func_PdfViewerProgram();
    var_DefaultNameFilters = TQuenlow_NS::func_GetSlabTemplates();

    var_Department = func_Setting(QStringLiteral("TERMINAL_LINE/Department"));
    var_LineID = func_Setting(QStringLiteral("TERMINAL_LINE/LineID"));
    // With Department "D1" and LineID "L2", the key read is "DEPARTMENTS/D1/L2/Path", and the
    // backup folder becomes "<that path>/backup".
    const QString mainPath = func_Setting(QStringLiteral("DEPARTMENTS/%1/%2/Path").arg(var_Department, var_LineID));
    var_Folders[MAIN_FOLDER].var_RootPath = mainPath;
    var_Folders[BACKUP_FOLDER].var_RootPath = QStringLiteral("%1/backup").arg(mainPath);
    for (const QString& key : {MAIN_FOLDER, BACKUP_FOLDER}) {
        var_Folders[key].var_EntryCount = 0;
        func_NewFolderModel(key, var_DefaultNameFilters);
    }

    var_TableView_Parts->setModel(var_Model_PrgInfo);
    var_TableView_Parts->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(TQuenlow_NS::PRGINFO_COL_FILL, QHeaderView::Stretch);
    var_TableView_Parts->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_TableView_Parts->setItemDelegateForColumn(TQuenlow_NS::PRGINFO_COL_ROOT, var_Delegate_Rework);

    var_CBox_DirFilter->addItems(var_Folders.keys());
    // No item is current while the signal is connected, so the later setCurrentText does change
    // the text, and slot_FolderChanged lists the main folder once.
    var_CBox_DirFilter->setCurrentIndex(-1);
    connect(var_CBox_DirFilter, &QComboBox::currentTextChanged, this, &Mode_Terminal_Line::slot_FolderChanged);
    var_CBox_DirFilter->setCurrentText(MAIN_FOLDER);

    // The colours come from the slab stock model's colour column; blanks are dropped, and sorting
    // and de-duplicating leave each colour once. SHOW_ALL goes first.
    QStringList colours;
    if (KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK)) {
        const QAbstractItemModel* model = stock->var_ItemModel;
        for (int row = 0; model && row < model->rowCount(); ++row)
            colours << model->index(row, KR_Model_SlabStock::COL_COLOUR).data().toString();
    }
    colours.removeAll(QString());
    colours.sort(Qt::CaseSensitive);
    colours.removeDuplicates();
    colours.prepend(SHOW_ALL);
    var_CBox_ColourFilter->addItems(colours);
    var_CBox_ColourFilter->setCurrentText(SHOW_ALL);
    // Connected only after SHOW_ALL is made current, so filling the box triggers no filtering.
    connect(var_CBox_ColourFilter, &QComboBox::currentTextChanged, this, &Mode_Terminal_Line::slot_Filter_ColourChanged);

    // Without a viewer layouts are only saved.
    if (!viewer.isEmpty()) {
        // The viewer process exists only when a viewer program is configured; the layout receiver
        // checks for it.
        var_PdfProcess = new QProcess(this);
        var_PdfProcess->setProgram(viewer);
    } else {
        KR_MessageBox::func_Information(this, QStringLiteral("PDF Reader application"),
                                        QStringLiteral("PDF Reader app isn't setup."));
    }
}

// Runs both count slots on their roots. Each emits its count signal, and only the shown folder's
// signal is connected to the count label.
void Mode_Terminal_Line::func_Recount()
{
    slot_FolderChanged_Main(func_RootIndex(MAIN_FOLDER), 0, 0);
    slot_FolderChanged_Backup(func_RootIndex(BACKUP_FOLDER), 0, 0);
}

// Texts other than the two keys are ignored, such as the empty text while no item is current.
void Mode_Terminal_Line::slot_FolderChanged(QString pFolder)
{
    if (!var_Folders.contains(pFolder))
        return;
    QFileSystemModel* model = var_Folders.value(pFolder).var_FsModel;
    const QModelIndex root = func_RootIndex(pFolder);
    // QFileSystemModel fills itself in the background, so a folder just opened may have no rows
    // yet; then nothing is selected.
    const QModelIndex first = model->rowCount(root) > 0 ? model->index(0, 0, root) : QModelIndex();

    // The list is detached first. Then only the chosen folder's count signal is connected, so the
    // count label follows the folder being shown.
    func_DetachJobList();
    if (pFolder == MAIN_FOLDER)
        connect(this, &Mode_Terminal_Line::signal_QtyChanged_Main, this, &Mode_Terminal_Line::slot_QtyChanged);
    else
        connect(this, &Mode_Terminal_Line::signal_QtyChanged_Backup, this, &Mode_Terminal_Line::slot_QtyChanged);
    func_Recount();

    var_ListView_JobList->setModel(model);
    var_ListView_JobList->setResizeMode(QListView::Adjust);
    var_ListView_JobList->setRootIndex(root);
    var_ListView_JobList->setCurrentIndex(QModelIndex());
    // setModel gives the view a new selection model, so the row-change connection can only be made
    // after it.
    connect(var_ListView_JobList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Mode_Terminal_Line::slot_CurrentRowChanged);
    var_ListView_JobList->setFocus(Qt::OtherFocusReason);
    // Selecting the first program runs slot_CurrentRowChanged, which loads that program's slab and
    // parts.
    if (first.isValid())
        var_ListView_JobList->setCurrentIndex(first);
}

void Mode_Terminal_Line::slot_FolderChanged_Main(QModelIndex pParent, int, int)
{
    // The model also reports rows of the root's parent folders while it
    // builds its path: the count is always the root's.
    Q_UNUSED(pParent)
    TerminalFolder& folder = var_Folders[MAIN_FOLDER];
    folder.var_EntryCount = folder.var_FsModel ? folder.var_FsModel->rowCount(func_RootIndex(MAIN_FOLDER)) : 0;
    emit signal_QtyChanged_Main(folder.var_EntryCount);
}

void Mode_Terminal_Line::slot_FolderChanged_Backup(QModelIndex pParent, int, int)
{
    // The model also reports rows of the root's parent folders while it
    // builds its path: the count is always the root's.
    Q_UNUSED(pParent)
    TerminalFolder& folder = var_Folders[BACKUP_FOLDER];
    folder.var_EntryCount = folder.var_FsModel ? folder.var_FsModel->rowCount(func_RootIndex(BACKUP_FOLDER)) : 0;
    emit signal_QtyChanged_Backup(folder.var_EntryCount);
}

// A count of 5 shows as "Qty: 5".
void Mode_Terminal_Line::slot_QtyChanged(int pQty) { var_Qty->setText(QStringLiteral("Qty: %1").arg(pQty)); }

// "Qty: -" stands until the recount at the end sets the real number. Clearing the root and setting
// it again makes the list show the folder afresh.
void Mode_Terminal_Line::slot_ReSetRootPath()
{
    auto* model = qobject_cast<QFileSystemModel*>(var_ListView_JobList->model());
    if (!model)
        return;
    const QModelIndex root = model->index(model->rootPath());
    const QModelIndex first = model->rowCount(root) > 0 ? model->index(0, 0, root) : QModelIndex();
    var_Qty->setText(QStringLiteral("Qty: -"));
    var_ListView_JobList->setRootIndex(QModelIndex());
    var_ListView_JobList->setRootIndex(root);
    if (first.isValid())
        var_ListView_JobList->setCurrentIndex(first);
    func_Recount();
}

void Mode_Terminal_Line::slot_TriggeredAction_Folder()
{
    TQuenlow_NS::func_OpenInExplorer(this, var_Folders.value(MAIN_FOLDER).var_RootPath);
}

void Mode_Terminal_Line::slot_TriggeredAction_Backup()
{
    TQuenlow_NS::func_OpenInExplorer(this, var_Folders.value(BACKUP_FOLDER).var_RootPath);
}

// A scanned SKU takes the place of the colour. Each SKU becomes a prefix pattern: "AB12" gives
// "AB12*", which matches folders such as "AB12_001". With no SKU left, the default templates
// apply.
void Mode_Terminal_Line::slot_Filter_ColourChanged(QString pCurrentText)
{
    QStringList skus;
    if (!var_ScannedSKU.isEmpty())
        skus << var_ScannedSKU;
    else
        skus = TQuenlow_NS::func_GetSKUs_ByColour(pCurrentText);
    skus.removeAll(QString());
    QStringList filters;
    for (const QString& sku : std::as_const(skus))
        filters << sku + QLatin1Char('*');
    if (filters.isEmpty())
        filters = var_DefaultNameFilters;
    // The list lets go of the old models before they are replaced, then shows the folder picked in
    // the combo again.
    func_DetachJobList();
    func_ResetFolderModels(filters);
    slot_FolderChanged(var_CBox_DirFilter->currentText());
}

// Both folders are given new models with the same filters. The old models' count connections are
// cut before deleteLater, so they recount nothing while they wait to be deleted.
void Mode_Terminal_Line::func_ResetFolderModels(QStringList pNameFilters)
{
    for (const QString& key : {MAIN_FOLDER, BACKUP_FOLDER}) {
        TerminalFolder& folder = var_Folders[key];
        if (folder.var_FsModel) {
            disconnect(folder.var_FsModel, &QFileSystemModel::rowsInserted, nullptr, nullptr);
            disconnect(folder.var_FsModel, &QFileSystemModel::rowsRemoved, nullptr, nullptr);
            folder.var_FsModel->deleteLater();
        }
        folder.var_FsModel = new QFileSystemModel(this);
        QFileSystemModel* model = func_NewFolderModel(key, pNameFilters);
        folder.var_EntryCount = model->rowCount(model->index(folder.var_RootPath));
    }
}

// The selection model is fetched before setModel(nullptr). The view does not delete a replaced
// selection model, so it is deleted here, together with its row-change connection.
void Mode_Terminal_Line::func_DetachJobList()
{
    var_ListView_JobList->setCurrentIndex(QModelIndex());
    var_ListView_JobList->clearSelection();
    QItemSelectionModel* selection = var_ListView_JobList->selectionModel();
    var_ListView_JobList->setModel(nullptr);
    disconnect(this, &Mode_Terminal_Line::signal_QtyChanged_Main, nullptr, nullptr);
    disconnect(this, &Mode_Terminal_Line::signal_QtyChanged_Backup, nullptr, nullptr);
    if (selection) {
        disconnect(selection, &QItemSelectionModel::currentChanged, nullptr, nullptr);
        selection->deleteLater();
    }
    // The view made a selection model of its own for "no model"; the next
    // model brings a new one, so this one goes too.
    QItemSelectionModel* empty = var_ListView_JobList->selectionModel();
    if (empty && empty != selection)
        empty->deleteLater();
    // No program is selected after this, so its slab and parts are cleared.
    func_ClearProgramInfo();
}

// The scanner connection is always removed first, so turning scanning on never connects it twice.
// In both states the scanned SKU is forgotten and the colour goes back to SHOW_ALL. The colour box
// can be used only while scanning is off.
void Mode_Terminal_Line::on_var_Button_BarCodeScanner_clicked(bool pChecked)
{
    var_ScannedSKU.clear();
    var_CBox_ColourFilter->setCurrentText(SHOW_ALL);
    var_CBox_ColourFilter->setEnabled(!pChecked);
    disconnect(this, &Mode_Terminal_Line::signal_BarCodeScannerData, this, &Mode_Terminal_Line::slot_BarCodeScannerData);
    if (pChecked) {
        var_Button_BarCodeScanner->setIcon(QIcon(QStringLiteral(":/Icons/Scanner/ON/Scanner_16x16.png")));
        connect(this, &Mode_Terminal_Line::signal_BarCodeScannerData, this, &Mode_Terminal_Line::slot_BarCodeScannerData);
    } else {
        var_Button_BarCodeScanner->setIcon(QIcon(QStringLiteral(":/Icons/Scanner/OFF/Scanner_16x16.png")));
    }
}

// A code is taken only if its slab colour is known and listed in the colour filter; any other code
// leaves the lists unchanged.
void Mode_Terminal_Line::slot_BarCodeScannerData(QByteArray& pData)
{
    const QString code = QString::fromUtf8(pData.trimmed());
    if (code.isEmpty())
        return;
    const QString colour =
        TQuenlow_NS::func_GetSlabValue_BySKU(code, KR_Model_SlabStock::COL_COLOUR).toString();
    if (colour.isEmpty() || var_CBox_ColourFilter->findText(colour, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return;
    // The SKU is stored before the colour changes, so the filtering the change starts uses the SKU
    // rather than the colour's SKUs.
    var_ScannedSKU = code;
    // The same colour again gives no change notification: filter at once.
    if (var_CBox_ColourFilter->currentText() == colour)
        slot_Filter_ColourChanged(colour);
    else
        var_CBox_ColourFilter->setCurrentText(colour);
}

// The database handle lives in its own scope, so no handle remains when removeDatabase runs. A
// running viewer gets up to 30 seconds to finish before it is deleted, which also nulls the
// QPointer.
void Mode_Terminal_Line::func_UtilizeMode()
{
    if (QSqlDatabase::contains(var_Connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }
    var_Model_PrgInfo->removeRows(0, var_Model_PrgInfo->rowCount());
    if (var_PdfProcess) {
        if (var_PdfProcess->state() != QProcess::NotRunning) {
            var_PdfProcess->close();
            var_PdfProcess->waitForFinished(30000);
        }
        delete var_PdfProcess.data();
    }
}

// ---- Program information ----------------------------------------------------

void Mode_Terminal_Line::func_ClearProgramInfo()
{
    // The slab values and strips feed the label printing, so they are cleared along with the
    // fields, and no label is printed for a program that is no longer shown.
    var_SlabSKU.clear();
    var_SlabLenght = 0.0;
    var_SlabWidth = 0.0;
    var_SlabThickness = 0.0;
    var_Strips.clear();
    var_Model_PrgInfo->removeRows(0, var_Model_PrgInfo->rowCount());
    var_LineEdit_Slab_Lenght->clear();
    var_LineEdit_Slab_Width->clear();
    var_LineEdit_Slab_Thickness->clear();
    var_LineEdit_ExtraUpstands_Qty->clear();
    var_Current_ProgramName->clear();
}

// The selected folder's name is the program id given to the procedure. The connection is opened
// for each selection and closed again whether the queries succeed or fail.
void Mode_Terminal_Line::slot_CurrentRowChanged(QModelIndex pCurrent, QModelIndex pPrevious)
{
    Q_UNUSED(pPrevious)
    func_ClearProgramInfo();
    if (!pCurrent.isValid())
        return;
    const QString name = pCurrent.data().toString().trimmed();
    if (name.isEmpty())
        return;
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (!database.open()) {
        KR_MessageBox::func_Warning(this, windowTitle(), database.lastError().text());
        return;
    }
    {
        QSqlQuery query(database);
        // Every failure finishes the query, closes the connection and warns; whatever was loaded
        // so far stays, but no program name is shown.
        const auto fail = [&](const QString& pError) {
            query.finish();
            database.close();
            KR_MessageBox::func_Warning(this, windowTitle(), pError);
        };
        bool done = query.prepare(sql("CALL %1.proc_Statistic_ProgramInfo(:program_id);"));
        if (done) {
            query.bindValue(QStringLiteral(":program_id"), name);
            done = query.exec();
        }
        if (!done) {
            fail(query.lastError().text());
            return;
        }
        // The error shown is the connection's when it has any text, and the query's otherwise.
        if (!query.exec(sql("SELECT * FROM %1.`tmpTable_SlabsInfo`;"))) {
            fail(database.lastError().text().trimmed().isEmpty() ? query.lastError().text()
                                                                  : database.lastError().text());
            return;
        }
        TQuenlow_NS::PrgInfoSlab slab;
        // When no slab row can be read, the slab fields stay cleared and the parts are loaded with
        // a thickness of 0.
        if (TQuenlow_NS::func_ReadPrgInfoSlab(query, slab)) {
            const double slabPrecision = TQuenlow_NS::var_PrecisionSlabStock;
            var_SlabLenght = slab.var_Lenght;
            var_SlabWidth = slab.var_Width;
            var_SlabThickness = slab.var_Thickness;
            var_Strips = slab.var_Strips;
            var_SlabSKU = TQuenlow_NS::func_GetSkuFromName(name);
            var_LineEdit_Slab_Lenght->setText(number(var_SlabLenght, slabPrecision));
            var_LineEdit_Slab_Width->setText(number(var_SlabWidth, slabPrecision));
            var_LineEdit_Slab_Thickness->setText(number(var_SlabThickness, slabPrecision));
            var_LineEdit_ExtraUpstands_Qty->setText(QStringLiteral("%1 strips").arg(var_Strips.size()));
        }
        if (!query.exec(sql("SELECT * FROM %1.`tmp_Table_Summary`;"))) {
            fail(database.lastError().text().trimmed().isEmpty() ? query.lastError().text()
                                                                  : database.lastError().text());
            return;
        }

        TQuenlow_NS::func_LoadPrgInfoParts(query, var_Model_PrgInfo, var_SlabThickness);
    }
    database.close();
    // The name is shown only after both reads succeed. Resizing the columns to their contents
    // undoes the stretch of the fill column, so the stretch is set again.
    var_Current_ProgramName->setText(name);
    var_TableView_Parts->resizeColumnsToContents();
    var_TableView_Parts->resizeRowsToContents();
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(TQuenlow_NS::PRGINFO_COL_FILL, QHeaderView::Stretch);
}

// ---- Transfers ----------------------------------------------------------------

QString Mode_Terminal_Line::func_CurrentProgram() const
{
    // Gives the trimmed name of the current row, or an empty string when no row is current.
    const QModelIndex current = var_ListView_JobList->currentIndex();
    return current.isValid() ? current.data().toString().trimmed() : QString();
}

// A name that is not plain ends the transfer with a file error, for example "Refused file name
// ../x.pdf".
bool Mode_Terminal_Line::func_AcceptFileName(const QString& pFileName)
{
    if (KR_FileRequests::func_IsPlainName(pFileName))
        return true;
    QByteArray message = QStringLiteral("Refused file name %1").arg(pFileName).toUtf8();
    func_EndTransferWithError(message);
    return false;
}

// Only the two receiving slots are cut; func_FileArrived stays connected for the screen's whole
// life.
void Mode_Terminal_Line::func_DisconnectFileReceivers()
{
    disconnect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_Line::slot_FTP_ReceivedFile_PGM);
    disconnect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_Line::slot_FTP_ReceivedFile_PDF);
}

// Only the name counts: it tells the request list which request this file answers, and the label
// is used in its log lines.
void Mode_Terminal_Line::func_FileArrived(QString& pFileName, QByteArray& pData)
{
    Q_UNUSED(pData)
    var_Requests.func_FileArrived(pFileName, QStringLiteral("Line terminal"));
}

bool Mode_Terminal_Line::func_TakeFile(int pKind) { return var_Requests.func_TakeFile(pKind); }

// Besides giving the text, marks that the folders must be read again once the server accepts the
// terminal. "The connection to the server was lost" and "P7" give "The connection to the server
// was lost: the move of P7 to backup was not confirmed".
QString Mode_Terminal_Line::func_MoveNotConfirmed(const QString& pReason, const QString& pProgram)
{
    var_MoveUnconfirmed = true;
    return QStringLiteral("%1: the move of %2 to backup was not confirmed").arg(pReason, pProgram);
}

// The main folder's current filters are kept, and both folders are rebuilt with them. The result
// is what a colour change gives, without changing the colour.
void Mode_Terminal_Line::func_ReloadFolders()
{
    const QFileSystemModel* model = var_Folders.value(MAIN_FOLDER).var_FsModel;
    if (!model)
        return;
    const QStringList filters = model->nameFilters();
    func_DetachJobList();
    func_ResetFolderModels(filters);
    slot_FolderChanged(var_CBox_DirFilter->currentText());
}

// The waiting request is read before the list is cleared. The transfer is ended only while an
// answer is still awaited; clearing the in-progress state also stops the wait.
void Mode_Terminal_Line::func_ReconnectingServer(bool pAccepted)
{
    const KR_TerminalRequests::Request waiting = var_Requests.func_Waiting();
    var_Requests.func_Clear();
    var_Requests.func_SetAccepted(pAccepted);
    if (var_AnswerWait->func_IsWaiting()) {
        func_DisconnectFileReceivers();
        emit signal_FTP_InProgress(false);
        // Told once the window is done with the loss, so that the box does
        // not hold up its handling.
        const QString lost = QStringLiteral("The connection to the server was lost");
        QString title;
        QString text;
        // A lost layout download ends with no box; only a move or a program download is reported.
        // For "P7.Pgm" the text names "P7".
        if (waiting.var_Kind == REQUEST_MOVE) {
            title = QStringLiteral("Move Program To Backup");
            text = func_MoveNotConfirmed(lost, waiting.var_Name);
        } else if (waiting.var_Kind == REQUEST_PROGRAM) {
            // Asked for as "<program>.Pgm"; the machine's folder did not get it.
            const int dot = waiting.var_Name.lastIndexOf(QLatin1Char('.'));
            title = QStringLiteral("To PLC");
            text = QStringLiteral("%1: the program %2 was not transferred")
                       .arg(lost, dot < 0 ? waiting.var_Name : waiting.var_Name.left(dot));
        }
        if (!text.isEmpty()) {
            // The box is queued, so it opens after the current handling of the lost connection has
            // returned.
            QMetaObject::invokeMethod(
                this, [this, title, text]() { KR_MessageBox::func_Warning(this, title, text); }, Qt::QueuedConnection);
        }
    }
    // The line's folders are shared over the network, whose change notices
    // do not come while the link is down: the lists may still show a program
    // the server has moved. After a move that was not confirmed they are
    // read again, so that they show where the program is.
    if (pAccepted && var_MoveUnconfirmed) {
        var_MoveUnconfirmed = false;
        func_ReloadFolders();
    }
}

// If the request list refuses the request, nothing is sent and no state changes. Otherwise the
// in-progress state starts the answer wait before the request goes out, and only the PDF receiver
// is connected.
void Mode_Terminal_Line::slot_TriggeredAction_PDF()
{
    if (!var_ListView_JobList->currentIndex().isValid())
        return;
    const QString program = func_CurrentProgram();
    // The server sends the layout under the program's name.
    if (!var_Requests.func_Ask(KR_TerminalRequests::FILE_CHANNEL, REQUEST_LAYOUT, program + QStringLiteral(".pdf")))
        return;
    emit signal_FTP_InProgress(true);
    func_DisconnectFileReceivers();
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_Line::slot_FTP_ReceivedFile_PDF);
    emit signal_SendSocketData(TQuenlow_NS::FTP_DOWNLOAD_CUTTING_LAYOUT, program.toLocal8Bit());
}

// Programs are sent only from the main folder. The request sent is
// "<department>|<line>|<program>", such as "D1|L2|P7", and its answer is expected as "P7.Pgm".
void Mode_Terminal_Line::slot_TriggeredAction_ToPLC()
{
    if (!var_ListView_JobList->currentIndex().isValid())
        return;
    const QString program = func_CurrentProgram();
    if (var_CBox_DirFilter->currentText() != MAIN_FOLDER) {
        KR_MessageBox::func_Warning(this, QStringLiteral("To PLC"),
                                    QStringLiteral("Download and Send to PLC allowed from 'Main Folder."));
        return;
    }
    // The saw program is the program folder's "<program>.Pgm".
    if (!var_Requests.func_Ask(KR_TerminalRequests::FILE_CHANNEL, REQUEST_PROGRAM, program + QStringLiteral(".Pgm")))
        return;
    emit signal_FTP_InProgress(true);
    func_DisconnectFileReceivers();
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_Line::slot_FTP_ReceivedFile_PGM);
    emit signal_SendSocketData(TQuenlow_NS::FTP_DOWNLOAD_DONATONI_PGM,
                               QStringList{var_Department, var_LineID, program}.join(QLatin1Char('|')).toLocal8Bit());
}

// A file that answers no waiting program request is left alone. Once taken, the receivers are cut,
// so a second file cannot reach this slot.
void Mode_Terminal_Line::slot_FTP_ReceivedFile_PGM(QString& pFileName, QByteArray& pData)
{
    if (!func_TakeFile(REQUEST_PROGRAM))
        return;
    func_DisconnectFileReceivers();
    if (!func_AcceptFileName(pFileName))
        return;
    const QString folder = func_Setting(QStringLiteral("TERMINAL_LINE/Prg_Dest"));
    // A missing Prg_Dest only warns. Empty data saves nothing and shows nothing. Both end the
    // transfer at the bottom.
    if (folder.isEmpty()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("FTP"),
                                    QStringLiteral("No folder is set for the machine's programs (Prg_Dest)."));
    } else if (!pData.isEmpty()) {
        QString error;
        // After saving, the program's name without extension is reported and a move to backup is
        // asked on the command channel. The transfer then stays in progress until the answer to
        // the move, so the return skips the end.
        if (KR_TerminalFiles::func_SaveFile(folder, pFileName, pData, &error)) {
            const int dot = pFileName.lastIndexOf(QLatin1Char('.'));
            QString program = dot < 0 ? pFileName : pFileName.left(dot);
            emit signal_LastProgramToPLC(program);
            var_Requests.func_Ask(KR_TerminalRequests::COMMAND_CHANNEL, REQUEST_MOVE, program);
            var_AnswerWait->func_Start();
            emit signal_SendSocketData(TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP,
                                       QStringList{var_Department, var_LineID, program}.join(QLatin1Char('|')).toLocal8Bit());
            return;
        }
        KR_MessageBox::func_Warning(this, QStringLiteral("FTP"), error);
    }
    emit signal_FTP_InProgress(false);
}

// A non-empty answer is shown as a warning; an empty answer ends the transfer silently. Answers
// that were not waited for are only logged, and one given up on names its program.
void Mode_Terminal_Line::func_MoveProgramToBackup_Answer(QByteArray pAnswer)
{
    // Only the move the screen waits for ends with its answer.
    const KR_TerminalRequests::Answer answer = var_Requests.func_TakeAnswer(KR_TerminalRequests::COMMAND_CHANNEL);
    if (answer.var_Outcome != KR_TerminalRequests::TAKEN) {
        const QString program = answer.var_Outcome == KR_TerminalRequests::GIVEN_UP
                                    ? QStringLiteral(" of %1, given up,").arg(answer.var_Request.var_Name)
                                    : QString();
        qCWarning(logWarning).noquote() << func_EscapeLogText(
            QStringLiteral("Line terminal: the answer \"%1\" to a move to backup%2 was not waited for; dropped.")
                .arg(QString::fromUtf8(pAnswer), program));
        return;
    }
    if (!pAnswer.isEmpty())
        KR_MessageBox::func_Warning(this, QStringLiteral("Move Program To Backup"), QString::fromUtf8(pAnswer));
    emit signal_FTP_InProgress(false);
}

// Mirrors the program receiver, with Pdf_Dest as the folder. A viewer that is still open is
// closed, waiting up to 30 seconds, before it opens the new layout.
void Mode_Terminal_Line::slot_FTP_ReceivedFile_PDF(QString& pFileName, QByteArray& pData)
{
    if (!func_TakeFile(REQUEST_LAYOUT))
        return;
    func_DisconnectFileReceivers();
    if (!func_AcceptFileName(pFileName))
        return;
    const QString folder = func_Setting(QStringLiteral("TERMINAL_LINE/Pdf_Dest"));
    if (folder.isEmpty()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("FTP"),
                                    QStringLiteral("No folder is set for the cutting layouts (Pdf_Dest)."));
    } else if (!pData.isEmpty()) {
        QString error;
        if (!KR_TerminalFiles::func_SaveFile(folder, pFileName, pData, &error)) {
            KR_MessageBox::func_Warning(this, QStringLiteral("FTP"), error);
        } else if (var_PdfProcess) {
            if (var_PdfProcess->state() != QProcess::NotRunning) {
                var_PdfProcess->close();
                var_PdfProcess->waitForFinished(30000);
            }
            TQuenlow_NS::func_StartViewer(this, var_PdfProcess, QDir(folder).filePath(pFileName),
                                          QStringLiteral("Opening Cutting Layout"));
        } else {
            // Without a viewer the layout is only saved: say where.
            KR_MessageBox::func_Information(this, QStringLiteral("PDF Reader application"),
                                            QStringLiteral("PDF Reader app isn't setup.\nThe cutting layout is saved as %1")
                                                .arg(QDir::toNativeSeparators(QDir(folder).filePath(pFileName))));
        }
    }
    emit signal_FTP_InProgress(false);
}

// The error is matched on the file channel, by the file name found in its text. Errors that answer
// a request given up on, or a request never made, are only logged.
void Mode_Terminal_Line::slot_FTP_Error(QByteArray& pMsg)
{
    // The error answers the oldest request still outstanding, or the one
    // that asked for the file it names; one given up on ends nothing.
    const QString text = QString::fromUtf8(pMsg);
    const KR_TerminalRequests::Answer answer = var_Requests.func_TakeAnswer(
        KR_TerminalRequests::FILE_CHANNEL, KR_TerminalRequests::func_ErrorFileName(text));
    if (answer.var_Outcome == KR_TerminalRequests::GIVEN_UP || answer.var_Outcome == KR_TerminalRequests::NOT_ASKED) {
        qCWarning(logWarning).noquote() << func_EscapeLogText(
            QStringLiteral("Line terminal: the file error \"%1\" answers an earlier request; dropped.").arg(text));
        return;
    }
    func_EndTransferWithError(pMsg);
}

// Besides the receivers, anything of this screen tied to the finished signals is disconnected. The
// warning shows before the in-progress state ends.
void Mode_Terminal_Line::func_EndTransferWithError(QByteArray& pMsg)
{
    func_DisconnectFileReceivers();
    disconnect(this, &Mode_Terminal_Line::signal_FTP_PgmFinished, this, nullptr);
    disconnect(this, &Mode_Terminal_Line::signal_FTP_PdfFinished, this, nullptr);
    KR_MessageBox::func_Warning(this, QStringLiteral("FTP Error"), QString::fromUtf8(pMsg));
    emit signal_FTP_InProgress(false);
}

// ---- Labels ---------------------------------------------------------------------

void Mode_Terminal_Line::slot_TriggeredAction_AllLabels()
{
    // One index per part row, in the root column. Printing also runs with no parts when there are
    // strips, and it always includes the stock strips.
    QModelIndexList rows;
    for (int row = 0; row < var_Model_PrgInfo->rowCount(); ++row)
        rows << var_Model_PrgInfo->index(row, TQuenlow_NS::PRGINFO_COL_ROOT);
    if (!rows.isEmpty() || !var_Strips.isEmpty())
        func_PrintLabels(rows, true);
}

void Mode_Terminal_Line::slot_TriggeredAction_SelLabels()
{
    // Only the selected rows are printed, without the stock strips; with no selection nothing is
    // printed.
    const QModelIndexList rows = var_TableView_Parts->selectionModel()
                                     ? var_TableView_Parts->selectionModel()->selectedRows(TQuenlow_NS::PRGINFO_COL_ROOT)
                                     : QModelIndexList();
    if (!rows.isEmpty())
        func_PrintLabels(rows, false);
}

// Only the strips are printed, and only when there are some.
void Mode_Terminal_Line::slot_TriggeredAction_ExtLabels()
{
    if (!var_Strips.isEmpty())
        func_PrintLabels({}, true);
}

// The labels use the slab SKU, thickness and strips of the program shown at the moment.
void Mode_Terminal_Line::func_PrintLabels(QModelIndexList pRows, bool pWithStock)
{
    TQuenlow_NS::func_PrintPrgInfoLabels(this, pRows, pWithStock, var_SlabSKU, var_SlabThickness, var_Strips);
}
