/*
 * Keeps delayed tasks in a first-in, first-out list; the delay is recorded for delays() and never
 * waited for.
 */
#include "ManualFollowUps.h"

void ManualFollowUps::after(int delayMs, std::function<void()> task)
{
    pending.append(Pending{delayMs, std::move(task)});
}

QList<int> ManualFollowUps::delays() const
{
    QList<int> list;
    for (const Pending &p : pending)
        list.append(p.delayMs);
    return list;
}

bool ManualFollowUps::runNext()
{
    if (pending.isEmpty())
        return false;
    // Taken off the list before it runs, so a task that calls after() again queues behind the
    // rest.
    const Pending next = pending.takeFirst();
    next.task();
    return true;
}
