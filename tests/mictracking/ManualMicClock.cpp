/*
 * Moves simulated time by expiring armed timers one at a time. After each expiry advance()
 * searches the list afresh, because the timer's code or the hook may have armed or disarmed
 * others.
 */
#include "ManualMicClock.h"

#include "mic/TrackingTimer.h"

ManualMicClock::ManualMicClock(qint64 startMs)
    : now(startMs)
{
}

void ManualMicClock::timerArmed(TrackingTimer *timer)
{
    armed.removeAll(QPointer<TrackingTimer>(timer));
    armed.append(timer);
}

void ManualMicClock::timerDisarmed(TrackingTimer *timer)
{
    armed.removeAll(QPointer<TrackingTimer>(timer));
}

void ManualMicClock::advance(qint64 ms)
{
    const qint64 target = now + qMax<qint64>(0, ms);
    for (;;) {
        int next = -1;
        for (int i = 0; i < armed.size(); ++i) {
            const TrackingTimer *t = armed.at(i);
            if (!t || !t->isActive() || t->dueAtMs() > target)
                continue;
            if (next < 0 || t->dueAtMs() < armed.at(next)->dueAtMs())
                next = i;
        }
        if (next < 0)
            break;
        // Removed before expire(), so a timer that arms itself again there keeps its new entry.
        QPointer<TrackingTimer> timer = armed.takeAt(next);
        // An overdue timer fires at the present time; the clock never turns back.
        now = qMax(now, timer->dueAtMs());
        timer->expire();
        if (afterFire)
            afterFire();
    }
    now = target;
    armed.removeAll(QPointer<TrackingTimer>());
}

QStringList ManualMicClock::armedTimers() const
{
    QStringList names;
    for (const QPointer<TrackingTimer> &t : armed) {
        if (t && t->isActive())
            names << t->objectName();
    }
    return names;
}
