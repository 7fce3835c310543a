/*
 * Carries out the order page's actions on the shared model and order data: saving, suspending or
 * lifting a suspension, editing order and part errors, showing the statistic and printing part
 * labels. Database work uses its own named connection, cloned from the main one on first use and
 * closed after each call. Stored procedures that fill temporary tables are followed by a SELECT on
 * the same query. A Hold counts running actions and emits signal_HoldEnded when the last one ends.
 * Results reach the page only through signals: enable or disable, reload and reopen requests, and
 * a manifest reload broadcast.
 */
#include "KR_OrderActions.h"

#include "Dialog_Errors_Order.h"
#include "Dialog_Errors_Parts.h"
#include "Dialog_OrderInfo.h"
#include "Dialog_Suspend.h"
#include "Dialog_ZplPrintPreview.h"
#include "KR_Item_Part.h"
#include "KR_Item_Part_Errors.h"
#include "KR_MessageBox.h"
#include "KR_MinixProjectFolder.h"
#include "KR_Model_Order.h"
#include "KR_OrderData.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>

#include <memory>

using Order::KR_Model_Order;

namespace
{
QSqlDatabase orderConnection()
{
    // The clone is made only when the order connection does not exist and the main one does.
    // database(name, false) does not open the connection; if neither exists, the result is invalid
    // and its open() fails.
    if (!QSqlDatabase::contains(KR_OrderSave::var_Connection)
        && QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")))
        QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), KR_OrderSave::var_Connection);
    return QSqlDatabase::database(KR_OrderSave::var_Connection, false);
}

// An invalid QString variant, bound so the parameter goes to the database as NULL.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// NULL for an empty list of ids, else the ids joined with ",".
QVariant idList(const QStringList& pIds) { return pIds.isEmpty() ? nullText() : QVariant(pIds.join(QLatin1Char(','))); }

// A display-only cell, centred unless pCentre is false; it is used for every statistic column.
QStandardItem* centred(const QVariant& pValue, bool pCentre = true)
{
    auto* item = new QStandardItem();
    item->setData(pValue, Qt::DisplayRole);
    if (pCentre)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}
} // namespace

KR_OrderActions::KR_OrderActions(KR_Model_Order* pModel, KR_OrderData* pOrderData, QWidget* pParent)
    : QObject(pParent)
    , var_Model(pModel)
    , var_OrderData(pOrderData)
    , var_Parent(pParent)
{
}

KR_OrderActions::~KR_OrderActions() = default;

// Holds can nest: each one adds to the counter, which belongs to the actions object.
KR_OrderActions::Hold::Hold(KR_OrderActions* pActions) : var_Actions(pActions) { ++var_Actions->var_Holding; }

KR_OrderActions::Hold::~Hold()
{
    // Only the outermost hold's end emits, so nested holds give one signal.
    if (--var_Actions->var_Holding == 0)
        emit var_Actions->signal_HoldEnded();
}

// Parts are keyed by name, so a repeated name keeps the last row's errors item. A row whose errors
// cell is another item type maps to null.
QMap<QString, Order::KR_Item_Part_Errors*> KR_OrderActions::func_PartErrorsMap() const
{
    QMap<QString, Order::KR_Item_Part_Errors*> parts;
    for (int row = 0; row < var_Model->rowCount(); ++row) {
        const QString part = var_Model->index(row, KR_Model_Order::COL_PART).data(Order::ROLE_VALUE).toString();
        parts.insert(part, var_Model->func_GetErrorsItem(row, KR_Model_Order::COL_ERRORS));
    }
    return parts;
}

bool KR_OrderActions::func_Save(const QMap<QString, KR_OrderSave::DrawingTexts>& pDrawings,
                                QItemSelectionModel* pSelection, const QStringList* pReference)
{
    // An empty order returns false without a box.
    if (var_Model->rowCount() == 0)
        return false;
    // The checks, the part errors dialog and the writers all work on the
    // rows as the user sees them: nothing may replace them meanwhile.
    const Hold hold(this);
    KR_OrderSave save(var_Model, var_OrderData, var_Parent);
    save.var_Drawings = pDrawings;
    // The stored parts the page's rows were edited against: the save writes
    // them only over those.
    const QStringList reference = pReference ? *pReference : QStringList();
    if (pReference)
        save.var_Reference = &reference;
    // A failed check returns before the page is disabled, so nothing needs re-enabling.
    if (!save.func_CheckProject(pSelection))
        return false;
    emit signal_SetEnabled(false);
    // The page is disabled from here on, and so would be a dialog or box
    // that is its child: they belong to its window instead.
    QWidget* window = var_Parent ? var_Parent->window() : nullptr;
    save.var_Parent = window;
    const KR_MinixProjectFolder::Switches switches = KR_MinixProjectFolder::func_ReadSwitches();

    // The user reviews the part errors; however the dialog closes, the save goes on.
    auto* errors = new Dialog_Errors_Parts(window, func_PartErrorsMap(), false);
    errors->exec();

    // When the database save fails, the page is re-enabled. If the stored order changed meanwhile,
    // the page is told so it can reload.
    if (!save.func_SaveOrderToDatabase()) {
        errors->deleteLater();
        emit signal_SetEnabled(true);
        if (save.var_StoredChanged)
            emit signal_StoredOrderChanged();
        return false;
    }
    bool saved = true;
    // A failed MINIX rebuild already showed its box. It skips the broadcast and the success box,
    // but the save still returns true and the order is still reopened.
    if (switches.saveOrder) {
        KR_MinixProjectFolder minix(var_Model, var_OrderData, window);
        saved = minix.func_Rebuild(switches);
    }
    if (saved) {
        emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_ALL, QByteArray());
        KR_MessageBox::func_Information(window, QStringLiteral("Save Order"),
                                        QStringLiteral("The Order has been saved successfully"));
    }
    // The page stays disabled until the answer to this request reopens the order.
    emit signal_RequestOrder(var_OrderData->var_OrderFolder);
    errors->deleteLater();
    return true;
}

bool KR_OrderActions::func_SaveSuspension(const QString& pStatus, const QVariant& pUser, const QVariant& pDetails,
                                          bool* pOpened)
{
    // A null user or null details is sent as NULL text.
    return func_CallOrderProcedure(QStringLiteral("Suspending Order"),
                                   QStringLiteral("Suspending order failed. Detail: %1"),
                                   QStringLiteral("CALL %1.proc_Order_Suspend(:date,:order,:status,:user,:details);"),
                                   {{QStringLiteral(":status"), pStatus},
                                    {QStringLiteral(":user"), pUser.isNull() ? nullText() : pUser},
                                    {QStringLiteral(":details"), pDetails.isNull() ? nullText() : pDetails}},
                                   pOpened);
}

bool KR_OrderActions::func_CallOrderProcedure(const QString& pTitle, const QString& pText, const QString& pCall,
                                              const QList<QPair<QString, QVariant>>& pValues, bool* pOpened)
{
    // Whether the connection opened is reported before anything else, so a caller can tell a
    // connection failure from a failed statement.
    QSqlDatabase database = orderConnection();
    const bool opened = database.open();
    if (pOpened)
        *pOpened = opened;
    if (!opened) {
        // The error is read before close(), which would otherwise be the last thing to set it.
        const QString error = database.lastError().text();
        database.close();
        KR_MessageBox::func_Warning(var_Parent, pTitle, pText.arg(error));
        return false;
    }
    QString error;
    {
        // The query lives in its own scope so it is destroyed before the connection closes.
        QSqlQuery query(database);
        // %1 is the database name. :date and :order are bound for every call, so pCall must name
        // both besides the placeholders in pValues.
        query.prepare(pCall.arg(TQuenlow_NS::var_DatabaseName));
        query.bindValue(QStringLiteral(":date"), var_OrderData->var_ManifestDate);
        query.bindValue(QStringLiteral(":order"), var_OrderData->var_OrderName);
        for (const auto& value : pValues)
            query.bindValue(value.first, value.second);
        if (!query.exec())
            error = query.lastError().text();
    }
    database.close();
    if (!error.isEmpty()) {
        KR_MessageBox::func_Warning(var_Parent, pTitle, pText.arg(error));
        return false;
    }
    return true;
}

void KR_OrderActions::func_Suspend(const QString& pUserName)
{
    if (var_OrderData->var_OrderName.isEmpty())
        return;
    // The suspension is written for the order the dialog was opened for.
    const Hold hold(this);
    QString status = var_OrderData->var_SuspendStatus;
    QVariant user = var_OrderData->var_SuspendUser;
    QVariant details = var_OrderData->var_SuspendDetails;
    // The status is compared in upper case. Anything but "NONE", including an empty status, is
    // lifted and clears the user and details.
    if (status.toUpper() != QLatin1String("NONE")) {
        // Suspended or sent to fix (an empty status counts so): lifted without asking.
        status = QStringLiteral("NONE");
        user = nullText();
        details = nullText();
    } else {
        user = pUserName;
        QString detailsText = details.toString();
        auto* dialog = new Dialog_Suspend(var_Parent, pUserName, &status, &detailsText);
        const int result = dialog->exec();
        dialog->deleteLater();
        // A cancelled dialog writes nothing and sends no signal.
        if (result != QDialog::Accepted)
            return;
        details = detailsText;
    }
    bool opened = false;
    // The call's result is not checked; a failed statement has already shown its box.
    func_SaveSuspension(status, user, details, &opened);
    // Without a connection nothing else happens; a failed statement still
    // reloads the order and the manifests.
    if (!opened)
        return;
    emit signal_ReloadOrder();
    emit signal_SendSocketData(TQuenlow_NS::MANIFEST_RELOAD_ALL, QByteArray());
}

bool KR_OrderActions::func_SaveOrderErrors()
{
    // Error flag 1 goes to :fixed_by_us and flag 0 to :sent_to_fix. An empty list becomes NULL.
    return func_CallOrderProcedure(
        QStringLiteral("Save Order Errors"), QStringLiteral("Saving Order In Database failed. Detail: %1"),
        QStringLiteral("CALL %1.proc_Order_SaveErrors(:date,:order,:fixed_by_us,:sent_to_fix);"),
        {{QStringLiteral(":fixed_by_us"), idList(var_OrderData->func_GetErrorIds(1, true))},
         {QStringLiteral(":sent_to_fix"), idList(var_OrderData->func_GetErrorIds(0, true))}});
}

void KR_OrderActions::func_EditOrderErrors(bool pEditable)
{
    const Hold hold(this);
    // The dialog is read-only when pEditable is false, and only an accepted, editable dialog is
    // saved.
    auto* dialog = new Dialog_Errors_Order(var_Parent, var_OrderData->func_GetErrors(1), var_OrderData->func_GetErrors(0),
                                           !pEditable);
    if (dialog->exec() == QDialog::Accepted && pEditable)
        func_SaveOrderErrors();
    dialog->deleteLater();
}

void KR_OrderActions::func_EditPartErrors(bool pEditable)
{
    // With no rows there is nothing to show, so no dialog opens and no hold is taken.
    const QMap<QString, Order::KR_Item_Part_Errors*> parts = func_PartErrorsMap();
    if (parts.isEmpty())
        return;
    const Hold hold(this);
    auto* dialog = new Dialog_Errors_Parts(var_Parent, parts, !pEditable);
    dialog->exec();
    dialog->deleteLater();
}

QStandardItemModel* KR_OrderActions::func_CreateStatisticModel(QObject* pParent)
{
    // The six headers are set in EditRole. The caller's pParent owns the model.
    auto* model = new QStandardItemModel(0, 6, pParent);
    const QStringList headers {QStringLiteral("MANIFEST"), QStringLiteral("ORDER"),        QStringLiteral("PART"),
                               QStringLiteral("REWORK"),   QStringLiteral("PROGRAM NAME"), QStringLiteral("QTY")};
    for (int column = 0; column < headers.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
    return model;
}

bool KR_OrderActions::func_LoadStatistic(QStandardItemModel* pModel, QStringList& pPrograms)
{
    const QString title = QStringLiteral("Order Statistic");
    QSqlDatabase database = orderConnection();
    QSqlError error;
    // A connection that cannot be opened shows its error and leaves pModel and pPrograms
    // unchanged.
    if (!KR_Static::func_OpenDatabase(database, &error)) {
        KR_MessageBox::func_Warning(var_Parent, title, error.text());
        return false;
    }
    {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("CALL %1.proc_Statistic_Order(:date,:order);").arg(TQuenlow_NS::var_DatabaseName));
        query.bindValue(QStringLiteral(":date"), var_OrderData->var_ManifestDate);
        query.bindValue(QStringLiteral(":order"), var_OrderData->var_OrderName);
        // A failed statement is no empty statistic: it is said, and nothing is shown.
        if (!query.exec() || !query.exec(QStringLiteral("SELECT * FROM tmpTable_Summary;"))) {
            error = query.lastError();
            query.finish();
            database.close();
            KR_MessageBox::func_Warning(var_Parent, title, error.text());
            return false;
        }
        // Each row gives a slab name padded with spaces and not centred, "YES" or empty for
        // rework, and the nested quantity. pPrograms gets each non-empty slab once, in the order
        // first seen.
        while (query.next()) {
            const QString slab = query.value(QStringLiteral("nested_slab")).toString().trimmed();
            pModel->appendRow({centred(query.value(QStringLiteral("manifest")).toString().trimmed()),
                               centred(query.value(QStringLiteral("order")).toString().trimmed()),
                               centred(query.value(QStringLiteral("part")).toString().trimmed()),
                               centred(query.value(QStringLiteral("is_rework")).toBool() ? QStringLiteral("YES")
                                                                                          : QString()),
                               centred(slab.isEmpty() ? QString() : QStringLiteral(" %1 ").arg(slab), false),
                               centred(query.value(QStringLiteral("qty_nested")).toInt())});
            if (!slab.isEmpty() && !pPrograms.contains(slab))
                pPrograms.append(slab);
        }
    }
    database.close();
    return true;
}

void KR_OrderActions::func_ShowStatistic()
{
    auto* dialog = new Dialog_OrderInfo(var_Parent);
    QStandardItemModel* model = func_CreateStatisticModel(var_Parent);
    QStringList programs;
    // On failure the model is deleted at once and the dialog is released unshown.
    if (!func_LoadStatistic(model, programs)) {
        delete model;
        dialog->deleteLater();
        return;
    }
    dialog->func_SetStatistic(model, programs);
    dialog->exec();
    // The model is emptied and deleted after the dialog closes; the dialog itself is released
    // later.
    model->clear();
    delete model;
    dialog->deleteLater();
}

QList<LabelRow> KR_OrderActions::func_CreateLabelRows(const QStringList& pParts, bool* pRead)
{
    // *pRead stays false on any failure, so a caller can tell "no data" from "no matching parts".
    if (pRead)
        *pRead = false;
    QList<QSqlRecord> records;
    QSqlDatabase database = orderConnection();
    QSqlError error;
    if (KR_Static::func_OpenDatabase(database, &error)) {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(TQuenlow_NS::var_DatabaseName));
        query.bindValue(QStringLiteral(":date"), var_OrderData->var_ManifestDate);
        query.bindValue(QStringLiteral(":order"), var_OrderData->var_OrderName);
        query.bindValue(QStringLiteral(":part"), nullText());
        // The procedure is called with a NULL part and fills tmpTable_OrderInfoData, which is read
        // on the same connection.
        if (query.exec() && query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"))) {
            while (query.next())
                records.append(query.record());
        } else {
            error = query.lastError();
        }
    }
    // The connection is closed whether or not it opened or the statement ran.
    database.close();
    // Labels without their data are no labels: the failure is said instead.
    if (error.isValid()) {
        KR_MessageBox::func_Warning(var_Parent, QStringLiteral("Print Labels"), error.text());
        return {};
    }
    if (pRead)
        *pRead = true;

    const QDate date = var_OrderData->var_ManifestDate;
    const QString dateText = date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000");
    QList<LabelRow> rows;
    // Labels follow the order of pParts, and each part uses the first record with its name. Parts
    // without a record get no label, and a part listed twice gets two labels.
    for (const QString& part : pParts) {
        for (const QSqlRecord& record : std::as_const(records)) {
            if (record.value(QStringLiteral("part")).toString() != part)
                continue;
            rows.append(func_CreateOrderPartLabelRow(dateText, var_OrderData->var_OrderName, part, record));
            break;
        }
    }
    return rows;
}

void KR_OrderActions::func_PrintLabels(const QStringList& pParts)
{
    // The printer is ours (the preview does not take it) and outlives the preview.
    std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
    if (!printer)
        return;
    bool read = false;
    const QList<LabelRow> rows = func_CreateLabelRows(pParts, &read);
    if (!read)
        return;
    {
        // The preview is scoped so it is destroyed before the printer it was given.
        Dialog_ZplPrintPreview preview(var_Parent, printer.get(), LABEL_PART);
        for (const LabelRow& row : rows)
            preview.func_AddRow(row);
        preview.exec();
    }
}
