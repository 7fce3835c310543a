/*
 * Limits how often a kind of log event is written. func_Event says whether to write the event: the
 * first few of a kind are written and the rest are only counted, with the last detail kept.
 * func_Due reports and resets the counts of kinds whose period has passed. func_Flush and
 * func_Forget report what is left and drop it. func_NextDue tells when func_Due has something to
 * report.
 */
#include "KR_LogBound.h"

#include <QtGlobal>

// Each limit is held at 1 or more, so a zero or negative setting never stops every event from
// being written.
KR_LogBound::KR_LogBound(qint64 pPeriodMs, int pWrittenFirst, int pMaxKindsPerGroup)
    : var_Period(qMax<qint64>(1, pPeriodMs)), var_WrittenFirst(qMax(1, pWrittenFirst)),
      var_MaxKindsPerGroup(qMax(1, pMaxKindsPerGroup))
{
}

bool KR_LogBound::func_Event(const QString& pKind, qint64 pNow, const QString& pDetail, const QString& pGroup,
                             int pWrittenFirst)
{
    auto entry = var_Kinds.find(pKind);
    if (entry == var_Kinds.end()) {
        // A new kind is tracked on its own only while its group holds fewer than
        // var_MaxKindsPerGroup kinds; an ungrouped kind is always tracked.
        if (pGroup.isEmpty() || func_KindsOf(pGroup) < var_MaxKindsPerGroup) {
            Kind kind;
            kind.var_Since = pNow;
            kind.var_Written = 1;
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
        ++entry->var_Written;
        return true;
    }
    ++entry->var_Count;
    entry->var_Last = pDetail;
    return false;
}

QList<KR_LogBound::Count> KR_LogBound::func_Due(qint64 pNow)
{
    QList<Count> counts;
    for (auto entry = var_Kinds.begin(); entry != var_Kinds.end();) {
        if (pNow - entry->var_Since < var_Period) {
            ++entry;
            continue;
        }
        // A kind that was quiet for a whole period is dropped, so its next event counts as new and
        // is written again.
        if (entry->var_Count == 0) {
            entry = var_Kinds.erase(entry);
            continue;
        }
        counts << func_CountOf(entry.key(), entry.value(), pNow);
        // With period 1000, an entry since 0 that func_Due sees at 1200 reports a span of 1200 and
        // restarts its window from 1200.
        entry->var_Since = pNow;
        entry->var_Count = 0;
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
    var_Kinds.clear();
    return counts;
}

KR_LogBound::Count KR_LogBound::func_Forget(const QString& pKind, qint64 pNow)
{
    const auto entry = var_Kinds.constFind(pKind);
    if (entry == var_Kinds.cend()) {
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
    // -1 means no kind is tracked.
    qint64 next = -1;
    for (const Kind& kind : var_Kinds) {
        if (next < 0 || kind.var_Since + var_Period < next)
            next = kind.var_Since + var_Period;
    }
    return next;
}

KR_LogBound::Count KR_LogBound::func_CountOf(const QString& pKind, const Kind& pEntry, qint64 pNow)
{
    Count count;
    count.var_Kind = pKind;
    count.var_Count = pEntry.var_Count;
    count.var_Span = pNow - pEntry.var_Since;
    count.var_Last = pEntry.var_Last;
    return count;
}

int KR_LogBound::func_KindsOf(const QString& pGroup) const
{
    int kinds = 0;
    for (const Kind& kind : var_Kinds) {
        if (kind.var_Group == pGroup)
            ++kinds;
    }
    return kinds;
}
