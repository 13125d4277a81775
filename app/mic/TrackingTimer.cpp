/*
 * Runs a one-shot countdown in one of two ways, chosen anew at each start(). Without a driving
 * clock the QTimer counts; with one, start() notes the due time and arms the clock, which later
 * calls expire(). Both ways end in timeout(), and drivenActive marks the second.
 */
#include "mic/TrackingTimer.h"

#include "mic/MicClock.h"

#include <QTimer>

TrackingTimer::TrackingTimer(const QString &name, int interval, QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
    , intervalMs(qMax(0, interval))
{
    setObjectName(name);
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which would move the camera
    // before a talker has spoken for the whole trigger time.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &TrackingTimer::timeout);
}

TrackingTimer::~TrackingTimer() = default;

bool TrackingTimer::isDriven() const
{
    return clock && clock->drivesTimers();
}

void TrackingTimer::setClock(MicClock *newClock)
{
    // Comes before the pointer changes, so the disarm goes to the clock that was armed.
    stop();
    clock = newClock;
}

void TrackingTimer::setInterval(int interval)
{
    intervalMs = qMax(0, interval);
    timer->setInterval(intervalMs);
}

void TrackingTimer::start()
{
    if (!isDriven()) {
        timer->start(intervalMs);
        return;
    }
    drivenActive = true;
    dueMs = clock->nowMs() + intervalMs;
    clock->timerArmed(this);
}

void TrackingTimer::stop()
{
    timer->stop();
    if (drivenActive) {
        drivenActive = false;
        if (clock)
            clock->timerDisarmed(this);
    }
}

bool TrackingTimer::isActive() const
{
    return drivenActive || timer->isActive();
}

void TrackingTimer::expire()
{
    if (!drivenActive)
        return;
    // Cleared before the signal, so a slot may start the timer again.
    drivenActive = false;
    emit timeout();
}
