#ifndef KR_LOGBOUND_H
#define KR_LOGBOUND_H

#include "KR_Library_global.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class QTimer;

// Keeps the lines of events that repeat within bounds at every rate: the
// first few events of a kind are written as they come, those after them are
// counted and summed up once a period for as long as they go on, and a kind
// of which nothing was counted for a whole period is forgotten, so that its
// next events are written again. No event goes unmentioned for longer than a
// period. Times are milliseconds of one steady clock, given by the caller.
class KR_LIBRARY_EXPORT KR_LogBound
{
public:
    // The period of the summaries: a minute.
    static constexpr qint64 var_DefaultPeriodMs = 60000;
    // The summary period of a program: var_DefaultPeriodMs, or the shorter
    // one a test sets in the environment (KR_TEST_LOG_PERIOD_MS).
    static qint64 func_SummaryPeriodMs();

    // What was counted of one kind since it was last summed up.
    struct Count
    {
        QString var_Kind;
        qint64 var_Count = 0;
        // The milliseconds the count covers.
        qint64 var_Span = 0;
        // The detail given with the last event counted.
        QString var_Last;
        // The last address given with an event counted (empty: none), and
        // how many different ones were given: at most the bound's limit,
        // var_MoreAddresses when there were more.
        QString var_LastAddress;
        qint64 var_Addresses = 0;
        bool var_MoreAddresses = false;
    };

    // pWrittenFirst: the events of a kind written before they are counted;
    // pMaxKindsPerGroup: the kinds of one group told apart at a time (see
    // func_Event); pMaxAddresses: the different addresses told apart in one
    // count.
    explicit KR_LogBound(qint64 pPeriodMs, int pWrittenFirst = 3, int pMaxKindsPerGroup = 32,
                         int pMaxAddresses = 1024);

    qint64 func_Period() const { return var_Period; }

    // An event of pKind at pNow: true when it is to be written on its own,
    // false when it is counted. pGroup, when not empty, names kinds whose
    // number comes from outside (texts that hold a name): once pGroup has
    // pMaxKindsPerGroup kinds, an event of another kind of it is counted
    // under the kind pGroup itself, which is never written on its own.
    // pWrittenFirst, when positive, stands for the bound's own for this kind.
    // pAddress: the peer's address, when the event has one.
    bool func_Event(const QString& pKind, qint64 pNow, const QString& pDetail = QString(),
                    const QString& pGroup = QString(), int pWrittenFirst = 0, const QString& pAddress = QString());
    // An event of pKind at pNow that is never written on its own: counted
    // from the first, and summed up as the others.
    void func_Count(const QString& pKind, qint64 pNow, const QString& pDetail = QString(),
                    const QString& pAddress = QString());
    // The counts due at pNow: one for every kind whose period is over and
    // that has counted events; a kind that has none is forgotten.
    QList<Count> func_Due(qint64 pNow);
    // Every count held, at once; every kind is forgotten.
    QList<Count> func_Flush(qint64 pNow);
    // Forgets pKind (its next event is written) and returns what it had
    // counted.
    Count func_Forget(const QString& pKind, qint64 pNow);
    // When the next count may be due, or -1 when no kind is held.
    qint64 func_NextDue() const;
    // Starts pTimer (single-shot, of the caller's thread) for the next count
    // that may be due after pNow, unless it runs already or no kind is held.
    void func_StartForNext(QTimer* pTimer, qint64 pNow) const;
    // Whole seconds of pMs, at least one, as a line says a span.
    static qint64 func_Seconds(qint64 pMs) { return qMax<qint64>(1, (pMs + 500) / 1000); }
    // The summary line of pCount: pText with %1 the kind, %2 the count, %3
    // the seconds it covers and %4 the last detail, filled in one pass, so
    // that a kind or detail holding a % marker stays as it is.
    static QString func_Line(const QString& pText, const Count& pCount);
    // The counts due at pNow written as warnings, each the line of pText
    // (func_Line), and pTimer started for the next count that may be due.
    void func_WriteDue(const QString& pText, QTimer* pTimer, qint64 pNow);
    // Every count held written at once, as func_WriteDue writes them; every
    // kind is forgotten.
    void func_WriteAll(const QString& pText, qint64 pNow);

private:
    struct Kind
    {
        qint64 var_Since = 0;
        int var_Written = 0;
        int var_WrittenFirst = 0;
        qint64 var_Count = 0;
        QString var_Last;
        QString var_Group;
        QString var_LastAddress;
        QSet<QString> var_Addresses;
        bool var_MoreAddresses = false;
    };

    static void func_Write(const QString& pText, const QList<Count>& pCounts);
    // Counts an event of the kind.
    void func_Add(Kind& pEntry, const QString& pDetail, const QString& pAddress) const;
    // Starts the kind's next count at pNow.
    static void func_Restart(Kind& pEntry, qint64 pNow);
    static Count func_CountOf(const QString& pKind, const Kind& pEntry, qint64 pNow);
    int func_KindsOf(const QString& pGroup) const;

    qint64 var_Period;
    int var_WrittenFirst;
    int var_MaxKindsPerGroup;
    int var_MaxAddresses;
    QMap<QString, Kind> var_Kinds;
};

#endif // KR_LOGBOUND_H
