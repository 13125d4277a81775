/*
 * Keeps the armed timers in a list and fires them synchronously from advance(), one per round,
 * earliest due time first.
 */
#include "ShureFuzzClock.h"

#include "mic/TrackingTimer.h"

void ShureFuzzClock::timerArmed(TrackingTimer *timer)
{
    if (!armed.contains(timer))
        armed.append(timer);
}

void ShureFuzzClock::timerDisarmed(TrackingTimer *timer)
{
    armed.removeAll(timer);
}

void ShureFuzzClock::advance(qint64 ms)
{
    const qint64 until = now + ms;
    // A timer that fires may start others; a bounded number of rounds.
    for (int round = 0; round < 64; ++round) {
        TrackingTimer *next = nullptr;
        for (TrackingTimer *timer : qAsConst(armed)) {
            if (timer->dueAtMs() <= until && (!next || timer->dueAtMs() < next->dueAtMs()))
                next = timer;
        }
        if (!next)
            break;
        // Removed before expire(), so a timer that arms itself again stays listed.
        armed.removeAll(next);
        // The timer sees its own due time; an overdue one never turns time back.
        now = qMax(now, next->dueAtMs());
        next->expire();
    }
    now = until;
}
