/*
 * Supplies the default clock: it reads system time and ignores timer notices, since the event loop
 * fires the timers.
 */
#include "mic/MicClock.h"

#include <QDateTime>

MicClock::~MicClock() = default;

qint64 MicClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool MicClock::drivesTimers() const
{
    return false;
}

void MicClock::timerArmed(TrackingTimer *)
{
}

void MicClock::timerDisarmed(TrackingTimer *)
{
}

MicClock &MicClock::system()
{
    static MicClock clock;
    return clock;
}
