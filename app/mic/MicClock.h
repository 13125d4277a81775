#pragma once

#include <QtGlobal>

class TrackingTimer;

// Time source of the voice-tracking rules.
//
// The engine reads the wall clock (milliseconds since the epoch) for its
// multiple-speaker history and runs its tracking timers on the event loop.
// A clock may instead drive the tracking timers itself: a timer started under
// such a clock reports itself armed and waits until the clock expires it.
// Tests use that to run the timing rules without waiting; production always
// uses MicClock::system().
class MicClock
{
public:
    virtual ~MicClock();

    // Milliseconds since the epoch.
    virtual qint64 nowMs() const;

    // True when this clock fires the tracking timers (TrackingTimer::expire);
    // false: the timers run on the event loop.
    virtual bool drivesTimers() const;
    // A driven timer was started (due at its dueAtMs()) or stopped.
    virtual void timerArmed(TrackingTimer *timer);
    virtual void timerDisarmed(TrackingTimer *timer);

    // The wall clock; timers run on the event loop.
    static MicClock &system();
};
