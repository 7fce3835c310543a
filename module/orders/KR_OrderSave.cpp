/*
 * Checks the order's parts table and writes it into the database as one transaction.
 * func_CheckProject selects the offending rows and stops at the first failing check: empty fields,
 * SKU against slab stock colour and thickness, part colours against the order's colours (which the
 * user may accept), and unknown part types. func_SaveOrderToDatabase reads the parts the database
 * holds for the order and compares them with var_Reference when that is set. It then adds each
 * table row through proc_Order_AddPart, removes stored parts the table no longer has, and commits;
 * any failure rolls the whole save back. Stored parts are turned into sorted text lines so two
 * readings can be compared as lists.
 */
#include "KR_OrderSave.h"

#include "KR_Item_Part.h"
#include "KR_Item_Part_Errors.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_Model_Order.h"
#include "KR_Model_SlabStock.h"
#include "KR_OrderData.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Order.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QItemSelectionModel>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

using Order::KR_Model_Order;
using Order::ROLE_VALUE;

// Each save and read opens and then closes this connection; cloneWhenMissing registers it when
// needed.
const QString KR_OrderSave::var_Connection = QStringLiteral("MySQL_TovikQuenlow_Order");

namespace
{
const QString kCheckTitle = QStringLiteral("Project Saving (Check)");
const QString kSaveTitle = QStringLiteral("Save Order");

QVariant value(const KR_Model_Order* pModel, int pRow, int pColumn)
{
    // Reads the cell's ROLE_VALUE, not its display text.
    return pModel->index(pRow, pColumn).data(ROLE_VALUE);
}

// A size field is empty when its text is blank or its number is 0 (a text
// that is no number counts as 0).
bool emptySize(const QVariant& pValue)
{
    // For example, ' ', '0.0' and 'abc' are empty, while '12.5' is not.
    const QString text = pValue.toString().trimmed();
    return text.isEmpty() || pValue.toDouble() == 0.0;
}

// NULL for an empty list of ids, else the ids joined with ",".
QVariant idList(const QStringList& pIds)
{
    return pIds.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pIds.join(QLatin1Char(',')));
}

QString edgeDetails(bool pPolished, const QString& pSize)
{
    // For example, (true, '600') gives 'Polish 600' and (false, '600') gives 'Raw 600'.
    return QStringLiteral("%1 %2").arg(pPolished ? QStringLiteral("Polish") : QStringLiteral("Raw"), pSize);
}

void cloneWhenMissing()
{
    if (!QSqlDatabase::contains(KR_OrderSave::var_Connection)
        && QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")))
        QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), KR_OrderSave::var_Connection);
}
} // namespace

KR_OrderSave::KR_OrderSave(KR_Model_Order* pModel, KR_OrderData* pOrderData, QWidget* pParent)
    : var_Model(pModel)
    , var_OrderData(pOrderData)
    , var_Parent(pParent)
{
}

KR_OrderSave::PartValues KR_OrderSave::func_ReadPart(const KR_Model_Order* pModel, int pRow)
{
    // Sizes stay QVariants so the checks can tell a blank from zero. errors is the row's errors
    // item, which the users of PartValues test for null.
    PartValues part;
    part.part = value(pModel, pRow, KR_Model_Order::COL_PART).toString();
    part.ifs = value(pModel, pRow, KR_Model_Order::COL_IFS).toString();
    part.lenght = value(pModel, pRow, KR_Model_Order::COL_LENGHT);
    part.width = value(pModel, pRow, KR_Model_Order::COL_WIDTH);
    part.thick = value(pModel, pRow, KR_Model_Order::COL_THICK);
    part.colour = value(pModel, pRow, KR_Model_Order::COL_COLOUR).toString();
    part.sku = value(pModel, pRow, KR_Model_Order::COL_SKU).toString();
    part.type = value(pModel, pRow, KR_Model_Order::COL_TYPE).toString();
    part.ab = value(pModel, pRow, KR_Model_Order::COL_AB).toBool();
    part.bc = value(pModel, pRow, KR_Model_Order::COL_BC).toBool();
    part.cd = value(pModel, pRow, KR_Model_Order::COL_CD).toBool();
    part.ad = value(pModel, pRow, KR_Model_Order::COL_AD).toBool();
    part.pathKey = value(pModel, pRow, KR_Model_Order::COL_PATH).toInt();
    part.errors = pModel->func_GetErrorsItem(pRow, KR_Model_Order::COL_ERRORS);
    return part;
}

bool KR_OrderSave::func_CheckProject(QItemSelectionModel* pSelection)
{
    // Selects the whole row. A selection over var_Proxy gets the row mapped through the proxy; a
    // selection over any model other than var_Model or its proxy is left alone.
    auto selectRow = [&](int pRow) {
        if (!pSelection || !pSelection->model())
            return;
        QModelIndex index = var_Model->index(pRow, 0);
        if (pSelection->model() == var_Model->var_Proxy)
            index = var_Model->var_Proxy->mapFromSource(index);
        else if (pSelection->model() != var_Model)
            return;
        pSelection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // The earlier selection is dropped, so only the rows refused by this run stay selected.
    if (pSelection)
        pSelection->clearSelection();
    const int rows = var_Model->rowCount();

    // Empty fields.
    bool emptyFields = false;
    for (int row = 0; row < rows; ++row) {
        bool empty = false;
        for (int column : {KR_Model_Order::COL_PART, KR_Model_Order::COL_IFS, KR_Model_Order::COL_COLOUR,
                           KR_Model_Order::COL_SKU, KR_Model_Order::COL_TYPE})
            empty = empty || value(var_Model, row, column).toString().trimmed().isEmpty();
        for (int column : {KR_Model_Order::COL_LENGHT, KR_Model_Order::COL_WIDTH, KR_Model_Order::COL_THICK})
            empty = empty || emptySize(value(var_Model, row, column));
        // Every row is scanned before the warning, so all empty rows end up selected.
        if (empty) {
            selectRow(row);
            emptyFields = true;
        }
    }
    if (emptyFields) {
        KR_MessageBox::func_Warning(var_Parent, kCheckTitle, QStringLiteral("Some fields are empty."));
        return false;
    }

    // Slab stock: colour and rounded thickness of the row's SKU.
    QStringList mismatched;
    QStringList orderColours;
    for (int row = 0; row < rows; ++row) {
        const PartValues part = func_ReadPart(var_Model, row);
        orderColours.append(part.colour);
        const QString stockColour =
            TQuenlow_NS::func_GetSlabValue_BySKU(part.sku, KR_Model_SlabStock::COL_COLOUR).toString();
        // The stock colour must equal the part colour exactly, and only then is thickness
        // compared. For example, a part thickness of 19.6 rounds to 20 and matches stock 20, but
        // 19.4 does not. An unknown SKU gives an invalid thickness, which fails.
        bool matches = stockColour == part.colour;
        if (matches) {
            const QVariant stockThick = TQuenlow_NS::func_GetSlabValue_BySKU(part.sku, KR_Model_SlabStock::COL_THK);
            matches = stockThick.isValid() && stockThick.toDouble() == double(std::lround(part.thick.toDouble()));
        }
        if (!matches) {
            selectRow(row);
            mismatched.append(part.part);
        }
    }
    if (!mismatched.isEmpty()) {
        KR_MessageBox::func_Warning(var_Parent, kCheckTitle,
                                    QStringLiteral("SKU, Colour, Thickness not match. Part's list:\n%1")
                                        .arg(mismatched.join(QStringLiteral(", "))));
        return false;
    }

    // The parts' colours against the order's MINIX colours, both by the
    // slab stock's colour names.
    orderColours.removeDuplicates();
    // Without order data the order has no colours, so any part colour is unmatched and the
    // question is asked.
    QStringList minixColours = var_OrderData ? var_OrderData->var_OrderColours : QStringList();
    minixColours.removeDuplicates();
    // Loops over a copy because matched colours are removed from minixColours inside the loop. For
    // example, parts {White, Black} and order {White, Grey} leave Black and Grey, so the question
    // is asked.
    for (const QString& colour : QStringList(minixColours)) {
        if (orderColours.contains(colour)) {
            orderColours.removeAll(colour);
            minixColours.removeAll(colour);
        }
    }
    if (!orderColours.isEmpty() || !minixColours.isEmpty()) {
        const QMessageBox::StandardButton answer = KR_MessageBox::func_Question(
            var_Parent, kCheckTitle, QStringLiteral("Minix and order colours not match."),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        // Only Save continues; Cancel (the default) or closing the box stops the check.
        if (answer != QMessageBox::Save)
            return false;
    }

    // Part types of the part-type model.
    QSet<QString> knownTypes;
    {
        // The shared models are locked while the types are read. Without the type model the set
        // stays empty and every row fails the next check.
        QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
        KR_SqlQueryModel* types = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_PART_TYPES);
        if (types) {
            while (types->canFetchMore())
                types->fetchMore();
            for (int row = 0; row < types->rowCount(); ++row)
                knownTypes.insert(types->index(row, 0).data(Qt::DisplayRole).toString().trimmed());
        }
    }
    QStringList unknownTypes;
    for (int row = 0; row < rows; ++row) {
        // Each row whose type is not in the set is selected and named in the warning.
        if (!knownTypes.contains(value(var_Model, row, KR_Model_Order::COL_TYPE).toString())) {
            selectRow(row);
            unknownTypes.append(value(var_Model, row, KR_Model_Order::COL_PART).toString());
        }
    }
    if (!unknownTypes.isEmpty()) {
        KR_MessageBox::func_Warning(var_Parent, kCheckTitle,
                                    QStringLiteral("Non Existing Types. Part's list:\n%1")
                                        .arg(unknownTypes.join(QStringLiteral(", "))));
        return false;
    }
    return true;
}

QList<QVariant> KR_OrderSave::func_AddPartValues(const PartValues& pPart) const
{
    // The values returned here match addPartNames in func_SaveOrderToDatabase one to one, so both
    // must change together. Edge details are written only for upstand types: edges AB and CD carry
    // the width text, BC and AD the length text.
    const bool upstand = TQuenlow_NS::func_IsUpstand(pPart.type);
    const QString lenghtText = TQuenlow_NS::func_NumberToText(pPart.lenght.toDouble(), TQuenlow_NS::var_PrecisionOrder);
    const QString widthText = TQuenlow_NS::func_NumberToText(pPart.width.toDouble(), TQuenlow_NS::var_PrecisionOrder);
    // A part with no loaded drawing gets default DrawingTexts, whose null texts are sent as empty
    // strings rather than NULL.
    const DrawingTexts drawing = var_Drawings.value(pPart.part);
    // The route is the second entry of the path key's list. An unknown key or an empty route is
    // sent as NULL.
    const QString route = TQuenlow_NS::var_OrderPaths.value(pPart.pathKey).value(1);
    return {var_OrderData->var_ManifestDate,
            var_OrderData->var_OrderName,
            pPart.part,
            pPart.type,
            pPart.sku,
            pPart.lenght.toDouble(),
            pPart.width.toDouble(),
            pPart.thick.toDouble(),
            pPart.ab,
            pPart.bc,
            pPart.cd,
            pPart.ad,
            upstand ? edgeDetails(pPart.ab, widthText) : QString(QLatin1String("")),
            upstand ? edgeDetails(pPart.bc, lenghtText) : QString(QLatin1String("")),
            upstand ? edgeDetails(pPart.cd, widthText) : QString(QLatin1String("")),
            upstand ? edgeDetails(pPart.ad, lenghtText) : QString(QLatin1String("")),
            drawing.objects.isNull() ? QString(QLatin1String("")) : drawing.objects,
            drawing.zplObjects.isNull() ? QString(QLatin1String("")) : drawing.zplObjects,
            pPart.ifs,
            route.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(route),
            idList(pPart.errors ? pPart.errors->func_GetErrorIds(1, true) : QStringList()),
            idList(pPart.errors ? pPart.errors->func_GetErrorIds(0, true) : QStringList())};
}

QString KR_OrderSave::func_StoredRowText(const QSqlRecord& pRecord)
{
    // The columns proc_Order_AddPart writes (with the part's error ids),
    // less the edge details, which the nesting save writes as well
    // (proc_Nesting_AddPartDetails); the details an order save writes follow
    // from the polished edges, the sizes and the type, which are compared.
    // The nested slab and its route are not an order save's either.
    static const char* const columns[] = {"part",        "ifs",         "type",        "sku",
                                          "lenght",      "width",       "thick",       "ab_polished",
                                          "bc_polished", "cd_polished", "ad_polished", "objects",
                                          "zpl_objects", "default_path", "fixed_by_us", "sent_to_fix"};
    QStringList values;
    for (const char* column : columns) {
        const QVariant value = pRecord.value(QString::fromLatin1(column));
        // NULL becomes \N so it differs from an empty string. Fields are joined by the 0x1F
        // control character so neighbouring values cannot run together.
        values.append(value.isNull() ? QStringLiteral("\\N") : value.toString());
    }
    return values.join(QChar(0x1F));
}

bool KR_OrderSave::func_ReadStoredRows(const QDate& pDate, const QString& pOrder, QStringList* pRows,
                                       QString* pError)
{
    QStringList rows;
    QString error;
    cloneWhenMissing();
    // Produces the order's stored parts as sorted row texts, the form the save compares with
    // var_Reference.
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (!database.open()) {
        error = database.lastError().text();
    } else {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(TQuenlow_NS::var_DatabaseName));
        // An invalid date is bound as a typed NULL date. The part is bound as NULL, as the save
        // does when it reads every stored part of the order.
        query.bindValue(QStringLiteral(":date"), pDate.isValid() ? QVariant(pDate) : QVariant(QMetaType(QMetaType::QDate)));
        query.bindValue(QStringLiteral(":order"), pOrder);
        query.bindValue(QStringLiteral(":part"), QVariant(QMetaType(QMetaType::QString)));
        // proc_OrderInfo fills tmpTable_OrderInfoData, which the SELECT reads on the same
        // connection.
        if (!query.exec() || !query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"))) {
            error = query.lastError().text();
        } else {
            // Read before the connection closes.
            while (query.next())
                rows.append(func_StoredRowText(query.record()));
        }
        query.finish();
    }
    database.close();
    // An unregistered connection leaves error empty but still fails; it is reported as having no
    // connection.
    if (!error.isEmpty() || !database.isValid()) {
        if (pError)
            *pError = error.isEmpty() ? QStringLiteral("No connection to the database.") : error;
        return false;
    }
    // Sorting makes the list independent of the order in which the database returns rows.
    std::sort(rows.begin(), rows.end());
    if (pRows)
        *pRows = rows;
    return true;
}

bool KR_OrderSave::func_Fail(const QString& pText)
{
    KR_MessageBox::func_Warning(var_Parent, kSaveTitle, pText);
    return false;
}

bool KR_OrderSave::func_SaveOrderToDatabase()
{
    static const QStringList addPartNames {
        QStringLiteral(":date"),        QStringLiteral(":order"),       QStringLiteral(":part"),
        QStringLiteral(":type"),        QStringLiteral(":slab"),        QStringLiteral(":lenght"),
        QStringLiteral(":width"),       QStringLiteral(":thick"),       QStringLiteral(":ab_polished"),
        QStringLiteral(":bc_polished"), QStringLiteral(":cd_polished"), QStringLiteral(":ad_polished"),
        QStringLiteral(":ab_details"),  QStringLiteral(":bc_details"),  QStringLiteral(":cd_details"),
        QStringLiteral(":ad_details"),  QStringLiteral(":objects"),     QStringLiteral(":zpl_objects"),
        QStringLiteral(":ifs"),         QStringLiteral(":def_path"),    QStringLiteral(":fixed_by_us"),
        QStringLiteral(":sent_to_fix")};
    const QString schema = TQuenlow_NS::var_DatabaseName;
    const QString detail = QStringLiteral("Saving Order In Database failed. Detail: %1");

    // Reset for each save, so a false result with this flag set can be told apart from a failure.
    var_StoredChanged = false;
    cloneWhenMissing();
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    if (!database.open()) {
        // Not silent: a save that did not happen is never taken for one that did.
        const QString error = database.lastError().text();
        database.close();
        return func_Fail(detail.arg(error));
    }
    // All adds and removes run in one transaction, so a failure leaves the stored order as it was.
    if (!database.transaction()) {
        const QString error = database.lastError().text();
        database.close();
        return func_Fail(detail.arg(error));
    }

    QString failure;
    {
        QSqlQuery query(database);
        // Stores the error text and returns false, so each failing step is a single return.
        auto failed = [&](const QString& pText) {
            failure = pText;
            return false;
        };
        auto run = [&]() -> bool {
            // The parts the database holds for the order.
            query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(schema));
            query.bindValue(QStringLiteral(":date"), var_OrderData->var_ManifestDate);
            query.bindValue(QStringLiteral(":order"), var_OrderData->var_OrderName);
            query.bindValue(QStringLiteral(":part"), QVariant(QMetaType(QMetaType::QString)));
            if (!query.exec())
                return failed(query.lastError().text());
            if (!query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;")))
                return failed(query.lastError().text());
            QStringList stored;
            QStringList storedRows;
            // The part names feed the removal step, and the row texts feed the comparison.
            while (query.next()) {
                stored.append(query.value(QStringLiteral("part")).toString());
                storedRows.append(func_StoredRowText(query.record()));
            }
            // Someone else saved the order since the page read it: the page's
            // rows would write over that save.
            if (var_Reference) {
                // Sorted the way func_ReadStoredRows sorts, so a reference read by it matches when
                // nothing changed.
                std::sort(storedRows.begin(), storedRows.end());
                if (storedRows != *var_Reference) {
                    // No failure text is set here. The flag alone makes the code below roll back
                    // without a warning.
                    var_StoredChanged = true;
                    return false;
                }
            }

            const QString addPart = QStringLiteral("CALL %1.proc_Order_AddPart(%2);")
                                        .arg(schema, addPartNames.join(QLatin1Char(',')));
            for (int row = 0; row < var_Model->rowCount(); ++row) {
                const PartValues part = func_ReadPart(var_Model, row);
                const QList<QVariant> values = func_AddPartValues(part);
                query.prepare(addPart);
                for (int i = 0; i < addPartNames.size(); ++i)
                    query.bindValue(addPartNames.at(i), values.at(i));
                if (!query.exec())
                    return failed(detail.arg(query.lastError().text()));
                // The row's part name, upper-cased, is struck from the stored names; for example,
                // table part 'p1' strikes stored 'P1'. The names left over are parts the table no
                // longer has.
                stored.removeAll(part.part.toUpper());
                // Sent after each successful add, before the commit; a later failure still rolls
                // these rows back.
                emit signal_PartSaved(row);
            }

            // Each stored part without a table row is removed. A failure here is both logged and
            // shown.
            for (const QString& part : std::as_const(stored)) {
                query.prepare(QStringLiteral("CALL %1.proc_Manifest_RemovePart(:date,:order,:part)").arg(schema));
                query.bindValue(QStringLiteral(":date"), var_OrderData->var_ManifestDate);
                query.bindValue(QStringLiteral(":order"), var_OrderData->var_OrderName);
                query.bindValue(QStringLiteral(":part"), part);
                if (!query.exec()) {
                    const QString error = query.lastError().text();
                    qCWarning(logWarning).noquote() << QStringLiteral("Manifest data save failed. Detail: %1").arg(error);
                    return failed(QStringLiteral("Manifest data save failed. Detail: %1").arg(error));
                }
            }
            return true;
        };
        // Commits only when every step succeeded. A failed commit sets the failure text, so the
        // block below rolls back.
        if (run() && !database.commit())
            failure = detail.arg(database.lastError().text());
        // Releases the query's result before the rollback or close.
        query.finish();
    }
    // A changed stored order rolls back and returns false without a box. Any other failure rolls
    // back and warns.
    if (!failure.isEmpty() || var_StoredChanged) {
        database.rollback();
        database.close();
        return var_StoredChanged ? false : func_Fail(failure);
    }
    database.close();
    return true;
}
