#ifndef KR_TIMERBOUND_H
#define KR_TIMERBOUND_H

// How early Qt's timers may end, for the tests that check how long a timer,
// or a wait that one bounds, took at the least.

#include <QtGlobal>

namespace KR_TimerBound
{
// The least whole milliseconds a millisecond clock (QElapsedTimer::elapsed)
// can show from a moment at or before a timer of pInterval ms and pType was
// started to one at or after it fired.
//
// A precise timer never ends early, and the clock's cut to whole
// milliseconds then loses less than one. A coarse timer may end up to 5 %
// early: Qt cuts its due time to the whole millisecond and moves that by up
// to 5 % of the interval to a rounder one, so that it ends less than 5 % and
// 1 ms early, and the clock loses up to 1 ms more. Below 100 ms (but for 25,
// 50 and 75 ms) Qt moves it to a multiple of four milliseconds instead, and
// below 50 ms to an even one, which may be more than 5 %; up to 20 ms it
// times precisely, and from 20 s on very coarsely. A very coarse timer runs
// whole seconds, the interval rounded to the nearest, and ends on a whole
// second of the clock: up to half a second early.
inline qint64 leastElapsed(int pInterval, Qt::TimerType pType)
{
    const qint64 interval = qMax(0, pInterval);
    if (pType == Qt::PreciseTimer || (pType == Qt::CoarseTimer && interval <= 20))
        return interval;
    if (pType == Qt::CoarseTimer && interval < 20000) {
        qint64 moved = interval / 20;
        if (interval < 100 && interval % 25 != 0)
            moved = interval < 50 ? 1 : 3;
        return interval - moved - 1;
    }
    return qMax<qint64>(0, (interval + 500) / 1000 * 1000 - 500);
}
} // namespace KR_TimerBound

#endif // KR_TIMERBOUND_H
