/*
 * Cancels nesting slabs in the database and builds the answers to send back. func_ParseRequest
 * turns the '|'-separated request into a sorted list without blanks or repeats.
 * func_CancelSlabs_MySQL then cancels each slab in its own transaction, reads the parts it
 * carried, moves slabs that could not be cancelled from pSlabs to pFailed and collects the
 * reasons. func_BuildAnswers packs the cancelled slabs, the failed ones, their parts and the
 * reasons for the client, and asks the server to reload manifests only when the database could be
 * opened.
 */
#include "KR_CancelSlabs.h"

#include "KR_DbTrouble.h"
#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// "B| A|B||" splits into "B", " A", "B", "", ""; trimming, skipping blanks and repeats leaves B,
// A, and sorting gives A, B.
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

// Returns false only when the connection cannot be opened; pSlabs and pFailed are then left as
// passed and one refusal names every slab. Otherwise pSlabs ends with only the cancelled slabs.
bool KR_CancelSlabs::func_CancelSlabs_MySQL(const QString& pConnectionName, QStringList& pSlabs, QStringList& pFailed,
                                            PartsBySlab& pParts, QStringList* pRefusals)
{
    const QString call = QStringLiteral("CALL %1.proc_Nesting_CancelSlab(:slab_id);").arg(TQuenlow_NS::var_DatabaseName);
    const QString select =
        QStringLiteral("SELECT * FROM %1.`tmp_CancelledSlabParts`;").arg(TQuenlow_NS::var_DatabaseName);
    // Why slabs stay as they stood, in the order met: a reason the database
    // gave for several slabs alike is said once for all of them.
    struct Refusal
    {
        QString var_Reason;
        QStringList var_Slabs;
        bool var_Cancelling = true; // "… not cancelled: <reason>", else "Slab …: <reason>"
        bool var_Alike = true;      // said once for every slab with the same reason
    };
    QList<Refusal> refusals;
    // A refusal joins an earlier one only when both are marked alike and share wording and reason,
    // so two slabs refused for the same reason give one line, "Slabs A, B are not cancelled: …".
    const auto refuse = [&refusals](const QStringList& pSlabs, const QString& pReason, bool pCancelling = true,
                                    bool pAlike = true) {
        for (Refusal& refusal : refusals) {
            if (pAlike && refusal.var_Alike && refusal.var_Cancelling == pCancelling && refusal.var_Reason == pReason) {
                refusal.var_Slabs += pSlabs;
                return;
            }
        }
        refusals.append(Refusal{pReason, pSlabs, pCancelling, pAlike});
    };
    // What the database met, and its words.
    const auto words = [](KR_DbTrouble::Kind pTrouble, const QSqlError& pError) {
        return QStringLiteral("%1: %2").arg(KR_DbTrouble::func_Text(pTrouble), pError.text());
    };
    bool opened = true;
    {
        QSqlDatabase database = QSqlDatabase::database(pConnectionName, false);
        QElapsedTimer step;
        step.start();
        QSqlError openError;
        if (!KR_Static::func_OpenDatabase(database, &openError)) {
            refuse(pSlabs, words(KR_DbTrouble::func_OfOpen(openError, step.elapsed()), openError));
            opened = false;
        } else {
            // The loop walks a copy because takeOut removes slabs from pSlabs while it runs.
            const QStringList slabs = pSlabs;
            for (qsizetype index = 0; index < slabs.size(); ++index) {
                const QString& slab = slabs.at(index);
                // Slabs from this one up to pTo (not included) stay as they
                // stood.
                const auto takeOut = [&](qsizetype pTo) {
                    for (qsizetype i = index; i < pTo; ++i) {
                        pSlabs.removeOne(slabs.at(i));
                        pFailed.append(slabs.at(i));
                    }
                };
                // A slab whose cancelling cannot be finished stays as it
                // stood, and the office is told why. When the connection
                // failed or timed out, the slabs after it are not tried:
                // true then.
                const auto fail = [&](const QString& pStep, const QSqlError& pError, bool pCancelling = true) {
                    // The timer was restarted before the failed statement, so only that step's
                    // time goes to the classification.
                    const KR_DbTrouble::Kind trouble = KR_DbTrouble::func_OfStatement(pError, step.elapsed());
                    database.rollback();
                    // A reason with a step prefix is given per slab and never merged, since pAlike
                    // is then false.
                    refuse({slab}, pStep + words(trouble, pError), pCancelling, pStep.isEmpty());
                    const bool stop = trouble == KR_DbTrouble::DB_UNREACHABLE || trouble == KR_DbTrouble::DB_LOST
                                      || trouble == KR_DbTrouble::DB_TIMED_OUT;
                    // If slab 2 of 5 meets a lost connection, slab 2 gets its reason, slabs 3 to 5
                    // share one "not tried" refusal, all four move to pFailed and the loop stops.
                    if (stop)
                        refuse(slabs.mid(index + 1), QStringLiteral("not tried after the failure above"), true, false);
                    takeOut(stop ? slabs.size() : index + 1);
                    return stop;
                };
                // The slab is cancelled together with the reading of the
                // parts it carried, or not at all.
                step.start();
                if (!database.transaction()) {
                    if (fail(QString(), database.lastError()))
                        break;
                    continue;
                }
                QSqlQuery query(database);
                step.start();
                query.prepare(call);
                query.bindValue(QStringLiteral(":slab_id"), slab);
                if (!query.exec()) {
                    // The procedure's own refusal of the slab (unknown, already
                    // cancelled, on the feeder or a line) is its answer.
                    if (query.lastError().nativeErrorCode() != QLatin1String("1644")) {
                        if (fail(QString(), query.lastError()))
                            break;
                        continue;
                    }
                    database.rollback();
                    // A refused slab is rolled back and moved to pFailed without a reason line;
                    // the next slab is still tried.
                    takeOut(index + 1);
                    continue;
                }
                // The call's results are released before the next query runs on the same
                // connection.
                query.finish();
                QSqlQuery parts(database);
                step.start();
                if (!parts.exec(select)) {
                    if (fail(QStringLiteral("the parts it carries could not be read: "), parts.lastError()))
                        break;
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
                    // The parts are kept by date, then order, each part once.
                    QStringList& list = selection[date][order];
                    if (!list.contains(part))
                        list.append(part);
                }
                parts.finish();
                step.start();
                if (!database.commit()) {
                    if (fail(QStringLiteral("the database did not confirm its cancelling: "), database.lastError(), false))
                        break;
                    continue;
                }
                // A slab's parts are kept only once its commit succeeded.
                pParts.insert(slab, selection);
            }
            database.close();
        }
    }
    // Each refusal becomes one warning line and, when pRefusals is given, one line of the client's
    // text.
    for (const Refusal& refusal : std::as_const(refusals)) {
        if (refusal.var_Slabs.isEmpty())
            continue;
        // The slabs by their start: a request may hold megabytes.
        constexpr qsizetype slabRoom = 200;
        constexpr qsizetype listRoom = 1000;
        QStringList shown;
        for (const QString& slab : refusal.var_Slabs)
            shown.append(func_LogValue(slab, slabRoom));
        const QString names = func_LogValue(shown.join(QStringLiteral(", ")), listRoom);
        QString text;
        // A commit that was not confirmed uses the "Slab …:" wording, since the cancelling was
        // tried to its end.
        if (!refusal.var_Cancelling)
            text = QStringLiteral("Slab %1: %2").arg(names, refusal.var_Reason);
        else if (refusal.var_Slabs.size() == 1)
            text = QStringLiteral("Slab %1 is not cancelled: %2").arg(names, refusal.var_Reason);
        else
            text = QStringLiteral("Slabs %1 are not cancelled: %2").arg(names, refusal.var_Reason);
        qCWarning(logWarning).noquote() << text;
        if (pRefusals)
            pRefusals->append(text);
    }
    return opened;
}

// Each slab becomes "slab!parts", joined by '$': two slabs give "A!…$B!…", and no slabs give an
// empty array.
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
    // The refusal text is sent only when there is one, while the error, cancelled and parts fields
    // are always sent, even when empty.
    if (!pRefusals.isEmpty())
        pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS,
                         KR_FrameText::func_SafeField(pRefusals.join(QLatin1Char('\n'))).toUtf8());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_ERROR, pFailed.join(separator).toLocal8Bit());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_OK, pCancelled.join(separator).toLocal8Bit());
    pToClient.insert(TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS, func_BuildCancelledParts(pParts));
    // When the database never opened, no manifest reload is asked for.
    if (!pDatabaseOpened)
        return false;
    pToServer.insert(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, QByteArray());
    return true;
}
