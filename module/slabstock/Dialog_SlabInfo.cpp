/*
 * Dialog for slab programs: choosing a name in the list reads that slab's size, its extra upstand
 * strips and its parts from the database. It works on a connection of its own, cloned from the
 * main one. Each action opens that connection with func_Open and closes it with func_Close whether
 * it succeeds or fails. Add searches for references that contain the typed text, PDF opens the
 * program's layout in an external viewer, and the label buttons pass rows and slab data on to
 * func_PrintPrgInfoLabels. The destructor stops the viewer and removes the connection.
 */
#include "Dialog_SlabInfo.h"

#include "KR_FileRequests.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Platform.h"
#include "KR_PrgInfoRework_ItemDelegate.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_PrgInfo.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStandardPaths>

namespace
{
// The name under which the constructor clones the main connection and under which the destructor
// removes it.
const QString var_Connection = QStringLiteral("MySQL_TovikQuenlow_SlabInfo");
// Puts the database name in place of %1, so "FROM %1.`view_nestedslabs`" becomes that name
// followed by ".`view_nestedslabs`".
QString sql(const char* pText) { return QString::fromLatin1(pText).arg(TQuenlow_NS::var_DatabaseName); }

} // namespace

Dialog_SlabInfo::Dialog_SlabInfo(QWidget* pParent, QStringList pPrograms)
    : QDialog(pParent)
{
    var_PrgInfoModel = TQuenlow_NS::func_CreatePrgInfoModel(this);
    // Cloning only registers the connection; it is opened for each query by func_Open.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_Connection);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setupUi(this);

    const QString viewer = TQuenlow_NS::func_PdfViewerProgram();
    var_ReworkDelegate = new KR_PrgInfoRework_ItemDelegate(this);

    var_TableView_Parts->setModel(var_PrgInfoModel);
    var_TableView_Parts->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This call comes after the default mode is set, so the fill column stretches while all other
    // columns fit their contents.
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(TQuenlow_NS::PRGINFO_COL_FILL, QHeaderView::Stretch);
    var_TableView_Parts->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    var_TableView_Parts->setItemDelegateForColumn(TQuenlow_NS::PRGINFO_COL_ROOT, var_ReworkDelegate);

    // When no viewer program is configured, no process is created and the PDF button stays
    // disabled.
    if (!viewer.isEmpty()) {
        var_PdfViewer = new QProcess(this);
        var_PdfViewer->setProgram(viewer);
    }
    var_Button_PDF->setEnabled(!var_PdfViewer.isNull());

    var_List->addItems(pPrograms);
    // The signal is connected before row 0 is selected, so the first program's data is loaded
    // while the dialog is built; with an empty list nothing is loaded.
    connect(var_List, &QListWidget::currentRowChanged, this, &Dialog_SlabInfo::slot_List_CurrentRowChanged);
    if (var_List->count() > 0) {
        var_List->setFocus();
        var_List->setCurrentRow(0);
    }
}

Dialog_SlabInfo::~Dialog_SlabInfo()
{
    // Rows are emptied and the model and delegate are taken off the view before they are deleted,
    // so the view never points at deleted objects.
    var_PrgInfoModel->removeRows(0, var_PrgInfoModel->rowCount());
    var_TableView_Parts->setModel(nullptr);
    var_TableView_Parts->setItemDelegateForColumn(TQuenlow_NS::PRGINFO_COL_ROOT, nullptr);
    delete var_PrgInfoModel;
    delete var_ReworkDelegate;
    if (var_PdfViewer) {
        // A running viewer is closed and given up to 30 seconds (the argument is in milliseconds)
        // to finish before its process object is deleted.
        if (var_PdfViewer->state() != QProcess::NotRunning) {
            var_PdfViewer->close();
            var_PdfViewer->waitForFinished(30000);
        }
        delete var_PdfViewer;
    }
    if (QSqlDatabase::contains(var_Connection)) {
        {
            QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_Connection);
    }
}

void Dialog_SlabInfo::func_Warning(const QString& pText) { KR_MessageBox::func_Warning(this, windowTitle(), pText); }

bool Dialog_SlabInfo::func_Open()
{
    // Passing false returns the handle without opening it; func_OpenDatabase opens it and fills
    // error on failure, and that text is shown to the user.
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    QSqlError error;
    if (KR_Static::func_OpenDatabase(database, &error))
        return true;
    func_Warning(error.text());
    return false;
}

void Dialog_SlabInfo::func_Close()
{
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (database.isOpen())
        database.close();
}

// Escapes the LIKE wildcards and the escape character itself with '!' and wraps the result in '%';
// for example "A_1%" becomes "%A!_1!%%", which matches ESCAPE '!' in the query.
QString Dialog_SlabInfo::func_ContainsPattern(const QString& pText)
{
    QString escaped;
    for (const QChar c : pText) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void Dialog_SlabInfo::on_var_Button_Add_clicked()
{
    // The input dialog is window modal and deletes itself on close; the name arrives through
    // textValueSelected only when the user accepts it.
    auto* input = new QInputDialog(this);
    input->setAttribute(Qt::WA_DeleteOnClose);
    input->setWindowTitle(QStringLiteral("Add Program"));
    input->setLabelText(QStringLiteral("Program Name:"));
    input->setWindowModality(Qt::WindowModal);
    connect(input, &QInputDialog::textValueSelected, this, &Dialog_SlabInfo::slot_AddProgramName);
    input->open();
}

void Dialog_SlabInfo::slot_AddProgramName(QString pPrgName)
{
    // Empty or whitespace-only names are ignored before any connection is opened.
    const QString text = pPrgName.trimmed();
    if (text.isEmpty())
        return;
    if (!func_Open())
        return;
    // Every reference is read before the first is added: each addition loads
    // its program on this same connection.
    QStringList references;
    {
        QSqlQuery query(QSqlDatabase::database(var_Connection, false));
        bool done = query.prepare(
            sql("SELECT `reference` FROM %1.`view_nestedslabs` WHERE `reference` LIKE :pattern ESCAPE '!';"));
        if (done) {
            query.bindValue(QStringLiteral(":pattern"), func_ContainsPattern(text));
            done = query.exec();
        }
        if (!done) {
            // The error text is taken before finish and close, which could otherwise change what
            // lastError reports.
            const QString error = query.lastError().text();
            query.finish();
            func_Close();
            func_Warning(error);
            var_List->setFocus();
            return;
        }
        while (query.next())
            references << query.value(0).toString();
    }
    func_Close();

    const qsizetype found = references.size();
    bool add = true;
    // With no match the user is told so and nothing is added; 1 to 10 matches are added without a
    // question; 11 or more need a Yes, so with 12 matches a No adds nothing.
    if (found == 0) {
        KR_MessageBox::func_Information(this, QStringLiteral("Slab Info"), QStringLiteral("Found no slabs."));
        add = false;
    } else if (found > 10) {
        add = KR_MessageBox::func_Question(
                  this, QStringLiteral("Slab Info"),
                  QStringLiteral("Found more then %1 slabs.\nDo you want to load all of them?").arg(found),
                  QMessageBox::Yes | QMessageBox::No)
              == QMessageBox::Yes;
    }
    if (add) {
        for (const QString& reference : std::as_const(references)) {
            // Names are upper-cased and are not checked against the list. The list is sorted again
            // after each addition and the new item is made current, which loads that program's
            // data.
            auto* item = new QListWidgetItem(reference.toUpper());
            var_List->addItem(item);
            var_List->sortItems(Qt::AscendingOrder);
            var_List->setCurrentItem(item);
        }
    }
    func_Close();
    var_List->setFocus();
}

void Dialog_SlabInfo::on_var_Button_Remove_clicked()
{
    const QList<QListWidgetItem*> selected = var_List->selectedItems();
    for (QListWidgetItem* item : selected) {
        // Deleting a QListWidgetItem also takes it out of the list.
        var_List->removeItemWidget(item);
        delete item;
    }
    var_List->setFocus();
}

void Dialog_SlabInfo::slot_List_CurrentRowChanged(int pCRow)
{
    const QListWidgetItem* item = var_List->item(pCRow);
    const QString name = item ? item->text() : QString();
    const QString sku = TQuenlow_NS::func_GetSkuFromName(name);

    // Every slab field and edit box is cleared first, so an empty name, a failed open or a failed
    // query leaves the dialog blank.
    var_SlabLenght = 0.0;
    var_SlabWidth = 0.0;
    var_SlabThickness = 0.0;
    var_SlabSku.clear();
    var_ExtraUpstands.clear();
    var_PrgInfoModel->removeRows(0, var_PrgInfoModel->rowCount());
    var_LineEdit_Slab_Lenght->clear();
    var_LineEdit_Slab_Width->clear();
    var_LineEdit_Slab_Thickness->clear();
    var_LineEdit_ExtraUpstands_Qty->clear();
    if (name.isEmpty())
        return;
    if (!func_Open())
        return;

    {
        QSqlQuery query(QSqlDatabase::database(var_Connection, false));
        const auto fail = [&]() {
            const QString error = query.lastError().text();
            query.finish();
            func_Close();
            func_Warning(error);
        };
        // The procedure fills temporary tables that exist only on this connection, so they are
        // read with the same query before func_Close.
        if (!query.prepare(sql("CALL %1.proc_Statistic_ProgramInfo(:program_id);"))) {
            fail();
            return;
        }
        query.bindValue(QStringLiteral(":program_id"), name);
        // The second exec runs only if the procedure call succeeded, because of short-circuit
        // evaluation.
        if (!query.exec() || !query.exec(sql("SELECT * FROM %1.`tmpTable_SlabsInfo`;"))) {
            fail();
            return;
        }
        TQuenlow_NS::PrgInfoSlab slab;
        // The slab values and the SKU are set only when a slab row is read; otherwise they stay at
        // zero or empty and the parts below are loaded with thickness 0.
        if (TQuenlow_NS::func_ReadPrgInfoSlab(query, slab)) {
            var_SlabLenght = slab.var_Lenght;
            var_SlabWidth = slab.var_Width;
            var_SlabThickness = slab.var_Thickness;
            var_ExtraUpstands = slab.var_Strips;
            var_SlabSku = sku;
            const double precision = TQuenlow_NS::var_PrecisionSlabStock;
            var_LineEdit_Slab_Lenght->setText(TQuenlow_NS::func_NumberToText(var_SlabLenght, precision));
            var_LineEdit_Slab_Width->setText(TQuenlow_NS::func_NumberToText(var_SlabWidth, precision));
            var_LineEdit_Slab_Thickness->setText(TQuenlow_NS::func_NumberToText(var_SlabThickness, precision));
            var_LineEdit_ExtraUpstands_Qty->setText(QStringLiteral("%1 strips").arg(var_ExtraUpstands.size()));
        }
        if (!query.exec(sql("SELECT * FROM %1.`tmp_Table_Summary`;"))) {
            fail();
            return;
        }
        TQuenlow_NS::func_LoadPrgInfoParts(query, var_PrgInfoModel, var_SlabThickness);
    }
    func_Close();
    var_TableView_Parts->resizeColumnsToContents();
    var_TableView_Parts->resizeRowsToContents();
    var_TableView_Parts->horizontalHeader()->setSectionResizeMode(TQuenlow_NS::PRGINFO_COL_FILL, QHeaderView::Stretch);
}

void Dialog_SlabInfo::on_var_Button_PDF_clicked()
{
    // The layouts folder is read from the settings at each click and trimmed.
    const QString folder =
        KR_ModuleSettings::func_IniValue(QStringLiteral("NETWORK/Folder/Layouts")).toString().trimmed();
    const QListWidgetItem* current = var_List->currentItem();
    const QString program = current ? current->text() : QString();
    if (program.isEmpty() || !var_PdfViewer)
        return;
    // The program name becomes a file name: only a plain name, and the file
    // must lie inside the layouts folder.
    const QString path = QStringLiteral("%1/%2.pdf").arg(folder, program);
    // For program "A12" the path is "<folder>/A12.pdf". A name that is not plain, a missing file
    // or a path outside the folder all give the same "doesn't exist" message.
    if (!KR_FileRequests::func_IsPlainName(program) || !QFileInfo(path).isFile()
        || !KR_FileRequests::func_IsInside(path, folder)) {
        KR_MessageBox::func_Information(this, QStringLiteral("Slab Layout PDF"),
                                        QStringLiteral("File %1.pdf doesn't exist").arg(program));
        return;
    }
    // The single viewer process is reused, so a viewer still showing an earlier layout is closed
    // first.
    if (var_PdfViewer->state() != QProcess::NotRunning) {
        var_PdfViewer->close();
        var_PdfViewer->waitForFinished(30000);
    }
    TQuenlow_NS::func_StartViewer(this, var_PdfViewer, path, QStringLiteral("Opening Cutting Layout"));
}

void Dialog_SlabInfo::on_var_Button_PrintLabels_All_clicked()
{
    // Nothing is printed when there are neither parts nor strips; otherwise every row's root
    // column index is passed, with the strip labels included.
    if (var_PrgInfoModel->rowCount() == 0 && var_ExtraUpstands.isEmpty())
        return;
    QModelIndexList indexes;
    for (int row = 0; row < var_PrgInfoModel->rowCount(); ++row)
        indexes << var_PrgInfoModel->index(row, TQuenlow_NS::PRGINFO_COL_ROOT);
    func_PrintLabels(indexes, true);
}

void Dialog_SlabInfo::on_var_Button_PrintLabels_Selected_clicked()
{
    // selectedRows returns only rows in which every column is selected; the strip labels are left
    // out.
    const QModelIndexList indexes = var_TableView_Parts->selectionModel()->selectedRows(TQuenlow_NS::PRGINFO_COL_ROOT);
    if (indexes.isEmpty())
        return;
    func_PrintLabels(indexes, false);
}

void Dialog_SlabInfo::on_var_Button_PrintLabels_Upstands_clicked()
{
    if (var_ExtraUpstands.isEmpty())
        return;
    // An empty index list with the strip flag set prints only the extra upstand labels.
    func_PrintLabels({}, true);
}

void Dialog_SlabInfo::func_PrintLabels(QModelIndexList pIndexes, bool pStockUpstands)
{
    // Uses the SKU, thickness and strips of the program last loaded, which are empty or zero when
    // its slab row was not read.
    TQuenlow_NS::func_PrintPrgInfoLabels(this, pIndexes, pStockUpstands, var_SlabSku, var_SlabThickness,
                                         var_ExtraUpstands);
}
