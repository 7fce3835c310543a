/*
 * Lets the user pick standing nested slabs and cancel them through the server. The constructor
 * clones the module's database connection under a name of its own; func_LoadSlabs reads through it
 * and the destructor closes and removes it. Cancelling emits the chosen references and starts the
 * answer wait. slot_AnswerFromServer then fills the result table from up to three kinds of
 * answers, sets one bit per kind in var_AnswersReceived and steps the progress bar until all three
 * bits are set. Renesting merges the parts of the checked cancelled slabs, closes the dialog and
 * emits them.
 */
#include "Dialog_CancelSlabs.h"

#include "KR_AnswerWait.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace
{
// Bit positions in var_AnswersReceived, one per kind of answer awaited. The array is built with
// size 3 to match them.
enum AnswerBit
{
    BIT_OK = 0,
    BIT_OK_PARTS = 1,
    BIT_ERROR = 2
};
} // namespace

// var_AnswersReceived starts with three cleared bits. The slabs model has one column (reference)
// and the result model two (reference, detail); both are parented to the dialog.
Dialog_CancelSlabs::Dialog_CancelSlabs(QWidget* parent)
    : QDialog(parent), var_AnswersReceived(3), var_Model_Slabs(new QStandardItemModel(0, 1, this)),
      var_Model_Result(new QStandardItemModel(0, 2, this))
{
    // A clone of its own keeps this dialog's open and close calls off the shared connection. The
    // name from func_ConnectionName is the one the destructor removes.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), func_ConnectionName());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
    setupUi(this);
    var_StackedWidget->setCurrentWidget(var_Page_First);
    var_ProgressBar->hide();
    // The range is 0 to 3, one step per kind of answer, so the bar is full once all three answers
    // have arrived.
    var_ProgressBar->setRange(0, 3);
    var_ProgressBar->setValue(0);

    var_Model_Slabs->setHorizontalHeaderLabels({QStringLiteral("Slab ID")});
    var_TableView_First->setModel(var_Model_Slabs);
    var_TableView_First->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    var_Model_Result->setHorizontalHeaderLabels({QStringLiteral("Slab ID"), QStringLiteral("Detail")});
    var_TableView_Second->setModel(var_Model_Result);
    var_TableView_Second->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    var_TableView_Second->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    // The wait object is a child of the dialog. When it times out, func_NoAnswer frees the dialog
    // and tells the user.
    var_AnswerWait = new KR_AnswerWait(this);
    connect(var_AnswerWait, &KR_AnswerWait::signal_TimedOut, this, &Dialog_CancelSlabs::func_NoAnswer);
}

Dialog_CancelSlabs::~Dialog_CancelSlabs()
{
    // The handle lives in an inner scope so it is destroyed before removeDatabase. Qt warns and
    // keeps the connection if a QSqlDatabase copy still exists at removal.
    if (QSqlDatabase::contains(func_ConnectionName())) {
        {
            QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(func_ConnectionName());
    }
}

QString Dialog_CancelSlabs::func_ConnectionName() { return QStringLiteral("MySQL_TovikQuenlow_CancelSlabs"); }

void Dialog_CancelSlabs::func_LoadSlabs()
{
    // false fetches the connection without opening it. Opening is left to
    // KR_Static::func_OpenDatabase so that its error text can be shown.
    QSqlDatabase db = QSqlDatabase::database(func_ConnectionName(), false);
    QString error;
    bool loaded = false;
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(db, &openError)) {
        error = openError.text();
    } else {
        QSqlQuery query(db);
        // Only the module's schema name is filled in; the statement has no outside value.
        if (query.prepare(QStringLiteral("SELECT `reference` FROM %1.view_nestedslabs_standing")
                              .arg(TQuenlow_NS::var_DatabaseName))
            && query.exec()) {
            loaded = true;
            // The table is emptied only after the query has run, so a failed refresh keeps the
            // slabs that were listed before.
            var_Model_Slabs->removeRows(0, var_Model_Slabs->rowCount());
            while (query.next()) {
                auto* item = new QStandardItem(query.value(QStringLiteral("reference")).toString());
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
                var_Model_Slabs->appendRow(item);
            }
        } else {
            error = query.lastError().text();
        }
    }
    // error holds either the open error or the query error. On either failure the buttons keep
    // their earlier state.
    if (!loaded) {
        KR_MessageBox::func_Warning(this, QStringLiteral("Cancel Slabs"), error);
        db.close();
        return;
    }
    var_TableView_First->resizeRowsToContents();
    // With no standing slabs, Select all, Unselect all and Cancel are disabled, so an empty
    // request cannot start.
    const bool rows = var_Model_Slabs->rowCount() > 0;
    var_Button_SelectAll_First->setEnabled(rows);
    var_Button_UnselectAll_First->setEnabled(rows);
    var_Button_CancelSlabs->setEnabled(rows);
}

void Dialog_CancelSlabs::func_CheckAll(QStandardItemModel* pModel, bool pChecked)
{
    // Rows whose first-column item is missing or not checkable are skipped. In the result table,
    // error rows are not checkable, so Select all never marks them.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        QStandardItem* item = pModel->item(row, 0);
        if (item && item->isCheckable())
            item->setCheckState(pChecked ? Qt::Checked : Qt::Unchecked);
    }
}

void Dialog_CancelSlabs::on_var_Button_SelectAll_First_clicked() { func_CheckAll(var_Model_Slabs, true); }
void Dialog_CancelSlabs::on_var_Button_UnselectAll_First_clicked() { func_CheckAll(var_Model_Slabs, false); }
void Dialog_CancelSlabs::on_var_Button_Refresh_clicked() { func_LoadSlabs(); }
void Dialog_CancelSlabs::on_var_Button_SelectAll_Second_clicked() { func_CheckAll(var_Model_Result, true); }
void Dialog_CancelSlabs::on_var_Button_UnselectAll_Second_clicked() { func_CheckAll(var_Model_Result, false); }

void Dialog_CancelSlabs::on_var_Button_CancelSlabs_clicked()
{
    // The pages stay disabled until func_EndWait runs, or until it turns out that nothing was
    // chosen.
    var_StackedWidget->setEnabled(false);
    QStringList slabs;
    // From the bottom up: unchecked rows leave the table, checked ones are sent.
    for (int row = var_Model_Slabs->rowCount() - 1; row >= 0; --row) {
        QStandardItem* item = var_Model_Slabs->item(row, 0);
        if (item->checkState() == Qt::Checked)
            slabs.append(item->text());
        else
            var_Model_Slabs->removeRow(row);
    }
    // Nothing was checked, so every row was just removed and the first table is now empty. The
    // dialog is enabled again and nothing is sent.
    if (slabs.isEmpty()) {
        var_StackedWidget->setEnabled(true);
        return;
    }
    var_ProgressBar->setValue(0);
    var_ProgressBar->show();
    var_StackedWidget->setCurrentWidget(var_Page_Second);
    var_AnswerWait->func_Start();
    emit signal_SlabsSelected(slabs);
}

// Called when all answers are in and on timeout. The bar goes back to 0 so that it starts empty
// next time.
void Dialog_CancelSlabs::func_EndWait()
{
    var_AnswerWait->func_Stop();
    var_ProgressBar->hide();
    var_ProgressBar->setValue(0);
    var_StackedWidget->setEnabled(true);
}

// On timeout the dialog is made usable again before the user is told.
void Dialog_CancelSlabs::func_NoAnswer()
{
    func_EndWait();
    var_AnswerWait->func_TellNoAnswer(this, QStringLiteral("Cancelling Slabs"));
}

// pData lists slab references separated by '|'. Empty pieces are dropped, so "A||B|" gives [A, B].
void Dialog_CancelSlabs::slot_AnswerFromServer(int pCommand, QByteArray pData)
{
    QStringList pieces;
    for (const QByteArray& piece : pData.split('|')) {
        if (!piece.isEmpty())
            pieces.append(QString::fromUtf8(piece));
    }
    // Adds one row per piece: the reference with an icon, plus a fixed detail text. Only rows for
    // cancelled slabs are checkable, so only they can be picked for renesting.
    const auto appendRows = [this, &pieces](const char* pIcon, bool pCheckable, const QString& pDetail) {
        const QIcon icon{QString::fromLatin1(pIcon)};
        for (const QString& slab : std::as_const(pieces)) {
            auto* item = new QStandardItem(icon, slab);
            item->setCheckable(pCheckable);
            if (pCheckable)
                item->setCheckState(Qt::Unchecked);
            var_Model_Result->appendRow(QList<QStandardItem*>{item, new QStandardItem(pDetail)});
        }
    };

    // The bare command refuses the whole request. The wait ends at once and the raw payload is
    // shown as the message. It returns before the bits and the bar are touched.
    switch (pCommand) {
    case TQuenlow_NS::NESTING_CANCELSLABS:
        func_EndWait();
        KR_MessageBox::func_Warning(this, QStringLiteral("Cancelling Slabs"), QString::fromUtf8(pData));
        return;
    case TQuenlow_NS::NESTING_CANCELSLABS_OK:
        // The summary counts are overwritten, not added up, so a repeated answer of the same kind
        // shows only its own count.
        var_AnswersReceived.setBit(BIT_OK);
        var_Summary_Success->setText(QString::number(pieces.size()));
        appendRows(":/Icons/Check/Check_16x16.png", true, QStringLiteral("Successfully cancelled"));
        break;
    case TQuenlow_NS::NESTING_CANCELSLABS_ERROR:
        var_AnswersReceived.setBit(BIT_ERROR);
        var_Summary_Error->setText(QString::number(pieces.size()));
        appendRows(":/Icons/Delete/Delete_16x16.png", false, QStringLiteral("Error"));
        break;
    case TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS:
        var_AnswersReceived.setBit(BIT_OK_PARTS);
        // This answer adds no rows. Its payload fills var_CancelledParts, which decides whether
        // Renesting is enabled.
        TQuenlow_NS::func_ParseCancelledParts(pData, &var_CancelledParts);
        break;
    default:
        break;
    }
    if (pCommand == TQuenlow_NS::NESTING_CANCELSLABS_OK || pCommand == TQuenlow_NS::NESTING_CANCELSLABS_ERROR
        || pCommand == TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS) {
        var_TableView_Second->resizeColumnsToContents();
        var_TableView_Second->resizeRowsToContents();
        const bool rows = var_Model_Result->rowCount() > 0;
        var_Button_SelectAll_Second->setEnabled(rows);
        var_Button_UnselectAll_Second->setEnabled(rows);
        var_Button_Renesting->setEnabled(!var_CancelledParts.isEmpty());
        // The next answer gets the full time again; late ones are shown as they come.
        var_AnswerWait->func_Start();
    }
    // Every command that gets here steps the bar, including unknown ones from the default branch.
    // The wait ends only when all three bits are set: after OK, ERROR and OK_PARTS the bits are
    // 111, and count(true) equals 3. A repeated answer moves the bar but adds no bit.
    var_ProgressBar->setValue(var_ProgressBar->value() + 1);
    if (var_AnswersReceived.count(true) == var_AnswersReceived.size())
        func_EndWait();
}

void Dialog_CancelSlabs::on_var_Button_Renesting_clicked()
{
    // Merges the parts of each checked cancelled slab into one date → order → parts map. A part
    // listed by two slabs under the same date and order appears once.
    Nesting::KR_MAP_MANIFESTS result;
    for (int row = 0; row < var_Model_Result->rowCount(); ++row) {
        const QStandardItem* item = var_Model_Result->item(row, 0);
        // Error rows are not checkable and are skipped.
        if (!item->isCheckable() || item->checkState() != Qt::Checked)
            continue;
        // A slab with no parsed parts gives an empty map and adds nothing.
        const Nesting::KR_MAP_MANIFESTS slab = var_CancelledParts.value(item->text());
        for (auto date = slab.cbegin(); date != slab.cend(); ++date) {
            for (auto order = date.value().cbegin(); order != date.value().cend(); ++order) {
                // operator[] creates the date and order entries the first time they are used, and
                // returns a reference into the result.
                QStringList& parts = result[date.key()][order.key()];
                for (const QString& part : order.value()) {
                    if (!parts.contains(part))
                        parts.append(part);
                }
            }
        }
    }
    // Nothing checked, or only slabs without parts: the dialog stays open.
    if (result.isEmpty()) {
        KR_MessageBox::func_Information(this, QStringLiteral("Renesting Orders"), QStringLiteral("Nothing Selected"));
        return;
    }
    // With WA_DeleteOnClose, close() only schedules deletion, so the dialog still exists for the
    // emit that follows. true is passed as pToLoad.
    close();
    emit signal_RenestOrders(result, true);
}
