/*
 * Limits repeated log events per kind. The first few events of each kind are written, later ones
 * are only counted with their last detail and peer addresses, and func_Due or func_Flush turn the
 * counts into summary records once a kind's period has run. A kind may belong to a group capped at
 * var_MaxKindsPerGroup kinds; new kinds past the cap are counted under the group name.
 * func_NextDue and func_StartForNext schedule a QTimer for the next summary, and func_WriteDue and
 * func_WriteAll write each summary as a warning through func_Line.
 */
#include "KR_LogBound.h"

#include "KR_Logging.h"

#include <QTimer>
#include <QtGlobal>

qint64 KR_LogBound::func_SummaryPeriodMs()
{
    bool ok = false;
    const qint64 period = qEnvironmentVariable("KR_TEST_LOG_PERIOD_MS").toLongLong(&ok);
    // The variable is used only when it parses and lies strictly between 0 and the default, so it
    // can shorten the period but never lengthen it. Example: "500" gives 500; "0" or text that is
    // not a number gives the default.
    return ok && period > 0 && period < var_DefaultPeriodMs ? period : var_DefaultPeriodMs;
}

KR_LogBound::KR_LogBound(qint64 pPeriodMs, int pWrittenFirst, int pMaxKindsPerGroup, int pMaxAddresses)
    : var_Period(qMax<qint64>(1, pPeriodMs)), var_WrittenFirst(qMax(1, pWrittenFirst)),
      var_MaxKindsPerGroup(qMax(1, pMaxKindsPerGroup)), var_MaxAddresses(qMax(1, pMaxAddresses))
{
}

bool KR_LogBound::func_Event(const QString& pKind, qint64 pNow, const QString& pDetail, const QString& pGroup,
                             int pWrittenFirst, const QString& pAddress)
{
    auto entry = var_Kinds.find(pKind);
    if (entry == var_Kinds.end()) {
        // An empty group is never capped. func_KindsOf scans every kind, so this check grows with
        // the number of kinds held.
        if (pGroup.isEmpty() || func_KindsOf(pGroup) < var_MaxKindsPerGroup) {
            Kind kind;
            kind.var_Since = pNow;
            kind.var_Written = 1;
            // A positive pWrittenFirst sets the allowance for this kind only; this first event
            // already counts as written.
            kind.var_WrittenFirst = pWrittenFirst > 0 ? pWrittenFirst : var_WrittenFirst;
            kind.var_Group = pGroup;
            var_Kinds.insert(pKind, kind);
            return true;
        }
        // Too many kinds of the group: counted under the group.
        entry = var_Kinds.find(pGroup);
        if (entry == var_Kinds.end()) {
            Kind kind;
            kind.var_Since = pNow;
            kind.var_Written = 0; // counted only
            entry = var_Kinds.insert(pGroup, kind);
        }
    } else if (entry->var_Written < entry->var_WrittenFirst) {
        // Events within the allowance are written. Once var_Written reaches var_WrittenFirst,
        // every further event goes to func_Add and returns false. Example: an allowance of 3 gives
        // true for events 1 to 3; the 4th is counted.
        ++entry->var_Written;
        return true;
    }
    func_Add(*entry, pDetail, pAddress);
    return false;
}

void KR_LogBound::func_Count(const QString& pKind, qint64 pNow, const QString& pDetail, const QString& pAddress)
{
    auto entry = var_Kinds.find(pKind);
    if (entry == var_Kinds.end()) {
        Kind kind;
        kind.var_Since = pNow;
        kind.var_Written = 0; // counted only
        entry = var_Kinds.insert(pKind, kind);
    }
    func_Add(*entry, pDetail, pAddress);
}

void KR_LogBound::func_Add(Kind& pEntry, const QString& pDetail, const QString& pAddress) const
{
    ++pEntry.var_Count;
    pEntry.var_Last = pDetail;
    // An event whose peer is not known leaves the last one known named.
    if (pAddress.isEmpty())
        return;
    pEntry.var_LastAddress = pAddress;
    // At most var_MaxAddresses distinct addresses are kept; a new one beyond that only sets
    // var_MoreAddresses.
    if (pEntry.var_Addresses.size() < var_MaxAddresses)
        pEntry.var_Addresses.insert(pAddress);
    else if (!pEntry.var_Addresses.contains(pAddress))
        pEntry.var_MoreAddresses = true;
}

void KR_LogBound::func_Restart(Kind& pEntry, qint64 pNow)
{
    // var_Written and the allowance are kept, so a restarted kind stays counted-only. Only its
    // erasure in func_Due, after a full period with no events, lets it be written again.
    pEntry.var_Since = pNow;
    pEntry.var_Count = 0;
    pEntry.var_LastAddress.clear();
    pEntry.var_Addresses.clear();
    pEntry.var_MoreAddresses = false;
}

QList<KR_LogBound::Count> KR_LogBound::func_Due(qint64 pNow)
{
    QList<Count> counts;
    for (auto entry = var_Kinds.begin(); entry != var_Kinds.end();) {
        // A kind whose period has not run is skipped. A due kind with count 0 had no event since
        // its last summary and is erased.
        if (pNow - entry->var_Since < var_Period) {
            ++entry;
            continue;
        }
        if (entry->var_Count == 0) {
            entry = var_Kinds.erase(entry);
            continue;
        }
        counts << func_CountOf(entry.key(), entry.value(), pNow);
        // A due kind with events yields one summary and starts a new period at pNow.
        func_Restart(*entry, pNow);
        ++entry;
    }
    return counts;
}

QList<KR_LogBound::Count> KR_LogBound::func_Flush(qint64 pNow)
{
    QList<Count> counts;
    for (auto entry = var_Kinds.cbegin(); entry != var_Kinds.cend(); ++entry) {
        if (entry->var_Count > 0)
            counts << func_CountOf(entry.key(), entry.value(), pNow);
    }
    // Every counted kind is summarized whether due or not, and then all kinds are forgotten, their
    // written allowances included.
    var_Kinds.clear();
    return counts;
}

KR_LogBound::Count KR_LogBound::func_Forget(const QString& pKind, qint64 pNow)
{
    const auto entry = var_Kinds.constFind(pKind);
    if (entry == var_Kinds.cend()) {
        // For an unknown kind the Count carries only the kind name.
        Count none;
        none.var_Kind = pKind;
        return none;
    }
    const Count count = func_CountOf(pKind, entry.value(), pNow);
    var_Kinds.erase(entry);
    return count;
}

qint64 KR_LogBound::func_NextDue() const
{
    qint64 next = -1;
    for (const Kind& kind : var_Kinds) {
        // The earliest time any kind becomes due; -1 when no kinds are held.
        if (next < 0 || kind.var_Since + var_Period < next)
            next = kind.var_Since + var_Period;
    }
    return next;
}

void KR_LogBound::func_StartForNext(QTimer* pTimer, qint64 pNow) const
{
    const qint64 next = func_NextDue();
    // A running timer is left as it is. The delay is clamped to between 1 ms and one period, so an
    // overdue kind fires after 1 ms.
    if (pTimer && next >= 0 && !pTimer->isActive())
        pTimer->start(int(qBound<qint64>(1, next - pNow, var_Period)));
}

QString KR_LogBound::func_Line(const QString& pText, const Count& pCount)
{
    // pText takes the kind as %1, the count as %2, the span converted by func_Seconds as %3 and
    // the last detail as %4.
    return pText.arg(pCount.var_Kind, QString::number(pCount.var_Count), QString::number(func_Seconds(pCount.var_Span)),
                     pCount.var_Last);
}

void KR_LogBound::func_WriteDue(const QString& pText, QTimer* pTimer, qint64 pNow)
{
    func_Write(pText, func_Due(pNow));
    // Rescheduling comes after func_Due, because func_Due has restarted or erased the due kinds.
    func_StartForNext(pTimer, pNow);
}

void KR_LogBound::func_WriteAll(const QString& pText, qint64 pNow)
{
    func_Write(pText, func_Flush(pNow));
}

void KR_LogBound::func_Write(const QString& pText, const QList<Count>& pCounts)
{
    for (const Count& count : pCounts)
        qCWarning(logWarning).noquote() << func_Line(pText, count);
}

KR_LogBound::Count KR_LogBound::func_CountOf(const QString& pKind, const Kind& pEntry, qint64 pNow)
{
    Count count;
    count.var_Kind = pKind;
    count.var_Count = pEntry.var_Count;
    count.var_Span = pNow - pEntry.var_Since;
    count.var_Last = pEntry.var_Last;
    count.var_LastAddress = pEntry.var_LastAddress;
    // Only the number of distinct addresses kept is reported, not the addresses themselves.
    count.var_Addresses = pEntry.var_Addresses.size();
    count.var_MoreAddresses = pEntry.var_MoreAddresses;
    return count;
}

int KR_LogBound::func_KindsOf(const QString& pGroup) const
{
    // Counts the group's kinds by scanning every entry.
    int kinds = 0;
    for (const Kind& kind : var_Kinds) {
        if (kind.var_Group == pGroup)
            ++kinds;
    }
    return kinds;
}
