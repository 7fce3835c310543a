/*
 * Shows a project download as it runs: the manifest date and a status at the top, then four
 * columns (successful, already present, without files, with error), each with a counter, a
 * copy-to-clipboard button and a list of names, and a progress bar below. setupUi builds the form
 * in code. The download's thread drives it through the slots: slot_CopyStarted sets the total,
 * slot_Progress files each name, and slot_ThreadStarted and slot_ThreadFinished decide whether the
 * window may close. The dialog deletes itself once closed.
 */
#include "Dialog_DownloadProjects_Info.h"

#include "TQuenlow_NS.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace
{
QLineEdit* counter(QWidget* pParent, const QString& pName)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(pName);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMaximumWidth(50);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// One string per row in list order, for func_CopyToClipboard; an empty list gives an empty list.
QStringList texts(const QListWidget* pList)
{
    QStringList rows;
    for (int row = 0; row < pList->count(); ++row)
        rows.append(pList->item(row)->text());
    return rows;
}
} // namespace

void Ui_Dialog_DownloadProjects_Info::setupUi(QDialog* pDialog)
{
    // A name set before setupUi is kept.
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_DownloadProjects_Info"));
    pDialog->resize(800, 400);
    pDialog->setMinimumSize(800, 400);
    // The height can grow to 700, but the width stays fixed at 800.
    pDialog->setMaximumSize(800, 700);
    auto* main = new QVBoxLayout(pDialog);

    frame = new QFrame(pDialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* top = new QHBoxLayout(frame);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(new QLabel(QStringLiteral("Manifest:"), frame));
    var_Manifest = new QLineEdit(frame);
    var_Manifest->setObjectName(QStringLiteral("var_Manifest"));
    var_Manifest->setReadOnly(true);
    var_Manifest->setAlignment(Qt::AlignCenter);
    var_Manifest->setFocusPolicy(Qt::NoFocus);
    top->addWidget(var_Manifest);
    top->addStretch(1);
    var_LEdit_Status = new QLineEdit(frame);
    var_LEdit_Status->setObjectName(QStringLiteral("var_LEdit_Status"));
    var_LEdit_Status->setAlignment(Qt::AlignCenter);
    var_LEdit_Status->setFocusPolicy(Qt::NoFocus);
    top->addWidget(var_LEdit_Status);
    main->addWidget(frame);

    struct Column
    {
        const char* icon;
        const char* caption;
        const char* count;
        const char* button;
        const char* list;
        QLineEdit** countEdit;
        QPushButton** buttonPtr;
        QListWidget** listPtr;
    };
    // Walked once below; the last three fields of each entry point at the members to fill. Object
    // names must stay as they are: connectSlotsByName wires the on_var_Button_..._clicked slots by
    // them, and renaming a button unhooks its copy slot.
    const Column columns[] = {
        {":/Icons/Check/Check_16x16.png", "SUCCESSFULLY:", "var_Count_Success", "var_Button_CopyOK",
         "var_ListWidget_Success", &var_Count_Success, &var_Button_CopyOK, &var_ListWidget_Success},
        {":/Icons/Flag/GreenRect_16x16.png", "ALREADY HAVE:", "var_Count_AlreadyHave", "var_Button_CopyHave",
         "var_ListWidget_AlreadyHave", &var_Count_AlreadyHave, &var_Button_CopyHave, &var_ListWidget_AlreadyHave},
        {":/Icons/Cancel/Cancel_16x16.png", "NO FILES:", "var_Count_NoFiles", "var_Button_CopyNoFiles",
         "var_ListWidget_NoFiles", &var_Count_NoFiles, &var_Button_CopyNoFiles, &var_ListWidget_NoFiles},
        {":/Icons/Warning/Warning_16x16.png", "WITH ERROR", "var_Count_Error", "var_Button_CopyError",
         "var_ListWidget_Error", &var_Count_Error, &var_Button_CopyError, &var_ListWidget_Error},
    };
    auto* lists = new QHBoxLayout();
    for (const Column& column : columns) {
        auto* box = new QVBoxLayout();
        auto* header = new QHBoxLayout();
        auto* icon = new QLabel(pDialog);
        icon->setPixmap(QIcon(QString::fromLatin1(column.icon)).pixmap(16, 16));
        header->addWidget(icon);
        header->addWidget(new QLabel(QString::fromLatin1(column.caption), pDialog));
        *column.countEdit = counter(pDialog, QString::fromLatin1(column.count));
        header->addWidget(*column.countEdit);
        auto* button = new QPushButton(pDialog);
        button->setObjectName(QString::fromLatin1(column.button));
        button->setIcon(QIcon(QStringLiteral(":/Icons/Copy/Copy_16x16.png")));
        button->setToolTip(QStringLiteral("Copy the list to clipboard"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        // Not auto-default, so pressing Enter in the dialog does not press a copy button.
        button->setAutoDefault(false);
        button->setDefault(false);
        *column.buttonPtr = button;
        header->addWidget(button);
        box->addLayout(header);
        auto* list = new QListWidget(pDialog);
        list->setObjectName(QString::fromLatin1(column.list));
        list->setAlternatingRowColors(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setIconSize(QSize(14, 14));
        list->setUniformItemSizes(true);
        *column.listPtr = list;
        box->addWidget(list);
        lists->addLayout(box);
    }
    main->addLayout(lists);

    var_ProgressBar = new QProgressBar(pDialog);
    var_ProgressBar->setObjectName(QStringLiteral("var_ProgressBar"));
    var_ProgressBar->setAlignment(Qt::AlignCenter);
    // A maximum of 0 shows a busy bar until slot_CopyStarted sets the real range.
    var_ProgressBar->setMaximum(0);
    var_ProgressBar->setValue(-1);
    main->addWidget(var_ProgressBar);

    retranslateUi(pDialog);
    // Runs after every widget has its object name, since the connections are made by those names.
    QMetaObject::connectSlotsByName(pDialog);
}

void Ui_Dialog_DownloadProjects_Info::retranslateUi(QDialog* pDialog)
{
    pDialog->setWindowTitle(QStringLiteral("DOWNLOADING PROJECTS"));
}

Dialog_DownloadProjects_Info::Dialog_DownloadProjects_Info(QWidget* parent) : QDialog(parent), var_CanClose(true)
{
    // Closing deletes the dialog, so no pointer to it may be used once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
}

Dialog_DownloadProjects_Info::~Dialog_DownloadProjects_Info() = default;

void Dialog_DownloadProjects_Info::slot_ThreadStarted() { var_CanClose = false; }

void Dialog_DownloadProjects_Info::slot_ThreadFinished() { var_CanClose = true; }

void Dialog_DownloadProjects_Info::slot_CopyStarted(int pQty, QDate pManifest)
{
    // An invalid date shows 00-00-0000 rather than an empty field.
    var_Manifest->setText(pManifest.isValid() ? pManifest.toString(QStringLiteral("dd-MM-yyyy"))
                                              : QStringLiteral("00-00-0000"));
    // The bar advances one step per slot_Progress call, so pQty should equal the number of files
    // reported; a pQty of 0 keeps the bar busy.
    var_ProgressBar->setRange(0, pQty);
    var_ProgressBar->setValue(0);
    var_LEdit_Status->setText(QStringLiteral("In Progress..."));
}

void Dialog_DownloadProjects_Info::slot_CopyFinished() { var_LEdit_Status->setText(QStringLiteral("Finished")); }

void Dialog_DownloadProjects_Info::slot_Progress(KR_Thread_DownloadProjects::CopyStatus pCopyStatus,
                                                 QString pFileName)
{
    // The error column is the default, so any status other than the three named below is listed as
    // an error.
    QListWidget* list = var_ListWidget_Error;
    QLineEdit* count = var_Count_Error;
    switch (pCopyStatus) {
    case KR_Thread_DownloadProjects::CS_OK:
        list = var_ListWidget_Success;
        count = var_Count_Success;
        break;
    case KR_Thread_DownloadProjects::CS_HAVE:
        list = var_ListWidget_AlreadyHave;
        count = var_Count_AlreadyHave;
        break;
    case KR_Thread_DownloadProjects::CS_NOFILES:
        list = var_ListWidget_NoFiles;
        count = var_Count_NoFiles;
        break;
    default: break;
    }
    list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Icons/Folder/Folder_16x16.png")), pFileName));
    // The counter shows the list's row count after the add; the third name filed in a column gives
    // 3.
    count->setText(QStringLiteral("%1").arg(list->count()));
    // Starting from the 0 set in slot_CopyStarted, with pQty 10 the tenth call fills the bar.
    var_ProgressBar->setValue(var_ProgressBar->value() + 1);
}

void Dialog_DownloadProjects_Info::on_var_Button_CopyOK_clicked()
{
    TQuenlow_NS::func_CopyToClipboard(texts(var_ListWidget_Success));
}

void Dialog_DownloadProjects_Info::on_var_Button_CopyHave_clicked()
{
    TQuenlow_NS::func_CopyToClipboard(texts(var_ListWidget_AlreadyHave));
}

void Dialog_DownloadProjects_Info::on_var_Button_CopyNoFiles_clicked()
{
    TQuenlow_NS::func_CopyToClipboard(texts(var_ListWidget_NoFiles));
}

void Dialog_DownloadProjects_Info::on_var_Button_CopyError_clicked()
{
    TQuenlow_NS::func_CopyToClipboard(texts(var_ListWidget_Error));
}

void Dialog_DownloadProjects_Info::closeEvent(QCloseEvent* event)
{
    // Ignored between slot_ThreadStarted and slot_ThreadFinished, so the self-deleting window and
    // its lists stay alive while the thread runs.
    if (var_CanClose)
        event->accept();
    else
        event->ignore();
}
