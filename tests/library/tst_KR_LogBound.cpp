#include "KR_LogBound.h"

#include <QTest>
#include <QTimer>

// The bound on the lines of repeated events, on a clock the test drives.
class tst_KR_LogBound : public QObject
{
    Q_OBJECT

private slots:
    // One kind of event at a steady rate: at any rate the lines stay within
    // the first few events and one count a period, every event is written or
    // counted, and a counted one is summed up within a period. Events that
    // come no more often than the first few a period are all written; of
    // faster ones, only the first few.
    void boundedAtEveryRate_data()
    {
        QTest::addColumn<qint64>("period");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("allWritten");
        QTest::newRow("a flood of 500 a second") << qint64(60000) << qint64(2) << qint64(300000) << false;
        QTest::newRow("a churn of 40 a second") << qint64(60000) << qint64(25) << qint64(300000) << false;
        QTest::newRow("a probe every 5 s") << qint64(60000) << qint64(5000) << qint64(3600000) << false;
        QTest::newRow("a probe just within a period") << qint64(60000) << qint64(59999) << qint64(3600000) << true;
        QTest::newRow("a probe slower than the period") << qint64(60000) << qint64(90000) << qint64(3600000) << true;
        QTest::newRow("a churn of 40 a second, short period") << qint64(2000) << qint64(25) << qint64(30000) << false;
    }
    void boundedAtEveryRate()
    {
        QFETCH(qint64, period);
        QFETCH(qint64, interval);
        QFETCH(qint64, duration);
        QFETCH(bool, allWritten);
        const int first = 3;
        KR_LogBound bound(period, first);
        const QString kind = QStringLiteral("closed");
        qint64 events = 0;
        qint64 written = 0;
        qint64 summaries = 0;
        qint64 counted = 0;
        qint64 summed = 0;
        qint64 oldestUnsummed = -1;
        qint64 longestHidden = 0;
        const auto runDue = [&](qint64 pUntil) {
            for (qint64 next = bound.func_NextDue(); next >= 0 && next <= pUntil; next = bound.func_NextDue()) {
                for (const KR_LogBound::Count& count : bound.func_Due(next)) {
                    QCOMPARE(count.var_Kind, kind);
                    QVERIFY(count.var_Count > 0);
                    QVERIFY(count.var_Span <= period);
                    ++summaries;
                    summed += count.var_Count;
                    longestHidden = qMax(longestHidden, next - oldestUnsummed);
                    oldestUnsummed = -1;
                }
            }
        };
        for (qint64 now = 0; now < duration; now += interval) {
            runDue(now);
            ++events;
            if (bound.func_Event(kind, now)) {
                ++written;
            } else {
                ++counted;
                if (oldestUnsummed < 0)
                    oldestUnsummed = now;
            }
        }
        runDue(std::numeric_limits<qint64>::max());
        QCOMPARE(bound.func_NextDue(), qint64(-1));
        QCOMPARE(written + counted, events);
        QCOMPARE(summed, counted);
        QVERIFY2(longestHidden <= period, qPrintable(QString::number(longestHidden)));
        const qint64 periods = duration / period + 1;
        QVERIFY2(written + summaries <= (first + 1) * periods,
                 qPrintable(QStringLiteral("%1 written, %2 sums").arg(written).arg(summaries)));
        QCOMPARE(written, allWritten ? events : qint64(first));
    }

    // Kinds are told apart: the first of each is written. Kinds of a group
    // are told apart only up to its bound; past it they are counted under
    // the group, with the last one's detail.
    void kindsAndGroups()
    {
        KR_LogBound bound(1000, 1, 2);
        QVERIFY(bound.func_Event(QStringLiteral("closed"), 0));
        QVERIFY(bound.func_Event(QStringLiteral("refused:a"), 1, QStringLiteral("a"), QStringLiteral("refused")));
        QVERIFY(bound.func_Event(QStringLiteral("refused:b"), 2, QStringLiteral("b"), QStringLiteral("refused")));
        QVERIFY(!bound.func_Event(QStringLiteral("refused:c"), 3, QStringLiteral("c"), QStringLiteral("refused")));
        QVERIFY(!bound.func_Event(QStringLiteral("refused:d"), 4, QStringLiteral("d"), QStringLiteral("refused")));
        QVERIFY(!bound.func_Event(QStringLiteral("refused:a"), 5, QStringLiteral("a"), QStringLiteral("refused")));
        // A kind of no group is never counted under one.
        QVERIFY(bound.func_Event(QStringLiteral("unanswered"), 6, QStringLiteral("gone")));
        QVERIFY(!bound.func_Event(QStringLiteral("unanswered"), 7, QStringLiteral("gone again")));

        QVERIFY(bound.func_Due(999).isEmpty());
        QMap<QString, KR_LogBound::Count> counts;
        for (const KR_LogBound::Count& count : bound.func_Due(1010))
            counts.insert(count.var_Kind, count);
        QCOMPARE(counts.keys(), (QStringList{QStringLiteral("refused"), QStringLiteral("refused:a"), QStringLiteral("unanswered")}));
        QCOMPARE(counts.value(QStringLiteral("refused")).var_Count, qint64(2));
        QCOMPARE(counts.value(QStringLiteral("refused")).var_Last, QStringLiteral("d"));
        QCOMPARE(counts.value(QStringLiteral("refused")).var_Span, qint64(1007));
        QCOMPARE(counts.value(QStringLiteral("unanswered")).var_Last, QStringLiteral("gone again"));
        // The kinds with nothing counted are forgotten: written again.
        QVERIFY(bound.func_Event(QStringLiteral("closed"), 1020));
        QVERIFY(bound.func_Event(QStringLiteral("refused:b"), 1021, QStringLiteral("b"), QStringLiteral("refused")));

        // Forgotten on purpose: what it had counted, and its next one written.
        QVERIFY(!bound.func_Event(QStringLiteral("unanswered"), 1030, QStringLiteral("still gone")));
        const KR_LogBound::Count forgotten = bound.func_Forget(QStringLiteral("unanswered"), 1040);
        QCOMPARE(forgotten.var_Count, qint64(1));
        QCOMPARE(forgotten.var_Last, QStringLiteral("still gone"));
        QVERIFY(bound.func_Event(QStringLiteral("unanswered"), 1050));
        QCOMPARE(bound.func_Forget(QStringLiteral("nothing"), 1050).var_Count, qint64(0));

        // Summed up at once: every count, and nothing held after.
        QVERIFY(!bound.func_Event(QStringLiteral("closed"), 1100));
        QVERIFY(!bound.func_Event(QStringLiteral("closed"), 1200));
        const QList<KR_LogBound::Count> flushed = bound.func_Flush(1300);
        QVERIFY(!flushed.isEmpty());
        qint64 closed = 0;
        for (const KR_LogBound::Count& count : flushed) {
            QVERIFY(count.var_Count > 0);
            if (count.var_Kind == QLatin1String("closed"))
                closed = count.var_Count;
        }
        QCOMPARE(closed, qint64(2));
        QCOMPARE(bound.func_NextDue(), qint64(-1));
        QVERIFY(bound.func_Event(QStringLiteral("closed"), 1301));

        // The first few of a kind are written, as many as the bound says or
        // as the kind says.
        KR_LogBound few(1000, 3);
        for (qint64 now = 0; now < 3; ++now)
            QVERIFY(few.func_Event(QStringLiteral("closed"), now));
        QVERIFY(!few.func_Event(QStringLiteral("closed"), 3));
        QVERIFY(few.func_Event(QStringLiteral("cap"), 4, QString(), QString(), 1));
        QVERIFY(!few.func_Event(QStringLiteral("cap"), 5, QString(), QString(), 1));
    }

    // A count names the peers of the events it counted: the last address
    // given and how many different ones, up to the bound's limit. Events
    // written on their own, and those of an earlier count, are not among
    // them; an event without an address leaves the last known one named.
    // Events only ever counted are counted from the first.
    void countsNameTheirPeers_data()
    {
        QTest::addColumn<QStringList>("addresses"); // one event each, 100 ms apart; "|" starts a new period
        QTest::addColumn<bool>("countedOnly");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("last");
        QTest::addColumn<qint64>("different");
        QTest::addColumn<bool>("more");
        QTest::newRow("one address") << QStringList{"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1"} << false << qint64(3)
                                     << "10.0.0.1" << qint64(1) << false;
        QTest::newRow("the written one is not counted")
            << QStringList{"10.0.0.9", "10.0.0.1", "10.0.0.2", "10.0.0.1"} << false << qint64(3) << "10.0.0.1"
            << qint64(2) << false;
        QTest::newRow("at the limit of addresses")
            << QStringList{"w", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.2"} << false << qint64(4) << "10.0.0.2"
            << qint64(3) << false;
        QTest::newRow("past the limit of addresses")
            << QStringList{"w", "10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.1"} << false << qint64(5)
            << "10.0.0.1" << qint64(3) << true;
        QTest::newRow("an event without an address")
            << QStringList{"w", "10.0.0.1", "", "fe80::1", ""} << false << qint64(4) << "fe80::1" << qint64(2) << false;
        QTest::newRow("no address at all") << QStringList{"", "", ""} << false << qint64(2) << "" << qint64(0) << false;
        QTest::newRow("a new period") << QStringList{"w", "10.0.0.1", "10.0.0.2", "|", "10.0.0.3", "10.0.0.3"} << false
                                      << qint64(2) << "10.0.0.3" << qint64(1) << false;
        QTest::newRow("counted only") << QStringList{"10.0.0.1", "10.0.0.2"} << true << qint64(2) << "10.0.0.2"
                                      << qint64(2) << false;
    }
    void countsNameTheirPeers()
    {
        QFETCH(QStringList, addresses);
        QFETCH(bool, countedOnly);
        QFETCH(qint64, count);
        QFETCH(QString, last);
        QFETCH(qint64, different);
        QFETCH(bool, more);
        const qint64 period = 1000;
        KR_LogBound bound(period, 1, 32, 3);
        const QString kind = QStringLiteral("closed");
        qint64 now = 0;
        QList<KR_LogBound::Count> counts;
        for (const QString& address : std::as_const(addresses)) {
            if (address == QLatin1String("|")) {
                now += period;
                counts << bound.func_Due(now);
                continue;
            }
            if (countedOnly)
                bound.func_Count(kind, now, QStringLiteral("detail"), address);
            else
                bound.func_Event(kind, now, QStringLiteral("detail"), QString(), 0, address);
            now += 100;
        }
        counts << bound.func_Due(now + period);
        QVERIFY(!counts.isEmpty());
        const KR_LogBound::Count& summed = counts.last();
        QCOMPARE(summed.var_Kind, kind);
        QCOMPARE(summed.var_Count, count);
        QCOMPARE(summed.var_LastAddress, last);
        QCOMPARE(summed.var_Addresses, different);
        QCOMPARE(summed.var_MoreAddresses, more);
        QCOMPARE(summed.var_Last, QStringLiteral("detail"));
    }

    // The summary timer is started for the next count that may be due,
    // within a period, and left alone while it runs or nothing is held.
    void timerForTheNextCount()
    {
        const qint64 period = 60000;
        KR_LogBound bound(period, 1);
        QTimer timer;
        timer.setSingleShot(true);
        bound.func_StartForNext(&timer, 0);
        QVERIFY(!timer.isActive());
        bound.func_Event(QStringLiteral("a"), 1000);
        bound.func_StartForNext(&timer, 1000);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), int(period));
        bound.func_Event(QStringLiteral("b"), 5000);
        bound.func_StartForNext(&timer, 5000);
        QCOMPARE(timer.interval(), int(period));
        timer.stop();
        // Past its due: the next moment, never a negative wait.
        bound.func_StartForNext(&timer, 1000 + 2 * period);
        QCOMPARE(timer.interval(), 1);
        QCOMPARE(KR_LogBound::func_Seconds(0), 1);
        QCOMPARE(KR_LogBound::func_Seconds(2499), 2);
        QCOMPARE(KR_LogBound::func_Seconds(2500), 3);
    }

    // A summary line says the kind and the last detail as they are, even
    // when they hold a place marker of the line's own (a file named with a
    // per cent sign).
    void summaryLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/m/a.csv" << "cannot be reached" << "{/m/a.csv}: 7 in 3 s; the last: cannot be reached.";
        QTest::newRow("markers in the kind") << "/m/%2 %3 %4.csv" << "lost"
                                             << "{/m/%2 %3 %4.csv}: 7 in 3 s; the last: lost.";
        QTest::newRow("markers in the detail") << "/m/b.csv" << "near '%1'" << "{/m/b.csv}: 7 in 3 s; the last: near '%1'.";
    }
    void summaryLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, last);
        QFETCH(QString, line);
        KR_LogBound::Count count;
        count.var_Kind = kind;
        count.var_Count = 7;
        count.var_Span = 2600;
        count.var_Last = last;
        QCOMPARE(KR_LogBound::func_Line(QStringLiteral("{%1}: %2 in %3 s; the last: %4."), count), line);
    }
};

QTEST_GUILESS_MAIN(tst_KR_LogBound)
#include "tst_KR_LogBound.moc"
