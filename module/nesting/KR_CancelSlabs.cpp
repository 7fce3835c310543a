#include "KR_CancelSlabs.h"

#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

QStringList KR_CancelSlabs::func_ParseRequest(const QByteArray& pData)
{
    QStringList slabs;
    for (const QByteArray& piece : pData.split('|')) {
        const QString slab = QString::fromUtf8(piece).trimmed();
        if (!slab.isEmpty() && !slabs.contains(slab))
            slabs.append(slab);
    }
    std::sort(slabs.begin(), slabs.end());
    return slabs;
}

bool KR_CancelSlabs::func_CancelSlabs_MySQL(const QString& pConnectionName, QStringList& pSlabs, QStringList& pFailed,
                                            PartsBySlab& pParts, QStringList* pRefusals)
{
    const QString call = QStringLiteral("CALL %1.proc_Nesting_CancelSlab(:slab_id);").arg(TQuenlow_NS::var_DatabaseName);
    const QString select =
        QStringLiteral("SELECT * FROM %1.`tmp_CancelledSlabParts`;").arg(TQuenlow_NS::var_DatabaseName);
    {
        QSqlDatabase database = QSqlDatabase::database(pConnectionName, false);
        if (!KR_Static::func_OpenDatabase(database))
            return false;
        // A slab whose cancelling cannot be finished stays as it stood, and
        // the office is told why.
        const auto refuse = [&](const QString& pSlab, const QString& pText) {
            database.rollback();
            pSlabs.removeOne(pSlab);
            pFailed.append(pSlab);
            qCWarning(logWarning).noquote() << pText;
            if (pRefusals)
                pRefusals->append(pText);
        };
        const QStringList slabs = pSlabs;
        for (const QString& slab : slabs) {
            // The slab is cancelled together with the reading of the parts
            // it carried, or not at all.
            if (!database.transaction()) {
                refuse(slab, QStringLiteral("Slab %1 is not cancelled: %2").arg(slab, database.lastError().text()));
                continue;
            }
            QSqlQuery query(database);
            query.prepare(call);
            query.bindValue(QStringLiteral(":slab_id"), slab);
            if (!query.exec()) {
                database.rollback();
                pSlabs.removeOne(slab);
                pFailed.append(slab);
                continue;
            }
            query.finish();
            QSqlQuery parts(database);
            if (!parts.exec(select)) {
                refuse(slab, QStringLiteral("Slab %1 is not cancelled: the parts it carries could not be read: %2")
                                 .arg(slab, parts.lastError().text()));
                continue;
            }
            Nesting::KR_MAP_MANIFESTS selection;
            const QSqlRecord record = parts.record();
            const int dateColumn = record.indexOf(QStringLiteral("date"));
            const int orderColumn = record.indexOf(QStringLiteral("order"));
            const int partColumn = record.indexOf(QStringLiteral("part"));
            while (parts.next()) {
                const QDate date = parts.value(dateColumn).toDate();
                const QString order = parts.value(orderColumn).toString();
                const QString part = parts.value(partColumn).toString();
                QStringList& list = selection[date][order];
                if (!list.contains(part))
                    list.append(part);
            }
            parts.finish();
            if (!database.commit()) {
                refuse(slab, QStringLiteral("Slab %1: the database did not confirm its cancelling: %2")
                                 .arg(slab, database.lastError().text()));
                continue;
            }
            pParts.insert(slab, selection);
        }
        database.close();
    }
    return true;
}

QByteArray KR_CancelSlabs::func_BuildCancelledParts(const PartsBySlab& pParts)
{
    QList<QByteArray> entries;
    for (auto slab = pParts.cbegin(); slab != pParts.cend(); ++slab) {
        QByteArray selection;
        TQuenlow_NS::func_BuildManifestMap(slab.value(), selection);
        entries.append(slab.key().toLocal8Bit() + '!' + selection);
    }
    return entries.join('$');
}

bool KR_CancelSlabs::func_BuildAnswers(bool pDatabaseOpened, const QStringList& pCancelled,
                                       const QStringList& pFailed, const PartsBySlab& pParts,
                                       QMap<int, QByteArray>& pToClient, QMap<int, QByteArray>& pToServer,
                                       const QStringList& pRefusals)
{
    const QString separator = QStringLiteral("|");
    if (!pRefusals.isEmpty())
        pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS,
                         KR_FrameText::func_SafeField(pRefusals.join(QLatin1Char('\n'))).toUtf8());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_ERROR, pFailed.join(separator).toLocal8Bit());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_OK, pCancelled.join(separator).toLocal8Bit());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS, func_BuildCancelledParts(pParts));
    if (!pDatabaseOpened)
        return false;
    pToServer.insert(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, QByteArray());
    return true;
}
