/*
 * Writes the result of a nesting run to the database in one transaction. Nested rows of the order
 * and stock models are first gathered into nested maps, keyed by date, order, part and slab or by
 * group, part and slab. func_Open then opens the connection. func_Write calls an assign procedure
 * and a part-details procedure for each slab, then stores the figures and cutting-program content
 * of each slab, rolling everything back on the first failure. After a commit,
 * func_UpdateStockAfterSave reduces or removes the stock rows whose nesting was counted. Every
 * failure is reported in a warning box on the parent widget.
 */
#include "KR_NestingSave.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"

#include <QSet>
#include <QSizeF>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItem>
#include <QVariantMap>

#include <utility>

namespace
{
using Codes = QMap<QString, QString>;

// The text of a failed statement; an error the procedure signals (native
// code 1644) is told by its code where the statement knows it.
QString errorDetail(const QSqlError& pError, const Codes& pCodes)
{
    // Only native code 1644 with a message in the table is translated. For example, database text
    // "MyError_2" from an assignment gives "Can't find the part"; anything else gives the driver's
    // own text.
    if (pError.nativeErrorCode() == QLatin1String("1644") && pCodes.contains(pError.databaseText()))
        return pCodes.value(pError.databaseText());
    return pError.text();
}

// Each procedure signals its own codes, so each call uses the table that matches it; the same code
// means different things in the stock tables.
const Codes& assignCodes()
{
    static const Codes codes{{QStringLiteral("MyError_1"), QStringLiteral("Can't find the order in the manifest")},
                             {QStringLiteral("MyError_2"), QStringLiteral("Can't find the part")}};
    return codes;
}

const Codes& detailsCodes()
{
    static const Codes codes{{QStringLiteral("MyError_1"), QStringLiteral("Can't find the order in the manifest")},
                             {QStringLiteral("MyError_2"), QStringLiteral("Can't find the part")},
                             {QStringLiteral("MyError_3"), QStringLiteral("Can't find the part type")}};
    return codes;
}

const Codes& assignStockCodes()
{
    static const Codes codes{{QStringLiteral("MyError_1"), QStringLiteral("Can't find the stock group")},
                             {QStringLiteral("MyError_2"), QStringLiteral("Can't find the part in the stock group")},
                             {QStringLiteral("MyError_3"), QStringLiteral("Can't find the slab's SKU code")},
                             {QStringLiteral("MyError_4"), QStringLiteral("Can't find the part's IFS code")}};
    return codes;
}

const Codes& detailsStockCodes()
{
    static const Codes codes{{QStringLiteral("MyError_1"), QStringLiteral("Can't find the group")},
                             {QStringLiteral("MyError_2"), QStringLiteral("Can't find the part in the group")}};
    return codes;
}

// A field missing from a short record gives an empty text rather than failing.
QString recordText(const NestedPartRecord& pRecord, int pIndex) { return pRecord.value(pIndex).toString().trimmed(); }

using Binds = QList<std::pair<QString, QVariant>>;

// Tells the caller which of the two calls failed, so it can pick the matching code table.
enum class NestedStep
{
    Saved,
    AssignFailed,
    DetailsFailed
};

// One nested part on one slab: the slab assigned to it with pAssign, then
// its four sides added with pDetails. pKeys name the part in both calls,
// pAssignOnly are the values only the assignment takes.
NestedStep saveNested(QSqlQuery* pQuery, const QString& pAssign, const QString& pDetails, const Binds& pKeys,
                      const Binds& pAssignOnly, const NestedPartRecord& pRecord)
{
    // Binds each name and value in turn on the statement just prepared.
    const auto bind = [pQuery](const Binds& pValues) {
        for (const auto& [name, value] : pValues)
            pQuery->bindValue(name, value);
    };
    // The assignment must succeed before the details are sent; a failure in either step returns at
    // once without trying the other.
    if (!pQuery->prepare(pAssign))
        return NestedStep::AssignFailed;
    bind(pKeys);
    bind(pAssignOnly);
    bind({{QStringLiteral(":path"), recordText(pRecord, 1)},
          {QStringLiteral(":fullpath"), recordText(pRecord, 2)},
          {QStringLiteral(":positions"), recordText(pRecord, 7)}});
    if (!pQuery->exec())
        return NestedStep::AssignFailed;
    if (!pQuery->prepare(pDetails))
        return NestedStep::DetailsFailed;
    bind(pKeys);
    bind({{QStringLiteral(":ab"), recordText(pRecord, 3)},
          {QStringLiteral(":bc"), recordText(pRecord, 4)},
          {QStringLiteral(":cd"), recordText(pRecord, 5)},
          {QStringLiteral(":ad"), recordText(pRecord, 6)}});
    if (!pQuery->exec())
        return NestedStep::DetailsFailed;
    return NestedStep::Saved;
}

// One record per slab of a nested row: slab detail, route code and text,
// the four sides, the label positions on the slab and (stock) the SKU.
void collectRow(const QAbstractItemModel* pModel, int pRow, int pPath, int pStatus, int pMetaData,
                const QVariant& pSKU, QMap<QString, NestedPartRecord>* pSlabs)
{
    // Reads one cell of this row in the given column and role.
    const auto value = [&](int pColumn, int pRole) { return pModel->index(pRow, pColumn).data(pRole); };
    const QString routeCode = value(pPath, Qt::UserRole + 8).toString().trimmed();
    const QString routeText = value(pPath, Qt::UserRole + 9).toString().trimmed();
    // The status cell's map holds one entry per slab, keyed by slab id, with the label positions
    // as its value; a row with an empty map adds no record.
    const QVariantMap slabs = value(pStatus, Qt::UserRole + 9).toMap();
    const QStringList edges = value(pMetaData, Qt::UserRole + 9).toStringList();
    const int detail = value(pStatus, Qt::UserRole + 8).toInt();
    for (auto slab = slabs.cbegin(); slab != slabs.cend(); ++slab) {
        // Fields follow the NestedPartRecord layout. Edge texts missing from the metadata become
        // empty, and a slab id already in the map has its record replaced.
        pSlabs->insert(slab.key(), NestedPartRecord{detail, routeCode, routeText, edges.value(0), edges.value(1),
                                                    edges.value(2), edges.value(3), slab.value(), pSKU});
    }
}
} // namespace

// Keeps the parent used for warnings, the connection name, and the schema name put into every
// statement.
KR_NestingSave::KR_NestingSave(QWidget* pParent, const QString& pConnection, const QString& pDatabaseName)
    : var_Parent(pParent), var_Connection(pConnection), var_DatabaseName(pDatabaseName)
{
}

// pText carries one %1, which takes pDetail.
void KR_NestingSave::func_Warn(const QString& pTitle, const QString& pText, const QString& pDetail) const
{
    KR_MessageBox::func_Warning(var_Parent, pTitle, pText.arg(pDetail));
}

// ------------------------------------------------------------ gathering

void KR_NestingSave::func_CollectNestedParts(const KR_Model_Nesting* pModel, KR_MAP_NESTEDPARTS* pMap)
{
    // Only rows whose SLAB flag is 2 are taken. operator[] creates the date, order and part levels
    // on first use, so all rows of one part share one slab map.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const auto value = [&](int pColumn, int pRole) { return pModel->index(row, pColumn).data(pRole); };
        if (value(KR_Model_Nesting::COL_STATUS, Qt::UserRole + 7).toInt() != 2)
            continue;
        QMap<QString, NestedPartRecord>& slabs
            = (*pMap)[value(KR_Model_Nesting::COL_DATE, Qt::UserRole).toDate()]
                     [value(KR_Model_Nesting::COL_ORDER, Qt::UserRole).toString()]
                     [value(KR_Model_Nesting::COL_PART, Qt::UserRole).toString()];
        collectRow(pModel, row, KR_Model_Nesting::COL_PATH, KR_Model_Nesting::COL_STATUS,
                   KR_Model_Nesting::COL_METADATA, QVariant(), &slabs);
    }
}

void KR_NestingSave::func_CollectNestedStock(const KR_Model_StockProducts* pModel, KR_MAP_NESTEDSTOCK* pMap)
{
    // Same gathering as for order parts, but keyed by group and part, with the row's SKU placed in
    // field 8 of each record.
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const auto value = [&](int pColumn, int pRole) { return pModel->index(row, pColumn).data(pRole); };
        if (value(KR_Model_StockProducts::COL_STATUS, Qt::UserRole + 7).toInt() != 2)
            continue;
        QMap<QString, NestedPartRecord>& slabs
            = (*pMap)[value(KR_Model_StockProducts::COL_GROUP, Qt::UserRole).toString()]
                     [value(KR_Model_StockProducts::COL_PART, Qt::UserRole).toString()];
        collectRow(pModel, row, KR_Model_StockProducts::COL_PATH, KR_Model_StockProducts::COL_STATUS,
                   KR_Model_StockProducts::COL_METADATA, value(KR_Model_StockProducts::COL_SKU, Qt::UserRole),
                   &slabs);
    }
}

int KR_NestingSave::func_FindUnlabelledPart(const KR_Model_Nesting* pModel)
{
    for (int row = 0; row < pModel->rowCount(); ++row) {
        const QModelIndex status = pModel->index(row, KR_Model_Nesting::COL_STATUS);
        const int zpl = status.data(Qt::UserRole + 6).toInt();
        // Returns the first nested row (SLAB 2) whose ZPL flag is neither done (2) nor not
        // applicable (3), or -1 when no such row exists.
        if (status.data(Qt::UserRole + 7).toInt() == 2 && zpl != 2 && zpl != 3)
            return row;
    }
    return -1;
}

// ------------------------------------------------------------ writers

bool KR_NestingSave::func_SaveNestedParts(KR_MAP_NESTEDPARTS* pMap, QSqlQuery* pQuery) const
{
    // Only the schema name is put into the text; every value goes through named bindings.
    const QString assignText = QStringLiteral("CALL %1.proc_Nesting_AssignSlab(:date,:order,:part,:slab,:set,:path,"
                                              ":fullpath,:positions);")
                                   .arg(var_DatabaseName);
    const QString detailsText = QStringLiteral("CALL %1.proc_Nesting_AddPartDetails(:date,:order,:part,:ab,:bc,:cd,:ad);")
                                    .arg(var_DatabaseName);
    // Warns with the driver's last error, translated by the given code table, and ends the save
    // with false.
    const auto fail = [&](const Codes& pCodes) {
        func_Warn(QStringLiteral("Save Nested Parts"), QStringLiteral("Saving Nested Parts In Database failed. Detail: %1"),
                  errorDetail(pQuery->lastError(), pCodes));
        return false;
    };
    // The maps iterate in key order, so the calls go by date, then order, part and slab id; :set
    // takes field 0, the slab detail.
    for (auto date = pMap->cbegin(); date != pMap->cend(); ++date) {
        for (auto order = date->cbegin(); order != date->cend(); ++order) {
            for (auto part = order->cbegin(); part != order->cend(); ++part) {
                for (auto slab = part->cbegin(); slab != part->cend(); ++slab) {
                    const NestedStep step = saveNested(
                        pQuery, assignText, detailsText,
                        {{QStringLiteral(":date"), date.key()}, {QStringLiteral(":order"), order.key()},
                         {QStringLiteral(":part"), part.key()}},
                        {{QStringLiteral(":slab"), slab.key()}, {QStringLiteral(":set"), slab->value(0).toInt()}},
                        slab.value());
                    if (step == NestedStep::AssignFailed)
                        return fail(assignCodes());
                    if (step == NestedStep::DetailsFailed)
                        return fail(detailsCodes());
                }
            }
        }
    }
    return true;
}

bool KR_NestingSave::func_SaveNestedStock(KR_MAP_NESTEDSTOCK* pMap, QSqlQuery* pQuery) const
{
    const QString assignText = QStringLiteral("CALL %1.proc_Nesting_AssignSlab_Stock(:group,:part,:slab,:sku,:path,"
                                              ":fullpath,:positions);")
                                   .arg(var_DatabaseName);
    const QString detailsText = QStringLiteral("CALL %1.proc_Nesting_AddPartDetails_Stock(:group,:part,:ab,:bc,:cd,:ad);")
                                    .arg(var_DatabaseName);
    const auto fail = [&](const Codes& pCodes) {
        func_Warn(QStringLiteral("Save Nested Stock Production"),
                  QStringLiteral("Saving Nested Stock Production In Database failed. Detail: %1"),
                  errorDetail(pQuery->lastError(), pCodes));
        return false;
    };
    for (auto group = pMap->cbegin(); group != pMap->cend(); ++group) {
        for (auto part = group->cbegin(); part != group->cend(); ++part) {
            for (auto slab = part->cbegin(); slab != part->cend(); ++slab) {
                // :sku takes field 8 of the record, the SKU stored when the stock row was
                // gathered.
                const NestedStep step = saveNested(
                    pQuery, assignText, detailsText,
                    {{QStringLiteral(":group"), group.key()}, {QStringLiteral(":part"), part.key()}},
                    {{QStringLiteral(":slab"), slab.key()}, {QStringLiteral(":sku"), recordText(slab.value(), 8)}},
                    slab.value());
                if (step == NestedStep::AssignFailed)
                    return fail(assignStockCodes());
                if (step == NestedStep::DetailsFailed)
                    return fail(detailsStockCodes());
            }
        }
    }
    return true;
}

// Texts in day-month-year form are sorted by date, rewritten as year-month-day and joined with
// commas. Invalid texts are skipped, and a date given twice appears once because it is a map key.
// pLatest gets the latest valid date, or an invalid date when there is none.
QString KR_NestingSave::func_ManifestsText(const QStringList& pDates, QDate* pLatest)
{
    QMap<QDate, QString> dates;
    for (const QString& text : pDates) {
        const QDate date = QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
        if (date.isValid())
            dates.insert(date, date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    *pLatest = dates.isEmpty() ? QDate() : dates.lastKey();
    // With no valid date the joined text can be null, which the caller turns into an empty text.
    return QStringList(dates.values()).join(QLatin1Char(','));
}

bool KR_NestingSave::func_SaveSlabData(const SlabData& pSlabData, QSqlQuery* pQuery) const
{
    const QString slabText = QStringLiteral("CALL %1.proc_Nesting_AddSlabData(:slabid, :lenght, :width, :thick, :total, "
                                            ":used, :mach, :scrap, :time, :upsqty, :stripqty, :labels);")
                                 .arg(var_DatabaseName);
    // The ON DUPLICATE KEY UPDATE clause makes saving a slab again overwrite its program for the
    // same reference.
    const QString programText
        = QStringLiteral("INSERT INTO %1.cutting_programs(`reference`, `manifests`, `priority`, `content`, "
                         "`latest_manifest`) VALUES (:slabid, :manifests, :priority, :content, :l_manifest) ON "
                         "DUPLICATE KEY UPDATE `manifests` = :manifests, `priority` = :priority, `content` = "
                         ":content, `latest_manifest` = :l_manifest;")
              .arg(var_DatabaseName);
    const auto fail = [&](const QString& pTitle) {
        func_Warn(pTitle, QStringLiteral("Saving Nested Slab Data In Database failed. Detail: %1"),
                  pQuery->lastError().text());
        return false;
    };
    // Names follow the procedure's argument order, so field n binds to figures[n - 2]; for
    // example, field 2 goes to :thick and field 9 to :stripqty.
    const QStringList figures{QStringLiteral(":thick"), QStringLiteral(":total"), QStringLiteral(":used"),
                              QStringLiteral(":mach"),  QStringLiteral(":scrap"), QStringLiteral(":time"),
                              QStringLiteral(":upsqty"), QStringLiteral(":stripqty")};
    for (auto slab = pSlabData.cbegin(); slab != pSlabData.cend(); ++slab) {
        const QVariantList& record = slab.value();
        // Field 1 is a size: its width is bound as the length and its height as the width.
        const QSizeF size = record.value(1).toSizeF();
        if (!pQuery->prepare(slabText))
            return fail(QStringLiteral("Save Nesting (Slab Data)"));
        pQuery->bindValue(QStringLiteral(":slabid"), slab.key());
        pQuery->bindValue(QStringLiteral(":lenght"), size.width());
        pQuery->bindValue(QStringLiteral(":width"), size.height());
        // Keys 2 to 9 in the order of the procedure's arguments.
        for (int key = 2; key <= 9; ++key)
            pQuery->bindValue(figures.at(key - 2), record.value(key));
        pQuery->bindValue(QStringLiteral(":labels"), record.value(11));
        if (!pQuery->exec())
            return fail(QStringLiteral("Save Nesting (Slab Data)"));

        QDate latest;
        QString manifests = func_ManifestsText(record.value(12).toStringList(), &latest);
        // A null text would be stored as NULL; the column gets an empty text instead.
        if (manifests.isNull())
            manifests = QStringLiteral(""); // an empty text, not NULL
        if (!pQuery->prepare(programText))
            return fail(QStringLiteral("Save Nesting (Slab Data - Content)"));
        pQuery->bindValue(QStringLiteral(":slabid"), slab.key());
        pQuery->bindValue(QStringLiteral(":manifests"), manifests);
        // The priority comes from the caller's function, applied to field 0; without a function it
        // is 0.
        pQuery->bindValue(QStringLiteral(":priority"), var_Priority ? var_Priority(record.value(0).toString()) : 0);
        pQuery->bindValue(QStringLiteral(":content"), record.value(14));
        // A null date variant stores NULL when no manifest date was valid.
        pQuery->bindValue(QStringLiteral(":l_manifest"),
                          latest.isValid() ? QVariant(latest) : QVariant(QMetaType::fromType<QDate>()));
        if (!pQuery->exec())
            return fail(QStringLiteral("Save Nesting (Slab Data - Content)"));
    }
    return true;
}

// ------------------------------------------------------------ transaction

bool KR_NestingSave::func_Open()
{
    // The connection is fetched without opening it; opening is left to func_OpenDatabase, which
    // fills error when it fails.
    QSqlDatabase db = QSqlDatabase::database(var_Connection, false);
    QSqlError error;
    if (KR_Static::func_OpenDatabase(db, &error))
        return true;
    func_Warn(QStringLiteral("Save Database"), QStringLiteral("Saving Nesting Data In Database failed. Detail: %1"),
              error.text());
    return false;
}

bool KR_NestingSave::func_Write(KR_MAP_NESTEDPARTS* pParts, KR_MAP_NESTEDSTOCK* pStock, const SlabData& pSlabData,
                                const Step& pStep)
{
    QSqlDatabase db = QSqlDatabase::database(var_Connection, false);
    const QString text = QStringLiteral("Saving Nesting Data In Database failed. Detail: %1");
    // Runs the caller's progress callback, if any, and always returns true so it can sit in the &&
    // chain between the writers.
    const auto step = [&pStep]() {
        if (pStep)
            pStep();
        return true;
    };
    bool done = false;
    {
        // The query lives in its own block so it is destroyed before the connection is closed
        // below.
        QSqlQuery query(db);
        if (!db.transaction()) {
            func_Warn(QStringLiteral("Save Database"), text, db.lastError().text());
        } else if (!(func_SaveNestedParts(pParts, &query) && step() && func_SaveNestedStock(pStock, &query) && step()
                     && func_SaveSlabData(pSlabData, &query) && step())) {
            // The chain stops at the first writer that fails; that writer has already shown its
            // warning, so only the rollback is left.
            db.rollback();
        } else if (!db.commit()) {
            // Nothing was stored: the page keeps everything for another try.
            const QString detail = db.lastError().text();
            // The error text was read before the rollback, which could replace it.
            db.rollback();
            func_Warn(QStringLiteral("Save Database"), text, detail);
        } else {
            done = true;
        }
    }
    // The connection is closed whether or not the write succeeded.
    db.close();
    return done;
}

void KR_NestingSave::func_Close() { QSqlDatabase::database(var_Connection, false).close(); }

// ------------------------------------------------------------ after the commit

void KR_NestingSave::func_UpdateStockAfterSave(KR_Model_StockProducts* pModel, const KR_MAP_NESTEDSTOCK& pMap)
{
    // One stock part may stand in the list once per SKU: a row is settled
    // only by the slabs of its own SKU, and every such row of the part is.
    pModel->func_BeginUpdate();
    for (auto group = pMap.cbegin(); group != pMap.cend(); ++group) {
        for (auto part = group->cbegin(); part != group->cend(); ++part) {
            // The SKUs of the slabs nested for this part; rows of the same part with another SKU
            // are left as they are.
            QSet<QString> skus;
            for (const NestedPartRecord& record : part.value())
                skus.insert(record.value(8).toString());
            int row = 0;
            // rowCount is read on each pass because rows are removed inside the loop; after a
            // removal the row index stays, since the next row moves into its place.
            while (row < pModel->rowCount()) {
                const auto item = [&](int pColumn) { return pModel->item(row, pColumn); };
                const int quantity = item(KR_Model_StockProducts::COL_QTY)->data(Qt::UserRole).toInt();
                const int counted = item(KR_Model_StockProducts::COL_QTY)->data(Qt::UserRole + 5).toInt();
                // Rows of another group, part or SKU, or with no quantity or nothing counted, are
                // skipped.
                if (item(KR_Model_StockProducts::COL_GROUP)->data(Qt::UserRole).toString() != group.key()
                    || item(KR_Model_StockProducts::COL_PART)->data(Qt::UserRole).toString() != part.key()
                    || !skus.contains(item(KR_Model_StockProducts::COL_SKU)->data(Qt::UserRole).toString())
                    || quantity <= 0 || counted <= 0) {
                    ++row;
                    continue;
                }
                if (counted >= quantity) {
                    pModel->removeRow(row);
                    continue;
                }
                // For example, quantity 10 with 4 counted leaves 6 to make. The count goes back to
                // -1 and all three status flags to 3, not applicable.
                item(KR_Model_StockProducts::COL_QTY)->setData(quantity - counted, Qt::UserRole);
                item(KR_Model_StockProducts::COL_QTY)->setData(-1, Qt::UserRole + 5);
                for (int role = Qt::UserRole + 5; role <= Qt::UserRole + 7; ++role)
                    item(KR_Model_StockProducts::COL_STATUS)->setData(3, role);
                ++row;
            }
        }
    }
    // Closes the update opened before the loop.
    pModel->func_EndUpdate();
}
