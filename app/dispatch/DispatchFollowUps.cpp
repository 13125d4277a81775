/*
 * Defers tasks through single-shot timers tied to a context object; once that object is gone, new
 * tasks are dropped too.
 */
#include "dispatch/DispatchFollowUps.h"

#include <QTimer>

TimerFollowUps::TimerFollowUps(QObject *context)
    : context(context)
{
}

void TimerFollowUps::after(int delayMs, std::function<void()> task)
{
    if (context)
        QTimer::singleShot(delayMs, context, std::move(task));
}
