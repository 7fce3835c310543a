/*
 * Runs the CNC terminal screen: a scanned code is looked up in the database, the machine's folders
 * are emptied, and the part's drawing and then its program are fetched from the server (or the
 * program is read locally in copy mode) and stored in the folders named by the settings. For
 * INTERMAC machines a job list line is written as well. Control runs from slot_BarCodeScannerData
 * through signal_ExecuteMode to the brand's slot connected in func_InicializeMode, then to
 * func_Transfer. Each later step is a temporary connection: the DXF receiver,
 * signal_FTP_DxfFinished, the PRG receiver and signal_FTP_PrgFinished. Those connections,
 * var_Requests and the var_AnswerWait timer make up a pending transfer, and
 * func_EndPendingTransfer tears all of it down. func_InicializeMode must run before the first
 * scan, or signal_ExecuteMode has no receiver.
 */
#include "Mode_Terminal_CNC.h"

#include "CMDs.h"
#include "KR_AnswerWait.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Tovik.h"
#include "KR_FieldFromStart.h"
#include "KR_FileRequests.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Static.h"
#include "KR_TerminalFiles.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// The module's name, passed with every progress-bar signal this screen emits.
const QString var_Module = QString::fromLatin1(TQuenlow_NS::var_ModuleName);

// A read-only editor for one record field that cannot take keyboard focus.
QLineEdit* fieldEditor(QWidget* pParent)
{
    auto* edit = new QLineEdit(pParent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}
} // namespace

// Builds a scroll area holding a left column and the drawing view beside it. The column holds the
// scan row, the red error banner, the checkable mode box with ten record fields, and a bar with
// the resize button.
void Ui::Ui_Mode_Terminal_CNC::setupUi(QWidget* pForm)
{
    // A name the caller has already given the form is kept.
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Terminal_CNC"));
    pForm->setWindowTitle(QStringLiteral("Form"));
    pForm->resize(1100, 446);
    pForm->setMinimumSize(1100, 446);

    auto* outer = new QHBoxLayout(pForm);
    outer->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(pForm);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShadow(QFrame::Plain);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    outer->addWidget(scrollArea);
    // Created without a parent; setWidget at the end of this method gives the scroll area
    // ownership.
    auto* contents = new QWidget();
    auto* row = new QHBoxLayout(contents);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout();

    auto* scanRow = new QHBoxLayout();
    label_3 = new QLabel(contents);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setMaximumSize(34, 34);
    label_3->setPixmap(QPixmap(QStringLiteral(":/Icons/Scanner/BarCode_Scanner.png")));
    label_3->setScaledContents(true);
    var_ScannedData = new QLineEdit(contents);
    var_ScannedData->setObjectName(QStringLiteral("var_ScannedData"));
    QFont big = var_ScannedData->font();
    big.setPointSize(16);
    var_ScannedData->setFont(big);
    var_ScannedData->setAlignment(Qt::AlignCenter);
    var_ScannedData->setClearButtonEnabled(true);
    var_ScannedData->setFocusPolicy(Qt::ClickFocus);
    var_ScannedData->setPlaceholderText(QStringLiteral("[Scanned Data]"));
    var_Button_Exec = new QPushButton(contents);
    var_Button_Exec->setObjectName(QStringLiteral("var_Button_Exec"));
    var_Button_Exec->setMinimumSize(34, 34);
    var_Button_Exec->setIcon(QIcon(QStringLiteral(":/Terminal/Icons/Play/Play_16x16.png")));
    var_Button_Exec->setCursor(Qt::PointingHandCursor);
    var_Button_Exec->setFocusPolicy(Qt::ClickFocus);
    scanRow->addWidget(label_3);
    scanRow->addWidget(var_ScannedData, 1);
    scanRow->addWidget(var_Button_Exec);
    left->addLayout(scanRow);

    var_Error = new QLabel(contents);
    var_Error->setObjectName(QStringLiteral("var_Error"));
    QFont bold = var_Error->font();
    bold.setBold(true);
    bold.setPointSize(10);
    var_Error->setFont(bold);
    var_Error->setAlignment(Qt::AlignCenter);
    var_Error->setAutoFillBackground(true);
    var_Error->setFrameShape(QFrame::StyledPanel);
    var_Error->setStyleSheet(QStringLiteral("color: white; background-color: red;"));
    left->addWidget(var_Error);

    var_GBox_Mode = new QGroupBox(QStringLiteral("CNC Mode"), contents);
    var_GBox_Mode->setObjectName(QStringLiteral("var_GBox_Mode"));
    var_GBox_Mode->setCheckable(true);
    var_GBox_Mode->setChecked(true);
    var_GBox_Mode->setMinimumWidth(300);
    auto* grid = new QGridLayout(var_GBox_Mode);
    // pEdit is a reference to the member pointer, so each call assigns the screen's field. The
    // label gets the name label_<pLabel>, and the editor is placed beside it in the same grid row.
    const auto addField = [&](int pRow, int pLabel, const QString& pText, QLineEdit*& pEdit, const QString& pName) {
        auto* label = new QLabel(pText, var_GBox_Mode);
        label->setObjectName(QStringLiteral("label_%1").arg(pLabel));
        pEdit = fieldEditor(var_GBox_Mode);
        pEdit->setObjectName(pName);
        grid->addWidget(label, pRow, 0);
        grid->addWidget(pEdit, pRow, 1);
    };
    addField(0, 14, QStringLiteral("Manifest"), var_LEdit_Manifest, QStringLiteral("var_LEdit_Manifest"));
    addField(1, 15, QStringLiteral("Order"), var_LEdit_Order, QStringLiteral("var_LEdit_Order"));
    addField(2, 16, QStringLiteral("Part"), var_LEdit_Part, QStringLiteral("var_LEdit_Part"));
    addField(4, 17, QStringLiteral("Type"), var_LEdit_Type, QStringLiteral("var_LEdit_Type"));
    addField(5, 18, QStringLiteral("SKU"), var_LEdit_SKU, QStringLiteral("var_LEdit_SKU"));
    addField(6, 19, QStringLiteral("Lenght"), var_LEdit_Lenght, QStringLiteral("var_LEdit_Lenght"));
    addField(7, 20, QStringLiteral("Width"), var_LEdit_Width, QStringLiteral("var_LEdit_Width"));
    addField(8, 21, QStringLiteral("Thickness"), var_LEdit_Thick, QStringLiteral("var_LEdit_Thick"));
    addField(9, 22, QStringLiteral("Objects"), var_LEdit_Objects, QStringLiteral("var_LEdit_Objects"));
    addField(10, 23, QStringLiteral("Path"), var_LEdit_ProdPath, QStringLiteral("var_LEdit_ProdPath"));
    // The spacer in the row below the last field takes the spare height, keeping the fields at the
    // top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 11, 0);
    left->addWidget(var_GBox_Mode);

    frame = new QFrame(contents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* bar = new QHBoxLayout(frame);
    bar->setSpacing(4);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    var_Button_ResizeDXF = new QPushButton(QStringLiteral("Resize DXF"), frame);
    var_Button_ResizeDXF->setObjectName(QStringLiteral("var_Button_ResizeDXF"));
    var_Button_ResizeDXF->setIcon(QIcon(QStringLiteral(":/Terminal/Icons/size_16x16.png")));
    var_Button_ResizeDXF->setCursor(Qt::PointingHandCursor);
    bar->addWidget(var_Button_ResizeDXF);
    left->addWidget(frame);

    var_GView = new QGraphicsView(contents);
    var_GView->setObjectName(QStringLiteral("var_GView"));
    var_GView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    var_GView->setCacheMode(QGraphicsView::CacheBackground);
    var_GView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);

    // The drawing view gets three times the stretch of the left column.
    row->addLayout(left, 1);
    row->addWidget(var_GView, 3);
    scrollArea->setWidget(contents);
}

// The application's MySQL connection is cloned once under this screen's own name. Lookups open and
// close that clone, and func_UtilizeMode removes it.
Mode_Terminal_CNC::Mode_Terminal_CNC(QObject* parent) : KR_ModeBase(parent)
{
    if (!QSqlDatabase::contains(var_Connection))
        QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_Connection);
    setupUi(this);
    // The scanned part's fields show their values from their start, whole in their tooltips.
    KR_FieldFromStart::func_KeepFields(this);
    func_CreateToolBar();
    // The banner stays hidden until a lookup, file or connection problem is reported.
    var_Error->hide();
    var_AnswerWait = new KR_AnswerWait(this);
    // When no answer arrives in time, func_AnswerTimedOut ends the pending transfer.
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, &Mode_Terminal_CNC::func_AnswerTimedOut);
    // A file still arriving is no silence, whether it is the one asked for
    // or one the answer waits behind.
    connect(this, &KR_ModeBase::signal_FTP_Progress, var_AnswerWait, &KR_AnswerWait::slot_Arriving);

    // A checked box is mode 0, which transfers scanned parts; unchecked is mode 1, where a scan
    // only clears the record. Either switch clears the scan field, the record and the drawing.
    connect(var_GBox_Mode, &QGroupBox::toggled, this, [this](bool pChecked) {
        var_Mode = pChecked ? 0 : 1;
        var_ScannedData->clear();
        func_ShowRecord(BarCodeScanner::OrderData());
        func_ClearDrawing();
    });
    // The typed code is handled like a scan; an empty or all-blank field does nothing.
    connect(var_Button_Exec, &QPushButton::clicked, this, [this]() {
        QByteArray code = var_ScannedData->text().trimmed().toLocal8Bit();
        if (!code.isEmpty())
            slot_BarCodeScannerData(code);
    });
    connect(var_Button_ResizeDXF, &QPushButton::clicked, this, &Mode_Terminal_CNC::on_var_Button_ResizeDXF_clicked);
    connect(this, &KR_ModeBase::signal_FTP_Error, this, &Mode_Terminal_CNC::slot_FTP_Error);
    // Connected first and kept: it sees every file before a transfer's
    // receiver does.
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_CNC::func_FileArrived);
}

// The drawing is created without a parent, so a drawing still alive is deleted here.
Mode_Terminal_CNC::~Mode_Terminal_CNC()
{
    if (var_DxfDrawing)
        delete var_DxfDrawing.data();
}

// The expanding spacer pushes the Info action to the far end of the toolbar.
void Mode_Terminal_CNC::func_CreateToolBar()
{
    var_ToolBar->setWindowTitle(QStringLiteral("Terminal_CNC ToolBar"));
    auto* spacer = new QWidget(var_ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    var_ToolBar->addWidget(spacer);
    QAction* info = var_ToolBar->addAction(QIcon(QStringLiteral(":/Terminal/Icons/Information/Information_24x24.png")),
                                           QStringLiteral("Info"));
    info->setIconText(QStringLiteral("Info"));
    info->setToolTip(QString());
    connect(info, &QAction::triggered, this, &Mode_Terminal_CNC::slot_TriggeredAction_Info);
}

void Mode_Terminal_CNC::slot_ToolbarActionTriggered(QAction* pAction) { Q_UNUSED(pAction) }

void Mode_Terminal_CNC::slot_TriggeredAction_Info() {}

// Reads a module setting as trimmed text, so surrounding blanks in the ini file do not break a
// folder or file name.
QString Mode_Terminal_CNC::func_Setting(const QString& pKey) const
{
    return KR_ModuleSettings::func_IniValue(pKey).toString().trimmed();
}

void Mode_Terminal_CNC::func_Warning(const QString& pTitle, const QString& pText)
{
    KR_MessageBox::func_Warning(this, pTitle, pText);
}

// The section named by TERMINAL_CNC/Config holds the machine's settings. Its Brand is uppercased
// before the enum lookup, so "cms" becomes CMS. Any other value, including a missing or unknown
// one (keyToValue gives -1), selects INTERMAC.
void Mode_Terminal_CNC::func_InicializeMode()
{
    var_Config = func_Setting(QStringLiteral("TERMINAL_CNC/Config")).toUpper();
    const QString brand = func_Setting(QStringLiteral("%1/Brand").arg(var_Config)).toUpper();
    const int value = QMetaEnum::fromType<Brand>().keyToValue(brand.toLatin1().constData());
    var_Brand = value == CMS ? CMS : INTERMAC;
    // The direct connection runs the transfer inside emit, so the record and the success flag are
    // filled before slot_BarCodeScannerData reads them.
    if (var_Brand == CMS)
        connect(this, &Mode_Terminal_CNC::signal_ExecuteMode, this, &Mode_Terminal_CNC::slot_ExecuteMode_CMS_Transfer,
                Qt::DirectConnection);
    else
        connect(this, &Mode_Terminal_CNC::signal_ExecuteMode, this,
                &Mode_Terminal_CNC::slot_ExecuteMode_INTERMAC_Transfer, Qt::DirectConnection);
}

// The database handle lives in the inner block so that no handle to the connection exists when
// removeDatabase runs.
void Mode_Terminal_CNC::func_UtilizeMode()
{
    if (QSqlDatabase::contains(var_Connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }
}

// Expects func_Texts to give at least ten texts, in the order of the fields listed below. An empty
// OrderData is how callers clear the fields.
void Mode_Terminal_CNC::func_ShowRecord(const BarCodeScanner::OrderData& pData)
{
    const QStringList texts = pData.func_Texts();
    QLineEdit* const fields[] = {var_LEdit_Manifest, var_LEdit_Order, var_LEdit_Part,    var_LEdit_Type,
                                 var_LEdit_SKU,      var_LEdit_Lenght, var_LEdit_Width,  var_LEdit_Thick,
                                 var_LEdit_Objects,  var_LEdit_ProdPath};
    for (int i = 0; i < 10; ++i)
        fields[i]->setText(texts.at(i));
}

// The view is detached first because the scene it shows belongs to the drawing being deleted.
void Mode_Terminal_CNC::func_ClearDrawing()
{
    var_GView->setScene(nullptr);
    if (var_DxfDrawing)
        var_DxfDrawing->deleteLater();
    var_DxfDrawing = nullptr;
}

// True when either file receiver was still connected, that is, when a transfer was waiting for its
// drawing or its program.
bool Mode_Terminal_CNC::func_DisconnectFileReceivers()
{
    const bool drawing = disconnect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this,
                                    &Mode_Terminal_CNC::slot_FTP_ReceivedFile_DXF);
    const bool program = disconnect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this,
                                    &Mode_Terminal_CNC::slot_FTP_ReceivedFile_PRG);
    return drawing || program;
}

// Runs before the DXF and PRG receivers because it was connected first. It records which waiting
// request the file answers; func_TakeFile then lets just that receiver take it.
void Mode_Terminal_CNC::func_FileArrived(QString& pFileName, QByteArray& pData)
{
    Q_UNUSED(pData)
    var_Requests.func_FileArrived(pFileName, QStringLiteral("CNC terminal"));
}

bool Mode_Terminal_CNC::func_TakeFile(int pKind) { return var_Requests.func_TakeFile(pKind); }

// A new connection answers none of the old requests. The pending transfer is ended and given up
// first, and only then is the list forgotten. With pAccepted false, func_Transfer refuses to ask
// for files until acceptance is set again. The banner appears only if a transfer was actually
// pending.
void Mode_Terminal_CNC::func_ReconnectingServer(bool pAccepted)
{
    const bool pending = func_EndPendingTransfer();
    var_Requests.func_Clear();
    var_Requests.func_SetAccepted(pAccepted);
    if (!pending)
        return;
    var_Error->setText(QStringLiteral("The connection to the server was lost: the code %1 was not transferred").arg(var_TransferCode));
    var_Error->show();
    emit signal_ProgressBar_Stop(var_Module);
}

// Stops the answer timer and gives up every outstanding request, so their late answers come back
// as GIVEN_UP and are dropped. It then removes both file receivers and every connection this
// screen has to both finished signals, the transfer's lambdas included. Returns true if any of
// those connections existed.
bool Mode_Terminal_CNC::func_EndPendingTransfer()
{
    var_AnswerWait->func_Stop();
    // Answers still to come for this transfer are not taken.
    var_Requests.func_GiveUp();
    const bool pending = func_DisconnectFileReceivers();
    const bool dxf = disconnect(this, &Mode_Terminal_CNC::signal_FTP_DxfFinished, this, nullptr);
    const bool prg = disconnect(this, &Mode_Terminal_CNC::signal_FTP_PrgFinished, this, nullptr);
    return pending || dxf || prg;
}

// Resets the screen for the new code while keeping the code visible in the scan field.
void Mode_Terminal_CNC::slot_BarCodeScannerData(QByteArray& pData)
{
    const QString code = QString::fromUtf8(pData.trimmed());
    if (code.isEmpty())
        return;
    var_Error->hide();
    var_ScannedData->clear();
    func_ShowRecord(BarCodeScanner::OrderData());
    var_ScannedData->setText(code);
    func_ClearDrawing();

    BarCodeScanner::OrderData record;
    // Mode 1 transfers nothing; the fields stay empty.
    if (var_Mode != 0) {
        func_ShowRecord(record);
        return;
    }
    // A transfer still waiting for its files ends here: its handlers would
    // otherwise take this scan's files.
    if (func_EndPendingTransfer())
        emit signal_ProgressBar_Stop(var_Module);
    // The slot sets success to false only when a configured machine folder is missing. A code with
    // no matching part leaves success true and the record empty.
    bool success = true;
    emit signal_ExecuteMode(code, record, success);
    if (success) {
        func_ShowRecord(record);
    } else {
        var_ScannedData->clear();
        func_ShowRecord(BarCodeScanner::OrderData());
    }
}

// Splits the code into order and part, then calls the stored procedure with the order, the part
// and the user's name. It reads the rows the procedure left in tmpTable_OrderInfoData, using the
// same query object and therefore the same session, since MySQL temporary tables belong to their
// session. When several rows come back, the last one fills pData. If the connection fails to open,
// a warning box is shown and no banner.
bool Mode_Terminal_CNC::func_LookupScannedPart(const QString& pCode, BarCodeScanner::OrderData& pData)
{
    QString order;
    QString part;
    bool found = false;
    QString failure;
    BarCodeScanner::OrderData::func_SplitCode(pCode, order, part);
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (!database.open()) {
        func_Warning(QStringLiteral("Data From Database"), database.lastError().text());
        return false;
    }
    {
        QSqlQuery query(database);
        bool done = query.prepare(QStringLiteral("CALL %1.proc_Scanner_OrderInfo(:order,:part,:user);")
                                      .arg(database.databaseName()));
        if (done) {
            query.bindValue(QStringLiteral(":order"), order);
            query.bindValue(QStringLiteral(":part"), part);
            query.bindValue(QStringLiteral(":user"), KR_Static::var_UserPersonalName);
            done = query.exec();
        }
        // The rows are read before the connection closes: closing it
        // invalidates the query and its fields.
        if (done)
            done = query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"));
        if (!done)
            failure = query.lastError().text();
        if (done) {
            while (query.next()) {
                found = true;
                // The manifest is kept as dd-MM-yyyy text; func_Transfer parses it back with the
                // same pattern.
                pData.manifest = query.value(QStringLiteral("manifest")).toDate().toString(QStringLiteral("dd-MM-yyyy"));
                pData.order = query.value(QStringLiteral("order")).toString();
                pData.part = query.value(QStringLiteral("part"));
                pData.type = query.value(QStringLiteral("type"));
                pData.sku = query.value(QStringLiteral("sku"));
                pData.lenght = BarCodeScanner::OrderData::func_Length(query.value(QStringLiteral("lenght")));
                pData.width = BarCodeScanner::OrderData::func_Length(query.value(QStringLiteral("width")));
                pData.thick = BarCodeScanner::OrderData::func_Length(query.value(QStringLiteral("thick")));
                pData.objects = query.value(QStringLiteral("objects"));
                pData.full_path = query.value(QStringLiteral("full_path"));
                pData.suspension = func_SuspensionText(pData.order.toString(),
                                                       query.value(QStringLiteral("suspend_status")).toString(),
                                                       query.value(QStringLiteral("suspend_user")).toString(),
                                                       query.value(QStringLiteral("suspend_details")).toString());
            }
        }
    }
    // Closed after the inner block has destroyed the query.
    database.close();
    // The banner tells a code that matched no row apart from a query that failed, by whether the
    // query left error text.
    if (!found) {
        var_Error->setText(failure.isEmpty()
                               ? QStringLiteral("No part found for the code %1").arg(pCode)
                               : QStringLiteral("The code %1 could not be looked up: %2").arg(pCode, failure));
        var_Error->show();
    }
    return found;
}

// An empty or NONE status means the order is not suspended. Otherwise the text is "Order <order>
// is <status>", followed by the non-empty user and details, all joined by " - ". Example: order
// A1, status "on_hold", no user, details "damaged" gives "Order A1 is ON HOLD - damaged".
QString Mode_Terminal_CNC::func_SuspensionText(const QString& pOrder, const QString& pStatus, const QString& pUser,
                                               const QString& pDetails)
{
    const QString status = pStatus.trimmed().toUpper();
    if (status.isEmpty() || status == QLatin1String("NONE"))
        return QString();
    QStringList parts{QStringLiteral("Order %1 is %2").arg(pOrder, QString(status).replace(QLatin1Char('_'), QLatin1Char(' ')))};
    for (const QString& text : {pUser.trimmed(), pDetails.trimmed()}) {
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(" - "));
}

// The caller must have cleared the previous drawing first, because this overwrites var_DxfDrawing.
// Empty data, or data that fails to load as metric DXF, leaves the view without a scene.
void Mode_Terminal_CNC::func_ShowDxfData(QByteArray& pData)
{
    if (pData.isEmpty())
        return;
    var_DxfDrawing = new KR_DxfR12_Tovik();
    if (!var_DxfDrawing->func_LoadDxfData(pData, TQuenlow_NS::METRIC)) {
        var_DxfDrawing->deleteLater();
        var_DxfDrawing = nullptr;
        return;
    }
    var_DxfDrawing->func_SetGraphicsView(var_GView);
    var_GView->setScene(var_DxfDrawing->var_Scene);
    // Fits the drawing's own view rectangle, keeping its proportions. The vertexes are then drawn
    // and hidden.
    var_GView->fitInView(var_DxfDrawing->func_GetViewRect(), Qt::KeepAspectRatio);
    var_DxfDrawing->slot_DrawVertexes();
    var_DxfDrawing->slot_SetVisibleVertexes(false);
}

// Refits the current drawing to the view and redraws its vertexes; does nothing while no drawing
// is shown.
void Mode_Terminal_CNC::on_var_Button_ResizeDXF_clicked()
{
    if (!var_DxfDrawing)
        return;
    var_GView->fitInView(var_DxfDrawing->func_GetViewRect(), Qt::KeepAspectRatio);
    var_DxfDrawing->slot_DrawVertexes();
}

void Mode_Terminal_CNC::slot_FTP_Error(QByteArray& pMsg)
{
    // The error answers the oldest request still outstanding, or the one
    // that asked for the drawing or program it names. One the screen has
    // given up on ends nothing: the pending transfer goes on.
    const QString text = QString::fromUtf8(pMsg);
    const KR_TerminalRequests::Answer answer = var_Requests.func_TakeAnswer(
        KR_TerminalRequests::FILE_CHANNEL, KR_TerminalRequests::func_ErrorFileName(text));
    // An error naming a file no outstanding request asked for is dropped as well.
    // NOTHING_OUTSTANDING and TAKEN both end the screen's state through func_ShowFileError.
    if (answer.var_Outcome == KR_TerminalRequests::GIVEN_UP || answer.var_Outcome == KR_TerminalRequests::NOT_ASKED) {
        qCWarning(logWarning).noquote() << func_EscapeLogText(
            QStringLiteral("CNC terminal: the file error \"%1\" answers an earlier request; dropped.").arg(text));
        return;
    }
    func_ShowFileError(text);
}

// Used for server file errors, failed local copies and refused file names alike. It ends the
// pending transfer and leaves the screen empty apart from the message.
void Mode_Terminal_CNC::func_ShowFileError(const QString& pMsg)
{
    func_EndPendingTransfer();
    var_Error->setText(pMsg);
    var_Error->show();
    var_ScannedData->clear();
    func_ShowRecord(BarCodeScanner::OrderData());
    func_ClearDrawing();
    emit signal_ProgressBar_Stop(var_Module);
}

// Transfer slots ask the server for the program; the copy slots below run the same transfer but
// read the program through func_CopyProgram.
void Mode_Terminal_CNC::slot_ExecuteMode_INTERMAC_Transfer(QString pPrgName, BarCodeScanner::OrderData& pData,
                                                           bool& pSuccess)
{
    func_Transfer(pPrgName, pData, pSuccess, INTERMAC, false);
}

void Mode_Terminal_CNC::slot_ExecuteMode_CMS_Transfer(QString pPrgName, BarCodeScanner::OrderData& pData,
                                                      bool& pSuccess)
{
    func_Transfer(pPrgName, pData, pSuccess, CMS, false);
}

void Mode_Terminal_CNC::slot_ExecuteMode_INTERMAC_Copy(QString pPrgName, BarCodeScanner::OrderData& pData,
                                                       bool& pSuccess)
{
    func_Transfer(pPrgName, pData, pSuccess, INTERMAC, true);
}

void Mode_Terminal_CNC::slot_ExecuteMode_CMS_Copy(QString pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess)
{
    func_Transfer(pPrgName, pData, pSuccess, CMS, true);
}

// The request text goes to KR_FileRequests in-process with the same command the server would
// receive. A file answer is read whole and continues exactly like a received program. A read
// error, or any non-file answer, is shown as a file error; a non-file answer's data is used as the
// error text.
void Mode_Terminal_CNC::func_CopyProgram(const QByteArray& pRequest)
{
    // Found with the server's own rules: names checked, the path kept inside
    // the network folder.
    KR_FileRequests files(KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr));
    const KR_FileRequests::Answer answer = files.func_Execute(TQuenlow_NS::FTP_DOWNLOAD_ORDERPART_PRG, pRequest);
    if (answer.var_Command == CMDs::APP_FTP_FILE && answer.var_File) {
        QString name = QFileInfo(answer.var_File->fileName()).fileName();
        QByteArray bytes = answer.var_File->readAll();
        if (answer.var_File->error() == QFileDevice::NoError) {
            func_ProgramReceived(name, bytes);
            return;
        }
        func_ShowFileError(answer.var_File->errorString());
        return;
    }
    func_ShowFileError(QString::fromUtf8(answer.var_Data));
}

// A folder setting left empty is not checked. A setting naming a missing folder stops the transfer
// before anything is looked up or emptied.
void Mode_Terminal_CNC::func_Transfer(const QString& pPrgName, BarCodeScanner::OrderData& pData, bool& pSuccess,
                                      Brand pBrand, bool pCopy)
{
    const bool intermac = pBrand == INTERMAC;
    const QString prgFolder = func_Setting(QStringLiteral("%1/Prg_Dest").arg(var_Config));
    const QString dxfFolder = func_Setting(QStringLiteral("%1/Dxf_Dest").arg(var_Config));
    const QString jobFolder = intermac ? func_Setting(QStringLiteral("%1/Joblist_Dest").arg(var_Config)) : QString();
    const QString jobFile = intermac ? func_Setting(QStringLiteral("%1/Joblist_Filename").arg(var_Config)) : QString();
    pSuccess = true;

    // Returns true, after warning and clearing pSuccess, only for a non-empty setting that names
    // no folder. The || chain stops at the first refusal, so a single warning is shown.
    const auto refuse = [&](const QString& pFolder, const QString& pTitle, const QString& pText) {
        if (pFolder.isEmpty() || KR_TerminalFiles::func_IsFolder(pFolder))
            return false;
        func_Warning(pTitle, pText);
        pSuccess = false;
        return true;
    };
    if (refuse(prgFolder, QStringLiteral("Program Location Check"), QStringLiteral("Local Program folder doesn't exist"))
        || refuse(dxfFolder, QStringLiteral("DXF Location Check"), QStringLiteral("Local DXF folder doesn't exist"))
        || (intermac
            && refuse(jobFolder, QStringLiteral("JobList Location Check"),
                      QStringLiteral("local JobList folder doesn't exist"))))
        return;

    // Progress steps: 1 part found, 2 folders emptied, 3 drawing received, 4 program received, and
    // 5 job list written (INTERMAC only).
    emit signal_ProgressBar_Start(var_Module, intermac ? 5 : 4);
    // A code that matches no part changes nothing in the machine's folders.
    if (!func_LookupScannedPart(pPrgName, pData)) {
        emit signal_ProgressBar_Stop(var_Module);
        return;
    }
    // The parts of a suspended order are still delivered; the operator is told.
    if (!pData.suspension.isEmpty()) {
        var_Error->setText(pData.suspension);
        var_Error->show();
    }
    emit signal_ProgressBar_SetValue(var_Module, 1);
    // The part is known: the files of the previous part go before anything
    // is asked, so that however the transfer ends the machine never finds an
    // old program (CMS) or an old job list naming one (INTERMAC) beside the
    // new part's files.
    if (intermac) {
        KR_TerminalFiles::func_EmptyFolder(jobFolder);
    } else {
        KR_TerminalFiles::func_EmptyFolder(prgFolder);
        KR_TerminalFiles::func_EmptyFolder(dxfFolder);
    }
    // Kept for the banners of a timeout or a lost connection, which come after this call has
    // returned.
    var_TransferCode = pPrgName;
    emit signal_ProgressBar_SetValue(var_Module, 2);
    // The server would drop the requests unanswered: none is asked for until
    // it has accepted the terminal.
    if (!var_Requests.func_IsAccepted()) {
        var_Error->setText(QStringLiteral("No connection to the server: the code %1 was not transferred").arg(pPrgName));
        var_Error->show();
        emit signal_ProgressBar_Stop(var_Module);
        return;
    }

    // The drawing request is "<manifest as yyyy-MM-dd>|<order>|<part>". A manifest that does not
    // parse leaves its field empty, so order 7, part 3 with no manifest sends "|7|3".
    const QDate manifest = QDate::fromString(pData.manifest.toString(), QStringLiteral("dd-MM-yyyy"));
    const QByteArray request = QStringList{manifest.isValid() ? manifest.toString(QStringLiteral("yyyy-MM-dd")) : QString(),
                                           pData.order.toString(), pData.part.toString()}
                                   .join(QLatin1Char('|'))
                                   .toLocal8Bit();

    // Captured by value, because pPrgName does not outlive this call.
    const QString code = pPrgName;
    // One-shot: it disconnects itself before asking for the program "<config>|<code>". The prefix
    // request matches a program whose name begins with the code, letter case aside. The timer is
    // restarted for this second answer.
    connect(this, &Mode_Terminal_CNC::signal_FTP_DxfFinished, this, [this, code, pCopy]() {
        disconnect(this, &Mode_Terminal_CNC::signal_FTP_DxfFinished, this, nullptr);
        emit signal_ProgressBar_SetValue(var_Module, 3);
        const QByteArray request = QStringLiteral("%1|%2").arg(var_Config, code).toLocal8Bit();
        var_AnswerWait->func_Start();
        if (pCopy) {
            func_CopyProgram(request);
        } else {
            var_Requests.func_Ask(KR_TerminalRequests::FILE_CHANNEL, REQUEST_PROGRAM, code, true);
            emit signal_SendSocketData(TQuenlow_NS::FTP_DOWNLOAD_ORDERPART_PRG, request);
        }
    });
    // The record is copied into the handler because pData does not outlive this call.
    // func_CreateJobList removes the handler; the CMS handler removes itself and finishes at step
    // 4.
    if (intermac) {
        const BarCodeScanner::OrderData record = pData;
        connect(this, &Mode_Terminal_CNC::signal_FTP_PrgFinished, this,
                [this, jobFolder, jobFile, record](QVariantList pCheck) {
                    func_CreateJobList(pCheck, jobFolder, jobFile, record);
                });
    } else {
        connect(this, &Mode_Terminal_CNC::signal_FTP_PrgFinished, this, [this](QVariantList) {
            disconnect(this, &Mode_Terminal_CNC::signal_FTP_PrgFinished, this, nullptr);
            emit signal_ProgressBar_SetValue(var_Module, 4);
            emit signal_ProgressBar_Stop(var_Module);
        });
    }
    // Any receiver left over is removed, so only the DXF receiver takes the next file.
    func_DisconnectFileReceivers();
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_CNC::slot_FTP_ReceivedFile_DXF);
    // The server names the drawing after the order and part it was asked for.
    var_Requests.func_Ask(KR_TerminalRequests::FILE_CHANNEL, REQUEST_DRAWING,
                          QStringLiteral("%1.%2.dxf").arg(pData.order.toString().trimmed(), pData.part.toString().trimmed()));
    var_AnswerWait->func_Start();
    emit signal_SendSocketData(TQuenlow_NS::FTP_DOWNLOAD_ORDERPART_DXF, request);
}

// An empty folder setting stores nothing and reports nothing. A non-empty setting naming a missing
// folder reports that folder through pError, when one is given.
bool Mode_Terminal_CNC::func_StoreFile(const QString& pFolder, const QString& pFileName, const QByteArray& pData,
                                       QString* pError)
{
    // An empty setting names no folder (it would be the program's working folder).
    if (!KR_TerminalFiles::func_IsFolder(pFolder)) {
        if (pError && !pFolder.isEmpty())
            *pError = QStringLiteral("The folder %1 does not exist").arg(pFolder);
        return false;
    }
    return KR_TerminalFiles::func_SaveFile(pFolder, pFileName, pData, pError);
}

// Nothing happens if the transfer has already ended. Otherwise the banner names the wait's own
// text and the code, and the server is reported as not answering.
void Mode_Terminal_CNC::func_AnswerTimedOut()
{
    if (!func_EndPendingTransfer())
        return;
    var_Error->setText(QStringLiteral("%1: the code %2 was not transferred").arg(var_AnswerWait->func_Text(), var_TransferCode));
    var_Error->show();
    emit signal_ProgressBar_Stop(var_Module);
    emit signal_ServerNotAnswering();
}

// A name refused by func_IsPlainName ends the transfer with an error, so that file is never
// stored.
bool Mode_Terminal_CNC::func_AcceptFileName(const QString& pFileName)
{
    if (KR_FileRequests::func_IsPlainName(pFileName))
        return true;
    func_ShowFileError(QStringLiteral("Refused file name %1").arg(pFileName));
    return false;
}

// The PRG receiver is connected before signal_FTP_DxfFinished sends the program request, so the
// program cannot reach this receiver. A drawing that fails to store is still shown, and the
// transfer goes on.
void Mode_Terminal_CNC::slot_FTP_ReceivedFile_DXF(QString& pFileName, QByteArray& pData)
{
    if (!func_TakeFile(REQUEST_DRAWING))
        return;
    if (!func_AcceptFileName(pFileName))
        return;
    func_DisconnectFileReceivers();
    connect(this, &KR_ModeBase::signal_FTP_ReceivedFile, this, &Mode_Terminal_CNC::slot_FTP_ReceivedFile_PRG);
    const QString folder = func_Setting(QStringLiteral("%1/Dxf_Dest").arg(var_Config));
    func_ClearDrawing();
    func_ShowDxfData(pData);
    func_StoreFile(folder, pFileName, pData);
    emit signal_FTP_DxfFinished();
}

// The result is used by index: 0 is the file name, 1 the origin written to the job list ("10" when
// the data contains BATTUTE, otherwise "1"), and 2 whether the data contains -1.#IND.
QVariantList Mode_Terminal_CNC::func_CheckProgram(const QString& pFileName, const QByteArray& pData)
{
    return {pFileName, pData.contains("BATTUTE") ? QStringLiteral("10") : QStringLiteral("1"),
            pData.contains("-1.#IND")};
}

void Mode_Terminal_CNC::slot_FTP_ReceivedFile_PRG(QString& pFileName, QByteArray& pData)
{
    if (!func_TakeFile(REQUEST_PROGRAM))
        return;
    func_ProgramReceived(pFileName, pData);
}

// Shared by the server path and the copy path. A program containing -1.#IND is not stored, but
// signal_FTP_PrgFinished still runs, so the brand's last step can report the error.
void Mode_Terminal_CNC::func_ProgramReceived(QString& pFileName, QByteArray& pData)
{
    if (!func_AcceptFileName(pFileName))
        return;
    func_DisconnectFileReceivers();
    var_AnswerWait->func_Stop();
    const QString folder = func_Setting(QStringLiteral("%1/Prg_Dest").arg(var_Config));
    const QVariantList check = func_CheckProgram(pFileName, pData);
    if (!check.at(2).toBool())
        func_StoreFile(folder, pFileName, pData);
    emit signal_FTP_PrgFinished(check);
}

// Fills the job list template: a check of ("P1.prg", "1", false) with thickness 18 gives
// "P1.prg,1,18,1,0,1\r\n".
QByteArray Mode_Terminal_CNC::func_JobListLine(const QVariantList& pCheck, const BarCodeScanner::OrderData& pData)
{
    QByteArray line("{PRG},{ORIGIN},{THICK},{QTY},0,1\r\n");
    line.replace("{PRG}", pCheck.value(0).toString().toLocal8Bit());
    line.replace("{ORIGIN}", pCheck.value(1).toString().toUtf8());
    line.replace("{THICK}", pData.thick.toString().toUtf8());
    line.replace("{QTY}", "1");
    return line;
}

// An empty job-list folder setting skips the job list, yet the progress still runs to its end.
// Each problem is shown as a warning and the transfer is not undone: a program containing -1.#IND,
// a file name that is not plain, or a store that fails.
void Mode_Terminal_CNC::func_CreateJobList(const QVariantList& pCheck, const QString& pFolder, const QString& pFileName,
                                           const BarCodeScanner::OrderData& pData)
{
    disconnect(this, &Mode_Terminal_CNC::signal_FTP_PrgFinished, this, nullptr);
    emit signal_ProgressBar_SetValue(var_Module, 4);
    if (!pFolder.isEmpty()) {
        if (pCheck.value(2).toBool()) {
            func_Warning(QStringLiteral("Program Error"),
                         QStringLiteral("The program contains error. Wrong parameter (-1.#IND).\n Report the issue to "
                                        "your supervisor!!!"));
        } else {
            QString error;
            // The file name comes from the settings; it still has to name a
            // file inside the job-list folder.
            if (!KR_FileRequests::func_IsPlainName(pFileName))
                error = QStringLiteral("Wrong job list file name %1").arg(pFileName);
            else
                func_StoreFile(pFolder, pFileName, func_JobListLine(pCheck, pData), &error);
            if (!error.isEmpty())
                func_Warning(QStringLiteral("Create JobList file"), error);
        }
    }
    emit signal_ProgressBar_SetValue(var_Module, 5);
    emit signal_ProgressBar_Stop(var_Module);
}
